#!/usr/bin/env bash
# One running player, end to end: a second start hands its paths (relative ones made whole)
# to the running player and exits 0 at once; without paths it only brings the window up; only
# the running player ever writes the session (16 + 5 items survive, none is replaced); a
# socket left by a killed player does not stop the next start.
#   tek_ornek_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
for f in mono.wav masaustu_ses.mp3; do [ -f "$medya/$f" ] || hata "ortam dosyasi yok: $medya/$f"; done

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluYok
OrtamHazirla
mkdir -p "$gecici/ilk" "$gecici/ikinci yer"
# 30 s each: the first item is still playing when the second start comes.
for i in $(seq -w 1 16); do cp "$medya/masaustu_ses.mp3" "$gecici/ilk/parca_$i.mp3"; done
for i in 1 2 3 4 5; do cp "$medya/mono.wav" "$gecici/ikinci yer/yeni $i.wav"; done
# A name with a line break and a percent sign travels intact.
tuhaf="$gecici/ikinci yer/satir
sonu %41.wav"
cp "$medya/mono.wav" "$tuhaf"

# Runs a second start in the background and waits (bounded) for its exit code.
ikinci() {
    local kod=0
    timeout 20 "$gecici/program/kelmira_zelvaro" "$@" > "$gecici/ikinci.log" 2>&1 || kod=$?
    echo "$kod"
}
# The socket file (the lock file beside it stays between starts).
soket() { ls "$XDG_RUNTIME_DIR"/zelvaro-* 2>/dev/null | grep -v '\.kilit$' | head -n1; }
eklenen_sayisi() { grep -c 'eklendi: ' "$gunluk" || true; }

# --- the first player, with 16 items ---
baslat "$gecici/ilk"
ilk_pid=$prog_pid
pencere=$(pencere_bekle '^parca_01  -  Zelvaro$')
bekle 10 grep -q 'eklendi: 16' "$gunluk" || hata "ilk liste 16 degil"
[ -S "$(soket)" ] || hata "soket yok: $(ls -la "$XDG_RUNTIME_DIR")"

# --- a second start with 5 files (relative to its own folder) and the odd name ---
kod=$(cd "$gecici" && ikinci "ikinci yer/yeni 1.wav" "ikinci yer/yeni 2.wav" \
    "$gecici/ikinci yer/yeni 3.wav" "ikinci yer/yeni 4.wav" "ikinci yer/yeni 5.wav" "$tuhaf")
[ "$kod" = 0 ] || hata "ikinci baslatma cikis kodu $kod: $(cat "$gecici/ikinci.log")"
bekle 10 grep -q 'tek oynatici: yeni baslatmadan 6 yol geldi' "$gunluk" || hata "yollar gelmedi"
bekle 10 grep -q 'eklendi: 6' "$gunluk" || hata "6 parca eklenmedi"
grep -q 'tek oynatici: calisan oynaticiya devredildi (6 yol)' "$gunluk" || hata "devir satiri yok"
[ "$(grep -c 'TAnaForm.Create basladi' "$gunluk")" = 1 ] || hata "ikinci bir pencere kuruldu"
kill -0 "$ilk_pid" 2>/dev/null || hata "ilk oynatici bitti"
# Opened as a file manager opens files: the first of them plays.
bekle 10 sh -c "xdotool search --name '^yeni 1  -  Zelvaro$' > /dev/null" ||
    hata "yeni gelen ilk parca calmadi"

# --- "Listeye ekle" (--ekle): the paths are only added, the playing item goes on ---
kod=$(cd "$gecici" && ikinci --ekle "ikinci yer/yeni 5.wav")
[ "$kod" = 0 ] || hata "--ekle ile baslatma cikis kodu $kod: $(cat "$gecici/ikinci.log")"
bekle 10 grep -q 'eklendi: 1[^0-9]' "$gunluk" || hata "--ekle ile eklenmedi"
sleep 0.5
xdotool search --name '^yeni 1  -  Zelvaro$' > /dev/null || hata "--ekle calan parcayi degistirdi"


# --- a second start without paths: only the window comes up ---
# Another window on top of ours, holding the focus (no window manager here: stacking and
# focus are the X server's own).
xmessage -geometry 1200x780+0+0 "ustteki pencere" 2>/dev/null &
xmesaj=$!
ustteki=
for _ in $(seq 100); do
    ustteki=$(xdotool search --class "^Xmessage$" 2>/dev/null | tail -n1 || true)
    [ -n "$ustteki" ] && break
    sleep 0.1
done
[ -n "$ustteki" ] || hata "xmessage penceresi yok"
xdotool windowfocus --sync "$ustteki" 2>/dev/null || true
[ "$(xdotool getwindowfocus -f)" = "$ustteki" ] || hata "xmessage odakta degil (sinama gecersiz)"
# Of our window and the other one, the one higher in the stack (xwininfo lists the top first).
ustte() {
    local b x
    b=$(printf '0x%x' "$pencere")
    x=$(printf '0x%x' "$ustteki")
    xwininfo -root -children | awk -v b="$b" -v x="$x" '$1 == b || $1 == x {print $1; exit}'
}
[ "$(ustte)" = "$(printf '0x%x' "$ustteki")" ] || hata "xmessage ustte degil (sinama gecersiz)"
onceki=$(eklenen_sayisi)
kod=$(ikinci)
[ "$kod" = 0 ] || hata "yolsuz ikinci baslatma cikis kodu $kod"
bekle 10 grep -q 'tek oynatici: yeni baslatmadan 0 yol geldi' "$gunluk" || hata "one getirme istegi gelmedi"
sleep 0.5
[ "$(eklenen_sayisi)" = "$onceki" ] || hata "yolsuz baslatma bir sey ekledi"
# Our window is now the topmost one and has the focus.
[ "$(ustte)" = "$(printf '0x%x' "$pencere")" ] || hata "pencere one gelmedi: $(xwininfo -root -children | grep 0x)"
[ "$(xdotool getwindowfocus -f)" = "$pencere" ] || hata "odak gelmedi: $(xdotool getwindowfocus -f)"
kill "$xmesaj" 2>/dev/null || true

# Only the first player writes the session (it saves as it goes): whatever is there holds its
# list, before or after the hand-over, never the second start's paths alone.
if [ -e "$son_liste" ]; then
    n=$(grep -c -v '^#' "$son_liste" || true)
    [ "$n" = 16 ] || [ "$n" = 22 ] || [ "$n" = 23 ] || hata "oturum ikinci baslatmada yazildi ($n oge)"
fi
kapat
sayi=$(grep -c -v '^#' "$son_liste" || true)
# 16 + 5 + the odd name (written as a file URI, a line cannot carry the break).
[ "$sayi" = 23 ] || hata "oturumda $sayi oge (23 bekleniyordu): $(cat "$son_liste")"
grep -q "ikinci yer/yeni 1.wav" "$son_liste" || hata "goreli yol mutlak eklenmedi: $(cat "$son_liste")"
grep -q 'satir%0Asonu%20%2541.wav' "$son_liste" || hata "tuhaf ad bozuldu: $(cat "$son_liste")"

# --- a crashed player leaves its socket: the next start still becomes the player ---
baslat
pencere_bekle '^Zelvaro - Kelmira Medya Oynatıcısı$' > /dev/null
kill -KILL "$prog_pid"
wait "$prog_pid" 2>/dev/null || true
prog_pid=
[ -S "$(soket)" ] || hata "oldurulen oynaticinin soketi kalmadi (sinama gecersiz)"
: > "$gunluk"
baslat "$gecici/ilk/parca_02.mp3"
pencere_bekle '^parca_02  -  Zelvaro$' > /dev/null
grep -q 'TAnaForm.Create basladi' "$gunluk" || hata "bayat soketten sonra baslamadi"
kod=$(ikinci "$gecici/ilk/parca_03.mp3")
[ "$kod" = 0 ] || hata "yeni oynaticiya devir cikis kodu $kod"
bekle 10 grep -q 'tek oynatici: yeni baslatmadan 1 yol geldi' "$gunluk" || hata "yeni oynatici yolu almadi"
kapat
# The socket goes with a normally closed player.
[ ! -e "$(soket)" ] || hata "soket kapanista silinmedi"
echo "tamam"
