#!/usr/bin/env bash
# command-line.sh PROGRAM VERSION: --help and --version print and end with 0, without a
# display; an unknown option ends with an error; the build tree runs in the portable layout.
set -euo pipefail
program=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help) ||
  fail "--help ended with $?"
for fragment in "Usage: " "Qor Style Editor: edits the main-menu graphics" "--help" "--version" \
  "--check-install" "[style]" "A style file (.ysl), offered for import once a game is open."; do
  grep -qF -- "$fragment" <<<"$help" || fail "--help does not say '$fragment': $help"
done

shown=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
  fail "--version ended with $?"
[ "$shown" = "QorStyleEditor $version" ] || fail "--version says '$shown'"

if errors=$(QT_QPA_PLATFORM=offscreen "$program" --no-such-option 2>&1); then
  fail "an unknown option was accepted"
fi
grep -qF "no-such-option" <<<"$errors" || fail "the unknown option is not named: $errors"

folder=$(cd "$(dirname "$program")" && pwd -P)
report=$(env -u DISPLAY "$program" --check-install) || fail "--check-install ended with $?"
grep -qxF "Layout: portable" <<<"$report" || fail "the build tree is not portable: $report"
grep -qxF "Reads from: $folder" <<<"$report" || fail "not read beside the program: $report"
