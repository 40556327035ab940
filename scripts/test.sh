#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest.
#   test.sh              the normal build, in build/
#   test.sh --sanitize   the same suite under AddressSanitizer + UndefinedBehaviorSanitizer,
#                        in build-asan/
#   test.sh --tsan       the engine tests under ThreadSanitizer, in build-tsan/
# The sanitizer runs give the tests a time factor (ZELVARO_SURE_CARPANI, unless set already):
# every upper time bound of a test and every wait of an end-to-end script is multiplied by it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
dir=$root/build
# Tests and benchmarks are off in a plain build; this build has both (the benchmarks are
# built, never run, by CTest: bench/*/README.md).
args=(-DZELVARO_WERROR=ON -DZELVARO_TESTS=ON -DZELVARO_BENCH=ON)
targets=()
select=()
jobs=$(nproc)
case "${1:-}" in
    --sanitize)
        dir=$root/build-asan
        args+=(-DZELVARO_SANITIZE=ON -DZELVARO_BENCH=OFF)
        : "${ZELVARO_SURE_CARPANI:=3}" ;;
    --tsan)
        dir=$root/build-tsan
        args+=(-DZELVARO_TSAN=ON -DZELVARO_BENCH=OFF)
        targets=(--target zelvaro_ff ff_motor_testleri ff_saat_testleri ds_motor_testleri
                 oynatma_testleri)
        select=(-L engine)
        # The engine tests hold playback against the wall clock; under the race detector's
        # slowdown, tests run side by side starve each other's decode threads.
        jobs=1
        : "${ZELVARO_SURE_CARPANI:=5}" ;;
esac
if [ -n "${ZELVARO_SURE_CARPANI:-}" ]; then export ZELVARO_SURE_CARPANI; fi
# The generated media are the same for every build: made once, in build/medya, for all trees.
args+=("-DZELVARO_MEDYA_DIR=$root/build/medya")
"$root/scripts/build.sh" "$dir" "${args[@]}" "${targets[@]}"
cd "$dir"
# A run that finds no test is a failure, not a pass.
ctest --output-on-failure --no-tests=error --timeout 600 -j "$jobs" "${select[@]}"
