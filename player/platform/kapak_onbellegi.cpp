// The cover cache over the folder's descriptor: every name inside it is reached through
// openat/fstatat/renameat/unlinkat on a folder opened without following links, so a link put
// in place of the folder (or of a file in it) can never lead a write or a removal elsewhere.
#include "kapak_onbellegi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A descriptor closed with its owner.
class TTanitici {
public:
    explicit TTanitici(int AFd = -1) : FFd(AFd) {}
    ~TTanitici()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TTanitici(const TTanitici&) = delete;
    TTanitici& operator=(const TTanitici&) = delete;
    int Al() const { return FFd; }
    // Closes now; false (errno set) when the close reports a failed write.
    bool Kapat()
    {
        const int fd = std::exchange(FFd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int FFd;
};

QString Neden(int AHata)
{
    return QString::fromLocal8Bit(std::strerror(AHata));
}

bool HexMi(QStringView AMetin)
{
    return std::all_of(AMetin.begin(), AMetin.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// "<40 hex>.png" or "<40 hex>.jpg": a cover this cache wrote.
bool KapakAdiMi(QStringView AAd)
{
    return AAd.size() == 44 && HexMi(AAd.left(40)) &&
           (AAd.mid(40) == u".png" || AAd.mid(40) == u".jpg");
}

// "<cover name>.gecici.<pid>.<n>": a cover being written, or left by a write cut off.
bool GeciciAdMi(QStringView AAd)
{
    constexpr QStringView Ek = u".gecici.";
    if (AAd.size() <= 44 + Ek.size() || !KapakAdiMi(AAd.left(44)) || AAd.mid(44, Ek.size()) != Ek)
        return false;
    const QStringView kalan = AAd.mid(44 + Ek.size());
    const qsizetype nokta = kalan.indexOf(u'.');
    const auto rakamMi = [](QStringView AParca) {
        return !AParca.isEmpty() && std::all_of(AParca.begin(), AParca.end(),
                                                [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return nokta > 0 && rakamMi(kalan.left(nokta)) && rakamMi(kalan.mid(nokta + 1));
}

// A file a write of another thread or process may still be growing is given this long.
constexpr std::time_t GeciciOmruSn = 600;

// Keeps the newest AEnCok covers of the folder AFd and removes the temporary files left by
// cut-off writes; only regular files of this user under the cache's own names are touched.
void Ayikla(int AFd, int AEnCok)
{
    const int kopya = ::dup(AFd);
    if (kopya < 0)
        return;
    DIR* klasor = ::fdopendir(kopya);
    if (!klasor) {
        ::close(kopya);
        return;
    }
    std::vector<std::pair<timespec, QByteArray>> kapaklar;
    std::vector<QByteArray> eskiGeciciler;
    const std::time_t simdi = std::time(nullptr);
    while (const dirent* girdi = ::readdir(klasor)) {
        const QByteArray ad(girdi->d_name);
        const QString metin = QFile::decodeName(ad);
        const bool kapak = KapakAdiMi(metin);
        if (!kapak && !GeciciAdMi(metin))
            continue;
        struct stat bilgi {};
        if (::fstatat(AFd, ad.constData(), &bilgi, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(bilgi.st_mode) || bilgi.st_uid != ::geteuid())
            continue;
        if (kapak)
            kapaklar.emplace_back(bilgi.st_mtim, ad);
        else if (simdi - bilgi.st_mtim.tv_sec > GeciciOmruSn)
            eskiGeciciler.push_back(ad);
    }
    ::closedir(klasor);
    for (const QByteArray& ad : eskiGeciciler)
        ::unlinkat(AFd, ad.constData(), 0);
    if (kapaklar.size() <= static_cast<std::size_t>(std::max(0, AEnCok)))
        return;
    std::sort(kapaklar.begin(), kapaklar.end(), [](const auto& A, const auto& B) {
        return A.first.tv_sec != B.first.tv_sec ? A.first.tv_sec > B.first.tv_sec
                                                : A.first.tv_nsec > B.first.tv_nsec;
    });
    for (std::size_t i = static_cast<std::size_t>(std::max(0, AEnCok)); i < kapaklar.size(); ++i)
        ::unlinkat(AFd, kapaklar[i].second.constData(), 0);
}

// Writes all of AVeri to AFd; false with errno set when a write fails.
bool HepsiniYaz(int AFd, const QByteArray& AVeri)
{
    const char* p = AVeri.constData();
    qsizetype kalan = AVeri.size();
    while (kalan > 0) {
        const ssize_t n = ::write(AFd, p, static_cast<std::size_t>(kalan));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        kalan -= n;
    }
    return true;
}

} // namespace

QString KapakDosyaAdi(const QString& AAnahtar, const QByteArray& AVeri)
{
    const bool png = AVeri.startsWith("\x89PNG");
    return QString::fromLatin1(
               QCryptographicHash::hash(AAnahtar.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           (png ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

TKapakYazimi KapakYaz(const QString& AKlasor, const QString& AAnahtar, const QByteArray& AVeri,
                      int AEnCok)
{
    TKapakYazimi sonuc;
    if (AVeri.isEmpty() || AKlasor.isEmpty())
        return sonuc;
    const QString klasorYolu = QDir::cleanPath(AKlasor);
    const QByteArray klasor = QFile::encodeName(klasorYolu);
    // The parents may be links (a cache folder on another disk is common); the folder itself
    // may not.
    const QString ust = QFileInfo(klasorYolu).path();
    if (!QDir().mkpath(ust)) {
        sonuc.Sorun = QStringLiteral("kapak klasörü oluşturulamadı: ") + ust;
        return sonuc;
    }
    if (::mkdir(klasor.constData(), 0700) != 0 && errno != EEXIST) {
        sonuc.Sorun =
            QStringLiteral("kapak klasörü oluşturulamadı: %1 - %2").arg(klasorYolu, Neden(errno));
        return sonuc;
    }
    TTanitici fd(::open(klasor.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Al() < 0) {
        const int hata = errno;
        sonuc.Sorun =
            hata == ELOOP || hata == ENOTDIR
                ? QStringLiteral("kapak klasörü gerçek bir klasör değil (bağlantı ya da "
                                 "dosya), kapak yazılmadı: ") +
                      klasorYolu
                : QStringLiteral("kapak klasörü açılamadı: %1 - %2").arg(klasorYolu, Neden(hata));
        return sonuc;
    }
    struct stat bilgi {};
    if (::fstat(fd.Al(), &bilgi) != 0 || !S_ISDIR(bilgi.st_mode) || bilgi.st_uid != ::geteuid()) {
        sonuc.Sorun =
            QStringLiteral("kapak klasörü bu kullanıcının değil, kapak yazılmadı: ") + klasorYolu;
        return sonuc;
    }

    const QString adMetni = KapakDosyaAdi(AAnahtar, AVeri);
    const QByteArray ad = QFile::encodeName(adMetni);
    const QString dosya = klasorYolu + u'/' + adMetni;
    struct stat var {};
    if (::fstatat(fd.Al(), ad.constData(), &var, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISREG(var.st_mode) && var.st_uid == ::geteuid() && var.st_size == AVeri.size()) {
            // Used again: the newest-first rule keeps it.
            ::utimensat(fd.Al(), ad.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
            sonuc.Dosya = dosya;
            return sonuc;
        }
        if (!S_ISREG(var.st_mode) && !S_ISLNK(var.st_mode)) {
            sonuc.Sorun = QStringLiteral("kapak dosyasının yerinde başka bir şey var, kapak "
                                         "yazılmadı: ") +
                          dosya;
            return sonuc;
        }
    }

    static std::atomic<unsigned> sayac{0};
    const QByteArray gecici = ad + ".gecici." +
                              QByteArray::number(static_cast<qlonglong>(::getpid())) + '.' +
                              QByteArray::number(sayac.fetch_add(1, std::memory_order_relaxed));
    TTanitici yeni(::openat(fd.Al(), gecici.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (yeni.Al() < 0) {
        sonuc.Sorun = QStringLiteral("kapak dosyası yazılamadı: %1 - %2").arg(dosya, Neden(errno));
        return sonuc;
    }
    if (!HepsiniYaz(yeni.Al(), AVeri) || !yeni.Kapat() ||
        ::renameat(fd.Al(), gecici.constData(), fd.Al(), ad.constData()) != 0) {
        const int hata = errno;
        yeni.Kapat();
        ::unlinkat(fd.Al(), gecici.constData(), 0);
        sonuc.Sorun = QStringLiteral("kapak dosyası yazılamadı: %1 - %2").arg(dosya, Neden(hata));
        return sonuc;
    }
    Ayikla(fd.Al(), AEnCok);
    sonuc.Dosya = dosya;
    return sonuc;
}
