#!/usr/bin/env bash
# --help and --version without any display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM):
# each prints its text and exits with 0, wherever it stands among the paths, and the program
# touches nothing of its own (no log beside it, no data folder, no single-instance socket).
# The version is the one of project() in CMakeLists.txt; the options the help lists are those
# of the manual page and the program's own "only add" switch.
#   bilgi_secenekleri_e2e.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
kaynak=$2
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
program=$gecici/program
mkdir -p "$program" "$gecici/ev" "$gecici/appdata" "$gecici/xdg" "$gecici/calisma"
chmod 700 "$gecici/calisma"
cp "$bin/kelmira_zelvaro" "$bin/libzelvaro_ff.so" "$program/"

# calistir NAME ARG...: the program in an environment of nothing but paths of this test (the
# sanitizer settings of the wrapper pass), its output in NAME.out/.err, its code in NAME.kod.
calistir() {
    local ad=$1
    shift
    local kod=0
    env -i PATH="$PATH" LANG=C.UTF-8 HOME="$gecici/ev" APPDATA="$gecici/appdata" \
        XDG_CONFIG_HOME="$gecici/xdg" XDG_RUNTIME_DIR="$gecici/calisma" \
        ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
        ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} ${TSAN_OPTIONS:+TSAN_OPTIONS="$TSAN_OPTIONS"} \
        timeout 30 "$program/kelmira_zelvaro" "$@" > "$gecici/$ad.out" 2> "$gecici/$ad.err" ||
        kod=$?
    echo "$kod" > "$gecici/$ad.kod"
}
bekle_bos() { # bekle_bos NAME: exit 0, nothing on the standard error
    local kod
    kod=$(cat "$gecici/$1.kod")
    [ "$kod" = 0 ] || hata "$1: cikis kodu $kod: $(cat "$gecici/$1.err")"
    [ ! -s "$gecici/$1.err" ] || hata "$1: standart hata bos degil: $(cat "$gecici/$1.err")"
}

# --- --version: one line, the version of project() ---
surum=$(sed -nE 's/^project\(Zelvaro VERSION ([0-9.]+) .*/\1/p' "$kaynak/CMakeLists.txt")
[ -n "$surum" ] || hata "CMakeLists.txt icinde project(VERSION) okunamadi"
calistir surum --version
bekle_bos surum
[ "$(wc -l < "$gecici/surum.out")" = 1 ] || hata "--version bir satir degil: $(cat "$gecici/surum.out")"
grep -qxE "Zelvaro ${surum//./\\.}(\+[A-Za-z0-9.]+)?" "$gecici/surum.out" ||
    hata "--version surumu $surum degil: $(cat "$gecici/surum.out")"

# --- --help: usage and every option ---
calistir yardim --help
bekle_bos yardim
grep -q '^Kullanım: kelmira_zelvaro ' "$gecici/yardim.out" || hata "--help kullanim satiri yok"
yalniz_ekle=$(sed -nE 's/.*YalnizEkleSecenegi = QStringLiteral\("([^"]+)"\).*/\1/p' \
    "$kaynak/player/window/u_zelvaro_ana.h")
[ -n "$yalniz_ekle" ] || hata "u_zelvaro_ana.h icinde YalnizEkleSecenegi okunamadi"
# The options the help lists (lines "  --name  text") against the manual page's (.B \-\-name
# right after .TP).
sed -nE 's/^  (--[a-z]+) .*/\1/p' "$gecici/yardim.out" | sort > "$gecici/yardim.secenek"
awk '/^\.TP/ { tp = 1; next } tp && /^\.B \\-\\-/ { sub(/^\.B /, ""); gsub(/\\-/, "-"); print }
     { tp = 0 }' "$kaynak/data/kelmira_zelvaro.1" | sort > "$gecici/kilavuz.secenek"
printf '%s\n' "$yalniz_ekle" --help --version | sort > "$gecici/beklenen.secenek"
cmp -s "$gecici/yardim.secenek" "$gecici/beklenen.secenek" ||
    hata "--help secenekleri: $(tr '\n' ' ' < "$gecici/yardim.secenek")"
cmp -s "$gecici/kilavuz.secenek" "$gecici/beklenen.secenek" ||
    hata "kilavuz sayfasinin secenekleri: $(tr '\n' ' ' < "$gecici/kilavuz.secenek")"

# --- among paths: the first of the two switches counts, no path is added ---
touch "$gecici/parca.mp3"
calistir yollarla "$gecici/parca.mp3" --ekle --help --version
bekle_bos yollarla
cmp -s "$gecici/yollarla.out" "$gecici/yardim.out" || hata "yollarin arasinda --help yardimi yazmadi"
calistir yollarla2 "$gecici/parca.mp3" --version --help
bekle_bos yollarla2
cmp -s "$gecici/yollarla2.out" "$gecici/surum.out" || hata "yollarin arasinda --version surumu yazmadi"

# --- an output that cannot be written is a failure ---
if [ -w /dev/full ]; then
    kod=0
    env -i PATH="$PATH" HOME="$gecici/ev" APPDATA="$gecici/appdata" \
        XDG_RUNTIME_DIR="$gecici/calisma" timeout 30 "$program/kelmira_zelvaro" --help \
        > /dev/full 2> /dev/null || kod=$?
    [ "$kod" = 1 ] || hata "--help yazilamayan ciktiya cikis kodu $kod"
fi

# --- nothing of the program's own was touched ---
[ ! -e "$program/zelvaro_gunluk.txt" ] || hata "gunluk yazildi: $(cat "$program/zelvaro_gunluk.txt")"
[ "$(ls "$program" | sort | tr '\n' ' ')" = "kelmira_zelvaro libzelvaro_ff.so " ] ||
    hata "program klasorunde yeni dosya: $(ls "$program")"
for k in ev appdata xdg calisma; do
    [ -z "$(ls -A "$gecici/$k")" ] || hata "$k klasorune yazildi: $(find "$gecici/$k")"
done
echo "tamam"
