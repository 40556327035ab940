// Stream addresses in the play list, PLS lists, and lists fetched from an address.
#include "u_zelvaro_adres.h"
#include "u_zelvaro_liste.h"

#include "u_zelvaro_gunluk.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// A list at an address is a few lines; anything larger is not one.
constexpr qint64 KUzakListeSiniri = 1 << 20;
// Each step of the fetch gives up after this long without a byte.
constexpr int KAgSiniriMs = 5000;

// Never returns, so callers use it as a bare guard statement and the code after it may rely on the
// tested condition being false. The exception carries the full message and, separately, the bare
// reason; AEylem is read as UTF-8.
[[noreturn]] void ListeHatasi(const QString& ADosya, const char* AEylem, const QString& ANeden)
{
    // One arg() call with all three texts fills the markers in a single pass, so a "%20" inside an
    // address is not taken for a marker.
    throw TListeDosyaHatasi(
        ADosya, QStringLiteral("\"%1\" %2: %3").arg(ADosya, QString::fromUtf8(AEylem), ANeden),
        ANeden);
}

struct TGirdi {
    QString Yol;
    QString Baslik;
};

// The entries of a PLS text ("FileN=", "TitleN="), in the order of their numbers.
std::vector<TGirdi> PlsGirdileri(QStringView AMetin)
{
    // Keyed by N, so FileN and TitleN meet in one entry whichever comes first, and the walk below
    // is in numeric order: File10, Title2, File2 gives 2, then 10. A repeated key overwrites the
    // earlier value.
    std::map<long long, TGirdi> girdiler;
    for (QStringView satir : AMetin.split(u'\n')) {
        satir = satir.trimmed();
        const qsizetype esit = satir.indexOf(u'=');
        // Drops lines without "=", the "[playlist]" header among them, and lines with an empty
        // key.
        if (esit <= 0)
            continue;
        const QStringView anahtar = satir.first(esit).trimmed();
        // Only the first "=" splits the line, so an address ending in "?id=5" stays whole.
        const QStringView deger = satir.sliced(esit + 1).trimmed();
        for (const auto& [onek, baslik] : {std::pair{QLatin1StringView("file"), false},
                                           std::pair{QLatin1StringView("title"), true}}) {
            if (!anahtar.startsWith(onek, Qt::CaseInsensitive))
                continue;
            bool sayi = false;
            // The whole rest of the key must be a number; a bare "File" or "Title" fails here.
            const long long no = anahtar.sliced(onek.size()).toLongLong(&sayi);
            if (!sayi || no < 0)
                continue;
            (baslik ? girdiler[no].Baslik : girdiler[no].Yol) = deger.toString();
        }
    }
    std::vector<TGirdi> sonuc;
    for (auto& [no, g] : girdiler)
        if (!g.Yol.isEmpty())
            sonuc.push_back(std::move(g));
    return sonuc;
}

// The entries of an M3U text ("#EXTINF:...,title" before its entry).
std::vector<TGirdi> M3uGirdileri(QStringView AMetin)
{
    std::vector<TGirdi> sonuc;
    // The title waiting for its entry; other "#" lines and blank lines in between leave it in
    // place.
    QString baslik;
    for (QStringView satir : AMetin.split(u'\n')) {
        satir = satir.trimmed();
        if (satir.isEmpty())
            continue;
        if (satir.startsWith(QLatin1StringView("#extinf:"), Qt::CaseInsensitive)) {
            // Everything after the first comma is the title, so "#EXTINF:12,A, B" gives "A, B". A
            // line without a comma clears a title still waiting.
            const qsizetype virgul = satir.indexOf(u',');
            baslik = virgul >= 0 ? satir.sliced(virgul + 1).trimmed().toString() : QString();
            continue;
        }
        if (satir.front() == u'#')
            continue;
        sonuc.push_back({satir.toString(), baslik});
        // Otherwise a following entry without its own #EXTINF would inherit this title.
        baslik.clear();
    }
    return sonuc;
}

bool PlsMetniMi(QStringView AMetin)
{
    return AMetin.trimmed().startsWith(QLatin1StringView("[playlist]"), Qt::CaseInsensitive);
}

// Whether an entry of a list names a local file: an absolute path, a drive or UNC path of a
// foreign list, or a "file:" URI.
bool YerelGirdiMi(QStringView AGirdi)
{
    // A leading slash always counts as local here, even though it could also be read as a path on
    // the list's host.
    return AGirdi.startsWith(u'/') || AGirdi.startsWith(u'\\') ||
           (AGirdi.size() >= 2 && AGirdi[1] == u':') ||
           AGirdi.startsWith(QLatin1StringView("file:"), Qt::CaseInsensitive);
}

void UzakListeGunlugu(const char* ANeden, const QString& AGirdi, const QString& AAdres)
{
    GunlukYaz((QStringLiteral("uzak liste: ") + QString::fromUtf8(ANeden) + QStringLiteral(": ") +
               AGirdi + QStringLiteral(" (") + AAdres + u')')
                  .toStdU16String());
}

// Fetches the list at AAdres (http or https), each step bounded by KAgSiniriMs without a
// byte; AIptal (may be null) ends the wait. Raises TListeDosyaHatasi on failure.
QByteArray UzakListeAl(const QString& AAdres, const std::atomic<bool>* AIptal)
{
    const QUrl adres(AAdres);
    const QString sema = adres.scheme().toLower();
    if (sema != QLatin1String("http") && sema != QLatin1String("https"))
        ListeHatasi(AAdres, "okunamadı", QStringLiteral("yalnız http ve https listeleri okunur"));
    // The network classes and the event loop below depend on the application object.
    if (!QCoreApplication::instance())
        ListeHatasi(AAdres, "okunamadı", QStringLiteral("uygulama nesnesi yok"));
    QNetworkAccessManager ag;
    QNetworkRequest istek(adres);
    istek.setTransferTimeout(KAgSiniriMs);
    // Redirects are followed, but not from https down to http.
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
    // Declared after the manager, so the reply is destroyed first; the manager, its parent, would
    // otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> yanit(ag.get(istek));
    QEventLoop dongu;
    QByteArray veri;
    bool buyuk = false;
    bool iptal = false;
    // Collects the body as it arrives, so an over-long one is cut off early instead of being
    // buffered whole. abort() makes the reply emit finished, which ends the loop.
    QObject::connect(yanit.get(), &QNetworkReply::readyRead, &dongu, [&] {
        veri += yanit->readAll();
        if (veri.size() > KUzakListeSiniri) {
            buyuk = true;
            yanit->abort();
        }
    });
    QObject::connect(yanit.get(), &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    QTimer denetim;
    // AIptal is a plain flag that signals nobody, so it is polled; a cancel is noticed after about
    // 50 ms.
    QObject::connect(&denetim, &QTimer::timeout, &dongu, [&] {
        if (AIptal && AIptal->load(std::memory_order_relaxed)) {
            iptal = true;
            yanit->abort();
        }
    });
    denetim.start(50);
    // If the reply has already finished, its quit() is past and exec() would wait with nothing
    // left to end it.
    if (!yanit->isFinished())
        dongu.exec();
    // An aborted reply is closed and must not be read again.
    if (yanit->isOpen())
        veri += yanit->readAll();
    // The flags come before the reply's own error: both aborts above also leave
    // OperationCanceledError, which would then be reported as a timeout.
    if (buyuk)
        ListeHatasi(AAdres, "okunamadı", QStringLiteral("1 MiB'tan büyük"));
    if (iptal)
        ListeHatasi(AAdres, "okunamadı", QStringLiteral("iptal edildi"));
    if (yanit->error() == QNetworkReply::OperationCanceledError)
        ListeHatasi(AAdres, "okunamadı", QStringLiteral("zaman aşımı: 5 sn veri gelmedi"));
    // HTTP failures such as 404 arrive here too, so an error page is not parsed as a list.
    if (yanit->error() != QNetworkReply::NoError)
        ListeHatasi(AAdres, "okunamadı", yanit->errorString());
    return veri;
}

} // namespace

// Returns how many items were added. An address that is not a list is added without any network
// access; a list blocks the caller in a local event loop, during which other events of this thread
// still run. A failed fetch raises before anything is added.
std::int32_t TCalmaListesi::AdresEkle(const QString& AAdres)
{
    // The limit counts UTF-8 bytes, not characters: "ş" takes two.
    if (AAdres.toUtf8().size() > YolSiniri)
        return 0;
    if (!UzakListeAdresiMi(AAdres)) {
        Ekle(AAdres, QString());
        return 1;
    }
    const QByteArray veri = UzakListeAl(AAdres, FDenetim.Iptal);
    return UzakListeVeriOku(veri, AAdres);
}

std::int32_t TCalmaListesi::UzakListeVeriOku(QByteArrayView AVeri, const QString& AAdres)
{
    QString metin;
    try {
        metin = M3uMetniCoz(AVeri);
    } catch (const std::runtime_error& hata) {
        ListeHatasi(AAdres, "okunamadı", QString::fromUtf8(hata.what()));
    }
    // Makes a lone CR end a line as well; CRLF becomes two breaks, and both parsers skip the empty
    // line between them.
    metin.replace(u'\r', u'\n');
    // An HLS list is one stream in pieces: the decoder plays it at its address.
    if (metin.contains(QLatin1StringView("#EXT-X-"), Qt::CaseInsensitive)) {
        Ekle(AAdres, QString());
        return 1;
    }
    const QUrl taban(AAdres);
    std::int32_t sayac = 0;
    for (const TGirdi& g : PlsMetniMi(metin) ? PlsGirdileri(metin) : M3uGirdileri(metin)) {
        QString yol;
        // Must come before resolving: "/music/a.mp3" would otherwise turn into an address on the
        // list's host.
        if (YerelGirdiMi(g.Yol)) {
            UzakListeGunlugu("yerel yol atlandi", g.Yol, AAdres);
            continue;
        }
        if (SemaliMi(g.Yol)) {
            yol = g.Yol;
        } else {
            const QUrl cozulen = taban.resolved(QUrl(g.Yol));
            yol = cozulen.isValid() ? cozulen.toString(QUrl::FullyEncoded) : QString();
        }
        if (!AkisAdresiMi(yol)) {
            UzakListeGunlugu("adres degil, atlandi", g.Yol, AAdres);
            continue;
        }
        // Lists inside lists are not followed, so one call fetches at most one list and lists
        // naming each other cannot loop.
        if (UzakListeAdresiMi(yol)) {
            UzakListeGunlugu("ic ice liste atlandi", g.Yol, AAdres);
            continue;
        }
        if (yol.toUtf8().size() > YolSiniri)
            continue;
        Ekle(yol, g.Baslik);
        ++sayac;
    }
    return sayac;
}

// Unlike a fetched list, a PLS file on disk may name local files, with relative ones resolved
// against its own folder. Returns the number of items added; read and decoding errors raise before
// the first is added.
std::int32_t TCalmaListesi::PlsOku(const QString& ADosya)
{
    struct stat bilgi {};
    // Checked before opening, because opening a FIFO could block. When stat itself fails, open()
    // below reports the reason.
    if (::stat(QFile::encodeName(ADosya).constData(), &bilgi) == 0 && !S_ISREG(bilgi.st_mode))
        ListeHatasi(ADosya, "açılamadı", QStringLiteral("normal bir dosya değil"));
    QFile dosya(ADosya);
    if (!dosya.open(QIODevice::ReadOnly))
        ListeHatasi(ADosya, "açılamadı", dosya.errorString());
    if (dosya.size() > KUzakListeSiniri)
        ListeHatasi(ADosya, "okunamadı", QStringLiteral("1 MiB'tan büyük"));
    const QByteArray veri = dosya.readAll();
    // readAll() returns whatever it got before an error, so only this check tells a cut-off read
    // from a complete one.
    if (dosya.error() != QFileDevice::NoError)
        ListeHatasi(ADosya, "okunamadı", dosya.errorString());
    QString metin;
    try {
        metin = M3uMetniCoz(veri);
    } catch (const std::runtime_error& hata) {
        ListeHatasi(ADosya, "okunamadı", QString::fromUtf8(hata.what()));
    }
    metin.replace(u'\r', u'\n');
    const QString klasor = M3uKlasoru(ADosya);
    std::int32_t sayac = 0;
    for (const TGirdi& g : PlsGirdileri(metin)) {
        // A "file:" URI or an entry without a scheme is resolved as a path, a stream address is
        // kept as it is, and any other scheme yields an empty string, skipped below.
        const QString yol = DosyaUrisiMi(g.Yol) || !SemaliMi(g.Yol) ? GirdiCozumle(g.Yol, klasor)
                            : AkisAdresiMi(g.Yol)                   ? g.Yol
                                                                    : QString();
        if (yol.isEmpty() || yol.toUtf8().size() > YolSiniri)
            continue;
        Ekle(yol, g.Baslik);
        ++sayac;
    }
    return sayac;
}
