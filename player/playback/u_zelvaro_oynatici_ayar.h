// The settings the playback object reads and writes for the window and the settings dialog, as
// plain values: a file that only passes them on includes this, not the playback object.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The window's part of the settings, which the playback object stores with its own in one
// replacement of the user file: asked for at every save.
struct TPencereAyari {
    QSize Boyut;               // invalid: not in the normal state, not written
    std::optional<QPoint> Yer; // written beside the size when set
    std::int32_t ListeGenisligi = 300;
    QStringList SonAcilanlar; // the files, folders and lists opened last, newest first (10)
    bool Buyut = false;       // small pictures are enlarged to the video area
    // The list's columns (order, widths, hidden ones) as the list box gives them; empty:
    // not written.
    QString ListeSutunlari;
    bool operator==(const TPencereAyari&) const = default;
};

// The settings as read from the two INI files (the default one beside the program, then the
// user's own).
struct TOkunanAyarlar {
    QSize Boyut;                      // stored window size (the default when none)
    bool GenislikVar = false;         // the user file has "genislik"
    bool YukseklikVar = false;        // the user file has "yukseklik"
    std::int32_t ListeGenisligi = -1; // "liste_genislik", -1 when none
    QStringList SonAcilanlar;         // "son_acilan1".."son_acilan10", newest first
    bool Buyut = false;               // "buyut": small pictures enlarged to the area
    QString ListeSutunlari;           // "liste_sutunlari", empty when none
};

// The settings a user changes by hand (the settings dialog), as the user file stores them.
struct TKullaniciAyarlari {
    QString SesDili;                              // "ses_dili": ISO 639-2, empty: none
    QString AltyaziDili = QStringLiteral("tur");  // "altyazi_dili"
    bool Buyut = false;                           // "buyut"
    QString KazancKipi = QStringLiteral("parca"); // "replaygain": parca, album, kapali
    double OnKazancDb = 0.0;                      // "replaygain_on": -30 .. 30 dB
    QStringList Klasorler;                        // "klasor1".. the library folders
    // "ekran_goruntusu_klasoru": where screenshots go; empty: the default (EkranGoruntusuYeri)
    QString EkranGoruntusuKlasoru;
    bool operator==(const TKullaniciAyarlari&) const = default;
};
