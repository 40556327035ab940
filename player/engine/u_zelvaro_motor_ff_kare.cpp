// The video frames of the FFmpeg engine: the size asked of the decoder library, the re-size
// and hand-off steps of the decode thread, and drawing.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ASay / APayda rounded to the nearest integer, halves to the even neighbour; both positive.
std::int64_t YuvarlaCift(std::int64_t ASay, std::int64_t APayda)
{
    const std::int64_t bolum = ASay / APayda;
    const std::int64_t kalan2 = (ASay % APayda) * 2;
    if (kalan2 > APayda || (kalan2 == APayda && (bolum & 1) != 0))
        return bolum + 1;
    return bolum;
}

} // namespace

TKareBoyutu UygunKareBoyutu(std::int32_t AKaynakW, std::int32_t AKaynakH, std::int32_t AAlanW,
                            std::int32_t AAlanH)
{
    if (AKaynakW <= 0 || AKaynakH <= 0 || AAlanW <= 0 || AAlanH <= 0)
        return {};
    // w / (W / H) and h × (W / H) in exact integer arithmetic.
    std::int64_t w = AAlanW;
    std::int64_t h = YuvarlaCift(w * AKaynakH, AKaynakW);
    if (h > AAlanH) {
        h = AAlanH;
        w = YuvarlaCift(h * AKaynakW, AKaynakH);
    }
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(w, 16, INT32_MAX)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(h, 16, INT32_MAX))};
}

namespace {

// The device pixels per logical pixel of the widget the pictures are drawn on.
qreal PikselOrani(const QWidget* APencere)
{
    const qreal oran = APencere != nullptr ? APencere->devicePixelRatioF() : 1.0;
    return oran > 0 ? oran : 1.0;
}

std::int32_t Cihaza(std::int32_t AMantiksal, qreal AOran)
{
    return static_cast<std::int32_t>(std::lround(AMantiksal * AOran));
}

// The device size a picture of AKaynakW x AKaynakH is drawn at in an area of AAlanW x AAlanH
// device pixels: the largest of its shape that fits, never above its own size unless ABuyut.
TKareBoyutu CizimBoyutu(std::int32_t AKaynakW, std::int32_t AKaynakH, std::int32_t AAlanW,
                        std::int32_t AAlanH, bool ABuyut)
{
    TKareBoyutu olcu = UygunKareBoyutu(AKaynakW, AKaynakH, AAlanW, AAlanH);
    if (!ABuyut && (olcu.W > AKaynakW || olcu.H > AKaynakH))
        olcu = {AKaynakW, AKaynakH};
    return {std::min(AAlanW, olcu.W), std::min(AAlanH, olcu.H)};
}

} // namespace

// The rectangle is in the widget's logical pixels; pictures are asked for in its device
// pixels, so a high-density screen gets them converted at its own resolution.
void TFFMotor::VideoYerlestir(const TRect& ARect)
{
    FVideoRect = ARect;
    FPikselOrani = PikselOrani(FPencere);
    BoyutIste();
    if (FPencere != nullptr)
        FPencere->update();
}

// Asks the decode thread for pictures of the size that fits FVideoRect at the pixel ratio
// last read from the widget. Touches no widget, so Ac may call it off the window thread.
void TFFMotor::BoyutIste()
{
    const TRect ARect = FVideoRect;
    if (FVideoVar && FW > 0 && FH > 0) {
        const qreal oran = FPikselOrani;
        const std::int32_t cihazW = Cihaza(ARect.Right - ARect.Left, oran);
        const std::int32_t cihazH = Cihaza(ARect.Bottom - ARect.Top, oran);
        const TKareBoyutu boyut = UygunKareBoyutu(FW, FH, cihazW, cihazH);
        const TKareBoyutu yazi = CizimBoyutu(GorunenW(), FH, cihazW, cihazH, FBuyut);
        if (boyut.W > 0)
            KomutVer(FKomutKilit, FUyanma, [&] {
                FKomut.BoyutDegisti |= FKomut.IstenenW != boyut.W || FKomut.IstenenH != boyut.H;
                FKomut.IstenenW = boyut.W;
                FKomut.IstenenH = boyut.H;
                FKomut.YaziW = yazi.W;
                FKomut.YaziH = yazi.H;
            });
    }
}

// Decode thread, between two zlv_oku calls, so no picture is being written meanwhile. Only
// the work frame changes size: the picture shown stays until the next hand-off.
void TFFMotor::KareleriBoyutlandir(const TKomutlar& AKomut)
{
    if (AKomut.BoyutDegisti) {
        std::lock_guard kilit(FKomutKilit);
        FKomut.BoyutDegisti = false;
    }
    const std::int32_t istenenW = AKomut.IstenenW;
    const std::int32_t istenenH = AKomut.IstenenH;
    if (istenenW <= 0 || istenenH <= 0 || FF.HedefBoyut == nullptr || FKareCalis.empty())
        return;
    const std::int32_t w = std::min(istenenW, FW);
    const std::int32_t h = std::min(istenenH, FH);
    if (w == FCalisW && h == FCalisH)
        return;
    // The library clamps the same pair to the source, so its pictures are w × h from now on.
    if (FF.HedefBoyut(FCtx, istenenW, istenenH) < 0)
        return;
    FCalisW = w;
    FCalisH = h;
    FKareCalis.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
}

// Decode thread, once the picture's time has come: the work frame and the shown one are
// exchanged with their sizes under the lock; the window draws the new picture, and the
// library writes the next one over the old.
void TFFMotor::KareyiTeslimEt(std::int64_t AMs)
{
    if (FGozlemci)
        FGozlemci->KareVerildi(AMs);
    KareAraligiOlc(AMs);
    AltyaziHazirla(AMs);
    {
        std::lock_guard kilit(FKilit);
        FKare.swap(FKareCalis);
        std::swap(FKareW, FCalisW);
        std::swap(FKareH, FCalisH);
        FKareMs = AMs;
        FKareHazir = true;
    }
    // The work frame now has the old picture's size, which may be outdated.
    const std::int32_t w = FCalisW;
    const std::int32_t h = FCalisH;
    TKomutlar komut = Komutlar();
    komut.BoyutDegisti = false;
    if (w != FKareW || h != FKareH) {
        FCalisW = FKareW;
        FCalisH = FKareH;
        FKareCalis.resize(static_cast<size_t>(FCalisW) * static_cast<size_t>(FCalisH) * 4);
        KareleriBoyutlandir(komut);
    }
    ++FCoz.KareSayaci;
    Bildir();
}

// Draws the picture shown, centred in the video rectangle at the largest size of the source's
// shape that fits: one device pixel per picture pixel when it was converted for this area,
// scaled (same shape) when the area changed since, as while paused.
QRect TFFMotor::KareCiz(QPainter& APainter)
{
    const std::int32_t alanW = FVideoRect.Right - FVideoRect.Left;
    const std::int32_t alanH = FVideoRect.Bottom - FVideoRect.Top;
    if (!FVideoVar || alanW <= 0 || alanH <= 0)
        return {};
    std::lock_guard kilit(FKilit);
    const std::int32_t w = FKareW;
    const std::int32_t h = FKareH;
    if (!FKareHazir || w <= 0 || h <= 0 ||
        FKare.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return {};
    const qreal oran = APainter.device() != nullptr ? APainter.device()->devicePixelRatioF() : 1.0;
    // Wraps the shared frame without a copy; drawn before the lock is released.
    QImage resim(FKare.data(), w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
    const QRectF alan(FVideoRect.Left, FVideoRect.Top, alanW, alanH);
    // The size a picture converted for this area has (never above the source's); a picture
    // of another size (converted for an earlier area) is scaled to it.
    // Enlarged to the area (when asked to) from the picture of the source's size.
    // Placed on whole device pixels.
    const std::int32_t cihazW = Cihaza(alanW, oran);
    const std::int32_t cihazH = Cihaza(alanH, oran);
    const TKareBoyutu olcu = CizimBoyutu(GorunenW(), FH, cihazW, cihazH, FBuyut);
    const std::int32_t hw = olcu.W;
    const std::int32_t hh = olcu.H;
    const QRectF hedef(alan.left() + ((cihazW - hw) / 2) / oran,
                       alan.top() + ((cihazH - hh) / 2) / oran, hw / oran, hh / oran);
    const QRect tam = hedef.toAlignedRect() & alan.toAlignedRect();
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, hw != w || hh != h);
    APainter.drawImage(hedef, resim);
    // The subtitles, drawn by the decode thread at this size in device pixels: one to one
    // (scaled only until the overlay follows a new size).
    if (FYaziVar && FYaziW > 0 && FYaziH > 0 &&
        FYazi.size() >= static_cast<size_t>(FYaziW) * static_cast<size_t>(FYaziH) * 4) {
        const QImage yazi(FYazi.data(), FYaziW, FYaziH, static_cast<qsizetype>(FYaziW) * 4,
                          QImage::Format_ARGB32_Premultiplied);
        APainter.setRenderHint(QPainter::SmoothPixmapTransform, FYaziW != hw || FYaziH != hh);
        APainter.drawImage(hedef, yazi);
    }
    APainter.restore();
    return tam;
}
