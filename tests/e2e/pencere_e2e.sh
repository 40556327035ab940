#!/usr/bin/env bash
# The real program in a real window under its own X server: plays a video given on the
# command line, shows its picture, goes full screen with F, and closes normally on SIGTERM.
#   pencere_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$2
cikti=$3
mkdir -p "$cikti"

. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat

# The program picks Qt's xcb platform itself when a display exists.
unset QT_QPA_PLATFORM
APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy \
    "$gecici/program/kelmira_zelvaro" "$medya/av_10s.mp4" > "$gecici/program.log" 2>&1 &
prog_pid=$!

pencere=
for _ in $(seq 200); do
    pencere=$(xdotool search --name '^av_10s  -  Zelvaro$' 2>/dev/null | head -n1 || true)
    [ -n "$pencere" ] && grep -q 'ana form kuruldu, Run' "$gunluk" && break
    kill -0 "$prog_pid" 2>/dev/null || hata "program erken bitti: $(cat "$gecici/program.log")"
    sleep 0.1
done
[ -n "$pencere" ] || hata "oynuyor penceresi gorunmedi"
grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"

# Unique colours in a region of a screenshot: 1 for a flat area, many for the test picture.
renkler() { convert "$1" -crop "$2" +repage -format '%k' info:; }
# The centre of the video area: right of the 300-pixel list, above the status line and panel.
eval "$(xdotool getwindowgeometry --shell "$pencere")"
vx=$((X + 304 + (WIDTH - 304) / 2))
vy=$((Y + (HEIGHT - 84 - 20) / 2))
goruntu=
for _ in $(seq 50); do
    sleep 0.2
    import -window root "$cikti/pencere_oynuyor.png"
    goruntu=$(renkler "$cikti/pencere_oynuyor.png" "120x90+$((vx - 60))+$((vy - 45))")
    [ "$goruntu" -gt 20 ] && break
done
[ "$goruntu" -gt 20 ] || hata "video alani test resmini gostermiyor ($goruntu renk)"
# The picture moves on: a later screenshot of the same area differs.
bolge="320x240+$((vx - 160))+$((vy - 120))"
sleep 0.5
import -window root "$gecici/sonraki.png"
convert "$cikti/pencere_oynuyor.png" -crop "$bolge" +repage "$gecici/a.png"
convert "$gecici/sonraki.png" -crop "$bolge" +repage "$gecici/b.png"
fark=$(compare -metric AE "$gecici/a.png" "$gecici/b.png" null: 2>&1 || true)
[ "${fark%% *}" -gt 100 ] 2>/dev/null || hata "video ilerlemiyor (fark: $fark)"

# Full screen: the video covers the screen, no menu, no panel.
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
xdotool key --window "$pencere" f
# Until the panel's and the menu's grey (#202020) is gone from the screen.
tam=
for _ in $(seq 50); do
    sleep 0.2
    import -window root "$cikti/pencere_tam_ekran.png"
    if ! convert "$cikti/pencere_tam_ekran.png" -format %c histogram:info:- | grep -qi '#202020'; then
        tam=1
        break
    fi
done
[ -n "$tam" ] || hata "tam ekran olmadi: panel hala gorunuyor"
merkez=$(renkler "$cikti/pencere_tam_ekran.png" "120x90+580+355")
[ "$merkez" -gt 20 ] || hata "tam ekranda resim yok ($merkez renk)"
# Bars beside the centred picture are black up to the screen's edges.
for bolge in 1280x30+0+0 1280x30+0+770 100x800+0+0 100x800+1180+0; do
    ortalama=$(convert "$cikti/pencere_tam_ekran.png" -crop "$bolge" +repage -format '%[fx:maxima]' info:)
    [ "$ortalama" = "0" ] || hata "tam ekranda kenar siyah degil: $bolge ($ortalama)"
done

kapat
son=$(tail -n1 "$gunluk" | tr -d '\r' | cut -c26-)
[ "$son" = "Run bitti (normal cikis)" ] || hata "son satir: '$son'"
echo "tamam"
