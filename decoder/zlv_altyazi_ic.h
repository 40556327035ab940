// Inside the subtitles (zlv_altyazi.h): the state TAltyazilar keeps, and the reading and
// parsing helpers its parts share (zlv_altyazi.cpp: tracks, files and threads;
// zlv_altyazi_okuma.cpp: files and packets read and parsed; zlv_altyazi_ciz.cpp: drawing).
#pragma once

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

namespace zlv_altyazi_ic {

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

// The process's one TAssOrtak.
TAssOrtak& AssOrtak();

struct TBaglamSil {
    void operator()(AVCodecContext* p) const noexcept { avcodec_free_context(&p); }
};
using TBaglam = std::unique_ptr<AVCodecContext, TBaglamSil>;

// Reading position over a text held in memory, for FFmpeg's demuxers.
struct TBellekOkuma {
    const std::string* Metin = nullptr;
    std::size_t Yer = 0;
};

// An event already known: its start and its text. Like every type of the library's
// own, hidden: the set of them is not among its exports.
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

bool AssHazirla(TAssOrtak& AOrtak);
TBaglam MetinCozucuAc(const AVCodecParameters* AParametre, AVRational ATaban, std::string& AHata);
bool MetinKodegiMi(int AKodek);
bool ResimKodegiMi(int AKodek);
std::string_view AssMetni(std::string_view AAss);
std::string Dil6392(std::string ADil);
bool DosyaOku(const char* AYol, std::string& AVeri, std::string& AHata, int64_t AEnFazla = 0);
int BellekOku(void* AOpak, uint8_t* ATampon, int ABoyut);
int64_t BellekAra(void* AOpak, int64_t AKonum, int ANereden);
bool MetinAyristir(const std::string& AMetin, const char* AAd, bool AYalnizAc,
                   TAyristirilan& ASonuc, std::string& AHata);
bool DosyaAyristir(const char* AYol, int64_t AEnFazla, TAyristirilan& ASonuc, std::string& AHata);
std::string SiraIle(const std::string& AAss, std::size_t ASira);
bool AltyaziPaketi(AVCodecContext* ACozucu, const AVPacket* APaket, AVRational ATaban,
                   int64_t ABaslangic, AVSubtitle& AAlt, int64_t& ABas, int64_t& ABit);
int OkuyucuKesme(void* AOpak);

} // namespace zlv_altyazi_ic

// The parts of the subtitles use these helpers unqualified.
using namespace zlv_altyazi_ic;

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
