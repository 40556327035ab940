#!/usr/bin/env bash
# Seed corpus for the decoder fuzz target: small generated media, cut copies and copies with
# bytes overwritten, made into DIR from the media folder MEDYA.
#   tohum_uret.sh MEDYA DIR
set -euo pipefail
medya=$1
hedef=$2
gecici=$hedef.gecici.$$
rm -rf "$gecici"
mkdir -p "$gecici"

dosyalar=(av.mkv av.mp4 video_only.mkv mono.wav audio.mp3 surround51.mkv cover.mp3
          cover_only.mp4 no_duration.mkv start_1400.ts size_change.ts jump.ts not_media.mp4
          truncated.mp4 flipped.mkv kucuk_26x20.mkv sekil_90.mp4 genislik_426x240.mp4
          film/film.mkv)
for yol in "${dosyalar[@]}"; do
    kaynak=$medya/$yol
    f=${yol//\//_}
    boyut=$(stat -c %s "$kaynak")
    cp "$kaynak" "$gecici/$f"
    head -c $((boyut / 3)) "$kaynak" > "$gecici/ucte_bir_$f"
    head -c $((boyut < 8192 ? boyut : 8192)) "$kaynak" > "$gecici/bas_$f"
    # Three runs of bytes overwritten at fixed places (in the header, the middle, the end).
    cp "$kaynak" "$gecici/bozuk_$f"
    for yer in $((boyut / 50)) $((boyut / 2)) $((boyut * 9 / 10)); do
        printf '\x55\xaa\x00\xff\x7f\x80\x01\xfe' |
            dd of="$gecici/bozuk_$f" bs=1 seek="$yer" conv=notrunc status=none
    done
done

rm -rf "$hedef"
mv "$gecici" "$hedef"
