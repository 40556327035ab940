#!/usr/bin/env bash
# The display goes away under the player (the X server ends while an item plays): the session
# is still saved, with the position reached.
#   ekran_kopma_e2e.sh BIN_DIR MEDIA_DIR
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
VeriyoluYok
OrtamHazirla
baslat "$video"
pencere_bekle '^masaustu_video  -  Zelvaro$' > /dev/null
# At least 5 s played, as the engine reports it.
konum_bekle 30 5000 || hata "5 sn oynamadi: $(nabiz_konum)"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
for _ in $(seq 100); do
    kill -0 "$prog_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$prog_pid" 2>/dev/null && hata "ekran gidince program bitmedi"
wait "$prog_pid" || true
prog_pid=
grep -q 'ekran baglantisi koptu: oturum kaydediliyor' "$gunluk" || hata "kayit satiri yok"
[ "$(anahtar son_indeks)" = 0 ] || hata "son_indeks: $(anahtar son_indeks)"
konum=$(anahtar son_konum_sn)
oynanan=$(($(nabiz_konum) / 1000))
{ [ "$konum" -ge 5 ] && [ "$konum" -le $((oynanan + 6)) ]; } ||
    hata "son_konum_sn: $konum (en az $oynanan sn oynadi)"
grep -q masaustu_video "$son_liste" || hata "son liste kaydedilmedi"
echo tamam
