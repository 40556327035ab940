/*
 * Runs interleaved 16-bit sound in place through a libavfilter graph: source, pre-amp volume, one
 * equaliser per band, format, sink. Two gain sets steer it, the target (FHedef) and the present
 * one (FSimdiki), with the pre-amp at index 0 and band i at i + 1. Ayarla changes the target; Isle
 * then moves the present gains towards it in small steps between pieces of sound, so that a change
 * makes no jump. Isle builds the graph when gains or format call for it and drops it once both
 * sets are flat.
 */
#include "zlv_esitleyici.h"
#include "zlv_filtre.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {
// Band centres in Hz, each about an octave above the last; entry i belongs to gain i + 1.
constexpr std::array<int, TEsitleyici::BantSayisi> Merkezler = {31,   62,   125,  250,  500,
                                                                1000, 2000, 4000, 8000, 16000};

struct TKareSil {
    void operator()(AVFrame* p) const noexcept { av_frame_free(&p); }
};
using TKare = std::unique_ptr<AVFrame, TKareSil>;
} // namespace

TEsitleyici::~TEsitleyici()
{
    Birak();
}

bool TEsitleyici::Duz(const TKazanclar& AK)
{
    return std::all_of(AK.begin(), AK.end(), [](float d) { return d == 0.0f; });
}

// Before any sound has passed there is nothing to glide from, so the present gains jump straight
// to the target; afterwards Isle walks them there.
void TEsitleyici::Ayarla(const TKazanclar& AKazanclar)
{
    FHedef = AKazanclar;
    if (!FSesGecti)
        FSimdiki = FHedef;
}

void TEsitleyici::Devral(TEsitleyici& AOnceki)
{
    if (&AOnceki == this)
        return;
    // Its own graph goes first, as the pointers to it are overwritten below. The filter pointers
    // point into the graph and so move together with it.
    Birak();
    FHedef = AOnceki.FHedef;
    FSimdiki = AOnceki.FSimdiki;
    FSesGecti = AOnceki.FSesGecti;
    FGrafik = std::exchange(AOnceki.FGrafik, nullptr);
    FKaynak = std::exchange(AOnceki.FKaynak, nullptr);
    FCikis = std::exchange(AOnceki.FCikis, nullptr);
    FSuzgecler = std::exchange(AOnceki.FSuzgecler, {});
    FKanal = std::exchange(AOnceki.FKanal, 0);
    FHz = std::exchange(AOnceki.FHz, 0);
    // The giver keeps its target but has no graph; if it gets sound again, it starts at that
    // target without a ramp.
    AOnceki.FSimdiki = AOnceki.FHedef;
    AOnceki.FSesGecti = false;
}

void TEsitleyici::Kapat()
{
    // With both sets flat and no graph, Isle passes later chunks through untouched instead of
    // trying a failed graph again.
    FHedef = FSimdiki = {};
    Birak();
}

bool TEsitleyici::Kurulabilir()
{
    const TZlvFiltre* F = ZlvFiltre();
    return F && F->Bul("abuffer") && F->Bul("volume") && F->Bul("equalizer") && F->Bul("aformat") &&
           F->Bul("abuffersink");
}

void TEsitleyici::Birak()
{
    ZlvGrafikSil(&FGrafik);
    // These contexts belong to the graph and went with it, so they are only cleared.
    FKaynak = FCikis = nullptr;
    FSuzgecler.fill(nullptr);
    FKanal = FHz = 0;
}

// Builds with the present gains, not the target, so that a format change in mid-ramp carries on
// from where the ramp stood. On failure no half-built graph stays behind.
bool TEsitleyici::Kur(int AKanal, int AHz)
{
    Birak();
    const TZlvFiltre* F = ZlvFiltre();
    if (!F || (AKanal != 1 && AKanal != 2) || AHz <= 0)
        return false;
    FGrafik = F->GrafikAyir();
    if (!FGrafik)
        return false;
    FGrafik->nb_threads = 1;
    const char* Duzen = AKanal == 2 ? "stereo" : "mono";
    char Arg[160];
    std::snprintf(Arg, sizeof Arg, "time_base=1/%d:sample_rate=%d:sample_fmt=s16:channel_layout=%s",
                  AHz, AHz, Duzen);
    char BicimArg[96];
    std::snprintf(BicimArg, sizeof BicimArg, "sample_fmts=s16:sample_rates=%d:channel_layouts=%s",
                  AHz, Duzen);
    // The volume filter takes a linear factor: −6 dB becomes 10^(−6/20) = 0.501187234.
    char OnArg[64];
    std::snprintf(OnArg, sizeof OnArg, "volume=%.9f:precision=float",
                  std::pow(10.0, double(FSimdiki[0]) / 20.0));
    AVFilterContext* Bicim = nullptr;
    bool Tamam = F->Yarat(&FKaynak, F->Bul("abuffer"), "kaynak", Arg, nullptr, FGrafik) >= 0 &&
                 F->Yarat(&FSuzgecler[0], F->Bul("volume"), "on", OnArg, nullptr, FGrafik) >= 0 &&
                 F->Bagla(FKaynak, 0, FSuzgecler[0], 0) >= 0;
    AVFilterContext* Onceki = FSuzgecler[0];
    // At 8000 Hz the limit is 3600, so the bands from 4000 up are left out. Their entries stay
    // null, and Onceki still names the last filter made, so the chain closes over the gap.
    for (int i = 0; Tamam && i < BantSayisi; ++i) {
        // A band at or above 0.45 × the rate has no room below the Nyquist frequency.
        if (Merkezler[std::size_t(i)] >= AHz * 45 / 100)
            continue;
        char Ad[16], BantArg[96];
        std::snprintf(Ad, sizeof Ad, "bant%d", i + 1);
        std::snprintf(BantArg, sizeof BantArg, "f=%d:t=o:w=1:g=%.4f:r=f64",
                      Merkezler[std::size_t(i)], double(FSimdiki[std::size_t(i) + 1]));
        AVFilterContext*& Bant = FSuzgecler[std::size_t(i) + 1];
        Tamam = F->Yarat(&Bant, F->Bul("equalizer"), Ad, BantArg, nullptr, FGrafik) >= 0 &&
                F->Bagla(Onceki, 0, Bant, 0) >= 0;
        Onceki = Bant;
    }
    // The format filter brings the sound back to 16 bits at the same rate and layout, which the
    // byte counts in Parca rely on.
    Tamam = Tamam &&
            F->Yarat(&Bicim, F->Bul("aformat"), "bicim", BicimArg, nullptr, FGrafik) >= 0 &&
            F->Yarat(&FCikis, F->Bul("abuffersink"), "cikis", nullptr, nullptr, FGrafik) >= 0 &&
            F->Bagla(Onceki, 0, Bicim, 0) >= 0 && F->Bagla(Bicim, 0, FCikis, 0) >= 0 &&
            F->Kur(FGrafik, nullptr) >= 0;
    if (!Tamam) {
        Birak();
        return false;
    }
    FKanal = AKanal;
    FHz = AHz;
    return true;
}

// Tells the filter of gain ASira (0 the pre-amp) its present value.
bool TEsitleyici::Gonder(int ASira)
{
    AVFilterContext* S = FSuzgecler[std::size_t(ASira)];
    // A band Kur left out has nothing to tell; success lets its gain still reach the target and
    // the ramp end.
    if (!S)
        return true;
    char Deger[48];
    const double Db = double(FSimdiki[std::size_t(ASira)]);
    if (ASira == 0)
        std::snprintf(Deger, sizeof Deger, "%.9f", std::pow(10.0, Db / 20.0));
    else
        std::snprintf(Deger, sizeof Deger, "%.4f", Db);
    return ZlvFiltre()->Komut(FGrafik, S->name, ASira == 0 ? "volume" : "g", Deger, nullptr, 0,
                              0) >= 0;
}

// One step of every gain towards its target.
bool TEsitleyici::Yurut()
{
    for (int i = 0; i <= BantSayisi; ++i) {
        float& S = FSimdiki[std::size_t(i)];
        const float H = FHedef[std::size_t(i)];
        if (S == H)
            continue;
        // The last step lands exactly on the target, since the comparisons with == and != would
        // otherwise never see the ramp as finished. A distance of 2.5 steps takes three calls.
        S = std::fabs(H - S) <= AdimDb ? H : S + (H > S ? AdimDb : -AdimDb);
        if (!Gonder(i))
            return false;
    }
    return true;
}

// AOrnek frames through the graph, in place: the filters neither delay nor add samples.
bool TEsitleyici::Parca(uint8_t* AVeri, int AOrnek)
{
    const TZlvFiltre* F = ZlvFiltre();
    const std::size_t Cerceve = std::size_t(FKanal) * 2;
    TKare k(av_frame_alloc());
    if (!k)
        return false;
    k->format = AV_SAMPLE_FMT_S16;
    k->sample_rate = FHz;
    av_channel_layout_default(&k->ch_layout, FKanal);
    k->nb_samples = AOrnek;
    // Format, layout and sample count must be set before this call, which sizes the buffer from
    // them.
    if (av_frame_get_buffer(k.get(), 0) < 0)
        return false;
    std::memcpy(k->data[0], AVeri, std::size_t(AOrnek) * Cerceve);
    if (F->Ver(FKaynak, k.get()) < 0)
        return false;
    std::size_t Yazilan = 0;
    const std::size_t Toplam = std::size_t(AOrnek) * Cerceve;
    for (;;) {
        const int r = F->Al(FCikis, k.get());
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            break;
        if (r < 0)
            return false;
        const std::size_t Bayt = std::size_t(k->nb_samples) * Cerceve;
        // Output beyond the piece would overwrite sound not yet filtered, or run past the caller's
        // buffer.
        if (Yazilan + Bayt > Toplam)
            return false;
        std::memcpy(AVeri + Yazilan, k->data[0], Bayt);
        Yazilan += Bayt;
        av_frame_unref(k.get());
    }
    // Too little output fails as well, as the tail would still hold unfiltered sound.
    return Yazilan == Toplam;
}

bool TEsitleyici::Isle(uint8_t* AVeri, int AOrnek, int AKanal, int AHz)
{
    if (!AVeri || AOrnek <= 0)
        return true;
    // Set even when the chunk passes untouched: the listener has heard flat sound, so later gains
    // must ramp up from it.
    FSesGecti = true;
    if (!FGrafik && Duz(FHedef) && Duz(FSimdiki))
        return true;
    if ((!FGrafik || AKanal != FKanal || AHz != FHz) && !Kur(AKanal, AHz))
        return false;
    const std::size_t Cerceve = std::size_t(FKanal) * 2;
    // While a ramp runs, each piece of at most AdimOrnek frames gets one step first; then the rest
    // goes in one piece. With the target two steps away, a chunk of 10 × AdimOrnek frames goes as
    // 1, 1 and 8 times AdimOrnek. On failure, earlier pieces are already filtered in the caller's
    // buffer.
    for (int Bas = 0; Bas < AOrnek;) {
        int n = AOrnek - Bas;
        if (FSimdiki != FHedef) {
            if (!Yurut())
                return false;
            n = std::min(n, AdimOrnek);
        }
        if (!Parca(AVeri + std::size_t(Bas) * Cerceve, n))
            return false;
        Bas += n;
    }
    // Flat again (or switched off) after the ramp: the graph leaves the path.
    if (Duz(FHedef) && Duz(FSimdiki))
        Birak();
    return true;
}
