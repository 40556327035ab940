// Playback speed with the pitch kept, inside the decoder library: S16 sound from the
// resampler through abuffer → atempo → aformat=s16 → abuffersink. Used by the session's one
// thread only.
#pragma once

#include <cstdint>
#include <vector>

struct AVFilterGraph;
struct AVFilterContext;

class THiz {
public:
    THiz() = default;
    ~THiz();
    THiz(const THiz&) = delete;
    THiz& operator=(const THiz&) = delete;

    // 0.5..2.0; 1 passes the sound by untouched. A change drops what the filter still holds
    // (a few tens of ms; the stamps that follow say where the sound goes on).
    void Ayarla(double AHiz);
    double Hiz() const { return FHiz; }
    bool Etkin() const { return FHiz != 1.0; }
    // Drops the filter and what it holds: after a seek or a change of sound stream.
    void Sifirla();

    // AOrnek sample frames of S16 interleaved sound of AKanal channels at AHz, the first of
    // them at media time AMs (−1 unknown), into the filter. False when the filter fails.
    bool Ver(const uint8_t* AVeri, int AOrnek, int AKanal, int AHz, int64_t AMs);
    // The end of the sound: what the filter holds comes out.
    bool Bitir();
    // Copies at most AKapasite bytes (whole sample frames) of filtered sound into ATampon when
    // at least that much is waiting, or when ASon and anything is; its byte count, 0 when
    // nothing was handed out. *AMs gets its media time.
    int32_t Al(uint8_t* ATampon, int32_t AKapasite, bool ASon, int64_t* AMs);
    bool Bitti() const { return FBitti; }

private:
    bool Kur(int AKanal, int AHz);
    bool Cek();

    double FHiz = 1.0;
    AVFilterGraph* FGrafik = nullptr;
    AVFilterContext* FKaynak = nullptr;
    AVFilterContext* FCikis = nullptr;
    int FKanal = 0, FHz = 0;
    // Media time of the first sample fed since the filter was made, and the sample frames
    // fed and handed out since then.
    int64_t FKokenMs = -1;
    int64_t FVerilen = 0;
    int64_t FAlinan = 0;
    bool FBitti = false;
    // Filtered sound not handed out yet, from FBas on.
    std::vector<uint8_t> FKalan;
    std::size_t FBas = 0;
};
