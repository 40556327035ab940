#!/usr/bin/env bash
# Opening never holds the window: the real program, under its own X server and session bus,
# opens a list of inputs that are slow or impossible to open (a FIFO named like media, a
# server that accepts and sends nothing, a damaged M4A) before a playable file. All the while
# an MPRIS Get must be answered within the bound; the playable file plays in the end. Then a
# start whose first item is the silent server: SIGTERM while it opens ends the program
# within 1 s, with the session saved. Last, three opens on the silent server one after the
# other (MPRIS Next twice while each waits): SIGTERM ends the program within 1 s as well, its
# opens called off and joined, nothing of it left running.
#   acilis_e2e.sh BIN_DIR MEDIA_DIR BOUND_MS
set -euo pipefail
bin=$1
medya=$2
sinir=$3
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
sunucu_pid=
AcilisTemizle() {
    [ -n "$sunucu_pid" ] && kill "$sunucu_pid" 2>/dev/null || true
    MasaustuTemizle
}
trap AcilisTemizle EXIT
iyi=$medya/stereo.wav
[ -f "$iyi" ] || hata "ortam dosyasi yok: $iyi"

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluBaslat
OrtamHazirla

# The hostile inputs.
mkdir -p "$gecici/m"
mkfifo "$gecici/m/boru.mp4"
ffmpeg -nostdin -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=8" \
    -c:a aac -movflags +faststart "$gecici/m/bozuk.m4a"
boy=$(stat -c %s "$gecici/m/bozuk.m4a")
# The index stays, the sound data is zeros from a tenth on.
dd if=/dev/zero of="$gecici/m/bozuk.m4a" bs=1 seek=$((boy / 10)) count=$((boy - boy / 10)) \
    conv=notrunc status=none
python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1], flush=True)
baglantilar = []
while True:
    c, _ = s.accept(); baglantilar.append(c)
    print("baglanti", flush=True)
' > "$gecici/port" &
sunucu_pid=$!
bekle 5 test -s "$gecici/port" || hata "sessiz sunucu baslamadi"
adres=http://127.0.0.1:$(head -n1 "$gecici/port")/sessiz.mp3


printf '%s\n' "$gecici/m/boru.mp4" "$adres" "$gecici/m/bozuk.m4a" "$iyi" > "$gecici/liste.m3u8"
baslat "$gecici/liste.m3u8"
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' ||
    hata "oynatici veriyolunda yok"
en_cok=0
en_cok_bos=0
sayi=0
for _ in $(seq 1200); do
    ms=$(get_ms) || hata "MPRIS Get yanitsiz kaldi"
    bos=$(bos_ms)
    [ "$ms" -gt "$en_cok" ] && en_cok=$ms
    [ "$bos" -gt "$en_cok_bos" ] && en_cok_bos=$bos
    sayi=$((sayi + 1))
    xdotool search --name '^stereo  -  Zelvaro$' > /dev/null 2>&1 && break
    sleep 0.05
done
xdotool search --name '^stereo  -  Zelvaro$' > /dev/null 2>&1 ||
    hata "oynatilabilir parca calmadi (en uzun Get $en_cok ms)"
echo "acilislar boyunca $sayi Get, en uzunu $en_cok ms (veriyolunun kendi yaniti en cok $en_cok_bos ms)"
# On a loaded machine the bus itself answers late too: the bound is on top of its own
# slowest answer (a window held by an open was seconds late).
[ "$en_cok" -le $((sinir + en_cok_bos)) ] ||
    hata "pencere $en_cok ms yanitsiz kaldi (sinir $sinir ms + veriyolunun $en_cok_bos ms)"
grep -q "oynatilamadi: $gecici/m/boru.mp4 - .*normal bir dosya degil" "$gunluk" ||
    hata "FIFO acik bir nedenle reddedilmedi"
grep -q "oynatilamadi: $adres" "$gunluk" || hata "sessiz sunucu oynatilamadi diye yazilmadi"
grep -q "oynatilamadi: $gecici/m/bozuk.m4a" "$gunluk" || hata "bozuk dosya oynatilamadi diye yazilmadi"
kapat

# SIGTERM while the first item waits on the silent server.
rm -f "$son_liste"
printf '%s\n' "$adres" "$iyi" > "$gecici/liste2.m3u8"
baslat "$gecici/liste2.m3u8"
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' ||
    hata "oynatici veriyolunda yok (2)"
# Sends SIGTERM and waits (at most 3 s) for the program to end with 0; sets sure to the ms it
# took. $1 names the moment in the messages.
sigterm_kapat() {
    local t0 t1
    t0=$(date +%s%N)
    kill -TERM "$prog_pid"
    for _ in $(seq 300); do
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.01
    done
    t1=$(date +%s%N)
    kill -0 "$prog_pid" 2>/dev/null && hata "$1 SIGTERM ile kapanmadi"
    wait "$prog_pid" || hata "$1 cikis kodu sifir degil"
    prog_pid=
    sure=$(((t1 - t0) / 1000000))
}
sleep 1
grep -q "TAnaForm.Create tamam" "$gunluk" || hata "pencere kurulmadi"
sigterm_kapat acilirken
echo "acilirken SIGTERM: $sure ms"
[ "$sure" -le $((sinir * 10)) ] || hata "SIGTERM ile $sure ms sonra kapandi"
grep -q 'Run bitti (normal cikis)' "$gunluk" || hata "normal cikis yok"
[ -f "$son_liste" ] && grep -q "sessiz.mp3" "$son_liste" || hata "oturum kaydedilmedi"
[ "$(anahtar son_indeks)" = 0 ] || hata "oturum son_indeks: $(anahtar son_indeks)"

# SIGTERM while the third of three opens waits on the silent server.
baglanti() { echo $(($(wc -l < "$gecici/port") - 1)); }
baglanti_var() { [ "$(baglanti)" -ge "$1" ]; }
printf '%s\n' "$adres" "${adres%.mp3}2.mp3" "${adres%.mp3}3.mp3" "$iyi" > "$gecici/liste3.m3u8"
once=$(baglanti)
baslat "$gecici/liste3.m3u8"
bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' ||
    hata "oynatici veriyolunda yok (3)"
for n in 1 2 3; do
    bekle 20 baglanti_var $((once + n)) || hata "acilis $n sunucuya ulasmadi ($(baglanti) baglanti)"
    [ "$n" -lt 3 ] && playerctl -p kelmira_zelvaro next
done
ipler=$(ls "/proc/$prog_pid/task" | wc -l)
sigterm_kapat "uc acilis beklerken"
echo "uc acilis beklerken SIGTERM: $sure ms ($ipler ip vardi)"
[ "$sure" -le $((sinir * 10)) ] || hata "uc acilis beklerken SIGTERM ile $sure ms sonra kapandi"
# The process went its normal way out (the playback object destroyed, its threads joined),
# and nothing it started runs on.
tail -n1 "$gunluk" | tr -d '\r' | grep -q 'Run bitti (normal cikis)$' ||
    hata "son gunluk satiri normal cikis degil: $(tail -n1 "$gunluk")"
grep -q 'suren acilis beklenmedi' "$gunluk" && hata "acilislar beklenmeden cikildi"
pgrep -f "$gecici/program/kelmira_zelvaro" > /dev/null && hata "programdan geriye calisan kaldi"
echo tamam
