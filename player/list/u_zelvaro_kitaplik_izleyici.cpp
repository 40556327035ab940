/*
 * Watches folder trees through inotify on a thread of its own and reports, in batches, which files
 * appeared, changed or went. Izle only leaves a folder list under FKilit and wakes the thread
 * through an eventfd; Calis takes the list, walks the folders and sets one watch on each. Events
 * gather in a table keyed by path until the folders are quiet, then each path is checked on disk,
 * its tags are read and the batch goes to FDegisim. The callbacks run on that thread with FKilit
 * released, so they may call Izle.
 */
#include "u_zelvaro_kitaplik_izleyici.h"

#include "u_zelvaro_gunluk.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <utility>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name made whole at once (a hard link, a file made unnamed and then linked, as QFile::copy
// does) comes with IN_CREATE alone; a file written after its creation comes again with
// IN_CLOSE_WRITE and is read again then.
constexpr std::uint32_t KDosyaOlaylari =
    IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
// IN_ONLYDIR makes the kernel refuse a path that is no folder, even when it was replaced after it
// was listed.
constexpr std::uint32_t KMaske = KDosyaOlaylari | IN_ONLYDIR;
// Changes are reported once the folders have been quiet this long.
constexpr int KSessizlikMs = 250;

QString Sistem(int AHata)
{
    return QString::fromLocal8Bit(std::strerror(AHata));
}

// A quarter of the user's inotify watches, at most 8192; 1024 when the limit cannot be read.
std::size_t VarsayilanSinir()
{
    QFile F(QStringLiteral("/proc/sys/fs/inotify/max_user_watches"));
    bool Tamam = false;
    const qint64 N = F.open(QIODevice::ReadOnly) ? F.readLine(32).trimmed().toLongLong(&Tamam) : 0;
    if (!Tamam || N <= 0)
        return 1024;
    // A limit of 65536 gives 16384, cut to 8192; a limit of 3 gives 0, raised to 1, since a bound
    // of 0 would refuse every folder.
    return static_cast<std::size_t>(std::clamp<qint64>(N / 4, 1, 8192));
}

// Why AKok cannot be watched; empty when it can.
QString KokSorunu(const QString& AKok)
{
    // stat follows links, so a root may itself be a link to a folder.
    struct stat Bilgi {};
    if (::stat(QFile::encodeName(AKok).constData(), &Bilgi) != 0)
        return errno == ELOOP
                   ? QStringLiteral("bağlantı döngüsü")
                   : (errno == ENOENT ? QStringLiteral("yok (bağlı değil mi?)") : Sistem(errno));
    if (!S_ISDIR(Bilgi.st_mode))
        return QStringLiteral("klasör değil");
    // Listing a folder needs R_OK, reaching the entries in it needs X_OK.
    if (::access(QFile::encodeName(AKok).constData(), R_OK | X_OK) != 0)
        return QStringLiteral("okunamıyor");
    return {};
}

} // namespace

TKitaplikIzleyici::TKitaplikIzleyici(TDegisimBildirimi ADegisim, TSorunBildirimi ASorun,
                                     TDosyaSuzgeci ASuzgec, std::size_t AEnCokIzleme,
                                     TBuyukBildirimi ABuyuk)
    : FDegisim(std::move(ADegisim)), FSorun(std::move(ASorun)), FSuzgec(std::move(ASuzgec)),
      FBuyuk(std::move(ABuyuk)), FEnCok(AEnCokIzleme > 0 ? AEnCokIzleme : VarsayilanSinir()),
      FUyandirma(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Started in the body, once the callbacks, the bound and the eventfd are in place, as Calis
    // uses them at once.
    FIp = std::thread([this] { Calis(); });
}

// FDur is set before the wake-up, so the woken thread is sure to see it. The eventfd is closed
// only after the join, because the thread polls it until it ends. A callback must not destroy the
// object: it runs on FIp, which cannot join itself.
TKitaplikIzleyici::~TKitaplikIzleyici()
{
    {
        std::lock_guard Kilit(FKilit);
        FDur = true;
    }
    const std::uint64_t Bir = 1;
    if (FUyandirma >= 0) [[maybe_unused]]
        const ssize_t N = ::write(FUyandirma, &Bir, sizeof Bir);
    if (FIp.joinable())
        FIp.join();
    if (FUyandirma >= 0)
        ::close(FUyandirma);
}

void TKitaplikIzleyici::Izle(const QStringList& AKlasorler)
{
    {
        std::lock_guard Kilit(FKilit);
        // A list not yet taken is replaced, so of several quick calls the last one counts. An
        // empty list ends all watching.
        FYeniKlasorler = AKlasorler;
    }
    const std::uint64_t Bir = 1;
    if (FUyandirma >= 0) [[maybe_unused]]
        const ssize_t N = ::write(FUyandirma, &Bir, sizeof Bir);
}

std::size_t TKitaplikIzleyici::IzlenenSayisi() const
{
    std::lock_guard Kilit(FKilit);
    // Klasorler belongs to the thread alone; this copy is brought up to date after a new list is
    // set up and after events are read.
    return FIzlenen;
}

void TKitaplikIzleyici::Calis()
{
    const int In = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (In < 0 || FUyandirma < 0) {
        const QString Metin =
            QStringLiteral("kitaplık klasörleri izlenemiyor: %1").arg(Sistem(errno));
        GunlukYaz(QStringLiteral("kitaplik klasorleri izlenemiyor").toStdU16String());
        if (FSorun)
            FSorun(Metin);
    }
    QHash<int, QString> Klasorler; // watch -> folder
    QHash<QString, bool> Bekleyen; // path -> whether it was written (else: removed)
    QElapsedTimer SonOlay;
    const auto Sayiyi = [&] {
        std::lock_guard Kilit(FKilit);
        FIzlenen = static_cast<std::size_t>(Klasorler.size());
    };
    // Watches AKlasor and the folders below it (links not followed); the files met are
    // added to Bekleyen when AYeni (a folder that appeared). False when the bound was hit.
    const auto Yuru = [&](const QString& AKlasor, bool AYeni) {
        std::deque<QString> Sira{AKlasor};
        while (!Sira.empty()) {
            const QString K = std::move(Sira.front());
            Sira.pop_front();
            // The bound is shared by all roots. With FEnCok 2, a root with one subfolder fits;
            // with two, the third folder finds 2 entries and the walk fails.
            if (static_cast<std::size_t>(Klasorler.size()) >= FEnCok)
                return false;
            // The watch is set before the folder is listed: a file made in between shows up in the
            // listing, as an event or as both, and Bekleyen keeps one entry for it.
            const int Wd = ::inotify_add_watch(In, QFile::encodeName(K).constData(),
                                               KMaske | (K == AKlasor ? 0 : IN_DONT_FOLLOW));
            if (Wd < 0) {
                // ENOSPC means the watch limit is reached, so going on is useless; a folder that
                // is gone or unreadable is merely passed over.
                if (errno == ENOSPC)
                    return false;
                continue;
            }
            // The kernel returns the existing number for a folder already watched, so a folder
            // renamed within the tree gets its new path here.
            Klasorler.insert(Wd, K);
            DIR* D = ::opendir(QFile::encodeName(K).constData());
            if (!D)
                continue;
            while (const dirent* G = ::readdir(D)) {
                if (std::strcmp(G->d_name, ".") == 0 || std::strcmp(G->d_name, "..") == 0)
                    continue;
                const QString Yol = K + u'/' + QFile::decodeName(G->d_name);
                unsigned char Tur = G->d_type;
                // Some file systems leave d_type unset; lstat then tells the kind without
                // following a link.
                if (Tur == DT_UNKNOWN) {
                    struct stat B {};
                    if (::lstat(QFile::encodeName(Yol).constData(), &B) == 0)
                        Tur = S_ISDIR(B.st_mode) ? DT_DIR : (S_ISREG(B.st_mode) ? DT_REG : DT_LNK);
                }
                if (Tur == DT_DIR)
                    Sira.push_back(Yol);
                else if (AYeni && (Tur == DT_REG || Tur == DT_LNK) && FSuzgec && FSuzgec(Yol))
                    Bekleyen.insert(Yol, true);
            }
            ::closedir(D);
        }
        return true;
    };
    const auto Kur = [&](const QStringList& AKokler) {
        for (auto It = Klasorler.cbegin(); It != Klasorler.cend(); ++It)
            ::inotify_rm_watch(In, It.key());
        Klasorler.clear();
        Bekleyen.clear();
        for (const QString& Kok : AKokler) {
            if (const QString Neden = KokSorunu(Kok); !Neden.isEmpty()) {
                GunlukYaz(QStringLiteral("kitaplik klasoru izlenemiyor, atlandi: %1")
                              .arg(Kok)
                              .toStdU16String());
                if (FSorun)
                    FSorun(QStringLiteral("kitaplık klasörü atlandı (%1): %2").arg(Neden, Kok));
                continue;
            }
            const qsizetype Once = Klasorler.size();
            if (!Yuru(Kok, false)) {
                // Not watched at all rather than in part: the user is told what to expect.
                for (auto It = Klasorler.begin(); It != Klasorler.end();) {
                    // The added slash keeps a neighbour: dropping /a/Muzik leaves /a/Muzik2
                    // watched. The freed watches are available to the roots that follow.
                    if (It.value() == Kok || It.value().startsWith(Kok + u'/')) {
                        ::inotify_rm_watch(In, It.key());
                        It = Klasorler.erase(It);
                    } else {
                        ++It;
                    }
                }
                GunlukYaz(QStringLiteral("kitaplik klasoru izlenemeyecek kadar buyuk: %1")
                              .arg(Kok)
                              .toStdU16String());
                if (FSorun)
                    FSorun(QStringLiteral("kitaplık klasörü izlenemeyecek kadar büyük (en çok %1 "
                                          "klasör izlenir), değişiklikleri taranarak bulunur: %2")
                               .arg(FEnCok)
                               .arg(Kok));
                if (FBuyuk)
                    FBuyuk(Kok);
            }
            Q_UNUSED(Once);
        }
        Sayiyi();
    };
    // Aligned because the bytes read are accessed as inotify_event in place.
    alignas(inotify_event) std::array<char, 16 * 1024> Tampon{};
    for (;;) {
        int Bekle = -1;
        if (!Bekleyen.isEmpty())
            Bekle = std::max<int>(0, KSessizlikMs - static_cast<int>(SonOlay.elapsed()));
        std::array<pollfd, 2> Fd{pollfd{FUyandirma, POLLIN, 0}, pollfd{In, POLLIN, 0}};
        // When inotify failed, only the eventfd is polled, so FDur can still end the thread.
        const int N = ::poll(Fd.data(), In >= 0 ? 2 : 1, Bekle);
        // After EINTR revents is still 0 in both entries, so the pass goes straight to the check
        // of the quiet time.
        if (N < 0 && errno != EINTR)
            break;
        if (Fd[0].revents & POLLIN) {
            std::uint64_t Deger = 0;
            // Reading resets the counter; otherwise poll would return at once each time.
            [[maybe_unused]] const ssize_t R = ::read(FUyandirma, &Deger, sizeof Deger);
            std::optional<QStringList> Yeni;
            {
                std::lock_guard Kilit(FKilit);
                if (FDur)
                    break;
                // The list is moved out under the lock and set up after its release, as Kur walks
                // the disk and calls back.
                Yeni = std::exchange(FYeniKlasorler, std::nullopt);
            }
            if (Yeni && In >= 0)
                Kur(*Yeni);
        }
        if (In >= 0 && (Fd[1].revents & POLLIN)) {
            for (;;) {
                const ssize_t R = ::read(In, Tampon.data(), Tampon.size());
                if (R <= 0)
                    break;
                for (ssize_t i = 0; i < R;) {
                    const auto* O = reinterpret_cast<const inotify_event*>(Tampon.data() + i);
                    // Advanced before any continue; len counts the name with its padding, so a
                    // 16-byte header with len 16 moves on by 32.
                    i += static_cast<ssize_t>(sizeof(inotify_event) + O->len);
                    // Comes when a watched folder is deleted, and also after inotify_rm_watch,
                    // where the number is normally no longer in the table.
                    if (O->mask & IN_IGNORED) {
                        Klasorler.remove(O->wd);
                        continue;
                    }
                    const auto K = Klasorler.constFind(O->wd);
                    if (K == Klasorler.cend() || O->len == 0)
                        continue;
                    // A copy, as Yuru may insert into Klasorler and invalidate K.
                    const QString Yol = *K + u'/' + QFile::decodeName(O->name);
                    if (O->mask & IN_ISDIR) {
                        // Files may have been put into the new folder before its watch existed;
                        // the walk collects them.
                        if (O->mask & (IN_CREATE | IN_MOVED_TO))
                            Yuru(Yol, true);
                    } else if (FSuzgec && FSuzgec(Yol)) {
                        if (O->mask & (IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO))
                            Bekleyen.insert(Yol, true);
                        else if (O->mask & (IN_DELETE | IN_MOVED_FROM))
                            Bekleyen.insert(Yol, false);
                    }
                    // Restarted even by files the filter refuses, so the batch waits until the
                    // folders as a whole are quiet.
                    SonOlay.start();
                }
            }
            Sayiyi();
        }
        if (!Bekleyen.isEmpty() && SonOlay.isValid() && SonOlay.elapsed() >= KSessizlikMs) {
            TDegisim D;
            for (auto It = Bekleyen.cbegin(); It != Bekleyen.cend(); ++It) {
                // The disk decides, not the stored flag: a file written and then deleted within
                // the quiet time goes to Giden, one deleted and made again to Gelen.
                const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(It.key());
                if (!Kimlik) {
                    D.Giden.push_back(It.key());
                    continue;
                }
                TKitaplikKaydi Kayit;
                Kayit.Yol = It.key();
                Kayit.Kimlik = *Kimlik;
                try {
                    Kayit.Bilgi = EtiketOku(It.key());
                } catch (const std::exception&) {
                    // Out of memory inside the tag library: the file stays without tags.
                }
                D.Gelen.push_back(std::move(Kayit));
            }
            Bekleyen.clear();
            // While the callback runs, new events wait in the kernel's queue.
            if (FDegisim)
                FDegisim(std::move(D));
        }
    }
    if (In >= 0)
        ::close(In);
}
