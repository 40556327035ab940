// Video area, full screen, the seek bar, the key table and drops.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_liste_suzgec.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace {

// The centre of the seek bar's thumb, where a press starts a drag without moving it.
QPoint TutamakOrtasi(QSlider* AKaydirici)
{
    // initFrom copies only the general widget state, such as rectangle and direction. The style
    // works out the thumb from the slider fields below, so a field left at its default would put
    // the rectangle in the wrong place.
    QStyleOptionSlider s;
    s.initFrom(AKaydirici);
    s.orientation = AKaydirici->orientation();
    s.minimum = AKaydirici->minimum();
    s.maximum = AKaydirici->maximum();
    s.sliderPosition = AKaydirici->sliderPosition();
    s.sliderValue = AKaydirici->value();
    // False puts the minimum at the left end, which the thumb positions in these tests rely on.
    s.upsideDown = false;
    return AKaydirici->style()
        ->subControlRect(QStyle::CC_Slider, &s, QStyle::SC_SliderHandle, AKaydirici)
        .center();
}

} // namespace

TEST_F(PencereTesti, KonumCubuguBirakilincaArar)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({QStringLiteral("/m/on_dakika.mp3")});
    ParcaOynat(f, 0);
    ff->Sure = 600000;
    ff->Konum = 0;
    f.KonumCubugu()->setValue(500);
    QCoreApplication::processEvents();

    const QPoint tutamak = TutamakOrtasi(f.KonumCubugu());
    QTest::mousePress(f.KonumCubugu(), Qt::LeftButton, {}, tutamak);
    EXPECT_TRUE(f.Durum().KonumSurukleniyor);
    // While held the time text runs, the thumb stays.
    ff->Konum = 60000;
    f.KonumGoster();
    EXPECT_EQ(f.Durum().SureMetni, QStringLiteral("01:00 / 10:00"));
    EXPECT_EQ(f.Durum().KonumCubugu, 500);
    EXPECT_TRUE(ff->Gidilenler.empty());
    QTest::mouseRelease(f.KonumCubugu(), Qt::LeftButton, {}, tutamak);
    EXPECT_FALSE(f.Durum().KonumSurukleniyor);
    EXPECT_EQ(ff->Gidilenler, std::vector<std::int64_t>{300000});

    // Any button counts; the rounding is to the nearest millisecond.
    ff->Gidilenler.clear();
    ff->Sure = 1999;
    f.KonumCubugu()->setValue(333);
    QTest::mousePress(f.KonumCubugu(), Qt::RightButton, {}, TutamakOrtasi(f.KonumCubugu()));
    QTest::mouseRelease(f.KonumCubugu(), Qt::RightButton, {}, TutamakOrtasi(f.KonumCubugu()));
    EXPECT_EQ(ff->Gidilenler, std::vector<std::int64_t>{666});

    // Unknown duration: no seek.
    ff->Gidilenler.clear();
    ff->Sure = 0;
    QTest::mousePress(f.KonumCubugu(), Qt::LeftButton, {}, TutamakOrtasi(f.KonumCubugu()));
    QTest::mouseRelease(f.KonumCubugu(), Qt::LeftButton, {}, TutamakOrtasi(f.KonumCubugu()));
    EXPECT_TRUE(ff->Gidilenler.empty());
}

// The key table, through real key events: the window sees them before the focused list.
TEST_F(PencereTesti, TusTablosu)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    ParcaOynat(f, 1);
    ff->Sure = 600000;

    for (const bool listeOdakta : {false, true}) {
        SCOPED_TRACE(listeOdakta ? "liste odakta" : "liste odakta degil");
        if (listeOdakta) {
            f.ListeKutusu()->setFocus();
            ASSERT_TRUE(f.ListeKutusu()->hasFocus());
        } else {
            f.ListeKutusu()->clearFocus();
            ASSERT_FALSE(f.ListeKutusu()->hasFocus());
        }
        QWidget* hedef = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        const auto bas = [&](Qt::Key ATus, Qt::KeyboardModifiers AKip = Qt::NoModifier) {
            QTest::keyClick(hedef, ATus, AKip);
            EXPECT_TRUE(AcilisiBekle(f));
        };
        f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(1, 0));

        // Space: play/pause wherever the focus is, the list's included.
        ff->D = odOynuyor;
        bas(Qt::Key_Space);
        EXPECT_EQ(ff->D, odDuraklatti);
        bas(Qt::Key_Space);
        EXPECT_EQ(ff->D, odOynuyor);

        // Left/Right seek by 5 s, even below 0 (the engine clamps).
        ff->D = odOynuyor;
        ff->Konum = 3000;
        ff->Gidilenler.clear();
        bas(Qt::Key_Left);
        ff->Konum = 10000;
        bas(Qt::Key_Right);
        if (listeOdakta) {
            EXPECT_TRUE(ff->Gidilenler.empty());
            // The list moved its current row with the arrows instead.
        } else {
            EXPECT_EQ(ff->Gidilenler, (std::vector<std::int64_t>{-2000, 15000}));
        }

        // Up/Down move the volume bar by 5 within 0..100.
        f.KomutCalistir(kmSesAyarla, 98);
        bas(Qt::Key_Up);
        EXPECT_EQ(f.Durum().SesCubugu, listeOdakta ? 98 : 100);
        EXPECT_EQ(ff->SonSes, listeOdakta ? 98 : 100);
        f.KomutCalistir(kmSesAyarla, 3);
        bas(Qt::Key_Down);
        EXPECT_EQ(f.Durum().SesCubugu, listeOdakta ? 3 : 0);

        // N and P always.
        TAnaFormTestErisimi::AcikIndeks(f, 1);
        ff->Konum = 0;
        bas(Qt::Key_N);
        EXPECT_EQ(f.Durum().AcikIndeks, 2);
        ff->Konum = 0;
        bas(Qt::Key_P);
        EXPECT_EQ(f.Durum().AcikIndeks, 1);

        // Ctrl combinations pass on untouched.
        const std::size_t acilan = static_cast<std::size_t>(ff->Acilanlar.size());
        ff->Gidilenler.clear();
        bas(Qt::Key_N, Qt::ControlModifier);
        bas(Qt::Key_Left, Qt::ControlModifier);
        bas(Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(static_cast<std::size_t>(ff->Acilanlar.size()), acilan);
        EXPECT_TRUE(ff->Gidilenler.empty());
        EXPECT_FALSE(f.Durum().TamEkran);

        // Esc does nothing outside full screen; F toggles both ways, also with Shift.
        bas(Qt::Key_Escape);
        EXPECT_FALSE(f.Durum().TamEkran);
        bas(Qt::Key_F);
        EXPECT_TRUE(f.Durum().TamEkran);
        hedef = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        bas(Qt::Key_F, Qt::ShiftModifier);
        EXPECT_FALSE(f.Durum().TamEkran);
        bas(Qt::Key_F);
        ASSERT_TRUE(f.Durum().TamEkran);
        hedef = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        bas(Qt::Key_Escape);
        EXPECT_FALSE(f.Durum().TamEkran);
        if (listeOdakta)
            f.ListeKutusu()->setFocus();
    }

    // In a text field Space is a character: the search field takes it and playback goes on;
    // the media keys still act there.
    f.KomutCalistir(kmListedeAra);
    QLineEdit* girdi = f.Parcalar().SuzgecAlani->Girdi();
    ASSERT_TRUE(girdi->hasFocus());
    ff->D = odOynuyor;
    QTest::keyClick(girdi, Qt::Key_A);
    QTest::keyClick(girdi, Qt::Key_Space);
    EXPECT_EQ(ff->D, odOynuyor);
    EXPECT_EQ(girdi->text(), QStringLiteral("a "));
    QTest::sendKeyEvent(QTest::Click, girdi, Qt::Key_MediaTogglePlayPause, QString(),
                        Qt::NoModifier);
    EXPECT_EQ(ff->D, odDuraklatti);
    EXPECT_EQ(girdi->text(), QStringLiteral("a "));
}

TEST_F(PencereTesti, ListeOdaktaykenOklarSatiriTasir)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    f.ListeKutusu()->setFocus();
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(0, 0));
    QTest::keyClick(f.ListeKutusu(), Qt::Key_Down);
    EXPECT_EQ(f.GecerliSatir(), 1);
    QTest::keyClick(f.ListeKutusu(), Qt::Key_Down);
    EXPECT_EQ(f.GecerliSatir(), 2);
    QTest::keyClick(f.ListeKutusu(), Qt::Key_Up);
    EXPECT_EQ(f.GecerliSatir(), 1);
    EXPECT_EQ(f.Durum().SesCubugu, 80);
}

TEST_F(PencereTesti, TamEkranNormalPenceredenVeGeri)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    ff->Kapatma = 0;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.setGeometry(QRect(40, 50, 900, 600));
    QCoreApplication::processEvents();
    const QRect once = f.geometry();
    const WId anaPencere = f.winId();
    const WId video = f.VideoAlani()->winId();
    ff->Video = true;
    Ogeler({QStringLiteral("/m/film.mkv")});
    ParcaOynat(f, 0);
    ff->Yerlesimler.clear();

    f.TamEkranAyarla(true);
    ASSERT_TRUE(
        Bekle([&] { return f.VideoAlani()->size() == f.screen()->geometry().size(); }, 3000))
        << f.VideoAlani()->width() << "x" << f.VideoAlani()->height();
    EXPECT_TRUE(f.windowState() & Qt::WindowFullScreen);
    for (QWidget* w :
         {static_cast<QWidget*>(f.ListeKutusu()), f.Parcalar().Alt,
          static_cast<QWidget*>(f.Parcalar().Durum), static_cast<QWidget*>(f.Parcalar().AnaMenu)})
        EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(f.Parcalar().Ayirici->handle(1)->isVisible());
    ASSERT_FALSE(ff->Yerlesimler.empty());
    EXPECT_EQ(ff->Yerlesimler.back().Right, f.VideoAlani()->width());
    EXPECT_EQ(ff->Yerlesimler.back().Bottom, f.VideoAlani()->height());
    // A second switch on keeps the bounds saved on entry.
    f.TamEkranAyarla(true);
    EXPECT_EQ(f.Durum().EskiSinir, once);

    f.TamEkranAyarla(false);
    ASSERT_TRUE(Bekle(
        [&] { return f.geometry() == once && f.Parcalar().Ayirici->handle(1)->isVisible(); }, 3000))
        << f.geometry().x() << "," << f.geometry().y() << " " << f.width() << "x" << f.height();
    EXPECT_FALSE(f.windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized));
    for (QWidget* w :
         {static_cast<QWidget*>(f.ListeKutusu()), f.Parcalar().Alt,
          static_cast<QWidget*>(f.Parcalar().Durum), static_cast<QWidget*>(f.Parcalar().AnaMenu)})
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(f.Parcalar().Ayirici->handle(1)->isVisible());
    EXPECT_EQ(f.ListeKutusu()->width(), 300);
    // The status line is back above the panel.
    EXPECT_EQ(f.Parcalar().Durum->geometry().bottom() + 1, f.Parcalar().Alt->geometry().top());
    // The native windows the engine holds were never re-created.
    EXPECT_EQ(f.winId(), anaPencere);
    EXPECT_EQ(f.VideoAlani()->winId(), video);
    EXPECT_EQ(ff->Kapatma, 1);
    EXPECT_EQ(ff->Acilanlar.size(), 1);
}

TEST_F(PencereTesti, TamEkranBuyutulmusPenceredenVeGeri)
{
    TAnaForm& f = FormKur();
    f.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(Bekle([&] { return f.windowState() & Qt::WindowMaximized; }, 2000));
    Calistir(f, kmTamEkran);
    ASSERT_TRUE(Bekle([&] { return f.windowState() & Qt::WindowFullScreen; }, 2000));
    Calistir(f, kmTamEkran);
    ASSERT_TRUE(Bekle([&] { return !(f.windowState() & Qt::WindowFullScreen); }, 2000));
    EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(f.Parcalar().Alt->isVisible());
}

// Either surface must answer the double click: the first enters full screen through the video
// area, the second leaves it through Tuval. No file is open, so Tuval is shown by hand first.
TEST_F(PencereTesti, CiftTiklamaTamEkranYapar)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::mouseDClick(f.VideoAlani(), Qt::LeftButton);
    EXPECT_TRUE(f.Durum().TamEkran);
    f.Parcalar().Tuval->show();
    QTest::mouseDClick(f.Parcalar().Tuval, Qt::LeftButton);
    EXPECT_FALSE(f.Durum().TamEkran);
}

namespace {

// The caller owns the returned object; the tests hold it in a unique_ptr.
QMimeData* Birakilan(const QStringList& AYollar)
{
    auto* veri = new QMimeData;
    QList<QUrl> adresler;
    for (const QString& y : AYollar)
        adresler << QUrl::fromLocalFile(y);
    // One remote address goes along with every drop. Three files make four addresses, yet the list
    // may grow by only three.
    adresler << QUrl(QStringLiteral("https://example.invalid/uzak.mp3"));
    veri->setUrls(adresler);
    return veri;
}

void Birak(TAnaForm& AForm, QMimeData* AVeri)
{
    const QPointF yer(AForm.width() / 2.0, AForm.height() / 2.0);
    QDragEnterEvent giris(yer.toPoint(), Qt::CopyAction, AVeri, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&AForm, &giris);
    ASSERT_TRUE(giris.isAccepted());
    QDropEvent birak(yer, Qt::CopyAction, AVeri, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&AForm, &birak);
    EXPECT_TRUE(birak.isAccepted());
    EXPECT_TRUE(AcilisiBekle(AForm));
}

} // namespace

// The files are dropped as b, A, c and must arrive as A, b, c. The one that starts is the first
// after sorting, not the first dropped.
TEST_F(PencereTesti, BostaykenBirakilanlarSiraliEklenirIlkiBaslar)
{
    TAnaForm& f = FormKur();
    f.show();
    const QStringList dosyalar = {Kopya("audio.mp3", "birak/b.mp3"),
                                  Kopya("audio.mp3", "birak/A.mp3"),
                                  Kopya("audio.mp3", "birak/c.mp3")};
    std::unique_ptr<QMimeData> veri(Birakilan(dosyalar));
    Birak(f, veri.get());
    // Stops the test on a wrong count, since the lines below read items 0 to 2.
    ASSERT_EQ(f.Liste().Sayi(), 3);
    EXPECT_EQ(f.Liste().GetOge(0).Baslik, QStringLiteral("A"));
    EXPECT_EQ(f.Liste().GetOge(1).Baslik, QStringLiteral("b"));
    EXPECT_EQ(f.Liste().GetOge(2).Baslik, QStringLiteral("c"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("A  -  Zelvaro"));
    // No fake engines are set up here, so the file is really opened. On failure the engine's own
    // error text is printed.
    ASSERT_TRUE(f.Motor());
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor) << f.Motor()->SonHata().toStdString();
}

TEST_F(PencereTesti, OynarkenBirakilanlarKesmedenEklenir)
{
    TAnaForm& f = FormKur();
    f.show();
    Ogeler({Medya("av_10s.mp4")});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Motor()->Durum(), odOynuyor) << f.Motor()->SonHata().toStdString();
    const auto motor = f.Motor();
    const QStringList dosyalar = {Kopya("audio.mp3", "birak/b.mp3"),
                                  Kopya("audio.mp3", "birak/A.mp3"),
                                  Kopya("audio.mp3", "birak/c.mp3")};
    std::unique_ptr<QMimeData> veri(Birakilan(dosyalar));
    Birak(f, veri.get());
    ASSERT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Liste().GetOge(1).Baslik, QStringLiteral("A"));
    EXPECT_EQ(f.Liste().GetOge(3).Baslik, QStringLiteral("c"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.Motor(), motor);
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("av_10s  -  Zelvaro"));
    // Paused counts as busy too.
    Calistir(f, kmOynatDuraklat);
    std::unique_ptr<QMimeData> ikinci(Birakilan({Kopya("audio.mp3", "birak/d.mp3")}));
    Birak(f, ikinci.get());
    EXPECT_EQ(f.Liste().Sayi(), 5);
    EXPECT_EQ(f.Motor()->Durum(), odDuraklatti);
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
}

TEST_F(PencereTesti, YalnizUzakAdresBirakilmaz)
{
    TAnaForm& f = FormKur();
    QMimeData veri;
    veri.setUrls({QUrl(QStringLiteral("https://example.invalid/a.mp3"))});
    QDragEnterEvent giris(QPoint(10, 10), Qt::CopyAction, &veri, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so an accepted event at the end could only be the form's doing.
    giris.setAccepted(false);
    QCoreApplication::sendEvent(&f, &giris);
    EXPECT_FALSE(giris.isAccepted());
}

// The FFmpeg engine's pictures reach the screen through the video area's repaint.
TEST_F(PencereTesti, VideoAlaniKareyiGosterir)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    Ogeler({Medya("av_10s.mp4")});
    ParcaOynat(f, 0);
    ASSERT_TRUE(f.Durum().FFEtkin);
    ASSERT_TRUE(f.Durum().TuvalGorunur);
    const auto renkliMi = [&] {
        const QImage r = f.VideoAlani()->grab().toImage();
        int renkli = 0;
        for (int y = 0; y < r.height(); y += 7)
            for (int x = 0; x < r.width(); x += 7)
                if (qGray(r.pixel(x, y)) > 40)
                    ++renkli;
        return renkli > 50;
    };
    EXPECT_TRUE(Bekle(renkliMi, 5000));
    // Each frame the engine hands over repaints the surface: count real paints, not grabs.
    struct TSayac : QObject {
        int Boya = 0;
        bool eventFilter(QObject*, QEvent* AOlay) override
        {
            if (AOlay->type() == QEvent::Paint)
                ++Boya;
            return false;
        }
    } sayac;
    f.Parcalar().Tuval->installEventFilter(&sayac);
    EXPECT_TRUE(Bekle([&] { return sayac.Boya >= 10; }, 3000)) << sayac.Boya;
    f.Parcalar().Tuval->removeEventFilter(&sayac);
    // The corners beside the centred, never enlarged picture stay black.
    const QImage r = f.VideoAlani()->grab().toImage();
    EXPECT_EQ(QColor(r.pixel(1, 1)), QColor(Qt::black));
    f.Motor()->Kapat();
}

// Resizing the window and dragging the splitter each give the engine the new rectangle.
TEST_F(PencereTesti, VideoDikdortgeniBoyutlaDegisir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    // Room to shrink by 200 px above the window's least width.
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({QStringLiteral("/m/film.mkv")});
    ff->Video = true;
    ParcaOynat(f, 0);
    const auto sonDogru = [&, ff = ff] {
        return !ff->Yerlesimler.empty() && ff->Yerlesimler.back().Left == 0 &&
               ff->Yerlesimler.back().Top == 0 &&
               ff->Yerlesimler.back().Right == f.VideoAlani()->width() &&
               ff->Yerlesimler.back().Bottom == f.VideoAlani()->height();
    };
    EXPECT_TRUE(sonDogru());
    const int genislik = f.VideoAlani()->width();
    f.resize(f.width() - 200, f.height() - 100);
    EXPECT_TRUE(
        Bekle([&] { return f.VideoAlani()->width() == genislik - 200 && sonDogru(); }, 3000));
    f.Parcalar().Ayirici->setSizes({400, f.Parcalar().Ayirici->width() - 404});
    EXPECT_TRUE(Bekle([&] { return f.ListeKutusu()->width() == 400 && sonDogru(); }, 3000));
    EXPECT_EQ(f.VideoAlani()->width(), genislik - 300);
    // An engine without video is not asked.
    ff->Video = false;
    ff->Yerlesimler.clear();
    f.resize(f.width() + 50, f.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ff->Yerlesimler.empty());
}

// In full screen the pointer hides while the mouse rests and comes back when it moves.
TEST_F(PencereTesti, TamEkrandaImlecDinleninceGizlenir)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The short interval keeps the test quick. The 60 ms waits below are three intervals long,
    // enough for a wrong hide to show.
    TAnaFormTestErisimi::ImlecSayaci(f).setInterval(20);
    const auto gizli = [&] { return f.cursor().shape() == Qt::BlankCursor; };
    // Not outside full screen.
    TAnaFormTestErisimi::ImlecSayaci(f).start();
    QTest::qWait(60);
    EXPECT_FALSE(gizli());
    f.TamEkranAyarla(true);
    ASSERT_TRUE(Bekle(gizli, 2000));
    // Sent to the video area and not to the form, because that is where the mouse rests in full
    // screen. sendEvent returns only after delivery, so the pointer can be checked at once.
    QMouseEvent hareket(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.VideoAlani(), &hareket);
    EXPECT_FALSE(gizli());
    // The movement must also start the countdown again, or the pointer would stay visible from
    // then on.
    EXPECT_TRUE(Bekle(gizli, 2000));
    f.TamEkranAyarla(false);
    EXPECT_FALSE(gizli());
    // A countdown still running on leaving full screen must not hide the pointer in the normal
    // window.
    QTest::qWait(60);
    EXPECT_FALSE(gizli());
}

// In full screen a move of the mouse shows the control panel over the bottom of the picture
// (a native window in the video area, above what the engines draw there); it hides with the
// pointer when the mouse rests, not while the pointer is over it; its buttons act; leaving
// full screen puts it back below the status line.
TEST_F(PencereTesti, TamEkrandaDenetimCubugu)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({QStringLiteral("/m/film.mkv")});
    ff->Video = true;
    ParcaOynat(f, 0);
    ff->Sure = 600000;
    ASSERT_EQ(ff->D, odOynuyor);
    QWidget* alt = f.Parcalar().Alt;
    QWidget* video = f.VideoAlani();
    TAnaFormTestErisimi::ImlecSayaci(f).setInterval(40);
    const auto imlecGizli = [&] { return f.cursor().shape() == Qt::BlankCursor; };
    const auto kipirdat = [&](QPoint AYer) {
        QCursor::setPos(video->mapToGlobal(AYer));
        QMouseEvent hareket(QEvent::MouseMove, QPointF(AYer), video->mapToGlobal(QPointF(AYer)),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(video, &hareket);
    };

    f.TamEkranAyarla(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.Durum().CubukGorunur) << "not before the mouse moves";
    ASSERT_TRUE(Bekle(imlecGizli, 2000));
    kipirdat(QPoint(20, 20));
    ASSERT_TRUE(f.Durum().CubukGorunur);
    EXPECT_FALSE(imlecGizli());
    // In a native window of its own inside the video area, across its bottom.
    ASSERT_NE(alt->parentWidget(), nullptr);
    EXPECT_EQ(alt->parentWidget()->parentWidget(), video);
    EXPECT_TRUE(alt->parentWidget()->testAttribute(Qt::WA_NativeWindow));
    EXPECT_TRUE(alt->isVisible());
    EXPECT_EQ(QRect(alt->mapTo(video, QPoint(0, 0)), alt->size()),
              QRect(0, video->height() - alt->height(), video->width(), alt->height()));
    EXPECT_GT(alt->height(), 0);
    EXPECT_TRUE(f.Parcalar().Oynat->isVisible());
    EXPECT_TRUE(f.KonumCubugu()->isVisible());
    EXPECT_TRUE(f.Parcalar().Ses->isVisible());
    EXPECT_TRUE(f.Parcalar().Sure->isVisible());
    // Rest: bar and pointer go.
    ASSERT_TRUE(Bekle([&] { return !f.Durum().CubukGorunur && imlecGizli(); }, 2000));
    EXPECT_FALSE(alt->isVisible());

    // With the pointer over the bar it stays; moved off it, it goes.
    kipirdat(QPoint(20, 20));
    kipirdat(QPoint(video->width() / 2, video->height() - 10));
    ASSERT_TRUE(f.Durum().CubukGorunur);
    QTest::qWait(200);
    EXPECT_TRUE(f.Durum().CubukGorunur);
    EXPECT_FALSE(imlecGizli());
    // Its controls are the window's: the play button pauses, the seek bar seeks.
    QTest::mouseClick(f.Parcalar().Oynat, Qt::LeftButton);
    EXPECT_EQ(ff->D, odDuraklatti);
    f.KonumCubugu()->setValue(500);
    ff->Gidilenler.clear();
    QTest::mouseClick(f.KonumCubugu(), Qt::LeftButton, {}, f.KonumCubugu()->rect().center());
    ASSERT_FALSE(ff->Gidilenler.empty());
    EXPECT_NEAR(static_cast<double>(ff->Gidilenler.back()), 300000.0, 30000.0);
    kipirdat(QPoint(20, 20));
    ASSERT_TRUE(Bekle([&] { return !f.Durum().CubukGorunur && imlecGizli(); }, 2000));

    // The video area grows or shrinks: the bar follows it.
    kipirdat(QPoint(20, 20));
    // Back in the window: below the status line, across the window, the pointer shown.
    f.TamEkranAyarla(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.Durum().CubukGorunur);
    EXPECT_EQ(alt->parentWidget(), f.centralWidget());
    EXPECT_TRUE(alt->isVisible());
    EXPECT_FALSE(imlecGizli());
    ASSERT_TRUE(
        Bekle([&] { return alt->geometry().bottom() + 1 == f.centralWidget()->height(); }, 2000));
    EXPECT_EQ(f.Parcalar().Durum->geometry().bottom() + 1, alt->geometry().top());
    EXPECT_EQ(alt->width(), f.centralWidget()->width());
    // Twice more: the same place each time.
    for (int i = 0; i < 2; ++i) {
        f.TamEkranAyarla(true);
        kipirdat(QPoint(30, 30));
        EXPECT_TRUE(f.Durum().CubukGorunur);
        f.TamEkranAyarla(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(alt->parentWidget(), f.centralWidget());
    }
}

// In the window the pointer hides over the picture after a rest while an item plays, not
// while it is paused, and not over the rest of the window.
TEST_F(PencereTesti, OynarkenImlecVideodaGizlenir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({QStringLiteral("/m/film.mkv")});
    ff->Video = true;
    TAnaFormTestErisimi::ImlecSayaci(f).setInterval(40);
    QWidget* video = f.VideoAlani();
    const auto gizli = [&] { return video->cursor().shape() == Qt::BlankCursor; };
    const auto kipirdat = [&](QWidget* AAlici, QPoint AYer) {
        QCursor::setPos(AAlici->mapToGlobal(AYer));
        QMouseEvent hareket(QEvent::MouseMove, QPointF(AYer), AAlici->mapToGlobal(QPointF(AYer)),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(AAlici, &hareket);
    };
    const QPoint orta(video->width() / 2, video->height() / 2);
    // Nothing plays: stays.
    kipirdat(video, orta);
    QTest::qWait(150);
    EXPECT_FALSE(gizli());
    ParcaOynat(f, 0);
    ASSERT_EQ(ff->D, odOynuyor);
    kipirdat(video, orta);
    ASSERT_TRUE(Bekle(gizli, 2000));
    kipirdat(video, orta + QPoint(5, 5));
    EXPECT_FALSE(gizli());
    ASSERT_TRUE(Bekle(gizli, 2000));
    // Paused: back at once, and stays.
    f.KomutCalistir(kmDuraklat);
    ASSERT_EQ(ff->D, odDuraklatti);
    EXPECT_FALSE(gizli());
    kipirdat(video, orta);
    QTest::qWait(150);
    EXPECT_FALSE(gizli());
    // Playing, the pointer over the list: stays.
    f.KomutCalistir(kmOynat);
    ASSERT_EQ(ff->D, odOynuyor);
    kipirdat(f.ListeKutusu()->viewport(), QPoint(10, 10));
    QTest::qWait(150);
    EXPECT_FALSE(gizli());
    EXPECT_EQ(f.ListeKutusu()->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// A click on the seek bar beside the thumb jumps to the clicked point (not one page step).
TEST_F(PencereTesti, KonumCubugunaTiklamaOrayaAtlar)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({QStringLiteral("/m/on_dakika.mp3")});
    ParcaOynat(f, 0);
    ff->Sure = 600000;
    const std::pair<double, int> tiklamalar[] = {{0.75, 0}, {0.25, 900}, {0.5, 100}};
    for (const auto& [oran, bas] : tiklamalar) {
        SCOPED_TRACE(oran);
        f.KonumCubugu()->setValue(bas);
        ff->Gidilenler.clear();
        const QPoint yer(static_cast<int>(f.KonumCubugu()->width() * oran),
                         f.KonumCubugu()->height() / 2);
        ASSERT_GT((yer - TutamakOrtasi(f.KonumCubugu())).manhattanLength(), 40)
            << "away from the thumb";
        QTest::mouseClick(f.KonumCubugu(), Qt::LeftButton, {}, yer);
        ASSERT_EQ(ff->Gidilenler.size(), 1u);
        // Within the thumb's half width of the clicked point.
        EXPECT_NEAR(static_cast<double>(ff->Gidilenler[0]), 600000.0 * oran, 600000.0 * 0.03);
        EXPECT_FALSE(f.Durum().KonumSurukleniyor);
    }
}

// Clicking the video area, a button or a slider takes the focus from the list, so that Space
// and the arrows then reach the player.
TEST_F(PencereTesti, TiklamaOdagiListedenAlir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    ParcaOynat(f, 0);
    ff->Sure = 600000;
    QWidget* const hedefler[] = {f.VideoAlani(), f.Parcalar().Ses, f.KonumCubugu(),
                                 f.Parcalar().Durdur, f.Parcalar().Alt};
    for (QWidget* w : hedefler) {
        SCOPED_TRACE(w->metaObject()->className());
        f.ListeKutusu()->setFocus();
        ASSERT_TRUE(f.ListeKutusu()->hasFocus());
        ff->D = odOynuyor;
        // A click in the lowest corner: the seek bar's thumb would catch its centre.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() - 2));
        EXPECT_FALSE(f.ListeKutusu()->hasFocus());
        ff->D = odOynuyor;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                        Qt::Key_Space);
        EXPECT_EQ(ff->D, odDuraklatti);
        ff->Konum = 10000;
        ff->Gidilenler.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                        Qt::Key_Right);
        EXPECT_EQ(ff->Gidilenler, std::vector<std::int64_t>{15000});
    }
    // Tab still reaches only the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.ListeKutusu());
}

// In full screen the hidden list never holds the focus: Space and the arrows act at once,
// also when the list had the focus before.
TEST_F(PencereTesti, TamEkrandaTuslarListeyeGitmez)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    ParcaOynat(f, 0);
    ff->Sure = 600000;
    f.ListeKutusu()->setFocus();
    QTest::keyClick(f.ListeKutusu(), Qt::Key_F);
    ASSERT_TRUE(f.Durum().TamEkran);
    EXPECT_FALSE(f.ListeKutusu()->hasFocus());
    QWidget* hedef = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
    QTest::keyClick(hedef, Qt::Key_Space);
    EXPECT_EQ(ff->D, odDuraklatti);
    ff->Konum = 20000;
    QTest::keyClick(hedef, Qt::Key_Left);
    EXPECT_EQ(ff->Gidilenler.back(), 15000);
    QTest::keyClick(hedef, Qt::Key_Down);
    EXPECT_EQ(f.Durum().SesCubugu, 75);
    QTest::keyClick(hedef, Qt::Key_Escape);
    EXPECT_FALSE(f.Durum().TamEkran);
}

// The keyboard's media keys act wherever the focus is, the list and full screen included.
TEST_F(PencereTesti, MedyaTuslariHerZamanCalisir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    for (const bool tamEkran : {false, true}) {
        SCOPED_TRACE(tamEkran ? "tam ekran" : "pencere");
        ParcaOynat(f, 1);
        f.KomutCalistir(kmSesAyarla, 50);
        if (tamEkran) {
            f.TamEkranAyarla(true);
        } else {
            f.ListeKutusu()->setFocus();
            ASSERT_TRUE(f.ListeKutusu()->hasFocus());
        }
        QWidget* hedef = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        // Media keys carry no text (QTest::keyClick would look one up).
        const auto bas = [&](Qt::Key ATus) {
            QTest::sendKeyEvent(QTest::Click, hedef, ATus, QString(), Qt::NoModifier);
            EXPECT_TRUE(AcilisiBekle(f));
        };
        bas(Qt::Key_MediaTogglePlayPause);
        EXPECT_EQ(ff->D, odDuraklatti);
        bas(Qt::Key_MediaPlay);
        EXPECT_EQ(ff->D, odOynuyor);
        bas(Qt::Key_MediaPause);
        EXPECT_EQ(ff->D, odDuraklatti);
        bas(Qt::Key_MediaPause); // pause does not resume
        EXPECT_EQ(ff->D, odDuraklatti);
        bas(Qt::Key_MediaNext);
        EXPECT_EQ(f.Durum().AcikIndeks, 2);
        ff->Konum = 0;
        bas(Qt::Key_MediaPrevious);
        EXPECT_EQ(f.Durum().AcikIndeks, 1);
        bas(Qt::Key_VolumeUp);
        EXPECT_EQ(f.Durum().SesCubugu, 55);
        EXPECT_EQ(ff->SonSes, 55);
        bas(Qt::Key_VolumeDown);
        bas(Qt::Key_VolumeDown);
        EXPECT_EQ(ff->SonSes, 45);
        bas(Qt::Key_VolumeMute);
        EXPECT_EQ(ff->SonSes, 0);
        EXPECT_EQ(f.Durum().SesCubugu, 45);
        EXPECT_EQ(f.Durum().SesYuzde, 45) << "the stored volume stays";
        bas(Qt::Key_VolumeMute);
        EXPECT_EQ(ff->SonSes, 45);
        bas(Qt::Key_VolumeMute);
        bas(Qt::Key_VolumeUp); // moving the volume ends the mute
        EXPECT_EQ(ff->SonSes, 50);
        bas(Qt::Key_MediaStop);
        EXPECT_EQ(ff->D, odDurdu);
        EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
        if (tamEkran)
            f.TamEkranAyarla(false);
    }
}
