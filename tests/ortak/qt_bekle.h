// Bounded waits for tests that need the Qt event loop to run (posted engine notifications,
// timers, repaints). Window thread only.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// Runs the event loop until AKosul holds or AMs pass; returns AKosul's last answer.
inline bool Bekle(const std::function<bool()>& AKosul, int AMs)
{
    QElapsedTimer sure;
    sure.start();
    while (!AKosul()) {
        if (sure.elapsed() > AMs)
            return AKosul();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Runs the event loop for AMs.
inline void Isle(int AMs)
{
    Bekle([] { return false; }, AMs);
}
