// The film tools of the FFmpeg engine: the sound delay, the frame steps, the screenshot and
// the shape the pictures are drawn at.
//
// The sound delay moves the stamps of the sound on the clock: a chunk stamped t is heard when
// the clock (and so the pictures) stands at t + delay. With a positive delay the sound after a
// reset (an open, a seek) starts that much later: the gap up to it is filled with silence, so
// the clock runs from the reset on. With a negative delay the sound heard with a picture lies
// later in the file: the library holds pictures back until it has handed that sound out.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

void TFFMotor::SesGecikmesiAyarla(std::int64_t AMs)
{
    AMs = std::clamp(AMs, -SesGecikmesiSiniriMs, SesGecikmesiSiniriMs);
    if (FSesGecikmesiMs.exchange(AMs) == AMs || FCtx == nullptr || !FThread)
        return;
    TFilmIstegi istek;
    istek.Tur = ikSesGecikmesi;
    istek.Ms = AMs;
    FilmIstegiVer(std::move(istek));
    // The sound queued was stamped with the old delay: it is dropped and decoding goes on
    // from the position shown, with the new one.
    if (FVideoVar && FSesVar && Durum() != odDurdu)
        KonumaGit(KonumMs());
}

// Decode thread (or Ac before it starts).
void TFFMotor::SesGecikmesiVer(std::int64_t AMs)
{
    // Sound without pictures has nothing to be in step with.
    const std::int64_t ms = FVideoVar && FSesVar ? AMs : 0;
    FCoz.SesGecikmesiMs = ms;
    if (FFFilm.SesGecikmesi)
        FFFilm.SesGecikmesi(FCtx, ms);
}

std::int64_t TFFMotor::GecikmeliSesMs(std::int64_t AMs, bool ASesli)
{
    const std::int64_t dolgu = std::exchange(FCoz.DolguMs, -1);
    const std::int64_t gecikme = FCoz.SesGecikmesiMs;
    if (gecikme == 0 || AMs < 0 || !ASesli)
        return AMs;
    const std::int64_t ms = AMs + gecikme;
    if (gecikme > 0 && dolgu >= 0 && ms > dolgu + TFFSaat::KaymaToleransiMs && FSaniyeBayt > 0) {
        // The silence from the reset up to the first sound (at most the delay itself: sound
        // that starts later than that on its own, starts later).
        const std::int64_t bosluk = std::min(ms - dolgu, gecikme);
        const std::int64_t kareBayt = static_cast<std::int64_t>(FKanal) * 2;
        const auto bayt =
            static_cast<std::int64_t>(static_cast<double>(bosluk) *
                                      static_cast<double>(FSaniyeBayt) / 1000.0 / FCoz.Hiz) /
            kareBayt * kareBayt;
        if (bayt > 0) {
            const std::vector<std::uint8_t> sessiz(static_cast<size_t>(bayt), 0);
            SesYaz(sessiz.data(), static_cast<std::int32_t>(bayt), ms - bosluk);
        }
    }
    return ms;
}

bool TFFMotor::KareAdimi(std::int32_t AYon)
{
    if (FCtx == nullptr || !FThread || !FVideoVar || AYon == 0)
        return false;
    std::int64_t simdi = -1;
    {
        std::lock_guard kilit(FKilit);
        if (FKareHazir)
            simdi = FKareMs;
    }
    if (simdi < 0)
        simdi = KonumMs();
    if (AYon < 0 && simdi <= 0)
        return false; // the first picture
    Duraklat();
    // Back: a quarter of the spacing short of the picture before, so that stamps rounded to
    // the millisecond still land on it and not on the one shown.
    const std::int64_t aralik = std::max<std::int64_t>(1, FKareAraligiMs.load());
    KonumaGit(AYon > 0 ? simdi + 1 : std::max<std::int64_t>(0, simdi - aralik - aralik / 4));
    return true;
}

void TFFMotor::KareAraligiOlc(std::int64_t AMs)
{
    const std::int64_t onceki = std::exchange(FCoz.SonTeslimMs, AMs);
    // Pictures half a second apart or more are not neighbours (a jump of the time line).
    if (onceki >= 0 && AMs > onceki && AMs - onceki < 500)
        FKareAraligiMs = AMs - onceki;
}

QImage TFFMotor::EkranGoruntusu()
{
    if (FCtx == nullptr || !FVideoVar || FW <= 0 || FH <= 0)
        return {};
    QImage resim;
    QImage yazi;
    {
        std::lock_guard kilit(FKilit);
        const std::int32_t w = FKareW;
        const std::int32_t h = FKareH;
        if (!FKareHazir || w <= 0 || h <= 0 ||
            FKare.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
            return {};
        resim =
            QImage(FKare.data(), w, h, static_cast<qsizetype>(w) * 4, QImage::Format_RGB32).copy();
        if (FYaziVar && FYaziW > 0 && FYaziH > 0 &&
            FYazi.size() >= static_cast<size_t>(FYaziW) * static_cast<size_t>(FYaziH) * 4)
            yazi = QImage(FYazi.data(), FYaziW, FYaziH, static_cast<qsizetype>(FYaziW) * 4,
                          QImage::Format_ARGB32_Premultiplied)
                       .copy();
    }
    if (resim.width() != FW || resim.height() != FH)
        resim = resim.scaled(FW, FH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!yazi.isNull()) {
        // The overlay covers the picture as drawn: scaled to it.
        QPainter p(&resim);
        p.setRenderHint(QPainter::SmoothPixmapTransform, yazi.size() != resim.size());
        p.drawImage(QRect(0, 0, FW, FH), yazi);
    }
    return resim;
}

void TFFMotor::EnBoyOraniAyarla(double AOran)
{
    FEnBoyOrani = AOran > 0 ? std::clamp(AOran, 0.2, 5.0) : 0.0;
    BoyutIste();
    if (FPencere != nullptr)
        FPencere->update();
}

std::int32_t TFFMotor::GorunenW() const
{
    if (FEnBoyOrani <= 0 || FH <= 0)
        return FW;
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(FH * FEnBoyOrani)));
}

void TFFMotor::GecmeliAyarla(TGecmeliKip AKip)
{
    if (FGecmeli.exchange(AKip) == AKip || FCtx == nullptr || !FThread)
        return;
    TFilmIstegi istek;
    istek.Tur = ikGecmeli;
    istek.Kimlik = AKip;
    FilmIstegiVer(std::move(istek));
    // Paused, the picture shown is made again from its place.
    if (FVideoVar && Durum() == odDuraklatti) {
        std::int64_t ms = -1;
        {
            std::lock_guard kilit(FKilit);
            if (FKareHazir)
                ms = FKareMs;
        }
        if (ms >= 0)
            KonumaGit(ms);
    }
}
