#!/usr/bin/env bash
# Configures and builds into a build folder:
#   build.sh BUILD_DIR [-DNAME=VALUE ...] [--target T ...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$1; shift
defs=()
while [ $# -gt 0 ] && [ "$1" != --target ]; do defs+=("$1"); shift; done
cmake -S "$here/.." -B "$dir" "${defs[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)" "$@"
