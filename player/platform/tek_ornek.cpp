// The single-instance guard over QLocalServer / QLocalSocket.
#include "tek_ornek.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView KBaslik = "ZELVARO 1";
constexpr QByteArrayView KYol = "YOL ";
constexpr QByteArrayView KBitti = "BITTI";
constexpr QByteArrayView KEkle = "EKLE";
constexpr QByteArrayView KTamam = "TAMAM";
constexpr QByteArrayView KHata = "HATA";
// Limits of one request: a client cannot make the player hold unbounded memory.
constexpr qsizetype KEnUzunSatir = 64 * 1024;
constexpr qsizetype KEnCokYol = 100000;
constexpr qsizetype KEnBuyukIstek = 16 * 1024 * 1024;
// A client that stops talking is dropped after this long.
constexpr int KIstemciSuresiMs = 10000;
// Connections served at once, and the bytes all open requests may hold together; a
// connection beyond either is closed at once.
constexpr int KEnCokBaglanti = 8;
constexpr qsizetype KEnCokTutulan = 32 * 1024 * 1024;
// A socket path must stay under 108 bytes: "/zelvaro-" + 16 hex digits + ".kilit" after it.
constexpr qsizetype KEnUzunKlasor = 107 - 31;

// A folder of this user only (owner, not a link, no access for others); AOlustur makes it
// (mode 0700) when missing and takes group and other rights away from one of ours.
bool OzelKlasor(const QString& AYol, bool AOlustur)
{
    const QByteArray yol = QFile::encodeName(AYol);
    if (AOlustur && ::mkdir(yol.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat bilgi {};
    if (::lstat(yol.constData(), &bilgi) != 0 || !S_ISDIR(bilgi.st_mode) ||
        bilgi.st_uid != ::getuid())
        return false;
    if ((bilgi.st_mode & 077) != 0) {
        if (!AOlustur)
            return false;
        if (::chmod(yol.constData(), 0700) != 0)
            return false;
    }
    return true;
}

// The user's own cache folder ($XDG_CACHE_HOME, else ~/.cache) + "/zelvaro": no other user can
// make it first. Empty when there is no such folder or its path is too long for a socket.
QString OnbellekKlasoru()
{
    QString kok = qEnvironmentVariable("XDG_CACHE_HOME");
    if (kok.isEmpty() || !QDir::isAbsolutePath(kok)) {
        const QString ev = qEnvironmentVariable("HOME");
        if (ev.isEmpty() || !QDir::isAbsolutePath(ev))
            return {};
        kok = ev + QStringLiteral("/.cache");
    }
    const QString klasor = QDir::cleanPath(kok) + QStringLiteral("/zelvaro");
    if (QFile::encodeName(klasor).size() > KEnUzunKlasor || !QDir().mkpath(QDir::cleanPath(kok)))
        return {};
    return OzelKlasor(klasor, true) ? klasor : QString();
}

// $XDG_RUNTIME_DIR when it is this user's private folder, else "zelvaro" in the user's cache
// folder, else "zelvaro-<uid>" in the temporary folder when it is ours (another user can
// make that one first: then it is refused); empty when none can be used.
QString SoketKlasoru()
{
    const QString calisma = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!calisma.isEmpty() && QDir::isAbsolutePath(calisma) && OzelKlasor(calisma, false))
        return QDir::cleanPath(calisma);
    const QString onbellek = OnbellekKlasoru();
    if (!onbellek.isEmpty())
        return onbellek;
    const QString yedek =
        QDir::tempPath() + QStringLiteral("/zelvaro-%1").arg(static_cast<qulonglong>(::getuid()));
    return OzelKlasor(yedek, true) ? yedek : QString();
}

// An exclusive lock on a file of our own (flock): the system releases it when its holder
// ends, however it ends, so a lock left by a crashed start is taken over at once whatever
// the file holds. The file itself stays.
class TKilit {
public:
    explicit TKilit(const QString& AYol) : FYol(AYol) {}
    ~TKilit()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TKilit(const TKilit&) = delete;
    TKilit& operator=(const TKilit&) = delete;

    enum TSonuc { ksAlindi, ksTutuluyor, ksHata };
    TSonuc Al(int ABeklemeMs, QString& ANeden)
    {
        FFd = ::open(QFile::encodeName(FYol).constData(),
                     O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
        struct stat bilgi {};
        if (FFd < 0 || ::fstat(FFd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode) ||
            bilgi.st_uid != ::getuid()) {
            ANeden = FFd < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                             : QStringLiteral("bu kullanicinin dosyasi degil");
            return ksHata;
        }
        QElapsedTimer sure;
        sure.start();
        for (;;) {
            if (::flock(FFd, LOCK_EX | LOCK_NB) == 0)
                return ksAlindi;
            if (errno != EWOULDBLOCK && errno != EINTR) {
                ANeden = QString::fromLocal8Bit(std::strerror(errno));
                return ksHata;
            }
            if (sure.elapsed() >= ABeklemeMs)
                return ksTutuluyor;
            QThread::msleep(20);
        }
    }

private:
    QString FYol;
    int FFd = -1;
};

// One line from ASoket's buffer without its "\n"; false when no whole line is there yet.
bool SatirAl(QByteArray& ATampon, QByteArray& ASatir)
{
    const qsizetype son = ATampon.indexOf('\n');
    if (son < 0)
        return false;
    ASatir = ATampon.left(son);
    ATampon.remove(0, son + 1);
    return true;
}

} // namespace

// What all open connections hold together; shared with each request, which may outlive the
// server object by a moment (its socket is deleted later).
struct TTekOrnek::TSayac {
    int Baglanti = 0;      // connections being served
    qsizetype Tutulan = 0; // bytes their requests hold
};

namespace {

// What the server keeps per connection while a request comes in.
struct TIstek : QObject {
    TIstek(QObject* AUst, std::shared_ptr<TTekOrnek::TSayac> ASayac)
        : QObject(AUst), Sayac(std::move(ASayac))
    {
        ++Sayac->Baglanti;
    }
    ~TIstek() override
    {
        --Sayac->Baglanti;
        Sayac->Tutulan -= Tutulan;
    }
    std::shared_ptr<TTekOrnek::TSayac> Sayac;
    QByteArray Tampon;
    QStringList Yollar;
    bool YalnizEkle = false;
    qsizetype Toplam = 0;  // bytes received so far
    qsizetype Tutulan = 0; // of them, counted in the server's FTutulan
    bool BaslikGeldi = false;
    bool Bitti = false;
};

} // namespace

TTekOrnek::TTekOrnek(const QString& AAnahtar, const QString& AKlasor, QObject* AParent)
    : QObject(AParent), FSayac(std::make_shared<TSayac>())
{
    const QString klasor = AKlasor.isEmpty() ? SoketKlasoru() : AKlasor;
    if (klasor.isEmpty())
        return;
    // The key can be long and hold any character: the socket is named by its hash (a socket
    // path must stay under 108 bytes).
    const QByteArray ozet =
        QCryptographicHash::hash(AAnahtar.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    FSoketYolu = klasor + QStringLiteral("/zelvaro-") + QString::fromLatin1(ozet);
}

TTekOrnek::~TTekOrnek()
{
    if (FSunucu)
        FSunucu->close();
}

QString TTekOrnek::MutlakYol(const QString& AYol)
{
    if (AYol.isEmpty() || AYol.contains(QLatin1String("://")))
        return AYol;
    return QDir::cleanPath(QDir::current().absoluteFilePath(AYol));
}

QByteArray TTekOrnek::IstekVerisi(const QStringList& AYollar, bool AYalnizEkle)
{
    QByteArray veri;
    veri += KBaslik;
    veri += '\n';
    for (const QString& y : AYollar) {
        veri += KYol;
        veri += y.toUtf8().toPercentEncoding("/");
        veri += '\n';
    }
    if (AYalnizEkle) {
        veri += KEkle;
        veri += '\n';
    }
    veri += KBitti;
    veri += '\n';
    return veri;
}

TTekOrnek::TBaslamaSonucu TTekOrnek::Gonder(const QStringList& AYollar, int ABeklemeMs,
                                            bool AYalnizEkle)
{
    QLocalSocket soket;
    soket.connectToServer(FSoketYolu);
    if (!soket.waitForConnected(ABeklemeMs))
        return tbKorumasiz;
    soket.write(IstekVerisi(AYollar, AYalnizEkle));
    QElapsedTimer sure;
    sure.start();
    while (soket.bytesToWrite() > 0 && sure.elapsed() < ABeklemeMs)
        soket.waitForBytesWritten(static_cast<int>(ABeklemeMs - sure.elapsed()));
    QByteArray tampon;
    QByteArray satir;
    while (sure.elapsed() < ABeklemeMs) {
        if (!soket.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, ABeklemeMs - sure.elapsed()))) &&
            soket.state() != QLocalSocket::ConnectedState)
            break;
        tampon += soket.readAll();
        if (SatirAl(tampon, satir)) {
            if (satir == KTamam)
                return tbDevredildi;
            FSonHata = QStringLiteral("calisan oynatici istegi reddetti: ") +
                       QString::fromUtf8(satir.left(200));
            return tbYanitsiz;
        }
    }
    FSonHata = QStringLiteral("calisan oynatici yanit vermedi: ") + FSoketYolu;
    return tbYanitsiz;
}

TTekOrnek::TBaslamaSonucu TTekOrnek::Devret(const QString& ASoketYolu, const QStringList& AYollar,
                                            int ABeklemeMs, bool AYalnizEkle, QString& ANeden)
{
    TTekOrnek istemci(QString(), QStringLiteral("/"));
    istemci.FSoketYolu = ASoketYolu;
    const TBaslamaSonucu sonuc = istemci.Gonder(AYollar, ABeklemeMs, AYalnizEkle);
    ANeden =
        sonuc == tbKorumasiz ? QStringLiteral("baglanilamadi: ") + ASoketYolu : istemci.FSonHata;
    return sonuc;
}

TTekOrnek::TBaslamaSonucu TTekOrnek::Baslat(const QStringList& AYollar, int ABeklemeMs,
                                            bool AYalnizEkle)
{
    if (FSunucu)
        return tbSunucu;
    if (FSoketYolu.isEmpty()) {
        FSonHata = QStringLiteral("soket klasoru yok (XDG_RUNTIME_DIR ve gecici klasor)");
        return tbKorumasiz;
    }
    // Two starts at the same moment: the lock makes one of them listen and the other connect,
    // and keeps a stale-socket cleanup from removing a socket that was just made.
    // A start that holds the lock waits at most ABeklemeMs for the player's answer: wait a
    // little longer than that. Still held then: another start is handing over to a player
    // that is slow to answer, and this one must not become a second player.
    TKilit kilit(FSoketYolu + QStringLiteral(".kilit"));
    QString neden;
    const TKilit::TSonuc alindi = kilit.Al(ABeklemeMs + ABeklemeMs / 2 + 1000, neden);
    if (alindi != TKilit::ksAlindi) {
        FSonHata = QStringLiteral("kilit alinamadi: ") + FSoketYolu + QStringLiteral(".kilit");
        if (!neden.isEmpty())
            FSonHata += QStringLiteral(" - ") + neden;
        return alindi == TKilit::ksTutuluyor ? tbYanitsiz : tbKorumasiz;
    }
    const TBaslamaSonucu gonderme = Gonder(AYollar, ABeklemeMs, AYalnizEkle);
    if (gonderme != tbKorumasiz)
        return gonderme;
    // Nothing answers there: a socket left by a player that did not end normally, or none.
    QLocalServer::removeServer(FSoketYolu);
    auto* sunucu = new QLocalServer(this);
    sunucu->setSocketOptions(QLocalServer::UserAccessOption);
    if (!sunucu->listen(FSoketYolu)) {
        FSonHata = QStringLiteral("dinlenemedi: ") + FSoketYolu + QStringLiteral(" - ") +
                   sunucu->errorString();
        delete sunucu;
        return tbKorumasiz;
    }
    FSunucu = sunucu;
    connect(FSunucu, &QLocalServer::newConnection, this, &TTekOrnek::YeniBaglanti);
    return tbSunucu;
}

void TTekOrnek::YeniBaglanti()
{
    while (QLocalSocket* soket = FSunucu->nextPendingConnection()) {
        if (FSayac->Baglanti >= KEnCokBaglanti || FSayac->Tutulan >= KEnCokTutulan) {
            soket->abort();
            soket->deleteLater();
            continue;
        }
        // Qt reads no more than this ahead of Oku: a client that writes faster than the
        // player reads is held back by the system, not buffered here.
        soket->setReadBufferSize(KEnUzunSatir);
        auto* istek = new TIstek(soket, FSayac);
        istek->setObjectName(QStringLiteral("istek"));
        connect(soket, &QLocalSocket::disconnected, soket, &QObject::deleteLater);
        connect(soket, &QLocalSocket::readyRead, this, [this, soket] { Oku(soket); });
        QTimer::singleShot(KIstemciSuresiMs, soket, [soket] { soket->abort(); });
        Oku(soket);
    }
}

void TTekOrnek::Oku(QLocalSocket* ASoket)
{
    auto* istek = ASoket->findChild<TIstek*>(QStringLiteral("istek"), Qt::FindDirectChildrenOnly);
    if (!istek || istek->Bitti) {
        // Closing: whatever else arrives is dropped, never kept.
        ASoket->skip(ASoket->bytesAvailable());
        return;
    }
    const QByteArray gelen = ASoket->readAll();
    istek->Toplam += gelen.size();
    istek->Tutulan += gelen.size();
    FSayac->Tutulan += gelen.size();
    istek->Tampon += gelen;
    // The request is complete or over its limits: the answer goes out and the connection is
    // closed, so the client cannot make the player hold anything more.
    const auto kapat = [&](QByteArrayView AYanit) {
        istek->Bitti = true;
        FSayac->Tutulan -= istek->Tutulan;
        istek->Tutulan = 0;
        istek->Tampon = QByteArray();
        istek->Yollar = QStringList();
        ASoket->write(AYanit.data(), AYanit.size());
        ASoket->write("\n", 1);
        ASoket->flush();
        ASoket->skip(ASoket->bytesAvailable());
        if (ASoket->bytesToWrite() == 0) {
            ASoket->abort();
            ASoket->deleteLater();
            return;
        }
        ASoket->disconnectFromServer();
        QTimer::singleShot(1000, ASoket, [ASoket] { ASoket->abort(); });
    };
    const auto reddet = [&] { kapat(KHata); };
    QByteArray satir;
    while (SatirAl(istek->Tampon, satir)) {
        if (!istek->BaslikGeldi) {
            if (satir != KBaslik)
                return reddet();
            istek->BaslikGeldi = true;
        } else if (satir.startsWith(KYol)) {
            if (istek->Yollar.size() >= KEnCokYol)
                return reddet();
            istek->Yollar << QString::fromUtf8(
                QByteArray::fromPercentEncoding(satir.mid(KYol.size())));
        } else if (satir == KEkle) {
            istek->YalnizEkle = true;
        } else if (satir == KBitti) {
            const QStringList yollar = istek->Yollar;
            const bool oynat = !istek->YalnizEkle;
            kapat(KTamam);
            emit Istendi(yollar, oynat);
            return;
        } else {
            return reddet();
        }
    }
    if (istek->Tampon.size() > KEnUzunSatir || istek->Toplam > KEnBuyukIstek ||
        FSayac->Tutulan > KEnCokTutulan)
        reddet();
}
