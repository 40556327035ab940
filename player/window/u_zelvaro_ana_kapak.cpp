/*
 * Draws a cover over the information label by filtering its paint events. Each paint asks which
 * path deserves a cover now; a new path starts a search on a single worker thread, which tries the
 * embedded picture and then the files beside the media. The result is posted back to the window
 * thread, where Geldi keeps it only if its path and search number are still current, and asks for
 * a repaint. The image fields, path and counter belong to the window thread, while the static
 * search and decode functions share no state with it.
 */
#include "u_zelvaro_ana_kapak.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_etiket.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

#include <array>
#include <exception>

namespace {

// The order is the order of preference, in both passes of KlasorKapagi.
constexpr std::array<QLatin1StringView, 3> KKapakDosyalari = {QLatin1StringView("cover.jpg"),
                                                              QLatin1StringView("folder.jpg"),
                                                              QLatin1StringView("front.png")};

// A picture file beside the media: read only when it is a regular file within the limit.
QImage DosyaKapagi(const QString& AYol, const QSize& AEnBuyuk)
{
    QFile Dosya(AYol);
    const QFileInfo Bilgi(AYol);
    // The file is opened last, so a pipe or an oversized file is turned away without being opened.
    if (!Bilgi.isFile() || Bilgi.size() > TKapakCizici::KEnBuyukKapakBayt ||
        !Dosya.open(QIODevice::ReadOnly))
        return {};
    // One byte more than the limit is requested: a file that grew after the size check then
    // exceeds it, and KapakCoz refuses it.
    return TKapakCizici::KapakCoz(Dosya.read(TKapakCizici::KEnBuyukKapakBayt + 1), AEnBuyuk);
}

QImage KlasorKapagi(const QString& AYol, const QSize& AEnBuyuk)
{
    const QFileInfo Dosya(AYol);
    const QDir Klasor = Dosya.absoluteDir();
    for (const QLatin1StringView Ad : KKapakDosyalari) {
        const QString Aday = Klasor.filePath(Ad);
        // A picture that cannot be decoded does not end the search; the next name is tried.
        if (QFileInfo(Aday).isFile()) {
            QImage Resim = DosyaKapagi(Aday, AEnBuyuk);
            if (!Resim.isNull())
                return Resim;
        }
    }
    // The same names in another case ("Folder.jpg", "COVER.JPG").
    const QStringList Adlar = Klasor.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QLatin1StringView Ad : KKapakDosyalari) {
        for (const QString& Var : Adlar) {
            // The exact spelling was already tried in the first pass.
            if (Var.compare(Ad, Qt::CaseInsensitive) != 0 || Var == Ad)
                continue;
            QImage Resim = DosyaKapagi(Klasor.filePath(Var), AEnBuyuk);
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
    // One thread means searches run one after another, never side by side.
    FIsci.setMaxThreadCount(1);
    ABilgi->installEventFilter(this);
}

TKapakCizici::~TKapakCizici()
{
    // Searches still queued are dropped and the running one is awaited, since its task uses this
    // object.
    FIsci.clear();
    FIsci.waitForDone();
}

QImage TKapakCizici::KapakCoz(const QByteArray& AVeri, const QSize& AEnBuyuk)
{
    if (AVeri.isEmpty() || AVeri.size() > KEnBuyukKapakBayt)
        return {};
    QBuffer Tampon;
    Tampon.setData(AVeri);
    Tampon.open(QIODevice::ReadOnly);
    QImageReader Okuyucu(&Tampon);
    Okuyucu.setAutoTransform(true);
    // The size is asked for before decoding, so an oversized picture is refused without holding
    // its pixels. The product is taken in 64 bits: 8192 x 8192 is exactly the limit and passes. A
    // format that reports no size is refused.
    const QSize Boyut = Okuyucu.size();
    if (!Boyut.isValid() || Boyut.isEmpty() ||
        static_cast<qint64>(Boyut.width()) * Boyut.height() > KEnCokPiksel)
        return {};
    // Decoded at the size it is shown at most (JPEG decodes straight to it).
    if (Boyut.width() > AEnBuyuk.width() || Boyut.height() > AEnBuyuk.height())
        Okuyucu.setScaledSize(Boyut.scaled(AEnBuyuk, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    // With a limit of 1024 x 1024, a picture of 4000 x 1000 is read as 1024 x 256. One of 5000 x 2
    // would shrink to height 0, so each side is kept at 1 or more.
    QImage Resim = Okuyucu.read();
    return Resim;
}

QImage TKapakCizici::KapakBul(const QString& AYol, const QSize& AEnBuyuk)
{
    const QByteArray Gomulu = GomuluKapakOku(AYol);
    if (!Gomulu.isEmpty()) {
        QImage Resim = KapakCoz(Gomulu, AEnBuyuk);
        if (!Resim.isNull())
            return Resim;
    }
    return KlasorKapagi(AYol, AEnBuyuk);
}

QRect TKapakCizici::SigdirilmisAlan(const QSize& ABoyut, const QRect& AAlan)
{
    if (ABoyut.isEmpty() || AAlan.isEmpty())
        return {};
    // Small pictures are enlarged too: 100 x 100 in an area of 400 x 300 becomes 300 x 300.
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
    return Yol.startsWith(u'/') ? Yol : QString();
}

void TKapakCizici::Geldi(const QString& AYol, std::uint64_t ANesil, const QImage& AResim)
{
    // The path alone is not enough: after A, B and A again, the first answer for A has the right
    // path but an old number.
    if (ANesil != FNesil || AYol != FYol)
        return;
    FAriyor = false;
    FResim = AResim;
    FOlcekli = QImage();
    if (!FResim.isNull())
        FBilgi->update();
}

QString TKapakCizici::GosterilenYol() const
{
    const QString Yol = KapakYolu();
    return !Yol.isEmpty() && Yol == FYol && !FResim.isNull() ? Yol : QString();
}

bool TKapakCizici::eventFilter(QObject* ANesne, QEvent* AOlay)
{
    if (ANesne != FBilgi || AOlay->type() != QEvent::Paint)
        return false;
    const QString Yol = KapakYolu();
    // FYol and FResim are kept here, so returning to the same file shows its cover without a new
    // search.
    if (Yol.isEmpty())
        return false;
    if (Yol != FYol) {
        // Looked for off this thread; the text stays until the answer is here.
        FYol = Yol;
        FResim = QImage();
        FOlcekli = QImage();
        FAriyor = true;
        const std::uint64_t Nesil = ++FNesil;
        // Removes searches that have not started; one already running finishes, and its answer is
        // dropped by its number.
        FIsci.clear();
        FIsci.start([this, Yol, Nesil] {
            QImage Resim;
            try {
                Resim = KapakBul(Yol);
            } catch (const std::exception&) {
                // Out of memory in the tag library or the decoder: no cover.
            }
            QMetaObject::invokeMethod(
                this, [this, Yol, Nesil, Resim] { Geldi(Yol, Nesil, Resim); },
                Qt::QueuedConnection);
        });
    }
    // Null both while searching and when nothing was found. FYol is already set, so later paints
    // do not search again.
    if (FResim.isNull())
        return false;
    const QRect Alan = SigdirilmisAlan(FResim.size(), FBilgi->rect());
    if (Alan.isEmpty())
        return true;
    // The scaled copy is reused until the target size changes. Alan already has the picture's
    // aspect, so the ratio can be ignored here.
    if (FOlcekli.size() != Alan.size())
        FOlcekli = FResim.scaled(Alan.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter Boya(FBilgi);
    Boya.drawImage(Alan.topLeft(), FOlcekli);
    return true;
}
