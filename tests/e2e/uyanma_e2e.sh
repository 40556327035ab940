#!/usr/bin/env bash
# Paused, the program sleeps: the real program with its desktop parts running (its own X
# server, a session bus, MPRIS up) plays a video, is paused over MPRIS, and over 10 s all its
# threads together wake at most 1.5 times a second (context switches in /proc). Playing, the
# same count is far above that, so the measure sees a running program.
#   uyanma_e2e.sh BIN_DIR MEDIA_DIR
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
VeriyoluBaslat
OrtamHazirla

pc() { timeout 10 playerctl -p kelmira_zelvaro "$@" 2>&1; }
# Context switches of every thread of the program so far.
uyanmalar() {
    local t=0 f v
    for f in /proc/"$prog_pid"/task/*/status; do
        v=$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$f" 2>/dev/null || echo 0)
        t=$((t + v))
    done
    echo "$t"
}
# Wake-ups a second, times ten, over $1 seconds.
olc() {
    local a b
    a=$(uyanmalar)
    sleep "$1"
    kill -0 "$prog_pid" 2>/dev/null || hata "program olcum sirasinda bitti"
    b=$(uyanmalar)
    echo $(((b - a) * 10 / $1))
}

baslat "$video"
pencere_bekle '^masaustu_video  -  Zelvaro$' > /dev/null
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' || hata "MPRIS yok"
bekle 10 sh -c '[ "$(playerctl -p kelmira_zelvaro status 2>/dev/null)" = Playing ]' ||
    hata "oynamiyor"
sleep 2
oynarken=$(olc 3)
pc pause > /dev/null
bekle 5 sh -c '[ "$(playerctl -p kelmira_zelvaro status 2>/dev/null)" = Paused ]' ||
    hata "duraklamadi"
sleep 2
konum1=$(pc position)
durukken=$(olc 10)
konum2=$(pc position)
echo "uyanma/sn: oynarken $((oynarken / 10)).$((oynarken % 10)), duraklamisken $((durukken / 10)).$((durukken % 10))"
[ "$konum1" = "$konum2" ] || hata "duraklamisken konum yurudu: $konum1 -> $konum2"
[ "$oynarken" -ge 200 ] || hata "oynarken olcum uyanma gormedi: $oynarken"
[ "$durukken" -le 15 ] || hata "duraklamisken saniyede $((durukken / 10)).$((durukken % 10)) uyanma (en cok 1.5)"
kapat
echo tamam
