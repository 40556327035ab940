#!/usr/bin/env bash
# The PNG sizes of the icon committed in data/icons/NxN/ are the picture of its SVG: each one
# is rendered again here and compared pixel by pixel (data/icons/pngleri_uret.sh makes them).
#   simge_pngleri.sh SOURCE_DIR
set -euo pipefail
simgeler=$1/data/icons
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
hata() {
    echo "HATA: $*" >&2
    exit 1
}
for b in 16 22 24 32 48 64 128 256; do
    png=$simgeler/${b}x${b}/com.kelmira.Zelvaro.png
    [ -f "$png" ] || hata "$png yok"
    [ "$(identify -format '%wx%h' "$png")" = "${b}x${b}" ] || hata "$png ${b}x${b} degil"
    rsvg-convert -w "$b" -h "$b" -o "$gecici/$b.png" "$simgeler/com.kelmira.Zelvaro.svg"
    # compare prints the count of differing pixels on the standard error; 1 = they differ.
    fark=$(compare -metric AE "$png" "$gecici/$b.png" null: 2>&1) || true
    [ "$fark" = 0 ] || hata "$png SVG'nin resmi degil ($fark piksel farkli): pngleri_uret.sh"
done
echo "tamam"
