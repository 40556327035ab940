/*
 * Holds a table in memory from a file's path to its size, modification time and tag data, and
 * moves it to and from a tab-separated text file. Oku and VeriOku split the bytes into lines and
 * hand them to SatirAl, which checks a line and puts it into FKayitlar; Yaz does the reverse for
 * both Veri and Kaydet. A lookup hits when path, size and time all match, so a changed file
 * misses. FDegisti says that something changed, while Kirli and FSilinen say which rows:
 * DegisimleriAl hands these over and DegisimleriGeriVer takes them back. FKilit guards the table;
 * file reads and stat calls are made without it.
 */
#include "u_zelvaro_etiket_onbellek.h"

#include "yazma_hedefi.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Line 1 of the file; a file that begins otherwise is not read at all. Version 1 (written
// before the loudness tags) has six fields a line, version 2 (before the album, the disc and
// the track number) ten; both are still read; version 3 is written.
constexpr QByteArrayView KImza1("ZELVARO ETIKET ONBELLEGI 1\n");
constexpr QByteArrayView KImza2("ZELVARO ETIKET ONBELLEGI 2\n");
constexpr QByteArrayView KImza("ZELVARO ETIKET ONBELLEGI 3\n");
// Oku and VeriOku skip KImza.size() bytes whichever version they meet, so a signature of another
// length would shift the first line.
static_assert(KImza1.size() == KImza.size() && KImza2.size() == KImza.size());
constexpr std::size_t KEskiAlanSayisi = 6;
constexpr std::size_t KKazancliAlanSayisi = 10;
constexpr std::size_t KAlanSayisi = 13;

// The field count of a file beginning with AVeri (at least a signature long); 0: not ours.
std::size_t ImzaAlanSayisi(QByteArrayView AVeri)
{
    if (AVeri.startsWith(KImza))
        return KAlanSayisi;
    if (AVeri.startsWith(KImza2))
        return KKazancliAlanSayisi;
    return AVeri.startsWith(KImza1) ? KEskiAlanSayisi : 0;
}

// A disc or track number field: empty for none, else 1 .. 9999.
bool NumaraAlanOku(QByteArrayView AAlan, std::int32_t& ASonuc)
{
    // Set before the checks, so a refused field leaves 0 and not an old value.
    ASonuc = 0;
    if (AAlan.isEmpty())
        return true;
    if (AAlan.size() > 4)
        return false;
    bool Tamam = false;
    const int N = AAlan.toInt(&Tamam);
    // "12" gives 12. "0" is refused, since NumaraYaz writes no number as an empty field, and with
    // it SatirAl drops the whole line.
    if (!Tamam || N < 1 || N > 9999)
        return false;
    ASonuc = N;
    return true;
}

void NumaraYaz(QByteArray& AHedef, std::int32_t ANumara)
{
    // 0 becomes an empty field, which NumaraAlanOku turns back into 0.
    if (ANumara > 0)
        AHedef += QByteArray::number(ANumara);
}

// An optional number: empty for none.
void SayiYaz(QByteArray& AHedef, const std::optional<double>& ADeger)
{
    // Nine significant digits: -6.123456789 is written as "-6.12345679", so a value read back can
    // differ slightly from the one put.
    if (ADeger)
        AHedef += QByteArray::number(*ADeger, 'g', 9);
}

// An empty field is a valid "none" and returns true; false means a damaged field, for which
// SatirAl drops the line.
bool SayiAlanOku(QByteArrayView AAlan, std::optional<double>& ASonuc)
{
    if (AAlan.isEmpty()) {
        ASonuc.reset();
        return true;
    }
    if (AAlan.size() > 32)
        return false;
    bool Tamam = false;
    const double D = AAlan.toDouble(&Tamam);
    if (!Tamam || !std::isfinite(D) || D < -1000.0 || D > 1000.0)
        return false;
    ASonuc = D;
    return true;
}
// The file is read and written in pieces of this size.
constexpr qsizetype KParca = 1024 * 1024;

// A field on one line: "\" , tab, CR and LF are written as \\, \t, \r and \n.
void Kacir(QByteArray& AHedef, const QString& AMetin)
{
    const QByteArray Utf8 = AMetin.toUtf8();
    // Going byte by byte is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
    // above, so none can be mistaken for a backslash, tab or line end.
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

// Undoes Kacir. A backslash at the very end or before an unknown letter makes the field invalid,
// and ASonuc is then left as it was.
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
        // Steps onto the letter after the backslash; the loop's own increment then passes it.
        // Without the bound check a field ending in a backslash would be read past its end.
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
    // 20 characters hold the longest 64-bit value, a minus sign and 19 digits; a longer field is
    // refused before it is parsed.
    if (AAlan.isEmpty() || AAlan.size() > 20)
        return false;
    bool Tamam = false;
    ASonuc = AAlan.toLongLong(&Tamam);
    return Tamam;
}

} // namespace

// The identity by which a cached entry is judged current. Links are followed, so it describes the
// file they lead to; a missing path, a directory or a device gives nullopt.
std::optional<TDosyaKimligi> DosyaKimligi(const QString& AYol)
{
    struct stat Bilgi {};
    if (AYol.isEmpty() || ::stat(QFile::encodeName(AYol).constData(), &Bilgi) != 0 ||
        !S_ISREG(Bilgi.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number: 1700000000 s and 5 ns give 1700000000000000005.
    // Two writes within the same second can therefore still be told apart.
    return TDosyaKimligi{static_cast<std::int64_t>(Bilgi.st_size),
                         static_cast<std::int64_t>(Bilgi.st_mtim.tv_sec) * 1000000000 +
                             static_cast<std::int64_t>(Bilgi.st_mtim.tv_nsec)};
}

// Adds the entries of ADosya to the table, replacing those of the same path. Tam becomes false
// when ADur stops the read or a read fails; what was taken up to then stays in the table. The pool
// relies on Tam before it removes its old cache file.
TEtiketOnbellegi::TYukleme TEtiketOnbellegi::Oku(const QString& ADosya,
                                                 const std::atomic<bool>* ADur)
{
    TYukleme Sonuc;
    // Non-blocking: opening a pipe for reading must not wait for a writer. Links are
    // followed; what they lead to is checked on the open file.
    const int Fd =
        ::open(QFile::encodeName(ADosya).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        return Sonuc;
    struct stat Bilgi {};
    if (::fstat(Fd, &Bilgi) != 0 || !S_ISREG(Bilgi.st_mode)) {
        ::close(Fd);
        return Sonuc;
    }
    if (Bilgi.st_size > KEnCokBayt)
        Sonuc.Sorun = QStringLiteral("etiket önbelleği çok büyük (%1 bayt): ilk %2 MB okundu, "
                                     "dosya kapanışta yalnız okunanlarla yeniden yazılacak: %3")
                          .arg(Bilgi.st_size)
                          .arg(KEnCokBayt / (1024 * 1024))
                          .arg(ADosya);
    QByteArray Parca(KParca, Qt::Uninitialized);
    QByteArray Artik; // the start of a line whose end is in the next piece
    qint64 Okunan = 0;
    std::size_t Alan = 0;   // fields a line, from the signature
    bool UzunSatir = false; // inside a line too long to take: skipped up to its end
    // Alinan counts accepted lines, so a path that occurs twice counts twice towards KEnCokKayit.
    while (Okunan < KEnCokBayt && Sonuc.Alinan < KEnCokKayit) {
        // Asked once per piece, so a stop waits for one piece at most and not for the whole file.
        if (ADur && ADur->load()) {
            Sonuc.Tam = false;
            break;
        }
        // The last read is shortened so that no more than KEnCokBayt bytes are taken in total.
        const ssize_t N =
            ::read(Fd, Parca.data(),
                   static_cast<std::size_t>(std::min<qint64>(KParca, KEnCokBayt - Okunan)));
        // A signal interrupted the read before any byte came: it is simply tried again.
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            Sonuc.Tam = false;
            break;
        }
        // A line still waiting in Artik has no line end, so it was cut off and is dropped, as in
        // VeriOku.
        if (N == 0)
            break;
        Okunan += N;
        // Per piece, so that a lookup elsewhere never waits for the whole file.
        std::lock_guard Kilit(FKilit);
        QByteArrayView Kalan(Parca.constData(), N);
        if (Alan == 0) {
            // The signature is read whole before anything else.
            Artik += Kalan;
            // A read may return fewer bytes than the signature has; they gather in Artik until it
            // can be judged.
            if (Artik.size() < KImza.size())
                continue;
            Alan = ImzaAlanSayisi(Artik);
            if (Alan == 0)
                break;
            Artik.remove(0, KImza.size());
            // The bytes after the signature move into Parca because the loop below appends to
            // Artik and clears it, and Kalan must not point into a buffer that changes under it.
            Parca = std::exchange(Artik, QByteArray());
            Kalan = QByteArrayView(Parca);
        }
        while (!Kalan.isEmpty() && Sonuc.Alinan < KEnCokKayit) {
            const qsizetype Son = Kalan.indexOf('\n');
            if (Son < 0) {
                // No line end in the rest of this piece: it is kept for the next one. Once the
                // line outgrows KEnUzunSatir its start is thrown away and UzunSatir stays set
                // until its end is found, so a file without line ends cannot fill the memory.
                if (!UzunSatir && Artik.size() + Kalan.size() <= KEnUzunSatir)
                    Artik += Kalan;
                else {
                    UzunSatir = true;
                    Artik.clear();
                }
                break;
            }
            // Son is the length of the part in this piece: 30 bytes in Artik and a line end at
            // position 12 make a line of 42 bytes.
            if (!UzunSatir && Artik.size() + Son <= KEnUzunSatir) {
                if (Artik.isEmpty()) {
                    // A line that lies whole in the piece is parsed in place, without a copy.
                    // SatirAl's bool adds 1 or 0.
                    Sonuc.Alinan += SatirAl(Kalan.first(Son), Alan);
                } else {
                    Artik += Kalan.first(Son);
                    Sonuc.Alinan += SatirAl(Artik, Alan);
                }
            }
            Artik.clear();
            UzunSatir = false;
            Kalan = Kalan.sliced(Son + 1);
        }
        // After the signature Parca holds just the remaining bytes; the next read may write up to
        // KParca bytes and needs the full size again.
        if (Parca.size() != KParca)
            Parca = QByteArray(KParca, Qt::Uninitialized);
    }
    ::close(Fd);
    std::lock_guard Kilit(FKilit);
    FDegisti = false;
    return Sonuc;
}

// The same format as Oku reads, from bytes already in memory; returns the number of lines
// accepted, 0 when the signature is unknown. It holds FKilit for the whole run.
qsizetype TEtiketOnbellegi::VeriOku(QByteArrayView AVeri)
{
    const std::size_t Alan = AVeri.size() >= KImza.size() ? ImzaAlanSayisi(AVeri) : 0;
    if (Alan == 0)
        return 0;
    qsizetype Alinan = 0;
    qsizetype Bas = KImza.size();
    std::lock_guard Kilit(FKilit);
    while (Bas < AVeri.size() && FKayitlar.size() < KEnCokKayit) {
        qsizetype Son = AVeri.indexOf('\n', Bas);
        // A last line without its line end was cut off: it is not taken.
        if (Son < 0)
            break;
        const QByteArrayView Satir = AVeri.sliced(Bas, Son - Bas);
        Bas = Son + 1;
        if (Satir.size() <= KEnUzunSatir)
            Alinan += SatirAl(Satir, Alan);
    }
    // Set even when no line was accepted, whereas Oku clears it.
    FDegisti = true;
    return Alinan;
}

// Parses one line without its line end and stores it; the caller must hold FKilit. Nothing is
// stored unless every field is valid. A later line with the same path replaces the earlier one and
// still returns true.
bool TEtiketOnbellegi::SatirAl(QByteArrayView Satir, std::size_t AAlanSayisi)
{
    // path, size, modification time, duration, artist, title; from version 2 on: track gain,
    // track peak, album gain, album peak (empty: none); from version 3 on: album, disc, track
    std::array<QByteArrayView, KAlanSayisi> Alanlar;
    qsizetype AlanBas = 0;
    std::size_t N = 0;
    for (;;) {
        const qsizetype Sekme = Satir.indexOf('\t', AlanBas);
        const qsizetype AlanSon = Sekme < 0 ? Satir.size() : Sekme;
        // Checked before the field is stored: a six-field line with a sixth tab is refused here,
        // and a version 3 line can never write beyond Alanlar.
        if (N == AAlanSayisi)
            return false;
        Alanlar[N++] = Satir.sliced(AlanBas, AlanSon - AlanBas);
        if (Sekme < 0)
            break;
        AlanBas = Sekme + 1;
    }
    if (N != AAlanSayisi)
        return false;
    QString Yol;
    TKayit Kayit;
    // The duration may be -1 (unknown) but not less; a size below 0 or an empty path marks a
    // damaged line.
    if (!KacisCoz(Alanlar[0], Yol) || Yol.isEmpty() ||
        !TamSayiOku(Alanlar[1], Kayit.Kimlik.Boyut) || Kayit.Kimlik.Boyut < 0 ||
        !TamSayiOku(Alanlar[2], Kayit.Kimlik.DegisimNs) ||
        !TamSayiOku(Alanlar[3], Kayit.Bilgi.SureMs) || Kayit.Bilgi.SureMs < -1 ||
        !KacisCoz(Alanlar[4], Kayit.Bilgi.Sanatci) || !KacisCoz(Alanlar[5], Kayit.Bilgi.Baslik))
        return false;
    // Versions 2 and 3 both have the gains, hence >= here, while the album and the numbers below
    // need exactly version 3.
    if (AAlanSayisi >= KKazancliAlanSayisi) {
        TSesKazanci& K = Kayit.Bilgi.Kazanc;
        if (!SayiAlanOku(Alanlar[6], K.ParcaDb) || !SayiAlanOku(Alanlar[7], K.ParcaTepe) ||
            !SayiAlanOku(Alanlar[8], K.AlbumDb) || !SayiAlanOku(Alanlar[9], K.AlbumTepe))
            return false;
    }
    if (AAlanSayisi == KAlanSayisi && (!KacisCoz(Alanlar[10], Kayit.Bilgi.Album) ||
                                       !NumaraAlanOku(Alanlar[11], Kayit.Bilgi.DiskNo) ||
                                       !NumaraAlanOku(Alanlar[12], Kayit.Bilgi.ParcaNo)))
        return false;
    // Written by an older version without the limit, or by hand.
    Kayit.Bilgi.Sanatci = EtiketMetniKisalt(std::move(Kayit.Bilgi.Sanatci));
    Kayit.Bilgi.Baslik = EtiketMetniKisalt(std::move(Kayit.Bilgi.Baslik));
    Kayit.Bilgi.Album = EtiketMetniKisalt(std::move(Kayit.Bilgi.Album));
    // Marks an entry that lacks fields of the current version: BulGuncel misses on it, so that the
    // file is read again, while Bul still returns it.
    Kayit.Eski = AAlanSayisi != KAlanSayisi;
    FKayitlar.insert(Yol, Kayit);
    return true;
}

// Hands the file's content to AYaz in pieces and stops with false as soon as AYaz refuses one.
// AYaz runs with FKilit held, so it must not call back into this object.
bool TEtiketOnbellegi::Yaz(const std::function<bool(QByteArrayView)>& AYaz) const
{
    std::lock_guard Kilit(FKilit);
    // Iterators are sorted instead of copied entries; they stay valid because the lock keeps the
    // table unchanged until the end.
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
    // Entries not used come last in the order, so they are the first to fall to this limit and to
    // the byte limit below.
    if (Sira.size() > static_cast<std::size_t>(KEnCokKayit))
        Sira.resize(static_cast<std::size_t>(KEnCokKayit));
    QByteArray Veri(KImza.data(), KImza.size());
    Veri.reserve(KParca + KEnUzunSatir);
    // Starts with the signature's length, since the reader counts those bytes towards KEnCokBayt
    // too.
    qint64 Toplam = Veri.size();
    QByteArray Satir;
    for (const auto& It : Sira) {
        const TKayit& K = It.value();
        Satir.clear();
        Kacir(Satir, It.key());
        Satir += '\t';
        Satir += QByteArray::number(K.Kimlik.Boyut);
        Satir += '\t';
        Satir += QByteArray::number(K.Kimlik.DegisimNs);
        Satir += '\t';
        Satir += QByteArray::number(K.Bilgi.SureMs);
        Satir += '\t';
        Kacir(Satir, K.Bilgi.Sanatci);
        Satir += '\t';
        Kacir(Satir, K.Bilgi.Baslik);
        // The order must stay that of fields 6 to 9 in SatirAl, as the format has no field names.
        for (const std::optional<double>* D :
             {&K.Bilgi.Kazanc.ParcaDb, &K.Bilgi.Kazanc.ParcaTepe, &K.Bilgi.Kazanc.AlbumDb,
              &K.Bilgi.Kazanc.AlbumTepe}) {
            Satir += '\t';
            SayiYaz(Satir, *D);
        }
        Satir += '\t';
        Kacir(Satir, K.Bilgi.Album);
        Satir += '\t';
        NumaraYaz(Satir, K.Bilgi.DiskNo);
        Satir += '\t';
        NumaraYaz(Satir, K.Bilgi.ParcaNo);
        // A line the reader would not take is not written.
        if (Satir.size() > KEnUzunSatir)
            continue;
        Satir += '\n';
        // The reader stops at its limit of bytes: what would lie beyond is not written.
        if (Toplam + Satir.size() > KEnCokBayt)
            break;
        Toplam += Satir.size();
        Veri += Satir;
        // Passing on each full piece keeps the buffer near KParca however large the table is.
        if (Veri.size() >= KParca) {
            if (!AYaz(Veri))
                return false;
            Veri.clear();
        }
    }
    // Empty when the last line just filled a piece. A table without entries still gives a file
    // with the signature alone.
    return Veri.isEmpty() || AYaz(Veri);
}

QByteArray TEtiketOnbellegi::Veri() const
{
    QByteArray Sonuc;
    Yaz([&](QByteArrayView AParca) {
        Sonuc += AParca;
        return true;
    });
    return Sonuc;
}

// Drops unused entries whose file is gone or has another size or time, and returns how many. It
// collects candidates under the lock, checks them without it, then locks again to erase. An entry
// marked used is not checked at all.
qsizetype TEtiketOnbellegi::EskileriAyikla()
{
    std::vector<std::pair<QString, TDosyaKimligi>> Adaylar;
    {
        std::lock_guard Kilit(FKilit);
        for (auto It = FKayitlar.cbegin(); It != FKayitlar.cend(); ++It) {
            if (!It->Kullanildi)
                Adaylar.emplace_back(It.key(), It->Kimlik);
        }
    }
    // The file system is asked without the lock: lookups go on meanwhile.
    std::vector<QString> Giden;
    for (const auto& [Yol, Kimlik] : Adaylar) {
        const std::optional<TDosyaKimligi> Simdi = DosyaKimligi(Yol);
        if (!Simdi || !(*Simdi == Kimlik))
            Giden.push_back(Yol);
    }
    std::lock_guard Kilit(FKilit);
    qsizetype Atilan = 0;
    for (const QString& Yol : Giden) {
        const auto It = FKayitlar.find(Yol);
        // Used since it was looked at: it stays.
        if (It == FKayitlar.end() || It->Kullanildi)
            continue;
        FKayitlar.erase(It);
        // Remembered so that DegisimleriAl can tell its caller to drop the row as well.
        FSilinen.insert(Yol);
        ++Atilan;
    }
    if (Atilan > 0)
        FDegisti = true;
    return Atilan;
}

// Replaces ADosya with the table's content, or leaves the old file in place and gives the reason
// in ANeden, which may be null.
bool TEtiketOnbellegi::Kaydet(const QString& ADosya, QString* ANeden)
{
    QString Neden;
    const auto Hata = [&](const QString& AMetin) {
        if (ANeden)
            *ANeden = AMetin;
        return false;
    };
    const QString Hedef = YazmaHedefi(ADosya, Neden);
    if (Hedef.isEmpty())
        return Hata(Neden);
    // Takes FKilit itself and asks the file system, so it must run before Yaz and not inside it.
    EskileriAyikla();
    // Unbuffered, so that a short write (a full disk) is seen here and nothing is committed.
    QSaveFile Dosya(Hedef);
    // Cleared before each call, so that an errno left by earlier work is not passed on as the
    // reason for this failure.
    errno = 0;
    if (!Dosya.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Hata(SistemNedeni(Dosya, errno));
    const bool Yazildi = Yaz([&](QByteArrayView AParca) {
        qint64 Yazilan = 0;
        // One write may take only part of the piece: the loop goes on from Yazilan.
        while (Yazilan < AParca.size()) {
            errno = 0;
            const qint64 N = Dosya.write(AParca.constData() + Yazilan, AParca.size() - Yazilan);
            // 0 counts as a failure too, otherwise a write that makes no progress would loop
            // forever.
            if (N <= 0) {
                Neden = SistemNedeni(Dosya, errno);
                return false;
            }
            Yazilan += N;
        }
        return true;
    });
    if (!Yazildi) {
        // QSaveFile writes to a temporary file and replaces the target on commit; cancelling
        // discards what was written so far.
        Dosya.cancelWriting();
        return Hata(Neden);
    }
    errno = 0;
    if (!Dosya.commit())
        return Hata(SistemNedeni(Dosya, errno));
    std::lock_guard Kilit(FKilit);
    FDegisti = false;
    return true;
}

std::optional<TEtiketBilgisi> TEtiketOnbellegi::Bul(const QString& AYol,
                                                    const TDosyaKimligi& AKimlik)
{
    std::lock_guard Kilit(FKilit);
    const auto It = FKayitlar.find(AYol);
    if (It == FKayitlar.end() || !(It->Kimlik == AKimlik))
        return std::nullopt;
    // Only the order of a later write depends on it: no reason to write the file again.
    It->Kullanildi = true;
    return It->Bilgi;
}

std::optional<TEtiketBilgisi> TEtiketOnbellegi::BulGuncel(const QString& AYol,
                                                          const TDosyaKimligi& AKimlik)
{
    std::lock_guard Kilit(FKilit);
    const auto It = FKayitlar.find(AYol);
    if (It == FKayitlar.end() || !(It->Kimlik == AKimlik))
        return std::nullopt;
    // Marked before the check of Eski: even an outdated entry counts as met, so EskileriAyikla
    // does not drop it.
    It->Kullanildi = true;
    if (It->Eski)
        return std::nullopt;
    return It->Bilgi;
}

void TEtiketOnbellegi::Koy(const QString& AYol, const TDosyaKimligi& AKimlik,
                           const TEtiketBilgisi& ABilgi)
{
    std::lock_guard Kilit(FKilit);
    // The true is Kullanildi: an entry put in this run is written ahead of the unused ones and is
    // passed over by EskileriAyikla.
    FKayitlar.insert(AYol, TKayit{AKimlik, ABilgi, true});
    // Without this a path dropped and then put again would still be reported as dropped by
    // DegisimleriAl.
    FSilinen.remove(AYol);
    FDegisti = true;
}

void TEtiketOnbellegi::Sil(const QString& AYol)
{
    std::lock_guard Kilit(FKilit);
    // A path that was not held leaves no trace: neither FSilinen nor FDegisti changes.
    if (FKayitlar.remove(AYol) > 0) {
        FSilinen.insert(AYol);
        FDegisti = true;
    }
}

// Takes an entry in without counting it as a change: Kirli is false and FDegisti stays, so
// DegisimleriAl does not hand it out.
void TEtiketOnbellegi::KayitAl(const QString& AYol, const TDosyaKimligi& AKimlik,
                               const TEtiketBilgisi& ABilgi, bool AEski)
{
    std::lock_guard Kilit(FKilit);
    // A full table refuses a new path but still lets the entry of a known path be replaced.
    if (FKayitlar.size() >= KEnCokKayit && !FKayitlar.contains(AYol))
        return;
    TKayit K{AKimlik, ABilgi, false, AEski, false};
    FKayitlar.insert(AYol, K);
}

// Adds the entries of AKaynak whose path is not held yet and returns their number; where both have
// a path, this table's entry stays.
qsizetype TEtiketOnbellegi::Birlestir(const TEtiketOnbellegi& AKaynak)
{
    QHash<QString, TKayit> Kaynak;
    {
        std::lock_guard Kilit(AKaynak.FKilit);
        // Copied so that the source's lock is released before this one's is taken. The two are
        // never held together, so two caches merging each other cannot deadlock.
        Kaynak = AKaynak.FKayitlar;
    }
    std::lock_guard Kilit(FKilit);
    qsizetype Eklenen = 0;
    for (auto It = Kaynak.cbegin(); It != Kaynak.cend(); ++It) {
        if (FKayitlar.contains(It.key()) || FKayitlar.size() >= KEnCokKayit)
            continue;
        TKayit K = It.value();
        // Whatever its state in the source, the entry is new here and must be handed out by the
        // next DegisimleriAl.
        K.Kirli = true;
        FKayitlar.insert(It.key(), K);
        ++Eklenen;
    }
    if (Eklenen > 0)
        FDegisti = true;
    return Eklenen;
}

// Hands the changes over and forgets them: a second call gives none of them again. A caller that
// fails to store them must return them with DegisimleriGeriVer, or they are lost to later writes.
TEtiketOnbellegi::TDegisim TEtiketOnbellegi::DegisimleriAl()
{
    TDegisim Sonuc;
    std::lock_guard Kilit(FKilit);
    for (auto It = FKayitlar.begin(); It != FKayitlar.end(); ++It) {
        if (!It->Kirli)
            continue;
        It->Kirli = false;
        Sonuc.Koyulan.push_back({It.key(), It->Kimlik, It->Bilgi, It->Eski});
    }
    Sonuc.Silinen.assign(FSilinen.cbegin(), FSilinen.cend());
    FSilinen.clear();
    FDegisti = false;
    return Sonuc;
}

// Marks changes that could not be stored as pending again, without undoing anything that happened
// since DegisimleriAl.
void TEtiketOnbellegi::DegisimleriGeriVer(const TDegisim& ADegisim)
{
    std::lock_guard Kilit(FKilit);
    for (const TDegisim::TKoyulan& K : ADegisim.Koyulan) {
        const auto It = FKayitlar.find(K.Yol);
        // An entry gone since, or one with another size or time, is left as it is: the returned
        // row is out of date.
        if (It != FKayitlar.end() && It->Kimlik == K.Kimlik)
            It->Kirli = true;
    }
    for (const QString& Yol : ADegisim.Silinen) {
        // A path put again meanwhile is present once more and must not be reported as dropped.
        if (!FKayitlar.contains(Yol))
            FSilinen.insert(Yol);
    }
    if (!ADegisim.Bos())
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
