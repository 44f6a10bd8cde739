#!/usr/bin/env bash
# subcommands.sh PROGRAM: every command runs with no display and no platform chosen, on a copy
# of the program folder (so its settings file is the copy's) and the sample games beside it.
# A style applied, exported, previewed, a picture set, and both games restored to the bytes
# they started with; a refused style and wrong arguments end with their exit codes.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$(dirname "$program")" "$work/program"
cp -r "$work/program/SampleGames" "$work/games"
cp -r "$work/program/SampleGames" "$work/original"
mkdir -p "$work/home"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" "$work/program/$(basename "$program")" "$@"
}
# expect CODE COMMAND...: the command ends with CODE.
expect() {
  local code=$1
  shift
  local got=0
  run "$@" >"$work/out" 2>"$work/errors" || got=$?
  [ "$got" -eq "$code" ] || fail "'$*' ended with $got, not $code: $(cat "$work/errors")"
}

for command in info apply-style export-style preview set-picture restore; do
  expect 0 "$command" --help
  grep -qF "Usage: $(basename "$program") [options] $command game-folder" "$work/out" ||
    fail "$command --help: $(cat "$work/out")"
done

expect 0 info "$work/games/ZAR" --json
grep -qF '"edition": "ZAR"' "$work/out" || fail "info: $(cat "$work/out")"
expect 0 apply-style "$work/games/ZAR" "$work/program/Styles/ZAR Crest Night.ysl"
expect 0 export-style "$work/games/ZAR" "$work/exported.ysl"
[ -s "$work/exported.ysl" ] || fail "export-style wrote no style"
expect 0 preview "$work/games/ZAR" "$work/menu.png"
# A PNG whose header says 8 bits of a palette (colour type 3).
[ "$(od -An -tx1 -j24 -N2 "$work/menu.png" | tr -d ' ')" = "0803" ] ||
  fail "the preview is no 8-bit palette PNG"
expect 0 set-picture "$work/games/ORN" logo "$work/program/Images/Crest.bmp" --fit \
  --transparent auto

# A ZAR style in an ORN game: refused in the language's words, the game as it was.
cp -r "$work/games/ORN" "$work/orn-before"
expect 1 apply-style "$work/games/ORN" "$work/program/Styles/ZAR Crest Night.ysl"
grep -qF "different Game Version" "$work/errors" || fail "refusal: $(cat "$work/errors")"
diff -r "$work/orn-before" "$work/games/ORN" >/dev/null || fail "the refused style changed the game"
expect 2 info
expect 2 set-picture "$work/games/ORN" sky "$work/program/Images/Crest.bmp"

expect 0 restore "$work/games/ZAR"
expect 0 restore "$work/games/ORN"
diff -r "$work/original" "$work/games" >/dev/null || fail "restore left the games changed"
