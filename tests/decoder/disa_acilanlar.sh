#!/usr/bin/env bash
# Fails unless the library's dynamic symbol table defines exactly the nine exports.
#   disa_acilanlar.sh LIB
set -euo pipefail
beklenen="zlv_ac zlv_ara zlv_bilgi zlv_cikti_boyut zlv_hata zlv_hedef_boyut zlv_kapat zlv_oku zlv_surum"
bulunan=$(nm -D --defined-only "$1" | awk '{print $3}' | sort | tr '\n' ' ' | sed 's/ $//')
if [ "$bulunan" != "$beklenen" ]; then
    echo "beklenen: $beklenen"
    echo "bulunan:  $bulunan"
    exit 1
fi
