#!/usr/bin/env bash
# man-page.sh PREFIX MANDIR DATADIR: the installed man page names every command and reads
# without a warning; the completion file sits where bash-completion loads it from.
set -euo pipefail
prefix=$1 mandir=$2 datadir=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
page=$prefix/$mandir/man1/qor-style-editor.1
[ -f "$page" ] || fail "no man page at $page"
warnings=$(groff -man -ww -z "$page" 2>&1) || fail "groff: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(MANWIDTH=100 man -l "$page" 2>/dev/null)
for fragment in "qor-style-editor - edit the main-menu graphics" "EXIT STATUS" "EXAMPLES" \
  "info" "apply-style" "export-style" "preview" "set-picture" "restore" "--transparent"; do
  grep -qF -- "$fragment" <<<"$text" || fail "the man page does not say '$fragment'"
done
[ -f "$prefix/$datadir/bash-completion/completions/qor-style-editor" ] ||
  fail "no completion file"
