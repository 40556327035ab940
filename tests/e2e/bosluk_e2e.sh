#!/usr/bin/env bash
# Space and the media keys act on playback wherever the focus is, a text field excepted: the
# real program under its own X server (with openbox as window manager where it is installed)
# and session bus, real key presses (XTEST through xdotool). A first run leaves a resume point;
# at the next start the list has the focus and the picture offers the saved place: Space
# plays from there, the pause key pauses; in the list's search field Space is typed, and
# playback goes on as it was.
#   bosluk_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
video=$medya/masaustu_video.mp4
[ -f "$video" ] || hata "ortam dosyasi yok: $video"

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
if command -v openbox > /dev/null; then
    openbox > "$gecici/openbox.log" 2>&1 &
    bekle 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        hata "openbox baslamadi: $(cat "$gecici/openbox.log")"
else
    echo "not: openbox kurulu degil, pencere yoneticisiz (odak xdotool ile verilir)"
fi
VeriyoluBaslat
OrtamHazirla

pc() { timeout 10 playerctl -p kelmira_zelvaro "$@" 2>&1; }
yazar() { local b=$1; shift; [ "$(pc "$@")" = "$b" ]; }
arada() {
    local alt=$1 ust=$2; shift 2
    local d; d=$(pc "$@") || return 1
    awk -v d="$d" -v a="$alt" -v u="$ust" 'BEGIN { exit !(d + 0 == d && d >= a && d <= u) }'
}
# The window of the program, focused the way the window manager does it (or, without one,
# by xdotool), so that the keys that follow are the program's.
odakla() {
    if command -v openbox > /dev/null; then
        xdotool windowactivate --sync "$1" 2>/dev/null || true
    else
        xdotool windowfocus --sync "$1" 2>/dev/null || true
    fi
    sleep 0.3
}

# --- first run: a resume point at 12 s ---
baslat "$video"
pencere=$(pencere_bekle '^masaustu_video  -  Zelvaro$')
bekle 10 yazar Playing status || hata "ilk calis: $(pc status)"
pc position 12 > /dev/null
bekle 5 arada 12 14 position || hata "konum 12: $(pc position)"
pc pause > /dev/null
bekle 5 yazar Paused status || hata "duraklatma: $(pc status)"
kapat

# --- next start: the list has the focus, nothing plays, the saved place is offered ---
baslat
pencere=$(pencere_bekle '(^Zelvaro - Kelmira|  -  Zelvaro$)')
bekle 10 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' || hata "veriyolunda yok"
bekle 10 sh -c 'grep -q "ana form kuruldu, Run" "$0"' "$gunluk" || hata "pencere kurulmadi"
sleep 1
durum=$(pc status)
[ "$durum" != Playing ] || hata "baslangicta kendiliginden caliyor"
odakla "$pencere"
xdotool key space
bekle 10 yazar Playing status || hata "liste odaktayken Bosluk calmadi: $(pc status)"
bekle 5 arada 11.5 20 position || hata "kaldigi yerden devam etmedi: $(pc position)"

# The keyboard's pause key, the list still focused.
xdotool key XF86AudioPause
bekle 5 yazar Paused status || hata "duraklat tusu: $(pc status)"
xdotool key space
bekle 5 yazar Playing status || hata "Bosluk yeniden calmadi: $(pc status)"

# --- the search field (Ctrl+F): Space is typed there, playback goes on ---
xdotool key ctrl+f
sleep 0.5
xdotool type --delay 50 'mas vid'
sleep 1
yazar Playing status || hata "arama kutusunda Bosluk oynatmayi degistirdi: $(pc status)"
xdotool key Escape
sleep 0.3
xdotool key space
bekle 5 yazar Paused status || hata "arama kapandiktan sonra Bosluk duraklatmadi: $(pc status)"

kapat
echo tamam
