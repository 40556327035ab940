// Calling interface of the decoder library libzelvaro_ff.so: nine plain C exports.
// The library allocates nothing for the caller: a session is an opaque handle closed with
// zlv_kapat; picture and sound buffers belong to the caller; returned texts live in the
// session or in a static buffer. One session is used by one thread at a time.
#ifndef ZELVARO_FF_H
#define ZELVARO_FF_H

#include <stdint.h>
#ifndef __cplusplus
// char16_t: a keyword in C++, a typedef of uint_least16_t in C (the same 16-bit unit).
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

#if defined(ZELVARO_FF_KURULUYOR)
#define ZLV_DISA __attribute__((visibility("default")))
#else
#define ZLV_DISA
#endif

typedef struct zlv_oturum zlv_oturum;

// Results of zlv_oku: a kind of unit, or a failure.
enum {
    ZLV_SON = 0,           // end of the media, nothing written
    ZLV_GORUNTU = 1,       // a picture was written to `goruntu` and `goruntu_ms`
    ZLV_SES = 2,           // sound was written to `ses_tampon`, `ses_bayt`, `ses_ms`
    ZLV_HATA_DONUSUM = -1, // null session, the scaler or resampler failed, or a network read
                           // gave nothing for too long
    ZLV_HATA_COZUCU = -2,  // a decoder failed while delivering a frame
    ZLV_HATA_PAKET = -3    // a decoder refused a packet
};

// Opens `yol` (NUL-terminated UTF-16; a path whose UTF-8 form needs more than 2048 bytes is
// refused, and so is a local path that is not a regular file or a link to one). A network
// address ("scheme://...") gives up on any step after 5 s without data. On failure returns
// null and, when `hata_metni` is not null and `hata_boyutu` > 0, copies the reason there (at
// most `hata_boyutu` − 1 bytes, always terminated).
ZLV_DISA zlv_oturum* zlv_ac(const char16_t* yol, char* hata_metni, int32_t hata_boyutu);

// Stream information; −1 for a null session (nothing written), else 0. The picture size is the
// size it is meant to be seen at: sample aspect applied, turned by the display matrix.
ZLV_DISA int32_t zlv_bilgi(zlv_oturum* oturum, int32_t* video_var, int32_t* genislik,
                           int32_t* yukseklik, int32_t* ses_var, int32_t* ornek_hizi,
                           int32_t* kanal, int64_t* sure_ms);

// Reads one unit: a BGRA picture of the target size (stride = width × 4, every byte written,
// none outside, upright) into `goruntu`, or S16 interleaved sound (at most `ses_kapasite`
// bytes, whole sample frames; a capacity below one sample frame gives −1) into `ses_tampon`;
// a null buffer drops that kind. Stamps are ms on the file's time line counted
// from its start, −1 when unknown. Returns one of the ZLV_ results above; only the
// out-parameters of the kind returned are written.
ZLV_DISA int32_t zlv_oku(zlv_oturum* oturum, uint8_t* goruntu, int64_t* goruntu_ms,
                         uint8_t* ses_tampon, int32_t ses_kapasite, int32_t* ses_bayt,
                         int64_t* ses_ms);

// Seeks to the key frame at or before `hedef_ms` (same time line as the stamps; below 0 counts
// as 0, past the end as the end; a session with no stream in use does nothing). 0, or −1 on
// failure.
ZLV_DISA int32_t zlv_ara(zlv_oturum* oturum, int64_t hedef_ms);

// Asks for pictures of the given size (never larger than the size zlv_bilgi reports).
// 1 changed, 0 unchanged, −1 refused.
ZLV_DISA int32_t zlv_hedef_boyut(zlv_oturum* oturum, int32_t genislik, int32_t yukseklik);

ZLV_DISA void zlv_cikti_boyut(zlv_oturum* oturum, int32_t* genislik, int32_t* yukseklik);

// Last error text of the session (valid until zlv_kapat); "" for a null session.
ZLV_DISA const char* zlv_hata(zlv_oturum* oturum);

ZLV_DISA void zlv_kapat(zlv_oturum* oturum);

// "zelvaro_ff 0.1+KV745 / ffmpeg " + FFmpeg's version; rewritten by every call.
ZLV_DISA const char* zlv_surum(void);

// Function pointer types for binding the exports by name at run time.
typedef zlv_oturum* (*zlv_ac_t)(const char16_t*, char*, int32_t);
typedef int32_t (*zlv_bilgi_t)(zlv_oturum*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,
                               int32_t*, int64_t*);
typedef int32_t (*zlv_oku_t)(zlv_oturum*, uint8_t*, int64_t*, uint8_t*, int32_t, int32_t*,
                             int64_t*);
typedef int32_t (*zlv_ara_t)(zlv_oturum*, int64_t);
typedef int32_t (*zlv_hedef_boyut_t)(zlv_oturum*, int32_t, int32_t);
typedef void (*zlv_cikti_boyut_t)(zlv_oturum*, int32_t*, int32_t*);
typedef const char* (*zlv_hata_t)(zlv_oturum*);
typedef void (*zlv_kapat_t)(zlv_oturum*);
typedef const char* (*zlv_surum_t)(void);

#ifdef __cplusplus
}
#endif

#endif
