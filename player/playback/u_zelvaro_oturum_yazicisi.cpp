/*
 * Runs save jobs on one background thread or directly in the caller; one lock guards the queue,
 * another is held through each write, so queueing does not wait for a running save.
 */
#include "u_zelvaro_oturum_yazicisi.h"

#include <utility>

TOturumYazicisi::~TOturumYazicisi()
{
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        // Set under the lock, or the thread could miss the wake-up between its check and its wait.
        FDur = true;
    }
    FIsVar.notify_all();
    if (FIplik.joinable())
        FIplik.join();
}

void TOturumYazicisi::Ver(TIs AIs)
{
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        FKuyruk.push_back(std::move(AIs));
        if (!FIplik.joinable())
            FIplik = std::thread([this] { Calis(); });
    }
    FIsVar.notify_one();
}

void TOturumYazicisi::Simdi(const TIs& AIs)
{
    // FKilit is not taken, so this save may overtake queued ones.
    const std::lock_guard<std::mutex> yazma(FYazmaKilidi);
    AIs(FYazilan);
}

std::size_t TOturumYazicisi::Bekleyen() const
{
    const std::lock_guard<std::mutex> kilit(FKilit);
    // Two queued and one being written give 3.
    return FKuyruk.size() + (FYaziyor ? 1 : 0);
}

void TOturumYazicisi::Calis()
{
    std::unique_lock<std::mutex> kilit(FKilit);
    for (;;) {
        // A stop asked for still writes what was given before it.
        FIsVar.wait(kilit, [this] { return FDur || !FKuyruk.empty(); });
        // Empty here means FDur is set, as the wait would otherwise go on.
        if (FKuyruk.empty())
            return;
        TIs is = std::move(FKuyruk.front());
        FKuyruk.pop_front();
        FYaziyor = true;
        kilit.unlock();
        {
            const std::lock_guard<std::mutex> yazma(FYazmaKilidi);
            is(FYazilan);
        }
        // What the save held is freed here, off the window thread.
        is = nullptr;
        kilit.lock();
        FYaziyor = false;
    }
}
