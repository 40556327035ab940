#!/usr/bin/env bash
# One writer per data folder, end to end: two players on one data folder with different
# runtime folders. A later start that the single-instance socket cannot reach hands its paths
# to the running player through the socket named in the data folder's lock; when even that
# cannot be done, it runs without saving and says so, and in both closing orders the first
# player's list stands. A data folder lock file of another user is set aside, not obeyed;
# with the guard's own lock file another user's, a later start still hands over.
#   veri_kilidi_e2e.sh BIN_DIR MEDIA_DIR
set -euo pipefail
bin=$1
medya=$2
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/ortak.sh"
. "$here/masaustu_ortak.sh"
[ -f "$medya/mono.wav" ] || hata "ortam dosyasi yok: $medya/mono.wav"

ProgramKopyala "$bin"
# The second player runs from a copy of its own: each writes its own log beside it.
mkdir -p "$gecici/program2"
cp "$gecici/program/kelmira_zelvaro" "$gecici/program/libzelvaro_ff.so" "$gecici/program2/"
XvfbBaslat
unset QT_QPA_PLATFORM
VeriyoluYok
OrtamHazirla
gunluk2=$gecici/program2/zelvaro_gunluk.txt
calisma2=$gecici/calisma2
mkdir -p "$calisma2" "$gecici/ilk" "$gecici/ikinci"
chmod 700 "$calisma2"
for i in 1 2 3 4 5 6; do cp "$medya/mono.wav" "$gecici/ilk/ilk_$i.wav"; done
for i in 1 2 3; do cp "$medya/mono.wav" "$gecici/ikinci/ikinci_$i.wav"; done
cp "$medya/mono.wav" "$gecici/ayri.wav"
kilit=$gecici/appdata/Zelvaro/zelvaro.kilit

# The second player, from the other runtime folder, in the background.
ikinci_pid=
ikinci_baslat() {
    XDG_RUNTIME_DIR=$calisma2 "$gecici/program2/kelmira_zelvaro" "$@" > "$gecici/ikinci.log" 2>&1 &
    ikinci_pid=$!
}
ikinci_bitti_mi() { ! kill -0 "$ikinci_pid" 2>/dev/null; }
ikinci_kapat() {
    kill -TERM "$ikinci_pid"
    bekle 15 ikinci_bitti_mi || hata "ikinci oynatici SIGTERM ile kapanmadi"
    wait "$ikinci_pid" || hata "ikinci oynaticinin cikis kodu sifir degil"
    ikinci_pid=
}
trap '[ -n "$ikinci_pid" ] && kill -KILL "$ikinci_pid" 2>/dev/null; MasaustuTemizle' EXIT
liste_sayisi() { grep -c -v '^#' "$son_liste" || true; }
ozet() { md5sum "$son_liste" "$ini" | cut -d' ' -f1 | tr '\n' ' '; }
soket() { ls "$XDG_RUNTIME_DIR"/zelvaro-* 2>/dev/null | grep -v '\.kilit$' | head -n1; }

# --- the first player, with 6 items; a second start from another runtime folder ---
baslat "$gecici/ilk"/*.wav
pencere_bekle '^ilk_1  -  Zelvaro$' > /dev/null
bekle 10 grep -q 'eklendi: 6' "$gunluk" || hata "ilk liste 6 degil"
[ -f "$kilit" ] || hata "veri klasorunde kilit yok"
grep -q "^SOKET $(soket)\$" "$kilit" || hata "kilitte soket yok: $(cat "$kilit")"
ikinci_baslat "$gecici/ikinci"/*.wav
bekle 20 ikinci_bitti_mi || hata "ikinci baslatma bitmedi"
wait "$ikinci_pid" || hata "ikinci baslatmanin cikis kodu sifir degil: $(cat "$gecici/ikinci.log")"
ikinci_pid=
grep -q 'veri kilidi: calisan oynaticiya devredildi (3 yol)' "$gunluk2" || hata "kilitten devredilmedi"
! grep -q 'TAnaForm.Create basladi' "$gunluk2" || hata "ikinci bir pencere kuruldu"
bekle 10 grep -q 'tek oynatici: yeni baslatmadan 3 yol geldi' "$gunluk" || hata "yollar gelmedi"
bekle 10 grep -q 'eklendi: 3' "$gunluk" || hata "3 parca eklenmedi"
kapat
[ "$(liste_sayisi)" = 9 ] || hata "oturumda $(liste_sayisi) oge (9 bekleniyordu)"

# --- the running player cannot be reached at all: the second runs, saving nothing ---
# $1: which player closes first.
iki_oynatici() {
    : > "$gunluk"
    : > "$gunluk2"
    baslat
    pencere_bekle '^Zelvaro - Kelmira Medya Oynatıcısı$' > /dev/null
    bekle 10 grep -q 'oturum: son liste yuklendi (9)' "$gunluk" || hata "$1: son liste yuklenmedi"
    # Its socket gone (as if its runtime folder had been cleaned), nothing leads to it.
    rm -f "$(soket)"
    ikinci_baslat "$gecici/ayri.wav"
    bekle 20 grep -q 'TAnaForm.Create tamam' "$gunluk2" || hata "$1: ikinci pencere kurulmadi"
    bekle 10 grep -q 'bu veri klasörünü başka bir Zelvaro kullanıyor' "$gecici/ikinci.log" ||
        hata "$1: ikinci oynatici standart hataya soylemedi"
    grep -q 'veri klasorunu baska bir oynatici kullaniyor, kayit yok' "$gunluk2" ||
        hata "$1: gunlukte kayit yok satiri yok"
    # It plays all the same.
    bekle 10 sh -c "xdotool search --name '^ayri  -  Zelvaro$' > /dev/null" ||
        hata "$1: ikinci oynaticida parca calmadi"
    once=$(ozet)
    # Longer than the autosave's pace (2 s): a save would have been written by now.
    sleep 3
    [ "$(ozet)" = "$once" ] || hata "$1: ikinci oynatici oturumu yazdi"
    if [ "$1" = ikinci ]; then
        ikinci_kapat
        [ "$(ozet)" = "$once" ] || hata "$1: ikinci oynatici kapanirken yazdi"
        kapat
    else
        kapat
        once=$(ozet)
        ikinci_kapat
        [ "$(ozet)" = "$once" ] || hata "$1: ikinci oynatici ilkinden sonra kapanirken yazdi"
    fi
    grep -q 'kapanis: oturum ve ayarlar kaydedilmedi' "$gunluk2" ||
        hata "$1: ikinci oynaticinin kapanis satiri yok"
    [ "$(liste_sayisi)" = 9 ] || hata "$1: oturumda $(liste_sayisi) oge (9 bekleniyordu)"
    ! grep -q 'ayri.wav' "$son_liste" || hata "$1: ikincinin listesi yazildi"
}
iki_oynatici ikinci
iki_oynatici ilk

# --- a lock file of another user, no player holding it: set aside, the player saves ---
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$kilit"
    : > "$gunluk"
    baslat "$gecici/ikinci/ikinci_2.wav"
    pencere_bekle '^ikinci_2  -  Zelvaro$' > /dev/null
    bekle 10 grep -q 'veri kilidi: kenara alindi' "$gunluk" || hata "yabanci kilit kenara alinmadi"
    [ "$(stat -c %u "$kilit.ayrilan")" = 65534 ] || hata "ayrilan kilit yabancininki degil"
    [ "$(stat -c %u "$kilit")" = 0 ] || hata "yeni kilit bizim degil"
    # The single-instance guard's own lock file in the runtime folder turned another user's:
    # the guard is off for a later start there, which still hands over through the data
    # folder's lock instead of opening a second window.
    kilit2=$(ls "$XDG_RUNTIME_DIR"/zelvaro-*.kilit | head -n1)
    [ -f "$kilit2" ] || hata "calisma klasorunde kilit yok"
    chown 65534:65534 "$kilit2"
    : > "$gunluk2"
    XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR timeout 20 "$gecici/program2/kelmira_zelvaro" \
        "$gecici/ikinci/ikinci_3.wav" > "$gecici/ikinci.log" 2>&1 ||
        hata "yabanci soket kilidiyle ikinci baslatma: $(cat "$gecici/ikinci.log")"
    grep -q 'tek oynatici korumasiz' "$gunluk2" || hata "koruma kapanmadi (sinama gecersiz)"
    grep -q 'veri kilidi: calisan oynaticiya devredildi (1 yol)' "$gunluk2" ||
        hata "yabanci soket kilidiyle devredilmedi"
    ! grep -q 'TAnaForm.Create basladi' "$gunluk2" || hata "yabanci soket kilidiyle ikinci pencere"
    kapat
    [ "$(liste_sayisi)" = 10 ] || hata "yabanci kilitten sonra oturumda $(liste_sayisi) oge"
fi
echo "tamam"
