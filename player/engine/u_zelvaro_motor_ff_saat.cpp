/*
 * Converts the byte count of the sound device into media time. Yazildi notes jumps and speed
 * changes as segments of byte offset, stamp and speed; SesMs looks a played count up in them, and
 * Ms chooses between that answer and real time once nothing is left to play. Sifirla has to go
 * with a reset of the device, because the offsets count from it.
 */
#include "u_zelvaro_motor_ff_saat.h"

#include <algorithm>
#include <cstdlib>

TFFSaat::TFFSaat(std::int64_t ASaniyeBayt) : FSaniyeBayt(ASaniyeBayt) {}

void TFFSaat::Sifirla(std::int64_t AMs, std::int64_t ASimdi, bool AIlkSesiBekle)
{
    FIlkSesiBekle = AIlkSesiBekle;
    FBaslangicMs = AMs;
    FParcaAdet = 0;
    FYazilan = 0;
    FKuru = false;
    FKuruMs = AMs;
    FKuruBas = ASimdi;
    FTutuldu = false;
}

// Divides by FSaniyeBayt, so callers must rule out 0 first. At 192000 bytes per second, 96000
// bytes are 500 ms at speed 1.0 and 1000 ms at 2.0.
std::int64_t TFFSaat::BaytMs(std::int64_t ABayt, double AHiz) const
{
    if (AHiz == 1.0)
        return ABayt * 1000 / FSaniyeBayt;
    return static_cast<std::int64_t>(static_cast<double>(ABayt) * 1000.0 * AHiz /
                                     static_cast<double>(FSaniyeBayt));
}

void TFFSaat::Yazildi(std::int64_t AMs, std::int64_t ABayt, double AHiz)
{
    if (!(AHiz > 0))
        AHiz = 1.0;
    if (FSaniyeBayt > 0) {
        const double oncekiHiz =
            FParcaAdet > 0 ? FParca[static_cast<size_t>(FParcaAdet - 1)].Hiz : FHiz;
        // A chunk without a stamp at a new speed continues the time line where it stands.
        if (AMs < 0 && AHiz != oncekiHiz)
            AMs = SonMs();
        if (AMs >= 0) {
            bool yeni = FParcaAdet == 0 || AHiz != oncekiHiz;
            if (!yeni) {
                const TParca& son = FParca[static_cast<size_t>(FParcaAdet - 1)];
                // At 192000 bytes per second, with 192000 bytes queued since a segment stamped
                // 1000, 2000 is expected: stamp 2010 stays in the segment, 2020 opens another.
                const std::int64_t beklenen = son.Ms + BaytMs(FYazilan - son.Bayt, son.Hiz);
                yeni = std::llabs(AMs - beklenen) > KaymaToleransiMs;
            }
            if (yeni) {
                if (FParcaAdet == ParcaSayisi) {
                    std::move(FParca.begin() + 1, FParca.end(), FParca.begin());
                    --FParcaAdet;
                }
                // The segment begins at FYazilan as it stood before this chunk, so the count may
                // grow only afterwards.
                FParca[static_cast<size_t>(FParcaAdet++)] = {FYazilan, AMs, AHiz};
                if (FParcaAdet == 1)
                    FBaslangicMs = AMs;
            }
        }
    }
    FHiz = AHiz;
    FYazilan += std::max<std::int64_t>(0, ABayt);
}

std::int64_t TFFSaat::SesMs(std::int64_t ACalinan) const
{
    if (FSaniyeBayt <= 0)
        return FBaslangicMs;
    std::int64_t tabanBayt = 0;
    std::int64_t tabanMs = FBaslangicMs;
    double hiz = FParcaAdet > 0 ? FParca[0].Hiz : FHiz;
    for (int i = 0; i < FParcaAdet; ++i) {
        const TParca& p = FParca[static_cast<size_t>(i)];
        if (p.Bayt > ACalinan)
            break;
        tabanBayt = p.Bayt;
        tabanMs = p.Ms;
        hiz = p.Hiz;
    }
    return tabanMs + BaytMs(std::max<std::int64_t>(0, ACalinan - tabanBayt), hiz);
}

std::int64_t TFFSaat::KuruMs(std::int64_t ASimdi) const
{
    if (FDuraklatildi)
        return FKuruMs;
    // Before the first sound after a reset the clock waits a while for it, so that it does not
    // run ahead only to step back when the sound starts.
    const std::int64_t bekleme = FYazilan == 0 && FIlkSesiBekle ? IlkSesBeklemeMs : 0;
    const std::int64_t gecen = std::max<std::int64_t>(0, ASimdi - FKuruBas - bekleme);
    return FKuruMs +
           (FHiz == 1.0 ? gecen : static_cast<std::int64_t>(static_cast<double>(gecen) * FHiz));
}

std::int64_t TFFSaat::Ms(std::int64_t ACalinan, std::int64_t ASimdi)
{
    if (FTutuldu)
        return FTutulanMs;
    const std::int64_t ses = SesMs(ACalinan);
    if (ACalinan < FYazilan) {
        FKuru = false;
        return ses;
    }
    // The first call that finds the device dry fixes the starting point; later calls count from
    // it.
    if (!FKuru) {
        FKuru = true;
        FKuruMs = ses;
        FKuruBas = ASimdi;
    }
    return std::max(ses, KuruMs(ASimdi));
}

void TFFSaat::Duraklat(std::int64_t ASimdi)
{
    if (FDuraklatildi)
        return;
    // Banks the real time run so far. This must come before the flag is set, since KuruMs returns
    // FKuruMs unchanged while paused. Dry at 4000 ms and paused 250 ms later at speed 1.0, the
    // clock holds 4250.
    if (FKuru)
        FKuruMs = KuruMs(ASimdi);
    FDuraklatildi = true;
}

void TFFSaat::Devam(std::int64_t ASimdi)
{
    if (!FDuraklatildi)
        return;
    FDuraklatildi = false;
    // Counting restarts here, which leaves the paused span out.
    FKuruBas = ASimdi;
}

void TFFSaat::Tut(std::int64_t AMs)
{
    FTutuldu = true;
    FTutulanMs = AMs;
}
