// A full disk without privileges: the process's file-size limit, lowered for a scope.
#pragma once

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

// Lowers the soft file-size limit (RLIMIT_FSIZE) of the whole process for its lifetime, with
// SIGXFSZ ignored, so that a write past ABayt bytes fails with EFBIG as on a full disk; for
// root as well as for a normal user. Only the soft limit moves, so the destructor can put it
// back. Everything the process writes meanwhile is limited, the log included.
class TDosyaBoyuSiniri {
public:
    explicit TDosyaBoyuSiniri(rlim_t ABayt)
    {
        FEskiIsleyici = std::signal(SIGXFSZ, SIG_IGN);
        FKuruldu = ::getrlimit(RLIMIT_FSIZE, &FEski) == 0;
        rlimit Yeni = FEski;
        Yeni.rlim_cur = std::min(ABayt, FEski.rlim_max);
        FKuruldu = FKuruldu && ::setrlimit(RLIMIT_FSIZE, &Yeni) == 0;
    }
    ~TDosyaBoyuSiniri()
    {
        if (FKuruldu)
            ::setrlimit(RLIMIT_FSIZE, &FEski);
        std::signal(SIGXFSZ, FEskiIsleyici);
    }
    TDosyaBoyuSiniri(const TDosyaBoyuSiniri&) = delete;
    TDosyaBoyuSiniri& operator=(const TDosyaBoyuSiniri&) = delete;

    // The limit is in force.
    bool Kuruldu() const noexcept { return FKuruldu; }

private:
    rlimit FEski{};
    void (*FEskiIsleyici)(int) = SIG_DFL;
    bool FKuruldu = false;
};
