// Sound output: a device that plays interleaved signed 16-bit PCM written in blocks, the
// platform's counterpart of a wave-out device. The owner calls Ac, Kapat, Duraklat and Devam
// from one thread at a time (it may hand the device to another thread in between, with the
// hand-over ordering the calls), and may call Yaz and Sifirla from another one meanwhile;
// SesDuzeyi and CalinanBayt from any; every operation is safe against the device's own playing
// thread and returns within a bounded time.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Set in TSesBlogu::Bayraklar by the device once it no longer needs the block.
inline constexpr std::uint32_t sbBitti = 1;

// One output block. The writer owns the memory; from Yaz until the done flag is set (or the
// device is reset or closed) the device reads Veri[0 .. Uzunluk).
struct TSesBlogu {
    std::uint8_t* Veri = nullptr;
    std::uint32_t Uzunluk = 0;
    std::atomic<std::uint32_t> Bayraklar{sbBitti};
};

class ISesCihazi {
public:
    virtual ~ISesCihazi() = default;

    // Opens the default output for AHz samples per second and AKanal (1 or 2) channels, running
    // (not paused), position 0, full volume. False when the device cannot be opened; Hata says
    // why. Playing stays in real time: a device that cannot keep up plays silence.
    virtual bool Ac(std::int32_t AHz, std::int32_t AKanal) = 0;
    // Resets and closes; harmless when not open. Afterwards no block is touched any more.
    virtual void Kapat() = 0;
    // An open output goes on in AHz × AKanal: reset (every queued block comes back done, the
    // position restarts at 0) and opened again in that format, keeping the pause state and
    // the volume. Called by the writer's thread, like Yaz, while the owner may pause, resume
    // and read the position. False when the output cannot take that format (or is not open);
    // it then goes on in the format it had, reset. Hata says why.
    virtual bool BicimDegistir(std::int32_t AHz, std::int32_t AKanal)
    {
        (void)AHz;
        (void)AKanal;
        return false;
    }
    // Queues ABlok behind the blocks already queued; its done flag must be clear.
    virtual void Yaz(TSesBlogu& ABlok) = 0;
    // Drops everything queued: every queued block comes back done and the played position
    // restarts at 0. The pause state is kept.
    virtual void Sifirla() = 0;
    // Pause and resume playing, effective within one buffer of the output; the position holds
    // still from the pause to the resume. Neither ties the device to the calling thread.
    virtual void Duraklat() = 0;
    virtual void Devam() = 0;
    // Bytes actually played since opening or the last reset: bytes handed to the output
    // minus what it still holds.
    virtual std::int64_t CalinanBayt() = 0;
    // Volume per channel, 0 (silent) .. 65535 (unchanged), applied to the samples.
    virtual void SesDuzeyi(std::uint16_t ASol, std::uint16_t ASag) = 0;
    // Why the last Ac failed; empty otherwise.
    virtual std::string Hata() = 0;
    // AGeri is called on the device's own thread, with no lock of the device held, each time
    // blocks have come back done, so a writer can sleep until then instead of polling. Set
    // it while the device is closed; an empty function: none.
    virtual void BittiBildirimi(std::function<void()> AGeri) = 0;
    // The length of one buffer of the output for the next Ac, in ms: short (the default,
    // about 20 ms) keeps the played position tight for pictures; a longer one (at most
    // TamponUzunMs) wakes the output's thread less often for sound alone, and still lets a
    // pause, a volume change and a reset be heard within that time. Set while closed.
    virtual void TamponSuresiAyarla(std::int32_t AMs) { (void)AMs; }
};

// The longest buffer of the output a device is asked for (sound without pictures): what is
// handed over to the output cannot be taken back, so it bounds how late a pause, volume
// change or reset is heard.
inline constexpr std::int32_t TamponUzunMs = 100;

// SDL's audio subsystem for the whole process, started once at program start-up so that
// devices opened later share it. False when SDL cannot start it; ANeden then says why (the
// devices then fail to open). Calling it again while it is started changes nothing.
// SesAltSistemiKapat ends what a successful start began; harmless otherwise. Both on one
// thread, the program's start-up thread.
bool SesAltSistemiBaslat(std::string& ANeden);
void SesAltSistemiKapat();

// The SDL2 audio device (initialises SDL's audio subsystem when nobody has).
std::unique_ptr<ISesCihazi> SdlSesCihaziYarat();

// Fault switches of the in-process null device; may be flipped from any thread at any time.
struct TBosSesAyarlari {
    std::atomic<bool> AcmaHatasi{false};       // Ac fails
    std::atomic<bool> BlokVermez{false};       // playing stops: no block comes back, position holds
    std::atomic<bool> YazIstisnasi{false};     // Yaz throws std::runtime_error
    std::atomic<std::int32_t> AcilanSayisi{0}; // successful Ac calls so far
    std::atomic<std::uint32_t> SolDuzey{65535};
    std::atomic<std::uint32_t> SagDuzey{65535};
};

// A device that plays nothing but consumes its blocks at real time on a thread of its own,
// steered by AAyarlar (shared with the test that made it).
std::unique_ptr<ISesCihazi> BosSesCihaziYarat(std::shared_ptr<TBosSesAyarlari> AAyarlar);
