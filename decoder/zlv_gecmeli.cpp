/*
 * Sends decoded pictures through a buffer → estdif → buffersink graph and puts the finished
 * picture back into the caller's frame. Uygula decides by mode and flag, has Kur build a graph
 * when size or pixel format changes, and pairs each output with the oldest entry of FDamgalar,
 * since the filter answers one picture late. Bosalt fetches the last one at the end. Sifirla ends
 * each use of a graph, so the queue of stamps and the graph are emptied together.
 */
#include "zlv_gecmeli.h"

#include "zlv_filtre.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <cstdio>

extern "C" {
#include <libavutil/error.h>
}

TGecmeliDuzeltici::~TGecmeliDuzeltici()
{
    Sifirla();
    av_frame_free(&FCikan);
}

void TGecmeliDuzeltici::KipAyarla(TKip AKip) noexcept
{
    FKip = AKip;
}

void TGecmeliDuzeltici::Sifirla() noexcept
{
    ZlvGrafikSil(&FGrafik);
    FKaynak = FCikis = nullptr;
    FW = FH = 0;
    // No real size or format matches these values, so the next picture that needs the filter goes
    // through Kur again.
    FBicim = -1;
    FKurulamadi = false;
    FDamgalar.clear();
}

bool TGecmeliDuzeltici::Kur(const AVFrame* AKare) noexcept
{
    Sifirla();
    FW = AKare->width;
    FH = AKare->height;
    FBicim = AKare->format;
    const TZlvFiltre* F = ZlvFiltre();
    if (F == nullptr || av_get_pix_fmt_name(static_cast<AVPixelFormat>(AKare->format)) == nullptr) {
        FKurulamadi = true;
        return false;
    }
    FGrafik = F->GrafikAyir();
    if (FGrafik == nullptr) {
        FKurulamadi = true;
        return false;
    }
    // An unknown aspect ratio comes as 0/1; square pixels are given to the filter instead.
    const AVRational sar =
        AKare->sample_aspect_ratio.num > 0 ? AKare->sample_aspect_ratio : AVRational{1, 1};
    char arg[256];
    std::snprintf(arg, sizeof arg,
                  "video_size=%dx%d:pix_fmt=%d:time_base=1/1000:pixel_aspect=%d/%d", AKare->width,
                  AKare->height, AKare->format, sar.num, sar.den);
    // Every picture that comes is to be made whole (the mode chose it): all, one out per one
    // in.
    const bool tamam =
        F->Yarat(&FKaynak, F->Bul("buffer"), "kaynak", arg, nullptr, FGrafik) >= 0 &&
        F->Yarat(&FCikis, F->Bul("buffersink"), "cikis", nullptr, nullptr, FGrafik) >= 0;
    AVFilterContext* suzgec = nullptr;
    const bool suzgecVar = tamam && F->Bul("estdif") != nullptr &&
                           F->Yarat(&suzgec, F->Bul("estdif"), "gecmeli",
                                    "mode=frame:parity=auto:deint=all", nullptr, FGrafik) >= 0;
    if (!suzgecVar || F->Bagla(FKaynak, 0, suzgec, 0) < 0 || F->Bagla(suzgec, 0, FCikis, 0) < 0 ||
        F->Kur(FGrafik, nullptr) < 0) {
        // The size and format noted above stay set. Together with FKurulamadi they let the
        // following pictures of this format pass without another attempt to build.
        ZlvGrafikSil(&FGrafik);
        FKaynak = FCikis = nullptr;
        FKurulamadi = true;
        return false;
    }
    return true;
}

TGecmeliDuzeltici::TSonuc TGecmeliDuzeltici::Uygula(AVFrame* AKare) noexcept
{
    if (FKip == gkKapali)
        return gsGecti;
    // The picture Bosalt gave out is already whole; filtering it again would put it into a new
    // graph that holds it back.
    if (FBosaltildi) {
        FBosaltildi = false;
        return gsGecti;
    }
#if LIBAVUTIL_VERSION_MAJOR >= 58
    const bool gecmeli = (AKare->flags & AV_FRAME_FLAG_INTERLACED) != 0;
#else
    const bool gecmeli = AKare->interlaced_frame != 0;
#endif
    if (FKip == gkOtomatik && !gecmeli)
        return gsGecti;
    if (AKare->width != FW || AKare->height != FH || AKare->format != FBicim) {
        if (!Kur(AKare))
            return gsGecti;
    }
    if (FKurulamadi || FGrafik == nullptr)
        return gsGecti;
    const TZlvFiltre* F = ZlvFiltre();
    if (FCikan == nullptr && (FCikan = av_frame_alloc()) == nullptr)
        return gsGecti;
    // The filter takes over the reference it is given. The clone shares the picture's data and
    // leaves AKare intact, so it can still be passed on if a later step fails.
    AVFrame* giren = av_frame_clone(AKare);
    if (giren == nullptr)
        return gsGecti;
    // The filter is given a time line of its own (one step a picture), whatever the stream's.
    giren->pts = FGiris++;
    const int ver = F->Ver(FKaynak, giren);
    av_frame_free(&giren);
    if (ver < 0) {
        Sifirla();
        return gsGecti;
    }
    // Noted only once the filter has accepted the picture, so the queue matches what went in. With
    // stamps 100, 140, 180 the first call holds its picture, the second gives out 100, the third
    // 140, and Bosalt gives 180.
    FDamgalar.push_back({AKare->pts, AKare->best_effort_timestamp});
    av_frame_unref(FCikan);
    const int al = F->Al(FCikis, FCikan);
    if (al == AVERROR(EAGAIN)) {
        // The filter looks one picture ahead: this one comes out with the next.
        av_frame_unref(AKare);
        return gsTutuldu;
    }
    // After an error the queue and the filter could disagree, so both are dropped and the picture
    // given goes on as it came.
    if (al < 0 || FDamgalar.empty()) {
        Sifirla();
        return gsGecti;
    }
    // The whole picture in place of the one given, with the decoder's stamps of the picture
    // it was made from.
    const TDamga damga = FDamgalar.front();
    FDamgalar.pop_front();
    av_frame_unref(AKare);
    av_frame_move_ref(AKare, FCikan);
    AKare->pts = damga.Pts;
    AKare->best_effort_timestamp = damga.EnIyi;
#if LIBAVUTIL_VERSION_MAJOR >= 58
    AKare->flags &= ~AV_FRAME_FLAG_INTERLACED;
#else
    AKare->interlaced_frame = 0;
#endif
    ++FSayi;
    return gsHazir;
}

bool TGecmeliDuzeltici::Bosalt(AVFrame* AKare) noexcept
{
    if (FGrafik == nullptr || FDamgalar.empty())
        return false;
    const TZlvFiltre* F = ZlvFiltre();
    bool var = false;
    // A null frame tells the filter that no more pictures come, which makes it release the one it
    // was holding back for its successor.
    if (FCikan != nullptr && F->Ver(FKaynak, nullptr) >= 0) {
        av_frame_unref(FCikan);
        if (F->Al(FCikis, FCikan) >= 0) {
            const TDamga damga = FDamgalar.front();
            av_frame_unref(AKare);
            av_frame_move_ref(AKare, FCikan);
            AKare->pts = damga.Pts;
            AKare->best_effort_timestamp = damga.EnIyi;
            ++FSayi;
            var = true;
        }
    }
    // A graph that was told the end takes nothing more.
    Sifirla();
    FBosaltildi = var;
    return var;
}
