#!/usr/bin/env bash
# What a 20 000-item list of distinct tags adds to the resident size of the program itself
# (kelmira_zelvaro, as a user starts it) beside `audacious -H`, the two taking turns
# (A B A B ...) on the same processors; see README.md.
#   liste_bellek_bench.sh BUILD_DIR
# Environment: PB_CPU (processors for both; default the two highest the shell may use that
# are not 0 or 1), PB_TUR (rounds, default 3), PB_OGE (items, default 20000), PB_IS (ffmpeg
# processes that build the folder, default 4), PB_OTURMA_SN (the longest wait for the resident
# size to settle, default 120).
set -euo pipefail
build=$(cd "$1" && pwd)
turlar=${PB_TUR:-3}
oge=${PB_OGE:-20000}
is=${PB_IS:-4}
oturma_sn=${PB_OTURMA_SN:-120}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/liste_bellek_bench.XXXXXX")
medya=$build/bench/program
mkdir -p "$medya"

hata() {
    echo "HATA: $*" >&2
    exit 1
}
for arac in Xvfb dbus-daemon taskset ffmpeg audacious; do
    command -v "$arac" > /dev/null || hata "$arac yok"
done

# The processors: given, or the two highest of those allowed, away from 0 and 1 (where
# everything else on a shared machine lands).
if [ -n "${PB_CPU:-}" ]; then
    cpu=$PB_CPU
else
    cpu=$(python3 -c 'import os
s = sorted(c for c in os.sched_getaffinity(0) if c > 1) or sorted(os.sched_getaffinity(0))
print(",".join(map(str, s[-2:])))')
fi

xvfb_pid=
dbus_pid=
oyn_pid=
SunucuDurdur() {
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2> /dev/null && wait "$dbus_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null || true
    dbus_pid=
    xvfb_pid=
}
Temizle() {
    [ -n "$oyn_pid" ] && kill -KILL "$oyn_pid" 2> /dev/null || true
    SunucuDurdur
    rm -rf "$tmp"
}
trap Temizle EXIT

# --- the folder, made once into the build tree: a 5-minute mp3 first, then PB_OGE files of
# one second (mp3 and FLAC in turn, in folders of 1000), each with a title, an artist and an
# album of its own, copied from two generated files with ffmpeg's -c copy ---
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
kok=$medya/ayri_etiketli_$oge
if [ ! -f "$kok/.tamam" ]; then
    rm -rf "$kok"
    mkdir -p "$kok/kaynak" "$kok/muzik"
    ff -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=300" -ac 2 \
        -c:a libmp3lame -b:a 128k "$kok/muzik/0000_uzun.mp3"
    ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" -ac 1 -c:a libmp3lame \
        -b:a 16k "$kok/kaynak/k.mp3"
    ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=1" -ac 1 -c:a flac \
        "$kok/kaynak/k.flac"
    for ((d = 0; d < (oge + 999) / 1000; d++)); do mkdir -p "$kok/muzik/$((d + 10))"; done
    # shellcheck disable=SC2016
    seq 0 $((oge - 1)) | xargs -P "$is" -n 200 bash -c '
        kok=$0
        for i; do
            u=mp3; [ $((i % 2)) = 1 ] && u=flac
            ffmpeg -nostdin -hide_banner -loglevel error -y -i "$kok/kaynak/k.$u" -c copy \
                -map_metadata -1 -metadata title="Başlık $i şarkısı" \
                -metadata artist="Sanatçı $i" -metadata album="Albüm $i" \
                -metadata track=$((i % 20 + 1)) \
                "$kok/muzik/$((i / 1000 + 10))/parca_$(printf %05d "$i").$u" || exit 255
        done' "$kok" || hata "klasor yapilamadi"
    [ "$(find "$kok/muzik" -type f | wc -l)" = $((oge + 1)) ] || hata "klasorde eksik dosya"
    touch "$kok/.tamam"
fi
uzun=$kok/muzik/0000_uzun.mp3

[ -x "$build/bin/kelmira_zelvaro" ] || hata "$build/bin/kelmira_zelvaro yok"
[ "$turlar" -gt 0 ] || exit 0

# --- the program in a folder of its own (its log lies beside it) ---
mkdir -p "$tmp/program"
cp "$build/bin/kelmira_zelvaro" "$build/bin/libzelvaro_ff.so" "$tmp/program/"
prog=$tmp/program/kelmira_zelvaro

# A fresh X server and session bus for every run.
SunucuBaslat() {
    : > "$tmp/ekran_no"
    exec 7> "$tmp/ekran_no"
    Xvfb -displayfd 7 -screen 0 1280x800x24 -nolisten tcp -noreset >> "$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 7>&-
    for _ in $(seq 100); do [ -s "$tmp/ekran_no" ] && break; sleep 0.1; done
    [ -s "$tmp/ekran_no" ] || hata "Xvfb baslamadi"
    export DISPLAY=:$(head -n1 "$tmp/ekran_no")
    : > "$tmp/dbus_adres"
    dbus-daemon --session --nofork --nopidfile --print-address=6 6> "$tmp/dbus_adres" \
        >> "$tmp/dbus.log" 2>&1 &
    dbus_pid=$!
    for _ in $(seq 100); do [ -s "$tmp/dbus_adres" ] && break; sleep 0.1; done
    [ -s "$tmp/dbus_adres" ] || hata "dbus-daemon baslamadi"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$tmp/dbus_adres")
    export DBUS_SESSION_BUS_ADDRESS
}
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy

# A fresh user for every run: data folder, home, configuration and runtime folder.
sayac=0
TazeOrtam() {
    sayac=$((sayac + 1))
    local o=$tmp/ortam_$sayac
    mkdir -p "$o/appdata/Zelvaro" "$o/ev/.config" "$o/ev/.local/share" "$o/ev/.cache" \
        "$o/calisma"
    chmod 700 "$o/calisma"
    printf '[zelvaro]\r\ngenislik=1264\r\nyukseklik=792\r\nses=100\r\n' \
        > "$o/appdata/Zelvaro/zelvaro.ini"
    export APPDATA=$o/appdata HOME=$o/ev XDG_RUNTIME_DIR=$o/calisma \
        XDG_CONFIG_HOME=$o/ev/.config XDG_DATA_HOME=$o/ev/.local/share \
        XDG_CACHE_HOME=$o/ev/.cache
}

# Audacious without a window, its sound on SDL (the dummy driver, as the program's): the
# plugin registry it writes at its first start is edited to enable the SDL output only.
AudaciousHazirla() {
    local kayit=$XDG_CONFIG_HOME/audacious/plugin-registry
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
canli() { kill -0 "$oyn_pid" 2> /dev/null || hata "oynatici erken bitti: $(tail -n 5 "$tmp/oynatici.log")"; }
rss() { awk '/^VmRSS:/{ print $2 }' "/proc/$1/status"; }

# The resident size (kB) once it has settled: read every half second from 3 s on, settled when
# the last 10 readings (5 s) lie within 256 kB of each other; at most PB_OTURMA_SN seconds.
Otur() {
    local okumalar=() n=0 enaz encok k
    sleep 3
    while :; do
        canli
        okumalar+=("$(rss "$oyn_pid")")
        n=${#okumalar[@]}
        if [ "$n" -ge 10 ]; then
            enaz=${okumalar[$((n - 10))]}
            encok=$enaz
            for k in "${okumalar[@]:$((n - 10))}"; do
                [ "$k" -lt "$enaz" ] && enaz=$k
                [ "$k" -gt "$encok" ] && encok=$k
            done
            if [ $((encok - enaz)) -le 256 ]; then
                echo "${okumalar[$((n - 1))]}"
                return 0
            fi
        fi
        if [ "$n" -ge $((oturma_sn * 2)) ]; then
            echo "uyari: bellek ${oturma_sn} s icinde oturmadi" >&2
            echo "${okumalar[$((n - 1))]}"
            return 0
        fi
        sleep 0.5
    done
}

# min, median of the numbers in file $1 (one a line)
ozet() { sort -g "$1" | awk '{ a[NR] = $1 } END { printf "%s %s", a[1], (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

echo "islemciler: $cpu; $oge oge: $kok/muzik" >&2
for d in b_tek b_liste a_tek a_liste; do : > "$tmp/l_$d"; done
for tur in $(seq "$turlar"); do
    for kim in b a; do
        for hal in tek liste; do
            TazeOrtam
            SunucuBaslat
            hedef=$uzun
            [ $hal = liste ] && hedef=$kok/muzik
            if [ $kim = b ]; then
                baslat "$prog" "$hedef"
            else
                AudaciousHazirla
                baslat audacious -H "$hedef"
            fi
            k=$(Otur)
            durdur
            SunucuDurdur
            echo "tur $tur: $kim $hal $((k / 1024)) MB" >&2
            echo "$k" >> "$tmp/l_${kim}_$hal"
        done
    done
done
read -r _ b0 <<< "$(ozet "$tmp/l_b_tek")"
read -r _ b1 <<< "$(ozet "$tmp/l_b_liste")"
read -r _ a0 <<< "$(ozet "$tmp/l_a_tek")"
read -r _ a1 <<< "$(ozet "$tmp/l_a_liste")"
awk -v b0="$b0" -v b1="$b1" -v a0="$a0" -v a1="$a1" -v n="$turlar" -v oge="$oge" 'BEGIN {
    db = (b1 - b0) / 1024; da = (a1 - a0) / 1024; o = da > 0 ? db / da : 0
    printf "liste_bellek_ayri (%d oge, her dosyanin etiketleri ayri; oturmus RSS): " \
        "zelvaro +%.1f MB (%.1f -> %.1f); audacious -H +%.1f MB (%.1f -> %.1f); " \
        "oran %.2f (hedef <= 1.00: %s; ortancalar, %d tur)\n",
        oge, db, b0 / 1024, b1 / 1024, da, a0 / 1024, a1 / 1024, o,
        (da > 0 && o <= 1.00) ? "tutuyor" : "tutmuyor", n }'
