// The decoder library: FFmpeg behind the nine C exports of zelvaro_ff.h. Every export catches
// everything; FFmpeg's own objects never leave the library.
#include "zelvaro_ff.h"
#include "zlv_altyazi.h"
#include "zlv_esitleyici.h"
#include "zlv_gecmeli.h"
#include "zlv_hiz.h"
#include "zlv_icy.h"
#include "zlv_islemci.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
struct TKareSil {
    void operator()(AVFrame* p) const noexcept { av_frame_free(&p); }
};
using TKare = std::unique_ptr<AVFrame, TKareSil>;
} // namespace

// One open file. Made by zlv_ac, freed by zlv_kapat; the caller holds only the pointer and
// uses it from one thread at a time. The last block records what the converters were made
// for and where the file's time line starts.
struct zlv_oturum {
    AVFormatContext* bicim = nullptr;
    int32_t video_akis = -1;
    int32_t ses_akis = -1;
    AVCodecContext* video_cozucu = nullptr;
    AVCodecContext* ses_cozucu = nullptr;
    SwsContext* olcekleyici = nullptr;
    SwrContext* donusturucu = nullptr;
    AVFrame* kare = nullptr;
    AVPacket* paket = nullptr;
    int32_t kaynak_w = 0;
    int32_t kaynak_h = 0;
    int32_t hedef_w = 0;
    int32_t hedef_h = 0;
    int32_t ses_hz = 0;
    int32_t ses_kanal = 0;
    int32_t dosya_sonu = 0;
    int32_t video_bosaltildi = 0;
    int32_t ses_bosaltildi = 0;
    char hata[256] = {};

    // Container start time in AV_TIME_BASE units; stamps are reported relative to it.
    int64_t baslangic = AV_NOPTS_VALUE;
    // Input the scaler was made for.
    int olcek_w = 0;
    int olcek_h = 0;
    int olcek_bicim = AV_PIX_FMT_NONE;
    // Input the resampler was made for, and the stamp that follows the last chunk.
    AVChannelLayout donustur_duzen = {};
    int donustur_bicim = AV_SAMPLE_FMT_NONE;
    int donustur_hz = 0;
    int64_t sonraki_ses_ms = -1;
    // Clockwise turn (0, 90, 180, 270) that shows the coded picture upright, from the
    // stream's display matrix. kaynak_w/kaynak_h are the shown size: sample aspect applied,
    // then turned.
    int donme = 0;
    // The scaler writes here (rows padded, see ResimDonustur); capacity in bytes.
    uint8_t* ara_tampon = nullptr;
    std::size_t ara_kapasite = 0;
    // Network input: each blocking step gives up once no byte has arrived for AgSiniriMs
    // (see Kesme). Steady-clock ms; 0 = no limit (local files).
    int ag = 0;
    int64_t son_veri_ms = 0;
    int64_t son_bayt = -1;
    int zaman_asimi = 0;
    int kapaniyor = 0;
    // The caller's question whether the open is still wanted (zlv_ac_kesilir): asked only
    // while zlv_ac_kesilir runs (its data may go once it has returned), null otherwise.
    std::atomic<int32_t (*)(void*)> iptal{nullptr};
    void* iptal_verisi = nullptr;
    // Set by a seek until the decoder has taken a packet (see Oku).
    int video_ara_sonrasi = 0;
    int ses_ara_sonrasi = 0;
    // Set by a stamp seek that lands before a key frame it could not reach by position: video
    // packets are dropped until the first key frame.
    int anahtar_bekle = 0;
    // After a change of sound stream (zlv_ses_sec): sound before ses_atla_ms and pictures at
    // or before resim_atla_ms were handed out already and are skipped; −1 when off.
    int64_t ses_atla_ms = -1;
    int64_t resim_atla_ms = -1;
    // After zlv_ara: pictures stamped before resim_hedef_ms are neither converted nor handed
    // out, and the video packets before it go to a decoder that drops the pictures no other
    // refers to; −1 when off. The last picture passed over is kept in son_atlanan and goes out
    // when the pictures end before the target (a target past the last one).
    int64_t resim_hedef_ms = -1;
    TKare son_atlanan;
    // Pictures converted to BGRA so far (zlv_donusum_sayisi).
    int64_t donusum_sayisi = 0;
    // Stamp of the last picture handed out, −1 before the first.
    int64_t son_resim_ms = -1;
    // The subtitle tracks, the chosen one's events and their drawing.
    std::unique_ptr<TAltyazilar> altyazi;
    // Speed with the pitch kept; the resampler's output goes through it, via hiz_ara.
    THiz hiz;
    std::vector<uint8_t> hiz_ara;
    // The equaliser over the sound handed out (zlv_esitleyici).
    TEsitleyici esitleyici;
    // Decoded pictures held back, oldest first, until the sound of their time has been handed
    // out (see KareBekletilir); a seek drops them.
    std::deque<TKare> bekleyen_kareler;
    // The caller plays the sound this much later than its stamps (negative: earlier), see
    // zlv_ses_gecikmesi.
    int64_t ses_gecikme_ms = 0;
    // Interlaced pictures made whole before conversion (zlv_gecmeli).
    TGecmeliDuzeltici gecmeli;
};

namespace {

// Longest UTF-8 path, terminator included, that zlv_ac accepts.
constexpr std::size_t YolSiniri = 2048;

void HataYaz(zlv_oturum* AOturum, const char* AMetin, int AKod) noexcept;

// How long a network input may go without a byte before the step waiting on it gives up.
constexpr int64_t AgSiniriMs = 5000;
constexpr char ZamanAsimiMetni[] = "zaman asimi: 5 sn veri gelmedi";
constexpr char IptalMetni[] = "acilis iptal edildi";

int64_t SimdiMs() noexcept
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The caller no longer wants the open under way (zlv_ac_kesilir).
bool Iptal(const zlv_oturum* o) noexcept
{
    int32_t (*const Sor)(void*) = o->iptal.load(std::memory_order_acquire);
    return Sor && Sor(o->iptal_verisi) != 0;
}

// FFmpeg's interrupt callback, polled while its network protocols wait. It ends the wait when
// the session is being closed, or when no byte has reached the input for AgSiniriMs; the
// clock restarts at every step (Bekle) and whenever the input's byte count has grown.
int Kesme(void* AOturum) noexcept
{
    zlv_oturum* o = static_cast<zlv_oturum*>(AOturum);
    if (o->kapaniyor || Iptal(o))
        return 1;
    if (!o->ag)
        return 0;
    const int64_t Simdi = SimdiMs();
    const int64_t Bayt = o->bicim && o->bicim->pb ? o->bicim->pb->bytes_read : 0;
    if (Bayt != o->son_bayt) {
        o->son_bayt = Bayt;
        o->son_veri_ms = Simdi;
        return 0;
    }
    if (Simdi - o->son_veri_ms > AgSiniriMs) {
        o->zaman_asimi = 1;
        return 1;
    }
    return 0;
}

// Before a step that may wait on the network: the clock starts now.
void Bekle(zlv_oturum* o) noexcept
{
    o->son_veri_ms = SimdiMs();
    o->zaman_asimi = 0;
}

// Whether a failed step failed because the network gave nothing for too long.
bool ZamanAsimi(const zlv_oturum* o, int AKod) noexcept
{
    return o->ag && (o->zaman_asimi || AKod == AVERROR(ETIMEDOUT));
}

// The error text of a failed step, naming the time-out when that was the cause.
void AdimHatasi(zlv_oturum* o, const char* AMetin, int AKod) noexcept
{
    if (ZamanAsimi(o, AKod)) {
        char Metin[128];
        std::snprintf(Metin, sizeof Metin, "%s: %s", AMetin, ZamanAsimiMetni);
        HataYaz(o, Metin, 0);
    } else {
        HataYaz(o, AMetin, AKod);
    }
}

struct TBaglamSil {
    void operator()(AVCodecContext* p) const noexcept { avcodec_free_context(&p); }
};
struct TDonusturucuSil {
    void operator()(SwrContext* p) const noexcept { swr_free(&p); }
};
struct TOturumKapat {
    void operator()(zlv_oturum* p) const noexcept { zlv_kapat(p); }
};
using TBaglam = std::unique_ptr<AVCodecContext, TBaglamSil>;
using TDonusturucu = std::unique_ptr<SwrContext, TDonusturucuSil>;
using TOturum = std::unique_ptr<zlv_oturum, TOturumKapat>;

char SurumMetni[128];
const char BosMetin[1] = {0};

void HataYaz(zlv_oturum* AOturum, const char* AMetin, int AKod) noexcept
{
    char Aciklama[128] = {};
    if (AKod != 0)
        av_strerror(AKod, Aciklama, sizeof Aciklama);
    std::snprintf(AOturum->hata, 255, "%s%s%s", AMetin, AKod != 0 ? ": " : "",
                  AKod != 0 ? Aciklama : "");
}

// UTF-16 → UTF-8 into ACikis (terminated). False when a surrogate is unpaired or the result
// with its terminator needs more than ABoyut bytes; ACikis is then not a usable path.
bool Utf8Yap(const char16_t* AYol, char* ACikis, std::size_t ABoyut) noexcept
{
    std::size_t n = 0;
    auto Koy = [&](unsigned AB) {
        if (n + 1 >= ABoyut)
            return false;
        ACikis[n++] = static_cast<char>(AB);
        return true;
    };
    for (const char16_t* p = AYol; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        bool Tamam;
        if (c < 0x80) {
            Tamam = Koy(c);
        } else if (c < 0x800) {
            Tamam = Koy(0xC0 | (c >> 6)) && Koy(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            Tamam =
                Koy(0xE0 | (c >> 12)) && Koy(0x80 | ((c >> 6) & 0x3F)) && Koy(0x80 | (c & 0x3F));
        } else {
            Tamam = Koy(0xF0 | (c >> 18)) && Koy(0x80 | ((c >> 12) & 0x3F)) &&
                    Koy(0x80 | ((c >> 6) & 0x3F)) && Koy(0x80 | (c & 0x3F));
        }
        if (!Tamam)
            return false;
    }
    ACikis[n] = 0;
    return true;
}

// Decoder threads: the processors the calling thread may run on (affinity and cgroup quota),
// at most 4. Counted at each opening (a few small reads), so a changed limit is followed.
int IsParcacigiSayisi() noexcept
{
    try {
        return std::clamp(KullanilabilirIslemci(), 1, 4);
    } catch (...) {
        return 1;
    }
}

// Opens the decoder of stream AAkis into AHedef; false with the error text set on failure.
bool CozucuAc(zlv_oturum* AOturum, int AAkis, AVCodecContext** AHedef) noexcept
{
    AVStream* Akis = AOturum->bicim->streams[AAkis];
    const AVCodec* Cozucu = avcodec_find_decoder(Akis->codecpar->codec_id);
    if (!Cozucu) {
        HataYaz(AOturum, "cozucu yok", 0);
        return false;
    }
    TBaglam Baglam(avcodec_alloc_context3(Cozucu));
    if (!Baglam) {
        HataYaz(AOturum, "avcodec_alloc_context3", 0);
        return false;
    }
    int r = avcodec_parameters_to_context(Baglam.get(), Akis->codecpar);
    if (r < 0) {
        HataYaz(AOturum, "parameters_to_context", r);
        return false;
    }
    Baglam->pkt_timebase = Akis->time_base;
    // Pictures are decoded by several threads; sound by the calling thread alone: a sound
    // frame is cheap, and frame threads for it (FLAC has them) only add wake-ups and delay.
    Baglam->thread_count =
        Akis->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? 1 : IsParcacigiSayisi();
    Baglam->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    r = avcodec_open2(Baglam.get(), Cozucu, nullptr);
    if (r < 0) {
        HataYaz(AOturum, "avcodec_open2", r);
        return false;
    }
    *AHedef = Baglam.release();
    return true;
}

// A frame's time in ms on the file's time line counted from the container's start; −1 when
// the frame carries no stamp.
int64_t MsCevir(const zlv_oturum* AOturum, const AVFrame* AKare, int AAkis) noexcept
{
    int64_t Zaman = AKare->best_effort_timestamp;
    if (Zaman == AV_NOPTS_VALUE)
        Zaman = AKare->pts;
    if (Zaman == AV_NOPTS_VALUE)
        return -1;
    AVRational Taban = AOturum->bicim->streams[AAkis]->time_base;
    if (AOturum->baslangic != AV_NOPTS_VALUE) {
        int64_t Baslangic = av_rescale_q(AOturum->baslangic, AV_TIME_BASE_Q, Taban);
        int64_t Fark;
        if (!__builtin_sub_overflow(Zaman, Baslangic, &Fark))
            Zaman = Fark;
    }
    return av_rescale_q(Zaman, Taban, AVRational{1, 1000});
}

// swscale's AVX2 horizontal scaler loads its source pixels with gather instructions, which
// AMD processors execute slowly: on a Zen 5 a 1920x1080 picture takes 2.7 ms to 960x540 BGRA
// with it and 2.0 ms without. Later FFmpeg releases skip that scaler by themselves on AMD
// families up to Zen 4 (their "slow gather" flag); the FFmpeg we build against does not.
bool YavasToplamaliIslemci() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0, &a, &b, &c, &d))
        return false;
    char Uretici[13] = {};
    std::memcpy(Uretici, &b, 4);
    std::memcpy(Uretici + 4, &d, 4);
    std::memcpy(Uretici + 8, &c, 4);
    return std::strcmp(Uretici, "AuthenticAMD") == 0;
#else
    return false;
#endif
}

// A scaler with swscale's choice of routines, on slow-gather processors without AVX2. swscale
// reads the process-wide CPU flags while it sets up (the routines and the layout of their
// filter tables must agree), so the masked flags hold only for that call, one call at a time,
// and are put back as they were. A codec opened on another thread in that moment picks
// routines without AVX2 for itself, which is slower at worst.
SwsContext* OlcekleyiciYarat(int AKaynakW, int AKaynakH, int ABicim, int AHedefW, int AHedefH,
                             int ABayrak) noexcept
{
    auto Yarat = [&] {
        return sws_getContext(AKaynakW, AKaynakH, static_cast<AVPixelFormat>(ABicim), AHedefW,
                              AHedefH, AV_PIX_FMT_BGRA, ABayrak, nullptr, nullptr, nullptr);
    };
    static const bool Maskele = YavasToplamaliIslemci();
    if (!Maskele)
        return Yarat();
    static std::mutex Kilit;
    std::lock_guard Tut(Kilit);
    const int Onceki = av_get_cpu_flags();
    if (!(Onceki & AV_CPU_FLAG_AVX2))
        return Yarat();
    av_force_cpu_flags(Onceki & ~AV_CPU_FLAG_AVX2);
    SwsContext* Sonuc = Yarat();
    av_force_cpu_flags(Onceki);
    return Sonuc;
}

// Makes sure the session's conversion buffer holds ABoyut bytes.
bool AraTamponHazirla(zlv_oturum* o, std::size_t ABoyut) noexcept
{
    if (o->ara_kapasite >= ABoyut)
        return true;
    av_freep(&o->ara_tampon);
    o->ara_kapasite = 0;
    o->ara_tampon = static_cast<uint8_t*>(av_malloc(ABoyut));
    if (!o->ara_tampon)
        return false;
    o->ara_kapasite = ABoyut;
    return true;
}

// Turns the 4 x 4 block of pixels at AKaynak (rows AAdim bytes apart) into ADst, where its
// pixel (x, y) goes to pixel AYer + x * dx + y * dy.
void Blok4(const uint8_t* AKaynak, int AAdim, uint8_t* AHedef, std::ptrdiff_t AYer,
           std::ptrdiff_t dx, std::ptrdiff_t dy, int ADonme) noexcept
{
#if defined(__SSE2__)
    auto Yukle = [&](int y) {
        return _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(AKaynak + std::ptrdiff_t(AAdim) * y));
    };
    auto Yaz = [&](std::ptrdiff_t APiksel, __m128i ADeger) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(AHedef + APiksel * 4), ADeger);
    };
    __m128i r0 = Yukle(0), r1 = Yukle(1), r2 = Yukle(2), r3 = Yukle(3);
    if (ADonme == 180) {
        // Each row reversed, into the row dy away; the block's first pixel lands at its end.
        constexpr int Ters = _MM_SHUFFLE(0, 1, 2, 3);
        Yaz(AYer - 3, _mm_shuffle_epi32(r0, Ters));
        Yaz(AYer - 3 + dy, _mm_shuffle_epi32(r1, Ters));
        Yaz(AYer - 3 + 2 * dy, _mm_shuffle_epi32(r2, Ters));
        Yaz(AYer - 3 + 3 * dy, _mm_shuffle_epi32(r3, Ters));
        return;
    }
    // 90: source column i becomes the destination row dx * i away, read bottom to top;
    // 270: the same read top to bottom.
    if (ADonme == 90) {
        std::swap(r0, r3);
        std::swap(r1, r2);
    }
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
    const __m128i c0 = _mm_unpacklo_epi64(t0, t2), c1 = _mm_unpackhi_epi64(t0, t2);
    const __m128i c2 = _mm_unpacklo_epi64(t1, t3), c3 = _mm_unpackhi_epi64(t1, t3);
    // Where the destination row of column i starts: the pixel of source row 3 (90) or 0 (270).
    const std::ptrdiff_t Bas = ADonme == 90 ? AYer + 3 * dy : AYer;
    Yaz(Bas, c0);
    Yaz(Bas + dx, c1);
    Yaz(Bas + 2 * dx, c2);
    Yaz(Bas + 3 * dx, c3);
#else
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            std::memcpy(AHedef + (AYer + x * dx + y * dy) * 4,
                        AKaynak + std::ptrdiff_t(AAdim) * y + x * 4, 4);
#endif
}

// Copies a AW x AH BGRA picture with rows of AAdim bytes into ADst (rows of AW x 4), turned
// clockwise by ADonme degrees; ADst is then AH x AW for 90 and 270. Turns go in tiles, so that
// both sides stay in the cache.
void Yerlestir(const uint8_t* AKaynak, int AAdim, int AW, int AH, int ADonme,
               uint8_t* AHedef) noexcept
{
    const std::size_t Satir = std::size_t(AW) * 4;
    if (ADonme == 0) {
        if (std::size_t(AAdim) == Satir) {
            std::memcpy(AHedef, AKaynak, Satir * std::size_t(AH));
            return;
        }
        for (int y = 0; y < AH; ++y)
            std::memcpy(AHedef + Satir * std::size_t(y),
                        AKaynak + std::size_t(AAdim) * std::size_t(y), Satir);
        return;
    }
    // Source pixel (x, y) goes to destination pixel Kok + x * dx + y * dy.
    const std::ptrdiff_t HedefW = ADonme == 180 ? AW : AH;
    std::ptrdiff_t Kok, dx, dy;
    if (ADonme == 90) { // (x, y) -> (AH - 1 - y, x)
        Kok = AH - 1;
        dx = HedefW;
        dy = -1;
    } else if (ADonme == 270) { // (x, y) -> (y, AW - 1 - x)
        Kok = (AW - 1) * HedefW;
        dx = -HedefW;
        dy = 1;
    } else { // (x, y) -> (AW - 1 - x, AH - 1 - y)
        Kok = (AH - 1) * HedefW + AW - 1;
        dx = -1;
        dy = -HedefW;
    }
    auto Tek = [&](int x, int y) {
        std::memcpy(AHedef + (Kok + x * dx + y * dy) * 4,
                    AKaynak + std::size_t(AAdim) * std::size_t(y) + std::size_t(x) * 4, 4);
    };
    // Blocks of 4 x 4 pixels, turned in registers, in tiles of 32 x 32 that stay in the cache;
    // the pixels of the right and bottom edges that fill no whole block one by one.
    const int BlokW = AW & ~3, BlokH = AH & ~3;
    constexpr int Karo = 32;
    for (int y0 = 0; y0 < BlokH; y0 += Karo) {
        const int y1 = std::min(BlokH, y0 + Karo);
        for (int x0 = 0; x0 < BlokW; x0 += Karo) {
            const int x1 = std::min(BlokW, x0 + Karo);
            for (int y = y0; y < y1; y += 4) {
                const uint8_t* k = AKaynak + std::size_t(AAdim) * std::size_t(y);
                for (int x = x0; x < x1; x += 4)
                    Blok4(k + std::size_t(x) * 4, AAdim, AHedef, Kok + x * dx + y * dy, dx, dy,
                          ADonme);
            }
        }
    }
    for (int y = 0; y < AH; ++y)
        for (int x = BlokW; x < AW; ++x)
            Tek(x, y);
    for (int y = BlokH; y < AH; ++y)
        for (int x = 0; x < BlokW; ++x)
            Tek(x, y);
}

// swscale's fast paths write whole groups of pixels (up to 16 at a time on x86) and, when the
// destination rows are not padded, either run past the end of a row (and so past the end of
// the last one) or leave the last pixels of each row unwritten. A picture whose width is a
// multiple of 32 pixels, shown as coded, has rows that need no padding and goes straight into
// the caller's buffer. Any other is made in the session's buffer, whose rows are padded to 32
// pixels and which has spare rows below, and copied from there into the caller's exactly sized
// buffer (turned upright on the way when the display matrix asks for it).
int ResimDonustur(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, int AAkis) noexcept
{
    if (!AGoruntu)
        return 0;
    if (o->gecmeli.Uygula(o->kare) == TGecmeliDuzeltici::gsTutuldu)
        return 0;
    const AVFrame* k = o->kare;
    const bool Yan = o->donme == 90 || o->donme == 270;
    // The scaler's output, in the coded orientation.
    const int CikisW = Yan ? o->hedef_h : o->hedef_w;
    const int CikisH = Yan ? o->hedef_w : o->hedef_h;
    if (o->olcekleyici &&
        (k->width != o->olcek_w || k->height != o->olcek_h || k->format != o->olcek_bicim)) {
        sws_freeContext(o->olcekleyici);
        o->olcekleyici = nullptr;
    }
    if (!o->olcekleyici) {
        // Bicubic: of libswscale's scalers the cheapest as close to Lanczos as the players'
        // usual one (bench/decoder/olcek_kalite.cpp measures them); pictures are only ever made
        // smaller, and one of its own size takes swscale's unscaled path whatever the flag.
        o->olcekleyici =
            OlcekleyiciYarat(k->width, k->height, k->format, CikisW, CikisH, SWS_BICUBIC);
        if (!o->olcekleyici) {
            HataYaz(o, "sws_getContext", 0);
            return -1;
        }
        o->olcek_w = k->width;
        o->olcek_h = k->height;
        o->olcek_bicim = k->format;
    }
    constexpr int Hizalama = 32;
    constexpr int YedekSatir = 2;
    const int Adim = FFALIGN(CikisW, Hizalama) * 4;
    if (o->donme == 0 && Adim == CikisW * 4) {
        uint8_t* Hedef[4] = {AGoruntu, nullptr, nullptr, nullptr};
        int Adimlar[4] = {Adim, 0, 0, 0};
        sws_scale(o->olcekleyici, k->data, k->linesize, 0, k->height, Hedef, Adimlar);
        ++o->donusum_sayisi;
        if (AGoruntuMs)
            *AGoruntuMs = MsCevir(o, k, AAkis);
        return 1;
    }
    if (!AraTamponHazirla(o, std::size_t(Adim) * std::size_t(CikisH + YedekSatir))) {
        HataYaz(o, "bellek", 0);
        return -1;
    }
    uint8_t* Hedef[4] = {o->ara_tampon, nullptr, nullptr, nullptr};
    int Adimlar[4] = {Adim, 0, 0, 0};
    sws_scale(o->olcekleyici, k->data, k->linesize, 0, k->height, Hedef, Adimlar);
    ++o->donusum_sayisi;
    Yerlestir(o->ara_tampon, Adim, CikisW, CikisH, o->donme, AGoruntu);
    if (AGoruntuMs)
        *AGoruntuMs = MsCevir(o, k, AAkis);
    return 1;
}

bool DonusturucuUyar(const zlv_oturum* o, const AVFrame* k) noexcept
{
    return k->format == o->donustur_bicim && k->sample_rate == o->donustur_hz &&
           av_channel_layout_compare(&k->ch_layout, &o->donustur_duzen) == 0;
}

void DonusturucuBirak(zlv_oturum* o) noexcept
{
    swr_free(&o->donusturucu);
    av_channel_layout_uninit(&o->donustur_duzen);
    o->donustur_bicim = AV_SAMPLE_FMT_NONE;
    o->donustur_hz = 0;
}

// Stamp of the chunk that follows one of AOrnek sample frames stamped AMs.
void SonrakiSesMs(zlv_oturum* o, int64_t AMs, int AOrnek) noexcept
{
    int64_t Sonraki;
    if (AMs < 0 || o->ses_hz <= 0 ||
        __builtin_add_overflow(AMs, av_rescale(AOrnek, 1000, o->ses_hz), &Sonraki))
        Sonraki = -1;
    o->sonraki_ses_ms = Sonraki;
}

// A picture comes out of its decoder as soon as the packets up to it are read, and the sound
// of its moment is then just being read too: at a speed other than 1 the tempo filter even
// gives a moment's sound out only some 100 ms of media after it took it in. Frame threads
// hide this on a large machine (their delay puts the sound ahead); with one or two picture
// threads a caller that holds each picture until the sound it was given has played up to it
// would find almost nothing left to play at every picture, and at a speed other than 1 run
// dry. So while the sound handed out does not reach BekletmePayiMs past a picture, the
// picture is held here, decoded and unconverted, and decoding goes on; at most BekletmeSiniri
// of them and BekletmeBaytSiniri of their pictures (so 4 of a 4K film), after which the oldest
// goes out regardless: sound that ended before the pictures never holds more. Only for a
// caller that takes both.
constexpr int64_t BekletmePayiMs = 100;
constexpr std::size_t BekletmeSiniri = 16;
constexpr int64_t BekletmeBaytSiniri = 48 * 1024 * 1024;

// How many pictures like AKare may be held.
std::size_t BekletmeSayisi(const AVFrame* AKare) noexcept
{
    const int Bayt = av_image_get_buffer_size(static_cast<AVPixelFormat>(AKare->format),
                                              AKare->width, AKare->height, 1);
    if (Bayt <= 0)
        return 4;
    return std::clamp<std::size_t>(std::size_t(BekletmeBaytSiniri / Bayt), 4, BekletmeSiniri);
}

// How far past a held picture the sound handed out must reach: further by the caller's
// lead of the sound (a negative delay), whose sound at that picture is later in the file.
int64_t BekletmePayi(const zlv_oturum* o) noexcept
{
    return BekletmePayiMs + std::max<int64_t>(0, -o->ses_gecikme_ms);
}

// Whether the picture in o->kare, stamped AMs, is to be held (behind any held already), for a
// caller that takes sound (ASesAlinir).
bool KareBekletilir(const zlv_oturum* o, int64_t AMs, bool ASesAlinir) noexcept
{
    if (!ASesAlinir || !o->ses_cozucu || o->bekleyen_kareler.size() >= BekletmeSayisi(o->kare))
        return false;
    if (!o->bekleyen_kareler.empty())
        return true;
    return AMs >= 0 && (o->sonraki_ses_ms < 0 || o->sonraki_ses_ms < AMs + BekletmePayi(o));
}

// Whether the oldest held picture goes out now: the sound has passed it, the queue is full, or
// no more sound will come (AHepsi: the end of the input, or a caller no longer taking sound).
bool BekleyenHazir(zlv_oturum* o, bool AHepsi) noexcept
{
    if (o->bekleyen_kareler.empty())
        return false;
    const AVFrame* Ilk = o->bekleyen_kareler.front().get();
    if (AHepsi || o->bekleyen_kareler.size() >= BekletmeSayisi(Ilk))
        return true;
    const int64_t Ms = MsCevir(o, Ilk, o->video_akis);
    return Ms < 0 || o->sonraki_ses_ms >= Ms + BekletmePayi(o);
}

// Sound the speed filter gives out: a whole buffer, or at the end whatever is left. 2 when it
// wrote a chunk, 0 when there was not enough.
int HizVer(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt, int64_t* ASesMs,
           bool ASon) noexcept
{
    int64_t Ms = -1;
    const int32_t Bayt = o->hiz.Al(ATampon, AKapasite, ASon, &Ms);
    if (Bayt <= 0)
        return 0;
    if (ASesBayt)
        *ASesBayt = Bayt;
    if (ASesMs)
        *ASesMs = Ms;
    const int Ornek = Bayt / (o->ses_kanal * 2);
    o->sonraki_ses_ms =
        Ms < 0 ? -1 : Ms + static_cast<int64_t>(Ornek * o->hiz.Hiz() * 1000.0 / o->ses_hz);
    return 2;
}

int SesDonustur(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                int64_t* ASesMs, int AAkis) noexcept
{
    if (!ATampon || AKapasite <= 0)
        return 0;
    const AVFrame* k = o->kare;
    if (o->donusturucu && !DonusturucuUyar(o, k))
        DonusturucuBirak(o);
    if (!o->donusturucu) {
        AVChannelLayout Cikis = {};
        av_channel_layout_from_mask(&Cikis,
                                    o->ses_kanal == 2 ? AV_CH_LAYOUT_STEREO : AV_CH_LAYOUT_MONO);
        SwrContext* Yeni = nullptr;
        int r =
            swr_alloc_set_opts2(&Yeni, &Cikis, AV_SAMPLE_FMT_S16, o->ses_hz,
                                const_cast<AVChannelLayout*>(&k->ch_layout),
                                static_cast<AVSampleFormat>(k->format), k->sample_rate, 0, nullptr);
        TDonusturucu Sahip(Yeni);
        if (r < 0 || !Sahip) {
            HataYaz(o, "swr", r < 0 ? r : 0);
            return -1;
        }
        if (av_channel_layout_copy(&o->donustur_duzen, &k->ch_layout) < 0) {
            HataYaz(o, "swr", AVERROR(ENOMEM));
            return -1;
        }
        o->donustur_bicim = k->format;
        o->donustur_hz = k->sample_rate;
        // Kept even when swr_init fails: later frames of this input then fail in swr_convert.
        o->donusturucu = Sahip.release();
        // Mono asked for in two channels is the same signal on both, at its own level (the
        // default matrix would lower it by 3 dB).
        if (k->ch_layout.nb_channels == 1 && o->ses_kanal == 2) {
            const double Katsayi[2] = {1.0, 1.0};
            if (swr_set_matrix(o->donusturucu, Katsayi, 1) < 0) {
                HataYaz(o, "swr", 0);
                return -1;
            }
        }
        if (swr_init(o->donusturucu) < 0) {
            HataYaz(o, "swr", 0);
            return -1;
        }
    }
    int64_t Ms = MsCevir(o, k, AAkis);
    if (o->ses_atla_ms >= 0) {
        // What was handed out already, from the sound stream used before.
        const int64_t Son = Ms < 0 || k->sample_rate <= 0
                                ? -1
                                : Ms + av_rescale(k->nb_samples, 1000, k->sample_rate);
        if (Son >= 0 && Son <= o->ses_atla_ms)
            return 0;
        if (Ms >= 0 && Ms < o->ses_atla_ms) {
            const int64_t Atla = av_rescale(o->ses_atla_ms - Ms, o->ses_hz, 1000);
            if (Atla > 0 && swr_drop_output(o->donusturucu, int(Atla)) >= 0)
                Ms = o->ses_atla_ms;
        }
        o->ses_atla_ms = -1;
    }
    if (o->hiz.Etkin()) {
        // All of the frame through the resampler, then through the speed filter; what comes
        // out is handed out once a whole buffer is waiting.
        const int Tum = swr_get_out_samples(o->donusturucu, k->nb_samples);
        if (Tum < 0) {
            HataYaz(o, "swr", Tum);
            return -1;
        }
        o->hiz_ara.resize(std::size_t(Tum) * std::size_t(o->ses_kanal) * 2 + 1);
        uint8_t* Ara[1] = {o->hiz_ara.data()};
        const int n = swr_convert(o->donusturucu, Ara, Tum,
                                  const_cast<const uint8_t**>(k->extended_data), k->nb_samples);
        if (n < 0) {
            HataYaz(o, "swr_convert", n);
            return -1;
        }
        if (!o->hiz.Ver(o->hiz_ara.data(), n, o->ses_kanal, o->ses_hz, Ms)) {
            HataYaz(o, "atempo", 0);
            return -1;
        }
        return HizVer(o, ATampon, AKapasite, ASesBayt, ASesMs, false);
    }
    int Oda = AKapasite / (o->ses_kanal * 2);
    uint8_t* Cikis[1] = {ATampon};
    int n = swr_convert(o->donusturucu, Cikis, Oda, const_cast<const uint8_t**>(k->extended_data),
                        k->nb_samples);
    if (n < 0) {
        HataYaz(o, "swr_convert", n);
        return -1;
    }
    if (ASesBayt)
        *ASesBayt = n * o->ses_kanal * 2;
    if (ASesMs)
        *ASesMs = Ms;
    SonrakiSesMs(o, Ms, n);
    return 2;
}

// Hands out sound that an earlier, too small buffer left inside the resampler, while it fills
// a whole buffer; otherwise it would pile up there and be lost at the end. 2 when it wrote
// a chunk, 0 when there was not enough, −1 on failure.
int KalanSesVer(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                int64_t* ASesMs) noexcept
{
    if (!ATampon || AKapasite <= 0 || !o->donusturucu || !swr_is_initialized(o->donusturucu))
        return 0;
    int Oda = AKapasite / (o->ses_kanal * 2);
    if (Oda <= 0 || swr_get_out_samples(o->donusturucu, 0) < Oda)
        return 0;
    uint8_t* Cikis[1] = {ATampon};
    // A non-null input of no samples takes from the buffer without flushing the filters;
    // swresample reads one pointer per input plane, up to its 64 channels.
    const uint8_t* Bos[64];
    std::fill(std::begin(Bos), std::end(Bos), ATampon);
    int n = swr_convert(o->donusturucu, Cikis, Oda, Bos, 0);
    if (n < 0) {
        HataYaz(o, "swr_convert", n);
        return -1;
    }
    if (n == 0)
        return 0;
    int64_t Ms = o->sonraki_ses_ms;
    if (ASesBayt)
        *ASesBayt = n * o->ses_kanal * 2;
    if (ASesMs)
        *ASesMs = Ms;
    SonrakiSesMs(o, Ms, n);
    return 2;
}

// At the end of the input: what the resampler still holds of the last frames (its filter's
// delay, some 16 samples between 44.1 and 48 kHz) comes out, so that the sound that follows
// this session's in the same output loses nothing. 2 when it wrote a chunk, 0 when nothing is
// left, −1 on failure.
int DonusturucuyuBosalt(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                        int64_t* ASesMs) noexcept
{
    if (!ATampon || AKapasite <= 0 || !o->donusturucu || !swr_is_initialized(o->donusturucu) ||
        o->hiz.Etkin())
        return 0;
    const int Oda = AKapasite / (o->ses_kanal * 2);
    if (Oda <= 0)
        return 0;
    uint8_t* Cikis[1] = {ATampon};
    const int n = swr_convert(o->donusturucu, Cikis, Oda, nullptr, 0);
    if (n < 0) {
        HataYaz(o, "swr_convert", n);
        return -1;
    }
    if (n == 0)
        return 0;
    const int64_t Ms = o->sonraki_ses_ms;
    if (ASesBayt)
        *ASesBayt = n * o->ses_kanal * 2;
    if (ASesMs)
        *ASesMs = Ms;
    SonrakiSesMs(o, Ms, n);
    return 2;
}

// Hands out the oldest held picture, converted as pictures are now asked for.
int BekleyeniVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept
{
    const TKare k = std::move(o->bekleyen_kareler.front());
    o->bekleyen_kareler.pop_front();
    av_frame_move_ref(o->kare, k.get());
    o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
    const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
    av_frame_unref(o->kare);
    return d;
}

// A picture in o->kare stamped before the target of a seek: not converted; kept (a reference,
// no copy) in place of the one kept before.
void HedeftenOnceki(zlv_oturum* o) noexcept
{
    if (!o->son_atlanan)
        o->son_atlanan.reset(av_frame_alloc());
    if (o->son_atlanan) {
        av_frame_unref(o->son_atlanan.get());
        av_frame_move_ref(o->son_atlanan.get(), o->kare);
    } else {
        av_frame_unref(o->kare);
    }
}

// The first picture at or after the target has come: the skip ends.
void HedefeVarildi(zlv_oturum* o) noexcept
{
    o->resim_hedef_ms = -1;
    if (o->son_atlanan)
        av_frame_unref(o->son_atlanan.get());
    if (o->video_cozucu)
        o->video_cozucu->skip_frame = AVDISCARD_DEFAULT;
}

// The video decoder has no more pictures and none reached the target: the last one passed
// over goes out instead (0 when there was none, or no picture is asked for).
int SonAtlananiVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept
{
    const bool Var = o->son_atlanan && o->son_atlanan->buf[0];
    if (Var)
        av_frame_move_ref(o->kare, o->son_atlanan.get());
    HedefeVarildi(o);
    if (!Var)
        return 0;
    o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
    const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
    av_frame_unref(o->kare);
    return d;
}

// Whether the video packet AP shows a picture before the target of a seek (by its stamp, as
// MsCevir counts it); false without a stamp.
bool PaketHedeftenOnce(const zlv_oturum* o, const AVPacket* AP) noexcept
{
    if (o->resim_hedef_ms < 0 || AP->pts == AV_NOPTS_VALUE)
        return false;
    AVRational Taban = o->bicim->streams[AP->stream_index]->time_base;
    int64_t Zaman = AP->pts;
    if (o->baslangic != AV_NOPTS_VALUE) {
        int64_t Fark;
        if (!__builtin_sub_overflow(Zaman, av_rescale_q(o->baslangic, AV_TIME_BASE_Q, Taban),
                                    &Fark))
            Zaman = Fark;
    }
    return av_rescale_q(Zaman, Taban, AVRational{1, 1000}) < o->resim_hedef_ms;
}

int Oku(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, uint8_t* ASesTampon,
        int32_t ASesKapasite, int32_t* ASesBayt, int64_t* ASesMs) noexcept
{
    // A sound buffer that cannot hold one sample frame would take chunks of 0 bytes for ever
    // while the resampler piles up what does not fit.
    if (o->ses_cozucu && ASesTampon && ASesKapasite > 0 && ASesKapasite < o->ses_kanal * 2) {
        HataYaz(o, "ses tamponu bir ornek cercevesinden kucuk", 0);
        return -1;
    }
    const bool SesAlinir = ASesTampon && ASesKapasite > 0;
    for (;;) {
        if (BekleyenHazir(o, !SesAlinir)) {
            if (int d = BekleyeniVer(o, AGoruntu, AGoruntuMs); d != 0)
                return d;
            continue;
        }
        if (o->video_cozucu) {
            int r = avcodec_receive_frame(o->video_cozucu, o->kare);
            if (r == 0) {
                const int64_t Ms = MsCevir(o, o->kare, o->video_akis);
                if (o->resim_atla_ms >= 0) {
                    if (Ms >= 0 && Ms <= o->resim_atla_ms) {
                        av_frame_unref(o->kare);
                        continue;
                    }
                    o->resim_atla_ms = -1;
                }
                // The seek's picture goes out at once: the caller shows it as soon as it has it,
                // and holding it for the sound only kept the screen on the old place longer.
                bool AramaResmi = false;
                if (o->resim_hedef_ms >= 0) {
                    if (Ms >= 0 && Ms < o->resim_hedef_ms) {
                        HedeftenOnceki(o);
                        continue;
                    }
                    HedefeVarildi(o);
                    AramaResmi = true;
                }
                if (AGoruntu && !AramaResmi && KareBekletilir(o, Ms, SesAlinir)) {
                    TKare Tut(av_frame_alloc());
                    if (Tut) {
                        av_frame_move_ref(Tut.get(), o->kare);
                        o->bekleyen_kareler.push_back(std::move(Tut));
                        continue;
                    }
                }
                o->son_resim_ms = Ms;
                int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r == AVERROR_EOF && AGoruntu && o->gecmeli.Bosalt(o->kare)) {
                // The deinterlacer's last picture, held to look one ahead.
                o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
                const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r == AVERROR_EOF && o->resim_hedef_ms >= 0) {
                // The pictures ended before the target: the last one stands for it.
                if (int d = SonAtlananiVer(o, AGoruntu, AGoruntuMs); d != 0)
                    return d;
                continue;
            }
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
                HataYaz(o, "video receive", r);
                return -2;
            }
        }
        if (o->ses_cozucu) {
            if (o->hiz.Etkin() && ASesTampon && ASesKapasite > 0)
                if (int h = HizVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, false); h != 0)
                    return h;
            int Kalan = KalanSesVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs);
            if (Kalan != 0)
                return Kalan;
            int r = avcodec_receive_frame(o->ses_cozucu, o->kare);
            if (r == 0) {
                int d = SesDonustur(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, o->ses_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
                HataYaz(o, "ses receive", r);
                return -2;
            }
        }
        if (o->dosya_sonu) {
            if (o->video_cozucu && !o->video_bosaltildi) {
                avcodec_send_packet(o->video_cozucu, nullptr);
                o->video_bosaltildi = 1;
                continue;
            }
            if (o->ses_cozucu && !o->ses_bosaltildi) {
                avcodec_send_packet(o->ses_cozucu, nullptr);
                o->ses_bosaltildi = 1;
                continue;
            }
            // What the speed filter still holds comes out before the end.
            if (o->hiz.Etkin() && ASesTampon && ASesKapasite > 0) {
                if (!o->hiz.Bitti() && !o->hiz.Bitir()) {
                    HataYaz(o, "atempo", 0);
                    return -1;
                }
                if (int h = HizVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, true); h != 0)
                    return h;
            }
            if (o->ses_cozucu && ASesTampon && ASesKapasite > 0)
                if (int d = DonusturucuyuBosalt(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs);
                    d != 0)
                    return d;
            // No more sound comes: the held pictures go out, in order.
            if (BekleyenHazir(o, true)) {
                if (int d = BekleyeniVer(o, AGoruntu, AGoruntuMs); d != 0)
                    return d;
                continue;
            }
            return 0;
        }
        Bekle(o);
        if (int Okuma = av_read_frame(o->bicim, o->paket); Okuma < 0) {
            // Read errors end the input like its end does. A network that gave nothing for
            // too long is a failure, not an end: the caller must not take a stalled stream for
            // one that played out. Later reads then end the input.
            o->dosya_sonu = 1;
            if (ZamanAsimi(o, Okuma)) {
                AdimHatasi(o, "okuma", Okuma);
                return ZLV_HATA_DONUSUM;
            }
            continue;
        }
        if (o->altyazi && o->paket->stream_index == o->altyazi->SeciliAkis()) {
            o->altyazi->PaketCoz(o->paket);
            av_packet_unref(o->paket);
            continue;
        }
        AVCodecContext* Cozucu = nullptr;
        if (o->paket->stream_index == o->video_akis && o->video_cozucu)
            Cozucu = o->video_cozucu;
        else if (o->paket->stream_index == o->ses_akis && o->ses_cozucu)
            Cozucu = o->ses_cozucu;
        if (Cozucu && Cozucu == o->video_cozucu && o->anahtar_bekle) {
            if (!(o->paket->flags & AV_PKT_FLAG_KEY))
                Cozucu = nullptr;
            else
                o->anahtar_bekle = 0;
        }
        if (!Cozucu) {
            av_packet_unref(o->paket);
            continue;
        }
        if (Cozucu == o->video_cozucu)
            Cozucu->skip_frame =
                PaketHedeftenOnce(o, o->paket) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        int r = avcodec_send_packet(Cozucu, o->paket);
        av_packet_unref(o->paket);
        // After a seek a demuxer that cannot cut at frame starts (MPEG-PS) may hand over the
        // tail of a frame first; a decoder refusing that as invalid loses only that piece.
        int& Bekleyen = Cozucu == o->video_cozucu ? o->video_ara_sonrasi : o->ses_ara_sonrasi;
        if (r == AVERROR_INVALIDDATA && Bekleyen)
            continue;
        if (r >= 0)
            Bekleyen = 0;
        if (r < 0 && r != AVERROR(EAGAIN)) {
            HataYaz(o, "send_packet", r);
            return -3;
        }
    }
}

// Formats whose time stamps may jump (MPEG-TS, MPEG-PS). FFmpeg seeks in them by a search
// over packet stamps that does not look for key frames, so a stamp seek can land past the
// key frame before the target and lose everything up to the next one.
bool KonumlaAra(const zlv_oturum* o) noexcept
{
    const AVInputFormat* Bicim = o->bicim->iformat;
    return Bicim && (Bicim->flags & AVFMT_TS_DISCONT) && !(Bicim->flags & AVFMT_NO_BYTE_SEEK) &&
           std::strcmp(Bicim->name, "ogg") != 0 && o->bicim->pb;
}

// After a stamp seek: the first video key frame that follows, as its stamp (AV_TIME_BASE
// units) and byte position. False when none turns up within a bounded number of packets.
bool SonrakiAnahtar(zlv_oturum* o, int64_t* AZaman, int64_t* AKonum) noexcept
{
    for (int i = 0; i < 4096; ++i) {
        if (av_read_frame(o->bicim, o->paket) < 0)
            return false;
        AVPacket* p = o->paket;
        bool Anahtar = p->stream_index == o->video_akis && (p->flags & AV_PKT_FLAG_KEY);
        int64_t Zaman = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        if (Anahtar) {
            *AZaman = Zaman == AV_NOPTS_VALUE
                          ? AV_NOPTS_VALUE
                          : av_rescale_q(Zaman, o->bicim->streams[p->stream_index]->time_base,
                                         AV_TIME_BASE_Q);
            *AKonum = p->pos;
        }
        av_packet_unref(p);
        if (Anahtar)
            return true;
    }
    return false;
}

// Seek for the formats of KonumlaAra: stamp seeks further and further back until the key
// frame that follows lies at or before the target, then a byte seek onto that key frame. A key
// frame whose packet carries no position (MPEG-PS without B-frames has many) is reached by the
// same stamp seek again, with the pictures before it dropped (anahtar_bekle). The start of the
// file only when every key frame found lies after the target.
int KonumlaAraHedef(zlv_oturum* o, int64_t AHedef, int64_t ABaslangic) noexcept
{
    if (AHedef <= ABaslangic)
        return av_seek_frame(o->bicim, -1, 0, AVSEEK_FLAG_BYTE);
    if (!o->video_cozucu)
        return av_seek_frame(o->bicim, -1, AHedef, AVSEEK_FLAG_BACKWARD);
    bool AnahtarGoruldu = false;
    int64_t Geri = 0;
    for (int Deneme = 0; Deneme < 6; ++Deneme) {
        int r = av_seek_frame(o->bicim, -1, AHedef - Geri, AVSEEK_FLAG_BACKWARD);
        if (r < 0)
            return r;
        int64_t Zaman = AV_NOPTS_VALUE, Konum = -1;
        if (SonrakiAnahtar(o, &Zaman, &Konum)) {
            AnahtarGoruldu = true;
            if (Konum >= 0 && (Zaman == AV_NOPTS_VALUE || Zaman <= AHedef))
                return av_seek_frame(o->bicim, -1, Konum, AVSEEK_FLAG_BYTE);
            if (Konum < 0 && Zaman != AV_NOPTS_VALUE && Zaman <= AHedef) {
                r = av_seek_frame(o->bicim, -1, AHedef - Geri, AVSEEK_FLAG_BACKWARD);
                if (r >= 0)
                    o->anahtar_bekle = 1;
                return r;
            }
        }
        Geri = Geri ? Geri * 2 : AV_TIME_BASE;
        if (AHedef - Geri <= ABaslangic)
            break;
    }
    // Key frames only after the target: the start. None marked at all: a plain stamp seek.
    return AnahtarGoruldu ? av_seek_frame(o->bicim, -1, 0, AVSEEK_FLAG_BYTE)
                          : av_seek_frame(o->bicim, -1, AHedef, AVSEEK_FLAG_BACKWARD);
}

// Streams not in use are not read at all.
void IskartaAyarla(zlv_oturum* o) noexcept
{
    const int Altyazi = o->altyazi ? o->altyazi->SeciliAkis() : -1;
    for (unsigned i = 0; i < o->bicim->nb_streams; ++i) {
        const int a = int(i);
        const bool Kullanilan = a == o->video_akis || a == o->ses_akis || a == Altyazi;
        o->bicim->streams[i]->discard = Kullanilan ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

// AVarilan, when given, receives the target as it was clamped (ms on the stamps' time line).
int Ara(zlv_oturum* o, int64_t AHedefMs, int64_t* AVarilan = nullptr) noexcept
{
    // Neither stream in use (a cover only): there is nothing to position.
    if (!o->video_cozucu && !o->ses_cozucu)
        return 0;
    int64_t Baslangic = o->baslangic != AV_NOPTS_VALUE ? o->baslangic : 0;
    // Saturated, so that no target overflows the microsecond arithmetic.
    constexpr int64_t Ust = std::numeric_limits<int64_t>::max() / 2000;
    int64_t HedefMs = std::clamp<int64_t>(AHedefMs, 0, Ust);
    // Past the end is the end: the last key frame, not wherever a search beyond the data
    // gives up.
    if (o->bicim->duration > 0 && o->bicim->duration != AV_NOPTS_VALUE)
        HedefMs = std::min(HedefMs, o->bicim->duration / 1000);
    int64_t Hedef = std::clamp<int64_t>(Baslangic, -Ust * 1000, Ust * 1000) + HedefMs * 1000;
    Bekle(o);
    o->anahtar_bekle = 0;
    int r = KonumlaAra(o) ? KonumlaAraHedef(o, Hedef, Baslangic)
                          : av_seek_frame(o->bicim, -1, Hedef, AVSEEK_FLAG_BACKWARD);
    if (r < 0) {
        AdimHatasi(o, "seek", r);
        return -1;
    }
    if (o->video_cozucu)
        avcodec_flush_buffers(o->video_cozucu);
    if (o->ses_cozucu)
        avcodec_flush_buffers(o->ses_cozucu);
    // Sound of the old position still waiting in the resampler is dropped; the object stays.
    if (o->donusturucu && swr_is_initialized(o->donusturucu) && swr_init(o->donusturucu) < 0)
        DonusturucuBirak(o);
    o->bekleyen_kareler.clear();
    o->sonraki_ses_ms = -1;
    o->ses_atla_ms = -1;
    o->resim_atla_ms = -1;
    HedefeVarildi(o);
    if (AVarilan)
        *AVarilan = HedefMs;
    o->hiz.Sifirla();
    if (o->altyazi)
        o->altyazi->AramaOldu();
    o->video_ara_sonrasi = 1;
    o->ses_ara_sonrasi = 1;
    o->dosya_sonu = 0;
    o->video_bosaltildi = 0;
    o->ses_bosaltildi = 0;
    return 0;
}

// Clockwise turn, in steps of 90 degrees, that the stream's display matrix asks for; 0 without
// one or for other angles (a mirrored matrix is shown unmirrored, as FFmpeg's own tools do).
int DonmeAcisi(const AVStream* AAkis) noexcept
{
    std::size_t Boyut = 0;
    const uint8_t* Matris = av_stream_get_side_data(AAkis, AV_PKT_DATA_DISPLAYMATRIX, &Boyut);
    if (!Matris || Boyut < 9 * sizeof(int32_t))
        return 0;
    int32_t m[9];
    std::memcpy(m, Matris, sizeof m);
    // av_display_rotation_get gives the counter-clockwise angle.
    const double Aci = -av_display_rotation_get(m);
    if (!std::isfinite(Aci))
        return 0;
    const double Ceyrek = std::round(Aci / 90.0);
    if (std::fabs(Aci - Ceyrek * 90.0) > 1.0)
        return 0;
    const int Donme = static_cast<int>(std::fmod(std::fmod(Ceyrek, 4.0) + 4.0, 4.0)) * 90;
    return Donme;
}

// The size the picture is meant to be seen at, into kaynak_w/kaynak_h: the coded width
// stretched by the sample aspect ratio (a ratio beyond 1:4..4:1 or a result beyond FFmpeg's
// largest picture is taken for damage and ignored), then width and height swapped when the
// display matrix turns the picture by 90 or 270 degrees.
void GorunenBoyut(zlv_oturum* o) noexcept
{
    AVStream* Akis = o->bicim->streams[o->video_akis];
    const int w = o->video_cozucu->width;
    const int h = o->video_cozucu->height;
    int Genislik = w;
    const AVRational Oran = av_guess_sample_aspect_ratio(o->bicim, Akis, nullptr);
    if (Oran.num > 0 && Oran.den > 0 && Oran.num <= 4 * int64_t(Oran.den) &&
        Oran.den <= 4 * int64_t(Oran.num)) {
        const int64_t Yeni = av_rescale(w, Oran.num, Oran.den);
        if (Yeni >= 1 && Yeni <= 16384)
            Genislik = static_cast<int>(Yeni);
    }
    o->donme = DonmeAcisi(Akis);
    const bool Yan = o->donme == 90 || o->donme == 270;
    o->kaynak_w = Yan ? h : Genislik;
    o->kaynak_h = Yan ? Genislik : h;
}

zlv_oturum* Ac(const char16_t* AYol, char* AHataMetni, int32_t AHataBoyutu,
               int32_t (*AIptal)(void*) = nullptr, void* AIptalVerisi = nullptr) noexcept
{
    TOturum o(new (std::nothrow) zlv_oturum);
    if (!o)
        return nullptr;
    o->iptal_verisi = AIptalVerisi;
    o->iptal.store(AIptal, std::memory_order_release);
    auto Basarisiz = [&]() -> zlv_oturum* {
        if (Iptal(o.get()))
            HataYaz(o.get(), IptalMetni, 0);
        if (AHataMetni && AHataBoyutu > 0) {
            std::size_t n = std::min<std::size_t>(std::strlen(o->hata), AHataBoyutu - 1);
            std::memcpy(AHataMetni, o->hata, n);
            AHataMetni[n] = 0;
            AHataMetni[AHataBoyutu - 1] = 0;
        }
        return nullptr;
    };

    // "file:" keeps a colon inside a local name from being read as a protocol; addresses
    // with "://" go to FFmpeg's protocols as they are.
    constexpr char Onek[] = "file:";
    char Url[sizeof Onek - 1 + YolSiniri];
    char* Yol = Url + sizeof Onek - 1;
    if (!AYol) {
        HataYaz(o.get(), "yol yok", 0);
        return Basarisiz();
    }
    if (!Utf8Yap(AYol, Yol, YolSiniri)) {
        HataYaz(o.get(), "yol cevrilemedi (gecersiz UTF-16 ya da 2048 bayttan uzun)", 0);
        return Basarisiz();
    }
    const char* Acilacak = Yol;
    if (!std::strstr(Yol, "://")) {
        std::memcpy(Url, Onek, sizeof Onek - 1);
        Acilacak = Url;
    }

    // A "file:" address names a local file as it stands (FFmpeg's file protocol takes the
    // rest as the path).
    const bool Yerel = Acilacak == Url || std::strncmp(Yol, "file:", 5) == 0;
    if (Yerel) {
        // Only regular files (or links to one): opening a FIFO or a device would wait for a
        // writer, or read without end.
        const char* YerelYol = Acilacak == Url ? Yol : Yol + 5;
        struct stat Durum {};
        if (stat(YerelYol, &Durum) == 0 && !S_ISREG(Durum.st_mode)) {
            if (S_ISDIR(Durum.st_mode))
                HataYaz(o.get(), "dosya acilamadi", AVERROR(EISDIR));
            else
                HataYaz(o.get(),
                        "dosya acilamadi: normal bir dosya degil (FIFO, aygit ya da soket)", 0);
            return Basarisiz();
        }
    } else {
        o->ag = 1;
    }

    o->bicim = avformat_alloc_context();
    if (!o->bicim) {
        HataYaz(o.get(), "bellek", 0);
        return Basarisiz();
    }
    o->bicim->interrupt_callback = AVIOInterruptCB{Kesme, o.get()};
    AVDictionary* Secenekler = nullptr;
    if (o->ag) {
        av_dict_set_int(&Secenekler, "rw_timeout", AgSiniriMs * 1000, 0);
        // Internet radio: the server interleaves the stream's titles (see zlv_akis_basligi).
        av_dict_set(&Secenekler, "icy", "1", 0);
    }
    Bekle(o.get());
    // On failure avformat_open_input frees the context and sets the pointer to null.
    int r = avformat_open_input(&o->bicim, Acilacak, nullptr, &Secenekler);
    av_dict_free(&Secenekler);
    if (r < 0) {
        AdimHatasi(o.get(), "dosya acilamadi", r);
        return Basarisiz();
    }
    Bekle(o.get());
    r = avformat_find_stream_info(o->bicim, nullptr);
    if (r < 0 || (o->zaman_asimi && o->ag)) {
        AdimHatasi(o.get(), "akis bilgisi", r);
        return Basarisiz();
    }
    // Only a late start is taken off: an early (negative) one comes from codec delay, whose
    // samples the decoder drops, so what is shown already starts at 0.
    if (o->bicim->start_time != AV_NOPTS_VALUE && o->bicim->start_time > 0)
        o->baslangic = o->bicim->start_time;
    o->video_akis = av_find_best_stream(o->bicim, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    o->ses_akis = av_find_best_stream(o->bicim, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (o->video_akis < 0)
        o->video_akis = -1;
    if (o->ses_akis < 0)
        o->ses_akis = -1;
    if (o->video_akis < 0 && o->ses_akis < 0) {
        HataYaz(o.get(), "ne video ne ses akisi var", 0);
        return Basarisiz();
    }
    if (o->video_akis >= 0) {
        if (o->bicim->streams[o->video_akis]->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            o->video_akis = -1;
        } else {
            if (!CozucuAc(o.get(), o->video_akis, &o->video_cozucu))
                return Basarisiz();
            if (o->video_cozucu->width <= 0 || o->video_cozucu->height <= 0) {
                HataYaz(o.get(), "video boyutu yok", 0);
                return Basarisiz();
            }
            GorunenBoyut(o.get());
            o->hedef_w = o->kaynak_w;
            o->hedef_h = o->kaynak_h;
        }
    }
    if (o->ses_akis >= 0) {
        if (!CozucuAc(o.get(), o->ses_akis, &o->ses_cozucu))
            return Basarisiz();
        o->ses_hz = o->ses_cozucu->sample_rate;
        o->ses_kanal = o->ses_cozucu->ch_layout.nb_channels > 1 ? 2 : 1;
    }
    o->kare = av_frame_alloc();
    o->paket = av_packet_alloc();
    if (!o->kare || !o->paket) {
        HataYaz(o.get(), "bellek", 0);
        return Basarisiz();
    }
    // Subtitles: the file's streams and the subtitle files beside a local video. A failure
    // here only leaves subtitles out.
    try {
        o->altyazi = std::make_unique<TAltyazilar>();
        o->altyazi->AkislariTani(o->bicim, o->baslangic, o->kaynak_w, o->kaynak_h);
        // Files beside it only for video (a music folder is not searched at every track).
        if (Yerel && o->video_cozucu)
            o->altyazi->KomsuDosyalariBul(Acilacak == Url ? Yol : Yol + 5);
        std::string Neden;
        o->altyazi->Sec(o->altyazi->IlkSecim(), Neden);
        o->altyazi->Baslat(Yerel ? Acilacak : nullptr, o->bicim->iformat);
    } catch (...) {
        o->altyazi.reset();
    }
    IskartaAyarla(o.get());
    return o.release();
}

// Copies AKaynak into the caller's text buffer (at most ABoyut − 1 bytes, terminated), cut
// before a UTF-8 sequence that does not fit whole.
void MetinKopyala(const char* AKaynak, char* AHedef, std::size_t ABoyut) noexcept
{
    if (!AHedef || ABoyut == 0)
        return;
    const std::size_t Uzunluk = std::strlen(AKaynak);
    std::size_t n = std::min(Uzunluk, ABoyut - 1);
    if (n < Uzunluk)
        while (n > 0 && (static_cast<unsigned char>(AKaynak[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(AHedef, AKaynak, n);
    AHedef[n] = 0;
}

// The export numbering of streams: the file's own, then the subtitle files. The subtitle
// track of index AIndeks (−1 when it is none), and the index of track AIz.
int AltyaziIzi(const zlv_oturum* o, int32_t AIndeks) noexcept
{
    if (!o->altyazi || AIndeks < 0)
        return -1;
    const int32_t Akislar = int32_t(o->bicim->nb_streams);
    if (AIndeks < Akislar)
        return o->altyazi->AkisIzi(AIndeks);
    int32_t Dosya = AIndeks - Akislar;
    for (int i = 0; i < o->altyazi->IzSayisi(); ++i)
        if (o->altyazi->Iz(i).Akis < 0 && Dosya-- == 0)
            return i;
    return -1;
}

int32_t IzIndeksi(const zlv_oturum* o, int AIz) noexcept
{
    if (AIz < 0)
        return -1;
    const TAltyaziIzi& Iz = o->altyazi->Iz(AIz);
    if (Iz.Akis >= 0)
        return Iz.Akis;
    int32_t Sira = int32_t(o->bicim->nb_streams);
    for (int i = 0; i < AIz; ++i)
        if (o->altyazi->Iz(i).Akis < 0)
            ++Sira;
    return Sira;
}

int32_t DosyaIzSayisi(const zlv_oturum* o) noexcept
{
    int32_t n = 0;
    if (o->altyazi)
        for (int i = 0; i < o->altyazi->IzSayisi(); ++i)
            n += o->altyazi->Iz(i).Akis < 0;
    return n;
}

int32_t AkisBilgisi(zlv_oturum* o, int32_t AIndeks, zlv_akis* ABilgi)
{
    if (AIndeks < 0 || AIndeks >= int32_t(o->bicim->nb_streams) + DosyaIzSayisi(o) || !ABilgi)
        return -1;
    zlv_akis b{};
    const int Iz = AltyaziIzi(o, AIndeks);
    if (AIndeks < int32_t(o->bicim->nb_streams)) {
        const AVStream* a = o->bicim->streams[AIndeks];
        const AVCodecParameters* p = a->codecpar;
        b.varsayilan = (a->disposition & AV_DISPOSITION_DEFAULT) ? 1 : 0;
        b.zorunlu = (a->disposition & AV_DISPOSITION_FORCED) ? 1 : 0;
        MetinKopyala(avcodec_get_name(p->codec_id), b.kodek, sizeof b.kodek);
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "language", nullptr, 0))
            MetinKopyala(d->value, b.dil, sizeof b.dil);
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "title", nullptr, 0))
            MetinKopyala(d->value, b.baslik, sizeof b.baslik);
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !(a->disposition & AV_DISPOSITION_ATTACHED_PIC))
            b.tur = ZLV_TUR_VIDEO;
        else if (p->codec_type == AVMEDIA_TYPE_AUDIO)
            b.tur = ZLV_TUR_SES;
        else if (Iz >= 0)
            b.tur = ZLV_TUR_ALTYAZI;
        else
            b.tur = ZLV_TUR_DIGER;
        b.secili = (AIndeks == o->video_akis && o->video_cozucu) ||
                           (AIndeks == o->ses_akis && o->ses_cozucu)
                       ? 1
                       : 0;
    }
    if (Iz >= 0) {
        const TAltyaziIzi& t = o->altyazi->Iz(Iz);
        b.tur = ZLV_TUR_ALTYAZI;
        b.metin = t.Metin ? 1 : 0;
        b.dosya = t.Akis < 0 ? 1 : 0;
        b.olay_sayisi = o->altyazi->OlaySayisi(Iz);
        b.secili = o->altyazi->Secili() == Iz ? 1 : 0;
        if (t.Akis < 0) {
            b.varsayilan = b.zorunlu = 0;
            MetinKopyala(t.Kodek.c_str(), b.kodek, sizeof b.kodek);
            MetinKopyala(t.Dil.c_str(), b.dil, sizeof b.dil);
            MetinKopyala(t.Baslik.c_str(), b.baslik, sizeof b.baslik);
        }
    }
    *ABilgi = b;
    return 0;
}

int32_t SesSec(zlv_oturum* o, int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= int32_t(o->bicim->nb_streams) ||
        o->bicim->streams[AIndeks]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
        HataYaz(o, "ses akisi degil", 0);
        return -1;
    }
    if (!o->ses_cozucu) {
        HataYaz(o, "oturumda kullanilan ses yok", 0);
        return -1;
    }
    if (AIndeks == o->ses_akis)
        return 0;
    AVCodecContext* Yeni = nullptr;
    if (!CozucuAc(o, AIndeks, &Yeni))
        return -1;
    // Where the new language takes over: right after the last sound handed out, else after
    // the last picture.
    const int64_t Yer = o->sonraki_ses_ms >= 0 ? o->sonraki_ses_ms
                        : o->son_resim_ms >= 0 ? o->son_resim_ms
                                               : 0;
    const int64_t SonResim = o->son_resim_ms;
    avcodec_free_context(&o->ses_cozucu);
    o->ses_cozucu = Yeni;
    o->ses_akis = AIndeks;
    DonusturucuBirak(o);
    IskartaAyarla(o);
    if (Ara(o, Yer) != 0)
        return -1;
    o->ses_atla_ms = Yer;
    o->resim_atla_ms = o->video_cozucu ? SonResim : -1;
    return 0;
}

int32_t AltyaziSec(zlv_oturum* o, int32_t AIndeks)
{
    if (!o->altyazi) {
        HataYaz(o, "altyazi yok", 0);
        return -1;
    }
    const int Iz = AltyaziIzi(o, AIndeks);
    if (AIndeks != -1 && Iz < 0) {
        HataYaz(o, "altyazi akisi degil", 0);
        return -1;
    }
    std::string Neden;
    if (!o->altyazi->Sec(Iz, Neden)) {
        HataYaz(o, Neden.c_str(), 0);
        return -1;
    }
    IskartaAyarla(o);
    return 0;
}

int32_t AltyaziDosyasiAc(zlv_oturum* o, const char16_t* AYol)
{
    if (!o->altyazi) {
        HataYaz(o, "altyazi yok", 0);
        return -1;
    }
    char Yol[YolSiniri];
    if (!AYol || !Utf8Yap(AYol, Yol, sizeof Yol)) {
        HataYaz(o, "yol cevrilemedi (gecersiz UTF-16 ya da 2048 bayttan uzun)", 0);
        return -1;
    }
    std::string Neden;
    const int Iz = o->altyazi->DosyaEkle(Yol, DosyaAdindanDil(Yol), Neden);
    if (Iz < 0) {
        HataYaz(o, Neden.c_str(), 0);
        return -1;
    }
    return IzIndeksi(o, Iz);
}

int32_t AltyaziOlayi(zlv_oturum* o, int32_t AIndeks, int32_t ASira, int64_t* ABas, int64_t* ABit,
                     char* AMetin, int32_t ABoyut)
{
    const int Iz = AltyaziIzi(o, AIndeks);
    if (Iz < 0 || ASira < 0)
        return -1;
    TMetinOlayi e;
    if (!o->altyazi->Olay(Iz, ASira, e))
        return -1;
    if (ABas)
        *ABas = e.BasMs;
    if (ABit)
        *ABit = e.BitMs;
    if (ABoyut > 0)
        MetinKopyala(e.Ass.c_str(), AMetin, std::size_t(ABoyut));
    return 0;
}

int32_t BolumBilgisi(zlv_oturum* o, int32_t ASira, int64_t* ABas, int64_t* ABit, char* ABaslik,
                     int32_t ABoyut)
{
    if (ASira < 0 || unsigned(ASira) >= o->bicim->nb_chapters)
        return -1;
    const AVChapter* b = o->bicim->chapters[ASira];
    const int64_t Baslangic = o->baslangic != AV_NOPTS_VALUE ? o->baslangic / 1000 : 0;
    // A chapter from before the time line's start starts at its start.
    const int64_t Bas =
        std::max<int64_t>(0, av_rescale_q(b->start, b->time_base, AVRational{1, 1000}) - Baslangic);
    const int64_t Bit =
        std::max(Bas, av_rescale_q(b->end, b->time_base, AVRational{1, 1000}) - Baslangic);
    if (ABas)
        *ABas = Bas;
    if (ABit)
        *ABit = Bit;
    if (ABoyut > 0) {
        const AVDictionaryEntry* d = av_dict_get(b->metadata, "title", nullptr, 0);
        MetinKopyala(d ? d->value : "", ABaslik, std::size_t(ABoyut));
    }
    return 0;
}

// The equaliser over a chunk zlv_oku wrote: ABayt bytes of the session's output format. A
// filter that fails switches the equaliser off (the reason in zlv_hata); the sound goes on.
void EsitleyicidenGecir(zlv_oturum* o, uint8_t* ATampon, int32_t ABayt) noexcept
{
    if (!ATampon || ABayt <= 0 || o->ses_kanal <= 0 ||
        o->esitleyici.Isle(ATampon, ABayt / (o->ses_kanal * 2), o->ses_kanal, o->ses_hz))
        return;
    o->esitleyici.Kapat();
    HataYaz(o, "esitleyici kapatildi: suzgec calismadi", 0);
}

} // namespace

// The exports. The internals above use no C++ facility that throws; the handlers below
// make sure that nothing could ever unwind into a C caller.
extern "C" {

ZLV_DISA zlv_oturum* zlv_ac(const char16_t* yol, char* hata_metni, int32_t hata_boyutu)
{
    try {
        return Ac(yol, hata_metni, hata_boyutu);
    } catch (...) {
        return nullptr;
    }
}

ZLV_DISA zlv_oturum* zlv_ac_kesilir(const char16_t* yol, char* hata_metni, int32_t hata_boyutu,
                                    int32_t (*iptal)(void*), void* iptal_verisi)
{
    try {
        zlv_oturum* o = Ac(yol, hata_metni, hata_boyutu, iptal, iptal_verisi);
        // The caller's data may go from now on: the session's later waits do not ask it.
        if (o)
            o->iptal.store(nullptr, std::memory_order_release);
        return o;
    } catch (...) {
        return nullptr;
    }
}

ZLV_DISA int32_t zlv_bilgi(zlv_oturum* oturum, int32_t* video_var, int32_t* genislik,
                           int32_t* yukseklik, int32_t* ses_var, int32_t* ornek_hizi,
                           int32_t* kanal, int64_t* sure_ms)
{
    if (!oturum)
        return -1;
    bool Video = oturum->video_cozucu != nullptr;
    bool Ses = oturum->ses_cozucu != nullptr;
    if (video_var)
        *video_var = Video ? 1 : 0;
    if (genislik)
        *genislik = Video ? oturum->kaynak_w : 0;
    if (yukseklik)
        *yukseklik = Video ? oturum->kaynak_h : 0;
    if (ses_var)
        *ses_var = Ses ? 1 : 0;
    if (ornek_hizi)
        *ornek_hizi = Ses ? oturum->ses_hz : 0;
    if (kanal)
        *kanal = Ses ? oturum->ses_kanal : 0;
    if (sure_ms) {
        int64_t Sure = oturum->bicim->duration;
        *sure_ms = Sure != AV_NOPTS_VALUE && Sure > 0 ? Sure / 1000 : 0;
    }
    return 0;
}

ZLV_DISA int32_t zlv_oku(zlv_oturum* oturum, uint8_t* goruntu, int64_t* goruntu_ms,
                         uint8_t* ses_tampon, int32_t ses_kapasite, int32_t* ses_bayt,
                         int64_t* ses_ms)
{
    if (!oturum)
        return -1;
    try {
        const int32_t r =
            Oku(oturum, goruntu, goruntu_ms, ses_tampon, ses_kapasite, ses_bayt, ses_ms);
        if (r == ZLV_SES && ses_bayt)
            EsitleyicidenGecir(oturum, ses_tampon, *ses_bayt);
        return r;
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_ara(zlv_oturum* oturum, int64_t hedef_ms)
{
    if (!oturum)
        return -1;
    try {
        // Exact: no picture before the target is converted or handed out.
        int64_t Hedef = 0;
        if (Ara(oturum, hedef_ms, &Hedef) != 0)
            return -1;
        if (oturum->video_cozucu)
            oturum->resim_hedef_ms = Hedef;
        oturum->gecmeli.Sifirla();
        return 0;
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_hedef_boyut(zlv_oturum* oturum, int32_t genislik, int32_t yukseklik)
{
    if (!oturum || genislik < 1 || yukseklik < 1)
        return -1;
    int32_t w = std::min(genislik, oturum->kaynak_w);
    int32_t h = std::min(yukseklik, oturum->kaynak_h);
    if (w == oturum->hedef_w && h == oturum->hedef_h)
        return 0;
    oturum->hedef_w = w;
    oturum->hedef_h = h;
    sws_freeContext(oturum->olcekleyici);
    oturum->olcekleyici = nullptr;
    return 1;
}

ZLV_DISA void zlv_cikti_boyut(zlv_oturum* oturum, int32_t* genislik, int32_t* yukseklik)
{
    if (!oturum)
        return;
    if (genislik)
        *genislik = oturum->hedef_w;
    if (yukseklik)
        *yukseklik = oturum->hedef_h;
}

ZLV_DISA const char* zlv_hata(zlv_oturum* oturum)
{
    return oturum ? oturum->hata : BosMetin;
}

ZLV_DISA void zlv_kapat(zlv_oturum* oturum)
{
    if (!oturum)
        return;
    // Whatever closing would still wait for on the network is cut short.
    oturum->kapaniyor = 1;
    // The subtitles' own threads end before anything of the session goes.
    if (oturum->altyazi)
        oturum->altyazi->Durdur();
    if (oturum->olcekleyici)
        sws_freeContext(oturum->olcekleyici);
    av_freep(&oturum->ara_tampon);
    if (oturum->donusturucu)
        swr_free(&oturum->donusturucu);
    av_channel_layout_uninit(&oturum->donustur_duzen);
    if (oturum->kare)
        av_frame_free(&oturum->kare);
    if (oturum->paket)
        av_packet_free(&oturum->paket);
    if (oturum->video_cozucu)
        avcodec_free_context(&oturum->video_cozucu);
    if (oturum->ses_cozucu)
        avcodec_free_context(&oturum->ses_cozucu);
    if (oturum->bicim)
        avformat_close_input(&oturum->bicim);
    delete oturum;
}

ZLV_DISA const char* zlv_surum(void)
{
    std::snprintf(SurumMetni, 127, "zelvaro_ff 0.1+KV745 / ffmpeg %s", av_version_info());
    return SurumMetni;
}

ZLV_DISA int32_t zlv_akis_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    return int32_t(oturum->bicim->nb_streams) + DosyaIzSayisi(oturum);
}

ZLV_DISA int32_t zlv_akis_bilgisi(zlv_oturum* oturum, int32_t indeks, zlv_akis* bilgi)
{
    if (!oturum)
        return -1;
    try {
        return AkisBilgisi(oturum, indeks, bilgi);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_secili_akislar(zlv_oturum* oturum, int32_t* video, int32_t* ses,
                                    int32_t* altyazi)
{
    if (!oturum)
        return -1;
    if (video)
        *video = oturum->video_cozucu ? oturum->video_akis : -1;
    if (ses)
        *ses = oturum->ses_cozucu ? oturum->ses_akis : -1;
    if (altyazi)
        *altyazi = oturum->altyazi ? IzIndeksi(oturum, oturum->altyazi->Secili()) : -1;
    return 0;
}

ZLV_DISA int32_t zlv_ses_sec(zlv_oturum* oturum, int32_t indeks)
{
    if (!oturum)
        return -1;
    try {
        return SesSec(oturum, indeks);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_sec(zlv_oturum* oturum, int32_t indeks)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziSec(oturum, indeks);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_dosyasi_ac(zlv_oturum* oturum, const char16_t* yol)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziDosyasiAc(oturum, yol);
    } catch (...) {
        HataYaz(oturum, "altyazi dosyasi okunamadi", 0);
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_olayi(zlv_oturum* oturum, int32_t indeks, int32_t sira,
                                   int64_t* bas_ms, int64_t* bit_ms, char* metin, int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziOlayi(oturum, indeks, sira, bas_ms, bit_ms, metin, boyut);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_ciz(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                 int32_t yukseklik, uint8_t* bgra, int32_t adim, int32_t* degisti,
                                 int32_t* kirli)
{
    if (!oturum || !bgra || !degisti || !kirli || genislik < 1 || yukseklik < 1 ||
        genislik > 16384 || yukseklik > 16384 || adim < genislik * 4)
        return -1;
    try {
        if (!oturum->altyazi) {
            // Nothing ever drawn: the overlay holds what the caller put there.
            return -1;
        }
        return oturum->altyazi->Ciz(ms, genislik, yukseklik, bgra, adim, degisti, kirli);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_ciz_sinirli(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                         int32_t yukseklik, uint8_t* bgra, int32_t adim,
                                         int32_t* degisti, int32_t* kirli, int32_t sure_ms)
{
    if (!oturum || !bgra || !degisti || !kirli || genislik < 1 || yukseklik < 1 ||
        genislik > 16384 || yukseklik > 16384 || adim < genislik * 4 || sure_ms < 0)
        return -1;
    try {
        if (!oturum->altyazi)
            return -1;
        return oturum->altyazi->Ciz(ms, genislik, yukseklik, bgra, adim, degisti, kirli, sure_ms);
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_atlanan(zlv_oturum* oturum, int32_t sira, int32_t* neden, char* ad,
                                     int32_t boyut)
{
    if (!oturum || sira < 0)
        return -1;
    try {
        if (!oturum->altyazi)
            return -1;
        const std::vector<TAtlanan> Atlanan = oturum->altyazi->Atlananlar();
        if (std::size_t(sira) >= Atlanan.size())
            return -1;
        const TAtlanan& a = Atlanan[std::size_t(sira)];
        if (neden)
            *neden = int32_t(a.Neden);
        if (boyut > 0)
            MetinKopyala(a.Ad.c_str(), ad, std::size_t(boyut));
        return 0;
    } catch (...) {
        return -1;
    }
}

ZLV_DISA int32_t zlv_altyazi_boyut(zlv_oturum* oturum, int32_t yuzde)
{
    if (!oturum || yuzde < 25 || yuzde > 400)
        return -1;
    if (oturum->altyazi)
        oturum->altyazi->BoyutAyarla(yuzde);
    return 0;
}

ZLV_DISA int32_t zlv_altyazi_gecikme(zlv_oturum* oturum, int64_t ms)
{
    if (!oturum)
        return -1;
    if (oturum->altyazi)
        oturum->altyazi->GecikmeAyarla(ms);
    return 0;
}

ZLV_DISA int32_t zlv_gecmeli(zlv_oturum* oturum, int32_t kip)
{
    if (!oturum || kip < TGecmeliDuzeltici::gkKapali || kip > TGecmeliDuzeltici::gkAcik)
        return -1;
    oturum->gecmeli.KipAyarla(static_cast<TGecmeliDuzeltici::TKip>(kip));
    return 0;
}

ZLV_DISA int64_t zlv_gecmeli_sayisi(zlv_oturum* oturum)
{
    return oturum ? oturum->gecmeli.Sayi() : -1;
}

ZLV_DISA int32_t zlv_ses_gecikmesi(zlv_oturum* oturum, int64_t ms)
{
    if (!oturum)
        return -1;
    oturum->ses_gecikme_ms = ms;
    return 0;
}

ZLV_DISA int32_t zlv_ses_bicimi(zlv_oturum* oturum, int32_t ornek_hizi, int32_t kanal)
{
    if (!oturum || !oturum->ses_cozucu || oturum->ses_hz <= 0 || ornek_hizi < 8000 ||
        ornek_hizi > 384000 || (kanal != 1 && kanal != 2))
        return -1;
    if (ornek_hizi == oturum->ses_hz && kanal == oturum->ses_kanal)
        return 0;
    // The resampler is made again for the new output at the next frame.
    DonusturucuBirak(oturum);
    oturum->ses_hz = ornek_hizi;
    oturum->ses_kanal = kanal;
    oturum->sonraki_ses_ms = -1;
    oturum->hiz.Sifirla();
    return 0;
}

ZLV_DISA int32_t zlv_hiz(zlv_oturum* oturum, double hiz)
{
    if (!oturum || !(hiz >= 0.5 && hiz <= 2.0))
        return -1;
    oturum->hiz.Ayarla(hiz);
    return 0;
}

ZLV_DISA int32_t zlv_esitleyici(zlv_oturum* oturum, const float* kazanc_db, int32_t sayi)
{
    if (!oturum || !(sayi == 0 || (sayi == TEsitleyici::BantSayisi + 1 && kazanc_db)))
        return -1;
    TEsitleyici::TKazanclar K{};
    for (int32_t i = 0; i < sayi; ++i) {
        if (!(std::fabs(kazanc_db[i]) <= TEsitleyici::EnBuyukDb))
            return -1;
        K[std::size_t(i)] = kazanc_db[i];
    }
    const bool Duz = std::all_of(K.begin(), K.end(), [](float d) { return d == 0.0f; });
    if (!Duz && !TEsitleyici::Kurulabilir()) {
        HataYaz(oturum, "esitleyici: libavfilter yuklenemedi", 0);
        return -1;
    }
    oturum->esitleyici.Ayarla(K);
    return 0;
}

ZLV_DISA int32_t zlv_esitleyici_devral(zlv_oturum* oturum, zlv_oturum* onceki)
{
    if (!oturum || !onceki || oturum == onceki)
        return -1;
    oturum->esitleyici.Devral(onceki->esitleyici);
    return 0;
}

ZLV_DISA int32_t zlv_akis_basligi(zlv_oturum* oturum, char* baslik, int32_t boyut)
{
    if (!oturum || !baslik || boyut < 1)
        return -1;
    try {
        MetinKopyala(IcyBasligi(oturum->bicim).c_str(), baslik, std::size_t(boyut));
    } catch (...) {
        baslik[0] = 0;
    }
    return int32_t(std::strlen(baslik));
}

ZLV_DISA int64_t zlv_donusum_sayisi(zlv_oturum* oturum)
{
    return oturum ? oturum->donusum_sayisi : -1;
}

ZLV_DISA int32_t zlv_bolum_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    return int32_t(std::min<unsigned>(oturum->bicim->nb_chapters, INT32_MAX));
}

ZLV_DISA int32_t zlv_bolum_bilgisi(zlv_oturum* oturum, int32_t sira, int64_t* bas_ms,
                                   int64_t* bit_ms, char* baslik, int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return BolumBilgisi(oturum, sira, bas_ms, bit_ms, baslik, boyut);
    } catch (...) {
        return -1;
    }
}

} // extern "C"
