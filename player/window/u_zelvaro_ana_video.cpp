// TAnaForm: video area, full screen, seek bar, keys and drops.
#include "u_zelvaro_ana.h"

#include "u_zelvaro_liste_suzgec.h"
#include "u_zelvaro_motor_ff.h"

#include <QBoxLayout>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QRegion>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

void TAnaForm::VideoBoyutDegisti()
{
    VideoYerlestir();
    if (FCubukGorunur)
        CubuguYerlestir();
}

void TAnaForm::TuvalBoya(QPainter& APainter, const QRect& AAlan)
{
    // The surface covers the video area, which leaves the painting to it while it is shown:
    // the frame, and black for what the frame leaves free. Each pixel is written once.
    QRect resim;
    if (TFFMotor* cizici = Cizici(); cizici && VideoVar())
        resim = cizici->KareCiz(APainter);
    for (const QRect& bos : QRegion(AAlan).subtracted(QRegion(resim)))
        APainter.fillRect(bos, Qt::black);
}

void TAnaForm::TamEkranAyarla(bool ATamEkran)
{
    if (ATamEkran == FTamEkran)
        return;
    FTamEkran = ATamEkran;
    if (ATamEkran) {
        FEskiSinir = geometry();
        FEskiDurum = windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
        // The hidden list must not keep the keys of the whole screen.
        OdagiListedenAl();
        FListe->hide();
        FAlt->hide();
        FDurum->hide();
        // A hidden menu bar also disables its shortcuts; the native windows stay as they are.
        FAnaMenu->hide();
        // The pointer follows the window's cursor from here on (hidden with the bar).
        FVideo->unsetCursor();
        showFullScreen();
        FImlecSayaci->start();
    } else {
        FImlecSayaci->stop();
        unsetCursor();
        // The control panel goes back below the status line.
        CubuguGizle();
        if (FAlt->parentWidget() != centralWidget()) {
            FAlt->setParent(centralWidget());
            if (auto* dikey = qobject_cast<QBoxLayout*>(centralWidget()->layout()))
                dikey->addWidget(FAlt);
        }
        FAnaMenu->show();
        if (FEskiDurum & Qt::WindowMaximized) {
            showMaximized();
        } else if (FEskiDurum & Qt::WindowMinimized) {
            showMinimized();
        } else {
            showNormal();
            setGeometry(FEskiSinir);
        }
        FListe->show();
        FAlt->show();
        FDurum->show();
    }
    KomutlariGuncelle();
    VideoYerlestir();
    emit TamEkranDegisti(FTamEkran);
}

void TAnaForm::CubuguGoster()
{
    if (!FTamEkran)
        return;
    if (FAlt->parentWidget() != FCubuk) {
        // Out of the window's layout into the bar's own native window over the picture.
        FAlt->setParent(FCubuk);
        FAlt->move(0, 0);
        FAlt->show();
    }
    FCubukGorunur = true;
    CubuguYerlestir();
    FCubuk->show();
    // Above a picture window the system engine made after this one.
    FCubuk->raise();
}

void TAnaForm::CubuguGizle()
{
    FCubukGorunur = false;
    FCubuk->hide();
}

void TAnaForm::CubuguYerlestir()
{
    if (FAlt->parentWidget() != FCubuk)
        return;
    // The panel's height follows its width (AltPaneliYerlestir): width first.
    FAlt->setGeometry(0, 0, FVideo->width(), FAlt->height());
    FCubuk->setGeometry(0, FVideo->height() - FAlt->height(), FVideo->width(), FAlt->height());
}

void TAnaForm::FareKipirdadi(QObject* ANesne)
{
    auto* w = qobject_cast<QWidget*>(ANesne);
    if (!w || w->window() != this)
        return;
    if (FTamEkran) {
        unsetCursor();
        CubuguGoster();
        FImlecSayaci->start();
        return;
    }
    // In the window: over the video area only, and only while an item plays.
    if (w != FVideo && !FVideo->isAncestorOf(w))
        return;
    FVideo->unsetCursor();
    if (MotorDurumu() == odOynuyor)
        FImlecSayaci->start();
}

void TAnaForm::ImlecDinlendi()
{
    if (FTamEkran) {
        // The bar stays while the pointer is over it.
        if (FCubukGorunur && FCubuk->rect().contains(FCubuk->mapFromGlobal(QCursor::pos()))) {
            FImlecSayaci->start();
            return;
        }
        CubuguGizle();
        setCursor(Qt::BlankCursor);
        return;
    }
    if (MotorDurumu() == odOynuyor &&
        FVideo->rect().contains(FVideo->mapFromGlobal(QCursor::pos())))
        FVideo->setCursor(Qt::BlankCursor);
}

void TAnaForm::TamEkranKomutu()
{
    TamEkranAyarla(!FTamEkran);
}

void TAnaForm::TamEkrandanCikKomutu()
{
    TamEkranAyarla(false);
}

void TAnaForm::OdagiListedenAl()
{
    if (FListe->hasFocus() || !focusWidget() || !focusWidget()->isVisible())
        FVideo->setFocus(Qt::OtherFocusReason);
}

void TAnaForm::KonumBasildi()
{
    FKonumSurukleniyor = true;
}

void TAnaForm::KonumBirakildi()
{
    FKonumSurukleniyor = false;
    const std::int64_t d = SureMs();
    if (d >= 1) {
        const std::int64_t carpim = d * FKonum->value();
        KomutCalistir(kmKonumaGit,
                      static_cast<qlonglong>(std::nearbyint(static_cast<double>(carpim) / 1000.0)));
    }
}

void TAnaForm::WMDropFiles(const QMimeData& AVeri)
{
    QStringList yollar;
    for (const QUrl& u : AVeri.urls()) {
        const QString yol = u.toLocalFile();
        if (!yol.isEmpty())
            yollar << yol;
    }
    TCalmaListesi::YollariSirala(yollar);
    YollariEkle(yollar, Bosta());
}

namespace {

bool YerelDosyaVar(const QMimeData* AVeri)
{
    if (!AVeri || !AVeri->hasUrls())
        return false;
    const QList<QUrl> adresler = AVeri->urls();
    return std::any_of(adresler.begin(), adresler.end(),
                       [](const QUrl& u) { return u.isLocalFile(); });
}

} // namespace

void TAnaForm::dragEnterEvent(QDragEnterEvent* AOlay)
{
    if (YerelDosyaVar(AOlay->mimeData()))
        AOlay->acceptProposedAction();
}

void TAnaForm::dragMoveEvent(QDragMoveEvent* AOlay)
{
    if (YerelDosyaVar(AOlay->mimeData()))
        AOlay->acceptProposedAction();
}

void TAnaForm::dropEvent(QDropEvent* AOlay)
{
    if (!YerelDosyaVar(AOlay->mimeData()))
        return;
    AOlay->acceptProposedAction();
    WMDropFiles(*AOlay->mimeData());
}

bool TAnaForm::eventFilter(QObject* ANesne, QEvent* AOlay)
{
    if (AOlay->type() == QEvent::Wheel)
        return TekerlekIsle(ANesne, *static_cast<QWheelEvent*>(AOlay));
    if (ANesne == FAlt && AOlay->type() == QEvent::Resize) {
        AltPaneliYerlestir();
        return false;
    }
    if (ANesne == FListe && AOlay->type() == QEvent::Resize) {
        SuzgecAlaniniYerlestir();
        return false;
    }
    if (AOlay->type() == QEvent::MouseMove) {
        FareKipirdadi(ANesne);
        return false;
    }
    const auto bizim = [this](QObject* AN) {
        auto* w = qobject_cast<QWidget*>(AN);
        return w && w->window() == this ? w : nullptr;
    };
    if (AOlay->type() == QEvent::MouseButtonPress) {
        // A click on the video area or on a control of the panel takes the focus from the list.
        QWidget* w = bizim(ANesne);
        if (w && (w == FVideo || FVideo->isAncestorOf(w) || w == FAlt || FAlt->isAncestorOf(w)))
            OdagiListedenAl();
        return false;
    }
    if (AOlay->type() == QEvent::ShortcutOverride && ANesne == FListe) {
        // The focused list keeps the arrows (without Ctrl) for itself.
        auto* tus = static_cast<QKeyEvent*>(AOlay);
        if (ListeninTusu(tus->key()) && !(tus->modifiers() & Qt::ControlModifier)) {
            tus->accept();
            return true;
        }
        return false;
    }
    // Text typed into the search field is the field's, also with Shift or Alt.
    if (AOlay->type() == QEvent::KeyPress && FSuzgecAlani &&
        FSuzgecAlani->isAncestorOf(qobject_cast<QWidget*>(ANesne)))
        return false;
    if (AOlay->type() == QEvent::KeyPress && bizim(ANesne)) {
        auto* tus = static_cast<QKeyEvent*>(AOlay);
        return DegistiriciliTus(ANesne, tus->key(), tus->modifiers());
    }
    return false;
}
