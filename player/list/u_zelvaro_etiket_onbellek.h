// What the tag reader learnt about each file, kept between runs in one file of the data
// folder. An entry is keyed by the path and holds the file's size and modification time when
// it was read: a file that has changed since misses. QtCore only; every operation is
// thread-safe (one lock inside).
#pragma once

#include "u_zelvaro_etiket.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// The identity of a file's content as the file system tells it.
struct TDosyaKimligi {
    std::int64_t Boyut = -1;
    std::int64_t DegisimNs = 0; // modification time, nanoseconds since the epoch

    friend bool operator==(const TDosyaKimligi&, const TDosyaKimligi&) = default;
};

class TEtiketOnbellegi {
public:
    // Entries written at most; the ones used in this run go first.
    static constexpr qsizetype KEnCokKayit = 200000;
    // Bytes of the file read at most, and written at most: what lies beyond is not a part of
    // the cache (the entries used most recently come first in the file).
    static constexpr qint64 KEnCokBayt = 48 * 1024 * 1024;
    // A longer line is damaged (a path is at most 4096 bytes, tag texts are cut when read).
    static constexpr qsizetype KEnUzunSatir = 16 * 1024;

    struct TYukleme {
        qsizetype Alinan = 0; // entries taken
        // Everything that could be read was read (also: no file, not a regular file): a
        // write may replace the file. False when the read was stopped or failed midway.
        bool Tam = true;
        // The file was larger than KEnCokBayt, so only its start was read and a write will
        // replace it with less (a text for the user); empty otherwise.
        QString Sorun;
    };

    // Reads ADosya: a regular file only (a pipe, a device or a folder is never opened for
    // reading, so nothing here can wait or read without end), at most KEnCokBayt bytes in
    // pieces of bounded size (beyond that, Sorun says so). A missing file is an empty cache; a file
    // that is not a cache of this format, or lines of it that are damaged, are ignored (never an
    // error). ADur, when given and set, stops the read between two pieces.
    TYukleme Oku(const QString& ADosya, const std::atomic<bool>* ADur = nullptr);
    // Oku's number of entries.
    qsizetype Yukle(const QString& ADosya) { return Oku(ADosya).Alinan; }
    // Drops the entries not used in this run whose files are gone or changed, then writes
    // the rest to ADosya through a new file renamed over the old one, by the rule of the
    // user's other files (a link stays, only a regular file is replaced); false (and the
    // old file as it was) when that fails, with the reason in ANeden.
    bool Kaydet(const QString& ADosya, QString* ANeden = nullptr);
    // The entries that are not used in this run and no longer match their file; returns
    // how many were dropped.
    qsizetype EskileriAyikla();

    std::optional<TEtiketBilgisi> Bul(const QString& AYol, const TDosyaKimligi& AKimlik);
    // As Bul, but an entry of an older version of the file (without the album, the disc and
    // the track number) misses: the file is read again and its entry replaced.
    std::optional<TEtiketBilgisi> BulGuncel(const QString& AYol, const TDosyaKimligi& AKimlik);
    void Koy(const QString& AYol, const TDosyaKimligi& AKimlik, const TEtiketBilgisi& ABilgi);
    // Drops AYol's entry (its file is gone).
    void Sil(const QString& AYol);
    // Takes an entry as it was stored (not a change to store again).
    void KayitAl(const QString& AYol, const TDosyaKimligi& AKimlik, const TEtiketBilgisi& ABilgi,
                 bool AEski);
    // The entries of AKaynak whose paths are not here are added, as changes.
    qsizetype Birlestir(const TEtiketOnbellegi& AKaynak);

    // What changed since the last call: entries put (with their identity and whether they are
    // of an older version) and paths dropped. The entries are marked stored.
    struct TDegisim {
        struct TKoyulan {
            QString Yol;
            TDosyaKimligi Kimlik;
            TEtiketBilgisi Bilgi;
            bool Eski = false;
        };
        std::vector<TKoyulan> Koyulan;
        std::vector<QString> Silinen;
        bool Bos() const { return Koyulan.empty() && Silinen.empty(); }
    };
    TDegisim DegisimleriAl();
    // ADegisim could not be stored: what has not changed since is marked changed again.
    void DegisimleriGeriVer(const TDegisim& ADegisim);

    // Changed since the last Yukle or Kaydet.
    bool Degisti() const;
    qsizetype Sayi() const;

    // The bytes Kaydet writes, and the reader behind Yukle (for tests).
    QByteArray Veri() const;
    qsizetype VeriOku(QByteArrayView AVeri);

private:
    struct TKayit {
        TDosyaKimligi Kimlik;
        TEtiketBilgisi Bilgi;
        bool Kullanildi = false; // looked up or stored in this run
        bool Eski = false;       // read from an older version of the file (fields missing)
        bool Kirli = true;       // not yet handed out by DegisimleriAl
    };
    // One line without its "\n", of a file with AAlanSayisi fields a line; true when it was
    // taken. FKilit held.
    bool SatirAl(QByteArrayView ASatir, std::size_t AAlanSayisi);
    // Hands the file's bytes to AYaz in pieces; false when AYaz refused one.
    bool Yaz(const std::function<bool(QByteArrayView)>& AYaz) const;

    mutable std::mutex FKilit;
    // FKilit altında
    QHash<QString, TKayit> FKayitlar;
    QSet<QString> FSilinen; // dropped, not yet handed out by DegisimleriAl
    bool FDegisti = false;
};

// The identity of AYol's file (links followed); nullopt when it is not an existing regular
// file.
std::optional<TDosyaKimligi> DosyaKimligi(const QString& AYol);
