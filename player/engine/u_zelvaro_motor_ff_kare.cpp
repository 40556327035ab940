// The video frames of the FFmpeg engine: the size asked of the decoder library, the re-size
// and hand-off steps of the decode thread, and drawing.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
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

}  // namespace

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

void TFFMotor::VideoYerlestir(const TRect& ARect)
{
    FVideoRect = ARect;
    if (FVideoVar && FW > 0 && FH > 0) {
        const TKareBoyutu boyut =
            UygunKareBoyutu(FW, FH, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top);
        if (boyut.W > 0) {
            FIstenenW = boyut.W;
            FIstenenH = boyut.H;
        }
    }
    if (FPencere != nullptr)
        FPencere->update();
}

// Decode thread, between two zlv_oku calls, so no picture is being written meanwhile.
void TFFMotor::KareleriBoyutlandir()
{
    const std::int32_t istenenW = FIstenenW;
    const std::int32_t istenenH = FIstenenH;
    if (istenenW <= 0 || istenenH <= 0 || FF.HedefBoyut == nullptr || FKareCalis.empty())
        return;
    const std::int32_t w = std::min(istenenW, FW);
    const std::int32_t h = std::min(istenenH, FH);
    if (w == FKareW && h == FKareH)
        return;
    // The library clamps the same pair to the source, so its pictures are w × h from now on.
    if (FF.HedefBoyut(FCtx, istenenW, istenenH) < 0)
        return;
    const size_t bayt = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    std::lock_guard kilit(FKilit);
    FKareW = w;
    FKareH = h;
    FKare.resize(bayt);
    FKareCalis.resize(bayt);
    FKareHazir = false;
}

// Decode thread, once the picture's time has come. The two frames always have the same
// size, so handing over is an exchange of buffers under the lock: the window draws the new
// picture, and the library writes the next one over the old.
void TFFMotor::KareyiTeslimEt(std::int64_t AMs)
{
    if (FGozlemci)
        FGozlemci->KareVerildi(AMs);
    {
        std::lock_guard kilit(FKilit);
        FKare.swap(FKareCalis);
        FKareHazir = true;
    }
    ++FKareSayaci;
    Bildir();
}

QRect TFFMotor::KareCiz(QPainter& APainter)
{
    const std::int32_t alanW = FVideoRect.Right - FVideoRect.Left;
    const std::int32_t alanH = FVideoRect.Bottom - FVideoRect.Top;
    if (!FVideoVar || !FKareHazir || alanW <= 0 || alanH <= 0)
        return {};
    std::lock_guard kilit(FKilit);
    const std::int32_t w = FKareW;
    const std::int32_t h = FKareH;
    if (w <= 0 || h <= 0 || FKare.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return {};
    // Wraps the shared frame without a copy; drawn before the lock is released.
    const QImage resim(FKare.data(), w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32);
    const QRect hedef =
        w > alanW || h > alanH
            ? QRect(FVideoRect.Left, FVideoRect.Top, alanW, alanH)
            : QRect(FVideoRect.Left + (alanW - w) / 2, FVideoRect.Top + (alanH - h) / 2, w, h);
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (hedef.size() == resim.size())
        APainter.drawImage(hedef.topLeft(), resim);
    else
        APainter.drawImage(hedef, resim);
    APainter.restore();
    return hedef;
}
