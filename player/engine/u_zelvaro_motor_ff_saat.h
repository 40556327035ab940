// The clock of the FFmpeg engine: the media time of the sound being heard, worked out from the
// bytes the sound device has played, and, once the device has played everything queued (the
// sound ended before the pictures, or decoding fell behind), real time on from where it ran
// dry, held while paused.
//
// Arithmetic only: the caller passes the device's played count and the time, and guards the
// object with a lock of its own where more than one thread uses it.
#pragma once

#include <array>
#include <cstdint>

class TFFSaat {
public:
    // A chunk whose stamp differs from where the sound queued before it ends by more than this
    // starts a new segment (a gap or jump in the time line). Stamps are whole milliseconds, so
    // continuous sound stays within 1-2 ms of the expectation.
    static constexpr std::int64_t KaymaToleransiMs = 15;
    static constexpr int ParcaSayisi = 16;
    // How long after a reset the clock stands still waiting for the first sound before it runs
    // on in real time without it.
    static constexpr std::int64_t IlkSesBeklemeMs = 500;

    // ASaniyeBayt: bytes per second of the sound (rate × channels × 2); 0 or less: no sound.
    // Starts reset at 0.
    explicit TFFSaat(std::int64_t ASaniyeBayt = 0);

    // The device was reset: nothing is queued and its count restarts at 0. Until the first
    // chunk after this the sound stands at AMs (for IlkSesBeklemeMs when AIlkSesiBekle, then
    // running in real time). The pause state is kept.
    void Sifirla(std::int64_t AMs, std::int64_t ASimdi, bool AIlkSesiBekle = true);
    // ABayt bytes stamped AMs (-1: unknown, continuing the time line) were queued behind all
    // queued before, played at speed AHiz: each ms of that sound is AHiz ms of media. A
    // chunk at a speed other than the last one's starts a new segment.
    void Yazildi(std::int64_t AMs, std::int64_t ABayt, double AHiz = 1.0);
    // Bytes queued since the last reset.
    std::int64_t Yazilan() const { return FYazilan; }

    // The media time of the sound heard once the device has played ACalinan bytes since the
    // reset.
    std::int64_t SesMs(std::int64_t ACalinan) const;
    // The media time where the sound queued so far ends.
    std::int64_t SonMs() const { return SesMs(FYazilan); }
    // The clock: SesMs while the device still has queued sound to play; once it has played
    // all of it, real time from the moment it ran dry (never less than SesMs), held while
    // paused. A clock held by Tut stays where it was put.
    std::int64_t Ms(std::int64_t ACalinan, std::int64_t ASimdi);
    // Whether the last Ms found the device dry.
    bool Kuru() const { return FKuru; }

    void Duraklat(std::int64_t ASimdi);
    void Devam(std::int64_t ASimdi);
    bool Duraklatildi() const { return FDuraklatildi; }

    // Holds the clock at AMs until the next reset (the end of the media).
    void Tut(std::int64_t AMs);

private:
    struct TParca {
        std::int64_t Bayt = 0;
        std::int64_t Ms = 0;
        double Hiz = 1.0;
    };
    std::int64_t KuruMs(std::int64_t ASimdi) const;
    // The media ms that ABayt bytes of sound at speed AHiz stand for.
    std::int64_t BaytMs(std::int64_t ABayt, double AHiz) const;

    std::int64_t FSaniyeBayt;
    std::int64_t FBaslangicMs = 0; // the sound before the first segment
    std::array<TParca, ParcaSayisi> FParca{};
    int FParcaAdet = 0;
    std::int64_t FYazilan = 0;
    // The speed of the last sound queued (kept across resets): of the sound before the first
    // segment and of the real time run on once the device is dry.
    double FHiz = 1.0;
    bool FDuraklatildi = false;
    // Dry: the device ran out at media time FKuruMs; real time counts on from tick FKuruBas
    // (while not paused).
    bool FKuru = false;
    std::int64_t FKuruMs = 0;
    std::int64_t FKuruBas = 0;
    bool FIlkSesiBekle = true;
    bool FTutuldu = false;
    std::int64_t FTutulanMs = 0;
};
