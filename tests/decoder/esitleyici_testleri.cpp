// zlv_esitleyici: the equaliser over the sound zlv_oku hands out, measured on tones.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TKazanc = std::array<float, 11>; // pre-amp, then the bands from 31 Hz up

zlv_esitleyici_t Esitleyici()
{
    const TZlvFilmBaglantisi* f = ZlvFilmYukle();
    return f ? f->Esitleyici : nullptr;
}

// A 4 s tone of AHz Hz at 0.25 of full scale, 44.1 kHz stereo, made once.
std::string Ton(int AHz)
{
    const std::string Yol = TestKlasoru() + "/esit_ton_" + std::to_string(AHz) + ".wav";
    const bool Tamam = FfmpegUret(Yol, "-f lavfi -i \"sine=frequency=" + std::to_string(AHz) +
                                           ":sample_rate=44100:duration=4\" -af volume=2 -ac 2 "
                                           "-c:a pcm_s16le");
    return Tamam ? Yol : std::string();
}

// The sound of a session, with AAyar set before the first read (none when null) and AYeni
// set once AOnce sample frames have been read (when given); at most ASinirKare frames.
std::vector<std::int16_t> Oku(const std::string& AYol, const TKazanc* AAyar,
                              const TKazanc* AYeni = nullptr, std::size_t AOnce = 0)
{
    std::vector<std::int16_t> Tum;
    TOturum o(ZlvYukle()->Ac(Utf16(AYol).c_str(), nullptr, 0));
    if (!o)
        return Tum;
    if (AAyar && Esitleyici()(o.get(), AAyar->data(), 11) != 0)
        return Tum;
    std::vector<uint8_t> Ses(4096);
    bool Degisti = false;
    for (int i = 0; i < 100000; ++i) {
        if (AYeni && !Degisti && Tum.size() / 2 >= AOnce) {
            if (Esitleyici()(o.get(), AYeni->data(), 11) != 0)
                return {};
            Degisti = true;
        }
        int64_t Ms = 0, SesMs = 0;
        int32_t Bayt = 0;
        const int r =
            ZlvYukle()->Oku(o.get(), nullptr, &Ms, Ses.data(), int32_t(Ses.size()), &Bayt, &SesMs);
        if (r != ZLV_SES)
            break;
        const std::size_t n = Tum.size();
        Tum.resize(n + std::size_t(Bayt) / 2);
        std::memcpy(Tum.data() + n, Ses.data(), std::size_t(Bayt / 2) * 2);
    }
    return Tum;
}

// RMS of the left channel over frames ABas .. ASon.
double Rms(const std::vector<std::int16_t>& AO, std::size_t ABas, std::size_t ASon)
{
    double t = 0;
    for (std::size_t i = ABas; i < ASon; ++i)
        t += double(AO[2 * i]) * double(AO[2 * i]);
    return std::sqrt(t / double(ASon - ABas));
}

TKazanc Kazanc(int ABant, float ADb, float AOn = 0)
{
    TKazanc k{};
    k[0] = AOn;
    if (ABant > 0)
        k[std::size_t(ABant)] = ADb;
    return k;
}

struct TBantDurumu {
    const char* Ad;
    int TonHz;
    TKazanc Ayar;
    double BeklenenDb;
    double ToleransDb;
};

void PrintTo(const TBantDurumu& AD, std::ostream* AAkis)
{
    *AAkis << AD.Ad;
}

class ZlvEsitleyiciBant : public testing::TestWithParam<TBantDurumu> {};

} // namespace

// A band's gain on a tone at its centre is the setting; a band far off barely moves the tone;
// the pre-amp moves every tone by its own gain.
TEST_P(ZlvEsitleyiciBant, TondakiKazanc)
{
    ASSERT_NE(ZlvYukle(), nullptr);
    ASSERT_NE(Esitleyici(), nullptr);
    const TBantDurumu& d = GetParam();
    const std::string Yol = Ton(d.TonHz);
    ASSERT_FALSE(Yol.empty()) << "ffmpeg could not make the test media";
    const std::vector<std::int16_t> Duz = Oku(Yol, nullptr);
    const std::vector<std::int16_t> Esit = Oku(Yol, &d.Ayar);
    ASSERT_GT(Duz.size(), 44100u * 2 * 3);
    ASSERT_EQ(Esit.size(), Duz.size()) << "the same number of samples";
    // The filters' start has settled after half a second (31 Hz: a few periods).
    const double Db = 20.0 * std::log10(Rms(Esit, 22050, 44100 * 3) / Rms(Duz, 22050, 44100 * 3));
    std::printf("%s: %d Hz tone: %+.2f dB (expected %+.1f)\n", d.Ad, d.TonHz, Db, d.BeklenenDb);
    EXPECT_NEAR(Db, d.BeklenenDb, d.ToleransDb);
}

INSTANTIATE_TEST_SUITE_P(
    Bantlar, ZlvEsitleyiciBant,
    testing::Values(TBantDurumu{"bant6_arti6_1k", 1000, Kazanc(6, 6), 6, 0.5},
                    TBantDurumu{"bant6_eksi9_1k", 1000, Kazanc(6, -9), -9, 0.5},
                    TBantDurumu{"bant3_arti9_125", 125, Kazanc(3, 9), 9, 0.5},
                    TBantDurumu{"bant1_arti9_31", 31, Kazanc(1, 9), 9, 0.5},
                    TBantDurumu{"bant9_eksi6_8k", 8000, Kazanc(9, -6), -6, 0.5},
                    TBantDurumu{"bant10_arti6_16k", 16000, Kazanc(10, 6), 6, 0.5},
                    TBantDurumu{"uzak_bant1_arti12_1k", 1000, Kazanc(1, 12), 0, 0.25},
                    TBantDurumu{"uzak_bant10_arti12_1k", 1000, Kazanc(10, 12), 0, 0.25},
                    TBantDurumu{"on_kazanc_arti6_1k", 1000, Kazanc(0, 0, 6), 6, 0.5},
                    TBantDurumu{"on_kazanc_eksi6_bant6_arti6", 1000, Kazanc(6, 6, -6), 0, 0.5}),
    [](const testing::TestParamInfo<TBantDurumu>& AI) { return std::string(AI.param.Ad); });

// Out of range: refused, nothing changes; flat or off: no filter, the very same bytes.
TEST(ZlvEsitleyici, DuzVeKapaliDokunmaz)
{
    ASSERT_NE(ZlvYukle(), nullptr);
    const zlv_esitleyici_t e = Esitleyici();
    ASSERT_NE(e, nullptr);
    const std::string Yol = Ton(1000);
    ASSERT_FALSE(Yol.empty()) << "ffmpeg could not make the test media";
    const TKazanc Yuksek = Kazanc(6, 6);
    EXPECT_EQ(e(nullptr, Yuksek.data(), 11), -1);
    {
        TOturum o(ZlvYukle()->Ac(Utf16(Yol).c_str(), nullptr, 0));
        ASSERT_TRUE(o);
        for (float Kotu : {12.5f, -13.0f, NAN, INFINITY}) {
            TKazanc k = Yuksek;
            k[4] = Kotu;
            EXPECT_EQ(e(o.get(), k.data(), 11), -1) << Kotu;
        }
        EXPECT_EQ(e(o.get(), Yuksek.data(), 10), -1);
        EXPECT_EQ(e(o.get(), nullptr, 11), -1);
        EXPECT_EQ(e(o.get(), Yuksek.data(), 11), 0);
        EXPECT_EQ(e(o.get(), nullptr, 0), 0);
        const auto devral = ZlvFilmYukle()->EsitleyiciDevral;
        ASSERT_NE(devral, nullptr);
        EXPECT_EQ(devral(o.get(), o.get()), -1);
        EXPECT_EQ(devral(nullptr, o.get()), -1);
        EXPECT_EQ(devral(o.get(), nullptr), -1);
    }
    const std::vector<std::int16_t> Ham = Oku(Yol, nullptr);
    ASSERT_GT(Ham.size(), 44100u * 2 * 3);
    const TKazanc Sifir{};
    EXPECT_TRUE(Oku(Yol, &Sifir) == Ham) << "flat: the unfiltered bytes";
    // Set, then switched off before the first sound.
    EXPECT_TRUE(Oku(Yol, &Yuksek, &Sifir, 0) == Ham) << "off: the unfiltered bytes";
    // Switched off while playing: once the gains have come back to 0 the filter leaves the
    // path and the bytes are the unfiltered ones again.
    const std::vector<std::int16_t> Sonra = Oku(Yol, &Yuksek, &Sifir, 44100);
    ASSERT_EQ(Sonra.size(), Ham.size());
    EXPECT_FALSE(std::equal(Sonra.begin(), Sonra.begin() + 44100 * 2, Ham.begin()))
        << "filtered before";
    EXPECT_TRUE(std::equal(Sonra.begin() + 2 * 44100 * 2, Sonra.end(), Ham.begin() + 2 * 44100 * 2))
        << "the unfiltered bytes a second after";
}

// A change while playing moves the gains in small steps: no step between two samples exceeds
// the slope of the louder tone, and the new gain holds afterwards.
TEST(ZlvEsitleyici, DegisiklikAdimsiz)
{
    ASSERT_NE(ZlvYukle(), nullptr);
    ASSERT_NE(Esitleyici(), nullptr);
    const std::string Yol = Ton(1000);
    ASSERT_FALSE(Yol.empty()) << "ffmpeg could not make the test media";
    const std::vector<std::int16_t> Ham = Oku(Yol, nullptr);
    struct {
        const char* Ad;
        TKazanc Once, Sonra;
        double SonraDb;
    } const Durumlar[] = {
        {"duz_bant6_arti9", TKazanc{}, Kazanc(6, 9), 9},
        {"on_kazanc_eksi12_arti6", Kazanc(0, 0, -12), Kazanc(0, 0, 6), 6},
        {"bant6_arti9_kapali", Kazanc(6, 9), TKazanc{}, 0},
    };
    for (const auto& d : Durumlar) {
        SCOPED_TRACE(d.Ad);
        const std::size_t Degisim = 44100;
        const std::vector<std::int16_t> o = Oku(Yol, &d.Once, &d.Sonra, Degisim);
        ASSERT_EQ(o.size(), Ham.size());
        // The tone's steepest step per sample at the larger of the two levels.
        double Tepe = 0;
        for (std::size_t i = 0; i < o.size(); i += 2)
            Tepe = std::max(Tepe, std::fabs(double(o[i])));
        const double Egim = Tepe * 2 * std::sin(M_PI * 1000.0 / 44100.0);
        double EnBuyuk = 0;
        for (std::size_t i = Degisim - 4096; i < Degisim + 44100; ++i)
            EnBuyuk = std::max(EnBuyuk, std::fabs(double(o[2 * i]) - double(o[2 * i - 2])));
        const double Db = 20.0 * std::log10(Rms(o, 44100 * 2 + 22050, 44100 * 3) /
                                            Rms(Ham, 44100 * 2 + 22050, 44100 * 3));
        std::printf("%s: steepest step %.3f x the slope bound, then %+.2f dB\n", d.Ad,
                    EnBuyuk / Egim, Db);
        EXPECT_LE(EnBuyuk / Egim, 1.02);
        EXPECT_NEAR(Db, d.SonraDb, 0.5);
    }
}
