/*
 * Reads and edits INI text in place, changing the bytes of one line and leaving the rest of the
 * file as it was. Free functions do the work on a byte array: Satirlar cuts it into lines with
 * offsets, BolumBul and AnahtarBul pick a line, and the Ini functions return a value or a changed
 * copy. TIniDosyasi puts a file around them: its typed reads and writes go through text, and
 * writes end in Kaydet. Between DegisiklikBaslat and DegisiklikleriYaz the content lives in
 * FBekleyen, so reads see the pending changes and the disk is written at most once.
 */
#include "u_zelvaro_ini.h"
#include "yazma_hedefi.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSatirSonu[] = "\r\n";

// Diger holds lines that fit no other kind, such as text without "=" or a line with nothing before
// it. No search matches them, and edits carry them along unchanged.
enum class TSatirTuru { Bos, Yorum, Bolum, Anahtar, Diger };

// One line of the file as byte offsets: [Bas, Son) is its text without the line end,
// Sonraki is where the next line starts.
struct TSatir {
    qsizetype Bas = 0;
    qsizetype Son = 0;
    qsizetype Sonraki = 0;
    TSatirTuru Tur = TSatirTuru::Diger;
    QString Ad;             // section name or key name, trimmed
    qsizetype DegerBas = 0; // key lines: trimmed value
    qsizetype DegerSon = 0;
    qsizetype AdBas = 0; // key lines: trimmed key text
    qsizetype AdSon = 0;
};

bool Bosluk(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Moves both ends inwards. A range of blanks only ends up empty with ABas equal to ASon, which
// callers test for.
void Kirp(const QByteArray& A, qsizetype& ABas, qsizetype& ASon)
{
    while (ABas < ASon && Bosluk(A[ABas]))
        ++ABas;
    while (ASon > ABas && Bosluk(A[ASon - 1]))
        --ASon;
}

QString Utf8(const QByteArray& A, qsizetype ABas, qsizetype ASon)
{
    return QString::fromUtf8(A.constData() + ABas, ASon - ABas);
}

// The offsets count from the start of A, so they hold only until A is changed. For "[A]\r\nx = 5"
// the second line has Bas 5, AdBas 5, AdSon 6, DegerBas 9, and Son and Sonraki both 10. Son equal
// to Sonraki marks a last line without a line end.
std::vector<TSatir> Satirlar(const QByteArray& A)
{
    std::vector<TSatir> sonuc;
    qsizetype i = 0;
    // With the byte order mark left in, a header on the first line would not start with "[" and
    // its section would not be found.
    if (A.startsWith("\xEF\xBB\xBF"))
        i = 3;
    const qsizetype n = A.size();
    while (i < n) {
        TSatir s;
        s.Bas = i;
        const qsizetype lf = A.indexOf('\n', i);
        s.Son = lf < 0 ? n : lf;
        s.Sonraki = lf < 0 ? n : lf + 1;
        if (s.Son > s.Bas && A[s.Son - 1] == '\r')
            --s.Son;

        qsizetype b = s.Bas, e = s.Son;
        Kirp(A, b, e);
        if (b == e) {
            s.Tur = TSatirTuru::Bos;
        } else if (A[b] == ';' || A[b] == '#') {
            s.Tur = TSatirTuru::Yorum;
        } else if (A[b] == '[') {
            qsizetype ab = b + 1;
            qsizetype ae = A.indexOf(']', ab);
            // The search for "]" runs over the whole array and can hit a later line. Without one
            // on this line, the rest of the line is the name.
            if (ae < 0 || ae > e)
                ae = e;
            Kirp(A, ab, ae);
            s.Tur = TSatirTuru::Bolum;
            s.Ad = Utf8(A, ab, ae);
        } else {
            // Only the first "=" splits the line, so "a=b=c" has the value "b=c". A hit at or past
            // e belongs to a later line.
            const qsizetype esit = A.indexOf('=', b);
            if (esit >= 0 && esit < e) {
                qsizetype ab = b, ae = esit;
                Kirp(A, ab, ae);
                qsizetype db = esit + 1, de = e;
                Kirp(A, db, de);
                if (ab < ae) {
                    s.Tur = TSatirTuru::Anahtar;
                    s.Ad = Utf8(A, ab, ae);
                    s.AdBas = ab;
                    s.AdSon = ae;
                    s.DegerBas = db;
                    s.DegerSon = de;
                }
            }
        }
        sonuc.push_back(std::move(s));
        i = sonuc.back().Sonraki;
    }
    return sonuc;
}

bool AyniAd(const QString& A, QStringView B)
{
    return QStringView(A).compare(B, Qt::CaseInsensitive) == 0;
}

// Where ABolum lies in ASatirlar: the header's index and the index one past its last line.
struct TBolumYeri {
    qsizetype Baslik = -1;
    qsizetype Bitis = -1;
};

// The first header with the name wins, and a later section of the same name is not searched.
// Without a match both indexes stay -1.
TBolumYeri BolumBul(const std::vector<TSatir>& ASatirlar, QStringView ABolum)
{
    TBolumYeri yer;
    const auto n = static_cast<qsizetype>(ASatirlar.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (ASatirlar[i].Tur == TSatirTuru::Bolum && AyniAd(ASatirlar[i].Ad, ABolum)) {
            yer.Baslik = i;
            yer.Bitis = n;
            for (qsizetype j = i + 1; j < n; ++j) {
                if (ASatirlar[j].Tur == TSatirTuru::Bolum) {
                    yer.Bitis = j;
                    break;
                }
            }
            break;
        }
    }
    return yer;
}

qsizetype AnahtarBul(const std::vector<TSatir>& ASatirlar, const TBolumYeri& AYer,
                     QStringView AAnahtar)
{
    if (AYer.Baslik < 0)
        return -1;
    for (qsizetype i = AYer.Baslik + 1; i < AYer.Bitis; ++i) {
        if (ASatirlar[i].Tur == TSatirTuru::Anahtar && AyniAd(ASatirlar[i].Ad, AAnahtar))
            return i;
    }
    return -1;
}

bool SatirKirar(QStringView A)
{
    return A.contains(u'\n') || A.contains(u'\r') || A.contains(QChar(0));
}

// Refuses names and values that would read back differently: "]" would end the header early, "="
// would move the split, and a leading ";", "#" or "[" would turn the key line into another kind of
// line.
void AdlariDenetle(QStringView ABolum, QStringView AAnahtar, QStringView ADeger)
{
    const QString bolum = ABolum.trimmed().toString();
    const QString anahtar = AAnahtar.trimmed().toString();
    if (bolum.isEmpty() || SatirKirar(ABolum) || ABolum.contains(u']'))
        throw TIniHatasi("gecersiz INI bolum adi: " + ABolum.toString().toStdString());
    if (anahtar.isEmpty() || SatirKirar(AAnahtar) || AAnahtar.contains(u'=') ||
        anahtar.startsWith(u';') || anahtar.startsWith(u'#') || anahtar.startsWith(u'['))
        throw TIniHatasi("gecersiz INI anahtar adi: " + AAnahtar.toString().toStdString());
    if (SatirKirar(ADeger))
        throw TIniHatasi("INI degeri satir sonu iceremez: " + AAnahtar.toString().toStdString());
}

} // namespace

std::optional<QString> IniDegerBul(const QByteArray& AIcerik, QStringView ABolum,
                                   QStringView AAnahtar)
{
    const auto satirlar = Satirlar(AIcerik);
    const qsizetype i = AnahtarBul(satirlar, BolumBul(satirlar, ABolum), AAnahtar);
    // A key with nothing after "=" is found and gives an empty text; only an absent key gives
    // nullopt.
    if (i < 0)
        return std::nullopt;
    return Utf8(AIcerik, satirlar[i].DegerBas, satirlar[i].DegerSon);
}

QByteArray IniDegerYerlestir(const QByteArray& AIcerik, QStringView ABolum, QStringView AAnahtar,
                             QStringView ADeger)
{
    AdlariDenetle(ABolum, AAnahtar, ADeger);
    const auto satirlar = Satirlar(AIcerik);
    const TBolumYeri yer = BolumBul(satirlar, ABolum);
    const QByteArray deger = ADeger.trimmed().toUtf8();

    const qsizetype i = AnahtarBul(satirlar, yer, AAnahtar);
    if (i >= 0) {
        const TSatir& s = satirlar[i];
        // The key keeps the spelling it has in the file, which may differ in case from AAnahtar.
        // Indentation and blanks around "=" go, and the line ends in CR LF whatever it had before.
        QByteArray satir = AIcerik.mid(s.AdBas, s.AdSon - s.AdBas) + '=' + deger + kSatirSonu;
        QByteArray sonuc = AIcerik;
        sonuc.replace(s.Bas, s.Sonraki - s.Bas, satir);
        return sonuc;
    }

    const QByteArray satir = AAnahtar.trimmed().toUtf8() + '=' + deger + kSatirSonu;
    if (yer.Baslik >= 0) {
        // The new line goes after the section's last key, or right after the header when it has
        // none. Adding y to "[A]", "x=1", an empty line and "[B]" puts it below "x=1", so the
        // empty line still separates the sections.
        qsizetype sonAnahtar = yer.Baslik;
        for (qsizetype j = yer.Baslik + 1; j < yer.Bitis; ++j)
            if (satirlar[j].Tur == TSatirTuru::Anahtar)
                sonAnahtar = j;
        const TSatir& s = satirlar[sonAnahtar];
        QByteArray sonuc = AIcerik;
        QByteArray eklenecek = satir;
        // The last line of the file may lack its line end.
        if (s.Sonraki == s.Son)
            eklenecek.prepend(kSatirSonu);
        sonuc.insert(s.Sonraki, eklenecek);
        return sonuc;
    }

    QByteArray sonuc = AIcerik;
    // A header must start on a line of its own. A file holding only the byte order mark counts as
    // empty and gets no blank first line.
    if (!sonuc.isEmpty() && !sonuc.endsWith('\n') && sonuc != "\xEF\xBB\xBF")
        sonuc += kSatirSonu;
    sonuc += '[' + ABolum.trimmed().toUtf8() + ']' + kSatirSonu + satir;
    return sonuc;
}

// Takes out the whole line with its line end. Without the key the content comes back unchanged,
// which AnahtarSil uses to skip the save.
QByteArray IniAnahtarCikar(const QByteArray& AIcerik, QStringView ABolum, QStringView AAnahtar)
{
    const auto satirlar = Satirlar(AIcerik);
    const qsizetype i = AnahtarBul(satirlar, BolumBul(satirlar, ABolum), AAnahtar);
    if (i < 0)
        return AIcerik;
    QByteArray sonuc = AIcerik;
    sonuc.remove(satirlar[i].Bas, satirlar[i].Sonraki - satirlar[i].Bas);
    return sonuc;
}

std::optional<std::int32_t> IniSayiCoz(QStringView AMetin)
{
    QStringView m = AMetin.trimmed();
    bool eksi = false;
    // The sign comes before the base prefix, so "-0x10" is -16.
    if (!m.isEmpty() && (m[0] == u'-' || m[0] == u'+')) {
        eksi = m[0] == u'-';
        m = m.mid(1);
    }
    int taban = 10;
    if (m.startsWith(u"0x", Qt::CaseInsensitive)) {
        taban = 16;
        m = m.mid(2);
    } else if (m.startsWith(u'$')) {
        taban = 16;
        m = m.mid(1);
    }
    // Catches a sign or prefix with no digits after it, such as "-" or "0x".
    if (m.isEmpty())
        return std::nullopt;
    std::uint64_t deger = 0;
    for (const QChar c : m) {
        const char16_t u = c.unicode();
        int rakam;
        if (u >= u'0' && u <= u'9')
            rakam = u - u'0';
        else if (taban == 16 && u >= u'a' && u <= u'f')
            rakam = u - u'a' + 10;
        else if (taban == 16 && u >= u'A' && u <= u'F')
            rakam = u - u'A' + 10;
        else
            return std::nullopt;
        deger = deger * static_cast<unsigned>(taban) + static_cast<unsigned>(rakam);
        // Checked after each digit, so deger is at most 32 bits wide before the next step and the
        // 64-bit product cannot overflow, however long the text is.
        if (deger > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (taban == 16) {
        // Hexadecimal covers all 32 bits: $FFFFFFFF is -1.
        auto d = static_cast<std::uint32_t>(deger);
        // Unsigned negation wraps at 32 bits: "-$1" becomes $FFFFFFFF, which is -1.
        if (eksi)
            d = 0u - d;
        return static_cast<std::int32_t>(d);
    }
    if (eksi) {
        // The negative side reaches one further, to -2147483648. Its magnitude does not fit in 32
        // signed bits, so the negation is done in 64.
        if (deger > 0x80000000ull)
            return std::nullopt;
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(deger));
    }
    if (deger > 0x7FFFFFFFull)
        return std::nullopt;
    return static_cast<std::int32_t>(deger);
}

TIniDosyasi::TIniDosyasi(QString AYol) : FYol(std::move(AYol)) {}

bool TIniDosyasi::Var() const
{
    return QFileInfo(FYol).isFile();
}

// For reading only: a missing or unreadable file looks empty, so the read methods fall back to
// their defaults.
QByteArray TIniDosyasi::Icerik() const
{
    if (FBekleyen)
        return *FBekleyen;
    QFile f(FYol);
    if (!QFileInfo(FYol).isFile() || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The base for an edit. Unlike Icerik it throws when an existing file cannot be read, because
// treating it as empty would make the following save drop all its other settings.
QByteArray TIniDosyasi::YazmakIcinOku() const
{
    if (FBekleyen)
        return *FBekleyen;
    const QFileInfo bilgi(FYol);
    if (!bilgi.exists())
        return {};
    // Does not return: the code after each call relies on the throw.
    const auto Hata = [this](const QString& ANeden) {
        throw TIniHatasi(
            "INI dosyasi okunamadi: " + FYol.toStdString() + " - " + ANeden.toStdString(), ANeden);
    };
    // A FIFO would block the read, a folder has nothing to keep: neither is replaced.
    if (!bilgi.isFile())
        Hata(bilgi.isDir() ? QStringLiteral("bir klasör")
                           : QStringLiteral("normal bir dosya değil"));
    QFile f(FYol);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        Hata(SistemNedeni(f, errno));
    errno = 0;
    QByteArray veri = f.readAll();
    // readAll returns what it got even after a failure, so only the error state tells a cut-off
    // read from a complete one.
    if (f.error() != QFileDevice::NoError)
        Hata(SistemNedeni(f, errno));
    return veri;
}

// During a batch this only replaces the pending content. Otherwise the new content goes to a
// temporary file that takes the old one's place at commit, so a failure before that leaves the old
// file whole.
void TIniDosyasi::Kaydet(const QByteArray& AEski, const QByteArray& AYeni)
{
    if (FBekleyen) {
        *FBekleyen = AYeni;
        return;
    }
    // Equal content still has to be written when the file has vanished since it was read.
    if (AYeni == AEski && Var())
        return;
    const auto Hata = [this](const QString& ANeden) {
        throw TIniHatasi(
            "INI dosyasi yazilamadi: " + FYol.toStdString() + " - " + ANeden.toStdString(), ANeden);
    };
    QString neden;
    const QString hedef = YazmaHedefi(FYol, neden);
    if (hedef.isEmpty())
        Hata(neden);
    // The reason names the file that failed when a link led elsewhere.
    const auto hedefNedeni = [&](const QString& AMetin) {
        return hedef == FYol ? AMetin : QStringLiteral("\"%1\": %2").arg(hedef, AMetin);
    };
    // Unbuffered, so that a short write is seen here with its errno: a buffered QSaveFile
    // ignores a failed flush in commit and would rename a cut-off copy over the old file
    // (disk full, file size limit), and reports such a failure as "Unknown error".
    QSaveFile f(hedef);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Hata(hedefNedeni(SistemNedeni(f, errno)));
    qint64 yazilan = 0;
    while (yazilan < AYeni.size()) {
        errno = 0;
        const qint64 n = f.write(AYeni.constData() + yazilan, AYeni.size() - yazilan);
        if (n <= 0) {
            // The reason is taken before cancelWriting, whose own system calls could change errno.
            neden = SistemNedeni(f, errno);
            f.cancelWriting();
            Hata(hedefNedeni(neden));
        }
        yazilan += n;
    }
    errno = 0;
    if (!f.commit())
        Hata(hedefNedeni(SistemNedeni(f, errno)));
}

bool TIniDosyasi::AnahtarVar(QStringView ABolum, QStringView AAnahtar) const
{
    return IniDegerBul(Icerik(), ABolum, AAnahtar).has_value();
}

QString TIniDosyasi::MetinOku(QStringView ABolum, QStringView AAnahtar,
                              const QString& AVarsayilan) const
{
    return IniDegerBul(Icerik(), ABolum, AAnahtar).value_or(AVarsayilan);
}

std::int32_t TIniDosyasi::SayiOku(QStringView ABolum, QStringView AAnahtar,
                                  std::int32_t AVarsayilan) const
{
    const auto metin = IniDegerBul(Icerik(), ABolum, AAnahtar);
    if (!metin)
        return AVarsayilan;
    // Text that is no number, or one out of range such as "3000000000", gives the default just
    // like a missing key.
    return IniSayiCoz(*metin).value_or(AVarsayilan);
}

bool TIniDosyasi::MantiksalOku(QStringView ABolum, QStringView AAnahtar, bool AVarsayilan) const
{
    // Any number but 0 is true. A word such as "true" is no number and gives the default.
    return SayiOku(ABolum, AAnahtar, AVarsayilan ? 1 : 0) != 0;
}

void TIniDosyasi::MetinYaz(QStringView ABolum, QStringView AAnahtar, const QString& ADeger)
{
    const QByteArray eski = YazmakIcinOku();
    Kaydet(eski, IniDegerYerlestir(eski, ABolum, AAnahtar, ADeger));
}

void TIniDosyasi::SayiYaz(QStringView ABolum, QStringView AAnahtar, std::int32_t ADeger)
{
    MetinYaz(ABolum, AAnahtar, QString::number(ADeger));
}

void TIniDosyasi::MantiksalYaz(QStringView ABolum, QStringView AAnahtar, bool ADeger)
{
    MetinYaz(ABolum, AAnahtar, ADeger ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniDosyasi::AnahtarSil(QStringView ABolum, QStringView AAnahtar)
{
    if (!FBekleyen && !QFileInfo(FYol).exists())
        return;
    const QByteArray eski = YazmakIcinOku();
    const QByteArray yeni = IniAnahtarCikar(eski, ABolum, AAnahtar);
    if (yeni != eski)
        Kaydet(eski, yeni);
}

void TIniDosyasi::DegisiklikBaslat()
{
    // An open batch is dropped with its changes. It has to go first, or YazmakIcinOku would return
    // the old pending content instead of the file's. If that read throws, no batch is open.
    FBekleyen.reset();
    FBekleyenEski = YazmakIcinOku();
    FBekleyen = FBekleyenEski;
}

void TIniDosyasi::DegisiklikleriYaz()
{
    if (!FBekleyen)
        return;
    const QByteArray yeni = *FBekleyen;
    // Ends the batch before saving, since Kaydet would otherwise store into FBekleyen and never
    // reach the disk. When the save throws, the batch is over and its changes are gone.
    FBekleyen.reset();
    if (yeni == FBekleyenEski && (Var() || yeni.isEmpty()))
        return;
    Kaydet(FBekleyenEski, yeni);
}
