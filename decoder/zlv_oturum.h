// Inside the decoder library: the session every stage works on, and the stage functions the
// exports (zlv_disa.cpp) call. The session is used by one thread at a time; no function here
// is seen outside the library.
#pragma once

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

namespace zlv_ic {
struct TKareSil {
    void operator()(AVFrame* p) const noexcept { av_frame_free(&p); }
};
using TKare = std::unique_ptr<AVFrame, TKareSil>;
} // namespace zlv_ic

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
    zlv_ic::TKare son_atlanan;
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
    std::deque<zlv_ic::TKare> bekleyen_kareler;
    // The caller plays the sound this much later than its stamps (negative: earlier), see
    // zlv_ses_gecikmesi.
    int64_t ses_gecikme_ms = 0;
    // Interlaced pictures made whole before conversion (zlv_gecmeli).
    TGecmeliDuzeltici gecmeli;
};

namespace zlv_ic {

// Longest UTF-8 path, terminator included, that zlv_ac accepts.
constexpr std::size_t YolSiniri = 2048;

// How long a network input may go without a byte before the step waiting on it gives up.
constexpr int64_t AgSiniriMs = 5000;
constexpr char ZamanAsimiMetni[] = "zaman asimi: 5 sn veri gelmedi";
constexpr char IptalMetni[] = "acilis iptal edildi";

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

// The session: opening, the network time-outs, errors, decoders.
int64_t SimdiMs() noexcept;
bool Iptal(const zlv_oturum* o) noexcept;
int Kesme(void* AOturum) noexcept;
void Bekle(zlv_oturum* o) noexcept;
bool ZamanAsimi(const zlv_oturum* o, int AKod) noexcept;
void AdimHatasi(zlv_oturum* o, const char* AMetin, int AKod) noexcept;
void HataYaz(zlv_oturum* AOturum, const char* AMetin, int AKod) noexcept;
bool Utf8Yap(const char16_t* AYol, char* ACikis, std::size_t ABoyut) noexcept;
int IsParcacigiSayisi() noexcept;
bool CozucuAc(zlv_oturum* AOturum, int AAkis, AVCodecContext** AHedef) noexcept;
int64_t MsCevir(const zlv_oturum* AOturum, const AVFrame* AKare, int AAkis) noexcept;
int DonmeAcisi(const AVStream* AAkis) noexcept;
void GorunenBoyut(zlv_oturum* o) noexcept;
zlv_oturum* Ac(const char16_t* AYol, char* AHataMetni, int32_t AHataBoyutu,
               int32_t (*AIptal)(void*) = nullptr, void* AIptalVerisi = nullptr);

// Conversion: the scaler and the turn to upright, the resampler, the speed and the equaliser.
bool YavasToplamaliIslemci() noexcept;
SwsContext* OlcekleyiciYarat(int AKaynakW, int AKaynakH, int ABicim, int AHedefW, int AHedefH,
                             int ABayrak) noexcept;
bool AraTamponHazirla(zlv_oturum* o, std::size_t ABoyut) noexcept;
void Blok4(const uint8_t* AKaynak, int AAdim, uint8_t* AHedef, std::ptrdiff_t AYer,
           std::ptrdiff_t dx, std::ptrdiff_t dy, int ADonme) noexcept;
void Yerlestir(const uint8_t* AKaynak, int AAdim, int AW, int AH, int ADonme,
               uint8_t* AHedef) noexcept;
int ResimDonustur(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, int AAkis) noexcept;
bool DonusturucuUyar(const zlv_oturum* o, const AVFrame* k) noexcept;
void DonusturucuBirak(zlv_oturum* o) noexcept;
void SonrakiSesMs(zlv_oturum* o, int64_t AMs, int AOrnek) noexcept;
int HizVer(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt, int64_t* ASesMs,
           bool ASon);
int SesDonustur(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                int64_t* ASesMs, int AAkis);
int KalanSesVer(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                int64_t* ASesMs);
int DonusturucuyuBosalt(zlv_oturum* o, uint8_t* ATampon, int32_t AKapasite, int32_t* ASesBayt,
                        int64_t* ASesMs);
void EsitleyicidenGecir(zlv_oturum* o, uint8_t* ATampon, int32_t ABayt);

// The read loop and the pictures held back for the sound.
std::size_t BekletmeSayisi(const AVFrame* AKare) noexcept;
int64_t BekletmePayi(const zlv_oturum* o) noexcept;
bool KareBekletilir(const zlv_oturum* o, int64_t AMs, bool ASesAlinir) noexcept;
bool BekleyenHazir(zlv_oturum* o, bool AHepsi) noexcept;
int BekleyeniVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept;
void HedeftenOnceki(zlv_oturum* o) noexcept;
void HedefeVarildi(zlv_oturum* o) noexcept;
int SonAtlananiVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept;
bool PaketHedeftenOnce(const zlv_oturum* o, const AVPacket* AP) noexcept;
int Oku(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, uint8_t* ASesTampon,
        int32_t ASesKapasite, int32_t* ASesBayt, int64_t* ASesMs);

// Seeking.
bool KonumlaAra(const zlv_oturum* o) noexcept;
bool SonrakiAnahtar(zlv_oturum* o, int64_t* AZaman, int64_t* AKonum) noexcept;
int KonumlaAraHedef(zlv_oturum* o, int64_t AHedef, int64_t ABaslangic) noexcept;
void IskartaAyarla(zlv_oturum* o) noexcept;
int Ara(zlv_oturum* o, int64_t AHedefMs, int64_t* AVarilan = nullptr);

// Streams, subtitle tracks and chapters.
void MetinKopyala(const char* AKaynak, char* AHedef, std::size_t ABoyut) noexcept;
int AltyaziIzi(const zlv_oturum* o, int32_t AIndeks) noexcept;
int32_t IzIndeksi(const zlv_oturum* o, int AIz) noexcept;
int32_t DosyaIzSayisi(const zlv_oturum* o) noexcept;
int32_t AkisBilgisi(zlv_oturum* o, int32_t AIndeks, zlv_akis* ABilgi);
int32_t SesSec(zlv_oturum* o, int32_t AIndeks);
int32_t AltyaziSec(zlv_oturum* o, int32_t AIndeks);
int32_t AltyaziDosyasiAc(zlv_oturum* o, const char16_t* AYol);
int32_t AltyaziOlayi(zlv_oturum* o, int32_t AIndeks, int32_t ASira, int64_t* ABas, int64_t* ABit,
                     char* AMetin, int32_t ABoyut);
int32_t BolumBilgisi(zlv_oturum* o, int32_t ASira, int64_t* ABas, int64_t* ABit, char* ABaslik,
                     int32_t ABoyut);

// Stages behind the exports, one each; the exports have checked the session for null.
zlv_oturum* AcKesilir(const char16_t* AYol, char* AHataMetni, int32_t AHataBoyutu,
                      int32_t (*AIptal)(void*), void* AIptalVerisi);
int32_t Bilgi(const zlv_oturum* o, int32_t* AVideoVar, int32_t* AGenislik, int32_t* AYukseklik,
              int32_t* ASesVar, int32_t* AOrnekHizi, int32_t* AKanal, int64_t* ASureMs) noexcept;
const char* Hata(const zlv_oturum* o) noexcept;
void Kapat(zlv_oturum* o);
const char* Surum() noexcept;
int32_t ArayuzSurumu() noexcept;
int32_t SiradakiBirim(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, uint8_t* ASesTampon,
                      int32_t ASesKapasite, int32_t* ASesBayt, int64_t* ASesMs);
int32_t KesinAra(zlv_oturum* o, int64_t AHedefMs);
int32_t HedefBoyut(zlv_oturum* o, int32_t AGenislik, int32_t AYukseklik) noexcept;
void CiktiBoyut(const zlv_oturum* o, int32_t* AGenislik, int32_t* AYukseklik) noexcept;
int64_t DonusumSayisi(const zlv_oturum* o) noexcept;
int32_t SesBicimi(zlv_oturum* o, int32_t AOrnekHizi, int32_t AKanal);
int32_t Hiz(zlv_oturum* o, double AHiz);
int32_t Esitleyici(zlv_oturum* o, const float* AKazancDb, int32_t ASayi);
int32_t EsitleyiciDevral(zlv_oturum* o, zlv_oturum* AOnceki);
int32_t SesGecikmesi(zlv_oturum* o, int64_t AMs) noexcept;
int32_t Gecmeli(zlv_oturum* o, int32_t AKip) noexcept;
int64_t GecmeliSayisi(const zlv_oturum* o) noexcept;
int32_t AkisSayisi(const zlv_oturum* o) noexcept;
int32_t SeciliAkislar(const zlv_oturum* o, int32_t* AVideo, int32_t* ASes, int32_t* AAltyazi);
int32_t AltyaziCiz(zlv_oturum* o, int64_t AMs, int32_t AGenislik, int32_t AYukseklik,
                   uint8_t* ABgra, int32_t AAdim, int32_t* ADegisti, int32_t* AKirli);
int32_t AltyaziCizSinirli(zlv_oturum* o, int64_t AMs, int32_t AGenislik, int32_t AYukseklik,
                          uint8_t* ABgra, int32_t AAdim, int32_t* ADegisti, int32_t* AKirli,
                          int32_t ASureMs);
int32_t AltyaziAtlanan(zlv_oturum* o, int32_t ASira, int32_t* ANeden, char* AAd, int32_t ABoyut);
int32_t AltyaziBoyut(zlv_oturum* o, int32_t AYuzde);
int32_t AltyaziGecikme(zlv_oturum* o, int64_t AMs);
int32_t AkisBasligi(zlv_oturum* o, char* ABaslik, int32_t ABoyut);
int32_t BolumSayisi(const zlv_oturum* o) noexcept;

// The boundary of every export: called from its handler, it writes the text of the exception
// into the session's error (a null session: nothing), or for an open into the caller's buffer.
void SinirHatasi(zlv_oturum* o) noexcept;
zlv_oturum* AcilisHatasi(char* AHataMetni, int32_t AHataBoyutu) noexcept;
template <typename T> T Yakalandi(zlv_oturum* o, T ADeger) noexcept
{
    SinirHatasi(o);
    return ADeger;
}
inline constexpr char BosMetin[1] = {0};

} // namespace zlv_ic
