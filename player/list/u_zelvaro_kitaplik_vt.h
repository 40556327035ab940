// The library's database: one SQLite file in the data folder holding what the tag reader
// learnt about each file (the tag cache) and so every file of the library folders. Write-ahead
// mode; every write is one transaction, so a process killed at any moment leaves the last
// committed state readable. Not thread-safe: one object is used by one thread, which opens,
// reads, writes and closes it. One object writes (Ac); others, each on a thread of its own,
// may look rows up at the same time through connections of their own (AcOku): a reader never
// waits for the writer and sees every transaction committed before its lookup began.
#pragma once

#include "u_zelvaro_etiket.h"
#include "u_zelvaro_etiket_onbellek.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One row: a file, its identity when it was read, its tags.
struct TKitaplikKaydi {
    QString Yol;
    TDosyaKimligi Kimlik;
    TEtiketBilgisi Bilgi;
    // Read from an older cache without every field: the file is read again when met.
    bool Eski = false;
};

class TKitaplikVeritabani {
public:
    // The schema this program writes (PRAGMA user_version). A file of a higher one is set
    // aside, never changed.
    static constexpr int KSurum = 1;

    struct TAcilis {
        bool Acik = false;
        // The file was made now (none was there, or the one there was set aside).
        bool Yeni = false;
        // For the user: what was set aside and why, or why nothing could be opened.
        QString Sorun;
        // Where the unusable file went (empty: nothing set aside).
        QString Kenara;
    };

    TKitaplikVeritabani() = default;
    ~TKitaplikVeritabani();
    TKitaplikVeritabani(const TKitaplikVeritabani&) = delete;
    TKitaplikVeritabani& operator=(const TKitaplikVeritabani&) = delete;

    // Opens ADosya, creating it when missing. What is there and is not a database of this
    // program that can be used (a pipe, a device or a folder, also behind a link; a link loop;
    // another user's file; bytes that are not SQLite; a damaged database; a newer schema) is
    // renamed to "<name>.ayrilan" (or "-2", "-3", ...) with its journal files, never opened for
    // writing, and a new file is made. A failure to make it (a full disk, a read-only folder)
    // leaves Acik false, with the reason in Sorun.
    TAcilis Ac(const QString& ADosya);
    // A read-only connection to ADosya as it is (never made, checked or set aside: that is the
    // writer's part), for Bul; false when it cannot be opened (no file yet).
    bool AcOku(const QString& ADosya);
    bool Acik() const { return FVt != nullptr; }
    void Kapat();

    // AYol's row into AKayit; false when there is none (or the read failed, with ANeden).
    bool Bul(const QString& AYol, TKitaplikKaydi& AKayit, QString* ANeden = nullptr);

    // Every row, in no particular order; ADur, when set, stops between two rows. False (with
    // ANeden) when the read failed or was stopped.
    bool HepsiniOku(const std::function<void(TKitaplikKaydi&&)>& AAl,
                    const std::atomic<bool>* ADur = nullptr, QString* ANeden = nullptr);
    // The rows whose path lies in one of AKlasorler (at any depth).
    bool KlasorOku(const QStringList& AKlasorler, std::vector<TKitaplikKaydi>& ASonuc,
                   QString* ANeden = nullptr);
    // How Yaz treats the rows it puts.
    enum TKoyma {
        // Replacing rows of the same path, and the paths marked used.
        kmKullanilan,
        // Only where no row of that path is, not marked used (rows taken from elsewhere).
        kmYoksa,
    };
    // AKoy put and ASil removed, and the paths of AKullanilan marked used, in one transaction:
    // false (with ANeden) when it could not be committed, and then the database is as it was
    // before. The marks are this connection's (a temporary table), for EskileriSil.
    bool Yaz(const std::vector<TKitaplikKaydi>& AKoy, const std::vector<QString>& ASil,
             QString* ANeden = nullptr, const std::vector<QString>& AKullanilan = {},
             TKoyma AKoyma = kmKullanilan);
    // Removes, in one transaction, the rows not marked used whose file is gone or no longer of
    // the row's size and modification time; how many, or -1 (with ANeden) when it failed.
    qsizetype EskileriSil(QString* ANeden = nullptr);
    // Rows now.
    qsizetype Sayi();

private:
    bool Calistir(const char* ASql, QString* ANeden);
    QString Hata() const;

    sqlite3* FVt = nullptr;
    sqlite3_stmt* FBul = nullptr; // Bul's statement, prepared once
    bool FKullanimTablosu = false;
    QString FDosya;
};
