#!/usr/bin/env bash
# Benchmarks of the FFmpeg engine, each beside a peer run in this script or in the same
# process. Prints the figures; see README.md.
#   ff_bench.sh BUILD_DIR [SECONDS_OF_LOOP]
# Needs Xvfb.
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
export SDL_AUDIODRIVER=dummy
# An X server of its own on a display that is free (for the xcb run of `dongu`).
ekran_no=$out/ekran_no
exec 7> "$ekran_no"
Xvfb -displayfd 7 -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
exec 7>&-
trap 'kill $xvfb 2> /dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$ekran_no" ] && break; sleep 0.1; done
[ -s "$ekran_no" ] || { echo "Xvfb baslamadi" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$ekran_no")

# The whole program's CPU and memory against mpv are measured by bench/program/program_bench.sh
# (the program itself, not an engine in a bare window).
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" esitleme "$build/medya/hd_1080p.mp4"
# One picture a second with sound (a slide show): sync with 3 s after each seek, and how late
# each picture comes when played through.
seyrek=$out/fps1_30s.mp4
if [ ! -f "$seyrek" ]; then
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "testsrc2=size=640x360:rate=1:duration=30" \
        -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=30" -ac 2 \
        -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 10 -c:a aac -b:a 128k -shortest "$seyrek"
fi
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" esitleme "$seyrek" 3000
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" zamanlama "$seyrek"
# Paused on an mp3: CPU and wake-ups; switching items.
sarki=$out/sarki.mp3
if [ ! -f "$sarki" ]; then
    ffmpeg -nostdin -hide_banner -loglevel error -y \
        -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20" -ac 2 \
        -c:a libmp3lame -b:a 128k "$sarki"
fi
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" duraklatma "$sarki"
# Three sound formats: 44.1 kHz stereo, 48 kHz stereo, 44.1 kHz mono.
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" gecis "$sarki" "$build/medya/audio.mp3" "$build/medya/mono.wav"
QT_QPA_PLATFORM=offscreen "$bin/ff_olcum" gecikme "$build/medya/hd_1080p.mp4"
QT_QPA_PLATFORM=xcb "$bin/ff_olcum" dongu "$film" "$dongu"
