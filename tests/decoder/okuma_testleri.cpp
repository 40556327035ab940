// Reading: pictures and their size, sound chunks and their bound, time stamps, the end of the
// media, and streams whose format changes midway.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/cpu.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> DosyaOku(const std::string& AYol)
{
    std::ifstream Akis(AYol, std::ios::binary);
    return {std::istreambuf_iterator<char>(Akis), std::istreambuf_iterator<char>()};
}

// The first picture of AKaynak as the ffmpeg command makes it: scaled to AW x AH with the
// given swscale flag, BGRA.
std::vector<uint8_t> FfmpegResmi(const std::string& AKaynak, const std::string& AAd, int AW, int AH,
                                 const char* ABayrak)
{
    // The flag is a part of the name: a picture made with another filter is another file.
    std::string Hedef = TestKlasoru() + "/" + AAd + "_" + ABayrak + ".bgra";
    EXPECT_TRUE(FfmpegUret(
        Hedef, "-i '" + AKaynak + "' -frames:v 1 -vf scale=" + std::to_string(AW) + ":" +
                   std::to_string(AH) + ":flags=" + ABayrak + ",format=bgra -f rawvideo"));
    return DosyaOku(Hedef);
}

double OrtalamaFark(const uint8_t* A, const uint8_t* B, std::size_t ABoyut)
{
    double Toplam = 0;
    for (std::size_t i = 0; i < ABoyut; ++i)
        Toplam += std::abs(int(A[i]) - int(B[i]));
    return Toplam / double(ABoyut);
}

bool AlfaTam(const uint8_t* AResim, std::size_t APiksel)
{
    for (std::size_t i = 0; i < APiksel; ++i)
        if (AResim[i * 4 + 3] != 0xFF)
            return false;
    return true;
}

// Reads until the first picture; its result in ASonuc.
bool IlkResim(zlv_oturum* AOturum, TKorumaliTampon& AResim, int64_t* AMs = nullptr)
{
    std::vector<uint8_t> Ses(192000);
    int32_t Bayt = 0;
    int64_t Ms = 0, SesMs = 0;
    for (int i = 0; i < 1000; ++i) {
        int r = ZlvYukle()->Oku(AOturum, AResim.Veri(), &Ms, Ses.data(), int32_t(Ses.size()), &Bayt,
                                &SesMs);
        if (r == 1) {
            if (AMs)
                *AMs = Ms;
            return true;
        }
        if (r <= 0)
            return false;
    }
    return false;
}

struct TResimDurumu {
    const char* Ad;
    const char* Dosya;
    int32_t IstenenW, IstenenH; // 0: the source size
    int32_t W, H;
    const char* FfmpegBayragi; // the filter the library is expected to use
};

void PrintTo(const TResimDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class ResimTablosu : public ::testing::TestWithParam<TResimDurumu> {};

// The picture fills exactly W x H x 4 bytes, rows of W x 4, blue-green-red-alpha, and matches
// what the ffmpeg command makes with the same filter.
TEST_P(ResimTablosu, BoyutAdimVeRenkler)
{
    const TResimDurumu& d = GetParam();
    TOturum o(MedyaAc(d.Dosya));
    ASSERT_TRUE(o);
    if (d.IstenenW > 0) {
        EXPECT_EQ(ZlvYukle()->HedefBoyut(o.get(), d.IstenenW, d.IstenenH), 1);
    }
    int32_t w = 0, h = 0;
    ZlvYukle()->CiktiBoyut(o.get(), &w, &h);
    ASSERT_EQ(w, d.W);
    ASSERT_EQ(h, d.H);
    const std::size_t Boyut = std::size_t(d.W) * d.H * 4;
    TKorumaliTampon Resim(Boyut);
    int64_t Ms = -7;
    ASSERT_TRUE(IlkResim(o.get(), Resim, &Ms)) << ZlvYukle()->Hata(o.get());
    EXPECT_TRUE(Resim.KorumaSaglam());
    EXPECT_TRUE(AlfaTam(Resim.Veri(), std::size_t(d.W) * d.H));
    EXPECT_GE(Ms, 0);
    EXPECT_LE(Ms, 100);
    std::vector<uint8_t> Beklenen = FfmpegResmi(Medya(d.Dosya), d.Ad, d.W, d.H, d.FfmpegBayragi);
    ASSERT_EQ(Beklenen.size(), Boyut);
    EXPECT_LT(OrtalamaFark(Resim.Veri(), Beklenen.data(), Boyut), 2.0);
    // Column by column too: a column left unwritten or shifted stands out.
    double EnKotu = 0;
    int EnKotuSutun = -1;
    for (int x = 0; x < d.W; ++x) {
        double Toplam = 0;
        for (int y = 0; y < d.H; ++y)
            for (int c = 0; c < 4; ++c) {
                std::size_t i =
                    (std::size_t(y) * std::size_t(d.W) + std::size_t(x)) * 4 + std::size_t(c);
                Toplam += std::abs(int(Resim.Veri()[i]) - int(Beklenen[i]));
            }
        double Ortalama = Toplam / (d.H * 4.0);
        if (Ortalama > EnKotu) {
            EnKotu = Ortalama;
            EnKotuSutun = x;
        }
    }
    EXPECT_LT(EnKotu, 12.0) << "column " << EnKotuSutun;
}

INSTANTIATE_TEST_SUITE_P(
    Boyutlar, ResimTablosu,
    ::testing::Values(
        TResimDurumu{"kaynak_boyu", "av.mp4", 0, 0, 320, 240, "bilinear"},
        TResimDurumu{"hd_320x180", "hd_1080p.mp4", 320, 180, 320, 180, "bicubic"},
        TResimDurumu{"hd_960x540", "hd_1080p.mp4", 960, 540, 960, 540, "bicubic"},
        // Narrower but as tall: still a shrink of the width.
        TResimDurumu{"dar", "av.mkv", 200, 240, 200, 240, "bicubic"},
        // Only the height shrinks.
        TResimDurumu{"alcak", "av.mkv", 320, 100, 320, 100, "bicubic"},
        // Larger than the source: clamped, never scaled up.
        TResimDurumu{"buyuk_istek", "av.mkv", 1000, 100, 320, 100, "bilinear"},
        // Widths of everyday files at their own size, where swscale's fast paths write whole
        // groups of pixels; odd sizes; and the narrowest scaled pictures.
        TResimDurumu{"g426", "genislik_426x240.mp4", 0, 0, 426, 240, "bilinear"},
        TResimDurumu{"g640", "genislik_640x360.mp4", 0, 0, 640, 360, "bilinear"},
        TResimDurumu{"g854", "genislik_854x480.mp4", 0, 0, 854, 480, "bilinear"},
        TResimDurumu{"g1080", "genislik_1080x1080.mp4", 0, 0, 1080, 1080, "bilinear"},
        TResimDurumu{"tek420", "tek_321x241_yuv420p.mkv", 0, 0, 321, 241, "bilinear"},
        TResimDurumu{"tek422", "tek_321x241_yuv422p.mkv", 0, 0, 321, 241, "bilinear"},
        TResimDurumu{"tek444", "tek_321x241_yuv444p.mkv", 0, 0, 321, 241, "bilinear"},
        TResimDurumu{"kucuk", "kucuk_26x20.mkv", 0, 0, 26, 20, "bilinear"},
        TResimDurumu{"iki_piksel", "genislik_854x480.mp4", 2, 2, 2, 2, "bicubic"},
        TResimDurumu{"dar_uzun", "genislik_1080x1080.mp4", 3, 1079, 3, 1079, "bicubic"},
        // Shown shape: sample aspect 64:45 widens 720 to 1024 (and bounds what may be asked
        // for); a display matrix turns the picture upright, as the ffmpeg command shows it.
        TResimDurumu{"dvd", "dvd_64x45.mp4", 0, 0, 1024, 576, "bicubic"},
        TResimDurumu{"dvd_genis_istek", "dvd_64x45.mp4", 2000, 500, 1024, 500, "bicubic"},
        TResimDurumu{"dvd_kucuk", "dvd_64x45.mp4", 512, 288, 512, 288, "bicubic"},
        TResimDurumu{"donme_0", "sekil_0.mp4", 0, 0, 320, 240, "bilinear"},
        TResimDurumu{"donme_90", "sekil_90.mp4", 0, 0, 240, 320, "bilinear"},
        TResimDurumu{"donme_180", "sekil_180.mp4", 0, 0, 320, 240, "bilinear"},
        TResimDurumu{"donme_270", "sekil_270.mp4", 0, 0, 240, 320, "bilinear"}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// A turned picture made smaller is scaled as coded and then turned: the same as the ffmpeg
// command scaling the unturned picture to the turned target and then transposing it.
TEST(ZlvOku, DonmusResimKucultulur)
{
    struct {
        const char* Dosya;
        int32_t W, H;
        const char* Donus; // the ffmpeg filters that turn the coded picture upright
    } const Durumlar[] = {{"sekil_90.mp4", 120, 160, "transpose=cclock"},
                          {"sekil_270.mp4", 75, 101, "transpose=clock"},
                          {"sekil_180.mp4", 161, 77, "hflip,vflip"}};
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Dosya);
        TOturum o(MedyaAc(d.Dosya));
        ASSERT_TRUE(o);
        ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), d.W, d.H), 1);
        const std::size_t Boyut = std::size_t(d.W) * std::size_t(d.H) * 4;
        TKorumaliTampon Resim(Boyut);
        Resim.Doldur(0);
        ASSERT_TRUE(IlkResim(o.get(), Resim)) << ZlvYukle()->Hata(o.get());
        EXPECT_TRUE(AlfaTam(Resim.Veri(), Boyut / 4));
        const bool Yan = std::strcmp(d.Donus, "hflip,vflip") != 0;
        const std::string Olcek =
            std::to_string(Yan ? d.H : d.W) + ":" + std::to_string(Yan ? d.W : d.H);
        const std::string Hedef =
            TestKlasoru() + "/donmus_" + std::to_string(d.W) + "x" + std::to_string(d.H) + ".bgra";
        ASSERT_TRUE(FfmpegUret(Hedef, std::string("-noautorotate -i '") + Medya(d.Dosya) +
                                          "' -frames:v 1 -vf scale=" + Olcek + ":flags=bicubic," +
                                          d.Donus + ",format=bgra -f rawvideo"));
        std::vector<uint8_t> Beklenen = DosyaOku(Hedef);
        ASSERT_EQ(Beklenen.size(), Boyut);
        EXPECT_LT(OrtalamaFark(Resim.Veri(), Beklenen.data(), Boyut), 1.0);
    }
}

// A smaller picture is as close to Lanczos's of the same frame as bicubic's is, or closer: on a
// zone plate (every frequency up to the source's limit, where a cheap scaler aliases) and on a
// frame of grain that changes with every picture, as in a real film.
TEST(ZlvOku, KucultmeBikubikKadarIyi)
{
    struct {
        const char* Ad;
        const char* Kaynak; // ffmpeg input making the one-second 1920x1080 source
    } const Durumlar[] = {
        {"zon_plakasi",
         "-f lavfi -i \"color=c=gray:s=1920x1080:r=25:d=1,format=yuv420p,geq=lum='128+110*cos(PI*"
         "((X-W/2)*(X-W/2)+(Y-H/2)*(Y-H/2))/W)':cb=128:cr=128\""},
        {"gurultulu",
         "-f lavfi -i testsrc2=size=1920x1080:rate=25:duration=1,noise=alls=20:allf=t"}};
    auto Psnr = [](const uint8_t* A, const uint8_t* B, std::size_t ABoyut) {
        double Toplam = 0;
        for (std::size_t i = 0; i < ABoyut; ++i)
            if (i % 4 != 3) {
                const double d = double(A[i]) - double(B[i]);
                Toplam += d * d;
            }
        return 10 * std::log10(255.0 * 255.0 / (Toplam / (double(ABoyut) * 0.75) + 1e-9));
    };
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Ad);
        const std::string Kaynak = TestKlasoru() + "/kalite_" + d.Ad + ".mp4";
        ASSERT_TRUE(FfmpegUret(Kaynak, std::string(d.Kaynak) +
                                           " -c:v libx264 -qp 0 -pix_fmt yuv420p -f mp4"));
        for (const auto& [W, H] : {std::pair{960, 540}, std::pair{640, 360}}) {
            SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
            char Metin[256] = {};
            TOturum o(ZlvYukle()->Ac(Utf16(Kaynak).c_str(), Metin, sizeof Metin));
            ASSERT_TRUE(o) << Metin;
            ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), W, H), 1);
            const std::size_t Boyut = std::size_t(W) * std::size_t(H) * 4;
            TKorumaliTampon Resim(Boyut);
            ASSERT_TRUE(IlkResim(o.get(), Resim)) << ZlvYukle()->Hata(o.get());
            const std::string Ek = std::string(d.Ad) + "_" + std::to_string(W);
            const std::vector<uint8_t> Lanczos =
                FfmpegResmi(Kaynak, "kalite_lanczos_" + Ek, W, H, "lanczos");
            const std::vector<uint8_t> Bikubik =
                FfmpegResmi(Kaynak, "kalite_bikubik_" + Ek, W, H, "bicubic");
            ASSERT_EQ(Lanczos.size(), Boyut);
            ASSERT_EQ(Bikubik.size(), Boyut);
            const double Bizim = Psnr(Resim.Veri(), Lanczos.data(), Boyut);
            const double Esik = Psnr(Bikubik.data(), Lanczos.data(), Boyut);
            // Lanczos's own picture would be far above: the reference must not be ours.
            EXPECT_LT(Esik, 60.0);
            EXPECT_GE(Bizim, Esik - 0.05) << "bizim " << Bizim << " dB, bikubik " << Esik << " dB";
        }
    }
}

// Making a scaler may mask CPU features for swscale's set-up (on processors where its AVX2
// routine is slow); the process-wide flags, here set to a value detection would not give, are
// exactly as they were afterwards, for every scaler of every session.
TEST(ZlvOku, OlceklemeIslemciBayraklariniKorur)
{
    const int Algilanan = av_get_cpu_flags();
    const int Ozel = Algilanan & ~AV_CPU_FLAG_AVX512;
    av_force_cpu_flags(Ozel);
    for (const char* Dosya : {"hd_1080p.mp4", "av.mp4", "size_change.ts"}) {
        TOturum o(MedyaAc(Dosya));
        ASSERT_TRUE(o) << Dosya;
        ZlvYukle()->HedefBoyut(o.get(), 200, 100);
        EXPECT_GT(HepsiniOku(o.get(), 8192).size(), 10u) << Dosya;
        EXPECT_EQ(av_get_cpu_flags(), Ozel) << Dosya;
    }
    av_force_cpu_flags(-1);
    EXPECT_EQ(av_get_cpu_flags(), Algilanan);
}

TEST(ZlvHedefBoyut, SinirlarVeSonuclar)
{
    TOturum o(MedyaAc("hd_1080p.mp4"));
    ASSERT_TRUE(o);
    struct {
        int32_t W, H;
        int Sonuc;
        int32_t SonraW, SonraH;
    } const Adimlar[] = {
        {1920, 1080, 0, 1920, 1080}, // already the source size
        {320, 180, 1, 320, 180},     {320, 180, 0, 320, 180},   {4000, 4000, 1, 1920, 1080},
        {4000, 4000, 0, 1920, 1080}, {5000, 720, 1, 1920, 720}, {0, 100, -1, 1920, 720},
        {100, 0, -1, 1920, 720},     {-5, -5, -1, 1920, 720},   {1, 1, 1, 1, 1},
    };
    for (const auto& a : Adimlar) {
        SCOPED_TRACE(std::to_string(a.W) + "x" + std::to_string(a.H));
        EXPECT_EQ(ZlvYukle()->HedefBoyut(o.get(), a.W, a.H), a.Sonuc);
        int32_t w = -7, h = -7;
        ZlvYukle()->CiktiBoyut(o.get(), &w, &h);
        EXPECT_EQ(w, a.SonraW);
        EXPECT_EQ(h, a.SonraH);
    }
    // A size change between pictures takes effect at the next picture.
    TKorumaliTampon Kucuk(1 * 1 * 4);
    ASSERT_TRUE(IlkResim(o.get(), Kucuk));
    EXPECT_TRUE(Kucuk.KorumaSaglam());
    EXPECT_EQ(ZlvYukle()->HedefBoyut(o.get(), 64, 36), 1);
    TKorumaliTampon Orta(64 * 36 * 4);
    ASSERT_TRUE(IlkResim(o.get(), Orta));
    EXPECT_TRUE(Orta.KorumaSaglam());
    EXPECT_TRUE(AlfaTam(Orta.Veri(), 64 * 36));
}

TEST(ZlvHedefBoyut, VideosuzOturumdaKaynakSifir)
{
    TOturum o(MedyaAc("stereo.wav"));
    ASSERT_TRUE(o);
    EXPECT_EQ(ZlvYukle()->HedefBoyut(o.get(), 320, 240), 0);
    int32_t w = -7, h = -7;
    ZlvYukle()->CiktiBoyut(o.get(), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

struct TSesDurumu {
    const char* Dosya;
    int32_t Kapasite;
    int32_t Kanal;
    int64_t ToplamOrnek, Tolerans; // sample frames over the whole file
};

void PrintTo(const TSesDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Dosya << " " << ADurum.Kapasite;
}

class SesTablosu : public ::testing::TestWithParam<TSesDurumu> {};

// Every chunk stays within the capacity in whole sample frames, nothing is written past it,
// and the chunks add up to the whole sound however small the buffer.
TEST_P(SesTablosu, KapasiteyeSigarVeSesKaybolmaz)
{
    const TSesDurumu& d = GetParam();
    TOturum o(MedyaAc(d.Dosya));
    ASSERT_TRUE(o);
    ASSERT_EQ(BilgiAl(o.get()).Kanal, d.Kanal);
    const int32_t Cerceve = d.Kanal * 2;
    std::vector<TBirim> Birimler = HepsiniOku(o.get(), d.Kapasite, false);
    ASSERT_FALSE(Birimler.empty());
    EXPECT_EQ(Birimler.back().Sonuc, 0) << ZlvYukle()->Hata(o.get());
    int64_t Toplam = 0, OncekiMs = -1000000;
    int Parca = 0;
    for (const TBirim& b : Birimler) {
        if (b.Sonuc != 2)
            continue;
        ++Parca;
        EXPECT_LE(b.Bayt, d.Kapasite);
        EXPECT_EQ(b.Bayt % Cerceve, 0);
        EXPECT_GE(b.Ms, OncekiMs - 1) << "chunk " << Parca;
        OncekiMs = b.Ms;
        Toplam += b.Bayt / Cerceve;
    }
    EXPECT_NEAR(double(Toplam), double(d.ToplamOrnek), double(d.Tolerans));
    // The largest chunk uses the buffer as far as whole sample frames go.
    int32_t EnBuyuk = 0;
    for (const TBirim& b : Birimler)
        if (b.Sonuc == 2)
            EnBuyuk = std::max(EnBuyuk, b.Bayt);
    if (d.Kapasite < 4096) {
        EXPECT_EQ(EnBuyuk, d.Kapasite / Cerceve * Cerceve);
    }
}

INSTANTIATE_TEST_SUITE_P(Kapasiteler, SesTablosu,
                         ::testing::Values(TSesDurumu{"stereo.wav", 192000, 2, 96000, 1},
                                           TSesDurumu{"stereo.wav", 1003, 2, 96000, 250},
                                           TSesDurumu{"stereo.wav", 256, 2, 96000, 64},
                                           TSesDurumu{"mono.wav", 1001, 1, 44100, 500},
                                           TSesDurumu{"mono.wav", 3, 1, 44100, 1},
                                           TSesDurumu{"av.mp4", 192000, 2, 96000, 2048},
                                           TSesDurumu{"av.mp4", 999, 2, 96000, 2048},
                                           TSesDurumu{"surround51.mkv", 4096, 2, 48000, 1024},
                                           TSesDurumu{"audio.mp3", 777, 2, 96000, 2400}));

// A sound buffer smaller than one sample frame is refused at once with a reason; one of exactly
// a sample frame works.
TEST(ZlvOku, BirOrnekCercevesindenKucukSesTamponu)
{
    struct {
        const char* Dosya;
        int32_t Kapasite;
        bool Reddedilir;
    } const Durumlar[] = {{"mono.wav", 1, true}, {"stereo.wav", 1, true}, {"stereo.wav", 3, true},
                          {"av.mp4", 2, true},   {"mono.wav", 2, false},  {"stereo.wav", 4, false}};
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(std::string(d.Dosya) + " " + std::to_string(d.Kapasite));
        TOturum o(MedyaAc(d.Dosya));
        ASSERT_TRUE(o);
        TKorumaliTampon Ses(std::size_t(d.Kapasite));
        for (int i = 0; i < 20; ++i) {
            int32_t Bayt = -7;
            int64_t Ms = -7;
            int r = ZlvYukle()->Oku(o.get(), nullptr, nullptr, Ses.Veri(), d.Kapasite, &Bayt, &Ms);
            if (d.Reddedilir) {
                ASSERT_EQ(r, -1);
                EXPECT_EQ(Bayt, -7);
                EXPECT_STREQ(ZlvYukle()->Hata(o.get()),
                             "ses tamponu bir ornek cercevesinden kucuk");
            } else {
                ASSERT_EQ(r, 2) << ZlvYukle()->Hata(o.get());
                EXPECT_EQ(Bayt, d.Kapasite);
            }
        }
        EXPECT_TRUE(Ses.KorumaSaglam());
    }
}

TEST(ZlvOku, KapasiteBirSaniyeyiSinirlar)
{
    // 48 kHz stereo into 192000 bytes holds one second per call, even from a source whose
    // frames hold two seconds each; what does not fit comes in the next call.
    std::string Yol = TestKlasoru() + "/iki_saniyelik_kareler.mkv";
    ASSERT_TRUE(FfmpegUret(Yol, "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 "
                                "-af asetnsamples=n=96000:p=0 -ac 2 -c:a pcm_s16le "
                                "-f matroska"));
    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Yol).c_str(), Metin, sizeof Metin));
    ASSERT_TRUE(o) << Metin;
    std::vector<TBirim> Birimler = HepsiniOku(o.get(), 192000, false);
    EXPECT_EQ(Birimler.back().Sonuc, 0);
    std::vector<int32_t> Parcalar;
    std::vector<int64_t> Damgalar;
    for (const TBirim& b : Birimler) {
        if (b.Sonuc == 2) {
            Parcalar.push_back(b.Bayt);
            Damgalar.push_back(b.Ms);
        }
    }
    ASSERT_EQ(Parcalar, (std::vector<int32_t>{192000, 192000, 192000}));
    EXPECT_EQ(Damgalar, (std::vector<int64_t>{0, 1000, 2000}));
}

// Peak and frequency (crossings of ±500 with hysteresis, so that near-silence does not
// count) of channel AKanal of interleaved S16 sound.
void SesOlc(const std::vector<int16_t>& AOrnekler, int AKanalSayisi, int AKanal, int AHz,
            int* ATepe, double* AFrekans)
{
    int Tepe = 0, Gecis = 0, Isaret = 0;
    std::size_t n = AOrnekler.size() / AKanalSayisi;
    for (std::size_t i = 0; i < n; ++i) {
        int s = AOrnekler[i * AKanalSayisi + AKanal];
        Tepe = std::max(Tepe, std::abs(s));
        int Yeni = s > 500 ? 1 : s < -500 ? -1 : Isaret;
        if (Isaret != 0 && Yeni != Isaret)
            ++Gecis;
        Isaret = Yeni;
    }
    *ATepe = Tepe;
    *AFrekans = n ? Gecis / 2.0 / (double(n) / AHz) : 0;
}

std::vector<int16_t> TumSes(zlv_oturum* AOturum, int32_t AKapasite)
{
    std::vector<int16_t> Ornekler;
    std::vector<uint8_t> Tampon(AKapasite);
    int32_t Bayt = 0;
    int64_t Ms = 0;
    for (int i = 0; i < 100000; ++i) {
        int r = ZlvYukle()->Oku(AOturum, nullptr, nullptr, Tampon.data(), AKapasite, &Bayt, &Ms);
        if (r != 2)
            break;
        const int16_t* p = reinterpret_cast<const int16_t*>(Tampon.data());
        Ornekler.insert(Ornekler.end(), p, p + Bayt / 2);
    }
    return Ornekler;
}

TEST(ZlvOku, SesIcerigiVeKanalKarisimi)
{
    struct {
        const char* Dosya;
        int Kanal, Hz;
        bool KanallarEsit; // lossless sources carry the same sine on every channel
    } const Durumlar[] = {{"stereo.wav", 2, 48000, true},
                          {"mono.wav", 1, 44100, false},
                          {"surround51.mkv", 2, 48000, true},
                          {"av.mkv", 2, 48000, false}};
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Dosya);
        TOturum o(MedyaAc(d.Dosya));
        ASSERT_TRUE(o);
        std::vector<int16_t> s = TumSes(o.get(), 65536);
        ASSERT_GT(s.size(), 1000u);
        for (int k = 0; k < d.Kanal; ++k) {
            int Tepe = 0;
            double Frekans = 0;
            SesOlc(s, d.Kanal, k, d.Hz, &Tepe, &Frekans);
            EXPECT_GT(Tepe, 2000) << "kanal " << k;
            EXPECT_NEAR(Frekans, 440.0, 10.0) << "kanal " << k;
        }
        if (d.KanallarEsit) {
            // Both output channels are equal.
            std::size_t Farkli = 0;
            for (std::size_t i = 0; i + 1 < s.size(); i += 2)
                Farkli += std::abs(s[i] - s[i + 1]) > 1;
            EXPECT_EQ(Farkli, 0u);
        }
    }
}

struct TZamanDurumu {
    const char* Dosya;
    int Resim;        // pictures in the file
    int64_t IlkEnCok; // first picture and first chunk no later than this
};

void PrintTo(const TZamanDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Dosya;
}

class ZamanTablosu : public ::testing::TestWithParam<TZamanDurumu> {};

// Stamps in ms from the start of the file, pictures 40 ms apart, sound rising with them,
// every picture delivered (the decoders are drained at the end), then 0 for good.
TEST_P(ZamanTablosu, DamgalarArtarVeSonBosaltilir)
{
    const TZamanDurumu& d = GetParam();
    TOturum o(MedyaAc(d.Dosya));
    ASSERT_TRUE(o);
    ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), 64, 48), 1);
    std::vector<TBirim> Birimler = HepsiniOku(o.get(), 16384);
    ASSERT_FALSE(Birimler.empty());
    EXPECT_EQ(Birimler.back().Sonuc, 0) << ZlvYukle()->Hata(o.get());
    std::vector<int64_t> Resimler, Sesler;
    for (const TBirim& b : Birimler)
        (b.Sonuc == 1 ? Resimler : Sesler).push_back(b.Ms);
    Sesler.pop_back(); // the final 0
    ASSERT_EQ(int(Resimler.size()), d.Resim);
    ASSERT_FALSE(Sesler.empty());
    EXPECT_GE(Resimler.front(), 0);
    EXPECT_LE(Resimler.front(), d.IlkEnCok);
    EXPECT_GE(Sesler.front(), -50);
    EXPECT_LE(Sesler.front(), d.IlkEnCok);
    for (std::size_t i = 1; i < Resimler.size(); ++i)
        EXPECT_EQ(Resimler[i] - Resimler[i - 1], 40) << "picture " << i;
    for (std::size_t i = 1; i < Sesler.size(); ++i)
        EXPECT_GT(Sesler[i], Sesler[i - 1]) << "chunk " << i;
    EXPECT_NEAR(double(Resimler.back()), double(Resimler.front()) + 40.0 * (d.Resim - 1), 1);

    // After the end: 0 on every call, and no out-parameter is touched.
    TKorumaliTampon Resim(64 * 48 * 4), Ses(16384);
    for (int i = 0; i < 3; ++i) {
        int64_t a = -7, c = -7;
        int32_t b = -7;
        EXPECT_EQ(ZlvYukle()->Oku(o.get(), Resim.Veri(), &a, Ses.Veri(), 16384, &b, &c), 0);
        EXPECT_EQ(a, -7);
        EXPECT_EQ(b, -7);
        EXPECT_EQ(c, -7);
    }
    EXPECT_TRUE(Resim.KorumaSaglam());
    EXPECT_TRUE(Ses.KorumaSaglam());
}

INSTANTIATE_TEST_SUITE_P(
    Dosyalar, ZamanTablosu,
    ::testing::Values(TZamanDurumu{"av.mp4", 50, 0},
                      // Its pictures start 21 ms after its sound.
                      TZamanDurumu{"av.mkv", 50, 21}, TZamanDurumu{"av_10s.mp4", 250, 0},
                      TZamanDurumu{"no_duration.mkv", 50, 21},
                      // Its own time line starts at 1.4 s.
                      TZamanDurumu{"start_1400.ts", 75, 100}),
    [](const auto& ABilgi) {
        std::string Ad = ABilgi.param.Dosya;
        std::replace_if(
            Ad.begin(), Ad.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return Ad;
    });

TEST(ZlvOku, SondaOnceVideoBosaltilir)
{
    // Pictures held by the decoder's threads come out after the last packet was read and
    // before the sound decoder's remainder, so the file ends on pictures.
    TOturum o(MedyaAc("av.mp4"));
    ASSERT_TRUE(o);
    ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), 32, 24), 1);
    std::vector<TBirim> Birimler = HepsiniOku(o.get(), 192000);
    ASSERT_GE(Birimler.size(), 2u);
    EXPECT_EQ(Birimler.back().Sonuc, 0);
    EXPECT_EQ(Birimler[Birimler.size() - 2].Sonuc, 1);
}

TEST(ZlvOku, TamponsuzOkumaSonaKadarGider)
{
    struct {
        const char* Dosya;
        bool Resim, Ses;
        int Beklenen; // the only kind returned before 0; 0 = none
    } const Durumlar[] = {
        {"av.mkv", false, false, 0},
        {"av.mkv", true, false, 1},
        {"av.mkv", false, true, 2},
        // A cover picture is never returned.
        {"cover.mp3", true, true, 2},
        // Neither stream in use: every packet is read and dropped.
        {"cover_only.mp4", true, true, 0},
    };
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(std::string(d.Dosya) + (d.Resim ? " resim" : "") + (d.Ses ? " ses" : ""));
        TOturum o(MedyaAc(d.Dosya));
        ASSERT_TRUE(o);
        std::vector<TBirim> Birimler = HepsiniOku(o.get(), d.Ses ? 8192 : 0, d.Resim);
        ASSERT_FALSE(Birimler.empty());
        EXPECT_EQ(Birimler.back().Sonuc, 0);
        std::size_t Sayi = 0;
        for (std::size_t i = 0; i + 1 < Birimler.size(); ++i) {
            EXPECT_EQ(Birimler[i].Sonuc, d.Beklenen);
            ++Sayi;
        }
        if (d.Beklenen == 0)
            EXPECT_EQ(Sayi, 0u);
        else
            EXPECT_GT(Sayi, 10u);
    }
}

TEST(ZlvOku, AyriOturumlarAyniAndaBagimsiz)
{
    auto Coz = [](std::vector<TBirim>* ASonuc) {
        TOturum o(MedyaAc("av.mp4"));
        if (!o)
            return;
        ZlvYukle()->HedefBoyut(o.get(), 80, 60);
        *ASonuc = HepsiniOku(o.get(), 8192);
    };
    std::vector<TBirim> Tek;
    Coz(&Tek);
    ASSERT_EQ(Tek.back().Sonuc, 0);
    std::vector<TBirim> Sonuclar[3];
    {
        std::jthread a(Coz, &Sonuclar[0]), b(Coz, &Sonuclar[1]), c(Coz, &Sonuclar[2]);
    }
    for (const auto& s : Sonuclar) {
        ASSERT_EQ(s.size(), Tek.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].Sonuc, Tek[i].Sonuc);
            EXPECT_EQ(s[i].Ms, Tek[i].Ms);
            EXPECT_EQ(s[i].Ozet, Tek[i].Ozet);
        }
    }
}

// Pictures whose size or pixel format, and sound whose layout and rate, change midway are
// converted to what the session promised: every picture fills the target, the sound after the
// change is the same tone at the session's rate, and none of it is lost.
TEST(ZlvOku, AkisOrtasindaBicimDegisimi)
{
    TOturum o(MedyaAc("size_change.ts")); // 320x240 48 kHz stereo, then 160x120 22.05 kHz mono
    ASSERT_TRUE(o);
    TBilgi b = BilgiAl(o.get());
    ASSERT_EQ(b.Genislik, 320);
    ASSERT_EQ(b.Hz, 48000);
    ASSERT_EQ(b.Kanal, 2);
    TKorumaliTampon Resim(320 * 240 * 4);
    std::vector<uint8_t> Ses(19200);
    std::vector<int16_t> Ornekler;
    int ResimSayisi = 0, Sonuc = 0;
    for (int i = 0; i < 10000; ++i) {
        Resim.Doldur(0);
        int64_t Ms = 0;
        int32_t Bayt = 0;
        Sonuc = ZlvYukle()->Oku(o.get(), Resim.Veri(), &Ms, Ses.data(), int32_t(Ses.size()), &Bayt,
                                &Ms);
        if (Sonuc == 1) {
            ++ResimSayisi;
            EXPECT_TRUE(AlfaTam(Resim.Veri(), 320 * 240)) << "picture " << ResimSayisi;
            ASSERT_TRUE(Resim.KorumaSaglam());
        } else if (Sonuc == 2) {
            const int16_t* p = reinterpret_cast<const int16_t*>(Ses.data());
            Ornekler.insert(Ornekler.end(), p, p + Bayt / 2);
        } else {
            break;
        }
    }
    EXPECT_EQ(Sonuc, 0) << ZlvYukle()->Hata(o.get());
    EXPECT_EQ(ResimSayisi, 50);
    // Two seconds at 48 kHz stereo, the second resampled from 22.05 kHz mono.
    // (AAC adds a frame of priming and of padding to each part.)
    EXPECT_GE(double(Ornekler.size()) / 2, 96000.0);
    EXPECT_LE(double(Ornekler.size()) / 2, 96000.0 + 6000.0);
    std::vector<int16_t> Ikinci(Ornekler.begin() + Ornekler.size() * 5 / 8, Ornekler.end());
    for (int k = 0; k < 2; ++k) {
        int Tepe = 0;
        double Frekans = 0;
        SesOlc(Ikinci, 2, k, 48000, &Tepe, &Frekans);
        EXPECT_GT(Tepe, 2000);
        EXPECT_NEAR(Frekans, 440.0, 15.0);
    }
}

TEST(ZlvOku, AkisOrtasindaPikselBicimiDegisir)
{
    // The same size, 4:2:0 and then 4:4:4 chroma, in one stream.
    const std::string Klasor = TestKlasoru();
    const std::string Kaynak = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v "
                               "libx264 -preset veryfast -g 25 -f mpegts -pix_fmt ";
    ASSERT_TRUE(FfmpegUret(Klasor + "/bicim_a.ts", Kaynak + "yuv420p"));
    ASSERT_TRUE(FfmpegUret(Klasor + "/bicim_b.ts", Kaynak + "yuv444p -vf hflip"));
    const std::string Birlesik = Klasor + "/bicim_degisimi.ts";
    ASSERT_TRUE(FfmpegUret(Birlesik, "-i 'concat:" + Klasor + "/bicim_a.ts|" + Klasor +
                                         "/bicim_b.ts' -c copy -f mpegts"));
    std::vector<uint8_t> Beklenen =
        FfmpegResmi(Klasor + "/bicim_b.ts", "bicim_b_ilk", 320, 240, "bilinear");
    ASSERT_EQ(Beklenen.size(), 320u * 240 * 4);

    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Birlesik).c_str(), Metin, sizeof Metin));
    ASSERT_TRUE(o) << Metin;
    TKorumaliTampon Resim(320 * 240 * 4);
    std::vector<double> Farklar;
    for (int i = 0; i < 10000; ++i) {
        int64_t Ms = 0;
        int r = ZlvYukle()->Oku(o.get(), Resim.Veri(), &Ms, nullptr, 0, nullptr, nullptr);
        if (r != 1) {
            EXPECT_EQ(r, 0) << ZlvYukle()->Hata(o.get());
            break;
        }
        Farklar.push_back(OrtalamaFark(Resim.Veri(), Beklenen.data(), Beklenen.size()));
    }
    ASSERT_EQ(Farklar.size(), 50u);
    // The first 4:4:4 picture is the reference; the mirrored 4:2:0 ones are far from it.
    EXPECT_LT(Farklar[25], 2.0);
    EXPECT_GT(Farklar[24], 10.0);
}

} // namespace
