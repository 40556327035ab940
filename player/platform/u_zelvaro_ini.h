// INI ("profile") files with the semantics of the Windows private-profile functions: a key is
// read, written or deleted one at a time, straight from and to the file; a write changes only
// its own line and keeps every other line, comment and key order byte for byte.
//
// Format: "[bolum]" lines, then "anahtar=deger" lines. UTF-8, with or without a byte-order
// mark; LF or CR LF line ends; spaces and tabs around names and values are ignored; section
// and key names compare case-insensitively. Lines starting with ";" or "#" are comments.
// Lines this module writes are "anahtar=deger" ended by CR LF.
//
// QtCore only; not thread-safe per file (callers use one thread, the window's).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

// A write or delete could not replace the file; the file on disk is what it was before.
// what() names the file; Neden() is the reason alone, for the user (the system's own text,
// never a made-up one).
class TIniHatasi : public std::runtime_error {
public:
    explicit TIniHatasi(const std::string& AMesaj, QString ANeden = QString())
        : std::runtime_error(AMesaj), FNeden(std::move(ANeden))
    {
    }
    const QString& Neden() const noexcept { return FNeden; }

private:
    QString FNeden;
};

// --- The parser, on the file's bytes (no I/O) ---

// The value of AAnahtar in the first section named ABolum, trimmed; nullopt when the section
// or the key is not there. The first of duplicate keys wins.
std::optional<QString> IniDegerBul(const QByteArray& AIcerik, QStringView ABolum,
                                   QStringView AAnahtar);

// AIcerik with AAnahtar of ABolum set to ADeger: the key's line is replaced in place (its key
// text kept), a missing key goes after the last key line of its section (or right after the
// header), a missing section is appended at the end. Throws TIniHatasi for a name or value
// the format cannot hold (a line break, "=" in a key, "]" in a section, an empty key).
QByteArray IniDegerYerlestir(const QByteArray& AIcerik, QStringView ABolum, QStringView AAnahtar,
                             QStringView ADeger);

// AIcerik without the first line of AAnahtar in ABolum; unchanged when it is not there.
QByteArray IniAnahtarCikar(const QByteArray& AIcerik, QStringView ABolum, QStringView AAnahtar);

// An integer as the profile functions read it: optional sign, then decimal digits or a
// hexadecimal number after "0x", "0X" or "$" (up to 32 bits, taken as two's complement).
// Surrounding blanks are allowed; anything else, or a decimal out of the 32-bit range, is
// nullopt.
std::optional<std::int32_t> IniSayiCoz(QStringView AMetin);

// --- One INI file on disk ---

// Each call opens the file afresh. Reads never fail: a missing or unreadable file reads as
// empty and every key gives its default. Writes re-read the file, change one line and replace
// the file atomically (QSaveFile: a new file renamed over the old); the first write creates
// the file (not its folder). On any failure they throw TIniHatasi and leave the old file.
// A symbolic link stays: the file it leads to is replaced, by a new file beside it; what is
// not a regular file (a folder, a device, a FIFO) is never replaced.
class TIniDosyasi {
public:
    explicit TIniDosyasi(QString AYol);

    const QString& Yol() const { return FYol; }
    // The file exists (as a file, links followed).
    bool Var() const;

    bool AnahtarVar(QStringView ABolum, QStringView AAnahtar) const;
    QString MetinOku(QStringView ABolum, QStringView AAnahtar, const QString& AVarsayilan) const;
    // AVarsayilan when the key is missing, empty or not an integer (IniSayiCoz).
    std::int32_t SayiOku(QStringView ABolum, QStringView AAnahtar, std::int32_t AVarsayilan) const;
    // Any integer other than 0 is true; AVarsayilan when there is no integer.
    bool MantiksalOku(QStringView ABolum, QStringView AAnahtar, bool AVarsayilan) const;

    void MetinYaz(QStringView ABolum, QStringView AAnahtar, const QString& ADeger);
    void SayiYaz(QStringView ABolum, QStringView AAnahtar, std::int32_t ADeger);
    // Written as "1" or "0".
    void MantiksalYaz(QStringView ABolum, QStringView AAnahtar, bool ADeger);
    // Deleting a key that is not there (or from a missing file) writes nothing.
    void AnahtarSil(QStringView ABolum, QStringView AAnahtar);

    // A batch: from DegisiklikBaslat on, writes and deletes change a copy in memory (reads
    // see it) and DegisiklikleriYaz replaces the file once, atomically. A batch that is not
    // finished (an exception on the way) writes nothing. Both throw TIniHatasi; the batch
    // ends with DegisiklikleriYaz either way.
    void DegisiklikBaslat();
    void DegisiklikleriYaz();

private:
    QByteArray Icerik() const;
    QByteArray YazmakIcinOku() const;
    void Kaydet(const QByteArray& AEski, const QByteArray& AYeni);

    QString FYol;
    std::optional<QByteArray> FBekleyen; // the batch's content
    QByteArray FBekleyenEski;            // the file as the batch began
};
