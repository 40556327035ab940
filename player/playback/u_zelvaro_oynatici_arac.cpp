// TOynatici: the film tools — the sound delay, kept for the item with its resume point.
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
