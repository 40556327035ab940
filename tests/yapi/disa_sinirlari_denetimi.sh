#!/usr/bin/env bash
# disa_sinirlari.sh itself: the real exports file passes, and each way of leaving an export
# without its boundary, planted in a copy of it, fails the check.
#   disa_sinirlari_denetimi.sh SCRIPT SOURCE_DIR
set -uo pipefail
betik=$1
kaynak=$2
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
durum=0
# Dene EXPECTED(0 pass, 1 fail) WHAT FILE TEXT: TEXT put before the end of the extern "C" block
# of zlv_disa.cpp (FILE zlv_disa.cpp), or written as another file of decoder/.
Dene() {
    rm -rf "$gecici/agac"
    mkdir -p "$gecici/agac/decoder"
    cp "$kaynak/decoder/zlv_disa.cpp" "$gecici/agac/decoder/"
    if [ "$3" = zlv_disa.cpp ]; then
        awk -v ek="$4" '$0 == "} // extern \"C\"" { print ek } { print }' \
            "$kaynak/decoder/zlv_disa.cpp" > "$gecici/agac/decoder/zlv_disa.cpp"
    else
        printf '%s\n' "$4" > "$gecici/agac/decoder/$3"
    fi
    "$betik" "$gecici/agac" > "$gecici/cikti" 2>&1
    local sonuc=$?
    if [ "$sonuc" -ne "$1" ]; then
        echo "HATA: $2: cikis $sonuc, beklenen $1"
        cat "$gecici/cikti"
        durum=1
    fi
}
imza='ZLV_DISA int32_t zlv_yeni(zlv_oturum* oturum, int32_t deger)
{'
bos='    if (!oturum)
        return -1;'
dene='    try {
        return Yeni(oturum, deger);'
yakala='    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}'
Dene 0 "dogru bicimde yeni disa acilan" zlv_disa.cpp "$imza
$bos
$dene
$yakala
"
Dene 1 "try olmadan" zlv_disa.cpp "$imza
$bos
    return Yeni(oturum, deger);
}
"
Dene 1 "bos denetimi olmadan" zlv_disa.cpp "$imza
$dene
$yakala
"
Dene 1 "hatayi yutan yakalayici" zlv_disa.cpp "$imza
$bos
$dene
    } catch (...) {
        return -1;
    }
}
"
Dene 1 "try icinde iki ifade" zlv_disa.cpp "$imza
$bos
    try {
        oturum->hata[0] = 0;
        return Yeni(oturum, deger);
$yakala
"
Dene 1 "yakalayicisi dar" zlv_disa.cpp "$imza
$bos
$dene
    } catch (const std::exception&) {
        return Yakalandi(oturum, int32_t{-1});
    }
}
"
Dene 1 "ZLV_DISA olmayan islev" zlv_disa.cpp "int32_t Yardimci(zlv_oturum* oturum)
{
    return oturum ? 0 : -1;
}
"
Dene 1 "baska dosyada disa acilan" zlv_yeni.cpp "$imza
$bos
$dene
$yakala"
[ $durum -eq 0 ] && echo "disa_sinirlari.sh her ekilen sinirsiz disa acilani buldu"
exit $durum
