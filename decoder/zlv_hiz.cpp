/*
 * Changes the tempo of S16 sound and keeps count of which media time each output sample belongs
 * to. Ver copies a chunk into the graph, building it through Kur when needed, and Cek moves all
 * finished sound into FKalan, from which Al hands out whole sample frames. Bitir flushes the
 * filter at the end; Al with ASon then takes the remainder. The counters and FKokenMs refer to the
 * present graph only, so Sifirla clears them along with it.
 */
#include "zlv_hiz.h"
#include "zlv_filtre.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
const TZlvFiltre* Filtre() noexcept
{
    return ZlvFiltre();
}

void GrafikSil(AVFilterGraph** AGrafik) noexcept
{
    ZlvGrafikSil(AGrafik);
}

struct TKareSil {
    void operator()(AVFrame* p) const noexcept { av_frame_free(&p); }
};
using TKare = std::unique_ptr<AVFrame, TKareSil>;
} // namespace

THiz::~THiz()
{
    GrafikSil(&FGrafik);
}

void THiz::Ayarla(double AHiz)
{
    // Setting the same speed again must not reset the filter, as that would drop sound still
    // waiting.
    if (AHiz == FHiz)
        return;
    FHiz = AHiz;
    Sifirla();
}

void THiz::Sifirla()
{
    GrafikSil(&FGrafik);
    FKaynak = FCikis = nullptr;
    FKokenMs = -1;
    FVerilen = FAlinan = 0;
    FBitti = false;
    FKalan.clear();
    FBas = 0;
}

bool THiz::Kur(int AKanal, int AHz)
{
    // Also discards filtered sound not yet taken with Al, which belonged to the old format and the
    // old time origin.
    Sifirla();
    const TZlvFiltre* F = Filtre();
    if (!F)
        return false;
    FGrafik = F->GrafikAyir();
    if (!FGrafik)
        return false;
    // Set before the first filter is created, since libavfilter fixes its threading at that point.
    FGrafik->nb_threads = 1;
    const char* Duzen = AKanal == 2 ? "stereo" : "mono";
    char Arg[160];
    std::snprintf(Arg, sizeof Arg, "time_base=1/%d:sample_rate=%d:sample_fmt=s16:channel_layout=%s",
                  AHz, AHz, Duzen);
    AVFilterContext* Tempo = nullptr;
    AVFilterContext* Bicim = nullptr;
    char TempoArg[32];
    std::snprintf(TempoArg, sizeof TempoArg, "tempo=%.6f", FHiz);
    char BicimArg[96];
    std::snprintf(BicimArg, sizeof BicimArg, "sample_fmts=s16:sample_rates=%d:channel_layouts=%s",
                  AHz, Duzen);
    if (F->Yarat(&FKaynak, F->Bul("abuffer"), "kaynak", Arg, nullptr, FGrafik) < 0 ||
        F->Yarat(&Tempo, F->Bul("atempo"), "tempo", TempoArg, nullptr, FGrafik) < 0 ||
        F->Yarat(&Bicim, F->Bul("aformat"), "bicim", BicimArg, nullptr, FGrafik) < 0 ||
        F->Yarat(&FCikis, F->Bul("abuffersink"), "cikis", nullptr, nullptr, FGrafik) < 0 ||
        F->Bagla(FKaynak, 0, Tempo, 0) < 0 || F->Bagla(Tempo, 0, Bicim, 0) < 0 ||
        F->Bagla(Bicim, 0, FCikis, 0) < 0 || F->Kur(FGrafik, nullptr) < 0) {
        Sifirla();
        return false;
    }
    FKanal = AKanal;
    FHz = AHz;
    return true;
}

// Empties the sink until it asks for more input (EAGAIN) or reports the end. Both are success;
// only other errors and a failed allocation return false.
bool THiz::Cek()
{
    TKare k(av_frame_alloc());
    if (!k)
        return false;
    for (;;) {
        const int r = Filtre()->Al(FCikis, k.get());
        if (r == AVERROR(EAGAIN))
            return true;
        if (r == AVERROR_EOF) {
            FBitti = true;
            return true;
        }
        if (r < 0)
            return false;
        const std::size_t Bayt = std::size_t(k->nb_samples) * std::size_t(FKanal) * 2;
        if (FBas > 0 && FBas == FKalan.size()) {
            FKalan.clear();
            FBas = 0;
        }
        FKalan.insert(FKalan.end(), k->data[0], k->data[0] + Bayt);
        av_frame_unref(k.get());
    }
}

bool THiz::Ver(const uint8_t* AVeri, int AOrnek, int AKanal, int AHz, int64_t AMs)
{
    if (AOrnek <= 0)
        return true;
    // A graph that was told the end takes no more input, so FBitti forces a new one, just as a
    // change of channels or rate does.
    if ((!FGrafik || AKanal != FKanal || AHz != FHz || FBitti) && !Kur(AKanal, AHz))
        return false;
    // The origin is set by the first chunk with a known time, counted back over what was fed
    // before it. With 4800 frames already fed at 48000 Hz and AMs 1100, the origin is 1100 − 100 =
    // 1000 ms.
    if (FKokenMs < 0 && AMs >= 0)
        FKokenMs = AMs - FVerilen * 1000 / AHz;
    TKare k(av_frame_alloc());
    if (!k)
        return false;
    k->format = AV_SAMPLE_FMT_S16;
    k->sample_rate = AHz;
    av_channel_layout_default(&k->ch_layout, AKanal);
    k->nb_samples = AOrnek;
    // The graph's time base is 1/AHz, so the count of sample frames fed so far is the stamp
    // itself.
    k->pts = FVerilen;
    if (av_frame_get_buffer(k.get(), 0) < 0)
        return false;
    std::memcpy(k->data[0], AVeri, std::size_t(AOrnek) * std::size_t(AKanal) * 2);
    FVerilen += AOrnek;
    if (Filtre()->Ver(FKaynak, k.get()) < 0)
        return false;
    return Cek();
}

bool THiz::Bitir()
{
    if (!FGrafik || FBitti)
        return true;
    // The null frame marks the end of input; atempo then releases its buffered sound, and Cek
    // reads on until it sets FBitti.
    if (Filtre()->Ver(FKaynak, nullptr) < 0)
        return false;
    return Cek();
}

int32_t THiz::Al(uint8_t* ATampon, int32_t AKapasite, bool ASon, int64_t* AMs)
{
    if (!ATampon || FKanal <= 0)
        return 0;
    const std::size_t Cerceve = std::size_t(FKanal) * 2;
    // Rounded down to whole sample frames: for stereo, a capacity of 4099 bytes gives 4096. With
    // 3000 bytes waiting, nothing is handed out unless ASon is set, and then all 3000 are.
    const std::size_t Oda = std::size_t(AKapasite) / Cerceve * Cerceve;
    const std::size_t Bekleyen = FKalan.size() - FBas;
    if (Oda == 0 || Bekleyen == 0 || (Bekleyen < Oda && !ASon))
        return 0;
    const std::size_t n = std::min(Oda, Bekleyen);
    std::memcpy(ATampon, FKalan.data() + FBas, n);
    FBas += n;
    // Output sample i stands for input sample i × speed, on the media's time line.
    if (AMs)
        *AMs = FKokenMs < 0
                   ? -1
                   : FKokenMs + static_cast<int64_t>(double(FAlinan) * FHiz * 1000.0 / double(FHz));
    // Advanced after the stamp is worked out, as *AMs is the time of the first frame handed out.
    // With origin 1000 ms, speed 1.5 and 24000 frames handed out before at 48000 Hz, that stamp is
    // 1000 + 750 = 1750 ms.
    FAlinan += int64_t(n / Cerceve);
    if (FBas == FKalan.size()) {
        FKalan.clear();
        FBas = 0;
    }
    return int32_t(n);
}
