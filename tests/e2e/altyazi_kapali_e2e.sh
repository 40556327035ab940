#!/usr/bin/env bash
# Subtitles off on the real program under its own X server: a film whose Turkish track (the
# default) shows one line from 0.5 s to 11.5 s and an English one lines from 4.5 s to 8.0 s
# plays; V (real keys) goes to English, and once its line is on the picture, V again turns the
# subtitles off: the screenshots of the picture have no text from then on.
#   altyazi_kapali_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
medya=$2
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
[ -f "$medya/film/iki_altyazi.mkv" ] || hata "film/iki_altyazi.mkv yok"
XvfbBaslat 1280x800
# A root that is not black: the only black left on the screen is the video area.
xsetroot -solid '#406040'
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy
baslat "$medya/film/iki_altyazi.mkv"
pencere=$(pencere_bekle '^iki_altyazi  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"

# The video area of a screenshot, as WxH+X+Y: the rows and columns that are black for more
# than a third of the screen (button labels are black too, in short runs), without the top
# sixth.
alan() {
    local boyut
    boyut=$(identify -format '%w %h' "$1")
    convert "$1" -depth 8 rgb:- | python3 -c '
import sys
w, h = map(int, sys.argv[1:3])
v = sys.stdin.buffer.read()
def siyah(x, y):
    i = 3 * (y * w + x)
    return v[i] < 8 and v[i + 1] < 8 and v[i + 2] < 8
satir = [y for y in range(0, h, 2) if sum(siyah(x, y) for x in range(0, w, 4)) * 4 > w // 3]
sutun = [x for x in range(0, w, 2) if sum(siyah(x, y) for y in range(0, h, 4)) * 4 > h // 3]
if not satir or not sutun:
    sys.exit(1)
x0, x1, y0, y1 = min(sutun) + 4, max(sutun) - 4, min(satir) + 4, max(satir) - 4
# Less its top sixth: the window shows its short notes ("Altyazı: kapalı") there for 2 s.
y0 += (y1 - y0) // 6
print("%dx%d+%d+%d" % (x1 - x0, y1 - y0, x0, y0))' $boyut
}
# The light pixels (text) of the video area in a screenshot.
yazi() {
    convert "$1" -crop "$bolge" +repage -colorspace gray -threshold 58% \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The line on the picture.
import -window root "$gecici/alan.png"
bolge=$(alan "$gecici/alan.png") || hata "video alani bulunamadi"
n=-1
for _ in $(seq 100); do
    import -window root "$gecici/once.png"
    n=$(yazi "$gecici/once.png")
    [ "$n" -gt 20 ] && break
    sleep 0.1
done
[ "$n" -gt 20 ] || { cp "$gecici/once.png" "$cikti/gorunmedi.png"; hata "altyazi satiri gorunmedi ($n beyaz nokta)"; }
cp "$gecici/once.png" "$cikti/turkce.png"
xdotool windowfocus --sync "$pencere" 2> /dev/null || true
# At start the list has the focus (and its type-ahead search takes letters): a click on the
# video area gives it to the picture.
x0=${bolge#*+}; y0=${x0#*+}; x0=${x0%%+*}; bw=${bolge%%x*}
xdotool mousemove $((x0 + bw / 2)) $((y0 + 20)) click 1
sleep 0.3
# V goes Türkçe -> İngilizce -> kapalı. The English line (4.5–8.0 s) first.
xdotool key v
bekle 5 sh -c "import -window root '$gecici/once.png' && [ \"\$(convert '$gecici/once.png' -crop '$bolge' +repage -colorspace gray -threshold 58% -format '%[fx:int(mean*w*h+0.5)]' info:)\" -eq 0 ]" ||
    hata "Turkce satir gitmedi"
for _ in $(seq 100); do
    sleep 0.1
    import -window root "$gecici/once.png"
    n=$(yazi "$gecici/once.png")
    [ "$n" -gt 20 ] && break
done
[ "$n" -gt 20 ] || { cp "$gecici/once.png" "$cikti/gorunmedi.png"; hata "Ingilizce satir gorunmedi"; }
cp "$gecici/once.png" "$cikti/acik.png"
# Off while it runs (and the Turkish one would run on to 11.5 s).
xdotool key v
bas=$(date +%s%N)
# Screenshots for 3 s after the key: one free of text within a second, and none with text
# after it.
ilk=
i=0
while [ $(( ($(date +%s%N) - bas) / 1000000 )) -lt 3000 ]; do
    i=$((i + 1))
    import -window root "$gecici/sonra_$i.png"
    n=$(yazi "$gecici/sonra_$i.png")
    simdi=$(( ($(date +%s%N) - bas) / 1000000 ))
    echo "t=$simdi n=$n" >> "$cikti/olcum.txt"
    if [ -z "$ilk" ] && [ "$n" -eq 0 ]; then
        ilk=$simdi
        cp "$gecici/sonra_$i.png" "$cikti/kapali.png"
    elif [ -n "$ilk" ] && [ "$n" -ne 0 ]; then
        cp "$gecici/sonra_$i.png" "$cikti/geri_geldi.png"
        hata "kapattiktan sonra yazi geri geldi ($n acik nokta, ${simdi} ms)"
    fi
done
cp "$gecici/sonra_$i.png" "$cikti/kapali_son.png"
[ -n "$ilk" ] || hata "V'den sonra yazi silinmedi"
[ "$ilk" -le "$(Olcekli 1000)" ] || hata "yazi ancak ${ilk} ms sonra silindi"
echo "V'den sonra ilk yazisiz ekran goruntusu: ${ilk} ms, $i goruntu yazisiz"
kapat
