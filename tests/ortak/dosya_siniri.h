// A full disk for the tests: while a TDosyaBoyuSiniri lives, every file this process writes
// stops growing at the given size and a write beyond it fails with EFBIG (RLIMIT_FSIZE, with
// SIGXFSZ ignored). Works for root too. The old limit and signal handling come back when it
// goes out of scope, also when an ASSERT leaves the test early.
#pragma once

#include <sys/resource.h>

#include <csignal>

class TDosyaBoyuSiniri {
public:
    explicit TDosyaBoyuSiniri(rlim_t ABayt);
    ~TDosyaBoyuSiniri();
    TDosyaBoyuSiniri(const TDosyaBoyuSiniri&) = delete;
    TDosyaBoyuSiniri& operator=(const TDosyaBoyuSiniri&) = delete;

    // False when the limit could not be set: the test then has no full disk to work with.
    bool Kuruldu() const { return FKuruldu; }

private:
    rlimit FEskiSinir{};
    void (*FEskiIsleyici)(int) = SIG_DFL;
    bool FKuruldu = false;
};
