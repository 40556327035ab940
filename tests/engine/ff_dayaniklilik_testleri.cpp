// The engine under faults: a stalled device, a pause with every block queued, an exception
// on the decode thread, time stamps that jump, sound that ends before the pictures, and
// rapid open/seek/close cycles.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_motor_ff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

using namespace std::chrono_literals;

namespace {

class FFDayaniklilik : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
        auto ayar = FAyar;
        FMotor = std::make_unique<TFFMotor>([ayar] { return BosSesCihaziYarat(ayar); });
        FAlici.Motor = FMotor.get();
    }
    bool Ac(const QString& AYol) { return FMotor->Ac(AYol, &FAlici, &FAlici); }

    std::shared_ptr<TBosSesAyarlari> FAyar = std::make_shared<TBosSesAyarlari>();
    TAlici FAlici; // outlives the engine, which posts to it until Kapat
    std::unique_ptr<TFFMotor> FMotor;
};

// Aborts the process when a step hangs, so a hang fails fast with a message.
class TBekci {
public:
    explicit TBekci(std::chrono::seconds ASure)
        : FIs([this, ASure] {
              std::unique_lock k(FKilit);
              if (!FUyan.wait_for(k, ASure, [this] { return FBitti; })) {
                  fprintf(stderr, "bekci: asildi\n");
                  std::abort();
              }
          })
    {
    }
    ~TBekci()
    {
        {
            std::lock_guard k(FKilit);
            FBitti = true;
        }
        FUyan.notify_all();
        FIs.join();
    }

private:
    std::mutex FKilit;
    std::condition_variable FUyan;
    bool FBitti = false;
    std::thread FIs;
};

TEST_F(FFDayaniklilik, TakilanCihazTazelenirVeCalmaSurer)
{
    ASSERT_TRUE(Ac(Medya("av_10s.mp4")));
    FMotor->Oynat();
    Isle(500ms);
    const std::int64_t gunluk = GunlukBoyu();
    FAyar->BlokVermez = true;
    const char* satir = "FF ses: surucu 2 sn tampon vermedi (konum=";
    ASSERT_TRUE(Bekle([&] { return GunlukSonrasi(gunluk).find(satir) != std::string::npos; }, 5s));
    EXPECT_NE(GunlukSonrasi(gunluk).find(" ms) - waveOut TAZELENIYOR"), std::string::npos);
    FAyar->BlokVermez = false;
    const std::int64_t once = FMotor->KonumMs();
    Isle(500ms);
    EXPECT_GT(FMotor->KonumMs(), once + 300) << "playback goes on after the recovery";
    EXPECT_EQ(FMotor->Durum(), odOynuyor);
    EXPECT_EQ(FAlici.Dogru, 0);
}

// A long pause with all blocks queued is no stall: nothing is dropped, the clock holds. (A
// recovery would drop the 1.6 s queued and the clock would leap by as much after resuming.)
TEST_F(FFDayaniklilik, UzunDuraklatmaTakilmaSayilmaz)
{
    ASSERT_TRUE(Ac(Medya("stereo.wav")));
    FMotor->Oynat();
    Isle(300ms);
    FMotor->Duraklat();
    Isle(50ms);
    const std::int64_t durdu = FMotor->KonumMs();
    Isle(2600ms);
    EXPECT_EQ(FMotor->KonumMs(), durdu);
    FMotor->Oynat();
    Isle(300ms);
    EXPECT_NEAR(static_cast<double>(FMotor->KonumMs()), static_cast<double>(durdu + 300), 100);
}

TEST_F(FFDayaniklilik, IsParcacigiIstisnasiHataOlurVeGunluge)
{
    ASSERT_TRUE(Ac(Medya("av.mp4")));
    const std::int64_t gunluk = GunlukBoyu();
    FAyar->YazIstisnasi = true;
    FMotor->Oynat();
    ASSERT_TRUE(Bekle([&] { return FAlici.Dogru > 0; }, 3s));
    EXPECT_EQ(FMotor->Durum(), odHata);
    EXPECT_EQ(FMotor->SonHata(), QStringLiteral("bos cihaz: yazma hatasi"));
    EXPECT_NE(GunlukSonrasi(gunluk).find("ISTISNA @FF.thread: "), std::string::npos);
    Isle(200ms);
    EXPECT_EQ(FAlici.Dogru, 1);
    // The commands still answer; the thread has ended, so nothing plays.
    FMotor->Oynat();
    EXPECT_EQ(FMotor->Durum(), odOynuyor);
    FMotor->Kapat();
    EXPECT_EQ(FMotor->Durum(), odKapali);
}

// jump.ts: 1 s, then the stamps jump 10 s forward for another second. Playback must not
// freeze at the jump, with the sound clock or with the tick clock. A frozen wait would hold
// the clock below the new time line for good, or let it crawl there in real time (10 s); the
// bounds below leave room for a slow machine and still tell either fault apart.
TEST_F(FFDayaniklilik, ZamanDamgasiSicramasindaDonmaz)
{
    for (bool sessiz : {false, true}) {
        SCOPED_TRACE(sessiz ? "tick clock" : "sound clock");
        FAyar->AcmaHatasi = sessiz;
        FAlici.Dogru = 0;
        FAlici.Olay = 0;
        // A new engine: the same one would keep the first pass's device for this format.
        FMotor = std::make_unique<TFFMotor>([ayar = FAyar] { return BosSesCihaziYarat(ayar); });
        FAlici.Motor = FMotor.get();
        ASSERT_TRUE(Ac(Medya("jump.ts")));
        const auto bas = std::chrono::steady_clock::now();
        FMotor->Oynat();
        ASSERT_TRUE(Bekle([&] { return FMotor->KonumMs() > 10000; }, 5s))
            << "the clock follows the new time line; it stands at " << FMotor->KonumMs();
        const int ortada = FAlici.Olay;
        ASSERT_TRUE(Bekle([&] { return FAlici.Dogru > 0; }, 5s));
        const auto gecen = std::chrono::steady_clock::now() - bas;
        EXPECT_LT(gecen, 6000ms) << "2 s of media, not the 11 s of its stamps";
        EXPECT_GT(FAlici.Olay - ortada, 5) << "pictures keep coming after the jump";
        EXPECT_EQ(FMotor->Durum(), odDurdu);
        FMotor->Kapat();
    }
}

// Pictures that go on after the sound has ended still come at their time, and the end comes.
TEST_F(FFDayaniklilik, SesResimdenOnceBiterseResimlerSurer)
{
    ASSERT_TRUE(Ac(Medya("kisa_ses.mkv")));
    const auto bas = std::chrono::steady_clock::now();
    FMotor->Oynat();
    ASSERT_TRUE(Bekle([&] { return FAlici.Dogru > 0; }, 5s));
    const auto gecen = std::chrono::steady_clock::now() - bas;
    EXPECT_GE(gecen, 1800ms);
    EXPECT_LE(gecen, 3000ms);
    EXPECT_GE(FAlici.Olay, 45);
}

// A few hundred rapid cycles over the kinds of media, on the null device and on SDL's dummy
// driver. A hang aborts through the watchdog; the sanitizers catch the rest.
TEST(FFDongu, HizliAcOynatGitKapatDonguleri)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    TBekci bekci(120s);
    const char* dosyalar[] = {"av.mp4", "mono.wav", "video_only.mkv", "jump.ts", "not_media.mp4"};
    std::mt19937 rastgele(12345);
    TAlici alici;
    for (int tur = 0; tur < 2; ++tur) {
        std::unique_ptr<TFFMotor> m =
            tur == 0 ? std::make_unique<TFFMotor>([] { return BosSesCihaziYarat(nullptr); })
                     : std::make_unique<TFFMotor>();
        alici.Motor = m.get();
        for (int i = 0; i < 150; ++i) {
            const char* ad = dosyalar[rastgele() % std::size(dosyalar)];
            const bool acildi = m->Ac(Medya(ad), &alici, &alici);
            ASSERT_EQ(acildi, std::string(ad) != "not_media.mp4") << ad;
            m->VideoYerlestir({0, 0, static_cast<std::int32_t>(rastgele() % 400),
                               static_cast<std::int32_t>(rastgele() % 300)});
            m->Oynat();
            m->KonumaGit(static_cast<std::int64_t>(rastgele() % 4000) - 1000);
            if (rastgele() % 3 == 0)
                QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(rastgele() % 6));
            if (rastgele() % 4 == 0)
                m->Duraklat();
            m->KonumaGit(static_cast<std::int64_t>(rastgele() % 3000));
            m->Kapat();
            EXPECT_EQ(m->KonumMs(), 0);
        }
        m.reset();
        alici.Motor = nullptr;
        QCoreApplication::processEvents();
    }
}

} // namespace
