// Binding the decoder library. A failure is remembered for the life of the process, so each
// failing layout runs in a child: a copy of this test program in a folder of its own, started
// with a filter that selects one of the DISABLED_ cases below.
#include "ff_yardimci.h"

#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

QString Klasor()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

void KutuphaneYokDenetle(const QString& AKlasor)
{
    const QString beklenen =
        QStringLiteral("libzelvaro_ff.so yok: ") + AKlasor + QStringLiteral("/libzelvaro_ff.so");
    QString neden;
    EXPECT_FALSE(TFFMotor::Kullanilabilir(neden));
    EXPECT_EQ(neden, beklenen);
}

// Child: no library beside the program. Putting one there later changes nothing.
TEST(FFBaglamaCocuk, DISABLED_KutuphaneYok)
{
    const QString klasor = Klasor();
    KutuphaneYokDenetle(klasor);
    TFFMotor m;
    TAlici alici;
    EXPECT_FALSE(m.Ac(Medya("av.mp4"), &alici, &alici));
    EXPECT_EQ(m.Durum(), odHata);
    EXPECT_EQ(m.SonHata(), QStringLiteral("libzelvaro_ff.so yok: ") + klasor +
                               QStringLiteral("/libzelvaro_ff.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELVARO_BIN_DIR "/libzelvaro_ff.so"),
                            klasor + QStringLiteral("/libzelvaro_ff.so")));
    KutuphaneYokDenetle(klasor);
}

// Child: a library without zlv_oku and zlv_ara.
TEST(FFBaglamaCocuk, DISABLED_DisaAktarimEksik)
{
    const std::int64_t gunluk = GunlukBoyu();
    for (int i = 0; i < 2; ++i) {
        QString neden;
        EXPECT_FALSE(TFFMotor::Kullanilabilir(neden));
        EXPECT_EQ(neden, QStringLiteral("libzelvaro_ff.so disa aktarimlari eksik"));
    }
    TFFMotor m;
    EXPECT_FALSE(m.Ac(Medya("av.mp4"), nullptr, nullptr));
    EXPECT_EQ(m.SonHata(), QStringLiteral("libzelvaro_ff.so disa aktarimlari eksik"));
    const std::string metin = GunlukSonrasi(gunluk);
    EXPECT_NE(metin.find("FF: libzelvaro_ff.so disa aktarimlari eksik"), std::string::npos);
}

// Child: a file of that name that is no library at all.
TEST(FFBaglamaCocuk, DISABLED_Yuklenemedi)
{
    QString neden;
    EXPECT_FALSE(TFFMotor::Kullanilabilir(neden));
    EXPECT_TRUE(neden.startsWith(QStringLiteral("libzelvaro_ff.so yuklenemedi (/")))
        << neden.toStdString();
    // The loader's own reason: the file it read and what is wrong with it, not an errno.
    EXPECT_TRUE(neden.contains(QStringLiteral("/libzelvaro_ff.so: ")));
    EXPECT_TRUE(neden.contains(QStringLiteral("invalid ELF header")) ||
                neden.contains(QStringLiteral("file too short")))
        << neden.toStdString();
    EXPECT_FALSE(neden.contains(QStringLiteral("kod "))) << neden.toStdString();
    EXPECT_TRUE(neden.contains(QStringLiteral("libavcodec.so.")));
    EXPECT_TRUE(neden.endsWith(QStringLiteral(") kelmira_zelvaro yaninda mi?")))
        << neden.toStdString();
    QString ikinci;
    EXPECT_FALSE(TFFMotor::Kullanilabilir(ikinci));
    EXPECT_EQ(ikinci, neden);
}

TEST(FFBaglama, KutuphaneYoksaNedeniYolIleVerir)
{
    CocukCalistir("FFBaglamaCocuk.DISABLED_KutuphaneYok", QString());
}

TEST(FFBaglama, GerekliDisaAktarimEksikse)
{
    CocukCalistir("FFBaglamaCocuk.DISABLED_DisaAktarimEksik", QStringLiteral(ZELVARO_FF_EKSIK));
}

TEST(FFBaglama, KutuphaneYuklenemezseSistemMetniVeFfmpegAdlari)
{
    QTemporaryDir gecici;
    const QString sahte = gecici.filePath(QStringLiteral("sahte.so"));
    QFile f(sahte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("bu bir kutuphane degil\n");
    f.close();
    CocukCalistir("FFBaglamaCocuk.DISABLED_Yuklenemedi", sahte);
}

TEST(FFBaglama, ProgramKlasorundekiKutuphaneYuklenir)
{
    QString neden;
    EXPECT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    EXPECT_TRUE(neden.isEmpty());
}

} // namespace
