// Test entry of the engine tests: a QApplication (offscreen) receives the posted events.
#include "ff_yardimci.h"

#include "u_zelvaro_gunluk.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Supplies main and the helpers shared by the engine tests. Its TAlici answers each engine
// notification at once through OlayIsle and counts those that return true. GunlukBoyu and
// GunlukSonrasi belong together: take the log's size first, then read what was added.
// CocukCalistir runs one test in a fresh process.
QString Medya(const char* AAd)
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/") + QString::fromUtf8(AAd);
}

bool TAlici::event(QEvent* AOlay)
{
    if (AOlay->type() == MotorOlayTuru) {
        ++Olay;
        if (Motor != nullptr && Motor->OlayIsle())
            ++Dogru;
        return true;
    }
    return QWidget::event(AOlay);
}

std::int64_t GunlukBoyu()
{
    return QFile(QString::fromStdString(GunlukDosyasi())).size();
}

std::string GunlukSonrasi(std::int64_t ABas)
{
    QFile f(QString::fromStdString(GunlukDosyasi()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // If the log has become shorter than ABas, it is read from the start.
    if (f.size() >= ABas)
        f.seek(ABas);
    return f.readAll().toStdString();
}

void CocukCalistir(const char* ATest, const QString& AKutuphane)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString program = klasor.filePath(QStringLiteral("ff_cocuk"));
    // Copied, not linked: the child resolves its own path to find the library beside it.
    ASSERT_TRUE(
        QFile::copy(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), program));
    if (!AKutuphane.isEmpty()) {
        ASSERT_TRUE(QFile::copy(AKutuphane, klasor.filePath(QStringLiteral("libzelvaro_ff.so"))));
    }
    QProcess cocuk;
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    cocuk.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=") + QString::fromUtf8(ATest)});
    ASSERT_TRUE(cocuk.waitForFinished(30000));
    const QString cikti = QString::fromLocal8Bit(cocuk.readAll());
    EXPECT_EQ(cocuk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cocuk.exitCode(), 0) << cikti.toStdString();
    // A filter that matches nothing also exits with 0, so the single pass is checked as well.
    EXPECT_TRUE(cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cikti.toStdString();
}

int main(int argc, char** argv)
{
    // Must be set before QApplication, which picks its platform on construction.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication uygulama(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
