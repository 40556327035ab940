// The opener threads: every one is joined by its owner. A newer command, a stop and the
// playback object's end call the opens under way off; an open that finished all the same is
// closed, never left open on an engine nobody holds.
#include "u_zelvaro_acici.h"
#include "u_zelvaro_oynatici.h"

#include "qt_bekle.h"
#include "qt_yazdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The threads of this process as the kernel counts them.
int IpSayisi()
{
    int n = 0;
    for ([[maybe_unused]] const auto& g : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// Until the process has AHedef threads (a joined thread leaves the task list at once; one the
// kernel is still taking down, a moment later).
bool IpSayisiniBekle(int AHedef)
{
    return Bekle([AHedef] { return IpSayisi() == AHedef; }, 5s);
}

// A stand-in engine whose open waits on the opener thread until the test lets it go (it then
// succeeds) or, when it heeds its caller, until it is called off (it then fails). Everything
// the two threads share is atomic or under Kilit.
class TKapiliMotor : public IZelvaroMotor {
public:
    explicit TKapiliMotor(bool AIptaleUyar) : IptaleUyar(AIptaleUyar) {}

    const bool IptaleUyar;
    std::atomic<int> AcBasladi{0};
    std::atomic<int> AcBitti{0};
    std::atomic<int> IptalGordu{0}; // opens that ended because they were called off
    std::atomic<int> Kapatma{0};
    std::atomic<TOynatmaDurumu> D{odKapali};
    std::atomic<QWidget*> Alici{nullptr}; // the receiver the last open was given
    std::atomic<int> Olay{0};             // OlayIsle calls

    // Lets the open waiting now, and every later one, succeed.
    void Birak()
    {
        {
            const std::lock_guard k(FKilit);
            FAcik = true;
        }
        FKosul.notify_all();
    }

    bool KesilebilirAc(const QString&, QWidget*, QWidget* ABildirim,
                       const std::atomic<bool>& AIptal) override
    {
        Alici = ABildirim;
        ++AcBasladi;
        bool acildi = false;
        {
            std::unique_lock k(FKilit);
            // The flag has no notification of its own: looked at every few ms.
            while (!FAcik && !(IptaleUyar && AIptal))
                FKosul.wait_for(k, 5ms);
            acildi = FAcik;
        }
        if (!acildi)
            ++IptalGordu;
        D = acildi ? odDurdu : odHata;
        ++AcBitti;
        return acildi;
    }
    bool Ac(const QString& ADosya, QWidget* AVideo, QWidget* ABildirim) override
    {
        static const std::atomic<bool> hicIptal{false};
        return KesilebilirAc(ADosya, AVideo, ABildirim, hicIptal);
    }
    void Kapat() override
    {
        ++Kapatma;
        if (D != odHata)
            D = odKapali;
    }
    QString Ad() override { return QStringLiteral("kapili"); }
    void Oynat() override { D = odOynuyor; }
    void Duraklat() override { D = odDuraklatti; }
    void Durdur() override { D = odDurdu; }
    TOynatmaDurumu Durum() override { return D; }
    std::int64_t SureMs() override { return 0; }
    std::int64_t KonumMs() override { return 0; }
    void KonumaGit(std::int64_t) override {}
    void SesAyarla(std::int32_t) override {}
    // A film: nothing is prepared ahead (no tag thread beside the opens).
    bool VideoVar() override { return true; }
    void VideoYerlestir(const TRect&) override {}
    QString SonHata() override { return QStringLiteral("kapili: iptal"); }
    QString Bilgi() override { return QString(); }
    bool OlayIsle() override
    {
        ++Olay;
        return false;
    }

private:
    std::mutex FKilit;
    std::condition_variable FKosul;
    bool FAcik = false;
};

// Makes gated engines, a new one per call (the spares for a busy one included), and keeps
// them all for the test to look at.
class TKapiliFabrika : public IMotorFabrikasi {
public:
    explicit TKapiliFabrika(bool AIptaleUyar) : FIptaleUyar(AIptaleUyar) {}
    std::vector<std::shared_ptr<TKapiliMotor>> Motorlar;

    std::shared_ptr<IZelvaroMotor> FFMotoru(QString&, TFFMotor*& ACizici) override
    {
        ACizici = nullptr;
        return Yeni();
    }
    std::shared_ptr<IZelvaroMotor> DSMotoru() override { return Yeni(); }
    int AcBaslayan() const
    {
        int n = 0;
        for (const auto& m : Motorlar)
            n += m->AcBasladi;
        return n;
    }

private:
    std::shared_ptr<TKapiliMotor> Yeni()
    {
        Motorlar.push_back(std::make_shared<TKapiliMotor>(FIptaleUyar));
        return Motorlar.back();
    }
    bool FIptaleUyar;
};

// Lets every engine's open go at the end of a test's scope (declared after the playback
// object: before it goes), so that a failed assertion cannot leave its destructor joining an
// open that waits for ever.
struct TSonundaBirak {
    TKapiliFabrika& Fabrika;
    ~TSonundaBirak()
    {
        for (const auto& m : Fabrika.Motorlar)
            m->Birak();
    }
};

std::unique_ptr<TOynatici> Oynatici(TKapiliFabrika& AFabrika, int AOgeSayisi)
{
    auto o = std::make_unique<TOynatici>(AFabrika, nullptr, nullptr);
    for (int i = 0; i < AOgeSayisi; ++i)
        o->Liste().Ekle(QStringLiteral("/yok/oge%1.mkv").arg(i), QStringLiteral("oge%1").arg(i));
    return o;
}

class Acici : public testing::Test {
protected:
    void SetUp() override
    {
        // The threads of the process before: Qt's own have started by now (a playback object
        // made and destroyed once).
        TKapiliFabrika f(true);
        Oynatici(f, 0).reset();
        FOnceki = IpSayisi();
    }
    int FOnceki = 0;
};

// Jobs waiting on their flags: each runs on a thread of its own; Durdur calls them off and
// joins every thread, none is left in the process.
TEST_F(Acici, DurdurHepsiniIptalEderVeKatilir)
{
    TAcici acici;
    std::atomic<int> biten{0};
    for (int i = 0; i < 3; ++i)
        acici.Baslat([&biten](std::uint64_t, const std::atomic<bool>& AIptal) {
            while (!AIptal)
                std::this_thread::sleep_for(1ms);
            ++biten;
        });
    EXPECT_EQ(acici.IpSayisi(), 3);
    EXPECT_EQ(acici.Suren(), 3);
    EXPECT_EQ(IpSayisi(), FOnceki + 3);
    acici.Durdur();
    EXPECT_EQ(biten, 3);
    EXPECT_EQ(acici.IpSayisi(), 0);
    EXPECT_TRUE(IpSayisiniBekle(FOnceki)) << IpSayisi() << " ip, once " << FOnceki;
}

// Called off by number: only that job ends; Katil joins it, the other runs on.
TEST_F(Acici, IptalVeKatilYalnizKendiIsine)
{
    TAcici acici;
    std::atomic<int> biten{0};
    const auto is = [&biten](std::uint64_t, const std::atomic<bool>& AIptal) {
        while (!AIptal)
            std::this_thread::sleep_for(1ms);
        ++biten;
    };
    const std::uint64_t bir = acici.Baslat(is);
    const std::uint64_t iki = acici.Baslat(is);
    ASSERT_NE(bir, iki);
    acici.IptalEt(bir);
    acici.Katil(bir);
    EXPECT_EQ(biten, 1);
    EXPECT_EQ(acici.IpSayisi(), 1);
    EXPECT_EQ(acici.Suren(), 1);
    acici.IptalEt(iki);
    acici.Katil(iki);
    EXPECT_EQ(biten, 2);
    EXPECT_EQ(acici.IpSayisi(), 0);
}

// A newer item while the first waits: the first open is called off at once (its engine sees
// it), its thread joined; the newer one opens and plays, and no opener thread is left.
TEST_F(Acici, YeniParcaOncekiAcmayiIptalEder)
{
    TKapiliFabrika fabrika(true);
    auto o = Oynatici(fabrika, 2);
    o->ParcaOynat(0);
    ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == 1; }, 5s));
    TKapiliMotor& ilk = *fabrika.Motorlar[1]; // [0] the system engine, [1] the FFmpeg one
    o->ParcaOynat(1);
    ASSERT_TRUE(Bekle([&] { return ilk.AcBitti == 1; }, 5s)) << "the first open was not called off";
    EXPECT_EQ(ilk.IptalGordu, 1);
    // The first item's fallback is not tried once it is called off.
    EXPECT_EQ(fabrika.Motorlar[0]->AcBasladi, 0);
    ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == 2; }, 5s));
    for (const auto& m : fabrika.Motorlar)
        m->Birak();
    ASSERT_TRUE(Bekle([&] { return o->Oynuyor(); }, 5s));
    EXPECT_EQ(o->AcikIndeks(), 1);
    EXPECT_TRUE(Bekle([&] { return o->AciciIpleri() == 0 && o->SurenAcilislar() == 0; }, 5s));
    o.reset();
    EXPECT_TRUE(IpSayisiniBekle(FOnceki)) << IpSayisi() << " ip, once " << FOnceki;
}

// A stop while the open waits, on an engine that does not heed the call-off: its open
// succeeds after the stop, and the engine is closed (Kapat), nothing plays, the thread joined.
TEST_F(Acici, DurdurdanSonraAcilanMotorKapatilir)
{
    TKapiliFabrika fabrika(false);
    auto o = Oynatici(fabrika, 1);
    TSonundaBirak sonunda{fabrika};
    o->ParcaOynat(0);
    ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == 1; }, 5s));
    TKapiliMotor& ff = *fabrika.Motorlar[1];
    o->Durdur();
    ff.Birak();
    ASSERT_TRUE(Bekle([&] { return o->SurenAcilislar() == 0 && o->AciciIpleri() == 0; }, 5s));
    EXPECT_EQ(ff.AcBitti, 1);
    EXPECT_EQ(ff.IptalGordu, 0) << "the engine was to finish its open all the same";
    EXPECT_GE(ff.Kapatma, 1) << "an engine opened after the stop was left open";
    EXPECT_NE(ff.D, odDurdu);
    EXPECT_FALSE(o->Oynuyor());
}

// Three items asked for in turn, each open waiting on a source that never answers: each newer
// one calls the one before off; the playback object then goes while the last waits. It is gone
// within a second, every open has ended and its thread is joined, no thread of it is left.
TEST_F(Acici, YokEdilirkenAcilislarIptalEdilipKatilir)
{
    TKapiliFabrika fabrika(true);
    auto o = Oynatici(fabrika, 3);
    for (int i = 0; i < 3; ++i) {
        o->ParcaOynat(i);
        ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == i + 1; }, 5s));
    }
    int bekleyen = 0;
    for (const auto& m : fabrika.Motorlar)
        bekleyen += m->AcBasladi - m->AcBitti;
    EXPECT_EQ(bekleyen, 1) << "the older opens were not called off";
    EXPECT_GT(IpSayisi(), FOnceki);
    QElapsedTimer sure;
    sure.start();
    o.reset();
    EXPECT_LT(sure.elapsed(), 1000);
    for (const auto& m : fabrika.Motorlar) {
        EXPECT_EQ(m->AcBitti, m->AcBasladi);
        EXPECT_NE(m->D, odDurdu) << "an engine left open";
        // Only the factory holds it: nothing parked it anywhere.
        EXPECT_EQ(m.use_count(), 1);
    }
    EXPECT_TRUE(IpSayisiniBekle(FOnceki)) << IpSayisi() << " ip, once " << FOnceki;
}

// The same with engines that finish their opens after the call-off (a step that cannot be
// cut short): the playback object waits for them, closes each engine that opened and keeps
// none.
TEST_F(Acici, YokEdilirkenSonradanAcilanKapatilir)
{
    TKapiliFabrika fabrika(false);
    auto o = Oynatici(fabrika, 2);
    TSonundaBirak sonunda{fabrika};
    o->ParcaOynat(0);
    ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == 1; }, 5s));
    o->ParcaOynat(1);
    ASSERT_TRUE(Bekle([&] { return fabrika.AcBaslayan() == 2; }, 5s));
    std::vector<std::shared_ptr<TKapiliMotor>> motorlar = fabrika.Motorlar;
    std::thread birakici([motorlar] {
        std::this_thread::sleep_for(200ms);
        for (const auto& m : motorlar)
            m->Birak();
    });
    o.reset();
    birakici.join();
    int acilan = 0;
    for (const auto& m : fabrika.Motorlar) {
        EXPECT_EQ(m->AcBitti, m->AcBasladi);
        if (m->AcBasladi > 0) {
            ++acilan;
            EXPECT_GE(m->Kapatma, 1) << "an engine that opened after the call-off was left open";
        }
        EXPECT_NE(m->D, odDurdu);
    }
    EXPECT_EQ(acilan, 2);
    EXPECT_TRUE(IpSayisiniBekle(FOnceki)) << IpSayisi() << " ip, once " << FOnceki;
}

// The engines notify the playback object's own receiver (no window exists here): what is posted
// to it reaches the engine in use.
TEST_F(Acici, MotorBildirimiOynaticininAlicisina)
{
    TKapiliFabrika fabrika(true);
    auto o = Oynatici(fabrika, 1);
    TSonundaBirak sonunda{fabrika};
    ASSERT_NE(o->BildirimAlicisi(), nullptr);
    EXPECT_FALSE(o->BildirimAlicisi()->isVisible());
    o->ParcaOynat(0);
    for (const auto& m : fabrika.Motorlar)
        m->Birak();
    ASSERT_TRUE(Bekle([&] { return o->Oynuyor(); }, 5s));
    TKapiliMotor& ff = *fabrika.Motorlar[1];
    EXPECT_EQ(ff.Alici, o->BildirimAlicisi());
    const int once = ff.Olay;
    QCoreApplication::postEvent(o->BildirimAlicisi(), new QEvent(MotorOlayTuru));
    EXPECT_TRUE(Bekle([&] { return ff.Olay == once + 1; }, 5s));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}
