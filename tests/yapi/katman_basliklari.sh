#!/bin/sh
# The headers of FFmpeg, libass, SDL and GStreamer are included only by the files of the targets that
# link them. Include paths alone cannot hold this for FFmpeg: its headers sit in the
# compiler's default search path.
#   katman_basliklari.sh SOURCE_DIR
cd "$1" || exit 1
durum=0
# Kontrol NAME INCLUDE-PATTERN ALLOWED-PATH-PATTERN
Kontrol() {
    disarida=$(grep -rlE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" \
                   decoder player tests bench --include='*.c' --include='*.cpp' --include='*.h' |
               grep -vE "^($3)$")
    if [ -n "$disarida" ]; then
        echo "$1 basliklari izin verilmeyen dosyalarda:"
        echo "$disarida"
        durum=1
    fi
}
Kontrol FFmpeg 'libav|libsw|libpostproc' \
    'decoder/(zlv_oturum|zlv_okuma|zlv_donusum|zlv_arama|zlv_akislar|zlv_altyazi|zlv_altyazi_okuma|zlv_altyazi_ciz|zlv_hiz|zlv_esitleyici|zlv_filtre|zlv_icy|zlv_gecmeli)\.cpp|decoder/(zlv_filtre|zlv_oturum|zlv_altyazi_ic)\.h|tests/decoder/[^/]*|bench/decoder/olcek_kalite\.cpp'
Kontrol libass 'ass/' \
    'decoder/zlv_altyazi_ic\.h'
Kontrol SDL 'SDL' \
    'player/platform/ses_sdl\.cpp|tests/platform/ses_testleri\.cpp'
Kontrol GStreamer 'gst/' \
    'player/engine/u_zelvaro_motor_ds(_film|_esit|_arac)?\.cpp|tests/engine/ds_[^/]*|tests/e2e/ds_[^/]*'
[ $durum -eq 0 ] && echo "FFmpeg, libass, SDL ve GStreamer basliklari yalnizca sahiplerinde"
exit $durum
