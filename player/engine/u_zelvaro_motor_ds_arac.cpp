// The film tools of the system-framework engine: the sound delay through playbin's av-offset
// (which delays the pictures when positive, the sound when negative: the delay with its sign
// turned); interlaced pictures through playbin's own deinterlacer. The frame steps: on by a
// step event of one buffer to the paused sink, back by an accurate seek to the start of the
// picture before (its spacing from the framerate of the decoded caps). The screenshot: the
// video sink's last picture (playbin's "sample"; the subtitle overlay lies before the sink, so
// a line shown is in it), cut to the part the film fills and brought to the film's own size.
// A shape of the user's: the picture window is placed at that shape, and ximagesink (which
// asks its converter for pictures of its window's size, keeping their shape on the pixel shape
// it claims) claims the pixel shape under which the film fills the window whole.
#include "u_zelvaro_motor_ds.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>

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

namespace {
// The caps playbin's decoder hands the first picture track: null when there is none.
GstCaps* VideoKaplari(GstElement* AGrafik)
{
    GstPad* pad = nullptr;
    g_signal_emit_by_name(AGrafik, "get-video-pad", 0, &pad);
    if (!pad)
        return nullptr;
    GstCaps* kaplar = gst_pad_get_current_caps(pad);
    gst_object_unref(pad);
    return kaplar;
}

// The last picture the sink drew, and its stream time in ns (-1 when unknown).
GstSample* SonOrnek(GstElement* AGrafik, gint64& AZamanNs)
{
    AZamanNs = -1;
    GstSample* ornek = nullptr;
    g_object_get(AGrafik, "sample", &ornek, nullptr);
    if (!ornek)
        return nullptr;
    GstBuffer* tampon = gst_sample_get_buffer(ornek);
    const GstSegment* kesit = gst_sample_get_segment(ornek);
    if (tampon && kesit && GST_BUFFER_PTS_IS_VALID(tampon)) {
        const guint64 t =
            gst_segment_to_stream_time(kesit, GST_FORMAT_TIME, GST_BUFFER_PTS(tampon));
        if (t != GST_CLOCK_TIME_NONE)
            AZamanNs = static_cast<gint64>(t);
    }
    return ornek;
}
} // namespace

std::int64_t TDirectShowMotor::KareAraligiNs()
{
    gint64 aralik = GST_SECOND / 25;
    if (GstCaps* kaplar = VideoKaplari(FGrafik)) {
        gint pay = 0, payda = 0;
        const GstStructure* yapi = gst_caps_get_structure(kaplar, 0);
        if (yapi && gst_structure_get_fraction(yapi, "framerate", &pay, &payda) && pay > 0 &&
            payda > 0)
            aralik = gst_util_uint64_scale_int(GST_SECOND, payda, pay);
        gst_caps_unref(kaplar);
    }
    return aralik;
}

bool TDirectShowMotor::KareAdimi(std::int32_t AYon)
{
    if (!FGrafik || !FArama || AYon == 0 || !CalisabilirMi())
        return false;
    gint videoSayisi = 0;
    g_object_get(FGrafik, "n-video", &videoSayisi, nullptr);
    if (videoSayisi <= 0)
        return false;
    gint64 simdiNs = -1;
    if (GstSample* ornek = SonOrnek(FGrafik, simdiNs))
        gst_sample_unref(ornek);
    if (simdiNs < 0)
        simdiNs = KonumMs() * static_cast<gint64>(GST_MSECOND);
    if (AYon < 0 && simdiNs <= 0)
        return false; // the first picture
    Duraklat();
    // The step needs the sink prerolled in PAUSED (bounded: a pipeline that does not get
    // there takes the step when it does).
    gst_element_get_state(FGrafik, nullptr, nullptr, 2 * GST_SECOND);
    FSonda = false;
    if (AYon > 0) {
        gst_element_send_event(FGrafik,
                               gst_event_new_step(GST_FORMAT_BUFFERS, 1, 1.0, TRUE, FALSE));
        return true;
    }
    // Back: to the start of the picture before; an accurate seek decodes on from the key
    // frame before it and shows that one.
    const gint64 hedef = std::max<gint64>(0, simdiNs - KareAraligiNs());
    gst_element_seek(FArama, FHiz, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, hedef, GST_SEEK_TYPE_NONE, 0);
    return true;
}

QImage TDirectShowMotor::EkranGoruntusu()
{
    if (!FGrafik)
        return {};
    gint filmW = 0, filmH = 0;
    if (GstCaps* kaplar = VideoKaplari(FGrafik)) {
        const GstStructure* yapi = gst_caps_get_structure(kaplar, 0);
        if (yapi) {
            gst_structure_get_int(yapi, "width", &filmW);
            gst_structure_get_int(yapi, "height", &filmH);
        }
        gst_caps_unref(kaplar);
    }
    if (filmW <= 0 || filmH <= 0)
        return {};
    gint64 zamanNs = -1;
    GstSample* ornek = SonOrnek(FGrafik, zamanNs);
    if (!ornek)
        return {};
    // As the sink has it (the sink's size), in 32-bit pixels Qt reads as they are.
    GstCaps* hedefKap =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
    GError* hata = nullptr;
    GstSample* cevrilmis = gst_video_convert_sample(ornek, hedefKap, 2 * GST_SECOND, &hata);
    gst_caps_unref(hedefKap);
    gst_sample_unref(ornek);
    if (hata)
        g_error_free(hata);
    if (!cevrilmis)
        return {};
    QImage resim;
    GstVideoInfo bilgi;
    GstBuffer* tampon = gst_sample_get_buffer(cevrilmis);
    GstCaps* kap = gst_sample_get_caps(cevrilmis);
    GstMapInfo harita;
    if (tampon && kap && gst_video_info_from_caps(&bilgi, kap) &&
        gst_buffer_map(tampon, &harita, GST_MAP_READ)) {
        const gint w = GST_VIDEO_INFO_WIDTH(&bilgi);
        const gint h = GST_VIDEO_INFO_HEIGHT(&bilgi);
        const gint adim = GST_VIDEO_INFO_PLANE_STRIDE(&bilgi, 0);
        if (w > 0 && h > 0 && harita.size >= static_cast<gsize>(adim) * static_cast<gsize>(h))
            resim = QImage(harita.data, w, h, adim, QImage::Format_RGB32).copy();
        gst_buffer_unmap(tampon, &harita);
    }
    gst_sample_unref(cevrilmis);
    if (resim.isNull())
        return {};
    // The sink's converter scaled the film into its window with borders that keep its shape
    // (or, with a shape of the user's, to the whole window): the part it fills, at its size.
    if (resim.size() != QSize(filmW, filmH)) {
        QRect alan(QPoint(0, 0), resim.size());
        if (FEnBoyOrani <= 0) {
            const double oran = static_cast<double>(filmW) / filmH;
            const double w = resim.width();
            const double h = resim.height();
            if (w / h > oran) {
                const int iw = static_cast<int>(std::lround(h * oran));
                alan = QRect((resim.width() - iw) / 2, 0, iw, resim.height());
            } else {
                const int ih = static_cast<int>(std::lround(w / oran));
                alan = QRect(0, (resim.height() - ih) / 2, resim.width(), ih);
            }
        }
        resim =
            resim.copy(alan).scaled(filmW, filmH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return resim;
}

namespace {
// The film's own width:height (its pixel shape applied); 0 when unknown.
double FilmOrani(GstElement* AGrafik)
{
    double oran = 0.0;
    if (GstCaps* kaplar = VideoKaplari(AGrafik)) {
        const GstStructure* yapi = gst_caps_get_structure(kaplar, 0);
        gint w = 0, h = 0, pay = 1, payda = 1;
        if (yapi && gst_structure_get_int(yapi, "width", &w) &&
            gst_structure_get_int(yapi, "height", &h) && w > 0 && h > 0) {
            if (!gst_structure_get_fraction(yapi, "pixel-aspect-ratio", &pay, &payda) || pay <= 0 ||
                payda <= 0)
                pay = payda = 1;
            oran = static_cast<double>(w) * pay / (static_cast<double>(h) * payda);
        }
        gst_caps_unref(kaplar);
    }
    return oran;
}
} // namespace

void TDirectShowMotor::EnBoyOraniAyarla(double AOran)
{
    const double oran = AOran > 0 ? std::clamp(AOran, 0.2, 5.0) : 0.0;
    const bool degisti = oran != FEnBoyOrani;
    FEnBoyOrani = oran;
    if (!FGrafik || !FVideoVar)
        return;
    VideoYerlestir(FAlan);
    // Paused, the picture shown is made again at the new shape (the same shape again, as
    // each medium opened is given, leaves a seek on its way alone).
    if (degisti && FDurum != odOynuyor && CalisabilirMi())
        KonumaGit(KonumMs());
}

TRect TDirectShowMotor::ResimAlani() const
{
    const std::int32_t w = FAlan.Right - FAlan.Left;
    const std::int32_t h = FAlan.Bottom - FAlan.Top;
    if (FEnBoyOrani <= 0 || w <= 0 || h <= 0)
        return FAlan;
    TRect alan = FAlan;
    if (static_cast<double>(w) / h > FEnBoyOrani) {
        const auto iw = static_cast<std::int32_t>(std::lround(h * FEnBoyOrani));
        alan.Left = FAlan.Left + (w - iw) / 2;
        alan.Right = alan.Left + iw;
    } else {
        const auto ih = static_cast<std::int32_t>(std::lround(w / FEnBoyOrani));
        alan.Top = FAlan.Top + (h - ih) / 2;
        alan.Bottom = alan.Top + ih;
    }
    return alan;
}

void TDirectShowMotor::EnBoyOraniUygula()
{
    if (!FGrafik || (FEnBoyOrani <= 0 && !FPikselOraniDegisti))
        return;
    GstElement* cikis = nullptr;
    g_object_get(FGrafik, "video-sink", &cikis, nullptr);
    if (!cikis)
        return;
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(cikis), "pixel-aspect-ratio")) {
        const double film = FilmOrani(FGrafik);
        // The window's pixels drawn as they are: the film's shape over the window's.
        gint pay = 1, payda = 1;
        if (FEnBoyOrani > 0 && film > 0)
            gst_util_double_to_fraction(film / FEnBoyOrani, &pay, &payda);
        gchar* metin = g_strdup_printf("%d/%d", pay, payda);
        g_object_set(cikis, "pixel-aspect-ratio", metin, nullptr);
        g_free(metin);
        FPikselOraniDegisti = FEnBoyOrani > 0;
        // The converter before the sink asks again for the caps (the size and the pixel
        // shape) with the next picture.
        if (GstPad* pad = gst_element_get_static_pad(cikis, "sink")) {
            gst_pad_push_event(pad, gst_event_new_reconfigure());
            gst_object_unref(pad);
        }
    }
    gst_object_unref(cikis);
}
