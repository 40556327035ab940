// Drawing: the chosen track at a time, into the caller's overlay, on the drawer thread.
#include "zlv_altyazi_ic.h"

namespace {

// Clears the box AKutu (x, y, w, h) of the overlay.
void KutuTemizle(uint8_t* AHedef, int AAdim, const int32_t* AKutu)
{
    for (int y = AKutu[1]; y < AKutu[1] + AKutu[3]; ++y)
        std::memset(AHedef + std::ptrdiff_t(y) * AAdim + std::ptrdiff_t(AKutu[0]) * 4, 0,
                    std::size_t(AKutu[2]) * 4);
}

// Copies the box AKutu of one overlay into another of the same size.
void KutuKopyala(const uint8_t* AKaynak, int AKaynakAdim, uint8_t* AHedef, int AHedefAdim,
                 const int32_t* AKutu)
{
    for (int y = AKutu[1]; y < AKutu[1] + AKutu[3]; ++y)
        std::memcpy(AHedef + std::ptrdiff_t(y) * AHedefAdim + std::ptrdiff_t(AKutu[0]) * 4,
                    AKaynak + std::ptrdiff_t(y) * AKaynakAdim + std::ptrdiff_t(AKutu[0]) * 4,
                    std::size_t(AKutu[2]) * 4);
}

void KutuBirlestir(int32_t* AKutu, int x0, int y0, int x1, int y1)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    if (AKutu[2] == 0 || AKutu[3] == 0) {
        AKutu[0] = x0;
        AKutu[1] = y0;
        AKutu[2] = x1 - x0;
        AKutu[3] = y1 - y0;
        return;
    }
    const int ax1 = std::max(AKutu[0] + AKutu[2], x1), ay1 = std::max(AKutu[1] + AKutu[3], y1);
    AKutu[0] = std::min(AKutu[0], x0);
    AKutu[1] = std::min(AKutu[1], y0);
    AKutu[2] = ax1 - AKutu[0];
    AKutu[3] = ay1 - AKutu[1];
}

} // namespace

void TAltyazilar::BoyutAyarla(int AYuzde)
{
    FIc->Boyut = std::clamp(AYuzde, 25, 400);
}

void TAltyazilar::CiziciCalis()
{
    TIc& c = *FIc;
    std::unique_lock Tut(c.CizKilit);
    for (;;) {
        c.CizUyan.wait(Tut, [&] { return c.CiziciDur || c.IstekSira != c.BitenSira; });
        if (c.CiziciDur)
            return;
        const uint64_t Sira = c.IstekSira;
        const int64_t t = c.IstekMs;
        const int w = c.IstekW, h = c.IstekH;
        c.Calisiyor = true;
        Tut.unlock();
        TuvaleCiz(t, w, h);
        Tut.lock();
        c.Calisiyor = false;
        c.BitenSira = Sira;
        c.CizBitti.notify_all();
    }
}

// The drawer: the subtitle of time t into its own overlay of w x h, then, when that changed,
// into the result the callers copy from.
void TAltyazilar::TuvaleCiz(int64_t t, int AW, int AH)
{
    TIc& c = *FIc;
    bool Degisti = false;
    if (AW != c.TuvalW || AH != c.TuvalH) {
        c.Tuval.assign(std::size_t(AW) * std::size_t(AH) * 4, 0);
        c.TuvalW = AW;
        c.TuvalH = AH;
        std::fill(std::begin(c.TuvalKutu), std::end(c.TuvalKutu), 0);
        c.SonResim = 0;
        Degisti = true;
    }
    uint8_t* const Hedef = c.Tuval.data();
    const int Adim = AW * 4;
    // What the choice holds now: for text, the events not yet looked at (all of them for a new
    // track: another choice, or a time outside the window).
    bool Metin = false;
    bool Stilli = false; // an ASS or SSA track: its own styles
    bool YeniIz = false;
    std::size_t Ilk = 0;
    uint64_t Nesil = 0;
    std::string Baslik;
    std::vector<const TMetinOlayi*> Yeniler;
    // The bitmap shown, copied only when it is another than the one drawn.
    std::unique_ptr<TResimOlayi> Gosterilen;
    uint64_t GosterilenSira = 0;
    {
        std::lock_guard Tut(c.Kilit);
        Nesil = c.SecimNesli;
        if (FSecili >= 0 && FIzler[std::size_t(FSecili)]->Metin) {
            Metin = true;
            const TAltyaziIzi& Iz = *FIzler[std::size_t(FSecili)];
            Stilli = Iz.Kodek == "ass" || Iz.Kodek == "ssa";
            // Also once the header comes (a file beside the media is read after the open):
            // libass takes no event into a track without it.
            YeniIz = Nesil != c.IzNesli || t < c.PencereBas || t >= c.PencereSon ||
                     (c.BasliksizIz && !Iz.AssBasligi.empty());
            if (YeniIz)
                Baslik = Iz.AssBasligi;
            Ilk = YeniIz ? 0 : c.Taranan;
            for (std::size_t i = Ilk; i < Iz.Olaylar.size(); ++i)
                Yeniler.push_back(&Iz.Olaylar[i]);
        } else if (FSecili >= 0) {
            // Bitmaps: ffplay's rules, one shown at a time; it goes when its end passes or the
            // next one starts.
            auto& q = c.Resimler;
            while (!q.empty() && ((q.front().BitMs >= 0 && t >= q.front().BitMs) ||
                                  (q.size() > 1 && t >= q[1].BasMs) ||
                                  (q.front().BitMs < 0 && t >= q.front().BasMs + 60000)))
                q.pop_front();
            if (!q.empty() && t >= q.front().BasMs && !q.front().Parcalar.empty()) {
                GosterilenSira = q.front().Sira;
                if (GosterilenSira != c.SonResim || Degisti || Nesil != c.IzNesli)
                    Gosterilen = std::make_unique<TResimOlayi>(q.front());
            }
        }
    }
    TAssOrtak& o = AssOrtak();
    if (Nesil != c.IzNesli || YeniIz) {
        // A new ASS track (libass 0.17.1 cannot prune an old one) for the window from t on:
        // libass looks at every event of its track for each picture, and lays out all that
        // are due at once, so a track of a hundred thousand lines costs seconds a picture.
        std::lock_guard Tut(o.Kilit);
        if (c.Iz)
            ass_free_track(c.Iz);
        c.Iz = nullptr;
        if (Metin && AssHazirla(o) && (c.Iz = ass_new_track(o.Kutuphane)) && !Baslik.empty())
            ass_process_codec_private(c.Iz, Baslik.data(), int(Baslik.size()));
        c.IzNesli = Nesil;
        c.BasliksizIz = Baslik.empty();
        ++c.IzSurum;
        c.PencereBas = t;
        c.PencereSon = t + PencereMs;
        c.Taranan = 0;
        c.Beslenen = 0;
        Degisti = true;
    }
    if (Metin) {
        if (c.Iz && !Yeniler.empty()) {
            // The events touching the window: first those due at t, the ones that stay
            // longest first, then those that start soonest. When not all fit, the window ends
            // where the first left out is due (a quarter of a second on at least), and the
            // track is made again there.
            struct TAday {
                int64_t Zaman; // when it is due: t for those running
                int64_t Bit;
                std::size_t Sira;
                bool operator<(const TAday& AB) const
                {
                    return Zaman != AB.Zaman ? Zaman < AB.Zaman : Bit > AB.Bit;
                }
            };
            std::vector<TAday> Aday;
            for (std::size_t i = 0; i < Yeniler.size(); ++i)
                if (Yeniler[i]->BasMs < c.PencereSon && Yeniler[i]->BitMs > c.PencereBas)
                    Aday.push_back(TAday{std::max(Yeniler[i]->BasMs, t), Yeniler[i]->BitMs, i});
            const std::size_t Yer = std::size_t(std::max(0, PencereOlaySiniri - c.Beslenen));
            if (Aday.size() > Yer) {
                std::nth_element(Aday.begin(), Aday.begin() + std::ptrdiff_t(Yer), Aday.end());
                c.PencereSon = std::min(c.PencereSon, std::max(Aday[Yer].Zaman, t + 250));
                Aday.resize(Yer);
            }
            std::lock_guard Tut(o.Kilit);
            for (const TAday& a : Aday) {
                const TMetinOlayi* e = Yeniler[a.Sira];
                // The event's own number in the track as its ReadOrder: unique in the track.
                std::string Ass = SiraIle(e->Ass, Ilk + a.Sira);
                ass_process_chunk(c.Iz, Ass.data(), int(Ass.size()), e->BasMs, e->BitMs - e->BasMs);
                ++c.Beslenen;
            }
        }
        c.Taranan = Ilk + Yeniler.size();
    }
    int32_t Yeni[4] = {0, 0, 0, 0};
    if (Metin && c.Iz) {
        std::lock_guard Tut(o.Kilit);
        if (!AssHazirla(o))
            return;
        ass_set_frame_size(o.Cizici, AW, AH);
        ass_set_storage_size(o.Cizici, c.VideoW > 0 ? c.VideoW : AW, c.VideoH > 0 ? c.VideoH : AH);
        ass_set_font_scale(o.Cizici, (Stilli ? 1.0 : StilsizOlcek) * c.Boyut.load() / 100.0);
        int Fark = 0;
        ASS_Image* Resim = ass_render_frame(o.Cizici, c.Iz, t, &Fark);
        const bool Ayni = o.SonCizen == this && o.SonNesil == c.IzSurum;
        o.SonCizen = this;
        o.SonNesil = c.IzSurum;
        if (!Degisti && Ayni && Fark == 0)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
        for (; Resim; Resim = Resim->next) {
            if (Resim->w <= 0 || Resim->h <= 0)
                continue;
            const uint32_t Renk = Resim->color;
            const uint32_t Opak = 255 - (Renk & 0xFF);
            const uint32_t R = Renk >> 24, G = (Renk >> 16) & 0xFF, B = (Renk >> 8) & 0xFF;
            const int x0 = std::max(Resim->dst_x, 0), y0 = std::max(Resim->dst_y, 0);
            const int x1 = std::min(Resim->dst_x + Resim->w, AW);
            const int y1 = std::min(Resim->dst_y + Resim->h, AH);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* m = Resim->bitmap + std::ptrdiff_t(y - Resim->dst_y) * Resim->stride;
                uint8_t* d = Hedef + std::ptrdiff_t(y) * Adim;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t k = m[x - Resim->dst_x] * Opak / 255;
                    if (k == 0)
                        continue;
                    uint8_t* p = d + 4 * x;
                    const uint32_t Ters = 255 - k;
                    p[0] = static_cast<uint8_t>(B * k / 255 + p[0] * Ters / 255);
                    p[1] = static_cast<uint8_t>(G * k / 255 + p[1] * Ters / 255);
                    p[2] = static_cast<uint8_t>(R * k / 255 + p[2] * Ters / 255);
                    p[3] = static_cast<uint8_t>(k + p[3] * Ters / 255);
                }
            }
            KutuBirlestir(Yeni, x0, y0, x1, y1);
        }
    } else if (!Metin) {
        const uint64_t Sira = GosterilenSira;
        if (!Degisti && Sira == c.SonResim)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
        c.SonResim = Sira;
        if (Gosterilen) {
            // The canvas the pieces are placed on: the decoder's, else the picture's.
            int Tw = Gosterilen->TuvalW > 0 ? Gosterilen->TuvalW : c.VideoW;
            int Th = Gosterilen->TuvalH > 0 ? Gosterilen->TuvalH : c.VideoH;
            for (const TResimParcasi& p : Gosterilen->Parcalar) {
                Tw = std::max(Tw, p.X + p.W);
                Th = std::max(Th, p.Y + p.H);
            }
            for (const TResimParcasi& p : Gosterilen->Parcalar) {
                const int x0 = int(int64_t(p.X) * AW / Tw), y0 = int(int64_t(p.Y) * AH / Th);
                const int x1 = std::min(AW, int(int64_t(p.X + p.W) * AW / Tw));
                const int y1 = std::min(AH, int(int64_t(p.Y + p.H) * AH / Th));
                const int w = x1 - x0, h = y1 - y0;
                if (w <= 0 || h <= 0)
                    continue;
                std::vector<uint8_t> Olcekli(std::size_t(w) * std::size_t(h) * 4);
                c.Olcek =
                    sws_getCachedContext(c.Olcek, p.W, p.H, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_BGRA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!c.Olcek)
                    continue;
                const uint8_t* Kaynak[4] = {p.Bgra.data(), nullptr, nullptr, nullptr};
                const int KaynakAdim[4] = {p.W * 4, 0, 0, 0};
                uint8_t* Hedef2[4] = {Olcekli.data(), nullptr, nullptr, nullptr};
                const int HedefAdim[4] = {w * 4, 0, 0, 0};
                sws_scale(c.Olcek, Kaynak, KaynakAdim, 0, p.H, Hedef2, HedefAdim);
                for (int y = 0; y < h; ++y) {
                    const uint8_t* s = Olcekli.data() + std::size_t(y) * std::size_t(w) * 4;
                    uint8_t* d = Hedef + std::ptrdiff_t(y0 + y) * Adim + std::ptrdiff_t(x0) * 4;
                    for (int x = 0; x < w; ++x) {
                        const uint32_t Ters = 255u - s[4 * x + 3];
                        for (int k = 0; k < 4; ++k)
                            d[4 * x + k] =
                                static_cast<uint8_t>(s[4 * x + k] + d[4 * x + k] * Ters / 255);
                    }
                }
                KutuBirlestir(Yeni, x0, y0, x1, y1);
            }
        }
    } else {
        // A text track libass could not take: empty.
        if (!Degisti && c.TuvalKutu[2] == 0)
            return;
        KutuTemizle(Hedef, Adim, c.TuvalKutu);
    }
    std::copy(std::begin(Yeni), std::end(Yeni), c.TuvalKutu);
    ++c.TuvalSurum;
    std::lock_guard Tut(c.CizKilit);
    if (c.SonucW != AW || c.SonucH != AH) {
        c.Sonuc = c.Tuval;
        c.SonucW = AW;
        c.SonucH = AH;
    } else {
        KutuTemizle(c.Sonuc.data(), Adim, c.SonucKutu);
        KutuKopyala(c.Tuval.data(), Adim, c.Sonuc.data(), Adim, c.TuvalKutu);
    }
    std::copy(std::begin(c.TuvalKutu), std::end(c.TuvalKutu), c.SonucKutu);
    c.SonucSurum = c.TuvalSurum;
}

int TAltyazilar::Ciz(int64_t AMs, int AW, int AH, uint8_t* AHedef, int AAdim, int32_t* ADegisti,
                     int32_t* AKirli, int ASureMs)
{
    TIc& c = *FIc;
    std::unique_lock Tut(c.CizKilit);
    if (c.CiziciDur)
        return -1;
    if (!c.Cizici.joinable()) {
        try {
            c.Cizici = std::thread([this] { CiziciCalis(); });
        } catch (...) {
            return -1;
        }
    }
    const bool Bos = !c.Calisiyor && c.BitenSira == c.IstekSira;
    c.IstekMs = AMs - FGecikme;
    c.IstekW = AW;
    c.IstekH = AH;
    const uint64_t Benim = ++c.IstekSira;
    c.CizUyan.notify_all();
    if (ASureMs < 0)
        c.CizBitti.wait(Tut, [&] { return c.BitenSira >= Benim || c.CiziciDur; });
    else if (Bos && ASureMs > 0)
        c.CizBitti.wait_for(Tut, std::chrono::milliseconds(ASureMs),
                            [&] { return c.BitenSira >= Benim || c.CiziciDur; });
    bool Degisti = false;
    if (AHedef != c.SonHedef || AW != c.SonW || AH != c.SonH || AAdim != c.SonAdim) {
        // Another overlay: all of it is ours to clear.
        for (int y = 0; y < AH; ++y)
            std::memset(AHedef + std::ptrdiff_t(y) * AAdim, 0, std::size_t(AW) * 4);
        c.SonHedef = AHedef;
        c.SonW = AW;
        c.SonH = AH;
        c.SonAdim = AAdim;
        std::fill(std::begin(c.Kutu), std::end(c.Kutu), 0);
        c.KopyaSurum = 0;
        Degisti = true;
    }
    if (c.SonucW == AW && c.SonucH == AH && c.SonucSurum != c.KopyaSurum) {
        KutuTemizle(AHedef, AAdim, c.Kutu);
        KutuKopyala(c.Sonuc.data(), AW * 4, AHedef, AAdim, c.SonucKutu);
        std::copy(std::begin(c.SonucKutu), std::end(c.SonucKutu), c.Kutu);
        c.KopyaSurum = c.SonucSurum;
        Degisti = true;
    }
    *ADegisti = Degisti ? 1 : 0;
    std::copy(std::begin(c.Kutu), std::end(c.Kutu), AKirli);
    return (c.Kutu[2] > 0 ? 1 : 0) | (c.BitenSira < Benim ? 2 : 0);
}
