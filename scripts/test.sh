#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   test.sh              the normal build, in build/
#   test.sh --sanitize   the same suite under AddressSanitizer + UndefinedBehaviorSanitizer,
#                        in build-asan/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
dir=$root/build
args=(-DZELVARO_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir=$root/build-asan
    args+=(-DZELVARO_SANITIZE=ON -DZELVARO_BENCH=OFF)
fi
"$root/scripts/build.sh" "$dir" "${args[@]}"
cd "$dir"
ctest --output-on-failure --timeout 600 -j "$(nproc)"
