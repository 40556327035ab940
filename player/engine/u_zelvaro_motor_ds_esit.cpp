// The equaliser of the system-framework engine: gst-plugins-good's equalizer-10bands with the
// FFmpeg engine's ten bands (31 Hz .. 16 kHz, an octave wide) behind audioamplify for the
// pre-amp, in the sound sink's bin (not a volume element: playbin would take that for its own
// volume control). They are put in only when the equaliser is on as the medium opens; turned
// off while it plays, every gain goes to 0 and the amplification to 1 (the sound passes
// through).
#include "u_zelvaro_motor_ds.h"

#include "u_zelvaro_gunluk.h"

#include <gst/gst.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace {
constexpr std::array<double, TEsitleyiciAyari::BantSayisi> Merkezler = {
    31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
} // namespace

bool TDirectShowMotor::EsitleyiciAyarla(const TEsitleyiciAyari& AAyar)
{
    const auto gecerli = [](double ADb) { return std::fabs(ADb) <= TEsitleyiciAyari::EnBuyukDb; };
    if (!gecerli(AAyar.OnKazanc))
        return false;
    for (double b : AAyar.Bantlar)
        if (!gecerli(b))
            return false;
    FEsitleyici = AAyar;
    EsitleyiciUygula();
    return true;
}

bool TDirectShowMotor::EsitleyiciEkle(GstElement* AZincir, GstElement* AOnce, GstElement* ASonra)
{
    // Off, the sound goes without them: nothing of the equaliser costs anything then. Turned
    // on while such a medium plays, it applies from the next one opened.
    if (!FEsitleyici.Acik)
        return false;
    GstElement* on = gst_element_factory_make("audioamplify", "on_kazanc");
    GstElement* esit = gst_element_factory_make("equalizer-10bands", "esitleyici");
    if (!on || !esit) {
        for (GstElement* oge : {on, esit})
            if (oge)
                gst_object_unref(gst_object_ref_sink(oge));
        GunlukYaz("DS: equalizer-10bands veya audioamplify yok, ekolayzir uygulanmaz");
        return false;
    }
    // The element's own centres lie a little below (29 Hz .. 15 kHz): each band is moved to
    // the equaliser's, an octave wide (the width in Hz between its edges f/√2 and f·√2).
    for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i) {
        GObject* bant =
            gst_child_proxy_get_child_by_index(GST_CHILD_PROXY(esit), static_cast<guint>(i));
        if (!bant)
            continue;
        const double f = Merkezler[static_cast<size_t>(i)];
        g_object_set(bant, "freq", f, "bandwidth", f * (M_SQRT2 - M_SQRT1_2), nullptr);
        g_object_unref(bant);
    }
    gst_bin_add_many(GST_BIN(AZincir), on, esit, nullptr);
    gst_element_link_many(AOnce, on, esit, ASonra, nullptr);
    FOnKazanc = GST_ELEMENT(gst_object_ref(on));
    FEsit = GST_ELEMENT(gst_object_ref(esit));
    EsitleyiciUygula();
    return true;
}

void TDirectShowMotor::EsitleyiciUygula()
{
    if (!FOnKazanc || !FEsit) {
        if (FEsitleyici.Acik && FGrafik)
            GunlukYaz("DS: ekolayzir acik, bir sonraki acilista uygulanir");
        return;
    }
    const bool acik = FEsitleyici.Acik;
    g_object_set(FOnKazanc, "amplification",
                 acik ? std::pow(10.0, FEsitleyici.OnKazanc / 20.0) : 1.0, nullptr);
    for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i) {
        char ad[8];
        std::snprintf(ad, sizeof ad, "band%d", i);
        g_object_set(FEsit, ad, acik ? FEsitleyici.Bantlar[static_cast<size_t>(i)] : 0.0, nullptr);
    }
}
