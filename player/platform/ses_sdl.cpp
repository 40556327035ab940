// The SDL2 audio backend of ISesCihazi.
//
// SDL pulls sound through our callback on its audio thread. The callback takes the queued
// blocks in order, applies the volume, and sets a block's done flag once it has copied the
// block's last byte. The played position is what the callback has handed over minus what
// SDL still holds of it: the real bytes of the last buffer, less the time that buffer has
// been playing (the dummy and disk drivers play a buffer in the period after its callback;
// a sound server's own latency beyond that is not visible through SDL2).
#include "ses.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>

namespace {

std::int64_t SimdiUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// About 20 ms per SDL buffer: short enough for a tight clock, long enough not to starve a
// busy desktop's sound server.
std::uint16_t KisaTampon(std::int32_t AHz)
{
    std::uint16_t n = 256;
    while (n < 4096 && n * 1000LL / AHz < 20)
        n = static_cast<std::uint16_t>(n * 2);
    return n;
}

// The samples per buffer asked of SDL (a power of two): the short buffer, or for a longer
// AMs the largest power of two that plays no longer than AMs (at most TamponUzunMs).
std::uint16_t TamponOrnek(std::int32_t AHz, std::int32_t AMs)
{
    std::uint16_t n = KisaTampon(AHz);
    const std::int64_t sinir = std::min(AMs, TamponUzunMs);
    while (n < 16384 && n * 2 * 1000LL <= sinir * AHz)
        n = static_cast<std::uint16_t>(n * 2);
    return n;
}

// SDL keeps the error text of each thread that called it in storage of that thread, which it
// frees by itself only for its own threads: a thread of ours that opened or closed a device
// (an opener thread) frees it as it ends.
struct TSdlIpBellegi {
    ~TSdlIpBellegi() { SDL_TLSCleanup(); }
};

void IpBelleginiIzle()
{
    thread_local TSdlIpBellegi bellek;
    (void)bellek;
}

// SDL keeps its list of open devices and the count of its subsystem's users without a lock of
// its own; devices are opened and closed on more than one thread (an item opened off the
// window thread), so those calls are made one at a time.
std::mutex GSdlKilit;

class TSdlSesCihazi final : public ISesCihazi {
public:
    ~TSdlSesCihazi() override { Kapat(); }

    bool Ac(std::int32_t AHz, std::int32_t AKanal) override
    {
        Kapat();
        FHataMetni.clear();
        if (AHz <= 0 || (AKanal != 1 && AKanal != 2)) {
            FHataMetni = "gecersiz bicim";
            return false;
        }
        IpBelleginiIzle();
        std::lock_guard sdl(GSdlKilit);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            FHataMetni = SDL_GetError();
            return false;
        }
        {
            std::lock_guard kilit(FKilit);
            FDuraklatildi = false;
        }
        FAygit = Ac2(AHz, AKanal);
        if (FAygit == 0) {
            FHataMetni = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(FAygit, 0);
        return true;
    }

    void Kapat() override
    {
        if (FAygit == 0)
            return;
        {
            // A callback waiting while paused returns at once, and no later one waits.
            std::lock_guard kilit(FKilit);
            FKapaniyor = true;
        }
        FUyanma.notify_all();
        IpBelleginiIzle();
        std::lock_guard sdl(GSdlKilit);
        // Returns after the callback has finished for good.
        SDL_CloseAudioDevice(FAygit);
        FAygit = 0;
        {
            std::lock_guard kilit(FKilit);
            FDuraklatildi = false;
            SifirlaKilitli();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // The callback is ended for good by closing SDL's device and starts again on the new one;
    // the pause state and the volume live here, not in SDL's device, so they carry over.
    bool BicimDegistir(std::int32_t AHz, std::int32_t AKanal) override
    {
        if (FAygit == 0)
            return false;
        FHataMetni.clear();
        if (AHz <= 0 || (AKanal != 1 && AKanal != 2)) {
            FHataMetni = "gecersiz bicim";
            std::lock_guard kilit(FKilit);
            SifirlaKilitli();
            return false;
        }
        IpBelleginiIzle();
        std::lock_guard sdl(GSdlKilit);
        {
            std::lock_guard kilit(FKilit);
            FKapaniyor = true;
        }
        FUyanma.notify_all();
        SDL_CloseAudioDevice(FAygit);
        const std::int32_t eskiHz = FHz;
        const std::int32_t eskiKanal = FKanal;
        SDL_AudioDeviceID yeni = Ac2(AHz, AKanal);
        bool tamam = yeni != 0;
        if (!tamam) {
            FHataMetni = SDL_GetError();
            yeni = Ac2(eskiHz, eskiKanal);
        }
        FAygit = yeni;
        if (yeni != 0)
            SDL_PauseAudioDevice(yeni, 0);
        return tamam;
    }

    void Yaz(TSesBlogu& ABlok) override
    {
        if (FAygit == 0) {
            ABlok.Bayraklar.store(sbBitti);
            return;
        }
        std::lock_guard kilit(FKilit);
        FKuyruk.push_back(&ABlok);
    }

    void Sifirla() override
    {
        std::lock_guard kilit(FKilit);
        SifirlaKilitli();
    }

    // While paused the callback waits (see Doldur), so SDL's audio thread sleeps instead of
    // filling silence and a paused device costs no wake-ups; the buffer handed over before
    // the pause plays out. The position is frozen at the pause and the time of the pause is
    // not counted as played. Nothing here is tied to the calling thread, so a device paused
    // on one thread may be resumed on another.
    void Duraklat() override
    {
        if (FAygit == 0)
            return;
        std::lock_guard kilit(FKilit);
        if (!FDuraklatildi) {
            FDuraklatildi = true;
            FDuraklatmaUs = SimdiUs();
        }
    }

    void Devam() override
    {
        if (FAygit == 0)
            return;
        {
            std::lock_guard kilit(FKilit);
            if (FDuraklatildi) {
                FDuraklatildi = false;
                FSonUs += SimdiUs() - FDuraklatmaUs;
            }
        }
        FUyanma.notify_all();
    }

    std::int64_t CalinanBayt() override
    {
        std::lock_guard kilit(FKilit);
        if (FHz == 0)
            return 0;
        const std::int64_t simdi = FDuraklatildi ? FDuraklatmaUs : SimdiUs();
        const std::int64_t gecenKare = (simdi - FSonUs) * FHz / 1000000;
        const std::int64_t tutulan = std::max<std::int64_t>(
            0, FSonGercek - std::max<std::int64_t>(0, gecenKare) * FKareBayt);
        return FTuketilen - tutulan;
    }

    void SesDuzeyi(std::uint16_t ASol, std::uint16_t ASag) override
    {
        FSol.store(ASol);
        FSag.store(ASag);
    }

    std::string Hata() override { return FHataMetni; }

    void BittiBildirimi(std::function<void()> AGeri) override { FBittiGeri = std::move(AGeri); }

    void TamponSuresiAyarla(std::int32_t AMs) override { FTamponMs = AMs; }

private:
    // Under GSdlKilit, with no SDL device of this object open: opens one for AHz × AKanal,
    // everything queued dropped and the pause state kept. 0 when SDL refuses.
    SDL_AudioDeviceID Ac2(std::int32_t AHz, std::int32_t AKanal)
    {
        SDL_AudioSpec istek{};
        istek.freq = AHz;
        istek.format = AUDIO_S16SYS;
        istek.channels = static_cast<Uint8>(AKanal);
        istek.samples = TamponOrnek(AHz, FTamponMs);
        istek.callback = &TSdlSesCihazi::GeriCagirma;
        istek.userdata = this;
        {
            std::lock_guard kilit(FKilit);
            FHz = AHz;
            FKareBayt = AKanal * 2;
            FKanal = AKanal;
            FKapaniyor = false;
            SifirlaKilitli();
        }
        SDL_AudioSpec elde{};
        return SDL_OpenAudioDevice(nullptr, 0, &istek, &elde, 0);
    }

    // SDL's audio thread. Holds FKilit only for the copy of one buffer.
    static void SDLCALL GeriCagirma(void* AVeri, Uint8* AAkis, int AUzunluk)
    {
        static_cast<TSdlSesCihazi*>(AVeri)->Doldur(AAkis, AUzunluk);
    }

    void Doldur(Uint8* AAkis, int AUzunluk)
    {
        if (DoldurKilitli(AAkis, AUzunluk) && FBittiGeri)
            FBittiGeri();
    }

    // True when a block came back done. Waits first while paused (until resumed or closed).
    bool DoldurKilitli(Uint8* AAkis, int AUzunluk)
    {
        std::unique_lock kilit(FKilit);
        FUyanma.wait(kilit, [this] { return !FDuraklatildi || FKapaniyor; });
        bool bitti = false;
        int yazilan = 0;
        while (yazilan < AUzunluk && !FKuyruk.empty()) {
            TSesBlogu* blok = FKuyruk.front();
            const int kalan = static_cast<int>(blok->Uzunluk - FOnOfset);
            const int n = std::min(kalan, AUzunluk - yazilan);
            std::memcpy(AAkis + yazilan, blok->Veri + FOnOfset, static_cast<size_t>(n));
            yazilan += n;
            FOnOfset += static_cast<std::uint32_t>(n);
            if (FOnOfset >= blok->Uzunluk) {
                FKuyruk.pop_front();
                FOnOfset = 0;
                blok->Bayraklar.store(sbBitti);
                bitti = true;
            }
        }
        SesiOlcekle(reinterpret_cast<std::int16_t*>(AAkis), yazilan / 2);
        std::memset(AAkis + yazilan, 0, static_cast<size_t>(AUzunluk - yazilan));
        FTuketilen += yazilan;
        FSonGercek = yazilan;
        FSonUs = SimdiUs();
        return bitti;
    }

    void SesiOlcekle(std::int16_t* AOrnek, int AAdet)
    {
        const std::int64_t sol = FSol.load();
        const std::int64_t sag = FSag.load();
        if (sol == 65535 && sag == 65535)
            return;
        if (FKanal == 1) {
            for (int i = 0; i < AAdet; ++i)
                AOrnek[i] = static_cast<std::int16_t>(AOrnek[i] * sol / 65535);
            return;
        }
        for (int i = 0; i + 1 < AAdet; i += 2) {
            AOrnek[i] = static_cast<std::int16_t>(AOrnek[i] * sol / 65535);
            AOrnek[i + 1] = static_cast<std::int16_t>(AOrnek[i + 1] * sag / 65535);
        }
    }

    void SifirlaKilitli()
    {
        for (TSesBlogu* blok : FKuyruk)
            blok->Bayraklar.store(sbBitti);
        FKuyruk.clear();
        FOnOfset = 0;
        FTuketilen = 0;
        FSonGercek = 0;
        FSonUs = FDuraklatildi ? FDuraklatmaUs : SimdiUs();
    }

    // The owner's thread (Ac, Kapat), and BicimDegistir's; read by the pause calls.
    std::atomic<SDL_AudioDeviceID> FAygit{0};
    std::string FHataMetni;
    std::int32_t FTamponMs = 20;
    std::atomic<std::uint16_t> FSol{65535};
    std::atomic<std::uint16_t> FSag{65535};
    // Set while closed, called on SDL's audio thread.
    std::function<void()> FBittiGeri;

    // Under FKilit: shared with SDL's audio thread.
    std::mutex FKilit;
    std::deque<TSesBlogu*> FKuyruk;
    std::uint32_t FOnOfset = 0;
    std::int64_t FTuketilen = 0;
    std::int64_t FSonGercek = 0;
    std::int64_t FSonUs = 0;
    std::int32_t FHz = 0;
    std::int32_t FKanal = 1;
    std::int32_t FKareBayt = 2;
    bool FDuraklatildi = false;
    std::int64_t FDuraklatmaUs = 0;
    // Set by Kapat: the callback no longer waits while paused.
    bool FKapaniyor = false;
    // Ends the callback's wait while paused (Devam, Kapat).
    std::condition_variable FUyanma;
};

} // namespace

namespace {
bool GAltSistemAcik = false;
} // namespace

bool SesAltSistemiBaslat(std::string& ANeden)
{
    if (GAltSistemAcik)
        return true;
    std::lock_guard sdl(GSdlKilit);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ANeden = SDL_GetError();
        return false;
    }
    GAltSistemAcik = true;
    return true;
}

void SesAltSistemiKapat()
{
    if (!GAltSistemAcik)
        return;
    std::lock_guard sdl(GSdlKilit);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    GAltSistemAcik = false;
}

std::unique_ptr<ISesCihazi> SdlSesCihaziYarat()
{
    return std::make_unique<TSdlSesCihazi>();
}
