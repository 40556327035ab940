#!/usr/bin/env bash
# Tags and durations of a folder of many files: the player's list against ffprobe.
#   etiket_bench.sh BUILD_DIR [FILES] [FFPROBE_SAMPLE]
# FILES (default 20000) tagged sound files are made from five small generated ones (mp3,
# flac, m4a, ogg, opus; each name a file of its own, hard-linked to save space) in a
# temporary folder. ffprobe reads FFPROBE_SAMPLE (default 300) of them one after another,
# for its time per file. Targets: list shown <= 300 ms; all filled <= 2 x ffprobe's time per
# file; the second start reads no file again.
set -euo pipefail
build=$(cd "$1" && pwd)
n=${2:-20000}
ornek=${3:-300}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/etiket_bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
src="sine=frequency=440:sample_rate=44100:duration=3"
mkdir -p "$tmp/kaynak" "$tmp/muzik"
ff -f lavfi -i "$src" -ac 1 -c:a libmp3lame -b:a 32k -metadata artist="Sanatçı" -metadata title="Mp3" "$tmp/kaynak/k.mp3"
ff -f lavfi -i "$src" -ac 1 -c:a flac -metadata artist="Sanatçı" -metadata title="Flac" "$tmp/kaynak/k.flac"
ff -f lavfi -i "$src" -ac 1 -c:a aac -b:a 32k -metadata artist="Sanatçı" -metadata title="M4a" "$tmp/kaynak/k.m4a"
ff -f lavfi -i "$src" -ac 1 -c:a libvorbis -metadata artist="Sanatçı" -metadata title="Ogg" "$tmp/kaynak/k.ogg"
ff -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=3" -ac 1 -c:a libopus -b:a 32k -metadata artist="Sanatçı" -metadata title="Opus" "$tmp/kaynak/k.opus"
uz=(mp3 flac m4a ogg opus)
for ((i = 0; i < n; i++)); do
    u=${uz[i % 5]}
    d="$tmp/muzik/$((i / 1000))"
    [ -d "$d" ] || mkdir -p "$d"
    ln "$tmp/kaynak/k.$u" "$d/parca_$i.$u"
done
sync

# ffprobe, one file after another, on a sample spread over the folder.
mapfile -t hepsi < <(find "$tmp/muzik" -type f | sort)
adim=$(( ${#hepsi[@]} / ornek )); [ "$adim" -ge 1 ] || adim=1
secilen=()
for ((i = 0; i < ${#hepsi[@]} && ${#secilen[@]} < ornek; i += adim)); do secilen+=("${hepsi[i]}"); done
bas=$(date +%s%N)
for f in "${secilen[@]}"; do
    ffprobe -v error -show_entries format=duration:format_tags=artist,title -of compact "$f" > /dev/null
done
son=$(date +%s%N)
ffprobe_ms=$(awk -v a="$bas" -v b="$son" -v k="${#secilen[@]}" 'BEGIN { printf "%.3f", (b - a) / 1e6 / k }')

cikti=$("$build/bin/etiket_olcum" "$tmp/muzik" "$tmp/veri" 2>${OLCUM_HATA:-/dev/null})
echo "$cikti"
deger() { echo "$cikti" | awk -v k="$1" '$1 == k { print $2 }'; }
dolum=$(deger ilk_dolum_ms)
satir=$(deger ilk_satir)
bizim_ms=$(awk -v d="$dolum" -v s="$satir" 'BEGIN { printf "%.3f", d / s }')
oran=$(awk -v a="$bizim_ms" -v b="$ffprobe_ms" 'BEGIN { printf "%.4f", a / b }')
echo "dosya $n"
echo "ffprobe_dosya_basina_ms $ffprobe_ms (${#secilen[@]} dosya, sirayla)"
echo "liste_dosya_basina_ms $bizim_ms (ilk acilis, tum liste dolana dek)"
echo "oran_liste_ffprobe $oran (hedef <= 2.0)"
echo "liste_gosterim_ms $(deger ilk_gosterim_ms) (hedef <= 300)"
echo "ikinci_acilis_okunan $(deger ikinci_okunan) isabet $(deger ikinci_isabet) (hedef: okunan 0)"
