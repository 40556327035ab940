#!/usr/bin/env bash
# The library's database at scale: a folder of FILES sound files with tags of their own
# (artist, album, title, track, year distinct per file, set by ffmpeg on copies of one tiny
# file), read by the real main window (offscreen) into an empty data folder, then a second
# start on the same data folder answered from the database.
#   kitaplik_bench.sh BUILD_DIR [FILES]        # default 20000
# Prints the first scan (every row with its tags), the second start until every row is filled,
# the database's size and rows, and files read again at the second start (target 0).
set -euo pipefail
build=$(cd "$1" && pwd)
n=${2:-20000}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kitaplik_bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/muzik"
ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi \
    -i "sine=frequency=440:sample_rate=22050:duration=1" -ac 1 -c:a libmp3lame -b:a 8k \
    "$tmp/k.mp3"
# One ffmpeg writes a thousand copies, each with its own tags (one output each).
bas=$(date +%s%N)
for ((k = 0; k < n; k += 1000)); do
    d="$tmp/muzik/$((k / 1000))"
    mkdir -p "$d"
    args=()
    for ((i = k; i < k + 1000 && i < n; i++)); do
        args+=(-map 0 -c copy -metadata "artist=Sanatçı $((i / 100))"
               -metadata "album=Albüm $((i / 10))" -metadata "title=Şarkı $i"
               -metadata "track=$((i % 10 + 1))" -metadata "date=$((1960 + i % 60))"
               "$d/parca_$i.mp3")
    done
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$tmp/k.mp3" "${args[@]}"
done
son=$(date +%s%N)
echo "dosya $n (uretim $(( (son - bas) / 1000000 )) ms)"
sync
"$build/bin/etiket_olcum" "$tmp/muzik" "$tmp/veri" 2>${OLCUM_HATA:-/dev/null}
db=$(find "$tmp/veri" -name kitaplik.db | head -1)
if [ -n "$db" ]; then
    echo "veritabani_bayt $(stat -c %s "$db")"
    if command -v sqlite3 > /dev/null; then
        echo "veritabani_satir $(sqlite3 "$db" 'SELECT count(*) FROM parca')"
    fi
fi
if [ -n "${AUDACIOUS:-}" ] && command -v audacious > /dev/null; then
    echo "(audacious: see bench/list for the memory comparison)"
fi
