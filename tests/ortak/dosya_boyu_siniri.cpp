/*
 * Lowers the soft file-size limit in the constructor; the destructor puts back only what the
 * constructor managed to change.
 */
#include "dosya_boyu_siniri.h"

TDosyaBoyuSiniri::TDosyaBoyuSiniri(rlim_t ABayt)
{
    // Ignored before the limit drops, or an oversized write would end the process.
    FEskiIsleyici = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &FEskiSinir) != 0)
        return;
    rlimit sinir = FEskiSinir;
    sinir.rlim_cur = ABayt;
    FKuruldu = setrlimit(RLIMIT_FSIZE, &sinir) == 0;
}

TDosyaBoyuSiniri::~TDosyaBoyuSiniri()
{
    if (FKuruldu)
        setrlimit(RLIMIT_FSIZE, &FEskiSinir);
    if (FEskiIsleyici != SIG_ERR)
        std::signal(SIGXFSZ, FEskiIsleyici);
}
