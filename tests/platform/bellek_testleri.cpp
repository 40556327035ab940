// The allocator policy, on glibc's own figures of mapped memory. Each case runs in a process
// of its own, so the default policy is in force until the case sets it.
#include "bellek.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// The sanitizers bring an allocator of their own, which has no such policy: the cases exist
// in plain builds only.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

constexpr std::size_t Resim = 1920 * 1080 * 4; // one 1080p BGRA picture

// Bytes glibc holds in blocks mapped on their own while one picture-sized block is allocated,
// after an earlier one has been freed.
std::size_t IkinciBlogunEslemesi()
{
    void* ilk = std::malloc(Resim);
    EXPECT_NE(ilk, nullptr);
    std::memset(ilk, 1, Resim);
    std::free(ilk);
    const std::size_t once = mallinfo2().hblkhd;
    void* ikinci = std::malloc(Resim);
    EXPECT_NE(ikinci, nullptr);
    std::memset(ikinci, 2, Resim);
    const std::size_t sonra = mallinfo2().hblkhd;
    std::free(ikinci);
    return sonra - once;
}

// What the default policy does, in a child so that this process keeps its allocator untouched.
bool VarsayilandaIkinciYigindanGelir()
{
    const pid_t cocuk = fork();
    if (cocuk == 0)
        _exit(IkinciBlogunEslemesi() == 0 ? 0 : 1);
    int durum = 0;
    return cocuk > 0 && waitpid(cocuk, &durum, 0) == cocuk && WIFEXITED(durum) &&
           WEXITSTATUS(durum) == 0;
}

TEST(BellekAyiricisi, ResimBoyuBloklarSerbestBirakilincaSistemeDoner)
{
    // By default the freed first block raises the threshold: the second comes from the heap.
    EXPECT_TRUE(VarsayilandaIkinciYigindanGelir()) << "glibc's default policy changed";
    ASSERT_TRUE(BellekAyiricisiniAyarla());
    EXPECT_GE(IkinciBlogunEslemesi(), Resim);
    EXPECT_GE(IkinciBlogunEslemesi(), Resim) << "and so on for every later one";
    // Small blocks stay in the heaps.
    const std::size_t once = mallinfo2().hblkhd;
    void* kucuk = std::malloc(AyriEslemeSiniri / 2);
    const std::size_t sonra = mallinfo2().hblkhd;
    std::free(kucuk);
    EXPECT_EQ(sonra, once);
}
#endif

} // namespace
