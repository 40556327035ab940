// The cover cache: the embedded covers of the items played last, each in a file of one
// folder of the user's cache, for the desktop's sound menu (MPRIS artUrl).
//
// The folder is the cache's own only when it is a real folder of this user: one that is a
// link, a file, a FIFO or another user's gets no cover and loses nothing. Inside it, only
// regular files whose names the cache makes are ever replaced or removed; whatever else
// lies there is left alone. A cover is written under a temporary name and renamed, so a full
// disk or a kill never leaves an empty or partial cover under its final name.
//
// Any thread; two calls at once (two opener threads) may write the same cover, the last
// rename wins and both files are whole.
#pragma once

#include <QByteArray>
#include <QString>

struct TKapakYazimi {
    QString Dosya; // the cover's file; empty when none was written
    // Why there is none, for the user (with the Turkish letters; names the file or folder);
    // empty when the cover is there or there was nothing to write.
    QString Sorun;
};

// Writes the cover AVeri of the item AAnahtar (its path) into AKlasor, unless that cover is
// there already (then it is only marked as used), and keeps the newest AEnCok covers of the
// folder. AKlasor's parents are made when missing; AKlasor itself is made with mode 0700.
TKapakYazimi KapakYaz(const QString& AKlasor, const QString& AAnahtar, const QByteArray& AVeri,
                      int AEnCok = 50);

// The cover file's name for AAnahtar and AVeri: 40 hexadecimal digits and ".png" or ".jpg".
QString KapakDosyaAdi(const QString& AAnahtar, const QByteArray& AVeri);
