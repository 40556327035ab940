// The system-framework engine on real GStreamer pipelines and generated media, offscreen
// (no native window: pictures go to a fake sink, sound to the automatic sink or a fake one).
#include "u_zelvaro_motor_ds.h"

#include <gtest/gtest.h>

#include "ag_sunucu.h"
#include "motor_sozlesmesi.h"
#include "motor_yardim.h"
#include "qt_bekle.h"
#include "qt_yazdir.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined(__SANITIZE_THREAD__)
#include "ds_tsan_bastirma.h"
// Drives TDirectShowMotor through opening, playing, seeking, stopping, closing and failing, and
// compares its state, position, volume and error texts with fixed expectations. main makes the
// test AVIs first and leaves the outcome in GUretildi, which the DsUretilmis cases require. The
// engine posts notifications to a TAlici, which just counts them; the tests call OlayIsle
// themselves, so they choose when a pending event changes the state. TDsMotorDenetimi reads engine
// members for checks on the pipeline and the volume.
extern "C" const char* __tsan_default_suppressions()
{
    // The sanitizer's runtime finds this function by its exact name, hence the C linkage.
    return DsTsanBastirma;
}
#endif

// Lets a test compare the stored volume percentage with the gain the sound element really
// received, and see whether a pipeline is still held.
struct TDsMotorDenetimi {
    static GstElement* Grafik(TDirectShowMotor& AMotor) { return AMotor.FGrafik; }
    static std::int32_t Yuzde(TDirectShowMotor& AMotor) { return AMotor.FSesYuzde; }
    static double Kazanc(TDirectShowMotor& AMotor)
    {
        // No valid gain is negative, so a missing sound element fails the comparison instead of
        // passing for silence (0.0).
        double kazanc = -1.0;
        if (AMotor.FSes)
            g_object_get(AMotor.FSes, "volume", &kazanc, nullptr);
        return kazanc;
    }
};

namespace {

QString Medya(const char* AAd)
{
    // An empty name yields the media folder itself with a trailing slash; the table of failing
    // files uses that as its folder case.
    return QStringLiteral(ZELVARO_MEDYA_DIR "/") + AAd;
}

// Counts the engine notifications it receives.
class TAlici : public QWidget {
public:
    std::atomic<int> Sayi{0};
    bool event(QEvent* AOlay) override
    {
        // The event is consumed without calling OlayIsle. What happened stays pending in the
        // engine until a test collects it.
        if (AOlay->type() == MotorOlayTuru) {
            ++Sayi;
            return true;
        }
        return QWidget::event(AOlay);
    }
};

QString UretilenKlasor()
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/../ds_medya");
}

// Runs ffmpeg with AArgumanlar; false when it fails or does not end within a minute.
bool FfmpegCalistir(const QStringList& AArgumanlar)
{
    // Owns the bytes that argv points into, so it has to live until execvp. Everything is
    // allocated before the fork, which leaves the child nothing to do but exec or exit.
    std::vector<QByteArray> baytlar{QByteArray("ffmpeg")};
    for (const QString& a : AArgumanlar)
        baytlar.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& b : baytlar)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const pid_t cocuk = fork();
    if (cocuk == 0) {
        execvp("ffmpeg", argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers
        // inherited from the parent, and the nonzero code makes the parent return false.
        _exit(127);
    }
    if (cocuk < 0)
        return false;
    int durum = 0;
    // 600 polls of 100 ms make the one minute limit. WNOHANG returns 0 while the child still runs;
    // a child ended by a signal counts as a failure too.
    for (int i = 0; i < 600; ++i) {
        if (waitpid(cocuk, &durum, WNOHANG) == cocuk)
            return WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
        usleep(100000);
    }
    kill(cocuk, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(cocuk, nullptr, 0);
    return false;
}

// An AVI whose picture stream carries a codec tag nothing decodes (with ASes: and a sound
// stream). Made once into the build tree; written under a temporary name and renamed, so
// test processes running side by side never see half a file.
bool KodeksizAviUret(const QString& AAd, const QStringList& ASes)
{
    // An existing file is accepted by its name alone: after a change to the recipe below, the old
    // file must be deleted or the change has no effect.
    const QString yol = UretilenKlasor() + "/" + AAd;
    if (QFile::exists(yol))
        return true;
    QDir().mkpath(UretilenKlasor());
    // The process id keeps parallel runs apart, and the .avi ending is what tells ffmpeg which
    // container to write.
    const QString gecici = yol + QStringLiteral(".%1.avi").arg(getpid());
    QStringList arg{"-nostdin", "-hide_banner", "-loglevel",
                    "error",    "-y",           "-f",
                    "lavfi",    "-i",           "testsrc2=size=160x120:rate=25:duration=1"};
    // ASes brings a second input and its encoder option. ffmpeg applies options to the next file
    // named, so these must stand after the first input and before the output.
    arg += ASes;
    arg += {"-c:v", "mpeg4", gecici};
    if (!FfmpegCalistir(arg))
        return false;
    QFile f(gecici);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray veri = f.readAll();
    // AVI names the codec twice, in the stream header and in the picture format. With fewer than
    // two hits a usable tag could survive the replacement, and the file might still decode.
    if (veri.count("FMP4") < 2)
        return false;
    // Both tags are four bytes long, so the sizes and offsets stored in the AVI stay valid and the
    // write below covers the old content exactly.
    veri.replace("FMP4", "ZZZZ");
    f.seek(0);
    const bool yazildi = f.write(veri) == veri.size();
    f.close();
    // QFile::rename does not overwrite. If it fails because another process finished first, the
    // file now at yol serves just as well.
    if (!yazildi || (!QFile::rename(gecici, yol) && !QFile::exists(yol)))
        return false;
    // Does nothing after a successful rename; it clears the temporary file when another process
    // won.
    QFile::remove(gecici);
    return true;
}

// A 3 s 1 kHz tone at 0.25 of full scale, 48 kHz stereo, for the equaliser.
bool TonUret()
{
    const QString yol = UretilenKlasor() + QStringLiteral("/ton_1k.wav");
    if (QFile::exists(yol))
        return true;
    QDir().mkpath(UretilenKlasor());
    const QString gecici = yol + QStringLiteral(".%1.wav").arg(getpid());
    if (!FfmpegCalistir({"-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                         "-i", "sine=frequency=1000:sample_rate=48000:duration=3", "-af",
                         "volume=2", "-ac", "2", "-c:a", "pcm_s16le", gecici}))
        return false;
    return QFile::rename(gecici, yol) || QFile::exists(yol);
}

// Runs before any thread exists (a fork from a threaded process is not safe, and the thread
// sanitizer refuses it).
bool UretilenMedya()
{
    return TonUret() && KodeksizAviUret(QStringLiteral("bilinmeyen_kodek.avi"), {}) &&
           KodeksizAviUret(QStringLiteral("bilinmeyen_kodek_sesli.avi"),
                           {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1",
                            "-c:a", "pcm_s16le"});
}

// Written once by main before the tests run; it stays false when the tests are merely listed.
bool GUretildi = false;

class DsUretilmis : public ::testing::Test {
protected:
    static QString Klasor() { return UretilenKlasor(); }
    // A fatal failure in SetUp keeps the test body from running, so missing media shows up as an
    // ffmpeg problem and not as a wrong error code.
    void SetUp() override { ASSERT_TRUE(GUretildi) << "ffmpeg could not make the test media"; }
};

// The tests append the eight hex digits and the closing bracket, which compares the whole message
// and not just its code.
const QString AcilmiyorOnEki = QStringLiteral("bu dosya sistem DirectShow ile acilmiyor (hr=0x");

} // namespace

// With nothing open, the controls must leave the state at odKapali and not turn it into odHata.
// The volume alone is remembered: 80 percent at first, 50 after SesAyarla.
TEST(DsMotor, YeniMotorHicbirSeyAcmaz)
{
    TDirectShowMotor motor;
    EXPECT_EQ(motor.Ad(), QStringLiteral("DirectShow (sistem)"));
    motor.Oynat();
    motor.Duraklat();
    motor.Durdur();
    motor.KonumaGit(5000);
    motor.VideoYerlestir(TRect{0, 0, 100, 100});
    EXPECT_EQ(motor.Durum(), odKapali);
    EXPECT_EQ(motor.SureMs(), 0);
    EXPECT_EQ(motor.KonumMs(), 0);
    EXPECT_FALSE(motor.VideoVar());
    EXPECT_EQ(motor.Bilgi(), QString());
    EXPECT_EQ(motor.SonHata(), QString());
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_EQ(TDsMotorDenetimi::Yuzde(motor), 80);
    motor.SesAyarla(50);
    EXPECT_EQ(TDsMotorDenetimi::Yuzde(motor), 50);
    EXPECT_EQ(TDsMotorDenetimi::Grafik(motor), nullptr);
    motor.Kapat();
    EXPECT_EQ(motor.Durum(), odKapali);
}

// The values are hundredths of a decibel, 2000 * log10(percent / 100) rounded to the nearest: 90
// gives -91.5 and so -92, 50 gives -602.06 and so -602. Percentages outside 0 to 100 are clamped,
// and 0 maps to -10000.
TEST(DsMotor, SesDegeriTablosu)
{
    struct {
        int Yuzde;
        int Deger;
    } const tablo[] = {{100, 0},      {90, -92},    {80, -194}, {75, -250}, {50, -602},
                       {25, -1204},   {10, -2000},  {5, -2602}, {1, -4000}, {0, -10000},
                       {-20, -10000}, {-5, -10000}, {150, 0},   {250, 0}};
    for (const auto& s : tablo)
        EXPECT_EQ(DsSesDegeri(s.Yuzde), s.Deger) << "yuzde " << s.Yuzde;

    // The way back is 10^(value / 2000), so -2000 gives 0.1. The lowest value is an exception: the
    // formula would give 0.00001, but it has to be exactly zero.
    EXPECT_DOUBLE_EQ(DsSesKazanci(0), 1.0);
    EXPECT_DOUBLE_EQ(DsSesKazanci(-2000), 0.1);
    EXPECT_NEAR(DsSesKazanci(-602), 0.5, 0.001);
    EXPECT_DOUBLE_EQ(DsSesKazanci(-10000), 0.0);
}

// Nanoseconds are cut, not rounded: 1999999 is still 1 ms. Negative times become 0; -5000000
// proves the clamp, since cutting alone would give -5. The last row, one hour, does not fit in 32
// bits.
TEST(DsMotor, ZamanMilisaniyeyeKesilir)
{
    struct {
        std::int64_t Ns;
        std::int64_t Ms;
    } const tablo[] = {{0, 0},
                       {999999, 0},
                       {1000000, 1},
                       {1999999, 1},
                       {2000000000, 2000},
                       {-1, 0},
                       {-5000000, 0},
                       {INT64_C(3600000000000), 3600000}};
    for (const auto& s : tablo)
        EXPECT_EQ(DsZamanMs(s.Ns), s.Ms) << "ns " << s.Ns;
}

TEST(DsMotor, AcikOrtamdaSesUygulanirVeSonrakineTasinir)
{
    TDirectShowMotor motor;
    ASSERT_TRUE(motor.Ac(Medya("stereo.wav"), nullptr, nullptr)) << motor.SonHata().toStdString();
    // The default of 80 percent passes through the rounded -194, which gives about 0.79983. The
    // tolerance is tight enough to tell that from a plain 0.8.
    EXPECT_NEAR(TDsMotorDenetimi::Kazanc(motor), std::pow(10.0, -194 / 2000.0), 1e-6);

    // Out-of-range requests are clamped before they are stored, so the percentage reads 0 and 100,
    // not -20 and 250.
    motor.SesAyarla(-20);
    EXPECT_EQ(TDsMotorDenetimi::Yuzde(motor), 0);
    EXPECT_DOUBLE_EQ(TDsMotorDenetimi::Kazanc(motor), 0.0);
    motor.SesAyarla(250);
    EXPECT_EQ(TDsMotorDenetimi::Yuzde(motor), 100);
    EXPECT_DOUBLE_EQ(TDsMotorDenetimi::Kazanc(motor), 1.0);
    motor.SesAyarla(80);
    EXPECT_NEAR(TDsMotorDenetimi::Kazanc(motor), std::pow(10.0, -194 / 2000.0), 1e-6);

    // Set while the first file is open; the pipeline built for the second one must start with it,
    // at about 0.25.
    motor.SesAyarla(25);
    ASSERT_TRUE(motor.Ac(Medya("mono.wav"), nullptr, nullptr));
    EXPECT_NEAR(TDsMotorDenetimi::Kazanc(motor), std::pow(10.0, -1204 / 2000.0), 1e-6);
}

TEST_F(DsUretilmis, AcilmayanDosyalarKodlariyla)
{
    struct {
        QString Yol;
        const char* Kod;
        const char* YaDa = nullptr;
    } const tablo[] = {
        {Medya("yok_boyle_bir_dosya.mp4"), "80070002"},
        {Medya("not_media.mp4"), "80040265"},
        {Klasor() + "/bilinmeyen_kodek.avi", "80040265"},
        // Now and then decodebin swallows the demuxer's error and the preroll runs out of
        // time instead.
        {Medya("truncated.mp4"), "8004022F", "800705B4"},
        {QString(), "80070002"},
        {Medya(""), "80004005"}, // a folder
    };
    // One engine goes through the whole table, so each failed open must also leave it fit for the
    // next.
    TDirectShowMotor motor;
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.Yol.toStdString());
        EXPECT_FALSE(motor.Ac(s.Yol, nullptr, nullptr));
        EXPECT_EQ(motor.Durum(), odHata);
        // The second code is accepted only in rows that name one, and it is printed so that the
        // timeout does not go unnoticed.
        if (s.YaDa && motor.SonHata() == AcilmiyorOnEki + s.YaDa + ")")
            std::printf("not: %s ran out of time\n", qPrintable(s.Yol));
        else
            EXPECT_EQ(motor.SonHata(), AcilmiyorOnEki + s.Kod + ")");
        EXPECT_EQ(TDsMotorDenetimi::Grafik(motor), nullptr);
        EXPECT_EQ(motor.Bilgi(), QString());
        EXPECT_EQ(motor.SureMs(), 0);
        EXPECT_FALSE(motor.VideoVar());
        EXPECT_FALSE(motor.OlayIsle());
        // Play must not lead out of the error state when no pipeline is held.
        motor.Oynat();
        EXPECT_EQ(motor.Durum(), odHata);

        // Closing after a failed open keeps both the state and the message, whereas closing an
        // open medium gives odKapali.
        const QString hata = motor.SonHata();
        motor.Kapat();
        EXPECT_EQ(motor.Durum(), odHata);
        EXPECT_EQ(motor.SonHata(), hata);
    }
    // A successful open wipes the earlier error text.
    ASSERT_TRUE(motor.Ac(Medya("stereo.wav"), nullptr, nullptr));
    EXPECT_EQ(motor.Durum(), odDurdu);
    EXPECT_EQ(motor.SonHata(), QString());
}

TEST_F(DsUretilmis, CozulemeyenAkisinYanindakiSesCalar)
{
    TDirectShowMotor motor;
    TAlici alici;
    motor.SesAyarla(0);
    ASSERT_TRUE(motor.Ac(Klasor() + "/bilinmeyen_kodek_sesli.avi", nullptr, &alici))
        << motor.SonHata().toStdString();
    EXPECT_FALSE(motor.VideoVar());
    EXPECT_NEAR(static_cast<double>(motor.SureMs()), 1000.0, 100.0);
    motor.Oynat();
    // OlayIsle returns true once the end is handled; reaching it shows that the sound ran through
    // although the picture stream could not be decoded.
    EXPECT_TRUE(Bekle([&] { return motor.OlayIsle(); }, 5000));
    EXPECT_EQ(motor.Durum(), odDurdu);
}

TEST_F(DsUretilmis, OzelKarakterliYolAcilir)
{
    // Spaces, URI delimiters, an escape look-alike and Turkish letters in folder and file.
    const QString klasor = Klasor() + QStringLiteral("/çalma listesi #2");
    QDir().mkpath(klasor);
    const QString yol = klasor + QStringLiteral("/şarkı %20 ?&ğüİ.wav");
    // QFile::copy refuses to overwrite, so a copy left by an earlier run would fail the next line.
    QFile::remove(yol);
    ASSERT_TRUE(QFile::copy(Medya("stereo.wav"), yol));
    TDirectShowMotor motor;
    ASSERT_TRUE(motor.Ac(yol, nullptr, nullptr)) << motor.SonHata().toStdString();
    // Integer division accepts 2000 to 2099 ms.
    EXPECT_EQ(motor.SureMs() / 100, 20);

    // A relative path is taken against the current folder.
    const QString onceki = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(klasor));
    EXPECT_TRUE(motor.Ac(QStringLiteral("şarkı %20 ?&ğüİ.wav"), nullptr, nullptr))
        << motor.SonHata().toStdString();
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(onceki);
}

TEST(DsMotor, AcilanDosyalarGercekOgeleriAdlandirir)
{
    // Each row lists two texts that must occur somewhere in Bilgi, in any order; they are parts of
    // element names and not necessarily whole ones.
    struct {
        const char* Ad;
        std::int64_t Sure;
        const char* Ogeler[2];
    } const tablo[] = {
        {"av.mp4", 2000, {"QuickTime demuxer", "H.264"}},
        {"av.mkv", 2000, {"Matroska demuxer", "AAC"}},
        {"video_only.mkv", 2000, {"Matroska demuxer", "Fake Sink"}},
        {"stereo.wav", 2000, {"WAV audio demuxer", "File Source"}},
        {"audio.mp3", 2000, {"MPEG", "File Source"}},
        {"cover.mp3", 2000, {"ID3", "File Source"}},
    };
    TDirectShowMotor motor;
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.Ad);
        ASSERT_TRUE(motor.Ac(Medya(s.Ad), nullptr, nullptr)) << motor.SonHata().toStdString();
        EXPECT_EQ(motor.Durum(), odDurdu);
        EXPECT_EQ(motor.KonumMs(), 0);
        EXPECT_NEAR(static_cast<double>(motor.SureMs()), static_cast<double>(s.Sure), 100.0);
        // Offscreen there is no native window, so no picture is shown.
        EXPECT_FALSE(motor.VideoVar());
        const QString bilgi = motor.Bilgi();
        for (const char* oge : s.Ogeler)
            EXPECT_TRUE(bilgi.contains(QString::fromUtf8(oge))) << bilgi.toStdString();
        // Bilgi joins its parts with " | ". An empty part would mean a nameless entry or a stray
        // separator.
        for (const QString& parca : bilgi.split(QStringLiteral(" | "))) {
            EXPECT_FALSE(parca.isEmpty()) << bilgi.toStdString();
            EXPECT_LE(parca.size(), 128);
        }
    }
}

TEST(DsMotor, SonunaKadarCalarBirKezBildirir)
{
    TDirectShowMotor motor;
    TAlici alici;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av.mp4"), 300, nullptr, &alici, 3000));
    EXPECT_EQ(motor.Durum(), odOynuyor);

    int dogru = 0;
    QElapsedTimer sure;
    sure.start();
    // Answer each notification the way the window does, until the end is reported.
    while (dogru == 0 && sure.elapsed() < Olcekli(6000)) {
        const int once = alici.Sayi;
        Isle(20);
        for (int i = once; i < alici.Sayi; ++i)
            if (motor.OlayIsle())
                ++dogru;
    }
    EXPECT_EQ(dogru, 1);
    EXPECT_GT(alici.Sayi.load(), 0);
    EXPECT_EQ(motor.Durum(), odDurdu);
    EXPECT_GE(sure.elapsed() + 300, 1000) << "the medium ended far too early";
    Isle(200);
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odDurdu);
}

TEST(DsMotor, DurdurBasaDonerVeOynatBastanBaslar)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 699, nullptr, nullptr, 4000));
    motor.Durdur();
    EXPECT_EQ(motor.Durum(), odDurdu);
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() == 0; }, 2000)) << motor.KonumMs();
    EXPECT_EQ(motor.SureMs() / 1000, 10);
    // Position 0 must also hold after a while, otherwise the medium would still be running from
    // the start.
    Isle(300);
    EXPECT_EQ(motor.KonumMs(), 0);

    motor.Oynat();
    EXPECT_EQ(motor.Durum(), odOynuyor);
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() > 0; }, 3000));
    // Playback had reached about 700 ms before the stop, so a smaller position means it began anew
    // and did not resume.
    EXPECT_LT(motor.KonumMs(), 700);

    motor.Duraklat();
    EXPECT_EQ(motor.Durum(), odDuraklatti);
    // The pause gets 100 ms to settle before the reference is read. Had playback gone on, the next
    // 400 ms would far exceed the tolerance of 40.
    Isle(100);
    const std::int64_t durdugu = motor.KonumMs();
    Isle(400);
    EXPECT_NEAR(static_cast<double>(motor.KonumMs()), static_cast<double>(durdugu), 40.0);
}

TEST(DsMotor, KonumaGitHedefeVarir)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(motor.Ac(Medya("av_10s.mp4"), nullptr, nullptr));
    // Paused: the position is where the seek put it, to the millisecond.
    motor.KonumaGit(1234);
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() == 1234; }, 3000)) << motor.KonumMs();
    motor.KonumaGit(7500);
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() == 7500; }, 3000)) << motor.KonumMs();

    motor.Oynat();
    motor.KonumaGit(4000);
    // A moving position cannot be matched exactly, so a window is checked. The old 7500 would
    // satisfy this line but fail the next one.
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() >= 4000; }, 3000)) << motor.KonumMs();
    EXPECT_LT(motor.KonumMs(), 5000);

    // Before the start is the start (the framework would read it as past the end).
    motor.KonumaGit(-3000);
    EXPECT_TRUE(Bekle([&] { return motor.KonumMs() < 1000; }, 3000)) << motor.KonumMs();
    // Time for a wrongly reported end to show up, had the negative target been taken as past the
    // end.
    Isle(300);
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odOynuyor);
    EXPECT_LT(motor.KonumMs(), 1500);
    // Past the end is the framework's: the medium ends.
    motor.KonumaGit(60000);
    EXPECT_TRUE(Bekle([&] { return motor.OlayIsle(); }, 3000));
    EXPECT_EQ(motor.Durum(), odDurdu);
}

TEST(DsMotor, OynarkenHataBildirilir)
{
    TDirectShowMotor motor;
    TAlici alici;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 200, nullptr, &alici, 3000));
    Isle(100);
    // Empties what opening and playing left pending, so that the next true can only come from the
    // error posted below.
    while (motor.OlayIsle()) {
    }
    // An element of the pipeline fails as a streaming thread would report it.
    GstElement* grafik = TDsMotorDenetimi::Grafik(motor);
    // The message keeps its own copy of the error, so the original is freed here; posting hands
    // the message itself over to GStreamer.
    const auto hataGonder = [grafik](GQuark AAlan, gint AKod) {
        GError* hata = g_error_new_literal(AAlan, AKod, "deneme hatasi");
        gst_element_post_message(grafik,
                                 gst_message_new_error(GST_OBJECT(grafik), hata, "ayrinti"));
        g_error_free(hata);
    };
    const int once = alici.Sayi;
    hataGonder(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE);
    EXPECT_TRUE(Bekle([&] { return alici.Sayi > once; }, 2000));
    EXPECT_TRUE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_EQ(motor.SonHata(), QStringLiteral("oynatma hatasi (hr=0x80004005)"));
    // An error is reported once; the state outlasts the report.
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odHata);

    // Several at once: one true, and the last decides.
    hataGonder(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND);
    // Error first, then end of stream: the state follows the later message, while the text of the
    // error remains. The reverse order below ends in odHata.
    gst_element_post_message(grafik, gst_message_new_eos(GST_OBJECT(grafik)));
    EXPECT_TRUE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odDurdu);
    EXPECT_EQ(motor.SonHata(), QStringLiteral("oynatma hatasi (hr=0x80070002)"));
    gst_element_post_message(grafik, gst_message_new_eos(GST_OBJECT(grafik)));
    hataGonder(GST_STREAM_ERROR, GST_STREAM_ERROR_CODEC_NOT_FOUND);
    EXPECT_TRUE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_EQ(motor.SonHata(), QStringLiteral("oynatma hatasi (hr=0x80040265)"));

    // Durdur leaves odHata while the medium is open.
    motor.Durdur();
    EXPECT_EQ(motor.Durum(), odDurdu);
    motor.Kapat();
    EXPECT_EQ(motor.Durum(), odKapali);
}

TEST(DsMotor, IkinciAcIlkGrafigiBirakir)
{
    TDirectShowMotor motor;
    TAlici alici;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av.mp4"), 200, nullptr, &alici, 3000));
    GstElement* ilk = TDsMotorDenetimi::Grafik(motor);
    bool birakildi = false;
    // A weak reference does not keep the pipeline alive; its callback sets the flag when the
    // object is disposed of.
    g_object_weak_ref(
        G_OBJECT(ilk), [](gpointer AVeri, GObject*) { *static_cast<bool*>(AVeri) = true; },
        &birakildi);

    ASSERT_TRUE(motor.Ac(Medya("stereo.wav"), nullptr, &alici));
    // Checked right after Ac returns: by then nothing may still hold the first pipeline.
    EXPECT_TRUE(birakildi);
    EXPECT_NE(TDsMotorDenetimi::Grafik(motor), nullptr);
    EXPECT_EQ(motor.Durum(), odDurdu);
    EXPECT_EQ(motor.KonumMs(), 0);
    EXPECT_TRUE(motor.Bilgi().contains(QStringLiteral("WAV audio demuxer")));
    EXPECT_FALSE(motor.Bilgi().contains(QStringLiteral("QuickTime demuxer")));
    // The end of the first medium is never reported for the second one.
    Isle(2300);
    // The 2300 ms waited exceed the whole length of the first medium, so its end would have shown
    // by now.
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_EQ(motor.Durum(), odDurdu);
}

TEST(DsMotor, KapattiktanSonraBildirimGelmez)
{
    TDirectShowMotor motor;
    TAlici alici;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av.mp4"), 200, nullptr, &alici, 3000));
    motor.Kapat();
    EXPECT_EQ(motor.Durum(), odKapali);
    EXPECT_FALSE(motor.VideoVar());
    EXPECT_EQ(motor.Bilgi(), QString());
    EXPECT_EQ(motor.KonumMs(), 0);
    Isle(100); // what was queued before Kapat may still arrive
    const int sayi = alici.Sayi;
    // Longer than the rest of the 2000 ms medium, so an engine still playing would post its end
    // within this time.
    Isle(2200);
    EXPECT_EQ(alici.Sayi.load(), sayi);
    EXPECT_FALSE(motor.OlayIsle());
}

TEST(DsMotor, AliciYokOlursaMotorSurer)
{
    TDirectShowMotor motor;
    // Held by pointer so that it can be destroyed in the middle of playback, while the engine
    // still has it as its receiver.
    auto alici = std::make_unique<TAlici>();
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av.mp4"), 100, nullptr, alici.get(), 3000));
    alici.reset();
    // The end of the medium is still queued for OlayIsle, with nobody to post to.
    EXPECT_TRUE(Bekle([&] { return motor.OlayIsle(); }, 5000));
    EXPECT_EQ(motor.Durum(), odDurdu);
}

TEST(DsMotor, YanitVermeyenAkisSinirliSuredeVazgecilir)
{
    // Accepts connections (the kernel completes them) and never answers a byte.
    QTcpServer sunucu;
    ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost));
    const QString adres = QStringLiteral("http://127.0.0.1:%1/yayin.mp4").arg(sunucu.serverPort());
    TDirectShowMotor motor;
    QElapsedTimer sure;
    sure.start();
    EXPECT_FALSE(motor.Ac(adres, nullptr, nullptr));
    EXPECT_LT(sure.elapsed(), Olcekli(9000));
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_EQ(motor.SonHata(), AcilmiyorOnEki + "800705B4)");
    EXPECT_EQ(TDsMotorDenetimi::Grafik(motor), nullptr);
}

// A live stream whose server is not there: the open fails instead of reporting a medium.
TEST(DsMotor, KapaliPortaCanliAkisAcilmaz)
{
    quint16 port = 0;
    {
        QTcpServer sunucu;
        ASSERT_TRUE(sunucu.listen(QHostAddress::LocalHost));
        port = sunucu.serverPort();
    }
    TDirectShowMotor motor;
    QElapsedTimer sure;
    sure.start();
    EXPECT_FALSE(motor.Ac(QStringLiteral("rtsp://127.0.0.1:%1/yayin").arg(port), nullptr, nullptr));
    EXPECT_LT(sure.elapsed(), Olcekli(9000));
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_EQ(motor.SonHata(), AcilmiyorOnEki + "80004005)");
    EXPECT_EQ(TDsMotorDenetimi::Grafik(motor), nullptr);
}

// A file that exists but may not be read gives the access-denied code.
TEST_F(DsUretilmis, OkunamayanDosyaErisimReddi)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file: this case needs an unprivileged user";
    // A folder of the running user's own: the build tree may belong to another.
    QTemporaryDir gecici;
    ASSERT_TRUE(gecici.isValid());
    const QString yol = gecici.path() + QStringLiteral("/okunamaz.wav");
    ASSERT_TRUE(QFile::copy(Medya("stereo.wav"), yol));
    // An empty set removes all permission bits, so the file is found but opening it is refused.
    ASSERT_TRUE(QFile::setPermissions(yol, QFileDevice::Permissions()));
    TDirectShowMotor motor;
    EXPECT_FALSE(motor.Ac(yol, nullptr, nullptr));
    EXPECT_EQ(motor.SonHata(), AcilmiyorOnEki + "80070005)");
    QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {

// What an opener thread hands back to the window thread.
struct TAcmaSonucu {
    bool Bitti = false;
    bool Acildi = false;
    QString Hata;
};

} // namespace

// Opened on a thread of its own (the video widget's native window made first, as the caller
// does), then played to its end from this thread, which gets the notifications.
// The engine contract (motor_sozlesmesi.h) over the system-framework engine, silent.
struct TDsSozlesme {
    static std::vector<TMotorSecenegi> Secenekler()
    {
        return {{"sessiz", []() -> std::shared_ptr<IZelvaroMotor> {
                     auto motor = std::make_shared<TDirectShowMotor>();
                     motor->SesAyarla(0);
                     return motor;
                 }}};
    }
    static constexpr bool OynamadanBildirmez = false;
    static bool AcmaHatasi(const QString& AHata) { return AHata.startsWith(AcilmiyorOnEki); }
};

// An open waiting in the preroll on a server that never answers (held for 20 s) is called off
// from another thread: it ends within a second, failed, nothing open; a file opens afterwards.
TEST(DsMotor, IptalEdilenAcmaBeklemedenBiter)
{
    TAgSunucu sunucu = TAgSunucu::Sessiz(20000);
    ASSERT_TRUE(sunucu.Hazir());
    TAlici alici;
    TDirectShowMotor motor;
    std::atomic<bool> iptal{false};
    std::atomic<bool> bitti{false};
    bool acildi = true;
    std::thread acici([&] {
        acildi = motor.KesilebilirAc(QString::fromStdString(sunucu.Adres("a.mp3")), nullptr, &alici,
                                     iptal);
        bitti = true;
    });
    ASSERT_TRUE(Bekle([&] { return sunucu.BaglantiSayisi() >= 1; }, 10000));
    Isle(300);
    EXPECT_FALSE(bitti) << "the open did not wait on the server";
    QElapsedTimer sure;
    sure.start();
    iptal = true;
    const bool bittiMi = Bekle([&] { return bitti.load(); }, 15000);
    const qint64 ms = sure.elapsed();
    acici.join();
    ASSERT_TRUE(bittiMi);
    EXPECT_LT(ms, 1000) << "the call-off did not reach the preroll";
    EXPECT_FALSE(acildi);
    EXPECT_EQ(motor.Durum(), odHata);
    EXPECT_TRUE(motor.SonHata().startsWith(AcilmiyorOnEki)) << motor.SonHata().toStdString();
    const std::atomic<bool> yeni{false};
    ASSERT_TRUE(motor.KesilebilirAc(Medya("stereo.wav"), nullptr, &alici, yeni))
        << motor.SonHata().toStdString();
    motor.Kapat();
}

INSTANTIATE_TYPED_TEST_SUITE_P(DsMotor, MotorSozlesmesi, ::testing::Types<TDsSozlesme>);

// A FIFO with no writer, a device, a link to the FIFO and the FIFO as a file URI are refused
// at once with the reason; nothing is left open and the next medium opens.
TEST(DsMotor, NormalOlmayanDosyaHemenReddedilir)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString fifo = klasor.filePath(QStringLiteral("boru.mp3"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString bag = klasor.filePath(QStringLiteral("bag.wav"));
    ASSERT_TRUE(QFile::link(fifo, bag));
    const QString uri = QStringLiteral("file://") + fifo;
    TDirectShowMotor motor;
    for (const QString& yol : {fifo, QStringLiteral("/dev/zero"), bag, uri}) {
        SCOPED_TRACE(yol.toStdString());
        QElapsedTimer sure;
        sure.start();
        EXPECT_FALSE(motor.Ac(yol, nullptr, nullptr));
        EXPECT_LT(sure.elapsed(), Olcekli(1000)) << "refused at once";
        EXPECT_EQ(motor.Durum(), odHata);
        EXPECT_EQ(motor.SonHata(),
                  AcilmiyorOnEki + "80004005) - normal bir dosya degil (FIFO, aygit ya da soket)");
        EXPECT_EQ(TDsMotorDenetimi::Grafik(motor), nullptr);
    }
    EXPECT_TRUE(motor.Ac(Medya("stereo.wav"), nullptr, nullptr)) << motor.SonHata().toStdString();
    EXPECT_EQ(motor.Durum(), odDurdu);
}

// GStreamer starts with the first open, not with the program or the engine: what the window
// does at start-up and with an engine that has opened nothing leaves it unstarted. In a child
// process of its own, where no other test has opened anything.
TEST(DsMotorCocuk, DISABLED_GStreamerIlkAcaKadarBaslamaz)
{
    ASSERT_FALSE(gst_is_initialized());
    TDirectShowMotor::SistemiBaslat();
    TDirectShowMotor motor;
    motor.SesAyarla(40);
    EXPECT_EQ(motor.Ad(), QStringLiteral("DirectShow (sistem)"));
    EXPECT_EQ(motor.Durum(), odKapali);
    EXPECT_EQ(motor.SureMs(), 0);
    EXPECT_EQ(motor.KonumMs(), 0);
    EXPECT_FALSE(motor.OlayIsle());
    EXPECT_TRUE(motor.Bilgi().isEmpty());
    motor.Oynat();
    motor.Kapat();
    EXPECT_FALSE(motor.Ac(QStringLiteral("/dev/zero"), nullptr, nullptr));
    EXPECT_FALSE(gst_is_initialized());
    ASSERT_TRUE(motor.Ac(Medya("stereo.wav"), nullptr, nullptr)) << motor.SonHata().toStdString();
    EXPECT_TRUE(gst_is_initialized());
    EXPECT_NEAR(TDsMotorDenetimi::Kazanc(motor), DsSesKazanci(DsSesDegeri(40)), 1e-6);
}

TEST(DsMotor, GStreamerIlkAcaKadarBaslamaz)
{
    QProcess cocuk;
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    cocuk.start(
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=DsMotorCocuk.DISABLED_GStreamerIlkAcaKadarBaslamaz")});
    ASSERT_TRUE(cocuk.waitForFinished(60000));
    const QString cikti = QString::fromLocal8Bit(cocuk.readAll());
    EXPECT_EQ(cocuk.exitCode(), 0) << cikti.toStdString();
    EXPECT_TRUE(cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cikti.toStdString();
}

namespace {

// The rgvolume element in AMotor's pipeline; null when there is none.
GstElement* KazancOgesi(TDirectShowMotor& AMotor)
{
    GstElement* grafik = TDsMotorDenetimi::Grafik(AMotor);
    if (!grafik)
        return nullptr;
    GstElement* bulunan = nullptr;
    GstIterator* yineleyici = gst_bin_iterate_recurse(GST_BIN(grafik));
    GValue deger = G_VALUE_INIT;
    while (!bulunan && gst_iterator_next(yineleyici, &deger) == GST_ITERATOR_OK) {
        auto* oge = GST_ELEMENT(g_value_get_object(&deger));
        GstElementFactory* fabrika = gst_element_get_factory(oge);
        if (fabrika && std::strcmp(GST_OBJECT_NAME(fabrika), "rgvolume") == 0)
            bulunan = oge;
        g_value_reset(&deger);
    }
    g_value_unset(&deger);
    gst_iterator_free(yineleyici);
    return bulunan;
}

double Ozellik(GstElement* AOge, const char* AAd)
{
    double deger = -1000;
    g_object_get(AOge, AAd, &deger, nullptr);
    return deger;
}

} // namespace

// The gain goes to the sound sink's own rgvolume, with the peak applied: set before the open
// (kept for it) and while open; the element applies it to the playing stream.
TEST(DsMotor, KazancRgvolumeOgesineGider)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    motor.KazancAyarla(6.0206, 0.8); // min(2, 1.25) = 1.25: 1.938 dB
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("stereo.wav"), 200));
    GstElement* kazanc = KazancOgesi(motor);
    ASSERT_NE(kazanc, nullptr) << motor.Bilgi().toStdString();
    EXPECT_NEAR(Ozellik(kazanc, "fallback-gain"), 1.9382, 0.001);
    EXPECT_NEAR(Ozellik(kazanc, "result-gain"), 1.9382, 0.001);
    EXPECT_NEAR(Ozellik(kazanc, "pre-amp"), 0.0, 1e-9);
    // Without a known peak a gain above 0 dB is held at full scale: 0 dB.
    motor.KazancAyarla(6.0206, 0.0);
    EXPECT_NEAR(Ozellik(kazanc, "fallback-gain"), 0.0, 0.001);
    motor.KazancAyarla(-6.0206, 1.0);
    EXPECT_NEAR(Ozellik(kazanc, "fallback-gain"), -6.0206, 0.001);
    EXPECT_TRUE(
        Bekle([&] { return std::abs(Ozellik(kazanc, "result-gain") + 6.0206) < 0.001; }, 2000))
        << Ozellik(kazanc, "result-gain");
    motor.Kapat();
}

namespace {

// The element made by factory AFabrika in AMotor's pipeline; null when there is none.
GstElement* FabrikaOgesi(TDirectShowMotor& AMotor, const char* AFabrika, const char* AAd = nullptr)
{
    GstElement* grafik = TDsMotorDenetimi::Grafik(AMotor);
    if (!grafik)
        return nullptr;
    GstElement* bulunan = nullptr;
    GstIterator* yineleyici = gst_bin_iterate_recurse(GST_BIN(grafik));
    GValue deger = G_VALUE_INIT;
    while (!bulunan && gst_iterator_next(yineleyici, &deger) == GST_ITERATOR_OK) {
        auto* oge = GST_ELEMENT(g_value_get_object(&deger));
        GstElementFactory* fabrika = gst_element_get_factory(oge);
        if (fabrika && std::strcmp(GST_OBJECT_NAME(fabrika), AFabrika) == 0 &&
            (!AAd || std::strcmp(GST_OBJECT_NAME(oge), AAd) == 0))
            bulunan = oge;
        g_value_reset(&deger);
    }
    g_value_unset(&deger);
    gst_iterator_free(yineleyici);
    return bulunan;
}

} // namespace

// The equaliser: equalizer-10bands and the pre-amp's audioamplify in the sound sink, with the gains
// set before the open (kept for it) and while open; off, every band at 0 and the amplification 1.
// Gains out of range are refused.
TEST(DsMotor, EsitleyiciOgesiKazanclariTasir)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    TEsitleyiciAyari a;
    a.Acik = true;
    a.OnKazanc = -6.0;
    a.Bantlar = {6, 0, 0, 0, 0, -4.5, 0, 0, 0, 12};
    EXPECT_TRUE(motor.EsitleyiciAyarla(a));
    TEsitleyiciAyari kotu = a;
    kotu.Bantlar[3] = 12.5;
    EXPECT_FALSE(motor.EsitleyiciAyarla(kotu));
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("stereo.wav"), 200));
    GstElement* esit = FabrikaOgesi(motor, "equalizer-10bands");
    GstElement* on = FabrikaOgesi(motor, "audioamplify", "on_kazanc");
    ASSERT_NE(esit, nullptr) << motor.Bilgi().toStdString();
    ASSERT_NE(on, nullptr);
    EXPECT_NE(motor.Bilgi().indexOf(QStringLiteral("10 Band Equalizer")), -1)
        << motor.Bilgi().toStdString();
    const auto yukseltme = [&] {
        gfloat deger = -1000;
        g_object_get(on, "amplification", &deger, nullptr);
        return static_cast<double>(deger);
    };
    const auto bant = [&](int AI) {
        return Ozellik(esit, QStringLiteral("band%1").arg(AI).toLatin1().constData());
    };
    const double beklenen[] = {6, 0, 0, 0, 0, -4.5, 0, 0, 0, 12};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(bant(i), beklenen[i], 1e-9) << "band" << i;
    EXPECT_NEAR(yukseltme(), 0.501187, 1e-5);
    // Its band centres are the equaliser's (31 Hz .. 16 kHz, not the element's own 29 Hz ..
    // 15 kHz), an octave wide.
    for (const auto& [sira, merkez] :
         {std::pair{0u, 31.0}, std::pair{5u, 1000.0}, std::pair{9u, 16000.0}}) {
        GObject* b = gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(esit), sira);
        ASSERT_NE(b, nullptr);
        double f = 0, genislik = 0;
        g_object_get(b, "freq", &f, "bandwidth", &genislik, nullptr);
        g_object_unref(b);
        EXPECT_EQ(f, merkez) << "band" << sira;
        EXPECT_NEAR(genislik, merkez * (M_SQRT2 - M_SQRT1_2), 1e-6) << "band" << sira;
    }
    // Off while open, then on again with other gains.
    a.Acik = false;
    EXPECT_TRUE(motor.EsitleyiciAyarla(a));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bant(i), 0.0) << "band" << i;
    EXPECT_EQ(yukseltme(), 1.0);
    a.Acik = true;
    a.Bantlar[5] = 3.0;
    a.OnKazanc = 2.5;
    EXPECT_TRUE(motor.EsitleyiciAyarla(a));
    EXPECT_NEAR(bant(5), 3.0, 1e-9);
    EXPECT_NEAR(yukseltme(), 1.333521, 1e-5);
    motor.Kapat();
    // Off as a medium opens: neither element is in its sound path.
    a.Acik = false;
    EXPECT_TRUE(motor.EsitleyiciAyarla(a));
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("stereo.wav"), 200));
    EXPECT_EQ(FabrikaOgesi(motor, "equalizer-10bands"), nullptr);
    EXPECT_EQ(FabrikaOgesi(motor, "audioamplify", "on_kazanc"), nullptr);
    motor.Kapat();
}

namespace {

// The energy of the sound through a pad (F32LE, F64LE or S16LE), after the first ASkip samples.
struct TPadOlcumu {
    std::mutex Kilit;
    double Kare = 0;
    std::int64_t Ornek = 0;
    std::int64_t Atla = 9600;
};

GstPadProbeReturn PadOlc(GstPad* APad, GstPadProbeInfo* ABilgi, gpointer AVeri)
{
    auto* o = static_cast<TPadOlcumu*>(AVeri);
    GstBuffer* tampon = GST_PAD_PROBE_INFO_BUFFER(ABilgi);
    GstCaps* caps = gst_pad_get_current_caps(APad);
    if (!tampon || !caps)
        return GST_PAD_PROBE_OK;
    const gchar* bicim = gst_structure_get_string(gst_caps_get_structure(caps, 0), "format");
    const std::string b = bicim ? bicim : "";
    gst_caps_unref(caps);
    GstMapInfo harita;
    if (!gst_buffer_map(tampon, &harita, GST_MAP_READ))
        return GST_PAD_PROBE_OK;
    std::lock_guard kilit(o->Kilit);
    const auto ekle = [&](double AX) {
        if (o->Atla > 0) {
            --o->Atla;
            return;
        }
        o->Kare += AX * AX;
        ++o->Ornek;
    };
    if (b == "F32LE")
        for (size_t i = 0; i + 4 <= harita.size; i += 4) {
            float x;
            std::memcpy(&x, harita.data + i, 4);
            ekle(x);
        }
    else if (b == "F64LE")
        for (size_t i = 0; i + 8 <= harita.size; i += 8) {
            double x;
            std::memcpy(&x, harita.data + i, 8);
            ekle(x);
        }
    else if (b == "S16LE")
        for (size_t i = 0; i + 2 <= harita.size; i += 2) {
            std::int16_t x;
            std::memcpy(&x, harita.data + i, 2);
            ekle(x / 32768.0);
        }
    gst_buffer_unmap(tampon, &harita);
    return GST_PAD_PROBE_OK;
}

} // namespace

// Measured in the playing pipeline, between the sound entering the pre-amp and leaving the
// equaliser: a band's gain on a tone at its centre is the setting, a band far off barely moves
// it, the pre-amp adds its own.
TEST_F(DsUretilmis, EsitleyiciTondaOlculur)
{
    struct {
        const char* Ad;
        double OnKazanc;
        int Bant; // 1..10, 0 none
        double Db;
        double Beklenen;
        double Tolerans;
    } const durumlar[] = {
        {"bant6_arti6", 0, 6, 6.0, 6.0, 0.5},
        {"bant6_eksi9", 0, 6, -9.0, -9.0, 0.5},
        {"bant1_arti12", 0, 1, 12.0, 0.0, 0.25},
        {"on_kazanc_arti6", 6.0, 0, 0, 6.0, 0.5},
        {"on_kazanc_eksi3_bant6_arti6", -3.0, 6, 6.0, 3.0, 0.5},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TDirectShowMotor motor;
        motor.SesAyarla(100);
        TEsitleyiciAyari a;
        a.Acik = true;
        a.OnKazanc = d.OnKazanc;
        if (d.Bant > 0)
            a.Bantlar[static_cast<size_t>(d.Bant - 1)] = d.Db;
        ASSERT_TRUE(motor.EsitleyiciAyarla(a));
        ASSERT_TRUE(motor.Ac(Klasor() + QStringLiteral("/ton_1k.wav"), nullptr, nullptr))
            << motor.SonHata().toStdString();
        GstElement* on = FabrikaOgesi(motor, "audioamplify", "on_kazanc");
        GstElement* esit = FabrikaOgesi(motor, "equalizer-10bands");
        ASSERT_NE(on, nullptr);
        ASSERT_NE(esit, nullptr);
        TPadOlcumu giris, cikis;
        GstPad* g = gst_element_get_static_pad(on, "sink");
        GstPad* c = gst_element_get_static_pad(esit, "src");
        gst_pad_add_probe(g, GST_PAD_PROBE_TYPE_BUFFER, PadOlc, &giris, nullptr);
        gst_pad_add_probe(c, GST_PAD_PROBE_TYPE_BUFFER, PadOlc, &cikis, nullptr);
        motor.Oynat();
        const auto yeterli = [&] {
            std::scoped_lock kilit(giris.Kilit, cikis.Kilit);
            return giris.Ornek >= 48000 && cikis.Ornek >= 48000;
        };
        EXPECT_TRUE(Bekle(yeterli, 15000));
        motor.Kapat();
        gst_object_unref(g);
        gst_object_unref(c);
        std::scoped_lock kilit(giris.Kilit, cikis.Kilit);
        ASSERT_GT(giris.Ornek, 0);
        ASSERT_GT(cikis.Ornek, 0);
        const double db = 10 * std::log10((cikis.Kare / static_cast<double>(cikis.Ornek)) /
                                          (giris.Kare / static_cast<double>(giris.Ornek)));
        std::printf("%s: 1 kHz tone %+.2f dB (expected %+.1f)\n", d.Ad, db, d.Beklenen);
        EXPECT_NEAR(db, d.Beklenen, d.Tolerans);
    }
}

namespace {

// The video area of the window test: painted black by itself.
class TSiyahAlan : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

// What the X server says about windows and the screen, on a connection of the test's own
// (no helper program: a fork from this threaded process is not safe).
struct TXSunucu {
    Display* Baglanti = XOpenDisplay(nullptr);
    ~TXSunucu()
    {
        if (Baglanti)
            XCloseDisplay(Baglanti);
    }
    std::vector<WId> Cocuklar(WId ANo) const
    {
        Window kok = 0, ebeveyn = 0;
        Window* cocuklar = nullptr;
        unsigned adet = 0;
        std::vector<WId> sonuc;
        if (XQueryTree(Baglanti, static_cast<Window>(ANo), &kok, &ebeveyn, &cocuklar, &adet)) {
            for (unsigned i = 0; i < adet; ++i)
                sonuc.push_back(static_cast<WId>(cocuklar[i]));
            XFree(cocuklar);
        }
        return sonuc;
    }
    XWindowAttributes Ozellik(WId ANo) const
    {
        XWindowAttributes ozellik{};
        XGetWindowAttributes(Baglanti, static_cast<Window>(ANo), &ozellik);
        return ozellik;
    }
    // Coloured pixels (testsrc2's bars) of the screen inside AIc, and within 40 pixels around it.
    std::pair<qint64, qint64> RenkliPikseller(const QRect& AIc, qint64& AIcToplam) const
    {
        const QRect cevre = AIc.adjusted(-40, -40, 40, 40);
        XImage* resim = XGetImage(Baglanti, DefaultRootWindow(Baglanti), cevre.x(), cevre.y(),
                                  static_cast<unsigned>(cevre.width()),
                                  static_cast<unsigned>(cevre.height()), AllPlanes, ZPixmap);
        if (!resim)
            return {-1, -1};
        qint64 icerde = 0, disarda = 0;
        AIcToplam = 0;
        for (int y = 0; y < cevre.height(); ++y)
            for (int x = 0; x < cevre.width(); ++x) {
                const unsigned long p = XGetPixel(resim, x, y);
                const QColor renk(static_cast<int>((p >> 16) & 0xff),
                                  static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff));
                const bool ic = AIc.contains(cevre.x() + x, cevre.y() + y);
                AIcToplam += ic;
                if (renk.hsvSaturation() > 100 && renk.value() > 60)
                    (ic ? icerde : disarda)++;
            }
        XDestroyImage(resim);
        return {icerde, disarda};
    }
};

} // namespace

// Opened on a thread of its own in a real window (Qt's xcb platform on an X server the runner
// below starts): the picture window is a plain X11 child of the video area's native window,
// hidden until Oynat, placed by VideoYerlestir, redrawn while paused when uncovered, and gone
// with Kapat; the video area going away first stops the pipeline.
TEST(DsMotorCocuk, DISABLED_AyriIpteAcilinceXPenceresindeGosterir)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget ust;
    ust.setGeometry(40, 30, 800, 600);
    auto* alan = new TSiyahAlan(&ust);
    alan->setGeometry(120, 90, 480, 360);
    ust.show();
    ASSERT_TRUE(Bekle([&] { return ust.windowHandle() && ust.windowHandle()->isExposed(); }, 5000));
    const WId alanNo = alan->winId();
    Isle(200);
    TXSunucu x;
    ASSERT_NE(x.Baglanti, nullptr);
    auto motor = std::make_shared<TDirectShowMotor>();
    motor->SesAyarla(0);
    TAcmaSonucu sonuc;
    std::thread acici([motor, alan, &ust, &sonuc] {
        const bool acildi = motor->Ac(Medya("av_10s.mp4"), alan, &ust);
        const QString hata = motor->SonHata();
        QMetaObject::invokeMethod(
            qApp,
            [&sonuc, acildi, hata] {
                sonuc.Acildi = acildi;
                sonuc.Hata = hata;
                sonuc.Bitti = true;
            },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(Bekle([&] { return sonuc.Bitti; }, 10000));
    acici.join();
    ASSERT_TRUE(sonuc.Acildi) << sonuc.Hata.toStdString();
    EXPECT_TRUE(motor->VideoVar());
    EXPECT_TRUE(alan->findChildren<QWidget*>().isEmpty()) << "no widget made off its thread";
    const std::vector<WId> cocuklar = x.Cocuklar(alanNo);
    ASSERT_EQ(cocuklar.size(), 1u);
    const WId resimNo = cocuklar.front();
    EXPECT_EQ(x.Ozellik(resimNo).map_state, IsUnmapped);

    motor->Oynat();
    EXPECT_EQ(motor->Durum(), odOynuyor);
    EXPECT_EQ(x.Ozellik(resimNo).map_state, IsViewable);
    ASSERT_TRUE(Bekle([&] { return motor->KonumMs() >= 700; }, 5000));
    const QRect alanEkranda(alan->mapToGlobal(QPoint(0, 0)), alan->size());
    qint64 toplam = 0;
    auto [icerde, disarda] = x.RenkliPikseller(alanEkranda, toplam);
    EXPECT_GT(icerde, toplam / 3) << "the picture fills the area";
    EXPECT_EQ(disarda, 0);

    motor->VideoYerlestir(TRect{10, 20, 110, 95});
    const XWindowAttributes yer = x.Ozellik(resimNo);
    EXPECT_EQ(QRect(yer.x, yer.y, yer.width, yer.height), QRect(10, 20, 100, 75));
    motor->VideoYerlestir(TRect{0, 0, 480, 360});

    // Paused, covered by another window and uncovered: the sink draws the picture again.
    motor->Duraklat();
    Isle(300);
    QWidget ortu;
    ortu.setAutoFillBackground(true);
    QPalette renkler = ortu.palette();
    renkler.setColor(QPalette::Window, Qt::white);
    ortu.setPalette(renkler);
    ortu.setGeometry(alanEkranda);
    ortu.show();
    ASSERT_TRUE(
        Bekle([&] { return ortu.windowHandle() && ortu.windowHandle()->isExposed(); }, 5000));
    Isle(300);
    ortu.hide();
    // The sink draws again when the expose reaches it: waited for, not slept on.
    Bekle(
        [&] {
            std::tie(icerde, disarda) = x.RenkliPikseller(alanEkranda, toplam);
            return icerde > toplam / 3;
        },
        static_cast<int>(Olcekli(3000)));
    EXPECT_GT(icerde, toplam / 3) << "the paused picture was not redrawn";

    motor->Kapat();
    EXPECT_TRUE(x.Cocuklar(alanNo).empty()) << "the picture window went with Kapat";

    // Again, and this time the video area goes before Kapat: nothing draws into it any more.
    ASSERT_TRUE(motor->Ac(Medya("av_10s.mp4"), alan, &ust));
    motor->Oynat();
    ASSERT_TRUE(Bekle([&] { return motor->KonumMs() >= 300; }, 5000));
    delete alan;
    Isle(300);
    motor->VideoYerlestir(TRect{0, 0, 100, 100});
    motor->Oynat();
    Isle(200);
    motor->Kapat();
    EXPECT_EQ(motor->Durum(), odKapali);
}

namespace {

// Starts Xvfb on a free display; its number, or an empty string when it does not come up
// within ten seconds. AXvfb gets its process id.
std::string XvfbBaslat(pid_t& AXvfb)
{
    int boru[2];
    if (pipe(boru) != 0)
        return {};
    AXvfb = fork();
    if (AXvfb == 0) {
        close(boru[0]);
        const std::string fd = std::to_string(boru[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-br", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(boru[1]);
    if (AXvfb < 0) {
        close(boru[0]);
        return {};
    }
    std::string numara;
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < Olcekli(10000) && numara.find('\n') == std::string::npos) {
        pollfd bekleme{boru[0], POLLIN, 0};
        if (poll(&bekleme, 1, 200) > 0) {
            char tampon[16];
            const ssize_t n = read(boru[0], tampon, sizeof tampon);
            if (n <= 0)
                break;
            numara.append(tampon, static_cast<size_t>(n));
        }
    }
    close(boru[0]);
    if (numara.find('\n') == std::string::npos)
        return {};
    numara.pop_back();
    return numara;
}

void XvfbDurdur(pid_t AXvfb)
{
    if (AXvfb <= 0)
        return;
    kill(AXvfb, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(AXvfb, nullptr, WNOHANG) == AXvfb)
            return;
        usleep(50000);
    }
    kill(AXvfb, SIGKILL);
    waitpid(AXvfb, nullptr, 0);
}

} // namespace

// Runs the disabled child test ATest of this program in a process of its own on an X server
// of its own, and expects it to pass.
void XteCocukCalistir(const char* ATest)
{
    pid_t xvfb = -1;
    const std::string ekran = XvfbBaslat(xvfb);
    if (ekran.empty()) {
        XvfbDurdur(xvfb);
        FAIL() << "Xvfb could not be started";
    }
    QProcess cocuk;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromStdString(ekran));
    ortam.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No session bus for Qt's xcb platform to talk to.
    ortam.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    cocuk.setProcessEnvironment(ortam);
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    cocuk.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DsMotorCocuk.DISABLED_") + QLatin1String(ATest)});
    const bool bitti = cocuk.waitForFinished(120000);
    const QString cikti = QString::fromLocal8Bit(cocuk.readAll());
    XvfbDurdur(xvfb);
    ASSERT_TRUE(bitti) << cikti.toStdString();
    EXPECT_EQ(cocuk.exitCode(), 0) << cikti.toStdString();
    EXPECT_TRUE(cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cikti.toStdString();
}

TEST(DsMotor, AyriIpteAcilinceXPenceresindeGosterir)
{
    XteCocukCalistir("AyriIpteAcilinceXPenceresindeGosterir");
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests))
        GUretildi = UretilenMedya();
    // GStreamer is not started here: the engine starts it at its first Ac.
    QApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}

// ---- films through playbin ----

TEST(DsFilm, IzlerBolumlerVeSecimler)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(motor.Ac(Medya("film/film.mkv"), nullptr, nullptr))
        << motor.SonHata().toStdString();
    const std::vector<TIz> izler = motor.Izler();
    std::vector<TIz> sesler, altyazilar;
    for (const TIz& i : izler)
        (i.Tur == itSes ? sesler : altyazilar).push_back(i);
    ASSERT_EQ(sesler.size(), 2u);
    ASSERT_EQ(altyazilar.size(), 1u);
    EXPECT_EQ(sesler[0].Dil, QStringLiteral("tur"));
    EXPECT_EQ(sesler[1].Dil, QStringLiteral("eng"));
    EXPECT_EQ(sesler[1].Baslik, QStringLiteral("Yorum"));
    EXPECT_EQ(altyazilar[0].Dil, QStringLiteral("tur"));
    EXPECT_FALSE(altyazilar[0].DisDosya);
    EXPECT_EQ(motor.SeciliIz(itSes), 0);
    EXPECT_TRUE(motor.IzSec(itSes, 1));
    EXPECT_EQ(motor.SeciliIz(itSes), 1);
    EXPECT_FALSE(motor.IzSec(itSes, 2));
    EXPECT_TRUE(motor.IzSec(itAltyazi, 0));
    EXPECT_EQ(motor.SeciliIz(itAltyazi), 0);
    EXPECT_TRUE(motor.IzSec(itAltyazi, -1));
    EXPECT_EQ(motor.SeciliIz(itAltyazi), -1);

    const std::vector<TBolum> bolumler = motor.Bolumler();
    ASSERT_EQ(bolumler.size(), 3u);
    EXPECT_EQ(bolumler[0].BaslangicMs, 0);
    EXPECT_EQ(bolumler[1].BaslangicMs, 1500);
    EXPECT_EQ(bolumler[2].BaslangicMs, 3000);
    EXPECT_EQ(bolumler[0].Baslik, QStringLiteral("Giriş"));
    EXPECT_EQ(bolumler[2].Baslik, QStringLiteral("Son"));

    EXPECT_FALSE(motor.AltyaziDosyasiEkle(Medya("film/yok_boyle.srt")));
    motor.Kapat();
    EXPECT_TRUE(motor.Izler().empty());
    EXPECT_TRUE(motor.Bolumler().empty());
}

// The side-car beside "yan.mkv" is a subtitle track of its own.
TEST(DsFilm, YanindakiAltyaziIzOlur)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(motor.Ac(Medya("film/yan.mkv"), nullptr, nullptr)) << motor.SonHata().toStdString();
    const std::vector<TIz> izler = motor.Izler();
    ASSERT_FALSE(izler.empty());
    EXPECT_EQ(izler.back().Tur, itAltyazi);
    EXPECT_TRUE(izler.back().DisDosya);
}

// At 1.5 the position runs 1.5 times as fast as the wall clock.
TEST(DsFilm, HizKonumuHizlandirir)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(motor.HizAyarla(1.5));
    EXPECT_FALSE(motor.HizAyarla(3.0));
    ASSERT_TRUE(motor.Ac(Medya("film/siyah.mkv"), nullptr, nullptr))
        << motor.SonHata().toStdString();
    motor.Oynat();
    Isle(500);
    const std::int64_t a = motor.KonumMs();
    QElapsedTimer sure;
    sure.start();
    Isle(2000);
    const std::int64_t b = motor.KonumMs();
    const double oran = static_cast<double>(b - a) / static_cast<double>(sure.elapsed());
    EXPECT_NEAR(oran, 1.5, 0.1);
    motor.Kapat();
    EXPECT_TRUE(motor.HizAyarla(1.0));
}

// The sound delay is playbin's av-offset with its sign turned (playsink holds the pictures
// back by a positive av-offset, the sound by a negative one): kept for the medium opened
// next, changed while open, clamped, and never applied to sound without pictures.
TEST(DsFilm, SesGecikmesiAvOffsetOlur)
{
    const auto avOffsetMs = [](TDirectShowMotor& AMotor) {
        gint64 ns = -1;
        g_object_get(TDsMotorDenetimi::Grafik(AMotor), "av-offset", &ns, nullptr);
        return ns / GST_MSECOND;
    };
    TDirectShowMotor motor;
    motor.SesGecikmesiAyarla(300);
    ASSERT_TRUE(motor.Ac(Medya("film/flas.mkv"), nullptr, nullptr))
        << motor.SonHata().toStdString();
    EXPECT_EQ(avOffsetMs(motor), -300) << "the sound later: the pictures not held";
    motor.Oynat();
    motor.SesGecikmesiAyarla(-150);
    EXPECT_EQ(avOffsetMs(motor), 150);
    motor.SesGecikmesiAyarla(60000);
    EXPECT_EQ(avOffsetMs(motor), -IZelvaroMotor::SesGecikmesiSiniriMs);
    motor.Kapat();
    ASSERT_TRUE(motor.Ac(Medya("audio.mp3"), nullptr, nullptr)) << motor.SonHata().toStdString();
    EXPECT_EQ(avOffsetMs(motor), 0) << "sound alone is not delayed";
    motor.Kapat();
    motor.SesGecikmesiAyarla(0);
}

// Interlaced pictures go through playbin's own deinterlacer: its flag is on for automatic
// (the default) and on, off for off, kept for the medium opened next.
TEST(DsFilm, GecmeliBayragiAyarlanir)
{
    constexpr guint FlagGecmeli = 1u << 9;
    const auto bayrak = [&](TDirectShowMotor& AMotor) {
        guint b = 0;
        g_object_get(TDsMotorDenetimi::Grafik(AMotor), "flags", &b, nullptr);
        return (b & FlagGecmeli) != 0;
    };
    TDirectShowMotor motor;
    ASSERT_TRUE(motor.Ac(Medya("film/gecmeli.mkv"), nullptr, nullptr))
        << motor.SonHata().toStdString();
    EXPECT_TRUE(bayrak(motor)) << "automatic by default";
    motor.GecmeliAyarla(IZelvaroMotor::gkKapali);
    EXPECT_FALSE(bayrak(motor));
    motor.GecmeliAyarla(IZelvaroMotor::gkAcik);
    EXPECT_TRUE(bayrak(motor));
    motor.GecmeliAyarla(IZelvaroMotor::gkKapali);
    motor.Kapat();
    ASSERT_TRUE(motor.Ac(Medya("film/gecmeli.mkv"), nullptr, nullptr));
    EXPECT_FALSE(bayrak(motor)) << "kept for the next medium";
    motor.Kapat();
}

// The stream time in ms of the picture the sink drew last (playbin's "sample"); -1 for none.
std::int64_t SonKareMs(TDirectShowMotor& AMotor)
{
    GstSample* ornek = nullptr;
    g_object_get(TDsMotorDenetimi::Grafik(AMotor), "sample", &ornek, nullptr);
    if (!ornek)
        return -1;
    std::int64_t ms = -1;
    GstBuffer* tampon = gst_sample_get_buffer(ornek);
    const GstSegment* kesit = gst_sample_get_segment(ornek);
    if (tampon && kesit && GST_BUFFER_PTS_IS_VALID(tampon))
        ms = static_cast<std::int64_t>(
                 gst_segment_to_stream_time(kesit, GST_FORMAT_TIME, GST_BUFFER_PTS(tampon))) /
             static_cast<std::int64_t>(GST_MSECOND);
    gst_sample_unref(ornek);
    return ms;
}

// From a picture of a 25-per-second film (a key frame each second), each step shows the
// neighbouring picture and no other, paused; back over the key frame at 1 s too, and on from
// playing.
TEST(DsFilm, KareAdimiHerAdimBirKare)
{
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    EXPECT_FALSE(motor.KareAdimi(+1)) << "nothing open";
    ASSERT_TRUE(motor.Ac(Medya("av_10s.mp4"), nullptr, nullptr)) << motor.SonHata().toStdString();
    EXPECT_FALSE(motor.KareAdimi(-1)) << "at the first picture";
    motor.Oynat();
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() >= 400; }, 10000));
    ASSERT_TRUE(motor.KareAdimi(+1));
    EXPECT_EQ(motor.Durum(), odDuraklatti);
    ASSERT_TRUE(Bekle([&] { return SonKareMs(motor) >= 400; }, 10000));
    motor.KonumaGit(1080);
    ASSERT_TRUE(Bekle([&] { return SonKareMs(motor) == 1080; }, 10000));
    std::int64_t beklenen = 1080;
    const int adimlar[] = {+1, +1, -1, -1, -1, -1, -1, +1, +1};
    for (const int adim : adimlar) {
        const std::int64_t once = SonKareMs(motor);
        ASSERT_TRUE(motor.KareAdimi(adim));
        beklenen += adim * 40;
        // A seek back drops the last picture until the new one comes.
        ASSERT_TRUE(Bekle(
            [&] {
                const std::int64_t ms = SonKareMs(motor);
                return ms >= 0 && ms != once;
            },
            10000))
            << "step " << adim << " to " << beklenen;
        Isle(200); // no second picture follows
        EXPECT_EQ(SonKareMs(motor), beklenen) << "step " << adim;
        EXPECT_EQ(motor.Durum(), odDuraklatti);
        EXPECT_NEAR(static_cast<double>(motor.KonumMs()), static_cast<double>(beklenen), 40.0);
    }
    motor.Kapat();
    EXPECT_FALSE(motor.KareAdimi(+1)) << "nothing open";
}

// The light pixels (each channel above AEsik) of the lower quarter (the subtitle's place)
// and of the rest.
std::pair<int, int> DsBeyazlar(const QImage& AResim, int AEsik)
{
    int alt = 0, ust = 0;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x) {
            const QRgb c = AResim.pixel(x, y);
            if (qRed(c) > AEsik && qGreen(c) > AEsik && qBlue(c) > AEsik)
                (y > AResim.height() * 3 / 4 ? alt : ust)++;
        }
    return {alt, ust};
}

// The screenshot of an open engine, whatever its picture window (none, or AAlan of ARect):
// the black film (320x240) with the subtitle line where it runs and without it where none
// does; the flashing film (160x120) white on its flash and black after it, each at its own
// size. The text is at least AEsik light in each channel (a picture drawn smaller than the
// film is scaled up to its size, its text softened). Saved as ds_ekran_goruntusu_<AAd>_*.png
// beside the test.
void DsEkranGoruntusuDenetle(const char* AAd, QWidget* AAlan, const TRect& ARect, int AEsik)
{
    const QString yer = QCoreApplication::applicationDirPath() +
                        QStringLiteral("/ds_ekran_goruntusu_") + QLatin1String(AAd);
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    EXPECT_TRUE(motor.EkranGoruntusu().isNull()) << "nothing open";
    ASSERT_TRUE(motor.Ac(Medya("film/siyah.mkv"), AAlan, AAlan ? AAlan->window() : nullptr))
        << motor.SonHata().toStdString();
    motor.VideoYerlestir(ARect);
    if (AAlan)
        motor.Oynat(), motor.Duraklat();
    ASSERT_TRUE(motor.AltyaziDosyasiEkle(Medya("film/elle_utf8.srt")))
        << motor.SonHata().toStdString();
    QImage resim;
    // "Birinci satır" runs 0.5-1.5 s.
    motor.KonumaGit(1000);
    ASSERT_TRUE(Bekle(
        [&] {
            resim = motor.EkranGoruntusu();
            return !resim.isNull() && DsBeyazlar(resim, AEsik).first > 50;
        },
        static_cast<int>(Olcekli(10000))))
        << "the subtitle over the picture";
    resim.save(yer + QStringLiteral("_altyazi.png"));
    EXPECT_EQ(resim.size(), QSize(320, 240));
    {
        const auto [alt, ust] = DsBeyazlar(resim, AEsik);
        EXPECT_GT(alt, 50);
        EXPECT_EQ(ust, 0) << "the rest is the black picture";
        const QRgb orta = resim.pixel(160, 100);
        EXPECT_LT(qRed(orta) + qGreen(orta) + qBlue(orta), 60);
    }
    motor.KonumaGit(1800);
    // Without a picture window a paused seek does not always bring the overlay new subtitle
    // data, and the last sample may keep the line that ended: the seek is asked again each
    // second until the sample has none (a known fault of the windowless screenshot).
    QElapsedTimer sonArama;
    sonArama.start();
    ASSERT_TRUE(Bekle(
        [&] {
            resim = motor.EkranGoruntusu();
            if (!resim.isNull() && DsBeyazlar(resim, AEsik).first == 0)
                return true;
            if (!AAlan && sonArama.elapsed() > 1000) {
                motor.KonumaGit(1800);
                sonArama.restart();
            }
            return false;
        },
        static_cast<int>(Olcekli(10000))))
        << "no line at 1.8 s";
    EXPECT_EQ(resim.size(), QSize(320, 240));
    motor.Kapat();
    EXPECT_TRUE(motor.EkranGoruntusu().isNull());

    ASSERT_TRUE(motor.Ac(Medya("film/flas.mkv"), AAlan, AAlan ? AAlan->window() : nullptr))
        << motor.SonHata().toStdString();
    motor.VideoYerlestir(ARect);
    if (AAlan)
        motor.Oynat(), motor.Duraklat();
    const auto tumu = [](const QImage& AResim, bool ABeyaz) {
        for (int y = 0; y < AResim.height(); ++y)
            for (int x = 0; x < AResim.width(); ++x) {
                const int c = qGray(AResim.pixel(x, y));
                if (ABeyaz ? c < 200 : c > 60)
                    return false;
            }
        return true;
    };
    for (const auto& [ms, beyaz] :
         {std::pair{1000, true}, std::pair{1520, false}, std::pair{2000, true}}) {
        motor.KonumaGit(ms);
        ASSERT_TRUE(Bekle(
            [&] {
                resim = motor.EkranGoruntusu();
                return !resim.isNull() && tumu(resim, beyaz);
            },
            static_cast<int>(Olcekli(10000))))
            << ms << " ms: all " << (beyaz ? "white" : "black") << "; "
            << (resim.isNull()
                    ? std::string("none")
                    : std::to_string(resim.width()) + "x" + std::to_string(resim.height()) +
                          ", a pixel " + std::to_string(qGray(resim.pixel(0, 0))));
        EXPECT_EQ(resim.size(), QSize(160, 120));
        resim.save(yer + QStringLiteral("_flas_") + QString::number(ms) + QStringLiteral(".png"));
    }
    motor.Kapat();
}

TEST(DsFilm, EkranGoruntusuPenceresizKendiBoyunda)
{
    DsEkranGoruntusuDenetle("penceresiz", nullptr, {0, 0, 0, 0}, 120);
}

// In a real window (the child of the runner below): the sink's converter scales the picture
// to its window, with borders where the shapes differ; the screenshot is still the film's
// own picture at its own size, from a window smaller than the film, larger and wider, and
// as large.
TEST(DsMotorCocuk, DISABLED_EkranGoruntusuXPenceresinde)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget ust;
    ust.setGeometry(20, 20, 700, 420);
    auto* alan = new TSiyahAlan(&ust);
    alan->setGeometry(0, 0, 700, 420);
    ust.show();
    ASSERT_TRUE(Bekle([&] { return ust.windowHandle() && ust.windowHandle()->isExposed(); }, 5000));
    const struct {
        const char* Ad;
        TRect Alan;
        int Esik;
    } tablo[] = {{"kucuk", {0, 0, 160, 120}, 80},
                 {"genis", {0, 0, 640, 360}, 120},
                 {"ayni", {0, 0, 320, 240}, 120}};
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Ad);
        DsEkranGoruntusuDenetle(t.Ad, alan, t.Alan, t.Esik);
    }
}

TEST(DsMotor, EkranGoruntusuXPenceresinde)
{
    XteCocukCalistir("EkranGoruntusuXPenceresinde");
}

// The white flash of the 4:3 film (160x120) in a 640x480 area at each shape: the picture
// window and the white pixels on the screen have that shape, centred; the area around stays
// black. Back to the film's own shape at the end.
TEST(DsMotorCocuk, DISABLED_EnBoyOraniXPenceresinde)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget ust;
    ust.setGeometry(30, 30, 640, 480);
    auto* alan = new TSiyahAlan(&ust);
    alan->setGeometry(0, 0, 640, 480);
    ust.show();
    ASSERT_TRUE(Bekle([&] { return ust.windowHandle() && ust.windowHandle()->isExposed(); }, 5000));
    TXSunucu x;
    ASSERT_NE(x.Baglanti, nullptr);
    // Opened off the window thread, as the program does: the picture window is an X11 child.
    const WId alanNo = alan->winId();
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    std::atomic<bool> bitti{false};
    bool acildi = false;
    std::thread acici([&] {
        acildi = motor.Ac(Medya("film/flas.mkv"), alan, &ust);
        bitti = true;
    });
    Bekle([&] { return bitti.load(); }, 10000);
    acici.join();
    ASSERT_TRUE(acildi) << motor.SonHata().toStdString();
    motor.VideoYerlestir({0, 0, 640, 480});
    motor.Oynat();
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() >= 300; }, 10000));
    motor.Duraklat();
    motor.KonumaGit(1000);
    const QRect alanEkranda(alan->mapToGlobal(QPoint(0, 0)), alan->size());
    // The box of the white pixels of the area on the screen, relative to it.
    const auto beyazKutu = [&] {
        QRect kutu;
        XImage* resim = XGetImage(x.Baglanti, DefaultRootWindow(x.Baglanti), alanEkranda.x(),
                                  alanEkranda.y(), 640, 480, AllPlanes, ZPixmap);
        if (!resim)
            return kutu;
        for (int y = 0; y < 480; ++y)
            for (int xx = 0; xx < 640; ++xx)
                if (((XGetPixel(resim, xx, y) >> 8) & 0xff) > 200)
                    kutu |= QRect(xx, y, 1, 1);
        XDestroyImage(resim);
        return kutu;
    };
    const auto yakin = [](const QRect& A, const QRect& B) {
        return std::abs(A.left() - B.left()) <= 2 && std::abs(A.top() - B.top()) <= 2 &&
               std::abs(A.right() - B.right()) <= 2 && std::abs(A.bottom() - B.bottom()) <= 2;
    };
    const auto yaz = [](const QRect& A) {
        return std::to_string(A.x()) + "," + std::to_string(A.y()) + " " +
               std::to_string(A.width()) + "x" + std::to_string(A.height());
    };
    // The engine's picture window: the one X11 child of the area.
    const auto pencere = [&] {
        const std::vector<WId> cocuklar = x.Cocuklar(alanNo);
        if (cocuklar.size() != 1)
            return QRect();
        const XWindowAttributes o = x.Ozellik(cocuklar.front());
        return QRect(o.x, o.y, o.width, o.height);
    };
    ASSERT_TRUE(Bekle([&] { return yakin(beyazKutu(), QRect(0, 0, 640, 480)); }, 10000))
        << "the flash fills the area: " << yaz(beyazKutu());
    const struct {
        double Oran;
        QRect Beklenen;
    } tablo[] = {
        {16.0 / 9.0, QRect(0, 60, 640, 360)}, {2.35, QRect(0, 104, 640, 272)},
        {1.0, QRect(80, 0, 480, 480)},        {4.0 / 3.0, QRect(0, 0, 640, 480)},
        {16.0 / 9.0, QRect(0, 60, 640, 360)}, {0.0, QRect(0, 0, 640, 480)},
    };
    for (const auto& t : tablo) {
        motor.EnBoyOraniAyarla(t.Oran);
        EXPECT_TRUE(yakin(pencere(), t.Beklenen)) << t.Oran << ": window " << yaz(pencere());
        QRect kutu;
        EXPECT_TRUE(Bekle(
            [&] {
                kutu = beyazKutu();
                return yakin(kutu, t.Beklenen);
            },
            10000))
            << t.Oran << ": white " << yaz(kutu);
        EXPECT_EQ(motor.Durum(), odDuraklatti);
    }
    // The same shape again (as each medium opened is given it) right after a seek: the seek
    // lands where it was going.
    motor.KonumaGit(2000);
    motor.EnBoyOraniAyarla(0.0);
    EXPECT_TRUE(Bekle([&] { return SonKareMs(motor) == 2000; }, 10000))
        << "the picture at " << SonKareMs(motor);
    Isle(300);
    EXPECT_EQ(SonKareMs(motor), 2000);
    motor.Kapat();
}

TEST(DsMotor, EnBoyOraniXPenceresinde)
{
    XteCocukCalistir("EnBoyOraniXPenceresinde");
}
