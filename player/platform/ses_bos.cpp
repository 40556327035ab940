// The in-process null device: consumes its blocks at real time on a thread of its own and
// plays nothing. Its fault switches (TBosSesAyarlari) make it fail to open, stop giving
// blocks back, or throw from Yaz.
#include "ses.h"

#include "u_zelvaro_gunluk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

std::int64_t SimdiUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

class TBosSesCihazi final : public ISesCihazi {
public:
    explicit TBosSesCihazi(std::shared_ptr<TBosSesAyarlari> AAyarlar)
        : FAyarlar(AAyarlar ? std::move(AAyarlar) : std::make_shared<TBosSesAyarlari>())
    {
    }
    ~TBosSesCihazi() override { Kapat(); }

    bool Ac(std::int32_t AHz, std::int32_t AKanal) override
    {
        Kapat();
        FHataMetni.clear();
        if (FAyarlar->AcmaHatasi.load() || AHz <= 0 || (AKanal != 1 && AKanal != 2)) {
            FHataMetni = "bos cihaz acilmadi";
            return false;
        }
        {
            std::lock_guard kilit(FKilit);
            FHz = AHz;
            FKareBayt = AKanal * 2;
            SifirlaKilitli();
            FDuraklatildi = false;
            FDur = false;
        }
        FAcik = true;
        FAyarlar->AcilanSayisi.fetch_add(1);
        FIs = std::thread([this] { Calis(); });
        return true;
    }

    void Kapat() override
    {
        if (!FAcik)
            return;
        {
            std::lock_guard kilit(FKilit);
            FDur = true;
        }
        FUyan.notify_all();
        FIs.join();
        std::lock_guard kilit(FKilit);
        SifirlaKilitli();
        FAcik = false;
    }

    bool BicimDegistir(std::int32_t AHz, std::int32_t AKanal) override
    {
        std::lock_guard kilit(FKilit);
        SifirlaKilitli();
        if (!FAcik || FAyarlar->AcmaHatasi.load() || AHz <= 0 || (AKanal != 1 && AKanal != 2))
            return false;
        FHz = AHz;
        FKareBayt = AKanal * 2;
        return true;
    }

    void Yaz(TSesBlogu& ABlok) override
    {
        if (FAyarlar->YazIstisnasi.load())
            throw std::runtime_error("bos cihaz: yazma hatasi");
        std::lock_guard kilit(FKilit);
        if (!FAcik) {
            ABlok.Bayraklar.store(sbBitti);
            return;
        }
        Ilerle();
        FKuyruk.push_back(&ABlok);
        FUyan.notify_all();
    }

    void Sifirla() override
    {
        std::lock_guard kilit(FKilit);
        SifirlaKilitli();
    }

    void Duraklat() override
    {
        std::lock_guard kilit(FKilit);
        Ilerle();
        FDuraklatildi = true;
    }

    void Devam() override
    {
        std::lock_guard kilit(FKilit);
        Ilerle();
        FDuraklatildi = false;
        FUyan.notify_all();
    }

    std::int64_t CalinanBayt() override
    {
        std::lock_guard kilit(FKilit);
        Ilerle();
        return FCalinan;
    }

    void SesDuzeyi(std::uint16_t ASol, std::uint16_t ASag) override
    {
        FAyarlar->SolDuzey.store(ASol);
        FAyarlar->SagDuzey.store(ASag);
    }

    std::string Hata() override { return FHataMetni; }

    void BittiBildirimi(std::function<void()> AGeri) override { FBittiGeri = std::move(AGeri); }

private:
    // The device's own thread: moves the play head every 2 ms while there is something to
    // play, and sleeps while paused or empty (Yaz and Devam wake it), until Kapat.
    void Calis()
    {
        GunlukYedekYiginKur();
        std::unique_lock kilit(FKilit);
        while (!FDur) {
            const bool bekler = FDuraklatildi || FKuyruk.empty() || FAyarlar->BlokVermez.load();
            FUyan.wait_for(kilit, std::chrono::milliseconds(bekler ? 200 : 2));
            Ilerle();
            if (FBitenVar && FBittiGeri) {
                FBitenVar = false;
                kilit.unlock();
                FBittiGeri();
                kilit.lock();
            }
        }
    }

    // Under FKilit: plays what real time since the last call allows.
    void Ilerle()
    {
        const std::int64_t simdi = SimdiUs();
        const std::int64_t gecen = simdi - FSonUs;
        FSonUs = simdi;
        if (FDuraklatildi || FAyarlar->BlokVermez.load() || FHz == 0) {
            FArtikUs = 0;
            return;
        }
        FArtikUs += gecen * FHz;
        std::int64_t kare = FArtikUs / 1000000;
        FArtikUs -= kare * 1000000;
        while (kare > 0 && !FKuyruk.empty()) {
            TSesBlogu* blok = FKuyruk.front();
            const std::int64_t kalanKare = (blok->Uzunluk - FOnOfset) / FKareBayt;
            const std::int64_t n = std::min(kare, kalanKare);
            FOnOfset += static_cast<std::uint32_t>(n * FKareBayt);
            FCalinan += n * FKareBayt;
            kare -= n;
            if (FOnOfset + FKareBayt > blok->Uzunluk) {
                FKuyruk.pop_front();
                FOnOfset = 0;
                blok->Bayraklar.store(sbBitti);
                FBitenVar = true;
            }
        }
        if (FKuyruk.empty())
            FArtikUs = 0; // an empty device plays silence; time spent so does not carry over
    }

    void SifirlaKilitli()
    {
        for (TSesBlogu* blok : FKuyruk)
            blok->Bayraklar.store(sbBitti);
        FKuyruk.clear();
        FOnOfset = 0;
        FCalinan = 0;
        FArtikUs = 0;
        FSonUs = SimdiUs();
    }

    std::shared_ptr<TBosSesAyarlari> FAyarlar;
    std::string FHataMetni; // owner's thread
    bool FAcik = false;     // owner's thread
    std::thread FIs;

    // Under FKilit: shared with the device thread.
    std::mutex FKilit;
    std::condition_variable FUyan;
    bool FDur = false;
    std::atomic<bool> FDuraklatildi{false};
    std::deque<TSesBlogu*> FKuyruk;
    std::uint32_t FOnOfset = 0;
    std::int64_t FCalinan = 0;
    std::int64_t FArtikUs = 0; // microseconds × rate not yet played as whole frames
    std::int64_t FSonUs = 0;
    std::int32_t FHz = 0;
    std::int32_t FKareBayt = 2;
    bool FBitenVar = false;           // a block came back done since the last call of FBittiGeri
    std::function<void()> FBittiGeri; // set while closed
};

} // namespace

std::unique_ptr<ISesCihazi> BosSesCihaziYarat(std::shared_ptr<TBosSesAyarlari> AAyarlar)
{
    return std::make_unique<TBosSesCihazi>(std::move(AAyarlar));
}
