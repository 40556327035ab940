#!/usr/bin/env bash
# The screenshot on the real program under its own X server: S while a black 320x240 film
# plays writes a PNG of the film's own size (whatever the window's) into the user's pictures
# folder under "Zelvaro", named by the title and the position, says so in the log, and a
# second S writes a second file beside the first.
#   film_araclari_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
cikti=$3
mkdir -p "$cikti"
hata() {
    echo "HATA: $*" >&2
    [ -f "$gecici/program/zelvaro_gunluk.txt" ] && tail -n 30 "$gecici/program/zelvaro_gunluk.txt" >&2
    exit 1
}
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
gunluk=$gecici/program/zelvaro_gunluk.txt
ini=$gecici/appdata/Zelvaro/zelvaro.ini
[ -f "$medya/film/siyah.mkv" ] || hata "film/siyah.mkv yok"
XvfbBaslat 1280x800
unset QT_QPA_PLATFORM
# The pictures folder of the XDG user dirs.
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$gecici/ev/.config
mkdir -p "$XDG_CONFIG_HOME" "$HOME/Resimlerim"
echo 'XDG_PICTURES_DIR="$HOME/Resimlerim"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
klasor=$HOME/Resimlerim/Zelvaro

baslat "$medya/film/siyah.mkv"
pencere=$(pencere_bekle '^siyah  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
sleep 1
xdotool mousemove $((X + 700)) $((Y + 300)) click 1
sleep 0.3
xdotool key --window "$pencere" s
bekle 10 sh -c "ls '$klasor'/siyah_*.png > /dev/null 2>&1" || hata "ekran goruntusu yazilmadi"
dosya=$(ls "$klasor"/siyah_*.png | head -n1)
grep -q "ekran goruntusu: $dosya" "$gunluk" || hata "gunlukte yol yok"
import -window root "$cikti/pencere.png"
cp "$dosya" "$cikti/ekran_goruntusu.png"
[ "$(identify -format '%wx%h' "$dosya")" = 320x240 ] || hata "boyut $(identify -format '%wx%h' "$dosya")"
# The film's black picture: every pixel dark.
[ "$(convert "$dosya" -colorspace gray -format '%[fx:int(maxima*255)]' info:)" -lt 40 ] \
    || hata "resim siyah degil"
sleep 0.3
xdotool key --window "$pencere" s
bekle 10 sh -c "[ \$(ls '$klasor'/siyah_*.png | wc -l) -eq 2 ]" || hata "ikinci goruntu yazilmadi"
kapat
echo tamam
