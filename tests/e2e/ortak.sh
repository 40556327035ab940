# Shared set-up of the end-to-end scripts; sourced once at the top, after `set -euo pipefail`
# and the script's arguments. Gives:
#   hata MSG...   prints "HATA: MSG", the last 60 lines of $gunluk and the whole $ini (where
#                 those files exist), runs HataEki when the script defined it, exits 1
#   gecici        a temporary folder, removed on exit with the X server and the program
#   gunluk, ini   the copied program's log and the user's zelvaro.ini (under $gecici; a script
#                 may point them elsewhere)
#   prog_pid      set it to the program's pid so that an early exit kills it too
#   sure_carpani  the time factor of this run: ZELVARO_SURE_CARPANI (at least 1; the sanitizer
#                 runs set it), by which every wait below is scaled
#   Olcekli N     N seconds (or tenths, any unit) times the factor, rounded up
#   ProgramKopyala BIN_DIR   the program and the decoder library in $gecici/program, so the
#                            log and the default INI lie beside them
#   XvfbBaslat [WxH] an X server of our own on a free display (1280x800 unless given);
#                  exports DISPLAY
#   baslat ARGS          starts the copied program in the background; sets prog_pid
#   pencere_bekle RE [N] waits (N tenths of a second, 200 unless given) for a window whose
#                        title matches RE; prints its id
#   kapat                SIGTERM; the program must end normally (exit 0) within 15 s
#   anahtar KEY          a key of the user's zelvaro.ini
#   bekle N CMD...       runs CMD every 0.1 s until it succeeds, at most N seconds
#   gunluk_bekle N RE    waits at most N seconds for a line of $gunluk matching RE (grep -E)
#   gunluk_sayisi RE     how many lines of $gunluk match RE (0 without the log)
#   gunluk_sonra N SAYI RE  waits at most N seconds until more than SAYI lines match RE: a
#                        state the program logs after an action (take SAYI before it)
#   nabiz_konum          the FFmpeg engine's last logged position in ms ("FF nabiz", every
#                        5 s of playing); empty before the first
#   konum_bekle N MS     waits at most N seconds until that position is at least MS
# Times (N) are those of a plain build on an idle machine: the factor is applied here.
hata() {
    echo "HATA: $*" >&2
    [ -n "${gunluk:-}" ] && [ -f "$gunluk" ] && tail -n 60 "$gunluk" >&2
    [ -n "${ini:-}" ] && [ -f "$ini" ] && cat "$ini" >&2
    declare -F HataEki > /dev/null && HataEki >&2
    exit 1
}

sure_carpani=${ZELVARO_SURE_CARPANI:-1}
# Not a number, or below 1: no factor.
awk -v c="$sure_carpani" 'BEGIN { exit !(c + 0 == c && c >= 1) }' || sure_carpani=1
Olcekli() { awk -v n="$1" -v c="$sure_carpani" 'BEGIN { v = n * c; i = int(v); print (v > i) ? i + 1 : i }'; }

gecici=$(mktemp -d)
gunluk=$gecici/program/zelvaro_gunluk.txt
ini=$gecici/appdata/Zelvaro/zelvaro.ini
xvfb_pid=
prog_pid=
OrtakTemizle() {
    [ -n "$prog_pid" ] && kill -KILL "$prog_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$gecici"
}
trap OrtakTemizle EXIT

ProgramKopyala() {
    mkdir -p "$gecici/program" "$gecici/ev"
    cp "$1/kelmira_zelvaro" "$gecici/program/"
    [ -f "$1/libzelvaro_ff.so" ] || hata "libzelvaro_ff.so yok"
    cp "$1/libzelvaro_ff.so" "$gecici/program/"
}

XvfbBaslat() {
    exec 7> "$gecici/ekran_no"
    Xvfb -displayfd 7 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset > "$gecici/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 7>&-
    for _ in $(seq "$(Olcekli 100)"); do [ -s "$gecici/ekran_no" ] && break; sleep 0.1; done
    [ -s "$gecici/ekran_no" ] || hata "Xvfb baslamadi"
    export DISPLAY=:$(head -n1 "$gecici/ekran_no")
}

baslat() {
    "$gecici/program/kelmira_zelvaro" "$@" >> "$gecici/program.log" 2>&1 &
    prog_pid=$!
}

pencere_bekle() {
    local p=
    for _ in $(seq "$(Olcekli "${2:-200}")"); do
        p=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$p" ] && { echo "$p"; return 0; }
        kill -0 "$prog_pid" 2>/dev/null || hata "program erken bitti: $(cat "$gecici/program.log")"
        sleep 0.1
    done
    hata "pencere gorunmedi: $1"
}

kapat() {
    kill -TERM "$prog_pid"
    for _ in $(seq "$(Olcekli 150)"); do
        kill -0 "$prog_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$prog_pid" 2>/dev/null && hata "program SIGTERM ile kapanmadi"
    wait "$prog_pid" || hata "cikis kodu sifir degil"
    prog_pid=
    grep -q 'Run bitti (normal cikis)' "$gunluk" || hata "normal cikis yok"
}

anahtar() { sed -n "s/^$1=\([^\r]*\)\r\?$/\1/p" "$ini" | head -n1; }

bekle() {
    local n=$1; shift
    for _ in $(seq "$(Olcekli $((n * 10)))"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

gunluk_bekle() { bekle "$1" grep -qE -- "$2" "$gunluk"; }

gunluk_sayisi() {
    [ -f "$gunluk" ] || { echo 0; return 0; }
    grep -cE -- "$1" "$gunluk" || true
}

gunluk_sonra() {
    local n=$1 sayi=$2 desen=$3
    bekle "$n" sh -c '[ "$(grep -cE -- "$1" "$2" 2> /dev/null || true)" -gt "$3" ]' _ \
        "$desen" "$gunluk" "$sayi"
}

nabiz_konum() { sed -n 's/.*FF nabiz: konum=\([0-9]*\) ms.*/\1/p' "$gunluk" 2> /dev/null | tail -n1; }

konum_bekle() {
    local n=$2 v
    for _ in $(seq "$(Olcekli $(($1 * 5)))"); do
        v=$(nabiz_konum)
        [ -n "$v" ] && [ "$v" -ge "$n" ] && return 0
        [ -z "${prog_pid:-}" ] || kill -0 "$prog_pid" 2> /dev/null || hata "program erken bitti"
        sleep 0.2
    done
    return 1
}
