/*
 * Turns byte counts from the sound device into media time. Yazildi marks where the stamps jump in
 * the byte stream, SesMs maps a played count back through those marks, and Ms switches to real
 * time once the queue is used up. The dry state is found only in Ms, so Duraklat relies on the
 * last Ms call.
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

void TFFSaat::Yazildi(std::int64_t AMs, std::int64_t ABayt)
{
    if (AMs >= 0 && FSaniyeBayt > 0) {
        bool yeni = FParcaAdet == 0;
        if (!yeni) {
            const TParca& son = FParca[static_cast<size_t>(FParcaAdet - 1)];
            // At 192000 bytes per second, a segment starting at 1000 ms with 96000 bytes queued
            // since expects 1500: a stamp of 1510 continues it, 1520 starts a new one.
            const std::int64_t beklenen = son.Ms + (FYazilan - son.Bayt) * 1000 / FSaniyeBayt;
            yeni = std::llabs(AMs - beklenen) > KaymaToleransiMs;
        }
        if (yeni) {
            if (FParcaAdet == ParcaSayisi) {
                std::move(FParca.begin() + 1, FParca.end(), FParca.begin());
                --FParcaAdet;
            }
            FParca[static_cast<size_t>(FParcaAdet++)] = {FYazilan, AMs};
            if (FParcaAdet == 1)
                FBaslangicMs = AMs;
        }
    }
    FYazilan += std::max<std::int64_t>(0, ABayt);
}

std::int64_t TFFSaat::SesMs(std::int64_t ACalinan) const
{
    if (FSaniyeBayt <= 0)
        return FBaslangicMs;
    std::int64_t tabanBayt = 0;
    std::int64_t tabanMs = FBaslangicMs;
    for (int i = 0; i < FParcaAdet; ++i) {
        const TParca& p = FParca[static_cast<size_t>(i)];
        // Segments lie in ascending byte order, so the first one starting beyond the played count
        // ends the search.
        if (p.Bayt > ACalinan)
            break;
        tabanBayt = p.Bayt;
        tabanMs = p.Ms;
    }
    return tabanMs + (std::max<std::int64_t>(0, ACalinan - tabanBayt)) * 1000 / FSaniyeBayt;
}

std::int64_t TFFSaat::KuruMs(std::int64_t ASimdi) const
{
    if (FDuraklatildi)
        return FKuruMs;
    // Before the first sound after a reset the clock waits a while for it, so that it does not
    // run ahead only to step back when the sound starts.
    const std::int64_t bekleme = FYazilan == 0 && FIlkSesiBekle ? IlkSesBeklemeMs : 0;
    return FKuruMs + std::max<std::int64_t>(0, ASimdi - FKuruBas - bekleme);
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
    // Only the first dry call sets the base; moving it on each call would stop the clock from
    // advancing.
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
    // Folds the elapsed time into FKuruMs before the flag freezes it: with sound queued earlier,
    // dry at 5000 ms on tick 100 and paused on tick 400 gives 5300.
    if (FKuru)
        FKuruMs = KuruMs(ASimdi);
    FDuraklatildi = true;
}

void TFFSaat::Devam(std::int64_t ASimdi)
{
    if (!FDuraklatildi)
        return;
    FDuraklatildi = false;
    FKuruBas = ASimdi;
}

void TFFSaat::Tut(std::int64_t AMs)
{
    FTutuldu = true;
    FTutulanMs = AMs;
}
