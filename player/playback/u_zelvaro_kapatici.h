// The closer of the playback object: closes the engines left behind (the item before a next,
// an open nobody waits for any more) on a thread of its own, so that the window never waits
// for an engine's threads to end (the sound device's above all, which can take a quarter of a
// second).
//
// Threads. The owner (the playback object, on the window thread) starts the closer's thread in
// the constructor and stops and joins it in the destructor, which first closes what is still
// queued. The window thread hands engines over (Kapat) and takes them back once closed
// (Kapananlar), so that every engine is released on the window thread. An opener thread that
// is to open an engine handed over waits for its close (TKapatmaSirasi::Bekle); the order is
// shared, so it outlives the closer for threads that end after their playback object.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class IZelvaroMotor;

// How far the closer has come: closes are numbered from 1 in the order handed over.
class TKapatmaSirasi {
public:
    // Any thread: returns once close ASira and every one before it has returned (at once for
    // 0).
    void Bekle(std::uint64_t ASira);
    // The closer's thread: close ASira has returned.
    void Bitti(std::uint64_t ASira);

private:
    std::mutex FKilit;
    std::condition_variable FKosul;
    std::uint64_t FBiten = 0; // FKilit
};

class TKapatici {
public:
    // AKapandi: called on the closer's thread after each close (the owner posts itself a
    // wake-up to collect the engine).
    explicit TKapatici(std::function<void()> AKapandi);
    // Closes what is still queued, then joins the thread (Durdur).
    ~TKapatici();
    TKapatici(const TKapatici&) = delete;
    TKapatici& operator=(const TKapatici&) = delete;

    // Window thread: AMotor is closed on the closer's thread, and when ABirakilacak (the caller
    // keeps it no longer) what it keeps for later media too; the caller makes no call on it
    // until it has come back from Kapananlar or an opener has waited for the number returned.
    std::uint64_t Kapat(std::shared_ptr<IZelvaroMotor> AMotor, bool ABirakilacak);
    // The number of the last close handed over (0: none yet).
    std::uint64_t SonSira() const { return FVerilen; }
    const std::shared_ptr<TKapatmaSirasi>& Sira() const { return FSira; }
    // Window thread: closes what is still queued and joins the thread; nothing may be handed
    // over afterwards. Kapananlar then holds every engine handed over.
    void Durdur();
    // Window thread: the engines closed since the last call, for the caller to release.
    std::vector<std::shared_ptr<IZelvaroMotor>> Kapananlar();

private:
    void Calis();

    std::function<void()> FKapandi;
    std::shared_ptr<TKapatmaSirasi> FSira = std::make_shared<TKapatmaSirasi>();
    std::uint64_t FVerilen = 0; // window thread
    std::mutex FKilit;
    std::condition_variable FKosul;
    // Below: FKilit.
    struct TIs {
        std::uint64_t Sira = 0;
        std::shared_ptr<IZelvaroMotor> Motor;
        bool Birakilacak = false;
    };
    std::deque<TIs> FKuyruk;
    std::vector<std::shared_ptr<IZelvaroMotor>> FKapanan;
    bool FSon = false;
    std::thread FIp; // last: starts once the fields above exist
};
