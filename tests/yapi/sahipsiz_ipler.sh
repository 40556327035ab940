#!/usr/bin/env bash
# Every thread of the product has an owner that joins it: no detached thread, no task handed to
# a pool nobody waits for. Looks through the sources of the decoder library and the player;
# comments are left out.
#   sahipsiz_ipler.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
desen='\.detach[[:space:]]*\(|pthread_detach[[:space:]]*\(|PTHREAD_CREATE_DETACHED'
desen+='|QThreadPool::globalInstance[[:space:]]*\(|QtConcurrent::|g_thread_unref[[:space:]]*\('
bulunan=$(find decoder player -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 |
              LC_ALL=C sort -z |
              xargs -0 -r awk -v desen="$desen" '
                  { satir = $0; sub(/\/\/.*$/, "", satir) }
                  satir ~ desen { print FILENAME ":" FNR ": " $0 }')
if [ -n "$bulunan" ]; then
    echo "sahibi olmayan ip:"
    echo "$bulunan"
    exit 1
fi
echo "her ipin bir sahibi var"
