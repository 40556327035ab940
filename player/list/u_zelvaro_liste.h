// The play list: its items, media and list-file recognition, folder scanning with per-folder
// list files, M3U/M3U8 reading and writing, and next/previous with shuffle and repeat.
// QtCore only. One instance belongs to the main window and is used from the window thread
// only; it holds no lock and is not re-entrant.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

// What a file's tags tell beyond the list title and the duration (the columns of the list and
// its sorting); one instance is shared by every item of the file.
struct TOgeEtiketi {
    QString Sanatci;
    QString Baslik; // the title tag alone
    QString Album;
    std::int32_t DiskNo = 0; // 0: none
    std::int32_t ParcaNo = 0;
};

// One play list item, copied whenever it is read. `Yol` is stored exactly as added.
struct TListeOgesi {
    QString Yol;
    QString Baslik;
    // What the file's tags told (BilgiAyarla): the duration in whole seconds, -1 unknown.
    std::int32_t SureSn = -1;
    // The title was not given (by an "#EXTINF" line or the caller) but taken from the file
    // name: the file's tags may replace it.
    bool AdBasligi = false;
    // The file's tags have answered (BilgiAyarla), also when they told nothing.
    bool BilgiVar = false;
    // What the file's tags told (BilgiAyarla), null until then or when they tell nothing.
    std::shared_ptr<const TOgeEtiketi> Etiket = nullptr;

    // The same path under the same title; what was learnt about the file does not count.
    friend bool operator==(const TListeOgesi& A, const TListeOgesi& B)
    {
        return A.Yol == B.Yol && A.Baslik == B.Baslik;
    }
};

enum TTekrarKipi : std::uint8_t { tkYok = 0, tkHepsi = 1, tkTek = 2 };

// What the list is sorted by (SiralamaSirasi).
enum TSiralamaAlani : std::uint8_t {
    saBaslik,  // the title shown (the title tag for a title from the file name, else the title)
    saSanatci, // the artist, then as saAlbum
    saAlbum,   // the album, then the disc and the track number
    saSure,    // the duration (unknown ones first)
    saYol      // the path
};

// A list file that cannot be read or written. what() is the whole message for the user, in
// UTF-8: the file's path and the system's reason.
class TListeDosyaHatasi : public std::runtime_error {
public:
    TListeDosyaHatasi(const QString& ADosya, const QString& AMesaj, const QString& ANeden);
    const QString& Dosya() const noexcept { return FDosya; }
    const QString& Neden() const noexcept { return FNeden; }
    QString Mesaj() const { return QString::fromUtf8(what()); }

private:
    QString FDosya;
    QString FNeden;
};

class TCalmaListesi {
public:
    // Read-only indexed access, `Ogeler[I]`: a copy of item I; std::out_of_range outside
    // 0 .. Sayi() - 1.
    class TOgeDizini {
    public:
        TListeOgesi operator[](std::int32_t I) const;

    private:
        friend class TCalmaListesi;
        explicit TOgeDizini(const TCalmaListesi& AListe) : FListe(AListe) {}
        const TCalmaListesi& FListe;
    };

    TCalmaListesi();
    ~TCalmaListesi();
    TCalmaListesi(const TCalmaListesi&) = delete;
    TCalmaListesi& operator=(const TCalmaListesi&) = delete;

    // Recognition by name only: the lower-cased (A-Z) extension after the last "/".
    static bool MedyaMi(const QString& ADosya);
    static bool ListeDosyasiMi(const QString& ADosya);
    // "Desc|patterns|..." filter text for the add-files dialog.
    static QString DosyaFiltresi();

    // Appends one item and returns its index; an empty ABaslik takes the file name without
    // its extension. Checks nothing.
    std::int32_t Ekle(const QString& AYol, const QString& ABaslik = QString());
    // Adds a folder (scanned), an existing list file (appended) or an existing media file;
    // returns the number of items added, 0 for anything else. Raises TListeDosyaHatasi when
    // a list file met on the way cannot be read; items added before it stay.
    // A stream address (AkisAdresiMi) is added as it stands, and a list at an address is
    // fetched and read (AdresEkle: that waits on the network, so not on the window thread);
    // a "file://" URI is taken as the local path it names.
    std::int32_t YolEkle(const QString& AYol);
    // Stream addresses and PLS lists (u_zelvaro_liste_adres.cpp).
    // Adds the stream address AAdres: one item, or the entries of the list at it (fetched;
    // each step gives up after 5 s without a byte, and when the scan's Iptal is set). Raises
    // TListeDosyaHatasi when the list cannot be fetched or read. Returns the items added.
    std::int32_t AdresEkle(const QString& AAdres);
    // Appends the entries of the PLS list file ADosya (relative ones against its folder).
    // Raises TListeDosyaHatasi when it cannot be read.
    std::int32_t PlsOku(const QString& ADosya);
    // Appends the entries of a list fetched from AAdres (M3U or PLS by its content): other
    // addresses as they stand, relative entries resolved against AAdres; an entry that names
    // a local path (or a list) is skipped with a log line, as is an HLS list's content, which
    // is played as the one stream AAdres. Returns the items added.
    std::int32_t UzakListeVeriOku(QByteArrayView AVeri, const QString& AAdres);
    // Adds the media of a folder tree, depth-first, each folder's files (sorted by the
    // locale's collation) before its sub-folders, merged with the folder's "zelvaro.m3u8".
    // The folder is made absolute and clean first (lexically, as M3uKlasoru). Links are
    // followed; a folder met again in the same scan is skipped, and no path is added twice
    // by one scan. A missing or unreadable folder adds nothing; a folder list that cannot be
    // read is logged and the folder scanned as if it had none.
    std::int32_t KlasorEkle(const QString& AKlasor);
    // One scan over several folders in order (the library rescan): a folder or a file that
    // an earlier folder of the scan already gave is not added again.
    std::int32_t KlasorlerEkle(const QStringList& AKlasorler);
    // How the folder scans of this list are stopped and followed (a list a scan thread owns):
    // once *Iptal is true a scan stops at its next entry, keeping what it added; Ilerleme is
    // called after each folder with the number of items the scan has added so far. Both on
    // the scanning thread; empty: never stopped, nothing told.
    struct TTaramaDenetimi {
        const std::atomic<bool>* Iptal = nullptr;
        std::function<void(std::int32_t ABulunan)> Ilerleme;
    };
    void TaramaDenetimiAyarla(TTaramaDenetimi ADenetim) { FDenetim = std::move(ADenetim); }
    // A folder of a virtual file system (proc, sysfs, devtmpfs, devpts, cgroup, debugfs,
    // tracefs, securityfs, pstore, bpf and the like), given by an open descriptor: never
    // scanned, its entries are the system's, not media.
    static bool SanalKlasorMu(int AKlasorTanitici);
    // Out-of-range indexes do nothing (and leave the shuffle order as it was).
    void Sil(std::int32_t AIndeks);
    void Tasi(std::int32_t AEski, std::int32_t AYeni);
    void Temizle();
    // Puts the items in a new order: item I of the new list is the item at ASira[I] now.
    // ASira must be a permutation of 0 .. Sayi() - 1, else std::invalid_argument and nothing
    // changes. The shuffle order keeps visiting the same items in the same order. The
    // identity changes nothing (and counts no change).
    void SiraUygula(const std::vector<std::int32_t>& ASira);
    // The order (for SiraUygula) that sorts the list by AAlan: Turkish collation,
    // case-insensitive, numbers by their value ("2" before "10"); AAzalan reverses the field
    // itself (an album's tracks stay in their order); equal items keep their order.
    std::vector<std::int32_t> SiralamaSirasi(TSiralamaAlani AAlan, bool AAzalan) const;
    // The order (for SiraUygula) that moves the items AIndeksler (any order, repeats and
    // indexes out of range ignored) together, in their list order, to the place before the
    // item at AHedef now (Sayi(): the end). A place inside the moved items is taken as the
    // place before the first unmoved item after it.
    std::vector<std::int32_t> TasimaSirasi(std::vector<std::int32_t> AIndeksler,
                                           std::int32_t AHedef) const;
    // Gives back the room the item array holds beyond its items when that is more than an
    // eighth of them (after a large addition); the items stay as they are.
    void FazlaYeriBirak();
    // Counts every change of the items (Ekle, effective Sil and Tasi, Temizle), so a caller
    // can tell whether the list changed since it last looked.
    std::uint64_t DegisiklikSayaci() const noexcept { return FDegisiklik; }
    // Index of the first item from ABas on whose `Yol` equals AYol exactly, or -1.
    // A negative ABas raises std::out_of_range.
    std::int32_t Bul(const QString& AYol) const;
    std::int32_t BulAralik(const QString& AYol, std::int32_t ABas) const;

    const TOgeDizini Ogeler{*this};
    TListeOgesi GetOge(std::int32_t I) const;
    // GetOge(I).Yol, without the rest of the copy.
    QString OgeYolu(std::int32_t I) const;
    std::int32_t Sayi() const noexcept { return static_cast<std::int32_t>(FOgeler.size()); }
    // What the tags of item AIndeks's file told: its duration (seconds, -1 unknown), and,
    // for an item whose title came from the file name, a non-empty AEtiketBasligi replaces
    // the title. Out of range does nothing. The order and the shuffle order stay.
    // AEtiket: the tags behind the columns (null: none known).
    // A title that EtiketliBaslik gives from AEtiket is not held a second time: the item's
    // copies spell it out.
    void BilgiAyarla(std::int32_t AIndeks, std::int32_t ASureSn, const QString& AEtiketBasligi,
                     std::shared_ptr<const TOgeEtiketi> AEtiket = {});
    // The list title made of tags: "Sanatçı - Başlık", the title alone without an artist, empty
    // without a title (the texts as they stand).
    static QString EtiketliBaslik(const TOgeEtiketi& AEtiket);

    // Reads the list file ADosya; AEkle false empties the list first (before the file is
    // touched). Returns the number of items added. Raises TListeDosyaHatasi when the file
    // cannot be read. A line longer than a path can be (YolSiniri) names nothing: skipped.
    std::int32_t M3uOku(const QString& ADosya, bool AEkle);
    // Writes every item to ADosya through a new file renamed over the old one ("#EXTINF"
    // carries the duration in seconds when it is known, else -1); raises
    // TListeDosyaHatasi on failure, and the previous file stays as it was. Items under the
    // list's folder are written relative when that reads back to the same path; a local
    // path that a line cannot carry (a control character, a blank at the end) as a file URI.
    // A symbolic link stays: the file it leads to is replaced, by a new file beside it. What
    // is not a regular file (a folder, a device, a FIFO) is never replaced.
    void M3uYaz(const QString& ADosya) const;
    // A list holding the same items (nothing else), for writing on another thread while
    // this one changes on.
    std::unique_ptr<TCalmaListesi> OgeKopyasi() const;

    // The byte-level reader behind M3uOku: decodes AVeri, appends its entries resolved
    // against the list folder AKlasor (which ends with "/") and returns their number.
    // Never fails on content (std::runtime_error only when the system lacks the converter).
    std::int32_t M3uVeriOku(QByteArrayView AVeri, const QString& AKlasor);
    // The exact bytes M3uYaz writes for a list file in folder AKlasor.
    QByteArray M3uVerisi(const QString& AKlasor) const;

    // The list folder F of a list file: the path made absolute and cleaned lexically, cut
    // after its last "/".
    static QString M3uKlasoru(const QString& ADosya);
    // The well-formedness test that chooses between UTF-8 and Windows-1254.
    static bool Utf8Mi(QByteArrayView AVeri);
    // A file name's bytes as a text: true when the text gives the same bytes back (a name
    // that is not UTF-8 would lose its bytes and name another file or none).
    static bool AdKorunurMu(QByteArrayView AAd);
    // A file name's bytes for the log and the user: bytes that are not UTF-8 as \xNN.
    static QString AdGoster(QByteArrayView AAd);
    // Names skipped by the folder scans so far because they are not UTF-8 (each is logged).
    std::int32_t AtlananAdSayisi() const noexcept { return FAtlananAd; }
    // The list file's text: UTF-8 (byte-order mark skipped) when Utf8Mi, else Windows-1254;
    // std::runtime_error only when the system has no Windows-1254 converter.
    static QString M3uMetniCoz(QByteArrayView AVeri);
    // The path an entry line (already trimmed) names, for a list in folder AKlasor.
    static QString GirdiCozumle(const QString& ASatir, const QString& AKlasor);
    // The title Ekle gives an item added without one.
    static QString BaslikTuret(const QString& AYol);
    // A folder path as it is stored: absolute against the current folder and clean
    // (lexically: "." and ".." resolved, no link resolved, no "/" at the end).
    static QString TamKlasorYolu(const QString& AKlasor);
    // Sorts paths with the collation of the folder scans (the locale's, case-insensitive;
    // Turkish under a C locale); paths it holds equal keep a fixed order by code units.
    static void YollariSirala(QStringList& AYollar);
    // The longest path the system can open (PATH_MAX, in UTF-8 bytes): a list line that
    // names a longer one is skipped.
    static constexpr qsizetype YolSiniri = 4096;

    // Draws a new shuffle order (Fisher-Yates) for the current items. When AIlk is an item's
    // index it comes first, so that stepping on from it visits every other item once.
    void KarisikTazele(std::int32_t AIlk = -1);
    // The index to play after / before AIndeks, or -1. Allocate nothing while the shuffle
    // order is valid. An order they have to draw (after a change of the items) starts at
    // AIndeks when that is an item's index.
    std::int32_t Siradaki(std::int32_t AIndeks, bool AKarisik, TTekrarKipi ATekrar);
    std::int32_t Onceki(std::int32_t AIndeks, bool AKarisik, TTekrarKipi ATekrar);

    // The program-wide generator the shuffle draws from; not owned, must outlive its use.
    // nullptr (the default) selects a generator of the list's own, seeded at construction.
    void UreteciAyarla(std::mt19937* AUretec) noexcept;
    // The shuffle order: empty, or a permutation of 0 .. Sayi() - 1 in play order.
    const std::vector<std::int32_t>& KarisikSira() const noexcept { return FKarisikSira; }

private:
    struct TTarama;
    std::int32_t SatirlariOku(QStringView AMetin, const QString& AKlasor);
    static QString GirdiCozumle(QStringView ASatir, const QString& AKlasor, bool AKlasorTemiz);
    std::int32_t KlasorTara(const QString& AKlasor, TTarama& ATarama);
    std::int32_t TaramadaEkle(const QString& AYol, const QString& ABaslik, TTarama& ATarama);
    void KarisikKur(std::int32_t AIlk);
    void KarisikGerekirseKur(std::int32_t AIlk);
    std::int32_t KarisikKonum(std::int32_t AIndeks) const noexcept;
    // The title of a held item: a null `Baslik` of an item titled from its file name that has
    // tags stands for EtiketliBaslik of its tags.
    static QString OgeBasligi(const TListeOgesi& AOge);
    // The title column's text: the title tag, unless the title was given (a list file's
    // "#EXTINF", the caller).
    static QString GorunenBaslik(const TListeOgesi& AOge);

    std::vector<TListeOgesi> FOgeler;
    std::vector<std::int32_t> FKarisikSira;
    std::uint64_t FDegisiklik = 0;
    std::int32_t FAtlananAd = 0;
    TTaramaDenetimi FDenetim;
    std::mt19937 FKendiUreteci;
    std::mt19937* FUretec = nullptr;
};
