#!/usr/bin/env bash
# Playback speed on a small machine: the real program on one processor plays a 640x360 film with
# a 440 Hz tone to SDL's disk output, and five presses of ] (real keys) take it to 1.5×. From
# the press on the sound must go on without a gap and at its pitch (a tone cut into bursts
# with silence between measures far below 440 Hz; one played faster without the tempo filter
# 660 Hz), and the film must have moved on 1.5 times as fast as the sound played.
#   hiz_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$(cd "$2" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
ProgramKopyala "$bin"
[ -f "$medya/hiz_360p.mp4" ] || hata "hiz_360p.mp4 yok"
# The first processor this run may use: the program runs there alone.
islemci=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
XvfbBaslat
unset QT_QPA_PLATFORM
ses=$gecici/ses.raw
export APPDATA=$gecici/appdata HOME=$gecici/ev SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$ses
taskset -c "$islemci" "$gecici/program/kelmira_zelvaro" "$medya/hiz_360p.mp4" \
    > "$gecici/program.log" 2>&1 &
prog_pid=$!
pencere=$(pencere_bekle '^hiz_360p  -  Zelvaro$')
bekle 20 grep -q 'ana form kuruldu, Run' "$gunluk" || hata "pencere kurulmadi"
bekle 20 test -s "$ses" || hata "ses yazilmadi"
xdotool windowfocus --sync "$pencere" 2> /dev/null || true
for _ in 1 2 3 4 5; do
    xdotool key --window "$pencere" bracketright
    sleep 0.05
done
# The bytes of sound written when the speed was asked for; 6 s of playing after it.
bas=$(stat -c %s "$ses")
sleep 6
son=$(stat -c %s "$ses")
kapat
konum=$(anahtar son_konum_sn)
[ -n "$konum" ] || hata "son_konum_sn yok"
python3 - "$ses" "$bas" "$son" "$konum" << 'EOF'
import struct, sys
yol, bas, son, konum = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
veri = open(yol, 'rb').read()[:son]
sol = struct.unpack('<%dh' % (len(veri) // 4 * 2), veri[:len(veri) // 4 * 4])[0::2]
ilk = bas // 4 + 48000  # a second after the presses, the tempo filter has taken over
if len(sol) - ilk < 48000 * 3:
    sys.exit("HATA: basistan sonra 4 sn ses yazilmadi (%d ornek)" % (len(sol) - bas // 4))
# Gaps: runs of at least 1 ms of near silence in a tone whose peak is about 2350.
bosluk, uzun, uzunluk = 0, 0, 0
for o in sol[ilk:]:
    if abs(o) < 50:
        uzunluk += 1
    else:
        if uzunluk >= 48:
            bosluk += 1
            uzun = max(uzun, uzunluk)
        uzunluk = 0
# The pitch: zero crossings of each 100 ms, median.
tonlar = []
for i in range(ilk, len(sol) - 4800, 4800):
    p = sol[i:i + 4800]
    tonlar.append(sum(1 for j in range(1, 4800) if (p[j - 1] < 0) != (p[j] < 0)) * 5)
tonlar.sort()
ton = tonlar[len(tonlar) // 2]
# Sound played in all (48 kHz stereo, 16 bit) against the position the session kept.
ses_sn = len(sol) / 48000.0
print("ses %.1f s, basistan sonra %.1f s: %d bosluk (en uzun %.1f ms), ton %d Hz; konum %d s"
      % (ses_sn, (len(sol) - bas // 4) / 48000.0, bosluk, uzun / 48.0, ton, konum))
if bosluk:
    sys.exit("HATA: 1.5x hizda seste %d bosluk" % bosluk)
if abs(ton - 440) > 20:
    sys.exit("HATA: ton %d Hz (440 beklenir: perde korunur, ses kesilmez)" % ton)
# At 1× the film would stand at the sound's length; at 1.5× from the presses on, well past it.
if konum < ses_sn + 0.3 * (len(sol) - bas // 4) / 48000.0 - 1:
    sys.exit("HATA: konum %d s, ses %.1f s: hiz 1.5 olmadi" % (konum, ses_sn))
EOF
echo tamam
