#!/usr/bin/env bash
# completion.sh COMPLETION-FILE: the bash completion offers the commands, each command's
# options, the slot names and option values, through bash-completion's own helpers.
set -uo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || fail "no bash-completion"
# shellcheck disable=SC1090
source "$1" || fail "cannot read $1"

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir games
touch crest.png notes.txt

# offers LINE WORD...: completing LINE (ending where the cursor is) offers every WORD.
offers() {
  local line=$1
  shift
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _qor_style_editor qor-style-editor "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local word
  for word in "$@"; do
    printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$word" ||
      fail "'$line' offers ${COMPREPLY[*]}, not $word"
  done
}

offers 'qor-style-editor ' info apply-style export-style preview set-picture restore
offers 'qor-style-editor a' apply-style
offers 'qor-style-editor --' --help --version --check-install
offers 'qor-style-editor info --' --help --json --resolution
offers 'qor-style-editor info games --resolution ' 800x600 1024x768
offers 'qor-style-editor set-picture --' --fill --fit --tile --distribute --transparent
offers 'qor-style-editor set-picture games ' background buttons logo left-decoration \
  right-decoration pointer net-logo
offers 'qor-style-editor set-picture games logo ' crest.png
offers 'qor-style-editor set-picture games logo crest.png --transparent ' auto
offers 'qor-style-editor restore ' games
