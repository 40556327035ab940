#!/usr/bin/env bash
# The control bar of full screen, on the real program under its own X server, over the
# FFmpeg engine's picture: hidden at first, shown over the bottom of the picture when the
# mouse moves, hidden again with the pointer after 2 s of rest, kept while the pointer is over
# it, its play button acting; in the window the pointer hides over the playing picture.
#   pencere_cubuk_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$2
cikti=$3
mkdir -p "$cikti"

. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat 1280x800
imlec() { "$bin/imlec_durumu" | cut -d' ' -f1; }

unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy
# The long medium keeps playing through every step.
baslat "$medya/pencere_40s.mp4"
pencere=$(pencere_bekle '^pencere_40s  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"

# Pixels of the panel's grey (#202020) in a region of a screenshot.
gri() { convert "$1" -crop "$2" +repage -fill black +opaque '#202020' -fill white -opaque '#202020' -format '%[fx:int(mean*w*h+0.5)]' info:; }
# Unique colours in a region: many for the moving test picture.
renkler() { convert "$1" -crop "$2" +repage -format '%k' info:; }
cek() { import -window root "$1"; }

# In the window, playing: the pointer over the picture hides after a rest, not over the list.
eval "$(xdotool getwindowgeometry --shell "$pencere")"
xdotool mousemove $((X + 700)) $((Y + 250))
sleep 0.3
xdotool mousemove $((X + 710)) $((Y + 260))
[ "$(imlec)" = gorunur ] || hata "pencerede imlec hemen gizlendi"
bekle 6 sh -c "[ \"\$('$bin/imlec_durumu' | cut -d' ' -f1)\" = gizli ]" || hata "pencerede oynarken imlec gizlenmedi"
xdotool mousemove $((X + 100)) $((Y + 200))
sleep 2.6
[ "$(imlec)" = gorunur ] || hata "liste ustunde imlec gizlendi"

# Full screen with F: at first no bar, and the pointer hides. (Without a window manager the
# window keeps its place and size; it shows only the picture, which is what is checked.)
xdotool mousemove 640 300
xdotool windowfocus --sync "$pencere" 2>/dev/null || true
xdotool key --window "$pencere" f
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$pencere")"
# Where the bar lies: the bottom 84 pixels of the picture; the middle of the picture; a place
# over the picture well above the bar.
alt="${WIDTH}x84+$X+$((Y + HEIGHT - 84))"
resim="400x300+$((X + WIDTH / 2 - 200))+$((Y + HEIGHT / 2 - 200))"
ux=$((X + WIDTH / 2)); uy=$((Y + 100))
bekle 10 sh -c "import -window root '$gecici/t.png' && [ \"\$(convert '$gecici/t.png' -crop $alt +repage -fill black +opaque '#202020' -fill white -opaque '#202020' -format '%[fx:int(mean*w*h+0.5)]' info:)\" -lt 50 ] && [ \"\$('$bin/imlec_durumu' | cut -d' ' -f1)\" = gizli ]" \
    || hata "tam ekran cubuksuz ve imlecsiz olmadi"
cek "$cikti/tam_ekran_cubuksuz.png"
[ "$(renkler "$cikti/tam_ekran_cubuksuz.png" "$resim")" -gt 20 ] || hata "tam ekranda resim yok"

# A move of the mouse: the bar over the bottom of the picture, the pointer back.
xdotool mousemove $((ux - 20)) $uy
xdotool mousemove $ux $((uy + 20))
bekle 3 sh -c "import -window root '$gecici/t.png' && [ \"\$(convert '$gecici/t.png' -crop $alt +repage -fill black +opaque '#202020' -fill white -opaque '#202020' -format '%[fx:int(mean*w*h+0.5)]' info:)\" -gt 20000 ]" \
    || hata "fare kipirdayinca cubuk gorunmedi"
cek "$cikti/tam_ekran_cubuk.png"
[ "$(imlec)" = gorunur ] || hata "cubukla imlec gorunmedi"
[ "$(renkler "$cikti/tam_ekran_cubuk.png" "$resim")" -gt 20 ] || hata "cubukla resim kayboldu"
# The picture above the bar keeps moving (the bar is not a still copy over a frozen frame).
sleep 0.5
cek "$gecici/sonra.png"
convert "$cikti/tam_ekran_cubuk.png" -crop "$resim" +repage "$gecici/a.png"
convert "$gecici/sonra.png" -crop "$resim" +repage "$gecici/b.png"
fark=$(compare -metric AE "$gecici/a.png" "$gecici/b.png" null: 2>&1 || true)
[ "${fark%% *}" -gt 100 ] 2>/dev/null || hata "cubuk varken resim ilerlemiyor (fark: $fark)"

# Rest: bar and pointer gone after 2 s.
bekle 6 sh -c "import -window root '$gecici/t.png' && [ \"\$(convert '$gecici/t.png' -crop $alt +repage -fill black +opaque '#202020' -fill white -opaque '#202020' -format '%[fx:int(mean*w*h+0.5)]' info:)\" -lt 50 ] && [ \"\$('$bin/imlec_durumu' | cut -d' ' -f1)\" = gizli ]" \
    || hata "cubuk ve imlec dinlenince gizlenmedi"
cek "$cikti/tam_ekran_cubuk_gizlendi.png"

# The pointer over the bar: it stays well past 2 s.
xdotool mousemove $ux $uy
xdotool mousemove $((X + WIDTH - 200)) $((Y + HEIGHT - 40))
sleep 3.5
cek "$cikti/tam_ekran_cubuk_ustunde.png"
[ "$(gri "$cikti/tam_ekran_cubuk_ustunde.png" "$alt")" -gt 20000 ] || hata "imlec ustundeyken cubuk gizlendi"
[ "$(imlec)" = gorunur ] || hata "imlec cubuk ustundeyken gizlendi"

# Its play button pauses: the picture stands still.
xdotool mousemove $((X + 92)) $((Y + HEIGHT - 84 + 23)) click 1
sleep 0.6
cek "$gecici/d1.png"
sleep 0.6
cek "$gecici/d2.png"
convert "$gecici/d1.png" -crop "$resim" +repage "$gecici/a.png"
convert "$gecici/d2.png" -crop "$resim" +repage "$gecici/b.png"
fark=$(compare -metric AE "$gecici/a.png" "$gecici/b.png" null: 2>&1 || true)
[ "${fark%% *}" = 0 ] || hata "cubugun Oynat dugmesi duraklatmadi (fark: $fark)"
bekle 5 grep -q 'duraklat' "$gunluk" || true

# Esc: back in the window, the panel below the status line again (with the menu).
xdotool key --window "$pencere" Escape
sleep 1
[ "$(imlec)" = gorunur ] || hata "tam ekrandan cikinca imlec gizli"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
cek "$cikti/pencere_geri.png"
[ "$(gri "$cikti/pencere_geri.png" "${WIDTH}x60+$X+$((Y + HEIGHT - 60))")" -gt 10000 ] || hata "panel pencerede geri gelmedi"

kapat
echo "tamam"
