#!/usr/bin/env bash
# The window on small screens, on the real program under its own X server: a first start on a
# 1024x768 screen opens inside it, centred; the list search picks a row (Ctrl+F, "sigircik",
# Enter plays "Sığırcık"); shrunk to 640x480 every control is still in view and acts.
#   pencere_kucuk_ekran_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$2
cikti=$3
mkdir -p "$cikti"

. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat 1024x768

kuslar=$gecici/kuslar
mkdir -p "$kuslar"
for ad in Kartal Serçe Sığırcık Baykuş; do cp "$medya/mono.wav" "$kuslar/$ad.wav"; done

unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy
baslat "$kuslar"
# The folder's first file (in the user's order: Baykuş) plays.
pencere=$(pencere_bekle '^Baykuş  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"
sleep 0.5

# The default size inside the screen, centred: 1100 x 700 does not fit 1024 wide.
eval "$(xdotool getwindowgeometry --shell "$pencere")"
echo "1024x768: $X,$Y ${WIDTH}x$HEIGHT"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || hata "pencere ekranin disinda basliyor: $X,$Y"
[ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] || hata "pencere ekrana sigmiyor: $X,$Y ${WIDTH}x$HEIGHT"
[ "$X" = 20 ] && [ "$WIDTH" = 984 ] && [ "$HEIGHT" = 700 ] && [ "$Y" = 34 ] \
    || hata "beklenen 20,34 984x700; olan $X,$Y ${WIDTH}x$HEIGHT"
import -window root "$cikti/ekran_1024x768.png"

# The list search: Ctrl+F, type, Enter plays the one row shown.
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
xdotool key --window "$pencere" ctrl+f
sleep 0.3
xdotool type --delay 40 sigircik
sleep 0.5
import -window root "$cikti/arama_sigircik.png"
xdotool key Return
bekle 10 sh -c "xdotool search --name '^Sığırcık  -  Zelvaro\$' >/dev/null" || hata "Enter Sığırcık'i oynatmadi"
bekle 10 grep -q 'Sığırcık.wav' "$gunluk" || hata "gunlukte Sığırcık yok"
sleep 0.3
import -window root "$cikti/arama_oynuyor.png"
# Esc: the field goes, every row back.
xdotool key Escape

# 640 x 480: every control in view; the repeat button and the volume bar act.
xdotool windowsize --sync "$pencere" 640 480 2>/dev/null || xdotool windowsize "$pencere" 640 480
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$pencere")"
echo "640x480: $X,$Y ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || hata "640x480 olmadi: ${WIDTH}x$HEIGHT"
import -window root "$cikti/pencere_640x480.png"
# The panel: buttons in its first row, time and volume in a second; 118 pixels at the bottom.
ust=$((Y + HEIGHT - 118))
xdotool mousemove $((X + 526 + 50)) $((ust + 8 + 15)) click 1
sleep 0.3
xdotool mousemove $((X + 128 + 12)) $((ust + 42 + 15)) click 1
sleep 0.3
import -window root "$cikti/pencere_640x480_tiklandi.png"
kapat
[ "$(anahtar tekrar)" = hepsi ] || hata "Tekrar dugmesine 640 genislikte ulasilamadi (tekrar=$(anahtar tekrar))"
ses=$(anahtar ses)
[ "$ses" -lt 80 ] || hata "ses cubuguna 640 genislikte ulasilamadi (ses=$ses)"
[ "$(anahtar genislik)" = 640 ] && [ "$(anahtar yukseklik)" = 480 ] || hata "boyut kaydedilmedi"
echo "tamam"
