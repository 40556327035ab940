#!/bin/sh
# Renders the PNG sizes of the icon from its SVG into data/icons/NxN/; run after changing the
# SVG and commit the result (the build installs these files, it renders nothing). The test
# simge_pngleri checks that they are the SVG's picture.
#   pngleri_uret.sh          (needs rsvg-convert, Debian package librsvg2-bin)
set -eu
cd "$(dirname "$0")"
for b in 16 22 24 32 48 64 128 256; do
    mkdir -p "${b}x${b}"
    rsvg-convert -w "$b" -h "$b" -o "${b}x${b}/com.kelmira.Zelvaro.png" com.kelmira.Zelvaro.svg
done
