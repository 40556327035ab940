// The opening most engine tests share, against the engine contract only.
#pragma once

#include "u_zelvaro_motor.h"

#include <gtest/gtest.h>

#include <cstdint>

// Opens AYol (the picture into AVideo, which it fills, notifications to ABildirim), plays it
// and runs the event loop until the position passes AKonumMs, for at most ASureMs. On a
// failure the message says which step failed and the engine's reason.
::testing::AssertionResult AcOynatKonumaKadar(IZelvaroMotor& AMotor, const QString& AYol,
                                              std::int64_t AKonumMs, QWidget* AVideo = nullptr,
                                              QWidget* ABildirim = nullptr, int ASureMs = 5000);
