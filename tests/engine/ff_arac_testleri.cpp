// The film tools of the FFmpeg engine on real media: the sound delay, heard on SDL's disk
// output against the clock and the pictures; the frame steps; the screenshot; the shape the
// pictures are drawn at; interlaced pictures made whole.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

std::int64_t DuvarMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TSaat::now().time_since_epoch())
        .count();
}

// SDL's disk output into a file of its own while the object lives.
struct TDiskCikisi {
    QTemporaryDir Dizin;
    QString Dosya = Dizin.filePath(QStringLiteral("kayit.raw"));
    TDiskCikisi()
    {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(Dosya));
    }
    ~TDiskCikisi() { qputenv("SDL_AUDIODRIVER", "dummy"); }
    // Milliseconds of sound (48 kHz stereo S16) handed to the file so far.
    std::int64_t Ms() const { return QFileInfo(Dosya).size() * 1000 / (48000 * 4); }
    QByteArray Oku() const
    {
        QFile f(Dosya);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Where the beeps of the recording (48 kHz stereo S16) begin, in ms of sound: a loud sample
// after at least 300 ms of quiet.
std::vector<std::int64_t> Baslangiclar(const QByteArray& AKayit)
{
    const auto* ornek = reinterpret_cast<const std::int16_t*>(AKayit.constData());
    const qsizetype kare = AKayit.size() / 4;
    std::vector<std::int64_t> bas;
    qsizetype sessiz = 48000; // the start counts as quiet
    for (qsizetype i = 0; i < kare; ++i) {
        if (std::abs(ornek[2 * i]) > 3000) {
            if (sessiz >= 48000 * 3 / 10)
                bas.push_back(i * 1000 / 48000);
            sessiz = 0;
        } else {
            ++sessiz;
        }
    }
    return bas;
}

// The hand-over of each picture: its stamp and the position the engine gave just after.
class TKareKaydi final : public IFFGozlemci {
public:
    TFFMotor* Motor = nullptr;
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override
    {
        const std::int64_t konum = Motor->KonumMs();
        std::lock_guard k(FKilit);
        FKareler.emplace_back(AMs, konum);
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> Kareler()
    {
        std::lock_guard k(FKilit);
        return FKareler;
    }

private:
    std::mutex FKilit;
    std::vector<std::pair<std::int64_t, std::int64_t>> FKareler;
};

struct TGecikmeDurumu {
    const char* Ad;
    std::int64_t AcilistaMs; // set before the open (kept for later media)
    std::int64_t OynarkenMs; // set 1 s into playing; 0: left
    std::int64_t BeklenenMs; // the sound's delay heard
};

class FFSesGecikmesi : public testing::TestWithParam<TGecikmeDurumu> {};

// Each beep (at the start of every second of the film) reaches the disk output when the
// clock stands at its time plus the delay; the pictures keep the clock's time.
TEST_P(FFSesGecikmesi, DiskCikisindaSesSaatinGerisindeKareSaatle)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const TGecikmeDurumu d = GetParam();
    TDiskCikisi disk;
    TKareKaydi kareler;
    struct TOrnek {
        std::int64_t Ses, Konum;
    };
    std::vector<TOrnek> ornekler;
    {
        TAlici alici;
        TFFMotor motor;
        alici.Motor = &motor;
        kareler.Motor = &motor;
        motor.GozlemciAyarla(&kareler);
        motor.SesGecikmesiAyarla(d.AcilistaMs);
        ASSERT_TRUE(motor.Ac(FilmMedya("flas.mkv"), &alici, &alici))
            << motor.SonHata().toStdString();
        motor.VideoYerlestir({0, 0, 160, 120});
        motor.Oynat();
        const std::int64_t bas = DuvarMs();
        bool degisti = d.OynarkenMs == 0;
        while (motor.KonumMs() < 5400 && DuvarMs() - bas < 20000 && motor.Durum() == odOynuyor) {
            Isle(5ms);
            if (!degisti && motor.KonumMs() >= 1000) {
                motor.SesGecikmesiAyarla(d.OynarkenMs);
                degisti = true;
            }
            ornekler.push_back({disk.Ms(), motor.KonumMs()});
        }
        motor.Kapat();
        motor.SesGecikmesiAyarla(0);
    }
    const std::vector<std::int64_t> baslar = Baslangiclar(disk.Oku());
    ASSERT_GE(baslar.size(), 4u) << "the disk output recorded the beeps";
    // The position when the disk output had been handed each beep's start: its second plus
    // the delay. Beeps from 2 s on (the change while playing has settled by then).
    int olculen = 0;
    std::string hepsi;
    for (const std::int64_t s : baslar) {
        const auto o = std::find_if(ornekler.begin(), ornekler.end(),
                                    [&](const TOrnek& AO) { return AO.Ses >= s; });
        if (o == ornekler.end())
            continue;
        const std::int64_t saniye = (o->Konum - d.BeklenenMs + 500) / 1000 * 1000;
        if (saniye < 2000 || saniye > 5000)
            continue;
        const std::int64_t fark = o->Konum - saniye - d.BeklenenMs;
        hepsi += std::to_string(saniye) + ":" + std::to_string(fark) + " ";
        // One buffer of the disk output (at most 4096 samples, 85 ms) and a sampling step.
        EXPECT_GE(fark, -40) << "beep of " << saniye << " ms";
        EXPECT_LE(fark, 110) << "beep of " << saniye << " ms";
        ++olculen;
    }
    EXPECT_GE(olculen, 3) << hepsi;
    std::printf("ses gecikmesi %s: %s\n", d.Ad, hepsi.c_str());
    // The white pictures (the first of each second) were handed over on the clock's time.
    int beyaz = 0;
    for (const auto& [ms, konum] : kareler.Kareler())
        if (ms >= 2000 && ms % 1000 == 0) {
            EXPECT_NEAR(static_cast<double>(konum), static_cast<double>(ms), 45.0) << ms;
            ++beyaz;
        }
    EXPECT_GE(beyaz, 3);
}

INSTANTIATE_TEST_SUITE_P(Durumlar, FFSesGecikmesi,
                         testing::Values(TGecikmeDurumu{"Yok", 0, 0, 0},
                                         TGecikmeDurumu{"Sonra300", 300, 0, 300},
                                         TGecikmeDurumu{"Once200", -200, 0, -200},
                                         TGecikmeDurumu{"OynarkenSonra250", 0, 250, 250},
                                         TGecikmeDurumu{"OynarkenOnce150", 0, -150, -150}),
                         [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// ---- frame steps ----

// From a picture in the middle of a 25-per-second film, each step hands over exactly one
// picture, the neighbour of the one before, paused; back over a key frame too, and on from
// playing.
TEST(FFKareAdimi, HerAdimBirKare)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    TKareKaydi kareler;
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    alici.Motor = &motor;
    kareler.Motor = &motor;
    motor.GozlemciAyarla(&kareler);
    ASSERT_TRUE(motor.Ac(Medya("av.mkv"), &alici, &alici)) << motor.SonHata().toStdString();
    motor.VideoYerlestir({0, 0, 320, 240});
    EXPECT_FALSE(motor.KareAdimi(-1)) << "nothing shown yet: at the start";
    // Playing: the spacing of the pictures is learnt; a step on pauses.
    motor.Oynat();
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() >= 400; }, 10000ms));
    const auto sayi = [&] { return kareler.Kareler().size(); };
    const auto sonKare = [&] { return kareler.Kareler().back().first; };
    size_t once = sayi();
    ASSERT_TRUE(motor.KareAdimi(+1));
    EXPECT_EQ(motor.Durum(), odDuraklatti);
    ASSERT_TRUE(Bekle([&] { return sayi() > once; }, 10000ms));
    Isle(100ms);
    std::int64_t beklenen = sonKare();
    EXPECT_GE(beklenen, 400);
    // Then a table of steps; a key frame stands at 1000 (one a second).
    motor.KonumaGit(1000);
    ASSERT_TRUE(Bekle([&] { return sayi() > once + 1 && sonKare() >= 1000; }, 10000ms));
    Isle(100ms);
    beklenen = sonKare();
    EXPECT_LT(beklenen, 1040) << "the first picture from 1000 on";
    const int adimlar[] = {+1, +1, +1, -1, -1, -1, -1, -1, +1};
    for (const int adim : adimlar) {
        once = sayi();
        ASSERT_TRUE(motor.KareAdimi(adim));
        beklenen += adim * 40;
        ASSERT_TRUE(Bekle([&] { return sayi() > once; }, 10000ms)) << "step " << adim;
        Isle(150ms); // no second picture follows
        EXPECT_EQ(sayi(), once + 1) << "one picture a step, to " << beklenen;
        EXPECT_EQ(sonKare(), beklenen);
        EXPECT_EQ(motor.Durum(), odDuraklatti);
        EXPECT_NEAR(static_cast<double>(motor.KonumMs()), static_cast<double>(beklenen), 40.0);
    }
    motor.Kapat();
    EXPECT_FALSE(motor.KareAdimi(+1)) << "nothing open";
}

// ---- the screenshot ----

// The light pixels (each channel above AEsik) of the lower quarter (the subtitle's place)
// and of the rest.
std::pair<int, int> Beyazlar(const QImage& AResim, int AEsik)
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

struct TGoruntuDurumu {
    const char* Ad;
    int AlanW, AlanH; // the video area
    bool Buyut;
    // How light the text is at least: a picture shown smaller than the film is scaled up to
    // the film's size, its text softened.
    int Esik;
};

class FFEkranGoruntusu : public testing::TestWithParam<TGoruntuDurumu> {};

// Whatever the video area (smaller than the film, or larger and enlarged), the screenshot is
// the picture at the film's own size (320x240) with the subtitle line over it where it runs,
// and the black picture alone where none runs.
TEST_P(FFEkranGoruntusu, KendiBoyundaAltyaziyla)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const TGoruntuDurumu d = GetParam();
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    EXPECT_TRUE(motor.EkranGoruntusu().isNull()) << "nothing open";
    ASSERT_TRUE(motor.Ac(FilmMedya("siyah.mkv"), &alici, &alici));
    motor.BuyutAyarla(d.Buyut);
    motor.VideoYerlestir({0, 0, d.AlanW, d.AlanH});
    ASSERT_TRUE(motor.AltyaziDosyasiEkle(FilmMedya("elle_utf8.srt")))
        << motor.SonHata().toStdString();
    QImage resim;
    // A line runs at 1.0 s ("Birinci satır", 0.5-1.5 s).
    motor.KonumaGit(1000);
    ASSERT_TRUE(Bekle(
        [&] {
            resim = motor.EkranGoruntusu();
            return !resim.isNull() && Beyazlar(resim, d.Esik).first > 50;
        },
        5000ms))
        << "the subtitle over the picture";
    resim.save(QCoreApplication::applicationDirPath() + QStringLiteral("/ekran_goruntusu_") +
               QLatin1String(d.Ad) + QStringLiteral(".png"));
    EXPECT_EQ(resim.size(), QSize(320, 240));
    const auto [alt, ust] = Beyazlar(resim, d.Esik);
    EXPECT_GT(alt, 50);
    EXPECT_EQ(ust, 0) << "the rest is the black picture";
    const QRgb orta = resim.pixel(160, 100);
    EXPECT_LT(qRed(orta) + qGreen(orta) + qBlue(orta), 60);
    // None runs at 1.8 s.
    motor.KonumaGit(1800);
    ASSERT_TRUE(Bekle(
        [&] {
            resim = motor.EkranGoruntusu();
            return !resim.isNull() && Beyazlar(resim, d.Esik).first == 0;
        },
        5000ms));
    EXPECT_EQ(resim.size(), QSize(320, 240));
    motor.Kapat();
    EXPECT_TRUE(motor.EkranGoruntusu().isNull());
}

INSTANTIATE_TEST_SUITE_P(Alanlar, FFEkranGoruntusu,
                         testing::Values(TGoruntuDurumu{"Kucuk", 160, 120, false, 80},
                                         TGoruntuDurumu{"BuyukBuyutulmus", 640, 480, true, 200},
                                         TGoruntuDurumu{"Ayni", 320, 240, false, 200}),
                         [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// ---- the shape ----

// The white film picture (4:3, 160x120) drawn into a 640x480 area, enlarged, at each shape:
// the rectangle drawn and the white pixels have that shape, centred; black bars around.
TEST(FFEnBoyOrani, CizilenDikdortgenOranda)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(motor.Ac(FilmMedya("flas.mkv"), &alici, &alici));
    motor.BuyutAyarla(true);
    motor.VideoYerlestir({0, 0, 640, 480});
    motor.KonumaGit(0);
    const auto ciz = [&](QRect& ADikdortgen) {
        QImage resim(640, 480, QImage::Format_RGB32);
        resim.fill(Qt::black);
        QPainter p(&resim);
        ADikdortgen = motor.KareCiz(p);
        return resim;
    };
    QRect d;
    ASSERT_TRUE(Bekle(
        [&] {
            const QImage r = ciz(d);
            return !d.isEmpty() && qRed(r.pixel(320, 240)) > 200;
        },
        5000ms));
    const struct {
        double Oran;
        QRect Beklenen;
    } tablo[] = {
        {0.0, QRect(0, 0, 640, 480)},       {16.0 / 9.0, QRect(0, 60, 640, 360)},
        {2.35, QRect(0, 104, 640, 272)},    {1.0, QRect(80, 0, 480, 480)},
        {4.0 / 3.0, QRect(0, 0, 640, 480)},
    };
    // Within a pixel: the width of the shape is rounded at the picture's own height.
    const auto yakin = [](const QRect& A, const QRect& B) {
        return std::abs(A.left() - B.left()) <= 1 && std::abs(A.top() - B.top()) <= 1 &&
               std::abs(A.right() - B.right()) <= 1 && std::abs(A.bottom() - B.bottom()) <= 1;
    };
    const auto yaz = [](const QRect& A) {
        return std::to_string(A.x()) + "," + std::to_string(A.y()) + " " +
               std::to_string(A.width()) + "x" + std::to_string(A.height());
    };
    for (const auto& t : tablo) {
        motor.EnBoyOraniAyarla(t.Oran);
        const QImage resim = ciz(d);
        EXPECT_TRUE(yakin(d, t.Beklenen)) << t.Oran << ": " << yaz(d);
        // The white pixels' box.
        QRect beyaz;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x)
                if (qRed(resim.pixel(x, y)) > 128)
                    beyaz |= QRect(x, y, 1, 1);
        EXPECT_TRUE(yakin(beyaz, t.Beklenen)) << t.Oran << ": " << yaz(beyaz);
    }
    motor.Kapat();
}

// ---- interlaced pictures ----

// The combing of a picture: the mean difference between neighbouring rows against that
// between rows two apart. Woven fields of a moving edge make neighbours differ far more (well
// above 1); a whole picture has them alike (about 1 or below).
double Tarak(const QImage& AResim)
{
    double komsu = 0, ikiSatir = 0;
    for (int y = 0; y + 2 < AResim.height(); ++y)
        for (int x = 0; x < AResim.width(); ++x) {
            const int a = qGray(AResim.pixel(x, y));
            komsu += std::abs(a - qGray(AResim.pixel(x, y + 1)));
            ikiSatir += std::abs(a - qGray(AResim.pixel(x, y + 2)));
        }
    return komsu / std::max(ikiSatir, 1.0);
}

// The picture at AMs of AYol drawn one to one, with the deinterlacer in AKip.
QImage GecmeliResim(const QString& AYol, IZelvaroMotor::TGecmeliKip AKip, std::int64_t AMs)
{
    TKareKaydi kareler;
    TAlici alici;
    TFFMotor motor([] { return BosSesCihaziYarat(nullptr); });
    kareler.Motor = &motor;
    motor.GozlemciAyarla(&kareler);
    motor.GecmeliAyarla(AKip);
    if (!motor.Ac(AYol, &alici, &alici))
        return {};
    motor.VideoYerlestir({0, 0, 320, 240});
    motor.KonumaGit(AMs);
    if (!Bekle(
            [&] {
                const auto k = kareler.Kareler();
                return !k.empty() && k.back().first >= AMs;
            },
            5000ms))
        return {};
    QImage resim(320, 240, QImage::Format_RGB32);
    resim.fill(Qt::black);
    QPainter p(&resim);
    motor.KareCiz(p);
    p.end();
    motor.Kapat();
    motor.GecmeliAyarla(IZelvaroMotor::gkOtomatik);
    return resim;
}

// The interlaced film combs when drawn as it is; made whole (on its own, or always) it does
// not. A film that is not interlaced is left exactly as it is by the automatic mode.
TEST(FFGecmeli, TaraklanmaGider)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const QString film = FilmMedya("gecmeli.mkv");
    for (const std::int64_t ms : {1000, 2200}) {
        SCOPED_TRACE(ms);
        const QImage ham = GecmeliResim(film, IZelvaroMotor::gkKapali, ms);
        const QImage otomatik = GecmeliResim(film, IZelvaroMotor::gkOtomatik, ms);
        const QImage acik = GecmeliResim(film, IZelvaroMotor::gkAcik, ms);
        ASSERT_FALSE(ham.isNull());
        ASSERT_FALSE(otomatik.isNull());
        ASSERT_FALSE(acik.isNull());
        const QString ad = QStringLiteral("/gecmeli_%1_").arg(ms);
        ham.save(QCoreApplication::applicationDirPath() + ad + QStringLiteral("kapali.png"));
        otomatik.save(QCoreApplication::applicationDirPath() + ad + QStringLiteral("otomatik.png"));
        std::printf("tarak %d ms: kapali %.2f otomatik %.2f acik %.2f\n", static_cast<int>(ms),
                    Tarak(ham), Tarak(otomatik), Tarak(acik));
        EXPECT_GT(Tarak(ham), 1.5) << "the fixture combs";
        EXPECT_LT(Tarak(otomatik), 1.1);
        EXPECT_LT(Tarak(acik), 1.1);
        // The bar is still there: as many light pixels, within the lines the fields gave.
        const auto acik_ = [](const QImage& AR) {
            int n = 0;
            for (int y = 0; y < AR.height(); ++y)
                for (int x = 0; x < AR.width(); ++x)
                    n += qGray(AR.pixel(x, y)) > 128;
            return n;
        };
        EXPECT_NEAR(acik_(otomatik), acik_(ham), acik_(ham) * 0.25);
    }
    const QImage duz = GecmeliResim(Medya("av.mkv"), IZelvaroMotor::gkKapali, 1000);
    const QImage duzOtomatik = GecmeliResim(Medya("av.mkv"), IZelvaroMotor::gkOtomatik, 1000);
    ASSERT_FALSE(duz.isNull());
    EXPECT_EQ(duz, duzOtomatik) << "a progressive film is not touched";
}

} // namespace
