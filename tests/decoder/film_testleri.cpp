// Films through the optional exports: the streams of a file, a change of sound track while
// playing, chapters, embedded and side-car subtitles (their events and their drawing).
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

const TZlvFilmBaglantisi* F()
{
    return ZlvFilmYukle();
}

// Waits for AKosul at most AMs ms; whether it came true.
bool Bekle(const std::function<bool()>& AKosul, int AMs)
{
    const auto Son = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (!AKosul()) {
        if (std::chrono::steady_clock::now() > Son)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

zlv_akis Akis(zlv_oturum* AOturum, int32_t AIndeks)
{
    zlv_akis b;
    std::memset(&b, 0x5A, sizeof b);
    b.boyut = sizeof b;
    EXPECT_EQ(F()->AkisBilgisi(AOturum, AIndeks, &b), 0) << AIndeks;
    return b;
}

struct TSecili {
    int32_t Video = -7, Ses = -7, Altyazi = -7;
};

TSecili Secili(zlv_oturum* AOturum)
{
    TSecili s;
    EXPECT_EQ(F()->SeciliAkislar(AOturum, &s.Video, &s.Ses, &s.Altyazi), 0);
    return s;
}

struct TOlay {
    int64_t Bas = -7, Bit = -7;
    std::string Ass;
    bool operator==(const TOlay&) const = default;
};

std::vector<TOlay> Olaylar(zlv_oturum* AOturum, int32_t AIndeks)
{
    std::vector<TOlay> v;
    const int32_t n = Akis(AOturum, AIndeks).olay_sayisi;
    for (int32_t i = 0; i < n; ++i) {
        TOlay e;
        char Metin[1024];
        EXPECT_EQ(F()->AltyaziOlayi(AOturum, AIndeks, i, &e.Bas, &e.Bit, Metin, sizeof Metin), 0);
        e.Ass = Metin;
        v.push_back(e);
    }
    EXPECT_EQ(F()->AltyaziOlayi(AOturum, AIndeks, n, nullptr, nullptr, nullptr, 0), -1);
    return v;
}

// The Text field of an ASS dialogue.
std::string AssMetni(const std::string& AAss)
{
    std::size_t Yer = 0;
    for (int i = 0; i < 8 && Yer != std::string::npos; ++i) {
        Yer = AAss.find(',', Yer);
        if (Yer != std::string::npos)
            ++Yer;
    }
    return Yer == std::string::npos ? std::string() : AAss.substr(Yer);
}

TEST(FilmAkislari, TurDilBaslikVeBayraklar)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->AkisSayisi(o.get()), 4);
    struct {
        int32_t Tur;
        const char* Kodek;
        const char* Dil;
        const char* Baslik;
        int32_t Varsayilan, Secili, Metin;
    } const Beklenen[] = {
        {ZLV_TUR_VIDEO, "h264", "", "", 0, 1, 0},
        {ZLV_TUR_SES, "aac", "tur", "", 1, 1, 0},
        {ZLV_TUR_SES, "aac", "eng", "Yorum", 0, 0, 0},
        {ZLV_TUR_ALTYAZI, "subrip", "tur", "", 0, 0, 1},
    };
    for (int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const zlv_akis b = Akis(o.get(), i);
        EXPECT_EQ(b.tur, Beklenen[i].Tur);
        EXPECT_STREQ(b.kodek, Beklenen[i].Kodek);
        EXPECT_STREQ(b.dil, Beklenen[i].Dil);
        EXPECT_STREQ(b.baslik, Beklenen[i].Baslik);
        EXPECT_EQ(b.varsayilan, Beklenen[i].Varsayilan);
        EXPECT_EQ(b.zorunlu, 0);
        EXPECT_EQ(b.secili, Beklenen[i].Secili);
        EXPECT_EQ(b.metin, Beklenen[i].Metin);
        EXPECT_EQ(b.dosya, 0);
    }
    TSecili s = Secili(o.get());
    EXPECT_EQ(s.Video, 0);
    EXPECT_EQ(s.Ses, 1);
    // Neither forced nor default, and no file beside it: no subtitle at the start.
    EXPECT_EQ(s.Altyazi, -1);

    zlv_akis b{};
    b.boyut = sizeof b;
    EXPECT_EQ(F()->AkisBilgisi(o.get(), 4, &b), -1);
    EXPECT_EQ(F()->AkisBilgisi(o.get(), -1, &b), -1);
    EXPECT_EQ(F()->AkisBilgisi(o.get(), 0, nullptr), -1);
    EXPECT_EQ(F()->AkisSayisi(nullptr), -1);
    // Choices that are not of the right kind are refused and change nothing.
    EXPECT_EQ(F()->SesSec(o.get(), 0), -1);
    EXPECT_NE(std::string(ZlvYukle()->Hata(o.get())), "");
    EXPECT_EQ(F()->SesSec(o.get(), 3), -1);
    EXPECT_EQ(F()->SesSec(o.get(), 9), -1);
    EXPECT_EQ(F()->AltyaziSec(o.get(), 1), -1);
    EXPECT_EQ(F()->AltyaziSec(o.get(), 4), -1);
    s = Secili(o.get());
    EXPECT_EQ(s.Ses, 1);
    EXPECT_EQ(s.Altyazi, -1);
    ASSERT_EQ(F()->AltyaziSec(o.get(), 3), 0);
    EXPECT_EQ(Secili(o.get()).Altyazi, 3);
    EXPECT_EQ(Akis(o.get(), 3).secili, 1);
    ASSERT_EQ(F()->AltyaziSec(o.get(), -1), 0);
    EXPECT_EQ(Secili(o.get()).Altyazi, -1);
}

// Frequency of the left channel of interleaved stereo S16, by zero crossings.
double Frekans(const std::vector<int16_t>& AOrnekler, int AHz)
{
    int Gecis = 0;
    const std::size_t n = AOrnekler.size() / 2;
    for (std::size_t i = 1; i < n; ++i)
        if ((AOrnekler[2 * (i - 1)] < 0) != (AOrnekler[2 * i] < 0))
            ++Gecis;
    return n > 1 ? Gecis / 2.0 / (double(n) / AHz) : 0;
}

// Reads until ASesMs ms of sound have come (or the end), keeping the sound and the picture
// stamps.
struct TOkunan {
    std::vector<int16_t> Ses;
    std::vector<int64_t> SesMs;   // stamp of each chunk
    std::vector<int32_t> SesBayt; // size of each chunk
    std::vector<int64_t> ResimMs; // stamp of each picture
};

void SesOku(zlv_oturum* AOturum, int64_t ASesMs, TOkunan& AOkunan)
{
    int32_t w = 0, h = 0;
    ZlvYukle()->CiktiBoyut(AOturum, &w, &h);
    std::vector<uint8_t> Resim(std::size_t(w) * std::size_t(h) * 4);
    std::vector<uint8_t> Ses(4096);
    int64_t Okunan = 0;
    for (int i = 0; i < 5000 && Okunan < ASesMs * 48 * 4; ++i) {
        int64_t ResimMs = -7, SesMs = -7;
        int32_t Bayt = 0;
        const int r = ZlvYukle()->Oku(AOturum, Resim.data(), &ResimMs, Ses.data(),
                                      int32_t(Ses.size()), &Bayt, &SesMs);
        if (r == ZLV_SON)
            break;
        ASSERT_GE(r, 1) << ZlvYukle()->Hata(AOturum);
        if (r == ZLV_GORUNTU) {
            AOkunan.ResimMs.push_back(ResimMs);
        } else {
            AOkunan.SesMs.push_back(SesMs);
            AOkunan.SesBayt.push_back(Bayt);
            const auto* p = reinterpret_cast<const int16_t*>(Ses.data());
            AOkunan.Ses.insert(AOkunan.Ses.end(), p, p + Bayt / 2);
            Okunan += Bayt;
        }
    }
}

// The tone changes at the switch and nothing repeats or goes missing: the first chunk after
// it starts where the last one ended, and the pictures go on after the last one.
TEST(FilmSes, IzDegisinceTonDegisirDamgalarSurer)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), 64, 48);
    const TBilgi Bilgi = BilgiAl(o.get());
    ASSERT_EQ(Bilgi.Hz, 48000);
    ASSERT_EQ(Bilgi.Kanal, 2);

    TOkunan Once;
    SesOku(o.get(), 2000, Once);
    ASSERT_FALSE(Once.SesMs.empty());
    ASSERT_FALSE(Once.ResimMs.empty());
    // The tail of the first stretch: steady tone, away from the encoder's start.
    std::vector<int16_t> OnceSon(Once.Ses.end() - 48000, Once.Ses.end());
    EXPECT_NEAR(Frekans(OnceSon, 48000), 440, 10);
    const int64_t SesSonu = Once.SesMs.back() + Once.SesBayt.back() / 4 / 48;
    const int64_t SonResim = Once.ResimMs.back();

    ASSERT_EQ(F()->SesSec(o.get(), 2), 0) << ZlvYukle()->Hata(o.get());
    EXPECT_EQ(Secili(o.get()).Ses, 2);
    EXPECT_EQ(Akis(o.get(), 2).secili, 1);
    EXPECT_EQ(Akis(o.get(), 1).secili, 0);
    // The format the device was opened with stays.
    const TBilgi Sonra = BilgiAl(o.get());
    EXPECT_EQ(Sonra.Hz, 48000);
    EXPECT_EQ(Sonra.Kanal, 2);

    TOkunan Yeni;
    SesOku(o.get(), 1500, Yeni);
    ASSERT_FALSE(Yeni.SesMs.empty());
    ASSERT_FALSE(Yeni.ResimMs.empty());
    EXPECT_LE(std::abs(Yeni.SesMs.front() - SesSonu), 1) << Yeni.SesMs.front() << " " << SesSonu;
    for (std::size_t i = 1; i < Yeni.SesMs.size(); ++i)
        EXPECT_LE(std::abs(Yeni.SesMs[i] - (Yeni.SesMs[i - 1] + Yeni.SesBayt[i - 1] / 4 / 48)), 1)
            << i;
    EXPECT_GT(Yeni.ResimMs.front(), SonResim);
    EXPECT_LE(Yeni.ResimMs.front(), SonResim + 41);
    std::vector<int16_t> YeniBas(Yeni.Ses.begin() + 4800, Yeni.Ses.begin() + 4800 + 48000);
    EXPECT_NEAR(Frekans(YeniBas, 48000), 880, 10);

    // And back: the same rule, the old tone.
    const int64_t Sonu2 = Yeni.SesMs.back() + Yeni.SesBayt.back() / 4 / 48;
    ASSERT_EQ(F()->SesSec(o.get(), 1), 0) << ZlvYukle()->Hata(o.get());
    TOkunan Geri;
    SesOku(o.get(), 500, Geri);
    ASSERT_FALSE(Geri.SesMs.empty());
    EXPECT_LE(std::abs(Geri.SesMs.front() - Sonu2), 1) << Geri.SesMs.front() << " " << Sonu2;
    std::vector<int16_t> GeriBas(Geri.Ses.begin() + 480, Geri.Ses.begin() + 480 + 9600);
    EXPECT_NEAR(Frekans(GeriBas, 48000), 440, 15);
}

TEST(FilmBolum, BaslangicBitisVeBaslik)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->BolumSayisi(o.get()), 3);
    struct {
        int64_t Bas, Bit;
        const char* Baslik;
    } const Beklenen[] = {{0, 1500, "Giriş"}, {1500, 3000, "Orta"}, {3000, 5000, "Son"}};
    for (int32_t i = 0; i < 3; ++i) {
        int64_t Bas = -7, Bit = -7;
        char Baslik[64];
        std::memset(Baslik, 'x', sizeof Baslik);
        ASSERT_EQ(F()->BolumBilgisi(o.get(), i, &Bas, &Bit, Baslik, sizeof Baslik), 0);
        EXPECT_EQ(Bas, Beklenen[i].Bas) << i;
        EXPECT_EQ(Bit, Beklenen[i].Bit) << i;
        EXPECT_STREQ(Baslik, Beklenen[i].Baslik) << i;
    }
    // A short buffer takes the whole letters that fit, terminated.
    char Kisa[6];
    ASSERT_EQ(F()->BolumBilgisi(o.get(), 0, nullptr, nullptr, Kisa, sizeof Kisa), 0);
    EXPECT_STREQ(Kisa, "Giri");
    EXPECT_EQ(F()->BolumBilgisi(o.get(), 3, nullptr, nullptr, nullptr, 0), -1);
    EXPECT_EQ(F()->BolumBilgisi(o.get(), -1, nullptr, nullptr, nullptr, 0), -1);

    TOturum Yok(MedyaAc("av.mkv"));
    ASSERT_TRUE(Yok);
    EXPECT_EQ(F()->BolumSayisi(Yok.get()), 0);
}

// An MPEG-TS whose time line starts at 1.4 s: chapters count from that start like the stamps.
TEST(FilmBolum, GecBaslayanZamanCizgisindenSayilir)
{
    ASSERT_TRUE(F());
    const std::string Hedef = TestKlasoru() + "/bolumlu_copyts.mkv";
    ASSERT_TRUE(FfmpegUret(Hedef, "-i " + Medya("start_1400.ts") + " -i " +
                                      Medya("film/bolumler.txt") +
                                      " -map 0 -map_chapters 1 -copyts -c copy -f matroska"));
    TOturum o(ZlvYukle()->Ac(Utf16(Hedef).c_str(), nullptr, 0));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->BolumSayisi(o.get()), 3);
    // Where the first picture is on the stamps' time line.
    std::vector<TBirim> b = HepsiniOku(o.get(), 16384, true, 40);
    int64_t IlkResim = -1;
    for (const TBirim& u : b)
        if (u.Sonuc == 1) {
            IlkResim = u.Ms;
            break;
        }
    ASSERT_GE(IlkResim, 0);
    EXPECT_LE(IlkResim, 100);
    // The file starts at 1.459 s (its first sound); the chapters were set at 0, 1.5 s and
    // 3 s of its own clock. The first one, from before the start, starts at the start.
    const int64_t Beklenen[][2] = {{0, 41}, {41, 1541}, {1541, 3541}};
    for (int32_t i = 0; i < 3; ++i) {
        int64_t Bas = -7, Bit = -7;
        ASSERT_EQ(F()->BolumBilgisi(o.get(), i, &Bas, &Bit, nullptr, 0), 0);
        EXPECT_EQ(Bas, Beklenen[i][0]) << i;
        EXPECT_EQ(Bit, Beklenen[i][1]) << i;
    }
}

// Reads a session to its end (sound and pictures dropped).
void SonunaKadarOku(zlv_oturum* AOturum)
{
    std::vector<TBirim> b = HepsiniOku(AOturum, 16384, false, 100000);
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(b.back().Sonuc, 0) << ZlvYukle()->Hata(AOturum);
}

const char* const SrtBeklenen[] = {"Birinci satır", "{\\i1}İkinci{\\i0} {\\c&HFF&}satır{\\c}",
                                   "Üçüncü şarkı: çığ"};
const int64_t SrtZaman[][2] = {{500, 1500}, {2000, 3000}, {3500, 4500}};

// The three lines of alt.srt, AKayma ms later than the file says.
void SrtOlaylariDenetle(const std::vector<TOlay>& AOlaylar, int64_t AKayma = 0)
{
    ASSERT_EQ(AOlaylar.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(AOlaylar[i].Bas, SrtZaman[i][0] + AKayma) << i;
        EXPECT_EQ(AOlaylar[i].Bit, SrtZaman[i][1] + AKayma) << i;
        EXPECT_EQ(AssMetni(AOlaylar[i].Ass), SrtBeklenen[i]) << i;
    }
}

TEST(FilmAltyazi, GomuluSrtOlaylariOkurkenGelir)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->AltyaziSec(o.get(), 3), 0);
    // The muxer put the whole file 21 ms later (the sound encoder's delay): the first picture
    // is there, and the subtitles keep their distance to it.
    std::vector<TBirim> Ilk = HepsiniOku(o.get(), 16384, true, 40);
    int64_t IlkResim = -1;
    for (const TBirim& u : Ilk)
        if (u.Sonuc == 1 && IlkResim < 0)
            IlkResim = u.Ms;
    ASSERT_EQ(IlkResim, 21);
    SonunaKadarOku(o.get());
    SrtOlaylariDenetle(Olaylar(o.get(), 3), IlkResim);
    // A seek back and a second read give no second copy.
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), 0), 0);
    SonunaKadarOku(o.get());
    EXPECT_EQ(Akis(o.get(), 3).olay_sayisi, 3);
}

// The overlay of one subtitle drawing, with checks that hold for any drawing: premultiplied
// pixels, nothing outside the box.
struct TKatman {
    int32_t W, H;
    std::vector<uint8_t> Piksel;
    int32_t Degisti = -7;
    int32_t Kutu[4] = {-7, -7, -7, -7};
    TKatman(int32_t AW, int32_t AH) : W(AW), H(AH), Piksel(std::size_t(AW) * AH * 4, 0xAB) {}
    int Ciz(zlv_oturum* AOturum, int64_t AMs)
    {
        Degisti = -7;
        const int r = F()->AltyaziCiz(AOturum, AMs, W, H, Piksel.data(), W * 4, &Degisti, Kutu);
        return r;
    }
    const uint8_t* P(int x, int y) const { return &Piksel[(std::size_t(y) * W + x) * 4]; }
    void Denetle() const
    {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const uint8_t* p = P(x, y);
                const bool Icinde =
                    x >= Kutu[0] && x < Kutu[0] + Kutu[2] && y >= Kutu[1] && y < Kutu[1] + Kutu[3];
                if (!Icinde) {
                    ASSERT_EQ(p[0] | p[1] | p[2] | p[3], 0)
                        << "outside the box at " << x << "," << y;
                } else {
                    ASSERT_LE(p[0], p[3]);
                    ASSERT_LE(p[1], p[3]);
                    ASSERT_LE(p[2], p[3]);
                }
            }
    }
};

TEST(FilmAltyazi, GomuluSrtCizilirVeGecikmeUygulanir)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->AltyaziSec(o.get(), 3), 0);
    SonunaKadarOku(o.get());
    TKatman k(640, 480);
    // Nothing at 100 ms: the whole overlay is cleared on the first call.
    EXPECT_EQ(k.Ciz(o.get(), 100), 0);
    EXPECT_EQ(k.Degisti, 1);
    EXPECT_EQ(k.Kutu[2], 0);
    k.Denetle();
    EXPECT_EQ(k.Ciz(o.get(), 200), 0);
    EXPECT_EQ(k.Degisti, 0);
    // The first line, at the bottom half, on a dark outline.
    ASSERT_EQ(k.Ciz(o.get(), 700), 1);
    EXPECT_EQ(k.Degisti, 1);
    EXPECT_GT(k.Kutu[2], 50);
    EXPECT_GT(k.Kutu[3], 10);
    EXPECT_GT(k.Kutu[1], 240);
    k.Denetle();
    int Beyaz = 0, Koyu = 0;
    for (int y = k.Kutu[1]; y < k.Kutu[1] + k.Kutu[3]; ++y)
        for (int x = k.Kutu[0]; x < k.Kutu[0] + k.Kutu[2]; ++x) {
            const uint8_t* p = k.P(x, y);
            Beyaz += p[3] == 255 && p[0] > 240 && p[1] > 240 && p[2] > 240;
            Koyu += p[3] > 200 && p[0] < 40 && p[1] < 40 && p[2] < 40;
        }
    EXPECT_GT(Beyaz, 100);
    EXPECT_GT(Koyu, 100) << "no outline";
    EXPECT_EQ(k.Ciz(o.get(), 800), 1);
    EXPECT_EQ(k.Degisti, 0);
    // After its end the overlay is empty again.
    EXPECT_EQ(k.Ciz(o.get(), 1600), 0);
    EXPECT_EQ(k.Degisti, 1);
    k.Denetle();
    // A delay of 1 s: the first line now from 1.5 s to 2.5 s.
    ASSERT_EQ(F()->AltyaziGecikme(o.get(), 1000), 0);
    EXPECT_EQ(k.Ciz(o.get(), 1200), 0);
    EXPECT_EQ(k.Ciz(o.get(), 1700), 1);
    // The second line's colour: red text in the same place.
    ASSERT_EQ(F()->AltyaziGecikme(o.get(), 0), 0);
    ASSERT_EQ(k.Ciz(o.get(), 2500), 1);
    k.Denetle();
    int Kirmizi = 0;
    for (int y = k.Kutu[1]; y < k.Kutu[1] + k.Kutu[3]; ++y)
        for (int x = k.Kutu[0]; x < k.Kutu[0] + k.Kutu[2]; ++x) {
            const uint8_t* p = k.P(x, y);
            Kirmizi += p[3] == 255 && p[2] > 240 && p[1] < 20 && p[0] < 20;
        }
    EXPECT_GT(Kirmizi, 50);
    // Bad arguments write nothing.
    int32_t d = -7, Kutu[4];
    uint8_t Tek[4];
    EXPECT_EQ(F()->AltyaziCiz(o.get(), 0, 0, 1, Tek, 4, &d, Kutu), -1);
    EXPECT_EQ(F()->AltyaziCiz(o.get(), 0, 2, 1, Tek, 4, &d, Kutu), -1);
    EXPECT_EQ(F()->AltyaziCiz(o.get(), 0, 1, 1, nullptr, 4, &d, Kutu), -1);
    EXPECT_EQ(F()->AltyaziCiz(nullptr, 0, 1, 1, Tek, 4, &d, Kutu), -1);
    EXPECT_EQ(d, -7);
}

// A subtitle file in Windows-1254 beside the video, with a language part in its name: offered
// and chosen at the start, its events the same as the UTF-8 and UTF-16 copies loaded by hand.
TEST(FilmAltyazi, YandakiDosyaWindows1254UtfIleAyni)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/yan.mkv"));
    ASSERT_TRUE(o);
    ASSERT_EQ(F()->AkisSayisi(o.get()), 3);
    const zlv_akis b = Akis(o.get(), 2);
    EXPECT_EQ(b.tur, ZLV_TUR_ALTYAZI);
    EXPECT_EQ(b.dosya, 1);
    EXPECT_EQ(b.metin, 1);
    EXPECT_EQ(b.secili, 1);
    EXPECT_STREQ(b.dil, "tur");
    EXPECT_STREQ(b.kodek, "subrip");
    EXPECT_STREQ(b.baslik, "yan.tr.srt");
    EXPECT_EQ(Secili(o.get()).Altyazi, 2);
    // A file beside the media is read after the open, on the session's reader.
    EXPECT_TRUE(Bekle([&] { return Akis(o.get(), 2).olay_sayisi == 3; }, 10000));
    const std::vector<TOlay> Yan = Olaylar(o.get(), 2);
    SrtOlaylariDenetle(Yan);

    for (const char* Ad : {"film/elle_utf8.srt", "film/elle_utf16.srt"}) {
        SCOPED_TRACE(Ad);
        const int32_t i = F()->AltyaziDosyasiAc(o.get(), Utf16(Medya(Ad)).c_str());
        ASSERT_GE(i, 3) << ZlvYukle()->Hata(o.get());
        EXPECT_EQ(F()->AkisSayisi(o.get()), i + 1);
        const zlv_akis e = Akis(o.get(), i);
        EXPECT_EQ(e.dosya, 1);
        EXPECT_EQ(e.secili, 0);
        EXPECT_STREQ(e.dil, "");
        EXPECT_EQ(Olaylar(o.get(), i), Yan);
    }
    // Loading chose nothing; choosing one draws it.
    EXPECT_EQ(Secili(o.get()).Altyazi, 2);
    ASSERT_EQ(F()->AltyaziSec(o.get(), 4), 0);
    EXPECT_EQ(Secili(o.get()).Altyazi, 4);
    TKatman k(320, 240);
    EXPECT_EQ(k.Ciz(o.get(), 3600), 1);
    k.Denetle();
}

// The height of the white body of the text drawn (rows with a near-white opaque pixel).
int BeyazYukseklik(const TKatman& AK)
{
    int Ilk = -1, Son = -1;
    for (int y = 0; y < AK.H; ++y)
        for (int x = 0; x < AK.W; ++x) {
            const uint8_t* p = AK.P(x, y);
            if (p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 200) {
                if (Ilk < 0)
                    Ilk = y;
                Son = y;
                break;
            }
        }
    return Ilk < 0 ? 0 : Son - Ilk + 1;
}

// Text of a format without styles (srt) is as tall as mpv draws it by default: 55 of 720
// lines, as an ASS script with that style draws it; zlv_altyazi_boyut scales it.
TEST(FilmAltyazi, StilsizMetinMpvBoyunda)
{
    ASSERT_TRUE(F());
    ASSERT_TRUE(F()->AltyaziBoyut);
    const std::filesystem::path Dizin =
        std::filesystem::temp_directory_path() / ("zlv_boy_" + std::to_string(getpid()));
    std::filesystem::create_directories(Dizin);
    struct TSil {
        std::filesystem::path p;
        ~TSil() { std::filesystem::remove_all(p); }
    } Sil{Dizin};
    {
        std::ofstream f(Dizin / "boy.srt");
        f << "1\n00:00:00,500 --> 00:00:04,000\nBoy Ölçüsü\n\n";
    }
    {
        std::ofstream f(Dizin / "boy.ass");
        f << "[Script Info]\nScriptType: v4.00+\nPlayResX: 960\nPlayResY: 720\n\n"
             "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
             "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
             "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
             "Encoding\nStyle: Default,Arial,55,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,"
             "0,0,100,100,0,0,1,1,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, Style, "
             "Name, MarginL, MarginR, MarginV, Effect, Text\n"
             "Dialogue: 0,0:00:00.50,0:00:04.00,Default,,0,0,0,,Boy Ölçüsü\n";
    }
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    const int32_t Srt = F()->AltyaziDosyasiAc(o.get(), Utf16((Dizin / "boy.srt").string()).c_str());
    const int32_t Ass = F()->AltyaziDosyasiAc(o.get(), Utf16((Dizin / "boy.ass").string()).c_str());
    ASSERT_GE(Srt, 0) << ZlvYukle()->Hata(o.get());
    ASSERT_GE(Ass, 0) << ZlvYukle()->Hata(o.get());
    const auto Yukseklik = [&](int32_t AIz) {
        EXPECT_EQ(F()->AltyaziSec(o.get(), AIz), 0);
        TKatman k(640, 480);
        EXPECT_EQ(k.Ciz(o.get(), 1000), 1);
        return BeyazYukseklik(k);
    };
    const int Mpv = Yukseklik(Ass);
    const int Bizim = Yukseklik(Srt);
    ASSERT_GT(Mpv, 20);
    EXPECT_NEAR(double(Bizim) / Mpv, 1.0, 0.08) << Bizim << " rows against " << Mpv;
    // The size setting scales both; a value out of range changes nothing.
    EXPECT_EQ(F()->AltyaziBoyut(o.get(), 150), 0);
    const int Buyuk = Yukseklik(Srt);
    EXPECT_NEAR(double(Buyuk) / Bizim, 1.5, 0.12) << Buyuk << " rows against " << Bizim;
    EXPECT_NEAR(double(Yukseklik(Ass)) / Mpv, 1.5, 0.12);
    EXPECT_EQ(F()->AltyaziBoyut(o.get(), 20), -1);
    EXPECT_EQ(F()->AltyaziBoyut(o.get(), 401), -1);
    EXPECT_EQ(Yukseklik(Srt), Buyuk);
}

// An ASS script with a green style: green text, centred as its alignment says.
TEST(FilmAltyazi, AssBicemininRengiYerinde)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    const int32_t i = F()->AltyaziDosyasiAc(o.get(), Utf16(Medya("film/renk.ass")).c_str());
    ASSERT_EQ(i, 4) << ZlvYukle()->Hata(o.get());
    EXPECT_STREQ(Akis(o.get(), i).kodek, "ass");
    ASSERT_EQ(F()->AltyaziSec(o.get(), i), 0);
    TKatman k(640, 480);
    ASSERT_EQ(k.Ciz(o.get(), 1000), 1);
    k.Denetle();
    // Centred: the box's middle near the overlay's.
    EXPECT_NEAR(k.Kutu[0] + k.Kutu[2] / 2, 320, 20);
    EXPECT_NEAR(k.Kutu[1] + k.Kutu[3] / 2, 240, 30);
    EXPECT_GT(k.Kutu[3], 40); // 48 of 240 units, drawn at 480 rows
    int Yesil = 0, Diger = 0;
    for (int y = k.Kutu[1]; y < k.Kutu[1] + k.Kutu[3]; ++y)
        for (int x = k.Kutu[0]; x < k.Kutu[0] + k.Kutu[2]; ++x) {
            const uint8_t* p = k.P(x, y);
            if (p[3] == 0)
                continue;
            if (p[1] == p[3] && p[0] == 0 && p[2] == 0)
                ++Yesil;
            else
                ++Diger;
        }
    EXPECT_GT(Yesil, 1000);
    EXPECT_EQ(Diger, 0);
    // The same time again: unchanged, nothing written.
    std::vector<uint8_t> Onceki = k.Piksel;
    EXPECT_EQ(k.Ciz(o.get(), 1000), 1);
    EXPECT_EQ(k.Degisti, 0);
    EXPECT_EQ(k.Piksel, Onceki);
    // After its end.
    EXPECT_EQ(k.Ciz(o.get(), 3500), 0);
    EXPECT_EQ(k.Degisti, 1);
    k.Denetle();
    // No subtitle chosen: an empty overlay.
    ASSERT_EQ(F()->AltyaziSec(o.get(), -1), 0);
    EXPECT_EQ(k.Ciz(o.get(), 1000), 0);
    k.Denetle();
}

// Files that cannot be subtitles are refused with a reason, and the session goes on.
TEST(FilmAltyazi, BozukDosyalarReddedilir)
{
    ASSERT_TRUE(F());
    const std::string Klasor = TestKlasoru() + "/altyazi_bozuk";
    std::filesystem::create_directories(Klasor);
    const std::string Fifo = Klasor + "/boru.srt";
    unlink(Fifo.c_str());
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    const std::string Buyuk = Klasor + "/buyuk.srt";
    {
        std::ofstream(Buyuk).put('1');
        std::filesystem::resize_file(Buyuk, 17u * 1024 * 1024);
    }
    const std::string Ikili = Klasor + "/ikili.srt";
    {
        std::ofstream c(Ikili, std::ios::binary);
        for (int i = 0; i < 4096; ++i)
            c.put(char((i * 7919) & 0xFF));
    }
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    for (const std::string& Yol : {Fifo, Buyuk, Ikili, Klasor, Klasor + "/yok.srt"}) {
        SCOPED_TRACE(Yol);
        EXPECT_EQ(F()->AltyaziDosyasiAc(o.get(), Utf16(Yol).c_str()), -1);
        EXPECT_NE(std::string(ZlvYukle()->Hata(o.get())), "");
    }
    EXPECT_EQ(F()->AltyaziDosyasiAc(o.get(), nullptr), -1);
    EXPECT_EQ(F()->AkisSayisi(o.get()), 4);
    EXPECT_EQ(BilgiAl(o.get()).VideoVar, 1);
    std::vector<TBirim> b = HepsiniOku(o.get(), 16384, false, 20);
    EXPECT_GT(b.back().Sonuc, 0);
}

} // namespace

namespace {

// A PGS (Blu-ray) subtitle stream, written byte by byte: solid rectangles shown and cleared at
// the given times, on a 320 x 240 canvas.
class TPgsYazici {
public:
    struct TKutu {
        int64_t BasMs, BitMs;
        int X, Y, W, H;
        uint8_t Y_, Cr, Cb; // colour of the rectangle
    };
    static std::string Yaz(const std::vector<TKutu>& AKutular)
    {
        std::string s;
        uint16_t Sira = 0;
        for (const TKutu& k : AKutular) {
            Takim(s, k.BasMs, Sira++, &k);
            Takim(s, k.BitMs, Sira++, nullptr);
        }
        return s;
    }

private:
    static void B(std::string& s, unsigned AV) { s.push_back(char(AV & 0xFF)); }
    static void B2(std::string& s, unsigned AV)
    {
        B(s, AV >> 8);
        B(s, AV);
    }
    static void Bolum(std::string& s, int64_t AMs, uint8_t ATur, const std::string& AVeri)
    {
        const uint32_t Pts = uint32_t(AMs * 90);
        s += "PG";
        for (int i = 3; i >= 0; --i)
            B(s, Pts >> (8 * i));
        s.append(4, '\0');
        B(s, ATur);
        B2(s, unsigned(AVeri.size()));
        s += AVeri;
    }
    // One display set: the rectangle AKutu, or a clear when it is null.
    static void Takim(std::string& s, int64_t AMs, uint16_t ASira, const TKutu* AKutu)
    {
        std::string p;
        B2(p, 320);
        B2(p, 240);
        B(p, 0x10);
        B2(p, ASira);
        B(p, AKutu ? 0x80 : 0x00); // epoch start, or a normal set
        B(p, 0);
        B(p, 0);
        B(p, AKutu ? 1 : 0);
        if (AKutu) {
            B2(p, 0);
            B(p, 0);
            B(p, 0);
            B2(p, unsigned(AKutu->X));
            B2(p, unsigned(AKutu->Y));
        }
        Bolum(s, AMs, 0x16, p);
        std::string w;
        B(w, 1);
        B(w, 0);
        B2(w, unsigned(AKutu ? AKutu->X : 0));
        B2(w, unsigned(AKutu ? AKutu->Y : 0));
        B2(w, unsigned(AKutu ? AKutu->W : 1));
        B2(w, unsigned(AKutu ? AKutu->H : 1));
        Bolum(s, AMs, 0x17, w);
        if (AKutu) {
            std::string d;
            B(d, 0);
            B(d, 0);
            B(d, 1);
            B(d, AKutu->Y_);
            B(d, AKutu->Cr);
            B(d, AKutu->Cb);
            B(d, 255);
            Bolum(s, AMs, 0x14, d);
            // Each line one run of colour 1, then the end of the line.
            std::string Rle;
            for (int y = 0; y < AKutu->H; ++y) {
                B(Rle, 0);
                B(Rle, 0xC0 | unsigned(AKutu->W >> 8));
                B(Rle, unsigned(AKutu->W));
                B(Rle, 1);
                B(Rle, 0);
                B(Rle, 0);
            }
            std::string o;
            B2(o, 0);
            B(o, 0);
            B(o, 0xC0);
            const unsigned Uzunluk = unsigned(Rle.size()) + 4;
            B(o, Uzunluk >> 16);
            B2(o, Uzunluk);
            B2(o, unsigned(AKutu->W));
            B2(o, unsigned(AKutu->H));
            o += Rle;
            Bolum(s, AMs, 0x15, o);
        }
        Bolum(s, AMs, 0x80, {});
    }
};

// A bitmap track: each picture shown from its start until the clear that follows, scaled from
// its canvas, premultiplied, in its colour.
TEST(FilmAltyazi, PgsResimleriYerindeVeSuresinde)
{
    ASSERT_TRUE(F());
    const std::string Sup = TestKlasoru() + "/kutular.sup";
    {
        std::ofstream c(Sup, std::ios::binary | std::ios::trunc);
        c << TPgsYazici::Yaz({{1000, 2000, 110, 200, 100, 20, 81, 240, 90},
                              {3000, 4000, 10, 10, 50, 30, 235, 128, 128}});
    }
    const std::string Mkv = TestKlasoru() + "/pgs_copyts.mkv";
    ASSERT_TRUE(FfmpegUret(Mkv, "-i " + Medya("film/yan.mkv") + " -i " + Sup +
                                    " -map 0:v -map 1:s -copyts -c copy -disposition:s:0 forced"));
    TOturum o(ZlvYukle()->Ac(Utf16(Mkv).c_str(), nullptr, 0));
    ASSERT_TRUE(o);
    const zlv_akis b = Akis(o.get(), 1);
    EXPECT_EQ(b.tur, ZLV_TUR_ALTYAZI);
    EXPECT_EQ(b.metin, 0);
    EXPECT_STREQ(b.kodek, "hdmv_pgs_subtitle");
    // Forced: chosen at the start.
    EXPECT_EQ(Secili(o.get()).Altyazi, 1);
    SonunaKadarOku(o.get());

    TKatman k(640, 480);
    EXPECT_EQ(k.Ciz(o.get(), 500), 0);
    k.Denetle();
    ASSERT_EQ(k.Ciz(o.get(), 1500), 1);
    EXPECT_EQ(k.Degisti, 1);
    k.Denetle();
    EXPECT_NEAR(k.Kutu[0], 220, 2);
    EXPECT_NEAR(k.Kutu[1], 400, 2);
    EXPECT_NEAR(k.Kutu[2], 200, 3);
    EXPECT_NEAR(k.Kutu[3], 40, 3);
    const uint8_t* p = k.P(320, 420);
    EXPECT_EQ(p[3], 255);
    EXPECT_GT(p[2], 200);
    EXPECT_LT(p[1], 60);
    EXPECT_LT(p[0], 60);
    EXPECT_EQ(k.Ciz(o.get(), 1900), 1);
    EXPECT_EQ(k.Degisti, 0);
    // Cleared at 2 s.
    EXPECT_EQ(k.Ciz(o.get(), 2500), 0);
    EXPECT_EQ(k.Degisti, 1);
    k.Denetle();
    // The second, white, top left.
    ASSERT_EQ(k.Ciz(o.get(), 3500), 1);
    k.Denetle();
    EXPECT_NEAR(k.Kutu[0], 20, 2);
    EXPECT_NEAR(k.Kutu[1], 20, 2);
    const uint8_t* q = k.P(60, 50);
    EXPECT_EQ(q[3], 255);
    EXPECT_GT(q[0], 230);
    EXPECT_GT(q[1], 230);
    EXPECT_GT(q[2], 230);
    EXPECT_EQ(k.Ciz(o.get(), 4500), 0);
    k.Denetle();
}

// The same pictures as a DVD track (FFmpeg's dvdsub encoder from the PGS one; it keeps no
// clears, so each shows until the next): placed by the same canvas.
TEST(FilmAltyazi, DvdResimleriYerinde)
{
    ASSERT_TRUE(F());
    const std::string Sup = TestKlasoru() + "/kutular_dvd.sup";
    {
        std::ofstream c(Sup, std::ios::binary | std::ios::trunc);
        c << TPgsYazici::Yaz({{1000, 2000, 110, 200, 100, 20, 235, 128, 128},
                              {3000, 4000, 10, 10, 50, 30, 235, 128, 128}});
    }
    const std::string Mkv = TestKlasoru() + "/dvd_copyts.mkv";
    ASSERT_TRUE(FfmpegUret(Mkv, "-i " + Medya("film/yan.mkv") + " -i " + Sup +
                                    " -map 0:v -map 1:s -copyts -c:v copy -c:s dvdsub"));
    TOturum o(ZlvYukle()->Ac(Utf16(Mkv).c_str(), nullptr, 0));
    ASSERT_TRUE(o);
    const zlv_akis b = Akis(o.get(), 1);
    EXPECT_EQ(b.tur, ZLV_TUR_ALTYAZI);
    EXPECT_EQ(b.metin, 0);
    EXPECT_STREQ(b.kodek, "dvd_subtitle");
    ASSERT_EQ(F()->AltyaziSec(o.get(), 1), 0);
    SonunaKadarOku(o.get());
    TKatman k(640, 480);
    EXPECT_EQ(k.Ciz(o.get(), 500), 0);
    ASSERT_EQ(k.Ciz(o.get(), 1500), 1);
    k.Denetle();
    EXPECT_NEAR(k.Kutu[0], 220, 2);
    EXPECT_NEAR(k.Kutu[1], 400, 2);
    EXPECT_NEAR(k.Kutu[2], 200, 3);
    EXPECT_NEAR(k.Kutu[3], 40, 3);
    EXPECT_EQ(k.P(320, 420)[3], 255);
    ASSERT_EQ(k.Ciz(o.get(), 3500), 1);
    EXPECT_EQ(k.Degisti, 1);
    k.Denetle();
    EXPECT_NEAR(k.Kutu[0], 20, 2);
    EXPECT_NEAR(k.Kutu[1], 20, 2);
    EXPECT_EQ(k.P(60, 50)[3], 255);
}

} // namespace

namespace {

TEST(FilmHiz, SesKisalirUzarPerdesiKalir)
{
    ASSERT_TRUE(F());
    for (double Hiz : {2.0, 0.5, 1.5}) {
        SCOPED_TRACE(Hiz);
        TOturum o(MedyaAc("stereo.wav"));
        ASSERT_TRUE(o);
        ASSERT_EQ(F()->Hiz(o.get(), Hiz), 0);
        TOkunan r;
        SesOku(o.get(), 100000, r);
        // 2 s of 440 Hz at 48 kHz: 96000 sample frames before the speed.
        const double Beklenen = 96000 / Hiz;
        EXPECT_NEAR(double(r.Ses.size() / 2), Beklenen, 48 * 60);
        EXPECT_NEAR(Frekans(std::vector<int16_t>(r.Ses.begin() + 9600, r.Ses.end() - 9600), 48000),
                    440, 8);
        ASSERT_GE(r.SesMs.size(), 3u);
        EXPECT_LE(r.SesMs.front(), 30);
        // Media time: each chunk Hiz times its own length after the one before.
        for (std::size_t i = 1; i < r.SesMs.size(); ++i) {
            const double Adim = r.SesBayt[i - 1] / 4.0 * Hiz / 48.0;
            EXPECT_NEAR(double(r.SesMs[i] - r.SesMs[i - 1]), Adim, 1.5) << i;
        }
        EXPECT_NEAR(double(r.SesMs.back() + int64_t(r.SesBayt.back() / 4.0 * Hiz / 48.0)), 2000,
                    60);
    }
}

// A picture comes out of its decoder while the sound of its moment is only being read (and
// the tempo filter gives that sound out only well after it took it in): pictures are held
// until the sound handed out has passed them by 100 ms, so that a caller whose clock is that
// sound never waits for a picture with nothing left to play. The pictures are the same, in
// order, at any speed.
TEST(FilmHiz, ResimlerSesinArdindanGelir)
{
    ASSERT_TRUE(F());
    // The file, its sound's channels, the speed and how many pictures lie far enough before
    // the end of the sound to be checked. kisa_ses.mkv's sound ends at 0.8 s of 2 s of
    // pictures: the rest of them must still come, in order, none held for good.
    const struct {
        const char* Dosya;
        int Kanal;
        double Hiz;
        int EnAz;
    } Durumlar[] = {
        {"av.mkv", 2, 1.0, 40},
        {"av.mkv", 2, 1.5, 40},
        {"kisa_ses.mkv", 1, 1.0, 15},
    };
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(std::string(d.Dosya) + " x" + std::to_string(d.Hiz));
        TOturum Yalniz(MedyaAc(d.Dosya));
        ASSERT_TRUE(Yalniz);
        std::vector<TBirim> Beklenen;
        for (const TBirim& b : HepsiniOku(Yalniz.get(), 0))
            if (b.Sonuc == 1)
                Beklenen.push_back(b);
        ASSERT_GE(Beklenen.size(), 45u);

        TOturum o(MedyaAc(d.Dosya));
        ASSERT_TRUE(o);
        ASSERT_EQ(F()->Hiz(o.get(), d.Hiz), 0);
        int32_t Hz = 0, Kanal = 0;
        ZlvYukle()->Bilgi(o.get(), nullptr, nullptr, nullptr, nullptr, &Hz, &Kanal, nullptr);
        ASSERT_EQ(Kanal, d.Kanal);
        ASSERT_GT(Hz, 0);
        const std::vector<TBirim> Birimler = HepsiniOku(o.get(), 7680);
        ASSERT_FALSE(Birimler.empty());
        EXPECT_EQ(Birimler.back().Sonuc, 0);
        // Where the sound handed out so far ends (Hiz media ms per ms of sound), and how far
        // the last sound of all goes.
        auto Son = [&](const TBirim& b) {
            return b.Ms + int64_t(b.Bayt / (2.0 * Kanal) * d.Hiz * 1000.0 / Hz);
        };
        int64_t SesSonu = -1, EnSonSes = -1;
        for (const TBirim& b : Birimler)
            if (b.Sonuc == 2)
                EnSonSes = Son(b);
        ASSERT_GT(EnSonSes, 700);
        std::vector<TBirim> Resim;
        int Denetlenen = 0;
        for (const TBirim& b : Birimler) {
            if (b.Sonuc == 2)
                SesSonu = Son(b);
            if (b.Sonuc != 1)
                continue;
            Resim.push_back(b);
            // Pictures near the end of the sound come once no more sound will.
            if (b.Ms + 100 <= EnSonSes) {
                EXPECT_GE(SesSonu, b.Ms + 100) << "picture at " << b.Ms;
                ++Denetlenen;
            }
        }
        EXPECT_GE(Denetlenen, d.EnAz);
        ASSERT_EQ(Resim.size(), Beklenen.size());
        for (std::size_t i = 0; i < Resim.size(); ++i) {
            EXPECT_EQ(Resim[i].Ms, Beklenen[i].Ms) << i;
            EXPECT_EQ(Resim[i].Ozet, Beklenen[i].Ozet) << i;
        }
    }
}

TEST(FilmHiz, AramaVeSiradanHizaDonus)
{
    ASSERT_TRUE(F());
    TOturum o(MedyaAc("stereo.wav"));
    ASSERT_TRUE(o);
    for (double Kotu : {0.49, 2.01, 0.0, -1.0, std::nan("")})
        EXPECT_EQ(F()->Hiz(o.get(), Kotu), -1) << Kotu;
    EXPECT_EQ(F()->Hiz(nullptr, 1.0), -1);
    ASSERT_EQ(F()->Hiz(o.get(), 2.0), 0);
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), 1000), 0);
    TOkunan r;
    SesOku(o.get(), 200, r);
    ASSERT_FALSE(r.SesMs.empty());
    EXPECT_GE(r.SesMs.front(), 970);
    EXPECT_LE(r.SesMs.front(), 1030);
    // Back at 1: the sound is exactly what a session that never changed speed gives.
    ASSERT_EQ(F()->Hiz(o.get(), 1.0), 0);
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), 0), 0);
    const std::vector<TBirim> Donen = HepsiniOku(o.get(), 4096, false);
    TOturum Duz(MedyaAc("stereo.wav"));
    ASSERT_TRUE(Duz);
    const std::vector<TBirim> Beklenen = HepsiniOku(Duz.get(), 4096, false);
    ASSERT_EQ(Donen.size(), Beklenen.size());
    for (std::size_t i = 0; i < Donen.size(); ++i) {
        EXPECT_EQ(Donen[i].Ms, Beklenen[i].Ms) << i;
        EXPECT_EQ(Donen[i].Ozet, Beklenen[i].Ozet) << i;
    }
}

} // namespace

namespace {

// Text formats through FFmpeg's conversion to ASS: italics, bold, underline and colour as ASS
// overrides, the times as the file gives them.
struct TBicimDurumu {
    const char* Ad;
    const char* Icerik;
    const char* Kodek;
    int64_t Bas, Bit;
    const char* Metin;
};

void PrintTo(const TBicimDurumu& AD, std::ostream* AAkis)
{
    *AAkis << AD.Ad;
}

class BicimTablosu : public ::testing::TestWithParam<TBicimDurumu> {};

TEST_P(BicimTablosu, AssOlayinaCevrilir)
{
    ASSERT_TRUE(F());
    const TBicimDurumu& d = GetParam();
    const std::string Klasor = TestKlasoru() + "/altyazi_bicim";
    std::filesystem::create_directories(Klasor);
    const std::string Yol = Klasor + "/" + d.Ad;
    std::ofstream(Yol, std::ios::binary | std::ios::trunc) << d.Icerik;
    TOturum o(MedyaAc("film/film.mkv"));
    ASSERT_TRUE(o);
    const int32_t i = F()->AltyaziDosyasiAc(o.get(), Utf16(Yol).c_str());
    ASSERT_GE(i, 4) << ZlvYukle()->Hata(o.get());
    const zlv_akis b = Akis(o.get(), i);
    EXPECT_STREQ(b.kodek, d.Kodek);
    const std::vector<TOlay> v = Olaylar(o.get(), i);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Bas, d.Bas);
    EXPECT_EQ(v[0].Bit, d.Bit);
    EXPECT_EQ(AssMetni(v[0].Ass), d.Metin);
}

INSTANTIATE_TEST_SUITE_P(
    AltyaziBicimleri, BicimTablosu,
    ::testing::Values(
        TBicimDurumu{"a.vtt",
                     "WEBVTT\n\n00:01.000 --> 00:02.500\n<b>kalın</b> <i>eğik</i> <u>alt</u>\n",
                     "webvtt", 1000, 2500, "{\\b1}kalın{\\b0} {\\i1}eğik{\\i0} {\\u1}alt{\\u0}"},
        TBicimDurumu{"b.srt",
                     "1\r\n00:00:01,250 --> 00:00:02,000\r\n<b><u>Şu</u></b> <font "
                     "color=\"#00ff00\">yeşil</font>\r\n",
                     "subrip", 1250, 2000, "{\\b1}{\\u1}Şu{\\u0}{\\b0} {\\c&HFF00&}yeşil{\\c}"},
        TBicimDurumu{
            "c.ssa",
            "[Script Info]\nScriptType: v4.00\n\n[V4 Styles]\nFormat: Name, Fontname, "
            "Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold, "
            "Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
            "AlphaLevel, Encoding\nStyle: Default,DejaVu "
            "Sans,20,16777215,255,0,0,0,0,1,2,0,2,10,10,10,0,1\n\n[Events]\nFormat: Marked, "
            "Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
            "Marked=0,0:00:03.00,0:00:04.00,Default,,0000,0000,0000,,Eski biçim\n",
            "ass", 3000, 4000, "Eski biçim"}),
    [](const auto& ABilgi) {
        std::string Ad = ABilgi.param.Ad;
        return Ad.substr(Ad.find('.') + 1);
    });

} // namespace

namespace {

// Every picture of AAd, read with the deinterlacer in AKip: their stamps, and how many the
// library made whole.
std::pair<std::vector<int64_t>, int64_t> GecmeliOku(const char* AAd, int32_t AKip)
{
    TOturum o(MedyaAc(AAd));
    EXPECT_TRUE(o);
    if (!o)
        return {};
    EXPECT_EQ(F()->Gecmeli(o.get(), AKip), 0);
    TOkunan okunan;
    SesOku(o.get(), 1000000, okunan);
    return {okunan.ResimMs, F()->GecmeliSayisi(o.get())};
}

} // namespace

// The deinterlacer takes the pictures the decoder marks interlaced (automatic), every picture
// (on) or none (off), and hands out the same pictures with the same stamps in each mode: the
// one it holds to look ahead comes out at the end. A progressive film is never touched by the
// automatic mode; a mode out of range is refused.
TEST(FilmGecmeli, KiplerAyniKareleriVerir)
{
    ASSERT_TRUE(F());
    const auto [kapali, kapaliSayi] = GecmeliOku("film/gecmeli.mkv", 0);
    ASSERT_GE(kapali.size(), 90u);
    EXPECT_EQ(kapaliSayi, 0);
    for (const int32_t kip : {1, 2}) {
        SCOPED_TRACE(kip);
        const auto [stamps, sayi] = GecmeliOku("film/gecmeli.mkv", kip);
        EXPECT_EQ(stamps, kapali);
        EXPECT_EQ(sayi, static_cast<int64_t>(kapali.size()));
    }
    const auto [duz, duzSayi] = GecmeliOku("av.mkv", 1);
    EXPECT_GE(duz.size(), 40u);
    EXPECT_EQ(duzSayi, 0) << "a progressive film";
    EXPECT_EQ(GecmeliOku("av.mkv", 2).second, static_cast<int64_t>(duz.size()));
    TOturum o(MedyaAc("av.mkv"));
    ASSERT_TRUE(o);
    EXPECT_EQ(F()->Gecmeli(o.get(), 3), -1);
    EXPECT_EQ(F()->Gecmeli(o.get(), -1), -1);
    EXPECT_EQ(F()->Gecmeli(nullptr, 1), -1);
    EXPECT_EQ(F()->GecmeliSayisi(nullptr), -1);
    EXPECT_EQ(F()->SesGecikmesi(nullptr, 100), -1);
    EXPECT_EQ(F()->SesGecikmesi(o.get(), -300), 0);
}
