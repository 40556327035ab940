// The opener threads of the playback object: an item's engines opening, and the tags of the
// item prepared next, each on a thread of its own that this object owns. A job can be called
// off (its flag, which the engines pass on to the decoder's interrupt callback and to the
// system framework's preroll), and every thread is joined: the one whose answer has come in
// (Katil), and all of them, called off first, by Durdur and the destructor.
//
// Threads. The owner's thread (the window thread) makes every call. A job runs on its thread
// with its flag and hands its answer back itself (a queued call to the owner): it never waits
// for the owner's thread, so a join waits only for the job's own waits to end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TAcici {
public:
    // ANo: the job's own number (for the answer it hands back).
    using TIs = std::function<void(std::uint64_t ANo, const std::atomic<bool>& AIptal)>;

    TAcici() = default;
    // Durdur.
    ~TAcici();
    TAcici(const TAcici&) = delete;
    TAcici& operator=(const TAcici&) = delete;

    // AIs runs on a new thread; its number (from 1). The threads of jobs that have returned
    // are joined first.
    std::uint64_t Baslat(TIs AIs);
    // Job ANo gives up at its next wait (nothing when it has ended or is not known).
    void IptalEt(std::uint64_t ANo);
    // Job ANo is waited for and its thread joined (its answer has come: it is ending).
    void Katil(std::uint64_t ANo);
    // Every job is called off and every thread joined; Baslat may follow.
    void Durdur();
    // Threads started and not yet joined.
    int IpSayisi() const { return static_cast<int>(FIsler.size()); }
    // Of those, the jobs that have not returned yet.
    int Suren() const;

private:
    struct TDurum {
        std::atomic<bool> Iptal{false};
        std::atomic<bool> Bitti{false};
    };
    struct TIsParcasi {
        std::uint64_t No = 0;
        std::shared_ptr<TDurum> Durum;
        std::thread Ip;
    };
    // Joins the threads of the jobs that have returned.
    void Topla();

    std::vector<TIsParcasi> FIsler; // the owner's thread
    std::uint64_t FSonNo = 0;
};
