// One writer per data folder: an exclusive lock (flock) on "zelvaro.kilit" inside the folder,
// held for the player's lifetime, whatever runtime folder or socket the player uses. The
// system releases it however its holder ends, so the lock of a player that is gone is taken
// at once. The holder writes into the file the socket it listens on, so that a later start
// that cannot reach it through its own runtime folder still hands its paths over.
//
// File format (UTF-8 lines): "ZELVARO KILIT 1", "SOKET " + percent-encoded socket path,
// "PID " + process id. Window thread, before the main window exists.
#pragma once

#include <QString>
#include <QStringList>

class TVeriKilidi {
public:
    enum TSonuc {
        vkAlindi,     // this player is the folder's one writer
        vkBaskasinda, // another player holds the lock: this one must not write the folder
        vkKilitsiz    // no lock could be made (a read-only folder, say): run on as before
    };

    explicit TVeriKilidi(const QString& AVeriKlasoru);
    // Releases the lock (the file stays).
    ~TVeriKilidi();
    TVeriKilidi(const TVeriKilidi&) = delete;
    TVeriKilidi& operator=(const TVeriKilidi&) = delete;

    // Takes the lock without waiting. What stands under the lock's name and is no regular
    // file, or is another user's file no player holds, is set aside under a new name first
    // (AyrilanDosya), never removed.
    TSonuc Al();
    // The holder: the socket later starts reach it on (empty: none); false when the file
    // could not be written.
    bool SoketYaz(const QString& ASoketYolu);
    // vkBaskasinda: the socket the holder wrote, when it is a socket of this user; else empty.
    QString SahibininSoketi() const;
    // Why Al answered vkKilitsiz (a log text, without diacritics).
    QString Neden() const { return FNeden; }
    // What Al set aside, as "old -> new" paths (empty when nothing).
    QString AyrilanDosya() const { return FAyrilan; }
    QString Yol() const { return FYol; }

    // The lock's holder only: removes the temporary files that saves of the files AHedefler
    // (full paths: the data folder's files, or where their links lead) left behind when they
    // were cut off: regular files of this user named "<file>.XXXXXX" (6 letters or digits)
    // beside each, older than this call. Returns the paths removed.
    QStringList ArtiklariTemizle(const QStringList& AHedefler) const;

private:
    bool Ac(QString& ANeden);
    bool KenaraAl();

    QString FKlasor;
    QString FYol;
    QString FNeden;
    QString FAyrilan;
    int FFd = -1;
    bool FTutuyor = false;
};
