// The session's one writer: saves are written in the order given, one at a time, on one
// thread of its own; a write of the window thread never runs beside one; what was given
// before the writer goes is written, none dropped.
#include "u_zelvaro_oturum_yazicisi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

TEST(OturumYazicisi, SirayiKorurHicbiriniDusurmez)
{
    std::vector<int> yazilan;
    std::set<std::thread::id> iplikler;
    std::atomic<int> ayniAnda{0};
    std::atomic<int> enCok{0};
    const auto yaz = [&](int ASira) {
        return [&, ASira](std::uint64_t& AYazilan) {
            const int n = ++ayniAnda;
            enCok = std::max(enCok.load(), n);
            // A slow disk: the window thread gives the next ones meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // An older save than the newest written writes nothing.
            if (static_cast<std::uint64_t>(ASira) >= AYazilan) {
                AYazilan = static_cast<std::uint64_t>(ASira);
                yazilan.push_back(ASira);
            }
            iplikler.insert(std::this_thread::get_id());
            --ayniAnda;
        };
    };
    {
        TOturumYazicisi yazici;
        for (int i = 1; i <= 200; ++i) {
            yazici.Ver(yaz(i));
            if (i % 50 == 0)
                yazici.Simdi(yaz(1000 + i)); // the window thread's own write, at once
        }
    }
    // The window thread's writes are the newest when they run: the saves given before them
    // and written after them are out of date and write nothing.
    ASSERT_FALSE(yazilan.empty());
    for (std::size_t i = 1; i < yazilan.size(); ++i)
        EXPECT_LT(yazilan[i - 1], yazilan[i]);
    EXPECT_EQ(enCok.load(), 1);
    EXPECT_EQ(yazilan.back(), 1200);
    // One writer thread besides the caller's.
    iplikler.erase(std::this_thread::get_id());
    EXPECT_EQ(iplikler.size(), 1u);
}

TEST(OturumYazicisi, GiderkenVerilenleriYazar)
{
    std::atomic<int> yazilan{0};
    {
        TOturumYazicisi yazici;
        for (int i = 0; i < 20; ++i)
            yazici.Ver([&](std::uint64_t&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++yazilan;
            });
        EXPECT_GT(yazici.Bekleyen(), 0u);
    }
    EXPECT_EQ(yazilan.load(), 20);
}

TEST(OturumYazicisi, IsVerilmedikceIplikYok)
{
    const auto iplikSayisi = [] {
        int n = 0;
        for (const auto& g : std::filesystem::directory_iterator("/proc/self/task")) {
            (void)g;
            ++n;
        }
        return n;
    };
    const int once = iplikSayisi();
    TOturumYazicisi yazici;
    EXPECT_EQ(iplikSayisi(), once);
    yazici.Simdi([](std::uint64_t&) {});
    EXPECT_EQ(iplikSayisi(), once);
    yazici.Ver([](std::uint64_t&) {});
    EXPECT_EQ(iplikSayisi(), once + 1);
}
