#!/usr/bin/env bash
# installed-program.sh CMAKE BUILD BINDIR DATADIR
#
# Installs the build into a temporary prefix and runs the installed program there, offscreen
# and with a home of its own. --check-install finds the language and help files in share/ and
# names the user's folders for what is written: with English, and with German, which the
# settings choose, and its guide. A missing help or language file is told and fails the check. A plain start, and a second copy with a style file, keep running.
set -euo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$(cd "$work/prefix" && pwd -P)
program=$prefix/$bindir/qor-style-editor
data=$prefix/$datadir/qor-style-editor
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

# check_install EXPECTED-LINE...: the check passes and prints every expected line.
check_install() {
  local report
  report=$("$program" --check-install) || fail "--check-install ended with $?"
  for line in "$@"; do
    grep -qxF -- "$line" <<<"$report" || fail "expected '$line' in: $report"
  done
}

check_install "Layout: installed" "Reads from: $data" \
  "Language: English, $data/Language/English.lng" \
  "Help: $data/Help/QorStyleEditor_English.html" \
  "Settings: $XDG_CONFIG_HOME/QorStyleEditor/QorStyleEditor.ini" \
  "Styles from: $data/Styles" "Styles to: $XDG_DATA_HOME/QorStyleEditor/Styles" \
  "User data: $XDG_DATA_HOME/QorStyleEditor"

# The second language shipped in share/, chosen in the user's settings, with its own guide.
mkdir -p "$XDG_CONFIG_HOME/QorStyleEditor"
printf '[QOR Style Editor]\nLanguage=1\n' >"$XDG_CONFIG_HOME/QorStyleEditor/QorStyleEditor.ini"
check_install "Layout: installed" "Language: Deutsch, $data/Language/Deutsch.lng" \
  "Help: $data/Help/QorStyleEditor_Deutsch.html"
# A language without a guide of its own opens the English one.
rm "$data/Help/QorStyleEditor_Deutsch.html"
check_install "Help: $data/Help/QorStyleEditor_English.html"

# The window starts from the prefix and stays up; a second copy may run beside it.
"$program" >"$work/first.log" 2>&1 &
pids+=($!)
"$program" "$data/Styles/ORN800 Sunset.ysl" >"$work/second.log" 2>&1 &
pids+=($!)
sleep 4
for pid in "${pids[@]}"; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended on its own: $(cat "$work"/*.log)"
done
for pid in "${pids[@]}"; do
  kill "$pid"
  wait "$pid" || true
done
pids=()
[ ! -e "$data/QorStyleEditor.ini" ] || fail "settings were written into share/"

# Missing files fail the check and are named.
rm "$data/Help/QorStyleEditor_English.html"
if errors=$("$program" --check-install 2>&1 >/dev/null); then fail "a missing help file passed"; fi
grep -qF "QorStyleEditor_English.html is missing" <<<"$errors" || fail "not told: $errors"
rm "$data/Language/Deutsch.lng"
if errors=$("$program" --check-install 2>&1 >/dev/null); then fail "a missing language passed"; fi
grep -qF "Deutsch.lng" <<<"$errors" || fail "the language file is not named: $errors"
