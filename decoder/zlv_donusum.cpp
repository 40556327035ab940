// Conversion of decoded frames: pictures to BGRA of the target size, upright; sound through
// the resampler, the speed filter and the equaliser.
#include "zlv_oturum.h"

namespace zlv_ic {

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

// Sound the speed filter gives out: a whole buffer, or at the end whatever is left. 2 when it
// wrote a chunk, 0 when there was not enough.
int HizVer(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt, int64_t* ASesMs,
           bool ASon)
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
                int64_t* ASesMs, int AAkis)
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
                int64_t* ASesMs)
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
                        int64_t* ASesMs)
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

// The equaliser over a chunk zlv_oku wrote: ABayt bytes of the session's output format. A
// filter that fails switches the equaliser off (the reason in zlv_hata); the sound goes on.
void EsitleyicidenGecir(zlv_oturum* o, uint8_t* ATampon, int32_t ABayt)
{
    if (!ATampon || ABayt <= 0 || o->ses_kanal <= 0 ||
        o->esitleyici.Isle(ATampon, ABayt / (o->ses_kanal * 2), o->ses_kanal, o->ses_hz))
        return;
    o->esitleyici.Kapat();
    HataYaz(o, "esitleyici kapatildi: suzgec calismadi", 0);
}

} // namespace zlv_ic

namespace zlv_ic {

int32_t HedefBoyut(zlv_oturum* o, int32_t AGenislik, int32_t AYukseklik) noexcept
{
    if (AGenislik < 1 || AYukseklik < 1)
        return -1;
    const int32_t w = std::min(AGenislik, o->kaynak_w);
    const int32_t h = std::min(AYukseklik, o->kaynak_h);
    if (w == o->hedef_w && h == o->hedef_h)
        return 0;
    o->hedef_w = w;
    o->hedef_h = h;
    sws_freeContext(o->olcekleyici);
    o->olcekleyici = nullptr;
    return 1;
}

void CiktiBoyut(const zlv_oturum* o, int32_t* AGenislik, int32_t* AYukseklik) noexcept
{
    if (AGenislik)
        *AGenislik = o->hedef_w;
    if (AYukseklik)
        *AYukseklik = o->hedef_h;
}

int64_t DonusumSayisi(const zlv_oturum* o) noexcept
{
    return o->donusum_sayisi;
}

int32_t SesBicimi(zlv_oturum* o, int32_t AOrnekHizi, int32_t AKanal)
{
    if (!o->ses_cozucu || o->ses_hz <= 0 || AOrnekHizi < 8000 || AOrnekHizi > 384000 ||
        (AKanal != 1 && AKanal != 2))
        return -1;
    if (AOrnekHizi == o->ses_hz && AKanal == o->ses_kanal)
        return 0;
    // The resampler is made again for the new output at the next frame.
    DonusturucuBirak(o);
    o->ses_hz = AOrnekHizi;
    o->ses_kanal = AKanal;
    o->sonraki_ses_ms = -1;
    o->hiz.Sifirla();
    return 0;
}

int32_t Hiz(zlv_oturum* o, double AHiz)
{
    if (!(AHiz >= 0.5 && AHiz <= 2.0))
        return -1;
    o->hiz.Ayarla(AHiz);
    return 0;
}

int32_t Esitleyici(zlv_oturum* o, const float* AKazancDb, int32_t ASayi)
{
    if (!(ASayi == 0 || (ASayi == TEsitleyici::BantSayisi + 1 && AKazancDb)))
        return -1;
    TEsitleyici::TKazanclar K{};
    for (int32_t i = 0; i < ASayi; ++i) {
        if (!(std::fabs(AKazancDb[i]) <= TEsitleyici::EnBuyukDb))
            return -1;
        K[std::size_t(i)] = AKazancDb[i];
    }
    const bool Duz = std::all_of(K.begin(), K.end(), [](float d) { return d == 0.0f; });
    if (!Duz && !TEsitleyici::Kurulabilir()) {
        HataYaz(o, "esitleyici: libavfilter yuklenemedi", 0);
        return -1;
    }
    o->esitleyici.Ayarla(K);
    return 0;
}

int32_t EsitleyiciDevral(zlv_oturum* o, zlv_oturum* AOnceki)
{
    if (!AOnceki || o == AOnceki)
        return -1;
    o->esitleyici.Devral(AOnceki->esitleyici);
    return 0;
}

int32_t SesGecikmesi(zlv_oturum* o, int64_t AMs) noexcept
{
    o->ses_gecikme_ms = AMs;
    return 0;
}

int32_t Gecmeli(zlv_oturum* o, int32_t AKip) noexcept
{
    if (AKip < TGecmeliDuzeltici::gkKapali || AKip > TGecmeliDuzeltici::gkAcik)
        return -1;
    o->gecmeli.KipAyarla(static_cast<TGecmeliDuzeltici::TKip>(AKip));
    return 0;
}

int64_t GecmeliSayisi(const zlv_oturum* o) noexcept
{
    return o->gecmeli.Sayi();
}

} // namespace zlv_ic
