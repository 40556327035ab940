// The library folders and the list commands: what each does to the list, the marker of the
// open item, the selection, FListeDegisti, the dialogs it asks and the texts it shows.
#include "ayar_ortak.h"
#include "u_zelvaro_surum.h"

#include "u_zelvaro_ini.h"
#include "u_zelvaro_motor_ff.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>

#include <map>
#include <set>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QString Onek = u" Zelvaro " ZELVARO_SURUM "  |  "_s;

// The name the "Kısayollar" text gives a key: a word for the keys that have one, else Qt's
// portable name; "Ctrl+" before it when it is held with Ctrl.
QString KisayolTusAdi(QKeyCombination ATus)
{
    static const std::map<Qt::Key, QString> Adlar = {
        {Qt::Key_Space, u"Boşluk"_s}, {Qt::Key_Left, u"Sol"_s},
        {Qt::Key_Right, u"Sağ"_s},    {Qt::Key_Up, u"Yukarı"_s},
        {Qt::Key_Down, u"Aşağı"_s},   {Qt::Key_Delete, u"Del"_s},
        {Qt::Key_Return, u"Enter"_s}, {Qt::Key_Enter, u"Enter"_s},
        {Qt::Key_Escape, u"Esc"_s},   {Qt::Key_Backspace, u"Geri silme"_s},
        {Qt::Key_PageUp, u"PgUp"_s},  {Qt::Key_PageDown, u"PgDn"_s},
    };
    const QString ctrl =
        ((ATus.keyboardModifiers() & Qt::ControlModifier) ? u"Ctrl+"_s : QString()) +
        ((ATus.keyboardModifiers() & Qt::ShiftModifier) ? u"Shift+"_s : QString());
    const auto ad = Adlar.find(ATus.key());
    return ctrl + (ad != Adlar.end()
                       ? ad->second
                       : QKeySequence(ATus.key()).toString(QKeySequence::PortableText));
}

class ListeKomutu : public AyarTesti {
protected:
    std::shared_ptr<TSahteMotor> FFF;
    std::shared_ptr<TSahteMotor> FDS;

    // A window with no session, stand-in engines and the items a..e (files need not exist).
    TDenemeFormu& Kur(int AAdet = 5)
    {
        std::tie(FFF, FDS) = SahteMotorlar();
        TDenemeFormu& f = FormKur();
        QStringList yollar;
        for (int i = 0; i < AAdet; ++i)
            yollar << Yol(QStringLiteral("m/%1.mp3").arg(QChar(u'a' + i)));
        Ogeler(yollar);
        return f;
    }
    QString Baslik(int I) const { return FForm->Liste().GetOge(I).Baslik; }
    QStringList Basliklar() const
    {
        QStringList s;
        for (int i = 0; i < FForm->Liste().Sayi(); ++i)
            s << Baslik(i);
        return s;
    }
};

TEST_F(ListeKomutu, IkiDosyaEklemeOynatmayiKesmez)
{
    TDenemeFormu& f = Kur(3);
    const QString x = Kopya("audio.mp3", u"yeni/x.mp3"_s);
    const QString y = Kopya("mono.wav", u"yeni/y.wav"_s);
    ParcaOynat(f, 1);
    ASSERT_EQ(FFF->D, odOynuyor);
    TAnaFormTestErisimi::ListeDegisti(f, false);
    f.DosyaCevaplari.push_back({x, y});
    Calistir(f, kmDosyaEkle);

    ASSERT_EQ(f.DosyaIstekleri.size(), 1u);
    const auto& istek = f.DosyaIstekleri[0];
    EXPECT_EQ(istek.Baslik, u"Listeye dosya ekle"_s);
    EXPECT_TRUE(istek.Coklu);
    EXPECT_FALSE(istek.Kaydet);
    EXPECT_EQ(istek.Filtre, TAnaForm::QtFiltresi(TCalmaListesi::DosyaFiltresi()));
    EXPECT_EQ(f.Liste().Sayi(), 5);
    EXPECT_EQ(f.DurumMetni(), Onek + u"2 parça eklendi (liste: 5)"_s);
    EXPECT_TRUE(f.Durum().ListeDegisti);
    EXPECT_EQ(FFF->Acilanlar.size(), 1) << "playback goes on";
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_TRUE(YeniGunluk().contains(u"eklendi: 2"_s));

    // With the engine stopped the first of the added files starts.
    Calistir(f, kmDurdur);
    f.DosyaCevaplari.push_back({y, x});
    Calistir(f, kmDosyaEkle);
    ASSERT_EQ(FFF->Acilanlar.size(), 2);
    EXPECT_EQ(FFF->Acilanlar.back(), y);
    EXPECT_EQ(f.Durum().AcikIndeks, 5);
    EXPECT_EQ(f.GecerliSatir(), 5);
}

TEST_F(ListeKomutu, MedyasizKlasorHicbirSeyiDegistirmez)
{
    TDenemeFormu& f = Kur(2);
    QDir().mkpath(Yol(u"bos/alt"_s));
    DosyaYaz(Yol(u"bos/not.txt"_s), "x");
    TAnaFormTestErisimi::ListeDegisti(f, false);
    f.KlasorCevaplari.push_back(Yol(u"bos"_s));
    Calistir(f, kmKlasorEkle);
    EXPECT_EQ(f.KlasorBasliklari, QStringList{u"Klasör seç"_s});
    EXPECT_EQ(f.DurumMetni(), Onek + u"eklenecek medya bulunamadı"_s);
    EXPECT_EQ(f.Liste().Sayi(), 2);
    EXPECT_FALSE(f.Durum().ListeDegisti);

    // A folder that does not exist, or a cancelled chooser, ends the command silently.
    const QString once = f.DurumMetni();
    f.KlasorCevaplari.push_back(Yol(u"yok"_s));
    Calistir(f, kmKlasorEkle);
    Calistir(f, kmKlasorEkle);
    EXPECT_EQ(f.DurumMetni(), once);
}

TEST_F(ListeKomutu, EklerkenOkunamayanListeOncekileriGosterir)
{
    TDenemeFormu& f = Kur(1);
    const QString a = Kopya("audio.mp3", u"yeni/a.mp3"_s);
    QDir().mkpath(Yol(u"yeni"_s));
    // On Linux this file can be opened by its own process, but reading it from the start fails.
    // The link thus gives a list that exists and opens and then breaks while being read.
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, Yol(u"yeni/bozuk.m3u8"_s)));
    EXPECT_THROW(f.YollariEkle({a, Yol(u"yeni/bozuk.m3u8"_s)}, false), TListeDosyaHatasi);
    // The one item from Kur plus a.mp3, which was added before the broken list. The error still
    // leaves the function, but the model has to match the list by then.
    EXPECT_EQ(f.Liste().Sayi(), 2);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), 2);
    EXPECT_TRUE(f.Durum().ListeDegisti);
}

TEST_F(ListeKomutu, KaldirmaIsaretiVeSecimi)
{
    TDenemeFormu& f = Kur(6); // a b c d e f
    ParcaOynat(f, 3);         // d plays
    const int kapatma = FFF->Kapatma;

    Sec({0, 1}, 1);
    Calistir(f, kmKaldir);
    EXPECT_EQ(Basliklar(), (QStringList{u"c"_s, u"d"_s, u"e"_s, u"f"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 1) << "the marker stays on d";
    EXPECT_EQ(FFF->Kapatma, kapatma);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{0});
    EXPECT_EQ(f.GecerliSatir(), 0);
    EXPECT_TRUE(f.Durum().ListeDegisti);

    // Removing the playing row with the one after it closes the engine.
    f.Parcalar().Tuval->show();
    Sec({1, 2}, 2);
    Calistir(f, kmKaldir);
    EXPECT_EQ(Basliklar(), (QStringList{u"c"_s, u"f"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, -1);
    EXPECT_EQ(FFF->Kapatma, kapatma + 1);
    EXPECT_EQ(f.Durum().BilgiMetni, u"Zelvaro"_s);
    EXPECT_FALSE(f.Parcalar().Bilgi->isHidden());
    EXPECT_TRUE(f.Parcalar().Tuval->isHidden());
    EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{1});

    // Removing the last row selects the new last row; removing all leaves no selection.
    Sec({1}, 1);
    Calistir(f, kmKaldir);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{0});
    Sec({0}, 0);
    Calistir(f, kmKaldir);
    EXPECT_EQ(f.Liste().Sayi(), 0);
    EXPECT_TRUE(SeciliSatirlar().empty());
    EXPECT_EQ(f.GecerliSatir(), -1);
}

TEST_F(ListeKomutu, SecimYokkenKaldirmaDegisiklikSayilmaz)
{
    TDenemeFormu& f = Kur(3);
    TAnaFormTestErisimi::ListeDegisti(f, false);
    f.ListeKutusu()->clearSelection();
    Calistir(f, kmKaldir);
    EXPECT_EQ(f.Liste().Sayi(), 3);
    EXPECT_FALSE(f.Durum().ListeDegisti);
}

TEST_F(ListeKomutu, TasimaIsaretiIzler)
{
    TDenemeFormu& f = Kur(5); // a b c d e
    ParcaOynat(f, 2);         // c plays
    TAnaFormTestErisimi::ListeDegisti(f, false);

    Sec({0}, 0);
    Calistir(f, kmYukari);
    Sec({4}, 4);
    Calistir(f, kmAsagi);
    EXPECT_EQ(Basliklar(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    EXPECT_FALSE(f.Durum().ListeDegisti) << "moves off the ends change nothing";

    // The row above the playing item goes down: they swap, the marker follows c.
    Sec({1}, 1);
    Calistir(f, kmAsagi);
    EXPECT_EQ(Basliklar(), (QStringList{u"a"_s, u"c"_s, u"b"_s, u"d"_s, u"e"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_TRUE(f.Durum().ListeDegisti);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{2});

    // Moving the playing row itself takes the marker along.
    Sec({1}, 1);
    Calistir(f, kmYukari);
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(Baslik(0), u"c"_s);

    // Rows 2, 3 and 4 selected, 4 current: only 4 moves, to 3, and it alone stays selected.
    Sec({2, 3, 4}, 4);
    Calistir(f, kmYukari);
    EXPECT_EQ(Basliklar(), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"e"_s, u"d"_s}));
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{3});
    EXPECT_EQ(f.GecerliSatir(), 3);
    EXPECT_EQ(FFF->Acilanlar.size(), 1) << "moves never interrupt playback";
}

TEST_F(ListeKomutu, BosListeKaydetmeVeTemizlemeSormaz)
{
    TDenemeFormu& f = Kur(0);
    Calistir(f, kmListeKaydet);
    EXPECT_EQ(f.DurumMetni(), Onek + u"liste boş - kaydedilecek parça yok"_s);
    Calistir(f, kmTemizle);
    EXPECT_TRUE(f.DosyaIstekleri.empty());
    EXPECT_TRUE(f.Sorular.empty());
}

TEST_F(ListeKomutu, KaydetmeOnayVeHata)
{
    TDenemeFormu& f = Kur(2);
    const QString hedef = Yol(u"listeler/benim.m3u8"_s);
    QDir().mkpath(Yol(u"listeler"_s));
    f.DosyaCevaplari.push_back({hedef});
    Calistir(f, kmListeKaydet);
    ASSERT_EQ(f.DosyaIstekleri.size(), 1u);
    const auto& istek = f.DosyaIstekleri[0];
    EXPECT_EQ(istek.Baslik, u"Çalma listesini kaydet"_s);
    EXPECT_EQ(istek.Filtre, u"Çalma listesi UTF-8 (*.m3u8);;Çalma listesi (*.m3u)"_s);
    EXPECT_EQ(istek.Klasor, VeriKlasoru());
    EXPECT_EQ(istek.OnerilenAd, u"liste.m3u8"_s);
    EXPECT_EQ(istek.VarsayilanUzanti, u"m3u8"_s);
    EXPECT_TRUE(istek.Kaydet);
    EXPECT_TRUE(f.Sorular.empty()) << "a new file needs no confirmation";
    EXPECT_EQ(f.DurumMetni(), Onek + u"liste kaydedildi: "_s + hedef + u" (2 parça)"_s);
    EXPECT_FALSE(f.Durum().ListeDegisti);
    const QByteArray yazilan = DosyaOku(hedef);
    EXPECT_TRUE(yazilan.startsWith("#EXTM3U\r\n#EXTINF:-1,a\r\n"));

    // An existing file: No goes back to the dialog (cancelled here), the file stays.
    f.ListeyeEkle(Yol(u"m/z.mp3"_s));
    TAnaFormTestErisimi::ListeDegisti(f, true);
    f.DosyaCevaplari.push_back({hedef});
    f.OnayCevaplari.push_back(false);
    Calistir(f, kmListeKaydet);
    EXPECT_EQ(f.Sorular, QStringList{u"\""_s + hedef + u"\" zaten var.\r\nÜzerine yazılsın mı?"_s});
    EXPECT_EQ(f.DosyaIstekleri.size(), 3u);
    EXPECT_EQ(f.DosyaIstekleri.back().OnerilenAd, u"benim.m3u8"_s);
    EXPECT_EQ(DosyaOku(hedef), yazilan);
    EXPECT_TRUE(f.Durum().ListeDegisti);

    // Yes replaces it.
    f.DosyaCevaplari.push_back({hedef});
    f.OnayCevaplari.push_back(true);
    Calistir(f, kmListeKaydet);
    EXPECT_NE(DosyaOku(hedef), yazilan);
    EXPECT_FALSE(f.Durum().ListeDegisti);

    // A write error: the box with the reason; status and flag unchanged.
    TAnaFormTestErisimi::ListeDegisti(f, true);
    const QString durum = f.DurumMetni();
    f.DosyaCevaplari.push_back({Yol(u"yok/klasor/x.m3u8"_s)});
    Calistir(f, kmListeKaydet);
    ASSERT_EQ(f.Mesajlar.size(), 1u);
    EXPECT_EQ(f.Mesajlar[0].Tur, TAnaForm::TMesajTuru::Hata);
    EXPECT_TRUE(f.Mesajlar[0].Metin.startsWith(u"Liste kaydedilemedi:\r\n"_s));
    EXPECT_GT(f.Mesajlar[0].Metin.size(), 24);
    EXPECT_EQ(f.DurumMetni(), durum);
    EXPECT_TRUE(f.Durum().ListeDegisti);
}

TEST_F(ListeKomutu, ListeAcmaVeOkumaHatasi)
{
    TDenemeFormu& f = Kur(3);
    ParcaOynat(f, 0);
    const QString liste = Yol(u"listeler/iki.m3u8"_s);
    DosyaYaz(liste, "#EXTM3U\r\n#EXTINF:-1,Bir\r\nbir.mp3\r\n#EXTINF:-1,İki\r\niki.mp3\r\n");
    f.DosyaCevaplari.push_back({liste});
    Calistir(f, kmListeAc);
    const auto& istek = f.DosyaIstekleri.at(0);
    EXPECT_EQ(istek.Baslik, u"Çalma listesi aç"_s);
    EXPECT_EQ(istek.Filtre, u"Çalma listesi (*.m3u8 *.m3u);;Tüm dosyalar (*)"_s);
    EXPECT_EQ(istek.Klasor, VeriKlasoru());
    EXPECT_EQ(Basliklar(), (QStringList{u"Bir"_s, u"İki"_s}));
    EXPECT_EQ(f.DurumMetni(), Onek + u"liste açıldı: iki.m3u8 (2 parça)"_s);
    EXPECT_EQ(f.Durum().AcikIndeks, -1);
    EXPECT_GE(FFF->Kapatma, 2);
    EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
    EXPECT_FALSE(f.Durum().ListeDegisti);

    // A list that cannot be read: a clear error, and the list box shows the emptied list.
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, Yol(u"listeler/bozuk.m3u8"_s)));
    f.DosyaCevaplari.push_back({Yol(u"listeler/bozuk.m3u8"_s)});
    Calistir(f, kmListeAc);
    ASSERT_EQ(f.Mesajlar.size(), 1u);
    EXPECT_EQ(f.Mesajlar[0].Tur, TAnaForm::TMesajTuru::Hata);
    EXPECT_TRUE(f.Mesajlar[0].Metin.startsWith(u"Liste açılamadı:\r\n"_s));
    EXPECT_TRUE(f.Mesajlar[0].Metin.contains(u"bozuk.m3u8"_s)) << f.Mesajlar[0].Metin.toStdString();
    EXPECT_EQ(f.Liste().Sayi(), 0);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), 0);

    // Cancel: nothing happens.
    Ogeler({Yol(u"m/q.mp3"_s)});
    Calistir(f, kmListeAc);
    EXPECT_EQ(f.Liste().Sayi(), 1);
}

// "Son açılanlar": the last 10 list files opened, newest first, kept in the settings; an
// item opens its list again; a file gone since is said in the status line and leaves the menu.
TEST_F(ListeKomutu, SonAcilanlarMenusu)
{
    TDenemeFormu& f = Kur(1);
    QMenu* menu = f.Parcalar().SonAcilanlar;
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled()) << "nothing opened yet";
    QStringList listeler;
    for (int i = 0; i < 12; ++i) {
        listeler << Yol(QStringLiteral("listeler/l%1.m3u8").arg(i));
        DosyaYaz(listeler.back(),
                 QByteArray("#EXTM3U\r\n#EXTINF:-1,P") + QByteArray::number(i) + "\r\np.mp3\r\n");
        f.DosyaCevaplari.push_back({listeler.back()});
        Calistir(f, kmListeAc);
    }
    QStringList beklenen;
    for (int i = 11; i >= 2; --i)
        beklenen << listeler[i];
    EXPECT_EQ(f.Durum().SonAcilanlar, beklenen);
    // The paths' items (the separator and the two clearing items after them carry none).
    const auto menudekiler = [&] {
        QStringList s;
        for (QAction* a : menu->actions())
            if (!a->data().toString().isEmpty())
                s << a->data().toString();
        return s;
    };
    EXPECT_EQ(menudekiler(), beklenen);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->actions().at(0)->text().startsWith(u"&1 l11.m3u8"_s))
        << menu->actions().at(0)->text().toStdString();
    EXPECT_TRUE(menu->actions().at(9)->text().startsWith(u"&0 l2.m3u8"_s));

    // A click on l5 opens it again and puts it first (not twice).
    menu->actions().at(6)->trigger();
    ASSERT_TRUE(Bekle([&] { return f.Liste().Sayi() == 1 && Baslik(0) == u"P5"_s; }, 2000))
        << Basliklar().join(u',').toStdString();
    EXPECT_EQ(f.DurumMetni(), Onek + u"liste açıldı: l5.m3u8 (1 parça)"_s);
    beklenen.removeAll(listeler[5]);
    beklenen.prepend(listeler[5]);
    EXPECT_EQ(f.Durum().SonAcilanlar, beklenen);
    EXPECT_EQ(menudekiler(), beklenen);

    // A file gone since: the error in the status line, the list kept, out of the menu.
    ASSERT_TRUE(QFile::remove(listeler[8]));
    Ogeler({Yol(u"m/kalir.mp3"_s)});
    const QStringList onceki = Basliklar();
    menu->actions().at(beklenen.indexOf(listeler[8]))->trigger();
    ASSERT_TRUE(Bekle([&] { return !f.Durum().SonAcilanlar.contains(listeler[8]); }, 2000));
    EXPECT_EQ(f.DurumMetni(), Onek + u"HATA: liste dosyası bulunamadı: "_s + listeler[8]);
    EXPECT_EQ(Basliklar(), onceki);
    EXPECT_TRUE(f.Mesajlar.empty());
    beklenen.removeAll(listeler[8]);
    EXPECT_EQ(menudekiler(), beklenen);

    // Kept in the settings, newest first, and back in the menu at the next start.
    FormuKapat();
    const TIniDosyasi ini(KullaniciIni());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(ini.MetinOku(u"zelvaro", QStringLiteral("son_acilan%1").arg(n), {}),
                  n <= beklenen.size() ? beklenen[n - 1] : QString())
            << n;
    TDenemeFormu& g = FormKur();
    EXPECT_EQ(g.Durum().SonAcilanlar, beklenen);
    QStringList yeniden;
    for (QAction* a : g.Parcalar().SonAcilanlar->actions())
        if (!a->data().toString().isEmpty())
            yeniden << a->data().toString();
    EXPECT_EQ(yeniden, beklenen);
}

// Media files and folders are kept beside the lists: a file chosen in "Dosya ekle" plays
// again from the menu (where the list has it), a folder is added again; what is gone is
// marked when the menu is shown, "Bulunamayanları kaldır" takes those out and "Listeyi
// temizle" all; kept in the settings.
TEST_F(ListeKomutu, SonAcilanlarDosyaVeKlasor)
{
    TDenemeFormu& f = Kur(1);
    QMenu* menu = f.Parcalar().SonAcilanlar;
    const QString x = Kopya("audio.mp3", u"d/x.mp3"_s);
    const QString y = Kopya("mono.wav", u"d/y.wav"_s);
    const QString z = Kopya("mono.wav", u"d/klasor/z.wav"_s);
    const QString klasor = QFileInfo(z).absolutePath();
    f.DosyaCevaplari.push_back({x, y});
    Calistir(f, kmDosyaEkle);
    f.KlasorCevaplari.push_back(klasor);
    Calistir(f, kmKlasorEkle);
    EXPECT_EQ(f.Durum().SonAcilanlar, (QStringList{klasor, y, x}));
    ASSERT_EQ(f.Liste().Sayi(), 4);
    const auto eylem = [&](const QString& AYol) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->data().toString() == AYol)
                return a;
        return nullptr;
    };
    ASSERT_NE(eylem(klasor), nullptr);
    EXPECT_TRUE(eylem(klasor)->text().startsWith(u"&1 klasor/  ("_s))
        << eylem(klasor)->text().toStdString();

    // x again: it plays where it is, nothing added; first in the menu.
    eylem(x)->trigger();
    ASSERT_TRUE(Bekle([&] { return f.Durum().SonAcilanlar.value(0) == x; }, 2000));
    EXPECT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Durum().AcikIndeks, f.Liste().Bul(x));
    // The folder again: its file once more at the end.
    eylem(klasor)->trigger();
    ASSERT_TRUE(Bekle([&] { return f.Liste().Sayi() == 5; }, 2000));
    EXPECT_EQ(f.Liste().GetOge(4).Yol, z);
    EXPECT_EQ(f.Durum().SonAcilanlar, (QStringList{klasor, x, y}));

    // y gone: marked when the menu is shown, then taken out with the item for it.
    ASSERT_TRUE(QFile::remove(y));
    emit menu->aboutToShow();
    ASSERT_NE(eylem(y), nullptr);
    EXPECT_TRUE(eylem(y)->text().contains(u"bulunamadı"_s)) << eylem(y)->text().toStdString();
    EXPECT_FALSE(eylem(x)->text().contains(u"bulunamadı"_s));
    QAction* yoklar = menu->findChild<QAction*>(u"miYoklariKaldir"_s);
    ASSERT_NE(yoklar, nullptr);
    ASSERT_TRUE(yoklar->isEnabled());
    yoklar->trigger();
    ASSERT_TRUE(Bekle([&] { return f.Durum().SonAcilanlar.size() == 2; }, 2000));
    EXPECT_EQ(f.Durum().SonAcilanlar, (QStringList{klasor, x}));
    FormuKapat();
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"son_acilan1", {}), klasor);
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"son_acilan2", {}), x);
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"son_acilan3", {}), QString());

    TDenemeFormu& g = FormKur();
    EXPECT_EQ(g.Durum().SonAcilanlar, (QStringList{klasor, x}));
    QAction* temizle = g.Parcalar().SonAcilanlar->findChild<QAction*>(u"miSonAcilanlariTemizle"_s);
    ASSERT_NE(temizle, nullptr);
    temizle->trigger();
    ASSERT_TRUE(Bekle([&] { return g.Durum().SonAcilanlar.isEmpty(); }, 2000));
    EXPECT_FALSE(g.Parcalar().SonAcilanlar->isEnabled());
}

TEST_F(ListeKomutu, TemizlemeSorusu)
{
    TDenemeFormu& f = Kur(4);
    ParcaOynat(f, 1);
    f.OnayCevaplari.push_back(false);
    Calistir(f, kmTemizle);
    EXPECT_EQ(
        f.Sorular,
        QStringList{
            u"Listedeki 4 parça kaldırılsın mı?\r\n(dosyalar silinmez, yalnız listeden çıkar)"_s});
    EXPECT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Durum().AcikIndeks, 1);

    TAnaFormTestErisimi::ListeDegisti(f, true);
    f.Parcalar().Tuval->show();
    f.OnayCevaplari.push_back(true);
    Calistir(f, kmTemizle);
    EXPECT_EQ(f.Liste().Sayi(), 0);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), 0);
    EXPECT_EQ(f.Durum().AcikIndeks, -1);
    EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
    EXPECT_TRUE(f.Parcalar().Tuval->isHidden());
    EXPECT_EQ(
        f.Durum().BilgiMetni,
        u"Zelvaro\r\n\r\nListe boş\r\nDosya > Dosya ekle ya da dosyaları buraya sürükleyin"_s);
    EXPECT_TRUE(f.Durum().ListeDegisti) << "clearing leaves the flag as it was";
}

TEST_F(ListeKomutu, F5DoluListeyiSormadanDegistirmez)
{
    Kopya("audio.mp3", u"kitaplik/k1.mp3"_s);
    Kopya("mono.wav", u"kitaplik/k2.wav"_s);
    DosyaYaz(KullaniciIni(),
             ("[zelvaro]\nklasor1=" + Yol(u"kitaplik"_s) + "\nklasor2=/yok/boyle\n").toUtf8());
    FFF = SahteMotorlar().first;
    TDenemeFormu& f = FormKur();
    ASSERT_EQ(f.Liste().Sayi(), 2);
    EXPECT_EQ(f.DurumMetni(),
              Onek + u"2 parça | kitaplık: 2 klasör | motor: "_s + f.Durum().MotorNotu)
        << "missing library folders are counted";

    // Even right after the start (an unchanged list) a non-empty list is replaced only
    // after a Yes; No keeps it and the playing item.
    const QString soru =
        u"Liste kitaplık klasörlerinden yeniden oluşturulsun mu?\r\n(şimdiki listeyi saklamak için önce \"Listeyi kaydet\")"_s;
    ParcaOynat(f, 0);
    Calistir(f, kmKitaplikTara);
    ASSERT_EQ(f.Sorular, QStringList{soru});
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.Durum().OynatBasligi, u"Duraklat"_s);

    // After an addition it asks too; Yes rebuilds.
    f.YollariEkle({Kopya("audio.mp3", u"baska/x.mp3"_s)}, false);
    EXPECT_EQ(f.Liste().Sayi(), 3);
    f.OnayCevaplari.push_back(true);
    Calistir(f, kmKitaplikTara);
    EXPECT_EQ(f.Sorular.size(), 2);
    EXPECT_EQ(f.Liste().Sayi(), 2);
    EXPECT_EQ(f.Durum().AcikIndeks, -1);
    EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
    EXPECT_FALSE(f.Durum().ListeDegisti);
    EXPECT_TRUE(YeniGunluk().contains(u"kitaplik: 2 parca (2 klasor)"_s));

    // An empty list is rebuilt without a question.
    f.OnayCevaplari.push_back(true);
    Calistir(f, kmTemizle);
    ASSERT_EQ(f.Liste().Sayi(), 0);
    const qsizetype sorular = f.Sorular.size();
    Calistir(f, kmKitaplikTara);
    EXPECT_EQ(f.Sorular.size(), sorular);
    EXPECT_EQ(f.Liste().Sayi(), 2);
}

// Without a library folder that exists, F5 says so and leaves the list (a restored session)
// as it was: no question, nothing closed.
TEST_F(ListeKomutu, F5KitaplikKlasoruYoksaListeyiDegistirmez)
{
    for (const bool klasorVar : {false, true}) {
        SCOPED_TRACE(klasorVar ? "kitaplik klasoru eksik" : "kitaplik klasoru yok");
        QFile::remove(SonListe());
        DosyaYaz(KullaniciIni(), klasorVar ? QByteArray("[zelvaro]\nklasor1=/yok/boyle\n")
                                           : QByteArray("[zelvaro]\nses=50\n"));
        FFF = SahteMotorlar().first;
        TDenemeFormu& f = FormKur();
        Ogeler({u"/m/a.mp3"_s, u"/m/b.mp3"_s});
        ParcaOynat(f, 1);
        f.OnayCevaplari.push_back(true);
        Calistir(f, kmKitaplikTara);
        EXPECT_TRUE(f.Sorular.empty());
        EXPECT_EQ(f.Liste().Sayi(), 2);
        EXPECT_EQ(f.Durum().AcikIndeks, 1);
        EXPECT_EQ(FFF->D, odOynuyor);
        EXPECT_EQ(f.DurumMetni(),
                  Onek + (klasorVar ? u"kitaplık klasörleri bulunamadı - liste değişmedi"_s
                                    : u"kitaplık klasörü yok - liste değişmedi (Liste > "
                                      "Kitaplığa klasör ekle)"_s));
        FormuKapat();
    }
}

TEST_F(ListeKomutu, KitaplikKlasoruIkiKezEklenmez)
{
    TDenemeFormu& f = Kur(1);
    const QString klasor = Yol(u"Arsiv"_s);
    QDir().mkpath(klasor);
    QDir().mkpath(Yol(u"arsiv"_s));
    TAnaFormTestErisimi::ListeDegisti(f, false);
    f.KlasorCevaplari.push_back(klasor);
    Calistir(f, kmKitaplikKlasorEkle);
    EXPECT_EQ(f.Durum().Klasorler, QStringList{klasor});
    EXPECT_EQ(f.DurumMetni(),
              Onek + u"kitaplığa eklendi: "_s + klasor + u" (F5 ile yeniden tara)"_s);
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).MetinOku(u"zelvaro", u"klasor1", {}), klasor);

    // The same folder in another letter case: not added again, but saved and reported.
    ASSERT_TRUE(QFile::remove(KullaniciIni()));
    f.KlasorCevaplari.push_back(Yol(u"arsiv"_s));
    Calistir(f, kmKitaplikKlasorEkle);
    EXPECT_EQ(f.Durum().Klasorler, QStringList{klasor});
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).MetinOku(u"zelvaro", u"klasor1", {}), klasor);
    EXPECT_FALSE(TIniDosyasi(KullaniciIni()).AnahtarVar(u"zelvaro", u"klasor2"));
    EXPECT_EQ(f.DurumMetni(),
              Onek + u"kitaplığa eklendi: "_s + Yol(u"arsiv"_s) + u" (F5 ile yeniden tara)"_s);
    EXPECT_EQ(f.Liste().Sayi(), 1) << "the list is not rescanned";
    EXPECT_FALSE(f.Durum().ListeDegisti);
}

TEST_F(ListeKomutu, YardimKutulari)
{
    TDenemeFormu& f = Kur(0);
    Calistir(f, kmKisayollar);
    ASSERT_EQ(f.Mesajlar.size(), 1u);
    EXPECT_EQ(f.Mesajlar[0].Tur, TAnaForm::TMesajTuru::Bilgi);
    EXPECT_TRUE(f.Mesajlar[0].EsAralikli);
    // Made from the command table: one line for every command that has keys, in the table's
    // order, with the names of the keys its action answers to (each once) in a column of 13,
    // then a space and the command's help. Nothing else comes before the first empty line.
    const QStringList satirlar = f.Mesajlar[0].Metin.split(u"\r\n"_s);
    const qsizetype bos = satirlar.indexOf(QString());
    ASSERT_GT(bos, 0) << f.Mesajlar[0].Metin.toStdString();
    const QStringList tusSatirlari = satirlar.first(bos);
    qsizetype sira = 0;
    int tusluKomut = 0;
    for (int k = 0; k < kmSayi; ++k) {
        const QList<QKeySequence> tuslar = f.Komut(static_cast<TKomut>(k))->shortcuts();
        if (tuslar.isEmpty())
            continue;
        ++tusluKomut;
        QStringList adlar;
        for (const QKeySequence& t : tuslar) {
            ASSERT_EQ(t.count(), 1) << "komut " << k;
            if (!adlar.contains(KisayolTusAdi(t[0])))
                adlar << KisayolTusAdi(t[0]);
        }
        const QString onek = adlar.join(u" / "_s).leftJustified(13) + u' ';
        qsizetype bulunan = 0;
        qsizetype yer = -1;
        for (qsizetype i = 0; i < tusSatirlari.size(); ++i)
            if (tusSatirlari[i].startsWith(onek) && tusSatirlari[i].size() > onek.size() &&
                tusSatirlari[i][onek.size()] != u' ') {
                ++bulunan;
                yer = i;
            }
        EXPECT_EQ(bulunan, 1) << "komut " << k << ": " << onek.toStdString();
        EXPECT_EQ(yer, sira) << "komut " << k << " tablonun sirasinda degil";
        sira = yer + 1;
    }
    EXPECT_EQ(tusSatirlari.size(), tusluKomut) << f.Mesajlar[0].Metin.toStdString();
    // A few lines whole: the help beside its key.
    for (const QString& satir :
         {u"Boşluk        Oynat / Duraklat"_s, u"Enter         Listeden oynat"_s,
          u"Del           Seçileni listeden kaldır"_s, u"Ctrl+O        Dosya ekle"_s,
          u"F5            Kitaplığı yeniden tara"_s, u"Geri silme    Normal hız (1,0×)"_s,
          u"Ctrl+Yukarı   Seçileni yukarı taşı"_s})
        EXPECT_TRUE(tusSatirlari.contains(satir)) << satir.toStdString();
    // Then the keys that are not the table's, and the media keys: those of the commands that
    // have one, by their captions.
    ASSERT_EQ(satirlar.size(), bos + 5) << f.Mesajlar[0].Metin.toStdString();
    EXPECT_EQ(satirlar[bos + 1], u"Liste odaktayken oklar listede gezinir."_s);
    const QString medyaOnek = u"Klavyenin medya tuşları her zaman çalışır: "_s;
    ASSERT_TRUE(satirlar[bos + 2].startsWith(medyaOnek) && satirlar[bos + 2].endsWith(u'.'))
        << satirlar[bos + 2].toStdString();
    const QStringList medya = satirlar[bos + 2].sliced(medyaOnek.size()).chopped(1).split(u", "_s);
    qsizetype medyaTusu = 0;
    for (const QShortcut* k : f.findChildren<QShortcut*>())
        if (k->context() == Qt::ApplicationShortcut)
            ++medyaTusu;
    EXPECT_EQ(medya.size(), medyaTusu) << satirlar[bos + 2].toStdString();
    QStringList basliklar;
    for (int k = 0; k < kmSayi; ++k)
        basliklar << f.Komut(static_cast<TKomut>(k))->text().remove(u'&').toLower();
    for (const QString& m : medya)
        EXPECT_TRUE(basliklar.contains(m)) << m.toStdString();
    for (const QString& m : {u"önceki"_s, u"oynat / duraklat"_s, u"durdur"_s, u"sesi kapat / aç"_s})
        EXPECT_TRUE(medya.contains(m)) << m.toStdString();
    EXPECT_EQ(satirlar[bos + 3], QString());
    EXPECT_EQ(satirlar[bos + 4], u"Dosya ve klasörleri pencereye sürükleyip bırakabilirsiniz."_s);

    FormuKapat();
    TDenemeFormu& g = FormKur(); // the real engines
    Calistir(g, kmHakkinda);
    ASSERT_EQ(g.Mesajlar.size(), 1u);
    const QString metin = g.Mesajlar[0].Metin;
    EXPECT_FALSE(g.Mesajlar[0].EsAralikli);
    EXPECT_TRUE(metin.startsWith(u"Zelvaro " ZELVARO_SURUM "\r\n"_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(g.Durum().MotorNotu));
    EXPECT_TRUE(metin.contains(VeriKlasoru()));
    EXPECT_TRUE(metin.contains(QString::fromStdString(GunlukDosyasi())));
    QString neden;
    if (TFFMotor::Kullanilabilir(neden))
        EXPECT_TRUE(metin.contains(u"zelvaro_ff 0.1+KV745 / ffmpeg "_s)) << metin.toStdString();
    else
        EXPECT_FALSE(metin.contains(u"zelvaro_ff 0.1"_s));
}

namespace {

// Whether every letter of AMetin takes the same width in AYazi: what makes its columns line
// up, whatever the font says of itself (Noto Sans Mono, for one, is not "fixed pitch" to Qt).
bool EsGenislikli(const QFont& AYazi, const QString& AMetin)
{
    const QFontMetricsF olcu(AYazi);
    std::set<qreal> genislikler;
    for (const QChar c : AMetin)
        if (c != u'\n' && c != u'\r')
            genislikler.insert(olcu.horizontalAdvance(c));
    return genislikler.size() == 1;
}

} // namespace

// The seam's defaults: real Qt boxes, answered by a timer so that nothing waits for a user.
TEST_F(ListeKomutu, GercekKutularMetniGosterir)
{
    TDenemeFormu& f = Kur(3);
    f.GercekKutular = true;
    struct TGorulen {
        QString Baslik, Metin;
        bool EsAralikli;
        QMessageBox::Icon Simge;
    };
    std::vector<TGorulen> gorulen;
    QMessageBox::StandardButton cevap = QMessageBox::Ok;
    QTimer kapatici;
    kapatici.setInterval(20);
    QObject::connect(&kapatici, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* kutu = qobject_cast<QMessageBox*>(w);
            if (!kutu || !kutu->isVisible())
                continue;
            const auto* etiket = kutu->findChild<QLabel*>(u"qt_msgbox_label"_s);
            gorulen.push_back({kutu->windowTitle(), kutu->text(),
                               etiket && EsGenislikli(etiket->font(), kutu->text()), kutu->icon()});
            // Kept in the build tree to be looked at.
            const QString ekran = QStringLiteral(ZELVARO_BIN_DIR "/../ayar_ekran");
            QDir().mkpath(ekran);
            kutu->grab().save(ekran + QStringLiteral("/kutu_%1.png").arg(gorulen.size()));
            kutu->button(cevap)->click();
        }
    });
    kapatici.start();

    Calistir(f, kmKisayollar);
    ASSERT_EQ(gorulen.size(), 1u);
    EXPECT_TRUE(gorulen[0].EsAralikli) << "the shortcut columns line up";
    EXPECT_EQ(gorulen[0].Simge, QMessageBox::Information);
    EXPECT_EQ(gorulen[0].Baslik, u"Zelvaro - Kelmira Medya Oynaticisi"_s);
    EXPECT_TRUE(gorulen[0].Metin.startsWith(u"P             Önceki parça\nBoşluk        Oynat"_s));
    EXPECT_FALSE(gorulen[0].Metin.contains(u'\r'));

    Calistir(f, kmHakkinda);
    ASSERT_EQ(gorulen.size(), 2u);
    EXPECT_FALSE(gorulen[1].EsAralikli);

    cevap = QMessageBox::No;
    Calistir(f, kmTemizle);
    ASSERT_EQ(gorulen.size(), 3u);
    EXPECT_EQ(gorulen[2].Simge, QMessageBox::Question);
    EXPECT_EQ(f.Liste().Sayi(), 3);
    cevap = QMessageBox::Yes;
    Calistir(f, kmTemizle);
    EXPECT_EQ(f.Liste().Sayi(), 0);

    cevap = QMessageBox::Ok;
    Ogeler({Yol(u"m/a.mp3"_s)});
    f.DosyaCevaplari.push_back({Yol(u"yok/x.m3u8"_s)});
    Calistir(f, kmListeKaydet);
    ASSERT_EQ(gorulen.size(), 5u);
    EXPECT_EQ(gorulen[4].Simge, QMessageBox::Critical);
    EXPECT_TRUE(gorulen[4].Metin.startsWith(u"Liste kaydedilemedi:\n"_s));
}

// The conversion is a static function, so no form and no fixture is needed.
TEST(ListeFiltresi, QtBicimineCevrilir)
{
    // The input is a chain of names and patterns separated by "|". The patterns go into brackets
    // with spaces for ";", "*.*" becomes "*", and a bracket already in the name is not doubled. A
    // name left without patterns, like "eksik", is dropped, and an empty input stays empty.
    const struct {
        QString Girdi;
        QString Beklenen;
    } tablo[] = {
        {u"Çalma listesi (*.m3u8;*.m3u)|*.m3u8;*.m3u|Tüm dosyalar|*.*"_s,
         u"Çalma listesi (*.m3u8 *.m3u);;Tüm dosyalar (*)"_s},
        {u"Medya|*.mp3;*.wav"_s, u"Medya (*.mp3 *.wav)"_s},
        {u"Tek|*.ogg|eksik"_s, u"Tek (*.ogg)"_s},
        {QString(), QString()},
    };
    for (const auto& t : tablo)
        EXPECT_EQ(TAnaForm::QtFiltresi(t.Girdi), t.Beklenen) << t.Girdi.toStdString();

    // The play list's own filter: four filters, every media pattern on its own.
    const QStringList filtreler =
        TAnaForm::QtFiltresi(TCalmaListesi::DosyaFiltresi()).split(u";;"_s);
    // Asserted, because the checks that follow index up to 3.
    ASSERT_EQ(filtreler.size(), 4);
    EXPECT_TRUE(filtreler[0].startsWith(u"Medya ve listeler (*.mp3 *.wav *.wma "_s));
    EXPECT_TRUE(filtreler[0].endsWith(u" *.ts *.m3u *.m3u8)"_s));
    EXPECT_TRUE(filtreler[1].startsWith(u"Medya (*.mp3 "_s));
    EXPECT_EQ(filtreler[2], u"Calma listesi (*.m3u8 *.m3u)"_s);
    EXPECT_EQ(filtreler[3], u"Tum dosyalar (*)"_s);
    // The split has taken out every ";;", so a semicolon found now would be two patterns left
    // glued together.
    EXPECT_FALSE(filtreler.join(QString()).contains(u';'));
}

// Refreshing the list must not make it jump: the row at the top of the view has to be the same
// before and after.
TEST_F(ListeKomutu, TazelemeUstSatiriKorur)
{
    TDenemeFormu& f = Kur(300);
    f.show();
    // Waits for a visible list of real height, since scrolling a row to the top has no meaning
    // before the layout is done.
    ASSERT_TRUE(Bekle(
        [&] { return f.ListeKutusu()->isVisible() && f.ListeKutusu()->height() > 100; }, 2000));
    f.ListeKutusu()->scrollTo(f.ListeKutusu()->model()->index(120, 0),
                              QAbstractItemView::PositionAtTop);
    // Makes sure that the starting position was reached; otherwise the check after the refresh
    // would prove nothing.
    ASSERT_TRUE(Bekle([&] { return f.ListeKutusu()->indexAt(QPoint(0, 0)).row() == 120; }, 2000));
    f.ListeyeEkle(Yol(u"m/son.mp3"_s));
    f.ListeyiTazele();
    // The new item goes to the end, far below the view, so row 120 is still the right one at the
    // top.
    EXPECT_TRUE(Bekle([&] { return f.ListeKutusu()->indexAt(QPoint(0, 0)).row() == 120; }, 2000))
        << f.ListeKutusu()->indexAt(QPoint(0, 0)).row();
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), 301);
}

} // namespace

// When nothing is open any more (a list opened, the list cleared, the library scanned anew,
// the open row removed), nothing of the item left stays: the caption, the time text and the
// picture's text (its title, or the reason it failed) are cleared.
TEST_F(ListeKomutu, AcikParcaKalmayincaIzleriTemizlenir)
{
    TDenemeFormu& f = Kur(3);
    const QString liste = Yol(u"listeler/iki.m3u8"_s);
    DosyaYaz(liste, "#EXTM3U\r\n#EXTINF:-1,Bir\r\nbir.mp3\r\n#EXTINF:-1,İki\r\niki.mp3\r\n");
    Kopya("audio.mp3", u"kitap/k.mp3"_s);
    TAnaFormTestErisimi::Klasorler(f) << Yol(u"kitap"_s);
    const QString ilk = Yol(u"m/a.mp3"_s);
    struct TSatir {
        const char* Ad;
        bool Bozuk; // the item failed to open (its reason on the picture) instead of playing
        std::function<void()> Yap;
    };
    const TSatir tablo[] = {
        {"liste ac (Ctrl+L)", false,
         [&] {
             f.DosyaCevaplari.push_back({liste});
             Calistir(f, kmListeAc);
         }},
        {"listeyi temizle", false,
         [&] {
             f.OnayCevaplari.push_back(true);
             Calistir(f, kmTemizle);
         }},
        {"kitapligi yeniden tara (F5), acilamayan parcadan sonra", true,
         [&] {
             f.OnayCevaplari.push_back(true);
             Calistir(f, kmKitaplikTara);
         }},
        {"oynayan satiri kaldir", false,
         [&] {
             Sec({0}, 0);
             Calistir(f, kmKaldir);
         }},
    };
    for (const TSatir& s : tablo) {
        SCOPED_TRACE(s.Ad);
        if (f.Liste().Sayi() == 0 || f.Liste().GetOge(0).Yol != ilk) {
            f.Oynatici().Temizle();
            Ogeler({ilk, Yol(u"m/b.mp3"_s)});
        }
        FFF->Bozuklar = s.Bozuk ? QStringList{ilk} : QStringList{};
        FDS->Bozuklar = FFF->Bozuklar;
        FFF->Sure = 60000;
        ParcaOynat(f, 0);
        FFF->Konum = 12000;
        f.KonumGoster();
        if (s.Bozuk) {
            ASSERT_TRUE(f.Durum().BilgiMetni.contains(u"açılamadı"_s));
        } else {
            ASSERT_EQ(f.Durum().PencereBasligi, u"a  -  Zelvaro"_s);
            ASSERT_EQ(f.Durum().SureMetni, u"00:12 / 01:00"_s);
            ASSERT_EQ(f.Durum().BilgiMetni, u"a"_s);
        }
        s.Yap();
        EXPECT_EQ(f.Durum().AcikIndeks, -1);
        EXPECT_EQ(f.Durum().PencereBasligi, u"Zelvaro - Kelmira Medya Oynatıcısı"_s);
        EXPECT_EQ(f.Durum().SureMetni, u"00:00 / 00:00"_s);
        EXPECT_TRUE(f.Durum().BilgiMetni.startsWith(u"Zelvaro"_s))
            << f.Durum().BilgiMetni.toStdString();
        EXPECT_FALSE(f.Durum().BilgiMetni.contains(u"açılamadı"_s));
        EXPECT_FALSE(f.Durum().TuvalGorunur);
        EXPECT_EQ(f.Durum().OynatBasligi, u"Oynat"_s);
    }
}

// Opening a list over one changed since it was loaded or saved asks first (as clearing and
// the rescan do): No leaves the list and the playing item as they were; Yes replaces it. An
// unchanged list is replaced without a question.
TEST_F(ListeKomutu, DegisenListeninUstuneListeAcmadanOnceSorar)
{
    TDenemeFormu& f = Kur(3);
    const QString liste = Yol(u"listeler/iki.m3u8"_s);
    DosyaYaz(liste, "#EXTM3U\r\n#EXTINF:-1,Bir\r\nbir.mp3\r\n#EXTINF:-1,İki\r\niki.mp3\r\n");
    ParcaOynat(f, 1);
    TAnaFormTestErisimi::ListeDegisti(f, true);
    const QString soru = u"Liste \"iki.m3u8\" ile değiştirilsin mi?\r\n"
                         u"(şimdiki listeyi saklamak için önce \"Listeyi kaydet\")"_s;

    f.DosyaCevaplari.push_back({liste});
    f.OnayCevaplari.push_back(false);
    Calistir(f, kmListeAc);
    EXPECT_EQ(f.Sorular, QStringList{soru});
    EXPECT_EQ(Basliklar(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_EQ(FFF->D, odOynuyor);
    EXPECT_TRUE(f.Durum().ListeDegisti);
    EXPECT_TRUE(f.Durum().SonAcilanlar.isEmpty());

    // The same from "Son açılanlar".
    f.KomutCalistir(kmSonAcilaniAc, liste);
    EXPECT_EQ(f.Sorular.size(), 2);
    EXPECT_EQ(Basliklar(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));

    f.DosyaCevaplari.push_back({liste});
    f.OnayCevaplari.push_back(true);
    Calistir(f, kmListeAc);
    EXPECT_EQ(f.Sorular.size(), 3);
    EXPECT_EQ(Basliklar(), (QStringList{u"Bir"_s, u"İki"_s}));
    EXPECT_FALSE(f.Durum().ListeDegisti);

    // Unchanged since it was opened: no question.
    f.DosyaCevaplari.push_back({liste});
    Calistir(f, kmListeAc);
    EXPECT_EQ(f.Sorular.size(), 3);
}
