/*
 * Drives an engine through open, video placement, play and a bounded wait on its position, and
 * returns at the first failure so that the message carries the engine's error from that step.
 */
#include "motor_yardim.h"

#include "qt_bekle.h"

#include <QWidget>

::testing::AssertionResult AcOynatKonumaKadar(IZelvaroMotor& AMotor, const QString& AYol,
                                              std::int64_t AKonumMs, QWidget* AVideo,
                                              QWidget* ABildirim, int ASureMs)
{
    if (!AMotor.Ac(AYol, AVideo, ABildirim))
        return ::testing::AssertionFailure()
               << "Ac(" << AYol.toStdString() << "): " << AMotor.SonHata().toStdString();
    if (AVideo != nullptr)
        AMotor.VideoYerlestir(TRect{0, 0, AVideo->width(), AVideo->height()});
    AMotor.Oynat();
    // Strictly greater: with AKonumMs 0, a position still at 0 does not count as playing.
    if (!Bekle([&] { return AMotor.KonumMs() > AKonumMs; }, ASureMs))
        return ::testing::AssertionFailure()
               << "position " << AMotor.KonumMs() << " ms after " << ASureMs
               << " ms of playing, not past " << AKonumMs << " ms; state " << AMotor.Durum() << ", "
               << AMotor.SonHata().toStdString();
    return ::testing::AssertionSuccess();
}
