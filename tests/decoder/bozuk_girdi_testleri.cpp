// Broken input: an error text or the end of the media, never a crash, a hang or a write
// outside the caller's buffers.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace {

struct TBozukDurum {
    const char* Ad;
    const char* Dosya;
    int Yuzde;   // when not 100: a copy cut to this share of the file is read instead
    bool Acilir; // whether FFmpeg can make a session of it at all
};

void PrintTo(const TBozukDurum& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

std::string BozukYol(const TBozukDurum& ADurum)
{
    if (ADurum.Yuzde == 100)
        return Medya(ADurum.Dosya);
    std::string Hedef = TestKlasoru() + "/" + ADurum.Ad + "_" + ADurum.Dosya;
    std::ifstream Girdi(Medya(ADurum.Dosya), std::ios::binary);
    std::vector<char> Veri((std::istreambuf_iterator<char>(Girdi)),
                           std::istreambuf_iterator<char>());
    Veri.resize(Veri.size() * ADurum.Yuzde / 100);
    std::string Gecici = Hedef + "." + std::to_string(getpid());
    std::ofstream(Gecici, std::ios::binary).write(Veri.data(), std::streamsize(Veri.size()));
    std::filesystem::rename(Gecici, Hedef);
    return Hedef;
}

class BozukGirdi : public ::testing::TestWithParam<TBozukDurum> {};

TEST_P(BozukGirdi, HataMetniYaDaSon)
{
    const TBozukDurum& d = GetParam();
    TKorumaliTampon Metin(256);
    TOturum o(
        ZlvYukle()->Ac(Utf16(BozukYol(d)).c_str(), reinterpret_cast<char*>(Metin.Veri()), 256));
    EXPECT_TRUE(Metin.KorumaSaglam());
    ASSERT_EQ(bool(o), d.Acilir) << reinterpret_cast<char*>(Metin.Veri());
    if (!o) {
        EXPECT_GT(std::strlen(reinterpret_cast<char*>(Metin.Veri())), 0u);
        return;
    }
    TBilgi b = BilgiAl(o.get());
    if (b.VideoVar) {
        ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), b.Genislik / 2, b.Yukseklik / 2), 1);
    }
    // Reading goes on past failures (each names its step) and ends with 0 within a bound.
    for (int Tur = 0; Tur < 2; ++Tur) {
        SCOPED_TRACE(Tur);
        int Hatalar = 0, Son = -100;
        for (int i = 0; i < 50 && Son != 0; ++i) {
            std::vector<TBirim> Birimler = HepsiniOku(o.get(), 4000, true, 5000);
            ASSERT_FALSE(Birimler.empty());
            Son = Birimler.back().Sonuc;
            if (Son < 0) {
                ++Hatalar;
                EXPECT_GE(Son, -3);
                EXPECT_GT(std::strlen(ZlvYukle()->Hata(o.get())), 0u);
            }
        }
        EXPECT_EQ(Son, 0) << "after " << Hatalar << " failures";
        int r = ZlvYukle()->Ara(o.get(), 500);
        EXPECT_TRUE(r == 0 || r == -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Dosyalar, BozukGirdi,
                         ::testing::Values(TBozukDurum{"olmayan", "olmayan.mkv", 100, false},
                                           TBozukDurum{"medya_degil", "not_media.mp4", 100, false},
                                           // Its index (at the end) is cut off.
                                           TBozukDurum{"kesik_mp4", "truncated.mp4", 100, false},
                                           TBozukDurum{"bozuk_mkv", "flipped.mkv", 100, true},
                                           TBozukDurum{"kesik_mkv", "av.mkv", 60, true},
                                           TBozukDurum{"kesik_ts", "start_1400.ts", 45, true},
                                           TBozukDurum{"kesik_hd", "hd_1080p.mp4", 1, false},
                                           TBozukDurum{"bos", "av.mkv", 0, false}),
                         [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

} // namespace
