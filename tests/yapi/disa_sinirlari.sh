#!/usr/bin/env bash
# The decoder library's exports are defined in decoder/zlv_disa.cpp alone, and that file holds
# nothing but exports of one form: ZLV_DISA, a null check of the session when the first
# parameter is one, a try block with a single statement, and a handler that only hands the
# exception to the boundary (Yakalandi, SinirHatasi, AcilisHatasi).
#   disa_sinirlari.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
durum=0
# ZLV_DISA in front of a definition anywhere else (the header only declares them).
baska=$(grep -lE '^[[:space:]]*ZLV_DISA' decoder/*.c decoder/*.cpp 2>/dev/null |
        grep -vx 'decoder/zlv_disa.cpp')
if [ -n "$baska" ]; then
    echo "disa acilan islev zlv_disa.cpp disinda:"
    echo "$baska"
    durum=1
fi
awk '
function hata(m) { printf "decoder/zlv_disa.cpp:%d: %s: %s\n", NR, m, $0; kotu = 1 }
function bitir_govde() {
    if (oturumlu && !bos_denetimi) hata("oturum bos denetimi yok")
    if (durum != "son") hata("govde sinir bicimine uymuyor")
}
BEGIN { bolge = "bas"; kotu = 0 }
{
    satir = $0
    if (bolge == "bas") {
        if (satir ~ /^[[:space:]]*$/ || satir ~ /^\/\// || satir ~ /^#include / ||
            satir == "using namespace zlv_ic;") next
        if (satir == "extern \"C\" {") { bolge = "dis"; next }
        hata("sinirdan baska satir"); next
    }
    if (bolge == "dis") {
        if (satir ~ /^[[:space:]]*$/ || satir ~ /^\/\//) next
        if (satir == "} // extern \"C\"") { bolge = "son"; next }
        if (satir ~ /^ZLV_DISA /) {
            bolge = "imza"; imza = satir; sayi++
            if (satir ~ /\{/) hata("imza ile govde ayni satirda")
            next
        }
        hata("ZLV_DISA olmayan tanim ya da satir"); next
    }
    if (bolge == "imza") {
        if (satir == "{") {
            bolge = "govde"; durum = "bas"; bos_denetimi = 0; ifade = ""
            oturumlu = (imza ~ /\(zlv_oturum\* oturum[,)]/)
            next
        }
        imza = imza " " satir; next
    }
    if (bolge == "govde") {
        if (satir == "}") { bitir_govde(); bolge = "dis"; next }
        t = satir; sub(/^[[:space:]]+/, "", t)
        if (durum == "bas" && t == "if (!oturum)") { durum = "bos"; next }
        if (durum == "bos") {
            if (t ~ /^return[^;]*;$/) { bos_denetimi = 1; durum = "bas2"; next }
            hata("bos denetiminden sonra return yok"); durum = "bozuk"; next
        }
        if ((durum == "bas" || durum == "bas2") && t == "try {") { durum = "dene"; next }
        if (durum == "dene" || durum == "ifade") {
            if (t == "} catch (...) {") {
                if (durum != "ifade" || ifade !~ /;$/ || gsub(/;/, ";", ifade) != 1)
                    hata("try blogunda tek ifade yok")
                durum = "yakala"; next
            }
            ifade = ifade t; durum = "ifade"; next
        }
        if (durum == "yakala") {
            if (t ~ /^(return )?(Yakalandi|SinirHatasi|AcilisHatasi)[<(][^;]*;$/) {
                durum = "yakala2"; next
            }
            hata("yakalayici siniri cagirmiyor"); durum = "bozuk"; next
        }
        if (durum == "yakala2" && t == "}") { durum = "son"; next }
        hata("govde sinir bicimine uymuyor"); durum = "bozuk"; next
    }
    if (bolge == "son" && satir !~ /^[[:space:]]*$/) hata("extern C sonrasi satir")
}
END {
    if (bolge != "son") { print "decoder/zlv_disa.cpp: extern \"C\" blogu kapanmadi"; kotu = 1 }
    if (!kotu) printf "zlv_disa.cpp: %d disa acilan, hepsi ayni sinirda\n", sayi
    exit kotu
}' decoder/zlv_disa.cpp || durum=1
exit $durum
