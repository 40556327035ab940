#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player with the given paths to add.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DZELVARO_TESTS=OFF -DZELVARO_BENCH=OFF
exec "$root/build/bin/kelmira_zelvaro" "$@"
