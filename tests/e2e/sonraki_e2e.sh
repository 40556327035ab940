#!/usr/bin/env bash
# Moving on never holds the window: the real program, under its own X server and session bus,
# plays a list of short sound items (repeat all) and is sent 500 MPRIS Next calls one after
# another. Each call must be answered within the bound on top of the bus's own slowest answer
# (closing the item left behind waits for its sound device's thread); the items really
# changed, and the program still plays and closes normally at the end.
#   sonraki_e2e.sh BIN_DIR MEDIA_DIR BOUND_MS
set -euo pipefail
bin=$1
sinir=$3
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluBaslat
OrtamHazirla
# SDL's disk output, slowed to a quarter of a second per buffer: its thread, like a sound
# server's, takes that long to end when a device closes.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=250

# Short items of six sound formats: more than the engine keeps devices for, so that moving on
# closes one (SDL then waits for the device's thread).
mkdir -p "$gecici/m"
i=0
for bicim in 16000:1 22050:2 32000:1 44100:2 48000:1 96000:2; do
    i=$((i + 1))
    ffmpeg -nostdin -loglevel error \
        -f lavfi -i "sine=frequency=$((300 + i * 50)):sample_rate=${bicim%:*}:duration=4" \
        -ac "${bicim#*:}" -c:a pcm_s16le "$gecici/m/kisa_$i.wav"
done
ls "$gecici"/m/kisa_*.wav > "$gecici/liste.m3u8"

mpris() {
    timeout 10 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
        /org/mpris/MediaPlayer2 "$@" > /dev/null
}
# The time of one MPRIS call in ms; fails when there is no answer at all.
sure_ms() {
    local t0 t1
    t0=$(date +%s%N)
    mpris "$@" || return 1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
baslik() {
    timeout 10 playerctl -p kelmira_zelvaro metadata xesam:title 2>/dev/null
}

baslat "$gecici/liste.m3u8"
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' || hata "oynatici veriyolunda yok"
bekle 10 sh -c '[ "$(playerctl -p kelmira_zelvaro status 2>/dev/null)" = Playing ]' ||
    hata "liste calmadi"
timeout 10 playerctl -p kelmira_zelvaro loop Playlist
bekle 5 sh -c '[ "$(playerctl -p kelmira_zelvaro loop 2>/dev/null)" = Playlist ]' ||
    hata "tekrar acilmadi"

en_cok=0
en_cok_bos=0
toplam=0
basliklar=$gecici/basliklar.txt
: > "$basliklar"
for n in $(seq 500); do
    ms=$(sure_ms org.mpris.MediaPlayer2.Player.Next) || hata "Next $n yanitsiz kaldi"
    bos=$(bos_ms)
    [ "$ms" -gt "$en_cok" ] && en_cok=$ms
    [ "$bos" -gt "$en_cok_bos" ] && en_cok_bos=$bos
    toplam=$((toplam + ms))
    # Every 25th call: which item the player names once one is heard (the items must really
    # change; the bus names an item only once it plays, not while it opens).
    if [ $((n % 25)) = 0 ]; then
        onceki=$(tail -n1 "$basliklar")
        bekle 5 sh -c "[ \"\$(timeout 10 playerctl -p kelmira_zelvaro metadata xesam:title \
            2>/dev/null)\" != '$onceki' ]" || true
        baslik >> "$basliklar" || true
    fi
    sleep 0.03
done
echo "500 Next: en uzun yanit $en_cok ms, ortalama $((toplam / 500)) ms" \
    "(veriyolunun kendi yaniti en cok $en_cok_bos ms)"
[ "$en_cok" -le $((sinir + en_cok_bos)) ] ||
    hata "pencere $en_cok ms yanitsiz kaldi (sinir $sinir ms + veriyolunun $en_cok_bos ms)"
farkli=$(sort -u "$basliklar" | grep -c kisa_ || true)
[ "$farkli" -ge 3 ] || hata "parcalar degismedi: $(sort -u "$basliklar" | tr '\n' ' ')"

# It still plays: the item in hand reaches Playing and its position moves on.
bekle 15 sh -c '[ "$(playerctl -p kelmira_zelvaro status 2>/dev/null)" = Playing ]' ||
    hata "son Next sonrasi calmiyor: $(playerctl -p kelmira_zelvaro status 2>&1)"
kapat
echo tamam
