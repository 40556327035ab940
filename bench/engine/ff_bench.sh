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

# CPU seconds (user + system) and peak resident size of a whole process, into file $1.
olc() { local f=$1; shift; /usr/bin/time -f "%U %S %M" -o "$f" "$@" > /dev/null 2>&1 || true; }

# The machine's load drifts between runs by more than the difference measured, so with four
# processors or more both players run at the same time, each on two of its own, the pairs
# swapped every round; otherwise one after the other. Median over the rounds.
turlar=${FF_TUR:-5}
cekirdek=$(nproc)
: > "$out/cpu.txt"
for tur in $(seq "$turlar"); do
    if [ "$cekirdek" -ge 4 ]; then
        if [ $((tur % 2)) = 1 ]; then a=0,1; b=2,3; else a=2,3; b=0,1; fi
        QT_QPA_PLATFORM=xcb olc "$out/biz.txt" taskset -c $a "$bin/ff_olcum" oynat "$film" 30 &
        p1=$!
        olc "$out/mpv.txt" taskset -c $b mpv --no-config --vo=x11 --ao=null --geometry=960x540 \
            --length=30 "$film" &
        p2=$!
        wait $p1 $p2
    else
        QT_QPA_PLATFORM=xcb olc "$out/biz.txt" "$bin/ff_olcum" oynat "$film" 30
        olc "$out/mpv.txt" mpv --no-config --vo=x11 --ao=null --geometry=960x540 --length=30 "$film"
    fi
    echo "$(cat "$out/biz.txt") $(cat "$out/mpv.txt")" >> "$out/cpu.txt"
done
sort -n -k5 < <(awk '{ b = $1 + $2; m = $4 + $5; print b, $3, m, $6, b / m }' "$out/cpu.txt") |
    awk -v n="$turlar" -v ayni="$([ "$cekirdek" -ge 4 ] && echo "ayni anda" || echo "art arda")" '
    { b[NR] = $1; bm[NR] = $2; m[NR] = $3; mm[NR] = $4; o[NR] = $5; if ($2 > eb) eb = $2; if ($4 > em) em = $4 }
    END {
        k = int((n + 1) / 2)
        printf "cpu: zelvaro %.2f s, mpv %.2f s, oran %.2f (hedef <= 0.80; %d turun ortancasi, %s; en az %.2f, en cok %.2f)\n", b[k], m[k], o[k], n, ayni, o[1], o[n]
        printf "bellek: zelvaro en cok %d kB, mpv %d kB, oran %.2f (hedef <= 0.60)\n", eb, em, eb / em
    }'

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
