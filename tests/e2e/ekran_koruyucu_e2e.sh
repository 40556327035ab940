#!/usr/bin/env bash
# The screensaver while a video plays, end to end, on an X server of our own whose
# screensaver starts after 5 s without input: it stays off while the video plays, comes on
# when the video is paused, and comes on while a file without pictures plays. No session
# bus: the X screensaver alone is what keeps a plain X session awake.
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
xset s 5 0
xset q | grep -q 'timeout:  5 ' || hata "ekran koruyucu suresi ayarlanamadi: $(xset q)"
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
bekle 12 acik || hata "oynatici yokken ekran koruyucu gelmedi: $("$durum")"
uyandir
bekle 3 sh -c "[ \"\$('$durum' | cut -d' ' -f1)\" = kapali ]" || hata "uyandirilamadi"

# --- a video plays: off for twice the timeout ---
baslat "$video"
pencere=$(pencere_bekle '^masaustu_video  -  Zelvaro$')
sonuc=$(hep_kapali 11) || hata "video oynarken ekran koruyucu geldi: $sonuc"

# --- paused: it comes on ---
oynat_duraklat
bekle 12 acik || hata "duraklatinca ekran koruyucu gelmedi: $("$durum")"

# --- playing again (the click also wakes it): off again ---
oynat_duraklat
sonuc=$(hep_kapali 11) || hata "devam edince ekran koruyucu geldi: $sonuc"
kapat
# The player has gone: it comes on again.
bekle 12 acik || hata "kapaninca ekran koruyucu gelmedi: $("$durum")"

# --- a file without pictures plays: it comes on ---
uyandir
baslat "$ses"
pencere_bekle '^masaustu_ses  -  Zelvaro$' > /dev/null
bekle 12 acik || hata "yalniz ses calarken ekran koruyucu gelmedi: $("$durum")"
grep -q 'FF acildi: .*masaustu_ses.mp3 video=False' "$gunluk" || hata "ses dosyasi acilmadi"
kapat
echo "tamam"
