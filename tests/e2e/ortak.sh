# Shared set-up of the end-to-end scripts; sourced, after the script has defined `hata`
# (prints the reason and what it knows, exits 1). Gives:
#   gecici        a temporary folder, removed on exit with the X server and the program
#   prog_pid      set it to the program's pid so that an early exit kills it too
#   ProgramKopyala BIN_DIR   the program and the decoder library in $gecici/program, so the
#                            log and the default INI lie beside them
#   XvfbBaslat [WxH] an X server of our own on a free display (1280x800 unless given);
#                  exports DISPLAY
# and, for scripts that set $gunluk (the program's log) and $ini (the user's zelvaro.ini):
#   baslat ARGS          starts the copied program in the background; sets prog_pid
#   pencere_bekle RE [N] waits (N tenths of a second, 200 unless given) for a window whose
#                        title matches RE; prints its id
#   kapat                SIGTERM; the program must end normally (exit 0) within 15 s
#   anahtar KEY          a key of the user's zelvaro.ini
#   bekle N CMD...       runs CMD every 0.1 s until it succeeds, at most N seconds
gecici=$(mktemp -d)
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
    for _ in $(seq 100); do [ -s "$gecici/ekran_no" ] && break; sleep 0.1; done
    [ -s "$gecici/ekran_no" ] || hata "Xvfb baslamadi"
    export DISPLAY=:$(head -n1 "$gecici/ekran_no")
}

baslat() {
    "$gecici/program/kelmira_zelvaro" "$@" >> "$gecici/program.log" 2>&1 &
    prog_pid=$!
}

pencere_bekle() {
    local p=
    for _ in $(seq "${2:-200}"); do
        p=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$p" ] && { echo "$p"; return 0; }
        kill -0 "$prog_pid" 2>/dev/null || hata "program erken bitti: $(cat "$gecici/program.log")"
        sleep 0.1
    done
    hata "pencere gorunmedi: $1"
}

kapat() {
    kill -TERM "$prog_pid"
    for _ in $(seq 150); do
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
    for _ in $(seq $((n * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
