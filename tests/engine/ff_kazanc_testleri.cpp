// The ReplayGain rules of the FFmpeg engine on their own: the factor a gain and a peak give,
// and the limiter that holds the samples below full scale where the peak was wrong.
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<std::int16_t> Sinirla(TKazancSinirlayici& AS, std::vector<std::int16_t> AO)
{
    std::vector<std::uint8_t> bayt(AO.size() * 2);
    std::memcpy(bayt.data(), AO.data(), bayt.size());
    AS.Uygula(bayt.data(), AO.size());
    std::memcpy(AO.data(), bayt.data(), bayt.size());
    return AO;
}

std::int32_t Q16(double ACarpan)
{
    return static_cast<std::int32_t>(std::lround(ACarpan * 65536.0));
}

} // namespace

// min(10^(dB / 20), 1 / peak); an unknown peak (0, negative, not a number) counts as full
// scale, so that a gain alone never lifts the sound above it.
TEST(FFKazanc, CarpanTepeyleSinirlanir)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double Db;
        double Tepe;
        double Carpan;
    } tablo[] = {
        {-6.0206, 1.0, 0.5}, {-6.0206, 0.0, 0.5},    {6.0206, 0.8, 1.25}, {6.0206, 0.0, 1.0},
        {60.0, 0.0, 1.0},    {10.0, 0.9, 1.0 / 0.9}, {10.0, -1.0, 1.0},   {10.0, nan, 1.0},
        {3.0, 2.0, 0.5},     {nan, 1.0, 1.0},        {-200.0, 1.0, 0.0},
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(testing::Message() << d.Db << " dB, tepe " << d.Tepe);
        EXPECT_NEAR(KazancCarpani(d.Db, d.Tepe), d.Carpan, 1e-4);
    }
}

// Samples that the factor keeps below full scale are only scaled (truncated as before); one
// that would reach it makes the factor glide down from the chunk's start, and it stays down
// for the chunks after; a sample at full scale in the file stays at full scale, not beyond.
TEST(FFKazanc, SinirlayiciTamOlcegeVardirmaz)
{
    TKazancSinirlayici s;
    s.Baslat(Q16(0.5));
    EXPECT_EQ(Sinirla(s, {1000, -1001, 32767, -32768}),
              (std::vector<std::int16_t>{500, -500, 16383, -16384}));

    // Twice, over a chunk whose loudest sample is 30000: the factor glides from 2 to
    // 32766 / 30000 at that sample and stays there.
    s.Baslat(Q16(2.0));
    std::vector<std::int16_t> parca(100, 10000);
    parca[50] = 30000;
    parca[70] = -30000;
    const std::vector<std::int16_t> o = Sinirla(s, parca);
    EXPECT_EQ(o[0], 20000);
    EXPECT_EQ(o[50], 32766);
    EXPECT_EQ(o[70], -32766);
    for (size_t i = 1; i < 50; ++i)
        EXPECT_LE(o[i], o[i - 1]) << "a glide down, no step up at " << i;
    EXPECT_GT(o[49], o[51]) << "still gliding just before the peak";
    EXPECT_NEAR(o[99], 10000 * 32766.0 / 30000, 1);
    EXPECT_NEAR(s.Carpan(), 32766.0 / 30000, 1e-9);
    // The next chunk goes on at the lowered factor.
    EXPECT_NEAR(Sinirla(s, {20000})[0], 20000 * 32766.0 / 30000, 1);

    // A sample at full scale in the file with a gain above 1: at full scale, not clipped
    // further; the factor is 1 from there on.
    s.Baslat(Q16(1.5));
    const std::vector<std::int16_t> tam = Sinirla(s, {100, 32767, 100});
    EXPECT_EQ(tam[1], 32767);
    EXPECT_EQ(tam[2], 100);

    // A new item starts at its own factor again.
    s.Baslat(Q16(2.0));
    EXPECT_EQ(Sinirla(s, {1000})[0], 2000);
}
