// Seeking: what is decoded after a seek is what a straight decode gave at the same stamps,
// on the file's own time line counted from 0 (also for MPEG-TS, whose time line starts late).
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include <dlfcn.h>
#include <sched.h>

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

// The optional conversion counter of the same library.
zlv_donusum_sayisi_t DonusumSayaci()
{
    const TZlvFilmBaglantisi* f = ZlvFilmYukle();
    return f ? f->DonusumSayisi : nullptr;
}

// The picture a straight decode shows for a seek to AHedef: the first one stamped at or after
// it, the last one when none is.
int64_t HedefResmi(const TCozum& ADuz, int64_t AHedef)
{
    auto i = ADuz.Resimler.lower_bound(std::max<int64_t>(AHedef, 0));
    return i != ADuz.Resimler.end() ? i->first : ADuz.Resimler.rbegin()->first;
}

// The bytes of the picture stamped AMs in a straight decode (empty when there is none).
std::vector<uint8_t> DuzResim(const std::string& ADosya, int64_t AMs)
{
    TOturum o(MedyaAc(ADosya));
    if (!o)
        return {};
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    std::vector<uint8_t> Resim(std::size_t(W) * H * 4), Ses(16384);
    for (int i = 0; i < 100000; ++i) {
        int64_t Ms = -1, SesMs = -1;
        int32_t Bayt = 0;
        const int r = ZlvYukle()->Oku(o.get(), Resim.data(), &Ms, Ses.data(), int32_t(Ses.size()),
                                      &Bayt, &SesMs);
        if (r <= 0)
            break;
        if (r == 1 && Ms == AMs)
            return Resim;
    }
    return {};
}

// Reads (taking sound as a player does) up to the first picture, into AResim; its stamp, or -7
// when none came (the test has failed then).
int64_t IlkResmeKadar(zlv_oturum* AOturum, std::vector<uint8_t>& AResim)
{
    std::vector<uint8_t> Ses(16384);
    for (int i = 0; i < 100000; ++i) {
        int64_t Ms = -1, SesMs = -1;
        int32_t Bayt = 0;
        const int r = ZlvYukle()->Oku(AOturum, AResim.data(), &Ms, Ses.data(), int32_t(Ses.size()),
                                      &Bayt, &SesMs);
        if (r == 1)
            return Ms;
        if (r <= 0) {
            ADD_FAILURE() << "no picture after the seek (" << r
                          << "): " << ZlvYukle()->Hata(AOturum);
            break;
        }
    }
    return -7;
}

struct TAraDurumu {
    const char* Dosya;
    int64_t Hedef;
};

void PrintTo(const TAraDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Dosya << " @" << ADurum.Hedef;
}

class AraTablosu : public ::testing::TestWithParam<TAraDurumu> {};

// After a seek the first picture handed out is the one a straight decode shows at the target,
// byte for byte, and it is the only picture converted since the seek: those from the key frame
// up to it are not. The pictures after it are those of the straight decode.
TEST_P(AraTablosu, AramaSonrasiDuzCozumleAyni)
{
    const TAraDurumu& d = GetParam();
    const zlv_donusum_sayisi_t Sayac = DonusumSayaci();
    ASSERT_NE(Sayac, nullptr) << "zlv_donusum_sayisi";
    TCozum Duz = DuzCoz(d.Dosya);
    ASSERT_FALSE(Duz.Resimler.empty());
    const int64_t Beklenen = HedefResmi(Duz, d.Hedef);
    const std::vector<uint8_t> BeklenenResim = DuzResim(d.Dosya, Beklenen);
    ASSERT_FALSE(BeklenenResim.empty());
    TOturum o(MedyaAc(d.Dosya));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    // Read to the end first: a seek must also bring a finished session back.
    ASSERT_EQ(HepsiniOku(o.get(), 16384, false).back().Sonuc, 0);
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), d.Hedef), 0) << ZlvYukle()->Hata(o.get());
    const int64_t Once = Sayac(o.get());
    std::vector<uint8_t> Resim(BeklenenResim.size());
    const int64_t IlkMs = IlkResmeKadar(o.get(), Resim);
    EXPECT_EQ(IlkMs, Beklenen);
    EXPECT_TRUE(Resim == BeklenenResim) << "picture at " << IlkMs << " ms";
    EXPECT_EQ(Sayac(o.get()) - Once, 1) << "pictures converted up to the first one";

    std::vector<TBirim> Sonra = HepsiniOku(o.get(), 16384, true, 400);
    int Karsilastirilan = 0;
    for (const TBirim& b : Sonra) {
        if (b.Sonuc != 1)
            continue;
        auto Bulunan = Duz.Resimler.find(b.Ms);
        ASSERT_NE(Bulunan, Duz.Resimler.end()) << "no picture at " << b.Ms << " ms";
        if (b.Ms >= 0) { // (the last pictures of an MPEG-PS file carry no stamp)
            EXPECT_GT(b.Ms, IlkMs);
        }
        EXPECT_EQ(b.Ozet, Bulunan->second) << "picture at " << b.Ms << " ms";
        if (++Karsilastirilan == 30)
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hedefler, AraTablosu,
    ::testing::Values(TAraDurumu{"av_10s.mp4", 0}, TAraDurumu{"av_10s.mp4", 1000},
                      TAraDurumu{"av_10s.mp4", 2500}, TAraDurumu{"av_10s.mp4", 2990},
                      TAraDurumu{"av_10s.mp4", 5000}, TAraDurumu{"av_10s.mp4", 9980},
                      TAraDurumu{"av_10s.mp4", -500}, TAraDurumu{"av.mkv", 1500},
                      TAraDurumu{"video_only.mkv", 1960},
                      // Counted from the start of its own time line at 1.4 s; a seek to 0
                      // brings back its very first picture (21 ms after its first sound).
                      TAraDurumu{"start_1400.ts", 0}, TAraDurumu{"start_1400.ts", 1000},
                      TAraDurumu{"start_1400.ts", 1030}, TAraDurumu{"start_1400.ts", 1500},
                      TAraDurumu{"start_1400.ts", 2500},
                      // MPEG-PS whose key frames (at 10 ms past each second) mostly carry no
                      // byte position.
                      TAraDurumu{"ara_bf0.mpg", 5000}, TAraDurumu{"ara_bf0.mpg", 12345},
                      TAraDurumu{"ara_bf0.mpg", 19500}));

// The library takes the pictures from the key frame up to the target off the caller: a
// straight decode converts every one of them, a seek only the one at the target. Without a
// picture buffer nothing is converted at all.
TEST(ZlvAra, HedeftenOncekilerDonusturulmez)
{
    const zlv_donusum_sayisi_t Sayac = DonusumSayaci();
    ASSERT_NE(Sayac, nullptr) << "zlv_donusum_sayisi";
    EXPECT_EQ(Sayac(nullptr), -1);
    TCozum Duz = DuzCoz("av_10s.mp4");
    ASSERT_FALSE(Duz.Resimler.empty());
    TOturum o(MedyaAc("av_10s.mp4"));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    EXPECT_EQ(Sayac(o.get()), 0);
    std::vector<uint8_t> Resim(std::size_t(W) * H * 4);
    // Key frames every second: 1960 is the last picture before the one at 2000.
    for (int64_t Hedef : {1960, 4500, 7999}) {
        SCOPED_TRACE(Hedef);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0);
        const int64_t Once = Sayac(o.get());
        const int64_t Ilk = IlkResmeKadar(o.get(), Resim);
        EXPECT_EQ(Ilk, HedefResmi(Duz, Hedef));
        EXPECT_EQ(Sayac(o.get()) - Once, 1);
        const auto Anahtar = Duz.Resimler.lower_bound(Hedef / 1000 * 1000);
        EXPECT_GE(std::distance(Anahtar, Duz.Resimler.find(Ilk)), 10)
            << "the key frame lies well before the target";
    }
    ASSERT_EQ(ZlvYukle()->Ara(o.get(), 3500), 0);
    const int64_t Once = Sayac(o.get());
    const std::vector<TBirim> Sesler = HepsiniOku(o.get(), 16384, false, 400);
    ASSERT_GE(Sesler.back().Sonuc, 0);
    ASSERT_GT(Sesler.size(), 20u);
    EXPECT_EQ(Sayac(o.get()), Once);
}

// While playing, the seek's picture is handed out as soon as it is decoded: no sound of a time
// after it comes first (a player shows that picture at once, and sound read ahead of it only
// kept the old picture on the screen longer).
TEST(ZlvAra, AramaResmiSesiBeklemez)
{
    TCozum Duz = DuzCoz("av_10s.mp4");
    ASSERT_FALSE(Duz.Resimler.empty());
    // On one processor the session decodes pictures on one thread, whose pictures come out
    // without the delay of frame threads that reads the sound ahead of them anyway.
    cpu_set_t Once, Tek;
    ASSERT_EQ(sched_getaffinity(0, sizeof Once, &Once), 0);
    CPU_ZERO(&Tek);
    CPU_SET(sched_getcpu(), &Tek);
    ASSERT_EQ(sched_setaffinity(0, sizeof Tek, &Tek), 0);
    TOturum o(MedyaAc("av_10s.mp4"));
    sched_setaffinity(0, sizeof Once, &Once);
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    std::vector<uint8_t> Resim(std::size_t(W) * H * 4), Ses(16384);
    HepsiniOku(o.get(), 16384, true, 30);
    for (int64_t Hedef : {1960, 4500, 7999, 3000}) {
        SCOPED_TRACE(Hedef);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0);
        int64_t Ilk = -7, SonSes = -1;
        int SesSayisi = 0;
        for (int i = 0; i < 100000 && Ilk == -7; ++i) {
            int64_t Ms = -1, SesMs = -1;
            int32_t Bayt = 0;
            const int r = ZlvYukle()->Oku(o.get(), Resim.data(), &Ms, Ses.data(),
                                          int32_t(Ses.size()), &Bayt, &SesMs);
            ASSERT_GT(r, 0) << ZlvYukle()->Hata(o.get());
            if (r == 1)
                Ilk = Ms;
            else if (r == 2 && SesMs >= 0) {
                SonSes = std::max(SonSes, SesMs);
                ++SesSayisi;
            }
        }
        EXPECT_EQ(Ilk, HedefResmi(Duz, Hedef));
        EXPECT_LT(SonSes, Ilk) << SesSayisi << " ses parcasi once";
        // The sound goes on after it.
        const std::vector<TBirim> Sonra = HepsiniOku(o.get(), 16384, true, 20);
        EXPECT_TRUE(
            std::any_of(Sonra.begin(), Sonra.end(), [](const TBirim& b) { return b.Sonuc == 2; }));
    }
}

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

// A target past the end lands at the end: the seek succeeds, what follows is at most the last
// key frame's pictures and sound, then the end. A target before the start is the start.
TEST(ZlvAra, SonunOtesiSonaGider)
{
    for (const char* Dosya : {"av_10s.mp4", "ara.mpg", "ara.ts", "ara.mkv"}) {
        TOturum o(MedyaAc(Dosya));
        ASSERT_TRUE(o) << Dosya;
        ZlvYukle()->HedefBoyut(o.get(), W, H);
        const int64_t Sure = BilgiAl(o.get()).SureMs;
        ASSERT_GT(Sure, 5000) << Dosya;
        for (int64_t Hedef : {Sure + 10000, int64_t(1) << 50, INT64_MAX, INT64_MIN}) {
            SCOPED_TRACE(std::string(Dosya) + " @" + std::to_string(Hedef));
            ASSERT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0) << ZlvYukle()->Hata(o.get());
            std::vector<TBirim> b = HepsiniOku(o.get(), 16384, true, 5000);
            ASSERT_EQ(b.back().Sonuc, 0) << ZlvYukle()->Hata(o.get());
            for (const TBirim& u : b) {
                if (u.Sonuc != 1)
                    continue;
                if (Hedef < 0)
                    EXPECT_LE(u.Ms, 100);
                else
                    EXPECT_GE(u.Ms, Sure - 2500);
                break;
            }
        }
    }
}

// A session with neither stream in use (a file holding only a cover) has nowhere to go: a seek
// changes nothing and succeeds.
TEST(ZlvAra, YalnizKapaktaEtkisiz)
{
    TOturum o(MedyaAc("cover_only.mp4"));
    ASSERT_TRUE(o);
    for (int64_t Hedef : {int64_t(0), int64_t(500), INT64_MAX}) {
        SCOPED_TRACE(Hedef);
        EXPECT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0) << ZlvYukle()->Hata(o.get());
        EXPECT_EQ(HepsiniOku(o.get(), 8192).back().Sonuc, 0);
    }
}

// Every everyday container, 20 s with a key frame every second: a seek to any time gives its
// first picture at or before the target, by at most one key-frame interval, and the reads
// that follow never fail.
class KapTablosu : public ::testing::TestWithParam<const char*> {};

TEST_P(KapTablosu, AramaAnahtarKareyeIner)
{
    TOturum o(MedyaAc(GetParam()));
    ASSERT_TRUE(o);
    ZlvYukle()->HedefBoyut(o.get(), W, H);
    constexpr int64_t Aralik = 1000; // key-frame interval
    constexpr int64_t Pay = 45;      // a picture's length, for stamps rounded to the ms
    for (int64_t Hedef : {5000, 9000, 15000, 10000, 0, 19500, 3040, 12345, 1000, 18000}) {
        SCOPED_TRACE(Hedef);
        ASSERT_EQ(ZlvYukle()->Ara(o.get(), Hedef), 0) << ZlvYukle()->Hata(o.get());
        std::vector<TBirim> b = HepsiniOku(o.get(), 16384, true, 150);
        int64_t Ilk = -1;
        int Resim = 0;
        for (const TBirim& u : b) {
            ASSERT_GE(u.Sonuc, 0) << "read failed after the seek: " << ZlvYukle()->Hata(o.get());
            if (u.Sonuc == 1 && Resim++ == 0)
                Ilk = u.Ms;
        }
        ASSERT_GT(Resim, 0);
        EXPECT_LE(Ilk, Hedef + Pay);
        EXPECT_GE(Ilk, Hedef - Aralik - Pay);
    }
}

INSTANTIATE_TEST_SUITE_P(Kaplar, KapTablosu,
                         ::testing::Values("ara.mp4", "ara.mkv", "ara.webm", "ara.avi", "ara.mov",
                                           "ara.ts", "ara.mpg", "ara_bf0.mpg"),
                         [](const auto& ABilgi) {
                             std::string Ad = ABilgi.param;
                             const std::string Uzanti = Ad.substr(Ad.find('.') + 1);
                             // ara_bf0.mpg: MPEG-PS whose key frames mostly carry no position.
                             return Ad.find('_') == std::string::npos ? Uzanti
                                                                      : Uzanti + "_konumsuz";
                         });

} // namespace
