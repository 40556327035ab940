// "Ayarlar...": the dialog of the user's settings on a real window. OK writes its keys into
// the user file in the writer's own format beside the keys already there, and the running
// player uses them (the languages choose the next film's tracks, the gain the next item's,
// the enlarging applies, a second start reads them back); Cancel writes nothing; a player
// that saves nothing says so and writes nothing; a language code that is no code keeps the
// dialog open with the reason.
#include "ayar_ortak.h"

#include "u_zelvaro_ayar_diyalogu.h"
#include "u_zelvaro_ini.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

using namespace Qt::Literals::StringLiterals;

// Runs "Ayarlar..." from its menu item; ADoldur gets the dialog once it is shown and closes
// it. A dialog still open after ADoldur is a failure (and is cancelled, so nothing waits).
void AyarlariAc(TAnaForm& AForm, const std::function<void(TAyarDiyalogu&)>& ADoldur)
{
    bool goruldu = false;
    QTimer bakici;
    bakici.setInterval(10);
    QObject::connect(&bakici, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<TAyarDiyalogu*>(QApplication::activeModalWidget());
        if (!d || goruldu)
            return;
        goruldu = true;
        ADoldur(*d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->reject();
        }
    });
    bakici.start();
    ASSERT_TRUE(AForm.Komut(kmAyarlar)->isEnabled());
    AForm.Komut(kmAyarlar)->trigger();
    EXPECT_TRUE(goruldu) << "no settings dialog";
}

void Tamam(TAyarDiyalogu& AD)
{
    AD.Dugmeler()->button(QDialogButtonBox::Ok)->click();
}

// A user's choice that differs from the defaults in every field.
void Doldur(TAyarDiyalogu& AD)
{
    AD.SesDiliAlani()->setText(u"ENG"_s);
    AD.AltyaziDiliAlani()->setText(u"ger"_s);
    AD.BuyutKutusu()->setChecked(true);
    AD.KazancKipiKutusu()->setCurrentIndex(AD.KazancKipiKutusu()->findData(u"album"_s));
    AD.OnKazancKutusu()->setValue(-3.5);
    AD.EkranGoruntusuAlani()->setText(u"  /tmp/görüntüler  "_s);
    AD.KlasorEkleDugmesi()->click();
}

TIz Iz(std::int32_t AKimlik, TIzTuru ATur, const char* ADil, bool AVarsayilan = false)
{
    TIz i;
    i.Kimlik = AKimlik;
    i.Tur = ATur;
    i.Dil = QString::fromUtf8(ADil);
    i.Varsayilan = AVarsayilan;
    return i;
}

} // namespace

TEST_F(AyarTesti, AyarlarDiyalogTamamYazarVeUygular)
{
    QDir().mkpath(VeriKlasoru());
    QDir().mkpath(Yol(u"kitaplik/müzik"_s));
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses=70\r\nyabanci=korunur\r\n");
    auto [ff, ds] = SahteMotorlar();
    ff->Video = true;
    ff->IzListesi = {Iz(1, itSes, "tur", true), Iz(2, itSes, "eng"), Iz(3, itAltyazi, "tur"),
                     Iz(4, itAltyazi, "ger")};
    TDenemeFormu& f = FormKur();
    // Under "Dosya".
    bool menude = false;
    for (QAction* ust : f.Parcalar().AnaMenu->actions())
        if (ust->text() == u"&Dosya"_s)
            menude = ust->menu()->actions().contains(f.Komut(kmAyarlar));
    EXPECT_TRUE(menude);
    EXPECT_EQ(f.Komut(kmAyarlar)->text(), u"&Ayarlar..."_s);
    f.KlasorCevaplari.push_back(Yol(u"kitaplik/müzik"_s));

    AyarlariAc(f, [&](TAyarDiyalogu& AD) {
        // It shows what the player uses now; this player saves.
        EXPECT_EQ(AD.SesDiliAlani()->text(), QString());
        EXPECT_EQ(AD.AltyaziDiliAlani()->text(), u"tur"_s);
        EXPECT_EQ(AD.KazancKipiKutusu()->currentData().toString(), u"parca"_s);
        EXPECT_FALSE(AD.KayitNotu()->isVisible());
        EXPECT_EQ(AD.EkranGoruntusuAlani()->text(), QString()) << "the default";
        Doldur(AD);
        EXPECT_EQ(AD.KlasorListesi()->count(), 1);
        Tamam(AD);
    });

    // The user file: the dialog's keys in the writer's format, beside the keys it had.
    const QByteArray ini = DosyaOku(KullaniciIni());
    for (const char* satir :
         {"\r\nses_dili=eng\r\n", "\r\naltyazi_dili=ger\r\n", "\r\nreplaygain=album\r\n",
          "\r\nreplaygain_on=-3.5\r\n", "\r\nbuyut=1\r\n", "\r\nses=70\r\n",
          "\r\nyabanci=korunur\r\n", "\r\nekran_goruntusu_klasoru=/tmp/görüntüler\r\n"})
        EXPECT_TRUE(ini.contains(satir)) << satir << " in:\n" << ini.toStdString();
    EXPECT_TRUE(ini.contains(("\r\nklasor1=" + Yol(u"kitaplik/müzik"_s) + "\r\n").toUtf8()))
        << ini.toStdString();
    // No file left beside it.
    EXPECT_EQ(QDir(VeriKlasoru()).entryList(QDir::Files), QStringList{u"zelvaro.ini"_s});

    // The running player uses them: the enlarging now, the languages for the next film.
    const TKullaniciAyarlari kullanilan = f.Oynatici().KullaniciAyarlari();
    EXPECT_EQ(kullanilan.SesDili, u"eng"_s);
    EXPECT_EQ(kullanilan.KazancKipi, u"album"_s);
    EXPECT_DOUBLE_EQ(kullanilan.OnKazancDb, -3.5);
    EXPECT_EQ(kullanilan.Klasorler, QStringList{Yol(u"kitaplik/müzik"_s)});
    EXPECT_EQ(kullanilan.EkranGoruntusuKlasoru, u"/tmp/görüntüler"_s);
    EXPECT_EQ(f.Oynatici().EkranGoruntusuYeri(), u"/tmp/görüntüler"_s);
    EXPECT_TRUE(f.Oynatici().Buyut());
    EXPECT_TRUE(f.Komut(kmBuyut)->isChecked());
    Ogeler({Yol(u"m/film.mkv"_s)});
    ParcaOynat(f, 0);
    EXPECT_EQ(ff->SeciliIz(itSes), 2) << "the sound language was not used";
    EXPECT_EQ(ff->SeciliIz(itAltyazi), 4) << "the subtitle language was not used";
    // The album gain of the tags with the pre-amp, for the next item opened.
    Ogeler({Medya("kazanc.flac")});
    ParcaOynat(f, 1);
    ASSERT_FALSE(ff->Kazanclar.empty());
    EXPECT_NEAR(ff->Kazanclar.back().first, -7.25 - 3.5, 1e-6);
    EXPECT_NEAR(ff->Kazanclar.back().second, 1.0, 1e-6);

    // A second start reads back what the dialog wrote.
    FormuKapat();
    TDenemeFormu& ikinci = FormKur();
    TKullaniciAyarlari okunan = ikinci.Oynatici().KullaniciAyarlari();
    EXPECT_EQ(okunan, kullanilan);
}

TEST_F(AyarTesti, AyarlarDiyalogIptalHicbirSeyYazmaz)
{
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses=70\r\n; bir yorum\r\n");
    const QByteArray once = DosyaOku(KullaniciIni());
    TDenemeFormu& f = FormKur();
    const TKullaniciAyarlari onceki = f.Oynatici().KullaniciAyarlari();
    f.KlasorCevaplari.push_back(Yol(u"program"_s));
    AyarlariAc(f, [&](TAyarDiyalogu& AD) {
        Doldur(AD);
        AD.Dugmeler()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(DosyaOku(KullaniciIni()), once);
    EXPECT_EQ(QDir(VeriKlasoru()).entryList(QDir::Files), QStringList{u"zelvaro.ini"_s});
    EXPECT_EQ(f.Oynatici().KullaniciAyarlari(), onceki);
    EXPECT_FALSE(f.Oynatici().Buyut());
}

TEST_F(AyarTesti, AyarlarDiyalogKayitKapaliysaSoylerVeYazmaz)
{
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses=70\r\n");
    const QByteArray once = DosyaOku(KullaniciIni());
    TDenemeFormu& f = FormKur();
    f.Oynatici().KaydetmeyiKapat(u"veri klasörünü başka bir oynatıcı kullanıyor"_s);
    AyarlariAc(f, [&](TAyarDiyalogu& AD) {
        EXPECT_TRUE(AD.KayitNotu()->isVisible());
        EXPECT_TRUE(AD.KayitNotu()->text().contains(u"kaydetmiyor"_s));
        EXPECT_TRUE(AD.KayitNotu()->text().contains(u"başka bir oynatıcı"_s));
        AD.SesDiliAlani()->setText(u"eng"_s);
        Tamam(AD);
    });
    EXPECT_EQ(DosyaOku(KullaniciIni()), once);
    EXPECT_EQ(f.Oynatici().KullaniciAyarlari().SesDili, u"eng"_s);
    EXPECT_TRUE(f.DurumMetni().contains(u"kaydedilmedi"_s)) << f.DurumMetni().toStdString();
}

TEST_F(AyarTesti, AyarlarDiyalogGecersizDilKodunuKabulEtmez)
{
    QDir().mkpath(VeriKlasoru());
    DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses=70\r\n");
    const QByteArray once = DosyaOku(KullaniciIni());
    TDenemeFormu& f = FormKur();
    AyarlariAc(f, [&](TAyarDiyalogu& AD) {
        for (const QString& kod : {u"en"_s, u"e1g"_s, u"çöş"_s}) {
            AD.AltyaziDiliAlani()->setText(kod);
            Tamam(AD);
            EXPECT_TRUE(AD.isVisible()) << kod.toStdString();
            EXPECT_TRUE(AD.HataMetni().contains(u"\""_s + kod + u"\""_s))
                << AD.HataMetni().toStdString();
            EXPECT_EQ(DosyaOku(KullaniciIni()), once);
        }
        AD.AltyaziDiliAlani()->setText(QString());
        Tamam(AD);
    });
    EXPECT_TRUE(DosyaOku(KullaniciIni()).contains("\r\naltyazi_dili=\r\n"));
    EXPECT_EQ(f.Oynatici().KullaniciAyarlari().AltyaziDili, QString());

    // The playback object refuses a mode or a pre-amp it does not know, changing nothing.
    const TKullaniciAyarlari simdi = f.Oynatici().KullaniciAyarlari();
    const QByteArray yazilan = DosyaOku(KullaniciIni());
    TKullaniciAyarlari kotu = simdi;
    kotu.KazancKipi = u"yuksek"_s;
    EXPECT_THROW(f.Oynatici().KullaniciAyarlariniUygula(kotu), std::invalid_argument);
    kotu = simdi;
    kotu.OnKazancDb = 31.0;
    EXPECT_THROW(f.Oynatici().KullaniciAyarlariniUygula(kotu), std::invalid_argument);
    EXPECT_EQ(f.Oynatici().KullaniciAyarlari(), simdi);
    EXPECT_EQ(DosyaOku(KullaniciIni()), yazilan);
}
