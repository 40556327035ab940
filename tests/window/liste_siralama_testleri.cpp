// The list's columns, its order as a whole and the search's count in the window: a click on
// the header sorts (and again the other way round), the "Sırala" commands, the open item and
// the resume point following their items, the columns kept across a restart, rows and files
// dropped at a place, "12 / 20000" beside the search field.
#include "ayar_ortak.h"

#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ini.h"
#include "u_zelvaro_liste_kutusu.h"
#include "u_zelvaro_liste_suzgec.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

class ListeSiralama : public AyarTesti {
protected:
    QStringList Basliklar() const
    {
        QStringList s;
        for (int i = 0; i < FForm->Liste().Sayi(); ++i)
            s << FForm->Liste().GetOge(i).Baslik;
        return s;
    }
    TListeKutusu& Kutu() const { return *static_cast<TListeKutusu*>(FForm->ListeKutusu()); }
    // A click on column ASutun's header, as the user makes it.
    void BaslikTikla(int ASutun) const
    {
        QHeaderView* h = FForm->ListeKutusu()->header();
        const QPoint yer(h->sectionViewportPosition(ASutun) + h->sectionSize(ASutun) / 2,
                         h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, yer);
    }
    // The list box's pop-up menu item of column ASutun's caption.
    QAction* SutunEylemi(const QString& ABaslik) const
    {
        // The menu is made when the header's pop-up menu is asked for.
        emit FForm->ListeKutusu()->header()->customContextMenuRequested(QPoint(5, 5));
        for (QAction* a : Kutu().SutunMenusu()->actions())
            if (a->text() == ABaslik)
                return a;
        return nullptr;
    }
};

} // namespace

// A click on "Başlık" sorts by Turkish collation (numbers by value), a second click the
// other way round, the menu's command again ascending; the open item, the resume point and
// the selection stay with their items; the list is marked changed and saved in its new
// order.
TEST_F(ListeSiralama, BaslikTiklamasiSiralarAcikVeDevamIzler)
{
    const QStringList adlar = {u"Zeytin"_s, u"incir"_s, u"Parça 10"_s, u"Çilek"_s,
                               u"ılık"_s,   u"armut"_s, u"Parça 2"_s,  u"Ördek"_s};
    QByteArray liste = "#EXTM3U\r\n";
    for (const QString& a : adlar)
        liste += Yol(u"m/"_s + a + u".mp3"_s).toUtf8() + "\r\n";
    DosyaYaz(SonListe(), liste);
    // The resume point on "Parça 10".
    DosyaYaz(KullaniciIni(), "[oturum]\r\nson_indeks=2\r\nson_konum_sn=42\r\nson_yol=" +
                                 Yol(u"m/Parça 10.mp3"_s).toUtf8() + "\r\n");
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(Basliklar(), adlar);
    ASSERT_EQ(f.Durum().DevamIndeks, 2);
    Sec({4, 5}, 5); // "ılık", "armut"
    ASSERT_FALSE(f.Durum().ListeDegisti);

    const QStringList artan = {u"armut"_s, u"Çilek"_s,   u"ılık"_s,     u"incir"_s,
                               u"Ördek"_s, u"Parça 2"_s, u"Parça 10"_s, u"Zeytin"_s};
    BaslikTikla(lsBaslik);
    EXPECT_EQ(Basliklar(), artan);
    EXPECT_EQ(f.Durum().DevamIndeks, 6) << "the resume point follows its item";
    EXPECT_EQ(f.Durum().DevamIndeksKaydi, 6);
    EXPECT_EQ(SeciliSatirlar(), (std::vector<int>{0, 2}));
    EXPECT_EQ(f.GecerliSatir(), 0);
    EXPECT_TRUE(f.Durum().ListeDegisti);
    EXPECT_TRUE(f.ListeKutusu()->header()->isSortIndicatorShown());
    EXPECT_EQ(f.ListeKutusu()->header()->sortIndicatorSection(), lsBaslik);
    EXPECT_EQ(f.ListeKutusu()->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    ParcaOynat(f, 3); // "incir" plays
    BaslikTikla(lsBaslik);
    QStringList azalan = artan;
    std::reverse(azalan.begin(), azalan.end());
    EXPECT_EQ(Basliklar(), azalan);
    EXPECT_EQ(f.Durum().AcikIndeks, 4) << "the open item stays open";
    EXPECT_EQ(f.ListeKutusu()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // "Liste" > "Sırala" > "Başlığa göre": the other way round again.
    f.Komut(kmSiralaBaslik)->trigger();
    EXPECT_EQ(Basliklar(), artan);
    EXPECT_EQ(f.Durum().AcikIndeks, 3);
    // The number column sorts nothing.
    BaslikTikla(lsNumara);
    EXPECT_EQ(Basliklar(), artan);
    // An edit by hand ends the column's order: the next click sorts ascending again.
    Sec({0}, 0);
    f.KomutCalistir(kmAsagi);
    EXPECT_FALSE(f.ListeKutusu()->header()->isSortIndicatorShown());
    BaslikTikla(lsBaslik);
    EXPECT_EQ(Basliklar(), artan);
    EXPECT_EQ(f.ListeKutusu()->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    // What plays next is the next in the new order.
    f.KomutCalistir(kmSonraki);
    EXPECT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Durum().AcikIndeks, 4);
    EXPECT_EQ(f.Liste().GetOge(4).Baslik, u"Ördek"_s);

    // Saved as sorted, with the resume point's keys on its item.
    f.KomutCalistir(kmDurdur);
    FormuKapat();
    QStringList kayitli;
    for (const QByteArray& s : DosyaOku(SonListe()).split('\n'))
        if (s.trimmed().endsWith(".mp3"))
            kayitli << QFileInfo(QString::fromUtf8(s.trimmed())).completeBaseName();
    EXPECT_EQ(kayitli, artan);
    TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.MetinOku(u"oturum", u"son_yol", QString()),
              Yol(u"m/"_s + artan[ini.SayiOku(u"oturum", u"son_indeks", -1)] + u".mp3"_s));
}

// The item prepared to follow the playing one without a gap is the next of the new order
// after a sort.
TEST_F(ListeSiralama, SiralamaSiradakiniYenidenHazirlar)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    Ogeler({Yol(u"m/b.mp3"_s), Yol(u"m/c.mp3"_s), Yol(u"m/a.mp3"_s)});
    ParcaOynat(f, 0); // b, then c
    ASSERT_TRUE(Bekle(
        [&] {
            QCoreApplication::processEvents();
            return ff->Hazirlananlar.contains(Yol(u"m/c.mp3"_s));
        },
        10000))
        << ff->Hazirlananlar.join(u',').toStdString();
    f.KomutCalistir(kmSiralaBaslik); // a b c: after b comes c still
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    f.KomutCalistir(kmSiralaBaslik); // c b a: after b comes a
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    ASSERT_TRUE(Bekle(
        [&] {
            QCoreApplication::processEvents();
            return ff->Hazirlananlar.value(ff->Hazirlananlar.size() - 1) == Yol(u"m/a.mp3"_s);
        },
        10000))
        << ff->Hazirlananlar.join(u',').toStdString();
    EXPECT_EQ(ff->Hazirlananlar.count(Yol(u"m/c.mp3"_s)), 1) << "the first sort kept it";
}

// By album with the real tags of four formats: the albums in order, in each the disc and then
// the track number (2 before 10); the album and the artist show in their columns.
TEST_F(ListeSiralama, AlbumeGoreGercekEtiketlerle)
{
    TDenemeFormu& f = FormKur();
    f.YollariEkle({Medya("albumler")}, false);
    // A folder is read off the window thread.
    ASSERT_TRUE(Bekle(
        [&] {
            QCoreApplication::processEvents();
            return !f.Oynatici().Taraniyor();
        },
        10000));
    ASSERT_EQ(f.Liste().Sayi(), 4);
    ASSERT_TRUE(Bekle(
        [&] {
            for (int i = 0; i < f.Liste().Sayi(); ++i)
                if (!f.Liste().GetOge(i).Etiket)
                    return false;
            return true;
        },
        20000))
        << "the tags were not read";
    QAbstractItemModel* m = f.ListeKutusu()->model();
    f.KomutCalistir(kmSiralaAlbum);
    QStringList dosyalar, albumler, sanatcilar;
    for (int i = 0; i < f.Liste().Sayi(); ++i) {
        dosyalar << QFileInfo(f.Liste().GetOge(i).Yol).fileName();
        albumler << m->index(i, lsAlbum).data().toString();
        sanatcilar << m->index(i, lsSanatci).data().toString();
    }
    EXPECT_EQ(dosyalar,
              (QStringList{u"a_2.m4a"_s, u"a_10.ogg"_s, u"b_1_2.mp3"_s, u"b_2_1.flac"_s}));
    EXPECT_EQ(albumler, (QStringList{u"Alfa"_s, u"Alfa"_s, u"Beta"_s, u"Beta"_s}));
    EXPECT_EQ(sanatcilar, (QStringList{u"Çağrı"_s, u"Çağrı"_s, u"Zeynep"_s, u"Zeynep"_s}));
    EXPECT_EQ(m->index(0, lsBaslik).data().toString(), u"Çağrı - Alfa İki"_s);
    EXPECT_EQ(TListeModeli::SutunMetni(f.Liste().GetOge(0), 0, lsBaslik), u"Alfa İki"_s);
    EXPECT_EQ(m->index(3, lsNumara).data().toString(), u"4"_s);
    EXPECT_TRUE(f.Durum().ListeDegisti);
}

// The columns the user chose (hidden, shown, resized, moved) come back after a restart from
// the settings; a damaged key leaves the default columns.
TEST_F(ListeSiralama, SutunlarYenidenAcilistaKalir)
{
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QHeaderView* h = f.ListeKutusu()->header();
    // The default: number, title, artist, album, duration; the path hidden.
    EXPECT_EQ(h->visualIndex(lsNumara), 0);
    EXPECT_EQ(h->visualIndex(lsBaslik), 1);
    EXPECT_FALSE(h->isSectionHidden(lsAlbum));
    EXPECT_TRUE(h->isSectionHidden(lsYol));
    QAction* album = SutunEylemi(u"Albüm"_s);
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->isChecked());
    album->trigger();
    EXPECT_TRUE(h->isSectionHidden(lsAlbum));
    QAction* yol = SutunEylemi(u"Yol"_s);
    ASSERT_NE(yol, nullptr);
    yol->trigger();
    EXPECT_FALSE(h->isSectionHidden(lsYol));
    h->resizeSection(lsSanatci, 133);
    h->moveSection(h->visualIndex(lsSure), 0);
    const QString duzen = Kutu().SutunDuzeni();
    EXPECT_EQ(duzen.section(u',', 0, 0), u"sure:52"_s);
    FormuKapat();
    TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"liste_sutunlari", QString()), duzen);

    TDenemeFormu& g = FormKur();
    QHeaderView* h2 = g.ListeKutusu()->header();
    EXPECT_EQ(Kutu().SutunDuzeni(), duzen);
    EXPECT_TRUE(h2->isSectionHidden(lsAlbum));
    EXPECT_FALSE(h2->isSectionHidden(lsYol));
    EXPECT_EQ(h2->sectionSize(lsSanatci), 133);
    EXPECT_EQ(h2->visualIndex(lsSure), 0);
    FormuKapat();

    // Damaged texts: the default columns.
    for (const char* bozuk :
         {"numara:40,numara:30", "-baslik:10,-numara:10,-sanatci:9,-album:9,-sure:9,-yol:9",
          "yok:40", "numara", "numara:x", "numara:-5", "numara:99999"}) {
        SCOPED_TRACE(bozuk);
        TIniDosyasi yaz(KullaniciIni());
        yaz.MetinYaz(u"zelvaro", u"liste_sutunlari", QString::fromUtf8(bozuk));
        TDenemeFormu& b = FormKur();
        QHeaderView* hb = b.ListeKutusu()->header();
        EXPECT_EQ(hb->visualIndex(lsNumara), 0);
        EXPECT_FALSE(hb->isSectionHidden(lsBaslik));
        EXPECT_TRUE(hb->isSectionHidden(lsYol));
        FormuKapat();
    }
}

// Rows dropped at a place (several at once, also while the search narrows the rows), files
// and folders dropped from outside at a place; the open item follows. Through the model's drop
// as the list box makes it, and through the command.
TEST_F(ListeSiralama, SurukleBirakYerine)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    QStringList yollar;
    for (const char c : QByteArrayView("abcdef"))
        yollar << Yol(u"m/"_s + QChar::fromLatin1(c) + u".mp3"_s);
    Ogeler(yollar);
    ParcaOynat(f, 3); // d
    QAbstractItemModel* m = f.ListeKutusu()->model();
    // b and e before a (the first row).
    std::unique_ptr<QMimeData> v(m->mimeData({m->index(1, 0), m->index(4, 0)}));
    ASSERT_TRUE(v);
    EXPECT_TRUE(m->canDropMimeData(v.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_TRUE(m->dropMimeData(v.get(), Qt::MoveAction, 0, 0, {}));
    EXPECT_EQ(Basliklar(), (QStringList{u"b"_s, u"e"_s, u"a"_s, u"c"_s, u"d"_s, u"f"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 4);
    EXPECT_EQ(SeciliSatirlar(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(f.Durum().ListeDegisti);
    // To the end (-1: the empty room below the rows).
    v.reset(m->mimeData({m->index(0, 0)}));
    EXPECT_TRUE(m->dropMimeData(v.get(), Qt::MoveAction, -1, -1, {}));
    EXPECT_EQ(Basliklar(), (QStringList{u"e"_s, u"a"_s, u"c"_s, u"d"_s, u"f"_s, u"b"_s}));

    // While the search shows "f" alone: the place after the rows shown is the list's end.
    f.Parcalar().Suzgec->Suz(u"f"_s);
    ASSERT_EQ(m->rowCount(), 1);
    v.reset(m->mimeData({m->index(0, 0)}));
    EXPECT_TRUE(m->dropMimeData(v.get(), Qt::MoveAction, 1, 0, {}));
    f.Parcalar().Suzgec->Suz(QString());
    EXPECT_EQ(Basliklar(), (QStringList{u"e"_s, u"a"_s, u"c"_s, u"d"_s, u"b"_s, u"f"_s}));
    // Before the row shown: before its item.
    f.Parcalar().Suzgec->Suz(u"c"_s);
    ASSERT_EQ(m->rowCount(), 1);
    f.Parcalar().Suzgec->Suz(QString());
    v.reset(m->mimeData({m->index(3, 0)})); // d
    f.Parcalar().Suzgec->Suz(u"c"_s);
    EXPECT_TRUE(m->dropMimeData(v.get(), Qt::MoveAction, 0, 0, {}));
    f.Parcalar().Suzgec->Suz(QString());
    EXPECT_EQ(Basliklar(), (QStringList{u"e"_s, u"a"_s, u"d"_s, u"c"_s, u"b"_s, u"f"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 2);

    // Files and a folder from outside before c (row 3).
    const QString x = Kopya("audio.mp3", u"dis/x.mp3"_s);
    Kopya("mono.wav", u"dis/klasor/y.wav"_s);
    Kopya("mono.wav", u"dis/klasor/z.wav"_s);
    QMimeData dis;
    dis.setUrls({QUrl::fromLocalFile(Yol(u"dis/klasor"_s)), QUrl::fromLocalFile(x)});
    EXPECT_TRUE(m->canDropMimeData(&dis, Qt::CopyAction, 3, 0, {}));
    EXPECT_TRUE(m->dropMimeData(&dis, Qt::CopyAction, 3, 0, {}));
    ASSERT_TRUE(Bekle(
        [&] {
            QCoreApplication::processEvents();
            return f.Liste().Sayi() == 9;
        },
        10000));
    EXPECT_EQ(Basliklar(), (QStringList{u"e"_s, u"a"_s, u"d"_s, u"y"_s, u"z"_s, u"x"_s, u"c"_s,
                                        u"b"_s, u"f"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 2) << "d plays on: nothing else started";
    // Nothing playing: the first of the dropped files starts, at its place.
    f.KomutCalistir(kmDurdur);
    ASSERT_TRUE(f.Oynatici().Bosta());
    const QString w = Kopya("mono.wav", u"dis/w.wav"_s);
    QMimeData bir;
    bir.setUrls({QUrl::fromLocalFile(w)});
    EXPECT_TRUE(m->dropMimeData(&bir, Qt::CopyAction, 1, 0, {}));
    ASSERT_TRUE(Bekle(
        [&] {
            QCoreApplication::processEvents();
            return f.Liste().Sayi() == 10;
        },
        10000));
    EXPECT_TRUE(AcilisiBekle(f));
    EXPECT_EQ(f.Liste().GetOge(1).Yol, w);
    EXPECT_EQ(f.Durum().AcikIndeks, 1);
    EXPECT_EQ(ff->Acilanlar.value(ff->Acilanlar.size() - 1), w);
    // Text that names no local file is not taken.
    QMimeData metin;
    metin.setText(u"merhaba"_s);
    EXPECT_FALSE(m->canDropMimeData(&metin, Qt::CopyAction, 0, 0, {}));

    // The command itself, as other sources give it.
    f.KomutCalistir(kmSatirlariTasi,
                    QVariantMap{{u"ogeler"_s, QVariantList{9, 8}}, {u"hedef"_s, 1}});
    EXPECT_EQ(Basliklar(), (QStringList{u"e"_s, u"b"_s, u"f"_s, u"w"_s, u"a"_s, u"d"_s, u"y"_s,
                                        u"z"_s, u"x"_s, u"c"_s}));
    EXPECT_EQ(f.Durum().AcikIndeks, 3);
}

// Beside the search field: "shown / all" while the text narrows the rows, following the
// list's changes; nothing without a text.
TEST_F(ListeSiralama, AramaSayisi)
{
    SahteMotorlar();
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Ogeler({Yol(u"m/Kartal.mp3"_s), Yol(u"m/Serçe.mp3"_s), Yol(u"m/Sığırcık.mp3"_s),
            Yol(u"m/Karga.mp3"_s), Yol(u"m/Baykuş.mp3"_s)});
    TListeSuzgecAlani* alan = f.Parcalar().SuzgecAlani;
    QTest::keyClick(f.ListeKutusu(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(alan->Girdi()->hasFocus());
    EXPECT_EQ(alan->SayiMetni(), QString());
    QTest::keyClicks(alan->Girdi(), u"kar"_s);
    EXPECT_EQ(alan->SayiMetni(), u"2 / 5"_s);
    QTest::keyClicks(alan->Girdi(), u"t"_s);
    EXPECT_EQ(alan->SayiMetni(), u"1 / 5"_s);
    Ogeler({Yol(u"m/Kartaltepe.mp3"_s)});
    EXPECT_EQ(alan->SayiMetni(), u"2 / 6"_s);
    QTest::keyClicks(alan->Girdi(), u"zzz"_s);
    EXPECT_EQ(alan->SayiMetni(), u"0 / 6"_s);
    QTest::keyClick(alan->Girdi(), Qt::Key_Escape);
    EXPECT_EQ(alan->SayiMetni(), QString());
}
