// Every source of a command reaches the same playback object through the one command table:
// the buttons, the main menu, the pop-up menu, the window's keys, the keyboard's media keys,
// MPRIS (the bus side of the desktop glue) and a later start. One table: the source, what it
// does, the state before, the state the playback object must be in after.
#include "ayar_ortak.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_masaustu.h"
#include "u_zelvaro_mpris.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

using namespace Qt::Literals::StringLiterals;

// What state a row starts from.
enum TBaslangic : std::uint8_t { bsOynuyor, bsDuraklatti, bsDurdu };

struct TKaynakSatiri {
    const char* Kaynak; // for the failure message
    TBaslangic Baslangic;
    std::function<void(TDenemeFormu&, TMasaustuBaglantisi&)> Yap;
    TOynatmaDurumu BeklenenDurum;
    std::int32_t BeklenenIndeks; // the open item after (the rows start at item 1 of 3)
};

QAction* MenuKomutu(QMenuBar* AMenu, const QString& ABaslik)
{
    for (QAction* ust : AMenu->actions())
        if (QMenu* m = ust->menu())
            for (QAction* a : m->actions())
                if (a->text() == ABaslik)
                    return a;
    return nullptr;
}

void MedyaTusu(QWidget* AHedef, Qt::Key ATus)
{
    // Media keys carry no text (QTest::keyClick would look one up).
    QTest::sendKeyEvent(QTest::Click, AHedef, ATus, QString(), Qt::NoModifier);
}

} // namespace

TEST_F(AyarTesti, HerKomutKaynagiAyniOynaticiyaUlasir)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    TMasaustuBaglantisi masaustu(f, nullptr);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/a.mp3"_s), Yol(u"m/b.mp3"_s), Yol(u"m/c.mp3"_s)});
    IOynaticiDenetimi& bus = masaustu.Mpris()->Denetim();
    QWidget* video = f.VideoAlani();

    const TKaynakSatiri tablo[] = {
        {"dugme Oynat/Duraklat", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) { F.Parcalar().Oynat->click(); }, odDuraklatti,
         1},
        {"dugme Oynat/Duraklat", bsDuraklatti,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) { F.Parcalar().Oynat->click(); }, odOynuyor, 1},
        {"dugme Sonraki", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) { F.Parcalar().Sonraki->click(); }, odOynuyor,
         2},
        {"dugme Durdur", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) { F.Parcalar().Durdur->click(); }, odDurdu, 1},
        {"menu Oynat / Duraklat", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) {
             MenuKomutu(F.Parcalar().AnaMenu, u"Oynat / &Duraklat"_s)->trigger();
         },
         odDuraklatti, 1},
        {"menu Önceki", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) {
             MenuKomutu(F.Parcalar().AnaMenu, u"&Önceki"_s)->trigger();
         },
         odOynuyor, 0},
        {"acilir menu Oynat (satir 2)", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) {
             F.ListeKutusu()->setCurrentIndex(F.ListeKutusu()->model()->index(2, 0));
             F.Parcalar().Menu->findChild<QAction*>(u"pmOynat"_s)->trigger();
         },
         odOynuyor, 2},
        {"tus Bosluk", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { QTest::keyClick(video, Qt::Key_Space); },
         odDuraklatti, 1},
        {"tus N", bsDuraklatti,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { QTest::keyClick(video, Qt::Key_N); },
         odOynuyor, 2},
        {"tus Shift+N", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) {
             QTest::keyClick(video, Qt::Key_N, Qt::ShiftModifier);
         },
         odOynuyor, 2},
        {"medya Oynat, oynarken", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaPlay); },
         odOynuyor, 1},
        {"medya Oynat, duraklamisken", bsDuraklatti,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaPlay); },
         odOynuyor, 1},
        {"medya Duraklat, duraklamisken", bsDuraklatti,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaPause); },
         odDuraklatti, 1},
        {"medya Duraklat, oynarken", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaPause); },
         odDuraklatti, 1},
        {"medya Oynat/Duraklat", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) {
             MedyaTusu(video, Qt::Key_MediaTogglePlayPause);
         },
         odDuraklatti, 1},
        {"medya Durdur", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaStop); },
         odDurdu, 1},
        {"medya Sonraki", bsOynuyor,
         [video](TDenemeFormu&, TMasaustuBaglantisi&) { MedyaTusu(video, Qt::Key_MediaNext); },
         odOynuyor, 2},
        {"MPRIS Play, oynarken", bsOynuyor,
         [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Oynat(); }, odOynuyor, 1},
        {"MPRIS Play, durmusken", bsDurdu,
         [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Oynat(); }, odOynuyor, 1},
        {"MPRIS Pause, duraklamisken", bsDuraklatti,
         [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Duraklat(); }, odDuraklatti, 1},
        {"MPRIS Pause, oynarken", bsOynuyor,
         [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Duraklat(); }, odDuraklatti, 1},
        {"MPRIS PlayPause", bsDuraklatti,
         [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.OynatDuraklat(); }, odOynuyor, 1},
        {"MPRIS Next", bsOynuyor, [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Sonraki(); },
         odOynuyor, 2},
        {"MPRIS Previous", bsOynuyor, [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Onceki(); },
         odOynuyor, 0},
        {"MPRIS Stop", bsOynuyor, [&bus](TDenemeFormu&, TMasaustuBaglantisi&) { bus.Durdur(); },
         odDurdu, 1},
        // Space is the play/pause key wherever the focus is, the list's included.
        {"tus Bosluk, liste odakta", bsOynuyor,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) {
             F.ListeKutusu()->setFocus();
             QTest::keyClick(F.ListeKutusu(), Qt::Key_Space);
         },
         odDuraklatti, 1},
        {"tus Bosluk, liste odakta, duraklamisken", bsDuraklatti,
         [](TDenemeFormu& F, TMasaustuBaglantisi&) {
             F.ListeKutusu()->setFocus();
             QTest::keyClick(F.ListeKutusu(), Qt::Key_Space);
         },
         odOynuyor, 1},
    };
    for (const TKaynakSatiri& s : tablo) {
        SCOPED_TRACE(s.Kaynak);
        ParcaOynat(f, 1);
        ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
        if (s.Baslangic == bsDuraklatti)
            f.Oynatici().Duraklat();
        else if (s.Baslangic == bsDurdu)
            f.Oynatici().Durdur();
        video->setFocus();
        s.Yap(f, masaustu);
        ASSERT_TRUE(AcilisiBekle(f));
        EXPECT_EQ(f.Oynatici().Durum(), s.BeklenenDurum);
        EXPECT_EQ(f.Oynatici().AcikIndeks(), s.BeklenenIndeks);
    }

    // The bus sets values through the same table: volume, seek, shuffle, repeat.
    ParcaOynat(f, 1);
    ff->Sure = 600000;
    bus.SesAyarla(37);
    EXPECT_EQ(f.Oynatici().SesYuzde(), 37);
    EXPECT_EQ(f.Durum().SesCubugu, 37);
    EXPECT_EQ(ff->SonSes, 37);
    bus.KonumaGit(120000);
    EXPECT_EQ(ff->Gidilenler.back(), 120000);
    bus.KarisikAyarla(true);
    EXPECT_TRUE(f.Oynatici().Karisik());
    EXPECT_EQ(f.Durum().KarisikBasligi, u"Karışık: Açık"_s);
    bus.TekrarAyarla(tkTek);
    EXPECT_EQ(f.Oynatici().Tekrar(), tkTek);
    EXPECT_EQ(f.Durum().TekrarBasligi, u"Tekrar: Tek"_s);

    // Mute: the button beside the volume and the key M, the caption telling what a click does.
    f.Parcalar().Sessiz->click();
    EXPECT_TRUE(f.Oynatici().Sessiz());
    EXPECT_EQ(ff->SonSes, 0);
    EXPECT_EQ(f.Parcalar().Sessiz->text(), u"Sesi aç"_s);
    QTest::keyClick(video, Qt::Key_M);
    EXPECT_FALSE(f.Oynatici().Sessiz());
    EXPECT_EQ(ff->SonSes, 37);
    EXPECT_EQ(f.Parcalar().Sessiz->text(), u"Sessiz"_s);
    // Ctrl+Q closes the window as "Çıkış" does.
    QTest::keyClick(video, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(f.isVisible());
    f.show();

    // A later start hands its paths over. "Listeye ekle" (--ekle): appended, the playing
    // item goes on.
    DosyaYaz(Yol(u"m/d.mp3"_s), "ID3");
    DosyaYaz(Yol(u"m/e.mp3"_s), "ID3");
    masaustu.YollarGeldi({Yol(u"m/d.mp3"_s)}, false);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Liste().GetOge(3).Yol, Yol(u"m/d.mp3"_s));
    EXPECT_EQ(f.Oynatici().AcikIndeks(), 1);
    EXPECT_EQ(f.Oynatici().Durum(), odOynuyor);
    // Opened from the file manager: a file already in the list plays where it is...
    masaustu.YollarGeldi({Yol(u"m/d.mp3"_s)}, true);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Oynatici().AcikIndeks(), 3);
    // ... and a new one is added and plays.
    masaustu.YollarGeldi({Yol(u"m/e.mp3"_s)}, true);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 5);
    EXPECT_EQ(f.Oynatici().AcikIndeks(), 4);
    EXPECT_EQ(f.Oynatici().Durum(), odOynuyor);

    // Folders are scanned off the window thread, whoever asks: their items come when the
    // scan is done, the call itself returns at once.
    DosyaYaz(Yol(u"k1/a.mp3"_s), "ID3");
    DosyaYaz(Yol(u"k1/b.mp3"_s), "ID3");
    DosyaYaz(Yol(u"k2/c.mp3"_s), "ID3");
    // A drop while one plays: added, the item playing goes on.
    QMimeData birakilan;
    birakilan.setUrls({QUrl::fromLocalFile(Yol(u"k1"_s))});
    f.WMDropFiles(birakilan);
    EXPECT_TRUE(f.Oynatici().Taraniyor());
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 7);
    EXPECT_EQ(f.Liste().GetOge(5).Yol, Yol(u"k1/a.mp3"_s));
    EXPECT_EQ(f.Oynatici().AcikIndeks(), 4);
    EXPECT_EQ(f.Durum().ListeDegisti, true);
    // MPRIS OpenUri of a folder: accepted at once, its first item plays once it is in.
    QString hata;
    EXPECT_TRUE(bus.YolAc(Yol(u"k2"_s), hata)) << hata.toStdString();
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 8);
    EXPECT_EQ(f.Oynatici().AcikIndeks(), 7);
    EXPECT_EQ(f.Oynatici().Durum(), odOynuyor);
    // A later start's folder behind a scan: Stop cancels the scan, nothing comes.
    masaustu.YollarGeldi({Yol(u"k1"_s)}, false);
    ASSERT_TRUE(f.Oynatici().Taraniyor());
    bus.Durdur();
    EXPECT_FALSE(f.Oynatici().Taraniyor());
    ASSERT_TRUE(AcilisiBekle(f));
    Bekle([] { return false; }, 200);
    EXPECT_EQ(f.Liste().Sayi(), 8);
}

// A film played to its end (repeat off), then a seek from any source: the engine plays on
// from there, and the caption, the status line and the bus say that it plays; Space then
// pauses where it is instead of starting the list anew. The real FFmpeg engine on a real
// film with three chapters (0, 1.5 s, 3 s; 5 s long).
TEST_F(AyarTesti, SondanSonraAramaOynatirVeHerKaynakOynuyorDer)
{
    TDenemeFormu& f = FormKur(); // the real engines
    TMasaustuBaglantisi masaustu(f, nullptr);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_TRUE(f.Oynatici().FFVar());
    const QString film = Medya("film/film.mkv");
    ASSERT_TRUE(QFileInfo(film).isFile());
    Ogeler({film});
    IOynaticiDenetimi& bus = masaustu.Mpris()->Denetim();
    QWidget* video = f.VideoAlani();

    struct TArama {
        const char* Kaynak;
        std::function<void()> Yap;
        std::int64_t EnAzKonum, EnCokKonum; // where the seek lands
    };
    const TArama tablo[] = {
        {"komut KonumaGit", [&] { f.KomutCalistir(kmKonumaGit, qlonglong{1000}); }, 900, 1500},
        {"MPRIS SetPosition", [&] { bus.KonumaGit(2000); }, 1900, 2500},
        {"tus PageUp (onceki bolum)", [&] { QTest::keyClick(video, Qt::Key_PageUp); }, 1400, 2000},
        {"tus Sol (5 sn geri)", [&] { QTest::keyClick(video, Qt::Key_Left); }, 0, 800},
        {"konum cubuguna tiklama (yuzde 20)",
         [&] {
             TSurukTrackBar* c = f.KonumCubugu();
             const QPoint yer(c->width() / 5, c->height() / 2);
             QTest::mousePress(c, Qt::LeftButton, {}, yer);
             QTest::mouseRelease(c, Qt::LeftButton, {}, yer);
         },
         500, 1600},
    };
    ParcaOynat(f, 0);
    for (const TArama& a : tablo) {
        SCOPED_TRACE(a.Kaynak);
        // Played to its end: the list ended, nothing plays.
        if (f.Oynatici().Durum() != odOynuyor)
            f.KomutCalistir(kmOynat);
        ASSERT_TRUE(AcilisiBekle(f));
        f.KomutCalistir(kmKonumaGit, qlonglong{4600});
        ASSERT_TRUE(Bekle([&] { return f.Durum().ListeBitti; }, 15000));
        ASSERT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
        ASSERT_NE(bus.Durum().Durum, odOynuyor);

        video->setFocus();
        a.Yap();
        EXPECT_EQ(f.Oynatici().Durum(), odOynuyor);
        EXPECT_EQ(bus.Durum().Durum, odOynuyor);
        EXPECT_EQ(f.Durum().OynatBasligi, u"Duraklat"_s);
        EXPECT_FALSE(f.Durum().ListeBitti);
        // The status line names the chapter reached or the item playing, never the end.
        EXPECT_FALSE(f.Durum().DurumMetni.contains(u"liste bitti"_s))
            << f.Durum().DurumMetni.toStdString();
        // It really plays on from the place sought.
        std::int64_t ilk = -1;
        ASSERT_TRUE(Bekle(
            [&] {
                const std::int64_t k = f.Oynatici().KonumMs();
                if (ilk < 0 && k >= a.EnAzKonum && k <= a.EnCokKonum)
                    ilk = k;
                return ilk >= 0 && k >= ilk + 300;
            },
            10000))
            << "konum " << f.Oynatici().KonumMs();
        // Space pauses there; it does not start the list anew from 00:00.
        const std::int64_t once = f.Oynatici().KonumMs();
        QTest::keyClick(video, Qt::Key_Space);
        ASSERT_TRUE(AcilisiBekle(f));
        EXPECT_EQ(f.Oynatici().Durum(), odDuraklatti);
        EXPECT_EQ(bus.Durum().Durum, odDuraklatti);
        EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
        EXPECT_GE(f.Oynatici().KonumMs(), once - 100);
    }
}
