# Shared set-up of the end-to-end scripts; sourced, after the script has defined `hata`
# (prints the reason and what it knows, exits 1). Gives:
#   gecici        a temporary folder, removed on exit with the X server and the program
#   prog_pid      set it to the program's pid so that an early exit kills it too
#   ProgramKopyala BIN_DIR   the program and the decoder library in $gecici/program, so the
#                            log and the default INI lie beside them
#   XvfbBaslat     an X server of our own on a free display; exports DISPLAY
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
    Xvfb -displayfd 7 -screen 0 1280x800x24 -nolisten tcp -noreset > "$gecici/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 7>&-
    for _ in $(seq 100); do [ -s "$gecici/ekran_no" ] && break; sleep 0.1; done
    [ -s "$gecici/ekran_no" ] || hata "Xvfb baslamadi"
    export DISPLAY=:$(head -n1 "$gecici/ekran_no")
}
