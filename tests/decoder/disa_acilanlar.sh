#!/usr/bin/env bash
# Fails unless the library's dynamic symbol table defines exactly the nine exports and the
# optional film and sound exports.
#   disa_acilanlar.sh LIB
set -euo pipefail
beklenen="zlv_ac zlv_ac_kesilir zlv_akis_basligi zlv_akis_bilgisi zlv_akis_sayisi zlv_altyazi_atlanan zlv_altyazi_boyut"
beklenen+=" zlv_altyazi_ciz zlv_altyazi_ciz_sinirli zlv_altyazi_dosyasi_ac zlv_altyazi_gecikme"
beklenen+=" zlv_altyazi_olayi zlv_altyazi_sec zlv_ara zlv_bilgi zlv_bolum_bilgisi"
beklenen+=" zlv_bolum_sayisi zlv_cikti_boyut zlv_donusum_sayisi zlv_esitleyici zlv_esitleyici_devral"
beklenen+=" zlv_gecmeli zlv_gecmeli_sayisi"
beklenen+=" zlv_hata zlv_hedef_boyut zlv_hiz zlv_kapat zlv_oku zlv_secili_akislar zlv_ses_bicimi"
beklenen+=" zlv_ses_gecikmesi zlv_ses_sec zlv_surum"
bulunan=$(nm -D --defined-only "$1" | awk '{print $3}' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
if [ "$bulunan" != "$beklenen" ]; then
    echo "beklenen: $beklenen"
    echo "bulunan:  $bulunan"
    exit 1
fi
