// What the tag reader learnt about each file, kept between runs in one file of the data
// folder. An entry is keyed by the path and holds the file's size and modification time when
// it was read: a file that has changed since misses. QtCore only; every operation is
// thread-safe (one lock inside).
#pragma once

#include "u_zelvaro_etiket.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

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

    // Reads ADosya. A missing file is an empty cache; a file that is not a cache of this
    // format, or lines of it that are damaged, are ignored (never an error). Returns the
    // number of entries taken.
    qsizetype Yukle(const QString& ADosya);
    // Writes every entry to ADosya through a new file renamed over the old one; false (and
    // the old file as it was) when that fails.
    bool Kaydet(const QString& ADosya);

    std::optional<TEtiketBilgisi> Bul(const QString& AYol, const TDosyaKimligi& AKimlik);
    void Koy(const QString& AYol, const TDosyaKimligi& AKimlik, const TEtiketBilgisi& ABilgi);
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
    };
    mutable std::mutex FKilit;
    // FKilit altında
    QHash<QString, TKayit> FKayitlar;
    bool FDegisti = false;
};

// The identity of AYol's file (links followed); nullopt when it is not an existing regular
// file.
std::optional<TDosyaKimligi> DosyaKimligi(const QString& AYol);
