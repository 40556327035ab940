// Seeking: what is decoded after a seek is what a straight decode gave at the same stamps,
// on the file's own time line counted from 0 (also for MPEG-TS, whose time line starts late).
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct TCozum {
    std::map<int64_t, uint64_t> Resimler; // stamp → picture digest
    int64_t IlkResim = -1;
    int64_t IlkSes = -1;
};

constexpr int32_t W = 64, H = 48;

// A straight decode of the whole file (pictures at W x H).
TCozum DuzCoz(const std::string& ADosya)
{
    TCozum c;
    TOturum o(MedyaAc(ADosya));
    if (!o)
        return c;
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    for (const TBirim& b : HepsiniOku(o.get(), 16384)) {
        if (b.Sonuc == 1) {
            c.Resimler[b.Ms] = b.Ozet;
            if (c.IlkResim < 0)
                c.IlkResim = b.Ms;
        } else if (b.Sonuc == 2 && c.IlkSes < 0) {
            c.IlkSes = b.Ms;
        }
    }
    return c;
}

struct TAraDurumu {
    const char* Dosya;
    int64_t Hedef;
    int64_t IlkEnAz, IlkEnCok; // the first picture after the seek lies in this range
};

void PrintTo(const TAraDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Dosya << " @" << ADurum.Hedef;
}

class AraTablosu : public ::testing::TestWithParam<TAraDurumu> {};

TEST_P(AraTablosu, AramaSonrasiDuzCozumleAyni)
{
    const TAraDurumu& d = GetParam();
    TCozum Duz = DuzCoz(d.Dosya);
    ASSERT_FALSE(Duz.Resimler.empty());
    TOturum o(MedyaAc(d.Dosya));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    // Read to the end first: a seek must also bring a finished session back.
    ASSERT_EQ(HepsiniOku(o.get(), 16384, false).back().Sonuc, 0);
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), d.Hedef), 0) << ZlvYukle()->Hata(o.get());
    std::vector<TBirim> Sonra = HepsiniOku(o.get(), 16384, true, 400);
    int Karsilastirilan = 0;
    bool Ilk = true;
    for (const TBirim& b : Sonra) {
        if (b.Sonuc != 1)
            continue;
        if (Ilk) {
            EXPECT_GE(b.Ms, d.IlkEnAz);
            EXPECT_LE(b.Ms, d.IlkEnCok);
            Ilk = false;
        }
        auto Bulunan = Duz.Resimler.find(b.Ms);
        ASSERT_NE(Bulunan, Duz.Resimler.end()) << "no picture at " << b.Ms << " ms";
        EXPECT_EQ(b.Ozet, Bulunan->second) << "picture at " << b.Ms << " ms";
        if (++Karsilastirilan == 30)
            break;
    }
    EXPECT_FALSE(Ilk) << "no picture after the seek";
}

INSTANTIATE_TEST_SUITE_P(
    Hedefler, AraTablosu,
    ::testing::Values(TAraDurumu{"av_10s.mp4", 0, 0, 0}, TAraDurumu{"av_10s.mp4", 1000, 1000, 1000},
                      TAraDurumu{"av_10s.mp4", 2500, 2000, 2000},
                      TAraDurumu{"av_10s.mp4", 5000, 5000, 5000},
                      TAraDurumu{"av_10s.mp4", 9980, 9000, 9000},
                      TAraDurumu{"av_10s.mp4", -500, 0, 0}, TAraDurumu{"av.mkv", 1500, 1021, 1021},
                      TAraDurumu{"video_only.mkv", 1960, 1000, 1000},
                      // Counted from the start of its own time line at 1.4 s; a seek to 0
                      // brings back its very first picture.
                      // (Its first picture comes 21 ms after its first sound.)
                      TAraDurumu{"start_1400.ts", 0, 21, 21},
                      TAraDurumu{"start_1400.ts", 1000, 21, 21},
                      TAraDurumu{"start_1400.ts", 1030, 1021, 1021},
                      TAraDurumu{"start_1400.ts", 1500, 1021, 1021},
                      TAraDurumu{"start_1400.ts", 2500, 2021, 2021}));

TEST(ZlvAra, MpegtsBasaDonunceIlkResimVeSes)
{
    TCozum Duz = DuzCoz("start_1400.ts");
    ASSERT_FALSE(Duz.Resimler.empty());
    EXPECT_GE(Duz.IlkResim, 0);
    EXPECT_LE(Duz.IlkResim, 100);
    EXPECT_GE(Duz.IlkSes, -50);
    EXPECT_LE(Duz.IlkSes, 100);
    TOturum o(MedyaAc("start_1400.ts"));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    for (int64_t Once : {2000, 1000, 0}) {
        SCOPED_TRACE(Once);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), Once), 0);
        HepsiniOku(o.get(), 16384, true, 20);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), 0), 0);
        std::vector<TBirim> Sonra = HepsiniOku(o.get(), 16384, true, 200);
        int64_t Resim = -100, Ses = -100;
        uint64_t Ozet = 0;
        for (const TBirim& b : Sonra) {
            if (b.Sonuc == 1 && Resim == -100) {
                Resim = b.Ms;
                Ozet = b.Ozet;
            }
            if (b.Sonuc == 2 && Ses == -100)
                Ses = b.Ms;
        }
        EXPECT_EQ(Resim, Duz.IlkResim);
        EXPECT_EQ(Ozet, Duz.Resimler[Duz.IlkResim]);
        EXPECT_EQ(Ses, Duz.IlkSes);
    }
}

TEST(ZlvAra, YalnizSesKesinKonumaGider)
{
    TOturum o(MedyaAc("stereo.wav"));
    ASSERT_TRUE(o);
    for (int64_t Hedef : {1000, 250, 1900}) {
        SCOPED_TRACE(Hedef);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0);
        std::vector<TBirim> b = HepsiniOku(o.get(), 8192, false, 1);
        ASSERT_EQ(b.front().Sonuc, 2);
        EXPECT_LE(b.front().Ms, Hedef);
        EXPECT_GE(b.front().Ms, Hedef - 30);
    }
}

TEST(ZlvAra, SonunOtesiSonaGider)
{
    TOturum o(MedyaAc("av_10s.mp4"));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    for (int64_t Hedef : {int64_t(20000), int64_t(1) << 50, INT64_MAX, INT64_MIN}) {
        SCOPED_TRACE(Hedef);
        int r = ZlvYukle()->Ara(o.get(), Hedef);
        EXPECT_TRUE(r == 0 || r == -1);
        if (r == -1) {
            EXPECT_EQ(std::string(ZlvYukle()->Hata(o.get())).rfind("seek: ", 0), 0u);
        }
        std::vector<TBirim> b = HepsiniOku(o.get(), 16384, true, 2000);
        EXPECT_EQ(b.back().Sonuc, 0);
    }
}

} // namespace
