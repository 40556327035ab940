// The list search in the window: Ctrl+F, typing, Enter and Esc with real key presses, and
// every place the list box's rows are turned into list items while the search narrows them.
#include "pencere_ortak.h"

#include "u_zelvaro_liste_suzgec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

const QStringList Kuslar = {u"/m/Kartal.mp3"_s, u"/m/Serçe.mp3"_s, u"/m/Sığırcık.mp3"_s,
                            u"/m/Baykuş.mp3"_s};

// The list items of the rows the list box shows, in order.
QList<int> GorunenOgeler(TAnaForm& AForm)
{
    QList<int> ogeler;
    const QAbstractItemModel* m = AForm.ListeKutusu()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        ogeler << AForm.Parcalar().Suzgec->KaynakSatiri(r);
    return ogeler;
}

QLineEdit* Girdi(TAnaForm& AForm)
{
    return AForm.Parcalar().SuzgecAlani->Girdi();
}

// The pixels of row ASatir of the list box (as drawn) in the open item's colour.
int AcikRenkliPiksel(TAnaForm& AForm, int ASatir)
{
    QTreeView* l = AForm.ListeKutusu();
    const QRect satir = l->visualRect(l->model()->index(ASatir, 0));
    const QImage resim = l->viewport()->grab(satir).toImage();
    int n = 0;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x) {
            const QColor c(resim.pixel(x, y));
            n += c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 140;
        }
    return n;
}

} // namespace

// Ctrl+F opens the field; typing narrows the rows (folded: "sigircik" finds "Sığırcık");
// Enter plays the first row shown; Esc empties and hides the field and shows every row.
TEST_F(PencereTesti, ListeAramasiTuslarla)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler(Kuslar);
    f.ListeKutusu()->setFocus();
    EXPECT_FALSE(f.Durum().SuzgecGorunur);

    QTest::keyClick(f.ListeKutusu(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(f.Durum().SuzgecGorunur);
    EXPECT_TRUE(Girdi(f)->hasFocus());
    // The field lies over the list at its top; the rows start below it.
    const QRect alan = f.Parcalar().SuzgecAlani->geometry();
    EXPECT_EQ(alan.topLeft(), QPoint(0, 0));
    EXPECT_EQ(alan.width(), f.ListeKutusu()->width());
    EXPECT_GE(f.ListeKutusu()->viewport()->geometry().top(), alan.bottom());

    // The window's own keys (Space, N, P, F, M, Backspace, arrows) are text here.
    ParcaOynat(f, 0);
    ff->D = odOynuyor;
    QTest::keyClicks(Girdi(f), u"sigircik n p f m"_s);
    QTest::keyClick(Girdi(f), Qt::Key_N, Qt::ShiftModifier);
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(Girdi(f), Qt::Key_Backspace);
    QTest::keyClick(Girdi(f), Qt::Key_Left);
    QTest::keyClick(Girdi(f), Qt::Key_Right);
    EXPECT_EQ(Girdi(f)->text(), u"sigircik"_s);
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(ff->D, odOynuyor);
    EXPECT_FALSE(f.Durum().TamEkran);
    EXPECT_FALSE(f.Durum().Sessiz);
    EXPECT_EQ(f.Oynatici().Hiz(), 1.0);
    EXPECT_TRUE(ff->Gidilenler.empty());

    EXPECT_EQ(f.Durum().SuzgecMetni, u"sigircik"_s);
    EXPECT_EQ(GorunenOgeler(f), QList<int>{2});
    QTest::keyClick(Girdi(f), Qt::Key_Return);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.back(), u"/m/Sığırcık.mp3"_s);
    EXPECT_EQ(f.Durum().AcikIndeks, 2);
    // The opened item's row is the current one, through the search.
    EXPECT_EQ(f.GecerliSatir(), 2);

    // Nothing matches: Enter plays nothing.
    QTest::keyClicks(Girdi(f), u"zzz"_s);
    EXPECT_TRUE(GorunenOgeler(f).isEmpty());
    const qsizetype acilan = ff->Acilanlar.size();
    QTest::keyClick(Girdi(f), Qt::Key_Return);
    EXPECT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.size(), acilan);

    QTest::keyClick(Girdi(f), Qt::Key_Escape);
    EXPECT_FALSE(f.Durum().SuzgecGorunur);
    EXPECT_EQ(f.Durum().SuzgecMetni, QString());
    EXPECT_EQ(GorunenOgeler(f), (QList<int>{0, 1, 2, 3}));
    // The rows start right below the header again.
    EXPECT_EQ(f.ListeKutusu()->viewport()->geometry().top(), f.ListeKutusu()->header()->height());
    EXPECT_EQ(f.ListeKutusu()->header()->geometry().top(), 0);
    EXPECT_TRUE(f.ListeKutusu()->hasFocus());
    EXPECT_FALSE(f.Durum().TamEkran) << "Esc belonged to the field";

    // From the "Liste" menu as well; not in full screen (the list is hidden there).
    f.Komut(kmListedeAra)->trigger();
    EXPECT_TRUE(f.Durum().SuzgecGorunur);
    QTest::keyClick(Girdi(f), Qt::Key_Escape);
    f.TamEkranAyarla(true);
    f.KomutCalistir(kmListedeAra);
    EXPECT_FALSE(f.Parcalar().SuzgecAlani->isVisibleTo(f.ListeKutusu()));
    f.TamEkranAyarla(false);
}

// While the search narrows the rows, every command that reads a row reads its list item:
// drawing, the current row, playing it (double click, Enter, the pop-up "Oynat"), removing
// and moving the selected rows, and the row made current when an item opens.
TEST_F(PencereTesti, AramadaSatirlarOgelereEslenir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler(QStringList(Kuslar) << u"/m/Kırlangıç.mp3"_s);
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    // "s" (folded) in Serçe, Sığırcık, Baykuş; not in Kartal or Kırlangıç.
    QTest::keyClicks(Girdi(f), u"s"_s);
    ASSERT_EQ(GorunenOgeler(f), (QList<int>{1, 2, 3}));
    QTreeView* l = f.ListeKutusu();
    const auto satir = [&](int AGorunen) { return l->model()->index(AGorunen, 0); };

    // The open item's row is drawn marked where it is shown (row 1: Sığırcık), not row 2.
    TAnaFormTestErisimi::AcikIndeks(f, 2);
    EXPECT_GT(AcikRenkliPiksel(f, 1), 10);
    EXPECT_EQ(AcikRenkliPiksel(f, 0), 0);
    EXPECT_EQ(AcikRenkliPiksel(f, 2), 0);
    TAnaFormTestErisimi::AcikIndeks(f, -1);

    // Double click on shown row 2 plays Baykuş.
    const QPoint nokta = l->visualRect(satir(2)).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, nokta);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, nokta);
    ASSERT_TRUE(AcilisiBekle(f));
    ASSERT_FALSE(ff->Acilanlar.isEmpty());
    EXPECT_EQ(ff->Acilanlar.back(), u"/m/Baykuş.mp3"_s);
    EXPECT_EQ(f.GecerliSatir(), 3);
    // Enter on the list and the pop-up "Oynat" play the current row's item.
    l->setFocus();
    l->setCurrentIndex(satir(0));
    EXPECT_EQ(f.GecerliSatir(), 1);
    QTest::keyClick(l, Qt::Key_Return);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.back(), u"/m/Serçe.mp3"_s);
    l->setCurrentIndex(satir(1));
    QAction* oynat = f.Parcalar().Menu->findChild<QAction*>(u"pmOynat"_s);
    ASSERT_NE(oynat, nullptr);
    oynat->trigger();
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.back(), u"/m/Sığırcık.mp3"_s);

    // An item opened while shown becomes the current row; one the search hides leaves it.
    ParcaOynat(f, 3);
    EXPECT_EQ(l->currentIndex().row(), 2);
    ParcaOynat(f, 0);
    EXPECT_EQ(f.GecerliSatir(), 3);

    // Moving the current row moves its item (Baykuş, item 3, up to 2).
    l->setCurrentIndex(satir(2));
    f.KomutCalistir(kmYukari);
    EXPECT_EQ(f.Liste().GetOge(2).Yol, u"/m/Baykuş.mp3"_s);
    EXPECT_EQ(f.Liste().GetOge(3).Yol, u"/m/Sığırcık.mp3"_s);
    EXPECT_EQ(f.GecerliSatir(), 2);

    // Removing the selected rows removes their items: shown rows 0 and 2 (Serçe, Sığırcık).
    ASSERT_EQ(GorunenOgeler(f), (QList<int>{1, 2, 3}));
    l->selectionModel()->clearSelection();
    l->selectionModel()->select(satir(0), QItemSelectionModel::Select);
    l->selectionModel()->select(satir(2), QItemSelectionModel::Select);
    f.KomutCalistir(kmKaldir);
    QStringList kalan;
    for (int i = 0; i < f.Liste().Sayi(); ++i)
        kalan << f.Liste().GetOge(i).Yol;
    EXPECT_EQ(kalan, (QStringList{u"/m/Kartal.mp3"_s, u"/m/Baykuş.mp3"_s, u"/m/Kırlangıç.mp3"_s}));
    EXPECT_EQ(GorunenOgeler(f), QList<int>{1}) << "the search goes on over the new list";
}

// A long list narrows without a stall: each key press of the search, over 100,000 rows,
// takes a small part of a second.
TEST_F(PencereTesti, UzunListedeAramaBeklemez)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    constexpr int Sayi = 100000;
    for (int i = 0; i < Sayi; ++i)
        f.ListeyeEkle(i == 77777 ? u"http://radyo.example/Sığırcık.mp3"_s
                                 : QStringLiteral("http://radyo.example/parca%1.mp3").arg(i));
    f.ListeyiTazele();
    ASSERT_EQ(f.ListeKutusu()->model()->rowCount(), Sayi);
    auto* suzgec = qobject_cast<TListeSuzgeci*>(f.ListeKutusu()->model());
    ASSERT_NE(suzgec, nullptr);
    EXPECT_EQ(suzgec->AnahtarBaytlari(), 0) << "no search, no keys";
    QTest::keyClick(&f, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Girdi(f)->hasFocus());
    // Opening the field builds the keys, so that its first key press searches at once.
    EXPECT_GT(suzgec->AnahtarBaytlari(), 0);
    qint64 enUzun = 0;
    for (const QChar c : u"sigircik"_s) {
        QElapsedTimer sure;
        sure.start();
        QTest::keyClicks(Girdi(f), QString(c));
        QCoreApplication::processEvents();
        enUzun = std::max(enUzun, sure.elapsed());
    }
    EXPECT_EQ(GorunenOgeler(f), QList<int>{77777});
    // Widening again (Backspace) goes back over all the rows.
    QElapsedTimer sure;
    sure.start();
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(Girdi(f), Qt::Key_Backspace);
    QCoreApplication::processEvents();
    enUzun = std::max(enUzun, sure.elapsed() / 8);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), Sayi);
    RecordProperty("en_uzun_tus_ms", static_cast<int>(enUzun));
    std::printf("en uzun tus: %lld ms\n", static_cast<long long>(enUzun));
    EXPECT_LT(enUzun, 250) << "a key press of the search took " << enUzun << " ms";
    // Closed with its text: the keys are given back.
    QTest::keyClicks(Girdi(f), QStringLiteral("parca"));
    EXPECT_GT(suzgec->AnahtarBaytlari(), 0);
    QTest::keyClick(Girdi(f), Qt::Key_Escape);
    EXPECT_EQ(suzgec->AnahtarBaytlari(), 0);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), Sayi);
}
