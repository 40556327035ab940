// Playback control: engine choice and fallback, captions and status texts, the end of an
// item, previous/next, shuffle, repeat, volume and the position display.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_model.h"

#include <QAction>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

const QString Onek = QStringLiteral(" Zelvaro 0.3.0+KV770  |  ");

QString Durum(TAnaForm& AForm)
{
    return AForm.FDurum->currentMessage();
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
    if (!f.FMotorFFI)
        GTEST_SKIP() << "decoder library not built: " << f.FMotorNotu.toStdString();
    Ogeler({Medya("stereo.wav"), Medya("av.mp4")});
    f.ParcaOynat(1);
    EXPECT_EQ(f.FMotor, f.FMotorFFI);
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Duraklat"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("oynuyor: av | Zelvaro ffmpeg motoru | ffmpeg "
                                              "video+ses 320x240 48000Hz"));
    EXPECT_EQ(f.FAcikIndeks, 1);
    EXPECT_EQ(f.GecerliSatir(), 1);
    EXPECT_TRUE(f.FListe->selectionModel()->isRowSelected(1, {}));
    EXPECT_TRUE(f.FTuval->isVisible());
    EXPECT_FALSE(f.FBilgi->isVisible());
    // The position display starts running.
    ASSERT_TRUE(Bekle([&] { return f.FMotor->KonumMs() > 300; }, 5000));
    f.KonumGoster();
    EXPECT_TRUE(f.FSure->text().endsWith(QStringLiteral(" / 00:02")))
        << f.FSure->text().toStdString();
    // Pause and resume by the command.
    f.OynatDuraklatKomutu();
    EXPECT_EQ(f.FMotor->Durum(), odDuraklatti);
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Oynat"));
    f.OynatDuraklatKomutu();
    EXPECT_EQ(f.FMotor->Durum(), odOynuyor);
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Duraklat"));
    f.DurdurKomutu();
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Oynat"));
}

// The last item plays to its end with tkYok: "liste bitti", the item stays open.
TEST_F(PencereTesti, GercekMotorlaListeSonu)
{
    TAnaForm& f = FormKur();
    if (!f.FMotorFFI)
        GTEST_SKIP() << "decoder library not built";
    Ogeler({Medya("mono.wav")});
    f.ParcaOynat(0);
    ASSERT_EQ(f.FMotor, f.FMotorFFI);
    ASSERT_TRUE(Bekle([&] { return Durum(f) == Onek + QStringLiteral("liste bitti"); }, 8000))
        << Durum(f).toStdString();
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Oynat"));
    EXPECT_EQ(f.FAcikIndeks, 0);
    EXPECT_EQ(f.FMotor->Durum(), odDurdu);
}

TEST_F(PencereTesti, YalnizSistemMotoruAcarsa)
{
    TAnaForm& f = FormKur();
    // The FFmpeg engine cannot open the item, the real system engine can.
    auto ff = std::make_shared<TSahteMotor>(QStringLiteral("Zelvaro ffmpeg motoru"));
    ff->AcSonucu = false;
    f.FMotorFF = nullptr;
    f.FMotorFFI = ff;
    f.FMotor = ff;
    Ogeler({Medya("stereo.wav")});
    f.ParcaOynat(0);
    ASSERT_EQ(f.FMotor, f.FMotorDS) << f.FBilgi->text().toStdString();
    EXPECT_TRUE(
        Durum(f).startsWith(Onek + QStringLiteral("oynuyor: stereo | DirectShow (sistem) | ")))
        << Durum(f).toStdString();
    EXPECT_EQ(f.FMotor->Durum(), odOynuyor);
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Duraklat"));
    f.FMotor->Kapat();
}

TEST_F(PencereTesti, IkiMotorDaAcamazsa)
{
    TAnaForm& f = FormKur();
    Ogeler({Medya("av.mp4"), Medya("not_media.mp4")});
    auto [ff, ds] = SahteMotorlar();
    f.ParcaOynat(0);
    ASSERT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    ff->AcSonucu = false;
    ff->Hata = QStringLiteral("ff neden");
    ds->AcSonucu = false;
    ds->Hata = QStringLiteral("ds neden");
    f.ParcaOynat(1);
    EXPECT_EQ(f.FBilgi->text(),
              QStringLiteral("not_media\r\n\r\naçılamadı: ds neden\r\n(ffmpeg: ff neden)"));
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: ds neden"));
    EXPECT_EQ(f.FMotor, f.FMotorDS);
    EXPECT_EQ(f.FAcikIndeks, 1);
    // Window caption and play caption are left as they were.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("av  -  Zelvaro"));
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Duraklat"));
    EXPECT_EQ(f.GecerliSatir(), 0);
    f.KonumGoster();
    EXPECT_EQ(f.FSure->text(), QStringLiteral("00:00 / 00:00"));

    // Without an FFmpeg engine the label has no "(ffmpeg: ...)" line.
    f.FMotorFFI = nullptr;
    f.FMotor = ds;
    f.ParcaOynat(1);
    EXPECT_EQ(f.FBilgi->text(), QStringLiteral("not_media\r\n\r\naçılamadı: ds neden"));
}

TEST_F(PencereTesti, GercekMotorlarBozukDosyadaIkiNedenGosterir)
{
    TAnaForm& f = FormKur();
    if (!f.FMotorFFI)
        GTEST_SKIP() << "decoder library not built";
    Ogeler({Medya("not_media.mp4")});
    f.ParcaOynat(0);
    const QString ffNeden = f.FMotorFFI->SonHata();
    const QString dsNeden = f.FMotorDS->SonHata();
    EXPECT_FALSE(ffNeden.isEmpty());
    EXPECT_FALSE(dsNeden.isEmpty());
    EXPECT_EQ(f.FBilgi->text(), QStringLiteral("not_media\r\n\r\naçılamadı: ") + dsNeden +
                                    QStringLiteral("\r\n(ffmpeg: ") + ffNeden +
                                    QStringLiteral(")"));
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: ") + dsNeden);
}

TEST_F(PencereTesti, GecersizIndeksHicbirSeyDegistirmez)
{
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    auto [ff, ds] = SahteMotorlar();
    f.ParcaOynat(0);
    const QString baslik = f.windowTitle();
    const QString durum = Durum(f);
    for (int i : {-1, 2}) {
        f.ParcaOynat(i);
        EXPECT_EQ(ff->Kapatma, 1);
        EXPECT_EQ(ff->Acilanlar.size(), 1);
        EXPECT_EQ(ff->D, odOynuyor);
        EXPECT_EQ(f.FAcikIndeks, 0);
        EXPECT_EQ(f.windowTitle(), baslik);
        EXPECT_EQ(Durum(f), durum);
    }
}

// WM_MOTOR_OLAY as a posted event: the end of an item moves on by the repeat mode.
TEST_F(PencereTesti, BildirimVeTekrarKipleri)
{
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    auto [ff, ds] = SahteMotorlar();
    const auto sonaErdi = [&, ff = ff] {
        ff->D = odDurdu;
        ff->OlaySonucu = true;
        QCoreApplication::postEvent(&f, new QEvent(MotorOlayTuru));
        QCoreApplication::processEvents();
    };
    f.ParcaOynat(1);
    // A notification that reports nothing changes nothing.
    QCoreApplication::postEvent(&f, new QEvent(MotorOlayTuru));
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->Acilanlar.size(), 1);

    f.FTekrar = tkYok;
    sonaErdi();
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("liste bitti"));
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Oynat"));
    EXPECT_EQ(f.FAcikIndeks, 1);
    // Play/pause on the ended engine resumes it, it does not reopen.
    f.OynatDuraklatKomutu();
    EXPECT_EQ(ff->Acilanlar.size(), 1);
    EXPECT_EQ(ff->Oynatma, 2);

    f.FTekrar = tkTek;
    sonaErdi();
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/b.mp3"));
    EXPECT_EQ(ff->Acilanlar.size(), 2);
    // Next in repeat-one moves on, wrapping.
    f.SonrakiKomutu();
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    EXPECT_EQ(f.FAcikIndeks, 0);

    f.FTekrar = tkHepsi;
    sonaErdi();
    EXPECT_EQ(f.FAcikIndeks, 1);

    // A failure while playing: "HATA: ", the list does not advance.
    ff->D = odHata;
    ff->Hata = QStringLiteral("okuma hatasi");
    ff->OlaySonucu = true;
    QCoreApplication::postEvent(&f, new QEvent(MotorOlayTuru));
    QCoreApplication::processEvents();
    EXPECT_EQ(Durum(f), Onek + QStringLiteral("HATA: okuma hatasi"));
    EXPECT_EQ(f.FDOynat->text(), QStringLiteral("Oynat"));
    EXPECT_EQ(f.FAcikIndeks, 1);
    // The next play/pause reopens the current row.
    f.OynatDuraklatKomutu();
    EXPECT_EQ(ff->Acilanlar.size(), 5);
    EXPECT_EQ(ff->D, odOynuyor);
}

TEST_F(PencereTesti, OncekiUcSaniyeKurali)
{
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")});
    auto [ff, ds] = SahteMotorlar();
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
        f.ParcaOynat(1);
        ff->D = d.D;
        ff->Konum = d.Konum;
        ff->Gidilenler.clear();
        f.OncekiKomutu();
        if (d.Basa) {
            EXPECT_EQ(ff->Gidilenler, std::vector<std::int64_t>{0});
            EXPECT_EQ(f.FAcikIndeks, 1);
        } else {
            EXPECT_TRUE(ff->Gidilenler.empty());
            EXPECT_EQ(f.FAcikIndeks, 0);
        }
    }
}

TEST_F(PencereTesti, OynatKomutuSeciliSatiriYaDaIlkOgeyiOynatir)
{
    TAnaForm& f = FormKur();
    auto [ff, ds] = SahteMotorlar();
    f.OynatDuraklatKomutu(); // empty list: nothing
    EXPECT_TRUE(ff->Acilanlar.isEmpty());
    Ogeler({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3"), QStringLiteral("/m/c.mp3")});
    f.OynatDuraklatKomutu(); // no current row: the first item
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
    f.DurdurKomutu();
    f.FMotor->Kapat();
    f.FListe->setCurrentIndex(f.FListeModeli->index(2));
    f.OynatDuraklatKomutu();
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/c.mp3"));
    // Enter and double click on the list play its current row.
    f.FListe->setCurrentIndex(f.FListeModeli->index(1));
    EXPECT_FALSE(f.ListeTusu(Qt::Key_A));
    EXPECT_TRUE(f.ListeTusu(Qt::Key_Return));
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/b.mp3"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.FListe->setFocus();
    f.FListe->setCurrentIndex(f.FListeModeli->index(0));
    QTest::keyClick(f.FListe, Qt::Key_Enter);
    EXPECT_EQ(ff->Acilanlar.last(), QStringLiteral("/m/a.mp3"));
}

TEST_F(PencereTesti, KarisikVeTekrarDugmeleriMenuylerBirlikte)
{
    TAnaForm& f = FormKur();
    for (int i = 0; i < 12; ++i)
        f.FCalma->Ekle(QStringLiteral("/m/%1.mp3").arg(i));
    f.ListeyiTazele();
    f.KarisikKomutu();
    EXPECT_EQ(f.FDKarisik->text(), QStringLiteral("Karışık: Açık"));
    EXPECT_TRUE(f.FMiKarisik->isChecked());
    const std::vector<std::int32_t> ilk = f.FCalma->KarisikSira();
    EXPECT_EQ(ilk.size(), 12u);
    f.KarisikKomutu();
    EXPECT_EQ(f.FDKarisik->text(), QStringLiteral("Karışık: Kapalı"));
    EXPECT_FALSE(f.FMiKarisik->isChecked());
    f.KarisikKomutu();
    EXPECT_NE(f.FCalma->KarisikSira(), ilk);

    const char* const basliklar[] = {"Tekrar: Hepsi", "Tekrar: Tek", "Tekrar: Yok",
                                     "Tekrar: Hepsi"};
    const TTekrarKipi kipler[] = {tkHepsi, tkTek, tkYok, tkHepsi};
    for (int i = 0; i < 4; ++i) {
        f.FDTekrar->click();
        EXPECT_EQ(f.FTekrar, kipler[i]);
        EXPECT_EQ(f.FDTekrar->text(), QString::fromUtf8(basliklar[i]));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(f.FMiTekrar[static_cast<std::size_t>(k)]->isChecked(), k == kipler[i]);
    }
    // The menu items set the mode by their tags.
    f.FMiTekrar[tkTek]->trigger();
    EXPECT_EQ(f.FTekrar, tkTek);
    EXPECT_EQ(f.FDTekrar->text(), QStringLiteral("Tekrar: Tek"));
    f.FMiTekrar[tkYok]->trigger();
    EXPECT_EQ(f.FTekrar, tkYok);
    EXPECT_TRUE(f.FMiTekrar[tkYok]->isChecked());
    EXPECT_FALSE(f.FMiTekrar[tkTek]->isChecked());
    // The shuffle menu item follows the flag, not its own click.
    f.FMiKarisik->trigger();
    EXPECT_EQ(f.FKarisik, false);
    EXPECT_FALSE(f.FMiKarisik->isChecked());
}

TEST_F(PencereTesti, SesCubuguVeKonumGosterimi)
{
    TAnaForm& f = FormKur();
    Ogeler({QStringLiteral("/m/a.mp3")});
    auto [ff, ds] = SahteMotorlar();
    EXPECT_EQ(f.FSes->value(), 80);
    f.ParcaOynat(0);
    EXPECT_EQ(ff->SonSes, 80);
    f.FSes->setValue(35);
    EXPECT_EQ(f.FSesYuzde, 35);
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
        f.SayacTiki();
        EXPECT_EQ(f.FSure->text(), QLatin1String(d.Metin));
        EXPECT_EQ(f.FKonum->value(), d.Cubuk) << d.Metin;
    }
    ff->D = odKapali;
    f.SayacTiki();
    EXPECT_EQ(f.FSure->text(), QStringLiteral("00:00 / 00:00"));
    EXPECT_EQ(f.FKonum->value(), 1000);
}
