#!/bin/sh
# The decoder library loads libavfilter only when a speed is set: it must not be among the
# libraries it needs at load time (those are loaded into every run of the program).
#   filtre_baglantisi.sh READELF LIBRARY
dinamik=$("$1" -d "$2") || { echo "$2 okunamadi"; exit 1; }
echo "$dinamik" | grep -q "(NEEDED).*libavcodec" || { echo "$2: gereken kutuphaneler okunamadi"; exit 1; }
if echo "$dinamik" | grep -q "(NEEDED).*libavfilter"; then
    echo "$2 libavfilter'e bagli"
    exit 1
fi
echo "$2 libavfilter'e bagli degil"
