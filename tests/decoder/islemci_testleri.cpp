// Decoder threads follow the processors the process may run on: the affinity mask, and the
// cgroup's CPU quota, whose text is read here.
#include "zlv_islemci.h"
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>

namespace {

TEST(CpuMax, MetinCozulur)
{
    struct {
        const char* Metin;
        int Beklenen;
    } const Durumlar[] = {
        {"max 100000\n", 0},
        {"max 100000", 0},
        {"200000 100000\n", 2},
        {"150000 100000\n", 2},
        {"100000 100000\n", 1},
        {"50000 100000\n", 1},
        {"1 100000\n", 1},
        {"400000 100000\n", 4},
        {"300000 50000\n", 6},
        {"", -1},
        {"\n", -1},
        {"max\n", -1},
        {"max 0\n", -1},
        {"0 100000\n", -1},
        {"-5 100000\n", -1},
        {"100000 -1\n", -1},
        {"abc 100000\n", -1},
        {"100000 100000 7\n", -1},
        {"100000\n", -1},
        {"maxi 100000\n", -1},
    };
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Metin);
        EXPECT_EQ(CpuMaxCoz(d.Metin), d.Beklenen);
    }
    EXPECT_EQ(CpuMaxCoz(nullptr), -1);
}

// Threads of this process.
int IsParcacigi()
{
    int n = 0;
    for ([[maybe_unused]] const auto& g : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Threads a video session adds while the calling thread may run on the first AIslemci
// processors of AKume.
int OturumIsParcacigi(const cpu_set_t& AKume, int AIslemci)
{
    cpu_set_t Dar;
    CPU_ZERO(&Dar);
    int Alinan = 0;
    for (int i = 0; i < CPU_SETSIZE && Alinan < AIslemci; ++i) {
        if (CPU_ISSET(i, &AKume)) {
            CPU_SET(i, &Dar);
            ++Alinan;
        }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof Dar, &Dar), 0);
    EXPECT_LE(KullanilabilirIslemci(), AIslemci);
    const int Once = IsParcacigi();
    int Fark = -1;
    {
        TOturum o(MedyaAc("video_only.mkv"));
        EXPECT_TRUE(o);
        Fark = IsParcacigi() - Once;
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof AKume, &AKume), 0);
    return Fark;
}

TEST(IsParcacigi, IslemciKumesineUyar)
{
    cpu_set_t Kume;
    ASSERT_EQ(sched_getaffinity(0, sizeof Kume, &Kume), 0);
    const int Toplam = CPU_COUNT(&Kume);
    ASSERT_GE(Toplam, 1);
    EXPECT_LE(KullanilabilirIslemci(), Toplam);
    if (Toplam < 2)
        GTEST_SKIP() << "this machine lets the test run on one processor only";
    const int Bir = OturumIsParcacigi(Kume, 1);
    const int Iki = OturumIsParcacigi(Kume, 2);
    // One processor: the decoder works in the caller's thread alone; two: it adds workers.
    EXPECT_EQ(Bir, 0);
    EXPECT_GT(Iki, Bir);
    if (Toplam >= 4 && KullanilabilirIslemci() >= 4) {
        EXPECT_GT(OturumIsParcacigi(Kume, 4), Iki);
    }
}

} // namespace
