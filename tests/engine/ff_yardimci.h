// Helpers of the FFmpeg engine tests: the generated media, a receiver of the engine's
// notifications, the bounded waits that keep the event loop turning (qt_bekle.h), and the log.
#pragma once

#include "qt_bekle.h"
#include "u_zelvaro_motor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

QString Medya(const char* AAd);
// A file the engine tests make themselves (ff_ana.cpp, before any thread starts); empty when
// ffmpeg could not make it. "ton.wav": 6 s of 440 Hz, 48 kHz stereo; "ton_sessiz.wav": 3 s
// of it, then 3 s of silence.
QString UretilenMedya(const char* AAd);

// Counts WM_MOTOR_OLAY events and, when AMotor is set, answers each with OlayIsle as the
// window does, counting the true results.
class TAlici : public QWidget {
public:
    IZelvaroMotor* Motor = nullptr;
    int Olay = 0;
    int Dogru = 0;

protected:
    bool event(QEvent* AOlay) override;
};

// The log file's text from byte ABas on (all of it when the file has been emptied since).
std::string GunlukSonrasi(std::int64_t ABas);
std::int64_t GunlukBoyu();

// Runs the one DISABLED_ case ATest ("Suite.DISABLED_Name") in a child: a copy of this test
// program in a folder of its own, so with its own log file and, when AKutuphane is given, a
// copy of that file as the decoder library beside it. Expects the child to pass.
void CocukCalistir(const char* ATest, const QString& AKutuphane);
