#!/usr/bin/env bash
# The on-screen display on the real program under its own X server: the volume key, a seek
# and the film tools' keys put a text over the picture that is there at once and gone after
# its time, in the window and in full screen, over the FFmpeg engine's picture and over the system-framework engine's own
# picture window; the mouse wheel over the picture changes the volume as the keys do (read
# back from the settings the program saves when SIGTERM closes it).
#   ekran_yazisi_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
[ -f "$medya/pencere_40s.mp4" ] || hata "pencere_40s.mp4 yok"
XvfbBaslat 1280x800
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy
# Small pictures enlarged: the picture fills the video area's height, under the text.
mkdir -p "$gecici/appdata/Zelvaro"
printf '[zelvaro]\r\nbuyut=1\r\n' > "$ini"

n=0
cek() { n=$((n + 1)); import -window root "$gecici/ekran_$n.png"; echo "$gecici/ekran_$n.png"; }
# Pixels of the display's box colour (#181830) in region $2 of screenshot $1.
kutu() { convert "$1" -crop "$2" +repage -fill black +opaque '#181830' -fill white -opaque '#181830' -format '%[fx:int(mean*w*h+0.5)]' info:; }
# Unique colours in a region: many for the moving test picture.
renkler() { convert "$1" -crop "$2" +repage -format '%k' info:; }
bas() { xdotool key --window "$pencere" "$1"; }
# Waits (at most $1 s) until the box covers more (var) or fewer (yok) than 1500 pixels of the
# region; the last screenshot is in $son.
son=
bekle_kutu() {
    local sure=$1 istek=$2 bolge=$3 k
    for _ in $(seq $((sure * 5))); do
        son=$(cek)
        k=$(kutu "$son" "$bolge")
        if [ "$istek" = var ] && [ "$k" -gt 1500 ]; then return 0; fi
        if [ "$istek" = yok ] && [ "$k" -lt 20 ]; then return 0; fi
        sleep 0.2
    done
    return 1
}
# The text comes with key $1, is still there 0.7 s later, and is gone within 5 s; the
# screenshot with it is kept as $2.
gelir_gider() {
    local tus=$1 ad=$2 bolge=$3
    bekle_kutu 2 yok "$bolge" || hata "$ad: once bir yazi var"
    bas "$tus"
    bekle_kutu 3 var "$bolge" || { cp "$son" "$cikti/${ad}_HATA.png"; hata "$ad: yazi gorunmedi"; }
    cp "$son" "$cikti/$ad.png"
    sleep 0.7
    [ "$(kutu "$(cek)" "$bolge")" -gt 1500 ] || hata "$ad: yazi 0.7 sn'den once gitti"
    bekle_kutu 5 yok "$bolge" || hata "$ad: yazi gitmedi"
    cp "$son" "$cikti/${ad}_gitti.png"
}

# --- the FFmpeg engine ---
baslat "$medya/pencere_40s.mp4"
pencere=$(pencere_bekle '^pencere_40s  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
# The video area lies right of the 300-pixel list; the text at its top left.
vx=$((X + 304))
bolge="420x140+$vx+$Y"
resim="200x150+$((vx + (WIDTH - 304) / 2 - 100))+$((Y + HEIGHT / 2 - 150))"
bekle 10 sh -c "import -window root '$gecici/r.png' && [ \$(convert '$gecici/r.png' -crop $resim +repage -format %k info:) -gt 20 ]" \
    || hata "resim yok"
xdotool mousemove $((vx + 300)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
gelir_gider Up ff_ses "$bolge"
gelir_gider Right ff_ileri "$bolge"
[ "$(renkler "$cikti/ff_ses.png" "$resim")" -gt 20 ] || hata "yaziyla resim kayboldu"
# The film tools' texts: the sound delay, the A mark of the loop, the shape, the
# deinterlacer; each put back after.
gelir_gider k ff_ses_gecikmesi "$bolge"
gelir_gider l ff_ab "$bolge"
gelir_gider a ff_en_boy "$bolge"
gelir_gider d ff_gecmeli "$bolge"
for t in j l l a a a d d; do
    bas "$t"
    sleep 0.1
done
bekle_kutu 5 yok "$bolge" || hata "film araclarinin yazisi gitmedi"

# The wheel over the picture: two notches up, one down (80 + 5 from Up = 85, then 90, 95, 90).
xdotool mousemove $((vx + 300)) $((Y + HEIGHT / 2))
xdotool click 4
bekle_kutu 3 var "$bolge" || hata "tekerlekle yazi gorunmedi"
cp "$son" "$cikti/ff_tekerlek.png"
xdotool click 4
sleep 0.3
xdotool click 5
sleep 0.3
# Over the text itself (shown now): the wheel passes through it to the picture.
xdotool mousemove $((vx + 60)) $((Y + 40))
xdotool click 5
sleep 0.3

# Full screen: the same over the whole screen.
bas f
bekle 10 sh -c "import -window root '$gecici/t.png' && ! convert '$gecici/t.png' -format %c histogram:info:- | grep -qi '#202020'" \
    || hata "tam ekran olmadi"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
tam_bolge="420x140+$X+$Y"
gelir_gider Down ff_tam_ekran "$tam_bolge"
bas Escape
sleep 0.5
kapat
ses=$(anahtar ses)
[ "$ses" = 80 ] || hata "ses=$ses (80 bekleniyordu: 80, Yukari +5, tekerlek +5 +5 -5, yazinin ustunde -5, Asagi -5)"

# --- the system-framework engine: no decoder library beside the program ---
rm -f "$gecici/program/libzelvaro_ff.so"
: > "$gunluk"
baslat "$medya/pencere_40s.mp4"
pencere=$(pencere_bekle '^pencere_40s  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok (DS)"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
vx=$((X + 304))
bolge="420x140+$vx+$Y"
resim="200x150+$((vx + (WIDTH - 304) / 2 - 100))+$((Y + HEIGHT / 2 - 150))"
bekle 15 sh -c "import -window root '$gecici/r.png' && [ \$(convert '$gecici/r.png' -crop $resim +repage -format %k info:) -gt 20 ]" \
    || hata "DS: resim yok"
xdotool mousemove $((vx + 300)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
gelir_gider Up ds_ses "$bolge"
gelir_gider Left ds_geri "$bolge"
bas f
bekle 10 sh -c "import -window root '$gecici/t.png' && ! convert '$gecici/t.png' -format %c histogram:info:- | grep -qi '#202020'" \
    || hata "DS: tam ekran olmadi"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
gelir_gider Down ds_tam_ekran "420x140+$X+$Y"
[ "$(renkler "$cikti/ds_tam_ekran.png" "400x300+$((X + WIDTH / 2 - 200))+$((Y + HEIGHT / 2 - 150))")" -gt 20 ] \
    || hata "DS: tam ekranda resim yok"
bas Escape
kapat
grep -q 'DirectShow' "$gunluk" || hata "sistem motoru kullanilmadi"
echo tamam
