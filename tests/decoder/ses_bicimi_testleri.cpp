// zlv_ses_bicimi: the sound of a session in a format asked for (the gapless hand-over's
// conversion to the device's format).
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

zlv_ses_bicimi_t SesBicimi()
{
    const TZlvFilmBaglantisi* f = ZlvFilmYukle();
    return f ? f->SesBicimi : nullptr;
}

// Every sound byte of the session, read to its end.
std::vector<std::int16_t> TumSes(zlv_oturum* AOturum)
{
    std::vector<std::int16_t> tum;
    std::vector<uint8_t> ses(192000);
    for (int i = 0; i < 100000; ++i) {
        int64_t ms = 0, sesMs = 0;
        int32_t bayt = 0;
        const int r =
            ZlvYukle()->Oku(AOturum, nullptr, &ms, ses.data(), int32_t(ses.size()), &bayt, &sesMs);
        if (r == ZLV_SES) {
            const size_t n = tum.size();
            tum.resize(n + size_t(bayt) / 2);
            std::memcpy(tum.data() + n, ses.data(), size_t(bayt / 2) * 2);
        } else if (r != ZLV_GORUNTU) {
            break;
        }
    }
    return tum;
}

} // namespace

// Values out of range change nothing; a valid format is reported by zlv_bilgi and delivered:
// mono 44.1 kHz asked as 48 kHz stereo gives the length at 48 kHz, both channels equal.
TEST(ZlvSesBicimi, IstenenBicimdeVerir)
{
    ASSERT_NE(ZlvYukle(), nullptr);
    const zlv_ses_bicimi_t bicim = SesBicimi();
    ASSERT_NE(bicim, nullptr);
    EXPECT_EQ(bicim(nullptr, 48000, 2), -1);
    TOturum o(MedyaAc("mono.wav"));
    ASSERT_TRUE(o);
    const TBilgi once = BilgiAl(o.get());
    ASSERT_EQ(once.Hz, 44100);
    ASSERT_EQ(once.Kanal, 1);
    struct {
        int32_t Hz, Kanal;
    } const yanlis[] = {{0, 2}, {48000, 3}, {48000, 0}, {1000000, 2}, {-48000, 1}};
    for (const auto& y : yanlis) {
        EXPECT_EQ(bicim(o.get(), y.Hz, y.Kanal), -1) << y.Hz << " " << y.Kanal;
        EXPECT_EQ(BilgiAl(o.get()).Hz, 44100);
        EXPECT_EQ(BilgiAl(o.get()).Kanal, 1);
    }
    ASSERT_EQ(bicim(o.get(), 48000, 2), 0);
    const TBilgi sonra = BilgiAl(o.get());
    EXPECT_EQ(sonra.Hz, 48000);
    EXPECT_EQ(sonra.Kanal, 2);
    const std::vector<std::int16_t> ses = TumSes(o.get());
    const double beklenen = double(once.SureMs) * 48.0 * 2.0;
    EXPECT_NEAR(double(ses.size()), beklenen, beklenen * 0.01);
    size_t farkli = 0;
    int tepe = 0;
    for (size_t i = 0; i + 1 < ses.size(); i += 2) {
        farkli += ses[i] != ses[i + 1];
        tepe = std::max(tepe, int(ses[i]));
    }
    EXPECT_EQ(farkli, 0u);
    EXPECT_GT(tepe, 1000) << "sound, not silence";
}

// Nothing is lost at the end of a converted session and mono keeps its level: 1 s of mono at
// 44.1 kHz gives exactly 48000 frames at 48 kHz (the resampler's last samples come out at the
// end of the input), and in two channels each is the mono signal at its own level (exactly so
// without a change of rate).
TEST(ZlvSesBicimi, SonuVeDuzeyiKorunur)
{
    ASSERT_NE(ZlvYukle(), nullptr);
    const zlv_ses_bicimi_t bicim = SesBicimi();
    ASSERT_NE(bicim, nullptr);
    TOturum duz(MedyaAc("mono.wav"));
    ASSERT_TRUE(duz);
    const std::vector<std::int16_t> mono = TumSes(duz.get());
    ASSERT_EQ(mono.size(), 44100u);
    int monoTepe = 0;
    for (std::int16_t x : mono)
        monoTepe = std::max(monoTepe, std::abs(int(x)));
    ASSERT_GT(monoTepe, 1000);

    TOturum ayniHiz(MedyaAc("mono.wav"));
    ASSERT_TRUE(ayniHiz);
    ASSERT_EQ(bicim(ayniHiz.get(), 44100, 2), 0);
    const std::vector<std::int16_t> iki = TumSes(ayniHiz.get());
    ASSERT_EQ(iki.size(), 2 * mono.size());
    size_t farkli = 0;
    for (size_t i = 0; i < mono.size(); ++i)
        farkli += (iki[2 * i] != mono[i]) + (iki[2 * i + 1] != mono[i]);
    EXPECT_EQ(farkli, 0u) << "the mono samples on both channels";

    TOturum yeniHiz(MedyaAc("mono.wav"));
    ASSERT_TRUE(yeniHiz);
    ASSERT_EQ(bicim(yeniHiz.get(), 48000, 2), 0);
    const std::vector<std::int16_t> cevrilen = TumSes(yeniHiz.get());
    EXPECT_EQ(cevrilen.size(), 2u * 48000u) << "frames at 48 kHz";
    int tepe = 0;
    for (std::int16_t x : cevrilen)
        tepe = std::max(tepe, std::abs(int(x)));
    EXPECT_NEAR(tepe, monoTepe, monoTepe * 0.01);
}
