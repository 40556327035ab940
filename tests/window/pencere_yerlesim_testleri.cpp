// Layout, colours, menus and shortcuts of the main window.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_model.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

namespace {

// Finds an item by its exact caption, with the & mnemonic and any trailing dots included, so
// "Dosya ekle..." does not find "Dosya &ekle...". The first match wins, submenus are not searched,
// and nullptr means no such caption.
QAction* MenuOgesi(QMenu* AMenu, const QString& ABaslik)
{
    for (QAction* a : AMenu->actions())
        if (a->text() == ABaslik)
            return a;
    return nullptr;
}

// Like MenuOgesi, but for the menu bar: it returns the drop-down menu behind the matching entry
// instead of the entry itself. Nullptr can mean either that the caption is absent or that the
// entry has no menu.
QMenu* UstMenu(QMenuBar* AMenu, const QString& ABaslik)
{
    for (QAction* a : AMenu->actions())
        if (a->text() == ABaslik)
            return a->menu();
    return nullptr;
}

} // namespace

// Runs the same exact geometry checks at five window widths, on one form that is resized in place.
// The buttons must not move at any of them; the time, volume, mute button, seek bar and panel
// height depend on whether everything fits in one row.
TEST_F(PencereTesti, DugmelerSureVeSesCubuguYerlerinde)
{
    TAnaForm& f = FormKur();
    f.show();
    struct Dugme {
        QPushButton* D;
        const char* Baslik;
        int Sol;
        int Genislik;
    };
    // Each left edge is the previous left edge plus its width plus a gap of 4: 8 + 40 + 4 = 52,
    // then 52 + 80 + 4 = 136, and so on. The last button ends at 526 + 100 = 626, so the row still
    // fits at the narrowest width tested, 640. A change to one width moves all the buttons after
    // it.
    const Dugme dugmeler[] = {
        {f.Parcalar().Onceki, "|<", 8, 40},
        {f.Parcalar().Oynat, "Oynat", 52, 80},
        {f.Parcalar().Durdur, "Durdur", 136, 70},
        {f.Parcalar().Sonraki, ">|", 210, 40},
        {f.Parcalar().Ekle, "Ekle...", 254, 70},
        {f.Parcalar().TamEkran, "Tam ekran", 328, 80},
        {f.Parcalar().Karisik, "Karışık: Kapalı", 412, 110},
        {f.Parcalar().Tekrar, "Tekrar: Yok", 526, 100},
    };
    // Wide enough: one row (buttons, time, volume); narrower: the time and the volume wrap
    // to a second row at the left and the panel grows by it, nothing cut off or overlapping.
    const struct {
        int Genislik;
        bool TekSatir;
    } genislikler[] = {{1100, true}, {956, true}, {955, false}, {800, false}, {640, false}};
    // The switch to two rows is tested on both sides of its limit. In one row the mute button ends
    // at 884 + 64 = 948, and a margin of 8 gives 956, the narrowest width that still holds one
    // row; 955 must wrap.
    for (const auto& g : genislikler) {
        SCOPED_TRACE(g.Genislik);
        f.resize(g.Genislik, 600);
        // The resize and the layout it causes must be delivered before any geometry is read,
        // otherwise the checks could see the positions of the previous width.
        QCoreApplication::processEvents();
        // Stops here if the window did not take the requested width, because the expected
        // positions below hold for that exact width.
        ASSERT_EQ(f.width(), g.Genislik);
        for (const Dugme& d : dugmeler) {
            SCOPED_TRACE(d.Baslik);
            EXPECT_EQ(d.D->text(), QString::fromUtf8(d.Baslik));
            EXPECT_EQ(d.D->geometry(), QRect(d.Sol, 8, d.Genislik, 30));
            EXPECT_EQ(d.D->parentWidget(), f.Parcalar().Alt);
            EXPECT_EQ(d.D->focusPolicy(), Qt::NoFocus);
        }
        // The second row adds 34 pixels, a control height of 30 plus a gap of 4. The same 34 shows
        // in the tops of the wrapped controls: the time goes from 15 to 49, the volume and the
        // mute button from 8 to 42. The seek bar starts at 54 or 88, which is 16 below the last
        // row in both cases.
        const int alt = g.TekSatir ? 84 : 118;
        EXPECT_EQ(f.Parcalar().Sure->geometry(),
                  g.TekSatir ? QRect(638, 15, 110, 18) : QRect(8, 49, 110, 18));
        EXPECT_EQ(f.Durum().SureMetni, QStringLiteral("00:00 / 00:00"));
        EXPECT_EQ(f.Parcalar().Ses->geometry(),
                  g.TekSatir ? QRect(750, 8, 130, 30) : QRect(128, 42, 130, 30));
        // The mute button right of the volume.
        EXPECT_EQ(f.Parcalar().Sessiz->geometry(),
                  g.TekSatir ? QRect(884, 8, 64, 30) : QRect(262, 42, 64, 30));
        EXPECT_EQ(f.Parcalar().Alt->height(), alt);
        // The seek bar follows the panel's width in its lowest 30 pixels.
        EXPECT_EQ(f.KonumCubugu()->geometry(), QRect(0, alt - 30, f.Parcalar().Alt->width(), 30));
        EXPECT_EQ(f.KonumCubugu()->maximum(), 1000);
        EXPECT_EQ(f.Parcalar().Alt->width(), f.centralWidget()->width());
        // Every control whole inside the panel, none over another.
        const std::vector<QWidget*> parcalar = {
            dugmeler[0].D,     dugmeler[1].D,    dugmeler[2].D,       dugmeler[3].D,
            dugmeler[4].D,     dugmeler[5].D,    dugmeler[6].D,       dugmeler[7].D,
            f.Parcalar().Sure, f.Parcalar().Ses, f.Parcalar().Sessiz, f.KonumCubugu()};
        for (std::size_t i = 0; i < parcalar.size(); ++i) {
            EXPECT_TRUE(f.Parcalar().Alt->rect().contains(parcalar[i]->geometry()))
                << i << ": " << parcalar[i]->x() << "," << parcalar[i]->y() << " "
                << parcalar[i]->width() << "x" << parcalar[i]->height();
            // Starting at i + 1 compares each pair once and no control with itself. Controls that
            // merely touch do not count as overlapping, since a QRect at 8 with width 40 covers
            // pixels 8 to 47.
            for (std::size_t j = i + 1; j < parcalar.size(); ++j)
                EXPECT_FALSE(parcalar[i]->geometry().intersects(parcalar[j]->geometry()))
                    << i << " " << j;
        }
    }
}

// Size and position are read before show(), so they are the values the form chose itself. The
// checks on the inner layout come after show() and processEvents(), once the layout has run.
TEST_F(PencereTesti, IlkBoyutRenklerVeYerlesim)
{
    TAnaForm& f = FormKur();
    // The default 1100 × 700, fitted to the free area of the screen (800 × 800 offscreen)
    // with room for the frame, and centred there.
    const QRect alan = f.screen()->availableGeometry();
    // The numbers below depend on this screen size: of the default 1100 × 700 the width is cut to
    // 760, 40 less than the 800 available, while the height of 700 fits unchanged.
    ASSERT_EQ(alan.size(), QSize(800, 800));
    EXPECT_EQ(f.size(), QSize(760, 700));
    EXPECT_EQ(f.geometry().center(), alan.center());
    EXPECT_EQ(f.minimumSize(), QSize(640, 480));
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zelvaro - Kelmira Medya Oynatıcısı"));
    EXPECT_EQ(f.ListeKutusu()->width(), 300);
    EXPECT_EQ(f.Parcalar().Ayirici->handleWidth(), 4);
    EXPECT_EQ(f.Parcalar().Ayirici->widget(0), f.ListeKutusu());
    EXPECT_EQ(f.Parcalar().Ayirici->widget(1), f.VideoAlani());
    // Status line directly above the panel, the panel lowest.
    const QRect durum = f.Parcalar().Durum->geometry();
    const QRect alt = f.Parcalar().Alt->geometry();
    // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1, hence the + 1
    // in these three checks. Together they show that splitter, status line and panel follow each
    // other without a gap down to the lower edge of the central widget.
    EXPECT_EQ(durum.bottom() + 1, alt.top());
    EXPECT_EQ(alt.bottom() + 1, f.centralWidget()->height());
    EXPECT_EQ(f.Parcalar().Ayirici->geometry().bottom() + 1, durum.top());
    EXPECT_EQ(f.VideoAlani()->testAttribute(Qt::WA_NativeWindow), true);
    EXPECT_EQ(f.ListeKutusu()->palette().color(QPalette::Base), QColor(48, 48, 48));
    EXPECT_EQ(f.palette().color(QPalette::Window), QColor(32, 32, 32));
    // The line breaks are part of the expected text, as \r\n pairs; a plain \n would fail the
    // comparison.
    EXPECT_EQ(f.Durum().BilgiMetni,
              QStringLiteral("Zelvaro\r\n\r\nListeden bir parça seçin\r\nya da "
                             "dosyaları buraya sürükleyin"));
    EXPECT_EQ(f.Parcalar().Bilgi->font().pointSize(), 14);
    EXPECT_TRUE(f.Durum().BilgiGorunur);
    EXPECT_FALSE(f.Durum().TuvalGorunur);
    // The font has every Turkish letter.
    const QFontMetrics fm(f.font());
    // Each of these letters is a single UTF-16 unit, so going through them by QChar tests whole
    // characters. A failure prints the code number of the missing letter.
    for (QChar c : QStringLiteral("çğıöşüÇĞİÖŞÜ"))
        EXPECT_TRUE(fm.inFont(c)) << int(c.unicode());
    // The video area and the label show black with light text: grab the picture.
    const QImage resim = f.VideoAlani()->grab().toImage();
    EXPECT_EQ(QColor(resim.pixel(5, 5)), QColor(Qt::black));
}

// Focus must still be on the list after each of four Tab presses, so no other widget takes a turn
// in the tab order. The window has to be active first, because QApplication::focusWidget() is null
// while the application has no active window.
TEST_F(PencereTesti, SekmeTusuYalnizListeyiOdaklar)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ListeKutusu()->setFocus();
    for (int i = 0; i < 4; ++i) {
        // The key goes to whatever has the focus now, as it would for a user; the form stands in
        // when nothing has it, since keyClick needs a widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                        Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), f.ListeKutusu());
    }
}

// Looks each table row up by menu and caption, then compares its shortcut. The table does not fix
// the order of the items; the order of the top-level menus, the separators of the first menu and
// the repeat submenu are checked separately.
TEST_F(PencereTesti, AnaMenuBasliklariVeKisayollari)
{
    TAnaForm& f = FormKur();
    struct Oge {
        const char* Menu;
        const char* Baslik;
        QKeySequence Kisayol;
    };
    // An empty QKeySequence is an expectation too: the item must have no shortcut. Captions carry
    // their & mnemonics because the lookup compares the full text.
    const Oge ogeler[] = {
        {"&Dosya", "Dosya &ekle...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"&Dosya", "&Klasör ekle...", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {"&Dosya", "A&dres aç...", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"&Dosya", "Liste &aç...", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"&Dosya", "Son açılanlar", QKeySequence()},
        {"&Dosya", "Listeyi &kaydet...", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"&Dosya", "&Ayarlar...", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"&Dosya", "Çı&kış", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"&Liste", "Seçileni &kaldır", QKeySequence(Qt::Key_Delete)},
        {"&Liste", "Yukarı &taşı", QKeySequence(Qt::CTRL | Qt::Key_Up)},
        {"&Liste", "Aşağı t&aşı", QKeySequence(Qt::CTRL | Qt::Key_Down)},
        {"&Liste", "Listeyi &temizle", QKeySequence()},
        {"&Liste", "Kitaplığı &yeniden tara", QKeySequence(Qt::Key_F5)},
        {"&Liste", "Kitaplığa klasör ekle...", QKeySequence()},
        {"&Liste", "Listede ara...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        // The playback items show the window's keys they share with the key table.
        {"&Oynatma", "Oynat / &Duraklat", QKeySequence(Qt::Key_Space)},
        {"&Oynatma", "Dur&dur", QKeySequence()},
        {"&Oynatma", "&Önceki", QKeySequence(Qt::Key_P)},
        {"&Oynatma", "&Sonraki", QKeySequence(Qt::Key_N)},
        {"&Oynatma", "&Karışık çal", QKeySequence()},
        {"&Oynatma", "&Tekrar", QKeySequence()},
        {"&Oynatma", "&Tam ekran", QKeySequence(Qt::Key_F)},
        {"&Oynatma", "Bir kare ileri", QKeySequence(Qt::Key_Period)},
        {"&Oynatma", "Bir kare geri", QKeySequence(Qt::Key_Comma)},
        {"&Oynatma", "A-B döngüsü", QKeySequence(Qt::Key_L)},
        {"&Görüntü", "&Ekran görüntüsü", QKeySequence(Qt::Key_S)},
        {"&Görüntü", "En-boy oranı", QKeySequence(Qt::Key_A)},
        {"&Görüntü", "Geçmeli tarama düzeltme", QKeySequence(Qt::Key_D)},
        {"&Yardım", "&Kısayollar", QKeySequence()},
        {"&Yardım", "&Hakkında", QKeySequence()},
    };
    QStringList ustler;
    for (QAction* a : f.Parcalar().AnaMenu->actions())
        ustler << a->text();
    EXPECT_EQ(ustler, (QStringList{"&Dosya", "&Liste", "&Oynatma", "&Ses", "&Altyazı", "&Görüntü",
                                   "&Yardım"}));
    for (const Oge& o : ogeler) {
        SCOPED_TRACE(o.Baslik);
        QMenu* m = UstMenu(f.Parcalar().AnaMenu, QString::fromUtf8(o.Menu));
        ASSERT_NE(m, nullptr);
        QAction* a = MenuOgesi(m, QString::fromUtf8(o.Baslik));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->shortcut().toString(), o.Kisayol.toString());
    }
    // Separators where the table has them.
    QMenu* dosya = UstMenu(f.Parcalar().AnaMenu, QStringLiteral("&Dosya"));
    // Eight items from the table plus three separators make 11. The size is asserted first so that
    // the fixed indices below stay in range; a new item in this menu shifts them and the count.
    ASSERT_EQ(dosya->actions().size(), 11);
    EXPECT_TRUE(dosya->actions()[3]->isSeparator());
    EXPECT_EQ(dosya->actions()[5]->menu(), f.Parcalar().SonAcilanlar);
    EXPECT_TRUE(dosya->actions()[7]->isSeparator());
    EXPECT_TRUE(dosya->actions()[9]->isSeparator());

    // The repeat submenu: three radio items with tags 0..2.
    QMenu* tekrar = MenuOgesi(UstMenu(f.Parcalar().AnaMenu, QStringLiteral("&Oynatma")),
                              QStringLiteral("&Tekrar"))
                        ->menu();
    ASSERT_NE(tekrar, nullptr);
    ASSERT_EQ(tekrar->actions().size(), 3);
    const char* const adlar[] = {"Yok", "Hepsi", "Tek"};
    // Position, tag and command must agree: item i carries i as its data and is the same QAction
    // object that Komut returns for TekrarKomutu(i), not a second action with the same caption.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tekrar->actions()[i]->text(), QString::fromUtf8(adlar[i]));
        EXPECT_EQ(tekrar->actions()[i]->data().toInt(), i);
        EXPECT_EQ(tekrar->actions()[i], f.Komut(TekrarKomutu(i)));
    }
}

TEST_F(PencereTesti, AcilirMenuAdlariVeBasliklari)
{
    TAnaForm& f = FormKur();
    // Pairs of object name and caption in menu order. An empty caption marks a separator, which
    // still has a name of its own. Unlike the main menu, these captions have no & mnemonics.
    const std::pair<const char*, const char*> beklenen[] = {
        {"pmOynat", "Oynat"},
        {"pmA1", ""},
        {"pmDosya", "Dosya ekle..."},
        {"pmKlasor", "Klasör ekle..."},
        {"pmSil", "Seçileni kaldır"},
        {"pmYukari", "Yukarı taşı"},
        {"pmAsagi", "Aşağı taşı"},
        {"pmA2", ""},
        {"pmKaydet", "Listeyi kaydet..."},
        {"pmTemizle", "Listeyi temizle"},
    };
    const QList<QAction*> ogeler = f.Parcalar().Menu->actions();
    ASSERT_EQ(ogeler.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(ogeler[i]->objectName(), QLatin1String(beklenen[i].first));
        // The expected caption is a separator when its first character is the terminating zero,
        // that is, when the string is empty.
        EXPECT_EQ(ogeler[i]->isSeparator(), *beklenen[i].second == 0);
        if (!ogeler[i]->isSeparator()) {
            EXPECT_EQ(ogeler[i]->text(), QString::fromUtf8(beklenen[i].second));
        }
        // The keys belong to the main menu. Qt treats a sequence that is active on two actions at
        // once as ambiguous and triggers neither.
        EXPECT_TRUE(ogeler[i]->shortcut().isEmpty());
    }
}

// Del, Ctrl+Up and Ctrl+Down reach the menu even while the list has the focus; in full
// screen the detached menu takes none of them.
TEST_F(PencereTesti, MenuKisayollariListeOdaktayken)
{
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler(
        {QStringLiteral("/yok/a.mp3"), QStringLiteral("/yok/b.mp3"), QStringLiteral("/yok/c.mp3")});
    f.ListeKutusu()->setFocus();
    // Row 1 is the middle one of three, so it has a neighbour both above and below for the two
    // move items.
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(1, 0));
    QMenu* liste = UstMenu(f.Parcalar().AnaMenu, QStringLiteral("&Liste"));
    QMenu* dosya = UstMenu(f.Parcalar().AnaMenu, QStringLiteral("&Dosya"));
    const std::pair<QAction*, QKeyCombination> durumlar[] = {
        {MenuOgesi(liste, QStringLiteral("Seçileni &kaldır")), QKeyCombination(Qt::Key_Delete)},
        {MenuOgesi(liste, QStringLiteral("Yukarı &taşı")),
         QKeyCombination(Qt::ControlModifier, Qt::Key_Up)},
        {MenuOgesi(liste, QStringLiteral("Aşağı t&aşı")),
         QKeyCombination(Qt::ControlModifier, Qt::Key_Down)},
        {MenuOgesi(liste, QStringLiteral("Kitaplığı &yeniden tara")), QKeyCombination(Qt::Key_F5)},
    };
    for (const auto& [oge, tus] : durumlar) {
        SCOPED_TRACE(oge->text().toStdString());
        // Disconnected from the commands, so that only the shortcut is observed.
        oge->disconnect(&f);
        QSignalSpy tetik(oge, &QAction::triggered);
        QTest::keyClick(f.ListeKutusu(), tus.key(), tus.keyboardModifiers());
        EXPECT_EQ(tetik.count(), 1);
        f.TamEkranAyarla(true);
        // In full screen the list may be hidden, and then the key goes to the form instead. The
        // cast gives both branches of the conditional a common type, QWidget*.
        QTest::keyClick(f.ListeKutusu()->isVisible() ? static_cast<QWidget*>(f.ListeKutusu()) : &f,
                        tus.key(), tus.keyboardModifiers());
        // The spy is not cleared between the two presses, so a count still at 1 means that the
        // press in full screen added nothing.
        EXPECT_EQ(tetik.count(), 1);
        // Back to the normal window before the next item, whose first press expects the menu to
        // take the key again.
        f.TamEkranAyarla(false);
    }
    // Ctrl+O in full screen does nothing either.
    QAction* ekle = MenuOgesi(dosya, QStringLiteral("Dosya &ekle..."));
    ekle->disconnect(&f);
    QSignalSpy ekleTetik(ekle, &QAction::triggered);
    f.TamEkranAyarla(true);
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(ekleTetik.count(), 0);
    f.TamEkranAyarla(false);
    // The same key must work once full screen is left. This shows that the zero above came from
    // full screen and not from a shortcut that does not work at all.
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(ekleTetik.count(), 1);
}

TEST_F(PencereTesti, SatirlarCalmaListesindenCizilir)
{
    TAnaForm& f = FormKur();
    f.show();
    Ogeler({QStringLiteral("/yok/Birinci.mp3"), QStringLiteral("/yok/İkinci.mp3")});
    EXPECT_EQ(f.Parcalar().ListeModeli->rowCount(), 2);
    // The row text is the file name without its folder and extension: /yok/İkinci.mp3 is shown as
    // İkinci.
    EXPECT_EQ(f.Parcalar().ListeModeli->data(f.Parcalar().ListeModeli->index(1)).toString(),
              QStringLiteral("İkinci"));
    EXPECT_EQ(f.ListeKutusu()->visualRect(f.ListeKutusu()->model()->index(1, 0)).height(), 20);
    EXPECT_EQ(f.ListeKutusu()->visualRect(f.ListeKutusu()->model()->index(1, 0)).top(), 20);

    // Drawn into an image: unselected, selected and open rows, and a row past the list.
    QImage resim(200, 80, QImage::Format_RGB32);
    resim.fill(Qt::white);
    QPainter p(&resim);
    // Set before drawing, because the open row is state of the form and not an argument of OgeCiz.
    // Row 1 is therefore both open and selected in the picture.
    TAnaFormTestErisimi::AcikIndeks(f, 1);
    f.OgeCiz(p, 0, QRect(0, 0, 200, 20), false, false);
    f.OgeCiz(p, 1, QRect(0, 20, 200, 20), true, false);
    f.OgeCiz(p, 5, QRect(0, 40, 200, 20), false, false);
    // The painter has to finish with the image before its pixels are read.
    p.end();
    // These points avoid the text: x = 199 is the right edge and y = 1 and 21 lie one pixel below
    // the tops of their rows. Row 5 does not exist in a list of two, yet its area gets the normal
    // background. The last point, y = 70, lies below the drawn rows, which end at 59, and must
    // keep the white fill.
    EXPECT_EQ(QColor(resim.pixel(199, 1)), QColor(48, 48, 48));
    EXPECT_EQ(QColor(resim.pixel(199, 21)), QColor(80, 80, 80));
    EXPECT_EQ(QColor(resim.pixel(100, 50)), QColor(48, 48, 48));
    EXPECT_EQ(QColor(resim.pixel(5, 70)), QColor(Qt::white));
    // The open row's text is the accent colour, the other's light grey; nothing above y=3.
    bool vurgu = false, acik = false, ustteMetin = false;
    // Covers rows 0 and 1, at y 0 to 19 and 20 to 39. Smoothed letter edges are blends of text and
    // background, so one pixel of the pure text colour in the right row is enough.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QColor c(resim.pixel(x, y));
            if (c == QColor(255, 140, 107))
                vurgu = vurgu || y >= 20;
            if (c == QColor(240, 240, 240))
                acik = acik || y < 20;
            // In the top three lines of row 0 any colour other than the plain background counts as
            // text, blended edges included.
            if (y < 3 && c != QColor(48, 48, 48))
                ustteMetin = true;
        }
    EXPECT_TRUE(vurgu);
    EXPECT_TRUE(acik);
    EXPECT_FALSE(ustteMetin); // the text starts 3 pixels below the row's top
}
