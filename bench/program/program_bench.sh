#!/usr/bin/env bash
# The program itself (kelmira_zelvaro, as a user starts it) against its peers, each run alone
# on the same processors, on an X server of its own, the two taking turns (A B A B ...). Prints
# min and median of each and the ratio of the medians beside its target and whether it holds;
# see README.md.
#   program_bench.sh BUILD_DIR [PART ...]
# PART: video ses duraklatma ilk_kare gapsiz (the default set), altyazi, liste_bellek, alan, ara
# Environment: PB_CPU (processors for both; default the PB_CPU_SAYI highest ones this process
# may use, 0 and 1 left out), PB_CPU_SAYI (default 2), PB_TUR (rounds, default 3), PB_SES_SN
# (seconds of sound measured, default 60), PB_DURAK_SN (seconds paused, default 10),
# PB_VIDEO (film heights of the video part, default "720 1080 2160"), for ara PB_ARA_N (seeks
# per run, default 8) and PB_ESKI (the build folder of an earlier commit, measured in the same
# rounds).
# Installs the peers (mpv, audacious) from Debian when they are missing; they are not
# dependencies of the project. The part ara alone installs no peer: it measures mpv beside
# the program when mpv is there.
set -euo pipefail
build=$(cd "$1" && pwd)
shift
parcalar=${*:-video ses duraklatma ilk_kare gapsiz}
cpu_sayi=${PB_CPU_SAYI:-2}
if [ -n "${PB_CPU:-}" ]; then
    cpu=$PB_CPU
else
    cpu=$(python3 -c 'import os, sys
c = sorted(x for x in os.sched_getaffinity(0) if x > 1)
n = int(sys.argv[1])
print(",".join(map(str, c[-n:])) if 0 < n <= len(c) else "")' "$cpu_sayi")
    [ -n "$cpu" ] || { echo "HATA: 0 ve 1 disinda $cpu_sayi islemci yok (PB_CPU verin)" >&2; exit 1; }
fi
video_boylar=${PB_VIDEO:-720 1080 2160}
turlar=${PB_TUR:-3}
ses_sn=${PB_SES_SN:-60}
durak_sn=${PB_DURAK_SN:-10}
ara_n=${PB_ARA_N:-8}
eski=${PB_ESKI:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/program_bench.XXXXXX")
medya=$build/bench/program
mkdir -p "$medya"

xvfb_pid=
dbus_pid=
oyn_pid=
Temizle() {
    [ -n "$oyn_pid" ] && kill -KILL "$oyn_pid" 2> /dev/null || true
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$tmp"
}
trap Temizle EXIT
hata() {
    echo "HATA: $*" >&2
    exit 1
}

araclar="xdotool Xvfb dbus-daemon taskset"
for p in $parcalar; do
    [ "$p" = ara ] || { araclar="mpv audacious playerctl $araclar"; break; }
done
for arac in $araclar; do
    command -v "$arac" > /dev/null && continue
    case $arac in
        Xvfb) paket=xvfb ;; dbus-daemon) paket=dbus ;; taskset) paket=util-linux ;;
        *) paket=$arac ;;
    esac
    apt-get install -y -q "$paket" > /dev/null 2>&1 ||
        { apt-get update -q > /dev/null && apt-get install -y -q "$paket" > /dev/null; } ||
        hata "$paket kurulamadi"
done
[ -x "$build/bin/kelmira_zelvaro" ] || hata "$build/bin/kelmira_zelvaro yok"
[ -x "$build/bin/zelvaro_ilk_kare" ] || hata "$build/bin/zelvaro_ilk_kare yok"
[ -x "$build/bin/zelvaro_ara_olcum" ] || hata "$build/bin/zelvaro_ara_olcum yok"

# --- media, made once into the build tree ---
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
film=$medya/hd_30s.mp4
[ -f "$film" ] || ff -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -ac 2 \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 -c:a aac -b:a 128k -shortest "$film"
mp3=$medya/ses_5dk.mp3
[ -f "$mp3" ] || ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=300" -ac 2 \
    -c:a libmp3lame -b:a 192k "$mp3"
flac=$medya/ses_5dk.flac
[ -f "$flac" ] || ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=300" -ac 2 \
    -c:a flac "$flac"
# Films like real footage: the moving test card under grain that changes with every picture,
# as a camera's does (what the decoder and the scaler meet in a real film), 30 s at 25 fps, at
# the rate of a good encode (10 Mbit/s at 1080p, in proportion to the pixels: 4.4 at 720p, 40
# at 2160p; unbounded, the grain alone took 97 Mbit/s at 1080p).
GurultuluFilm() { # GurultuluFilm HEIGHT: its path on stdout, made when missing
    local h=$1 f=$medya/gurultulu_${1}p_30s_b.mp4 oran
    oran=$((h * h * 10000 / 1166400))
    [ -f "$f" ] || ff -f lavfi -i "testsrc2=size=$((h * 16 / 9))x$h:rate=25:duration=30" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -ac 2 \
        -vf "noise=alls=20:allf=t" -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 \
        -maxrate "${oran}k" -bufsize "$((2 * oran))k" -c:a aac -b:a 128k -shortest "$f"
    echo "$f"
}
# Pure green (0x00FF00) 720p: the only thing on the screen of that colour.
yesil=$medya/yesil_720p.mp4
[ -f "$yesil" ] || ff -f lavfi -i "color=c=0x00FF00:size=1280x720:rate=25:duration=10" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p "$yesil"
# One 6 s sine cut into two FLAC files at sample 132300; the whole as the reference.
sinus=$medya/sinus_6s.wav
yarim1=$medya/yarim_1.flac
yarim2=$medya/yarim_2.flac
if [ ! -f "$yarim2" ]; then
    ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=6" -ac 2 -c:a pcm_s16le "$sinus"
    ff -i "$sinus" -af "atrim=end_sample=132300" -c:a flac "$yarim1"
    ff -i "$sinus" -af "atrim=start_sample=132300,asetpts=N/SR/TB" -c:a flac "$yarim2"
fi

# --- the program in a folder of its own (its log lies beside it), its X server and bus ---
mkdir -p "$tmp/program"
cp "$build/bin/kelmira_zelvaro" "$build/bin/libzelvaro_ff.so" "$tmp/program/"
prog=$tmp/program/kelmira_zelvaro
if [ -n "$eski" ]; then
    [ -x "$eski/bin/kelmira_zelvaro" ] || hata "$eski/bin/kelmira_zelvaro yok"
    mkdir -p "$tmp/eski"
    cp "$eski/bin/kelmira_zelvaro" "$eski/bin/libzelvaro_ff.so" "$tmp/eski/"
fi
gunluk=$tmp/program/zelvaro_gunluk.txt

# A fresh X server for every run (TazeOrtam): nothing a player left in the server (pixmaps,
# shared memory, its fonts and glyphs) is met by the next one.
XTaze() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2> /dev/null || true
        wait "$xvfb_pid" 2> /dev/null || true
        xvfb_pid=
    fi
    rm -f "$tmp/ekran_no"
    exec 7> "$tmp/ekran_no"
    Xvfb -displayfd 7 -screen 0 1280x800x24 -nolisten tcp -noreset >> "$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 7>&-
    for _ in $(seq 100); do [ -s "$tmp/ekran_no" ] && break; sleep 0.1; done
    [ -s "$tmp/ekran_no" ] || hata "Xvfb baslamadi"
    export DISPLAY=:$(head -n1 "$tmp/ekran_no")
}
XTaze
dbus-daemon --session --nofork --nopidfile --print-address=6 6> "$tmp/dbus_adres" \
    > "$tmp/dbus.log" 2>&1 &
dbus_pid=$!
for _ in $(seq 100); do [ -s "$tmp/dbus_adres" ] && break; sleep 0.1; done
[ -s "$tmp/dbus_adres" ] || hata "dbus-daemon baslamadi"
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/dbus_adres")
export DBUS_SESSION_BUS_ADDRESS
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy

# A fresh user for every run: data folder, home and runtime folder, nothing of the real user's
# touched. The program's window is sized so that its video area is 960x540 (checked by
# VideoAlaniDenetle), at full volume.
sayac=0
TazeOrtam() {
    XTaze
    sayac=$((sayac + 1))
    local o=$tmp/ortam_$sayac
    mkdir -p "$o/appdata/Zelvaro" "$o/ev" "$o/calisma"
    chmod 700 "$o/calisma"
    printf '[zelvaro]\r\ngenislik=1264\r\nyukseklik=792\r\nses=100\r\n' \
        > "$o/appdata/Zelvaro/zelvaro.ini"
    export APPDATA=$o/appdata HOME=$o/ev XDG_RUNTIME_DIR=$o/calisma XDG_CONFIG_HOME=$o/ev/.config
    ortam=$o
}

# Audacious without a window, its sound on SDL (the dummy driver, as the program's): the
# plugin registry it writes at its first start is edited to enable the SDL output only.
AudaciousHazirla() {
    local kayit=$HOME/.config/audacious/plugin-registry
    timeout 5 audacious -H > /dev/null 2>&1 || true
    [ -f "$kayit" ] || hata "audacious eklenti kaydi yazilmadi"
    awk '/^[a-z]+ \//{ tur = $1; yol = $2 }
        /^enabled /{ if (tur == "output") $2 = (yol ~ /\/sdlout\.so$/) ? 1 : 0 }
        { print }' "$kayit" > "$kayit.yeni"
    mv "$kayit.yeni" "$kayit"
}

baslat() { # baslat COMMAND ...: on the bench's processors, in the background
    taskset -c "$cpu" "$@" >> "$tmp/oynatici.log" 2>&1 &
    oyn_pid=$!
}
durdur() {
    [ -n "$oyn_pid" ] || return 0
    kill -TERM "$oyn_pid" 2> /dev/null || true
    for _ in $(seq 100); do kill -0 "$oyn_pid" 2> /dev/null || break; sleep 0.1; done
    kill -KILL "$oyn_pid" 2> /dev/null || true
    wait "$oyn_pid" 2> /dev/null || true
    oyn_pid=
}
# CPU time of the whole process so far in nanoseconds: the process's CPU clock, which is the
# sum of its threads' run times as /proc/PID/task/*/schedstat gives them (nanoseconds), ended
# threads included (their schedstat is gone with them).
cpu_ns() { python3 -c 'import sys, time
print(time.clock_gettime_ns(((~int(sys.argv[1])) << 3) | 2))' "$1"; }
# The same in seconds.
cpu_sn() { awk -v n="$(cpu_ns "$1")" 'BEGIN { printf "%.4f\n", n / 1e9 }'; }
# Context switches (voluntary + involuntary) of every live thread: the wake-ups.
uyanma() {
    cat /proc/"$1"/task/*/status 2> /dev/null |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/{ n += $2 } END { print n + 0 }'
}
hwm() { awk '/^VmHWM:/{ print $2 }' "/proc/$1/status"; }
bekle() { # bekle SECONDS COMMAND ...: until COMMAND succeeds
    local n=$1; shift
    for _ in $(seq $((n * 10))); do "$@" && return 0; sleep 0.1; done
    return 1
}
canli() { kill -0 "$oyn_pid" 2> /dev/null || hata "oynatici erken bitti: $(tail -n 5 "$tmp/oynatici.log")"; }

# min, median of the numbers in file $1 (one a line)
ozet() { sort -g "$1" | awk '{ a[NR] = $1 } END { printf "%s %s", a[1], (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
# Tutar RATIO TARGET_TEXT: "tutuyor" when the ratio meets a target written "<= X" or ">= X".
Tutar() {
    awk -v o="$1" -v h="$2" 'BEGIN { split(h, p, " "); t = p[2] + 0
        ok = (p[1] == "<=") ? (o > 0 && o <= t) : (p[1] == ">=") ? (o >= t) : 0
        print ok ? "tutuyor" : "tutmuyor" }'
}
# satir NAME UNIT FILE_OURS FILE_PEER PEER TARGET_TEXT [OURS_NAME]: one printed line, the ratio
# of the medians beside its target ("<= X") and whether it holds
satir() {
    local ad=$1 birim=$2 biz=$3 es=$4 esad=$5 hedef=$6 bizad=${7:-zelvaro} oran
    read -r bmin bort <<< "$(ozet "$biz")"
    read -r emin eort <<< "$(ozet "$es")"
    oran=$(awk -v a="$bort" -v e="$eort" 'BEGIN { printf "%.2f", (e > 0 ? a / e : 0) }')
    awk -v ad="$ad" -v b="$birim" -v bmin="$bmin" -v bort="$bort" -v emin="$emin" \
        -v eort="$eort" -v es="$esad" -v h="$hedef" -v n="$(wc -l < "$biz")" -v bad="$bizad" \
        -v o="$oran" -v tut="$(Tutar "$oran" "$hedef")" -v c="$cpu" 'BEGIN {
        printf "%s: %s en az %.3f, ortanca %.3f %s; %s en az %.3f, ortanca %.3f %s; " \
            "ortancalarin orani %s (hedef %s: %s; %d tur, islemciler %s)\n", ad, bad, bmin, bort,
            b, es, emin, eort, b, o, h, tut, n, c }'
}

VideoAlaniDenetle() {
    TazeOrtam
    baslat "$prog" "$yesil"
    sleep 3
    canli
    import -window root -depth 8 "$tmp/ekran.ppm"
    durdur
    python3 - "$tmp/ekran.ppm" << 'EOF'
import sys
d = open(sys.argv[1], 'rb').read()
alan, i = [], 0
while len(alan) < 4:
    while d[i:i + 1].isspace(): i += 1
    j = i
    while not d[j:j + 1].isspace(): j += 1
    alan.append(d[i:j]); i = j
w, h, px = int(alan[1]), int(alan[2]), d[i + 1:]
xs, ys = [], []
for y in range(h):
    r = px[y * w * 3:(y + 1) * w * 3]
    for x in range(w):
        if r[3 * x + 1] > 200 and r[3 * x] < 60 and r[3 * x + 2] < 60:
            xs.append(x); ys.append(y)
g, y_ = (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else (0, 0)
print("video alani: %dx%d piksel (beklenen 960x540)" % (g, y_))
sys.exit(0 if (g, y_) == (960, 540) else 1)
EOF
}

# The library's scaler and picture threads as mpv names them, for the like-for-like runs: the
# scaler of decoder/zlv_donusum.cpp (ResimDonustur) and its thread count (IsParcacigiSayisi:
# the processors it may use, at most 4).
mpv_olcek=bicubic
esit_is=$(awk -v c="$cpu" 'BEGIN { n = 0; k = split(c, p, ",")
    for (i = 1; i <= k; i++) { if (split(p[i], r, "-") == 2) n += r[2] - r[1] + 1; else n++ }
    print (n < 4) ? n : 4 }')

# --- video: the noisy 30 s films (PB_VIDEO heights) shown at 960x540; CPU and peak RSS from
# exec to 25 s. mpv at its defaults (x11 output, its default scaler, its decoder threads) and
# like for like (the library's scaler and thread count) ---
Video() {
    command -v import > /dev/null && command -v python3 > /dev/null && VideoAlaniDenetle ||
        echo "uyari: video alaninin boyu denetlenemedi"
    local h f kim
    for h in $video_boylar; do
        f=$(GurultuluFilm "$h")
        for kim in b m e; do : > "$tmp/v_cpu_$kim"; : > "$tmp/v_mem_$kim"; done
        for _ in $(seq "$turlar"); do
            for kim in b m e; do
                TazeOrtam
                case $kim in
                    b) baslat "$prog" "$f" ;;
                    m) baslat mpv --no-config --vo=x11 --ao=null --geometry=960x540 "$f" ;;
                    e) baslat mpv --no-config --vo=x11 --ao=null --geometry=960x540 \
                        --sws-scaler="$mpv_olcek" --vd-lavc-threads="$esit_is" "$f" ;;
                esac
                sleep 25
                canli
                cpu_sn "$oyn_pid" >> "$tmp/v_cpu_$kim"
                awk -v k="$(hwm "$oyn_pid")" 'BEGIN { print k / 1024 }' >> "$tmp/v_mem_$kim"
                durdur
            done
        done
        satir "video_cpu_${h}p (gurultulu film, 960x540, ilk 25 s)" s "$tmp/v_cpu_b" \
            "$tmp/v_cpu_m" "mpv" "<= 0.85"
        satir "video_cpu_${h}p esit ayar" s "$tmp/v_cpu_b" "$tmp/v_cpu_e" \
            "mpv --sws-scaler=$mpv_olcek --vd-lavc-threads=$esit_is" "<= 0.85"
        satir "video_bellek_${h}p (tepe RSS)" MB "$tmp/v_mem_b" "$tmp/v_mem_m" mpv "<= 0.85"
        satir "video_bellek_${h}p esit ayar" MB "$tmp/v_mem_b" "$tmp/v_mem_e" \
            "mpv --sws-scaler=$mpv_olcek --vd-lavc-threads=$esit_is" "<= 0.85"
    done
}

# --- a film with busy subtitles: the noisy 1080p film with a side-car file of the same name,
# which both players find by themselves, CPU from exec to 25 s. The .srt changes its two lines
# every 250 ms; in the .ass a new styled line every 500 ms moves across the picture (drawn anew
# for every picture) above a karaoke line ---
Altyazi() {
    local kaynak f s i kim tur
    kaynak=$(GurultuluFilm 1080)
    for tur in srt ass; do
        f=$tmp/altyazili_$tur.mp4
        s=$tmp/altyazili_$tur.$tur
        cp "$kaynak" "$f"
        if [ $tur = srt ]; then
            awk 'BEGIN { for (i = 0; i < 120; i++) { a = i * 250; b = a + 250
                printf "%d\r\n%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d\r\n", i + 1,
                    0, 0, int(a / 1000), a % 1000, 0, 0, int(b / 1000), b % 1000
                printf "Altyazı satırı %d: çığ, şişe, ılık, öğün\r\nİkinci satır %d, ÇĞİÖŞÜ\r\n\r\n",
                    i + 1, i + 1 } }' > "$s"
        else
            {
                printf '[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n'
                printf '[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, '
                printf 'OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, '
                printf 'Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, '
                printf 'MarginV, Encoding\n'
                printf 'Style: Default,DejaVu Sans,56,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,'
                printf '0,0,0,0,100,100,0,0,1,3,2,2,40,40,60,1\n\n'
                printf '[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, '
                printf 'Effect, Text\n'
                awk 'BEGIN { for (i = 0; i < 60; i++) { a = i * 50; b = a + 50
                    t1 = sprintf("0:00:%02d.%02d", int(a / 100), a % 100)
                    t2 = sprintf("0:00:%02d.%02d", int(b / 100), b % 100)
                    printf "Dialogue: 0,%s,%s,Default,,0,0,0,,{\\move(200,300,1700,700)\\blur2}" \
                        "Kayan satır %d: çığ, şişe\n", t1, t2, i + 1
                    printf "Dialogue: 0,%s,%s,Default,,0,0,0,,{\\k10}Ka{\\k10}ra{\\k10}o{\\k10}ke " \
                        "{\\k10}sa{\\k10}tı{\\k10}rı %d\n", t1, t2, i + 1 } }'
            } > "$s"
        fi
        : > "$tmp/a_cpu_b"; : > "$tmp/a_cpu_m"
        for _ in $(seq "$turlar"); do
            for kim in b m; do
                TazeOrtam
                if [ $kim = b ]; then
                    baslat "$prog" "$f"
                else
                    baslat mpv --no-config --vo=x11 --ao=null --geometry=960x540 "$f"
                fi
                sleep 25
                canli
                cpu_sn "$oyn_pid" >> "$tmp/a_cpu_$kim"
                durdur
            done
        done
        satir "film_altyazili_cpu_$tur (1080p gurultulu, 960x540, ilk 25 s)" s "$tmp/a_cpu_b" \
            "$tmp/a_cpu_m" mpv "<= 0.85"
    done
}

# --- sound only: 5-minute files, CPU per minute and wake-ups over PB_SES_SN s ---
Ses() {
    local dosya ad kim t0 u0 t1 u1
    for dosya in "$mp3" "$flac"; do
        ad=${dosya##*.}
        : > "$tmp/s_cpu_b"; : > "$tmp/s_cpu_a"; : > "$tmp/s_uy_b"; : > "$tmp/s_uy_a"
        for _ in $(seq "$turlar"); do
            for kim in b a; do
                TazeOrtam
                if [ $kim = b ]; then
                    baslat "$prog" "$dosya"
                else
                    AudaciousHazirla
                    baslat audacious -H "$dosya"
                fi
                sleep 5
                canli
                t0=$(cpu_ns "$oyn_pid"); u0=$(uyanma "$oyn_pid")
                sleep "$ses_sn"
                canli
                t1=$(cpu_ns "$oyn_pid"); u1=$(uyanma "$oyn_pid")
                durdur
                awk -v d=$((t1 - t0)) -v s="$ses_sn" \
                    'BEGIN { printf "%.4f\n", d / 1e9 * 60 / s }' >> "$tmp/s_cpu_$kim"
                awk -v d=$((u1 - u0)) -v s="$ses_sn" 'BEGIN { print d / s }' >> "$tmp/s_uy_$kim"
            done
        done
        satir "ses_cpu_$ad (dakika basina)" s "$tmp/s_cpu_b" "$tmp/s_cpu_a" audacious "<= 1.2"
        read -r umin uort <<< "$(ozet "$tmp/s_uy_b")"
        read -r amin aort <<< "$(ozet "$tmp/s_uy_a")"
        echo "ses_uyanma_$ad: zelvaro en az $umin, ortanca $uort /s (hedef <= 20/s);" \
            "audacious en az $amin, ortanca $aort /s"
    done
}

# mpv_ipc SOCKET JSON: one command to mpv's JSON socket; its data on stdout, false on an error.
mpv_ipc() {
    python3 -c 'import json, socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(5)
s.connect(sys.argv[1])
s.sendall(sys.argv[2].encode() + b"\n")
tampon = b""
while True:
    parca = s.recv(65536)
    if not parca:
        sys.exit(1)
    tampon += parca
    *satirlar, tampon = tampon.split(b"\n")
    for satir in satirlar:
        m = json.loads(satir)
        if "error" in m:
            print(json.dumps(m.get("data")))
            sys.exit(0 if m["error"] == "success" else 1)' "$1" "$2" 2> /dev/null
}

# --- paused: both players play the mp3 with a window, are seen playing, 1 s later are paused
# (the program through MPRIS as a desktop would, mpv through its JSON socket) and seen paused;
# 2 s later the wake-ups per second over PB_DURAK_SN s ---
Duraklatma() {
    local kim u0 u1 soket
    : > "$tmp/d_b"; : > "$tmp/d_m"
    for _ in $(seq "$turlar"); do
        for kim in b m; do
            TazeOrtam
            if [ $kim = b ]; then
                baslat "$prog" "$mp3"
                bekle 15 sh -c '[ "$(timeout 5 playerctl -p kelmira_zelvaro status 2>/dev/null)" = Playing ]' ||
                    hata "program MPRIS'te Playing degil"
                sleep 1
                timeout 5 playerctl -p kelmira_zelvaro pause
                bekle 5 sh -c '[ "$(timeout 5 playerctl -p kelmira_zelvaro status 2>/dev/null)" = Paused ]' ||
                    hata "program duraklamadi"
            else
                soket=$ortam/mpv.soket
                baslat mpv --no-config --ao=null --force-window=yes --geometry=960x540 \
                    --input-ipc-server="$soket" "$mp3"
                local i=0
                until [ "$(mpv_ipc "$soket" '{"command":["get_property","core-idle"]}')" = false ]; do
                    i=$((i + 1))
                    [ $i -lt 150 ] || hata "mpv calmaya baslamadi"
                    sleep 0.1
                done
                sleep 1
                mpv_ipc "$soket" '{"command":["set_property","pause",true]}' > /dev/null ||
                    hata "mpv duraklatilamadi"
                [ "$(mpv_ipc "$soket" '{"command":["get_property","pause"]}')" = true ] ||
                    hata "mpv duraklamadi"
            fi
            sleep 2
            canli
            u0=$(uyanma "$oyn_pid")
            sleep "$durak_sn"
            canli
            u1=$(uyanma "$oyn_pid")
            durdur
            awk -v d=$((u1 - u0)) -v s="$durak_sn" 'BEGIN { print d / s }' >> "$tmp/d_$kim"
        done
    done
    read -r bmin bort <<< "$(ozet "$tmp/d_b")"
    read -r mmin mort <<< "$(ozet "$tmp/d_m")"
    echo "duraklatma_uyanma: zelvaro en az $bmin, ortanca $bort /s (hedef <= 1.5/s:" \
        "$(awk -v b="$bort" 'BEGIN { print (b <= 1.5) ? "tutuyor" : "tutmuyor" }'));" \
        "mpv (calarken duraklatilmis) en az $mmin, ortanca $mort /s; islemciler $cpu"
}

# --- first picture: exec to the first green picture on the screen, the program against mpv
# (x11 output) on the same 720p film, each a fresh user on a fresh X server ---
IlkKare() {
    local kim
    : > "$tmp/i_b"; : > "$tmp/i_m"
    for _ in $(seq "$turlar"); do
        for kim in b m; do
            TazeOrtam
            if [ $kim = b ]; then
                set -- "$prog" "$yesil"
            else
                set -- "$(command -v mpv)" --no-config --vo=x11 --ao=null --geometry=960x540 "$yesil"
            fi
            # The player on the bench's processors, the screen grabber beside them.
            "$build/bin/zelvaro_ilk_kare" 20000 "$(command -v taskset)" -c "$cpu" "$@" \
                > "$tmp/ilk.txt" 2>> "$tmp/oynatici.log" || hata "ilk resim olculemedi ($kim)"
            awk '/^ilk_kare_ms/{ print $2 }' "$tmp/ilk.txt" >> "$tmp/i_$kim"
        done
    done
    satir "ilk_resim_ms (720p)" ms "$tmp/i_b" "$tmp/i_m" mpv "<= 0.85"
}

# --- gapless: the two halves as a two-item list on SDL's disk output ---
Gapsiz() {
    TazeOrtam
    local cikis=$ortam/cikis.raw
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$cikis baslat "$prog" "$yarim1" "$yarim2"
    sleep 3
    canli
    # Played through when the file stops growing for 2 s after the 6 s.
    local once=-1 simdi
    for _ in $(seq 40); do
        sleep 1
        simdi=$(stat -c %s "$cikis" 2> /dev/null || echo 0)
        [ "$simdi" = "$once" ] && break
        once=$simdi
    done
    durdur
    python3 - "$sinus" "$cikis" << 'EOF'
import struct, sys
def kanal0(veri, kanal):
    n = len(veri) // 2
    return struct.unpack('<%dh' % n, veri[:n * 2])[::kanal]
w = open(sys.argv[1], 'rb').read()
kaynak = kanal0(w[w.index(b'data') + 8:], 2)
cikis = kanal0(open(sys.argv[2], 'rb').read(), 2)
def kapsam(x):
    dolu = [i for i, v in enumerate(x) if v != 0]
    return (dolu[0], dolu[-1]) if dolu else (0, -1)
ka, ks = kapsam(kaynak)
ca, cs = kapsam(cikis)
en_uzun = bas = 0
for i in range(ca, cs + 1):
    if cikis[i] == 0:
        if bas == 0: bas = i
        en_uzun = max(en_uzun, i - bas + 1)
    else:
        bas = 0
fazla = (cs - ca) - (ks - ka)
print("gapsiz: iki yarim arasinda %d fazla ornek (%.1f ms at 44.1 kHz; en uzun sessizlik %d ornek); "
      "hedef 0" % (fazla, fazla / 44.1, en_uzun))
EOF
}

# --- the list at scale: what a 20 000-item list adds to the resident size at its first fill.
# Both players start with a 5-minute mp3 as their first item, once alone and once followed by
# 20 000 small tagged files (hard links of two generated ones, in 20 folders); the resident
# size 20 s after exec, tags read by then, the difference is what the list added.
ListeBellek() {
    local kok=$tmp/liste_bellek kim hal
    mkdir -p "$kok/kaynak" "$kok/muzik"
    ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" -ac 1 -c:a libmp3lame \
        -b:a 32k -metadata artist="Sanatçı" -metadata title="Mp3" "$kok/kaynak/k.mp3"
    ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=3" -ac 1 -c:a flac \
        -metadata artist="Sanatçı" -metadata title="Flac" "$kok/kaynak/k.flac"
    ln "$mp3" "$kok/muzik/0000_uzun.mp3" 2> /dev/null || cp "$mp3" "$kok/muzik/0000_uzun.mp3"
    local i u d
    for ((i = 0; i < 20000; i++)); do
        u=mp3; [ $((i % 2)) = 1 ] && u=flac
        d=$kok/muzik/$((i / 1000 + 10))
        [ -d "$d" ] || mkdir -p "$d"
        ln "$kok/kaynak/k.$u" "$d/parca_$i.$u"
    done
    find "$kok/muzik" -type f | LC_ALL=C sort > "$kok/hepsi.txt"
    : > "$tmp/l_b_tek"; : > "$tmp/l_b_liste"; : > "$tmp/l_m_tek"; : > "$tmp/l_m_liste"
    for _ in $(seq "$turlar"); do
        for kim in b m; do
            for hal in tek liste; do
                TazeOrtam
                if [ $kim = b ] && [ $hal = tek ]; then
                    baslat "$prog" "$kok/muzik/0000_uzun.mp3"
                elif [ $kim = b ]; then
                    baslat "$prog" "$kok/muzik"
                elif [ $hal = tek ]; then
                    baslat mpv --no-config --ao=null --vo=null "$kok/muzik/0000_uzun.mp3"
                else
                    baslat mpv --no-config --ao=null --vo=null --playlist="$kok/hepsi.txt"
                fi
                sleep 20
                canli
                awk '/^VmRSS:/{ print $2 / 1024 }' "/proc/$oyn_pid/status" >> "$tmp/l_${kim}_$hal"
                durdur
            done
        done
    done
    local b0 b1 m0 m1
    b0=$(ozet "$tmp/l_b_tek" | cut -d' ' -f2); b1=$(ozet "$tmp/l_b_liste" | cut -d' ' -f2)
    m0=$(ozet "$tmp/l_m_tek" | cut -d' ' -f2); m1=$(ozet "$tmp/l_m_liste" | cut -d' ' -f2)
    awk -v b0="$b0" -v b1="$b1" -v m0="$m0" -v m1="$m1" -v n="$turlar" 'BEGIN {
        printf "liste_bellek (20 000 oge, ilk dolum): zelvaro +%.1f MB (%.1f -> %.1f); mpv +%.1f MB " \
            "(%.1f -> %.1f); hedef zelvaro <= +10 MB (ortancalar, %d tur)\n",
            b1 - b0, b0, b1, m1 - m0, m0, m1, n }'
}

# --- exact seeks: key Right to the settled picture, paused and while playing, on a 60 s
# 1080p film with noise, 2 s between key frames, whose pictures carry their number (see
# ara_olcum.cpp). mpv with --hr-seek=yes beside it when installed; PB_ESKI's program too.
# The settled picture: paused, the one 125 pictures (5 s) after the one shown, which must then
# stay; while playing, the first one shown at least 125 after the one shown at the key press.
Ara() {
    local film=$medya/isaretli_60s.mp4 vf k kim kip
    if [ ! -f "$film" ]; then
        vf="noise=alls=3:allf=t,drawbox=x=0:y=0:w=960:h=80:color=black:t=fill"
        vf+=",drawbox=x=0:y=0:w=80:h=80:color=0x00FF00:t=fill"
        for k in $(seq 0 10); do
            vf+=",drawbox=x=$((80 * (k + 1) + 8)):y=8:w=64:h=64:color=white:t=fill"
            vf+=":enable='eq(mod(floor(n/$((1 << k))),2),1)'"
        done
        ff -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=60" \
            -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=60" -vf "$vf" -ac 2 \
            -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 -keyint_min 50 -sc_threshold 0 \
            -maxrate 10M -bufsize 20M -c:a aac -b:a 128k -shortest "$film"
    fi
    local kimler="b"
    [ -n "$eski" ] && kimler+=" e"
    command -v mpv > /dev/null && kimler+=" m"
    for kip in duraklat oynat; do
        for kim in $kimler; do : > "$tmp/ara_${kip}_$kim"; done
    done
    for _ in $(seq "$turlar"); do
        for kip in duraklat oynat; do
            for kim in $kimler; do
                TazeOrtam
                case $kim in
                    b) set -- "$prog" "$film" ;;
                    e) set -- "$tmp/eski/kelmira_zelvaro" "$film" ;;
                    m) set -- "$(command -v mpv)" --no-config --hr-seek=yes --vo=x11 --ao=null \
                        --geometry=960x540 "$film" ;;
                esac
                "$build/bin/zelvaro_ara_olcum" "$kip" "$ara_n" "$(command -v taskset)" -c "$cpu" \
                    "$@" > "$tmp/ara.txt" 2> "$tmp/ara_hata.txt" ||
                    hata "ara olculemedi ($kim, $kip): $(cat "$tmp/ara_hata.txt")"
                grep -q yerlesmedi "$tmp/ara_hata.txt" &&
                    echo "uyari ($kim, $kip): $(grep yerlesmedi "$tmp/ara_hata.txt" | head -n 3)"
                awk '/^ara_ms/{ print $3 }' "$tmp/ara.txt" >> "$tmp/ara_${kip}_$kim"
            done
        done
    done
    local bmin bort emin eort mmin mort oran
    for kip in duraklat oynat; do
        read -r bmin bort <<< "$(ozet "$tmp/ara_${kip}_b")"
        local metin
        metin="ara_${kip}_ms (Sag, 1080p, 2 sn anahtar aralik, $(wc -l < "$tmp/ara_${kip}_b") arama):"
        metin+=" zelvaro en az $bmin, ortanca $bort ms;"
        if [ -n "$eski" ]; then
            read -r emin eort <<< "$(ozet "$tmp/ara_${kip}_e")"
            oran=$(awk -v a="$bort" -v b="$eort" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
            metin+=" eski en az $emin, ortanca $eort ms (yeni/eski $oran);"
        fi
        if command -v mpv > /dev/null; then
            read -r mmin mort <<< "$(ozet "$tmp/ara_${kip}_m")"
            metin+=$(awk -v a="$bort" -v b="$mort" -v mn="$mmin" 'BEGIN { o = b > 0 ? a / b : 0
                printf " mpv --hr-seek=yes en az %s, ortanca %s ms; oran %.2f (hedef <= 0.80: %s)",
                    mn, b, o, (b > 0 && o <= 0.80) ? "tutuyor" : "tutmuyor" }')
            metin+="; islemciler $cpu"
        else
            metin+=" mpv yok: hedef (<= 0.80 x mpv --hr-seek=yes) denenemedi"
        fi
        echo "$metin"
    done
}

for p in $parcalar; do
    case $p in
        ara) Ara ;;
        video) Video ;;
        altyazi) Altyazi ;;
        alan) VideoAlaniDenetle ;;
        ses) Ses ;;
        duraklatma) Duraklatma ;;
        ilk_kare) IlkKare ;;
        gapsiz) Gapsiz ;;
        liste_bellek) ListeBellek ;;
        *) hata "bilinmeyen bolum: $p" ;;
    esac
done
