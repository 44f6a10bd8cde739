#!/usr/bin/env bash
# A shipped language passes the language tool's letter check, and its source comes back
# unchanged from the scrambled file the editor reads: every character survives the file's
# Windows-1252 text.
#   langtool-roundtrip.sh LANGTOOL SOURCE.txt
set -euo pipefail
langtool=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$langtool" check "$source"
"$langtool" encode "$source" "$work/language.lng"
"$langtool" decode "$work/language.lng" "$work/back.txt"
cmp "$source" "$work/back.txt" || { diff "$source" "$work/back.txt" >&2; exit 1; }
