#!/usr/bin/env bash
# The real program under its own X server, the list box worked with the mouse:
#  1. a click on the "Başlık" header sorts the list in Turkish order;
#  2. two rows, chosen with a click and a Shift+click, are dragged with the mouse before the
#     first row;
# the order on screen is the one the session list is saved with at exit.
#   liste_surukle_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
cikti=$3
mkdir -p "$cikti"
# On a failure the log is kept beside the screenshots as well.
HataEki() { [ -f "$gunluk" ] && cp "$gunluk" "$cikti/gunluk.txt"; }
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy

# Five items in an order of their own (a list file), none of them playing.
mkdir -p "$gecici/m"
sira=(Zeytin armut Çilek ılık incir)
{
    printf '#EXTM3U\r\n'
    for a in "${sira[@]}"; do
        ln -s "$medya/mono.wav" "$gecici/m/$a.wav"
        printf '%s\r\n' "$gecici/m/$a.wav"
    done
} > "$gecici/liste.m3u8"
baslat --ekle "$gecici/liste.m3u8"
p=$(pencere_bekle '^Zelvaro - Kelmira' 300)
eval "$(xdotool getwindowgeometry --shell "$p")"
bekle 10 grep -q 'eklendi: 5' "$gunluk" || hata "liste eklenmedi"
sleep 1

# The first row's top: the first pixel of the row colour (#303030) below the header, at the
# left edge of the list (the number is drawn at the column's right).
ilk_satir() {
    import -window root "$gecici/ekran.png"
    convert "$gecici/ekran.png" -crop "1x300+$((X + 4))+$Y" txt:- |
        awk -F'[,:]' '!bulundu && /#303030/ { print $2; bulundu = 1 }'
}
ust=$(ilk_satir)
[ -n "$ust" ] || hata "listenin ilk satiri ekranda bulunamadi"
echo "ilk satir: pencerenin ${ust}. pikselinde"
satir_y() { echo $((Y + ust + 20 * $1 + 10)); }
# The order the session list is saved with, by name.
kayitli_sira() { sed -n 's#.*/m/\(.*\)\.wav\r\?$#\1#p' "$APPDATA/Zelvaro/son_liste.m3u8" | tr '\n' ' '; }

# --- 1. a click on the title column's header ---
xdotool mousemove $((X + 36 + 12)) $((Y + ust - 8)) click 1
sleep 0.5
import -window root "$cikti/liste_sirali.png"

# --- 2. rows 4 and 5 (incir, Zeytin after the sort) dragged before row 1 ---
xdotool mousemove $((X + 60)) "$(satir_y 3)" click 1
sleep 0.2
xdotool keydown shift mousemove $((X + 60)) "$(satir_y 4)" click 1 keyup shift
# Longer than the double-click interval: the press that starts the drag is not a double click
# (which would play the row).
sleep 0.8
xdotool mousemove $((X + 60)) "$(satir_y 4)" mousedown 1
for adim in 4 8 16 24 40 60 80; do
    xdotool mousemove $((X + 60)) $(($(satir_y 4) - adim))
    sleep 0.05
done
# The upper half of row 1: before it.
xdotool mousemove $((X + 60)) $((Y + ust + 4))
sleep 0.3
import -window root "$cikti/liste_suruklenirken.png"
xdotool mouseup 1
sleep 0.5
import -window root "$cikti/liste_birakildi.png"
grep -q 'FF acildi' "$gunluk" && hata "bir satir oynatildi (cift tik sayildi)"

kapat
beklenen="incir Zeytin armut Çilek ılık "
[ "$(kayitli_sira)" = "$beklenen" ] || hata "kaydedilen sira: '$(kayitli_sira)', beklenen: '$beklenen'"
echo "tamam: $(kayitli_sira)"
