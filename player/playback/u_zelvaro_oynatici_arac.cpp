// TOynatici: the film tools — the sound delay, kept for the item with its resume point, and
// the frame steps.
#include "u_zelvaro_oynatici.h"

#include <algorithm>

void TOynatici::SesGecikmesiDegistir(std::int64_t AFarkMs)
{
    FFilmSecimi.SesGecikmesiMs =
        std::clamp(FFilmSecimi.SesGecikmesiMs + AFarkMs, -IZelvaroMotor::SesGecikmesiSiniriMs,
                   IZelvaroMotor::SesGecikmesiSiniriMs);
    const std::int64_t ms = FFilmSecimi.SesGecikmesiMs;
    if (FMotor && !FBekleyen)
        FMotor->SesGecikmesiAyarla(ms);
    const QString metin = QStringLiteral("Ses gecikmesi: %1 ms")
                              .arg(ms > 0 ? QStringLiteral("+%1").arg(ms) : QString::number(ms));
    emit KisaBildirim(metin);
    DurumYaz(metin);
    KayitIste();
}

void TOynatici::KareAdimi(std::int32_t AYon)
{
    if (!FMotor || FBekleyen || FAcikIndeks < 0 || !FMotor->VideoVar())
        return;
    if (!FMotor->KareAdimi(AYon))
        return;
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    DurumYaz(AYon > 0 ? QStringLiteral("bir kare ileri") : QStringLiteral("bir kare geri"));
    emit DurumDegisti();
}
