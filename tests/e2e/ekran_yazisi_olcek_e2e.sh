#!/usr/bin/env bash
# The on-screen display at a scale factor of 2 (QT_SCALE_FACTOR=2) on the real program under
# its own X server: the chapter note with letters that reach above the line ("Ölçü İĞ") is
# drawn over the picture's black surround at the top left of the video area and, once gone,
# leaves nothing there: the region (and the rows above the note) is black again, as before it.
#   ekran_yazisi_olcek_e2e.sh BIN_DIR MEDIA_DIR SCREENSHOT_DIR
set -euo pipefail
bin=$1
cikti=$3
mkdir -p "$cikti"
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"

# A 30 s film with three chapters; small (its picture stays in the middle of the area).
printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=10000\ntitle=Giriş\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=10000\nEND=20000\ntitle=Ölçü İĞ\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=20000\nEND=30000\ntitle=Son\n' > "$gecici/bolumler.txt"
ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=size=320x240:rate=25:duration=30" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=30" -i "$gecici/bolumler.txt" \
    -map 0:v -map 1:a -map_chapters 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac \
    "$gecici/bolumlu.mkv" || hata "ffmpeg bolumlu film yapamadi"

XvfbBaslat 2560x1600
unset QT_QPA_PLATFORM
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=dummy QT_SCALE_FACTOR=2
baslat "$gecici/bolumlu.mkv"
pencere=$(pencere_bekle '^bolumlu  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "'ana form kuruldu, Run' yok"
eval "$(xdotool getwindowgeometry --shell "$pencere")"

# A new screenshot; prints its path (each call its own file, also from a subshell).
cek() { local d; d=$(mktemp -p "$gecici" ekran_XXXXXX.png); import -window root "$d"; echo "$d"; }
# Pixels that are not black in region $2 of screenshot $1.
siyah_degil() { convert "$1" -crop "$2" +repage -fill white +opaque black -fill black -opaque black -format '%[fx:int(mean*w*h+0.5)]' info:; }

# The video area: right of the list (300 + 4 logical pixels), from the first black row under
# the menu bar.
vx=$((X + 2 * 304))
ilk=$(cek)
convert "$ilk" -crop "1x300+$((vx + 8))+$Y" +repage txt:"$gecici/sutun.txt"
vy=$(sed -n '/#000000/{s/^[0-9]*,\([0-9]*\):.*/\1/p;q}' "$gecici/sutun.txt")
[ -n "$vy" ] || hata "video alani bulunamadi"
vy=$((Y + vy))
# The top left of the area, well clear of the picture (320x240 logical, centred): 230x150
# logical pixels from the area's corner, the note and the rows above it included.
bolge="460x300+$vx+$vy"
bekle 10 sh -c "import -window root '$gecici/r.png' && [ \$(convert '$gecici/r.png' -crop 300x300+$((X + WIDTH / 2 + 200))+$((Y + HEIGHT / 2 - 150)) +repage -format %k info:) -gt 20 ]" \
    || hata "resim yok"
# The first chapter's note of the start goes first.
siyah=
for _ in $(seq 40); do
    s=$(cek)
    if [ "$(siyah_degil "$s" "$bolge")" -eq 0 ]; then siyah=1; break; fi
    sleep 0.2
done
cp "$s" "$cikti/olcek2_once.png"
[ -n "$siyah" ] || hata "nottan once bolge siyah degil ($bolge)"

xdotool mousemove $((X + WIDTH / 2 + 300)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
xdotool key --window "$pencere" Next
gorundu=
for _ in $(seq 15); do
    s=$(cek)
    if [ "$(siyah_degil "$s" "$bolge")" -gt 2000 ]; then gorundu=1; cp "$s" "$cikti/olcek2_bolum.png"; break; fi
    sleep 0.2
done
[ -n "$gorundu" ] || hata "bolum notu gorunmedi"
gitti=
for _ in $(seq 30); do
    sleep 0.2
    s=$(cek)
    if [ "$(siyah_degil "$s" "$bolge")" -eq 0 ]; then gitti=1; break; fi
done
cp "$s" "$cikti/olcek2_bolum_sonra.png"
[ -n "$gitti" ] || hata "bolum notu gittikten sonra bolgede $(siyah_degil "$s" "$bolge") siyah olmayan piksel kaldi"
kapat
echo tamam
