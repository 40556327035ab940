#include "zlv_altyazi.h"
#include "zlv_metin_kodlama.h"

extern "C" {
#include <ass/ass.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

// Largest subtitle file read whole.
constexpr int64_t DosyaSiniri = 16 * 1024 * 1024;
// At most this many files beside a media file are offered.
constexpr int KomsuSiniri = 16;
// An event whose end nobody states lasts this long (or until the next bitmap).
constexpr int64_t BilinmeyenSureMs = 5000;
// The text demuxers a subtitle file may be read with (nothing that opens other files).
constexpr char MetinBicimleri[] = "srt,ass,webvtt,microdvd,subviewer,subviewer1,mpl2,vplayer,"
                                  "sami,realtext,pjs,jacosub,aqtitle,stl";

// The process's one libass library and renderer: fonts are looked up once (the first scan of
// the system's fonts is slow). Every use holds Kilit.
struct TAssOrtak {
    std::mutex Kilit;
    ASS_Library* Kutuphane = nullptr;
    ASS_Renderer* Cizici = nullptr;
    // Who drew last, so that libass's change report is only trusted for the same track.
    const void* SonCizen = nullptr;
    uint64_t SonNesil = 0;
};

void AssSessiz(int, const char*, va_list, void*) {}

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

struct TBaglamSil {
    void operator()(AVCodecContext* p) const noexcept { avcodec_free_context(&p); }
};
using TBaglam = std::unique_ptr<AVCodecContext, TBaglamSil>;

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
bool DosyaOku(const char* AYol, std::string& AVeri, std::string& AHata, int64_t AEnFazla = 0)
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

// Reading position over a text held in memory, for FFmpeg's demuxers.
struct TBellekOkuma {
    const std::string* Metin = nullptr;
    std::size_t Yer = 0;
};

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

// An event already known: its start and its text. A type of this file's own, so that the set
// of them stays out of the library's exports.
struct TGorulen {
    int64_t Bas;
    std::string Metin;
    bool operator<(const TGorulen& AB) const
    {
        return Bas != AB.Bas ? Bas < AB.Bas : Metin < AB.Metin;
    }
};
using TGorulenler = std::set<TGorulen>;

// One premultiplied BGRA piece of a bitmap subtitle, on the subtitle's canvas.
struct TResimParcasi {
    int X = 0, Y = 0, W = 0, H = 0;
    std::vector<uint8_t> Bgra;
};

// A bitmap subtitle from BasMs until BitMs (−1: until the next one); no pieces: a clear.
// TuvalW x TuvalH: the decoder's canvas when it came (0: unknown).
struct TResimOlayi {
    int64_t BasMs = 0;
    int64_t BitMs = -1;
    uint64_t Sira = 0;
    int TuvalW = 0, TuvalH = 0;
    std::vector<TResimParcasi> Parcalar;
};

// A subtitle text parsed: its codec, its ASS header and its events.
struct TAyristirilan {
    std::string Kodek;
    std::string AssBasligi;
    std::deque<TMetinOlayi> Olaylar;
};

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

// All subtitle files beside one medium together take at most this many bytes.
constexpr int64_t KomsuToplamSiniri = 32 * 1024 * 1024;
// The start of a file beside the media read to see that it is a subtitle text.
constexpr int64_t YoklamaBoyu = 64 * 1024;
// The events the reader takes from the text streams of the file, in bytes of their text.
constexpr int64_t OnYuklemeSiniri = 64 * 1024 * 1024;
// The drawer's ASS track holds the events of this much time from the time drawn, at most
// PencereOlaySiniri of them (more lines than that at once do not fit on any picture).
constexpr int64_t PencereMs = 10000;
constexpr int PencereOlaySiniri = 256;
// Text of formats without styles of their own (srt, WebVTT, ...) comes with FFmpeg's default
// style, 16 of 288 lines; mpv draws it 55 of 720: so much larger.
constexpr double StilsizOlcek = (55.0 / 720.0) / (16.0 / 288.0);

int OkuyucuKesme(void* AOpak)
{
    return static_cast<const std::atomic<bool>*>(AOpak)->load() ? 1 : 0;
}

} // namespace

struct TAltyazilar::TIc {
    // Session thread only (set up by AkislariTani).
    AVFormatContext* Bicim = nullptr;
    int64_t Baslangic = 0; // AV_TIME_BASE units
    int VideoW = 0, VideoH = 0;
    TBaglam Cozucu; // the chosen stream's decoder

    // Under Kilit, with FIzler, their events and FSecili: what was seen of each track, the
    // bitmaps waiting, the choice's generation, the files left out.
    mutable std::mutex Kilit;
    uint64_t SecimNesli = 1;
    std::deque<TGorulenler> Gorulen; // one per track of a stream
    std::deque<TResimOlayi> Resimler;
    uint64_t ResimSirasi = 0;
    std::vector<TAtlanan> Atlanan;
    int64_t KomsuToplam = 0;

    // The reader.
    std::thread Okuyucu;
    std::atomic<bool> Dur{false};

    // The drawer. Under CizKilit: the request (the latest asked for, numbered), the number
    // of the last one done, and the result (Sonuc, SonucW x SonucH, its box and the count of
    // its changes); then what the caller's overlay holds now.
    std::mutex CizKilit;
    std::condition_variable CizUyan;
    std::condition_variable CizBitti;
    std::thread Cizici;
    bool CiziciDur = false;
    bool Calisiyor = false;
    uint64_t IstekSira = 0;
    uint64_t BitenSira = 0;
    int64_t IstekMs = 0;
    int IstekW = 0, IstekH = 0;
    std::vector<uint8_t> Sonuc;
    int SonucW = 0, SonucH = 0;
    int32_t SonucKutu[4] = {0, 0, 0, 0};
    uint64_t SonucSurum = 0;
    const uint8_t* SonHedef = nullptr;
    int SonW = 0, SonH = 0, SonAdim = 0;
    int32_t Kutu[4] = {0, 0, 0, 0};
    uint64_t KopyaSurum = 0;

    // The drawer thread's own: its ASS track (for choice IzNesli; IzSurum counts the tracks
    // made), holding the events of the chosen track that touch the window [PencereBas,
    // PencereSon) of time, at most PencereOlaySiniri of them (Beslenen), from the first Taranan
    // events looked at; its overlay and the bitmap it shows.
    ASS_Track* Iz = nullptr;
    uint64_t IzNesli = 0;
    uint64_t IzSurum = 0;
    int64_t PencereBas = 0, PencereSon = 0;
    bool BasliksizIz = false; // made before the chosen track had its ASS header
    std::size_t Taranan = 0;
    int Beslenen = 0;
    std::vector<uint8_t> Tuval;
    int TuvalW = 0, TuvalH = 0;
    int32_t TuvalKutu[4] = {0, 0, 0, 0};
    uint64_t TuvalSurum = 0;
    uint64_t SonResim = 0; // Sira of the bitmap drawn, 0 for none
    SwsContext* Olcek = nullptr;
    // The size asked for in percent (BoyutAyarla), read by the drawer.
    std::atomic<int> Boyut{100};

    // Under Kilit: adds an event of stream track AIz once.
    void OlayEkle(TAltyaziIzi& AIz, int AIndeks, int64_t ABas, int64_t ABit, std::string AAss)
    {
        if (!Gorulen[std::size_t(AIndeks)]
                 .insert(TGorulen{ABas, std::string(AssMetni(AAss))})
                 .second)
            return;
        const int64_t Son = ABit >= 0 ? ABit : ABas + BilinmeyenSureMs;
        AIz.Olaylar.push_back(TMetinOlayi{ABas, Son, std::move(AAss)});
    }

    ~TIc()
    {
        if (Iz) {
            std::lock_guard Tut(AssOrtak().Kilit);
            ass_free_track(Iz);
        }
        sws_freeContext(Olcek);
    }
};

TAltyazilar::TAltyazilar() : FIc(std::make_unique<TIc>()) {}

TAltyazilar::~TAltyazilar()
{
    Durdur();
}

void TAltyazilar::Durdur()
{
    FIc->Dur = true;
    {
        std::lock_guard Tut(FIc->CizKilit);
        FIc->CiziciDur = true;
    }
    FIc->CizUyan.notify_all();
    FIc->CizBitti.notify_all();
    if (FIc->Okuyucu.joinable())
        FIc->Okuyucu.join();
    if (FIc->Cizici.joinable())
        FIc->Cizici.join();
}

void TAltyazilar::AkislariTani(AVFormatContext* ABicim, int64_t ABaslangic, int AVideoW,
                               int AVideoH)
{
    FIc->Bicim = ABicim;
    FIc->Baslangic = ABaslangic == AV_NOPTS_VALUE ? 0 : ABaslangic;
    FIc->VideoW = AVideoW;
    FIc->VideoH = AVideoH;
    for (unsigned i = 0; i < ABicim->nb_streams; ++i) {
        const AVStream* a = ABicim->streams[i];
        if (a->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        const int Kodek = a->codecpar->codec_id;
        if (!MetinKodegiMi(Kodek) && !ResimKodegiMi(Kodek))
            continue;
        auto Iz = std::make_unique<TAltyaziIzi>();
        Iz->Akis = int(i);
        Iz->Metin = MetinKodegiMi(Kodek);
        Iz->Varsayilan = a->disposition & AV_DISPOSITION_DEFAULT;
        Iz->Zorunlu = a->disposition & AV_DISPOSITION_FORCED;
        Iz->Kodek = avcodec_get_name(static_cast<AVCodecID>(Kodek));
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "language", nullptr, 0))
            Iz->Dil = d->value;
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "title", nullptr, 0))
            Iz->Baslik = d->value;
        std::lock_guard Tut(FIc->Kilit);
        FIzler.push_back(std::move(Iz));
        FIc->Gorulen.emplace_back();
    }
}

int TAltyazilar::AkisIzi(int AAkis) const
{
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis == AAkis)
            return i;
    return -1;
}

int TAltyazilar::SeciliAkis() const
{
    return FSecili >= 0 ? FIzler[std::size_t(FSecili)]->Akis : -1;
}

int TAltyazilar::OlaySayisi(int AIz) const
{
    std::lock_guard Tut(FIc->Kilit);
    if (AIz < 0 || AIz >= IzSayisi())
        return 0;
    return int(std::min<std::size_t>(FIzler[std::size_t(AIz)]->Olaylar.size(), INT32_MAX));
}

bool TAltyazilar::Olay(int AIz, int ASira, TMetinOlayi& AOlay) const
{
    std::lock_guard Tut(FIc->Kilit);
    if (AIz < 0 || AIz >= IzSayisi() || ASira < 0 ||
        std::size_t(ASira) >= FIzler[std::size_t(AIz)]->Olaylar.size())
        return false;
    AOlay = FIzler[std::size_t(AIz)]->Olaylar[std::size_t(ASira)];
    return true;
}

std::vector<TAtlanan> TAltyazilar::Atlananlar() const
{
    std::lock_guard Tut(FIc->Kilit);
    return FIc->Atlanan;
}

int TAltyazilar::IlkSecim() const
{
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis >= 0 && FIzler[std::size_t(i)]->Zorunlu)
            return i;
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis >= 0 && FIzler[std::size_t(i)]->Varsayilan)
            return i;
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis < 0)
            return i;
    return -1;
}

int TAltyazilar::DosyaEkle(const char* AUtf8Yol, const std::string& ADil, std::string& AHata)
{
    TAyristirilan Sonuc;
    if (!DosyaAyristir(AUtf8Yol, 0, Sonuc, AHata))
        return -1;
    auto Iz = std::make_unique<TAltyaziIzi>();
    Iz->Metin = true;
    Iz->Kodek = std::move(Sonuc.Kodek);
    Iz->Dil = ADil;
    const char* Ad = std::strrchr(AUtf8Yol, '/');
    Iz->Baslik = Ad ? Ad + 1 : AUtf8Yol;
    Iz->AssBasligi = std::move(Sonuc.AssBasligi);
    Iz->Olaylar = std::move(Sonuc.Olaylar);
    std::lock_guard Tut(FIc->Kilit);
    FIzler.push_back(std::move(Iz));
    FIc->Gorulen.emplace_back();
    return IzSayisi() - 1;
}

std::string DosyaAdindanDil(const std::string& AAd)
{
    const std::size_t Bolu = AAd.rfind('/');
    const std::string Ad = Bolu == std::string::npos ? AAd : AAd.substr(Bolu + 1);
    const std::size_t Son = Ad.rfind('.');
    if (Son == std::string::npos || Son == 0)
        return {};
    const std::size_t Onceki = Ad.rfind('.', Son - 1);
    if (Onceki == std::string::npos)
        return {};
    return Dil6392(Ad.substr(Onceki + 1, Son - Onceki - 1));
}

void TAltyazilar::KomsuDosyalariBul(const char* AUtf8Yol)
{
    const std::string Yol = AUtf8Yol;
    const std::size_t Bolu = Yol.rfind('/');
    const std::string Klasor = Bolu == std::string::npos ? "." : Yol.substr(0, Bolu + 1);
    const std::string Ad = Bolu == std::string::npos ? Yol : Yol.substr(Bolu + 1);
    const std::size_t Nokta = Ad.rfind('.');
    const std::string Kok = Nokta == std::string::npos || Nokta == 0 ? Ad : Ad.substr(0, Nokta);
    DIR* d = opendir(Klasor.c_str());
    if (!d)
        return;
    std::vector<std::pair<std::string, std::string>> Bulunan; // (name, language)
    while (const dirent* g = readdir(d)) {
        const std::string n = g->d_name;
        if (n.size() <= Kok.size() + 1 || n.compare(0, Kok.size(), Kok) != 0 ||
            n[Kok.size()] != '.')
            continue;
        const std::string Kalan = n.substr(Kok.size() + 1);
        const std::size_t Son = Kalan.rfind('.');
        std::string Uzanti = Son == std::string::npos ? Kalan : Kalan.substr(Son + 1);
        for (char& c : Uzanti)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (Uzanti != "srt" && Uzanti != "ass" && Uzanti != "ssa" && Uzanti != "vtt" &&
            Uzanti != "sub")
            continue;
        Bulunan.emplace_back(n, DosyaAdindanDil(n));
    }
    closedir(d);
    std::sort(Bulunan.begin(), Bulunan.end());
    int Eklenen = 0;
    for (const auto& [n, Dil] : Bulunan) {
        if (Eklenen == KomsuSiniri)
            break;
        const std::string Tam = Klasor + n;
        const auto Atla = [&](TAtlamaNedeni ANeden) {
            std::lock_guard Tut(FIc->Kilit);
            FIc->Atlanan.push_back(TAtlanan{n, ANeden});
        };
        // Only what is cheap here: the size, and that the start opens as a subtitle text. The
        // reader reads the whole file later.
        struct stat Durum {};
        if (stat(Tam.c_str(), &Durum) != 0 || !S_ISREG(Durum.st_mode) ||
            access(Tam.c_str(), R_OK) != 0) {
            Atla(anOkunamadi);
            continue;
        }
        if (Durum.st_size > DosyaSiniri) {
            Atla(anBuyuk);
            continue;
        }
        if (FIc->KomsuToplam + Durum.st_size > KomsuToplamSiniri) {
            Atla(anToplam);
            continue;
        }
        TAyristirilan Yoklama;
        std::string Hata;
        if (!DosyaAyristir(Tam.c_str(), YoklamaBoyu, Yoklama, Hata)) {
            Atla(Hata.rfind("altyazi dosyasi", 0) == 0 &&
                         Hata.find("tanimadi") == std::string::npos &&
                         Hata.find("metin altyazisi yok") == std::string::npos
                     ? anOkunamadi
                     : anMetinDegil);
            continue;
        }
        auto Iz = std::make_unique<TAltyaziIzi>();
        Iz->Metin = true;
        Iz->Kodek = std::move(Yoklama.Kodek);
        Iz->Dil = Dil;
        Iz->Baslik = n;
        Iz->BekleyenYol = Tam;
        FIc->KomsuToplam += Durum.st_size;
        {
            std::lock_guard Tut(FIc->Kilit);
            FIzler.push_back(std::move(Iz));
            FIc->Gorulen.emplace_back();
        }
        ++Eklenen;
    }
}

void TAltyazilar::Baslat(const char* AYerelUrl, const void* AGirisBicimi)
{
    TIc& c = *FIc;
    std::vector<TAltyaziIzi*> Dosyalar;
    std::vector<std::pair<int, TAltyaziIzi*>> Akislar; // (track, track's data)
    {
        std::lock_guard Tut(c.Kilit);
        for (int i = 0; i < IzSayisi(); ++i) {
            TAltyaziIzi* Iz = FIzler[std::size_t(i)].get();
            if (Iz->Akis < 0 && !Iz->BekleyenYol.empty())
                Dosyalar.push_back(Iz);
            else if (Iz->Akis >= 0 && Iz->Metin && AYerelUrl)
                Akislar.emplace_back(i, Iz);
        }
    }
    if (Dosyalar.empty() && Akislar.empty())
        return;
    const std::string Url = AYerelUrl ? AYerelUrl : "";
    const auto* GirisBicimi = static_cast<const AVInputFormat*>(AGirisBicimi);
    auto Oku = [this, &c, Dosyalar, Akislar, Url, GirisBicimi] {
        // The files beside the media first: they are small, and one of them may be chosen.
        for (TAltyaziIzi* Iz : Dosyalar) {
            if (c.Dur)
                return;
            std::string Yol;
            {
                std::lock_guard Tut(c.Kilit);
                Yol = Iz->BekleyenYol;
            }
            TAyristirilan Sonuc;
            std::string Hata;
            const bool Tamam = DosyaAyristir(Yol.c_str(), 0, Sonuc, Hata);
#if defined(__GLIBC__)
            // Parsing held several times the file's size; what it freed goes back.
            malloc_trim(0);
#endif
            std::lock_guard Tut(c.Kilit);
            Iz->BekleyenYol.clear();
            if (Tamam) {
                Iz->AssBasligi = std::move(Sonuc.AssBasligi);
                Iz->Olaylar = std::move(Sonuc.Olaylar);
            } else {
                c.Atlanan.push_back(TAtlanan{Iz->Baslik, anOkunamadi});
            }
        }
        if (Akislar.empty() || c.Dur)
            return;
        // The text streams of the file, through a demuxer of the reader's own that reads
        // only them.
        AVFormatContext* b = avformat_alloc_context();
        if (!b)
            return;
        b->interrupt_callback = AVIOInterruptCB{OkuyucuKesme, &c.Dur};
        if (avformat_open_input(&b, Url.c_str(), GirisBicimi, nullptr) < 0)
            return;
        struct TKapat {
            AVFormatContext** p;
            ~TKapat() { avformat_close_input(p); }
        } Sahip{&b};
        struct TOkunan {
            int IzNo;
            TAltyaziIzi* Iz;
            TBaglam Cozucu;
        };
        std::vector<TOkunan> Okunan(b->nb_streams);
        for (auto& [IzNo, Iz] : Akislar) {
            if (unsigned(Iz->Akis) >= b->nb_streams)
                continue;
            const AVStream* a = b->streams[Iz->Akis];
            if (Iz->Kodek != avcodec_get_name(a->codecpar->codec_id))
                continue;
            std::string Hata;
            TBaglam Cozucu = MetinCozucuAc(a->codecpar, a->time_base, Hata);
            if (!Cozucu)
                continue;
            if (Cozucu->subtitle_header && Cozucu->subtitle_header_size > 0) {
                std::lock_guard Tut(c.Kilit);
                if (Iz->AssBasligi.empty())
                    Iz->AssBasligi.assign(reinterpret_cast<const char*>(Cozucu->subtitle_header),
                                          std::size_t(Cozucu->subtitle_header_size));
            }
            Okunan[std::size_t(Iz->Akis)] = TOkunan{IzNo, Iz, std::move(Cozucu)};
        }
        for (unsigned i = 0; i < b->nb_streams; ++i)
            b->streams[i]->discard = Okunan[i].Cozucu ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        AVPacket* Paket = av_packet_alloc();
        if (!Paket)
            return;
        int64_t Alinan = 0;
        while (!c.Dur && Alinan < OnYuklemeSiniri && av_read_frame(b, Paket) >= 0) {
            const unsigned k = unsigned(Paket->stream_index);
            if (k < Okunan.size() && Okunan[k].Cozucu) {
                AVSubtitle Alt{};
                int64_t Bas = 0, Bit = -1;
                if (AltyaziPaketi(Okunan[k].Cozucu.get(), Paket, b->streams[k]->time_base,
                                  c.Baslangic, Alt, Bas, Bit)) {
                    std::lock_guard Tut(c.Kilit);
                    for (unsigned r = 0; r < Alt.num_rects; ++r) {
                        const AVSubtitleRect* d = Alt.rects[r];
                        if (d->type != SUBTITLE_ASS || !d->ass)
                            continue;
                        std::string Ass = d->ass;
                        Alinan += int64_t(Ass.size());
                        c.OlayEkle(*Okunan[k].Iz, Okunan[k].IzNo, Bas, Bit, std::move(Ass));
                    }
                    avsubtitle_free(&Alt);
                }
            }
            av_packet_unref(Paket);
        }
        av_packet_free(&Paket);
    };
    try {
        c.Okuyucu = std::thread(std::move(Oku));
    } catch (...) {
        // Without a thread the files beside the media are not read; the streams still show
        // what the session reads.
    }
}

bool TAltyazilar::Sec(int AIz, std::string& AHata)
{
    if (AIz < -1 || AIz >= IzSayisi()) {
        AHata = "altyazi izi yok";
        return false;
    }
    TBaglam Yeni;
    if (AIz >= 0 && FIzler[std::size_t(AIz)]->Akis >= 0) {
        const AVStream* a = FIc->Bicim->streams[FIzler[std::size_t(AIz)]->Akis];
        if (FIzler[std::size_t(AIz)]->Metin) {
            Yeni = MetinCozucuAc(a->codecpar, a->time_base, AHata);
        } else {
            const AVCodec* c = avcodec_find_decoder(a->codecpar->codec_id);
            Yeni.reset(c ? avcodec_alloc_context3(c) : nullptr);
            bool Acildi = Yeni && avcodec_parameters_to_context(Yeni.get(), a->codecpar) >= 0;
            if (Acildi) {
                Yeni->pkt_timebase = a->time_base;
                Acildi = avcodec_open2(Yeni.get(), c, nullptr) >= 0;
            }
            if (!Acildi) {
                Yeni.reset();
                AHata = "altyazi cozucusu acilamadi";
            }
        }
        if (!Yeni)
            return false;
    }
    std::lock_guard Tut(FIc->Kilit);
    if (AIz >= 0 && Yeni) {
        TAltyaziIzi& Iz = *FIzler[std::size_t(AIz)];
        if (Iz.Metin && Iz.AssBasligi.empty() && Yeni->subtitle_header &&
            Yeni->subtitle_header_size > 0)
            Iz.AssBasligi.assign(reinterpret_cast<const char*>(Yeni->subtitle_header),
                                 std::size_t(Yeni->subtitle_header_size));
    }
    // The drawer builds the new choice's ASS track from all its events known.
    ++FIc->SecimNesli;
    FIc->Cozucu = std::move(Yeni);
    FIc->Resimler.clear();
    FSecili = AIz;
    return true;
}

void TAltyazilar::PaketCoz(const AVPacket* APaket)
{
    if (FSecili < 0 || !FIc->Cozucu)
        return;
    TAltyaziIzi& Iz = *FIzler[std::size_t(FSecili)];
    const AVStream* a = FIc->Bicim->streams[Iz.Akis];
    AVSubtitle Alt{};
    int64_t Bas = 0, Bit = -1;
    if (!AltyaziPaketi(FIc->Cozucu.get(), APaket, a->time_base, FIc->Baslangic, Alt, Bas, Bit))
        return;
    struct TAltSil {
        AVSubtitle* p;
        ~TAltSil() { avsubtitle_free(p); }
    } Sahip{&Alt};

    if (Iz.Metin) {
        std::lock_guard Tut(FIc->Kilit);
        for (unsigned r = 0; r < Alt.num_rects; ++r) {
            const AVSubtitleRect* d = Alt.rects[r];
            if (d->type != SUBTITLE_ASS || !d->ass)
                continue;
            FIc->OlayEkle(Iz, FSecili, Bas, Bit, d->ass);
        }
        return;
    }
    // Bitmaps (PGS, DVD, DVB): palette pictures to premultiplied BGRA.
    auto Olay = std::make_unique<TResimOlayi>();
    Olay->BasMs = Bas;
    Olay->BitMs = Bit;
    Olay->TuvalW = FIc->Cozucu->width;
    Olay->TuvalH = FIc->Cozucu->height;
    for (unsigned r = 0; r < Alt.num_rects; ++r) {
        const AVSubtitleRect* d = Alt.rects[r];
        // Pieces placed off the canvas's first quadrant or beyond any real canvas are damage.
        if (d->type != SUBTITLE_BITMAP || d->w <= 0 || d->h <= 0 || d->w > 8192 || d->h > 8192 ||
            d->x < 0 || d->y < 0 || d->x > 16384 || d->y > 16384 || !d->data[0] || !d->data[1] ||
            d->linesize[0] < d->w)
            continue;
        TResimParcasi p;
        p.X = d->x;
        p.Y = d->y;
        p.W = d->w;
        p.H = d->h;
        p.Bgra.resize(std::size_t(d->w) * std::size_t(d->h) * 4);
        uint32_t Palet[256] = {};
        std::memcpy(Palet, d->data[1], std::size_t(std::clamp(d->nb_colors, 0, 256)) * 4);
        for (int y = 0; y < d->h; ++y) {
            const uint8_t* k = d->data[0] + std::ptrdiff_t(y) * d->linesize[0];
            uint8_t* h = p.Bgra.data() + std::size_t(y) * std::size_t(d->w) * 4;
            for (int x = 0; x < d->w; ++x) {
                const uint32_t c = Palet[k[x]];
                const uint32_t al = c >> 24;
                h[4 * x + 0] = static_cast<uint8_t>((c & 0xFF) * al / 255);
                h[4 * x + 1] = static_cast<uint8_t>(((c >> 8) & 0xFF) * al / 255);
                h[4 * x + 2] = static_cast<uint8_t>(((c >> 16) & 0xFF) * al / 255);
                h[4 * x + 3] = static_cast<uint8_t>(al);
            }
        }
        Olay->Parcalar.push_back(std::move(p));
    }
    std::lock_guard Tut(FIc->Kilit);
    Olay->Sira = ++FIc->ResimSirasi;
    FIc->Resimler.push_back(std::move(*Olay));
    // A bounded queue: a stream that never clears cannot pile up pictures.
    while (FIc->Resimler.size() > 64)
        FIc->Resimler.pop_front();
}

void TAltyazilar::AramaOldu()
{
    std::lock_guard Tut(FIc->Kilit);
    FIc->Resimler.clear();
}

namespace {

// Clears the box AKutu (x, y, w, h) of the overlay.
void KutuTemizle(uint8_t* AHedef, int AAdim, const int32_t* AKutu)
{
    for (int y = AKutu[1]; y < AKutu[1] + AKutu[3]; ++y)
        std::memset(AHedef + std::ptrdiff_t(y) * AAdim + std::ptrdiff_t(AKutu[0]) * 4, 0,
                    std::size_t(AKutu[2]) * 4);
}

// Copies the box AKutu of one overlay into another of the same size.
void KutuKopyala(const uint8_t* AKaynak, int AKaynakAdim, uint8_t* AHedef, int AHedefAdim,
                 const int32_t* AKutu)
{
    for (int y = AKutu[1]; y < AKutu[1] + AKutu[3]; ++y)
        std::memcpy(AHedef + std::ptrdiff_t(y) * AHedefAdim + std::ptrdiff_t(AKutu[0]) * 4,
                    AKaynak + std::ptrdiff_t(y) * AKaynakAdim + std::ptrdiff_t(AKutu[0]) * 4,
                    std::size_t(AKutu[2]) * 4);
}

void KutuBirlestir(int32_t* AKutu, int x0, int y0, int x1, int y1)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    if (AKutu[2] == 0 || AKutu[3] == 0) {
        AKutu[0] = x0;
        AKutu[1] = y0;
        AKutu[2] = x1 - x0;
        AKutu[3] = y1 - y0;
        return;
    }
    const int ax1 = std::max(AKutu[0] + AKutu[2], x1), ay1 = std::max(AKutu[1] + AKutu[3], y1);
    AKutu[0] = std::min(AKutu[0], x0);
    AKutu[1] = std::min(AKutu[1], y0);
    AKutu[2] = ax1 - AKutu[0];
    AKutu[3] = ay1 - AKutu[1];
}

} // namespace

void TAltyazilar::BoyutAyarla(int AYuzde)
{
    FIc->Boyut = std::clamp(AYuzde, 25, 400);
}

void TAltyazilar::CiziciCalis()
{
    TIc& c = *FIc;
    std::unique_lock Tut(c.CizKilit);
    for (;;) {
        c.CizUyan.wait(Tut, [&] { return c.CiziciDur || c.IstekSira != c.BitenSira; });
        if (c.CiziciDur)
            return;
        const uint64_t Sira = c.IstekSira;
        const int64_t t = c.IstekMs;
        const int w = c.IstekW, h = c.IstekH;
        c.Calisiyor = true;
        Tut.unlock();
        TuvaleCiz(t, w, h);
        Tut.lock();
        c.Calisiyor = false;
        c.BitenSira = Sira;
        c.CizBitti.notify_all();
    }
}

// The drawer: the subtitle of time t into its own overlay of w x h, then, when that changed,
// into the result the callers copy from.
void TAltyazilar::TuvaleCiz(int64_t t, int AW, int AH)
{
    TIc& c = *FIc;
    bool Degisti = false;
    if (AW != c.TuvalW || AH != c.TuvalH) {
        c.Tuval.assign(std::size_t(AW) * std::size_t(AH) * 4, 0);
        c.TuvalW = AW;
        c.TuvalH = AH;
        std::fill(std::begin(c.TuvalKutu), std::end(c.TuvalKutu), 0);
        c.SonResim = 0;
        Degisti = true;
    }
    uint8_t* const Hedef = c.Tuval.data();
    const int Adim = AW * 4;
    // What the choice holds now: for text, the events not yet looked at (all of them for a new
    // track: another choice, or a time outside the window).
    bool Metin = false;
    bool Stilli = false; // an ASS or SSA track: its own styles
    bool YeniIz = false;
    std::size_t Ilk = 0;
    uint64_t Nesil = 0;
    std::string Baslik;
    std::vector<const TMetinOlayi*> Yeniler;
    // The bitmap shown, copied only when it is another than the one drawn.
    std::unique_ptr<TResimOlayi> Gosterilen;
    uint64_t GosterilenSira = 0;
    {
        std::lock_guard Tut(c.Kilit);
        Nesil = c.SecimNesli;
        if (FSecili >= 0 && FIzler[std::size_t(FSecili)]->Metin) {
            Metin = true;
            const TAltyaziIzi& Iz = *FIzler[std::size_t(FSecili)];
            Stilli = Iz.Kodek == "ass" || Iz.Kodek == "ssa";
            // Also once the header comes (a file beside the media is read after the open):
            // libass takes no event into a track without it.
            YeniIz = Nesil != c.IzNesli || t < c.PencereBas || t >= c.PencereSon ||
                     (c.BasliksizIz && !Iz.AssBasligi.empty());
            if (YeniIz)
                Baslik = Iz.AssBasligi;
            Ilk = YeniIz ? 0 : c.Taranan;
            for (std::size_t i = Ilk; i < Iz.Olaylar.size(); ++i)
                Yeniler.push_back(&Iz.Olaylar[i]);
        } else if (FSecili >= 0) {
            // Bitmaps: ffplay's rules, one shown at a time; it goes when its end passes or the
            // next one starts.
            auto& q = c.Resimler;
            while (!q.empty() && ((q.front().BitMs >= 0 && t >= q.front().BitMs) ||
                                  (q.size() > 1 && t >= q[1].BasMs) ||
                                  (q.front().BitMs < 0 && t >= q.front().BasMs + 60000)))
                q.pop_front();
            if (!q.empty() && t >= q.front().BasMs && !q.front().Parcalar.empty()) {
                GosterilenSira = q.front().Sira;
                if (GosterilenSira != c.SonResim || Degisti || Nesil != c.IzNesli)
                    Gosterilen = std::make_unique<TResimOlayi>(q.front());
            }
        }
    }
    TAssOrtak& o = AssOrtak();
    if (Nesil != c.IzNesli || YeniIz) {
        // A new ASS track (libass 0.17.1 cannot prune an old one) for the window from t on:
        // libass looks at every event of its track for each picture, and lays out all that
        // are due at once, so a track of a hundred thousand lines costs seconds a picture.
        std::lock_guard Tut(o.Kilit);
        if (c.Iz)
            ass_free_track(c.Iz);
        c.Iz = nullptr;
        if (Metin && AssHazirla(o) && (c.Iz = ass_new_track(o.Kutuphane)) && !Baslik.empty())
            ass_process_codec_private(c.Iz, Baslik.data(), int(Baslik.size()));
        c.IzNesli = Nesil;
        c.BasliksizIz = Baslik.empty();
        ++c.IzSurum;
        c.PencereBas = t;
        c.PencereSon = t + PencereMs;
        c.Taranan = 0;
        c.Beslenen = 0;
        Degisti = true;
    }
    if (Metin) {
        if (c.Iz && !Yeniler.empty()) {
            // The events touching the window: first those due at t, the ones that stay
            // longest first, then those that start soonest. When not all fit, the window ends
            // where the first left out is due (a quarter of a second on at least), and the
            // track is made again there.
            struct TAday {
                int64_t Zaman; // when it is due: t for those running
                int64_t Bit;
                std::size_t Sira;
                bool operator<(const TAday& AB) const
                {
                    return Zaman != AB.Zaman ? Zaman < AB.Zaman : Bit > AB.Bit;
                }
            };
            std::vector<TAday> Aday;
            for (std::size_t i = 0; i < Yeniler.size(); ++i)
                if (Yeniler[i]->BasMs < c.PencereSon && Yeniler[i]->BitMs > c.PencereBas)
                    Aday.push_back(TAday{std::max(Yeniler[i]->BasMs, t), Yeniler[i]->BitMs, i});
            const std::size_t Yer = std::size_t(std::max(0, PencereOlaySiniri - c.Beslenen));
            if (Aday.size() > Yer) {
                std::nth_element(Aday.begin(), Aday.begin() + std::ptrdiff_t(Yer), Aday.end());
                c.PencereSon = std::min(c.PencereSon, std::max(Aday[Yer].Zaman, t + 250));
                Aday.resize(Yer);
            }
            std::lock_guard Tut(o.Kilit);
            for (const TAday& a : Aday) {
                const TMetinOlayi* e = Yeniler[a.Sira];
                // The event's own number in the track as its ReadOrder: unique in the track.
                std::string Ass = SiraIle(e->Ass, Ilk + a.Sira);
                ass_process_chunk(c.Iz, Ass.data(), int(Ass.size()), e->BasMs, e->BitMs - e->BasMs);
                ++c.Beslenen;
            }
        }
        c.Taranan = Ilk + Yeniler.size();
    }
    int32_t Yeni[4] = {0, 0, 0, 0};
    if (Metin && c.Iz) {
        std::lock_guard Tut(o.Kilit);
        if (!AssHazirla(o))
            return;
        ass_set_frame_size(o.Cizici, AW, AH);
        ass_set_storage_size(o.Cizici, c.VideoW > 0 ? c.VideoW : AW, c.VideoH > 0 ? c.VideoH : AH);
        ass_set_font_scale(o.Cizici, (Stilli ? 1.0 : StilsizOlcek) * c.Boyut.load() / 100.0);
        int Fark = 0;
        ASS_Image* Resim = ass_render_frame(o.Cizici, c.Iz, t, &Fark);
        const bool Ayni = o.SonCizen == this && o.SonNesil == c.IzSurum;
        o.SonCizen = this;
        o.SonNesil = c.IzSurum;
        if (!Degisti && Ayni && Fark == 0)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
        for (; Resim; Resim = Resim->next) {
            if (Resim->w <= 0 || Resim->h <= 0)
                continue;
            const uint32_t Renk = Resim->color;
            const uint32_t Opak = 255 - (Renk & 0xFF);
            const uint32_t R = Renk >> 24, G = (Renk >> 16) & 0xFF, B = (Renk >> 8) & 0xFF;
            const int x0 = std::max(Resim->dst_x, 0), y0 = std::max(Resim->dst_y, 0);
            const int x1 = std::min(Resim->dst_x + Resim->w, AW);
            const int y1 = std::min(Resim->dst_y + Resim->h, AH);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* m = Resim->bitmap + std::ptrdiff_t(y - Resim->dst_y) * Resim->stride;
                uint8_t* d = Hedef + std::ptrdiff_t(y) * Adim;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t k = m[x - Resim->dst_x] * Opak / 255;
                    if (k == 0)
                        continue;
                    uint8_t* p = d + 4 * x;
                    const uint32_t Ters = 255 - k;
                    p[0] = static_cast<uint8_t>(B * k / 255 + p[0] * Ters / 255);
                    p[1] = static_cast<uint8_t>(G * k / 255 + p[1] * Ters / 255);
                    p[2] = static_cast<uint8_t>(R * k / 255 + p[2] * Ters / 255);
                    p[3] = static_cast<uint8_t>(k + p[3] * Ters / 255);
                }
            }
            KutuBirlestir(Yeni, x0, y0, x1, y1);
        }
    } else if (!Metin) {
        const uint64_t Sira = GosterilenSira;
        if (!Degisti && Sira == c.SonResim)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
        c.SonResim = Sira;
        if (Gosterilen) {
            // The canvas the pieces are placed on: the decoder's, else the picture's.
            int Tw = Gosterilen->TuvalW > 0 ? Gosterilen->TuvalW : c.VideoW;
            int Th = Gosterilen->TuvalH > 0 ? Gosterilen->TuvalH : c.VideoH;
            for (const TResimParcasi& p : Gosterilen->Parcalar) {
                Tw = std::max(Tw, p.X + p.W);
                Th = std::max(Th, p.Y + p.H);
            }
            for (const TResimParcasi& p : Gosterilen->Parcalar) {
                const int x0 = int(int64_t(p.X) * AW / Tw), y0 = int(int64_t(p.Y) * AH / Th);
                const int x1 = std::min(AW, int(int64_t(p.X + p.W) * AW / Tw));
                const int y1 = std::min(AH, int(int64_t(p.Y + p.H) * AH / Th));
                const int w = x1 - x0, h = y1 - y0;
                if (w <= 0 || h <= 0)
                    continue;
                std::vector<uint8_t> Olcekli(std::size_t(w) * std::size_t(h) * 4);
                c.Olcek =
                    sws_getCachedContext(c.Olcek, p.W, p.H, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_BGRA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!c.Olcek)
                    continue;
                const uint8_t* Kaynak[4] = {p.Bgra.data(), nullptr, nullptr, nullptr};
                const int KaynakAdim[4] = {p.W * 4, 0, 0, 0};
                uint8_t* Hedef2[4] = {Olcekli.data(), nullptr, nullptr, nullptr};
                const int HedefAdim[4] = {w * 4, 0, 0, 0};
                sws_scale(c.Olcek, Kaynak, KaynakAdim, 0, p.H, Hedef2, HedefAdim);
                for (int y = 0; y < h; ++y) {
                    const uint8_t* s = Olcekli.data() + std::size_t(y) * std::size_t(w) * 4;
                    uint8_t* d = Hedef + std::ptrdiff_t(y0 + y) * Adim + std::ptrdiff_t(x0) * 4;
                    for (int x = 0; x < w; ++x) {
                        const uint32_t Ters = 255u - s[4 * x + 3];
                        for (int k = 0; k < 4; ++k)
                            d[4 * x + k] =
                                static_cast<uint8_t>(s[4 * x + k] + d[4 * x + k] * Ters / 255);
                    }
                }
                KutuBirlestir(Yeni, x0, y0, x1, y1);
            }
        }
    } else {
        // A text track libass could not take: empty.
        if (!Degisti && c.TuvalKutu[2] == 0)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
    }
    std::copy(std::begin(Yeni), std::end(Yeni), c.TuvalKutu);
    ++c.TuvalSurum;
    std::lock_guard Tut(c.CizKilit);
    if (c.SonucW != AW || c.SonucH != AH) {
        c.Sonuc = c.Tuval;
        c.SonucW = AW;
        c.SonucH = AH;
    } else {
        KutuTemizle(c.Sonuc.data(), Adim, c.SonucKutu);
        KutuKopyala(c.Tuval.data(), Adim, c.Sonuc.data(), Adim, c.TuvalKutu);
    }
    std::copy(std::begin(c.TuvalKutu), std::end(c.TuvalKutu), c.SonucKutu);
    c.SonucSurum = c.TuvalSurum;
}

int TAltyazilar::Ciz(int64_t AMs, int AW, int AH, uint8_t* AHedef, int AAdim, int32_t* ADegisti,
                     int32_t* AKirli, int ASureMs)
{
    TIc& c = *FIc;
    std::unique_lock Tut(c.CizKilit);
    if (c.CiziciDur)
        return -1;
    if (!c.Cizici.joinable()) {
        try {
            c.Cizici = std::thread([this] { CiziciCalis(); });
        } catch (...) {
            return -1;
        }
    }
    const bool Bos = !c.Calisiyor && c.BitenSira == c.IstekSira;
    c.IstekMs = AMs - FGecikme;
    c.IstekW = AW;
    c.IstekH = AH;
    const uint64_t Benim = ++c.IstekSira;
    c.CizUyan.notify_all();
    if (ASureMs < 0)
        c.CizBitti.wait(Tut, [&] { return c.BitenSira >= Benim || c.CiziciDur; });
    else if (Bos && ASureMs > 0)
        c.CizBitti.wait_for(Tut, std::chrono::milliseconds(ASureMs),
                            [&] { return c.BitenSira >= Benim || c.CiziciDur; });
    bool Degisti = false;
    if (AHedef != c.SonHedef || AW != c.SonW || AH != c.SonH || AAdim != c.SonAdim) {
        // Another overlay: all of it is ours to clear.
        for (int y = 0; y < AH; ++y)
            std::memset(AHedef + std::ptrdiff_t(y) * AAdim, 0, std::size_t(AW) * 4);
        c.SonHedef = AHedef;
        c.SonW = AW;
        c.SonH = AH;
        c.SonAdim = AAdim;
        std::fill(std::begin(c.Kutu), std::end(c.Kutu), 0);
        c.KopyaSurum = 0;
        Degisti = true;
    }
    if (c.SonucW == AW && c.SonucH == AH && c.SonucSurum != c.KopyaSurum) {
        KutuTemizle(AHedef, AAdim, c.Kutu);
        KutuKopyala(c.Sonuc.data(), AW * 4, AHedef, AAdim, c.SonucKutu);
        std::copy(std::begin(c.SonucKutu), std::end(c.SonucKutu), c.Kutu);
        c.KopyaSurum = c.SonucSurum;
        Degisti = true;
    }
    *ADegisti = Degisti ? 1 : 0;
    std::copy(std::begin(c.Kutu), std::end(c.Kutu), AKirli);
    return (c.Kutu[2] > 0 ? 1 : 0) | (c.BitenSira < Benim ? 2 : 0);
}
