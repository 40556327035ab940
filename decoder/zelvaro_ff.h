// Calling interface of the decoder library libzelvaro_ff.so: nine plain C exports, and the
// optional film exports below them.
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

// zlv_ac that the caller can call off: `iptal(iptal_verisi)` is asked, from the opening
// thread, before and during every step that may wait (FFmpeg's interrupt callback); once it
// answers non-zero the open gives up at the next such point and fails with "acilis iptal
// edildi". A session whose last step had ended before is returned as usual. `iptal` may be
// null (zlv_ac then).
ZLV_DISA zlv_oturum* zlv_ac_kesilir(const char16_t* yol, char* hata_metni, int32_t hata_boyutu,
                                    int32_t (*iptal)(void*), void* iptal_verisi);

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
// out-parameters of the kind returned are written. Packets of the chosen subtitle stream are
// decoded on the way (see zlv_altyazi_sec); they are never a unit of their own. For a caller
// that takes both kinds, a picture comes only once the sound handed out reaches 100 ms past
// it (pictures wait decoded meanwhile: at most 16, and at most 48 MB of them, past which the
// oldest comes anyway; at the end of the input all do), so a caller that holds each picture
// until its sound has played always has sound left to play.
ZLV_DISA int32_t zlv_oku(zlv_oturum* oturum, uint8_t* goruntu, int64_t* goruntu_ms,
                         uint8_t* ses_tampon, int32_t ses_kapasite, int32_t* ses_bayt,
                         int64_t* ses_ms);

// Seeks to `hedef_ms` (same time line as the stamps; below 0 counts as 0, past the end as the
// end; a session with no stream in use does nothing). Decoding resumes at the key frame at or
// before it, but the first picture zlv_oku then hands out is the first one stamped at or after
// the target (the last picture when none is); those before it are decoded as far as the ones
// after need them, and never converted. Sound resumes at the key frame. 0, or −1 on failure.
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

// ---------------------------------------------------------------------------------------
// Films: streams, sound and subtitle choice, subtitle events and drawing, speed, chapters. Optional
// exports like zlv_surum: a caller that binds only the nine above keeps working, and one
// that binds these too checks each for null (an older library lacks them). All take the
// session first and do nothing but return −1 for a null session.
//
// Streams are numbered 0..zlv_akis_sayisi − 1: first the file's own streams in the file's
// order, then the subtitle files of the session (those found beside a local video when it was
// opened, in name order, at most 16; then those loaded with zlv_altyazi_dosyasi_ac), in the
// order they were added. A file beside "film.mkv" is one named "film.EXT" or "film.LANG.EXT"
// (EXT one of srt, ass, ssa, vtt, sub). Such a file is offered when its start opens as a
// subtitle text, it is at most 16 MiB, and all offered for the medium stay within 32 MiB; the
// others are listed by zlv_altyazi_atlanan. Offered files are read whole after zlv_ac, on a
// thread of the session's (their events come meanwhile), so they never hold the open.

// Kinds of stream in zlv_akis.tur.
enum {
    ZLV_TUR_DIGER = 0, // data, attachments, covers, subtitles no decoder exists for
    ZLV_TUR_VIDEO = 1,
    ZLV_TUR_SES = 2,
    ZLV_TUR_ALTYAZI = 3
};

// What zlv_akis_bilgisi tells of one stream. Texts are UTF-8, NUL-terminated, cut to fit.
// The caller sets `boyut` to sizeof(zlv_akis) before the call; the library writes that many
// bytes at most (`boyut` then tells how many it wrote) and refuses a smaller one.
typedef struct zlv_akis {
    int32_t boyut;       // sizeof(zlv_akis), set by the caller
    int32_t tur;         // ZLV_TUR_
    int32_t varsayilan;  // 1: the file marks it default
    int32_t zorunlu;     // 1: the file marks it forced
    int32_t secili;      // 1: the stream in use for its kind (video, sound, subtitle)
    int32_t metin;       // subtitles: 1 text (drawn by libass), 0 bitmap (PGS, DVD, DVB)
    int32_t dosya;       // subtitles: 1 read from a file of its own
    int32_t olay_sayisi; // text subtitles: events known so far (see zlv_altyazi_olayi)
    char kodek[32];      // FFmpeg's codec name ("h264", "aac", "subrip", "ass", ...)
    char dil[8];         // ISO 639-2 code of the language tag ("tur", "eng"), "" unknown
    char baslik[256];    // the title tag; for a subtitle file its file name
} zlv_akis;

// Number of streams (file streams and subtitle files).
ZLV_DISA int32_t zlv_akis_sayisi(zlv_oturum* oturum);

// Describes stream `indeks` into `bilgi`; 0, or −1 for an index out of range or a
// `bilgi->boyut` below sizeof(zlv_akis) (nothing written; for the size, text in zlv_hata).
ZLV_DISA int32_t zlv_akis_bilgisi(zlv_oturum* oturum, int32_t indeks, zlv_akis* bilgi);

// The streams in use now, −1 for none of a kind; any pointer may be null. 0.
ZLV_DISA int32_t zlv_secili_akislar(zlv_oturum* oturum, int32_t* video, int32_t* ses,
                                    int32_t* altyazi);

// Chooses sound stream `indeks` while playing. The sound keeps the format zlv_bilgi reports
// (it is resampled to it), so the caller's device stays as it is. The library itself goes
// back to the key frame before the current place and skips what was already handed out: the
// next sound chunk starts exactly where the last one ended (the stamp that follows it) in
// the new language, and pictures continue after the last one returned. The caller neither
// seeks nor resets its clock. 0 (also when that stream is in use already), −1 when the
// index is not a sound stream, the session has no sound in use, or the decoder fails to
// open (the previous stream then stays; text in zlv_hata).
ZLV_DISA int32_t zlv_ses_sec(zlv_oturum* oturum, int32_t indeks);

// Chooses subtitle stream `indeks`, or none for −1. No seek: a text stream of a local file
// shows all its events known, those read ahead from the start of the file by a demuxer of
// the session's own that reads only the text subtitle streams (on a thread, from zlv_ac on,
// at most 64 MiB of their text), and those zlv_oku reads, so a line running at the moment of
// a choice or a seek shows at once; a bitmap stream (and a network input) shows what zlv_oku
// reads from here on; a subtitle file shows all of its own. A session starts with a forced subtitle
// stream of the file, else a default one, else the first subtitle file found beside it, else none.
// Unused streams of the file are not even read (AVDISCARD_ALL). 0, or −1 when the index is
// not a subtitle stream or its decoder fails (the previous choice stays; text in zlv_hata).
ZLV_DISA int32_t zlv_altyazi_sec(zlv_oturum* oturum, int32_t indeks);

// Adds the subtitle file at `yol` (NUL-terminated UTF-16; .srt, .ass, .ssa, .vtt, MicroDVD
// .sub and the other text formats FFmpeg reads) as a stream of the session, without choosing
// it. The file is read whole (a regular file of at most 16 MiB), its text decoded by the
// encoding ladder (byte-order mark, UTF-8, else Windows-1254), and its times taken as the
// session's time line. A language part in the name ("film.tr.srt") becomes its language,
// two letters mapped to ISO 639-2 ("tr" → "tur"). The new stream's index, or −1 (text in
// zlv_hata).
ZLV_DISA int32_t zlv_altyazi_dosyasi_ac(zlv_oturum* oturum, const char16_t* yol);

// Event `sira` (0..olay_sayisi − 1) of text subtitle stream `indeks`: its start and end in
// ms on the time line of the stamps, and its ASS dialogue (ReadOrder, Layer, Style, Name,
// MarginL, MarginR, MarginV, Effect, Text) copied into `metin` (at most `boyut` − 1 bytes,
// terminated; may be null). 0, or −1 when there is no such event.
ZLV_DISA int32_t zlv_altyazi_olayi(zlv_oturum* oturum, int32_t indeks, int32_t sira,
                                   int64_t* bas_ms, int64_t* bit_ms, char* metin, int32_t boyut);

// Draws the chosen subtitle at time `ms` (stamps' time line, before the delay) into the
// caller's overlay `bgra`: `genislik` x `yukseklik` premultiplied BGRA pixels (1..16384 each
// way), rows `adim` bytes apart (at least genislik × 4). Text goes through libass (styles,
// positions, and an outline from the style; srt and WebVTT italics, bold, underline and
// font colours come as ASS from FFmpeg), placed on the video's picture scaled to the
// overlay; bitmaps are scaled from their canvas, each shown until its end or the next one.
// The library owns the overlay's content between calls: the first call on a buffer, or one
// with another size or stride, clears all of it; later calls only touch what they drew
// before and draw now. Pixels outside the box `kirli` (x, y, w, h: 4 int32) are 0.
// `*degisti` is 1 when the content differs from what the previous call left (0: nothing was
// written, and the box is the previous one). 1 when something is on screen, 0 when the
// overlay is empty (box 0, 0, 0, 0), −1 for bad arguments (nothing written).
ZLV_DISA int32_t zlv_altyazi_ciz(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                 int32_t yukseklik, uint8_t* bgra, int32_t adim, int32_t* degisti,
                                 int32_t* kirli);

// zlv_altyazi_ciz with a bound: draws into the overlay what the library has drawn by then.
// The drawing itself runs on a thread of the session's own: when it is free, the call waits
// for the drawing of `ms` at most `sure_ms` ms (0: not at all); when it is still busy with an
// earlier call's, the call does not wait. Past the bound the overlay keeps what it has, or
// takes an earlier time's drawing finished meanwhile (`*degisti` 1), and the drawing of `ms`
// goes on for a later call; so a subtitle slow to draw shows late, never holds the caller.
// The same overlay rules and results as zlv_altyazi_ciz, plus 2 when the drawing of `ms` has
// not finished (2 or 3: ask again later, as for the next picture); −1 also for `sure_ms` < 0.
ZLV_DISA int32_t zlv_altyazi_ciz_sinirli(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                         int32_t yukseklik, uint8_t* bgra, int32_t adim,
                                         int32_t* degisti, int32_t* kirli, int32_t sure_ms);

// Why a subtitle file beside the media was left out (zlv_altyazi_atlanan).
enum {
    ZLV_ATLANDI_BUYUK = 1,       // over 16 MiB
    ZLV_ATLANDI_TOPLAM = 2,      // the files beside one medium take 32 MiB together at most
    ZLV_ATLANDI_METIN_DEGIL = 3, // its start is no subtitle text FFmpeg reads
    ZLV_ATLANDI_OKUNAMADI = 4    // not a regular file, unreadable, or failed when read whole
};

// The subtitle files beside the media left out: the `sira`-th (0, 1, ...) in the order they
// were met, its reason (ZLV_ATLANDI_) and its name without the folder (UTF-8, at most
// `boyut` − 1 bytes, terminated; may be null). Files beside the media are offered once they
// open as a subtitle text, and read whole on a thread of the session's after zlv_ac; one that
// then fails is added here. 0, or −1 when there is no such entry.
ZLV_DISA int32_t zlv_altyazi_atlanan(zlv_oturum* oturum, int32_t sira, int32_t* neden, char* ad,
                                     int32_t boyut);

// The size of text subtitles in percent, 25..400 (100 at the start): 100 draws a script's
// styles as they are, and the text of formats without styles of their own (srt, WebVTT,
// MicroDVD, ...) at mpv's default height (55 of 720 lines of the picture) instead of FFmpeg's
// default style's (16 of 288); other values scale both. Bitmaps keep their size. 0, or −1 for
// a value out of range (nothing changes).
ZLV_DISA int32_t zlv_altyazi_boyut(zlv_oturum* oturum, int32_t yuzde);

// Subtitle delay in ms (positive: subtitles later); zlv_altyazi_ciz shows at `ms` what
// belongs to `ms` − delay. 0.
ZLV_DISA int32_t zlv_altyazi_gecikme(zlv_oturum* oturum, int64_t ms);

// The caller plays the sound `ms` later than the pictures (negative: earlier). For a negative
// delay pictures are held until the sound handed out reaches their time + |ms| (within the
// bound on held pictures), so that the sound heard with them has been decoded. 0.
ZLV_DISA int32_t zlv_ses_gecikmesi(zlv_oturum* oturum, int64_t ms);

// Interlaced pictures made whole before conversion (libavfilter's estdif): `kip` 0 off, 1
// automatic (the pictures the decoder marks interlaced; the default), 2 every picture. 0, or
// −1 for another value (nothing changes).
ZLV_DISA int32_t zlv_gecmeli(zlv_oturum* oturum, int32_t kip);
// Pictures made whole so far in the session; −1 without a session.
ZLV_DISA int64_t zlv_gecmeli_sayisi(zlv_oturum* oturum);

// Playback speed 0.5..2.0 with the pitch kept (FFmpeg's atempo), 1 at the start. The sound
// zlv_oku hands out is that much shorter or longer, in the same format; its stamps stay on the
// media's time line (a chunk is stamped with the media time of its first sample), so the
// caller's clock runs `hiz` media ms per ms of sound. Pictures are not touched. A change, a
// seek or a change of sound stream drops the few tens of ms the filter holds. 0, or −1 for a
// speed out of range (nothing changes).
ZLV_DISA int32_t zlv_hiz(zlv_oturum* oturum, double hiz);

// Number of chapters of the file.
ZLV_DISA int32_t zlv_bolum_sayisi(zlv_oturum* oturum);

// Chapter `sira`: start and end in ms on the time line of the stamps (the container's start
// taken off), and its title (UTF-8, at most `boyut` − 1 bytes, terminated; "" without one;
// may be null). 0, or −1 when there is no such chapter.
ZLV_DISA int32_t zlv_bolum_bilgisi(zlv_oturum* oturum, int32_t sira, int64_t* bas_ms,
                                   int64_t* bit_ms, char* baslik, int32_t boyut);

// The equaliser over the sound zlv_oku hands out: `kazanc_db` holds `sayi` = 11 gains in dB,
// the pre-amp first, then the bands at 31, 62, 125, 250 and 500 Hz and 1, 2, 4, 8 and 16 kHz
// (peaking, an octave wide; a band at or above 0.45 × the output rate is left out); each
// within −12..+12. `sayi` 0 (or all gains 0) switches it off: no filter is then in the path
// and the sound is handed out exactly as without it. Set before the first sound, the gains
// hold from the first sample (a session that follows another in the same output gets them
// so); a later change moves each gain by at most 0.25 dB per 64 sample frames, without a
// click. The same format and stamps. A filter that fails while playing switches it off (the
// reason in zlv_hata) and the sound goes on unfiltered. 0, or −1 for a null session, a gain
// out of range or libavfilter not loadable (text in zlv_hata; nothing changes then).
// Optional, like the exports above.
ZLV_DISA int32_t zlv_esitleyici(zlv_oturum* oturum, const float* kazanc_db, int32_t sayi);

// For a session whose sound follows that of `onceki` in the same output (after `onceki`'s
// last chunk): its equaliser goes on with `onceki`'s, the gains, a change under way and the
// filters' state, so the joint has no step; `onceki` keeps the gains with fresh filters.
// 0, or −1 for a null session or the same one twice. Optional, like the exports above.
ZLV_DISA int32_t zlv_esitleyici_devral(zlv_oturum* oturum, zlv_oturum* onceki);

// The title of a stream now, for internet radio: the StreamTitle of the last ICY metadata
// block the server sent, else the station's name (icy-name), as UTF-8 (a title in a legacy
// code page is converted), at most `boyut` − 1 bytes, cut before a character that does not
// fit, always terminated. An input without ICY metadata (a local file) gives "". Call it
// from the thread that reads the session. Its length in bytes, or −1 for a null session or
// buffer or `boyut` < 1. Optional, like the exports above.
ZLV_DISA int32_t zlv_akis_basligi(zlv_oturum* oturum, char* baslik, int32_t boyut);

// Asks for the sound in `ornek_hizi` Hz and `kanal` (1 or 2) channels from the next chunk
// on, instead of the format zlv_bilgi reported (which zlv_bilgi then reports); for a session
// whose sound follows another's in the same output. Mono asked for in two channels is on
// both at its own level; every sample of the conversion comes out before zlv_oku reports the
// end. 0, or -1 for a session without sound or values out of range (nothing changes then).
// Optional, like the exports above.
ZLV_DISA int32_t zlv_ses_bicimi(zlv_oturum* oturum, int32_t ornek_hizi, int32_t kanal);

// How many pictures the session has converted to BGRA so far: each picture handed out is
// converted once, and after zlv_ara none before the target is. For measurements and tests;
// optional, like the exports above. −1 for a null session.
ZLV_DISA int64_t zlv_donusum_sayisi(zlv_oturum* oturum);

// The interface's version: raised when an export or zlv_akis changes in a way an older caller
// would misread (a new export alone does not raise it).
#define ZLV_ARAYUZ_SURUMU 1

// ZLV_ARAYUZ_SURUMU of the library; a binder refuses a library whose number differs from its
// own. Optional, like the exports above (a library without it predates the number).
ZLV_DISA int32_t zlv_arayuz_surumu(void);

// Function pointer types for binding the exports by name at run time: name_t for each export.
#include "zlv_disa_liste.h"
#define ZLV_ISLEV_TURU(ad, donus, parametreler, uye, zorunlu) typedef donus(*ad##_t) parametreler;
ZLV_DISA_LISTESI(ZLV_ISLEV_TURU)
#undef ZLV_ISLEV_TURU

#ifdef __cplusplus
}
#endif

#endif
