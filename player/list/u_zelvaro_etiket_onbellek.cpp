/*
 * Keeps tag results in a hash by path and turns them into lines of text and back. DosyaKimligi
 * gives the size and modification time that Bul compares, so a changed file misses and Koy then
 * replaces its entry. Yukle passes the file's bytes to VeriOku, and Kaydet writes those that Veri
 * builds, one line of six tab-separated fields for an entry. FKilit is not recursive, so Yukle and
 * Kaydet call these locking methods before they take it themselves.
 */
#include "u_zelvaro_etiket_onbellek.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <vector>

#include <sys/stat.h>

namespace {

// Line 1 of the file; a file that begins otherwise is not read at all.
constexpr QByteArrayView KImza("ZELVARO ETIKET ONBELLEGI 1\n");
// A larger file is not a cache of ours.
constexpr qint64 KEnBuyukDosya = 256 * 1024 * 1024;

// A field on one line: "\" , tab, CR and LF are written as \\, \t, \r and \n.
void Kacir(QByteArray& AHedef, const QString& AMetin)
{
    // Working on UTF-8 bytes is enough, because the bytes of a multi-byte character are 0x80 or
    // above and none can be mistaken for a tab or a backslash. After escaping, a raw tab in the
    // file is a field separator and a raw LF a line end.
    const QByteArray Utf8 = AMetin.toUtf8();
    for (const char c : Utf8) {
        switch (c) {
        case '\\':
            AHedef += "\\\\";
            break;
        case '\t':
            AHedef += "\\t";
            break;
        case '\n':
            AHedef += "\\n";
            break;
        case '\r':
            AHedef += "\\r";
            break;
        default:
            AHedef += c;
        }
    }
}

// Reverses Kacir in one pass from the left, so an escaped backslash followed by the letter t gives
// a backslash and t, not a tab. An unknown escape or a lone backslash at the end returns false and
// leaves ASonuc untouched.
bool KacisCoz(QByteArrayView AAlan, QString& ASonuc)
{
    QByteArray Cozulmus;
    Cozulmus.reserve(AAlan.size());
    for (qsizetype i = 0; i < AAlan.size(); ++i) {
        const char c = AAlan[i];
        if (c != '\\') {
            Cozulmus += c;
            continue;
        }
        if (++i >= AAlan.size())
            return false;
        switch (AAlan[i]) {
        case '\\':
            Cozulmus += '\\';
            break;
        case 't':
            Cozulmus += '\t';
            break;
        case 'n':
            Cozulmus += '\n';
            break;
        case 'r':
            Cozulmus += '\r';
            break;
        default:
            return false;
        }
    }
    ASonuc = QString::fromUtf8(Cozulmus);
    return true;
}

bool TamSayiOku(QByteArrayView AAlan, std::int64_t& ASonuc)
{
    // 20 characters hold the longest 64-bit value, -9223372036854775808; longer fields are refused
    // before conversion.
    if (AAlan.isEmpty() || AAlan.size() > 20)
        return false;
    bool Tamam = false;
    ASonuc = AAlan.toLongLong(&Tamam);
    return Tamam;
}

} // namespace

std::optional<TDosyaKimligi> DosyaKimligi(const QString& AYol)
{
    struct stat Bilgi {};
    // stat follows links, so a link is known by the size and time of its target.
    if (AYol.isEmpty() || ::stat(QFile::encodeName(AYol).constData(), &Bilgi) != 0 ||
        !S_ISREG(Bilgi.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds are joined in one number: 2 s and 5 ns become 2000000005. Two writes
    // within the same second can thus still be told apart.
    return TDosyaKimligi{static_cast<std::int64_t>(Bilgi.st_size),
                         static_cast<std::int64_t>(Bilgi.st_mtim.tv_sec) * 1000000000 +
                             static_cast<std::int64_t>(Bilgi.st_mtim.tv_nsec)};
}

qsizetype TEtiketOnbellegi::Yukle(const QString& ADosya)
{
    QFile Dosya(ADosya);
    if (!Dosya.open(QIODevice::ReadOnly) || Dosya.size() > KEnBuyukDosya)
        return 0;
    const QByteArray Veri = Dosya.readAll();
    if (Dosya.error() != QFileDevice::NoError)
        return 0;
    const qsizetype N = VeriOku(Veri);
    // VeriOku marks the cache as changed, but entries that come straight from the file need no
    // writing, so the mark is taken back. The lock is taken only now because VeriOku takes it too.
    std::lock_guard Kilit(FKilit);
    FDegisti = false;
    return N;
}

qsizetype TEtiketOnbellegi::VeriOku(QByteArrayView AVeri)
{
    if (!AVeri.startsWith(KImza))
        return 0;
    qsizetype Alinan = 0;
    qsizetype Bas = KImza.size();
    std::lock_guard Kilit(FKilit);
    while (Bas < AVeri.size()) {
        qsizetype Son = AVeri.indexOf('\n', Bas);
        // A last line without its line end was cut off: it is not taken.
        if (Son < 0)
            break;
        const QByteArrayView Satir = AVeri.sliced(Bas, Son - Bas);
        Bas = Son + 1;
        // path, size, modification time, duration, artist, title
        std::array<QByteArrayView, 6> Alanlar;
        qsizetype AlanBas = 0;
        std::size_t N = 0;
        bool Bozuk = false;
        for (;;) {
            const qsizetype Sekme = Satir.indexOf('\t', AlanBas);
            const qsizetype AlanSon = Sekme < 0 ? Satir.size() : Sekme;
            // A seventh field marks the line as damaged before Alanlar is overrun; five fields
            // fail the count after the loop. An empty field counts, so an entry without artist and
            // title still has six.
            if (N == Alanlar.size()) {
                Bozuk = true;
                break;
            }
            Alanlar[N++] = Satir.sliced(AlanBas, AlanSon - AlanBas);
            if (Sekme < 0)
                break;
            AlanBas = Sekme + 1;
        }
        if (Bozuk || N != Alanlar.size())
            continue;
        QString Yol;
        TKayit Kayit;
        if (!KacisCoz(Alanlar[0], Yol) || Yol.isEmpty() ||
            !TamSayiOku(Alanlar[1], Kayit.Kimlik.Boyut) || Kayit.Kimlik.Boyut < 0 ||
            !TamSayiOku(Alanlar[2], Kayit.Kimlik.DegisimNs) ||
            !TamSayiOku(Alanlar[3], Kayit.Bilgi.SureMs) || Kayit.Bilgi.SureMs < -1 ||
            !KacisCoz(Alanlar[4], Kayit.Bilgi.Sanatci) || !KacisCoz(Alanlar[5], Kayit.Bilgi.Baslik))
            continue;
        // A path met twice keeps its later line, while Alinan counts both. Kullanildi stays false
        // until Bul or Koy touches the entry.
        FKayitlar.insert(Yol, Kayit);
        ++Alinan;
    }
    FDegisti = true;
    return Alinan;
}

QByteArray TEtiketOnbellegi::Veri() const
{
    std::lock_guard Kilit(FKilit);
    // Iterators are sorted instead of copies of the entries; they stay valid because FKilit is
    // held until the text is built.
    std::vector<QHash<QString, TKayit>::const_iterator> Sira;
    Sira.reserve(static_cast<std::size_t>(FKayitlar.size()));
    for (auto It = FKayitlar.cbegin(); It != FKayitlar.cend(); ++It)
        Sira.push_back(It);
    // Used entries first, then by path, so that the file is the same for the same entries.
    std::sort(Sira.begin(), Sira.end(), [](const auto& A, const auto& B) {
        if (A.value().Kullanildi != B.value().Kullanildi)
            return A.value().Kullanildi;
        return A.key() < B.key();
    });
    // Cut after the sort, so entries not used in this run are the first to go: of 200001 entries,
    // the last in that order is left out.
    if (Sira.size() > static_cast<std::size_t>(KEnCokKayit))
        Sira.resize(static_cast<std::size_t>(KEnCokKayit));
    QByteArray Veri(KImza.data(), KImza.size());
    for (const auto& It : Sira) {
        const TKayit& K = It.value();
        Kacir(Veri, It.key());
        Veri += '\t';
        Veri += QByteArray::number(K.Kimlik.Boyut);
        Veri += '\t';
        Veri += QByteArray::number(K.Kimlik.DegisimNs);
        Veri += '\t';
        Veri += QByteArray::number(K.Bilgi.SureMs);
        Veri += '\t';
        Kacir(Veri, K.Bilgi.Sanatci);
        Veri += '\t';
        Kacir(Veri, K.Bilgi.Baslik);
        Veri += '\n';
    }
    return Veri;
}

bool TEtiketOnbellegi::Kaydet(const QString& ADosya)
{
    const QByteArray Icerik = Veri();
    // Unbuffered, so that a short write (a full disk) is seen here and nothing is committed.
    QSaveFile Dosya(ADosya);
    if (!Dosya.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qint64 Yazilan = 0;
    while (Yazilan < Icerik.size()) {
        const qint64 N = Dosya.write(Icerik.constData() + Yazilan, Icerik.size() - Yazilan);
        if (N <= 0) {
            Dosya.cancelWriting();
            return false;
        }
        Yazilan += N;
    }
    if (!Dosya.commit())
        return false;
    std::lock_guard Kilit(FKilit);
    FDegisti = false;
    return true;
}

std::optional<TEtiketBilgisi> TEtiketOnbellegi::Bul(const QString& AYol,
                                                    const TDosyaKimligi& AKimlik)
{
    std::lock_guard Kilit(FKilit);
    const auto It = FKayitlar.find(AYol);
    // An entry whose size or time differs stays in the hash; Koy overwrites it once the file has
    // been read again.
    if (It == FKayitlar.end() || !(It->Kimlik == AKimlik))
        return std::nullopt;
    // Only the order of a later write depends on it: no reason to write the file again.
    It->Kullanildi = true;
    return It->Bilgi;
}

void TEtiketOnbellegi::Koy(const QString& AYol, const TDosyaKimligi& AKimlik,
                           const TEtiketBilgisi& ABilgi)
{
    std::lock_guard Kilit(FKilit);
    FKayitlar.insert(AYol, TKayit{AKimlik, ABilgi, true});
    FDegisti = true;
}

bool TEtiketOnbellegi::Degisti() const
{
    std::lock_guard Kilit(FKilit);
    return FDegisti;
}

qsizetype TEtiketOnbellegi::Sayi() const
{
    std::lock_guard Kilit(FKilit);
    return FKayitlar.size();
}
