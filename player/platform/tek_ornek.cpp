// The single-instance guard over QLocalServer / QLocalSocket.
#include "tek_ornek.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView KBaslik = "ZELVARO 1";
constexpr QByteArrayView KYol = "YOL ";
constexpr QByteArrayView KBitti = "BITTI";
constexpr QByteArrayView KTamam = "TAMAM";
constexpr QByteArrayView KHata = "HATA";
// Limits of one request: a client cannot make the player hold unbounded memory.
constexpr qsizetype KEnUzunSatir = 64 * 1024;
constexpr qsizetype KEnCokYol = 100000;
constexpr qsizetype KEnBuyukIstek = 16 * 1024 * 1024;
// A client that stops talking is dropped after this long.
constexpr int KIstemciSuresiMs = 10000;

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

// $XDG_RUNTIME_DIR when it is this user's private folder, else "zelvaro-<uid>" in the
// temporary folder; empty when neither can be used.
QString SoketKlasoru()
{
    const QString calisma = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!calisma.isEmpty() && QDir::isAbsolutePath(calisma) && OzelKlasor(calisma, false))
        return QDir::cleanPath(calisma);
    const QString yedek =
        QDir::tempPath() + QStringLiteral("/zelvaro-%1").arg(static_cast<qulonglong>(::getuid()));
    return OzelKlasor(yedek, true) ? yedek : QString();
}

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

// What the server keeps per connection while a request comes in.
struct TIstek : QObject {
    using QObject::QObject;
    QByteArray Tampon;
    QStringList Yollar;
    qsizetype Toplam = 0; // bytes received so far
    bool BaslikGeldi = false;
    bool Bitti = false;
};

} // namespace

TTekOrnek::TTekOrnek(const QString& AAnahtar, const QString& AKlasor, QObject* AParent)
    : QObject(AParent)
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

QByteArray TTekOrnek::IstekVerisi(const QStringList& AYollar)
{
    QByteArray veri;
    veri += KBaslik;
    veri += '\n';
    for (const QString& y : AYollar) {
        veri += KYol;
        veri += y.toUtf8().toPercentEncoding("/");
        veri += '\n';
    }
    veri += KBitti;
    veri += '\n';
    return veri;
}

TTekOrnek::TBaslamaSonucu TTekOrnek::Gonder(const QStringList& AYollar, int ABeklemeMs)
{
    QLocalSocket soket;
    soket.connectToServer(FSoketYolu);
    if (!soket.waitForConnected(ABeklemeMs))
        return tbKorumasiz;
    soket.write(IstekVerisi(AYollar));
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

TTekOrnek::TBaslamaSonucu TTekOrnek::Baslat(const QStringList& AYollar, int ABeklemeMs)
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
    QLockFile kilit(FSoketYolu + QStringLiteral(".kilit"));
    if (!kilit.tryLock(ABeklemeMs + ABeklemeMs / 2 + 1000)) {
        FSonHata = QStringLiteral("kilit alinamadi: ") + FSoketYolu + QStringLiteral(".kilit");
        return kilit.error() == QLockFile::LockFailedError ? tbYanitsiz : tbKorumasiz;
    }
    const TBaslamaSonucu gonderme = Gonder(AYollar, ABeklemeMs);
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
        auto* istek = new TIstek(soket);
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
    if (!istek || istek->Bitti)
        return;
    const QByteArray gelen = ASoket->readAll();
    istek->Toplam += gelen.size();
    istek->Tampon += gelen;
    const auto reddet = [&] {
        istek->Bitti = true;
        ASoket->write(KHata.data(), KHata.size());
        ASoket->write("\n", 1);
        ASoket->disconnectFromServer();
    };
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
        } else if (satir == KBitti) {
            istek->Bitti = true;
            const QStringList yollar = istek->Yollar;
            ASoket->write(KTamam.data(), KTamam.size());
            ASoket->write("\n", 1);
            ASoket->flush();
            emit Istendi(yollar);
            return;
        } else {
            return reddet();
        }
    }
    if (istek->Tampon.size() > KEnUzunSatir || istek->Toplam > KEnBuyukIstek)
        reddet();
}
