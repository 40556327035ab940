// Playback control: engine choice and fallback, captions and status texts, the end of an
// item, previous/next, shuffle, repeat, volume and the position display.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_surum.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

namespace {

const QString Onek = QStringLiteral(" Zelvaro " ZELVARO_SURUM "  |  ");

QString Durum(TAnaForm& AForm)
{
    return AForm.Durum().DurumMetni;
}

} // namespace

TEST(SureYazisi, Ornekler)
{
    const std::pair<std::int64_t, const char*> ornekler[] = {
        {0, "00:00"},         {59999, "00:59"},     {61000, "01:01"},
        {3599999, "59:59"},   {3600000, "1:00:00"}, {36061000, "10:01:01"},
        {3723000, "1:02:03"}, {7200000, "2:00:00"}, {5000, "00:05"},
    };
    for (const auto& [ms, metin] : ornekler)
        EXPECT_EQ(TAnaForm::SureYazisi(ms), QLatin1String(metin)) << ms;
}

TEST_F(PencereTesti, GercekMotorlaOynatma)
{
    TAnaForm& f = FormKur();
    f.show();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built: " << f.Durum().MotorNotu.toStdString();
    Ogeler({Medya("stereo.wav"), Medya("av.mp4")});
    ParcaOynat(f, 1);
    EXPECT_TRUE(f.Durum().FFEtkin);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Duraklat"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("oynuyor: av | Zelvaro ffmpeg motoru | ffmpeg "
                                              "video+ses 320x240 48000Hz"));
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_EQ(f.GecerliSatir(), 1);
    EXPECT_TRUE(f.ListeKutusu()->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(f.Durum().TuvalGorunur);
    EXPECT_FALSE(f.Durum().BilgiGorunur);
    // The position display starts running.
    ASSERT_TRUE(Bekle([&] { return f.Motor()->KonumMs() > 300; }, 5000));
    f.KonumGoster();
    EXPECT_TRUE(f.Durum().SureMetni.endsWith(QStringLiteral(" / 00:02")))
        << f.Durum().SureMetni.toStdString();
    // Pause and resume by the command.
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(f.Motor()->Durum(), odDuraklatti);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Duraklat"));
    Calistir(f, kmDurdur);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
}

// The last item plays to its end with tkYok: "liste bitti", the item stays open.
TEST_F(PencereTesti, GercekMotorlaListeSonu)
{
    TAnaForm& f = FormKur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    Ogeler({Medya("mono.wav")});
    ParcaOynat(f, 0);
    ASSERT_TRUE(f.Durum().FFEtkin);
    ASSERT_TRUE(Bekle([&] { return Durum(f) == Onek + QStringLiteral("liste bitti"); }, 8000))
        << Durum(f).toStdString();
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.Motor()->Durum(), odDurdu);
}

TEST_F(PencereTesti, YalnizSistemMotoruAcarsa)
{
    // The FFmpeg engine cannot open the item, the real system engine can.
    auto [ff, ds] = SahteMotorlar();
    ff->AcSonucu = false;
    FFabrika->GercekDS = true;
    TAnaForm& f = FormKur();
    Ogeler({Medya("stereo.wav")});
    ParcaOynat(f, 0);
    const TFormDurumu d = f.Durum();
    ASSERT_EQ(d.MotorAdi, QStringLiteral("DirectShow (sistem)")) << d.BilgiMetni.toStdString();
    EXPECT_EQ(ff->Acilanlar, QStringList{Medya("stereo.wav")});
    EXPECT_TRUE(
        d.DurumMetni.startsWith(Onek + QStringLiteral("oynuyor: stereo | DirectShow (sistem) | ")))
        << d.DurumMetni.toStdString();
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor);
    EXPECT_EQ(d.OynatBasligi, QStringLiteral("Duraklat"));
    EXPECT_FALSE(d.AtlamaBekliyor);
    f.Motor()->Kapat();
}

TEST_F(PencereTesti, IkiMotorDaAcamazsa)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({Medya("av.mp4"), Medya("not_media.mp4")});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    ff->AcSonucu = false;
    ff->Hata = QStringLiteral("ff neden");
    ds->AcSonucu = false;
    ds->Hata = QStringLiteral("ds neden");
    ParcaOynat(f, 1);
    EXPECT_EQ(f.Durum().BilgiMetni,
              QStringLiteral("not_media\r\n\r\naçılamadı: ds neden\r\n(ffmpeg: ff neden)"));
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: ds neden"));
    EXPECT_TRUE(f.Durum().DSEtkin);
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    // The window caption is left as it was; nothing plays, so the play caption reads "Oynat".
    EXPECT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
    EXPECT_EQ(f.GecerliSatir(), 0);
    f.KonumGoster();
    EXPECT_EQ(f.Durum().SureMetni, QStringLiteral("00:00 / 00:00"));

    // Without an FFmpeg engine the label has no "(ffmpeg: ...)" line.
    FForm.reset();
    auto [ff2, ds2] = SahteMotorlar();
    FFabrika->FFYok = true;
    ds2->AcSonucu = false;
    ds2->Hata = QStringLiteral("ds neden");
    TAnaForm& g = FormKur();
    EXPECT_EQ(g.Durum().MotorNotu,
              QStringLiteral("DirectShow (sistem) (ffmpeg yok: sahte: kitaplik yok)"));
    Ogeler({Medya("av.mp4"), Medya("not_media.mp4")});
    ParcaOynat(g, 1);
    const TFormDurumu d = g.Durum();
    EXPECT_EQ(d.BilgiMetni, QStringLiteral("not_media\r\n\r\naçılamadı: ds neden"));
    EXPECT_EQ(d.DurumMetni, Onek + QStringLiteral("HATA: ds neden"));
    EXPECT_TRUE(d.AtlamaBekliyor) << "the next item follows after a pause";
    EXPECT_TRUE(ff2->Acilanlar.isEmpty());
}

TEST_F(PencereTesti, GercekMotorlarBozukDosyadaIkiNedenGosterir)
{
    TAnaForm& f = FormKur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    Ogeler({Medya("not_media.mp4")});
    ParcaOynat(f, 0);
    const TFormDurumu motorlar = f.Durum();
    const QString ffNeden = motorlar.FFHatasi;
    const QString dsNeden = motorlar.DSHatasi;
    EXPECT_FALSE(ffNeden.isEmpty());
    EXPECT_FALSE(dsNeden.isEmpty());
    EXPECT_EQ(f.Durum().BilgiMetni, QStringLiteral("not_media\r\n\r\naçılamadı: ") + dsNeden +
                                        QStringLiteral("\r\n(ffmpeg: ") + ffNeden +
                                        QStringLiteral(")"));
    // The only item of the list failed: the pass is over, nothing more is tried.
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: ") + dsNeden +
                            QStringLiteral(" | listede oynatılabilir parça yok"));
}

TEST_F(PencereTesti, GecersizIndeksHicbirSeyDegistirmez)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    ParcaOynat(f, 0);
    ff->Kapatma = 0;
    const QString baslik = f.windowTitle();
    const QString durum = Durum(f);
    for (int i : {-1, 2}) {
        ParcaOynat(f, i);
        EXPECT_EQ(ff->Kapatma, 0);
        EXPECT_EQ(ff->Acilanlar.size(), 1);
        EXPECT_EQ(ff->D, odOynuyor);
        EXPECT_EQ(f.Durum().AcikIndeks, 0);
        EXPECT_EQ(f.windowTitle(), baslik);
        EXPECT_EQ(Durum(f), durum);
    }
}

// WM_MOTOR_OLAY as a posted event: the end of an item moves on by the repeat mode.
TEST_F(PencereTesti, BildirimVeTekrarKipleri)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    const auto sonaErdi = [&, ff = ff] {
        ff->D = odDurdu;
        ff->OlaySonucu = true;
        QCoreApplication::postEvent(f.Oynatici().BildirimAlicisi(), new QEvent(MotorOlayTuru));
        QCoreApplication::processEvents();
        EXPECT_TRUE(AcilisiBekle(f));
    };
    ParcaOynat(f, 1);
    // A notification that reports nothing changes nothing.
    QCoreApplication::postEvent(f.Oynatici().BildirimAlicisi(), new QEvent(MotorOlayTuru));
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->Acilanlar.size(), 1);

    f.KomutCalistir(kmTekrarAyarla, static_cast<int>(tkYok));
    sonaErdi();
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("liste bitti"));
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    // Play after the end plays the list again from its first item.
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(ff->Acilanlar, (QStringList{"/m/b.mp3", "/m/a.mp3"}));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(ff->D, odOynuyor);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Duraklat"));
    // Stopped (not ended), play resumes the same item.
    Calistir(f, kmDurdur);
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(ff->Acilanlar.size(), 2);
    EXPECT_EQ(ff->D, odOynuyor);

    ParcaOynat(f, 1);
    f.KomutCalistir(kmTekrarAyarla, static_cast<int>(tkTek));
    sonaErdi();
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/b.mp3"));
    EXPECT_EQ(ff->Acilanlar.size(), 4);
    // Next in repeat-one moves on, wrapping.
    Calistir(f, kmSonraki);
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);

    f.KomutCalistir(kmTekrarAyarla, static_cast<int>(tkHepsi));
    sonaErdi();
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    ASSERT_EQ(ff->Acilanlar.size(), 6);

    // A failure while playing: "HATA: " at once; play/pause in the pause that follows
    // reopens the current row, and nothing else is opened afterwards.
    const auto bozuldu = [&, ff = ff] {
        ff->D = odHata;
        ff->Hata = QStringLiteral("okuma hatasi");
        ff->OlaySonucu = true;
        QCoreApplication::postEvent(f.Oynatici().BildirimAlicisi(), new QEvent(MotorOlayTuru));
        QCoreApplication::processEvents();
        EXPECT_TRUE(AcilisiBekle(f));
    };
    bozuldu();
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: okuma hatasi"));
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Oynat"));
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_EQ(ff->Acilanlar.size(), 6);
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(ff->Acilanlar.size(), 7);
    EXPECT_EQ(ff->D, odOynuyor);
    QTest::qWait(1500);
    EXPECT_EQ(ff->Acilanlar.size(), 7);
    // Left alone, the pause ends with the next item (repeat-all wraps to the first).
    bozuldu();
    EXPECT_EQ(ff->Acilanlar.size(), 7);
    ASSERT_TRUE(Bekle([&, ff = ff] { return ff->Acilanlar.size() == 8; }, 5000));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.Durum().OynatBasligi, QStringLiteral("Duraklat"));
}

// Items that cannot be opened are shown and logged, then skipped after a short pause; a pass
// over the whole list that found nothing playable stops.
TEST_F(PencereTesti, AcilamayanParcalarAtlanir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    ff->Bozuklar = ds->Bozuklar = {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")};
    ds->Hata = QStringLiteral("bozuk dosya");

    struct TDurum {
        TTekrarKipi Tekrar;
        QStringList Bozuklar;
        int Ilk;              // the row play starts from
        QStringList Beklenen; // tried in order (the FFmpeg engine is tried first for each)
        const char* Son;      // the status line at the end
    };
    const TDurum durumlar[] = {
        // Two broken items, then one that plays.
        {tkYok, {"/m/a.mp3", "/m/b.mp3"}, 0, {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}, "oynuyor: c"},
        // Repeat-one does not retry a broken item: it moves on.
        {tkTek, {"/m/a.mp3"}, 0, {"/m/a.mp3", "/m/b.mp3"}, "oynuyor: b"},
        // Nothing playable: one pass, also with repeat-all (which would wrap), then a stop.
        {tkHepsi,
         {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"},
         1,
         {"/m/b.mp3", "/m/c.mp3", "/m/a.mp3"},
         "HATA: bozuk dosya | listede oynatılabilir parça yok"},
        // The last item broken without repeat: the list ends.
        {tkYok, {"/m/c.mp3"}, 2, {"/m/c.mp3"}, "liste bitti"},
    };
    for (const TDurum& d : durumlar) {
        SCOPED_TRACE(d.Son);
        Calistir(f, kmDurdur);
        f.KomutCalistir(kmTekrarAyarla, static_cast<int>(d.Tekrar));
        ff->Bozuklar = ds->Bozuklar = d.Bozuklar;
        ff->Acilanlar.clear();
        f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(d.Ilk, 0));
        ff->D = ds->D = odKapali;
        Calistir(f, kmOynatDuraklat);
        ASSERT_FALSE(ff->Acilanlar.isEmpty());
        EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: bozuk dosya"));
        EXPECT_TRUE(Bekle([&, ff = ff] { return ff->Acilanlar.size() >= d.Beklenen.size(); },
                          3000 * static_cast<int>(d.Beklenen.size())));
        EXPECT_TRUE(Bekle(
            [&] {
                return Durum(f) == Onek + QString::fromUtf8(d.Son) ||
                       Durum(f).startsWith(Onek + QString::fromUtf8(d.Son) + QStringLiteral(" | "));
            },
            3000))
            << Durum(f).toStdString();
        // Nothing more is tried afterwards.
        QTest::qWait(1300);
        EXPECT_EQ(ff->Acilanlar, d.Beklenen);
    }
}

// A skip waiting after a failure is cancelled by Stop.
TEST_F(PencereTesti, DurdurBekleyenAtlamayiIptalEder)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    ff->Bozuklar = ds->Bozuklar = {QStringLiteral("/m/a.mp3")};
    ParcaOynat(f, 0);
    ASSERT_EQ(ds->Acilanlar, QStringList{"/m/a.mp3"});
    Calistir(f, kmDurdur);
    QTest::qWait(1500);
    EXPECT_EQ(ff->Acilanlar, QStringList{"/m/a.mp3"});
    EXPECT_EQ(ds->Acilanlar, QStringList{"/m/a.mp3"});
    // Without the stop it moves on.
    ParcaOynat(f, 0);
    EXPECT_TRUE(Bekle([&, ff = ff] { return ff->Acilanlar.size() == 3; }, 5000));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/b.mp3"));
}

// After "liste bitti" with shuffle on, play starts a newly drawn order from its first item.
TEST_F(PencereTesti, ListeBittiktenSonraKarisikYeniSirayla)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    QStringList yollar;
    for (int i = 0; i < 12; ++i)
        yollar << QStringLiteral("/m/%1.mp3").arg(i);
    Ogeler(yollar);
    Calistir(f, kmKarisik);
    f.KomutCalistir(kmTekrarAyarla, static_cast<int>(tkYok));
    const std::vector<std::int32_t> sira = f.Liste().KarisikSira();
    ASSERT_EQ(sira.size(), 12u);
    ParcaOynat(f, sira.back());
    ff->D = odDurdu;
    ff->OlaySonucu = true;
    QCoreApplication::postEvent(f.Oynatici().BildirimAlicisi(), new QEvent(MotorOlayTuru));
    QCoreApplication::processEvents();
    ASSERT_EQ(Durum(f), Onek + QStringLiteral("liste bitti"));
    Calistir(f, kmOynatDuraklat);
    EXPECT_NE(f.Liste().KarisikSira(), sira);
    ASSERT_FALSE(f.Liste().KarisikSira().empty());
    EXPECT_EQ(f.Durum().AcikIndeks, f.Liste().KarisikSira().front());
    EXPECT_EQ(ff->D, odOynuyor);
}

TEST_F(PencereTesti, OncekiUcSaniyeKurali)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    struct Durum {
        TOynatmaDurumu D;
        std::int64_t Konum;
        bool Basa;
    };
    const Durum durumlar[] = {
        {odOynuyor, 2900, false},
        {odOynuyor, 3100, true},
        {odOynuyor, 3000, false},
        {odDuraklatti, 10000, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.Konum);
        ParcaOynat(f, 1);
        ff->D = d.D;
        ff->Konum = d.Konum;
        ff->Gidilenler.clear();
        Calistir(f, kmOnceki);
        if (d.Basa) {
            EXPECT_EQ(ff->Gidilenler, std::vector<std::int64_t>{0});
            EXPECT_EQ(f.Durum().AcikIndeks, 1);
        } else {
            EXPECT_TRUE(ff->Gidilenler.empty());
            EXPECT_EQ(f.Durum().AcikIndeks, 0);
        }
    }
}

TEST_F(PencereTesti, OynatKomutuSeciliSatiriYaDaIlkOgeyiOynatir)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Calistir(f, kmOynatDuraklat); // empty list: nothing
    EXPECT_TRUE(ff->Acilanlar.isEmpty());
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    Calistir(f, kmOynatDuraklat); // no current row: the first item
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    Calistir(f, kmDurdur);
    f.Motor()->Kapat();
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(2, 0));
    Calistir(f, kmOynatDuraklat);
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/c.mp3"));
    // Return and Enter on the focused list play its current row; other keys do not.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.ListeKutusu()->setFocus();
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(1, 0));
    const qsizetype acilan = ff->Acilanlar.size();
    QTest::keyClick(f.ListeKutusu(), Qt::Key_X); // no title starts with "x"
    EXPECT_EQ(ff->Acilanlar.size(), acilan);
    QTest::keyClick(f.ListeKutusu(), Qt::Key_Return);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/b.mp3"));
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(0, 0));
    QTest::keyClick(f.ListeKutusu(), Qt::Key_Enter);
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    // Double click too.
    f.ListeKutusu()->setCurrentIndex(f.ListeKutusu()->model()->index(2, 0));
    const QRect satir = f.ListeKutusu()->visualRect(f.ListeKutusu()->model()->index(2, 0));
    QTest::mouseClick(f.ListeKutusu()->viewport(), Qt::LeftButton, {}, satir.center());
    QTest::mouseDClick(f.ListeKutusu()->viewport(), Qt::LeftButton, {}, satir.center());
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/c.mp3"));
}

TEST_F(PencereTesti, KarisikVeTekrarDugmeleriMenuylerBirlikte)
{
    TAnaForm& f = FormKur();
    for (int i = 0; i < 12; ++i)
        f.ListeyeEkle(QStringLiteral("/m/%1.mp3").arg(i));
    f.ListeyiTazele();
    Calistir(f, kmKarisik);
    EXPECT_EQ(f.Durum().KarisikBasligi, QStringLiteral("Karışık: Açık"));
    EXPECT_TRUE(f.Komut(kmKarisik)->isChecked());
    const std::vector<std::int32_t> ilk = f.Liste().KarisikSira();
    EXPECT_EQ(ilk.size(), 12u);
    Calistir(f, kmKarisik);
    EXPECT_EQ(f.Durum().KarisikBasligi, QStringLiteral("Karışık: Kapalı"));
    EXPECT_FALSE(f.Komut(kmKarisik)->isChecked());
    Calistir(f, kmKarisik);
    EXPECT_NE(f.Liste().KarisikSira(), ilk);

    const char* const basliklar[] = {"Tekrar: Hepsi", "Tekrar: Tek", "Tekrar: Yok",
                                     "Tekrar: Hepsi"};
    const TTekrarKipi kipler[] = {tkHepsi, tkTek, tkYok, tkHepsi};
    for (int i = 0; i < 4; ++i) {
        f.Parcalar().Tekrar->click();
        EXPECT_EQ(f.Durum().Tekrar, kipler[i]);
        EXPECT_EQ(f.Durum().TekrarBasligi, QString::fromUtf8(basliklar[i]));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(f.Komut(TekrarKomutu(k))->isChecked(), k == kipler[i]);
    }
    // The menu items set the mode by their tags.
    f.Komut(TekrarKomutu(tkTek))->trigger();
    EXPECT_EQ(f.Durum().Tekrar, tkTek);
    EXPECT_EQ(f.Durum().TekrarBasligi, QStringLiteral("Tekrar: Tek"));
    f.Komut(TekrarKomutu(tkYok))->trigger();
    EXPECT_EQ(f.Durum().Tekrar, tkYok);
    EXPECT_TRUE(f.Komut(TekrarKomutu(tkYok))->isChecked());
    EXPECT_FALSE(f.Komut(TekrarKomutu(tkTek))->isChecked());
    // The shuffle menu item follows the flag, not its own click.
    f.Komut(kmKarisik)->trigger();
    EXPECT_EQ(f.Durum().Karisik, false);
    EXPECT_FALSE(f.Komut(kmKarisik)->isChecked());
}

TEST_F(PencereTesti, SesCubuguVeKonumGosterimi)
{
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3")});
    EXPECT_EQ(f.Durum().SesCubugu, 80);
    ParcaOynat(f, 0);
    EXPECT_EQ(ff->SonSes, 80);
    f.KomutCalistir(kmSesAyarla, 35);
    EXPECT_EQ(f.Durum().SesYuzde, 35);
    EXPECT_EQ(ff->SonSes, 35);

    struct Durum {
        std::int64_t Sure, Konum;
        const char* Metin;
        int Cubuk;
    };
    const Durum durumlar[] = {
        {600000, 300000, "05:00 / 10:00", 500},
        {7200000, 3723000, "1:02:03 / 2:00:00", 517},
        {3599000, 5000, "00:05 / 59:59", 1},
        {0, 4000, "00:04 / 00:00", 1}, // unknown duration: the bar stays
        {3000, 2999, "00:02 / 00:03", 1000},
    };
    for (const Durum& d : durumlar) {
        ff->Sure = d.Sure;
        ff->Konum = d.Konum;
        f.KonumGoster();
        EXPECT_EQ(f.Durum().SureMetni, QLatin1String(d.Metin));
        EXPECT_EQ(f.Durum().KonumCubugu, d.Cubuk) << d.Metin;
    }
    ff->D = odKapali;
    f.KonumGoster();
    EXPECT_EQ(f.Durum().SureMetni, QStringLiteral("00:00 / 00:00"));
    EXPECT_EQ(f.Durum().KonumCubugu, 1000);
}

// With the real engines: a list file whose first entry is missing plays its second entry
// after the pause, and the log names the missing file.
TEST_F(PencereTesti, ListedeEksikGirdiAtlanir)
{
    TAnaForm& f = FormKur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    const QString liste = Yol(QStringLiteral("eksik.m3u8"));
    {
        QFile d(liste);
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write((Yol(QStringLiteral("yok/kayip.mp3")) + QStringLiteral("\r\n") +
                 Medya("stereo.wav") + QStringLiteral("\r\n"))
                    .toUtf8());
    }
    f.YollariEkle({liste}, true);
    ASSERT_TRUE(AcilisiBekle(f));
    ASSERT_EQ(f.Durum().ParcaSayisi, 2);
    EXPECT_TRUE(f.Durum().DurumMetni.startsWith(Onek + QStringLiteral("HATA: ")))
        << f.Durum().DurumMetni.toStdString();
    EXPECT_TRUE(f.Durum().AtlamaBekliyor);
    ASSERT_TRUE(
        Bekle([&] { return f.Durum().AcikIndeks == 1 && !f.Durum().AtlamaBekliyor; }, 5000));
    ASSERT_TRUE(AcilisiBekle(f));
    const TFormDurumu d = f.Durum();
    EXPECT_EQ(d.PencereBasligi, QStringLiteral("stereo  -  Zelvaro"));
    EXPECT_TRUE(d.DurumMetni.startsWith(Onek + QStringLiteral("oynuyor: stereo | ")))
        << d.DurumMetni.toStdString();
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor);
    // The log lies beside the program.
    QFile gunluk(QCoreApplication::applicationDirPath() + QStringLiteral("/zelvaro_gunluk.txt"));
    ASSERT_TRUE(gunluk.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(gunluk.readAll())
                    .contains(QStringLiteral("oynatilamadi: ") +
                              Yol(QStringLiteral("yok/kayip.mp3")) + QStringLiteral(" - ")));
    f.Motor()->Kapat();
}
