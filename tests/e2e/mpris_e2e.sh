#!/usr/bin/env bash
# MPRIS 2 end to end: the real program under its own X server and its own session bus, driven
# by playerctl (a real MPRIS client): status, metadata, play-pause, position, volume, loop,
# shuffle, next/previous, open, stop, the keyboard's play key, and the signals a client
# following the player sees when the window itself changes state.
#   mpris_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
video=$medya/masaustu_video.mp4
ses=$medya/masaustu_ses.mp3
ucuncu=$medya/masaustu_ucuncu.ogg
for f in "$video" "$ses" "$ucuncu"; do [ -f "$f" ] || hata "ortam dosyasi yok: $f"; done

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluBaslat
OrtamHazirla

pc() { timeout 10 playerctl -p kelmira_zelvaro "$@" 2>&1; }
# True when "playerctl ARGS" prints exactly $1.
yazar() { local b=$1; shift; [ "$(pc "$@")" = "$b" ]; }
# True when the number printed by "playerctl ARGS" lies in [$1, $2].
arada() {
    local alt=$1 ust=$2; shift 2
    local d; d=$(pc "$@") || return 1
    awk -v d="$d" -v a="$alt" -v u="$ust" 'BEGIN { exit !(d + 0 == d && d >= a && d <= u) }'
}

baslat "$video" "$ses"
pencere=$(pencere_bekle '^masaustu_video  -  Zelvaro$')
bekle 10 sh -c 'playerctl -l 2>/dev/null | grep -qx kelmira_zelvaro' ||
    hata "oynatici veriyolunda yok: $(playerctl -l 2>&1)"
grep -q 'mpris: org.mpris.MediaPlayer2.kelmira_zelvaro' "$gunluk" || hata "mpris gunluk satiri yok"

# --- status and metadata ---
bekle 10 yazar Playing status || hata "durum Playing degil: $(pc status)"
[ "$(pc metadata xesam:title)" = masaustu_video ] || hata "baslik: $(pc metadata xesam:title)"
[ "$(pc metadata xesam:url)" = "file://$video" ] || hata "adres: $(pc metadata xesam:url)"
uzunluk=$(pc metadata mpris:length)
{ [ "$uzunluk" -ge 29500000 ] && [ "$uzunluk" -le 30500000 ]; } || hata "uzunluk: $uzunluk"
kimlik1=$(pc metadata mpris:trackid | tr -d "'")
case $kimlik1 in /org/kelmira/Zelvaro/parca/*) ;; *) hata "parca kimligi: $kimlik1" ;; esac

# --- a client following the player sees the window's own pause (PropertiesChanged) ---
timeout 60 playerctl -p kelmira_zelvaro --follow status > "$gecici/izle.txt" 2>&1 &
izleyici=$!
bekle 5 grep -qx Playing "$gecici/izle.txt" || hata "izleyici ilk durumu almadi"
# The play/pause button (second button of the bottom panel).
eval "$(xdotool getwindowgeometry --shell "$pencere")"
xdotool mousemove --window "$pencere" 92 $((HEIGHT - 61)) click 1
bekle 5 grep -qx Paused "$gecici/izle.txt" || hata "pencerenin duraklatmasi duyurulmadi: $(cat "$gecici/izle.txt")"
yazar Paused status || hata "dugme sonrasi durum: $(pc status)"
pc play-pause > /dev/null
bekle 5 yazar Playing status || hata "play-pause devam ettirmedi: $(pc status)"
bekle 5 sh -c "tail -n1 '$gecici/izle.txt' | grep -qx Playing" || hata "devam duyurulmadi"
kill "$izleyici" 2>/dev/null || true
pc pause > /dev/null
bekle 5 yazar Paused status || hata "pause: $(pc status)"
pc play > /dev/null
bekle 5 yazar Playing status || hata "play: $(pc status)"

# --- position: absolute, then relative ---
pc position 12 > /dev/null
bekle 5 arada 12 14.5 position || hata "konum 12: $(pc position)"
pc position 3+ > /dev/null
bekle 5 arada 15 18 position || hata "konum +3: $(pc position)"
pc position 5- > /dev/null
bekle 5 arada 10 13.5 position || hata "konum -5: $(pc position)"

# --- volume, loop, shuffle: the window's own settings follow (checked in the INI at the end) ---
pc volume 0.35 > /dev/null
bekle 5 yazar 0.350000 volume || hata "ses: $(pc volume)"
for kip in Track Playlist None Track; do
    pc loop "$kip" > /dev/null
    bekle 5 yazar "$kip" loop || hata "dongu $kip: $(pc loop)"
done
pc shuffle On > /dev/null
bekle 5 yazar On shuffle || hata "karisik acilmadi: $(pc shuffle)"
pc shuffle Off > /dev/null
bekle 5 yazar Off shuffle || hata "karisik kapanmadi: $(pc shuffle)"

# --- next and previous (repeat-one: next still moves on) ---
pc next > /dev/null
pencere_bekle '^masaustu_ses  -  Zelvaro$' > /dev/null
bekle 5 yazar masaustu_ses metadata xesam:title || hata "sonraki: $(pc metadata xesam:title)"
kimlik2=$(pc metadata mpris:trackid | tr -d "'")
[ "$kimlik2" != "$kimlik1" ] || hata "yeni parcanin kimligi ayni: $kimlik2"
pc previous > /dev/null
pencere_bekle '^masaustu_video  -  Zelvaro$' > /dev/null
bekle 5 yazar masaustu_video metadata xesam:title || hata "onceki: $(pc metadata xesam:title)"

# --- a stale track id is ignored by SetPosition ---
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.SetPosition \
    "objpath:$kimlik2" int64:25000000 > /dev/null
sleep 0.5
arada 0 8 position || hata "eski kimlikle konum degisti: $(pc position)"

# --- open a file: added at the end and played ---
pc open "file://$ucuncu" > /dev/null
pencere_bekle '^masaustu_ucuncu  -  Zelvaro$' > /dev/null
bekle 5 yazar masaustu_ucuncu metadata xesam:title || hata "acilan: $(pc metadata xesam:title)"
# A file that is no medium: an error for the client, the list unchanged.
if dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.OpenUri \
    "string:file://$gecici/dbus_adres" > "$gecici/acilmayan.txt" 2>&1; then
    hata "medya olmayan dosya hatasiz acildi"
fi
grep -q 'eklenecek medya' "$gecici/acilmayan.txt" || hata "hata metni: $(cat "$gecici/acilmayan.txt")"

# --- the metadata of a tagged file with a cover, CanGoNext/Previous true to the list ---
etiketli=$medya/etiket_kirmizi.mp3
[ -f "$etiketli" ] || hata "ortam dosyasi yok: $etiketli"
pc open "file://$etiketli" > /dev/null
bekle 5 yazar "Şarkı Bir" metadata xesam:title || hata "etiket basligi: $(pc metadata xesam:title)"
[ "$(pc metadata xesam:artist)" = "Sanatçı Bir" ] || hata "sanatci: $(pc metadata xesam:artist)"
[ "$(pc metadata xesam:album)" = "Albüm Bir" ] || hata "albüm: $(pc metadata xesam:album)"
uzunluk=$(pc metadata mpris:length)
{ [ "$uzunluk" -ge 2500000 ] && [ "$uzunluk" -le 3500000 ]; } || hata "uzunluk: $uzunluk"
kapak=$(pc metadata mpris:artUrl)
case $kapak in file://*) ;; *) hata "kapak adresi: $kapak" ;; esac
kapak_dosyasi=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1][7:]))' "$kapak")
[ "$(head -c 4 "$kapak_dosyasi" | od -An -tx1 | tr -d ' ')" = 89504e47 ] ||
    hata "kapak dosyasi PNG degil: $kapak_dosyasi"
[ "$(pc metadata mpris:trackid | tr -d "'")" != "$kimlik1" ] || hata "parca kimligi degismedi"
# The last item, repeat "tek" (as set above): next and previous are both possible.
ozellik() {
    dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
        /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
        string:org.mpris.MediaPlayer2.Player "string:$1" | sed -n 's/.*variant *[a-z]* //p'
}
[ "$(ozellik CanGoNext)" = true ] || hata "CanGoNext: $(ozellik CanGoNext)"
[ "$(ozellik CanGoPrevious)" = true ] || hata "CanGoPrevious: $(ozellik CanGoPrevious)"
# Playback speed through Rate, within MinimumRate .. MaximumRate.
[ "$(ozellik MinimumRate)" = 0.5 ] || hata "MinimumRate: $(ozellik MinimumRate)"
[ "$(ozellik MaximumRate)" = 2 ] || hata "MaximumRate: $(ozellik MaximumRate)"
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Set \
    string:org.mpris.MediaPlayer2.Player string:Rate variant:double:1.5 > /dev/null
[ "$(ozellik Rate)" = 1.5 ] || hata "Rate: $(ozellik Rate)"
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelmira_zelvaro \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Set \
    string:org.mpris.MediaPlayer2.Player string:Rate variant:double:1.0 > /dev/null

# --- stop, then the keyboard's play key starts it again ---
pc stop > /dev/null
bekle 5 yazar Stopped status || hata "stop: $(pc status)"
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
xdotool key --window "$pencere" XF86AudioPlay
bekle 5 yazar Playing status || hata "oynat tusu: $(pc status)"
xdotool key --window "$pencere" XF86AudioNext
bekle 5 yazar masaustu_video metadata xesam:title || hata "sonraki tusu: $(pc metadata xesam:title)"

# --- the cache folder of covers turned into a link to the user's pictures: no cover is written
# there, nothing of the user's goes, and the log says why (once) ---
kapak_klasoru=$(dirname "$kapak_dosyasi")
mkdir -p "$gecici/Resimler"
for i in $(seq -w 1 60); do echo "tatil $i" > "$gecici/Resimler/tatil_$i.jpg"; done
rm -rf "$kapak_klasoru"
ln -s "$gecici/Resimler" "$kapak_klasoru"
yesil=$medya/etiket_yesil.flac
[ -f "$yesil" ] || hata "ortam dosyasi yok: $yesil"
pc open "file://$yesil" > /dev/null
bekle 5 yazar "Şarkı İki" metadata xesam:title || hata "yesil: $(pc metadata xesam:title)"
bekle 5 grep -q "kapak klasoru gercek bir klasor degil (baglanti ya da dosya), kapak yazilmadi: $kapak_klasoru" "$gunluk" ||
    hata "kapak klasoru baglantiyken gunluk satiri yok"
url=$(pc metadata 2>/dev/null | grep artUrl || true)
[ -z "$url" ] || hata "baglantili klasore kapak yazildi: $url"
[ "$(ls "$gecici/Resimler" | wc -l)" = 60 ] || hata "kullanicinin resimleri silindi: $(ls "$gecici/Resimler" | wc -l)"
for i in $(seq -w 1 60); do
    [ "$(cat "$gecici/Resimler/tatil_$i.jpg")" = "tatil $i" ] || hata "resim degisti: tatil_$i.jpg"
done
[ "$(grep -c 'kapak klasoru gercek bir klasor degil' "$gunluk")" = 1 ] || hata "gunluk satiri bir kez degil"
rm "$kapak_klasoru"

kapat
[ "$(anahtar ses)" = 35 ] || hata "ses=$(anahtar ses)"
[ "$(anahtar tekrar)" = tek ] || hata "tekrar=$(anahtar tekrar)"
[ "$(anahtar karisik)" = 0 ] || hata "karisik=$(anahtar karisik)"
[ "$(grep -c '^/' "$son_liste")" = 5 ] || hata "son liste: $(cat "$son_liste")"
# Gone from the bus with the window.
bekle 5 sh -c '! playerctl -l 2>/dev/null | grep -q kelmira_zelvaro' || hata "kapanista veriyolunda kaldi"
echo "tamam"
