// The equaliser inside the decoder library: ten peaking bands (31 Hz .. 16 kHz, an octave
// wide) and a pre-amp over the S16 sound zlv_oku hands out, filtered in place by
// abuffer → volume → equalizer × 10 → aformat=s16 → abuffersink. Flat or off, no graph exists
// and the sound is not touched. Used by the session's one thread only.
#pragma once

#include <array>
#include <cstdint>

struct AVFilterGraph;
struct AVFilterContext;

class TEsitleyici {
public:
    static constexpr int BantSayisi = 10;
    // Pre-amp first, then the bands from 31 Hz up.
    using TKazanclar = std::array<float, BantSayisi + 1>;
    static constexpr float EnBuyukDb = 12.0f;

    TEsitleyici() = default;
    ~TEsitleyici();
    TEsitleyici(const TEsitleyici&) = delete;
    TEsitleyici& operator=(const TEsitleyici&) = delete;

    // New gains in dB (each within ±EnBuyukDb; the caller checks). Before any sound went
    // through they hold at once; after, the gains move there in steps of at most AdimDb per
    // AdimOrnek sample frames, so that a change is heard without a click.
    void Ayarla(const TKazanclar& AKazanclar);
    // Takes over AOnceki's gains, a change under way and its filters with their state, for
    // sound that follows AOnceki's in the same output; AOnceki keeps the gains, to hold at
    // once, with no filters.
    void Devral(TEsitleyici& AOnceki);
    // Off at once, the filters dropped: after a failure.
    void Kapat();
    // Whether libavfilter and its filters are there to build the graph.
    static bool Kurulabilir();
    // Whether a graph is in the sound path now.
    bool Etkin() const { return FGrafik != nullptr; }

    // Filters AOrnek sample frames of S16 interleaved sound of AKanal channels at AHz in place.
    // False when the filter fails (the chunk may then be partly filtered).
    bool Isle(uint8_t* AVeri, int AOrnek, int AKanal, int AHz);

    static constexpr float AdimDb = 0.25f;
    static constexpr int AdimOrnek = 64;

private:
    bool Kur(int AKanal, int AHz);
    void Birak();
    bool Gonder(int ASira);
    bool Yurut();
    bool Parca(uint8_t* AVeri, int AOrnek);
    static bool Duz(const TKazanclar& AK);

    TKazanclar FHedef{};
    TKazanclar FSimdiki{};
    bool FSesGecti = false;
    AVFilterGraph* FGrafik = nullptr;
    AVFilterContext* FKaynak = nullptr;
    AVFilterContext* FCikis = nullptr;
    std::array<AVFilterContext*, BantSayisi + 1> FSuzgecler{};
    int FKanal = 0, FHz = 0;
};
