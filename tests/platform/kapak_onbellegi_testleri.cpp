// The cover cache on real folders: whatever stands in its folder's place (a link to the
// user's pictures, a file, a FIFO, another user's folder) loses nothing; inside its own
// folder only its own covers are replaced or removed; a full disk leaves no partial cover
// and no partial session.
#include "kapak_onbellegi.h"
#include "u_zelvaro_ini.h"
#include "u_zelvaro_liste.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <linux/magic.h>
#include <map>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

QByteArray Png(int ASira, int ABoy = 2000)
{
    QByteArray veri("\x89PNG\r\n\x1a\n");
    veri += QByteArray::number(ASira);
    veri += QByteArray(ABoy, static_cast<char>('a' + ASira % 26));
    return veri;
}

QByteArray Oku(const QString& AYol)
{
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every entry of AKlasor (links not followed) with what it holds: a file's bytes, a link's
// target, "<fifo>", "<dir>".
std::map<QString, QByteArray> Icerik(const QString& AKlasor)
{
    std::map<QString, QByteArray> sonuc;
    const QDir d(AKlasor);
    for (const QFileInfo& b :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (b.isSymLink())
            sonuc[b.fileName()] = "-> " + QFile::encodeName(b.symLinkTarget());
        else if (b.isDir())
            sonuc[b.fileName()] = "<dir>";
        else if (b.isFile())
            sonuc[b.fileName()] = Oku(b.absoluteFilePath());
        else
            sonuc[b.fileName()] = "<fifo>";
    }
    return sonuc;
}

// 60 pictures of the user's.
void ResimlerYaz(const QString& AKlasor)
{
    QDir().mkpath(AKlasor);
    for (int i = 0; i < 60; ++i) {
        QFile f(AKlasor + QStringLiteral("/tatil_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("resim ") + QByteArray::number(i));
    }
}

} // namespace

// What stands in the cache folder's place gets no cover and is left exactly as it was, also
// after 79 covers (the number that emptied a linked folder of 60 pictures).
TEST(KapakOnbellegi, KlasorunYerindekiDokunulmazKalir)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString resimler = g.filePath("Resimler");
    ResimlerYaz(resimler);
    const auto resimlerOnce = Icerik(resimler);
    ASSERT_EQ(resimlerOnce.size(), 60u);

    struct TDurum {
        const char* Ad;
        std::function<bool(const QString&)> Kur;
    };
    const std::vector<TDurum> durumlar = {
        {"resimlere baglanti", [&](const QString& AYol) { return QFile::link(resimler, AYol); }},
        {"goreli baglanti",
         [&](const QString& AYol) { return QFile::link(QStringLiteral("../Resimler"), AYol); }},
        {"dosya",
         [](const QString& AYol) {
             QFile f(AYol);
             return f.open(QIODevice::WriteOnly) && f.write("kullanicinin notu") > 0;
         }},
        {"fifo",
         [](const QString& AYol) {
             return ::mkfifo(QFile::encodeName(AYol).constData(), 0600) == 0;
         }},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const QString ust = g.filePath(QStringLiteral("onbellek_") + QString::fromLatin1(d.Ad));
        ASSERT_TRUE(QDir().mkpath(ust));
        const QString kapak = ust + QStringLiteral("/kapak");
        ASSERT_TRUE(d.Kur(kapak));
        const auto ustOnce = Icerik(ust);
        for (int i = 0; i < 79; ++i) {
            const TKapakYazimi y = KapakYaz(kapak, QStringLiteral("/muzik/%1.flac").arg(i), Png(i));
            ASSERT_TRUE(y.Dosya.isEmpty()) << y.Dosya.toStdString();
            ASSERT_TRUE(y.Sorun.contains(kapak)) << y.Sorun.toStdString();
        }
        EXPECT_EQ(Icerik(ust), ustOnce);
        EXPECT_EQ(Icerik(resimler), resimlerOnce);
    }
}

// In its own folder the cache keeps the newest 50 of its covers and removes only those;
// the user's files there, a link named like a cover (and what it leads to), a folder named
// like one, stay as they were.
TEST(KapakOnbellegi, YalnizKendiKapaklariniAyiklar)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString kapak = g.filePath("Zelvaro/kapak");
    ResimlerYaz(kapak);
    const QString disari = g.filePath("disari.png");
    {
        QFile f(disari);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("baglantinin hedefi");
    }
    const QString bagAdi = KapakDosyaAdi(QStringLiteral("/muzik/0.flac"), Png(0));
    const QString klasorAdi = KapakDosyaAdi(QStringLiteral("/muzik/1.flac"), Png(1));
    ASSERT_TRUE(QFile::link(disari, kapak + u'/' + bagAdi));
    ASSERT_TRUE(QDir().mkdir(kapak + u'/' + klasorAdi));
    auto kullanicinin = Icerik(kapak);
    ASSERT_EQ(kullanicinin.size(), 62u);

    QStringList yazilan;
    for (int i = 0; i < 79; ++i) {
        const TKapakYazimi y = KapakYaz(kapak, QStringLiteral("/muzik/%1.flac").arg(i), Png(i));
        if (i == 1) {
            // A folder where the cover would go: no cover, nothing removed.
            EXPECT_TRUE(y.Dosya.isEmpty());
            EXPECT_FALSE(y.Sorun.isEmpty());
            continue;
        }
        ASSERT_FALSE(y.Dosya.isEmpty()) << i << ": " << y.Sorun.toStdString();
        ASSERT_TRUE(y.Sorun.isEmpty()) << y.Sorun.toStdString();
        EXPECT_EQ(Oku(y.Dosya), Png(i));
        yazilan << QFileInfo(y.Dosya).fileName();
    }
    // The link named like cover 0 was replaced by the cover (a rename over a link replaces
    // the link, never what it leads to), then aged out like any cover.
    EXPECT_EQ(Oku(disari), QByteArray("baglantinin hedefi"));
    kullanicinin.erase(bagAdi);
    const auto sonra = Icerik(kapak);
    int kapaklar = 0;
    for (const auto& [ad, veri] : sonra) {
        if (kullanicinin.count(ad)) {
            EXPECT_EQ(veri, kullanicinin[ad]) << ad.toStdString();
            continue;
        }
        ++kapaklar;
        EXPECT_TRUE(yazilan.contains(ad)) << "yabanci: " << ad.toStdString();
    }
    for (const auto& [ad, veri] : kullanicinin)
        EXPECT_EQ(sonra.count(ad), 1u) << "silindi: " << ad.toStdString();
    EXPECT_EQ(kapaklar, 50);
    // The newest are kept: the last cover written is there, the first ones are gone.
    EXPECT_TRUE(sonra.count(yazilan.back()));
    EXPECT_FALSE(sonra.count(yazilan.front()));
}

// A cover written again is not rewritten, only marked as used: it outlives covers written
// after it the first time.
TEST(KapakOnbellegi, YenidenKullanilanKapakKalir)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString kapak = g.filePath("kapak");
    const TKapakYazimi ilk = KapakYaz(kapak, QStringLiteral("/muzik/sevilen.flac"), Png(7), 3);
    ASSERT_FALSE(ilk.Dosya.isEmpty());
    // A second name for the file keeps its inode alive: a rewrite would show as another one.
    const QString ikinciAd = g.filePath("sevilen_baglanti");
    ASSERT_EQ(
        ::link(QFile::encodeName(ilk.Dosya).constData(), QFile::encodeName(ikinciAd).constData()),
        0);
    const QString ilkKapak = KapakYaz(kapak, QStringLiteral("/muzik/0.flac"), Png(0), 3).Dosya;
    ASSERT_FALSE(ilkKapak.isEmpty());
    ASSERT_FALSE(KapakYaz(kapak, QStringLiteral("/muzik/1.flac"), Png(1), 3).Dosya.isEmpty());
    // Newer than the others on a coarse clock too.
    ::usleep(50000);
    const TKapakYazimi yine = KapakYaz(kapak, QStringLiteral("/muzik/sevilen.flac"), Png(7), 3);
    EXPECT_EQ(yine.Dosya, ilk.Dosya);
    struct stat kapakta {};
    struct stat ikincide {};
    ASSERT_EQ(::stat(QFile::encodeName(ilk.Dosya).constData(), &kapakta), 0);
    ASSERT_EQ(::stat(QFile::encodeName(ikinciAd).constData(), &ikincide), 0);
    EXPECT_EQ(kapakta.st_ino, ikincide.st_ino); // the same file, not written anew
    ::usleep(50000);
    // A fourth cover: the oldest one used goes, the one used again stays.
    ASSERT_FALSE(KapakYaz(kapak, QStringLiteral("/muzik/yeni.flac"), Png(9), 3).Dosya.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(ilk.Dosya));
    EXPECT_FALSE(QFileInfo::exists(ilkKapak));
    EXPECT_EQ(QDir(kapak).entryList(QDir::Files).size(), 3);
}

// Another user's folder in the cache's place is not the cache's: no cover, nothing in it
// touched. Only root can make one.
TEST(KapakOnbellegi, BaskaKullanicininKlasoruKullanilmaz)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "yalnizca root baska kullanicinin klasorunu yapabilir";
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString kapak = g.filePath("kapak");
    ResimlerYaz(kapak);
    ASSERT_EQ(::chown(QFile::encodeName(kapak).constData(), 65534, 65534), 0);
    const auto once = Icerik(kapak);
    const TKapakYazimi y = KapakYaz(kapak, QStringLiteral("/muzik/a.flac"), Png(1), 0);
    EXPECT_TRUE(y.Dosya.isEmpty());
    EXPECT_TRUE(y.Sorun.contains(QStringLiteral("bu kullanıcının değil"))) << y.Sorun.toStdString();
    EXPECT_EQ(Icerik(kapak), once);
}

// On a full file system (the child below, in a tmpfs of 320 KiB): every cover write that
// fails says so and leaves nothing behind, every cover under its final name is whole, the
// covers written before stay; a session save that does not fit fails and leaves the list
// and the settings of the save before it as they were, with no temporary file.
TEST(KapakOnbellegi, DoluDiskteYarimDosyaKalmaz)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    QProcess cocuk;
    QProcessEnvironment ortam = QProcessEnvironment::systemEnvironment();
    ortam.insert(QStringLiteral("ZELVARO_DOLU_KLASOR"), g.path());
    cocuk.setProcessEnvironment(ortam);
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    // A mount namespace of its own, as an unprivileged user may make: the tmpfs is the
    // child's alone and goes with it.
    cocuk.start(QStringLiteral("unshare"),
                {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=320k zelvaro-dolu \"$1\" && shift && "
                                "exec \"$@\""),
                 QStringLiteral("sh"), g.path(),
                 QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=KapakOnbellegiCocuk.*")});
    ASSERT_TRUE(cocuk.waitForFinished(120000));
    const QString cikti = QString::fromLocal8Bit(cocuk.readAll());
    EXPECT_EQ(cocuk.exitCode(), 0) << cikti.toStdString();
    EXPECT_TRUE(cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cikti.toStdString();
}

TEST(KapakOnbellegiCocuk, DISABLED_DoluDisk)
{
    const QString dolu = qEnvironmentVariable("ZELVARO_DOLU_KLASOR");
    ASSERT_FALSE(dolu.isEmpty());
    struct statfs fs {};
    ASSERT_EQ(::statfs(QFile::encodeName(dolu).constData(), &fs), 0);
    ASSERT_EQ(fs.f_type, static_cast<decltype(fs.f_type)>(TMPFS_MAGIC)) << "tmpfs baglanmadi";

    // The session first, while there is room: the list and the settings as a save leaves them.
    const QString veri = dolu + QStringLiteral("/veri");
    ASSERT_TRUE(QDir().mkpath(veri));
    const QString liste = veri + QStringLiteral("/son_liste.m3u8");
    const QString ini = veri + QStringLiteral("/zelvaro.ini");
    TCalmaListesi kucuk;
    for (int i = 0; i < 20; ++i)
        kucuk.Ekle(QStringLiteral("/muzik/parça %1.mp3").arg(i));
    ASSERT_NO_THROW(kucuk.M3uYaz(liste));
    {
        TIniDosyasi d(ini);
        d.DegisiklikBaslat();
        d.SayiYaz(u"oturum", u"son_indeks", 7);
        ASSERT_NO_THROW(d.DegisiklikleriYaz());
    }
    const QByteArray listeOnce = Oku(liste);
    const QByteArray iniOnce = Oku(ini);

    // Covers until the disk is full.
    const QString kapak = dolu + QStringLiteral("/Zelvaro/kapak");
    int yazildi = 0;
    int yazilamadi = 0;
    std::map<QString, QByteArray> beklenen;
    for (int i = 0; i < 40; ++i) {
        const QByteArray resim = Png(i, 30 * 1024);
        const TKapakYazimi y = KapakYaz(kapak, QStringLiteral("/muzik/%1.flac").arg(i), resim);
        if (y.Dosya.isEmpty()) {
            ++yazilamadi;
            EXPECT_TRUE(y.Sorun.contains(QStringLiteral("yazılamadı"))) << y.Sorun.toStdString();
        } else {
            ++yazildi;
            beklenen[QFileInfo(y.Dosya).fileName()] = resim;
        }
    }
    // The file system held a few covers, not all of them: both cases were met.
    EXPECT_GT(yazildi, 0);
    EXPECT_GT(yazilamadi, 0);
    EXPECT_EQ(Icerik(kapak), beklenen);

    // The disk is full now: a larger session does not fit.
    TCalmaListesi buyuk;
    for (int i = 0; i < 5000; ++i)
        buyuk.Ekle(QStringLiteral("/muzik/uzun bir klasör adı/parça %1.mp3").arg(i));
    EXPECT_THROW(buyuk.M3uYaz(liste), std::exception);
    {
        TIniDosyasi d(ini);
        d.DegisiklikBaslat();
        d.SayiYaz(u"oturum", u"son_indeks", 8);
        for (int i = 0; i < 3000; ++i)
            d.MetinYaz(u"zelvaro", QStringLiteral("anahtar%1").arg(i), QString(40, u'x'));
        EXPECT_THROW(d.DegisiklikleriYaz(), std::exception);
    }
    EXPECT_EQ(Oku(liste), listeOnce);
    EXPECT_EQ(Oku(ini), iniOnce);
    const QStringList veriIcerik =
        QDir(veri).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    EXPECT_EQ(veriIcerik,
              (QStringList{QStringLiteral("son_liste.m3u8"), QStringLiteral("zelvaro.ini")}));
}
