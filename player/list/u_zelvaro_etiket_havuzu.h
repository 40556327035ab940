// A few worker threads that read the tags and durations of files off the window thread,
// through the results cache of the data folder. QtCore only.
//
// The window thread hands paths in with Ver (non-blocking; the queue is bounded), and takes
// the results with SonuclariAl after the wake-up callback has told it that some are ready.
// The callback runs on a worker thread, once per batch (it is not called again until
// SonuclariAl has been called), so it must only post (QMetaObject::invokeMethod, queued).
#pragma once

#include "u_zelvaro_etiket.h"
#include "u_zelvaro_etiket_onbellek.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TEtiketSonucu {
    QString Yol;
    TEtiketBilgisi Bilgi;
    bool Var = false; // the path named an existing regular file
};

class TEtiketHavuzu {
public:
    using TUyandirici = std::function<void()>;
    // The duration of a file the tag library could not tell, in ms (-1: unknown); runs on a
    // worker thread, for several files at once.
    using TSureYedegi = std::function<std::int64_t(const QString&)>;

    // AOnbellekDosyasi: the cache file (empty: no cache). AIsciSayisi 0 chooses by the number
    // of processors (2 to 4). The cache is read by the first worker before any file.
    TEtiketHavuzu(QString AOnbellekDosyasi, TUyandirici AUyandir, int AIsciSayisi = 0,
                  std::size_t AKapasite = 256, TSureYedegi ASureYedegi = {});
    // Stops: the files being read are finished, the queued ones dropped, the threads joined.
    ~TEtiketHavuzu();
    TEtiketHavuzu(const TEtiketHavuzu&) = delete;
    TEtiketHavuzu& operator=(const TEtiketHavuzu&) = delete;

    // Queues AYol; false when the queue is full (try again after SonuclariAl) or stopped.
    bool Ver(const QString& AYol);
    std::size_t BosYer() const;
    // Every result ready so far, in the order they were finished.
    std::vector<TEtiketSonucu> SonuclariAl();
    // Stops as the destructor does; later calls of Ver are refused. Idempotent.
    void Durdur();
    // Drops the queued paths (those being read still give their results).
    void Bosalt();
    // Nothing queued, nothing being read, no result waiting.
    bool Bosta() const;
    // Writes the cache file when the cache changed; false when the write failed.
    bool OnbellegiKaydet();

    // Files answered from the cache, and files read with the tag library.
    std::int64_t Isabet() const noexcept { return FIsabet.load(); }
    std::int64_t Okunan() const noexcept { return FOkunan.load(); }
    int IsciSayisi() const noexcept { return static_cast<int>(FIsciler.size()); }

private:
    void Calis();
    void OnbellegiYukle();
    TEtiketSonucu Isle(const QString& AYol);

    const QString FOnbellekDosyasi;
    const TUyandirici FUyandir;
    const std::size_t FKapasite;
    const TSureYedegi FSureYedegi;
    TEtiketOnbellegi FOnbellek; // locks itself
    std::once_flag FYuklendi;

    mutable std::mutex FKilit;
    std::condition_variable FIsVar;
    // FKilit altında
    std::deque<QString> FKuyruk;
    std::vector<TEtiketSonucu> FSonuclar;
    std::size_t FIslenen = 0;  // taken from the queue, result not yet stored
    bool FUyandirildi = false; // woken, SonuclariAl not yet called
    bool FDur = false;

    std::atomic<std::int64_t> FIsabet{0};
    std::atomic<std::int64_t> FOkunan{0};
    std::vector<std::thread> FIsciler; // last: started when everything above exists
};
