// The film tools of the system-framework engine: the sound delay through playbin's av-offset
// (which delays the pictures when positive, the sound when negative: the delay with its sign
// turned); interlaced pictures through playbin's own deinterlacer.
#include "u_zelvaro_motor_ds.h"

#include <gst/gst.h>

#include <algorithm>

void TDirectShowMotor::SesGecikmesiAyarla(std::int64_t AMs)
{
    FSesGecikmesiMs = std::clamp(AMs, -SesGecikmesiSiniriMs, SesGecikmesiSiniriMs);
    SesGecikmesiUygula();
}

void TDirectShowMotor::SesGecikmesiUygula()
{
    if (!FGrafik || !g_object_class_find_property(G_OBJECT_GET_CLASS(FGrafik), "av-offset"))
        return;
    // Sound without pictures has nothing to be in step with.
    gint videoSayisi = 0;
    g_object_get(FGrafik, "n-video", &videoSayisi, nullptr);
    const std::int64_t ms = videoSayisi > 0 ? FSesGecikmesiMs : 0;
    g_object_set(FGrafik, "av-offset", -static_cast<gint64>(ms) * GST_MSECOND, nullptr);
}

namespace {
// playbin's GstPlayFlags "deinterlace": a deinterlacer before the picture's sink.
constexpr guint FlagGecmeli = 1u << 9;
} // namespace

void TDirectShowMotor::GecmeliAyarla(TGecmeliKip AKip)
{
    FGecmeli = AKip;
    GecmeliUygula();
}

void TDirectShowMotor::GecmeliUygula()
{
    if (!FGrafik || !g_object_class_find_property(G_OBJECT_GET_CLASS(FGrafik), "flags"))
        return;
    guint bayraklar = 0;
    g_object_get(FGrafik, "flags", &bayraklar, nullptr);
    if (FGecmeli == gkKapali)
        bayraklar &= ~FlagGecmeli;
    else
        bayraklar |= FlagGecmeli;
    g_object_set(FGrafik, "flags", bayraklar, nullptr);
}
