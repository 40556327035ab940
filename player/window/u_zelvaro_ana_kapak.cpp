/*
 * Draws a cover picture over the information label by catching the label's paint events. For each
 * paint, eventFilter asks KapakYolu whether the open item calls for a cover, loads the picture
 * through KapakBul if that path is not the cached one, and draws a scaled copy where
 * SigdirilmisAlan puts it. If there is no cover to draw, the event goes on to the label, which
 * paints its text. The path is remembered even when no picture was found, so a failed search is
 * not repeated on every paint.
 */
#include "u_zelvaro_ana_kapak.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_etiket.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <array>

namespace {

constexpr std::array<QLatin1StringView, 3> KKapakDosyalari = {QLatin1StringView("cover.jpg"),
                                                              QLatin1StringView("folder.jpg"),
                                                              QLatin1StringView("front.png")};

QImage KlasorKapagi(const QString& AYol)
{
    const QFileInfo Dosya(AYol);
    const QDir Klasor = Dosya.absoluteDir();
    for (const QLatin1StringView Ad : KKapakDosyalari) {
        const QString Aday = Klasor.filePath(Ad);
        if (QFileInfo(Aday).isFile()) {
            QImage Resim(Aday);
            if (!Resim.isNull())
                return Resim;
        }
    }
    // The same names in another case ("Folder.jpg", "COVER.JPG").
    const QStringList Adlar = Klasor.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // The names stay in the outer loop so that their order of preference wins over the directory's
    // order.
    for (const QLatin1StringView Ad : KKapakDosyalari) {
        for (const QString& Var : Adlar) {
            // An exact match was already tried in the first pass, so it is not decoded again.
            if (Var.compare(Ad, Qt::CaseInsensitive) != 0 || Var == Ad)
                continue;
            QImage Resim(Klasor.filePath(Var));
            if (!Resim.isNull())
                return Resim;
        }
    }
    return {};
}

} // namespace

TKapakCizici::TKapakCizici(TAnaForm& AForm, QLabel* ABilgi)
    : QObject(ABilgi), FForm(AForm), FBilgi(ABilgi)
{
    ABilgi->installEventFilter(this);
}

QImage TKapakCizici::KapakBul(const QString& AYol)
{
    const QByteArray Gomulu = GomuluKapakOku(AYol);
    if (!Gomulu.isEmpty()) {
        // Embedded data that does not decode falls through to the files in the folder.
        QImage Resim = QImage::fromData(Gomulu);
        if (!Resim.isNull())
            return Resim;
    }
    return KlasorKapagi(AYol);
}

QRect TKapakCizici::SigdirilmisAlan(const QSize& ABoyut, const QRect& AAlan)
{
    if (ABoyut.isEmpty() || AAlan.isEmpty())
        return {};
    // A 1000x500 picture in a 400x400 area becomes 400x200, and centring puts its top at 100.
    const QSize Boyut = ABoyut.scaled(AAlan.size(), Qt::KeepAspectRatio);
    QRect Sonuc(QPoint(0, 0), Boyut);
    Sonuc.moveCenter(AAlan.center());
    return Sonuc;
}

QString TKapakCizici::KapakYolu() const
{
    IZelvaroMotor* const Motor = FForm.Motor();
    if (!Motor)
        return {};
    const TOynatmaDurumu Durum = Motor->Durum();
    if (Durum == odKapali || Durum == odHata || Motor->VideoVar())
        return {};
    const std::int32_t I = FForm.AcikIndeks();
    const TCalmaListesi& Liste = FForm.Liste();
    if (I < 0 || I >= Liste.Sayi())
        return {};
    const QString Yol = Liste.GetOge(I).Yol;
    // A path without a leading slash gets no cover search.
    return Yol.startsWith(u'/') ? Yol : QString();
}

QString TKapakCizici::GosterilenYol() const
{
    const QString Yol = KapakYolu();
    // FYol is set during painting, so this stays empty until the item's first paint has loaded a
    // picture.
    return !Yol.isEmpty() && Yol == FYol && !FResim.isNull() ? Yol : QString();
}

bool TKapakCizici::eventFilter(QObject* ANesne, QEvent* AOlay)
{
    if (ANesne != FBilgi || AOlay->type() != QEvent::Paint)
        return false;
    const QString Yol = KapakYolu();
    if (Yol.isEmpty())
        return false;
    if (Yol != FYol) {
        FYol = Yol;
        FResim = KapakBul(Yol);
        // The scaled copy is checked by size alone, so one from the previous picture must be
        // dropped here.
        FOlcekli = QImage();
    }
    if (FResim.isNull())
        return false;
    const QRect Alan = SigdirilmisAlan(FResim.size(), FBilgi->rect());
    if (Alan.isEmpty())
        return true;
    // Alan already has the right aspect. Keeping the aspect again could round to another size, and
    // the comparison would then fail on every paint.
    if (FOlcekli.size() != Alan.size())
        FOlcekli = FResim.scaled(Alan.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter Boya(FBilgi);
    Boya.drawImage(Alan.topLeft(), FOlcekli);
    return true;
}
