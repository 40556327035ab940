// TAnaForm: construction, destruction, engine choice, layout and menus.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_kapak.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ekran_yazisi.h"
#include "u_zelvaro_liste_kutusu.h"
#include "u_zelvaro_liste_suzgec.h"
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_surum.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_motor_ds.h"
#include "u_zelvaro_motor_ff.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>
#include <random>

namespace {

// Takes red from the lowest byte and blue from the third, so Renk(0x0000FF) is pure red. The style
// sheet in VideoAlaniniKur doesn't pass through here and is written in the usual red-first order.
QColor Renk(unsigned ATColor)
{
    // TColor is 0x00BBGGRR.
    return QColor(ATColor & 0xFF, (ATColor >> 8) & 0xFF, (ATColor >> 16) & 0xFF);
}

// Tahoma when installed, else a font that has every Turkish letter.
QString YaziTipi()
{
    // The test ignores case, and the name returned is the spelling in this table, not the one the
    // system lists.
    const QStringList aileler = QFontDatabase::families();
    for (const char* ad : {"Tahoma", "DejaVu Sans", "Noto Sans"})
        if (aileler.contains(QLatin1String(ad), Qt::CaseInsensitive))
            return QLatin1String(ad);
    // With none of the three installed the name is returned all the same, and Qt's font matching
    // picks a substitute.
    return QStringLiteral("Tahoma");
}

// The black video area: its own native window (the engines draw into it), painted black
// without erasing first.
class TVideoAlani : public QWidget {
public:
    explicit TVideoAlani(TAnaForm& AForm, QWidget* AParent) : QWidget(AParent), FForm(AForm)
    {
        setAttribute(Qt::WA_NativeWindow);
        // With this attribute and the next one Qt clears nothing beforehand, so paintEvent must
        // cover every pixel itself, unless the frame surface does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        // A click takes the keyboard focus from the list (Tab never comes here).
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The frame surface, filling this area, paints all of it when shown.
        if (Tuval && Tuval->isVisible())
            return;
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
    }
    // Runs on every size change of the area, whether the window, the splitter or full screen
    // caused it.
    void resizeEvent(QResizeEvent*) override { FForm.VideoBoyutDegisti(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { FForm.KomutCalistir(kmTamEkran); }

public:
    // The frame surface over this area (set once it exists): while shown it paints all.
    QWidget* Tuval = nullptr;

private:
    TAnaForm& FForm;
};

// The surface the FFmpeg engine's frames are drawn on. Not marked opaque: the engine
// invalidates the video area, and Qt repaints a parent's opaque children only for their own
// updates, so each new frame would otherwise stay undrawn.
class TTuvalAlani : public QWidget {
public:
    explicit TTuvalAlani(TAnaForm& AForm, QWidget* AParent) : QWidget(AParent), FForm(AForm)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FForm.TuvalBoya(p, rect());
    }
    // While shown, this surface lies over the whole video area and gets the double click first, so
    // it runs the same command as TVideoAlani does.
    void mouseDoubleClickEvent(QMouseEvent*) override { FForm.KomutCalistir(kmTamEkran); }

private:
    TAnaForm& FForm;
};

// Fills its parent's client area.
class TDoldurucu : public QObject {
public:
    // The filter is made a child of the widget it resizes, so callers can write a bare new and
    // keep no pointer: it is deleted together with ACocuk.
    TDoldurucu(QWidget* AUst, QWidget* ACocuk) : QObject(ACocuk), FCocuk(ACocuk)
    {
        AUst->installEventFilter(this);
        // Sets the first size by hand, since the parent may not be resized again for a long time.
        ACocuk->setGeometry(AUst->rect());
    }
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override
    {
        // Qt has already stored the new size when it sends a Resize event, so rect() is the new
        // area here. The cast holds because the filter is installed on AUst alone, which is a
        // QWidget.
        if (AOlay->type() == QEvent::Resize)
            FCocuk->setGeometry(static_cast<QWidget*>(ANesne)->rect());
        // The event is only watched: returning true would keep the parent from handling its own
        // resize.
        return false;
    }

private:
    QWidget* FCocuk;
};

} // namespace

// --- TSurukTrackBar ---

TSurukTrackBar::TSurukTrackBar(QWidget* AParent) : QSlider(Qt::Horizontal, AParent) {}

// Makes a press on the groove jump to that place instead of moving by a page step, which is what
// QSlider may do with such a press. A press on the thumb skips the jump, so the value doesn't
// shift by the distance between the pointer and the thumb's centre.
void TSurukTrackBar::mousePressEvent(QMouseEvent* AOlay)
{
    QStyleOptionSlider s;
    initStyleOption(&s);
    const QRect tutamak =
        style()->subControlRect(QStyle::CC_Slider, &s, QStyle::SC_SliderHandle, this);
    const QPoint yer = AOlay->position().toPoint();
    if (!tutamak.contains(yer)) {
        // The thumb's centre goes under the pointer; the slider then takes the press as the
        // start of a drag.
        const QRect oluk =
            style()->subControlRect(QStyle::CC_Slider, &s, QStyle::SC_SliderGroove, this);
        // The thumb's centre can't reach the ends of the groove, so half a thumb is taken off at
        // each side. With a groove of 400 pixels at x 0, a thumb of 20 and a range of 0 to 1000, a
        // press at 200 gives 190 out of 380, which is 500.
        const int bas = oluk.x() + tutamak.width() / 2;
        const int uzunluk = oluk.width() - tutamak.width();
        // The span is kept at 1 or more for a slider so narrow that the thumb fills the groove.
        // upsideDown carries the mirrored direction over to the calculation.
        setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(), yer.x() - bas,
                                                          std::max(1, uzunluk), s.upsideDown));
    }
    QSlider::mousePressEvent(AOlay);
    // Sent after the base class has taken the press, so a listener finds the slider at the pressed
    // place and already being dragged.
    emit FareBasildi();
}

void TSurukTrackBar::mouseReleaseEvent(QMouseEvent* AOlay)
{
    // The base class ends the drag first, so the position is final when FareBirakildi is received.
    QSlider::mouseReleaseEvent(AOlay);
    emit FareBirakildi();
}

// --- TAnaForm ---

TFormOrtami TAnaForm::ProgramOrtami()
{
    // Needs the application object, since the arguments are read from it. ProgramYolu, VeriKlasoru
    // and KayitYok are left as they are by default, and Kur works out the first two when they are
    // empty.
    TFormOrtami ortam;
    // Element 0 is the program's own name, so the loop starts at 1.
    const QStringList arg = QCoreApplication::arguments();
    // A terminal passes paths relative to its own folder; the list keeps what it is given and
    // the session list is read back against the data folder, so make them whole here (lexically,
    // as a file manager would have passed them). Stream addresses stay as they are.
    for (qsizetype i = 1; i < arg.size(); ++i) {
        const QString& y = arg[i];
        // The option is recognised at any position among the arguments and is never taken for a
        // path.
        if (y == YalnizEkleSecenegi) {
            ortam.YalnizEkle = true;
            continue;
        }
        // Started in /home/a, "x/../b.mp3" becomes "/home/a/b.mp3", whether or not the file
        // exists. An empty argument is kept empty, because making it absolute would turn it into
        // the current folder.
        ortam.Yollar << (y.contains(QLatin1String("://")) || y.isEmpty()
                             ? y
                             : QDir::cleanPath(QDir::current().absoluteFilePath(y)));
    }
    return ortam;
}

// The engine factory is made in the initialiser list, so it exists before Kur hands it to the
// playback object. The form owns it here and in the next constructor.
TAnaForm::TAnaForm(QWidget* AOwner)
    : QMainWindow(AOwner), FGercekMotorlar(std::make_unique<TMotorFabrikasi>())
{
    Kur(ProgramOrtami(), *FGercekMotorlar);
}

TAnaForm::TAnaForm(const TFormOrtami& AOrtam, QWidget* AOwner)
    : QMainWindow(AOwner), FGercekMotorlar(std::make_unique<TMotorFabrikasi>())
{
    Kur(AOrtam, *FGercekMotorlar);
}

// Here the factory belongs to the caller and FGercekMotorlar isn't filled. main declares its
// factory before the form, so the factory is destroyed after it.
TAnaForm::TAnaForm(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika, QWidget* AOwner)
    : QMainWindow(AOwner)
{
    Kur(AOrtam, AFabrika);
}

// This method and the forwarding ones below use FOynatici without testing it, so they can be
// called only after Kur has made the playback object and before the destructor deletes it.
const TCalmaListesi& TAnaForm::Liste() const
{
    return FOynatici->Liste();
}

QString TAnaForm::SureYazisi(std::int64_t AMs)
{
    return TOynatici::SureYazisi(AMs);
}

std::int32_t TAnaForm::AcikIndeks() const
{
    return FOynatici->AcikIndeks();
}

// Can be null, so callers must test it, as Durum does before asking for the engine's name.
IZelvaroMotor* TAnaForm::Motor() const
{
    return FOynatici->Motor();
}

const QString& TAnaForm::ProgramYolu() const
{
    return FOynatici->ProgramYolu();
}

// Takes the first usable place of APPDATA, XDG_CONFIG_HOME, HOME and the program's folder; with
// only HOME=/home/a set, the result is /home/a/.config/Zelvaro. main locks the folder found here
// and Kur looks it up again, so both calls must give the same answer or the lock would guard
// another folder.
QString TAnaForm::VeriKlasoruBul(const QString& AProgramKlasoru)
{
    const auto altKlasor = [](QString ATaban) {
        // Adds the slash only when it is missing, so "/x" and "/x/" lead to the same folder.
        if (!ATaban.endsWith(QLatin1Char('/')))
            ATaban += QLatin1Char('/');
        return ATaban + QStringLiteral("Zelvaro");
    };
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return altKlasor(appData);
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is passed over and the search goes on with HOME, otherwise the data folder
    // would depend on where the program was started.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return altKlasor(xdg);
    const QString ev = qEnvironmentVariable("HOME");
    if (!ev.isEmpty() && QDir::isAbsolutePath(ev))
        return altKlasor(ev + QStringLiteral("/.config"));
    // The last resort lies beside the program and is called "veri", not "Zelvaro".
    QString p = AProgramKlasoru;
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p + QStringLiteral("veri");
}

// Shared by the three constructors, and built around its order: playback object, settings,
// widgets, menus, connections, window geometry, session, and finally the paths of the command
// line. Later steps use what earlier ones made, so moving one needs a look at what it reads.
void TAnaForm::Kur(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika)
{
    GunlukYaz("TAnaForm.Create basladi, surum " ZELVARO_SURUM);
    const QString programYolu =
        AOrtam.ProgramYolu.isEmpty() ? QCoreApplication::applicationFilePath() : AOrtam.ProgramYolu;
    const QString veri = AOrtam.VeriKlasoru.isEmpty()
                             ? VeriKlasoruBul(QFileInfo(programYolu).absolutePath())
                             : AOrtam.VeriKlasoru;

    // The video area comes first: the playback object shows pictures there.
    FVideo = new TVideoAlani(*this, nullptr);
    FOynatici = new TOynatici(AFabrika, FVideo, this);
    // A non-empty KayitYok is the reason why nothing may be saved. It is passed on before the
    // window is built, because resizing and moving the window already ask for a save.
    if (!AOrtam.KayitYok.isEmpty())
        FOynatici->KaydetmeyiKapat(AOrtam.KayitYok);
    // Has to come before ArayuzuKur, which reads the volume for its slider and the data folder for
    // the tags from the playback object.
    const TOkunanAyarlar okunan = FOynatici->AyarlariYukle(programYolu, veri);
    ArayuzuKur();
    MenuleriKur();
    OynaticiyaBaglan();
    EkranYazisiniKur();
    KitaplikKur();
    // The window part of the settings waits until now because the widgets it is applied to didn't
    // exist when the settings were read.
    PencereAyariniUygula(okunan);
    // Given after the saved geometry has been applied, so that a save asking for the window's
    // settings gets the restored layout and not the defaults of construction.
    FOynatici->PencereAyariKaynagi([this] { return PencereAyari(); });
    // The session comes before the command line, so the paths given there are added to the
    // restored list.
    OturumuYukle();
    if (!AOrtam.Yollar.isEmpty()) {
        try {
            YollariEkle(AOrtam.Yollar, !AOrtam.YalnizEkle);
        } catch (const TListeDosyaHatasi& e) {
            // One unreadable list file among the arguments must not keep the window from
            // opening: what was added before it stays, the reason is shown.
            IstisnaYaz("program");
            DurumYaz(QStringLiteral("HATA: ") + e.Mesaj());
        }
    }
    GunlukYaz(QStringLiteral("TAnaForm.Create tamam; liste=%1")
                  .arg(FOynatici->Liste().Sayi())
                  .toStdU16String());
}

// Takes the form apart in a fixed order: save, stop listening to the application, then view, model
// and playback object. The remaining widgets go afterwards, with the base class.
TAnaForm::~TAnaForm()
{
    // The library pane is hidden as the window goes: its signals reach no part of the window
    // being taken down.
    if (FKitaplikPanosu)
        FKitaplikPanosu->disconnect(this);
    // Saves while the widgets and the list still exist: the source given in Kur reads the window
    // through PencereAyari.
    FOynatici->KapanisKaydi();
    // The filter sees the events of the whole application, and deleting widgets sends events;
    // without this they would reach a form that is half gone.
    qApp->removeEventFilter(this);
    // The view and the model read the list: they go before the playback object.
    delete FListe;
    FListe = nullptr;
    delete FListeModeli;
    FListeModeli = nullptr;
    // The video area handed to the playback object is still there at this point, since the base
    // class deletes it later with the other child widgets.
    delete FOynatici;
    FOynatici = nullptr;
}

// ASira holds, for each new place, the old index of the item that goes there, and must name every
// old index exactly once. With {2, 0, 1} the old item 2 comes first, and an open item at index 0
// moves to index 1. The playback object moves its own indices along, which reordering the list
// directly wouldn't do.
void TAnaForm::SiraUygula(const std::vector<std::int32_t>& ASira)
{
    FOynatici->SiraUygula(ASira);
}

bool TAnaForm::KlasorVar(const QStringList& AYollar)
{
    return TOynatici::KlasorVar(AYollar);
}

void TAnaForm::KayitIste()
{
    FOynatici->KayitIste();
}

bool TAnaForm::Taraniyor() const
{
    return FOynatici->Taraniyor();
}

void TAnaForm::KlasorleriTara(const QStringList& AYollar, bool ABaslat, std::int32_t AHedef)
{
    FOynatici->KlasorleriTara(AYollar, ABaslat, AHedef);
}

const QStringList& TAnaForm::KitaplikKlasorleri() const
{
    return FOynatici->Klasorler();
}

void TAnaForm::DosyaSorunuBildir(const QString& AMetin)
{
    FOynatici->DosyaSorunuBildir(AMetin);
}

void TAnaForm::VideoYerlestir()
{
    FOynatici->VideoYerlestir();
}

TFFMotor* TAnaForm::Cizici() const
{
    return FOynatici->Cizici();
}

bool TAnaForm::VideoVar() const
{
    return FOynatici->VideoVar();
}

// The playback state alone; Durum is a different method in this class and returns a snapshot of
// the whole form.
TOynatmaDurumu TAnaForm::MotorDurumu() const
{
    return FOynatici->Durum();
}

std::int64_t TAnaForm::SureMs() const
{
    return FOynatici->SureMs();
}

bool TAnaForm::Bosta() const
{
    return FOynatici->Bosta();
}

void TAnaForm::BuyutAyarla(bool ABuyut)
{
    FOynatici->BuyutAyarla(ABuyut);
}

bool TAnaForm::Buyut() const
{
    return FOynatici->Buyut();
}

const QString& TAnaForm::IniKullanici() const
{
    return FOynatici->IniKullanici();
}

// Calls the playback object's OturumuYukle; the form has a method of that name too, which is the
// one Kur calls.
bool TAnaForm::OynaticiOturumunuYukle()
{
    return FOynatici->OturumuYukle();
}

void TAnaForm::OtomatikKaydiBaslat()
{
    FOynatici->OtomatikKaydiBaslat();
}

std::int32_t TAnaForm::DevamIndeksKaydi() const
{
    return FOynatici->DevamIndeksKaydi();
}

void TAnaForm::SesGecikmesiDegistir(std::int64_t AFarkMs)
{
    FOynatici->SesGecikmesiDegistir(AFarkMs);
}

void TAnaForm::KareAdimi(std::int32_t AYon)
{
    FOynatici->KareAdimi(AYon);
}

QString TAnaForm::EkranGoruntusuAl()
{
    return FOynatici->EkranGoruntusuAl();
}

void TAnaForm::AbDongusu()
{
    FOynatici->AbDongusu();
}

std::int64_t TAnaForm::AbA() const
{
    return FOynatici->AbA();
}

std::int64_t TAnaForm::AbB() const
{
    return FOynatici->AbB();
}

void TAnaForm::EnBoyOraniDegistir()
{
    FOynatici->EnBoyOraniDegistir();
}

void TAnaForm::GecmeliDegistir()
{
    FOynatici->GecmeliDegistir();
}

// main calls this once the message loop has ended and before it deletes the form, as the playback
// object must still exist.
void TAnaForm::MotorGunlukleriniKapat()
{
    FOynatici->MotorGunlukleriniKapat();
}

void TAnaForm::ArayuzuKur()
{
    setWindowTitle(QStringLiteral("Zelvaro - Kelmira Medya Oynatıcısı"));
    // Down to 640 × 480 every control stays in view (the panel reflows, AltPaneliYerlestir).
    setMinimumSize(640, 480);
    RenkleriKur();
    setAcceptDrops(true);
    // Installed on the application, so the form sees events of every widget before they do. The
    // destructor has to remove it again.
    qApp->installEventFilter(this);

    auto* merkez = new QWidget(this);
    auto* dikey = new QVBoxLayout(merkez);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->setSpacing(0);
    setCentralWidget(merkez);

    FAyirici = new QSplitter(Qt::Horizontal, merkez);
    FAyirici->setHandleWidth(4);
    // Neither side can be dragged shut, so the minimum sizes of the list and the video area hold.
    FAyirici->setChildrenCollapsible(false);
    FAyirici->setOpaqueResize(true);
    connect(FAyirici, &QSplitter::splitterMoved, this, [this] { FOynatici->KayitIste(); });

    AltPaneliKur(merkez);
    // The status line: a single text, placed above the control panel.
    FDurum = new QStatusBar(merkez);
    FDurum->setSizeGripEnabled(false);
    // Must follow AltPaneliKur, which creates the commands the list is connected to, and precede
    // VideoAlaniniKur, which puts the list into the splitter.
    ListeKutusunuKur();
    VideoAlaniniKur();

    // The order on screen is set here, not by the order of construction. The stretch of 1 gives
    // spare height to the splitter, while the status line and the panel keep theirs.
    dikey->addWidget(FAyirici, 1);
    dikey->addWidget(FDurum);
    dikey->addWidget(FAlt);
    SayaclariKur();
    // The default size, fitted to the screen and centred there (PencereBoyutunuUygula).
    PencereBoyutunuUygula();
}

void TAnaForm::RenkleriKur()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Renk(0x202020));
    pal.setColor(QPalette::WindowText, Renk(0xF0F0F0));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(YaziTipi(), 9));
}

void TAnaForm::AltPaneliKur(QWidget* AMerkez)
{
    FAlt = new QWidget(AMerkez);
    FAlt->setFixedHeight(84);
    FAlt->setAutoFillBackground(true);
    {
        QPalette p = FAlt->palette();
        p.setColor(QPalette::Window, Renk(0x202020));
        FAlt->setPalette(p);
    }

    // The commands come first because the buttons are made from them and the mute button triggers
    // one through FKomutlar.
    KomutlariKur();
    // The left edge of the first button. It is read again after the buttons, here and in
    // AltPaneliYerlestir, as the place where the time and the volume begin.
    FDugmeSol = 8;
    FDOnceki = DugmeEkle(kmOnceki, 40);
    FDOynat = DugmeEkle(kmOynatDuraklat, 80);
    FDDurdur = DugmeEkle(kmDurdur, 70);
    FDSonraki = DugmeEkle(kmSonraki, 40);
    FDEkle = DugmeEkle(kmDosyaEkle, 70);
    FDTamEkran = DugmeEkle(kmTamEkran, 80);
    FDKarisik = DugmeEkle(kmKarisik, 110);
    FDTekrar = DugmeEkle(kmTekrarDegistir, 100);

    FSure = new QLabel(QStringLiteral("00:00 / 00:00"), FAlt);
    {
        QPalette p = FSure->palette();
        p.setColor(QPalette::WindowText, Renk(0xF0F0F0));
        FSure->setPalette(p);
    }
    FSure->setGeometry(FDugmeSol + 8, 15, 110, 18);
    FSure->setMinimumSize(110, 18);

    FSes = new TSesCubugu(FAlt);
    FSes->setRange(0, 100);
    // Set before valueChanged is connected below, so showing the loaded volume doesn't run the
    // volume command.
    FSes->setValue(FOynatici->SesYuzde());
    FSes->setTickPosition(QSlider::NoTicks);
    FSes->setGeometry(FDugmeSol + 120, 8, 130, 30);
    FSes->setMinimumSize(130, 30);
    FSes->setFocusPolicy(Qt::NoFocus);
    // Mute: the command's button; its caption tells what a click does.
    FDSessiz = new QPushButton(QStringLiteral("Sessiz"), FAlt);
    FDSessiz->setMinimumSize(64, 30);
    FDSessiz->setFocusPolicy(Qt::NoFocus);
    connect(FDSessiz, &QPushButton::clicked, this, [this] { FKomutlar[kmSessiz]->trigger(); });
    connect(FSes, &QSlider::valueChanged, this, [this](int AYuzde) {
        // While the flag is set, a new value only moves the slider. Without it, showing a volume
        // would be sent back as a command to set it.
        if (!FSesGosteriliyor)
            KomutCalistir(kmSesAyarla, AYuzde);
    });

    FKonum = new TSurukTrackBar(FAlt);
    FKonum->setRange(0, 1000);
    FKonum->setTickPosition(QSlider::NoTicks);
    FKonum->setFocusPolicy(Qt::NoFocus);
    FKonum->setGeometry(0, 84 - 30, FAlt->width(), 30);
    FKonum->setMinimumSize(100, 30);
    // The panel can't become narrower than its row of buttons; the time and the volume aren't
    // counted because they can move to a second row.
    FAlt->setMinimumWidth(FDugmeSol + 4);
    // The seek bar is wired to the press and release of the pointer and not to valueChanged, so
    // moving it from code to show the position isn't taken here as a seek.
    connect(FKonum, &TSurukTrackBar::FareBasildi, this, [this] { KonumBasildi(); });
    connect(FKonum, &TSurukTrackBar::FareBirakildi, this, [this] { KonumBirakildi(); });
}

void TAnaForm::ListeKutusunuKur()
{
    FListe = new TListeKutusu(FAyirici);
    FListe->setMinimumSize(120, 60);
    FListeModeli = new TListeModeli(FOynatici->Liste(), this);
    // Tags, durations and cover art (u_zelvaro_ana_etiket.cpp, u_zelvaro_ana_kapak.cpp).
    FListeModeli->EtiketleriBaslat(FOynatici->VeriKlasoru());
    // FOynatici is the context of the connection: the lambda runs on that object's thread, and the
    // connection ends when the object is deleted.
    connect(FListeModeli->Doldurucu(), &TEtiketDoldurucu::Sorun, FOynatici,
            [this](const QString& AMetin) { FOynatici->DosyaSorunuBildir(AMetin); });
    // Gives the view its model. It comes before ListeSutunlariniKur because a header has no
    // columns to set up until there is a model.
    SuzgeciKur();
    // Tags that retitle the open item's row retitle the window and the status line too.
    connect(FListeModeli, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& AUst, const QModelIndex& AAlt) {
                // The signal comes from the unfiltered model, so its rows are list indices and can
                // be compared with the open index directly. A change of rows 3 to 7 with item 5
                // open renews the title; an open index of -1 is below every row and never matches.
                const std::int32_t acik = FOynatici->AcikIndeks();
                if (acik >= AUst.row() && acik <= AAlt.row())
                    FOynatici->BaslikTazele();
            });
    FListe->setItemDelegate(new TSatirCizici(*this, FListe));
    FListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The columns, sorting by a click on the header, dragging and dropping rows and files
    // (u_zelvaro_ana_siralama.cpp).
    ListeSutunlariniKur();
    FListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListe->setFrameShape(QFrame::NoFrame);
    FListe->setFocusPolicy(Qt::StrongFocus);
    FListe->setContextMenuPolicy(Qt::CustomContextMenu);
    FListe->addAction(FKomutlar[kmSecileniOynat]);
    {
        QPalette p = FListe->palette();
        p.setColor(QPalette::Base, Renk(0x303030));
        p.setColor(QPalette::Text, Renk(0xF0F0F0));
        FListe->setPalette(p);
        // p is a copy and the list already has its palette, so the roles changed from here on
        // affect the header only.
        p.setColor(QPalette::Button, Renk(0x202020));
        p.setColor(QPalette::ButtonText, Renk(0xF0F0F0));
        p.setColor(QPalette::Window, Renk(0x202020));
        p.setColor(QPalette::WindowText, Renk(0xF0F0F0));
        FListe->header()->setPalette(p);
    }
    // The index clicked isn't passed on: the command gets no row and has to find it from the
    // list's own selection or current row.
    connect(FListe, &QAbstractItemView::doubleClicked, FKomutlar[kmSecileniOynat],
            &QAction::trigger);
    connect(FListe, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // The menu isn't there yet while the list is being built, since Kur calls MenuleriKur
        // after ArayuzuKur.
        if (FMenu)
            FMenu->popup(FListe->viewport()->mapToGlobal(APos));
    });
}

void TAnaForm::VideoAlaniniKur()
{
    // Relies on Kur having made FVideo as a TVideoAlani, without a parent; it gets its place in
    // the splitter here.
    auto* video = static_cast<TVideoAlani*>(FVideo);
    FVideo->setParent(FAyirici);
    // The order counts: the list becomes index 0 and the video area index 1, which the stretch
    // factors and sizes below refer to. With factors 0 and 1, a wider window gives its extra width
    // to the picture.
    FAyirici->addWidget(FListe);
    FAyirici->addWidget(FVideo);
    FAyirici->setStretchFactor(0, 0);
    FAyirici->setStretchFactor(1, 1);
    // 300 for the list, 4 for the handle and the remaining 796 for the video add up to 1100.
    FAyirici->setSizes({300, 1100 - 300 - 4});
    FVideo->setMinimumSize(160, 90);
    FAyirici->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #C8102E; }"));

    FTuval = new TTuvalAlani(*this, FVideo);
    // From now on the video area leaves painting to this surface whenever it is visible; it starts
    // hidden, so the area paints itself black.
    video->Tuval = FTuval;
    new TDoldurucu(FVideo, FTuval);
    FTuval->hide();

    // The full-screen control bar's place over the picture: a native window of its own inside
    // the video area, so that it stays above what the engines draw there (also with X11);
    // the control panel moves into it while full screen is on (u_zelvaro_ana_video.cpp).
    FCubuk = new QWidget(FVideo);
    FCubuk->setAttribute(Qt::WA_NativeWindow);
    FCubuk->setAutoFillBackground(true);
    {
        QPalette p = FCubuk->palette();
        p.setColor(QPalette::Window, Renk(0x202020));
        FCubuk->setPalette(p);
    }
    FCubuk->hide();

    FBilgi = new QLabel(FVideo);
    new TDoldurucu(FVideo, FBilgi);
    // Clicks and moves go through the label to the video area.
    FBilgi->setAttribute(Qt::WA_TransparentForMouseEvents);
    FBilgi->setAlignment(Qt::AlignCenter);
    FBilgi->setWordWrap(true);
    {
        QPalette p = FBilgi->palette();
        p.setColor(QPalette::WindowText, Renk(0xF0F0F0));
        FBilgi->setPalette(p);
        QFont f = FBilgi->font();
        f.setPointSize(14);
        FBilgi->setFont(f);
    }
    FBilgi->setText(QStringLiteral(
        "Zelvaro\r\n\r\nListeden bir parça seçin\r\nya da dosyaları buraya sürükleyin"));
    // Cover art over the text while a sound-only item is open (u_zelvaro_ana_kapak.cpp).
    new TKapakCizici(*this, FBilgi);
}

// Places the filter between the model and the view. The view's rows are therefore filtered rows:
// with items 4 and 9 showing, row 1 is item 9, so a row has to be mapped back before it is used as
// a list index.
void TAnaForm::SuzgeciKur()
{
    FSuzgec = new TListeSuzgeci(this);
    FSuzgec->setSourceModel(FListeModeli);
    FListe->setModel(FSuzgec);
    FSuzgecAlani = new TListeSuzgecAlani(FListe);
    connect(FSuzgecAlani, &TListeSuzgecAlani::MetinDegisti, this, [this](const QString& AMetin) {
        FSuzgec->Suz(AMetin);
        // The current row stays in view while the rows around it come and go.
        if (FListe->currentIndex().isValid())
            FListe->scrollTo(FListe->currentIndex());
    });
    connect(FSuzgecAlani, &TListeSuzgecAlani::IlkSatiriOynat, this, [this] {
        // Already a list index and not a row of the view, which is why it can go straight to
        // ParcaOynat. It is negative when no row passes the filter, and then nothing is played.
        const int oge = FSuzgec->IlkKaynakSatiri();
        if (oge >= 0)
            ParcaOynat(oge);
    });
    connect(FSuzgecAlani, &TListeSuzgecAlani::Kapandi, this, [this] {
        FSuzgec->Suz(QString());
        FSuzgec->AramaAcik(false);
        SuzgecAlaniniYerlestir();
        // Read after the filter has been emptied, because the current item's row changes when the
        // hidden rows return.
        const QModelIndex gecerli = FListe->currentIndex();
        if (gecerli.isValid())
            FListe->scrollTo(gecerli, QAbstractItemView::PositionAtCenter);
        // The search field had the keyboard until now; the list gets it back.
        FListe->setFocus(Qt::OtherFocusReason);
    });
}

void TAnaForm::SuzgecAlaniniYerlestir()
{
    auto* kutu = static_cast<TListeKutusu*>(FListe);
    // isVisibleTo asks whether the field would show if the list did, so the height is right even
    // before the window is on screen. A closed field gets height 0, and the same value is passed
    // to the list as its top margin.
    const int yukseklik = FSuzgecAlani->isVisibleTo(FListe) ? FSuzgecAlani->sizeHint().height() : 0;
    FSuzgecAlani->setGeometry(0, 0, FListe->width(), yukseklik);
    kutu->UstBosluk(yukseklik);
}

void TAnaForm::ListedeAraKomutu()
{
    // The search field lies inside the list, so there is no place for it in full screen or while
    // the list is hidden.
    if (FTamEkran || !FListe->isVisible())
        return;
    FSuzgec->AramaAcik(true);
    FSuzgecAlani->Ac();
    // Comes last because it reads whether the field is visible, which opening it decides.
    SuzgecAlaniniYerlestir();
}

// The widgets have fixed places instead of a layout, so this must run again when the panel's width
// changes.
void TAnaForm::AltPaneliYerlestir()
{
    // Buttons in their row at the top; the time and the volume after them when they fit,
    // else below them at the left; the seek bar across the bottom.
    constexpr int Satir = 34;
    const int sonDugme = FDugmeSol;
    constexpr int SessizGenisligi = 64;
    // Counted from the end of the buttons: 120 to the volume, 130 for it, a gap of 4, 64 for the
    // mute button and a margin of 8, together 326. If the buttons end at 600, one row needs a
    // panel of at least 926 pixels.
    const bool tekSatir =
        FAlt->width() >= sonDugme + 120 + FSes->minimumWidth() + 4 + SessizGenisligi + 8;
    if (tekSatir) {
        FSure->setGeometry(sonDugme + 8, 15, 110, 18);
        FSes->setGeometry(sonDugme + 120, 8, 130, 30);
    } else {
        // The second row starts at 8 + 34 = 42. The time sits 7 lower than the volume, at 49, the
        // same offset as 15 against 8 in the single row.
        FSure->setGeometry(8, 8 + Satir + 7, 110, 18);
        FSes->setGeometry(8 + 120, 8 + Satir, 130, 30);
    }
    // The mute button beside the volume.
    FDSessiz->setGeometry(FSes->geometry().right() + 5, FSes->y(), SessizGenisligi, 30);
    // Two rows give 84 + 34 = 118, which puts the seek bar at 88, below the volume slider that
    // ends at 72.
    const int yukseklik = tekSatir ? 84 : 84 + Satir;
    // The height is set only when it differs, so a call that changes nothing doesn't start another
    // round of layout. In full screen the panel sits in the control bar, which must then be fitted
    // to the new height.
    if (FAlt->height() != yukseklik || FAlt->minimumHeight() != yukseklik) {
        FAlt->setFixedHeight(yukseklik);
        if (FCubukGorunur)
            CubuguYerlestir();
    }
    // Has to follow the change of height, as the bar is placed 30 pixels above the panel's bottom
    // edge.
    FKonum->setGeometry(0, FAlt->height() - 30, FAlt->width(), 30);
}

void TAnaForm::SayaclariKur()
{
    FImlecSayaci = new QTimer(this);
    // Fires once, 2 seconds after it was last started; starting it again before that begins the
    // wait anew. It isn't started here.
    FImlecSayaci->setSingleShot(true);
    FImlecSayaci->setInterval(2000);
    connect(FImlecSayaci, &QTimer::timeout, this, [this] { ImlecDinlendi(); });
}

// Collects a snapshot by value, which doesn't follow later changes. It reads the widgets without
// testing them, so the interface must have been built.
TFormDurumu TAnaForm::Durum() const
{
    const TOynatici& o = *FOynatici;
    TFormDurumu d;
    d.ParcaSayisi = o.Liste().Sayi();
    d.AcikIndeks = o.AcikIndeks();
    d.GecerliSatir = GecerliSatir();
    d.DevamIndeks = o.DevamIndeksi();
    d.DevamMs = o.DevamMs();
    d.Karisik = o.Karisik();
    d.Tekrar = o.Tekrar();
    d.TamEkran = FTamEkran;
    d.ListeDegisti = FListeDegisti;
    d.ListeBitti = o.ListeBittiMi();
    d.AtlamaBekliyor = o.AtlamaBekliyor();
    d.Aciliyor = o.Aciliyor();
    d.Sessiz = o.Sessiz();
    d.ListeOdakta = FListe->hasFocus();
    d.SesYuzde = o.SesYuzde();
    // Read from the slider itself, while SesYuzde comes from the playback object; the two are
    // separate sources.
    d.SesCubugu = FSes->value();
    d.KonumCubugu = FKonum->value();
    d.PencereBasligi = windowTitle();
    d.DurumMetni = FDurum->currentMessage();
    d.BilgiMetni = FBilgi->text();
    // isVisible is also false while the window itself is hidden, so this tells what is on screen
    // and not just what was asked for.
    d.BilgiGorunur = FBilgi->isVisible();
    d.TuvalGorunur = FTuval->isVisible();
    d.SureMetni = FSure->text();
    d.OynatBasligi = FDOynat->text();
    d.KarisikBasligi = FDKarisik->text();
    d.TekrarBasligi = FDTekrar->text();
    // Without an engine the name is an empty text; the errors of the two engines below are handled
    // the same way.
    d.MotorAdi = o.Motor() ? o.Motor()->Ad() : QString();
    d.MotorNotu = o.MotorNotu();
    d.MotorDurumu = o.Durum();
    d.VideoVar = o.VideoVar();
    d.SureMs = o.SureMs();
    d.KonumMs = o.KonumMs();
    d.FFVar = o.FFVar();
    d.FFEtkin = o.FFEtkin();
    d.DSEtkin = o.DSEtkin();
    d.FFCiziciAyni = o.FFCiziciAyni();
    d.FFHatasi = o.FFMotor() ? o.FFMotor()->SonHata() : QString();
    d.DSHatasi = o.DSMotor() ? o.DSMotor()->SonHata() : QString();
    d.DSAdi = o.DSMotor() ? o.DSMotor()->Ad() : QString();
    d.Klasorler = o.Klasorler();
    d.KonumSurukleniyor = FKonumSurukleniyor;
    d.EskiSinir = FEskiSinir;
    d.IniVarsayilan = o.IniVarsayilan();
    d.VeriKlasoru = o.VeriKlasoru();
    d.IniKullanici = o.IniKullanici();
    d.DevamIndeksKaydi = o.DevamIndeksKaydi();
    d.SonListeKorunuyor = o.SonListeKorunuyor();
    d.OtomatikKayitCalisiyor = o.OtomatikKayitCalisiyor();
    d.SuzgecMetni = FSuzgec->Metin();
    d.SuzgecGorunur = FSuzgecAlani->isVisible();
    // Counts the rows that pass the filter, while ParcaSayisi counts the whole list: 10 items with
    // 3 matches give 3 here.
    d.GorunenSatir = FSuzgec->rowCount();
    d.SonAcilanlar = FSonAcilanlar;
    d.CubukGorunur = FCubukGorunur;
    return d;
}

// Hands out plain pointers to parts that stay owned by the form. They must not be deleted by the
// caller or used after the form is gone.
TFormParcalari TAnaForm::Parcalar() const
{
    TFormParcalari p;
    p.Alt = FAlt;
    p.Bilgi = FBilgi;
    p.Tuval = FTuval;
    p.Onceki = FDOnceki;
    p.Oynat = FDOynat;
    p.Durdur = FDDurdur;
    p.Sonraki = FDSonraki;
    p.Ekle = FDEkle;
    p.TamEkran = FDTamEkran;
    p.Karisik = FDKarisik;
    p.Tekrar = FDTekrar;
    p.Sessiz = FDSessiz;
    p.Ses = FSes;
    p.Sure = FSure;
    p.Durum = FDurum;
    p.Ayirici = FAyirici;
    p.AnaMenu = FAnaMenu;
    p.KitaplikPanosu = FKitaplikPanosu;
    p.Kitaplik = FKitaplikGorunumu;
    p.Menu = FMenu;
    p.ListeModeli = FListeModeli;
    p.Suzgec = FSuzgec;
    p.SuzgecAlani = FSuzgecAlani;
    p.SonAcilanlar = FMiSonAcilanlar;
    return p;
}

// This method and the next three call the list directly, unlike SiraUygula, which goes through the
// playback object.
void TAnaForm::ListeyeEkle(const QString& AYol)
{
    FOynatici->Liste().Ekle(AYol);
}

void TAnaForm::ListedenSil(std::int32_t AIndeks)
{
    FOynatici->Liste().Sil(AIndeks);
}

void TAnaForm::ListedeTasi(std::int32_t AEski, std::int32_t AYeni)
{
    FOynatici->Liste().Tasi(AEski, AYeni);
}

void TAnaForm::ListeyiBosalt()
{
    FOynatici->Liste().Temizle();
}

void TAnaForm::resizeEvent(QResizeEvent* AOlay)
{
    QMainWindow::resizeEvent(AOlay);
    // Qt can send this event before Kur has made the playback object, hence the test; moveEvent
    // needs it for the same reason. The save is asked for because size and position belong to the
    // window's saved settings.
    if (FOynatici)
        FOynatici->KayitIste();
}

void TAnaForm::moveEvent(QMoveEvent* AOlay)
{
    QMainWindow::moveEvent(AOlay);
    if (FOynatici)
        FOynatici->KayitIste();
}
