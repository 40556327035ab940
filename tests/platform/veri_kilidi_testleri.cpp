// The data folder's lock on real files: one holder at a time, the holder's socket read back
// only when it is a socket of this user, a lock whose holder was killed taken at once, what
// stands under the lock's name set aside (never removed), and the leftovers of cut-off saves
// removed by name and kind only.
#include "qt_bekle.h"
#include "veri_kilidi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Oku(const QString& AYol)
{
    QFile f(AYol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Yaz(const QString& AYol, const QByteArray& AVeri)
{
    QFile f(AYol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << AYol.toStdString();
    f.write(AVeri);
}

bool DuzenliDosya(const QString& AYol)
{
    struct stat b {};
    return ::lstat(QFile::encodeName(AYol).constData(), &b) == 0 && S_ISREG(b.st_mode);
}

} // namespace

TEST(VeriKilidi, TekSahipVeSoketi)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString veri = g.filePath("Zelvaro");
    QLocalServer sunucu;
    const QString soket = g.filePath("zelvaro-soket");
    ASSERT_TRUE(sunucu.listen(soket));
    {
        TVeriKilidi ilk(veri);
        ASSERT_EQ(ilk.Al(), TVeriKilidi::vkAlindi) << ilk.Neden().toStdString();
        ASSERT_TRUE(ilk.SoketYaz(soket));
        EXPECT_TRUE(ilk.SahibininSoketi().isEmpty()); // the holder asks no one

        TVeriKilidi ikinci(veri);
        EXPECT_EQ(ikinci.Al(), TVeriKilidi::vkBaskasinda);
        EXPECT_EQ(ikinci.SahibininSoketi(), soket);
        EXPECT_TRUE(ikinci.ArtiklariTemizle({veri + QStringLiteral("/son_liste.m3u8")}).isEmpty());

        // A name that is no socket (here a regular file) is not taken for the holder's.
        const QString dosya = g.filePath("soket-degil");
        Yaz(dosya, "x");
        ASSERT_TRUE(ilk.SoketYaz(dosya));
        EXPECT_TRUE(ikinci.SahibininSoketi().isEmpty());
        ASSERT_TRUE(ilk.SoketYaz(QString()));
        EXPECT_TRUE(ikinci.SahibininSoketi().isEmpty());
    }
    // The holder gone, the next start takes the lock.
    TVeriKilidi sonraki(veri);
    EXPECT_EQ(sonraki.Al(), TVeriKilidi::vkAlindi);
}

// A holder killed with SIGKILL leaves its lock to the next start at once.
TEST(VeriKilidi, OlduruleninKilidiHemenAlinir)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString veri = g.filePath("Zelvaro");
    ASSERT_TRUE(QDir().mkpath(veri));
    const QString yol = veri + QStringLiteral("/zelvaro.kilit");
    Yaz(yol, "");
    // flock(1) holds the same kind of lock a player holds; without a fork, the process
    // killed is the one that holds it.
    QProcess tutan;
    tutan.start(QStringLiteral("flock"), {QStringLiteral("--no-fork"), QStringLiteral("-x"), yol,
                                          QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(tutan.waitForStarted());
    ASSERT_TRUE(Bekle([&] { return TVeriKilidi(veri).Al() == TVeriKilidi::vkBaskasinda; }, 10000));
    TVeriKilidi kilit(veri);
    ASSERT_EQ(kilit.Al(), TVeriKilidi::vkBaskasinda);
    ::kill(static_cast<pid_t>(tutan.processId()), SIGKILL);
    ASSERT_TRUE(tutan.waitForFinished(10000));
    ASSERT_TRUE(Bekle([&] { return kilit.Al() == TVeriKilidi::vkAlindi; }, 10000));
}

// Whatever stands under the lock's name and is no regular file of this user is set aside
// under a new name, whole; the lock is made anew beside it.
TEST(VeriKilidi, YerindekiKenaraAlinir)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    struct TDurum {
        const char* Ad;
        std::function<void(const QString& AYol, const QString& AKlasor)> Kur;
        std::function<void(const QString& AAyrilan, const QString& AKlasor)> Denetle;
    };
    const std::vector<TDurum> durumlar = {
        {"baglanti",
         [](const QString& AYol, const QString& AKlasor) {
             Yaz(AKlasor + QStringLiteral("/notlar.txt"), "kullanicinin notlari");
             ASSERT_TRUE(QFile::link(QStringLiteral("notlar.txt"), AYol));
         },
         [](const QString& AAyrilan, const QString& AKlasor) {
             EXPECT_TRUE(QFileInfo(AAyrilan).isSymLink());
             EXPECT_EQ(Oku(AKlasor + QStringLiteral("/notlar.txt")), "kullanicinin notlari");
         }},
        {"fifo",
         [](const QString& AYol, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(AYol).constData(), 0600), 0);
         },
         [](const QString& AAyrilan, const QString&) {
             struct stat b {};
             ASSERT_EQ(::lstat(QFile::encodeName(AAyrilan).constData(), &b), 0);
             EXPECT_TRUE(S_ISFIFO(b.st_mode));
         }},
        {"klasor",
         [](const QString& AYol, const QString&) {
             ASSERT_TRUE(QDir().mkpath(AYol));
             Yaz(AYol + QStringLiteral("/icinde.txt"), "icerik");
         },
         [](const QString& AAyrilan, const QString&) {
             EXPECT_EQ(Oku(AAyrilan + QStringLiteral("/icinde.txt")), "icerik");
         }},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        const QString veri = g.filePath(QString::fromLatin1(d.Ad));
        ASSERT_TRUE(QDir().mkpath(veri));
        const QString yol = veri + QStringLiteral("/zelvaro.kilit");
        d.Kur(yol, veri);
        TVeriKilidi kilit(veri);
        ASSERT_EQ(kilit.Al(), TVeriKilidi::vkAlindi) << kilit.Neden().toStdString();
        const QString ayrilan = veri + QStringLiteral("/zelvaro.kilit.ayrilan");
        EXPECT_EQ(kilit.AyrilanDosya(), yol + QStringLiteral(" -> ") + ayrilan);
        d.Denetle(ayrilan, veri);
        EXPECT_TRUE(DuzenliDosya(yol));
    }
}

// Another user's lock file that no player holds is set aside, not used: this player's own
// lock is made in its place. Only root can make one.
TEST(VeriKilidi, BaskaKullanicininKilidiKenaraAlinir)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "yalnizca root baska kullanicinin dosyasini yapabilir";
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString yol = g.filePath("zelvaro.kilit");
    Yaz(yol, "ZELVARO KILIT 1\nSOKET /tmp/baskasinin-soketi\n");
    ASSERT_EQ(::chown(QFile::encodeName(yol).constData(), 65534, 65534), 0);
    TVeriKilidi kilit(g.path());
    ASSERT_EQ(kilit.Al(), TVeriKilidi::vkAlindi) << kilit.Neden().toStdString();
    const QString ayrilan = yol + QStringLiteral(".ayrilan");
    EXPECT_EQ(Oku(ayrilan), "ZELVARO KILIT 1\nSOKET /tmp/baskasinin-soketi\n");
    struct stat b {};
    ASSERT_EQ(::stat(QFile::encodeName(yol).constData(), &b), 0);
    EXPECT_EQ(b.st_uid, ::geteuid());
}

// Only "<file>.XXXXXX" beside the files a save replaces, and only regular files: the user's
// files of like names, links and folders stay.
TEST(VeriKilidi, ArtiklarAdaVeTureGoreSilinir)
{
    QTemporaryDir g;
    ASSERT_TRUE(g.isValid());
    const QString veri = g.path();
    const QString depo = g.filePath("depo");
    ASSERT_TRUE(QDir().mkpath(depo));
    const QStringList silinecek = {veri + QStringLiteral("/son_liste.m3u8.Ab12Cd"),
                                   veri + QStringLiteral("/zelvaro.ini.ZZZZZZ"),
                                   depo + QStringLiteral("/liste.m3u8.x9Y8z7")};
    for (const QString& y : silinecek)
        Yaz(y, "yarim");
    const QStringList kalacak = {veri + QStringLiteral("/son_liste.m3u8"),
                                 veri + QStringLiteral("/son_liste.m3u8.Ab12C"),
                                 veri + QStringLiteral("/son_liste.m3u8.Ab12Cde"),
                                 veri + QStringLiteral("/son_liste.m3u8.Ab-2Cd"),
                                 veri + QStringLiteral("/baska.txt.Ab12Cd"),
                                 veri + QStringLiteral("/son_liste.m3u8Ab12Cd"),
                                 depo + QStringLiteral("/son_liste.m3u8.Ab12Cd")};
    for (const QString& y : kalacak)
        Yaz(y, "kullanicinin");
    ASSERT_TRUE(QFile::link(QStringLiteral("son_liste.m3u8"),
                            veri + QStringLiteral("/zelvaro.ini.Xy34Zw")));
    ASSERT_TRUE(QDir().mkpath(veri + QStringLiteral("/zelvaro.ini.Qq11Ww")));
    const QStringList hedefler = {veri + QStringLiteral("/son_liste.m3u8"),
                                  veri + QStringLiteral("/zelvaro.ini"),
                                  depo + QStringLiteral("/liste.m3u8")};

    // Not the holder: nothing is removed.
    TVeriKilidi sahip(veri);
    ASSERT_EQ(sahip.Al(), TVeriKilidi::vkAlindi);
    TVeriKilidi baska(veri);
    ASSERT_EQ(baska.Al(), TVeriKilidi::vkBaskasinda);
    EXPECT_TRUE(baska.ArtiklariTemizle(hedefler).isEmpty());
    for (const QString& y : silinecek)
        EXPECT_TRUE(QFileInfo::exists(y)) << y.toStdString();

    QStringList silinen = sahip.ArtiklariTemizle(hedefler);
    silinen.sort();
    QStringList beklenen = silinecek;
    beklenen.sort();
    EXPECT_EQ(silinen, beklenen);
    for (const QString& y : silinecek)
        EXPECT_FALSE(QFileInfo::exists(y)) << y.toStdString();
    for (const QString& y : kalacak)
        EXPECT_EQ(Oku(y), "kullanicinin") << y.toStdString();
    EXPECT_TRUE(QFileInfo(veri + QStringLiteral("/zelvaro.ini.Xy34Zw")).isSymLink());
    EXPECT_TRUE(QFileInfo(veri + QStringLiteral("/zelvaro.ini.Qq11Ww")).isDir());
}
