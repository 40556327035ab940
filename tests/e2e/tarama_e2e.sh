#!/usr/bin/env bash
# Folders are scanned off the window thread: the real program, under its own X server and
# session bus, is asked over MPRIS (OpenUri) to open a folder of 50,000 media entries, and then
# "/" itself; all the while an MPRIS Get must be answered within the bound on top of the bus's
# own slowest answer. The folder's items all arrive; from "/" nothing under /proc, /sys or
# /dev is added (nor saved with the session).
#   tarama_e2e.sh BIN_DIR MEDIA_DIR BOUND_MS
set -euo pipefail
bin=$1
medya=$2
sinir=$3
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
ses=$medya/stereo.wav
[ -f "$ses" ] || hata "ortam dosyasi yok: $ses"

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluBaslat
OrtamHazirla

# 200 folders of 250 links each to two real media files (a scan of them in place held the
# window for about 0.2 s).
python3 - "$gecici/buyuk" "$ses" "$medya/audio.mp3" << 'PY'
import os, sys
kok, wav, mp3 = sys.argv[1:4]
for k in range(200):
    d = os.path.join(kok, "k%03d" % k)
    os.makedirs(d)
    for i in range(250):
        hedef = wav if i % 2 else mp3
        os.symlink(hedef, os.path.join(d, "p%03d%s" % (i, os.path.splitext(hedef)[1])))
PY

# OpenUri of $1; its own answer is timed too (in ms, into acma_ms).
open_uri() {
    local t0 t1
    t0=$(date +%s%N)
    timeout 60 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
        /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.OpenUri "string:$1" > /dev/null ||
        return 1
    t1=$(date +%s%N)
    acma_ms=$(((t1 - t0) / 1000000))
}
# Times Gets until the log has $1 lines "tarama bitti: " (at most $2 seconds); sets en_cok
# (the OpenUri's own answer included), en_cok_bos and sayi.
olc() {
    local hedef=$1 son=$(($(date +%s) + $2)) ms bos
    en_cok=$acma_ms en_cok_bos=$(bos_ms) sayi=0
    while [ "$(grep -c 'tarama bitti: ' "$gunluk" || true)" -lt "$hedef" ]; do
        [ "$(date +%s)" -le "$son" ] || hata "tarama $2 sn icinde bitmedi"
        ms=$(get_ms) || hata "MPRIS Get yanitsiz kaldi"
        bos=$(bos_ms)
        [ "$ms" -gt "$en_cok" ] && en_cok=$ms
        [ "$bos" -gt "$en_cok_bos" ] && en_cok_bos=$bos
        sayi=$((sayi + 1))
        sleep 0.05
    done
}

baslat "$ses"
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' || hata "oynatici veriyolunda yok"
bekle 10 sh -c '[ "$(playerctl -p kelmira_zelvaro status 2>/dev/null)" = Playing ]' ||
    hata "calmiyor"

# --- the large folder ---
open_uri "file://$gecici/buyuk" || hata "OpenUri klasor reddedildi"
olc 1 120
echo "50000 ogeli klasor: OpenUri $acma_ms ms, $sayi Get, en uzun yanit $en_cok ms (veriyolunun kendi yaniti en cok $en_cok_bos ms)"
[ "$en_cok" -le $((sinir + en_cok_bos)) ] ||
    hata "klasor taranirken pencere $en_cok ms yanitsiz kaldi (sinir $sinir ms + $en_cok_bos ms)"
grep -q 'tarama bitti: 50000 parca' "$gunluk" || hata "klasorun 50000 ogesi gelmedi: $(grep 'tarama bitti' "$gunluk")"

# --- the whole file system (without the folder above: its items are in the list already) ---
rm -rf "$gecici/buyuk"
open_uri "file:///" || hata "OpenUri / reddedildi"
olc 2 240
echo "/ taramasi: OpenUri $acma_ms ms, $sayi Get, en uzun yanit $en_cok ms (veriyolunun kendi yaniti en cok $en_cok_bos ms)"
[ "$en_cok" -le $((sinir + en_cok_bos)) ] ||
    hata "/ taranirken pencere $en_cok ms yanitsiz kaldi (sinir $sinir ms + $en_cok_bos ms)"
grep -q 'tarama: sanal dosya sistemi, girilmedi: /proc' "$gunluk" || hata "/proc atlandi diye yazilmadi"
kapat
[ -f "$son_liste" ] || hata "oturum listesi yok"
sanal=$(grep -cE '^(/proc|/sys|/dev)/' "$son_liste" || true)
[ "$sanal" = 0 ] || hata "/proc, /sys, /dev altindan $sanal yol eklendi: $(grep -E '^(/proc|/sys|/dev)/' "$son_liste" | head -5)"
[ "$(grep -c "^$gecici/buyuk/" "$son_liste")" = 50000 ] || hata "klasorun ogeleri kaydedilmedi"
echo tamam
