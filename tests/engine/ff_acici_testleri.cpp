// The engine contract over the FFmpeg engine (opened on a thread of its own, played from the
// test's main thread; a slow open given up); a picture drawn while a seek waits on the network; the
// sound-only path with long device buffers (pause, volume and seek heard within 100 ms, few
// wake-ups).
#include "ag_sunucu.h"
#include "ff_yardimci.h"
#include "motor_sozlesmesi.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class FFAcici : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    }
};

} // namespace

// The engine contract (motor_sozlesmesi.h) over the FFmpeg engine, with the null sound device
// and with SDL's dummy driver.
struct TFFSozlesme {
    static std::vector<TMotorSecenegi> Secenekler()
    {
        const auto kullanilabilir = [] {
            QString neden;
            return TFFMotor::Kullanilabilir(neden);
        };
        return {{"bos cihaz",
                 [kullanilabilir]() -> std::shared_ptr<IZelvaroMotor> {
                     if (!kullanilabilir())
                         return nullptr;
                     auto ayar = std::make_shared<TBosSesAyarlari>();
                     return std::make_shared<TFFMotor>([ayar] { return BosSesCihaziYarat(ayar); });
                 }},
                {"SDL dummy", [kullanilabilir]() -> std::shared_ptr<IZelvaroMotor> {
                     if (!kullanilabilir())
                         return nullptr;
                     qputenv("SDL_AUDIODRIVER", "dummy");
                     return std::make_shared<TFFMotor>();
                 }}};
    }
    // FFmpeg's own text, after the engine's prefix.
    static constexpr bool OynamadanBildirmez = true;
    static bool AcmaHatasi(const QString& AHata)
    {
        return AHata.startsWith(QStringLiteral("ffmpeg: ")) && AHata.size() > 8;
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(FFMotor, MotorSozlesmesi, ::testing::Types<TFFSozlesme>);

namespace {

// An open waiting on a server that never answers (it would hold the connection for 20 s, the
// decoder give up after 5 s) is called off from another thread: it ends within a second of
// the call, failed with the reason, nothing open; the engine opens a file afterwards.
TEST_F(FFAcici, IptalEdilenAcmaBeklemedenBiter)
{
    TAgSunucu sunucu = TAgSunucu::Sessiz(20000);
    ASSERT_TRUE(sunucu.Hazir());
    TAlici alici;
    TFFMotor motor(
        [ayar = std::make_shared<TBosSesAyarlari>()] { return BosSesCihaziYarat(ayar); });
    std::atomic<bool> iptal{false};
    std::atomic<bool> bitti{false};
    bool acildi = true;
    std::thread acici([&] {
        acildi = motor.KesilebilirAc(QString::fromStdString(sunucu.Adres("a.mp3")), nullptr, &alici,
                                     iptal);
        bitti = true;
    });
    // The open has reached the server and waits on it.
    ASSERT_TRUE(Bekle([&] { return sunucu.BaglantiSayisi() >= 1; }, 10s));
    Isle(300);
    EXPECT_FALSE(bitti) << "the open did not wait on the server";
    QElapsedTimer sure;
    sure.start();
    iptal = true;
    const bool bittiMi = Bekle([&] { return bitti.load(); }, 15s);
    const qint64 ms = sure.elapsed();
    acici.join();
    ASSERT_TRUE(bittiMi);
    EXPECT_LT(ms, 1000) << "the call-off did not reach the wait";
    EXPECT_FALSE(acildi);
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_TRUE(motor.SonHata().contains(QStringLiteral("acilis iptal edildi")))
        << motor.SonHata().toStdString();
    const std::atomic<bool> yeni{false};
    ASSERT_TRUE(motor.KesilebilirAc(Medya("stereo.wav"), nullptr, &alici, yeni))
        << motor.SonHata().toStdString();
    EXPECT_EQ(motor.Durum(), odDurdu);
    motor.Kapat();
}

// A picture is drawn at once while the decode thread waits on a seek in a remote file (the
// server holds the request for 2 s): the seek holds no lock that drawing takes.
TEST_F(FFAcici, YavasAramaSirasindaKareCizBeklemez)
{
    TAgSunucu sunucu = TAgSunucu::Dosya(QFile::encodeName(Medya("start_1400.ts")).toStdString());
    ASSERT_TRUE(sunucu.Hazir());
    TAlici alici;
    TFFMotor motor(
        [ayar = std::make_shared<TBosSesAyarlari>()] { return BosSesCihaziYarat(ayar); });
    alici.Motor = &motor;
    ASSERT_TRUE(motor.Ac(QString::fromStdString(sunucu.Adres("uzak.ts")), &alici, &alici))
        << motor.SonHata().toStdString();
    ASSERT_TRUE(motor.VideoVar());
    motor.VideoYerlestir(TRect{0, 0, 320, 240});
    // A first picture to draw.
    motor.Oynat();
    QImage tuval(320, 240, QImage::Format_RGB32);
    ASSERT_TRUE(Bekle(
        [&] {
            QPainter p(&tuval);
            return !motor.KareCiz(p).isEmpty();
        },
        5s));
    motor.Duraklat();
    sunucu.BirAramayiBeklet(2000);
    motor.KonumaGit(2500);
    ASSERT_TRUE(Bekle([&] { return sunucu.Bekletiyor(); }, 5s)) << "the seek asked for a range";
    std::int64_t enUzunMs = 0;
    int cizim = 0;
    for (int i = 0; i < 5 && sunucu.Bekletiyor(); ++i) {
        const auto bas = std::chrono::steady_clock::now();
        {
            QPainter p(&tuval);
            motor.KareCiz(p);
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - bas)
                            .count();
        enUzunMs = std::max<std::int64_t>(enUzunMs, ms);
        ++cizim;
        Isle(50ms);
    }
    std::printf("KareCiz, arama beklerken: %d cizim, en uzun %lld ms\n", cizim,
                static_cast<long long>(enUzunMs));
    EXPECT_GE(cizim, 3) << "drawn while the seek was held";
    EXPECT_LT(enUzunMs, 200) << "a paint waited for the seek";
    EXPECT_TRUE(sunucu.Bekletti());
    // The seek completes once the server answers.
    motor.Oynat();
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() >= 2500; }, 8s)) << motor.KonumMs();
    motor.Kapat();
}

// Non-silent sample frames (48 kHz stereo S16) in AVeri from byte ABas on.
std::int64_t SesliKareler(const QByteArray& AVeri, qsizetype ABas)
{
    std::int64_t adet = 0;
    const auto* ornek = reinterpret_cast<const std::int16_t*>(AVeri.constData());
    for (qsizetype i = ABas / 4; i < AVeri.size() / 4; ++i)
        if (std::abs(ornek[2 * i]) > 200 || std::abs(ornek[2 * i + 1]) > 200)
            ++adet;
    return adet;
}

// Sound alone on SDL's disk driver (which writes what it plays, a buffer at a time, in real
// time): a pause, a volume of 0 and a seek into silence each end what is heard within
// 100 ms of the call, though the output's buffers are long; after the pause, playing resumes.
TEST_F(FFAcici, YalnizSesteKomutlar100MsIcindeDuyulur)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    // 440 Hz for 3 s, then 3 s of silence.
    const QString medya = UretilenMedya("ton_sessiz.wav");
    ASSERT_FALSE(medya.isEmpty()) << "ffmpeg could not make the test media";
    constexpr std::int64_t SiniriKare = 48000 / 10; // 100 ms
    enum TKomut { kDuraklat, kSessiz, kAra };
    for (TKomut komut : {kDuraklat, kSessiz, kAra}) {
        SCOPED_TRACE(komut == kDuraklat ? "duraklat" : komut == kSessiz ? "ses 0" : "ara");
        const QString kayit = klasor.filePath(QStringLiteral("kayit_%1.raw").arg(komut));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(kayit));
        TAlici alici;
        auto motor = std::make_unique<TFFMotor>();
        alici.Motor = motor.get();
        ASSERT_TRUE(motor->Ac(medya, &alici, &alici));
        ASSERT_FALSE(motor->VideoVar());
        motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return motor->KonumMs() >= 1000; }, 4s));
        if (komut == kDuraklat)
            motor->Duraklat();
        else if (komut == kSessiz)
            motor->SesAyarla(0);
        else
            motor->KonumaGit(4000);
        const qsizetype o = QFileInfo(kayit).size();
        Isle(500ms);
        QFile f(kayit);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray veri = f.readAll();
        f.close();
        EXPECT_GT(SesliKareler(veri, 0), 48000 * 8 / 10) << "the tone played before the call";
        EXPECT_LE(SesliKareler(veri, o), SiniriKare)
            << "tone heard after the call: " << SesliKareler(veri, o) * 1000 / 48000 << " ms";
        if (komut == kDuraklat) {
            const qsizetype devam = veri.size();
            motor->Oynat();
            Isle(500ms);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            veri = f.readAll();
            EXPECT_GT(SesliKareler(veri, devam), 48000 * 3 / 10) << "the tone resumed";
        }
        motor->Kapat();
        motor.reset();
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
}

// Context switches so far of this process's threads whose name starts with AOnek.
std::int64_t Uyanmalar(const char* AOnek)
{
    std::int64_t toplam = 0;
    const QDir gorevler(QStringLiteral("/proc/self/task"));
    for (const QString& no : gorevler.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile ad(gorevler.filePath(no + QStringLiteral("/comm")));
        if (!ad.open(QIODevice::ReadOnly) || !ad.readAll().startsWith(AOnek))
            continue;
        QFile durum(gorevler.filePath(no + QStringLiteral("/status")));
        if (!durum.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& satir : durum.readAll().split('\n'))
            if (satir.startsWith("voluntary_ctxt_switches") ||
                satir.startsWith("nonvoluntary_ctxt_switches"))
                toplam += satir.mid(satir.indexOf(':') + 1).trimmed().toLongLong();
    }
    return toplam;
}

// Sound alone wakes the decode thread about twice a second and SDL's thread about a dozen
// times (a 20 ms buffer and a wake-up per block came to 24 and 47 a second).
TEST_F(FFAcici, YalnizSesAzUyanir)
{
    const QString medya = UretilenMedya("ton.wav");
    ASSERT_FALSE(medya.isEmpty()) << "ffmpeg could not make the test media";
    qputenv("SDL_AUDIODRIVER", "dummy");
    TAlici alici;
    TFFMotor motor;
    alici.Motor = &motor;
    ASSERT_TRUE(motor.Ac(medya, &alici, &alici));
    motor.Oynat();
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() >= 1500; }, 4s));
    const std::int64_t coz = Uyanmalar("zlv_coz");
    const std::int64_t sdl = Uyanmalar("SDLAudio");
    const std::clock_t islemci = std::clock();
    const auto bas = std::chrono::steady_clock::now();
    Isle(3s);
    const double saniye =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - bas).count();
    const double cozHizi = static_cast<double>(Uyanmalar("zlv_coz") - coz) / saniye;
    const double sdlHizi = static_cast<double>(Uyanmalar("SDLAudio") - sdl) / saniye;
    EXPECT_GT(motor.KonumMs(), 4000) << "it played meanwhile";
    EXPECT_GT(sdl, 0) << "SDL's thread was found";
    EXPECT_LE(cozHizi, 5.0);
    EXPECT_LE(sdlHizi, 16.0);
    std::printf("uyanma/s: zlv_coz %.1f, SDL %.1f; islemci (surec) %.1f ms/s\n", cozHizi, sdlHizi,
                static_cast<double>(std::clock() - islemci) * 1000.0 / CLOCKS_PER_SEC / saniye);
    motor.Kapat();
}

} // namespace

namespace {

// The samples SDL's disk driver recorded while the engine played AMedya (by default mono.wav,
// 44.1 kHz, a sine of amplitude 1/8) through to its end, with the gain ADb, ATepe.
std::vector<std::int16_t> KazancliKayit(double ADb, double ATepe, const QString& ADosya,
                                        const QString& AMedya = Medya("mono.wav"))
{
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(ADosya));
    {
        TAlici alici;
        TFFMotor motor;
        alici.Motor = &motor;
        motor.SesAyarla(100);
        motor.KazancAyarla(ADb, ATepe);
        if (motor.Ac(AMedya, &alici, &alici)) {
            motor.Oynat();
            Bekle([&] { return alici.Dogru > 0; }, 8s);
        }
        motor.Kapat();
    }
    qputenv("SDL_AUDIODRIVER", "dummy");
    QFile f(ADosya);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray ham = f.readAll();
    std::vector<std::int16_t> ornekler(static_cast<size_t>(ham.size() / 2));
    std::memcpy(ornekler.data(), ham.constData(), ornekler.size() * 2);
    return ornekler;
}

int Tepe(const std::vector<std::int16_t>& AOrnekler)
{
    int tepe = 0;
    for (std::int16_t o : AOrnekler)
        tepe = std::max(tepe, std::abs(static_cast<int>(o)));
    return tepe;
}

// Samples at full scale (either end).
int Tasan(const std::vector<std::int16_t>& AOrnekler)
{
    int n = 0;
    for (std::int16_t o : AOrnekler)
        n += (o >= 32767 || o <= -32767) ? 1 : 0;
    return n;
}

} // namespace

// The ReplayGain reaches the device: the peak of what is played scales by
// min(10^(dB / 20), 1 / peak), an unknown peak taken for full scale; a peak tag below the
// sound's own is held at full scale by the limiter, not clipped.
TEST_F(FFAcici, KazancOrneklereUygulanir)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const int tam = Tepe(KazancliKayit(0, 1, klasor.filePath(QStringLiteral("tam.raw"))));
    ASSERT_GT(tam, 3000) << "the sine was recorded";
    struct {
        double Db;
        double Tepe;
        double Oran;
    } const tablo[] = {{-6.0206, 1.0, 0.5}, {6.0206, 0.8, 1.25}, {3.0, 0.0, 1.0}};
    for (const auto& s : tablo) {
        SCOPED_TRACE(testing::Message() << s.Db << " dB, tepe " << s.Tepe);
        const int tepe = Tepe(
            KazancliKayit(s.Db, s.Tepe, klasor.filePath(QStringLiteral("k_%1.raw").arg(s.Db))));
        EXPECT_NEAR(static_cast<double>(tepe) / tam, s.Oran, 0.01);
    }
    // 20 dB with a peak tag of 0.05 on a sine of 1/8 of full scale: ten times would be
    // 1.25 of full scale; the limiter holds the sine just below it from its first peak on.
    const std::vector<std::int16_t> sinirli =
        KazancliKayit(20, 0.05, klasor.filePath(QStringLiteral("sinirli.raw")));
    ASSERT_FALSE(sinirli.empty());
    EXPECT_EQ(Tasan(sinirli), 0);
    EXPECT_GE(Tepe(sinirli), 32700);
    double toplam = 0;
    size_t sesli = 0;
    for (std::int16_t o : sinirli)
        if (o != 0) {
            toplam += std::abs(static_cast<double>(o));
            ++sesli;
        }
    ASSERT_GT(sesli, 40000u);
    // A sine, not a clipped one: the mean of |32766 sin| is 32766 * 2 / pi = 20860 (clipped
    // at full scale it would be 23853).
    EXPECT_NEAR(toplam / static_cast<double>(sesli), 20860, 400) << "scaled, not clipped";
}

// ReplayGain never drives a sample to full scale that was not there in the file: an MP3
// whose decoded peak lies just above its peak tag (the tag made a hair lower than what the
// decoder gives, as a lossy file's tag often is), and a +60 dB gain with no peak tag (held to
// the file's own level).
TEST_F(FFAcici, KazancTamOlcegeTasimaz)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    struct {
        const char* Ad;
        const char* Dosya;
        double Db;
        double TepeFarki;    // the peak tag: the decoded peak plus this; none when NaN
        bool DosyaDuzeyinde; // at most the file's level
    } const tablo[] = {{"mp3 +10 dB, tepe kodcozulenin altinda", "rg_09.mp3", 10.0, -0.0001, false},
                       {"flac +60 dB, tepe yok", "rg_kisik.flac", 60.0, std::nan(""), true}};
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.Ad);
        const QString medya = UretilenMedya(d.Dosya);
        ASSERT_FALSE(medya.isEmpty());
        const std::vector<std::int16_t> duz =
            KazancliKayit(0, 1, klasor.filePath(QStringLiteral("duz.raw")), medya);
        const int dosyaTepesi = Tepe(duz);
        ASSERT_GT(dosyaTepesi, 2000) << "the file was played";
        ASSERT_EQ(Tasan(duz), 0) << "nothing at full scale in the file at 0 dB";
        const double tepe = std::isnan(d.TepeFarki) ? 0.0 : dosyaTepesi / 32768.0 + d.TepeFarki;
        const std::vector<std::int16_t> kazancli =
            KazancliKayit(d.Db, tepe, klasor.filePath(QStringLiteral("kazancli.raw")), medya);
        ASSERT_GT(kazancli.size(), duz.size() / 2);
        std::printf("%s: decoded peak %.5f, tag %.5f, gain %.2f dB: peak %d, %d samples at full "
                    "scale of %zu\n",
                    d.Ad, dosyaTepesi / 32768.0, tepe, d.Db, Tepe(kazancli), Tasan(kazancli),
                    kazancli.size());
        EXPECT_EQ(Tasan(kazancli), 0);
        if (d.DosyaDuzeyinde)
            EXPECT_LE(Tepe(kazancli), dosyaTepesi);
        else
            EXPECT_GE(Tepe(kazancli), 32400) << "the gain is applied up to the limit";
    }
}
