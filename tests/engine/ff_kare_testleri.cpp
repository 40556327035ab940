// Video frames: the size asked for, the re-size on the decode thread and KareCiz's output,
// checked on a QImage with pictures of known colours (red above, blue below).
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <memory>

using namespace std::chrono_literals;

namespace {

TEST(UygunKareBoyutu, EnBoyOraniKorunurYarimlarCifteYuvarlanir)
{
    struct TDurum {
        std::int32_t KW, KH, AW, AH;
        TKareBoyutu Beklenen;
    };
    const TDurum durumlar[] = {
        {1920, 1080, 1000, 1000, {1000, 562}}, // 562.5 → 562
        {1280, 720, 1920, 800, {1422, 800}},   // the height limits; 1422.2 → 1422
        {2000, 1000, 1003, 1000, {1003, 502}}, // 501.5 → 502
        {1000, 2000, 1000, 1001, {500, 1001}}, // the height limits; 500.5 → 500
        {320, 240, 10, 5, {16, 16}},           // at least 16 × 16
        {320, 240, 640, 480, {640, 480}},      // larger than the source: asked as it is
        {1920, 1080, 0, 100, {0, 0}},
        {1920, 1080, 100, -3, {0, 0}},
        {0, 0, 100, 100, {0, 0}},
    };
    for (const TDurum& d : durumlar) {
        EXPECT_EQ(UygunKareBoyutu(d.KW, d.KH, d.AW, d.AH), d.Beklenen)
            << d.KW << "x" << d.KH << " in " << d.AW << "x" << d.AH;
    }
}

// A clip of AW × AH, red above and blue below, no sound.
QString RenkliKlip(int AW, int AH)
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/renk_%1x%2.mkv").arg(AW).arg(AH);
}

struct TCizim {
    QImage Tuval;
    QRect Kutu; // where KareCiz drew (opaque pixels)
};

TCizim Ciz(TFFMotor& AMotor, int AW, int AH)
{
    TCizim c{QImage(AW, AH, QImage::Format_ARGB32), QRect()};
    c.Tuval.fill(Qt::transparent);
    QPainter p(&c.Tuval);
    const QRect cizilen = AMotor.KareCiz(p);
    p.end();
    int x0 = AW, y0 = AH, x1 = -1, y1 = -1;
    for (int y = 0; y < AH; ++y) {
        const auto* satir = reinterpret_cast<const QRgb*>(c.Tuval.constScanLine(y));
        for (int x = 0; x < AW; ++x) {
            if (qAlpha(satir[x]) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= 0)
        c.Kutu = QRect(QPoint(x0, y0), QPoint(x1, y1));
    // The rectangle it reports is exactly where it drew (the caller paints the rest).
    EXPECT_EQ(cizilen, c.Kutu);
    return c;
}

bool Kirmizi(QRgb ARenk)
{
    return qRed(ARenk) > 200 && qGreen(ARenk) < 60 && qBlue(ARenk) < 60;
}

bool Mavi(QRgb ARenk)
{
    return qBlue(ARenk) > 200 && qRed(ARenk) < 60 && qGreen(ARenk) < 60;
}

class FFKare : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
        FMotor = std::make_unique<TFFMotor>([] { return BosSesCihaziYarat(nullptr); });
    }
    void Ac(int AW, int AH)
    {
        ASSERT_TRUE(FMotor->Ac(RenkliKlip(AW, AH), &FAlici, &FAlici))
            << FMotor->SonHata().toStdString();
    }
    // Draws until the picture fills AKutu (bounded).
    TCizim Bekle(int AW, int AH, const QRect& AKutu)
    {
        TCizim c;
        ::Bekle(
            [&] {
                c = Ciz(*FMotor, AW, AH);
                return c.Kutu == AKutu;
            },
            3s);
        return c;
    }
    TAlici FAlici;
    std::unique_ptr<TFFMotor> FMotor;
};

TEST_F(FFKare, BuyukKaynakAlanaSigdirilirVeOrtalanir)
{
    Ac(1920, 1080);
    EXPECT_TRUE(FMotor->VideoVar());
    FMotor->VideoYerlestir({10, 20, 1010, 1020});
    FMotor->Oynat();
    const QRect beklenen(10, 20 + 219, 1000, 562);
    const TCizim c = Bekle(1100, 1100, beklenen);
    ASSERT_EQ(c.Kutu, beklenen);
    EXPECT_TRUE(Kirmizi(c.Tuval.pixel(510, 20 + 219 + 100))) << std::hex << c.Tuval.pixel(510, 339);
    EXPECT_TRUE(Mavi(c.Tuval.pixel(510, 20 + 219 + 462))) << std::hex << c.Tuval.pixel(510, 701);
}

TEST_F(FFKare, KaynaktanBuyukAlandaBireBirOrtada)
{
    Ac(1280, 720);
    FMotor->VideoYerlestir({0, 0, 1920, 800});
    FMotor->Oynat();
    const QRect beklenen(320, 40, 1280, 720);
    const TCizim c = Bekle(1920, 800, beklenen);
    ASSERT_EQ(c.Kutu, beklenen);
    EXPECT_TRUE(Kirmizi(c.Tuval.pixel(960, 100)));
    EXPECT_TRUE(Mavi(c.Tuval.pixel(960, 700)));
}

// A tiny area asks for 16 × 16, which is more than the area: squeezed into it.
TEST_F(FFKare, KucukAlandaEnAz16VeSikistirilir)
{
    Ac(320, 240);
    FMotor->VideoYerlestir({2, 3, 12, 8});
    FMotor->Oynat();
    const TCizim c = Bekle(40, 40, QRect(2, 3, 10, 5));
    EXPECT_EQ(c.Kutu, QRect(2, 3, 10, 5));
}

TEST_F(FFKare, SifirGenislikteCizilmezYenidenBoyutlanmadanSonraYeniKareBeklenir)
{
    Ac(320, 240);
    FMotor->VideoYerlestir({0, 0, 0, 300});
    FMotor->Oynat();
    Isle(300ms);
    EXPECT_TRUE(Ciz(*FMotor, 400, 300).Kutu.isNull());

    // The source size, centred, once the area is usable.
    FMotor->VideoYerlestir({0, 0, 400, 300});
    ASSERT_EQ(Bekle(400, 300, QRect(40, 30, 320, 240)).Kutu, QRect(40, 30, 320, 240));

    // While paused the picture shown keeps being drawn at the source's shape in every new
    // area, smaller or larger: never blank, never stretched.
    struct TAlanDurumu {
        QRect Alan;
        QRect Beklenen;
    };
    auto duraklatinca = [&](std::initializer_list<TAlanDurumu> AAlanlar) {
        FMotor->Duraklat();
        Isle(100ms);
        for (const TAlanDurumu& a : AAlanlar) {
            SCOPED_TRACE(a.Alan.width());
            FMotor->VideoYerlestir(
                {a.Alan.left(), a.Alan.top(), a.Alan.right() + 1, a.Alan.bottom() + 1});
            Isle(150ms);
            const TCizim d = Ciz(*FMotor, 800, 300);
            ASSERT_EQ(d.Kutu, a.Beklenen);
            const QPoint orta = a.Beklenen.center();
            const int ceyrek = a.Beklenen.height() / 4;
            EXPECT_TRUE(Kirmizi(d.Tuval.pixel(orta.x(), a.Beklenen.top() + ceyrek)));
            EXPECT_TRUE(Mavi(d.Tuval.pixel(orta.x(), a.Beklenen.bottom() - ceyrek)));
        }
    };
    // A 320 x 240 picture shown: scaled down into a narrow area, one to one in a wide one.
    duraklatinca({{QRect(0, 0, 160, 300), QRect(0, 90, 160, 120)},
                  {QRect(0, 0, 800, 300), QRect(240, 30, 320, 240)}});
    FMotor->VideoYerlestir({0, 0, 160, 300});
    FMotor->Oynat();
    const TCizim c = Bekle(400, 300, QRect(0, 90, 160, 120));
    ASSERT_EQ(c.Kutu, QRect(0, 90, 160, 120));
    EXPECT_TRUE(Kirmizi(c.Tuval.pixel(80, 100)));
    EXPECT_TRUE(Mavi(c.Tuval.pixel(80, 200)));
    // A 160 x 120 picture shown, then the area grows (full screen): scaled up to the shape.
    duraklatinca({{QRect(0, 0, 400, 300), QRect(40, 30, 320, 240)},
                  {QRect(0, 0, 800, 200), QRect(266, 0, 267, 200)}});

    FMotor->Kapat();
    EXPECT_TRUE(Ciz(*FMotor, 400, 300).Kutu.isNull()) << "the frame goes with Kapat";
}

// Child, with a device pixel ratio of 2: a 640 x 360 area (1280 x 720 device pixels) gets the
// 1280 x 720 source converted at its full size and drawn one to one in device pixels, so its
// one-pixel columns survive; converted at 640 x 360 and doubled, neighbours would be equal.
TEST(FFKareCocuk, DISABLED_YuksekYogunluktaCihazPikseli)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    TAlici alici;
    ASSERT_DOUBLE_EQ(alici.devicePixelRatioF(), 2.0);
    TFFMotor m([] { return BosSesCihaziYarat(nullptr); });
    ASSERT_TRUE(m.Ac(QStringLiteral(ZELVARO_MEDYA_DIR "/cizgi_1280x720.mkv"), &alici, &alici));
    m.VideoYerlestir({0, 0, 640, 360});
    m.Oynat();
    QImage tuval(1280, 720, QImage::Format_ARGB32);
    tuval.setDevicePixelRatio(2);
    QRect kutu;
    int farkli = 0;
    ::Bekle(
        [&] {
            tuval.fill(Qt::transparent);
            QPainter p(&tuval);
            kutu = m.KareCiz(p);
            p.end();
            farkli = 0;
            const auto* satir = reinterpret_cast<const QRgb*>(tuval.constScanLine(360));
            for (int x = 0; x + 1 < 1280; ++x)
                farkli += std::abs(qGreen(satir[x]) - qGreen(satir[x + 1])) > 120 ? 1 : 0;
            return kutu == QRect(0, 0, 640, 360) && farkli > 1200;
        },
        3s);
    EXPECT_EQ(kutu, QRect(0, 0, 640, 360)) << "in logical pixels";
    EXPECT_GT(farkli, 1200) << "neighbouring device pixels differ: converted at 1280 x 720";
}

TEST_F(FFKare, YuksekYogunluktaCihazPikseliIcinCevrilir)
{
    qputenv("QT_SCALE_FACTOR", "2");
    CocukCalistir("FFKareCocuk.DISABLED_YuksekYogunluktaCihazPikseli",
                  QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                      QStringLiteral("/libzelvaro_ff.so"));
    qunsetenv("QT_SCALE_FACTOR");
}

TEST_F(FFKare, SesDosyasindaHicbirSeyCizilmez)
{
    ASSERT_TRUE(FMotor->Ac(Medya("mono.wav"), &FAlici, &FAlici));
    FMotor->VideoYerlestir({0, 0, 200, 200});
    FMotor->Oynat();
    Isle(300ms);
    EXPECT_FALSE(FMotor->VideoVar());
    EXPECT_TRUE(Ciz(*FMotor, 200, 200).Kutu.isNull());
}

} // namespace
