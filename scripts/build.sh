#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh BUILD_DIR [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$1; shift
cmake -S "$here/.." -B "$dir" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
