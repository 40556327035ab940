// TAnaForm: the film tools' commands — the sound delay, the frame steps, the screenshot, the
// A-B loop and its marks on the seek bar, the shape of the pictures, interlaced pictures.
#include "u_zelvaro_ana.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

void TAnaForm::SesOnceKomutu()
{
    SesGecikmesiDegistir(-50);
}

void TAnaForm::SesSonraKomutu()
{
    SesGecikmesiDegistir(+50);
}

void TAnaForm::KareIleriKomutu()
{
    KareAdimi(+1);
}

void TAnaForm::KareGeriKomutu()
{
    KareAdimi(-1);
}

void TAnaForm::EkranGoruntusuKomutu()
{
    EkranGoruntusuAl();
}

void TAnaForm::AbDongusuKomutu()
{
    AbDongusu();
}

void TAnaForm::AbIsaretleriniKur()
{
    const std::int64_t sure = SureMs();
    const auto binde = [&](std::int64_t AMs) {
        return AMs < 0 || sure <= 0 ? -1 : static_cast<int>(std::min(AMs, sure) * 1000 / sure);
    };
    FKonum->AbAyarla(binde(AbA()), binde(AbB()));
}

void TSurukTrackBar::AbAyarla(int AA, int AB)
{
    if (AA == FAbA && AB == FAbB)
        return;
    FAbA = AA;
    FAbB = AB;
    update();
}

// A and B: taller marks than the chapters', joined over the groove once both are set.
void TSurukTrackBar::AbCiz()
{
    if (FAbA < 0)
        return;
    const TOluk oluk = Oluk();
    const auto x = [&](int ABinde) { return OlukX(oluk, ABinde); };
    QPainter p(this);
    const QColor renk(0xF0, 0xB4, 0x00);
    const int y = oluk.Alan.center().y();
    if (FAbB >= 0)
        p.fillRect(QRect(QPoint(x(FAbA), y - 2), QPoint(x(FAbB), y + 2)), renk);
    p.setPen(QPen(renk, 2));
    for (const int binde : {FAbA, FAbB})
        if (binde >= 0)
            p.drawLine(x(binde), y - 8, x(binde), y + 8);
}

void TAnaForm::EnBoyOraniKomutu()
{
    EnBoyOraniDegistir();
}

void TAnaForm::GecmeliKomutu()
{
    GecmeliDegistir();
}
