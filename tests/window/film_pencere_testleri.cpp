// A film in the window: the sound and subtitle tracks offered by the engine in the menus
// "Ses" and "Altyazı" under Turkish names, the defaults by language and flags, the keys that
// cycle them, the subtitle delay, chapters by PageUp/PageDown with their marks, and the
// choice kept with the resume point.
#include "ayar_ortak.h"

#include "u_zelvaro_ini.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

TIz Iz(std::int32_t AKimlik, TIzTuru ATur, const char* ADil, const char* ABaslik = "",
       bool AVarsayilan = false, bool AZorunlu = false, bool ADis = false)
{
    TIz i;
    i.Kimlik = AKimlik;
    i.Tur = ATur;
    i.Dil = QString::fromUtf8(ADil);
    i.Baslik = QString::fromUtf8(ABaslik);
    i.Varsayilan = AVarsayilan;
    i.Zorunlu = AZorunlu;
    i.DisDosya = ADis;
    return i;
}

QMenu* UstMenu(QMenuBar* AMenu, const QString& ABaslik)
{
    for (QAction* a : AMenu->actions())
        if (a->text() == ABaslik)
            return a->menu();
    return nullptr;
}

// The checkable items of a track menu: their captions, the checked one marked "*".
QStringList MenuOgeleri(QMenu* AMenu)
{
    QStringList s;
    for (QAction* a : AMenu->actions())
        if (a->isCheckable())
            s << (a->isChecked() ? u"*"_s : QString()) + a->text();
    return s;
}

} // namespace

TEST(IzAdi, TurkceAdlarVeNotlar)
{
    const struct {
        TIz Iz;
        std::int32_t Sira;
        const char* Beklenen;
    } tablo[] = {
        {Iz(1, itSes, "tur", "", true), 0, "Türkçe (varsayılan)"},
        {Iz(2, itSes, "eng", "Yorum"), 1, "İngilizce - Yorum"},
        {Iz(3, itAltyazi, "ENG", "", false, true), 0, "İngilizce (zorunlu)"},
        {Iz(4, itAltyazi, "tur", "", false, false, true), 0, "Türkçe (dosya)"},
        {Iz(5, itSes, "", ""), 2, "3. iz"},
        {Iz(6, itSes, "und", "Müzik"), 0, "1. iz - Müzik"},
        {Iz(7, itSes, "xyz", ""), 0, "xyz"},
        {Iz(8, itSes, "ger", "Almanca"), 0, "Almanca"},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(TOynatici::IzAdi(t.Iz, t.Sira), QString::fromUtf8(t.Beklenen)) << t.Beklenen;
}

TEST_F(AyarTesti, FilmIzleriVarsayilanlarTuslarVeOturum)
{
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses_dili=eng\r\n");
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->Sure = 600000;
    ff->IzListesi = {Iz(1, itSes, "tur", "", true), Iz(2, itSes, "eng", "Yorum"),
                     Iz(3, itAltyazi, "eng"), Iz(4, itAltyazi, "tur")};
    ff->BolumListesi = {{0, u"Giriş"_s}, {120000, u"Orta"_s}, {300000, QString()}};
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/film.mkv"_s), Yol(u"m/ikinci.mkv"_s)});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
    QCoreApplication::processEvents();

    // Defaults: the sound in "ses_dili" (not the one marked default), subtitles in
    // "altyazi_dili" (tur unless set).
    EXPECT_EQ(ff->SeciliIz(itSes), 2);
    EXPECT_EQ(ff->SeciliIz(itAltyazi), 4);
    QMenu* ses = UstMenu(f.Parcalar().AnaMenu, u"&Ses"_s);
    QMenu* altyazi = UstMenu(f.Parcalar().AnaMenu, u"&Altyazı"_s);
    ASSERT_TRUE(ses && altyazi);
    EXPECT_EQ(MenuOgeleri(ses), (QStringList{u"Türkçe (varsayılan)"_s, u"*İngilizce - Yorum"_s}));
    EXPECT_EQ(MenuOgeleri(altyazi),
              (QStringList{u"Altyazı kapalı"_s, u"İngilizce"_s, u"*Türkçe"_s}));

    // B: the next sound track, shown on the picture and in the status line.
    QWidget* video = f.VideoAlani();
    video->setFocus();
    QTest::keyClick(video, Qt::Key_B);
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->SeciliIz(itSes), 1);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Ses: Türkçe (varsayılan)"_s))
        << f.DurumMetni().toStdString();
    EXPECT_EQ(MenuOgeleri(ses).front(), u"*Türkçe (varsayılan)"_s);
    // V: the subtitles go round, "off" included.
    QTest::keyClick(video, Qt::Key_V);
    EXPECT_EQ(ff->SeciliIz(itAltyazi), -1);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Altyazı: kapalı"_s));
    QTest::keyClick(video, Qt::Key_V);
    EXPECT_EQ(ff->SeciliIz(itAltyazi), 3);
    // The menu item chooses directly.
    QAction* turkce = nullptr;
    for (QAction* a : altyazi->actions())
        if (a->text() == u"Türkçe"_s)
            turkce = a;
    ASSERT_TRUE(turkce);
    turkce->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->SeciliIz(itAltyazi), 4);
    EXPECT_EQ(MenuOgeleri(altyazi),
              (QStringList{u"Altyazı kapalı"_s, u"İngilizce"_s, u"*Türkçe"_s}));
    // Z and X: the delay in steps of 100 ms.
    QTest::keyClick(video, Qt::Key_X);
    QTest::keyClick(video, Qt::Key_X);
    QTest::keyClick(video, Qt::Key_Z);
    EXPECT_EQ(ff->Gecikme, 100);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Altyazı gecikmesi: +100 ms"_s));

    // Chapters: marks on the seek bar; PageDown and PageUp move by chapter, with the title.
    EXPECT_EQ(f.KonumCubugu()->Isaretler(), (std::vector<int>{200, 500}));
    ff->Konum = 10000;
    QTest::keyClick(video, Qt::Key_PageDown);
    EXPECT_EQ(ff->Gidilenler.back(), 120000);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Bölüm 2/3: Orta"_s)) << f.DurumMetni().toStdString();
    ff->Konum = 130000; // 10 s into chapter 2: PageUp goes to its start
    QTest::keyClick(video, Qt::Key_PageUp);
    EXPECT_EQ(ff->Gidilenler.back(), 120000);
    ff->Konum = 121000; // at its start: PageUp goes to chapter 1
    QTest::keyClick(video, Qt::Key_PageUp);
    EXPECT_EQ(ff->Gidilenler.back(), 0);
    ff->Konum = 310000; // 10 s into the last chapter
    QTest::keyClick(video, Qt::Key_PageUp);
    EXPECT_EQ(ff->Gidilenler.back(), 300000);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Bölüm 3/3: 3. bölüm"_s));

    // The choice is kept with the resume point, and comes back with it.
    ff->Konum = 200000;
    FormuKapat();
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_ses_izi", -9), 1);
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_altyazi_izi", -9), 4);
    auto [ff2, ds2] = SahteMotorlar();
    ff2->Video = true;
    ff2->Sure = 600000;
    ff2->IzListesi = ff->IzListesi;
    TDenemeFormu& g = FormKur();
    Calistir(g, kmOynatDuraklat);
    EXPECT_EQ(g.Oynatici().AcikIndeks(), 0);
    EXPECT_EQ(ff2->SeciliIz(itSes), 1) << "kept, not ses_dili's";
    EXPECT_EQ(ff2->SeciliIz(itAltyazi), 4);
    // Another item gets the defaults again.
    ParcaOynat(g, 1);
    EXPECT_EQ(ff2->SeciliIz(itSes), 2);
}

// Subtitles on without a language match only for a forced track, a file beside the medium or
// a track marked default; otherwise they stay off.
TEST_F(AyarTesti, AltyaziVarsayilanlari)
{
    const struct {
        const char* Ad;
        std::vector<TIz> Izler;
        std::int32_t Beklenen;
    } tablo[] = {
        {"eslesen yok", {Iz(1, itSes, "tur"), Iz(3, itAltyazi, "eng")}, -1},
        {"zorunlu", {Iz(3, itAltyazi, "eng"), Iz(4, itAltyazi, "fra", "", false, true)}, 4},
        {"yan dosya", {Iz(3, itAltyazi, "eng"), Iz(5, itAltyazi, "", "", false, false, true)}, 5},
        {"varsayilan", {Iz(3, itAltyazi, "eng", "", true), Iz(4, itAltyazi, "fra")}, 3},
        {"dil", {Iz(3, itAltyazi, "eng", "", true), Iz(4, itAltyazi, "tur")}, 4},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Ad);
        auto [ff, ds] = SahteMotorlar();
        ff->Video = true;
        ff->IzListesi = t.Izler;
        TDenemeFormu& f = FormKur();
        Ogeler({Yol(u"m/film.mkv"_s)});
        ParcaOynat(f, 0);
        EXPECT_EQ(ff->SeciliIz(itAltyazi), t.Beklenen);
        FormuKapat();
        QFile::remove(SonListe());
        QFile::remove(KullaniciIni());
    }
}

// "altyazi_boyut" reaches the engine with each item; Y and T (and the menu
// "Altyazı") step it by 10 within 25..400, say so, and it is kept in the user file.
TEST_F(AyarTesti, AltyaziBoyutuAyarVeTuslar)
{
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\naltyazi_boyut=130\r\n");
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->Sure = 600000;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/film.mkv"_s)});
    ParcaOynat(f, 0);
    ASSERT_FALSE(ff->AltyaziBoyutlari.empty());
    EXPECT_EQ(ff->AltyaziBoyutlari.back(), 130);
    QMenu* altyazi = UstMenu(f.Parcalar().AnaMenu, u"&Altyazı"_s);
    ASSERT_TRUE(altyazi);
    QStringList basliklar;
    for (QAction* a : altyazi->actions())
        basliklar << a->text();
    EXPECT_TRUE(basliklar.contains(u"Altyazıyı büyüt"_s)) << basliklar.join(u'|').toStdString();
    EXPECT_TRUE(basliklar.contains(u"Altyazıyı küçült"_s));
    QWidget* video = f.VideoAlani();
    video->setFocus();
    QTest::keyClick(video, Qt::Key_Y);
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->AltyaziBoyutlari.back(), 140);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Altyazı boyutu: %140"_s)) << f.DurumMetni().toStdString();
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(video, Qt::Key_T);
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->AltyaziBoyutlari.back(), 30);
    QTest::keyClick(video, Qt::Key_T);
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->AltyaziBoyutlari.back(), 25) << "not below 25";
    const std::size_t verilen = ff->AltyaziBoyutlari.size();
    QTest::keyClick(video, Qt::Key_T);
    QCoreApplication::processEvents();
    EXPECT_EQ(ff->AltyaziBoyutlari.size(), verilen) << "at the floor nothing changes";
    EXPECT_EQ(f.Oynatici().AltyaziBoyutu(), 25);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Altyazı boyutu: %25"_s));
    QTest::keyClick(video, Qt::Key_Y);
    QCoreApplication::processEvents();
    FormuKapat();
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"altyazi_boyut", -9), 35);
}

// The subtitle files beside an item the engine left out are named once in the status line
// when it opens.
TEST_F(AyarTesti, AtlananAltyazilarDurumSatirinda)
{
    const struct {
        const char* Ad;
        std::vector<QString> Atlanan;
        const char* Beklenen; // the status line; "" for the usual one
    } tablo[] = {
        {"yok", {}, ""},
        {"bir",
         {u"film.en.srt: çok büyük (16 MiB üstü)"_s},
         "Altyazı dosyası atlandı: film.en.srt: çok büyük (16 MiB üstü)"},
        {"iki",
         {u"film.a.srt: altyazı metni değil"_s, u"film.b.srt: okunamadı"_s},
         "Altyazı dosyaları atlandı: film.a.srt: altyazı metni değil; film.b.srt: okunamadı"},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Ad);
        auto [ff, ds] = SahteMotorlar();
        ff->Video = true;
        ff->AtlananListesi = t.Atlanan;
        TDenemeFormu& f = FormKur();
        QSignalSpy durum(&f.Oynatici(), &TOynatici::DurumMetniDegisti);
        Ogeler({Yol(u"m/film.mkv"_s)});
        ParcaOynat(f, 0);
        QCoreApplication::processEvents();
        const QString beklenen = QString::fromUtf8(t.Beklenen);
        if (beklenen.isEmpty()) {
            EXPECT_TRUE(f.DurumMetni().contains(u"oynuyor: "_s)) << f.DurumMetni().toStdString();
        } else {
            EXPECT_TRUE(f.DurumMetni().endsWith(beklenen)) << f.DurumMetni().toStdString();
            int kez = 0;
            for (const QList<QVariant>& s : durum)
                kez += s.value(0).toString() == beklenen;
            EXPECT_EQ(kez, 1) << "named once";
        }
        FormuKapat();
        QFile::remove(SonListe());
        QFile::remove(KullaniciIni());
    }
}

// ReplayGain: the tags' gain and peak reach the engine for each item by the settings
// "replaygain" (parca by default, album, kapali) and the pre-amp "replaygain_on".
TEST_F(AyarTesti, ReplayGainAyaraGoreMotoraGider)
{
    const struct {
        const char* Ini;
        const char* Dosya;
        double Db, Tepe;
    } tablo[] = {
        {"", "kazanc.mp3", -6.5, 0.988547},
        {"replaygain=album\r\n", "kazanc.flac", -7.25, 1.0},
        {"replaygain=parca\r\nreplaygain_on=3\r\n", "kazanc.ogg", -3.5, 0.988547},
        {"replaygain=kapali\r\n", "kazanc.mp3", 0.0, 0.0},
        {"", "kazanc_r128.opus", -2.0 + 5.0, 0.0}, // Q7.8 -512 = -2 dB, +5 to the reference
        {"", "etiketsiz.mp3", 0.0, 0.0},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(std::string(t.Dosya) + " " + t.Ini);
        QDir().mkpath(VeriKlasoru());
        DosyaYaz(KullaniciIni(), QByteArray("[zelvaro]\r\n") + t.Ini);
        auto [ff, ds] = SahteMotorlar();
        TDenemeFormu& f = FormKur();
        Ogeler({Medya(t.Dosya)});
        ParcaOynat(f, 0);
        ASSERT_FALSE(ff->Kazanclar.empty());
        EXPECT_NEAR(ff->Kazanclar.back().first, t.Db, 1e-6);
        EXPECT_NEAR(ff->Kazanclar.back().second, t.Tepe, 1e-6);
        FormuKapat();
        QFile::remove(SonListe());
        QFile::remove(KullaniciIni());
    }
}

// J and K move the sound in steps of 50 ms against the pictures, shown on the picture and in
// the status line; the delay is kept with the resume point, comes back with that item only,
// and a stored value out of range is clamped.
TEST_F(AyarTesti, SesGecikmesiTuslarlaVeDevamNoktasiyla)
{
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->Sure = 600000;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/film.mkv"_s), Yol(u"m/ikinci.mkv"_s)});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
    EXPECT_EQ(ff->SesGecikmesi, 0);
    QWidget* video = f.VideoAlani();
    video->setFocus();
    QTest::keyClick(video, Qt::Key_K);
    QTest::keyClick(video, Qt::Key_K);
    QTest::keyClick(video, Qt::Key_K);
    QTest::keyClick(video, Qt::Key_J);
    EXPECT_EQ(ff->SesGecikmesi, 100);
    EXPECT_EQ(f.Oynatici().SesGecikmesiMs(), 100);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Ses gecikmesi: +100 ms"_s))
        << f.DurumMetni().toStdString();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(video, Qt::Key_J);
    EXPECT_EQ(ff->SesGecikmesi, -150);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Ses gecikmesi: -150 ms"_s));
    // Both commands are in the menu "Ses".
    QMenu* ses = UstMenu(f.Parcalar().AnaMenu, u"&Ses"_s);
    ASSERT_TRUE(ses);
    QStringList basliklar;
    for (QAction* a : ses->actions())
        basliklar << a->text();
    EXPECT_TRUE(basliklar.contains(u"Ses 50 ms önce"_s)) << basliklar.join(u'|').toStdString();
    EXPECT_TRUE(basliklar.contains(u"Ses 50 ms sonra"_s));

    ff->Konum = 200000;
    FormuKapat();
    {
        const TIniDosyasi ini(KullaniciIni());
        EXPECT_EQ(ini.SayiOku(u"oturum", u"son_ses_gecikmesi", 0), -150);
    }
    auto [ff2, ds2] = SahteMotorlar();
    ff2->Video = true;
    ff2->Sure = 600000;
    TDenemeFormu& g = FormKur();
    Calistir(g, kmOynatDuraklat);
    EXPECT_EQ(g.Oynatici().AcikIndeks(), 0);
    EXPECT_EQ(ff2->SesGecikmesi, -150) << "kept with the resume point";
    // Another item starts without a delay; the session then holds none.
    ParcaOynat(g, 1);
    EXPECT_EQ(ff2->SesGecikmesi, 0);
    FormuKapat();
    {
        const TIniDosyasi ini(KullaniciIni());
        EXPECT_FALSE(ini.AnahtarVar(u"oturum", u"son_ses_gecikmesi"));
    }
    // A stored delay beyond the limit is clamped to it.
    {
        TIniDosyasi ini(KullaniciIni());
        ini.SayiYaz(u"oturum", u"son_indeks", 0);
        ini.SayiYaz(u"oturum", u"son_konum_sn", 100);
        ini.MetinYaz(u"oturum", u"son_yol", Yol(u"m/film.mkv"_s));
        ini.SayiYaz(u"oturum", u"son_ses_gecikmesi", 999999);
        ini.DegisiklikleriYaz();
    }
    auto [ff3, ds3] = SahteMotorlar();
    ff3->Video = true;
    ff3->Sure = 600000;
    TDenemeFormu& h = FormKur();
    Calistir(h, kmOynatDuraklat);
    EXPECT_EQ(h.Oynatici().AcikIndeks(), 0);
    EXPECT_EQ(ff3->SesGecikmesi, IZelvaroMotor::SesGecikmesiSiniriMs);
}

// "." and "," step one picture on and back, paused, and say so; the commands are in the menu
// "Oynatma" and in "Kısayollar"; an item without pictures is not stepped.
TEST_F(AyarTesti, KareAdimlariTuslarla)
{
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->Sure = 600000;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/film.mkv"_s), Yol(u"m/parca.mp3"_s)});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
    QWidget* video = f.VideoAlani();
    video->setFocus();
    QTest::keyClick(video, Qt::Key_Period);
    EXPECT_EQ(f.Oynatici().Durum(), odDuraklatti);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"bir kare ileri"_s)) << f.DurumMetni().toStdString();
    QTest::keyClick(video, Qt::Key_Period);
    QTest::keyClick(video, Qt::Key_Comma);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"bir kare geri"_s));
    EXPECT_EQ(ff->Adimlar, (std::vector<std::int32_t>{1, 1, -1}));
    QMenu* oynatma = UstMenu(f.Parcalar().AnaMenu, u"&Oynatma"_s);
    ASSERT_TRUE(oynatma);
    QStringList basliklar;
    for (QAction* a : oynatma->actions())
        basliklar << a->text() + u'\t' + a->shortcut().toString();
    EXPECT_TRUE(basliklar.contains(u"Bir kare ileri\t."_s)) << basliklar.join(u'|').toStdString();
    EXPECT_TRUE(basliklar.contains(u"Bir kare geri\t,"_s));
    ff->Video = false;
    ParcaOynat(f, 1);
    QTest::keyClick(video, Qt::Key_Period);
    EXPECT_EQ(ff->Adimlar.size(), 3u);
}

// The file names of screenshots: the title made safe as a file name, the position to the
// millisecond.
TEST(EkranGoruntusuAdi, BaslikVeKonum)
{
    const struct {
        const char* Baslik;
        std::int64_t Ms;
        const char* Beklenen;
    } tablo[] = {
        {"Film", 83456, "Film_00-01-23.456.png"},
        {"Çığ / Şarkı: 2?", 3723004, "Çığ _ Şarkı_ 2__01-02-03.004.png"},
        {"", 0, "Zelvaro_00-00-00.000.png"},
        {"..gizli", 1000, "gizli_00-00-01.000.png"},
        {"a\tb", -5, "a_b_00-00-00.000.png"},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(TOynatici::EkranGoruntusuAdi(QString::fromUtf8(t.Baslik), t.Ms),
                  QString::fromUtf8(t.Beklenen))
            << t.Baslik;
    EXPECT_EQ(TOynatici::EkranGoruntusuAdi(QString(300, u'x'), 0),
              QString(100, u'x') + u"_00-00-00.000.png"_s);
}

// S writes the picture the engine gives as a PNG into the screenshot folder, named by the
// title and the position, and names the file in the status line; a second at the same place
// does not overwrite the first; a folder that cannot be made is said, nothing is written.
TEST_F(AyarTesti, EkranGoruntusuDosyayaYazilir)
{
    const QString klasor = Yol(u"resimler/Zelvaro"_s);
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), ("[zelvaro]\r\nekran_goruntusu_klasoru=" + klasor + "\r\n").toUtf8());
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->Sure = 600000;
    QImage resim(64, 48, QImage::Format_RGB32);
    resim.fill(QColor(10, 200, 30));
    for (int x = 0; x < 64; ++x)
        resim.setPixel(x, 47, qRgb(250, 250, 250));
    ff->Resim = resim;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.Oynatici().EkranGoruntusuYeri(), klasor);
    Ogeler({Yol(u"m/film.mkv"_s)});
    ParcaOynat(f, 0);
    ff->Konum = 83456;
    QWidget* video = f.VideoAlani();
    video->setFocus();
    QTest::keyClick(video, Qt::Key_S);
    const QString ad = TOynatici::EkranGoruntusuAdi(f.Oynatici().Baslik(), 83456);
    const QString yol = QDir(klasor).filePath(ad);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"Ekran görüntüsü: "_s + yol))
        << f.DurumMetni().toStdString();
    QImage okunan;
    ASSERT_TRUE(okunan.load(yol, "PNG")) << yol.toStdString();
    EXPECT_EQ(okunan.size(), QSize(64, 48));
    EXPECT_EQ(okunan.convertToFormat(QImage::Format_RGB32), resim);
    // Again at the same place: a second file, the first kept.
    QTest::keyClick(video, Qt::Key_S);
    const QString ikinci = QDir(klasor).filePath(ad.chopped(4) + u" (2).png"_s);
    EXPECT_TRUE(QFileInfo::exists(ikinci));
    EXPECT_TRUE(QFileInfo::exists(yol));
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files).size(), 2);
    // No picture: nothing written.
    ff->Resim = QImage();
    QTest::keyClick(video, Qt::Key_S);
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files).size(), 2);
    // A folder under a plain file cannot be made: said, nothing written, nothing lost.
    ff->Resim = resim;
    DosyaYaz(Yol(u"duz"_s), "x");
    TKullaniciAyarlari a = f.Oynatici().KullaniciAyarlari();
    a.EkranGoruntusuKlasoru = Yol(u"duz/Zelvaro"_s);
    f.Oynatici().KullaniciAyarlariniUygula(a);
    EXPECT_TRUE(f.Oynatici().EkranGoruntusuAl().isEmpty());
    EXPECT_TRUE(f.DurumMetni().contains(u"HATA: ekran görüntüsü kaydedilemedi: "_s))
        << f.DurumMetni().toStdString();
    // The command is in the menu "Görüntü".
    QMenu* goruntu = UstMenu(f.Parcalar().AnaMenu, u"&Görüntü"_s);
    ASSERT_TRUE(goruntu);
    EXPECT_TRUE(goruntu->actions().contains(f.Komut(kmEkranGoruntusu)));
}

// L marks A, then B, and from then on the real engine's position stays between them, going
// back to A each time it reaches B; the marks are on the seek bar; a third L turns the loop
// off and the film plays past B. Another item starts without a loop.
TEST_F(AyarTesti, AbDongusuKonumuIcindeTutar)
{
    SahteMotorlar();
    Fabrika().GercekFF = true;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Medya("av_10s.mp4"), Medya("av.mkv")});
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor) << f.DurumMetni().toStdString();
    QWidget* video = f.VideoAlani();
    video->setFocus();
    ASSERT_TRUE(Bekle([&] { return f.Oynatici().KonumMs() >= 1000; }, 10000));
    QTest::keyClick(video, Qt::Key_L);
    const std::int64_t a = f.Oynatici().AbA();
    EXPECT_GE(a, 1000);
    EXPECT_EQ(f.Oynatici().AbB(), -1);
    EXPECT_TRUE(f.DurumMetni().contains(u"A-B döngüsü: A = "_s)) << f.DurumMetni().toStdString();
    ASSERT_TRUE(Bekle([&] { return f.Oynatici().KonumMs() >= a + 1000; }, 10000));
    QTest::keyClick(video, Qt::Key_L);
    const std::int64_t b = f.Oynatici().AbB();
    EXPECT_GE(b, a + 1000);
    const std::int64_t sure = f.Oynatici().SureMs();
    ASSERT_GT(sure, 0);
    EXPECT_EQ(f.KonumCubugu()->Ab(),
              std::make_pair(static_cast<int>(a * 1000 / sure), static_cast<int>(b * 1000 / sure)));
    // 3.5 s of playing: the position stays inside, and goes back to A at least twice.
    QElapsedTimer saat;
    saat.start();
    std::int64_t onceki = -1;
    int donus = 0;
    std::int64_t enAz = 1 << 30, enCok = -1;
    while (saat.elapsed() < 3500) {
        QTest::qWait(5);
        const std::int64_t k = f.Oynatici().KonumMs();
        enAz = std::min(enAz, k);
        enCok = std::max(enCok, k);
        if (onceki >= 0 && k < onceki - 300)
            ++donus;
        onceki = k;
    }
    EXPECT_GE(enAz, a - 40) << "A=" << a << " B=" << b;
    EXPECT_LE(enCok, b + 100) << "A=" << a << " B=" << b;
    EXPECT_GE(donus, 2);
    // Off: on past B.
    QTest::keyClick(video, Qt::Key_L);
    EXPECT_EQ(f.Oynatici().AbA(), -1);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"A-B döngüsü kapalı"_s));
    EXPECT_EQ(f.KonumCubugu()->Ab(), std::make_pair(-1, -1));
    EXPECT_TRUE(Bekle([&] { return f.Oynatici().KonumMs() > b + 500; }, 10000));
    // A and then another item: no loop there.
    QTest::keyClick(video, Qt::Key_L);
    EXPECT_GE(f.Oynatici().AbA(), 0);
    ParcaOynat(f, 1);
    EXPECT_EQ(f.Oynatici().AbA(), -1);
    EXPECT_EQ(f.KonumCubugu()->Ab(), std::make_pair(-1, -1));
}

// A and D reach the engine: the shape in turn, the deinterlacer's mode in turn, each given
// again to the next item opened.
TEST_F(AyarTesti, EnBoyVeGecmeliMotoraGider)
{
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/film.mkv"_s), Yol(u"m/ikinci.mkv"_s)});
    ParcaOynat(f, 0);
    ASSERT_FALSE(ff->Oranlar.empty());
    EXPECT_EQ(ff->Oranlar.back(), 0.0);
    ASSERT_FALSE(ff->Gecmeliler.empty());
    EXPECT_EQ(ff->Gecmeliler.back(), IZelvaroMotor::gkOtomatik);
    ff->Oranlar.clear();
    ff->Gecmeliler.clear();
    QWidget* video = f.VideoAlani();
    video->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(video, Qt::Key_A);
    EXPECT_EQ(ff->Oranlar, (std::vector<double>{16.0 / 9.0, 4.0 / 3.0, 2.35, 0.0}));
    QTest::keyClick(video, Qt::Key_A);
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(video, Qt::Key_D);
    EXPECT_EQ(ff->Gecmeliler, (std::vector<IZelvaroMotor::TGecmeliKip>{IZelvaroMotor::gkKapali,
                                                                       IZelvaroMotor::gkAcik}));
    ParcaOynat(f, 1);
    EXPECT_EQ(ff->Oranlar.back(), 16.0 / 9.0);
    EXPECT_EQ(ff->Gecmeliler.back(), IZelvaroMotor::gkAcik);
}
