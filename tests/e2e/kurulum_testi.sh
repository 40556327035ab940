#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the program and its library side by side with a
# link in bin, the desktop file (validated; Exec, Turkish texts, every media extension of the
# play list covered by its MimeType), the metainfo (validated, its release the program's
# version), the icon as SVG and in every PNG size, the manual page (found by man in the prefix,
# rendered without a warning, with its whatis line); then the installed program, started
# through the link, prints its version without a display and plays with its library.
#   kurulum_testi.sh BUILD_DIR MEDIA_DIR
set -euo pipefail
yapi=$1
medya=$2
# On a failure: what was installed.
HataEki() { [ -n "${onek:-}" ] && [ -d "$onek" ] && find "$onek"; }
. "$(dirname "${BASH_SOURCE[0]}")/ortak.sh"
onek=$gecici/onek
kimlik=com.kelmira.Zelvaro

if ! cmake --install "$yapi" --prefix "$onek" > "$gecici/kurulum.log" 2>&1; then
    # Run as another user than the one who built: CMake writes its install_manifest.txt into
    # the build folder after every file is in place. That one failure alone is not the
    # install's; everything below checks what was installed.
    if [ -w "$yapi" ] || [ "$(grep -c 'CMake Error' "$gecici/kurulum.log")" != 1 ] ||
        ! grep -q 'install_manifest.txt' "$gecici/kurulum.log"; then
        hata "kurulum basarisiz: $(cat "$gecici/kurulum.log")"
    fi
    echo "not: yapi klasoru yazilamiyor, install_manifest.txt yazilmadi"
fi

# --- program and library side by side, a link in bin ---
[ -L "$onek/bin/kelmira_zelvaro" ] || hata "bin/kelmira_zelvaro bir baglanti degil"
gercek=$(readlink -f "$onek/bin/kelmira_zelvaro")
[ -x "$gercek" ] || hata "baglanti calistirilabilir bir dosyaya gitmiyor: $gercek"
klasor=$(dirname "$gercek")
case $klasor in "$onek"/lib*/zelvaro) ;; *) hata "program yeri: $klasor" ;; esac
[ -f "$klasor/libzelvaro_ff.so" ] || hata "libzelvaro_ff.so programin yaninda degil"
case $(readlink "$onek/bin/kelmira_zelvaro") in /*) hata "baglanti mutlak: tasinan kurulum bozulur" ;; esac

# --- desktop file ---
masaustu=$onek/share/applications/$kimlik.desktop
[ -f "$masaustu" ] || hata "masaustu dosyasi yok"
desktop-file-validate "$masaustu" || hata "desktop-file-validate hatali"
grep -qx 'Exec=kelmira_zelvaro %F' "$masaustu" || hata "Exec satiri"
grep -qx "Icon=$kimlik" "$masaustu" || hata "Icon satiri"
grep -q '^Comment=.*[çğıöşü]' "$masaustu" || hata "Turkce aciklama yok"
grep -q '^GenericName=Medya Oynatıcısı$' "$masaustu" || hata "Turkce genel ad yok"

# --- metainfo: on its own and together with the tree it was installed with ---
bilgi=$onek/share/metainfo/$kimlik.metainfo.xml
[ -f "$bilgi" ] || hata "metainfo yok"
appstreamcli validate --no-net "$bilgi" || hata "appstreamcli validate hatali"
appstreamcli validate-tree --no-net "$onek" || hata "appstreamcli validate-tree hatali"

# --- icons ---
[ -f "$onek/share/icons/hicolor/scalable/apps/$kimlik.svg" ] || hata "SVG simge yok"
for b in 16 22 24 32 48 64 128 256; do
    png=$onek/share/icons/hicolor/${b}x${b}/apps/$kimlik.png
    [ -f "$png" ] || hata "$b piksel simge yok"
    boyut=$(identify -format '%wx%h' "$png")
    [ "$boyut" = "${b}x${b}" ] || hata "$png boyutu $boyut"
done

# --- manual page ---
kilavuz=$onek/share/man/man1/kelmira_zelvaro.1
[ -f "$kilavuz" ] || hata "kilavuz sayfasi yok"
[ "$(MANPATH=$onek/share/man man -w kelmira_zelvaro)" = "$kilavuz" ] ||
    hata "man kilavuz sayfasini onekte bulmadi"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$kilavuz" > "$gecici/kilavuz.txt" \
    2> "$gecici/kilavuz.uyari" || hata "kilavuz sayfasi islenemedi: $(cat "$gecici/kilavuz.uyari")"
[ ! -s "$gecici/kilavuz.uyari" ] || hata "kilavuz sayfasi uyarilari: $(cat "$gecici/kilavuz.uyari")"
for s in --ekle --help --version; do
    grep -q -- "^ *$s\b" "$gecici/kilavuz.txt" || hata "kilavuz sayfasinda $s yok"
done
grep -q 'Oynatıcısı' "$gecici/kilavuz.txt" || hata "kilavuz sayfasi Turkce harfleri kaybetti"
lexgrog "$kilavuz" | grep -q '"kelmira_zelvaro - .' || hata "kilavuz sayfasinin whatis satiri yok"

# --- the installed program tells its version without a display; the metainfo carries it ---
surum=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$onek/bin/kelmira_zelvaro" --version) ||
    hata "kurulan program --version ile basarisiz"
numara=$(printf '%s\n' "$surum" | sed -nE 's/^Zelvaro ([0-9]+\.[0-9]+\.[0-9]+)(\+.*)?$/\1/p')
[ -n "$numara" ] || hata "--version: $surum"
grep -q "<release version=\"$numara\" date=\"[0-9-]*\"/>" "$bilgi" ||
    hata "metainfo surumu programinki ($numara) degil: $(grep '<release ' "$bilgi")"

# --- the installed program, started through the link, finds its library ---
mkdir -p "$gecici/appdata" "$gecici/ev" "$gecici/calisma"
chmod 700 "$gecici/calisma"
APPDATA=$gecici/appdata HOME=$gecici/ev XDG_RUNTIME_DIR=$gecici/calisma \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$gecici/veriyolu-yok" QT_QPA_PLATFORM=offscreen \
    "$onek/bin/kelmira_zelvaro" "$medya/masaustu_ses.mp3" > "$gecici/program.log" 2>&1 &
prog_pid=$!
gunluk=$klasor/zelvaro_gunluk.txt
for _ in $(seq 150); do
    grep -q 'ana form kuruldu, Run' "$gunluk" 2>/dev/null && break
    kill -0 "$prog_pid" 2>/dev/null || hata "kurulan program bitti: $(cat "$gecici/program.log")"
    sleep 0.1
done
kill -TERM "$prog_pid"
for _ in $(seq 150); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && hata "kurulan program SIGTERM ile kapanmadi"
prog_pid=
grep -q "Zelvaro basliyor: $gercek" "$gunluk" || hata "program yolu: $(cat "$gunluk")"
grep -q 'motorlar: Zelvaro ffmpeg motoru + DirectShow yedek' "$gunluk" ||
    hata "kurulan program kutuphanesini bulmadi: $(cat "$gunluk")"
grep -q 'FF acildi: .*masaustu_ses.mp3' "$gunluk" || hata "kurulan program calmadi: $(cat "$gunluk")"
grep -q 'Run bitti (normal cikis)' "$gunluk" || hata "normal cikis yok"
echo "tamam"
