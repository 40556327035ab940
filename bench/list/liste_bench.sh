#!/usr/bin/env bash
# The list at scale: the list library's folder scan and M3U reading (liste_olcum), then what a
# 20 000-item list adds to the whole program's resident size (program_bench.sh liste_bellek).
#   liste_bench.sh BUILD_DIR [FOLDER]
# Environment: PB_CPU (processors, default 0,1), PB_TUR (rounds of the memory figure).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
taskset -c "${PB_CPU:-0,1}" "$build/bin/liste_olcum" "${2:-${TMPDIR:-/tmp}}"
"$here/../program/program_bench.sh" "$build" liste_bellek
