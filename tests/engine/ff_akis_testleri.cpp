// Internet radio in the FFmpeg engine: the ICY title of a stream served by a local server
// (tests/ortak/akis_sunucusu.py) reaches AkisBasligi as it changes, each change with a
// notification; a live stream has no length; a local file gives no title.
#include "ff_yardimci.h"
#include "qt_bekle.h"
#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString KBaslik1 = QStringLiteral("Birinci Sanatçı - İlk Şarkı");
const QString KBaslik2 = QStringLiteral("İkinci Sanatçı - Öteki Şarkı");

TEST(FFAkis, IcyBasligiDegistikceBildirilirAkisinSuresiYok)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    QProcess sunucu;
    sunucu.setProgram(QStringLiteral("python3"));
    sunucu.setArguments({QStringLiteral(ZELVARO_KAYNAK_DIR "/tests/ortak/akis_sunucusu.py"),
                         Medya("akis_ses.mp3")});
    sunucu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sunucu.start();
    ASSERT_TRUE(sunucu.waitForStarted(10000));
    QByteArray satir;
    while (!satir.contains('\n') && sunucu.waitForReadyRead(10000))
        satir += sunucu.readAllStandardOutput();
    const QList<QByteArray> p = satir.trimmed().split(' ');
    ASSERT_EQ(p.size(), 4) << satir.toStdString();

    TAlici alici;
    TFFMotor motor(
        [ayar = std::make_shared<TBosSesAyarlari>()] { return BosSesCihaziYarat(ayar); });
    alici.Motor = &motor;
    const QString adres = QStringLiteral("http://127.0.0.1:%1/radyo").arg(QString(p[1]));
    ASSERT_TRUE(motor.Ac(adres, &alici, &alici)) << motor.SonHata().toStdString();
    EXPECT_EQ(motor.SureMs(), 0);
    EXPECT_TRUE(motor.AkisBasligi().isEmpty()) << "a title before the stream was read";
    motor.Oynat();
    // Both titles in turn; each change comes with a notification.
    QStringList gorulen;
    int olay = alici.Olay;
    while (gorulen.size() < 2) {
        QString b;
        ASSERT_TRUE(Bekle(
            [&] {
                b = motor.AkisBasligi();
                return (b == KBaslik1 || b == KBaslik2) && !gorulen.contains(b);
            },
            15s))
            << motor.AkisBasligi().toStdString();
        EXPECT_TRUE(Bekle([&] { return alici.Olay > olay; }, 5s)) << "no notification";
        olay = alici.Olay;
        gorulen << b;
    }
    EXPECT_EQ(motor.Durum(), odOynuyor);
    EXPECT_EQ(alici.Dogru, 0);
    motor.Kapat();
    EXPECT_TRUE(motor.AkisBasligi().isEmpty());

    // A local file has no title of its own stream.
    ASSERT_TRUE(motor.Ac(Medya("akis_ses.mp3"), &alici, &alici)) << motor.SonHata().toStdString();
    motor.Oynat();
    ASSERT_TRUE(Bekle([&] { return motor.KonumMs() > 500; }, 10s));
    EXPECT_TRUE(motor.AkisBasligi().isEmpty());
    EXPECT_GT(motor.SureMs(), 19000);
    motor.Kapat();
    sunucu.kill();
    sunucu.waitForFinished(5000);
}

} // namespace
