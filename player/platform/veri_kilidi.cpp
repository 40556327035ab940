// The data folder's lock over flock(2).
#include "veri_kilidi.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView KBaslik = "ZELVARO KILIT 1";
constexpr QByteArrayView KSoket = "SOKET ";
constexpr QByteArrayView KPid = "PID ";
// The holder's lines are short: a file larger than this is read no further.
constexpr qsizetype KEnCokBayt = 4096;

QString Sistem(int AHata)
{
    return QString::fromLocal8Bit(std::strerror(AHata));
}

// "<name>.XXXXXX": the temporary name a save gives its new file before the rename.
bool GeciciAdiMi(const QString& AAd, const QStringList& AAdlar)
{
    for (const QString& ad : AAdlar) {
        if (AAd.size() != ad.size() + 7 || !AAd.startsWith(ad) || AAd[ad.size()] != u'.')
            continue;
        bool uygun = true;
        for (qsizetype i = ad.size() + 1; i < AAd.size() && uygun; ++i) {
            const char16_t c = AAd[i].unicode();
            uygun =
                (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        }
        if (uygun)
            return true;
    }
    return false;
}

} // namespace

TVeriKilidi::TVeriKilidi(const QString& AVeriKlasoru)
    : FKlasor(QDir::cleanPath(AVeriKlasoru)), FYol(FKlasor + QStringLiteral("/zelvaro.kilit"))
{
}

TVeriKilidi::~TVeriKilidi()
{
    if (FFd >= 0)
        ::close(FFd);
}

bool TVeriKilidi::KenaraAl()
{
    for (int n = 1; n < 100; ++n) {
        const QString aday =
            FYol + QStringLiteral(".ayrilan") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        struct stat bilgi {};
        if (::lstat(QFile::encodeName(aday).constData(), &bilgi) == 0)
            continue;
        if (::rename(QFile::encodeName(FYol).constData(), QFile::encodeName(aday).constData()) != 0)
            return false;
        FAyrilan = FYol + QStringLiteral(" -> ") + aday;
        return true;
    }
    return false;
}

bool TVeriKilidi::Ac(QString& ANeden)
{
    const QByteArray yol = QFile::encodeName(FYol);
    // Non-blocking and without following a link: a FIFO or a link put there cannot hold the
    // start or lead the lock elsewhere.
    constexpr int bayraklar = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    FFd = ::open(yol.constData(), O_RDWR | bayraklar, 0600);
    if (FFd < 0 && errno == EACCES)
        FFd = ::open(yol.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (FFd < 0) {
        ANeden = Sistem(errno);
        return false;
    }
    struct stat bilgi {};
    if (::fstat(FFd, &bilgi) != 0 || !S_ISREG(bilgi.st_mode)) {
        ANeden = QStringLiteral("duzenli dosya degil");
        ::close(FFd);
        FFd = -1;
        return false;
    }
    return true;
}

TVeriKilidi::TSonuc TVeriKilidi::Al()
{
    if (FTutuyor)
        return vkAlindi;
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    QDir().mkpath(FKlasor);
    for (int deneme = 0; deneme < 2; ++deneme) {
        QString neden;
        if (!Ac(neden)) {
            // A link, a folder or a FIFO under the lock's name: set aside, then made anew.
            struct stat bilgi {};
            const bool var = ::lstat(QFile::encodeName(FYol).constData(), &bilgi) == 0;
            if (deneme == 0 && var && (!S_ISREG(bilgi.st_mode) || bilgi.st_uid != ::geteuid()) &&
                KenaraAl())
                continue;
            FNeden =
                QStringLiteral("kilit dosyasi acilamadi: ") + FYol + QStringLiteral(" - ") + neden;
            return vkKilitsiz;
        }
        if (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
            const int hata = errno;
            if (hata == EWOULDBLOCK)
                return vkBaskasinda;
            FNeden =
                QStringLiteral("kilitlenemedi: ") + FYol + QStringLiteral(" - ") + Sistem(hata);
            ::close(FFd);
            FFd = -1;
            return vkKilitsiz;
        }
        struct stat bilgi {};
        ::fstat(FFd, &bilgi);
        if (bilgi.st_uid != ::geteuid() && deneme == 0) {
            // Another user's file that no player holds: it is set aside, and this player's
            // own lock made in its place (the holder's socket is written into it).
            ::close(FFd);
            FFd = -1;
            if (KenaraAl())
                continue;
            FNeden = QStringLiteral("kilit dosyasi baska kullanicinin, ayrilamadi: ") + FYol;
            return vkKilitsiz;
        }
        FTutuyor = true;
        return vkAlindi;
    }
    FNeden = QStringLiteral("kilit alinamadi: ") + FYol;
    return vkKilitsiz;
}

bool TVeriKilidi::SoketYaz(const QString& ASoketYolu)
{
    if (!FTutuyor)
        return false;
    QByteArray veri;
    veri += KBaslik;
    veri += '\n';
    if (!ASoketYolu.isEmpty()) {
        veri += KSoket;
        veri += QFile::encodeName(ASoketYolu).toPercentEncoding("/");
        veri += '\n';
    }
    veri += KPid;
    veri += QByteArray::number(static_cast<qlonglong>(::getpid()));
    veri += '\n';
    if (::ftruncate(FFd, 0) != 0)
        return false;
    return ::pwrite(FFd, veri.constData(), static_cast<std::size_t>(veri.size()), 0) ==
           static_cast<ssize_t>(veri.size());
}

QString TVeriKilidi::SahibininSoketi() const
{
    if (FFd < 0 || FTutuyor)
        return {};
    QByteArray veri(KEnCokBayt, '\0');
    const ssize_t n = ::pread(FFd, veri.data(), static_cast<std::size_t>(veri.size()), 0);
    if (n <= 0)
        return {};
    veri.truncate(n);
    const QList<QByteArray> satirlar = veri.split('\n');
    if (satirlar.isEmpty() || satirlar.front() != KBaslik)
        return {};
    for (const QByteArray& satir : satirlar) {
        if (!satir.startsWith(KSoket))
            continue;
        const QByteArray yol = QByteArray::fromPercentEncoding(satir.mid(KSoket.size()));
        // Only a socket of this user: the paths handed over go to no one else.
        struct stat bilgi {};
        if (yol.isEmpty() || yol.front() != '/' || ::lstat(yol.constData(), &bilgi) != 0 ||
            !S_ISSOCK(bilgi.st_mode) || bilgi.st_uid != ::geteuid())
            return {};
        return QFile::decodeName(yol);
    }
    return {};
}

QStringList TVeriKilidi::ArtiklariTemizle(const QStringList& AHedefler) const
{
    QStringList silinen;
    if (!FTutuyor)
        return silinen;
    // No save of this process has begun yet: whatever such a file is, a cut-off save left it.
    const qint64 simdi = QDateTime::currentSecsSinceEpoch();
    for (const QString& hedef : AHedefler) {
        const QFileInfo bilgi(hedef);
        const QString klasorYolu = bilgi.absolutePath();
        const QStringList ad{bilgi.fileName()};
        const int klasorFd =
            ::open(QFile::encodeName(klasorYolu).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (klasorFd < 0)
            continue;
        DIR* klasor = ::fdopendir(klasorFd);
        if (!klasor) {
            ::close(klasorFd);
            continue;
        }
        QList<QByteArray> adaylar;
        while (const dirent* girdi = ::readdir(klasor)) {
            const QByteArray girdiAdi(girdi->d_name);
            if (!GeciciAdiMi(QFile::decodeName(girdiAdi), ad))
                continue;
            struct stat durum {};
            if (::fstatat(klasorFd, girdiAdi.constData(), &durum, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(durum.st_mode) && durum.st_uid == ::geteuid() && durum.st_mtime <= simdi)
                adaylar << girdiAdi;
        }
        for (const QByteArray& girdiAdi : adaylar)
            if (::unlinkat(klasorFd, girdiAdi.constData(), 0) == 0)
                silinen << klasorYolu + u'/' + QFile::decodeName(girdiAdi);
        ::closedir(klasor);
    }
    return silinen;
}
