// The FFmpeg engine with the real decoder library on generated media: opening, the commands,
// the clocks, the end of the medium and its notification.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

using namespace std::chrono_literals;

namespace {

struct TDuzen {
    std::shared_ptr<TBosSesAyarlari> Ayar = std::make_shared<TBosSesAyarlari>();
    TAlici Alici; // outlives the engine, which posts to it until Kapat
    std::unique_ptr<TFFMotor> Motor;

    explicit TDuzen(bool ABosCihaz = true)
    {
        if (ABosCihaz) {
            auto ayar = Ayar;
            Motor = std::make_unique<TFFMotor>([ayar] { return BosSesCihaziYarat(ayar); });
        } else {
            Motor = std::make_unique<TFFMotor>();
        }
        Alici.Motor = Motor.get();
    }
    bool Ac(const char* AAd) { return Motor->Ac(Medya(AAd), &Alici, &Alici); }
    bool BitisBekle(std::chrono::milliseconds ASure)
    {
        return Bekle([&] { return Alici.Dogru > 0; }, ASure);
    }
};

class FFMotor : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
        EXPECT_TRUE(neden.isEmpty());
    }
};

TEST_F(FFMotor, YeniMotorunCevaplari)
{
    TDuzen d;
    TFFMotor& m = *d.Motor;
    EXPECT_EQ(m.Ad(), QStringLiteral("Zelvaro ffmpeg motoru"));
    EXPECT_EQ(m.Durum(), odKapali);
    EXPECT_EQ(m.SureMs(), 0);
    EXPECT_EQ(m.KonumMs(), 0);
    EXPECT_FALSE(m.VideoVar());
    EXPECT_EQ(m.Bilgi(), QString());
    EXPECT_EQ(m.SonHata(), QString());
    EXPECT_FALSE(m.OlayIsle());
    m.Oynat();
    m.Duraklat();
    m.Durdur();
    m.KonumaGit(1000);
    m.Kapat();
    EXPECT_EQ(m.Durum(), odKapali);
    EXPECT_EQ(m.KonumMs(), 0);
}

TEST_F(FFMotor, AcilamayanDosyaHataVerirKapatTutarSonrakiAcTemizler)
{
    for (const char* ad : {"yok_boyle_bir_dosya.mp4", "not_media.mp4"}) {
        SCOPED_TRACE(ad);
        TDuzen d;
        const std::int64_t gunluk = GunlukBoyu();
        EXPECT_FALSE(d.Ac(ad));
        EXPECT_EQ(d.Motor->Durum(), odHata);
        const QString hata = d.Motor->SonHata();
        EXPECT_TRUE(hata.startsWith(QStringLiteral("ffmpeg: dosya acilamadi")))
            << hata.toStdString();
        EXPECT_EQ(d.Motor->Bilgi(), QString());
        const std::string satir = ("FF acilamadi: " + Medya(ad) + " - " + hata).toStdString();
        EXPECT_NE(GunlukSonrasi(gunluk).find(satir), std::string::npos) << satir;

        d.Motor->Kapat();
        EXPECT_EQ(d.Motor->Durum(), odHata);
        EXPECT_EQ(d.Motor->SonHata(), hata);

        ASSERT_TRUE(d.Ac("av.mp4"));
        EXPECT_EQ(d.Motor->Durum(), odDurdu);
        EXPECT_EQ(d.Motor->SonHata(), QString());
    }
}

// Bilgi and the log line of a successful open, for the kinds of media there are.
TEST_F(FFMotor, AcBilgiVeGunlukSatiri)
{
    struct TDurum {
        const char* Ad;
        const char* Bilgi;
        const char* Satir; // regular expression of the log line after the path
    };
    const TDurum durumlar[] = {
        {"av.mp4", "ffmpeg video+ses 320x240 48000Hz",
         " video=True 320x240 ses=True 48000Hz 2k sure=20[0-9][0-9]ms"},
        {"mono.wav", "ffmpeg ses 0x0 44100Hz", " video=False 0x0 ses=True 44100Hz 1k sure=1000ms"},
        {"video_only.mkv", "ffmpeg video+sessiz 320x240 0Hz",
         " video=True 320x240 ses=False 0Hz 0k sure=20[0-9][0-9]ms"},
        {"cover.mp3", "ffmpeg ses 0x0 44100Hz", " video=False 0x0 ses=True 44100Hz 2k sure="},
    };
    for (const TDurum& durum : durumlar) {
        SCOPED_TRACE(durum.Ad);
        TDuzen d;
        const std::int64_t gunluk = GunlukBoyu();
        ASSERT_TRUE(d.Ac(durum.Ad)) << d.Motor->SonHata().toStdString();
        EXPECT_EQ(d.Motor->Durum(), odDurdu);
        EXPECT_EQ(d.Motor->Bilgi(), QString::fromUtf8(durum.Bilgi));
        EXPECT_EQ(d.Motor->KonumMs(), 0);
        const QString metin = QString::fromStdString(GunlukSonrasi(gunluk));
        const QRegularExpression satir(
            QRegularExpression::escape(QStringLiteral("FF acildi: ") + Medya(durum.Ad)) +
            QString::fromUtf8(durum.Satir));
        EXPECT_TRUE(satir.match(metin).hasMatch()) << metin.toStdString();
        d.Motor->Kapat();
        EXPECT_EQ(d.Motor->Durum(), odKapali);
        EXPECT_EQ(d.Motor->Bilgi(), QString());
    }
    TDuzen d;
    ASSERT_TRUE(d.Ac("no_duration.mkv"));
    EXPECT_EQ(d.Motor->SureMs(), 0);
}

// A path that holds place-holder marks is logged as it is.
TEST_F(FFMotor, YuzdeIsaretliYolGunlukteDegismez)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString yol = klasor.filePath(QStringLiteral("ses %1 %2 %9 %L1 yuzde.wav"));
    ASSERT_TRUE(QFile::copy(Medya("mono.wav"), yol));
    TDuzen d;
    const std::int64_t gunluk = GunlukBoyu();
    ASSERT_TRUE(d.Motor->Ac(yol, &d.Alici, &d.Alici));
    const std::string satir =
        ("FF acildi: " + yol + " video=False 0x0 ses=True 44100Hz 1k sure=1000ms").toStdString();
    EXPECT_NE(GunlukSonrasi(gunluk).find(satir), std::string::npos) << GunlukSonrasi(gunluk);
}

// No sound device could be opened: the film still plays on the tick clock, and its position
// follows the pictures, never stepping back (the decoder hands the sound out ahead of them).
TEST_F(FFMotor, SesCihaziYokkenKonumResimleriIzler)
{
    TAlici alici;
    TFFMotor motor([] { return std::unique_ptr<ISesCihazi>(); });
    alici.Motor = &motor;
    ASSERT_TRUE(motor.Ac(Medya("av.mp4"), &alici, &alici)) << motor.SonHata().toStdString();
    motor.Oynat();
    const auto bas = std::chrono::steady_clock::now();
    std::int64_t onceki = 0, enCok = 0;
    int geri = 0;
    while (std::chrono::steady_clock::now() - bas < 1500ms) {
        Isle(5ms);
        const std::int64_t k = motor.KonumMs();
        if (k < onceki)
            ++geri;
        onceki = k;
        enCok = std::max(enCok, k);
    }
    motor.Kapat();
    EXPECT_EQ(geri, 0) << "the position stepped back";
    EXPECT_GT(enCok, 1000) << "it played";
    EXPECT_GT(alici.Olay, 20) << "pictures were shown";
}

// Plays a 2 s file to its end: the position rises steadily with real time, the end comes
// once the sound has played out and is reported exactly once.
TEST_F(FFMotor, SonunaKadarCalarVeBirKezBildirir)
{
    for (bool bos : {true, false}) {
        SCOPED_TRACE(bos ? "bos cihaz" : "SDL dummy");
        TDuzen d(bos);
        const std::int64_t gunluk = GunlukBoyu();
        ASSERT_TRUE(d.Ac("av.mp4"));
        EXPECT_TRUE(d.Motor->Bilgi().contains(QStringLiteral("ses")));
        const auto bas = std::chrono::steady_clock::now();
        d.Motor->Oynat();
        EXPECT_EQ(d.Motor->Durum(), odOynuyor);
        // The slope of the position against the wall clock between 0.8 s and 1.6 s.
        std::int64_t onceki = 0;
        bool geriGitti = false;
        std::int64_t k1 = -1, d1 = 0, k2 = -1, d2 = 0;
        while (d.Alici.Dogru == 0 && std::chrono::steady_clock::now() - bas < 5s) {
            Isle(20ms);
            const std::int64_t k = d.Motor->KonumMs();
            const auto duvar = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - bas);
            geriGitti |= k < onceki;
            onceki = k;
            if (k1 < 0 && duvar >= 800ms) {
                k1 = k;
                d1 = duvar.count();
            }
            if (k2 < 0 && duvar >= 1600ms) {
                k2 = k;
                d2 = duvar.count();
            }
        }
        const auto gecen = std::chrono::steady_clock::now() - bas;
        ASSERT_EQ(d.Alici.Dogru, 1);
        EXPECT_FALSE(geriGitti);
        // SDL's dummy driver sleeps a buffer's time per buffer, so a loaded machine slows it.
        EXPECT_NEAR(static_cast<double>(k2 - k1), static_cast<double>(d2 - d1),
                    static_cast<double>(bos ? 60 : (d2 - d1) / 6))
            << "the position follows real time";
        EXPECT_GE(gecen, 1900ms);
        EXPECT_LE(gecen, 3000ms);
        EXPECT_EQ(d.Motor->Durum(), odDurdu);
        EXPECT_NEAR(static_cast<double>(d.Motor->KonumMs()), static_cast<double>(d.Motor->SureMs()),
                    100);
        EXPECT_GT(d.Alici.Olay, 30) << "a notification after every picture";
        // Late and repeated notifications give no second true.
        Isle(200ms);
        EXPECT_FALSE(d.Motor->OlayIsle());
        EXPECT_EQ(d.Alici.Dogru, 1);
        const std::string metin = GunlukSonrasi(gunluk);
        EXPECT_NE(metin.find("FF nabiz: konum="), std::string::npos);
    }
}

// At shut-down the decode thread is told to stop writing to the log while playback goes on:
// the heartbeat, due on a new medium's first pass, never comes; the window's lines still do.
// In a child, whose log no other test program writes to.
TEST(FFMotorCocuk, DISABLED_KapaliIpGunluguNabizYazmaz)
{
    for (bool kapali : {false, true}) {
        SCOPED_TRACE(kapali ? "kapali" : "acik");
        TDuzen d;
        if (kapali)
            d.Motor->IpGunlugunuKapat();
        const std::int64_t gunluk = GunlukBoyu();
        ASSERT_TRUE(d.Ac("av.mp4"));
        d.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() >= 300; }, 3s));
        d.Motor->Kapat();
        const std::string metin = GunlukSonrasi(gunluk);
        EXPECT_NE(metin.find("FF acildi: "), std::string::npos) << metin;
        EXPECT_EQ(metin.find("FF nabiz") == std::string::npos, kapali) << metin;
    }
}

TEST_F(FFMotor, KapaliIpGunluguNabizYazmaz)
{
    CocukCalistir("FFMotorCocuk.DISABLED_KapaliIpGunluguNabizYazmaz",
                  QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                      QStringLiteral("/libzelvaro_ff.so"));
}

TEST_F(FFMotor, AlinmamisSondaOynatBastanAlinmistaSondaBekler)
{
    TDuzen d;
    d.Alici.Motor = nullptr; // nobody takes the end event
    ASSERT_TRUE(d.Ac("mono.wav"));
    d.Motor->Oynat();
    ASSERT_TRUE(Bekle([&] { return d.Motor->Durum() == odDurdu; }, 3s));
    EXPECT_GE(d.Motor->KonumMs(), 950);
    d.Motor->Oynat();
    EXPECT_EQ(d.Motor->Durum(), odOynuyor);
    Isle(300ms);
    EXPECT_LT(d.Motor->KonumMs(), 400) << "an untaken end rewinds to 0";
    ASSERT_TRUE(Bekle([&] { return d.Motor->Durum() == odDurdu; }, 3s));

    EXPECT_TRUE(d.Motor->OlayIsle());
    EXPECT_FALSE(d.Motor->OlayIsle());
    d.Motor->Oynat();
    Isle(300ms);
    EXPECT_EQ(d.Motor->Durum(), odOynuyor);
    EXPECT_GE(d.Motor->KonumMs(), 950) << "after a taken end the thread waits at the end";
    // A seek ends the wait and plays on from there.
    d.Motor->KonumaGit(200);
    Isle(300ms);
    EXPECT_NEAR(static_cast<double>(d.Motor->KonumMs()), 500, 120);
}

TEST_F(FFMotor, DurdurSonraOynatBastanBaslar)
{
    for (const char* ad : {"av_10s.mp4", "video_only.mkv"}) {
        SCOPED_TRACE(ad);
        TDuzen d;
        ASSERT_TRUE(d.Ac(ad));
        d.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() > 700; }, 3s));
        d.Motor->Durdur();
        EXPECT_EQ(d.Motor->Durum(), odDurdu);
        Isle(100ms);
        EXPECT_LT(d.Motor->KonumMs(), 50);
        d.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() > 100; }, 3s));
        // Going on from where it stopped it would be past 700.
        EXPECT_LT(d.Motor->KonumMs(), std::min<std::int64_t>(100 + Olcekli(300), 650))
            << "playing again from 0";
    }
}

// Pause holds the position on both clocks; resume goes on from there.
TEST_F(FFMotor, DuraklatKonumuDondururDevamSurdurur)
{
    for (const char* ad : {"av_10s.mp4", "video_only.mkv", "stereo.wav"}) {
        SCOPED_TRACE(ad);
        TDuzen d;
        ASSERT_TRUE(d.Ac(ad));
        d.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() > 400; }, 3s));
        d.Motor->Duraklat();
        EXPECT_EQ(d.Motor->Durum(), odDuraklatti);
        Isle(100ms);
        const std::int64_t durdu = d.Motor->KonumMs();
        EXPECT_LT(durdu, 700);
        Isle(500ms);
        EXPECT_EQ(d.Motor->KonumMs(), durdu);
        d.Motor->Oynat();
        Isle(400ms);
        const std::int64_t ilerledi = d.Motor->KonumMs() - durdu;
        EXPECT_GT(ilerledi, 150) << "goes on after resuming";
        EXPECT_LT(ilerledi, 520) << "the pause is not counted";
    }
}

TEST_F(FFMotor, KonumaGitSinirlariVeHedefeVarir)
{
    TDuzen d;
    ASSERT_TRUE(d.Ac("av_10s.mp4"));
    const std::int64_t sure = d.Motor->SureMs();
    ASSERT_GT(sure, 9900);
    d.Motor->Oynat();
    ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() > 600; }, 3s));
    d.Motor->KonumaGit(-3000);
    Isle(200ms);
    EXPECT_LT(d.Motor->KonumMs(), 400) << "a negative target seeks to 0";

    // Playback goes on from the target itself, although decoding resumes at the key frame
    // before it (at 6 s for both targets).
    for (std::int64_t hedef : {6000, 6500}) {
        d.Motor->KonumaGit(hedef);
        ASSERT_TRUE(Bekle([&] { return d.Motor->KonumMs() >= hedef; }, 2s)) << hedef;
        EXPECT_LT(d.Motor->KonumMs(), hedef + 150) << hedef;
    }

    d.Motor->KonumaGit(sure + 5000);
    ASSERT_TRUE(d.BitisBekle(2s));
    EXPECT_EQ(d.Motor->Durum(), odDurdu);
    EXPECT_NEAR(static_cast<double>(d.Motor->KonumMs()), static_cast<double>(sure), 150);
}

TEST_F(FFMotor, SuresizDosyadaUstSinirYok)
{
    TDuzen d;
    ASSERT_TRUE(d.Ac("no_duration.mkv"));
    ASSERT_EQ(d.Motor->SureMs(), 0);
    d.Motor->Oynat();
    // The key frame before 1.8 s lies at 1 s; a clamp to the unknown duration would give 0.
    d.Motor->KonumaGit(1800);
    Isle(300ms);
    EXPECT_GE(d.Motor->KonumMs(), 1000);
}

TEST_F(FFMotor, SesAyarlaSinirlarVeSonrakiDosyayaUygular)
{
    TDuzen d;
    d.Motor->SesAyarla(150); // nothing open: kept for later
    ASSERT_TRUE(d.Ac("mono.wav"));
    EXPECT_EQ(d.Ayar->SolDuzey.load(), 65535u);
    EXPECT_EQ(d.Ayar->SagDuzey.load(), 65535u);
    d.Motor->SesAyarla(-5);
    EXPECT_EQ(d.Ayar->SolDuzey.load(), 0u);
    d.Motor->SesAyarla(50);
    EXPECT_EQ(d.Ayar->SolDuzey.load(), 32767u);
    ASSERT_TRUE(d.Ac("stereo.wav"));
    EXPECT_EQ(d.Ayar->AcilanSayisi.load(), 2);
    EXPECT_EQ(d.Ayar->SagDuzey.load(), 32767u);

    TDuzen yeni;
    ASSERT_TRUE(yeni.Ac("mono.wav"));
    EXPECT_EQ(yeni.Ayar->SolDuzey.load(), 80u * 65535 / 100) << "a new engine starts at 80";
}

// When the device cannot be opened the medium plays silently on the tick clock.
TEST_F(FFMotor, CihazAcilmazsaSessizVeSaatleCalar)
{
    for (const char* ad : {"av.mp4", "mono.wav"}) {
        SCOPED_TRACE(ad);
        TDuzen d;
        d.Ayar->AcmaHatasi = true;
        const std::int64_t gunluk = GunlukBoyu();
        ASSERT_TRUE(d.Ac(ad));
        EXPECT_TRUE(d.Motor->Bilgi().contains(QStringLiteral("sessiz")))
            << d.Motor->Bilgi().toStdString();
        EXPECT_NE(GunlukSonrasi(gunluk).find("FF: waveOut acilamadi, sessiz devam"),
                  std::string::npos);
        // On the tick clock the file takes its own time: not less (no pacing), not much more
        // (a clock that waits on the pictures). A starved machine may delay the first
        // pictures, which then catch up with the clock.
        const std::int64_t sure = d.Motor->SureMs();
        const auto bas = std::chrono::steady_clock::now();
        d.Motor->Oynat();
        ASSERT_TRUE(d.BitisBekle(4s));
        const std::int64_t gecen = std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now() - bas)
                                       .count();
        EXPECT_GE(gecen, sure - 200);
        EXPECT_LE(gecen, sure + 1000);
        EXPECT_EQ(d.Motor->Durum(), odDurdu);
    }
}

TEST_F(FFMotor, SdlAcilamazsaSessizCalar)
{
    qputenv("SDL_AUDIODRIVER", "boyle_bir_surucu_yok");
    TDuzen d(false);
    ASSERT_TRUE(d.Ac("av.mp4"));
    qputenv("SDL_AUDIODRIVER", "dummy");
    EXPECT_EQ(d.Motor->Bilgi(), QStringLiteral("ffmpeg video+sessiz 320x240 48000Hz"));
    d.Motor->Oynat();
    ASSERT_TRUE(d.BitisBekle(4s));
}

} // namespace

namespace {

// cop.mp4 holds nothing but noise from a third on: decoding makes no progress any more, so
// playback stops with the error (isolated damage is skipped: ff_oynatma_testleri).
TEST_F(FFMotor, CozmeHatasiDurumuVeMetniVerir)
{
    TDuzen d;
    ASSERT_TRUE(d.Ac("cop.mp4"));
    d.Motor->KonumaGit(2000);
    d.Motor->Oynat();
    ASSERT_TRUE(d.BitisBekle(6s));
    EXPECT_EQ(d.Motor->Durum(), odHata);
    const QString hata = d.Motor->SonHata();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^cozme hatasi -[123]: .+")).match(hata).hasMatch())
        << hata.toStdString();
    Isle(200ms);
    EXPECT_EQ(d.Alici.Dogru, 1);
    d.Motor->Kapat();
    EXPECT_EQ(d.Motor->Durum(), odHata);
    EXPECT_EQ(d.Motor->SonHata(), hata);
}

} // namespace

namespace {

// The peak sample of what SDL's disk driver recorded while the engine played mono.wav at
// AYuzde percent.
int KaydedilenTepe(int AYuzde, const QString& ADosya)
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(ADosya));
    int tepe = -1;
    {
        TDuzen d(false);
        d.Motor->SesAyarla(AYuzde);
        if (d.Ac("mono.wav")) {
            d.Motor->Oynat();
            d.BitisBekle(4s);
        }
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    QFile f(ADosya);
    if (!f.open(QIODevice::ReadOnly))
        return tepe;
    const QByteArray ham = f.readAll();
    const auto* ornek = reinterpret_cast<const std::int16_t*>(ham.constData());
    for (qsizetype i = 0; i < ham.size() / 2; ++i)
        tepe = std::max(tepe, std::abs(static_cast<int>(ornek[i])));
    return tepe;
}

TEST_F(FFMotor, SesDuzeyiCihazaUlasir)
{
    QTemporaryDir dizin;
    const int tam = KaydedilenTepe(100, dizin.filePath(QStringLiteral("tam.raw")));
    const int yarim = KaydedilenTepe(50, dizin.filePath(QStringLiteral("yarim.raw")));
    ASSERT_GT(tam, 1000) << "the sine was recorded";
    EXPECT_NEAR(static_cast<double>(yarim) / tam, 0.5, 0.01);
}

} // namespace
