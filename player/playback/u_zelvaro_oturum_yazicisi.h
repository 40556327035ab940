// The session's one writer: the saves handed to it are written one at a time, in the order
// they were given, on a thread it owns. The thread starts with the first save; the destructor
// lets it write what it was given (a save is never dropped), then joins it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TOturumYazicisi {
public:
    // A save. AYazilan: the order number of the newest save written so far (its writer's
    // own, under the writer's lock), so that a save taken before it can tell it is out of
    // date and write nothing.
    using TIs = std::function<void(std::uint64_t& AYazilan)>;

    TOturumYazicisi() = default;
    ~TOturumYazicisi();
    TOturumYazicisi(const TOturumYazicisi&) = delete;
    TOturumYazicisi& operator=(const TOturumYazicisi&) = delete;

    // Window thread: AIs is written on the writer's thread after the saves given before it.
    void Ver(TIs AIs);
    // Any thread: AIs runs here and now, under the writer's lock (never beside a save of the
    // writer's thread).
    void Simdi(const TIs& AIs);
    // Saves given and not yet written (tests).
    std::size_t Bekleyen() const;

private:
    void Calis();

    mutable std::mutex FKilit; // FKuyruk, FDur, FYaziyor
    std::condition_variable FIsVar;
    std::deque<TIs> FKuyruk;
    bool FDur = false;
    bool FYaziyor = false;
    std::mutex FYazmaKilidi;    // held while a save writes
    std::uint64_t FYazilan = 0; // under FYazmaKilidi
    std::thread FIplik;         // started by the first Ver; joined by the destructor
};
