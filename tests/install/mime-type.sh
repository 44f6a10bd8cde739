#!/usr/bin/env bash
# mime-type.sh UPDATE_MIME_DATABASE PACKAGE.xml: the installed MIME package, compiled into a
# database of its own, names "*.ysl" files as Qor menu styles.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$2" "$work/mime/packages/"
"$1" "$work/mime"
fail() { echo "FAIL: $*" >&2; exit 1; }
grep -qxF "application/x-qor-style" "$work/mime/types" || fail "no application/x-qor-style type"
grep -qE '^[0-9]+:application/x-qor-style:\*\.ysl$' "$work/mime/globs2" ||
  fail "*.ysl is not application/x-qor-style: $(cat "$work/mime/globs2")"
grep -qF 'Qor menu style' "$work/mime/application/x-qor-style.xml" || fail "no comment"
