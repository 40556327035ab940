// The equaliser's setting in the user file: its own section "esitleyici", written with the
// other settings and read back at the next start; bad values clamped or dropped.
#include "ayar_ortak.h"

#include "u_zelvaro_esitleyici_penceresi.h"
#include "u_zelvaro_ini.h"
#include "u_zelvaro_oynatici.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSlider>

using namespace Qt::StringLiterals;

// Set, saved at exit, read at the next start: the section, its keys and their formats.
TEST_F(AyarTesti, EsitleyiciIniGidipGelir)
{
    TEsitleyiciAyari a;
    a.Acik = true;
    a.OnKazanc = -3.5;
    a.Bantlar = {6, 5, 4, 2, 0, 0, -1.5, 0, 3, 12};
    {
        TDenemeFormu& f = FormKur();
        EXPECT_FALSE(f.Oynatici().Esitleyici().Acik) << "off at the first start";
        EXPECT_EQ(f.Oynatici().EsitleyiciHazir(), u"duz"_s);
        f.Oynatici().EsitleyiciAyarla(a, u"kullanici"_s);
        FormuKapat();
    }
    const TIniDosyasi oku(KullaniciIni());
    const struct {
        const char16_t* Anahtar;
        const char* Deger;
    } beklenen[] = {{u"acik", "1"},         {u"on_kazanc", "-3.5"}, {u"bant1", "6.0"},
                    {u"bant2", "5.0"},      {u"bant3", "4.0"},      {u"bant4", "2.0"},
                    {u"bant5", "0.0"},      {u"bant6", "0.0"},      {u"bant7", "-1.5"},
                    {u"bant8", "0.0"},      {u"bant9", "3.0"},      {u"bant10", "12.0"},
                    {u"hazir", "kullanici"}};
    for (const auto& b : beklenen)
        EXPECT_EQ(oku.MetinOku(u"esitleyici", QStringView(b.Anahtar), u"(yok)"_s),
                  QString::fromLatin1(b.Deger))
            << QString::fromUtf16(b.Anahtar).toStdString();
    EXPECT_FALSE(oku.AnahtarVar(u"zelvaro", u"acik")) << "in its own section";

    TDenemeFormu& g = FormKur();
    EXPECT_EQ(g.Oynatici().Esitleyici(), a);
    EXPECT_EQ(g.Oynatici().EsitleyiciHazir(), u"kullanici"_s);
    // A preset, switched off: the gains stay, "acik" is 0.
    TEsitleyiciAyari rock = TOynatici::EsitleyiciHazirlari()[2].Ayar;
    ASSERT_STREQ(TOynatici::EsitleyiciHazirlari()[2].Anahtar, "rock");
    rock.Acik = false;
    g.Oynatici().EsitleyiciAyarla(rock, u"rock"_s);
    FormuKapat();
    const TIniDosyasi oku2(KullaniciIni());
    EXPECT_EQ(oku2.MetinOku(u"esitleyici", u"acik", {}), u"0"_s);
    EXPECT_EQ(oku2.MetinOku(u"esitleyici", u"bant1", {}), u"5.0"_s);
    EXPECT_EQ(oku2.MetinOku(u"esitleyici", u"hazir", {}), u"rock"_s);
    EXPECT_EQ(FormKur().Oynatici().Esitleyici(), rock);
}

// Gains out of ±12 dB are clamped, what is not a number counts as 0 dB, an unknown preset
// as the user's own; each bad value is logged. Nothing is applied wild.
TEST_F(AyarTesti, EsitleyiciIniKotuDegerleriSinirlar)
{
    DosyaYaz(KullaniciIni(), "[esitleyici]\r\nacik=1\r\non_kazanc=-99\r\nbant1=3,5\r\n"
                             "bant3=40\r\nbant4=abc\r\nbant5=nan\r\nbant10= -7.25 \r\n"
                             "hazir=bilinmeyen\r\n");
    TDenemeFormu& f = FormKur();
    const TEsitleyiciAyari& a = f.Oynatici().Esitleyici();
    EXPECT_TRUE(a.Acik);
    EXPECT_EQ(a.OnKazanc, -12.0);
    const std::array<double, 10> bantlar = {3.5, 0, 12, 0, 0, 0, 0, 0, 0, -7.25};
    EXPECT_EQ(a.Bantlar, bantlar);
    EXPECT_EQ(f.Oynatici().EsitleyiciHazir(), u"kullanici"_s);
    const QString gunluk = YeniGunluk();
    EXPECT_TRUE(gunluk.contains(u"INI: esitleyici on_kazanc -99 dB sinirda kirpildi"_s))
        << gunluk.toStdString();
    EXPECT_TRUE(gunluk.contains(u"INI: esitleyici bant3 40 dB sinirda kirpildi"_s));
    EXPECT_TRUE(gunluk.contains(u"INI: esitleyici bant4 sayi degil, 0 dB alindi: abc"_s));
    EXPECT_TRUE(gunluk.contains(u"INI: esitleyici bant5 sayi degil, 0 dB alindi: nan"_s));
    // Set from outside the range: clamped too.
    TEsitleyiciAyari b;
    b.Acik = true;
    b.Bantlar[5] = 30;
    b.OnKazanc = -30;
    f.Oynatici().EsitleyiciAyarla(b, u"kullanici"_s);
    EXPECT_EQ(f.Oynatici().Esitleyici().Bantlar[5], 12.0);
    EXPECT_EQ(f.Oynatici().Esitleyici().OnKazanc, -12.0);
}

// "Ekolayzır..." under "Ses" opens one window whose controls set the equaliser: a band's
// slider (the setting then the user's own), a preset (switched on with its gains), the switch.
TEST_F(AyarTesti, EsitleyiciPenceresiAyarlar)
{
    TDenemeFormu& f = FormKur();
    QAction* komut = nullptr;
    for (QMenu* m : f.findChildren<QMenu*>())
        if (m->title() == u"&Ses"_s)
            for (QAction* a : m->actions())
                if (a->text() == u"Ekolayzır..."_s)
                    komut = a;
    ASSERT_NE(komut, nullptr) << "in the Ses menu";
    komut->trigger();
    komut->trigger();
    const QList<TEsitleyiciPenceresi*> pencereler = f.findChildren<TEsitleyiciPenceresi*>();
    ASSERT_EQ(pencereler.size(), 1);
    TEsitleyiciPenceresi& p = *pencereler.front();
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.windowTitle(), u"Ekolayzır"_s);
    EXPECT_FALSE(p.Acik()->isChecked());

    p.Acik()->setChecked(true);
    EXPECT_TRUE(f.Oynatici().Esitleyici().Acik);
    p.Bant(5)->setValue(6 * TEsitleyiciPenceresi::DbAdimi);
    p.OnKazanc()->setValue(-3 * TEsitleyiciPenceresi::DbAdimi - 1);
    EXPECT_EQ(f.Oynatici().Esitleyici().Bantlar[5], 6.0);
    EXPECT_EQ(f.Oynatici().Esitleyici().OnKazanc, -3.5);
    EXPECT_EQ(f.Oynatici().EsitleyiciHazir(), u"kullanici"_s);
    EXPECT_EQ(p.Hazirlar()->currentText(), u"Kullanıcı"_s);

    p.Acik()->setChecked(false);
    const int konusma = p.Hazirlar()->findText(u"Konuşma"_s);
    ASSERT_GE(konusma, 0);
    for (const char* ad : {"Düz", "Pop", "Rock", "Klasik", "Caz", "Bas", "Tiz"})
        EXPECT_GE(p.Hazirlar()->findText(QString::fromUtf8(ad)), 0) << ad;
    p.Hazirlar()->setCurrentIndex(konusma);
    emit p.Hazirlar()->activated(konusma);
    TEsitleyiciAyari beklenen = TOynatici::EsitleyiciHazirlari()[7].Ayar;
    beklenen.Acik = true;
    EXPECT_EQ(f.Oynatici().Esitleyici(), beklenen);
    EXPECT_EQ(f.Oynatici().EsitleyiciHazir(), u"konusma"_s);
    EXPECT_TRUE(p.Acik()->isChecked());
    EXPECT_EQ(p.Bant(0)->value(), -4 * TEsitleyiciPenceresi::DbAdimi);
    p.Acik()->setChecked(false);
    EXPECT_FALSE(f.Oynatici().Esitleyici().Acik);
    EXPECT_EQ(f.Oynatici().EsitleyiciHazir(), u"konusma"_s) << "the preset stays, switched off";
}
