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
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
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

namespace {

// Sets an environment variable for the scope and puts back what was there.
class TOrtam {
public:
    TOrtam(const char* AAd, const QByteArray& ADeger) : FAd(AAd), FEski(qgetenv(AAd))
    {
        if (ADeger.isNull())
            qunsetenv(AAd);
        else
            qputenv(AAd, ADeger);
    }
    ~TOrtam()
    {
        if (FEski.isNull())
            qunsetenv(FAd);
        else
            qputenv(FAd, FEski);
    }

private:
    const char* FAd;
    QByteArray FEski;
};

void OzelOlmali(const QString& AKlasor)
{
    struct stat bilgi {};
    ASSERT_EQ(::lstat(QFile::encodeName(AKlasor).constData(), &bilgi), 0) << AKlasor.toStdString();
    EXPECT_TRUE(S_ISDIR(bilgi.st_mode));
    EXPECT_EQ(bilgi.st_mode & 0777, 0700u);
    EXPECT_EQ(bilgi.st_uid, ::getuid());
}

} // namespace

TEST(TekOrnekKlasor, CalismaKlasoruYalnizKullaniciyaAitse)
{
    QTemporaryDir kok;
    const QString ozel = kok.path() + QStringLiteral("/ozel");
    const QString acik = kok.path() + QStringLiteral("/acik");
    ASSERT_TRUE(QDir().mkpath(ozel) && QDir().mkpath(acik));
    ASSERT_EQ(::chmod(QFile::encodeName(ozel).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(acik).constData(), 0777), 0);
    const QString onbellek = kok.path() + QStringLiteral("/onbellek");
    TOrtam o("XDG_CACHE_HOME", QFile::encodeName(onbellek));
    const QString yedek = onbellek + QStringLiteral("/zelvaro");

    TOrtam c("XDG_RUNTIME_DIR", QFile::encodeName(ozel));
    EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(ozel + u'/'));
    // Open to others, missing or relative: the private folder in the user's cache folder.
    for (const QByteArray& deger : {QFile::encodeName(acik), QByteArray("goreli/klasor"),
                                    QFile::encodeName(kok.path() + QStringLiteral("/yok"))}) {
        SCOPED_TRACE(deger.toStdString());
        qputenv("XDG_RUNTIME_DIR", deger);
        EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(yedek + u'/'));
    }
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(yedek + u'/'));
    OzelOlmali(yedek);
}

// With no runtime folder, a "zelvaro-<uid>" folder that someone else made in the temporary
// folder (open to all) changes nothing: the socket lies in the user's own cache folder, and
// the guard works. Only when that cannot be used either is the temporary folder tried.
TEST(TekOrnekKlasor, BaskasininGeciciKlasoruKorumayiKapatmaz)
{
    QTemporaryDir kok;
    const QString gecici = kok.path() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(gecici));
    TOrtam t("TMPDIR", QFile::encodeName(gecici));
    TOrtam c("XDG_RUNTIME_DIR", QByteArray());
    const QString tuzak =
        gecici + QStringLiteral("/zelvaro-%1").arg(static_cast<qulonglong>(::getuid()));
    ASSERT_TRUE(QDir().mkpath(tuzak));
    ASSERT_EQ(::chmod(QFile::encodeName(tuzak).constData(), 0777), 0);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(tuzak).constData(), 65534, 65534), 0);
    }
    const QString onbellek = kok.path() + QStringLiteral("/ev/.cache");
    {
        TOrtam o("XDG_CACHE_HOME", QByteArray());
        TOrtam e("HOME", QFile::encodeName(kok.path() + QStringLiteral("/ev")));
        TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"));
        ASSERT_TRUE(ilk.SoketYolu().startsWith(onbellek + QStringLiteral("/zelvaro/")))
            << ilk.SoketYolu().toStdString();
        OzelOlmali(onbellek + QStringLiteral("/zelvaro"));
        EXPECT_FALSE(ilk.Dinliyor());
        ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu) << ilk.SonHata().toStdString();
        EXPECT_TRUE(ilk.Dinliyor());
        // The second start finds the first.
        QStringList gelen;
        QObject::connect(&ilk, &TTekOrnek::Istendi, [&](const QStringList& A) { gelen = A; });
        EXPECT_EQ(
            IkinciBaslat(QStringLiteral("/veri/Zelvaro"), QString(), {QStringLiteral("/a.mp3")}),
            TTekOrnek::tbDevredildi);
        EXPECT_EQ(gelen, QStringList{QStringLiteral("/a.mp3")});
    }
    // A cache folder whose path is too long for a socket: the temporary folder, which is
    // refused while it belongs to someone else or is open to all; then no guard, and why.
    const QByteArray uzun = QFile::encodeName(kok.path() + u'/' + QString(120, u'u'));
    TOrtam o("XDG_CACHE_HOME", uzun);
    TTekOrnek korumasiz(QStringLiteral("/veri/Zelvaro"));
    if (::getuid() == 0) {
        EXPECT_TRUE(korumasiz.SoketYolu().isEmpty()) << korumasiz.SoketYolu().toStdString();
        EXPECT_EQ(korumasiz.Baslat({}), TTekOrnek::tbKorumasiz);
        EXPECT_FALSE(korumasiz.Dinliyor());
        EXPECT_FALSE(korumasiz.SonHata().isEmpty());
    }
    ASSERT_TRUE(QDir(tuzak).removeRecursively());
    EXPECT_TRUE(TTekOrnek(QStringLiteral("k")).SoketYolu().startsWith(tuzak + u'/'));
    OzelOlmali(tuzak);
}

// A lock file left with content of any kind (another program's, a crashed start's) does not
// hold a start: nothing holds the lock, so it is taken at once.
TEST_F(TekOrnekTesti, SahibiOlmayanKilitHemenAlinir)
{
    // The third names a process that runs (pid 1) on this host: to a lock that trusts the
    // content, it is held until the file is old.
    const QByteArray icerikler[] = {"baska bir program\n", QByteArray(),
                                    "1\nbaska_program\n" + QSysInfo::machineHostName().toUtf8() +
                                        '\n',
                                    "99999999\nzelvaro\nx\n", QByteArray(4096, '\0')};
    for (const QByteArray& icerik : icerikler) {
        SCOPED_TRACE(icerik.left(20).toStdString());
        TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
        QFile kilit(ilk.SoketYolu() + QStringLiteral(".kilit"));
        ASSERT_TRUE(kilit.open(QIODevice::WriteOnly | QIODevice::Truncate));
        kilit.write(icerik);
        kilit.close();
        QElapsedTimer sure;
        sure.start();
        EXPECT_EQ(ilk.Baslat({}, 5000), TTekOrnek::tbSunucu) << ilk.SonHata().toStdString();
        EXPECT_LT(sure.elapsed(), std::min<std::int64_t>(Olcekli(1000), 4000))
            << "taken at once, not after the 5 s wait";
    }
    // Held by a process that then ended (its lock goes with it): taken at once as well.
    TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
    const QByteArray yol = QFile::encodeName(ilk.SoketYolu() + QStringLiteral(".kilit"));
    const pid_t cocuk = ::fork();
    if (cocuk == 0) {
        const int fd = ::open(yol.constData(), O_RDWR | O_CREAT, 0600);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 0 : 1);
    }
    int durum = 0;
    ASSERT_EQ(::waitpid(cocuk, &durum, 0), cocuk);
    ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0);
    QElapsedTimer sure;
    sure.start();
    EXPECT_EQ(ilk.Baslat({}, 5000), TTekOrnek::tbSunucu) << ilk.SonHata().toStdString();
    EXPECT_LT(sure.elapsed(), std::min<std::int64_t>(Olcekli(1000), 4000));
}

namespace {

// The resident memory of this process, in KiB.
long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& satir : f.readAll().split('\n')) {
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// A raw client on its own thread: connects, sends AIlk, then floods for at most ASureMs
// without reading. Returns the bytes the player took after AIlk and whether the player closed
// the connection.
struct TSelSonucu {
    qint64 Gonderilen = 0;
    bool Kapandi = false;
};
TSelSonucu SelGonder(const QString& ASoket, const QByteArray& AIlk, int ASureMs)
{
    TSelSonucu sonuc;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    const QByteArray yol = QFile::encodeName(ASoket);
    std::memcpy(adres.sun_path, yol.constData(), static_cast<std::size_t>(yol.size()));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&adres), sizeof(adres)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return sonuc;
    }
    // One buffer for every client: the test's own memory must not grow with them.
    static const QByteArray dolgu(256 * 1024, 'x');
    qint64 yazilan = 0; // of AIlk, then of the flood
    bool ilkGitti = AIlk.isEmpty();
    QElapsedTimer sure;
    sure.start();
    while (sure.elapsed() < ASureMs) {
        const char* veri = ilkGitti ? dolgu.constData() : AIlk.constData() + yazilan;
        const qint64 boy = ilkGitti ? dolgu.size() : AIlk.size() - yazilan;
        const ssize_t n = ::send(fd, veri, static_cast<std::size_t>(boy), MSG_NOSIGNAL);
        if (n > 0) {
            yazilan += n;
            if (!ilkGitti && yazilan == AIlk.size()) {
                ilkGitti = true;
                yazilan = 0;
            }
            continue;
        }
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            sonuc.Kapandi = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sonuc.Gonderilen = ilkGitti ? yazilan : 0;
    ::close(fd);
    return sonuc;
}

} // namespace

// A client that sends a whole request and then keeps writing, and clients that hold many
// connections open and fill them: the player closes each connection once its request is
// complete or over its limit, holds a bounded number of bytes, and stays usable.
TEST_F(TekOrnekTesti, SelGonderenIstemciBellegiSisirmez)
{
    TTekOrnek ilk(QStringLiteral("/veri/Zelvaro"), Klasor());
    ASSERT_EQ(ilk.Baslat({}), TTekOrnek::tbSunucu);
    int gelen = 0;
    QObject::connect(&ilk, &TTekOrnek::Istendi, [&](const QStringList&) { ++gelen; });
    const long once = RssKb();
    ASSERT_GT(once, 0);
    long enCok = once;
    const struct {
        QByteArray Ilk;
        int Istemci;
        bool Istek; // a complete request: handed over once
    } durumlar[] = {
        {"ZELVARO 1\nBITTI\n", 1, true},
        {"ZELVARO 1\nYOL /a.mp3\n", 1, false},
        {"ZELVARO 1\n", 40, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ilk.toStdString());
        const int onceki = gelen;
        std::vector<std::future<TSelSonucu>> isler;
        for (int i = 0; i < d.Istemci; ++i)
            isler.push_back(std::async(std::launch::async,
                                       [&] { return SelGonder(ilk.SoketYolu(), d.Ilk, 4000); }));
        const auto hepsiBitti = [&] {
            for (auto& f : isler)
                if (f.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                    return false;
            return true;
        };
        ASSERT_TRUE(Bekle(
            [&] {
                enCok = std::max(enCok, RssKb());
                return hepsiBitti();
            },
            20000));
        qint64 toplam = 0;
        int kapanan = 0;
        for (auto& f : isler) {
            const TSelSonucu s = f.get();
            toplam += s.Gonderilen;
            kapanan += s.Kapandi;
        }
        EXPECT_EQ(kapanan, d.Istemci) << "a connection stayed open";
        // What went through before the close: the limits of a request, not seconds of flood.
        EXPECT_LT(toplam, qint64(d.Istemci) * 20 * 1024 * 1024);
        EXPECT_EQ(gelen - onceki, d.Istek ? 1 : 0);
    }
    // What the clients could push in 4 s unchecked is gigabytes. Under AddressSanitizer the
    // freed buffers wait in its quarantine (256 MiB at most) before they are reused.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long KPay = 256 * 1024;
#else
    constexpr long KPay = 0;
#endif
    EXPECT_LT(enCok - once, 96 * 1024 + KPay) << "KiB more than before the clients";
    EXPECT_EQ(IkinciBaslat(QStringLiteral("/veri/Zelvaro"), Klasor(), {}), TTekOrnek::tbDevredildi);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
