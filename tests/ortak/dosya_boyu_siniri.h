// A full disk for the tests, without privileges: while a TDosyaBoyuSiniri lives, every file
// this process writes stops growing at the given size and a write beyond it fails with EFBIG
// (the soft RLIMIT_FSIZE, with SIGXFSZ ignored), for root as well as for a normal user.
// Everything the process writes meanwhile is limited, the log included. Only the soft limit
// moves, so the old limit and signal handling come back when the guard goes out of scope,
// also when an ASSERT leaves the test early.
#pragma once

#include <sys/resource.h>

#include <csignal>

class TDosyaBoyuSiniri {
public:
    explicit TDosyaBoyuSiniri(rlim_t ABayt);
    ~TDosyaBoyuSiniri();
    TDosyaBoyuSiniri(const TDosyaBoyuSiniri&) = delete;
    TDosyaBoyuSiniri& operator=(const TDosyaBoyuSiniri&) = delete;

    // False when the limit could not be set (for one, ABayt above the hard limit: a smaller
    // limit than asked would change what the test measures): there is then no full disk.
    bool Kuruldu() const noexcept { return FKuruldu; }

private:
    rlimit FEskiSinir{};
    void (*FEskiIsleyici)(int) = SIG_DFL;
    bool FKuruldu = false;
};
