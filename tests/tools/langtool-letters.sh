#!/usr/bin/env bash
# The language tool's letter check: the shipped English passes; a source with two items of a
# menu on one letter fails `check`, naming the menu, the letter and both texts, while `encode`
# only warns and still writes the file.
#   langtool-letters.sh LANGTOOL ENGLISH.txt
set -euo pipefail
langtool=$1 english=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$langtool" check "$english"

# Entry 30 is Normal Size, which the View menu holds beside Zoom.
sed '31s/.*/Normal Si\&ze/' "$english" >"$work/Clash.txt"
if "$langtool" check "$work/Clash.txt" 2>"$work/check.err"; then
  echo "check passed a source with a letter clash" >&2
  exit 1
fi
grep -q 'the View menu gives the letter Z to "Normal Si&ze" (30) and "&Zoom" (41)' \
  "$work/check.err" || { cat "$work/check.err" >&2; exit 1; }

"$langtool" encode "$work/Clash.txt" "$work/Clash.lng" 2>"$work/encode.err"
grep -q 'letter Z' "$work/encode.err"
[ -s "$work/Clash.lng" ]
