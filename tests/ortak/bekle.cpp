/*
 * Polls a condition until a steady-clock deadline, with each bound stretched by one factor that
 * SureCarpani reads from the environment and keeps.
 */
#include "bekle.h"

#include <cmath>
#include <cstdlib>
#include <thread>

double SureCarpani()
{
    static const double carpan = [] {
        const char* metin = std::getenv("ZELVARO_SURE_CARPANI");
        if (metin == nullptr)
            return 1.0;
        char* son = nullptr;
        const double deger = std::strtod(metin, &son);
        // Text after the number is ignored: "2x" gives 2, while "abc", "inf" and "0.5" give 1.
        if (son == metin || !std::isfinite(deger) || deger < 1.0)
            return 1.0;
        return deger;
    }();
    return carpan;
}

std::int64_t Olcekli(std::int64_t AMs)
{
    // Rounded up: 5 ms at 1.5 becomes 8.
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(AMs) * SureCarpani()));
}

std::chrono::milliseconds Olcekli(std::chrono::milliseconds ASure)
{
    return std::chrono::milliseconds(Olcekli(static_cast<std::int64_t>(ASure.count())));
}

bool BekleKadar(const std::function<bool()>& AKosul, std::chrono::milliseconds ASure)
{
    const auto son = std::chrono::steady_clock::now() + Olcekli(ASure);
    while (std::chrono::steady_clock::now() < son) {
        if (AKosul())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Catches a condition met during the last sleep, and still asks once when ASure is zero.
    return AKosul();
}
