# Shared pieces of the desktop end-to-end scripts; sourced after ortak.sh. Gives:
#   VeriyoluBaslat   a private session bus (dbus-daemon); exports DBUS_SESSION_BUS_ADDRESS
#   VeriyoluYok      no session bus at all for the program
#   OrtamHazirla     APPDATA, HOME and the runtime folder (XDG_RUNTIME_DIR) inside $gecici
#   get_ms           the time of one MPRIS Get (PlaybackStatus) in ms; fails without an answer
#   bos_ms           the bus's own answer (GetId) in ms, for the same machine now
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
    for _ in $(seq "$(Olcekli 100)"); do [ -s "$gecici/dbus_adres" ] && break; sleep 0.1; done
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

get_ms() {
    local t0 t1
    t0=$(date +%s%N)
    timeout 10 dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
        /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
        string:org.mpris.MediaPlayer2.Player string:PlaybackStatus > /dev/null || return 1
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

bos_ms() {
    local t0 t1
    t0=$(date +%s%N)
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetId > /dev/null
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
