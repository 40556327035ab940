// The FFmpeg engine playing through damage, handing pictures over at their time on files
// whose pictures come rarely, stop for a while or outlast the sound, the position after the
// sound has ended, seeks while paused and seeks in quick succession.
#include "ff_yardimci.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_motor_ff.h"
#include "zlv_bagla.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using TSaat = std::chrono::steady_clock;

namespace {

// Records every hand-off: when it happened and the picture's stamp.
class TTeslimKaydi final : public IFFGozlemci {
public:
    struct TTeslim {
        TSaat::time_point Zaman;
        std::int64_t Ms;
        std::int64_t Saat = -1; // the engine's position at the hand-off, when Motor is set
    };
    // Read at each hand-off (on the decode thread) when set.
    TFFMotor* Motor = nullptr;
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override
    {
        const std::int64_t saat = Motor != nullptr ? Motor->KonumMs() : -1;
        std::lock_guard k(FKilit);
        FTeslim.push_back({TSaat::now(), AMs, saat});
    }
    std::vector<TTeslim> Teslimler()
    {
        std::lock_guard k(FKilit);
        return FTeslim;
    }
    // The largest lateness of a picture stamped at or after ADenMs: its hand-off time minus its
    // stamp, against the earliest such difference of the run (the clock's own start).
    std::int64_t EnGec(std::int64_t ADenMs = 0)
    {
        const auto t = Teslimler();
        std::int64_t enAz = INT64_MAX, enCok = INT64_MIN;
        for (const TTeslim& k : t) {
            if (k.Ms < ADenMs)
                continue;
            const std::int64_t fark =
                std::chrono::duration_cast<std::chrono::milliseconds>(k.Zaman.time_since_epoch())
                    .count() -
                k.Ms;
            enAz = std::min(enAz, fark);
            enCok = std::max(enCok, fark);
        }
        return enCok == INT64_MIN ? -1 : enCok - enAz;
    }

private:
    std::mutex FKilit;
    std::vector<TTeslim> FTeslim;
};

struct TDuzen {
    std::shared_ptr<TBosSesAyarlari> Ayar = std::make_shared<TBosSesAyarlari>();
    TTeslimKaydi Kayit;
    TAlici Alici;
    std::unique_ptr<TFFMotor> Motor;

    TDuzen()
    {
        auto ayar = Ayar;
        Motor = std::make_unique<TFFMotor>([ayar] { return BosSesCihaziYarat(ayar); });
        Motor->GozlemciAyarla(&Kayit);
        Alici.Motor = Motor.get();
    }
    bool Ac(const char* AAd) { return Motor->Ac(Medya(AAd), &Alici, &Alici); }
};

int SatirSayisi(const std::string& AMetin, const std::string& AParca)
{
    int n = 0;
    for (size_t i = AMetin.find(AParca); i != std::string::npos; i = AMetin.find(AParca, i + 1))
        ++n;
    return n;
}

class FFOynatma : public testing::Test {
protected:
    void SetUp() override
    {
        QString neden;
        ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    }
};

// ---- pictures on time ----

struct TZamanDurumu {
    const char* Ad;
    int EnAzKare;       // pictures the file holds (a little less, for the first one)
    std::int64_t SonMs; // where the end is (the longer of sound and pictures)
};

void PrintTo(const TZamanDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class FFZaman : public testing::TestWithParam<TZamanDurumu> {};

// Every picture is handed over close to its time, the position follows to the real end (also
// after the sound has ended) and the end is reported there.
TEST_P(FFZaman, HerKareZamanindaVeKonumSonaKadar)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    const TZamanDurumu& d = GetParam();
    TDuzen z;
    ASSERT_TRUE(z.Ac(d.Ad)) << z.Motor->SonHata().toStdString();
    const auto bas = TSaat::now();
    z.Motor->Oynat();
    // The position against the wall clock, sampled while playing.
    std::vector<std::pair<std::int64_t, std::int64_t>> ornek;
    while (z.Alici.Dogru == 0 && TSaat::now() - bas < std::chrono::milliseconds(d.SonMs + 4000)) {
        Isle(20ms);
        ornek.emplace_back(
            std::chrono::duration_cast<std::chrono::milliseconds>(TSaat::now() - bas).count(),
            z.Motor->KonumMs());
    }
    ASSERT_EQ(z.Alici.Dogru, 1) << "the end was reported";
    EXPECT_EQ(z.Motor->Durum(), odDurdu);
    const auto teslim = z.Kayit.Teslimler();
    EXPECT_GE(static_cast<int>(teslim.size()), d.EnAzKare);
    // 40 ms is the aim (bench/engine measures it); the bound leaves room for a loaded machine
    // and the race detector's slowdown, and still tells apart the faults of a short sound
    // queue (630 ms and more).
    EXPECT_LE(z.Kayit.EnGec(), 250) << "the latest picture, in ms behind its time";
    if (getenv("FF_AYRINTI"))
        for (const auto& k : teslim)
            fprintf(
                stderr, "teslim %lld ms, duvar %lld\n", static_cast<long long>(k.Ms),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(k.Zaman - bas).count()));
    EXPECT_NEAR(static_cast<double>(z.Motor->KonumMs()), static_cast<double>(d.SonMs), 200);
    // Over the last second before the end the position moves with real time.
    const std::int64_t sonDuvar = ornek.back().first;
    auto konumDuvarda = [&](std::int64_t ADuvar) {
        for (const auto& [duvar, konum] : ornek)
            if (duvar >= ADuvar)
                return std::make_pair(duvar, konum);
        return ornek.back();
    };
    const auto a = konumDuvarda(sonDuvar - 1300);
    const auto b = konumDuvarda(sonDuvar - 300);
    EXPECT_NEAR(static_cast<double>(b.second - a.second), static_cast<double>(b.first - a.first),
                150)
        << "the position follows real time";
}

INSTANTIATE_TEST_SUITE_P(Dosyalar, FFZaman,
                         testing::Values(TZamanDurumu{"fps1.mp4", 6, 6000},
                                         TZamanDurumu{"bosluk_vfr.mkv", 50, 3000},
                                         TZamanDurumu{"uzun_ses.mkv", 35, 4000},
                                         TZamanDurumu{"uzun_video.mkv", 70, 3000}),
                         [](const auto& ABilgi) {
                             std::string ad = ABilgi.param.Ad;
                             std::replace(ad.begin(), ad.end(), '.', '_');
                             return ad;
                         });

// ---- damaged input ----

class FFBozuk : public testing::TestWithParam<const char*> {};

// Damage in the middle is skipped with one log line per burst: playback goes on to the end,
// in sync, and ends without an error.
TEST_P(FFBozuk, BozukPaketAtlanirSonaKadarCalar)
{
    QString neden;
    ASSERT_TRUE(TFFMotor::Kullanilabilir(neden)) << neden.toStdString();
    TDuzen z;
    const std::int64_t gunluk = GunlukBoyu();
    ASSERT_TRUE(z.Ac(GetParam())) << z.Motor->SonHata().toStdString();
    const std::int64_t sure = z.Motor->SureMs();
    const std::int64_t bas = sure > 6000 ? 2000 : 0;
    z.Motor->KonumaGit(bas);
    z.Motor->Oynat();
    // The shared log may be emptied meanwhile by other test programs writing to it: it is read
    // as playback goes on.
    const char* satir = "FF: bozuk veri atlandi - cozme hatasi -";
    int atlanan = 0;
    std::string metin;
    const auto son = TSaat::now() + std::chrono::milliseconds(sure - bas + 5000);
    while (z.Alici.Dogru == 0 && TSaat::now() < son) {
        Isle(50ms);
        metin = GunlukSonrasi(gunluk);
        atlanan = std::max(atlanan, SatirSayisi(metin, satir));
    }
    ASSERT_EQ(z.Alici.Dogru, 1);
    EXPECT_EQ(z.Motor->Durum(), odDurdu) << z.Motor->SonHata().toStdString();
    EXPECT_EQ(z.Motor->SonHata(), QString());
    EXPECT_NEAR(static_cast<double>(z.Motor->KonumMs()), static_cast<double>(sure), 250);
    atlanan = std::max(atlanan, SatirSayisi(GunlukSonrasi(gunluk), satir));
    EXPECT_GE(atlanan, 1) << "the damage was met and logged: " << metin;
    EXPECT_LE(atlanan, 8) << "once per burst, not per packet";
    // (flipped.mkv loses whole clusters, so its stamps jump: no wall-clock comparison.)
    if (z.Motor->VideoVar() && std::string(GetParam()) == "bozuk.mp4") {
        EXPECT_LE(z.Kayit.EnGec(bas), 250) << "pictures stay in time after the damage";
    }
}

INSTANTIATE_TEST_SUITE_P(Dosyalar, FFBozuk,
                         testing::Values("bozuk.mp4", "bozuk.mp3", "flipped.mkv"),
                         [](const auto& ABilgi) {
                             std::string ad = ABilgi.param;
                             std::replace(ad.begin(), ad.end(), '.', '_');
                             return ad;
                         });

// ---- seeks ----

// The picture the decoder library gives at AMs in a straight decode of AAd at its own size,
// as BGRA; empty when there is none.
std::vector<std::uint8_t> KutuphaneResmi(const char* AAd, std::int64_t AMs)
{
    TZlvBaglanti z;
    std::string neden, eksik;
    if (!ZlvBagla(ZELVARO_BIN_DIR "/libzelvaro_ff.so", z, neden, eksik) || !ZlvTam(z))
        return {};
    const std::u16string yol = Medya(AAd).toStdU16String();
    zlv_oturum* o = z.Ac(yol.c_str(), nullptr, 0);
    if (!o)
        return {};
    std::int32_t w = 0, h = 0;
    z.CiktiBoyut(o, &w, &h);
    std::vector<std::uint8_t> resim(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    std::vector<std::uint8_t> ses(192000);
    std::vector<std::uint8_t> sonuc;
    for (int i = 0; i < 100000; ++i) {
        std::int64_t ms = -1, sesMs = -1;
        std::int32_t bayt = 0;
        const std::int32_t r = z.Oku(o, resim.data(), &ms, ses.data(), 192000, &bayt, &sesMs);
        if (r <= 0)
            break;
        if (r == 1 && ms == AMs) {
            sonuc = resim;
            break;
        }
    }
    z.Kapat(o);
    return sonuc;
}

// What KareCiz draws into an area of AW x AH, as BGRA bytes (QImage's ARGB32 in memory).
std::vector<std::uint8_t> Cizilen(TFFMotor& AMotor, int AW, int AH)
{
    QImage tuval(AW, AH, QImage::Format_ARGB32);
    tuval.fill(Qt::transparent);
    QPainter p(&tuval);
    AMotor.KareCiz(p);
    p.end();
    const auto* b = tuval.constBits();
    return {b, b + static_cast<size_t>(AW) * static_cast<size_t>(AH) * 4};
}

// A seek while paused shows the picture at the new place and stays paused there: the one a
// straight decode gives at the target, as drawn.
TEST_F(FFOynatma, DuraklatilmisAramaYeniKareyiGosterir)
{
    for (const char* ad : {"av_10s.mp4", "video_only.mkv"}) {
        SCOPED_TRACE(ad);
        TDuzen z;
        ASSERT_TRUE(z.Ac(ad));
        // An area of the source's size: the picture is drawn one to one.
        const int w = 320, h = 240;
        z.Motor->VideoYerlestir(TRect{0, 0, w, h});
        z.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > 300; }, 3s));
        z.Motor->Duraklat();
        Isle(100ms);
        const size_t once = z.Kayit.Teslimler().size();
        const std::int64_t hedef = std::string(ad) == "av_10s.mp4" ? 6500 : 1500;
        z.Motor->KonumaGit(hedef);
        ASSERT_TRUE(Bekle([&] { return z.Kayit.Teslimler().size() > once; }, 2s))
            << "a picture is handed over while paused";
        Isle(300ms);
        const auto t = z.Kayit.Teslimler();
        ASSERT_EQ(t.size(), once + 1) << "one picture, the one at the target";
        EXPECT_GE(t.back().Ms, hedef);
        EXPECT_LT(t.back().Ms, hedef + 80);
        EXPECT_EQ(z.Motor->Durum(), odDuraklatti);
        EXPECT_EQ(z.Motor->KonumMs(), hedef);
        const std::vector<std::uint8_t> beklenen = KutuphaneResmi(ad, t.back().Ms);
        ASSERT_EQ(beklenen.size(), static_cast<size_t>(w) * h * 4) << "picture at " << t.back().Ms;
        const std::vector<std::uint8_t> cizilen = Cizilen(*z.Motor, w, h);
        size_t farkli = 0;
        for (size_t i = 0; i < beklenen.size(); i += 4)
            farkli += std::memcmp(&beklenen[i], &cizilen[i], 3) != 0;
        EXPECT_EQ(farkli, 0u) << "pixels unlike the straight decode's picture at " << t.back().Ms;
        z.Motor->Oynat();
        ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > hedef + 200; }, 2s));
        EXPECT_LT(z.Motor->KonumMs(), hedef + 600) << "plays on from the target";
    }
}

// A seek while playing goes from the picture shown straight to the one at the target: none of
// those from the key frame before it (at 6 s) is handed over, and playback goes on from there.
TEST_F(FFOynatma, OynarkenAramaHedeftenOncekiResmiVermez)
{
    TDuzen z;
    ASSERT_TRUE(z.Ac("av_10s.mp4"));
    z.Motor->Oynat();
    ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > 300; }, 3s));
    const size_t once = z.Kayit.Teslimler().size();
    const std::int64_t anahtar = 6000, hedef = 6500;
    z.Motor->KonumaGit(hedef);
    ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > hedef + 400; }, 3s));
    const auto t = z.Kayit.Teslimler();
    std::int64_t ilk = -1;
    int sonra = 0;
    for (size_t i = once; i < t.size(); ++i) {
        // (Pictures of the old place may still come while the seek is being taken.)
        EXPECT_FALSE(t[i].Ms >= anahtar && t[i].Ms < hedef) << "picture at " << t[i].Ms;
        if (t[i].Ms >= anahtar && ilk < 0)
            ilk = t[i].Ms;
        sonra += t[i].Ms >= hedef;
    }
    EXPECT_GE(ilk, hedef);
    EXPECT_LT(ilk, hedef + 40) << "the picture at the target comes first";
    EXPECT_GE(sonra, 5) << "plays on from the target";
}

// While playing, the picture at the target of a seek goes out at once, not only once the sound
// from the target is heard: here the device stops playing at the seek, so the clock stands at
// the target, short of the picture's stamp.
TEST_F(FFOynatma, OynarkenAramaResmiSesiBeklemez)
{
    TDuzen z;
    z.Kayit.Motor = z.Motor.get();
    ASSERT_TRUE(z.Ac("av_10s.mp4"));
    z.Motor->Oynat();
    ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > 300; }, 3s));
    const size_t once = z.Kayit.Teslimler().size();
    // Pictures every 40 ms: the one at 6520 is the first at or after 6490.
    const std::int64_t hedef = 6490, resim = 6520;
    z.Ayar->BlokVermez = true;
    z.Motor->KonumaGit(hedef);
    TTeslimKaydi::TTeslim ilk{};
    const bool geldi = Bekle(
        [&] {
            const auto t = z.Kayit.Teslimler();
            for (size_t i = once; i < t.size(); ++i) {
                if (t[i].Ms >= 6000) {
                    ilk = t[i];
                    return true;
                }
            }
            return false;
        },
        6s);
    z.Ayar->BlokVermez = false;
    ASSERT_TRUE(geldi) << "no picture after the seek";
    EXPECT_EQ(ilk.Ms, resim);
    EXPECT_GE(ilk.Saat, hedef);
    EXPECT_LT(ilk.Saat, resim - 4) << "handed over before the clock reached it";
    ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() > resim + 300; }, 6s)) << "plays on";
}

// Two seeks 0-1.5 ms apart, so that the second often comes while the first is being carried
// out: the engine always ends at the second.
TEST_F(FFOynatma, SonAramaKazanir)
{
    TDuzen z;
    ASSERT_TRUE(z.Ac("av_10s.mp4"));
    std::mt19937 r(5);
    for (int i = 0; i < 300; ++i) {
        const std::int64_t birinci = 1000 + static_cast<std::int64_t>(r() % 4000);
        const std::int64_t ikinci = 5500 + static_cast<std::int64_t>(r() % 4000);
        z.Motor->KonumaGit(birinci);
        std::this_thread::sleep_for(std::chrono::microseconds(r() % 1500));
        z.Motor->KonumaGit(ikinci);
        ASSERT_TRUE(Bekle([&] { return z.Motor->KonumMs() == ikinci; }, 2s))
            << "trial " << i << ": stands at " << z.Motor->KonumMs() << ", not " << ikinci;
        Isle(5ms);
        ASSERT_EQ(z.Motor->KonumMs(), ikinci) << "trial " << i;
    }
}

// ---- the decode thread's fault report ----

// Plain builds only: the sanitizers take over stack overflows on their own threads, and a
// case that could only skip there is left out of those builds instead.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Child: a stack overflow on the decode thread (through the watcher, which runs there).
class TTasiran final : public IFFGozlemci {
public:
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override { Tas(AMs); }

private:
    // Deep enough to overflow any thread stack; the bound only keeps the compiler from
    // calling it infinite.
    static __attribute__((noinline)) std::int64_t Tas(std::int64_t AN)
    {
        volatile char dolgu[4096];
        dolgu[0] = static_cast<char>(AN);
        if (AN > (std::int64_t{1} << 40))
            return dolgu[0];
        return Tas(AN + 1) + dolgu[0];
    }
};

TEST(FFOynatmaCocuk, DISABLED_CozmeIpindeYiginTasmasi)
{
    GunlukBaslat();
    TTasiran tasiran;
    TAlici alici;
    TFFMotor m([] { return BosSesCihaziYarat(nullptr); });
    m.GozlemciAyarla(&tasiran);
    ASSERT_TRUE(m.Ac(Medya("av.mp4"), &alici, &alici));
    m.Oynat();
    Isle(5s);
    ADD_FAILURE() << "still alive";
}

TEST_F(FFOynatma, CozmeIpindeYiginTasmasiHataSatiriYazar)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString program = klasor.filePath(QStringLiteral("ff_cocuk"));
    const QString bin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    ASSERT_TRUE(
        QFile::copy(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), program));
    ASSERT_TRUE(QFile::copy(bin + QStringLiteral("/libzelvaro_ff.so"),
                            klasor.filePath(QStringLiteral("libzelvaro_ff.so"))));
    QProcess cocuk;
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    cocuk.start(program,
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=FFOynatmaCocuk.DISABLED_CozmeIpindeYiginTasmasi")});
    ASSERT_TRUE(cocuk.waitForFinished(30000));
    EXPECT_EQ(cocuk.exitStatus(), QProcess::CrashExit) << cocuk.readAll().toStdString();
    QFile f(klasor.filePath(QStringLiteral("zelvaro_gunluk.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string metin = f.readAll().toStdString();
    EXPECT_EQ(SatirSayisi(metin, "VEH kod=C00000FD"), 1) << metin;
    EXPECT_EQ(SatirSayisi(metin, "VEH "), 1) << metin;
}
#endif

} // namespace
