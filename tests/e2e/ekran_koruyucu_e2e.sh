#!/usr/bin/env bash
# The screensaver while a video plays, end to end, on an X server of our own whose
# screensaver starts after 3 s without input (5 s in a run with a time factor): it stays off
# while the video plays, comes on when the video is paused, and comes on while a file without
# pictures plays. No session bus: the X screensaver alone is what keeps a plain X session
# awake. The rule itself (which states hold it) is a window test (masaustu_testleri).
#   ekran_koruyucu_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
video=$medya/masaustu_video.mp4
ses=$medya/masaustu_ses.mp3
durum=$bin/ekran_koruyucu_durumu
for f in "$video" "$ses" "$durum"; do [ -e "$f" ] || hata "yok: $f"; done

ProgramKopyala "$bin"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluYok
OrtamHazirla
# The player resets the server's timer every half timeout: 1.5 s here, 2.5 s in a slowed-down
# run (a time factor above 1), where the player's timer may fire late.
zaman=3
[ "$(Olcekli 1)" -le 1 ] || zaman=5
xset s "$zaman" 0
xset q | grep -qE "timeout: +$zaman " || hata "ekran koruyucu suresi ayarlanamadi: $(xset q)"
# Twice the timeout and a second: long enough that a screensaver not held off comes on.
tut=$((2 * zaman + 1))
# Until it comes on: the timeout and a margin (bekle scales it once more).
gelir=$((zaman + 4))
koruyucu() { "$durum" | cut -d' ' -f1; }
acik() { [ "$(koruyucu)" = acik ]; }
# Wakes the screensaver with a pointer move (input), as a user would.
uyandir() { xdotool mousemove 5 5 mousemove 10 10; }
# Samples the state once a second for $1 s; fails at the first "acik".
hep_kapali() {
    local i
    for i in $(seq "$1"); do
        [ "$(koruyucu)" = kapali ] || { echo "saniye $i: $("$durum")"; return 1; }
        sleep 1
    done
}
oynat_duraklat() {
    eval "$(xdotool getwindowgeometry --shell "$pencere")"
    xdotool mousemove --window "$pencere" 92 $((HEIGHT - 61)) click 1
}

# --- without the player the screensaver does come on (the server really blanks) ---
bekle "$gelir" acik || hata "oynatici yokken ekran koruyucu gelmedi: $("$durum")"
uyandir
bekle 3 sh -c "[ \"\$('$durum' | cut -d' ' -f1)\" = kapali ]" || hata "uyandirilamadi"

# --- a video plays: off for twice the timeout ---
baslat "$video"
pencere=$(pencere_bekle '^masaustu_video  -  Zelvaro$')
sonuc=$(hep_kapali "$tut") || hata "video oynarken ekran koruyucu geldi: $sonuc"

# --- paused: it comes on ---
oynat_duraklat
bekle "$gelir" acik || hata "duraklatinca ekran koruyucu gelmedi: $("$durum")"

# --- playing again (the click also wakes it): off again ---
oynat_duraklat
sonuc=$(hep_kapali "$tut") || hata "devam edince ekran koruyucu geldi: $sonuc"
kapat
# The player has gone: it comes on again.
bekle "$gelir" acik || hata "kapaninca ekran koruyucu gelmedi: $("$durum")"

# --- a file without pictures plays: it comes on ---
uyandir
baslat "$ses"
pencere_bekle '^masaustu_ses  -  Zelvaro$' > /dev/null
bekle "$gelir" acik || hata "yalniz ses calarken ekran koruyucu gelmedi: $("$durum")"
grep -q 'FF acildi: .*masaustu_ses.mp3 video=False' "$gunluk" || hata "ses dosyasi acilmadi"
kapat
echo "tamam"
