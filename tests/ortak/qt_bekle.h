// Bounded waits for tests that need the Qt event loop to run (posted engine notifications,
// timers, repaints). Window thread only.
#pragma once

#include "bekle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <functional>

// Runs the event loop until AKosul holds or AMs (times the time factor of bekle.h) pass;
// returns AKosul's last answer.
bool Bekle(const std::function<bool()>& AKosul, int AMs);
bool Bekle(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure);

// Runs the event loop for AMs (not scaled: a pause, not a bound).
void Isle(int AMs);
void Isle(std::chrono::milliseconds ASure);
