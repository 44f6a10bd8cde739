#!/usr/bin/env bash
# install-into.sh CMAKE BUILD PREFIX: a fresh `cmake --install` of the build into the prefix.
set -euo pipefail
rm -rf "$3"
"$1" --install "$2" --prefix "$3" >/dev/null
