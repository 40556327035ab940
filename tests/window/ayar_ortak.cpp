#include "ayar_ortak.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QStatusBar>
#include <QTreeView>

QString TDenemeFormu::DurumMetni() const
{
    return Durum().DurumMetni;
}

void AyarTesti::SetUp()
{
    ASSERT_TRUE(FGecici.isValid());
    QDir(FGecici.path()).mkpath(QStringLiteral("program"));
    QDir(FGecici.path()).mkpath(QStringLiteral("ev"));
    qputenv("APPDATA", Yol(QStringLiteral("appdata")).toUtf8());
    qputenv("HOME", Yol(QStringLiteral("ev")).toUtf8());
    qputenv("XDG_CONFIG_HOME", Yol(QStringLiteral("ev/.config")).toUtf8());
    // A log that does not exist yet has size 0 here, so YeniGunluk then returns all of it.
    FGunlukBoyu = QFileInfo(QString::fromStdString(GunlukDosyasi())).size();
}

TDenemeFormu& AyarTesti::FormKur(const QStringList& AYollar)
{
    TFormOrtami ortam;
    ortam.ProgramYolu = ProgramYolu();
    ortam.Yollar = AYollar;
    // The stand-ins are for this window only: the next one has the real engines again. The
    // window asks its factory for spares while it lives.
    // The window being replaced keeps its own engines until it is gone.
    std::unique_ptr<TSahteFabrika> onceki = std::move(FSonFabrika);
    FSonFabrika = std::move(FFabrika);
    // The new window is fully built before the assignment destroys the one it replaces. A test
    // whose second window must read what the first saves at closing calls FormuKapat first.
    FForm = FSonFabrika ? std::make_unique<TDenemeFormu>(ortam, *FSonFabrika)
                        : std::make_unique<TDenemeFormu>(ortam);
    EXPECT_TRUE(AcilisiBekle(*FForm)) << "an open did not end";
    return *FForm;
}

std::pair<std::shared_ptr<TSahteMotor>, std::shared_ptr<TSahteMotor>> AyarTesti::SahteMotorlar()
{
    FFabrika = std::make_unique<TSahteFabrika>();
    return {FFabrika->FF, FFabrika->DS};
}

// A failed ASSERT leaves only this helper; the calling test records the failure and goes on.
void AyarTesti::DosyaYaz(const QString& AYol, const QByteArray& AVeri)
{
    QDir().mkpath(QFileInfo(AYol).absolutePath());
    QFile f(AYol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << AYol.toStdString();
    ASSERT_EQ(f.write(AVeri), AVeri.size());
}

QByteArray AyarTesti::DosyaOku(const QString& AYol)
{
    QFile f(AYol);
    // The marker keeps a file that cannot be opened distinct from an empty one in comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

QString AyarTesti::Kopya(const char* AKaynak, const QString& AAd)
{
    const QString hedef = Yol(AAd);
    QDir().mkpath(QFileInfo(hedef).absolutePath());
    // QFile::copy does not overwrite, so using the same target name twice in a test fails here.
    EXPECT_TRUE(QFile::copy(Medya(AKaynak), hedef)) << hedef.toStdString();
    return hedef;
}

QString AyarTesti::UzunSes(const QString& AAd, int ASaniye)
{
    const QString hedef = Yol(AAd);
    QProcess p;
    // Unlike Kopya, this makes no folder: the target's folder must already exist.
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:sample_rate=8000:duration=%1").arg(ASaniye),
             QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-c:a"),
             QStringLiteral("pcm_s16le"), hedef});
    EXPECT_TRUE(p.waitForFinished(60000)) << "ffmpeg did not finish";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return hedef;
}

std::vector<int> AyarTesti::SeciliSatirlar() const
{
    std::vector<int> sonuc;
    for (int i = 0; i < FForm->Liste().Sayi(); ++i)
        if (FForm->ListeKutusu()->selectionModel()->isRowSelected(i, QModelIndex()))
            sonuc.push_back(i);
    return sonuc;
}

void AyarTesti::Sec(const std::vector<int>& ASatirlar, int AGecerli)
{
    QItemSelectionModel* s = FForm->ListeKutusu()->selectionModel();
    s->clearSelection();
    for (int r : ASatirlar)
        s->select(FForm->ListeKutusu()->model()->index(r, 0), QItemSelectionModel::Select);
    // NoUpdate moves the current row without touching the selection just made, so AGecerli may lie
    // outside ASatirlar.
    s->setCurrentIndex(FForm->ListeKutusu()->model()->index(AGecerli, 0),
                       QItemSelectionModel::NoUpdate);
}

void AyarTesti::Ogeler(const QStringList& AYollar)
{
    for (const QString& y : AYollar)
        FForm->ListeyeEkle(y);
    FForm->ListeyiTazele();
}

QString AyarTesti::YeniGunluk() const
{
    QFile f(QString::fromStdString(GunlukDosyasi()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The log is emptied when it passes its size limit: then all of it is new.
    if (f.size() >= FGunlukBoyu)
        f.seek(FGunlukBoyu);
    return QString::fromUtf8(f.readAll());
}
