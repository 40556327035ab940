#!/usr/bin/env bash
# The real program under its own X server, in daily use:
#  1. a folder whose first file is broken: the error is logged and the second file plays;
#  2. SIGTERM, SIGINT and SIGHUP close the window (a normal exit) although thousands of key
#     presses are still queued: the queued presses are not worked off first.
#   pencere_liste_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy

baslat() {
    : > "$gunluk"
    "$gecici/program/kelmira_zelvaro" "$@" >> "$gecici/program.log" 2>&1 &
    prog_pid=$!
}
# Sends signal $1 and waits (bounded, $2 tenths of a second) for the end; sets sure_ms to the
# time it took in milliseconds.
kapat() {
    local bas son
    bas=$(date +%s%N)
    kill "-$1" "$prog_pid"
    for _ in $(seq "$2"); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$prog_pid" 2>/dev/null && hata "program $1 ile ${2}00 ms icinde kapanmadi"
    son=$(date +%s%N)
    local kod=0
    wait "$prog_pid" || kod=$?
    [ "$kod" = 0 ] || hata "cikis kodu $kod ($1): $(tail -n 20 "$gecici/program.log")"
    prog_pid=
    grep -q 'Run bitti (normal cikis)' "$gunluk" || hata "normal cikis yok ($1)"
    sure_ms=$(((son - bas) / 1000000))
}

# --- 1. the first file of the folder is broken ---
mkdir -p "$gecici/klasor"
cp "$medya/not_media.mp4" "$gecici/klasor/a_bozuk.mp4"
cp "$medya/av_10s.mp4" "$gecici/klasor/b_iyi.mp4"
baslat "$gecici/klasor"
pencere_bekle '^b_iyi  -  Zelvaro$' 300 > /dev/null
import -window root "$cikti/bozuk_ilk_sonra_ikinci.png"
grep -q "oynatilamadi: $gecici/klasor/a_bozuk.mp4 - " "$gunluk" || hata "bozuk dosya gunlukte yok"
grep -q "FF acildi: $gecici/klasor/b_iyi.mp4" "$gunluk" || hata "ikinci dosya acilmadi"
kapat TERM 150

# --- 2. a signal with a backlog of queued key presses ---
# A list of 40 short items under repeat-all: every queued N opens the next one (tens of
# milliseconds each), so 3000 of them are minutes of work.
mkdir -p "$gecici/cok" "$APPDATA/Zelvaro"
printf '[zelvaro]\r\ntekrar=hepsi\r\n' > "$APPDATA/Zelvaro/zelvaro.ini"
for i in $(seq -w 1 40); do ln -s "$medya/av.mp4" "$gecici/cok/parca_$i.mp4"; done
for sinyal in TERM INT HUP; do
    rm -f "$APPDATA/Zelvaro/son_liste.m3u8"
    baslat "$gecici/cok"
    p=$(pencere_bekle '^parca_01  -  Zelvaro$' 300)
    xdotool windowfocus --sync "$p" 2>/dev/null || true
    # 3000 presses of N, sent as fast as the X server takes them, then the signal.
    xdotool key --window "$p" --delay 0 --repeat 3000 n
    sleep 0.3
    acilan_once=$(grep -c 'FF acildi' "$gunluk" || true)
    kapat "$sinyal" 100
    ms=$sure_ms
    acilan=$(grep -c 'FF acildi' "$gunluk" || true)
    echo "SIG$sinyal: ${ms} ms, acilan $acilan_once -> $acilan"
    # The presses left in the queue at the signal were dropped, not worked off.
    [ "$acilan" -lt 2000 ] || hata "SIG$sinyal: kuyruktaki tuslar islendi ($acilan parca acildi)"
    [ "$ms" -lt "$(Olcekli 5000)" ] || hata "SIG$sinyal: kapanis $ms ms surdu"
done
echo "tamam"
