/*
 * Keeps what was read from media files (size, change time, tags and gain) as rows of one SQLite
 * table keyed by path. Ac readies the database for writing and may set an unusable file aside to
 * begin anew; AcOku only opens one that exists. Whole records are read through SatirOku, which
 * bounds their values, and rows change through Yaz in a single transaction, EskileriSil's
 * deletions included. The paths Yaz marks as used live in a temporary table of the connection, so
 * marking must come before EskileriSil, with no Kapat between. Connections carry no SQLite mutex:
 * one thread at a time may use an object.
 */
#include "u_zelvaro_kitaplik_vt.h"

#include "u_zelvaro_gunluk.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The closing zero byte belongs to the header, which is why this is an array of 16 and not a
// string compared up to its end.
constexpr std::array<char, 16> KSqliteBasligi = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// The gain columns alone may be NULL, meaning that the file states no value. WITHOUT ROWID stores
// the rows in the order of yol, so KlasorOku's range of paths is one contiguous walk.
constexpr const char* KSema = "CREATE TABLE parca("
                              "yol TEXT PRIMARY KEY NOT NULL,"
                              "boyut INTEGER NOT NULL,"
                              "degisim INTEGER NOT NULL,"
                              "sure INTEGER NOT NULL,"
                              "sanatci TEXT NOT NULL,"
                              "baslik TEXT NOT NULL,"
                              "album TEXT NOT NULL,"
                              "disk INTEGER NOT NULL,"
                              "sira INTEGER NOT NULL,"
                              "yil INTEGER NOT NULL,"
                              "parca_db REAL,"
                              "parca_tepe REAL,"
                              "album_db REAL,"
                              "album_tepe REAL,"
                              "eski INTEGER NOT NULL) WITHOUT ROWID";

// The order here is a contract: SatirOku reads the columns by position from 0 and Yaz binds them
// from 1, so yol is column 0 there and ?1 here. A column added or moved must change in all three
// places and in KSema.
constexpr const char* KSutunlar = "yol, boyut, degisim, sure, sanatci, baslik, album, disk, "
                                  "sira, yil, parca_db, parca_tepe, album_db, album_tepe, eski";

QString Sistem(int AHata)
{
    return QString::fromLocal8Bit(std::strerror(AHata));
}

// Why the file at AYol cannot be opened as a database; empty when it can (or is missing).
QString Uygunsuzluk(const QString& AYol)
{
    // lstat sees a link itself, so a missing name (fine, it will be created) differs from a link
    // whose target is missing: the second passes here and fails at open with ENOENT.
    const QByteArray Yerel = QFile::encodeName(AYol);
    struct stat Bag {};
    if (::lstat(Yerel.constData(), &Bag) != 0)
        return errno == ENOENT ? QString() : Sistem(errno);
    // Non-blocking: a pipe is never waited on. Links are followed; what they lead to is
    // judged on the open descriptor.
    const int Fd = ::open(Yerel.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (Fd < 0)
        return errno == ENOENT ? QStringLiteral("bağlantı olmayan bir yere gidiyor")
                               : Sistem(errno);
    struct stat Bilgi {};
    QString Neden;
    // An empty file passes all the tests and counts as usable: SQLite takes zero bytes for a new
    // database, and Ac then finds version 0 and no tables.
    if (::fstat(Fd, &Bilgi) != 0)
        Neden = Sistem(errno);
    else if (!S_ISREG(Bilgi.st_mode))
        Neden = QStringLiteral("düz bir dosya değil");
    else if (Bilgi.st_uid != ::geteuid())
        Neden = QStringLiteral("bu kullanıcının değil");
    else if (Bilgi.st_size > 0) {
        std::array<char, KSqliteBasligi.size()> Bas{};
        ssize_t N = 0;
        do
            N = ::pread(Fd, Bas.data(), Bas.size(), 0);
        while (N < 0 && errno == EINTR);
        // A file shorter than the header is refused by the count alone: 10 bytes give N = 10, not
        // 16.
        if (N != static_cast<ssize_t>(Bas.size()) || Bas != KSqliteBasligi)
            Neden = QStringLiteral("bir veritabanı değil");
    }
    ::close(Fd);
    return Neden;
}

// Renames AYol and its journal files aside; the new name of AYol, empty when it failed.
QString KenaraAl(const QString& AYol, QString& ANeden)
{
    // The names tried are .ayrilan, then .ayrilan-2 up to .ayrilan-99, so databases set aside
    // earlier are kept.
    for (int n = 1; n < 100; ++n) {
        const QString Aday =
            AYol + QStringLiteral(".ayrilan") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        struct stat Bilgi {};
        // rename would silently replace an existing file, so a taken name is passed over. lstat
        // makes a dangling link count as taken too.
        if (::lstat(QFile::encodeName(Aday).constData(), &Bilgi) == 0)
            continue;
        if (::rename(QFile::encodeName(AYol).constData(), QFile::encodeName(Aday).constData()) !=
            0) {
            ANeden = Sistem(errno);
            return {};
        }
        // The journals belong to the file set aside: a new database must not replay them.
        for (const char* Ek : {"-wal", "-shm", "-journal"}) {
            // A journal keeps its suffix after the new name (x.ayrilan-wal for x.ayrilan), where
            // SQLite looks for it if the old database is opened again. One that cannot be moved is
            // deleted rather than left beside the new database.
            const QByteArray Eski = QFile::encodeName(AYol + QLatin1StringView(Ek));
            if (::lstat(Eski.constData(), &Bilgi) == 0 &&
                ::rename(Eski.constData(),
                         QFile::encodeName(Aday + QLatin1StringView(Ek)).constData()) != 0)
                ::unlink(Eski.constData());
        }
        return Aday;
    }
    ANeden = QStringLiteral("kenara alacak ad kalmadı");
    return {};
}

// Owns one prepared statement and finalizes it at the end of its scope, on early returns too. A
// failed prepare leaves it null, so callers test it before stepping. It must end before the
// connection is closed, and copying is barred because two owners would finalize the same
// statement.
class TDeyim {
public:
    TDeyim(sqlite3* AVt, const char* ASql)
    {
        if (sqlite3_prepare_v2(AVt, ASql, -1, &FDeyim, nullptr) != SQLITE_OK)
            FDeyim = nullptr;
    }
    ~TDeyim() { sqlite3_finalize(FDeyim); }
    TDeyim(const TDeyim&) = delete;
    TDeyim& operator=(const TDeyim&) = delete;
    explicit operator bool() const { return FDeyim != nullptr; }
    sqlite3_stmt* operator*() const { return FDeyim; }

    void Metin(int AI, const QString& AMetin)
    {
        // The bytes die with this call, so SQLITE_TRANSIENT has SQLite take its own copy. An empty
        // or null QString still yields a non-null pointer and is bound as empty text, not as NULL,
        // which the NOT NULL columns would refuse.
        const QByteArray Utf8 = AMetin.toUtf8();
        sqlite3_bind_text(FDeyim, AI, Utf8.constData(), static_cast<int>(Utf8.size()),
                          SQLITE_TRANSIENT);
    }
    void Sayi(int AI, std::int64_t ASayi) { sqlite3_bind_int64(FDeyim, AI, ASayi); }
    void Gercek(int AI, const std::optional<double>& ADeger)
    {
        // An absent value becomes NULL and comes back as nullopt from SutunGercek, so it stays
        // distinct from a stored 0.0.
        if (ADeger)
            sqlite3_bind_double(FDeyim, AI, *ADeger);
        else
            sqlite3_bind_null(FDeyim, AI);
    }

private:
    sqlite3_stmt* FDeyim = nullptr;
};

QString SutunMetni(sqlite3_stmt* ADeyim, int AI)
{
    // The text is asked for before the length: sqlite3_column_text may convert the value, and
    // sqlite3_column_bytes then gives the length of the converted text.
    const auto* Veri = reinterpret_cast<const char*>(sqlite3_column_text(ADeyim, AI));
    return Veri ? QString::fromUtf8(Veri, sqlite3_column_bytes(ADeyim, AI)) : QString();
}

// Values outside -AEnCok..AEnCok are dropped, not clamped: with AEnCok = 100 a stored 250 comes
// back as nullopt, as if the file had no such value.
std::optional<double> SutunGercek(sqlite3_stmt* ADeyim, int AI, double AEnCok)
{
    if (sqlite3_column_type(ADeyim, AI) == SQLITE_NULL)
        return std::nullopt;
    const double D = sqlite3_column_double(ADeyim, AI);
    if (!std::isfinite(D) || D < -AEnCok || D > AEnCok)
        return std::nullopt;
    return D;
}

std::int32_t SutunNumara(sqlite3_stmt* ADeyim, int AI)
{
    // Read as 64 bits and tested before narrowing: 4294967297 becomes 0 (unknown), where a cast to
    // 32 bits first would have made it 1. 2024 passes unchanged.
    const std::int64_t N = sqlite3_column_int64(ADeyim, AI);
    return N >= 1 && N <= 9999 ? static_cast<std::int32_t>(N) : 0;
}

// A row of KSutunlar's order. The values are checked as a file's would be: the database
// is the user's file and may have been changed by hand.
bool SatirOku(sqlite3_stmt* ADeyim, TKitaplikKaydi& AKayit)
{
    // False means the row is to be skipped: it has no path, or its size is negative. AKayit may be
    // partly filled by then, so callers use it only when the result is true.
    AKayit.Yol = SutunMetni(ADeyim, 0);
    if (AKayit.Yol.isEmpty())
        return false;
    AKayit.Kimlik.Boyut = sqlite3_column_int64(ADeyim, 1);
    AKayit.Kimlik.DegisimNs = sqlite3_column_int64(ADeyim, 2);
    TEtiketBilgisi& B = AKayit.Bilgi;
    // Any negative duration is brought to -1, so later code meets one such value only.
    B.SureMs = std::max<std::int64_t>(-1, sqlite3_column_int64(ADeyim, 3));
    B.Sanatci = EtiketMetniKisalt(SutunMetni(ADeyim, 4));
    B.Baslik = EtiketMetniKisalt(SutunMetni(ADeyim, 5));
    B.Album = EtiketMetniKisalt(SutunMetni(ADeyim, 6));
    B.DiskNo = SutunNumara(ADeyim, 7);
    B.ParcaNo = SutunNumara(ADeyim, 8);
    B.Yil = SutunNumara(ADeyim, 9);
    B.Kazanc.ParcaDb = SutunGercek(ADeyim, 10, KEnBuyukKazancDb);
    B.Kazanc.ParcaTepe = SutunGercek(ADeyim, 11, 100.0);
    B.Kazanc.AlbumDb = SutunGercek(ADeyim, 12, KEnBuyukKazancDb);
    B.Kazanc.AlbumTepe = SutunGercek(ADeyim, 13, 100.0);
    AKayit.Eski = sqlite3_column_int64(ADeyim, 14) != 0;
    return AKayit.Kimlik.Boyut >= 0;
}

} // namespace

TKitaplikVeritabani::~TKitaplikVeritabani()
{
    Kapat();
}

void TKitaplikVeritabani::Kapat()
{
    // The cached lookup is finalized before its connection closes. The temporary table goes with
    // the connection, so its flag is cleared as well; otherwise Yaz would skip creating it on the
    // next one. Calling this again, or before any opening, does nothing.
    sqlite3_finalize(FBul);
    FBul = nullptr;
    FKullanimTablosu = false;
    if (FVt)
        sqlite3_close_v2(FVt);
    FVt = nullptr;
}

QString TKitaplikVeritabani::Hata() const
{
    // SQLite's text describes the latest failed call on the connection, so it has to be taken
    // before a rollback, a close or another statement replaces it.
    return FVt ? QString::fromUtf8(sqlite3_errmsg(FVt)) : QStringLiteral("açık değil");
}

bool TKitaplikVeritabani::Calistir(const char* ASql, QString* ANeden)
{
    char* Ileti = nullptr;
    if (sqlite3_exec(FVt, ASql, nullptr, nullptr, &Ileti) == SQLITE_OK)
        return true;
    if (ANeden)
        *ANeden = Ileti ? QString::fromUtf8(Ileti) : Hata();
    sqlite3_free(Ileti);
    return false;
}

// Each round tests the file, opens it, checks its content and version, sets the journal mode and
// creates the schema if there is none. Trouble in the file's content sets it aside and starts the
// second round; other trouble ends the call with Acik unset and the file left where it was.
TKitaplikVeritabani::TAcilis TKitaplikVeritabani::Ac(const QString& ADosya)
{
    Kapat();
    FDosya = ADosya;
    TAcilis Sonuc;
    bool Yaptik = false; // the file was made by this call
    // A file this call made and could not make a database of goes again (a full disk leaves
    // nothing half made behind); one that was there is never removed.
    const auto Birak = [&](QString ASorun) {
        // The connection is closed before the files are unlinked. The empty suffix in the list
        // stands for the database itself.
        Kapat();
        if (Yaptik) {
            for (const char* Ek : {"", "-wal", "-shm", "-journal"})
                ::unlink(QFile::encodeName(ADosya + QLatin1StringView(Ek)).constData());
        }
        Sonuc.Sorun = std::move(ASorun);
        return Sonuc;
    };
    const auto Ayir = [&](const QString& ANeden) {
        // The file must be closed before it is renamed with its journals, or SQLite would go on
        // working on files whose names have changed.
        Kapat();
        QString Neden;
        const QString Yeni = KenaraAl(ADosya, Neden);
        if (Yeni.isEmpty()) {
            Sonuc.Sorun = QStringLiteral("kitaplık veritabanı kullanılamıyor (%1) ve kenara da "
                                         "alınamadı (%2): %3")
                              .arg(ANeden, Neden, ADosya);
            return false;
        }
        GunlukYaz(QStringLiteral("kitaplik veritabani kenara alindi: %1 -> %2")
                      .arg(ADosya, Yeni)
                      .toStdU16String());
        // Kenara and Sorun stay set when the second round succeeds, so a result can be open and
        // still carry a text for the user.
        Sonuc.Kenara = Yeni;
        Sonuc.Sorun = QStringLiteral("kitaplık veritabanı kullanılamadı (%1), kenara alındı: %2; "
                                     "yenisi kuruluyor")
                          .arg(ANeden, Yeni);
        return true;
    };
    // Two rounds at most: the file there, then a new one where it was.
    for (int Tur = 0; Tur < 2; ++Tur) {
        if (const QString Neden = Uygunsuzluk(ADosya); !Neden.isEmpty()) {
            if (Tur > 0 || !Ayir(Neden))
                return Sonuc;
            continue;
        }
        struct stat Once {};
        // An empty file that was already there counts as existing, so a later failure does not
        // remove it.
        const bool Vardi = ::lstat(QFile::encodeName(ADosya).constData(), &Once) == 0;
        Yaptik = !Vardi;
        // NOMUTEX drops SQLite's locking inside the connection; locking between connections and
        // processes remains.
        if (sqlite3_open_v2(QFile::encodeName(ADosya).constData(), &FVt,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, and it holds the
            // reason. The text is copied before Birak closes it, after which Hata could only say
            // that nothing is open.
            const QString Neden = Hata();
            return Birak(
                QStringLiteral("kitaplık veritabanı açılamadı: %1 - %2").arg(ADosya, Neden));
        }
        // A lock held by another connection is waited for up to 2000 ms before a call fails with
        // SQLITE_BUSY.
        sqlite3_busy_timeout(FVt, 2000);
        int Surum = -1;
        QString Neden;
        {
            // A damaged file fails here (not a database, malformed pages).
            TDeyim Kontrol(FVt, "PRAGMA quick_check");
            const int Adim = Kontrol ? sqlite3_step(*Kontrol) : SQLITE_ERROR;
            // A sound database gives the single row "ok". Any other row describes damage, while a
            // step without a row is an SQLite error with its own text.
            if (Adim != SQLITE_ROW || SutunMetni(*Kontrol, 0) != QLatin1StringView("ok"))
                Neden = Adim == SQLITE_ROW ? QStringLiteral("bozuk") : Hata();
        }
        if (Neden.isEmpty()) {
            TDeyim S(FVt, "PRAGMA user_version");
            if (S && sqlite3_step(*S) == SQLITE_ROW)
                Surum = sqlite3_column_int(*S, 0);
            else
                Neden = Hata();
        }
        // Layouts newer than KSurum are not read at all, since their columns may mean something
        // else. Version 0 means that none was ever set, and the next test looks at whether tables
        // exist.
        if (Neden.isEmpty() && Surum > KSurum)
            Neden = QStringLiteral("bu programın sonraki bir sürümünün (şema %1)").arg(Surum);
        if (Neden.isEmpty() && Surum == 0) {
            // Without a version but with tables: another program's database.
            TDeyim T(FVt, "SELECT count(*) FROM sqlite_master");
            if (!T || sqlite3_step(*T) != SQLITE_ROW)
                Neden = Hata();
            else if (sqlite3_column_int64(*T, 0) > 0)
                Neden = QStringLiteral("başka bir programın veritabanı");
        }
        if (!Neden.isEmpty()) {
            // A full disk, a read error or a lock says nothing about the content, so such a file
            // is left in place and only reported. Setting it aside would lose a good library
            // because another process held it for a moment.
            const int Kod = sqlite3_errcode(FVt);
            if (Vardi && Kod != SQLITE_FULL && Kod != SQLITE_IOERR && Kod != SQLITE_CANTOPEN &&
                Kod != SQLITE_BUSY && Kod != SQLITE_LOCKED) {
                if (Tur > 0 || !Ayir(Neden))
                    return Sonuc;
                continue;
            }
            return Birak(
                QStringLiteral("kitaplık veritabanı açılamadı: %1 - %2").arg(ADosya, Neden));
        }
        // Write-ahead: readers never wait for a writer, and a killed writer leaves the last
        // commit whole. NORMAL: a commit reaches the disk at the next checkpoint, which keeps
        // the file whole through a kill (not through a power cut).
        {
            TDeyim Kip(FVt, "PRAGMA journal_mode=WAL");
            if (!Kip || sqlite3_step(*Kip) != SQLITE_ROW ||
                SutunMetni(*Kip, 0) != QLatin1StringView("wal")) {
                Neden = Hata();
                return Birak(
                    QStringLiteral("kitaplık veritabanı açılamadı: %1 - %2").arg(ADosya, Neden));
            }
        }
        Calistir("PRAGMA synchronous=NORMAL", nullptr);
        // The pages kept in memory (KiB): the rows are looked up one by one, not held.
        Calistir("PRAGMA cache_size=-256", nullptr);
        // Changing temp_store deletes existing temporary tables, so it is set here, before Yaz can
        // create the table of marks.
        Calistir("PRAGMA temp_store=FILE", nullptr);
        // The version is written in the same transaction as the table. A process killed midway
        // leaves version 0 without tables, which the next Ac takes for a new database, and not a
        // table without a version, which it would set aside as foreign.
        if (Surum == 0) {
            // New, or made by nothing: the schema is created in one transaction.
            if (!Calistir("BEGIN IMMEDIATE", &Neden) || !Calistir(KSema, &Neden) ||
                !Calistir("PRAGMA user_version=1", &Neden) || !Calistir("COMMIT", &Neden)) {
                Calistir("ROLLBACK", nullptr);
                return Birak(
                    QStringLiteral("kitaplık veritabanı kurulamadı: %1 - %2").arg(ADosya, Neden));
            }
            Sonuc.Yeni = true;
        }
        Sonuc.Acik = true;
        return Sonuc;
    }
    return Sonuc;
}

// Opens for reading only: nothing is created, set aside or checked for version. SQLite reads the
// file lazily, so true does not prove that it is a database; a damaged or foreign one shows itself
// at the first query.
bool TKitaplikVeritabani::AcOku(const QString& ADosya)
{
    Kapat();
    FDosya = ADosya;
    // Only a regular file of this user's (never a pipe or a device to wait on).
    struct stat Bilgi {};
    if (::stat(QFile::encodeName(ADosya).constData(), &Bilgi) != 0 || !S_ISREG(Bilgi.st_mode) ||
        Bilgi.st_uid != ::geteuid())
        return false;
    if (sqlite3_open_v2(QFile::encodeName(ADosya).constData(), &FVt,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Kapat();
        return false;
    }
    sqlite3_busy_timeout(FVt, 2000);
    Calistir("PRAGMA cache_size=-64", nullptr);
    return true;
}

// False covers both an absent row and a failure. Only a failure writes to ANeden, so a caller who
// must tell them apart passes an empty text and looks at it afterwards.
bool TKitaplikVeritabani::Bul(const QString& AYol, TKitaplikKaydi& AKayit, QString* ANeden)
{
    if (!FVt) {
        if (ANeden)
            *ANeden = Hata();
        return false;
    }
    if (!FBul) {
        // Prepared at the first lookup and kept until Kapat, so that lookups made one after
        // another do not parse the SQL again.
        const QByteArray Sql = QByteArray("SELECT ") + KSutunlar + " FROM parca WHERE yol = ?1";
        if (sqlite3_prepare_v3(FVt, Sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &FBul,
                               nullptr) != SQLITE_OK) {
            FBul = nullptr;
            if (ANeden)
                *ANeden = Hata();
            return false;
        }
    }
    const QByteArray Utf8 = AYol.toUtf8();
    // SQLITE_STATIC makes no copy: SQLite reads Utf8 in place, so Utf8 must outlive the step. The
    // bindings are cleared below before it goes, leaving no pointer to freed bytes in the kept
    // statement.
    sqlite3_bind_text(FBul, 1, Utf8.constData(), static_cast<int>(Utf8.size()), SQLITE_STATIC);
    const int Adim = sqlite3_step(FBul);
    const bool Var = Adim == SQLITE_ROW && SatirOku(FBul, AKayit);
    if (Adim != SQLITE_ROW && Adim != SQLITE_DONE && ANeden)
        *ANeden = Hata();
    // The read transaction ends here: the next lookup sees what was committed since.
    sqlite3_reset(FBul);
    sqlite3_clear_bindings(FBul);
    return Var;
}

// Hands over the rows one at a time without collecting them. On a stop or an error it returns
// false, but the rows given to AAl before that stay given. Rows that SatirOku refuses are passed
// over silently.
bool TKitaplikVeritabani::HepsiniOku(const std::function<void(TKitaplikKaydi&&)>& AAl,
                                     const std::atomic<bool>* ADur, QString* ANeden)
{
    if (!FVt) {
        if (ANeden)
            *ANeden = Hata();
        return false;
    }
    const QByteArray Sql = QByteArray("SELECT ") + KSutunlar + " FROM parca";
    TDeyim D(FVt, Sql.constData());
    if (!D) {
        if (ANeden)
            *ANeden = Hata();
        return false;
    }
    for (;;) {
        // Checked before each row, so a stop takes effect after at most one more call of AAl.
        if (ADur && ADur->load()) {
            if (ANeden)
                *ANeden = QStringLiteral("durduruldu");
            return false;
        }
        const int Adim = sqlite3_step(*D);
        if (Adim == SQLITE_DONE)
            return true;
        if (Adim != SQLITE_ROW) {
            if (ANeden)
                *ANeden = Hata();
            return false;
        }
        TKitaplikKaydi K;
        if (SatirOku(*D, K))
            AAl(std::move(K));
    }
}

// Fills ASonuc with the rows below the given folders, at any depth. It is emptied first, and after
// an error it holds the rows read until then, so the return value must be checked.
bool TKitaplikVeritabani::KlasorOku(const QStringList& AKlasorler,
                                    std::vector<TKitaplikKaydi>& ASonuc, QString* ANeden)
{
    ASonuc.clear();
    if (!FVt) {
        if (ANeden)
            *ANeden = Hata();
        return false;
    }
    const QByteArray Sql =
        QByteArray("SELECT ") + KSutunlar + " FROM parca WHERE yol >= ?1 AND yol < ?2";
    TDeyim D(FVt, Sql.constData());
    if (!D) {
        if (ANeden)
            *ANeden = Hata();
        return false;
    }
    // Nested folders are read once.
    QStringList Klasorler;
    for (QString K : AKlasorler) {
        // The root keeps its only slash. Empty names are dropped because adding "/" to one would
        // turn it into the root, and so into the whole table.
        while (K.size() > 1 && K.endsWith(u'/'))
            K.chop(1);
        if (!K.isEmpty())
            Klasorler << K;
    }
    std::sort(Klasorler.begin(), Klasorler.end());
    QString Onceki;
    for (const QString& K : Klasorler) {
        const QString Alt = K == QLatin1StringView("/") ? K : K + u'/';
        if (!Onceki.isEmpty() && Alt.startsWith(Onceki))
            continue;
        Onceki = Alt;
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        sqlite3_reset(*D);
        // Every path below Alt sorts between "Alt" and Alt with its last "/" made "0".
        D.Metin(1, Alt);
        // "/" is byte 0x2F and "0" is 0x30, the next one. For "/m" the range runs from "/m/" up to
        // but not including "/m0": "/m/a.mp3" lies inside, "/m2/a.mp3" and "/m-x/a.mp3" outside.
        // For the root it runs from "/" to "0", which takes in every absolute path.
        D.Metin(2, Alt.chopped(1) + u'0');
        for (;;) {
            const int Adim = sqlite3_step(*D);
            if (Adim == SQLITE_DONE)
                break;
            if (Adim != SQLITE_ROW) {
                if (ANeden)
                    *ANeden = Hata();
                return false;
            }
            TKitaplikKaydi Kayit;
            if (SatirOku(*D, Kayit))
                ASonuc.push_back(std::move(Kayit));
        }
    }
    return true;
}

// Writes AKoy, deletes ASil and marks used paths, all or nothing. With kmYoksa a row already there
// wins over the new one; otherwise the new one replaces it whole. AKullanilan is marked in either
// case, and the paths of AKoy only with kmKullanilan.
bool TKitaplikVeritabani::Yaz(const std::vector<TKitaplikKaydi>& AKoy,
                              const std::vector<QString>& ASil, QString* ANeden,
                              const std::vector<QString>& AKullanilan, TKoyma AKoyma)
{
    QString Neden;
    // Callers pass Hata() as the argument, so the reason is copied before ROLLBACK runs and can
    // overwrite it.
    const auto Hata_ = [&](QString AMetin) {
        Calistir("ROLLBACK", nullptr);
        if (ANeden)
            *ANeden = std::move(AMetin);
        return false;
    };
    if (!FVt)
        return Hata_(Hata());
    const bool Isaretle = !AKullanilan.empty() || (AKoyma == kmKullanilan && !AKoy.empty());
    if (Isaretle && !FKullanimTablosu) {
        // Created before BEGIN, so a later rollback undoes the new marks but not the table, and
        // FKullanimTablosu stays true to what exists.
        if (!Calistir("CREATE TEMP TABLE IF NOT EXISTS kullanilan(yol TEXT PRIMARY KEY NOT NULL) "
                      "WITHOUT ROWID",
                      &Neden)) {
            if (ANeden)
                *ANeden = Neden;
            return false;
        }
        // The marks go to a temporary file, not to memory.
        Calistir("PRAGMA temp.cache_size=-64", nullptr);
        FKullanimTablosu = true;
    }
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here, before
    // any row is touched. A failure has opened no transaction, which is why it returns without the
    // rollback.
    if (!Calistir("BEGIN IMMEDIATE", &Neden)) {
        if (ANeden)
            *ANeden = Neden;
        return false;
    }
    {
        // The statements live in this block so that they are finalized before COMMIT.
        const QByteArray Sql = QByteArray(AKoyma == kmYoksa ? "INSERT OR IGNORE INTO parca("
                                                            : "INSERT OR REPLACE "
                                                              "INTO parca(") +
                               KSutunlar +
                               ") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)";
        TDeyim Koy(FVt, Sql.constData());
        TDeyim Sil(FVt, "DELETE FROM parca WHERE yol = ?1");
        if (!Koy || !Sil)
            return Hata_(Hata());
        if (Isaretle) {
            TDeyim Imle(FVt, "INSERT OR IGNORE INTO temp.kullanilan(yol) VALUES(?1)");
            if (!Imle)
                return Hata_(Hata());
            const auto Imi = [&](const QString& AYol) {
                sqlite3_reset(*Imle);
                Imle.Metin(1, AYol);
                return sqlite3_step(*Imle) == SQLITE_DONE;
            };
            for (const QString& Yol : AKullanilan) {
                if (!Imi(Yol))
                    return Hata_(Hata());
            }
            if (AKoyma == kmKullanilan) {
                for (const TKitaplikKaydi& K : AKoy) {
                    if (!Imi(K.Yol))
                        return Hata_(Hata());
                }
            }
        }
        // Paths repeated in AKoy are settled in list order: the last one stays when replacing, the
        // first one with kmYoksa.
        for (const TKitaplikKaydi& K : AKoy) {
            sqlite3_reset(*Koy);
            Koy.Metin(1, K.Yol);
            Koy.Sayi(2, K.Kimlik.Boyut);
            Koy.Sayi(3, K.Kimlik.DegisimNs);
            Koy.Sayi(4, K.Bilgi.SureMs);
            Koy.Metin(5, K.Bilgi.Sanatci);
            Koy.Metin(6, K.Bilgi.Baslik);
            Koy.Metin(7, K.Bilgi.Album);
            Koy.Sayi(8, K.Bilgi.DiskNo);
            Koy.Sayi(9, K.Bilgi.ParcaNo);
            Koy.Sayi(10, K.Bilgi.Yil);
            Koy.Gercek(11, K.Bilgi.Kazanc.ParcaDb);
            Koy.Gercek(12, K.Bilgi.Kazanc.ParcaTepe);
            Koy.Gercek(13, K.Bilgi.Kazanc.AlbumDb);
            Koy.Gercek(14, K.Bilgi.Kazanc.AlbumTepe);
            Koy.Sayi(15, K.Eski ? 1 : 0);
            if (sqlite3_step(*Koy) != SQLITE_DONE)
                return Hata_(Hata());
        }
        // Deletions come after the writes, so a path in both lists ends up deleted.
        for (const QString& Yol : ASil) {
            sqlite3_reset(*Sil);
            Sil.Metin(1, Yol);
            if (sqlite3_step(*Sil) != SQLITE_DONE)
                return Hata_(Hata());
        }
    }
    // A failed COMMIT can leave the transaction open, so it is rolled back too; otherwise the next
    // BEGIN would fail.
    if (!Calistir("COMMIT", &Neden))
        return Hata_(Neden);
    return true;
}

// Deletes the unmarked rows whose file has no identity now or has another size or change time.
// Marked rows are not looked at, and without a table of marks every row is tested. Returns the
// number of rows sent for deletion, 0 when there is nothing to do and -1 on failure.
qsizetype TKitaplikVeritabani::EskileriSil(QString* ANeden)
{
    if (!FVt) {
        if (ANeden)
            *ANeden = Hata();
        return -1;
    }
    // The paths are gathered first and deleted afterwards: the block ends the reading statement,
    // so Yaz does not change the table while it is being walked.
    std::vector<QString> Giden;
    {
        TDeyim D(FVt, FKullanimTablosu ? "SELECT yol, boyut, degisim FROM parca WHERE yol NOT IN "
                                         "(SELECT yol FROM temp.kullanilan)"
                                       : "SELECT yol, boyut, degisim FROM parca");
        if (!D) {
            if (ANeden)
                *ANeden = Hata();
            return -1;
        }
        for (;;) {
            const int Adim = sqlite3_step(*D);
            if (Adim == SQLITE_DONE)
                break;
            if (Adim != SQLITE_ROW) {
                if (ANeden)
                    *ANeden = Hata();
                return -1;
            }
            QString Yol = SutunMetni(*D, 0);
            const TDosyaKimligi Kimlik{sqlite3_column_int64(*D, 1), sqlite3_column_int64(*D, 2)};
            const std::optional<TDosyaKimligi> Simdi = DosyaKimligi(Yol);
            if (!Simdi || !(*Simdi == Kimlik))
                Giden.push_back(std::move(Yol));
        }
    }
    if (Giden.empty())
        return 0;
    // Not marked: the marks stay as they are.
    const std::vector<QString> Yok;
    // With no used paths and kmYoksa, Yaz computes Isaretle as false and leaves the table of marks
    // alone.
    if (!Yaz({}, Giden, ANeden, Yok, kmYoksa))
        return -1;
    return static_cast<qsizetype>(Giden.size());
}

qsizetype TKitaplikVeritabani::Sayi()
{
    // 0 also stands for a closed database or a failed query, so it does not prove that the library
    // is empty.
    if (!FVt)
        return 0;
    TDeyim D(FVt, "SELECT count(*) FROM parca");
    return D && sqlite3_step(*D) == SQLITE_ROW ? sqlite3_column_int64(*D, 0) : 0;
}
