#!/usr/bin/env bash
# Benchmarks of the FFmpeg engine, each beside a peer run in this script or in the same
# process. Prints the figures; see README.md.
#   ff_bench.sh BUILD_DIR [SECONDS_OF_LOOP]
# Needs Xvfb; installs mpv from Debian when it is missing (for the comparison only).
set -euo pipefail
build=$(cd "$1" && pwd)
dongu=${2:-300}
bin=$build/bin
out=$build/bench/engine
mkdir -p "$out"
film=$out/hd_30s.mp4
if [ ! -f "$film" ]; then
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=30" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -ac 2 \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 -keyint_min 50 -sc_threshold 0 \
        -c:a aac -b:a 128k -shortest "$film"
fi
if ! command -v mpv > /dev/null; then
    apt-get install -y -q mpv > /dev/null
fi

export SDL_AUDIODRIVER=dummy
ekran=:93
Xvfb $ekran -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null || true' EXIT
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X${ekran#:} ] && break; sleep 0.1; done
export DISPLAY=$ekran

# CPU seconds (user + system) and peak resident size of a whole process.
olc() { /usr/bin/time -f "%U %S %M" -o "$out/zaman.txt" "$@" > /dev/null 2>&1; read -r u s m < "$out/zaman.txt"; echo "$u $s $m"; }

read -r bu bs bm < <(QT_QPA_PLATFORM=xcb olc "$bin/ff_olcum" oynat "$film" 30)
read -r mu ms mm < <(olc mpv --no-config --vo=x11 --ao=null --geometry=960x540 --length=30 "$film")
awk -v bu="$bu" -v bs="$bs" -v bm="$bm" -v mu="$mu" -v ms="$ms" -v mm="$mm" 'BEGIN {
    b = bu + bs; m = mu + ms
    printf "cpu: zelvaro %.2f s, mpv %.2f s, oran %.2f (hedef <= 0.80)\n", b, m, b / m
    printf "bellek: zelvaro en cok %d kB, mpv %d kB, oran %.2f (hedef <= 0.60)\n", bm, mm, bm / mm
}'

QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" esitleme "$build/medya/hd_1080p.mp4"
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" gecikme "$build/medya/hd_1080p.mp4"
QT_QPA_PLATFORM=xcb "$bin/ff_olcum" dongu "$film" "$dongu"
