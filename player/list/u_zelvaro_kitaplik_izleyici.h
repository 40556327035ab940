// Watches the library folders with inotify on a thread of its own (started by the
// constructor, stopped and joined by the destructor): a file written, moved in or removed
// below them is reported, with its tags read, a quarter of a second after the folder went
// quiet. Folders are watched up to a bound of watches; a folder tree larger than that is not
// watched (told, and handed to ABuyuk, to be rescanned instead). A folder that is missing, not a
// folder, unreadable or a link loop is told and skipped; links to folders inside the trees are
// not followed. QtCore only; the callbacks run on the watcher's thread (the owner posts them).
#pragma once

#include "u_zelvaro_kitaplik_vt.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class TKitaplikIzleyici {
public:
    struct TDegisim {
        std::vector<TKitaplikKaydi> Gelen; // files added or changed, with their tags
        std::vector<QString> Giden;        // files removed (or moved out)
    };
    using TDegisimBildirimi = std::function<void(TDegisim)>;
    // A text for the user: a folder skipped, or too large to watch.
    using TSorunBildirimi = std::function<void(const QString&)>;
    // Whether a file name is one of the library's (a media file).
    using TDosyaSuzgeci = std::function<bool(const QString&)>;
    // A library folder (as given) that is too large to watch: it is to be rescanned instead.
    using TBuyukBildirimi = std::function<void(const QString&)>;

    // AEnCokIzleme: the most folders watched in all (0: a quarter of the system's limit for
    // the user, at most 8192).
    TKitaplikIzleyici(TDegisimBildirimi ADegisim, TSorunBildirimi ASorun, TDosyaSuzgeci ASuzgec,
                      std::size_t AEnCokIzleme = 0, TBuyukBildirimi ABuyuk = {});
    ~TKitaplikIzleyici();
    TKitaplikIzleyici(const TKitaplikIzleyici&) = delete;
    TKitaplikIzleyici& operator=(const TKitaplikIzleyici&) = delete;

    // The folders watched from now on (the earlier ones are dropped). Returns at once.
    void Izle(const QStringList& AKlasorler);
    // Folders under watch now (for tests).
    std::size_t IzlenenSayisi() const;

private:
    void Calis();

    const TDegisimBildirimi FDegisim;
    const TSorunBildirimi FSorun;
    const TDosyaSuzgeci FSuzgec;
    const TBuyukBildirimi FBuyuk;
    std::size_t FEnCok;
    int FUyandirma = -1; // eventfd: wakes the thread for a new folder list or the stop

    mutable std::mutex FKilit;
    // FKilit altında
    std::optional<QStringList> FYeniKlasorler;
    bool FDur = false;
    std::size_t FIzlenen = 0;
    std::thread FIp; // last: starts once the fields above exist
};
