// The session: its open (file or network, with the time-outs and the call-off) and the
// helpers every stage shares.
#include "zlv_oturum.h"

namespace zlv_ic {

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

using TOturum = std::unique_ptr<zlv_oturum, TOturumKapat>;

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
               int32_t (*AIptal)(void*), void* AIptalVerisi)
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

} // namespace zlv_ic

namespace zlv_ic {

zlv_oturum* AcKesilir(const char16_t* AYol, char* AHataMetni, int32_t AHataBoyutu,
                      int32_t (*AIptal)(void*), void* AIptalVerisi)
{
    zlv_oturum* o = Ac(AYol, AHataMetni, AHataBoyutu, AIptal, AIptalVerisi);
    // The caller's data may go from now on: the session's later waits do not ask it.
    if (o)
        o->iptal.store(nullptr, std::memory_order_release);
    return o;
}

int32_t Bilgi(const zlv_oturum* o, int32_t* AVideoVar, int32_t* AGenislik, int32_t* AYukseklik,
              int32_t* ASesVar, int32_t* AOrnekHizi, int32_t* AKanal, int64_t* ASureMs) noexcept
{
    const bool Video = o->video_cozucu != nullptr;
    const bool Ses = o->ses_cozucu != nullptr;
    if (AVideoVar)
        *AVideoVar = Video ? 1 : 0;
    if (AGenislik)
        *AGenislik = Video ? o->kaynak_w : 0;
    if (AYukseklik)
        *AYukseklik = Video ? o->kaynak_h : 0;
    if (ASesVar)
        *ASesVar = Ses ? 1 : 0;
    if (AOrnekHizi)
        *AOrnekHizi = Ses ? o->ses_hz : 0;
    if (AKanal)
        *AKanal = Ses ? o->ses_kanal : 0;
    if (ASureMs) {
        const int64_t Sure = o->bicim->duration;
        *ASureMs = Sure != AV_NOPTS_VALUE && Sure > 0 ? Sure / 1000 : 0;
    }
    return 0;
}

const char* Hata(const zlv_oturum* o) noexcept
{
    return o->hata;
}

void Kapat(zlv_oturum* o)
{
    // Whatever closing would still wait for on the network is cut short.
    o->kapaniyor = 1;
    // The subtitles' own threads end before anything of the session goes.
    if (o->altyazi)
        o->altyazi->Durdur();
    if (o->olcekleyici)
        sws_freeContext(o->olcekleyici);
    av_freep(&o->ara_tampon);
    if (o->donusturucu)
        swr_free(&o->donusturucu);
    av_channel_layout_uninit(&o->donustur_duzen);
    if (o->kare)
        av_frame_free(&o->kare);
    if (o->paket)
        av_packet_free(&o->paket);
    if (o->video_cozucu)
        avcodec_free_context(&o->video_cozucu);
    if (o->ses_cozucu)
        avcodec_free_context(&o->ses_cozucu);
    if (o->bicim)
        avformat_close_input(&o->bicim);
    delete o;
}

int32_t ArayuzSurumu() noexcept
{
    return ZLV_ARAYUZ_SURUMU;
}

const char* Surum() noexcept
{
    static char Metin[128];
    std::snprintf(Metin, 127, "zelvaro_ff 0.1+KV745 / ffmpeg %s", av_version_info());
    return Metin;
}

namespace {
// The text of the exception being handled (called only from a handler).
const char* YakalananMetin() noexcept
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "bellek yetmedi";
    } catch (...) {
        return "beklenmeyen hata";
    }
}
} // namespace

void SinirHatasi(zlv_oturum* o) noexcept
{
    if (o)
        HataYaz(o, YakalananMetin(), 0);
}

zlv_oturum* AcilisHatasi(char* AHataMetni, int32_t AHataBoyutu) noexcept
{
    if (AHataMetni && AHataBoyutu > 0)
        std::snprintf(AHataMetni, std::size_t(AHataBoyutu), "%s", YakalananMetin());
    return nullptr;
}

} // namespace zlv_ic
