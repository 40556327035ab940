// The FFmpeg engine's gapless hand-over on SDL's disk driver (which writes every sample it
// plays): two halves of a sine played as a prepared pair must give back the whole sine, with
// not one sample more or less at the joint; runs of items of other rates and layouts keep
// every sample of each, in its own format or one above it.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

std::vector<std::int16_t> Ornekler(const QByteArray& AHam)
{
    std::vector<std::int16_t> o(static_cast<size_t>(AHam.size() / 2));
    std::memcpy(o.data(), AHam.constData(), o.size() * 2);
    return o;
}

// The samples of a 16-bit WAV (its "data" chunk), interleaved, and its channel count.
std::vector<std::int16_t> WavOrnekleri(const QString& AYol, int* AKanal = nullptr)
{
    QFile f(AYol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray ham = f.readAll();
    if (AKanal != nullptr)
        *AKanal = ham.size() > 23 ? static_cast<unsigned char>(ham[22]) : 0;
    const qsizetype veri = ham.indexOf("data");
    if (veri < 0)
        return {};
    return Ornekler(ham.mid(veri + 8));
}

// What SDL's disk driver wrote from one open of the device (or change of its format) to the
// next: the driver starts its file anew at each.
struct TBolum {
    QString Dosya;
    std::int32_t Hz = 0;
    std::int32_t Kanal = 0;
    std::vector<std::int16_t> Ornek;
};

struct TBolumler {
    std::mutex Kilit;
    std::vector<TBolum> Liste;
};

// SDL's device, each output of it recorded into a file of its own in AKlasor.
class TBolumluKayit final : public ISesCihazi {
public:
    TBolumluKayit(QString AKlasor, std::shared_ptr<TBolumler> ABolumler)
        : FIc(SdlSesCihaziYarat()), FKlasor(std::move(AKlasor)), FBolumler(std::move(ABolumler))
    {
    }
    bool Ac(std::int32_t AHz, std::int32_t AKanal) override
    {
        Yeni(AHz, AKanal);
        return FIc->Ac(AHz, AKanal);
    }
    bool BicimDegistir(std::int32_t AHz, std::int32_t AKanal) override
    {
        Yeni(AHz, AKanal);
        return FIc->BicimDegistir(AHz, AKanal);
    }
    void Kapat() override { FIc->Kapat(); }
    void Yaz(TSesBlogu& ABlok) override { FIc->Yaz(ABlok); }
    void Sifirla() override { FIc->Sifirla(); }
    void Duraklat() override { FIc->Duraklat(); }
    void Devam() override { FIc->Devam(); }
    std::int64_t CalinanBayt() override { return FIc->CalinanBayt(); }
    void SesDuzeyi(std::uint16_t ASol, std::uint16_t ASag) override { FIc->SesDuzeyi(ASol, ASag); }
    std::string Hata() override { return FIc->Hata(); }
    void BittiBildirimi(std::function<void()> AGeri) override
    {
        FIc->BittiBildirimi(std::move(AGeri));
    }
    void TamponSuresiAyarla(std::int32_t AMs) override { FIc->TamponSuresiAyarla(AMs); }

private:
    void Yeni(std::int32_t AHz, std::int32_t AKanal)
    {
        std::lock_guard kilit(FBolumler->Kilit);
        TBolum b;
        b.Dosya = FKlasor + QStringLiteral("/kayit_%1.raw").arg(FBolumler->Liste.size());
        b.Hz = AHz;
        b.Kanal = AKanal;
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(b.Dosya));
        FBolumler->Liste.push_back(std::move(b));
    }

    std::unique_ptr<ISesCihazi> FIc;
    QString FKlasor;
    std::shared_ptr<TBolumler> FBolumler;
};

struct TCift {
    std::vector<std::int16_t> Kayit; // what the device played (its first output)
    std::vector<TBolum> Bolumler;    // each output of the device
    bool Hazirlandi = false;         // SiradakiniHazirla's result
    int Gecis = 0;                   // SiradakineGecti true results
    int Son = 0;                     // OlayIsle true results (ends)
    std::int64_t GecisKonumMs = -1;  // KonumMs when the (first) hand-over was reported
    std::int64_t GecisSureMs = -1;   // SureMs then
    std::int64_t IlkSureMs = -1;
};

// Plays AOgeler[0] on SDL's disk driver with the next item prepared (gain ADb) each time the
// engine has moved on, as the window does, and records it all. AOnce runs on the open engine
// right after the first preparation, before playing starts (a drop); ASirada while playing,
// on the window thread, at each turn of the wait (a seek).
TCift SiraCal(const std::vector<QString>& AOgeler, double ADb,
              const std::function<void(TFFMotor&)>& AOnce = {},
              const std::function<void(TFFMotor&)>& ASirada = {})
{
    TCift c;
    QTemporaryDir klasor;
    auto bolumler = std::make_shared<TBolumler>();
    qputenv("SDL_AUDIODRIVER", "disk");
    {
        TAlici alici;
        TFFMotor motor([&] { return std::make_unique<TBolumluKayit>(klasor.path(), bolumler); });
        motor.SesAyarla(100);
        if (motor.Ac(AOgeler[0], &alici, &alici)) {
            c.IlkSureMs = motor.SureMs();
            size_t sonraki = 1;
            if (sonraki < AOgeler.size())
                c.Hazirlandi = motor.SiradakiniHazirla(AOgeler[sonraki], ADb, 0.0);
            if (AOnce)
                AOnce(motor);
            motor.Oynat();
            // Answers the notifications as the window does.
            int goruldu = 0;
            Bekle(
                [&] {
                    while (goruldu < alici.Olay) {
                        ++goruldu;
                        if (motor.OlayIsle())
                            ++c.Son;
                        else if (motor.SiradakineGecti()) {
                            if (++c.Gecis == 1) {
                                c.GecisKonumMs = motor.KonumMs();
                                c.GecisSureMs = motor.SureMs();
                            }
                            if (++sonraki < AOgeler.size())
                                motor.SiradakiniHazirla(AOgeler[sonraki], ADb, 0.0);
                        }
                    }
                    if (ASirada)
                        ASirada(motor);
                    return c.Son > 0;
                },
                std::chrono::seconds(12 + 4 * static_cast<int>(AOgeler.size())));
        }
        motor.Kapat();
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    c.Bolumler = bolumler->Liste;
    if (qEnvironmentVariableIsSet("FF_KAYIT_KLASORU"))
        for (const TBolum& b : c.Bolumler)
            QFile::copy(b.Dosya, qEnvironmentVariable("FF_KAYIT_KLASORU") + QLatin1Char('/') +
                                     QFileInfo(b.Dosya).fileName());
    for (TBolum& b : c.Bolumler) {
        QFile f(b.Dosya);
        if (f.open(QIODevice::ReadOnly))
            b.Ornek = Ornekler(f.readAll());
    }
    if (!c.Bolumler.empty())
        c.Kayit = c.Bolumler.front().Ornek;
    return c;
}

TCift CiftCal(const QString& AIlk, const QString& AIkinci, double ADb,
              const std::function<void(TFFMotor&)>& AOnce = {})
{
    return SiraCal({AIlk, AIkinci}, ADb, AOnce);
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

// A second half at 48 kHz after a first at 44.1 kHz is not lowered to the device's rate: the
// device goes on at 48 kHz once the first half has played out, and each half is played
// exactly as its file holds it.
TEST_F(FFGecis, DahaYuksekHizdakiIkinciKendiHizindaCalar)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("kisa_tum.wav"));
    const std::vector<std::int16_t> ikinci = WavOrnekleri(UretilenMedya("kisa_b48.wav"));
    ASSERT_EQ(tum.size(), 88200u);
    ASSERT_EQ(ikinci.size(), 48000u);
    const int64_t gunluk = GunlukBoyu();
    const TCift c = CiftCal(UretilenMedya("kisa_a.flac"), UretilenMedya("kisa_b48.flac"), 0.0);
    EXPECT_TRUE(c.Hazirlandi);
    EXPECT_EQ(c.Gecis, 1);
    EXPECT_EQ(c.Son, 1);
    ASSERT_EQ(c.Bolumler.size(), 2u) << "the device went on in another format once";
    EXPECT_EQ(c.Bolumler[0].Hz, 44100);
    EXPECT_EQ(c.Bolumler[1].Hz, 48000);
    EXPECT_EQ(c.Bolumler[1].Kanal, 1);
    const TFark ilk = Karsilastir(c.Bolumler[0].Ornek,
                                  std::vector<std::int16_t>(tum.begin(), tum.begin() + 44100));
    EXPECT_FALSE(ilk.Kisa);
    EXPECT_EQ(ilk.EnBuyuk, 0);
    EXPECT_EQ(ilk.SonraTepe, 0);
    const TFark f = Karsilastir(c.Bolumler[1].Ornek, ikinci);
    EXPECT_FALSE(f.Kisa) << "recorded " << c.Bolumler[1].Ornek.size();
    EXPECT_EQ(f.EnBuyuk, 0) << "near sample " << f.EnBuyukYeri;
    EXPECT_EQ(f.SonraTepe, 0);
    const std::string metin = GunlukSonrasi(gunluk);
    EXPECT_NE(metin.find("FF gecis: cihaz yeniden acildi: 44100Hz 1k -> 48000Hz 1k"),
              std::string::npos)
        << metin;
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

namespace {

// One frame of silence: what the device adds around the sound it was given.
bool Sessiz(const std::vector<std::int16_t>& AO, size_t AKare, int AKanal)
{
    for (int k = 0; k < AKanal; ++k)
        if (AO[AKare * static_cast<size_t>(AKanal) + static_cast<size_t>(k)] != 0)
            return false;
    return true;
}

// AO without the silent frames at its two ends; ABas and ASon: how many there were.
std::vector<std::int16_t> Kirp(const std::vector<std::int16_t>& AO, int AKanal, size_t& ABas,
                               size_t& ASon)
{
    const size_t kare = AO.size() / static_cast<size_t>(AKanal);
    size_t bas = 0;
    while (bas < kare && Sessiz(AO, bas, AKanal))
        ++bas;
    size_t son = kare;
    while (son > bas && Sessiz(AO, son - 1, AKanal))
        --son;
    ABas = bas;
    ASon = kare - son;
    return std::vector<std::int16_t>(AO.begin() + static_cast<std::ptrdiff_t>(bas * AKanal),
                                     AO.begin() + static_cast<std::ptrdiff_t>(son * AKanal));
}

// The run's items, how each must sound (a WAV at the rate of the output it lands in; a mono
// one in a stereo output is heard on both channels), the output each lands in and the formats
// of the outputs; ATolerans: the error allowed (the resampler's, on a converted item).
struct TSiraDurumu {
    const char* Ad;
    std::vector<const char*> Ogeler;
    std::vector<const char*> Beklenen;
    std::vector<int> Bolum;
    std::vector<std::pair<int, int>> Bicimler;
    int Tolerans;
    // The channels whose steps are held to the signal's slope (the left only where a mono
    // item, the left signal, follows a stereo one).
    int AdimKanali = 2;
};

void PrintTo(const TSiraDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class FFGecisSirasi : public testing::TestWithParam<TSiraDurumu> {};

std::vector<std::int16_t> Yerlestir(const std::vector<std::int16_t>& AKaynak, int AKaynakKanal,
                                    int AKanal)
{
    if (AKaynakKanal == AKanal)
        return AKaynak;
    std::vector<std::int16_t> o;
    for (std::int16_t x : AKaynak)
        o.insert(o.end(), static_cast<size_t>(AKanal), x);
    return o;
}

// The largest difference of AKayit from ABeklenen placed at frame ABas + AKayma, over frames
// AIc .. size - AIc of ABeklenen; INT_MAX when it does not fit.
int Fark(const std::vector<std::int16_t>& AKayit, const std::vector<std::int16_t>& ABeklenen,
         int AKanal, std::int64_t ABas, std::int64_t AKayma, size_t AIc)
{
    const auto kare = static_cast<std::int64_t>(ABeklenen.size() / static_cast<size_t>(AKanal));
    int enBuyuk = 0;
    for (std::int64_t i = static_cast<std::int64_t>(AIc); i < kare - static_cast<std::int64_t>(AIc);
         ++i) {
        const std::int64_t k = ABas + AKayma + i;
        if (k < 0 || (k + 1) * AKanal > static_cast<std::int64_t>(AKayit.size()))
            return INT_MAX;
        for (int c = 0; c < AKanal; ++c)
            enBuyuk = std::max(enBuyuk, std::abs(AKayit[static_cast<size_t>(k * AKanal + c)] -
                                                 ABeklenen[static_cast<size_t>(i * AKanal + c)]));
    }
    return enBuyuk;
}

} // namespace

// Items of other rates and layouts in one gapless run: each item lands in an output of the
// device that carries it without lowering it (the device opened again at a joint where the
// item needs more), and every joint keeps every sample: each item is found where the ones
// before it end, to the sample, and no step between two samples exceeds the signal's slope.
TEST_P(FFGecisSirasi, HerEkleminHerOrnegiKalir)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const TSiraDurumu& d = GetParam();
    std::vector<QString> ogeler;
    for (const char* o : d.Ogeler)
        ogeler.push_back(UretilenMedya(o));
    ASSERT_FALSE(ogeler.front().isEmpty()) << "ffmpeg could not make the test media";
    const TCift c = SiraCal(ogeler, 0.0);
    EXPECT_EQ(c.Gecis, static_cast<int>(ogeler.size()) - 1);
    EXPECT_EQ(c.Son, 1);
    ASSERT_EQ(c.Bolumler.size(), d.Bicimler.size());
    std::vector<std::vector<std::int16_t>> bolum(c.Bolumler.size());
    std::vector<std::pair<size_t, size_t>> sessizlik(c.Bolumler.size());
    for (size_t b = 0; b < c.Bolumler.size(); ++b) {
        EXPECT_EQ(c.Bolumler[b].Hz, d.Bicimler[b].first) << "output " << b;
        EXPECT_EQ(c.Bolumler[b].Kanal, d.Bicimler[b].second) << "output " << b;
        bolum[b] =
            Kirp(c.Bolumler[b].Ornek, c.Bolumler[b].Kanal, sessizlik[b].first, sessizlik[b].second);
    }
    // Each item found in its output at the place where the items before it end, or shifted:
    // the shift against the item before is what the joint lost (negative) or added.
    std::vector<std::int64_t> bas(c.Bolumler.size(), 0);
    std::int64_t oncekiKayma = 0;
    for (size_t i = 0; i < d.Ogeler.size(); ++i) {
        SCOPED_TRACE(d.Ogeler[i]);
        const auto b = static_cast<size_t>(d.Bolum[i]);
        const int kanal = c.Bolumler[b].Kanal;
        int kaynakKanal = 0;
        const std::vector<std::int16_t> kaynak =
            WavOrnekleri(UretilenMedya(d.Beklenen[i]), &kaynakKanal);
        const std::vector<std::int16_t> beklenen = Yerlestir(kaynak, kaynakKanal, kanal);
        ASSERT_FALSE(beklenen.empty());
        std::int64_t kayma = 0;
        int enIyi = INT_MAX;
        for (std::int64_t k = -64; k <= 64; ++k) {
            const int f = Fark(bolum[b], beklenen, kanal, bas[b], k, 200);
            if (f < enIyi || (f == enIyi && std::llabs(k) < std::llabs(kayma))) {
                enIyi = f;
                kayma = k;
            }
        }
        const int butun = Fark(bolum[b], beklenen, kanal, bas[b], kayma, 0);
        const std::int64_t eklem = i == 0 ? 0 : kayma - (bas[b] == 0 ? 0 : oncekiKayma);
        std::printf("%s: %s in output %zu (%d Hz %d ch): joint %+lld samples, error %d (%d with "
                    "its edges)\n",
                    d.Ad, d.Ogeler[i], b, c.Bolumler[b].Hz, kanal, static_cast<long long>(eklem),
                    enIyi, butun);
        EXPECT_EQ(kayma, 0) << "samples lost (negative) or added before it";
        EXPECT_LE(butun, d.Tolerans) << "the item as its file holds it";
        oncekiKayma = kayma;
        bas[b] += static_cast<std::int64_t>(beklenen.size() / static_cast<size_t>(kanal));
    }
    for (size_t b = 0; b < c.Bolumler.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "output " << b);
        const int kanal = c.Bolumler[b].Kanal;
        EXPECT_EQ(static_cast<std::int64_t>(bolum[b].size()) / kanal, bas[b])
            << "nothing more and nothing less than the items";
        // The steepest step of the signal: 0.2 of full scale at 440 Hz (left, and mono) and
        // 660 Hz (right), per sample of this rate.
        double enBuyukOran = 0;
        for (int k = 0; k < std::min(kanal, d.AdimKanali); ++k) {
            const double egim =
                0.2 * 32767 * 2 * M_PI * (k == 0 ? 440.0 : 660.0) / c.Bolumler[b].Hz;
            for (size_t i = 1; i < bolum[b].size() / static_cast<size_t>(kanal); ++i) {
                const int adim = std::abs(bolum[b][i * static_cast<size_t>(kanal) + k] -
                                          bolum[b][(i - 1) * static_cast<size_t>(kanal) + k]);
                enBuyukOran = std::max(enBuyukOran, adim / egim);
            }
        }
        std::printf("%s: output %zu: steepest step %.2f x the slope bound", d.Ad, b, enBuyukOran);
        if (b > 0)
            std::printf(", silence at the change of format %.0f ms",
                        static_cast<double>(sessizlik[b - 1].second) * 1000.0 /
                                c.Bolumler[b - 1].Hz +
                            static_cast<double>(sessizlik[b].first) * 1000.0 / c.Bolumler[b].Hz);
        std::printf("\n");
        EXPECT_LE(enBuyukOran, 1.25);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sira, FFGecisSirasi,
    testing::Values(
        TSiraDurumu{"hiz_44_44_48_48",
                    {"dc_44100_0.flac", "dc_44100_1.flac", "dc_48000_2.flac", "dc_48000_3.flac"},
                    {"dc_44100_0.wav", "dc_44100_1.wav", "dc_48000_2.wav", "dc_48000_3.wav"},
                    {0, 0, 1, 1},
                    {{44100, 2}, {48000, 2}},
                    0},
        TSiraDurumu{"hiz_48_48_44_44",
                    {"dc_48000_0.flac", "dc_48000_1.flac", "dc_44100_2.flac", "dc_44100_3.flac"},
                    {"dc_48000_0.wav", "dc_48000_1.wav", "dc_48000_2.wav", "dc_48000_3.wav"},
                    {0, 0, 0, 0},
                    {{48000, 2}},
                    60},
        TSiraDurumu{"mono_stereo",
                    {"dc_mono_44100_0.flac", "dc_44100_1.flac"},
                    {"dc_mono_44100_0.wav", "dc_44100_1.wav"},
                    {0, 1},
                    {{44100, 1}, {44100, 2}},
                    0},
        TSiraDurumu{"stereo_mono",
                    {"dc_44100_0.flac", "dc_mono_44100_2.flac"},
                    {"dc_44100_0.wav", "dc_mono_44100_2.wav"},
                    {0, 0},
                    {{44100, 2}},
                    0,
                    1},
        TSiraDurumu{"hiz_22_44",
                    {"dc_mono_22050_0.flac", "dc_44100_1.flac"},
                    {"dc_mono_22050_0.wav", "dc_44100_1.wav"},
                    {0, 1},
                    {{22050, 1}, {44100, 2}},
                    0},
        // Items shorter than the sound queued ahead: each ends in the decoder before the one
        // before it is heard, so before the window has prepared the next.
        TSiraDurumu{"kisa_uc",
                    {"dc_mono_44100_0.flac", "dc_mono_44100_1.flac", "dc_mono_44100_2.flac"},
                    {"dc_mono_44100_0.wav", "dc_mono_44100_1.wav", "dc_mono_44100_2.wav"},
                    {0, 0, 0},
                    {{44100, 1}},
                    0}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// A seek inside the item playing while the next one's sound is already queued behind it: the
// seek goes back into the item, and the next one still follows it without a gap (the sound
// from the target on, then the whole second half, to the sample).
TEST_F(FFGecis, AramaSiradakiniBirakmaz)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("gecis_tum.wav"));
    ASSERT_EQ(tum.size(), 264600u);
    bool arandi = false;
    const TCift c = SiraCal({UretilenMedya("gecis_a.flac"), UretilenMedya("gecis_b.flac")}, 0.0, {},
                            [&](TFFMotor& M) {
                                // At 2 s the decoder has reached the end of the first half (the
                                // blocks hold 1.6 s) and queued the second behind it.
                                if (!arandi && M.KonumMs() >= 2000) {
                                    M.KonumaGit(2500);
                                    arandi = true;
                                }
                            });
    ASSERT_TRUE(arandi);
    EXPECT_EQ(c.Gecis, 1) << "the next item followed";
    EXPECT_EQ(c.Son, 1);
    // From just after the target (2.5 s = sample 110250; the sound before the target is cut
    // off to the ms) to the end of the second half, in one piece.
    const std::vector<std::int16_t> kuyruk(tum.begin() + 110300, tum.end());
    size_t yer = c.Kayit.size();
    for (size_t i = 0; i + 64 <= c.Kayit.size() && yer == c.Kayit.size(); ++i)
        if (std::equal(kuyruk.begin(), kuyruk.begin() + 64,
                       c.Kayit.begin() + static_cast<std::ptrdiff_t>(i)))
            yer = i;
    ASSERT_LT(yer, c.Kayit.size()) << "the sound from the target on was played";
    size_t ayni = 0;
    while (ayni < kuyruk.size() && yer + ayni < c.Kayit.size() &&
           c.Kayit[yer + ayni] == kuyruk[ayni])
        ++ayni;
    std::printf("seek before the joint: %zu of %zu samples after the target as in the file\n", ayni,
                kuyruk.size());
    EXPECT_EQ(ayni, kuyruk.size()) << "first difference " << ayni << " samples after the target";
}

namespace {

TEsitleyiciAyari Esitleyici(double AOnKazanc, int ABant = 0, double ADb = 0.0, bool AAcik = true)
{
    TEsitleyiciAyari a;
    a.Acik = AAcik;
    a.OnKazanc = AOnKazanc;
    if (ABant > 0)
        a.Bantlar[static_cast<size_t>(ABant - 1)] = ADb;
    return a;
}

// RMS of channel AKanal (of AKanalSayisi) over frames ABas .. ASon of AO.
double KanalRms(const std::vector<std::int16_t>& AO, int AKanalSayisi, size_t ABas, size_t ASon,
                int AKanal = 0)
{
    double t = 0;
    for (size_t i = ABas; i < ASon; ++i) {
        const double x = AO[i * static_cast<size_t>(AKanalSayisi) + static_cast<size_t>(AKanal)];
        t += x * x;
    }
    return std::sqrt(t / static_cast<double>(ASon - ABas));
}

// The steepest step between two samples of channel 0 of AO, against that of a sine of
// AHz Hz at the recording's peak, per sample at ARate.
double EnDikAdim(const std::vector<std::int16_t>& AO, int AKanalSayisi, double AHz, int ARate,
                 size_t* AYer = nullptr)
{
    const auto k = static_cast<size_t>(AKanalSayisi);
    double tepe = 0, adim = 0;
    for (size_t i = 0; i < AO.size() / k; ++i) {
        tepe = std::max(tepe, std::fabs(static_cast<double>(AO[i * k])));
        if (i > 0) {
            const double a = std::fabs(static_cast<double>(AO[i * k]) - AO[(i - 1) * k]);
            if (a > adim && AYer != nullptr)
                *AYer = i;
            adim = std::max(adim, a);
        }
    }
    return adim / (tepe * 2 * std::sin(M_PI * AHz / ARate));
}

} // namespace

// The equaliser goes on with the next item of a gapless run from its first sample: with the
// pre-amp at +6 dB the pair plays exactly the whole sine raised by 6 dB, every sample in its
// place; with a band the second half is as loud as the first and the joint has no step.
TEST_F(FFGecis, EsitleyiciEklemdenGecer)
{
    const std::vector<std::int16_t> tum = WavOrnekleri(UretilenMedya("gecis_tum.wav"));
    ASSERT_EQ(tum.size(), 264600u);
    struct {
        const char* Ad;
        TEsitleyiciAyari Ayar;
        double EnAzDb; // the first half's gain at least
    } const durumlar[] = {
        {"on_kazanc_arti6", Esitleyici(6.0), 5.5},
        {"bant5_arti6", Esitleyici(0.0, 5, 6.0), 4.0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        bool ayarlandi = false;
        const TCift c = CiftCal(UretilenMedya("gecis_a.flac"), UretilenMedya("gecis_b.flac"), 0.0,
                                [&](TFFMotor& M) { ayarlandi = M.EsitleyiciAyarla(d.Ayar); });
        EXPECT_TRUE(ayarlandi);
        EXPECT_EQ(c.Gecis, 1);
        EXPECT_EQ(c.Son, 1);
        // Aligned as Karsilastir aligns (the sine's first sample is 0).
        const size_t bas = IlkSesli(c.Kayit) - IlkSesli(tum);
        ASSERT_GE(c.Kayit.size(), bas + tum.size()) << "recorded " << c.Kayit.size();
        const std::vector<std::int16_t> kayit(c.Kayit.begin() + static_cast<std::ptrdiff_t>(bas),
                                              c.Kayit.begin() +
                                                  static_cast<std::ptrdiff_t>(bas + tum.size()));
        const double ilk =
            20 * std::log10(KanalRms(kayit, 1, 22050, 132300) / KanalRms(tum, 1, 22050, 132300));
        const double ikinci = 20 * std::log10(KanalRms(kayit, 1, 132300 + 22050, 264600) /
                                              KanalRms(tum, 1, 132300 + 22050, 264600));
        size_t yer = 0;
        const double adim = EnDikAdim(kayit, 1, 440.0, 44100, &yer);
        std::printf("%s: first half %+.2f dB, second %+.2f dB, steepest step %.3f x the slope "
                    "bound (at sample %zu)\n",
                    d.Ad, ilk, ikinci, adim, yer);
        EXPECT_GE(ilk, d.EnAzDb);
        EXPECT_NEAR(ikinci, ilk, 0.05) << "the second item equalised as the first";
        EXPECT_LE(adim, 1.02);
        if (d.Ayar.Bantlar == TEsitleyiciAyari{}.Bantlar) {
            const TFark f = Karsilastir(c.Kayit, tum, 0, std::pow(10.0, d.Ayar.OnKazanc / 20.0));
            EXPECT_FALSE(f.Kisa);
            EXPECT_LE(f.EnBuyuk, 1) << "near sample " << f.EnBuyukYeri;
        }
    }
}

// A change while playing is ramped: the pre-amp from −6 to +6 dB at 1.5 s gives no step
// between two samples beyond the louder sine's slope, and 12 dB more after it.
TEST_F(FFGecis, EsitleyiciDegisimiAdimsiz)
{
    bool degisti = false;
    bool ilkAyar = false;
    const TCift c = SiraCal(
        {UretilenMedya("ton.wav")}, 0.0,
        [&](TFFMotor& M) { ilkAyar = M.EsitleyiciAyarla(Esitleyici(-6.0)); },
        [&](TFFMotor& M) {
            if (!degisti && M.KonumMs() >= 1500)
                degisti = M.EsitleyiciAyarla(Esitleyici(6.0));
        });
    ASSERT_TRUE(ilkAyar);
    ASSERT_TRUE(degisti);
    EXPECT_EQ(c.Son, 1);
    const size_t bas = IlkSesli(c.Kayit) / 2;
    const size_t kare = c.Kayit.size() / 2;
    ASSERT_GE(kare, bas + 6 * 48000) << "recorded " << kare;
    const double fark = 20 * std::log10(KanalRms(c.Kayit, 2, bas + 5 * 48000, bas + 6 * 48000) /
                                        KanalRms(c.Kayit, 2, bas + 12000, bas + 48000));
    const double adim = EnDikAdim(c.Kayit, 2, 440.0, 48000);
    std::printf("pre-amp -6 -> +6 dB while playing: %+.2f dB, steepest step %.3f x the slope "
                "bound\n",
                fark, adim);
    EXPECT_NEAR(fark, 12.0, 0.5);
    EXPECT_LE(adim, 1.02);
}

// Off, whatever the gains, or on and flat: the file's very samples; a gain out of range is
// refused.
TEST_F(FFGecis, EsitleyiciKapaliDokunmaz)
{
    const std::vector<std::int16_t> ton = WavOrnekleri(UretilenMedya("ton.wav"));
    ASSERT_EQ(ton.size(), 6u * 48000 * 2);
    {
        TFFMotor motor;
        EXPECT_FALSE(motor.EsitleyiciAyarla(Esitleyici(12.5)));
        EXPECT_FALSE(motor.EsitleyiciAyarla(Esitleyici(0.0, 3, -13.0)));
        EXPECT_TRUE(motor.EsitleyiciAyarla(Esitleyici(12.0, 3, -12.0)));
    }
    struct {
        const char* Ad;
        TEsitleyiciAyari Ayar;
    } const durumlar[] = {
        {"kapali", Esitleyici(6.0, 5, 9.0, false)},
        {"duz", Esitleyici(0.0)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        bool ayarlandi = false;
        const TCift c = SiraCal({UretilenMedya("ton.wav")}, 0.0,
                                [&](TFFMotor& M) { ayarlandi = M.EsitleyiciAyarla(d.Ayar); });
        EXPECT_TRUE(ayarlandi);
        const TFark f = Karsilastir(c.Kayit, ton);
        EXPECT_FALSE(f.Kisa);
        EXPECT_EQ(f.EnBuyuk, 0) << "near sample " << f.EnBuyukYeri;
    }
}
