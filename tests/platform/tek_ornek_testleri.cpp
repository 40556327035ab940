// The single-instance guard on real local sockets in a temporary folder: hand-over of paths
// (exact bytes), stale sockets, a player that does not answer, malformed requests, the
// choice of the socket folder.
#include "qt_bekle.h"
#include "tek_ornek.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs a second start on a thread of its own (the running player answers from this thread's
// event loop, which the test keeps turning) and returns its result.
TTekOrnek::TBaslamaSonucu IkinciBaslat(const QString& AAnahtar, const QString& AKlasor,
                                       const QStringList& AYollar, int ABeklemeMs = 5000)
{
    auto sonuc = std::async(std::launch::async, [=] {
        TTekOrnek ikinci(AAnahtar, AKlasor);
        return ikinci.Baslat(AYollar, ABeklemeMs);
    });
    Bekle([&] { return sonuc.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
          ABeklemeMs + 5000);
    return sonuc.get();
}

class TekOrnekTesti : public ::testing::Test {
protected:
    QTemporaryDir FKlasor;
    QString Klasor() const { return FKlasor.path(); }
};

} // namespace

TEST_F(TekOrnekTesti, IkinciBaslatmaYollariOldugugibiVerir)
{
    TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
    ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu) << ilk.SonHata().toStdString();
    std::vector<QStringList> gelenler;
    QObject::connect(&ilk, &TTekOrnek::Istendi,
                     [&](const QStringList& AYollar) { gelenler.push_back(AYollar); });

    const QStringList durumlar[] = {
        {},
        {QStringLiteral("/medya/bir.mp3")},
        {QStringLiteral("/medya/boşluk ve Türkçe ğüşıöç.mkv"), QStringLiteral("/a/b%41c.ogg"),
         QStringLiteral("/satır\nsonu.wav"), QStringLiteral("/sekme\tve\r.mp4"),
         QStringLiteral("/YOL BITTI.mp3"), QStringLiteral("")},
    };
    for (const QStringList& yollar : durumlar) {
        SCOPED_TRACE(yollar.join(u'|').toStdString());
        gelenler.clear();
        EXPECT_EQ(IkinciBaslat(QStringLiteral("/veri/Zelvaro"), Klasor(), yollar),
                  TTekOrnek::tbDevredildi);
        ASSERT_TRUE(Bekle([&] { return !gelenler.empty(); }, 3000));
        ASSERT_EQ(gelenler.size(), 1u);
        EXPECT_EQ(gelenler.front(), yollar);
    }
}

TEST_F(TekOrnekTesti, BaskaVeriKlasoruBaskaOynaticidir)
{
    TTekOrnek ilk(QStringLiteral("/veri/bir"), Klasor());
    ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu);
    TTekOrnek ikinci(QStringLiteral("/veri/iki"), Klasor());
    EXPECT_NE(ilk.SoketYolu(), ikinci.SoketYolu());
    EXPECT_EQ(ikinci.Baslat({}), TTekOrnek::tbSunucu);
}

TEST_F(TekOrnekTesti, BayatSoketYeniBaslatmayiDurdurmaz)
{
    TTekOrnek deneme(QStringLiteral("/veri/Zelvaro"), Klasor());
    // A socket file nobody listens on, as a killed player leaves it.
    const QByteArray yol = QFile::encodeName(deneme.SoketYolu());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(yol.size()), sizeof adres.sun_path);
    std::memcpy(adres.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres), 0);
    ::close(fd);
    struct stat bilgi {};
    ASSERT_EQ(::stat(yol.constData(), &bilgi), 0);
    ASSERT_TRUE(S_ISSOCK(bilgi.st_mode));

    ASSERT_EQ(deneme.Baslat({}), TTekOrnek::tbSunucu) << deneme.SonHata().toStdString();
    bool geldi = false;
    QObject::connect(&deneme, &TTekOrnek::Istendi, [&](const QStringList&) { geldi = true; });
    EXPECT_EQ(IkinciBaslat(QStringLiteral("/veri/Zelvaro"), Klasor(), {QStringLiteral("/x.mp3")}),
              TTekOrnek::tbDevredildi);
    EXPECT_TRUE(Bekle([&] { return geldi; }, 3000));
}

TEST_F(TekOrnekTesti, KapananOynaticiSoketiniSiler)
{
    QString yol;
    {
        TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
        ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu);
        yol = ilk.SoketYolu();
        ASSERT_TRUE(QFileInfo::exists(yol));
    }
    EXPECT_FALSE(QFileInfo::exists(yol));
    // And the next start is the player again.
    TTekOrnek sonraki(QStringLiteral("/veri/Zelvaro"), Klasor());
    EXPECT_EQ(sonraki.Baslat({}), TTekOrnek::tbSunucu);
}

TEST_F(TekOrnekTesti, YanitVermeyenOynaticiBaslatmayiIkinciYapmaz)
{
    // Something listens at the socket but never answers (a player stuck in a long task).
    TTekOrnek deneme(QStringLiteral("/veri/Zelvaro"), Klasor());
    QLocalServer sessiz;
    ASSERT_TRUE(sessiz.listen(deneme.SoketYolu()));
    EXPECT_EQ(
        IkinciBaslat(QStringLiteral("/veri/Zelvaro"), Klasor(), {QStringLiteral("/a.mp3")}, 500),
        TTekOrnek::tbYanitsiz);
    // It did not take the socket over: the silent one still holds it.
    EXPECT_TRUE(sessiz.isListening());
    QLocalSocket yoklama;
    yoklama.connectToServer(deneme.SoketYolu());
    EXPECT_TRUE(yoklama.waitForConnected(1000));
}

TEST_F(TekOrnekTesti, KilidiTutanBaskaBaslatmaVarkenOynaticiOlunmaz)
{
    // Another start holds the lock (it is handing over to a slow player): this one gives up
    // instead of listening beside it.
    TTekOrnek deneme(QStringLiteral("/veri/Zelvaro"), Klasor());
    QLockFile kilit(deneme.SoketYolu() + QStringLiteral(".kilit"));
    ASSERT_TRUE(kilit.tryLock(0));
    EXPECT_EQ(deneme.Baslat({}, 200), TTekOrnek::tbYanitsiz);
    EXPECT_FALSE(QFileInfo::exists(deneme.SoketYolu()));
    kilit.unlock();
    EXPECT_EQ(deneme.Baslat({}, 200), TTekOrnek::tbSunucu);
}

TEST_F(TekOrnekTesti, BozukIstekReddedilirVeHicbirSeyGelmez)
{
    TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
    ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu);
    int gelen = 0;
    QObject::connect(&ilk, &TTekOrnek::Istendi, [&](const QStringList&) { ++gelen; });
    const struct {
        QByteArray Istek;
        // Written faster than the player reads: the player may close before the client has
        // read its answer, so a closed connection is the answer there.
        bool Buyuk;
    } istekler[] = {
        {"BASKA 1\nBITTI\n", false},
        {"ZELVARO 1\nSIL /her/sey\nBITTI\n", false},
        {"ZELVARO 1\nYOL /a.mp3\n" + QByteArray(70 * 1024, 'x'), false},
        // Well-formed lines, but more than a request may hold (16 MiB).
        {"ZELVARO 1\n" + ("YOL /" + QByteArray(1000, 'a') + '\n').repeated(17 * 1024), true},
    };
    for (const auto& d : istekler) {
        SCOPED_TRACE(d.Istek.left(30).toStdString());
        QLocalSocket s;
        s.connectToServer(ilk.SoketYolu());
        ASSERT_TRUE(s.waitForConnected(1000));
        s.write(d.Istek);
        QByteArray yanit;
        ASSERT_TRUE(Bekle(
            [&] {
                yanit += s.readAll();
                return yanit.contains('\n') || s.state() == QLocalSocket::UnconnectedState;
            },
            5000));
        if (d.Buyuk && yanit.isEmpty())
            EXPECT_EQ(s.state(), QLocalSocket::UnconnectedState);
        else
            EXPECT_EQ(yanit, "HATA\n");
    }
    Isle(200);
    EXPECT_EQ(gelen, 0);
    // The player still takes a good request afterwards.
    EXPECT_EQ(IkinciBaslat(QStringLiteral("/veri/Zelvaro"), Klasor(), {}), TTekOrnek::tbDevredildi);
}

TEST_F(TekOrnekTesti, IstekVerisiSatirBasinaBirYolTasir)
{
    EXPECT_EQ(TTekOrnek::IstekVerisi({QStringLiteral("/a b/ç.mp3"), QStringLiteral("/x\ny")}),
              "ZELVARO 1\nYOL /a%20b/%C3%A7.mp3\nYOL /x%0Ay\nBITTI\n");
}

TEST(TekOrnekYol, KomutSatiriYollariMutlakOlur)
{
    const QString cd = QDir::currentPath();
    const struct {
        QString Girdi;
        QString Beklenen;
    } durumlar[] = {
        {QStringLiteral("a.mp3"), cd + QStringLiteral("/a.mp3")},
        {QStringLiteral("./alt/../b.mkv"), cd + QStringLiteral("/b.mkv")},
        {QStringLiteral("/tam/yol/c.ogg"), QStringLiteral("/tam/yol/c.ogg")},
        {QStringLiteral("/tam//yol/./d.ogg"), QStringLiteral("/tam/yol/d.ogg")},
        {QStringLiteral("http://akis/e.mp3"), QStringLiteral("http://akis/e.mp3")},
        {QString(), QString()},
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(TTekOrnek::MutlakYol(d.Girdi), d.Beklenen) << d.Girdi.toStdString();
}

TEST(TekOrnekKlasor, CalismaKlasoruYalnizKullaniciyaAitse)
{
    QTemporaryDir kok;
    const QString ozel = kok.path() + QStringLiteral("/ozel");
    const QString acik = kok.path() + QStringLiteral("/acik");
    ASSERT_TRUE(QDir().mkpath(ozel) && QDir().mkpath(acik));
    ASSERT_EQ(::chmod(QFile::encodeName(ozel).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(acik).constData(), 0777), 0);
    const QByteArray eski = qgetenv("XDG_RUNTIME_DIR");
    const QString yedek =
        QDir::tempPath() + QStringLiteral("/zelvaro-%1").arg(static_cast<qulonglong>(::getuid()));

    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(ozel));
    EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(ozel + u'/'));
    // Open to others, missing or relative: the private folder in the temporary folder.
    for (const QByteArray& deger : {QFile::encodeName(acik), QByteArray("goreli/klasor"),
                                    QFile::encodeName(kok.path() + QStringLiteral("/yok"))}) {
        SCOPED_TRACE(deger.toStdString());
        qputenv("XDG_RUNTIME_DIR", deger);
        EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(yedek + u'/'));
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(yedek + u'/'));
    struct stat bilgi {};
    ASSERT_EQ(::lstat(QFile::encodeName(yedek).constData(), &bilgi), 0);
    EXPECT_TRUE(S_ISDIR(bilgi.st_mode));
    EXPECT_EQ(bilgi.st_mode & 0777, 0700u);
    EXPECT_EQ(bilgi.st_uid, ::getuid());
    if (eski.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", eski);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
