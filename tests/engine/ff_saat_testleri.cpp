// The arithmetic of the FFmpeg engine's clock: the sound position from the played count, its
// segments after seeks and jumps of the time line, and the picture clock once the sound has
// run dry, held while paused.
#include "u_zelvaro_motor_ff_saat.h"

#include <gtest/gtest.h>

namespace {

// 48 kHz stereo: 192 bytes a millisecond.
constexpr std::int64_t SaniyeBayt = 192000;
constexpr std::int64_t Ms(std::int64_t AMs)
{
    return AMs * SaniyeBayt / 1000;
}

TEST(FFSaat, SesKonumuParcalardanHesaplanir)
{
    struct TDurum {
        const char* Ad;
        std::int64_t Calinan; // ms of sound played since the reset
        std::int64_t Beklenen;
    };
    // After a reset to 5000: 300 ms stamped 5000, then 200 ms stamped 9000 (a jump), then
    // 100 ms stamped 9210 (continuous within the tolerance: no new segment).
    TFFSaat s(SaniyeBayt);
    s.Sifirla(5000, 0);
    s.Yazildi(5000, Ms(300));
    s.Yazildi(9000, Ms(200));
    s.Yazildi(9210, Ms(100));
    s.Yazildi(-1, Ms(100)); // unknown stamp: continues the time line
    EXPECT_EQ(s.Yazilan(), Ms(700));
    EXPECT_EQ(s.SonMs(), 9400) << "where the queued sound ends";
    const TDurum durumlar[] = {
        {"basta", 0, 5000},        {"ilk parca", 150, 5150}, {"sicrama oncesi", 299, 5299},
        {"sicramada", 300, 9000},  {"ikinci", 450, 9150},    {"tolerans ici", 550, 9250},
        {"bilinmeyen", 650, 9350},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(s.SesMs(Ms(d.Calinan)), d.Beklenen);
    }
}

// Each chunk carries its speed: a chunk at a new speed starts a segment there, even when its
// stamp continues the time line, and the media time runs at that speed within it; the dry
// clock after the last sound runs at the last speed.
TEST(FFSaat, HizParcalariMedyaZamaniniOlcekler)
{
    struct TDurum {
        const char* Ad;
        std::int64_t Calinan; // ms of sound played since the reset
        std::int64_t Beklenen;
    };
    TFFSaat s(SaniyeBayt);
    s.Sifirla(0, 0);
    s.Yazildi(0, Ms(400));        // 400 ms of media at 1
    s.Yazildi(400, Ms(200), 1.5); // 300 ms of media in 200 ms of sound
    s.Yazildi(700, Ms(200), 1.5); // continuous at 1.5: same segment
    s.Yazildi(-1, Ms(100), 0.5);  // no stamp, new speed: goes on from 1000
    EXPECT_EQ(s.SonMs(), 1050);
    const TDurum durumlar[] = {
        {"normal", 200, 200},       {"hizlanan", 400, 400}, {"hizli", 500, 550},
        {"hizli ikinci", 700, 850}, {"yavas", 800, 1000},   {"yavas orta", 860, 1030},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(s.SesMs(Ms(d.Calinan)), d.Beklenen);
    }
    // Dry at 1050 after all 900 ms were played: real time on at 0.5.
    EXPECT_EQ(s.Ms(Ms(900), 10000), 1050);
    EXPECT_EQ(s.Ms(Ms(900), 10400), 1250);
    // A speed that is no number counts as 1.
    TFFSaat t(SaniyeBayt);
    t.Sifirla(0, 0);
    t.Yazildi(0, Ms(100), 0.0);
    EXPECT_EQ(t.SonMs(), 100);
}

TEST(FFSaat, SifirlamaParcalariUnutur)
{
    TFFSaat s(SaniyeBayt);
    s.Sifirla(0, 0);
    s.Yazildi(0, Ms(500));
    EXPECT_EQ(s.SesMs(Ms(400)), 400);
    s.Sifirla(7000, 0);
    EXPECT_EQ(s.Yazilan(), 0);
    EXPECT_EQ(s.SesMs(0), 7000) << "before the first chunk: the reset's position";
    // The first chunk after a seek starts the time line where its stamp says.
    s.Yazildi(6960, Ms(100));
    EXPECT_EQ(s.SesMs(Ms(50)), 7010);
}

TEST(FFSaat, EnEskiParcaDusurulur)
{
    TFFSaat s(SaniyeBayt);
    s.Sifirla(0, 0);
    // More jumps than segments: the oldest go, the latest still place the sound right.
    for (int i = 0; i < TFFSaat::ParcaSayisi + 4; ++i)
        s.Yazildi(i * 1000, Ms(100));
    const std::int64_t son = TFFSaat::ParcaSayisi + 3;
    EXPECT_EQ(s.SesMs(Ms(100 * son + 40)), son * 1000 + 40);
    EXPECT_EQ(s.SesMs(Ms(100 * 10 + 5)), 10 * 1000 + 5);
}

// Once the device has played everything queued, the clock runs on in real time from where the
// sound ended, holds while paused, and goes back to the sound when more is queued.
TEST(FFSaat, SesBitinceGercekZamanlaSurerDuraklatinceDurur)
{
    TFFSaat s(SaniyeBayt);
    s.Sifirla(0, 1000);
    s.Yazildi(0, Ms(4000));
    EXPECT_EQ(s.Ms(Ms(2500), 3500), 2500);
    EXPECT_FALSE(s.Kuru());
    // Played out at tick 5000 (4 s of sound).
    EXPECT_EQ(s.Ms(Ms(4000), 5000), 4000);
    EXPECT_TRUE(s.Kuru());
    EXPECT_EQ(s.Ms(Ms(4000), 6500), 5500);
    s.Duraklat(7000);
    EXPECT_EQ(s.Ms(Ms(4000), 7000), 6000);
    EXPECT_EQ(s.Ms(Ms(4000), 9000), 6000) << "held while paused";
    s.Devam(10000);
    EXPECT_EQ(s.Ms(Ms(4000), 10250), 6250) << "the pause is not counted";
    // The end: held where it was put until the next reset.
    s.Tut(6300);
    EXPECT_EQ(s.Ms(Ms(4000), 20000), 6300);
    s.Sifirla(100, 20000);
    s.Yazildi(100, Ms(1000));
    EXPECT_EQ(s.Ms(Ms(200), 20200), 300);
}

// The dry clock never runs behind the sound: a device that ran dry briefly while decoding
// fell behind gives the sound's own time again once sound is queued.
TEST(FFSaat, KisaKurulukSesiGeriBirakmaz)
{
    TFFSaat s(SaniyeBayt);
    s.Sifirla(0, 0);
    s.Yazildi(0, Ms(1000));
    EXPECT_EQ(s.Ms(Ms(1000), 1000), 1000);
    EXPECT_EQ(s.Ms(Ms(1000), 1100), 1100);
    s.Yazildi(1100, Ms(1000));
    EXPECT_EQ(s.Ms(Ms(1050), 1150), 1150) << "the sound's own time again";
    EXPECT_FALSE(s.Kuru());
}

// Right after a reset nothing is queued yet: the clock waits for the first sound for a while
// instead of running ahead, then runs on without it (a sound stream that delivers nothing).
TEST(FFSaat, IlkSesBeklenir)
{
    TFFSaat s(SaniyeBayt);
    s.Sifirla(3000, 10000);
    EXPECT_EQ(s.Ms(0, 10000), 3000);
    EXPECT_EQ(s.Ms(0, 10000 + TFFSaat::IlkSesBeklemeMs), 3000);
    EXPECT_EQ(s.Ms(0, 10000 + TFFSaat::IlkSesBeklemeMs + 700), 3700);
    TFFSaat t(SaniyeBayt);
    t.Sifirla(3000, 10000);
    EXPECT_EQ(t.Ms(0, 10200), 3000);
    t.Yazildi(3000, Ms(1000));
    EXPECT_EQ(t.Ms(Ms(100), 10300), 3100) << "the sound, not a step back";
    // After the stall recovery the decoder is ahead of the dropped sound: no wait.
    TFFSaat u(SaniyeBayt);
    u.Sifirla(3000, 10000, false);
    EXPECT_EQ(u.Ms(0, 10000), 3000);
    EXPECT_EQ(u.Ms(0, 10200), 3200);
}

TEST(FFSaat, SessizSaatBaslangictaKalir)
{
    TFFSaat s(0);
    s.Sifirla(1500, 0);
    s.Yazildi(1600, 4000);
    EXPECT_EQ(s.SesMs(4000), 1500);
}

} // namespace
