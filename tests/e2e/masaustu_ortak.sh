# Shared pieces of the desktop end-to-end scripts; sourced after ortak.sh. Gives:
#   VeriyoluBaslat   a private session bus (dbus-daemon); exports DBUS_SESSION_BUS_ADDRESS
#   VeriyoluYok      no session bus at all for the program
#   OrtamHazirla     APPDATA, HOME and the runtime folder (XDG_RUNTIME_DIR) inside $gecici
#   baslat ARGS      starts the copied program in the background; sets prog_pid
#   pencere_bekle RE waits (bounded) for a window whose title matches RE; prints its id
#   kapat            SIGTERM; the program must end normally within 15 s
#   anahtar KEY      a key of the user's zelvaro.ini
#   bekle N CMD...   runs CMD every 0.1 s until it succeeds, at most N seconds
dbus_pid=
MasaustuTemizle() {
    [ -n "$dbus_pid" ] && kill "$dbus_pid" 2>/dev/null || true
    OrtakTemizle
}
trap MasaustuTemizle EXIT

VeriyoluBaslat() {
    dbus-daemon --session --nofork --nopidfile --print-address=6 6> "$gecici/dbus_adres" \
        > "$gecici/dbus.log" 2>&1 &
    dbus_pid=$!
    for _ in $(seq 100); do [ -s "$gecici/dbus_adres" ] && break; sleep 0.1; done
    [ -s "$gecici/dbus_adres" ] || hata "dbus-daemon baslamadi: $(cat "$gecici/dbus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$gecici/dbus_adres")
    export DBUS_SESSION_BUS_ADDRESS
}

VeriyoluYok() {
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$gecici/veriyolu-yok"
}

OrtamHazirla() {
    mkdir -p "$gecici/calisma" "$gecici/appdata" "$gecici/ev"
    chmod 700 "$gecici/calisma"
    export APPDATA=$gecici/appdata HOME=$gecici/ev XDG_RUNTIME_DIR=$gecici/calisma
    export SDL_AUDIODRIVER=dummy
    gunluk=$gecici/program/zelvaro_gunluk.txt
    ini=$gecici/appdata/Zelvaro/zelvaro.ini
    son_liste=$gecici/appdata/Zelvaro/son_liste.m3u8
}

baslat() {
    "$gecici/program/kelmira_zelvaro" "$@" >> "$gecici/program.log" 2>&1 &
    prog_pid=$!
}

pencere_bekle() {
    local p=
    for _ in $(seq 200); do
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
    wait "$prog_pid" || true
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
