#!/usr/bin/env bash
# The playback object's header is compiled by few translation units of the product: a touch of it
# rebuilds only them. Counted through the headers that include it, in any depth.
#   oynatici_basligi.sh SOURCE_DIR [LIMIT]
set -uo pipefail
cd "$1" || exit 1
sinir=${2:-16}
baslik=u_zelvaro_oynatici.h
# Dahil_Edenler NAMES...: the files of decoder, player, tests and bench with a quoted #include of
# one of NAMES (base names).
Dahil_Edenler() {
    local desen
    desen=$(printf '%s\n' "$@" | sed 's/[.]/[.]/g' | paste -sd'|')
    grep -rlE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*/)?($desen)\"" \
        decoder player tests bench --include='*.c' --include='*.cpp' --include='*.h' 2>/dev/null |
        sort
}
# The headers that bring it in, to a fixed point.
adlar=("$baslik")
while :; do
    yeni=()
    while IFS= read -r dosya; do
        ad=${dosya##*/}
        case " ${adlar[*]} " in
        *" $ad "*) ;;
        *) yeni+=("$ad") ;;
        esac
    done < <(Dahil_Edenler "${adlar[@]}" | grep -E '\.h$')
    [ ${#yeni[@]} -eq 0 ] && break
    adlar+=("${yeni[@]}")
done
urun=$(Dahil_Edenler "${adlar[@]}" | grep -E '^(decoder|player)/.*\.(c|cpp)$')
sayi=$(printf '%s' "$urun" | grep -c .)
echo "$baslik: urunun $sayi ceviri birimi iceriyor (sinir $sinir); basliklar: ${adlar[*]}"
printf '%s\n' "$urun" | sed '/^$/d; s/^/  /'
if [ "$sayi" -gt "$sinir" ]; then
    echo "HATA: $sayi > $sinir"
    exit 1
fi
exit 0
