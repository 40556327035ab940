/*
 * The waits here all end in the first Bekle, which alternates between asking the condition,
 * running pending events and a short sleep; Isle is that wait with a condition that never holds.
 */
#include "qt_bekle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool Bekle(const std::function<bool()>& AKosul, int AMs)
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

bool Bekle(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure)
{
    return Bekle(AKosul, static_cast<int>(ASure.count()));
}

void Isle(int AMs)
{
    Bekle([] { return false; }, AMs);
}

void Isle(std::chrono::milliseconds ASure)
{
    Isle(static_cast<int>(ASure.count()));
}
