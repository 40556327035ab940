#include "u_zelvaro_liste.h"
#include "u_zelvaro_adres.h"
#include "yazma_hedefi.h"
#include "zlv_metin_kodlama.h"

#include "u_zelvaro_gunluk.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <QStringEncoder>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>
#include <utility>

#include <climits>
#include <optional>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Lower case and with the dot, because AsciiEsit folds only the text it is given and Uzanti
// returns the dot too. The array size must match the entries: a spare empty one would match files
// without an extension. MedyaMi and DosyaFiltresi both read this table.
constexpr std::array<QLatin1StringView, 18> KMedyaUzantilari = {
    QLatin1StringView(".mp3"),  QLatin1StringView(".wav"),  QLatin1StringView(".wma"),
    QLatin1StringView(".m4a"),  QLatin1StringView(".aac"),  QLatin1StringView(".ogg"),
    QLatin1StringView(".opus"), QLatin1StringView(".flac"), QLatin1StringView(".mp4"),
    QLatin1StringView(".m4v"),  QLatin1StringView(".mkv"),  QLatin1StringView(".webm"),
    QLatin1StringView(".avi"),  QLatin1StringView(".mov"),  QLatin1StringView(".mpg"),
    QLatin1StringView(".mpeg"), QLatin1StringView(".wmv"),  QLatin1StringView(".ts")};
constexpr QLatin1StringView KKlasorListesi("zelvaro.m3u8");

char16_t AsciiKucuk(char16_t c) noexcept
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Equal when only the case of A-Z differs; ADesen is lower-case ASCII.
bool AsciiEsit(QStringView AMetin, QLatin1StringView ADesen) noexcept
{
    if (AMetin.size() != ADesen.size())
        return false;
    for (qsizetype i = 0; i < AMetin.size(); ++i) {
        if (AsciiKucuk(AMetin[i].unicode()) != static_cast<char16_t>(ADesen[i].unicode()))
            return false;
    }
    return true;
}

qsizetype AdBasi(QStringView AYol) noexcept
{
    return AYol.lastIndexOf(u'/') + 1;
}

// The extension: from the last "." of the file name on, or empty.
QStringView Uzanti(QStringView AYol) noexcept
{
    // A dot in a folder name lies before the file name: in /a.b/c the dot is at 2 and the name
    // starts at 5, so the extension is empty. With no dot at all, -1 is below the start of the
    // name as well.
    const qsizetype Nokta = AYol.lastIndexOf(u'.');
    if (Nokta < AdBasi(AYol))
        return {};
    return AYol.mid(Nokta);
}

bool Bosluk(QChar c) noexcept
{
    return c.unicode() <= 32;
}

// Removes the characters 0..32 from both ends.
QStringView Kirp(QStringView AMetin) noexcept
{
    qsizetype Bas = 0;
    qsizetype Son = AMetin.size();
    while (Bas < Son && Bosluk(AMetin[Bas]))
        ++Bas;
    while (Son > Bas && Bosluk(AMetin[Son - 1]))
        --Son;
    return AMetin.sliced(Bas, Son - Bas);
}

// Lexical full-path expansion: absolute against the current folder, "." and ".." resolved,
// no link resolved; ".." above the root stays at the root.
QString TamYol(const QString& AYol)
{
    QString Sonuc =
        QDir::cleanPath(QDir::isAbsolutePath(AYol) ? AYol : QDir::currentPath() + u'/' + AYol);
    // cleanPath may leave ".." at the start of an absolute path. Each pass drops one such part and
    // keeps the slash after it: /../../a becomes /../a, then /a.
    while (Sonuc.startsWith(QLatin1StringView("/../")))
        Sonuc.remove(0, 3);
    if (Sonuc == QLatin1StringView("/.."))
        Sonuc = QStringLiteral("/");
    return Sonuc;
}

// A relative path that the expansion leaves as it is: no empty, "." or ".." part and no
// "/" at either end.
bool GoreliTemiz(QStringView AYol) noexcept
{
    if (AYol.isEmpty() || AYol.front() == u'/' || AYol.back() == u'/')
        return false;
    qsizetype Bas = 0;
    while (Bas <= AYol.size()) {
        qsizetype Son = AYol.indexOf(u'/', Bas);
        if (Son < 0)
            Son = AYol.size();
        const QStringView Parca = AYol.sliced(Bas, Son - Bas);
        if (Parca.isEmpty() || Parca == u"." || Parca == u"..")
            return false;
        Bas = Son + 1;
    }
    return true;
}

// A list folder that is already in expanded form ("/" or "/a/b/"), so that joining a clean
// relative path to it needs no expansion.
bool KlasorTemiz(const QString& AKlasor)
{
    if (AKlasor == u"/")
        return true;
    return AKlasor.size() > 1 && AKlasor.front() == u'/' && AKlasor.back() == u'/' &&
           GoreliTemiz(QStringView(AKlasor).sliced(1, AKlasor.size() - 2));
}

int OnAltili(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The local path of a "file://" URI (empty host or "localhost"), percent-decoded; empty
// when the URI names no local path. Query and fragment are dropped. Decoded here byte by
// byte: QUrl mangles some valid characters (noncharacters such as U+FFFF) on the way, and
// QByteArray::fromPercentEncoding does not check the digits ("%zz" becomes a byte 0xFA);
// an escape that is not one stays as written.
QString DosyaUrisiYolu(QStringView ASatir)
{
    QStringView Kalan = ASatir.sliced(7);
    const qsizetype Bolu = Kalan.indexOf(u'/');
    if (Bolu < 0)
        return {};
    const QStringView Sunucu = Kalan.first(Bolu);
    if (!Sunucu.isEmpty() && !AsciiEsit(Sunucu, QLatin1StringView("localhost")))
        return {};
    Kalan = Kalan.sliced(Bolu);
    // Cut before decoding, so an escaped %3F or %23 still ends up as ? or # within the path.
    for (qsizetype i = 0; i < Kalan.size(); ++i) {
        if (Kalan[i] == u'?' || Kalan[i] == u'#') {
            Kalan.truncate(i);
            break;
        }
    }
    const QByteArray Kodlu = Kalan.toUtf8();
    QByteArray Cozulmus;
    Cozulmus.reserve(Kodlu.size());
    for (qsizetype i = 0; i < Kodlu.size(); ++i) {
        // An escape needs two more bytes, both hex digits: %20 gives 2 * 16 + 0 = 32, a space.
        // With %2G Dusuk is -1, so only the percent sign is copied here and the two bytes after it
        // follow as plain ones.
        const int Yuksek = i + 2 < Kodlu.size() && Kodlu[i] == '%' ? OnAltili(Kodlu[i + 1]) : -1;
        const int Dusuk = Yuksek >= 0 ? OnAltili(Kodlu[i + 2]) : -1;
        if (Dusuk >= 0) {
            Cozulmus += static_cast<char>(Yuksek * 16 + Dusuk);
            i += 2;
        } else {
            Cozulmus += Kodlu[i];
        }
    }
    return QString::fromUtf8(Cozulmus);
}

// The "file://" URI of a local path, read back by DosyaUrisiYolu to the same path. A path
// that starts with "//" takes the host "localhost", so that its start is not read as a host.
QByteArray DosyaUrisi(const QString& AYol)
{
    QByteArray Uri("file://");
    if (AYol.startsWith(QLatin1StringView("//")))
        Uri += "localhost";
    // Slashes stay bare, since DosyaUrisiYolu looks for the first one to find where the host ends.
    Uri += AYol.toUtf8().toPercentEncoding("/");
    return Uri;
}

// A local path that the line format cannot carry as it is: a control character inside
// would split or hide the line, a blank at the end would be trimmed away on reading.
bool SatirTasiyamaz(QStringView AYol) noexcept
{
    if (AYol.isEmpty())
        return false;
    if (Bosluk(AYol.back()))
        return true;
    return std::any_of(AYol.begin(), AYol.end(), [](QChar c) { return c.unicode() < 32; });
}

// A title is written on one line: line breaks become spaces.
QString TekSatir(const QString& ABaslik)
{
    if (!ABaslik.contains(u'\r') && !ABaslik.contains(u'\n'))
        return ABaslik;
    QString Sonuc = ABaslik;
    Sonuc.replace(u'\r', u' ').replace(u'\n', u' ');
    return Sonuc;
}

// Callers such as M3uOku rely on this not returning: the code after a failed check would otherwise
// run on. ANeden is passed both inside the message and alone, for callers that word their own
// text, as KlasorTara does for the log.
[[noreturn]] void DosyaHatasi(const QString& ADosya, const char* AEylem, const QString& ANeden)
{
    throw TListeDosyaHatasi(
        ADosya, QStringLiteral("\"%1\" %2: %3").arg(ADosya, QString::fromUtf8(AEylem), ANeden),
        ANeden);
}

// The longest line that can still name a path of TCalmaListesi::YolSiniri bytes: a file URI
// spends three characters on each byte of its path, after "file://localhost".
constexpr qsizetype KSatirSiniri = 3 * TCalmaListesi::YolSiniri + 16;

// Length of AMetin in UTF-8 bytes.
qsizetype Utf8Uzunlugu(QStringView AMetin) noexcept
{
    qsizetype N = 0;
    for (qsizetype i = 0; i < AMetin.size(); ++i) {
        const char16_t c = AMetin[i].unicode();
        if (c < 0x80) {
            N += 1;
        } else if (c < 0x800) {
            N += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < AMetin.size() &&
                   AMetin[i + 1].isLowSurrogate()) {
            // A surrogate pair is two units but four bytes, so its second unit is skipped. A lone
            // surrogate falls to the last case and counts 3, the size of the U+FFFD that encoding
            // writes in its place.
            N += 4;
            ++i;
        } else {
            N += 3;
        }
    }
    return N;
}

// AKlasor followed by AAd in a string of exactly that size: an item keeps its path for the
// life of the list, and QString's operator+ leaves room to grow in every one.
QString YolBirlestir(const QString& AKlasor, const QString& AAd)
{
    QString Yol(AKlasor.size() + AAd.size(), Qt::Uninitialized);
    std::copy(AKlasor.cbegin(), AKlasor.cend(), Yol.begin());
    std::copy(AAd.cbegin(), AAd.cend(), Yol.begin() + AKlasor.size());
    return Yol;
}

// The collation of folder scans: the program's locale, case-insensitive. A C/POSIX locale
// expresses no language, and this program's users are Turkish: it sorts as Turkish then.
// The folder holding AYol (relative to folder ADizin unless absolute) lies on a virtual file
// system (or on /dev, device AAygit): what AYol names is reached through it.
bool UstuSanal(int ADizin, std::string AYol, const std::optional<dev_t>& AAygit)
{
    const std::size_t Bolu = AYol.find_last_of('/');
    if (Bolu == std::string::npos)
        AYol = ".";
    else if (Bolu == 0)
        AYol = "/";
    else
        AYol.resize(Bolu);
    const int Ustu = ::openat(ADizin, AYol.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (Ustu < 0)
        return false;
    struct stat Bilgi {};
    const bool Sanal = TCalmaListesi::SanalKlasorMu(Ustu) ||
                       (AAygit && ::fstat(Ustu, &Bilgi) == 0 && Bilgi.st_dev == *AAygit);
    ::close(Ustu);
    return Sanal;
}

// The link AAd in folder ADizin leads out of a virtual file system: the folder its target
// names lies on one (/proc/self/cwd, /proc/<pid>/root).
bool BaglantiSanalaGider(int ADizin, const char* AAd, const std::optional<dev_t>& AAygit)
{
    std::array<char, PATH_MAX> Hedef{};
    const ssize_t N = ::readlinkat(ADizin, AAd, Hedef.data(), Hedef.size() - 1);
    if (N <= 0)
        return false;
    return UstuSanal(ADizin, std::string(Hedef.data(), static_cast<std::size_t>(N)), AAygit);
}

// The collation of folder scans: the program's locale, case-insensitive. A C/POSIX locale
// expresses no language, and this program's users are Turkish: it sorts as Turkish then.
QCollator TaramaSiralayici()
{
    QLocale Yerel;
    if (Yerel.language() == QLocale::C)
        Yerel = QLocale(QLocale::Turkish, QLocale::Turkey);
    QCollator Siralayici(Yerel);
    Siralayici.setCaseSensitivity(Qt::CaseInsensitive);
    return Siralayici;
}

// Sorts names by the collator; names it holds equal (a.mp3 and A.mp3) keep a fixed order
// by code units, so a scan gives the same order every time.
void AdlariSirala(std::vector<QString>& AAdlar, const QCollator& ASiralayici)
{
    if (AAdlar.size() < 2)
        return;
    // Sort keys are built once per name; comparing through the collator would repeat that work at
    // each comparison. The names stay in AAdlar during the sort because the tie-break still reads
    // them, and the index leads back to them.
    std::vector<std::pair<QCollatorSortKey, qsizetype>> Anahtarlar;
    Anahtarlar.reserve(AAdlar.size());
    for (std::size_t i = 0; i < AAdlar.size(); ++i)
        Anahtarlar.emplace_back(ASiralayici.sortKey(AAdlar[i]), static_cast<qsizetype>(i));
    std::sort(Anahtarlar.begin(), Anahtarlar.end(), [&](const auto& A, const auto& B) {
        const int K = A.first.compare(B.first);
        if (K != 0)
            return K < 0;
        return AAdlar[static_cast<std::size_t>(A.second)] <
               AAdlar[static_cast<std::size_t>(B.second)];
    });
    std::vector<QString> Sirali;
    Sirali.reserve(AAdlar.size());
    for (const auto& A : Anahtarlar)
        Sirali.push_back(std::move(AAdlar[static_cast<std::size_t>(A.second)]));
    AAdlar = std::move(Sirali);
}

} // namespace

TListeDosyaHatasi::TListeDosyaHatasi(const QString& ADosya, const QString& AMesaj,
                                     const QString& ANeden)
    : std::runtime_error(AMesaj.toStdString()), FDosya(ADosya), FNeden(ANeden)
{
}

TListeOgesi TCalmaListesi::TOgeDizini::operator[](std::int32_t I) const
{
    return FListe.GetOge(I);
}

struct TCalmaListesi::TTarama {
    QCollator Siralayici = TaramaSiralayici();
    std::set<std::pair<dev_t, ino_t>> Ziyaretler;
    QSet<QString> Eklenenler; // every path this scan added
    // The device of /dev when it is a file system of its own (devtmpfs says it is a tmpfs,
    // so its type alone cannot tell it from /tmp): never entered.
    std::optional<dev_t> AygitKlasoru = AygitKlasoruAygiti();
    bool Durdu = false; // stopped by the list's denetim

    static std::optional<dev_t> AygitKlasoruAygiti()
    {
        struct stat Kok {
        }, Aygit{};
        if (::stat("/", &Kok) != 0 || ::stat("/dev", &Aygit) != 0 || Aygit.st_dev == Kok.st_dev)
            return std::nullopt;
        return Aygit.st_dev;
    }
};

bool TCalmaListesi::SanalKlasorMu(int AKlasorTanitici)
{
    struct statfs Bilgi {};
    if (::fstatfs(AKlasorTanitici, &Bilgi) != 0)
        return false;
    // The kernel's own file systems: processes, devices, control groups, tracing, keys.
    // clang-format off
    static constexpr unsigned long Sanallar[] = {
        PROC_SUPER_MAGIC, SYSFS_MAGIC, DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
        CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC, TRACEFS_MAGIC, SECURITYFS_MAGIC, PSTOREFS_MAGIC,
        BPF_FS_MAGIC, SELINUX_MAGIC, SMACK_MAGIC, EFIVARFS_MAGIC, BINFMTFS_MAGIC, NSFS_MAGIC,
        HUGETLBFS_MAGIC,
        0x19800202UL, // mqueue
        0x62656570UL, // configfs
        0x65735543UL, // fusectl
        0x67596969UL, // rpc_pipefs
    };
    // clang-format on
    const auto tur = static_cast<unsigned long>(Bilgi.f_type);
    return std::find(std::begin(Sanallar), std::end(Sanallar), tur) != std::end(Sanallar);
}

TCalmaListesi::TCalmaListesi() : FKendiUreteci(std::random_device{}()) {}

TCalmaListesi::~TCalmaListesi() = default;

std::unique_ptr<TCalmaListesi> TCalmaListesi::OgeKopyasi() const
{
    auto kopya = std::make_unique<TCalmaListesi>();
    kopya->FOgeler = FOgeler;
    return kopya;
}

bool TCalmaListesi::MedyaMi(const QString& ADosya)
{
    const QStringView U = Uzanti(ADosya);
    return std::any_of(KMedyaUzantilari.begin(), KMedyaUzantilari.end(),
                       [U](QLatin1StringView T) { return AsciiEsit(U, T); });
}

bool TCalmaListesi::ListeDosyasiMi(const QString& ADosya)
{
    const QStringView U = Uzanti(ADosya);
    return AsciiEsit(U, QLatin1StringView(".m3u")) || AsciiEsit(U, QLatin1StringView(".m3u8"));
}

QString TCalmaListesi::DosyaFiltresi()
{
    QString Desenler;
    for (const QLatin1StringView U : KMedyaUzantilari) {
        if (!Desenler.isEmpty())
            Desenler += u';';
        Desenler += u'*';
        Desenler += U;
    }
    return QStringLiteral("Medya ve listeler|") + Desenler +
           QStringLiteral(";*.m3u;*.m3u8|Medya|") + Desenler +
           QStringLiteral("|Calma listesi (*.m3u8;*.m3u)|*.m3u8;*.m3u|Tum dosyalar|*.*");
}

QString TCalmaListesi::BaslikTuret(const QString& AYol)
{
    QString Ad = AYol.mid(AdBasi(AYol));
    // Only the last dot counts: /m/a.b.mp3 gives a.b. A file named just .mp3 gives an empty title.
    const qsizetype Nokta = Ad.lastIndexOf(u'.');
    if (Nokta >= 0)
        Ad.truncate(Nokta);
    return Ad;
}

QString TCalmaListesi::TamKlasorYolu(const QString& AKlasor)
{
    return AKlasor.isEmpty() ? QString() : TamYol(AKlasor);
}

void TCalmaListesi::YollariSirala(QStringList& AYollar)
{
    std::vector<QString> Yollar(AYollar.begin(), AYollar.end());
    AdlariSirala(Yollar, TaramaSiralayici());
    AYollar = QStringList(Yollar.begin(), Yollar.end());
}

std::int32_t TCalmaListesi::Ekle(const QString& AYol, const QString& ABaslik)
{
    if (FOgeler.size() >= static_cast<std::size_t>(INT32_MAX))
        throw std::length_error("calma listesi dolu");
    const auto Indeks = static_cast<std::int32_t>(FOgeler.size());
    // A long list grows by a quarter: doubling would leave up to as much again unused.
    if (FOgeler.size() == FOgeler.capacity() && FOgeler.size() >= 4096)
        FOgeler.reserve(FOgeler.size() + FOgeler.size() / 4);
    if (ABaslik.isEmpty())
        FOgeler.push_back(TListeOgesi{.Yol = AYol, .Baslik = BaslikTuret(AYol), .AdBasligi = true});
    else
        FOgeler.push_back(TListeOgesi{.Yol = AYol, .Baslik = ABaslik});
    FKarisikSira.clear();
    ++FDegisiklik;
    return Indeks;
}

std::int32_t TCalmaListesi::YolEkle(const QString& AYol)
{
    if (AYol.isEmpty())
        return 0;
    if (DosyaUrisiMi(AYol)) {
        const QString Yerel = DosyaUrisiYolu(AYol);
        return Yerel.isEmpty() ? 0 : YolEkle(Yerel);
    }
    if (AkisAdresiMi(AYol))
        return AdresEkle(AYol);
    struct stat Bilgi {};
    if (::stat(QFile::encodeName(AYol).constData(), &Bilgi) != 0)
        return 0;
    if (S_ISDIR(Bilgi.st_mode))
        return KlasorEkle(AYol);
    // Only regular files: a pipe or a device named like a list would block the read.
    if (!S_ISREG(Bilgi.st_mode))
        return 0;
    if (ListeDosyasiMi(AYol))
        return M3uOku(AYol, true);
    if (PlsMi(AYol))
        return PlsOku(AYol);
    if (!MedyaMi(AYol))
        return 0;
    Ekle(AYol, QString());
    return 1;
}

std::int32_t TCalmaListesi::KlasorEkle(const QString& AKlasor)
{
    return KlasorlerEkle(QStringList{AKlasor});
}

std::int32_t TCalmaListesi::KlasorlerEkle(const QStringList& AKlasorler)
{
    TTarama Tarama;
    std::int32_t N = 0;
    for (const QString& K : AKlasorler) {
        // An empty name names no folder (it must not become the current folder).
        if (K.isEmpty() || Tarama.Durdu)
            continue;
        const QString Tam = TamKlasorYolu(K);
        // A path through a virtual file system (/proc/self/cwd) is not followed out of it.
        if (Tam != QStringLiteral("/") &&
            UstuSanal(AT_FDCWD, QFile::encodeName(Tam).toStdString(), Tarama.AygitKlasoru)) {
            GunlukYaz((QStringLiteral("tarama: sanal dosya sistemi, girilmedi: ") + Tam)
                          .toStdU16String());
            continue;
        }
        N += KlasorTara(Tam, Tarama);
    }
    // A scan is the big addition, usually the last for a while: the room the array grew
    // beyond its items (up to as much again) is given back.
    if (FOgeler.capacity() - FOgeler.size() > FOgeler.size() / 4)
        FOgeler.shrink_to_fit();
    return N;
}

void TCalmaListesi::FazlaYeriBirak()
{
    if (FOgeler.capacity() - FOgeler.size() > FOgeler.size() / 8)
        FOgeler.shrink_to_fit();
}

std::int32_t TCalmaListesi::TaramadaEkle(const QString& AYol, const QString& ABaslik,
                                         TTarama& ATarama)
{
    // Only paths added by this scan are compared; an item that was in the list before the scan can
    // be added again. The 0 or 1 returned goes into the caller's count.
    if (ATarama.Eklenenler.contains(AYol))
        return 0;
    ATarama.Eklenenler.insert(AYol);
    Ekle(AYol, ABaslik);
    return 1;
}

std::int32_t TCalmaListesi::KlasorTara(const QString& AKlasor, TTarama& ATarama)
{
    QString D = AKlasor;
    if (!D.endsWith(u'/'))
        D += u'/';

    const std::unique_ptr<DIR, int (*)(DIR*)> Klasor(::opendir(QFile::encodeName(D).constData()),
                                                     ::closedir);
    if (!Klasor)
        return 0;
    const int Tanitici = ::dirfd(Klasor.get());
    struct stat Bilgi {};
    if (::fstat(Tanitici, &Bilgi) == 0 &&
        !ATarama.Ziyaretler.emplace(Bilgi.st_dev, Bilgi.st_ino).second)
        return 0;
    if (SanalKlasorMu(Tanitici) ||
        (ATarama.AygitKlasoru && Bilgi.st_dev == *ATarama.AygitKlasoru)) {
        GunlukYaz(
            (QStringLiteral("tarama: sanal dosya sistemi, girilmedi: ") + D).toStdU16String());
        return 0;
    }
    const auto durdu = [&] {
        if (!ATarama.Durdu && FDenetim.Iptal && FDenetim.Iptal->load(std::memory_order_relaxed))
            ATarama.Durdu = true;
        return ATarama.Durdu;
    };

    std::vector<QString> Dosyalar;
    std::vector<QString> AltKlasorler;
    bool ListeVar = false;
    while (const dirent* Giris = ::readdir(Klasor.get())) {
        if (durdu())
            return 0;
        const char* Ad = Giris->d_name;
        if (Ad[0] == '.' && (Ad[1] == '\0' || (Ad[1] == '.' && Ad[2] == '\0')))
            continue;
        unsigned char Tur = Giris->d_type;
        const bool Baglanti = Tur == DT_LNK;
        if (Tur == DT_LNK || Tur == DT_UNKNOWN) {
            struct stat Hedef {};
            if (::fstatat(Tanitici, Ad, &Hedef, 0) == 0)
                Tur = S_ISDIR(Hedef.st_mode)   ? DT_DIR
                      : S_ISREG(Hedef.st_mode) ? DT_REG
                                               : DT_UNKNOWN;
            else
                Tur = DT_UNKNOWN;
        }
        // A link into a virtual file system (/proc/self/cwd, /proc/<pid>/root) leads out of
        // it, to whatever that process sees: the folder holding the link's target decides.
        if (Baglanti && Tur == DT_DIR && BaglantiSanalaGider(Tanitici, Ad, ATarama.AygitKlasoru)) {
            GunlukYaz((QStringLiteral("tarama: sanal dosya sistemine baglanti, girilmedi: ") + D +
                       QFile::decodeName(Ad))
                          .toStdU16String());
            continue;
        }
        QString AdMetni = QFile::decodeName(Ad);
        if (!AdKorunurMu(Ad)) {
            ++FAtlananAd;
            GunlukYaz(
                (QStringLiteral("tarama: dosya adi UTF-8 degil, atlandi: ") + D + AdGoster(Ad))
                    .toStdU16String());
            continue;
        }
        if (Tur == DT_DIR) {
            AltKlasorler.push_back(std::move(AdMetni));
        } else if (MedyaMi(AdMetni)) {
            Dosyalar.push_back(std::move(AdMetni));
        } else if (Tur == DT_REG && AdMetni == KKlasorListesi) {
            ListeVar = true;
        }
    }

    AdlariSirala(Dosyalar, ATarama.Siralayici);
    AdlariSirala(AltKlasorler, ATarama.Siralayici);

    if (durdu())
        return 0;
    std::int32_t N = 0;
    if (ListeVar) {
        // Read aside first: a list that cannot be read adds nothing, and the folder is then
        // scanned as if it had none.
        TCalmaListesi Liste;
        try {
            Liste.M3uOku(D + KKlasorListesi, true);
        } catch (const TListeDosyaHatasi& Hata) {
            GunlukYaz(("tarama: klasor listesi okunamadi, yok sayildi: " + Hata.Dosya() +
                       QStringLiteral(" - ") + Hata.Neden())
                          .toStdU16String());
        }
        for (const TListeOgesi& Oge : Liste.FOgeler)
            N += TaramadaEkle(Oge.Yol, OgeBasligi(Oge), ATarama);
    }
    for (const QString& Ad : Dosyalar)
        N += TaramadaEkle(YolBirlestir(D, Ad), QString(), ATarama);
    if (FDenetim.Ilerleme)
        FDenetim.Ilerleme(static_cast<std::int32_t>(ATarama.Eklenenler.size()));
    for (const QString& Ad : AltKlasorler) {
        if (durdu())
            break;
        N += KlasorTara(D + Ad, ATarama);
    }
    return N;
}

void TCalmaListesi::Sil(std::int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= Sayi())
        return;
    FOgeler.erase(FOgeler.begin() + AIndeks);
    FKarisikSira.clear();
    ++FDegisiklik;
}

void TCalmaListesi::Tasi(std::int32_t AEski, std::int32_t AYeni)
{
    if (AEski < 0 || AEski >= Sayi() || AYeni < 0 || AYeni >= Sayi() || AEski == AYeni)
        return;
    // AYeni is the place the item has afterwards. In A B C D, moving 0 to 2 rotates the first
    // three one step to the left: B C A D. Moving 2 to 0 rotates them the other way: C A B D.
    const auto Bas = FOgeler.begin();
    if (AEski < AYeni)
        std::rotate(Bas + AEski, Bas + AEski + 1, Bas + AYeni + 1);
    else
        std::rotate(Bas + AYeni, Bas + AEski, Bas + AEski + 1);
    FKarisikSira.clear();
    ++FDegisiklik;
}

void TCalmaListesi::Temizle()
{
    std::vector<std::int32_t>().swap(FKarisikSira);
    std::vector<TListeOgesi>().swap(FOgeler);
    ++FDegisiklik;
}

std::int32_t TCalmaListesi::Bul(const QString& AYol) const
{
    return BulAralik(AYol, 0);
}

// Linear search with an exact, case-sensitive comparison. To find the next equal path, pass the
// last hit plus one; a start at or beyond the end gives -1.
std::int32_t TCalmaListesi::BulAralik(const QString& AYol, std::int32_t ABas) const
{
    if (ABas < 0)
        throw std::out_of_range("BulAralik: negatif baslangic");
    for (std::int32_t i = ABas; i < Sayi(); ++i) {
        if (FOgeler[static_cast<std::size_t>(i)].Yol == AYol)
            return i;
    }
    return -1;
}

void TCalmaListesi::BilgiAyarla(std::int32_t AIndeks, std::int32_t ASureSn,
                                const QString& AEtiketBasligi,
                                std::shared_ptr<const TOgeEtiketi> AEtiket)
{
    if (AIndeks < 0 || AIndeks >= Sayi())
        return;
    TListeOgesi& Oge = FOgeler[static_cast<std::size_t>(AIndeks)];
    const bool YeniBaslik = Oge.AdBasligi && !AEtiketBasligi.isEmpty();
    // A title the old tags stood for is spelt out before they go.
    if (!YeniBaslik)
        Oge.Baslik = OgeBasligi(Oge);
    Oge.SureSn = ASureSn < 0 ? -1 : ASureSn;
    Oge.BilgiVar = true;
    Oge.Etiket = std::move(AEtiket);
    if (YeniBaslik)
        Oge.Baslik = Oge.Etiket && AEtiketBasligi == EtiketliBaslik(*Oge.Etiket) ? QString()
                                                                                 : AEtiketBasligi;
    else if (Oge.AdBasligi && Oge.Etiket && Oge.Baslik.isNull())
        Oge.Baslik = QStringLiteral("");
}

QString TCalmaListesi::EtiketliBaslik(const TOgeEtiketi& AEtiket)
{
    if (AEtiket.Baslik.isEmpty())
        return {};
    return AEtiket.Sanatci.isEmpty() ? AEtiket.Baslik
                                     : AEtiket.Sanatci + QStringLiteral(" - ") + AEtiket.Baslik;
}

QString TCalmaListesi::OgeBasligi(const TListeOgesi& AOge)
{
    return AOge.AdBasligi && AOge.Etiket && AOge.Baslik.isNull() ? EtiketliBaslik(*AOge.Etiket)
                                                                 : AOge.Baslik;
}

namespace {

void IndeksDenetle(std::int32_t I, std::int32_t ASayi)
{
    if (I < 0 || I >= ASayi)
        throw std::out_of_range("Ogeler: indeks " + std::to_string(I) + " aralik disi (Sayi " +
                                std::to_string(ASayi) + ")");
}

} // namespace

TListeOgesi TCalmaListesi::GetOge(std::int32_t I) const
{
    IndeksDenetle(I, Sayi());
    TListeOgesi Oge = FOgeler[static_cast<std::size_t>(I)];
    Oge.Baslik = OgeBasligi(Oge);
    return Oge;
}

QString TCalmaListesi::OgeYolu(std::int32_t I) const
{
    IndeksDenetle(I, Sayi());
    return FOgeler[static_cast<std::size_t>(I)].Yol;
}

QString TCalmaListesi::M3uKlasoru(const QString& ADosya)
{
    // The expansion makes the path absolute, so there is a slash to find: /m/liste.m3u8 gives /m/,
    // ending in the slash that GirdiCozumle needs for joining.
    const QString Tam = TamYol(ADosya);
    return Tam.left(Tam.lastIndexOf(u'/') + 1);
}

bool TCalmaListesi::Utf8Mi(QByteArrayView AVeri)
{
    return ::Utf8Mi(std::string_view(AVeri.data(), static_cast<std::size_t>(AVeri.size())));
}

bool TCalmaListesi::AdKorunurMu(QByteArrayView AAd)
{
    return QFile::encodeName(QFile::decodeName(AAd.toByteArray())) == AAd;
}

QString TCalmaListesi::AdGoster(QByteArrayView AAd)
{
    QString Sonuc;
    qsizetype i = 0;
    while (i < AAd.size()) {
        const auto B = static_cast<unsigned char>(AAd[i]);
        const qsizetype Boy = B < 0x80 ? 1 : B >= 0xF0 ? 4 : B >= 0xE0 ? 3 : B >= 0xC0 ? 2 : 1;
        const QByteArrayView Parca = AAd.sliced(i, std::min(Boy, AAd.size() - i));
        const QString Metin = QString::fromUtf8(Parca);
        if (B >= 0x20 && B != 0x7F && Parca.size() == Boy && Metin.toUtf8() == Parca) {
            Sonuc += Metin;
            i += Boy;
        } else {
            Sonuc += QStringLiteral("\\x") +
                     QStringLiteral("%1").arg(B, 2, 16, QLatin1Char('0')).toUpper();
            ++i;
        }
    }
    return Sonuc;
}

QString TCalmaListesi::M3uMetniCoz(QByteArrayView AVeri)
{
    return QString::fromStdString(MetniUtf8Coz(
        std::string_view(AVeri.data(), static_cast<std::size_t>(AVeri.size())), false));
}

QString TCalmaListesi::GirdiCozumle(const QString& ASatir, const QString& AKlasor)
{
    return GirdiCozumle(ASatir, AKlasor, KlasorTemiz(AKlasor));
}

QString TCalmaListesi::GirdiCozumle(QStringView ASatir, const QString& AKlasor, bool AKlasorTemiz)
{
    if (ASatir.size() >= 7 && AsciiEsit(ASatir.first(7), QLatin1StringView("file://"))) {
        QString Yerel = DosyaUrisiYolu(ASatir);
        if (!Yerel.isEmpty())
            return Yerel;
    }
    if (ASatir.contains(QLatin1StringView("://")) || (ASatir.size() >= 2 && ASatir[1] == u':') ||
        ASatir.startsWith(QLatin1StringView("\\\\")) || ASatir.startsWith(u'/'))
        return ASatir.toString();
    QString Yol;
    Yol.reserve(AKlasor.size() + ASatir.size());
    Yol += AKlasor;
    Yol += ASatir;
    // Starts behind the folder: a backslash there is part of a real folder name, while in the
    // entry it is taken as a separator. The entry alt\a.mp3 in /m/ gives /m/alt/a.mp3.
    for (qsizetype i = AKlasor.size(); i < Yol.size(); ++i) {
        if (Yol[i] == u'\\')
            Yol[i] = u'/';
    }
    // Skips the expansion when it would change nothing, for which both the folder and the entry
    // must be clean. The entry ../a.mp3 in /m/ takes the long way and gives /a.mp3.
    if (AKlasorTemiz && GoreliTemiz(QStringView(Yol).sliced(AKlasor.size())))
        return Yol;
    return TamYol(Yol);
}

std::int32_t TCalmaListesi::M3uVeriOku(QByteArrayView AVeri, const QString& AKlasor)
{
    return SatirlariOku(M3uMetniCoz(AVeri), AKlasor);
}

std::int32_t TCalmaListesi::SatirlariOku(QStringView AMetin, const QString& AKlasor)
{
    const bool Temiz = KlasorTemiz(AKlasor);
    QString Baslik;
    std::int32_t Sayac = 0;
    qsizetype Bas = 0;
    const qsizetype Uzunluk = AMetin.size();
    while (Bas < Uzunluk) {
        qsizetype Son = Bas;
        while (Son < Uzunluk && AMetin[Son] != u'\r' && AMetin[Son] != u'\n')
            ++Son;
        const QStringView Satir = Kirp(AMetin.sliced(Bas, Son - Bas));
        if (Son + 1 < Uzunluk && AMetin[Son] == u'\r' && AMetin[Son + 1] == u'\n')
            Bas = Son + 2;
        else
            Bas = Son + 1;

        if (Satir.isEmpty())
            continue;
        const bool Bilgi =
            Satir.size() >= 8 && AsciiEsit(Satir.first(8), QLatin1StringView("#extinf:"));
        if (Satir.size() > KSatirSiniri) {
            // Names no path: skipped, and the title waiting for an entry goes with it.
            if (Bilgi || Satir.front() != u'#')
                Baslik.clear();
            continue;
        }
        if (Bilgi) {
            // The title is what follows the first comma, later commas included: #EXTINF:215,Ad,
            // Soyad gives Ad, Soyad. The number before it is not used. Without a comma, a title
            // from an earlier line stays.
            const qsizetype Virgul = Satir.indexOf(u',');
            if (Virgul >= 0)
                Baslik = Kirp(Satir.sliced(Virgul + 1)).toString();
            continue;
        }
        if (Satir.front() == u'#')
            continue;
        QString Yol = GirdiCozumle(Satir, AKlasor, Temiz);
        // Measured after the folder is joined, so a short relative entry can still be too long.
        // Entries are not checked for existence or type.
        if (Utf8Uzunlugu(Yol) <= YolSiniri) {
            Ekle(Yol, Baslik);
            ++Sayac;
        }
        // A title belongs to one path, even one that was refused; kept, it would name the next
        // entry that has no #EXTINF line.
        Baslik.clear();
    }
    return Sayac;
}

std::int32_t TCalmaListesi::M3uOku(const QString& ADosya, bool AEkle)
{
    // A replacing read empties the list before the file is looked at, so it stays empty after an
    // error. An appending read adds items only once the whole file is decoded, so an unreadable
    // file leaves the list as it was.
    if (!AEkle)
        Temizle();
    if (ADosya.isEmpty())
        DosyaHatasi(ADosya, "açılamadı", QStringLiteral("dosya adı boş"));
    struct stat Bilgi {};
    const QByteArray Yerel = QFile::encodeName(ADosya);
    // Refused before the open, because opening a named pipe for reading would wait for a writer.
    // When stat fails, the open gives the reason instead.
    if (::stat(Yerel.constData(), &Bilgi) == 0 && !S_ISREG(Bilgi.st_mode))
        DosyaHatasi(ADosya, "açılamadı",
                    S_ISDIR(Bilgi.st_mode) ? QStringLiteral("bir klasör, liste dosyası değil")
                                           : QStringLiteral("normal bir dosya değil"));
    QFile Dosya(ADosya);
    if (!Dosya.open(QIODevice::ReadOnly))
        DosyaHatasi(ADosya, "açılamadı", Dosya.errorString());
    const QByteArray Veri = Dosya.readAll();
    if (Dosya.error() != QFileDevice::NoError)
        DosyaHatasi(ADosya, "okunamadı", Dosya.errorString());
    Dosya.close();
    QString Metin;
    try {
        Metin = M3uMetniCoz(Veri);
    } catch (const std::runtime_error& Hata) {
        DosyaHatasi(ADosya, "okunamadı", QString::fromUtf8(Hata.what()));
    }
    return SatirlariOku(Metin, M3uKlasoru(ADosya));
}

// Whether writing AKalan, the rest of AYol after the list folder, reads back as AYol: not a
// comment, not trimmed, not taken for another kind of entry, not changed by the expansion.
static bool GoreliGeriOkunur(QStringView AKalan, const QString& AYol, const QString& AKlasor,
                             bool AKlasorTemiz)
{
    if (AKalan.isEmpty() || AKalan.front() == u'#' || Bosluk(AKalan.front()))
        return false;
    if (!AKlasorTemiz)
        return TCalmaListesi::GirdiCozumle(AKalan.toString(), AKlasor) == AYol;
    // For a clean folder these tests stand in for the branches of GirdiCozumle: a backslash would
    // become a slash, and "://" or a colon in second place would make it keep the entry without
    // the folder. So /m/a:b.mp3 with the folder /m/ is written in full.
    return !AKalan.contains(u'\\') && !AKalan.contains(QLatin1StringView("://")) &&
           !(AKalan.size() >= 2 && AKalan[1] == u':') && GoreliTemiz(AKalan);
}

QByteArray TCalmaListesi::M3uVerisi(const QString& AKlasor) const
{
    const bool Temiz = KlasorTemiz(AKlasor);
    // Encoded straight into the output, which grows whenever an item's worst case would
    // not fit; it starts at the size of mostly-ASCII text.
    QStringEncoder Kodlayici(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    qsizetype Tahmin = 16;
    for (const TListeOgesi& Oge : FOgeler)
        Tahmin += 16 + Oge.Yol.size() +
                  (Oge.Baslik.isNull() && Oge.Etiket
                       ? Oge.Etiket->Sanatci.size() + Oge.Etiket->Baslik.size() + 3
                       : Oge.Baslik.size());
    QByteArray Veri(Tahmin, Qt::Uninitialized);
    qsizetype Dolu = 0;
    const auto Yer = [&](qsizetype AGereken) {
        if (Veri.size() - Dolu < AGereken)
            Veri.resize(std::max(Veri.size() * 2, Dolu + AGereken));
    };
    const auto Yaz = [&](QStringView AMetin) {
        char* Bas = Veri.data() + Dolu;
        Dolu += Kodlayici.appendToBuffer(Bas, AMetin) - Bas;
    };
    const auto Bayt = [&](QByteArrayView AMetin) {
        std::memcpy(Veri.data() + Dolu, AMetin.data(), static_cast<std::size_t>(AMetin.size()));
        Dolu += AMetin.size();
    };

    Bayt("#EXTM3U\r\n");
    for (const TListeOgesi& Oge : FOgeler) {
        const QString Baslik = TekSatir(OgeBasligi(Oge));
        const QString& Yol = Oge.Yol;
        QByteArray Uri;
        QStringView Yazilan = Yol;
        if (Yol.startsWith(u'/') && SatirTasiyamaz(Yol)) {
            Uri = DosyaUrisi(Yol);
        } else if (!AKlasor.isEmpty() && Yol.size() > AKlasor.size() && Yol.startsWith(AKlasor)) {
            const QStringView Kalan = QStringView(Yol).sliced(AKlasor.size());
            if (GoreliGeriOkunur(Kalan, Yol, AKlasor, Temiz))
                Yazilan = Kalan;
        }
        const QByteArray Sure = QByteArray::number(Oge.SureSn < 0 ? -1 : Oge.SureSn);
        Yer(15 + Sure.size() + Kodlayici.requiredSpace(Baslik.size()) +
            (Uri.isNull() ? Kodlayici.requiredSpace(Yazilan.size()) : Uri.size()));
        Bayt("#EXTINF:");
        Bayt(Sure);
        Bayt(",");
        Yaz(Baslik);
        Bayt("\r\n");
        if (Uri.isNull())
            Yaz(Yazilan);
        else
            Bayt(Uri);
        Bayt("\r\n");
    }
    Veri.truncate(Dolu);
    return Veri;
}

void TCalmaListesi::M3uYaz(const QString& ADosya) const
{
    if (ADosya.isEmpty())
        DosyaHatasi(ADosya, "yazılamadı", QStringLiteral("dosya adı boş"));
    QString Neden;
    const QString Hedef = YazmaHedefi(ADosya, Neden);
    if (Hedef.isEmpty())
        DosyaHatasi(ADosya, "yazılamadı", Neden);
    // The reason names the file that failed when a link led elsewhere.
    const auto HedefNedeni = [&](const QString& AMetin) {
        return Hedef == ADosya ? AMetin : QStringLiteral("\"%1\": %2").arg(Hedef, AMetin);
    };
    // Relative to the folder of ADosya, not of Hedef: M3uOku resolves entries against the name it
    // is given, even when that is a link.
    const QByteArray Veri = M3uVerisi(M3uKlasoru(ADosya));
    // Unbuffered, so that every short write is seen here: a buffered QSaveFile can flush
    // part of the data on a full disk and still commit.
    QSaveFile Dosya(Hedef);
    // Cleared before the operation, so that SistemNedeni is not handed a number left over from an
    // earlier call.
    errno = 0;
    if (!Dosya.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        DosyaHatasi(ADosya, "yazılamadı", HedefNedeni(SistemNedeni(Dosya, errno)));
    qint64 Yazilan = 0;
    while (Yazilan < Veri.size()) {
        errno = 0;
        const qint64 N = Dosya.write(Veri.constData() + Yazilan, Veri.size() - Yazilan);
        if (N <= 0) {
            // Worded before cancelWriting, which could change the error state.
            Neden = SistemNedeni(Dosya, errno);
            Dosya.cancelWriting();
            DosyaHatasi(ADosya, "yazılamadı", HedefNedeni(Neden));
        }
        Yazilan += N;
    }
    errno = 0;
    if (!Dosya.commit())
        DosyaHatasi(ADosya, "yazılamadı", HedefNedeni(SistemNedeni(Dosya, errno)));
}

// AUretec is not owned and must live as long as it is set; null goes back to FKendiUreteci. An
// order that is already built stays.
void TCalmaListesi::UreteciAyarla(std::mt19937* AUretec) noexcept
{
    FUretec = AUretec;
}

// Fisher-Yates shuffle: i runs from the last place down and swaps with a random place from 0 to i,
// itself included, so no place is favoured. AIlk then goes to the front, so that playback starting
// there still passes through the other items; -1 leaves the front to chance. With the order 2 0 1
// and AIlk 0, the swap gives 0 2 1.
void TCalmaListesi::KarisikKur(std::int32_t AIlk)
{
    std::mt19937& Uretec = FUretec ? *FUretec : FKendiUreteci;
    FKarisikSira.resize(FOgeler.size());
    std::iota(FKarisikSira.begin(), FKarisikSira.end(), 0);
    for (std::int32_t i = Sayi() - 1; i >= 1; --i) {
        std::uniform_int_distribution<std::int32_t> Dagilim(0, i);
        std::swap(FKarisikSira[static_cast<std::size_t>(i)],
                  FKarisikSira[static_cast<std::size_t>(Dagilim(Uretec))]);
    }
    // Swapping the given item to the front keeps the rest of the order uniformly random.
    if (AIlk >= 0 && AIlk < Sayi())
        std::swap(FKarisikSira.front(), FKarisikSira[static_cast<std::size_t>(KarisikKonum(AIlk))]);
}

void TCalmaListesi::KarisikGerekirseKur(std::int32_t AIlk)
{
    // Comparing sizes is enough because the methods that add, remove or move items clear the
    // order. For an empty list both sizes are 0 and nothing is built.
    if (FKarisikSira.size() != FOgeler.size())
        KarisikKur(AIlk);
}

std::int32_t TCalmaListesi::KarisikKonum(std::int32_t AIndeks) const noexcept
{
    // An index that is not in the order gives -1; Siradaki then goes on with the front of the
    // order, and Onceki acts as if at its start.
    const auto It = std::find(FKarisikSira.begin(), FKarisikSira.end(), AIndeks);
    return It == FKarisikSira.end() ? -1 : static_cast<std::int32_t>(It - FKarisikSira.begin());
}

void TCalmaListesi::KarisikTazele(std::int32_t AIlk)
{
    KarisikKur(AIlk);
}

std::int32_t TCalmaListesi::Siradaki(std::int32_t AIndeks, bool AKarisik, TTekrarKipi ATekrar)
{
    const std::int32_t N = Sayi();
    if (N == 0)
        return -1;
    // A negative index means no current item: play starts at item 0, or at the front of the
    // shuffled order.
    if (AIndeks < 0) {
        if (!AKarisik)
            return 0;
        KarisikGerekirseKur(-1);
        return FKarisikSira.front();
    }
    if (ATekrar == tkTek)
        return AIndeks;
    if (!AKarisik) {
        if (AIndeks < N - 1)
            return AIndeks + 1;
        return ATekrar == tkHepsi ? 0 : -1;
    }
    // If an order has to be built, AIndeks goes to its front, so the steps that follow still reach
    // all the other items.
    KarisikGerekirseKur(AIndeks);
    const std::int32_t P = KarisikKonum(AIndeks);
    if (P < N - 1)
        return FKarisikSira[static_cast<std::size_t>(P + 1)];
    // The round is over: a new order is drawn for the next one instead of running through the old
    // one again.
    if (ATekrar == tkHepsi) {
        KarisikKur(-1);
        return FKarisikSira.front();
    }
    return -1;
}

// tkTek is not treated apart here: going back moves to the item before, and at the first item only
// tkHepsi wraps round. With no current item the answer is 0, shuffled or not.
std::int32_t TCalmaListesi::Onceki(std::int32_t AIndeks, bool AKarisik, TTekrarKipi ATekrar)
{
    const std::int32_t N = Sayi();
    if (N == 0)
        return -1;
    if (AIndeks < 0)
        return 0;
    if (!AKarisik) {
        if (AIndeks > 0)
            return AIndeks - 1;
        return ATekrar == tkHepsi ? N - 1 : -1;
    }
    KarisikGerekirseKur(AIndeks);
    const std::int32_t P = KarisikKonum(AIndeks);
    if (P > 0)
        return FKarisikSira[static_cast<std::size_t>(P - 1)];
    // Wraps to the end of the same order, without drawing a new one as Siradaki does.
    return ATekrar == tkHepsi ? FKarisikSira.back() : -1;
}
