#!/usr/bin/env bash
# Nothing in the data folder or on the socket freezes the real program or makes it grow:
# a pipe or a link to /dev/zero as the library's database (the window comes up, the node is
# renamed aside as it was, a new database is made); a tag cache text file of an earlier version
# of some 45 MB (the window answers MPRIS calls at once while it is read into the database, the
# memory stays bounded, the file is removed); a client that sends a whole request and then floods the socket
# (the connection is closed, the memory stays bounded); a lock file with foreign content
# (the next start is not held).
#   veri_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
# The memory bounds below are the program's own: under the address sanitizer its quarantine of
# freed blocks (256 MB by default) would count in the resident size, so it is kept small here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"
[ -f "$medya/mono.wav" ] || hata "ortam dosyasi yok: $medya/mono.wav"
[ -x "$bin/sel_istemci" ] || hata "sel_istemci yok"

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluBaslat
OrtamHazirla
mkdir -p "$gecici/appdata/Zelvaro" "$gecici/muzik"
cp "$medya/mono.wav" "$gecici/muzik/parca.wav"
onbellek=$gecici/appdata/Zelvaro/etiket_onbellegi.txt
vt=$gecici/appdata/Zelvaro/kitaplik.db
# The paths in the library's database, one a line.
vt_yollari() { python3 -c 'import sqlite3, sys
for (y,) in sqlite3.connect(sys.argv[1]).execute("SELECT yol FROM parca"): print(y)' "$vt"; }
# Peak resident memory of the program, in KiB.
tepe() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$prog_pid/status"; }
# The longest of N MPRIS calls, in ms (each one answered or not within 5 s).
en_uzun_cagri() {
    local en=0 bas son s
    for _ in $(seq "$1"); do
        bas=$(date +%s%N)
        s=$(timeout 5 playerctl -p kelmira_zelvaro status 2>&1 || true)
        son=$(date +%s%N)
        [ -n "$s" ] || hata "MPRIS yanit vermedi"
        [ $(((son - bas) / 1000000)) -gt "$en" ] && en=$(((son - bas) / 1000000))
        sleep 0.05
    done
    echo "$en"
}
mpris_bekle() {
    bekle 20 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' ||
        hata "MPRIS adi gorunmedi"
}

# --- a pipe, then a link to /dev/zero, as the library's database ---
mkfifo "$vt"
baslat "$gecici/muzik"
pencere_bekle 'Zelvaro$' 150 > /dev/null
mpris_bekle
kapat
[ -p "$vt.ayrilan" ] || hata "boru kenara alinmadi: $(ls -la "$gecici/appdata/Zelvaro")"
grep -q 'kitaplik veritabani kenara alindi: ' "$gunluk" || hata "kenara alma gunlukte yok"
vt_yollari | grep -q 'parca.wav$' || hata "yeni veritabaninda liste dosyasi yok"
rm -f "$vt" "$vt.ayrilan"
ln -s /dev/zero "$vt"
baslat "$gecici/muzik"
pencere_bekle 'Zelvaro$' 150 > /dev/null
mpris_bekle
[ "$(tepe)" -lt 400000 ] || hata "bellek: $(tepe) KiB"
kapat
[ "$(readlink "$vt.ayrilan")" = /dev/zero ] || hata "baglanti kenara alinmadi: $(ls -la "$vt"*)"
[ -f "$vt" ] && [ ! -L "$vt" ] || hata "yeni veritabani yok: $(ls -la "$vt"*)"
rm -f "$vt" "$vt.ayrilan"

# --- a valid old cache text file of some 45 MB (100 000 entries of files that are gone) ---
awk 'BEGIN {
    printf "ZELVARO ETIKET ONBELLEGI 1\n"
    d = sprintf("%400s", ""); gsub(/ /, "b", d)
    for (i = 0; i < 100000; i++) printf "/yok/parca%d.mp3\t10\t20\t3000\tS\t%s\n", i, d
}' > "$onbellek"
baslat "$gecici/muzik"
pencere_bekle 'Zelvaro$' 150 > /dev/null
mpris_bekle
en=$(en_uzun_cagri 20)
[ "$en" -lt 1000 ] || hata "pencere $en ms yanit vermedi"
bekle 20 sh -c "[ ! -e '$onbellek' ]" || true
[ "$(tepe)" -lt 500000 ] || hata "bellek: $(tepe) KiB"
kapat
[ ! -e "$onbellek" ] || hata "eski onbellek kaldirilmadi"
# The entries of files that are gone were dropped: only the one file of the list is left.
[ "$(vt_yollari | wc -l)" = 1 ] || hata "veritabani kuculmedi: $(vt_yollari | wc -l) satir"
vt_yollari | grep -q 'parca.wav$' || hata "listedeki dosya veritabaninda yok"

# --- the socket: a whole request, then a flood ---
baslat "$gecici/muzik"
pencere_bekle 'Zelvaro$' 150 > /dev/null
# The window found may still be the last player's, going away: the socket is waited for.
soket_var() {
    soket=$(ls "$XDG_RUNTIME_DIR"/zelvaro-* 2> /dev/null | grep -v '\.kilit$' | head -n1)
    [ -S "$soket" ]
}
bekle 10 soket_var || hata "soket yok"
once=$(tepe)
sonuc=$(timeout 20 "$bin/sel_istemci" "$soket" 6 $'ZELVARO 1\nBITTI\n')
echo "sel: $sonuc"
[ "${sonuc#* }" = kapandi ] || hata "baglanti acik kaldi: $sonuc"
[ "${sonuc% *}" -lt $((64 * 1024 * 1024)) ] || hata "oynatici $sonuc bayt aldi"
# Part of a request, then a flood without a line end.
sonuc=$(timeout 20 "$bin/sel_istemci" "$soket" 6 $'ZELVARO 1\nYOL /a')
[ "${sonuc#* }" = kapandi ] || hata "baglanti acik kaldi: $sonuc"
[ $(($(tepe) - once)) -lt 100000 ] || hata "bellek $once -> $(tepe) KiB"
kill -0 "$prog_pid" || hata "oynatici bitti"
en=$(en_uzun_cagri 5)
[ "$en" -lt 1000 ] || hata "pencere $en ms yanit vermedi"
kapat

# --- a lock file with foreign content does not hold the next start ---
# (Written whether a lock file was left or not: the start's lock lies beside its socket.)
# Content no lock of ours would write (a lock that trusts the content waits until the file
# is 30 s old).
head -c 4096 /dev/zero > "$soket.kilit"
bas=$(date +%s%N)
baslat "$gecici/muzik"
pencere_bekle 'Zelvaro$' 150 > /dev/null
sure=$((($(date +%s%N) - bas) / 1000000))
[ "$sure" -lt 10000 ] || hata "baslama $sure ms surdu"
# ... and it is the guarded player: it listens.
bekle 10 test -S "$soket" || hata "kilitten sonra soket yok"
! grep -q 'tek oynatici korumasiz' "$gunluk" || hata "kilitten sonra korumasiz basladi"

# --- a name that is not UTF-8, handed to the running player: told, not dropped silently ---
kotu="$gecici/muzik/k"$'\xf6'"t"$'\xfc'".wav"
cp "$medya/mono.wav" "$kotu"
kod=0
timeout 20 "$gecici/program/kelmira_zelvaro" "$kotu" > "$gecici/ikinci.log" 2>&1 || kod=$?
[ "$kod" = 0 ] || hata "ikinci baslatma cikis kodu $kod"
grep -qF 'komut satiri: dosya adi UTF-8 degil, eklenemedi: '"$gecici"'/muzik/k\xF6t\xFC.wav' \
    "$gunluk" || hata "UTF-8 olmayan ad gunlukte yok"
grep -qF 'dosya adı UTF-8 değil, eklenemedi: ' "$gecici/ikinci.log" ||
    hata "UTF-8 olmayan ad standart hatada yok: $(cat "$gecici/ikinci.log")"
kapat
rm "$kotu"
# --- no folder for the socket at all: the player runs, and says that it is unguarded ---
mkdir -p "$gecici/tmp"
: > "$gecici/tmp/zelvaro-$(id -u)"
uzun=$gecici/$(printf 'u%.0s' $(seq 90))
(
    unset XDG_RUNTIME_DIR
    export TMPDIR=$gecici/tmp XDG_CACHE_HOME=$uzun
    exec "$gecici/program/kelmira_zelvaro" "$gecici/muzik"
) >> "$gecici/program.log" 2>&1 &
prog_pid=$!
pencere_bekle 'Zelvaro$' 150 > /dev/null
bekle 10 grep -q "tek oynatici korumasiz: " "$gunluk" || hata "korumasiz baslama gunlukte yok"
grep -q 'tek oynatıcı koruması yok' "$gecici/program.log" || hata "korumasiz baslama soylenmedi"
kapat
echo "veri_e2e: tamam"
