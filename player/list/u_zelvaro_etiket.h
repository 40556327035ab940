// Tags, duration and embedded cover art of one media file, read with TagLib. QtCore only.
// Every function here is reentrant: the worker pool calls them from several threads at once,
// each on its own file.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What the tags of one file say. SureMs is -1 when the duration is unknown.
struct TEtiketBilgisi {
    std::int64_t SureMs = -1;
    QString Sanatci;
    QString Baslik;

    friend bool operator==(const TEtiketBilgisi&, const TEtiketBilgisi&) = default;
};

// Tag texts longer than this are cut when read (from the file and from the cache): a title
// is shown in a list row and in the window caption, and a megabyte of it only slows both.
constexpr qsizetype KEnUzunEtiket = 512;
// AMetin cut to KEnUzunEtiket characters, never inside a surrogate pair.
QString EtiketMetniKisalt(QString AMetin);

// Reads the artist, the title and the duration of AYol. A file the tag library does not know
// or cannot parse gives an empty result (SureMs -1); nothing is thrown. The texts are cut
// with EtiketMetniKisalt.
TEtiketBilgisi EtiketOku(const QString& AYol);

// The list title the tags give: "Sanatçı - Başlık", the title alone without an artist, and
// empty without a title (the title from the file name stays then). Blanks at both ends are
// removed, line breaks become spaces.
QString EtiketBasligi(const TEtiketBilgisi& ABilgi);

// Whole seconds for "#EXTINF": rounded to the nearest second, -1 when unknown.
std::int32_t SureSaniye(std::int64_t ASureMs) noexcept;

// The encoded bytes (JPEG, PNG, ...) of the picture embedded in AYol: ID3v2 APIC, FLAC
// picture blocks, MP4 "covr", Ogg Vorbis/Opus METADATA_BLOCK_PICTURE, ASF WM/Picture. The
// front cover when the file says which one it is, else the first picture. Empty when none.
QByteArray GomuluKapakOku(const QString& AYol);
