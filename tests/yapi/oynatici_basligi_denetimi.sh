#!/usr/bin/env bash
# oynatici_basligi.sh itself, on a small tree: a translation unit that includes the header
# directly or through a header of its own counts, the tests' files, a header with a longer name and
# a commented-out include do not; above the limit it fails.
#   oynatici_basligi_denetimi.sh SCRIPT
set -uo pipefail
betik=$1
agac=$(mktemp -d)
trap 'rm -rf "$agac"' EXIT
mkdir -p "$agac/decoder" "$agac/player/playback" "$agac/player/window" "$agac/tests/window" \
    "$agac/bench"
printf '#pragma once\nclass TOynatici {};\n' > "$agac/player/playback/u_zelvaro_oynatici.h"
printf '#pragma once\nstruct TAyar {};\n' > "$agac/player/playback/u_zelvaro_oynatici_ayar.h"
printf '#include "u_zelvaro_oynatici.h"\n' > "$agac/player/playback/dogrudan.cpp"
printf '#pragma once\n#include "../playback/u_zelvaro_oynatici.h"\n' > "$agac/player/window/ara.h"
printf '#pragma once\n  #  include "ara.h"\n' > "$agac/player/window/ara_ara.h"
printf '#include "ara_ara.h"\n' > "$agac/decoder/dolayli.cpp"
printf '#include "u_zelvaro_oynatici_ayar.h"\n' > "$agac/player/window/yalniz_ayar.cpp"
printf '// #include "u_zelvaro_oynatici.h"\nint x;\n' > "$agac/player/window/yorum.cpp"
printf '#include "u_zelvaro_oynatici.h"\n' > "$agac/tests/window/test.cpp"
printf '#include "ara.h"\n' > "$agac/bench/olcum.cpp"
durum=0
# Dene EXPECTED-EXIT LIMIT
Dene() {
    "$betik" "$agac" "$2" > "$agac.cikti" 2>&1
    local sonuc=$?
    if [ "$sonuc" -ne "$1" ]; then
        echo "HATA: sinir $2: cikis $sonuc, beklenen $1"
        cat "$agac.cikti"
        durum=1
    fi
}
Dene 0 2
Dene 1 1
if ! grep -q 'urunun 2 ceviri birimi' "$agac.cikti" ||
    ! grep -qx '  decoder/dolayli.cpp' "$agac.cikti" ||
    ! grep -qx '  player/playback/dogrudan.cpp' "$agac.cikti"; then
    echo "HATA: sayilanlar yanlis:"
    cat "$agac.cikti"
    durum=1
fi
rm -f "$agac.cikti"
[ $durum -eq 0 ] && echo "oynatici_basligi.sh dogrudan ve dolayli iceren birimleri sayiyor"
exit $durum
