#!/usr/bin/env bash
# The session end to end, with the real program under its own X server: start with a folder,
# play, F / Space / Right / Esc, close with SIGTERM; the next start offers the saved place and
# the play button continues there. What the keys did is read from what the autosave writes
# while the program runs: a key that did nothing fails the test.
#   oturum_e2e.sh BIN_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
cikti=$2
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
mkdir -p "$gecici/muzik"

# A cheap 40-second video with sound.
timeout 60 ffmpeg -nostdin -hide_banner -loglevel error -y \
    -f lavfi -i "testsrc2=size=320x240:rate=25:duration=40" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=40" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest \
    "$gecici/muzik/uzun.mp4" || hata "ffmpeg"

XvfbBaslat
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy


# Waits (bounded) until the running program's autosave has written key $1 with a value other
# than $2, and prints it.
anahtar_degisince() {
    local d
    for _ in $(seq 80); do
        d=$(anahtar "$1" 2>/dev/null || true)
        [ -n "$d" ] && [ "$d" != "$2" ] && { echo "$d"; return 0; }
        sleep 0.1
    done
    echo "${d:-}"
}

# --- first run: the folder argument adds the video and starts it ---
baslat "$gecici/muzik"
pencere=$(pencere_bekle '^uzun  -  Zelvaro$')
gunluk_bekle 20 'ana form kuruldu, Run' || hata "pencere kurulmadi"
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
# F works wherever the focus is; in full screen the list is hidden, so Space and Right reach
# the window.
xdotool key --window "$pencere" f
sleep 1
import -window root "$cikti/oturum_tam_ekran.png"
# The autosave writes the settings and the session a moment after each change: what it
# writes shows what the keys did while the program runs.
ilk=$(anahtar_degisince son_indeks "")
[ "$ilk" = 0 ] || hata "oturum kendiliginden kaydedilmedi: son_indeks=$ilk"
oncesi=$(anahtar son_konum_sn)
xdotool key --window "$pencere" space
# Paused: the pause is saved with the position it stopped at.
sleep 3
duran=$(anahtar son_konum_sn)
{ [ "$duran" -ge 1 ] && [ "$duran" -le 6 ]; } ||
    hata "Bosluk duraklatmadi: son_konum_sn=$duran (once $oncesi)"
xdotool key --window "$pencere" Right
ileri=$(anahtar_degisince son_konum_sn "$duran")
{ [ "$ileri" -ge $((duran + 4)) ] && [ "$ileri" -le $((duran + 6)) ]; } ||
    hata "Sag ok 5 sn ilerletmedi: $duran -> $ileri"
xdotool key --window "$pencere" Escape
sleep 1
import -window root "$cikti/oturum_duraklatildi.png"
# Paused: three more seconds must not move the position.
sleep 3
kapat
[ -f "$gecici/appdata/Zelvaro/son_liste.m3u8" ] || hata "son_liste.m3u8 yok"
grep -q 'uzun.mp4' "$gecici/appdata/Zelvaro/son_liste.m3u8" || hata "son liste bos"
indeks=$(anahtar son_indeks)
konum=$(anahtar son_konum_sn)
[ "$indeks" = 0 ] || hata "son_indeks=$indeks"
[ "$konum" = "$ileri" ] || hata "duraklatilmisken konum ilerledi: $ileri -> $konum"
grep -q '^genislik=' "$ini" || hata "genislik yazilmadi"

# --- second run: no arguments; the list, the row and the place come back ---
: > "$gunluk"
baslat
pencere=$(pencere_bekle '^Zelvaro - Kelmira Medya Oynatıcısı$')
gunluk_bekle 20 'oturum: son liste yuklendi \(1\)' || hata "son liste yuklenmedi"
gunluk_bekle 20 'ana form kuruldu, Run' || hata "pencere kurulmadi"
import -window root "$cikti/oturum_devam_yazisi.png"
# The play button (second button of the bottom panel) plays the selected row from the place.
eval "$(xdotool getwindowgeometry --shell "$pencere")"
xdotool mousemove --window "$pencere" 92 $((HEIGHT - 61)) click 1
pencere_bekle '^uzun  -  Zelvaro$' > /dev/null
sleep 1.5
import -window root "$cikti/oturum_devam_oynuyor.png"
kapat
konum2=$(anahtar son_konum_sn)
# Resumed at $konum: after about 1.5 s of play the position is at least that; from the
# beginning it would be about 1.
{ [ "$konum2" -ge "$konum" ] && [ "$konum2" -le $((konum + 4)) ]; } ||
    hata "devam konumu yanlis: son_konum_sn=$konum2, kaydedilen $konum"
echo "tamam: duraklatilan $duran sn, ileri $ileri sn, kapanis $konum sn, devamdan sonra $konum2 sn"
