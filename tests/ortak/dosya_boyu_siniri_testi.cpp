// The full-disk stand-in: inside its scope a write past the limit fails with EFBIG and the
// process lives on; after it, also after an early return, files grow as before.
#include "dosya_boyu_siniri.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Bytes written to a new file of AYol in one write of AAdet bytes, or -errno.
long Yaz(const std::string& AYol, std::size_t AAdet)
{
    const int fd = ::open(AYol.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return -errno;
    const std::vector<char> veri(AAdet, 'x');
    const ssize_t yazilan = ::write(fd, veri.data(), veri.size());
    const int hata = errno;
    ::close(fd);
    return yazilan < 0 ? -hata : static_cast<long>(yazilan);
}

class DosyaBoyuSiniri : public ::testing::Test {
protected:
    void SetUp() override
    {
        char sablon[] = "/tmp/zelvaro_sinir_XXXXXX";
        ASSERT_NE(::mkdtemp(sablon), nullptr);
        FKlasor = sablon;
    }
    void TearDown() override
    {
        ::unlink(Yol().c_str());
        ::rmdir(FKlasor.c_str());
    }
    std::string Yol() const { return FKlasor + "/dosya"; }
    std::string FKlasor;
};

TEST_F(DosyaBoyuSiniri, SiniriAsanYazmaEFBIGVerirKapsamBitinceKalkar)
{
    rlimit once{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &once), 0);
    {
        TDosyaBoyuSiniri sinir(64);
        ASSERT_TRUE(sinir.Kuruldu());
        EXPECT_EQ(Yaz(Yol(), 64), 64);
        // The first write that starts at the limit fails; one that crosses it is cut.
        EXPECT_EQ(Yaz(Yol(), 200), 64);
        const int fd = ::open(Yol().c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        errno = 0;
        EXPECT_EQ(::write(fd, "y", 1), -1);
        EXPECT_EQ(errno, EFBIG);
        ::close(fd);
    }
    rlimit sonra{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &sonra), 0);
    EXPECT_EQ(sonra.rlim_cur, once.rlim_cur);
    EXPECT_EQ(Yaz(Yol(), 200), 200);
    // SIGXFSZ is back to what it was: the default, which would end the process.
    struct sigaction eylem {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &eylem), 0);
    EXPECT_EQ(eylem.sa_handler, SIG_DFL);
}

// An ASSERT that leaves the test inside the guard's scope.
void SinirIcindeErkenCik(const std::string& AYol)
{
    TDosyaBoyuSiniri sinir(16);
    ASSERT_TRUE(sinir.Kuruldu());
    ASSERT_EQ(Yaz(AYol, 100), 16);
    return;
}

TEST_F(DosyaBoyuSiniri, ErkenDonusteDeKalkar)
{
    SinirIcindeErkenCik(Yol());
    EXPECT_EQ(Yaz(Yol(), 100), 100);
}

} // namespace
