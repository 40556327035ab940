#!/usr/bin/env bash
# Real key presses (xdotool) on the real program under its own X server: after a click on the
# video area Space pauses (the picture and the time text stop) and plays on, Left and Right
# seek by 5 s; in full screen the same keys act although the list had the focus. The position
# reached is read back from the session the program saves when SIGTERM closes it.
#   pencere_tus_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
[ -f "$medya/pencere_40s.mp4" ] || hata "pencere_40s.mp4 yok"
XvfbBaslat
unset QT_QPA_PLATFORM
APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy \
    "$gecici/program/kelmira_zelvaro" "$medya/pencere_40s.mp4" > "$gecici/program.log" 2>&1 &
prog_pid=$!

pencere=
for _ in $(seq 200); do
    pencere=$(xdotool search --name '^pencere_40s  -  Zelvaro$' 2>/dev/null | head -n1 || true)
    [ -n "$pencere" ] && grep -q 'ana form kuruldu, Run' "$gunluk" 2>/dev/null && break
    kill -0 "$prog_pid" 2>/dev/null || hata "program erken bitti: $(cat "$gecici/program.log")"
    sleep 0.1
done
[ -n "$pencere" ] || hata "oynuyor penceresi gorunmedi"
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$pencere")"
# The video area's centre (right of the 300-pixel list) and the time text of the panel.
vx=$((X + 304 + (WIDTH - 304) / 2))
vy=$((Y + (HEIGHT - 84 - 20) / 2))
video_bolge="200x150+$((vx - 100))+$((vy - 75))"
sure_bolge="110x18+$((X + 638))+$((Y + HEIGHT - 84 + 15))"

n=0
# Crops region $1 of a new screenshot into $gecici/$2.png.
kirp() {
    n=$((n + 1))
    import -window root "$gecici/ekran_$n.png"
    convert "$gecici/ekran_$n.png" -crop "$1" +repage "$gecici/$2.png"
}
# Number of pixels that differ between two crops.
fark() { compare -metric AE "$gecici/$1.png" "$gecici/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
ayni() { [ "$(fark "$1" "$2")" = 0 ]; }
# Waits (bounded) until the region changes from crop $2 (the picture runs); fails otherwise.
degisir() {
    for _ in $(seq 30); do
        sleep 0.3
        kirp "$1" simdi
        ayni "$2" simdi || return 0
    done
    return 1
}
bas() { xdotool key --window "$pencere" "$1"; sleep 0.6; }

# The picture runs.
sleep 1
kirp "$video_bolge" v0
degisir "$video_bolge" v0 || hata "video oynamiyor"

# At start the list has the focus and keeps Space; a click on the video area takes it.
xdotool mousemove "$vx" "$vy" click 1
sleep 0.5

# --- in the window: Space pauses, the picture and the time text stand still ---
bas space
kirp "$video_bolge" v1
kirp "$sure_bolge" s1
sleep 1.5
kirp "$video_bolge" v2
kirp "$sure_bolge" s2
cp "$gecici/ekran_$n.png" "$cikti/pencere_tus_duraklatildi.png"
ayni v1 v2 || hata "Bosluk duraklatmadi: resim degisiyor ($(fark v1 v2) piksel)"
ayni s1 s2 || hata "Bosluk duraklatmadi: sure yazisi degisiyor"
# Left (to 0 from under 5 s... or 5 s back) and Right: the time text moves while paused.
bas Left
bas Left
kirp "$sure_bolge" s_sifir
bas Right
kirp "$sure_bolge" s_bes
ayni s_sifir s_bes && hata "Sag tusu konumu degistirmedi"
sleep 1
kirp "$sure_bolge" s_bes2
ayni s_bes s_bes2 || hata "arama duraklatmayi bozdu"
# Space again plays on.
bas space
degisir "$video_bolge" v2 || hata "Bosluk yeniden oynatmadi"

# --- full screen: F, then the same keys, although the list had the focus before ---
xdotool mousemove $((X + 100)) $((Y + 60)) click 1
sleep 0.3
bas f
tam=
for _ in $(seq 50); do
    import -window root "$gecici/tam.png"
    if ! convert "$gecici/tam.png" -format %c histogram:info:- | grep -qi '#202020'; then
        tam=1
        break
    fi
    sleep 0.2
done
[ -n "$tam" ] || hata "tam ekran olmadi"
tam_bolge="320x240+480+280"
bas space
kirp "$tam_bolge" t1
sleep 1.5
kirp "$tam_bolge" t2
cp "$gecici/ekran_$n.png" "$cikti/pencere_tus_tam_ekran_duraklatildi.png"
ayni t1 t2 || hata "tam ekranda Bosluk duraklatmadi ($(fark t1 t2) piksel)"
# Back to 0 (two Lefts from under 10 s), then two Rights: exactly 10 s, still paused.
bas Left
bas Left
bas Right
bas Right
bas Escape
sleep 1
kirp "$sure_bolge" s_on
cp "$gecici/ekran_$n.png" "$cikti/pencere_tus_son.png"
ayni s_on s_bes && hata "tam ekranda Sag tusu islemedi (sure 5 sn'de)"
ayni s_on s_sifir && hata "tam ekranda Sag tusu islemedi (sure 0'da)"

kapat
konum=$(anahtar son_konum_sn)
[ "$konum" = 10 ] || hata "son_konum_sn=$konum (10 bekleniyordu: 0'dan iki kez +5 sn, duraklatilmis)"
echo "tamam: son_konum_sn=$konum"
