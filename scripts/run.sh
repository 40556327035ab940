#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player with the given paths to add.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
# Only the program and its decoder library are built; the options of build/ stay as they are
# (a new build/ has tests and benchmarks off), and scripts/test.sh turns both on in it.
"$root/scripts/build.sh" "$root/build" --target kelmira_zelvaro zelvaro_ff
exec "$root/build/bin/kelmira_zelvaro" "$@"
