// A few worker threads that read the tags and durations of files off the window thread,
// through the results cache of the data folder. QtCore only.
//
// The window thread hands paths in with Ver (non-blocking; the queue is bounded), and takes
// the results with SonuclariAl after the wake-up callback has told it that some are ready.
// The callback runs on a worker thread, once per batch (it is not called again until
// SonuclariAl has been called), so it must only post (QMetaObject::invokeMethod, queued).
//
// The cache is the library's database (TKitaplikVeritabani), opened and written by a thread of
// its own that the pool starts and joins; the workers wait for it to be opened (and an old
// cache text file moved into it) before their first lookup, and then look each file up
// through a read-only connection of their own. What the workers and the watcher put is held
// only until the cache thread has written it (in batches of KYigin); nothing per file is kept
// otherwise. Nothing the window thread calls here waits for a file or the database.
#pragma once

#include "u_zelvaro_etiket.h"
#include "u_zelvaro_etiket_onbellek.h"
#include "u_zelvaro_kitaplik_vt.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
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

    // AOnbellekDosyasi: the database file (empty: no cache). AEskiOnbellek: a cache text file
    // of an earlier version (TEtiketOnbellegi's format), read once into the database and then
    // removed (kept when the database cannot be written). AIsciSayisi: the most workers, 0 for
    // as many as the processors the calling thread may run on (its affinity, 1 to 4), counted
    // when work comes. No worker runs before the first path: one starts for each path queued
    // that no idle worker is there to take, up to that number, and stays until Durdur. The
    // cache is read by the cache thread (started here when there is a file) before any file.
    TEtiketHavuzu(QString AOnbellekDosyasi, TUyandirici AUyandir, int AIsciSayisi = 0,
                  std::size_t AKapasite = 256, TSureYedegi ASureYedegi = {},
                  QString AEskiOnbellek = {});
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
    // Asks the cache thread to write the cache's changes to the database (one transaction);
    // returns at once. Nothing is written before the database has been read whole. A failure
    // is logged and told (SorunlariAl); the changes stay to be written by the next write.
    void KayitIste();
    // After Durdur: whether the last write (made by the cache thread before it ended) stored
    // every change. Before Durdur it only asks (KayitIste) and returns true.
    bool OnbellegiKaydet();
    // Drops AYol's entry (its file is gone); written with the next write.
    void Unut(const QString& AYol);
    // Entries read elsewhere (the library's watcher) put, and the files gone dropped; the
    // write is asked for. Any thread.
    void KitaplikGuncelle(const std::vector<TKitaplikKaydi>& AGelen,
                          const std::vector<QString>& AGiden);
    // Asks the cache thread for the rows under AKlasorler (after the pending changes are
    // written); AHazir (any thread: only post) is called when KitaplikAl has them. A later
    // request replaces one not yet answered.
    void KitaplikIste(const QStringList& AKlasorler, TUyandirici AHazir);
    // The answer to the last KitaplikIste, once (empty optional when none is ready).
    std::optional<std::vector<TKitaplikKaydi>> KitaplikAl();
    // The cache file has been read (or there is none); false while it is being read.
    bool OnbellekHazir() const;
    // What befell the cache file since the last call (set aside, not written), for the user;
    // each text once. Any thread.
    QStringList SorunlariAl();
    // Changes held at most before the cache thread is asked to write them.
    static constexpr std::size_t KYigin = 512;

    // Entries in the cache: the database's rows at its last write (or opening).
    qsizetype OnbellekSayisi() const { return FOnbellekSayisi.load(); }
    // Changes held for the next write (puts and drops, and paths to mark used).
    std::size_t BekleyenSayisi() const;

    // Files answered from the cache, and files read with the tag library.
    std::int64_t Isabet() const noexcept { return FIsabet.load(); }
    std::int64_t Okunan() const noexcept { return FOkunan.load(); }
    // Workers started so far.
    int IsciSayisi() const;

private:
    // A change not yet written: the row put, or none when the path was dropped. FSira orders
    // the changes, so that a write forgets only what it stored.
    struct TBekleyen {
        std::optional<TKitaplikKaydi> Kayit;
        std::uint64_t Sira = 0;
    };

    void Calis();
    void IsciEkle();
    // FKilit altında: keeps AYol's change and asks for a write once enough are held.
    void Beklet(const QString& AYol, std::optional<TKitaplikKaydi> AKayit);
    // FKilit altında
    void YiginDenetle();
    // A worker's lookup: the held changes first, then the database through AOkuyucu (opened
    // again when the cache thread has opened another file since, ANesil).
    std::optional<TEtiketBilgisi> OnbellektenBul(const QString& AYol, const TDosyaKimligi& AKimlik,
                                                 TKitaplikVeritabani& AOkuyucu, int& ANesil);
    void OnbellekCalis();
    bool Kaydet(TKitaplikVeritabani& AVt);
    void EskiOnbellegiTasi(TKitaplikVeritabani& AVt);
    // Opens (or makes) the database; what befell it is logged and told.
    bool VtAc(TKitaplikVeritabani& AVt);
    // Keeps AMetin for SorunlariAl (once) and wakes the window.
    void Sorunla(const QString& AMetin);
    TEtiketSonucu Isle(const QString& AYol, TKitaplikVeritabani& AOkuyucu, int& ANesil);

    const QString FOnbellekDosyasi;
    const QString FEskiOnbellek;
    const TUyandirici FUyandir;
    const std::size_t FKapasite;
    const TSureYedegi FSureYedegi;
    const int FIsciSiniri; // 0: by the processors
    std::atomic<bool> FDurIstendi{false};
    std::atomic<qsizetype> FOnbellekSayisi{0};

    mutable std::mutex FKilit;
    std::condition_variable FIsVar;
    // FKilit altında
    std::deque<QString> FKuyruk;
    std::vector<TEtiketSonucu> FSonuclar;
    std::size_t FIslenen = 0;  // taken from the queue, result not yet stored
    bool FUyandirildi = false; // woken, SonuclariAl not yet called
    bool FDur = false;
    bool FYuklendi = false;  // the cache thread has read the file (or given up)
    bool FTamOkundu = false; // ... and read it whole: a write may replace it
    bool FKayitIstendi = false;
    bool FIscilerBitti = false; // Durdur joined the workers: the cache thread's last write
    bool FSonKayitTamam = true;
    QHash<QString, TBekleyen> FBekleyen;
    std::vector<QString> FKullanilan; // found in the database, not yet marked so
    std::uint64_t FSira = 0;
    std::size_t FYiginEsigi = KYigin; // raised past what a failed write left
    int FVtNesli = 0;                 // files the cache thread has opened so far
    std::optional<QStringList> FKitaplikIstegi;
    TUyandirici FKitaplikHazir;
    std::optional<std::vector<TKitaplikKaydi>> FKitaplik;
    QStringList FSorunlar;                // for SorunlariAl
    std::size_t FBosIsci = 0;             // workers waiting for a path
    std::condition_variable FOnbellekIsi; // woken for FKayitIstendi and FDur

    std::atomic<std::int64_t> FIsabet{0};
    std::atomic<std::int64_t> FOkunan{0};
    std::thread FOnbellekIscisi; // started when everything above exists
    // Started by Ver under FKilit, joined by Durdur; none is added once FDur is set.
    std::vector<std::thread> FIsciler;
};
