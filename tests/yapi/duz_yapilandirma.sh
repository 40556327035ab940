#!/usr/bin/env bash
# A packager's plain configure (no options): tests and benchmarks are off by default, and it
# needs neither Qt Test nor GoogleTest (both made unfindable here) nor an SVG converter.
#   duz_yapilandirma.sh SOURCE_DIR
set -euo pipefail
kaynak=$1
gecici=$(mktemp -d)
trap 'rm -rf "$gecici"' EXIT
yapi=$gecici/yapi
hata() {
    echo "HATA: $*" >&2
    exit 1
}
cmake -S "$kaynak" -B "$yapi" -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON > "$gecici/cmake.log" 2>&1 ||
    hata "Qt Test ve GoogleTest olmadan yapilandirma basarisiz: $(cat "$gecici/cmake.log")"
onbellek=$yapi/CMakeCache.txt
grep -qx 'ZELVARO_TESTS:BOOL=OFF' "$onbellek" || hata "testler varsayilan olarak acik"
grep -qx 'ZELVARO_BENCH:BOOL=OFF' "$onbellek" || hata "olcumler varsayilan olarak acik"
[ ! -e "$yapi/tests" ] && [ ! -e "$yapi/bench" ] || hata "tests/ ya da bench/ yapilandirildi"
! grep -q 'rsvg-convert' "$onbellek" || hata "yapilandirma bir SVG donusturucu ariyor: $(grep rsvg-convert "$onbellek")"
# What the data rules generate from the project's version.
surum=$(sed -nE 's/^project\(Zelvaro VERSION ([0-9.]+) .*/\1/p' "$kaynak/CMakeLists.txt")
grep -q "<release version=\"$surum\" " "$yapi/data/com.kelmira.Zelvaro.metainfo.xml" ||
    hata "metainfo surumu $surum degil"
echo "tamam"
