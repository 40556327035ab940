#!/usr/bin/env bash
# The session survives a kill: the real program under its own X server, its session files
# kept elsewhere through symbolic links (as dotfile managers make them). Killed with SIGKILL
# at odd moments of its start and once after half a minute of playback; every next start
# finds whole files (the library's database passing its integrity check), the list and a
# resume point at most 30 s old, and the links stay links.
# What a cut-off save leaves behind is removed at the next start, nothing else.
#   oturum_olum_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
cikti=$2
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
veri=$gecici/appdata/Zelvaro
ini=$veri/zelvaro.ini
liste=$veri/son_liste.m3u8
ProgramKopyala "$bin"
mkdir -p "$gecici/muzik" "$veri" "$gecici/depo"

# A cheap 60-second video with sound.
timeout 60 ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=160x120:rate=10:duration=60" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=60" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 10 -c:a aac -shortest \
    "$gecici/muzik/uzun.mp4" || hata "ffmpeg"

# The session files live in depo/; the data folder holds links to them, one relative.
printf '[zelvaro]\r\nses=70\r\n' > "$gecici/depo/ayarlar.ini"
printf '#EXTM3U\r\n' > "$gecici/depo/liste.m3u8"
ln -s "$gecici/depo/ayarlar.ini" "$ini"
ln -s ../../depo/liste.m3u8 "$liste"

XvfbBaslat
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy

oldur() {
    kill -KILL "$prog_pid" 2>/dev/null || true
    wait "$prog_pid" 2>/dev/null || true
    prog_pid=
}
# The links are links, and what they lead to is whole: a list that ends with a line end and
# names only what was added (each start adds the argument once more), settings with their
# section.
butun_mu() {
    [ -L "$ini" ] || hata "$1: zelvaro.ini baglanti olmaktan cikti"
    [ -L "$liste" ] || hata "$1: son_liste.m3u8 baglanti olmaktan cikti"
    [ "$(find "$veri" -mindepth 1 ! -name etiket_onbellegi.txt ! -name 'kitaplik.db*' \
        ! -name zelvaro.kilit | wc -l)" = 2 ] || hata "$1: veri klasorunde fazlasi: $(ls -A "$veri")"
    # The library's database, when there is one, is whole.
    if [ -f "$veri/kitaplik.db" ]; then
        d=$(python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("PRAGMA integrity_check").fetchone()[0])' \
            "$veri/kitaplik.db" 2>&1) || true
        [ "$d" = ok ] || hata "$1: kitaplik veritabani bozuk: $d"
    fi
    head -n1 "$liste" | grep -q '^#EXTM3U' || hata "$1: son liste bozuk"
    [ "$(tail -c2 "$liste" | od -An -c | tr -d ' ')" = '\r\n' ] || hata "$1: son liste yarim"
    if grep -v '^#' "$liste" | grep -q .; then
        [ "$(grep -v '^#' "$liste" | tr -d '\r' | sort -u)" = "$gecici/muzik/uzun.mp4" ] ||
            hata "$1: son listede yabanci satir"
    fi
    grep -q '^\[zelvaro\]' "$ini" || hata "$1: ayarlar bozuk"
}

# --- killed at odd moments of the start, while it loads, adds and starts the video ---
for bekle in 0.3 0.9 1.6 2.4; do
    baslat "$gecici/muzik/uzun.mp4"
    sleep "$bekle"
    oldur
    butun_mu "baslarken ${bekle} sn"
done

# --- killed after half a minute of playback ---
: > "$gunluk"
rm -f "$gecici/depo/liste.m3u8"
printf '#EXTM3U\r\n' > "$gecici/depo/liste.m3u8"
baslat "$gecici/muzik/uzun.mp4"
pencere=$(pencere_bekle '^uzun  -  Zelvaro$')
basla=$(date +%s%3N)
# Until the engine reports 35 s played (bounded: a loaded machine plays slower).
konum_bekle 180 35000 || true
gecen=$((($(date +%s%3N) - basla) / 1000))
import -window root "$cikti/olum_oncesi.png"
oldur
butun_mu "oynarken"
grep -q 'uzun.mp4' "$liste" || hata "liste kaydedilmedi"
indeks=$(anahtar son_indeks)
konum=$(anahtar son_konum_sn)
yol=$(anahtar son_yol)
[ "$indeks" = 0 ] || hata "son_indeks=$indeks"
[ "$yol" = "$gecici/muzik/uzun.mp4" ] || hata "son_yol=$yol"
# Where playback was when it was killed: the engine logs its position every 5 s. The saved
# position is at most 30 s behind it (the wall clock would not do: a loaded machine may stall
# the player for a while, and the position with it).
oynanan=$(nabiz_konum)
[ -n "$oynanan" ] || hata "gunlukte konum yok"
oynanan=$((oynanan / 1000))
{ [ "$konum" -gt 5 ] && [ "$konum" -ge $((oynanan - 30)) ] && [ "$konum" -le $((oynanan + 6)) ]; } ||
    hata "son_konum_sn=$konum, oynanan en az $oynanan sn (~$gecen sn boyunca)"

# --- what a save cut off by a kill leaves (its new file under a temporary name beside the
# file it replaces: here beside the links' targets, and in the data folder itself) is
# removed at the next start; the user's files of like names stay ---
eski=$(date -d '-1 hour' '+%Y%m%d%H%M.%S')
head -c 3000000 /dev/zero | tr '\0' 'x' > "$gecici/depo/liste.m3u8.Xy12Ab"
printf '[zelvaro]\r\nses=' > "$gecici/depo/ayarlar.ini.Qw3Er5"
printf '#ZLV' > "$veri/etiket_onbellegi.txt.Zz9Yy8"
touch -t "$eski" "$gecici/depo/liste.m3u8.Xy12Ab" "$gecici/depo/ayarlar.ini.Qw3Er5" \
    "$veri/etiket_onbellegi.txt.Zz9Yy8"
echo notlar > "$gecici/depo/notlar.txt"
for ad in liste.m3u8.yedek liste.m3u8.yedek12 liste.m3u8 ayarlar.ini; do
    [ -e "$gecici/depo/$ad" ] || echo "kullanicinin: $ad" > "$gecici/depo/$ad"
done
cp "$gecici/depo/notlar.txt" "$gecici/depo/liste.m3u8.yedek"
ln -s notlar.txt "$gecici/depo/liste.m3u8.Ln12Ab"
mkdir "$gecici/depo/ayarlar.ini.Kl4sr5"
touch -t "$eski" "$gecici/depo/liste.m3u8.yedek" "$gecici/depo/liste.m3u8.yedek12"

# --- the next start: the list, the row and the place come back; play resumes there ---
baslat
pencere=$(pencere_bekle '^Zelvaro - Kelmira Medya Oynatıcısı$')
gunluk_bekle 20 'oturum: son liste yuklendi \(1\)' || hata "son liste yuklenmedi"
gunluk_bekle 20 'ana form kuruldu, Run' || hata "pencere kurulmadi"
import -window root "$cikti/olum_sonrasi.png"
for ad in depo/liste.m3u8.Xy12Ab depo/ayarlar.ini.Qw3Er5 appdata/Zelvaro/etiket_onbellegi.txt.Zz9Yy8; do
    [ ! -e "$gecici/$ad" ] || hata "yarim kalan kayit silinmedi: $ad"
    grep -q "yarim kalan kayit silindi: $gecici/$ad" "$gunluk" || hata "silinen gunlukte yok: $ad"
done
[ "$(cat "$gecici/depo/liste.m3u8.yedek")" = notlar ] || hata "kullanicinin yedegi degisti"
[ -f "$gecici/depo/liste.m3u8.yedek12" ] || hata "kullanicinin dosyasi silindi: liste.m3u8.yedek12"
[ -L "$gecici/depo/liste.m3u8.Ln12Ab" ] || hata "baglanti silindi: liste.m3u8.Ln12Ab"
[ "$(cat "$gecici/depo/notlar.txt")" = notlar ] || hata "baglantinin hedefi degisti"
[ -d "$gecici/depo/ayarlar.ini.Kl4sr5" ] || hata "klasor silindi: ayarlar.ini.Kl4sr5"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
xdotool mousemove --window "$pencere" 92 $((HEIGHT - 61)) click 1
pencere_bekle '^uzun  -  Zelvaro$' > /dev/null
sleep 1.5
kapat
butun_mu "kapanis"
konum2=$(anahtar son_konum_sn)
{ [ "$konum2" -ge "$konum" ] && [ "$konum2" -le $((konum + 5)) ]; } ||
    hata "devam konumu yanlis: son_konum_sn=$konum2, kaydedilen $konum"
[ "$(anahtar ses)" = 70 ] || hata "ses ayari kayboldu"
echo "tamam: $oynanan sn oynadi, $konum sn'den devam etti, kapanis $konum2 sn"
