// The FFmpeg engine with films: the track list, the sound track switched while playing (heard
// on SDL's disk output), subtitles drawn by KareCiz over a black picture, subtitle files in
// other encodings and with a coloured style, chapters, the speed (pitch and media time on the
// disk output, pictures on time) and the enlargement of small pictures.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using TSaat = std::chrono::steady_clock;

namespace {

QString FilmMedya(const char* AAd)
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/film/") + QString::fromUtf8(AAd);
}

// Where the test's pictures are kept, to be looked at.
QString ResimYolu(const QString& AAd)
{
    const QString dizin =
        QCoreApplication::applicationDirPath() + QStringLiteral("/film_resimleri");
    QDir().mkpath(dizin);
    return dizin + QLatin1Char('/') + AAd;
}

std::int64_t DuvarMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TSaat::now().time_since_epoch())
        .count();
}

class FFFilm : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    }
};

// ---- tracks and chapters ----

TEST_F(FFFilm, IzlerVeBolumlerListelenir)
{
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(motor.Ac(FilmMedya("film.mkv"), &alici, &alici)) << motor.SonHata().toStdString();
    const std::vector<TIz> izler = motor.Izler();
    ASSERT_EQ(izler.size(), 3u);
    EXPECT_EQ(izler[0].Tur, itSes);
    EXPECT_EQ(izler[0].Dil, QStringLiteral("tur"));
    EXPECT_EQ(izler[0].Kodek, QStringLiteral("aac"));
    EXPECT_TRUE(izler[0].Varsayilan);
    EXPECT_EQ(izler[1].Tur, itSes);
    EXPECT_EQ(izler[1].Dil, QStringLiteral("eng"));
    EXPECT_EQ(izler[1].Baslik, QStringLiteral("Yorum"));
    EXPECT_FALSE(izler[1].Varsayilan);
    EXPECT_EQ(izler[2].Tur, itAltyazi);
    EXPECT_EQ(izler[2].Dil, QStringLiteral("tur"));
    EXPECT_EQ(izler[2].Kodek, QStringLiteral("subrip"));
    EXPECT_FALSE(izler[2].DisDosya);
    EXPECT_NE(izler[0].Kimlik, izler[1].Kimlik);
    EXPECT_EQ(motor.SeciliIz(itSes), izler[0].Kimlik);
    EXPECT_EQ(motor.SeciliIz(itAltyazi), -1) << "not default, not forced, none beside it";
    // A track of the other kind or one that does not exist is refused; -1 for sound too.
    EXPECT_FALSE(motor.IzSec(itSes, izler[2].Kimlik));
    EXPECT_FALSE(motor.IzSec(itAltyazi, izler[1].Kimlik));
    EXPECT_FALSE(motor.IzSec(itSes, -1));
    EXPECT_FALSE(motor.IzSec(itSes, 99));
    EXPECT_EQ(motor.SeciliIz(itSes), izler[0].Kimlik);
    EXPECT_TRUE(motor.IzSec(itAltyazi, izler[2].Kimlik));
    EXPECT_EQ(motor.SeciliIz(itAltyazi), izler[2].Kimlik);
    EXPECT_TRUE(motor.IzSec(itAltyazi, -1));
    EXPECT_EQ(motor.SeciliIz(itAltyazi), -1);

    const std::vector<TBolum> bolumler = motor.Bolumler();
    ASSERT_EQ(bolumler.size(), 3u);
    const std::int64_t baslar[] = {0, 1500, 3000};
    const QString basliklar[] = {QStringLiteral("Giriş"), QStringLiteral("Orta"),
                                 QStringLiteral("Son")};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bolumler[i].BaslangicMs, baslar[i]) << i;
        EXPECT_EQ(bolumler[i].Baslik, basliklar[i]) << i;
    }
    motor.Kapat();
    EXPECT_TRUE(motor.Izler().empty());
    EXPECT_TRUE(motor.Bolumler().empty());
}

TEST_F(FFFilm, OkunamayanAltyaziDosyasiHataVerirIzlerAyniKalir)
{
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(motor.Ac(FilmMedya("siyah.mkv"), &alici, &alici));
    const size_t once = motor.Izler().size();
    EXPECT_FALSE(motor.AltyaziDosyasiEkle(FilmMedya("yok_boyle.srt")));
    EXPECT_FALSE(motor.SonHata().isEmpty());
    QTemporaryDir dizin;
    const QString bos = dizin.filePath(QStringLiteral("bos.srt"));
    {
        QFile f(bos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bu bir altyazi degil\n");
    }
    EXPECT_FALSE(motor.AltyaziDosyasiEkle(bos));
    EXPECT_FALSE(motor.SonHata().isEmpty());
    EXPECT_EQ(motor.Izler().size(), once);
    EXPECT_EQ(motor.SeciliIz(itAltyazi), -1);
    ASSERT_TRUE(motor.AltyaziDosyasiEkle(FilmMedya("elle_utf8.srt")))
        << motor.SonHata().toStdString();
    const std::vector<TIz> izler = motor.Izler();
    ASSERT_EQ(izler.size(), once + 1);
    EXPECT_TRUE(izler.back().DisDosya);
    EXPECT_EQ(izler.back().Tur, itAltyazi);
    EXPECT_EQ(motor.SeciliIz(itAltyazi), izler.back().Kimlik);
}

// ---- the sound on SDL's disk output ----

// The tone of AKayit (48 kHz stereo S16 as the disk driver wrote it) in Hz, from the zero
// crossings of the left channel in each window of AMs ms; windows of silence give 0.
std::vector<double> Tonlar(const QByteArray& AKayit, int AHz, int AMs)
{
    const auto* ornek = reinterpret_cast<const std::int16_t*>(AKayit.constData());
    const qsizetype kare = AKayit.size() / 4;
    const qsizetype pencere = AHz * AMs / 1000;
    std::vector<double> tonlar;
    for (qsizetype bas = 0; bas + pencere <= kare; bas += pencere) {
        int gecis = 0;
        int tepe = 0;
        for (qsizetype i = bas + 1; i < bas + pencere; ++i) {
            const int a = ornek[2 * (i - 1)];
            const int b = ornek[2 * i];
            tepe = std::max(tepe, std::abs(b));
            if ((a < 0) != (b < 0))
                ++gecis;
        }
        tonlar.push_back(tepe < 500 ? 0.0 : gecis / 2.0 * 1000.0 / AMs);
    }
    return tonlar;
}

struct TDiskKaydi {
    QTemporaryDir Dizin;
    QString Dosya = Dizin.filePath(QStringLiteral("kayit.raw"));
    TDiskKaydi()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(Dosya));
    }
    ~TDiskKaydi() { qputenv("SDL_AUDIODRIVER", "dummy"); }
    QByteArray Oku() const
    {
        QFile f(Dosya);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// One sample of a playing engine: the wall time, the position and how much sound the disk
// output has been handed so far (48 kHz stereo, 16 bit), all in milliseconds.
struct TKonumOrnegi {
    std::int64_t Duvar = 0;
    std::int64_t Konum = 0;
    std::int64_t Ses = 0;
};

// The positions of the engine, sampled every 20 ms for ASure.
std::vector<TKonumOrnegi> KonumOrnekle(TFFMotor& AMotor, std::chrono::milliseconds ASure,
                                       const TDiskKaydi* AKayit = nullptr)
{
    std::vector<TKonumOrnegi> ornek;
    const std::int64_t bas = DuvarMs();
    while (DuvarMs() - bas < ASure.count()) {
        Isle(20ms);
        const std::int64_t bayt = AKayit ? QFileInfo(AKayit->Dosya).size() : 0;
        ornek.push_back({DuvarMs() - bas, AMotor.KonumMs(), bayt * 1000 / (48000 * 4)});
    }
    return ornek;
}

TEST_F(FFFilm, SesIziOynarkenDegisirSaatSicramaz)
{
    TDiskKaydi kayit;
    std::vector<TKonumOrnegi> once, sonra;
    {
        TAlici alici;
        TFFMotor motor;
        alici.Motor = &motor;
        ASSERT_TRUE(motor.Ac(FilmMedya("film.mkv"), &alici, &alici))
            << motor.SonHata().toStdString();
        const std::vector<TIz> izler = motor.Izler();
        ASSERT_GE(izler.size(), 2u);
        motor.Oynat();
        once = KonumOrnekle(motor, 1500ms, &kayit);
        ASSERT_TRUE(motor.IzSec(itSes, izler[1].Kimlik));
        EXPECT_EQ(motor.SeciliIz(itSes), izler[1].Kimlik);
        sonra = KonumOrnekle(motor, 1500ms, &kayit);
        motor.Kapat();
    }
    // The position goes on from where it was: no step back, no jump ahead.
    ASSERT_FALSE(once.empty());
    ASSERT_FALSE(sonra.empty());
    std::int64_t onceki = once.back().Konum;
    for (const auto& [duvar, konum, ses] : sonra) {
        EXPECT_GE(konum, onceki) << "at " << duvar;
        EXPECT_LE(konum - onceki, 150) << "at " << duvar;
        onceki = konum;
    }
    // As much media time went by as sound reached the device: the clock neither stalled nor
    // ran on while the track was switched. (Against the sound, not the wall: SDL's disk output
    // falls behind real time on a loaded machine.)
    const std::int64_t medya = sonra.back().Konum - once.back().Konum;
    EXPECT_GT(medya, 1000) << "playing went on after the switch";
    EXPECT_NEAR(static_cast<double>(medya), static_cast<double>(sonra.back().Ses - once.back().Ses),
                150.0);

    const std::vector<double> tonlar = Tonlar(kayit.Oku(), 48000, 100);
    ASSERT_GE(tonlar.size(), 25u) << "the disk output recorded the sound";
    int ton440 = 0, ton880 = 0, ilk880 = -1, son440 = -1;
    for (size_t i = 0; i < tonlar.size(); ++i) {
        if (std::abs(tonlar[i] - 440) <= 20) {
            ++ton440;
            son440 = static_cast<int>(i);
        } else if (std::abs(tonlar[i] - 880) <= 20) {
            ++ton880;
            if (ilk880 < 0)
                ilk880 = static_cast<int>(i);
        }
    }
    EXPECT_GE(ton440, 10) << "the first track before the switch";
    EXPECT_GE(ton880, 8) << "the second track after it";
    EXPECT_LT(son440, ilk880 + 2) << "one switch, the first tone does not come back";
}

// Keeps the calling thread, and the threads it starts meanwhile, on one processor: the
// decoder then has a single picture thread, as on a small machine, and no frame-thread delay
// puts the sound ahead of the pictures by chance.
struct TTekIslemci {
    cpu_set_t Onceki{};
    bool Kuruldu = false;
    TTekIslemci()
    {
        if (sched_getaffinity(0, sizeof Onceki, &Onceki) != 0)
            return;
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &Onceki)) {
                cpu_set_t tek;
                CPU_ZERO(&tek);
                CPU_SET(i, &tek);
                Kuruldu = sched_setaffinity(0, sizeof tek, &tek) == 0;
                return;
            }
    }
    ~TTekIslemci()
    {
        if (Kuruldu)
            sched_setaffinity(0, sizeof Onceki, &Onceki);
    }
};

TEST_F(FFFilm, HizBirBucuktaPerdeAyniMedyaZamaniBirBucukKat)
{
    TDiskKaydi kayit;
    const TTekIslemci tek;
    ASSERT_TRUE(tek.Kuruldu);
    std::vector<TKonumOrnegi> ornek;
    {
        TAlici alici;
        TFFMotor motor;
        alici.Motor = &motor;
        ASSERT_TRUE(motor.HizAyarla(1.5)) << "kept for the medium opened next";
        ASSERT_TRUE(motor.Ac(FilmMedya("siyah.mkv"), &alici, &alici))
            << motor.SonHata().toStdString();
        motor.Oynat();
        ornek = KonumOrnekle(motor, 3000ms, &kayit);
        motor.Kapat();
        EXPECT_FALSE(motor.HizAyarla(2.5));
        EXPECT_FALSE(motor.HizAyarla(0.4));
        ASSERT_TRUE(motor.HizAyarla(1.0));
    }
    // Over two seconds of playing, 1.5 times as much media time as sound handed to the device.
    // The sound is the clock here, not the wall: SDL's disk output sleeps a buffer's length
    // after each write, so on a loaded machine it plays slower than real time.
    auto konumDuvarda = [&](std::int64_t ADuvar) {
        for (const TKonumOrnegi& o : ornek)
            if (o.Duvar >= ADuvar)
                return o;
        return ornek.back();
    };
    const TKonumOrnegi a = konumDuvarda(700);
    const TKonumOrnegi b = konumDuvarda(2700);
    ASSERT_GT(b.Ses - a.Ses, 1000) << "the device took sound all along";
    const double oran = static_cast<double>(b.Konum - a.Konum) / static_cast<double>(b.Ses - a.Ses);
    EXPECT_NEAR(oran, 1.5, 0.08) << "media ms per ms of sound";
    // The sound handed to the device: 6 s of media in 4 s of sound, the tone kept.
    const QByteArray ham = kayit.Oku();
    const std::vector<double> tonlar = Tonlar(ham, 48000, 100);
    ASSERT_GE(tonlar.size(), 20u);
    // The tempo filter's overlaps cost a few crossings; a tone played faster would be 660 Hz.
    std::vector<double> sesli;
    std::string hepsi;
    for (double t : tonlar) {
        hepsi += std::to_string(static_cast<int>(t)) + " ";
        if (t > 0)
            sesli.push_back(t);
    }
    ASSERT_GE(sesli.size(), 20u) << hepsi;
    std::sort(sesli.begin(), sesli.end());
    EXPECT_NEAR(sesli[sesli.size() / 2], 440.0, 25.0) << "the pitch is kept: " << hepsi;
    EXPECT_LT(sesli.back(), 550.0) << hepsi;
}

// Records the hand-over of each picture: the wall time and the stamp.
class TTeslimKaydi final : public IFFGozlemci {
public:
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override
    {
        std::lock_guard k(FKilit);
        FTeslim.emplace_back(DuvarMs(), AMs);
    }
    // The largest lateness of a picture at speed AHiz: its hand-over time minus its stamp's
    // time at that speed, against the earliest such difference (the clock's own start).
    std::int64_t EnGec(double AHiz, int AEnAz)
    {
        std::lock_guard k(FKilit);
        if (static_cast<int>(FTeslim.size()) < AEnAz)
            return -1;
        double enAz = 1e18, enCok = -1e18;
        for (const auto& [duvar, ms] : FTeslim) {
            const double fark = static_cast<double>(duvar) - static_cast<double>(ms) / AHiz;
            enAz = std::min(enAz, fark);
            enCok = std::max(enCok, fark);
        }
        return static_cast<std::int64_t>(enCok - enAz);
    }
    int Sayi()
    {
        std::lock_guard k(FKilit);
        return static_cast<int>(FTeslim.size());
    }

private:
    std::mutex FKilit;
    std::vector<std::pair<std::int64_t, std::int64_t>> FTeslim;
};

class FFHizZamani : public testing::TestWithParam<double> {};

// At each speed every picture is handed over near its time on the sound's clock.
TEST_P(FFHizZamani, KarelerSeslerleEszamanli)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const double hiz = GetParam();
    TTeslimKaydi kayit;
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    motor.GozlemciAyarla(&kayit);
    alici.Motor = &motor;
    ASSERT_TRUE(motor.HizAyarla(hiz));
    ASSERT_TRUE(motor.Ac(FilmMedya("siyah.mkv"), &alici, &alici));
    motor.VideoYerlestir({0, 0, 320, 240});
    const std::int64_t bas = DuvarMs();
    motor.Oynat();
    Bekle([&] { return DuvarMs() - bas > 500; }, 1000ms);
    const std::int64_t konum0 = motor.KonumMs();
    const std::int64_t duvar0 = DuvarMs();
    Bekle([&] { return DuvarMs() - bas > 2500; }, 3000ms);
    const std::int64_t konum = motor.KonumMs();
    const std::int64_t duvar = DuvarMs();
    motor.Kapat();
    // 25 pictures a second of media. Under the race detector, on a loaded machine, the decode
    // thread falls behind now and then: fewer pictures and a looser rate there, still far
    // from what a speed left at 1 would give (1.0 against 1.5 or 0.5).
#if defined(__SANITIZE_THREAD__)
    constexpr double Pay = 0.75, Tolerans = 0.25;
#else
    constexpr double Pay = 1.0, Tolerans = 0.1;
#endif
    const int enAz = static_cast<int>(Pay * 2.0 * 25 * hiz);
    EXPECT_GE(kayit.Sayi(), enAz);
    const std::int64_t gec = kayit.EnGec(hiz, enAz);
    EXPECT_GE(gec, 0);
    EXPECT_LE(gec, Olcekli(250)) << "the latest picture, in ms behind its time";
    // The position runs at the speed against the wall clock.
    EXPECT_NEAR(static_cast<double>(konum - konum0) / static_cast<double>(duvar - duvar0), hiz,
                Tolerans);
}

INSTANTIATE_TEST_SUITE_P(Hizlar, FFHizZamani, testing::Values(1.5, 0.5), [](const auto& ABilgi) {
    return ABilgi.param > 1 ? "BirBucuk" : "Yarim";
});

// ---- subtitles drawn by KareCiz ----

QImage Ekran(TFFMotor& AMotor, int AW, int AH)
{
    QImage resim(AW, AH, QImage::Format_ARGB32_Premultiplied);
    resim.fill(Qt::darkGray);
    QPainter p(&resim);
    AMotor.KareCiz(p);
    return resim;
}

// The white pixels of the lower part of the picture (text), and of the rest.
struct TBeyaz {
    int Alt = 0;
    int Ust = 0;
};
TBeyaz BeyazSay(const QImage& AResim)
{
    TBeyaz b;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x) {
            const QRgb c = AResim.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200)
                (y > AResim.height() * 3 / 4 && x > AResim.width() / 8 && x < AResim.width() * 7 / 8
                     ? b.Alt
                     : b.Ust)++;
        }
    return b;
}

class FFAltyazi : public FFFilm {
protected:
    void SetUp() override
    {
        FFFilm::SetUp();
        FMotor = std::make_unique<TFFMotor>([] { return BosSesCihaziYarat(nullptr); });
        ASSERT_TRUE(FMotor->Ac(FilmMedya("siyah.mkv"), &FAlici, &FAlici));
        FMotor->BuyutAyarla(true);
        FMotor->VideoYerlestir({0, 0, W, H});
    }
    // Seeks while paused and waits until the picture drawn satisfies AKosul.
    QImage Git(std::int64_t AMs, const std::function<bool(const QImage&)>& AKosul)
    {
        FMotor->KonumaGit(AMs);
        QImage resim;
        Bekle(
            [&] {
                resim = Ekran(*FMotor, W, H);
                return AKosul(resim);
            },
            3000ms);
        return resim;
    }
    static bool YaziVar(const QImage& AResim) { return BeyazSay(AResim).Alt > 50; }
    static bool YaziYok(const QImage& AResim)
    {
        // The black picture is drawn, with nothing white on it.
        const QRgb orta = AResim.pixel(AResim.width() / 2, AResim.height() / 2);
        return qRed(orta) < 30 && qGreen(orta) < 30 && BeyazSay(AResim).Alt == 0;
    }
    static constexpr int W = 640;
    static constexpr int H = 480;
    TAlici FAlici;
    std::unique_ptr<TFFMotor> FMotor;
};

TEST_F(FFAltyazi, YaziVaktindeAltOrtadaBeyazSonraYok)
{
    ASSERT_TRUE(FMotor->AltyaziDosyasiEkle(FilmMedya("elle_utf8.srt")))
        << FMotor->SonHata().toStdString();
    const QImage yok0 = Git(200, YaziYok);
    EXPECT_TRUE(YaziYok(yok0)) << "nothing due at 0.2 s";
    const QImage var = Git(1000, YaziVar);
    var.save(ResimYolu(QStringLiteral("altyazi_1000.png")));
    const TBeyaz b = BeyazSay(var);
    EXPECT_GT(b.Alt, 50) << "text at the bottom centre at 1.0 s";
    EXPECT_EQ(b.Ust, 0) << "nothing white elsewhere";
    // Drawn at the device size of the area (640 x 480 for a 320 x 240 picture): the text is
    // taller than a picture-sized overlay would make it. Its outline is dark around it.
    const QImage yok = Git(1700, YaziYok);
    yok.save(ResimYolu(QStringLiteral("altyazi_1700.png")));
    EXPECT_TRUE(YaziYok(yok)) << "the first line has ended at 1.5 s";
    // Off: none even while one is due.
    ASSERT_TRUE(FMotor->IzSec(itAltyazi, -1));
    const QImage kapali = Git(1100, [](const QImage& AR) {
        return !YaziVar(AR) && qRed(AR.pixel(AR.width() / 2, AR.height() / 2)) < 30;
    });
    Isle(200ms);
    EXPECT_TRUE(YaziYok(Ekran(*FMotor, W, H))) << "subtitles off";
    // And the delay: 1 s later, the first line shows at 1.7 s.
    const std::int32_t iz = FMotor->Izler().back().Kimlik;
    ASSERT_TRUE(FMotor->IzSec(itAltyazi, iz));
    FMotor->AltyaziGecikmesiAyarla(1000);
    const QImage gecikmeli = Git(1700, YaziVar);
    EXPECT_TRUE(YaziVar(gecikmeli)) << "shown 1 s later";
    (void)kapali;
}

// The rows with white text.
int BeyazSatir(const QImage& AResim)
{
    int n = 0;
    for (int y = 0; y < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x) {
            const QRgb c = AResim.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200) {
                ++n;
                break;
            }
        }
    return n;
}

// The subtitle size, set while paused, redraws the line shown at once at that size.
TEST_F(FFAltyazi, BoyutDuraklamadaUygulanir)
{
    ASSERT_TRUE(FMotor->AltyaziDosyasiEkle(FilmMedya("elle_utf8.srt")))
        << FMotor->SonHata().toStdString();
    const int normal = BeyazSatir(Git(1000, YaziVar));
    ASSERT_GT(normal, 5);
    FMotor->AltyaziBoyutuAyarla(200);
    QImage buyuk;
    Bekle(
        [&] {
            buyuk = Ekran(*FMotor, W, H);
            return BeyazSatir(buyuk) > normal * 3 / 2;
        },
        3000ms);
    buyuk.save(ResimYolu(QStringLiteral("altyazi_boyut_200.png")));
    EXPECT_NEAR(static_cast<double>(BeyazSatir(buyuk)) / normal, 2.0, 0.25);
    FMotor->AltyaziBoyutuAyarla(100);
}

// The same text from a Windows-1254 file, a UTF-8 one and a UTF-16 one draws the same.
TEST_F(FFAltyazi, KodlamalarAyniCizilir)
{
    const char* dosyalar[] = {"elle_utf8.srt", "yan.tr.srt", "elle_utf16.srt"};
    std::vector<QImage> resimler;
    for (const char* d : dosyalar) {
        ASSERT_TRUE(FMotor->AltyaziDosyasiEkle(FilmMedya(d))) << d;
        // Away from the line first, so that the new track's drawing is the one looked at.
        Git(3100, YaziYok);
        const QImage r = Git(4000, YaziVar);
        ASSERT_TRUE(YaziVar(r)) << d;
        r.save(ResimYolu(QStringLiteral("kodlama_%1.png").arg(QString::fromUtf8(d))));
        resimler.push_back(r);
    }
    for (size_t i = 1; i < resimler.size(); ++i)
        EXPECT_TRUE(resimler[i] == resimler[0]) << dosyalar[i] << " against " << dosyalar[0];
}

TEST_F(FFAltyazi, AssBicemininRengiGorunur)
{
    ASSERT_TRUE(FMotor->AltyaziDosyasiEkle(FilmMedya("renk.ass")))
        << FMotor->SonHata().toStdString();
    auto yesil = [](const QImage& AR) {
        int n = 0;
        for (int y = AR.height() / 3; y < AR.height() * 2 / 3; ++y)
            for (int x = 0; x < AR.width(); ++x) {
                const QRgb c = AR.pixel(x, y);
                if (qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60)
                    ++n;
            }
        return n;
    };
    const QImage r = Git(1000, [&](const QImage& AR) { return yesil(AR) > 100; });
    r.save(ResimYolu(QStringLiteral("ass_yesil.png")));
    EXPECT_GT(yesil(r), 100) << "green text in the middle";
    EXPECT_EQ(BeyazSay(r).Alt + BeyazSay(r).Ust, 0);
    const QImage sonra = Git(3500, [&](const QImage& AR) {
        return yesil(AR) == 0 && qRed(AR.pixel(AR.width() / 2, AR.height() / 2)) < 30;
    });
    EXPECT_EQ(yesil(sonra), 0) << "ended at 3 s";
}

// ---- subtitles off, switched, seeked into; heavy subtitles ----

// The white pixels of the top quarter (the English lines, placed there with {\an8}).
int UstBeyaz(const QImage& AResim)
{
    int n = 0;
    for (int y = 0; y < AResim.height() / 4; ++y)
        for (int x = 0; x < AResim.width(); ++x) {
            const QRgb c = AResim.pixel(x, y);
            n += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
        }
    return n;
}

// How far past the wanted time a line may show: 100 ms; more under the sanitizers on a
// loaded machine, still well under the time to the next line (2.8 s away in these tests).
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::int64_t GosterimPayiMs = 400;
#else
constexpr std::int64_t GosterimPayiMs = 100;
#endif

// "iki_altyazi.mkv": a Turkish track (default) with one line at the bottom from 0.5 s to
// 11.5 s, an English one with lines at the top at 4.5–8.0 s and 8.52–9.5 s.
class FFGomuluAltyazi : public FFFilm {
protected:
    void SetUp() override
    {
        FFFilm::SetUp();
        FMotor = std::make_unique<TFFMotor>([] { return BosSesCihaziYarat(nullptr); });
        FAlici.Motor = FMotor.get();
        ASSERT_TRUE(FMotor->Ac(FilmMedya("iki_altyazi.mkv"), &FAlici, &FAlici));
        FMotor->BuyutAyarla(true);
        FMotor->VideoYerlestir({0, 0, W, H});
        for (const TIz& iz : FMotor->Izler())
            if (iz.Tur == itAltyazi)
                (iz.Dil == QStringLiteral("tur") ? FTur : FEng) = iz.Kimlik;
        ASSERT_GE(FTur, 0);
        ASSERT_GE(FEng, 0);
        ASSERT_EQ(FMotor->SeciliIz(itAltyazi), FTur) << "the default track";
    }
    QImage Resim() { return Ekran(*FMotor, W, H); }
    // Polls the picture drawn until AKosul holds (at most AMs); the position then, or -1.
    std::int64_t Bekle(const std::function<bool(const QImage&)>& AKosul, int AMs)
    {
        const std::int64_t son = DuvarMs() + AMs;
        while (DuvarMs() < son) {
            const std::int64_t konum = FMotor->KonumMs();
            if (AKosul(Resim()))
                return konum;
            Isle(2ms);
        }
        return -1;
    }
    static bool AltVar(const QImage& AR) { return BeyazSay(AR).Alt > 50; }
    static bool UstVar(const QImage& AR) { return UstBeyaz(AR) > 50; }
    static bool Bos(const QImage& AR)
    {
        const TBeyaz b = BeyazSay(AR);
        return b.Alt == 0 && b.Ust == 0 && qRed(AR.pixel(AR.width() / 2, AR.height() / 2)) < 30;
    }
    static constexpr int W = 640;
    static constexpr int H = 480;
    TAlici FAlici;
    std::unique_ptr<TFFMotor> FMotor;
    std::int32_t FTur = -1;
    std::int32_t FEng = -1;
};

// Off while a long line shows: the very next paint has no text, playing or paused, and it
// stays so through a seek back into the line.
TEST_F(FFGomuluAltyazi, KapaliHemenSilinir)
{
    for (const bool duraklat : {false, true}) {
        SCOPED_TRACE(duraklat ? "paused" : "playing");
        ASSERT_TRUE(FMotor->IzSec(itAltyazi, FTur));
        FMotor->KonumaGit(1500);
        FMotor->Oynat();
        ASSERT_GE(Bekle(AltVar, 5000), 0) << "the Turkish line shows";
        if (duraklat) {
            FMotor->Duraklat();
            ASSERT_TRUE(::Bekle([&] { return FMotor->Durum() == odDuraklatti; }, 2000ms));
            Isle(100ms);
            ASSERT_TRUE(AltVar(Resim())) << "the line is on the paused picture";
        }
        ASSERT_TRUE(FMotor->IzSec(itAltyazi, -1));
        const QImage hemen = Resim();
        hemen.save(ResimYolu(duraklat ? QStringLiteral("kapali_duraklamada.png")
                                      : QStringLiteral("kapali_oynarken.png")));
        EXPECT_TRUE(Bos(hemen)) << "the paint right after turning them off";
        Isle(300ms);
        EXPECT_TRUE(Bos(Resim())) << "and after the decode thread went on";
        FMotor->KonumaGit(1000);
        Isle(500ms);
        EXPECT_TRUE(Bos(Resim())) << "a seek back into the line while off";
        FMotor->Duraklat();
    }
}

// Switched from Turkish to English at 5.7 s, inside the English line of 4.5–8.0 s: the
// English line shows at once (and the Turkish one goes), not at the next line (8.52 s).
TEST_F(FFGomuluAltyazi, GecisteSuranSatirGorunur)
{
    FMotor->KonumaGit(5000);
    FMotor->Oynat();
    ASSERT_GE(Bekle([](const QImage& AR) { return AltVar(AR); }, 5000), 0);
    ASSERT_TRUE(::Bekle([&] { return FMotor->KonumMs() >= 5700; }, 5000ms))
        << FMotor->KonumMs() << " " << FMotor->Durum() << " " << FMotor->SonHata().toStdString();
    const std::int64_t konum0 = FMotor->KonumMs();
    const std::int64_t duvar0 = DuvarMs();
    ASSERT_LT(konum0, 7000);
    ASSERT_TRUE(FMotor->IzSec(itAltyazi, FEng));
    const std::int64_t goruldu =
        Bekle([](const QImage& AR) { return UstVar(AR) && !AltVar(AR); }, 3000);
    const std::int64_t duvar = DuvarMs() - duvar0;
    Resim().save(ResimYolu(QStringLiteral("gecis_ingilizce.png")));
    ASSERT_GE(goruldu, 0) << "the running English line never showed";
    std::printf("[ olcum ] switch at %lld ms: English line shown after %lld ms of media, "
                "%lld ms of wall time\n",
                static_cast<long long>(konum0), static_cast<long long>(goruldu - konum0),
                static_cast<long long>(duvar));
    EXPECT_LE(goruldu - konum0, GosterimPayiMs) << "ms of media time after the switch";
    EXPECT_LT(goruldu, 8000);
}

// A forward seek that lands inside a line shows it with the first pictures there, playing
// and paused; the track was chosen at 0, before its packets of 4.5 s were read for playing.
TEST_F(FFGomuluAltyazi, IleriAramadaSuranSatirGorunur)
{
    for (const bool duraklat : {false, true}) {
        SCOPED_TRACE(duraklat ? "paused" : "playing");
        FMotor->KonumaGit(0);
        ASSERT_TRUE(FMotor->IzSec(itAltyazi, FEng));
        // The picture of 0 s is shown, with nothing at the top.
        ASSERT_GE(
            Bekle([&](const QImage& AR) { return FMotor->KonumMs() < 500 && !UstVar(AR); }, 3000),
            0);
        if (!duraklat)
            FMotor->Oynat();
        const std::int64_t duvar0 = DuvarMs();
        FMotor->KonumaGit(6000);
        const std::int64_t goruldu =
            Bekle([&](const QImage& AR) { return FMotor->KonumMs() >= 5900 && UstVar(AR); }, 3000);
        const std::int64_t duvar = DuvarMs() - duvar0;
        Resim().save(ResimYolu(duraklat ? QStringLiteral("arama_duraklamada.png")
                                        : QStringLiteral("arama_oynarken.png")));
        ASSERT_GE(goruldu, 0) << "the running line never showed after the seek";
        std::printf("[ olcum ] seek to 6000 ms (%s): line shown at %lld ms, %lld ms of wall "
                    "time after the seek\n",
                    duraklat ? "paused" : "playing", static_cast<long long>(goruldu),
                    static_cast<long long>(duvar));
        EXPECT_LE(goruldu, 6000 + GosterimPayiMs);
        FMotor->Duraklat();
        ASSERT_TRUE(::Bekle([&] { return FMotor->Durum() == odDuraklatti; }, 2000ms));
    }
}

// Subtitles that are slow to draw never hold the film: a side-car .srt of 190,000 cues that
// overlap, and an ASS line of 100,000 characters. The position keeps pace with the wall clock
// (at least 0.9 s a second) and the subtitle still shows.
struct TAgirAltyazi {
    const char* Ad;
    const char* Uzanti;
};

class FFAgirAltyazi : public FFFilm, public testing::WithParamInterface<TAgirAltyazi> {};

std::string SrtZamani(std::int64_t AMs)
{
    char t[32];
    std::snprintf(t, sizeof t, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(AMs / 3600000),
                  static_cast<long long>(AMs / 60000 % 60), static_cast<long long>(AMs / 1000 % 60),
                  static_cast<long long>(AMs % 1000));
    return t;
}

// 190,000 cues, 15.7 MB: each 3 s long, their starts spread over the first 6 s.
std::string AgirSrt()
{
    std::string s;
    s.reserve(16'000'000);
    for (int i = 0; i < 190000; ++i) {
        const std::int64_t bas = std::int64_t(i) * 6000 / 190000;
        s += std::to_string(i + 1) + "\n" + SrtZamani(bas) + " --> " + SrtZamani(bas + 3000) +
             "\nSatır " + std::to_string(i) + " ağır altyazı dosyası, 16 MB\n\n";
    }
    return s;
}

// One event of 100,000 characters over the whole clip.
std::string UzunAss()
{
    std::string s = "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n"
                    "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                    "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
                    "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
                    "Alignment, MarginL, MarginR, MarginV, Encoding\n"
                    "Style: Default,Sans,16,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,"
                    "100,100,0,0,1,1,0,2,10,10,10,1\n\n[Events]\nFormat: Layer, Start, End, "
                    "Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                    "Dialogue: 0,0:00:00.00,0:00:06.00,Default,,0,0,0,,";
    const std::string parca = "uzun satır ağır ";
    while (s.size() < 100000 + 600)
        s += parca;
    s += "\n";
    return s;
}

TEST_P(FFAgirAltyazi, FilmZamaniniTutar)
{
    QTemporaryDir dizin;
    ASSERT_TRUE(dizin.isValid());
    const QString film = dizin.filePath(QStringLiteral("agir.mkv"));
    ASSERT_TRUE(QFile::copy(FilmMedya("siyah.mkv"), film));
    {
        QFile f(dizin.filePath(QStringLiteral("agir.") + QString::fromUtf8(GetParam().Uzanti)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string metin = std::string(GetParam().Ad) == "srt" ? AgirSrt() : UzunAss();
        ASSERT_EQ(f.write(metin.data(), static_cast<qint64>(metin.size())),
                  static_cast<qint64>(metin.size()));
    }
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    alici.Motor = &motor;
    const std::int64_t acilis = DuvarMs();
    ASSERT_TRUE(motor.Ac(film, &alici, &alici));
    const std::int64_t acilisMs = DuvarMs() - acilis;
    ASSERT_GE(motor.SeciliIz(itAltyazi), 0) << "the side-car is chosen";
    motor.BuyutAyarla(true);
    motor.VideoYerlestir({0, 0, 640, 480});
    motor.KonumaGit(500);
    motor.Oynat();
    ASSERT_TRUE(::Bekle([&] { return motor.KonumMs() >= 600; }, 5000ms));
    const std::vector<TKonumOrnegi> ornek = KonumOrnekle(motor, 3000ms);
    ASSERT_GE(ornek.size(), 2u);
    const double hiz = static_cast<double>(ornek.back().Konum - ornek.front().Konum) /
                       static_cast<double>(ornek.back().Duvar - ornek.front().Duvar);
    // The overlay catches up: some text is drawn while playing on.
    bool yazi = false;
    for (int i = 0; i < 300 && !yazi; ++i) {
        const QImage r = Ekran(motor, 640, 480);
        const TBeyaz b = BeyazSay(r);
        yazi = b.Alt + b.Ust > 50;
        if (yazi)
            r.save(ResimYolu(QStringLiteral("agir_") + QString::fromUtf8(GetParam().Ad) +
                             QStringLiteral(".png")));
        else
            Isle(10ms);
    }
    const std::int64_t kapatis = DuvarMs();
    motor.Kapat();
    std::printf("[ olcum ] %s: open %lld ms, film advance %.3f s per s, close %lld ms\n",
                GetParam().Ad, static_cast<long long>(acilisMs), hiz,
                static_cast<long long>(DuvarMs() - kapatis));
    EXPECT_GE(hiz, 0.9) << "s of film per s";
    EXPECT_TRUE(yazi) << "the subtitle shows";
}

INSTANTIATE_TEST_SUITE_P(Girdiler, FFAgirAltyazi,
                         testing::Values(TAgirAltyazi{"srt", "srt"}, TAgirAltyazi{"ass", "ass"}),
                         [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// Subtitle files beside a film that are left out are named, with why, for the user (with
// the Turkish letters) and in the log (without them); those offered are read after the open,
// all of them within one budget.
TEST_F(FFFilm, AtlananYanAltyazilarAdlandirilir)
{
    QTemporaryDir dizin;
    ASSERT_TRUE(dizin.isValid());
    const auto yol = [&](const char* AAd) { return dizin.filePath(QString::fromUtf8(AAd)); };
    ASSERT_TRUE(QFile::copy(FilmMedya("siyah.mkv"), yol("film.mkv")));
    ASSERT_TRUE(QFile::copy(FilmMedya("elle_utf8.srt"), yol("film.a.srt")));
    {
        QFile f(yol("film.b.srt")); // over 16 MiB
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(17 * 1024 * 1024));
    }
    {
        QFile f(yol("film.c.srt")); // no text
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray ikili(4096, '\0');
        for (int i = 0; i < ikili.size(); ++i)
            ikili[i] = static_cast<char>((i * 37) & 0xFF);
        f.write(ikili);
    }
    ASSERT_TRUE(QDir().mkdir(yol("film.d.srt"))); // not a regular file
    {
        // Three of 15.7 MB: the third is over the 32 MiB all of them may take together.
        QFile f(yol("film.e.srt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string metin = AgirSrt();
        f.write(metin.data(), static_cast<qint64>(metin.size()));
    }
    ASSERT_TRUE(QFile::link(yol("film.e.srt"), yol("film.f.srt")));
    ASSERT_TRUE(QFile::link(yol("film.e.srt"), yol("film.g.srt")));
    const std::int64_t gunluk = GunlukBoyu();
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(motor.Ac(yol("film.mkv"), &alici, &alici));
    std::vector<QString> dosyalar;
    for (const TIz& iz : motor.Izler())
        if (iz.Tur == itAltyazi && iz.DisDosya)
            dosyalar.push_back(iz.Baslik);
    EXPECT_EQ(dosyalar,
              (std::vector<QString>{QStringLiteral("film.a.srt"), QStringLiteral("film.e.srt"),
                                    QStringLiteral("film.f.srt")}));
    const std::vector<QString> atlanan = motor.AtlananAltyazilar();
    EXPECT_EQ(atlanan,
              (std::vector<QString>{
                  QStringLiteral("film.b.srt: çok büyük (16 MiB üstü)"),
                  QStringLiteral("film.c.srt: altyazı metni değil"),
                  QStringLiteral("film.d.srt: okunamadı"),
                  QStringLiteral("film.g.srt: yandaki altyazılar birlikte 32 MiB'ı aşıyor"),
              }));
    const std::string metin = GunlukSonrasi(gunluk);
    for (const char* satir : {"FF: altyazi dosyasi atlandi: film.b.srt - cok buyuk (16 MiB ustu)",
                              "FF: altyazi dosyasi atlandi: film.c.srt - altyazi metni degil",
                              "FF: altyazi dosyasi atlandi: film.d.srt - okunamadi",
                              "FF: altyazi dosyasi atlandi: film.g.srt - yandaki altyazilar "
                              "birlikte 32 MiB ustu"})
        EXPECT_NE(metin.find(satir), std::string::npos) << satir << "\n" << metin;
    motor.Kapat();
}

// 16 subtitle files of 15.7 MB beside a film: the first picture does not wait for them, and
// only what the budget allows is read (and held) at all.
TEST_F(FFFilm, OnAltiBuyukYanAltyaziIlkResmiBekletmez)
{
    QTemporaryDir dizin;
    ASSERT_TRUE(dizin.isValid());
    ASSERT_TRUE(QFile::copy(FilmMedya("siyah.mkv"), dizin.filePath(QStringLiteral("film.mkv"))));
    {
        QFile f(dizin.filePath(QStringLiteral("agir.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string metin = AgirSrt();
        f.write(metin.data(), static_cast<qint64>(metin.size()));
    }
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(QFile::link(
            dizin.filePath(QStringLiteral("agir.txt")),
            dizin.filePath(QStringLiteral("film.%1.srt").arg(i, 2, 10, QLatin1Char('0')))));
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    alici.Motor = &motor;
    const std::int64_t bas = DuvarMs();
    ASSERT_TRUE(motor.Ac(dizin.filePath(QStringLiteral("film.mkv")), &alici, &alici));
    motor.VideoYerlestir({0, 0, 320, 240});
    motor.Oynat();
    const auto resimVar = [&] {
        QImage resim(320, 240, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&resim);
        return !motor.KareCiz(p).isEmpty();
    };
    ASSERT_TRUE(::Bekle(resimVar, 30000ms));
    const std::int64_t ilkResim = DuvarMs() - bas;
    EXPECT_EQ(motor.AtlananAltyazilar().size(), 14u) << "two fit in the budget";
    Isle(2000ms);
    QFile durum(QStringLiteral("/proc/self/status"));
    QByteArray rss;
    if (durum.open(QIODevice::ReadOnly))
        for (const QByteArray& satir : durum.readAll().split('\n'))
            if (satir.startsWith("VmRSS:"))
                rss = satir.simplified();
    std::printf("[ olcum ] 16 side-cars of 15.7 MB: first picture after %lld ms; %s\n",
                static_cast<long long>(ilkResim), rss.constData());
    motor.Kapat();
    EXPECT_LT(ilkResim, 3000) << "ms to the first picture";
}

// ---- enlargement ----

TEST_F(FFFilm, KucukResimBuyutulurseAlaniKaplarYoksaKendiBoyunda)
{
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(
        motor.Ac(QStringLiteral(ZELVARO_MEDYA_DIR "/genislik_426x240.mp4"), &alici, &alici));
    motor.VideoYerlestir({0, 0, 1600, 1000});
    motor.KonumaGit(200);
    auto ciz = [&] {
        QImage resim(1600, 1000, QImage::Format_ARGB32_Premultiplied);
        resim.fill(Qt::transparent);
        QPainter p(&resim);
        return motor.KareCiz(p);
    };
    QRect kendi;
    Bekle(
        [&] {
            kendi = ciz();
            return !kendi.isEmpty();
        },
        3000ms);
    EXPECT_EQ(kendi, QRect(587, 380, 426, 240)) << "its own size, centred";
    motor.BuyutAyarla(true);
    const QRect buyuk = ciz();
    EXPECT_EQ(buyuk, QRect(0, 49, 1600, 901)) << "the width of the area, the shape kept";
    motor.BuyutAyarla(false);
    EXPECT_EQ(ciz(), kendi);
}

} // namespace
