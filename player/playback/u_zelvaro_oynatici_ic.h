// Inside the playback object: what its own threads (opening, reading tags, writing the
// session) share with it.
#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <string>

class TOynatici;

// The receiver of the opener threads' results. It outlives its TOynatici (the threads hold
// it); the destructor clears the pointer under the lock, so a thread posts only to a live
// object.
struct TAlici {
    std::mutex Kilit;
    TOynatici* Oynatici = nullptr;
};

// A text for the log: the Turkish letters written without their marks (a reason or a path
// may carry them).
std::string GunlukMetni(QString AMetin);
