/*
 * All waits end in one loop that alternates event processing with short sleeps; Bekle scales its
 * limit first, Isle does not.
 */
#include "qt_bekle.h"

#include "bekle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

// Runs the event loop until AKosul holds or AMs pass, unscaled.
bool BekleMs(const std::function<bool()>& AKosul, std::int64_t AMs)
{
    QElapsedTimer sure;
    sure.start();
    while (!AKosul()) {
        if (sure.elapsed() > AMs)
            return AKosul();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; without this sleep the loop would
        // spin.
        QThread::msleep(5);
    }
    return true;
}

} // namespace

bool Bekle(const std::function<bool()>& AKosul, int AMs)
{
    return BekleMs(AKosul, Olcekli(static_cast<std::int64_t>(AMs)));
}

bool Bekle(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure)
{
    return Bekle(AKosul, static_cast<int>(ASure.count()));
}

void Isle(int AMs)
{
    // The condition never holds, so the loop runs for the full time.
    BekleMs([] { return false; }, AMs);
}

void Isle(std::chrono::milliseconds ASure)
{
    Isle(static_cast<int>(ASure.count()));
}
