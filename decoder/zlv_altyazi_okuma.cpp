// Subtitle files and packets read and parsed: the text demuxers over a file held in memory,
// the text and bitmap decoders, the shared libass library.
#include "zlv_altyazi_ic.h"

namespace {
void AssSessiz(int, const char*, va_list, void*) {}
} // namespace

namespace zlv_altyazi_ic {

TAssOrtak& AssOrtak()
{
    static TAssOrtak Ortak;
    return Ortak;
}

// Under the lock: the library and renderer, made on first use; false when libass fails.
bool AssHazirla(TAssOrtak& AOrtak)
{
    if (AOrtak.Cizici)
        return true;
    if (!AOrtak.Kutuphane) {
        AOrtak.Kutuphane = ass_library_init();
        if (!AOrtak.Kutuphane)
            return false;
        ass_set_message_cb(AOrtak.Kutuphane, AssSessiz, nullptr);
        ass_set_extract_fonts(AOrtak.Kutuphane, 1);
    }
    AOrtak.Cizici = ass_renderer_init(AOrtak.Kutuphane);
    if (!AOrtak.Cizici)
        return false;
    ass_set_fonts(AOrtak.Cizici, nullptr, "sans-serif", ASS_FONTPROVIDER_AUTODETECT, nullptr, 1);
    return true;
}

// A text subtitle decoder giving ASS events with a ReadOrder that a flush does not restart.
TBaglam MetinCozucuAc(const AVCodecParameters* AParametre, AVRational ATaban, std::string& AHata)
{
    const AVCodec* Cozucu = avcodec_find_decoder(AParametre->codec_id);
    if (!Cozucu) {
        AHata = "altyazi cozucusu yok";
        return nullptr;
    }
    TBaglam b(avcodec_alloc_context3(Cozucu));
    if (!b || avcodec_parameters_to_context(b.get(), AParametre) < 0) {
        AHata = "altyazi cozucusu kurulamadi";
        return nullptr;
    }
    // Without it the decoded times come out wrong.
    b->pkt_timebase = ATaban;
    AVDictionary* Secenek = nullptr;
    av_dict_set(&Secenek, "flags2", "+ass_ro_flush_noop", 0);
    int r = avcodec_open2(b.get(), Cozucu, &Secenek);
    av_dict_free(&Secenek);
    if (r < 0) {
        AHata = "altyazi cozucusu acilamadi";
        return nullptr;
    }
    return b;
}

bool MetinKodegiMi(int AKodek)
{
    const AVCodecDescriptor* t = avcodec_descriptor_get(static_cast<AVCodecID>(AKodek));
    return t && (t->props & AV_CODEC_PROP_TEXT_SUB);
}

bool ResimKodegiMi(int AKodek)
{
    const AVCodecDescriptor* t = avcodec_descriptor_get(static_cast<AVCodecID>(AKodek));
    return t && (t->props & AV_CODEC_PROP_BITMAP_SUB);
}

// The Text field's place in an ASS dialogue: after the eighth comma.
std::string_view AssMetni(std::string_view AAss)
{
    std::size_t Yer = 0;
    for (int i = 0; i < 8; ++i) {
        Yer = AAss.find(',', Yer);
        if (Yer == std::string_view::npos)
            return {};
        ++Yer;
    }
    return AAss.substr(Yer);
}

// A language part of a file name as ISO 639-2 ("tr" → "tur"); "" when it is none.
std::string Dil6392(std::string ADil)
{
    for (char& c : ADil)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ADil.size() < 2 || ADil.size() > 3 ||
        !std::all_of(ADil.begin(), ADil.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return {};
    if (ADil.size() == 3)
        return ADil;
    static const char* const Tablo[][2] = {
        {"tr", "tur"}, {"en", "eng"}, {"de", "ger"}, {"fr", "fre"}, {"es", "spa"}, {"it", "ita"},
        {"ru", "rus"}, {"ar", "ara"}, {"fa", "per"}, {"az", "aze"}, {"ku", "kur"}, {"el", "gre"},
        {"bg", "bul"}, {"ro", "rum"}, {"hu", "hun"}, {"cs", "cze"}, {"pl", "pol"}, {"nl", "dut"},
        {"pt", "por"}, {"sv", "swe"}, {"da", "dan"}, {"no", "nor"}, {"fi", "fin"}, {"ja", "jpn"},
        {"zh", "chi"}, {"ko", "kor"}, {"he", "heb"}, {"uk", "ukr"}, {"sr", "srp"}, {"hr", "hrv"},
        {"bs", "bos"}, {"sq", "alb"}, {"mk", "mac"}, {"ka", "geo"}, {"hy", "arm"}, {"hi", "hin"},
    };
    for (const auto& s : Tablo)
        if (ADil == s[0])
            return s[1];
    return {};
}

// Reads a whole regular file of at most DosyaSiniri bytes; with AEnFazla > 0 only its first
// AEnFazla bytes (at most).
bool DosyaOku(const char* AYol, std::string& AVeri, std::string& AHata, int64_t AEnFazla)
{
    struct stat Durum {};
    if (stat(AYol, &Durum) != 0) {
        AHata = "altyazi dosyasi acilamadi";
        return false;
    }
    if (!S_ISREG(Durum.st_mode)) {
        AHata = "altyazi dosyasi acilamadi: normal bir dosya degil";
        return false;
    }
    if (Durum.st_size > DosyaSiniri) {
        AHata = "altyazi dosyasi cok buyuk (16 MiB ustu)";
        return false;
    }
    const int fd = open(AYol, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        AHata = "altyazi dosyasi acilamadi";
        return false;
    }
    // Checked again on what was opened: the name may have changed in between.
    if (fstat(fd, &Durum) != 0 || !S_ISREG(Durum.st_mode)) {
        close(fd);
        AHata = "altyazi dosyasi acilamadi: normal bir dosya degil";
        return false;
    }
    AVeri.clear();
    char Parca[65536];
    for (;;) {
        const ssize_t n = read(fd, Parca, sizeof Parca);
        if (n < 0) {
            close(fd);
            AHata = "altyazi dosyasi okunamadi";
            return false;
        }
        if (n == 0)
            break;
        if (AEnFazla > 0 && int64_t(AVeri.size()) + n >= AEnFazla) {
            AVeri.append(Parca,
                         std::size_t(std::min<int64_t>(n, AEnFazla - int64_t(AVeri.size()))));
            break;
        }
        if (int64_t(AVeri.size()) + n > DosyaSiniri) {
            close(fd);
            AHata = "altyazi dosyasi cok buyuk (16 MiB ustu)";
            return false;
        }
        AVeri.append(Parca, std::size_t(n));
    }
    close(fd);
    return true;
}

int BellekOku(void* AOpak, uint8_t* ATampon, int ABoyut)
{
    auto* b = static_cast<TBellekOkuma*>(AOpak);
    const std::size_t Kalan = b->Metin->size() - b->Yer;
    if (Kalan == 0)
        return AVERROR_EOF;
    const std::size_t n = std::min<std::size_t>(Kalan, std::size_t(ABoyut));
    std::memcpy(ATampon, b->Metin->data() + b->Yer, n);
    b->Yer += n;
    return int(n);
}

int64_t BellekAra(void* AOpak, int64_t AKonum, int ANereden)
{
    auto* b = static_cast<TBellekOkuma*>(AOpak);
    const int64_t Boyut = int64_t(b->Metin->size());
    if (ANereden == AVSEEK_SIZE)
        return Boyut;
    int64_t Yeni;
    switch (ANereden & ~AVSEEK_FORCE) {
    case SEEK_SET:
        Yeni = AKonum;
        break;
    case SEEK_CUR:
        Yeni = int64_t(b->Yer) + AKonum;
        break;
    case SEEK_END:
        Yeni = Boyut + AKonum;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (Yeni < 0 || Yeni > Boyut)
        return AVERROR(EINVAL);
    b->Yer = std::size_t(Yeni);
    return Yeni;
}

// Parses the subtitle text AMetin (UTF-8) named AAd (for the demuxers' hint); with AYalnizAc
// only checks that it opens as a text subtitle and takes its codec.
bool MetinAyristir(const std::string& AMetin, const char* AAd, bool AYalnizAc,
                   TAyristirilan& ASonuc, std::string& AHata)
{
    TBellekOkuma Okuma{&AMetin, 0};
    constexpr int TamponBoyu = 32768;
    auto* Tampon = static_cast<uint8_t*>(av_malloc(TamponBoyu));
    if (!Tampon) {
        AHata = "bellek";
        return false;
    }
    AVIOContext* Giris =
        avio_alloc_context(Tampon, TamponBoyu, 0, &Okuma, BellekOku, nullptr, BellekAra);
    if (!Giris) {
        av_free(Tampon);
        AHata = "bellek";
        return false;
    }
    struct TGirisSil {
        AVIOContext** p;
        ~TGirisSil()
        {
            if (*p)
                av_freep(&(*p)->buffer);
            avio_context_free(p);
        }
    } GirisSahibi{&Giris};
    AVFormatContext* Bicim = avformat_alloc_context();
    if (!Bicim) {
        AHata = "bellek";
        return false;
    }
    Bicim->pb = Giris;
    Bicim->flags |= AVFMT_FLAG_CUSTOM_IO;
    Bicim->format_whitelist = av_strdup(MetinBicimleri);
    // The name gives the demuxers their hint (the extension); nothing is opened by it.
    if (avformat_open_input(&Bicim, AAd, nullptr, nullptr) < 0) {
        AHata = "altyazi dosyasi tanimadi";
        return false;
    }
    struct TBicimKapat {
        AVFormatContext** p;
        ~TBicimKapat() { avformat_close_input(p); }
    } BicimSahibi{&Bicim};
    int Akis = -1;
    for (unsigned i = 0; i < Bicim->nb_streams; ++i)
        if (Bicim->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE &&
            MetinKodegiMi(Bicim->streams[i]->codecpar->codec_id)) {
            Akis = int(i);
            break;
        }
    if (Akis < 0) {
        AHata = "altyazi dosyasinda metin altyazisi yok";
        return false;
    }
    const AVStream* a = Bicim->streams[Akis];
    ASonuc.Kodek = avcodec_get_name(a->codecpar->codec_id);
    if (AYalnizAc)
        return true;
    TBaglam Cozucu = MetinCozucuAc(a->codecpar, a->time_base, AHata);
    if (!Cozucu)
        return false;
    if (Cozucu->subtitle_header && Cozucu->subtitle_header_size > 0)
        ASonuc.AssBasligi.assign(reinterpret_cast<const char*>(Cozucu->subtitle_header),
                                 std::size_t(Cozucu->subtitle_header_size));
    TGorulenler Gorulen;
    AVPacket* Paket = av_packet_alloc();
    if (!Paket) {
        AHata = "bellek";
        return false;
    }
    while (av_read_frame(Bicim, Paket) >= 0) {
        if (Paket->stream_index == Akis && Paket->pts != AV_NOPTS_VALUE) {
            AVSubtitle Alt{};
            int Var = 0;
            if (avcodec_decode_subtitle2(Cozucu.get(), &Alt, &Var, Paket) >= 0 && Var) {
                const int64_t Ms = av_rescale_q(Paket->pts, a->time_base, AVRational{1, 1000});
                int64_t Bit;
                if (Alt.end_display_time != 0 && Alt.end_display_time != UINT32_MAX)
                    Bit = Ms + Alt.end_display_time;
                else if (Paket->duration > 0)
                    Bit = Ms + av_rescale_q(Paket->duration, a->time_base, AVRational{1, 1000});
                else
                    Bit = Ms + BilinmeyenSureMs;
                const int64_t Bas = Ms + Alt.start_display_time;
                for (unsigned r = 0; r < Alt.num_rects; ++r) {
                    const AVSubtitleRect* d = Alt.rects[r];
                    if (d->type != SUBTITLE_ASS || !d->ass)
                        continue;
                    std::string Ass = d->ass;
                    if (Gorulen.insert(TGorulen{Bas, std::string(AssMetni(Ass))}).second)
                        ASonuc.Olaylar.push_back(TMetinOlayi{Bas, Bit, std::move(Ass)});
                }
                avsubtitle_free(&Alt);
            }
        }
        av_packet_unref(Paket);
    }
    av_packet_free(&Paket);
    return true;
}

// Reads the subtitle file AYol (at most DosyaSiniri bytes, or its first AEnFazla bytes when
// AEnFazla > 0) and parses it.
bool DosyaAyristir(const char* AYol, int64_t AEnFazla, TAyristirilan& ASonuc, std::string& AHata)
{
    std::string Ham;
    if (!DosyaOku(AYol, Ham, AHata, AEnFazla))
        return false;
    std::string Metin;
    try {
        Metin = MetniUtf8Coz(Ham);
    } catch (...) {
        AHata = "altyazi metni cozulemedi";
        return false;
    }
    std::string().swap(Ham);
    return MetinAyristir(Metin, AYol, AEnFazla > 0, ASonuc, AHata);
}

// An ASS dialogue with its ReadOrder (the field before the first comma) replaced by ASira:
// events of one track from decoders opened at different times would repeat theirs, and
// libass keeps only the first event of each ReadOrder.
std::string SiraIle(const std::string& AAss, std::size_t ASira)
{
    const std::size_t Virgul = AAss.find(',');
    char Sayi[24];
    std::snprintf(Sayi, sizeof Sayi, "%zu", ASira);
    std::string s = Sayi;
    if (Virgul != std::string::npos)
        s.append(AAss, Virgul, std::string::npos);
    return s;
}

// Decodes a packet of a subtitle stream whose stamps count in ATaban from ABaslangic
// (AV_TIME_BASE units): the subtitle and its start and end in ms (end −1 when unknown);
// false when nothing came.
bool AltyaziPaketi(AVCodecContext* ACozucu, const AVPacket* APaket, AVRational ATaban,
                   int64_t ABaslangic, AVSubtitle& AAlt, int64_t& ABas, int64_t& ABit)
{
    int Var = 0;
    if (avcodec_decode_subtitle2(ACozucu, &AAlt, &Var, const_cast<AVPacket*>(APaket)) < 0)
        return false;
    if (!Var)
        return false;
    int64_t Us;
    if (AAlt.pts != AV_NOPTS_VALUE)
        Us = AAlt.pts;
    else if (APaket->pts != AV_NOPTS_VALUE)
        Us = av_rescale_q(APaket->pts, ATaban, AV_TIME_BASE_Q);
    else {
        avsubtitle_free(&AAlt);
        return false;
    }
    const int64_t Ms = (Us - ABaslangic) / 1000;
    ABas = Ms + AAlt.start_display_time;
    ABit = -1;
    if (AAlt.end_display_time != 0 && AAlt.end_display_time != UINT32_MAX)
        ABit = Ms + AAlt.end_display_time;
    else if (APaket->duration > 0)
        ABit = Ms + av_rescale_q(APaket->duration, ATaban, AVRational{1, 1000});
    return true;
}

int OkuyucuKesme(void* AOpak)
{
    return static_cast<const std::atomic<bool>*>(AOpak)->load() ? 1 : 0;
}

} // namespace zlv_altyazi_ic
