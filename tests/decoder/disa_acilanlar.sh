#!/usr/bin/env bash
# Fails unless the library's dynamic symbol table defines exactly the exports of the list
# (one name a line, made at configure time from decoder/zlv_disa_liste.h), and the list is not
# empty.
#   disa_acilanlar.sh LIB LIST
set -euo pipefail
beklenen=$(LC_ALL=C sort "$2" | grep -v '^$' | tr '\n' ' ' | sed 's/ $//')
if [ -z "$beklenen" ]; then
    echo "beklenen liste bos: $2"
    exit 1
fi
bulunan=$(nm -D --defined-only "$1" | awk '{print $3}' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$bulunan" != "$beklenen" ]; then
    echo "beklenen: $beklenen"
    echo "bulunan:  $bulunan"
    exit 1
fi
echo "$(echo "$beklenen" | wc -w) disa acilan, listeyle ayni"
