// The sound output layer: real-time play head, done flags, reset, pause, volume and failure
// to open, on the null device and on SDL2's dummy and disk drivers.
#include "ses.h"

#include "bekle.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Saat = std::chrono::steady_clock;

constexpr int Hz = 48000;
constexpr int Kanal = 2;
constexpr int KareBayt = Kanal * 2;
constexpr std::int64_t SaniyeBayt = Hz * KareBayt;

std::int64_t Ms(std::int64_t ABayt)
{
    return ABayt * 1000 / SaniyeBayt;
}

// Blocks of 200 ms of a 440 Hz sine at AGenlik.
struct TBloklar {
    explicit TBloklar(int AAdet, int AGenlik = 8000) : Veri(AAdet), Blok(AAdet)
    {
        const int kare = Hz / 5;
        for (int b = 0; b < AAdet; ++b) {
            Veri[b].resize(static_cast<size_t>(kare) * Kanal);
            for (int i = 0; i < kare; ++i) {
                const double t = static_cast<double>(b * kare + i) / Hz;
                const auto s = static_cast<std::int16_t>(AGenlik * std::sin(2 * M_PI * 440 * t));
                Veri[b][2 * i] = s;
                Veri[b][2 * i + 1] = s;
            }
            Blok[b].Veri = reinterpret_cast<std::uint8_t*>(Veri[b].data());
            Blok[b].Uzunluk = static_cast<std::uint32_t>(kare * KareBayt);
            Blok[b].Bayraklar = 0;
        }
    }
    bool Bitti(int AI) const { return (Blok[AI].Bayraklar.load() & sbBitti) != 0; }
    std::vector<std::vector<std::int16_t>> Veri;
    std::vector<TSesBlogu> Blok;
};

struct TCihazDurumu {
    std::string Ad;
    std::function<std::unique_ptr<ISesCihazi>()> Yarat;
};

void PrintTo(const TCihazDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class SesCihazi : public testing::TestWithParam<TCihazDurumu> {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FCihaz = GetParam().Yarat();
        ASSERT_TRUE(FCihaz->Ac(Hz, Kanal)) << FCihaz->Hata();
    }
    // The device reads the blocks until it is closed: they outlive it.
    TBloklar& Bloklar(int AAdet)
    {
        FBloklar = std::make_unique<TBloklar>(AAdet);
        return *FBloklar;
    }
    std::unique_ptr<TBloklar> FBloklar;
    std::unique_ptr<ISesCihazi> FCihaz;
};

// The play head follows real time, never passes what was handed over, sets the done flags in
// order and, once everything has played, stands exactly at the bytes written.
TEST_P(SesCihazi, GercekZamanliCalarVeBloklariSiraylaVerir)
{
    TBloklar& b = Bloklar(3);
    const auto bas = Saat::now();
    for (auto& blok : b.Blok)
        FCihaz->Yaz(blok);
    std::this_thread::sleep_for(300ms);
    const std::int64_t calinan = FCihaz->CalinanBayt();
    const auto gecen = std::chrono::duration_cast<std::chrono::milliseconds>(Saat::now() - bas);
    EXPECT_EQ(calinan % KareBayt, 0);
    EXPECT_NEAR(static_cast<double>(Ms(calinan)), static_cast<double>(gecen.count()), 80);
    EXPECT_TRUE(b.Bitti(0));
    EXPECT_FALSE(b.Bitti(2));

    const std::int64_t toplam = 3 * b.Blok[0].Uzunluk;
    ASSERT_TRUE(BekleKadar([&] { return FCihaz->CalinanBayt() == toplam; }, 1500ms));
    EXPECT_TRUE(b.Bitti(1) && b.Bitti(2));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(FCihaz->CalinanBayt(), toplam) << "an empty device must not count silence";
}

TEST_P(SesCihazi, SifirlamaBloklariGeriVerirVeKonumuSifirlar)
{
    TBloklar& b = Bloklar(4);
    for (auto& blok : b.Blok)
        FCihaz->Yaz(blok);
    std::this_thread::sleep_for(100ms);
    FCihaz->Sifirla();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(b.Bitti(i)) << i;
    EXPECT_LE(FCihaz->CalinanBayt(), 0);
    // Counting starts again from 0 with the next block.
    b.Blok[0].Bayraklar = 0;
    FCihaz->Yaz(b.Blok[0]);
    std::this_thread::sleep_for(100ms);
    EXPECT_NEAR(static_cast<double>(Ms(FCihaz->CalinanBayt())), 100, 60);
}

TEST_P(SesCihazi, DuraklatmaKonumuTutarDevamSurdurur)
{
    TBloklar& b = Bloklar(5);
    for (auto& blok : b.Blok)
        FCihaz->Yaz(blok);
    std::this_thread::sleep_for(200ms);
    FCihaz->Duraklat();
    // The position stops at the pause itself: what the output holds does not creep on.
    const std::int64_t hemen = FCihaz->CalinanBayt();
    std::this_thread::sleep_for(60ms);
    const std::int64_t durdu = FCihaz->CalinanBayt();
    EXPECT_EQ(durdu, hemen);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(FCihaz->CalinanBayt(), durdu);
    EXPECT_NEAR(static_cast<double>(Ms(durdu)), 230, 80);
    FCihaz->Devam();
    std::this_thread::sleep_for(200ms);
    EXPECT_NEAR(static_cast<double>(Ms(FCihaz->CalinanBayt() - durdu)), 200, 70);
}

// A writer can sleep until blocks come back: the device calls the notification on its own
// thread once for each return (or several at once), never while paused.
TEST_P(SesCihazi, BitenBloklarBildirilir)
{
    FCihaz->Kapat();
    std::atomic<int> bildirim{0};
    std::atomic<bool> kendiIpi{true};
    const auto ben = std::this_thread::get_id();
    FCihaz->BittiBildirimi([&] {
        if (std::this_thread::get_id() == ben)
            kendiIpi = false;
        ++bildirim;
    });
    ASSERT_TRUE(FCihaz->Ac(Hz, Kanal)) << FCihaz->Hata();
    TBloklar& b = Bloklar(3);
    FCihaz->Duraklat();
    for (auto& blok : b.Blok)
        FCihaz->Yaz(blok);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(bildirim.load(), 0) << "nothing comes back while paused";
    FCihaz->Devam();
    ASSERT_TRUE(BekleKadar([&] { return b.Bitti(2); }, 2s));
    ASSERT_TRUE(BekleKadar([&] { return bildirim.load() >= 1; }, 500ms));
    EXPECT_LE(bildirim.load(), 3);
    EXPECT_TRUE(kendiIpi.load()) << "called on the device's thread, not the writer's";
    FCihaz->Kapat();
}

TEST_P(SesCihazi, KapatmaKuyruktakiBloklariBirakir)
{
    TBloklar& b = Bloklar(3);
    for (auto& blok : b.Blok)
        FCihaz->Yaz(blok);
    FCihaz->Kapat();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(b.Bitti(i)) << i;
    FCihaz->Kapat(); // twice is harmless
}

INSTANTIATE_TEST_SUITE_P(
    Cihazlar, SesCihazi,
    testing::Values(TCihazDurumu{"Bos", [] { return BosSesCihaziYarat(nullptr); }},
                    TCihazDurumu{"SdlDummy", [] { return SdlSesCihaziYarat(); }}),
    [](const testing::TestParamInfo<TCihazDurumu>& AI) { return AI.param.Ad; });

TEST(BosSesCihazi, AcilmaHatasiVeTakilmaAnahtarlari)
{
    auto ayar = std::make_shared<TBosSesAyarlari>();
    ayar->AcmaHatasi = true;
    TBloklar b(2); // outlives the device, which reads it until closed
    auto cihaz = BosSesCihaziYarat(ayar);
    EXPECT_FALSE(cihaz->Ac(Hz, Kanal));
    EXPECT_FALSE(cihaz->Hata().empty());
    EXPECT_EQ(ayar->AcilanSayisi.load(), 0);

    ayar->AcmaHatasi = false;
    ASSERT_TRUE(cihaz->Ac(Hz, Kanal));
    EXPECT_TRUE(cihaz->Hata().empty());
    ayar->BlokVermez = true;
    cihaz->Yaz(b.Blok[0]);
    cihaz->Yaz(b.Blok[1]);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(cihaz->CalinanBayt(), 0);
    EXPECT_FALSE(b.Bitti(0));
    ayar->BlokVermez = false;
    EXPECT_TRUE(BekleKadar([&] { return b.Bitti(0); }, 500ms));

    ayar->YazIstisnasi = true;
    b.Blok[0].Bayraklar = 0;
    EXPECT_THROW(cihaz->Yaz(b.Blok[0]), std::runtime_error);
}

TEST(BosSesCihazi, SesDuzeyiniAyarlaraYazar)
{
    auto ayar = std::make_shared<TBosSesAyarlari>();
    auto cihaz = BosSesCihaziYarat(ayar);
    ASSERT_TRUE(cihaz->Ac(Hz, 1));
    cihaz->SesDuzeyi(100, 200);
    EXPECT_EQ(ayar->SolDuzey.load(), 100u);
    EXPECT_EQ(ayar->SagDuzey.load(), 200u);
}

TEST(SdlSesCihazi, SurucuYoksaTemizceBasarisiz)
{
    setenv("SDL_AUDIODRIVER", "boyle_bir_surucu_yok", 1);
    auto cihaz = SdlSesCihaziYarat();
    EXPECT_FALSE(cihaz->Ac(Hz, Kanal));
    EXPECT_FALSE(cihaz->Hata().empty());
    TBloklar b(1);
    cihaz->Yaz(b.Blok[0]); // a closed device hands the block straight back
    EXPECT_TRUE(b.Bitti(0));
    EXPECT_EQ(cihaz->CalinanBayt(), 0);
}

TEST(SdlSesCihazi, ProgramSdlyiKendisiBaslattigindaDaCalisir)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        auto cihaz = SdlSesCihaziYarat();
        ASSERT_TRUE(cihaz->Ac(44100, 1)) << cihaz->Hata();
        cihaz->Kapat();
        ASSERT_TRUE(cihaz->Ac(44100, 1)) << cihaz->Hata();
    }
    // Closing the device leaves the program's own initialisation in place.
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The program's own start of the subsystem: once however often it is asked, ended by one
// stop, and devices opened meanwhile leave it in place.
TEST(SesAltSistemi, BirKezBaslarTekKapatmaBitirir)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string neden;
    ASSERT_TRUE(SesAltSistemiBaslat(neden)) << neden;
    EXPECT_TRUE(neden.empty()) << neden;
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(SesAltSistemiBaslat(neden)) << neden;
    {
        auto cihaz = SdlSesCihaziYarat();
        ASSERT_TRUE(cihaz->Ac(44100, 1)) << cihaz->Hata();
        cihaz->Kapat();
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SesAltSistemiKapat();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a second start initialised SDL twice";
    SesAltSistemiKapat(); // harmless once stopped
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SesAltSistemi, SurucuYoksaNedeniyleBasarisiz)
{
    setenv("SDL_AUDIODRIVER", "boyle_bir_surucu_yok", 1);
    std::string neden;
    EXPECT_FALSE(SesAltSistemiBaslat(neden));
    EXPECT_FALSE(neden.empty());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    SesAltSistemiKapat(); // nothing was started: nothing to end
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // A later start with a driver that exists succeeds.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    neden.clear();
    EXPECT_TRUE(SesAltSistemiBaslat(neden)) << neden;
    SesAltSistemiKapat();
}

// What the disk driver recorded is exactly the samples written, scaled per channel.
TEST(SdlSesCihazi, SesDuzeyiOrneklereKanalBasinaUygulanir)
{
    const auto dosya = std::filesystem::temp_directory_path() /
                       ("zelvaro_ses_disk_" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dosya.c_str(), 1);
    TBloklar b(2, 16000);
    {
        auto cihaz = SdlSesCihaziYarat();
        ASSERT_TRUE(cihaz->Ac(Hz, Kanal)) << cihaz->Hata();
        cihaz->SesDuzeyi(32767, 65535);
        cihaz->Yaz(b.Blok[0]);
        cihaz->Yaz(b.Blok[1]);
        ASSERT_TRUE(BekleKadar([&] { return b.Bitti(1); }, 2000ms));
        cihaz->Kapat();
    }
    std::ifstream f(dosya, std::ios::binary);
    std::vector<char> ham((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::filesystem::remove(dosya);
    const auto* ornek = reinterpret_cast<const std::int16_t*>(ham.data());
    const size_t kareAdet = ham.size() / KareBayt;
    std::vector<std::int16_t> kaynak = b.Veri[0];
    kaynak.insert(kaynak.end(), b.Veri[1].begin(), b.Veri[1].end());
    const size_t kaynakKare = kaynak.size() / 2;
    ASSERT_GE(kareAdet, kaynakKare);
    // The recording may begin with silence before the first block: find where it starts.
    size_t bas = 0;
    while (bas + kaynakKare <= kareAdet &&
           !(ornek[2 * (bas + 1) + 1] == kaynak[3] && ornek[2 * (bas + 2) + 1] == kaynak[5]))
        ++bas;
    ASSERT_LE(bas + kaynakKare, kareAdet) << "the written sine is not in the recording";
    size_t farkli = 0;
    for (size_t i = 0; i < kaynakKare; ++i) {
        const int sol = ornek[2 * (bas + i)];
        const int sag = ornek[2 * (bas + i) + 1];
        if (sag != kaynak[2 * i + 1] || sol != kaynak[2 * i] * 32767 / 65535)
            ++farkli;
    }
    EXPECT_EQ(farkli, 0u);
}

// The device may be opened and paused on one thread and resumed, reset and closed on
// another (an item opened off the window thread): playing goes on after the resume.
TEST(SdlSesCihazi, BirIpteDuraklatilipBaskaIpteSurer)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    TBloklar b(4);
    auto cihaz = SdlSesCihaziYarat();
    bool acildi = false;
    std::thread acici([&] {
        acildi = cihaz->Ac(Hz, Kanal);
        cihaz->Duraklat();
        for (auto& blok : b.Blok)
            cihaz->Yaz(blok);
    });
    acici.join();
    ASSERT_TRUE(acildi) << cihaz->Hata();
    std::this_thread::sleep_for(200ms);
    // Played from the start it would have 200 ms by now.
    EXPECT_LE(Ms(cihaz->CalinanBayt()), std::min<std::int64_t>(Olcekli(30), 120))
        << "paused from the start";
    cihaz->Devam();
    ASSERT_TRUE(BekleKadar([&] { return Ms(cihaz->CalinanBayt()) >= 300; }, 1500ms))
        << "the resume on another thread lets it play";
    std::thread([&] { cihaz->Duraklat(); }).join();
    const std::int64_t durdu = cihaz->CalinanBayt();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(cihaz->CalinanBayt(), durdu);
    cihaz->Devam();
    ASSERT_TRUE(BekleKadar([&] { return b.Bitti(3); }, 1500ms));
    cihaz->Kapat();
}

// Context switches so far of this process's threads whose name starts with "SDLAudio".
std::int64_t SdlUyanmalari()
{
    std::int64_t toplam = 0;
    for (const auto& gorev : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream ad(gorev.path() / "comm");
        std::string isim;
        std::getline(ad, isim);
        if (isim.rfind("SDLAudio", 0) != 0)
            continue;
        std::ifstream durum(gorev.path() / "status");
        std::string satir;
        while (std::getline(durum, satir))
            if (satir.rfind("voluntary_ctxt_switches", 0) == 0 ||
                satir.rfind("nonvoluntary_ctxt_switches", 0) == 0)
                toplam += std::stoll(satir.substr(satir.find(':') + 1));
    }
    return toplam;
}

// The buffer length asked for before Ac: about 20 ms by default, up to TamponUzunMs for
// sound alone, which wakes SDL's thread four times less often; a paused device sleeps.
TEST(SdlSesCihazi, TamponSuresiUyanmalariBelirler)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct {
        std::int32_t Ms;
        double EnAz;
        double EnCok;
    } const tablo[] = {{20, 35, 60}, {TamponUzunMs, 8, 15}};
    for (const auto& s : tablo) {
        SCOPED_TRACE(s.Ms);
        TBloklar b(8);
        auto cihaz = SdlSesCihaziYarat();
        cihaz->TamponSuresiAyarla(s.Ms);
        ASSERT_TRUE(cihaz->Ac(Hz, Kanal)) << cihaz->Hata();
        for (auto& blok : b.Blok)
            cihaz->Yaz(blok);
        std::this_thread::sleep_for(100ms);
        const std::int64_t once = SdlUyanmalari();
        const auto bas = Saat::now();
        std::this_thread::sleep_for(1000ms);
        const double saniye = std::chrono::duration<double>(Saat::now() - bas).count();
        const double hiz = static_cast<double>(SdlUyanmalari() - once) / saniye;
        EXPECT_GE(hiz, s.EnAz);
        EXPECT_LE(hiz, s.EnCok);
        cihaz->Duraklat();
        std::this_thread::sleep_for(150ms);
        const std::int64_t duraklamis = SdlUyanmalari();
        std::this_thread::sleep_for(500ms);
        EXPECT_LE(SdlUyanmalari() - duraklamis, 2) << "a paused device sleeps";
        cihaz->Kapat();
    }
}

} // namespace
