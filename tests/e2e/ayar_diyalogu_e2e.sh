#!/usr/bin/env bash
# "Ayarlar..." on the real program under its own X server: Ctrl+, opens the dialog; "İptal"
# closes it and the user file stays as it was; a box checked and "Tamam" write the dialog's
# keys into the user file at once (the program still running), in the writer's own lines.
#   ayar_diyalogu_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
XvfbBaslat 1280x800
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy
mkdir -p "$gecici/appdata/Zelvaro"
printf '[zelvaro]\r\nses=70\r\n' > "$ini"
baslat
pencere=$(pencere_bekle '^Zelvaro - Kelmira Medya')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"
eval "$(xdotool getwindowgeometry --shell "$pencere")"
px=$X py=$Y

# Without a window manager the dialog gets no keyboard focus (and openbox is not required
# here): it is worked with the mouse, at the places of its controls in its fixed layout.
diyalog_ac() {
    # A click on the video area first: the window has the keyboard.
    xdotool mousemove $((px + 700)) $((py + 300)) click 1
    sleep 0.3
    xdotool key --window "$pencere" ctrl+comma
    diyalog=$(pencere_bekle '^Ayarlar$' 50)
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$diyalog")"
}
tikla() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
# What the window itself saves once it is up (the list's columns as laid out) is written
# by the autosave within its 2 s: the file as it stands after that is what Cancel must keep.
sleep 3
cp "$ini" "$gecici/once.ini"
diyalog_ac
import -window root "$cikti/ayarlar.png"
# "İptal", bottom right.
tikla $((X + WIDTH - 52)) $((Y + HEIGHT - 24))
bekle 5 sh -c "! xdotool search --onlyvisible --name '^Ayarlar\$' >/dev/null 2>&1" || hata "Iptal diyalogu kapatmadi"
# Longer than the autosave's pace: a write the dialog caused would be there by now.
sleep 3
cmp -s "$ini" "$gecici/once.ini" || hata "Iptal ayar dosyasini degistirdi: $(diff "$gecici/once.ini" "$ini")"

# "Küçük görüntüleri alana büyüt" checked, then "Tamam": written at once, the program running.
diyalog_ac
tikla $((X + 91)) $((Y + 84))
import -window root "$cikti/ayarlar_buyut.png"
tikla $((X + WIDTH - 137)) $((Y + HEIGHT - 24))
bekle 5 grep -q $'^buyut=1\r$' "$ini" || hata "Tamam buyut=1 yazmadi"
for satir in ses_dili= altyazi_dili=tur replaygain=parca replaygain_on=0 ses=70; do
    grep -q "^$satir"$'\r$' "$ini" || hata "$satir yok"
done
kapat
grep -q $'^altyazi_dili=tur\r$' "$ini" || hata "kapanista altyazi_dili kayboldu"
echo tamam
