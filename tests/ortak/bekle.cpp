/*
 * Polls a condition against a steady-clock deadline, asking once more after it so that a late
 * success still counts.
 */
#include "bekle.h"

#include <thread>

bool BekleKadar(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure)
{
    const auto son = std::chrono::steady_clock::now() + ASure;
    while (std::chrono::steady_clock::now() < son) {
        if (AKosul())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return AKosul();
}
