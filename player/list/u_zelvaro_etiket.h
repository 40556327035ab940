// Tags, duration and embedded cover art of one media file, read with TagLib. QtCore only.
// Every function here is reentrant: the worker pool calls them from several threads at once,
// each on its own file.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

// The loudness tags of one file, at the ReplayGain reference (-18 LUFS): gains in dB, peaks
// as a fraction of full scale. Empty where the file says nothing.
struct TSesKazanci {
    std::optional<double> ParcaDb;
    std::optional<double> ParcaTepe;
    std::optional<double> AlbumDb;
    std::optional<double> AlbumTepe;

    bool Bos() const { return !ParcaDb && !ParcaTepe && !AlbumDb && !AlbumTepe; }
    friend bool operator==(const TSesKazanci&, const TSesKazanci&) = default;
};

// What the tags of one file say. SureMs is -1 when the duration is unknown.
struct TEtiketBilgisi {
    TEtiketBilgisi() = default;
    TEtiketBilgisi(std::int64_t ASureMs, QString ASanatci, QString ABaslik,
                   TSesKazanci AKazanc = {})
        : SureMs(ASureMs), Sanatci(std::move(ASanatci)), Baslik(std::move(ABaslik)),
          Kazanc(std::move(AKazanc))
    {
    }

    std::int64_t SureMs = -1;
    QString Sanatci;
    QString Baslik;
    TSesKazanci Kazanc;
    QString Album;
    // The disc's and the track's number ("2/12" gives 2); 0 when the tags give none.
    std::int32_t DiskNo = 0;
    std::int32_t ParcaNo = 0;
    // The year of the recording; 0 when the tags give none.
    std::int32_t Yil = 0;

    friend bool operator==(const TEtiketBilgisi&, const TEtiketBilgisi&) = default;
};

// Tag texts longer than this are cut when read (from the file and from the cache): a title
// is shown in a list row and in the window caption, and a megabyte of it only slows both.
constexpr qsizetype KEnUzunEtiket = 512;
// AMetin cut to KEnUzunEtiket characters, never inside a surrogate pair.
QString EtiketMetniKisalt(QString AMetin);

// Reads the artist, the title, the album, the disc and track numbers and the duration of AYol. A
// file the tag library does not know or cannot parse gives an empty result (SureMs -1); nothing is
// thrown. The texts are cut with EtiketMetniKisalt. The loudness tags: REPLAYGAIN_TRACK_GAIN/PEAK
// and REPLAYGAIN_ALBUM_GAIN/PEAK (ID3v2 TXXX, Vorbis comments, APE, MP4
// "----:com.apple.iTunes:replaygain_*"); without them, Opus R128_TRACK_GAIN and
// R128_ALBUM_GAIN (Q7.8 dB relative to -23 LUFS, so 5 dB are added).
TEtiketBilgisi EtiketOku(const QString& AYol);

// The list title the tags give: "Sanatçı - Başlık", the title alone without an artist, and
// empty without a title (the title from the file name stays then). Blanks at both ends are
// removed, line breaks become spaces.
QString EtiketBasligi(const TEtiketBilgisi& ABilgi);

// The largest loudness correction a gain tag can hold: one beyond it in either direction is
// damaged (no recording is that far from the reference) and is taken for none, with a log
// line when read from a file.
constexpr double KEnBuyukKazancDb = 24.0;
// A gain text ("-6.50 dB", "+1.2", "-3,5 dB") in dB; nullopt when it is none or out of
// -KEnBuyukKazancDb..KEnBuyukKazancDb.
std::optional<double> KazancOku(const QString& AMetin);
// A peak text ("0.988547") as a fraction; nullopt when it is none or out of 0..100.
std::optional<double> TepeOku(const QString& AMetin);
// An R128 gain text (a signed Q7.8 integer relative to -23 LUFS) at the ReplayGain reference;
// nullopt when that is out of -KEnBuyukKazancDb..KEnBuyukKazancDb.
std::optional<double> R128Oku(const QString& AMetin);

// Whole seconds for "#EXTINF": rounded to the nearest second, -1 when unknown.
std::int32_t SureSaniye(std::int64_t ASureMs) noexcept;

// The encoded bytes (JPEG, PNG, ...) of the picture embedded in AYol: ID3v2 APIC, FLAC
// picture blocks, MP4 "covr", Ogg Vorbis/Opus METADATA_BLOCK_PICTURE, ASF WM/Picture. The
// front cover when the file says which one it is, else the first picture. Empty when none.
QByteArray GomuluKapakOku(const QString& AYol);

// The number at the start of a disc or track text ("3", "03/12", " 2 of 5"); 0 when there is
// none or it is out of 1 .. 9999.
std::int32_t SiraNumarasiOku(const QString& AMetin);

// The album tag of AYol (cut like the other texts); empty when none or unreadable.
QString EtiketAlbumu(const QString& AYol);
