// The FFmpeg engine's gapless hand-over on SDL's disk driver (which writes every sample it
// plays): two halves of a sine played as a prepared pair must give back the whole sine, with
// not one sample more or less at the joint.
#include "ff_yardimci.h"

#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::vector<std::int16_t> Ornekler(const QByteArray& AHam)
{
    std::vector<std::int16_t> o(static_cast<size_t>(AHam.size() / 2));
    std::memcpy(o.data(), AHam.constData(), o.size() * 2);
    return o;
}

// The samples of a 16-bit mono WAV (its "data" chunk).
std::vector<std::int16_t> WavOrnekleri(const QString& AYol)
{
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray ham = f.readAll();
    const qsizetype veri = ham.indexOf("data");
    if (veri < 0)
        return {};
    return Ornekler(ham.mid(veri + 8));
}

struct TCift {
    std::vector<std::int16_t> Kayit; // what the device played
    bool Hazirlandi = false;         // SiradakiniHazirla's result
    int Gecis = 0;                   // SiradakineGecti true results
    int Son = 0;                     // OlayIsle true results (ends)
    std::int64_t GecisKonumMs = -1;  // KonumMs when the hand-over was reported
    std::int64_t GecisSureMs = -1;   // SureMs then
    std::int64_t IlkSureMs = -1;
};

// Plays AIlk on SDL's disk driver with AIkinci prepared (gain ADb) and records it all. AOnce
// runs on the open engine right after the preparation (a drop, a seek).
TCift CiftCal(const QString& AIlk, const QString& AIkinci, double ADb,
              const std::function<void(TFFMotor&)>& AOnce = {})
{
    TCift c;
    QTemporaryDir klasor;
    const QString kayit = klasor.filePath(QStringLiteral("kayit.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(kayit));
    {
        TAlici alici;
        TFFMotor motor;
        motor.SesAyarla(100);
        if (motor.Ac(AIlk, &alici, &alici)) {
            c.IlkSureMs = motor.SureMs();
            motor.Oynat();
            c.Hazirlandi = motor.SiradakiniHazirla(AIkinci, ADb, 0.0);
            if (AOnce)
                AOnce(motor);
            // Answers the notifications as the window does.
            int goruldu = 0;
            Bekle(
                [&] {
                    while (goruldu < alici.Olay) {
                        ++goruldu;
                        if (motor.OlayIsle())
                            ++c.Son;
                        else if (motor.SiradakineGecti()) {
                            ++c.Gecis;
                            c.GecisKonumMs = motor.KonumMs();
                            c.GecisSureMs = motor.SureMs();
                        }
                    }
                    return c.Son > 0;
                },
                15s);
        }
        motor.Kapat();
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    QFile f(kayit);
    if (f.open(QIODevice::ReadOnly))
        c.Kayit = Ornekler(f.readAll());
    return c;
}

size_t IlkSesli(const std::vector<std::int16_t>& AO)
{
    for (size_t i = 0; i < AO.size(); ++i)
        if (AO[i] != 0)
            return i;
    return AO.size();
}

// The largest difference between the recording (aligned at its first sound) and AKaynak
// scaled by AOran from sample ABas on, over the length of AKaynak; and the sound after it.
struct TFark {
    int EnBuyuk = 0;
    size_t EnBuyukYeri = 0;
    int SonraTepe = 0; // the peak of what was played after AKaynak's length
    bool Kisa = false; // the recording ended before AKaynak did
};

TFark Karsilastir(const std::vector<std::int16_t>& AKayit, const std::vector<std::int16_t>& AKaynak,
                  size_t ABas = 0, double AOran = 1.0)
{
    TFark f;
    const size_t kayma = IlkSesli(AKayit);
    const size_t kaynakKayma = IlkSesli(AKaynak);
    const size_t bas = std::max(ABas, kaynakKayma);
    for (size_t i = bas; i < AKaynak.size(); ++i) {
        const size_t k = kayma + i - kaynakKayma;
        if (k >= AKayit.size()) {
            f.Kisa = true;
            break;
        }
        const int fark = std::abs(AKayit[k] - static_cast<int>(std::lround(AKaynak[i] * AOran)));
        if (fark > f.EnBuyuk) {
            f.EnBuyuk = fark;
            f.EnBuyukYeri = i;
        }
    }
    for (size_t k = kayma + AKaynak.size() - kaynakKayma; k < AKayit.size(); ++k)
        f.SonraTepe = std::max(f.SonraTepe, std::abs(static_cast<int>(AKayit[k])));
    return f;
}

class FFGecis : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        if (!TFFMotor::Kullanilabilir(neden))
            GTEST_FAIL() << neden.toStdString();
        if (UretilenMedya("gecis_a.flac").isEmpty())
            GTEST_FAIL() << "ffmpeg could not make the test media";
    }
};

} // namespace

// The 6 s sine cut at 3 s into two FLAC files: played as a prepared pair, the device plays
// exactly the whole sine (a single sample of silence or a lost one at the joint shifts all
// that follows by a phase of the sine), nothing after it; the hand-over is reported once,
// with the second item's length and a position near its start.
TEST_F(FFGecis, IkiYariBoslukBirakmadanCalar)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("gecis_tum.wav"));
    ASSERT_EQ(tum.size(), 264600u);
    const TCift c = CiftCal(UretilenMedya("gecis_a.flac"), UretilenMedya("gecis_b.flac"), 0.0);
    EXPECT_TRUE(c.Hazirlandi);
    EXPECT_EQ(c.Gecis, 1);
    EXPECT_EQ(c.Son, 1);
    EXPECT_LE(std::llabs(c.IlkSureMs - 3000), 5);
    EXPECT_LE(std::llabs(c.GecisSureMs - 3000), 5) << "the second half's length";
    EXPECT_GE(c.GecisKonumMs, 0);
    EXPECT_LT(c.GecisKonumMs, 400) << "reported when its sound starts";
    const TFark f = Karsilastir(c.Kayit, tum);
    EXPECT_FALSE(f.Kisa) << "recorded " << c.Kayit.size();
    EXPECT_EQ(f.EnBuyuk, 0) << "first difference near sample " << f.EnBuyukYeri;
    EXPECT_EQ(f.SonraTepe, 0) << "nothing after the whole";
}

// A second half at 48 kHz after a first at 44.1 kHz: converted to the device's format, it
// still follows without a gap (the resampler's own rounding allowed, not a shifted phase:
// a sample of shift at 440 Hz differs by up to 256 on a sine of amplitude 4096).
TEST_F(FFGecis, FarkliHizdakiIkinciDonusturulupBosluksuzCalar)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("kisa_tum.wav"));
    ASSERT_EQ(tum.size(), 88200u);
    const TCift c = CiftCal(UretilenMedya("kisa_a.flac"), UretilenMedya("kisa_b48.flac"), 0.0);
    EXPECT_TRUE(c.Hazirlandi);
    EXPECT_EQ(c.Gecis, 1);
    EXPECT_EQ(c.Son, 1);
    // The first half exactly, then the converted second within the resampler's error; the
    // first and last few ms of the converted half are the resampler's edges.
    EXPECT_EQ(
        Karsilastir(c.Kayit, std::vector<std::int16_t>(tum.begin(), tum.begin() + 44100)).EnBuyuk,
        0);
    const TFark f = Karsilastir(c.Kayit, std::vector<std::int16_t>(tum.begin(), tum.end() - 441));
    EXPECT_FALSE(f.Kisa) << "recorded " << c.Kayit.size();
    EXPECT_LE(f.EnBuyuk, 60) << "near sample " << f.EnBuyukYeri;
}

// The second item's ReplayGain applies from its first sample: the first half as it is, the
// second at half amplitude from the joint on.
TEST_F(FFGecis, IkincininKazanciIlkOrnegindenUygulanir)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("kisa_tum.wav"));
    ASSERT_EQ(tum.size(), 88200u);
    const TCift c =
        CiftCal(UretilenMedya("kisa_a.flac"), UretilenMedya("kisa_b.flac"), 20.0 * std::log10(0.5));
    EXPECT_EQ(c.Gecis, 1);
    const std::vector<std::int16_t> ilk(tum.begin(), tum.begin() + 44100);
    EXPECT_EQ(Karsilastir(c.Kayit, ilk).EnBuyuk, 0);
    // The whole with the second half halved (truncated as the engine scales).
    std::vector<std::int16_t> beklenen = tum;
    for (size_t i = 44100; i < beklenen.size(); ++i)
        beklenen[i] =
            static_cast<std::int16_t>((static_cast<std::int64_t>(beklenen[i]) * 32768) / 65536);
    const TFark f = Karsilastir(c.Kayit, beklenen);
    EXPECT_FALSE(f.Kisa);
    EXPECT_LE(f.EnBuyuk, 1) << "near sample " << f.EnBuyukYeri;
}

// Dropped after preparing (an empty path), or a video item prepared: nothing is handed over,
// the first item ends as usual and the device plays it alone.
TEST_F(FFGecis, BirakilanVeVideoluSiradakiGecilmez)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("kisa_tum.wav"));
    const std::vector<std::int16_t> ilk(tum.begin(), tum.begin() + 44100);
    struct {
        const char* Ad;
        QString Siradaki;
        bool Birak;
    } const tablo[] = {{"birakilan", UretilenMedya("kisa_b.flac"), true},
                       {"video", Medya("av.mp4"), false}};
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.Ad);
        bool birakildi = false;
        const TCift c = CiftCal(UretilenMedya("kisa_a.flac"), s.Siradaki, 0.0, [&](TFFMotor& M) {
            if (s.Birak)
                birakildi = M.SiradakiniHazirla(QString());
        });
        EXPECT_EQ(birakildi, s.Birak);
        EXPECT_EQ(c.Gecis, 0);
        EXPECT_EQ(c.Son, 1) << "the ordinary end";
        const TFark f = Karsilastir(c.Kayit, ilk);
        EXPECT_EQ(f.EnBuyuk, 0);
        EXPECT_EQ(f.SonraTepe, 0) << "nothing of the next item was played";
    }
}

// A medium with pictures takes no next item: the short gap stays.
TEST_F(FFGecis, VideoluMedyaSiradakiAlmaz)
{
    qputenv("SDL_AUDIODRIVER", "dummy");
    TAlici alici;
    TFFMotor motor;
    ASSERT_TRUE(motor.Ac(Medya("av.mp4"), &alici, &alici));
    motor.Oynat();
    EXPECT_FALSE(motor.SiradakiniHazirla(UretilenMedya("kisa_b.flac")));
    motor.Kapat();
    EXPECT_FALSE(motor.SiradakiniHazirla(UretilenMedya("kisa_b.flac"))) << "nothing open";
}
