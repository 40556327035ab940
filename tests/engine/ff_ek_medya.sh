#!/usr/bin/env bash
# Extra media of the FFmpeg engine tests, into DIR (once per build tree; a stamp holding this
# script's checksum makes later runs return at once):
#   renk_WxH.mkv  2 s, red above and blue below, no sound (picture placement and colours)
#   kisa_ses.mkv  2 s of pictures with 0.8 s of sound (sound that ends before the pictures)
set -euo pipefail
dir=$1
mkdir -p "$dir"
stamp=$dir/.stamp
sum=$(cksum < "${BASH_SOURCE[0]}")
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sum" ]; then exit 0; fi
rm -f "$stamp"
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
for s in 1920x1080 1280x720 320x240; do
    ff -f lavfi -i "color=c=red:s=$s:r=25:d=2,drawbox=x=0:y=ih/2:w=iw:h=ih/2:color=blue:t=fill" \
        -c:v libx264 -preset ultrafast -pix_fmt yuv444p -g 25 "$dir/renk_$s.mkv" &
done
ff -f lavfi -i "testsrc2=size=160x120:rate=25:duration=2" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=0.8" \
    -c:v libx264 -preset ultrafast -c:a aac "$dir/kisa_ses.mkv" &
wait
echo "$sum" > "$stamp"
