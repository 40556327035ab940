// The folder scanner of the playback object: folders (and the paths given with them) are
// read into a list of the scan's own on a thread of its own, so that a large tree (or "/")
// never holds the window; the play list itself is edited on the window thread when the
// result arrives.
//
// Threads. The owner (the playback object, on the window thread) starts the scanner's thread
// in the constructor and stops and joins it in the destructor, cancelling the scan that runs.
// Scans run one at a time in the order asked for; IptalEt cancels them all (no result of
// theirs arrives). The callbacks run on the scanner's thread; the owner posts them to itself.
#pragma once

#include "u_zelvaro_liste.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TKlasorTarayici {
public:
    struct TSonuc {
        std::uint64_t No = 0;
        std::vector<TListeOgesi> Ogeler; // in the order the paths and the scan gave them
        std::int32_t AtlananAd = 0;      // names left out, not UTF-8 (each logged)
        std::exception_ptr Hata;         // a list file met on the way could not be read
    };
    // AIlerleme(no, found so far) after each folder; ABitti once per scan that was not
    // cancelled, in the order of the scans. Both on the scanner's thread.
    TKlasorTarayici(std::function<void(std::uint64_t, std::int32_t)> AIlerleme,
                    std::function<void(TSonuc)> ABitti);
    ~TKlasorTarayici();
    TKlasorTarayici(const TKlasorTarayici&) = delete;
    TKlasorTarayici& operator=(const TKlasorTarayici&) = delete;

    // Window thread: scans AYollar (each as TCalmaListesi::YolEkle does; AKitaplik: as one
    // library scan, KlasorlerEkle) after the scans asked for before; returns its number.
    std::uint64_t Tara(const QStringList& AYollar, bool AKitaplik);
    // Window thread: every scan running or waiting is cancelled.
    void IptalEt();

private:
    struct TIs {
        std::uint64_t No = 0;
        QStringList Yollar;
        bool Kitaplik = false;
    };
    void Calis();

    std::function<void(std::uint64_t, std::int32_t)> FIlerleme;
    std::function<void(TSonuc)> FBitti;
    std::uint64_t FSonNo = 0; // window thread
    // Set by the window thread, read by the scan at each entry: the scan running stops.
    std::atomic<bool> FIptal{false};
    std::mutex FKilit;
    std::condition_variable FKosul;
    // Below: FKilit.
    std::deque<TIs> FKuyruk;
    std::uint64_t FIptalNo = 0; // scans up to this number are cancelled
    bool FSon = false;
    std::thread FIp; // last: starts once the fields above exist
};
