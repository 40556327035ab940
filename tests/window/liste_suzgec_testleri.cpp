// The list search: the narrowing proxy over a real list model and play list (queries, rows
// added, removed and retitled while narrowed, titles from real files' tags, the selection
// kept), the same under a model that inserts, removes and changes rows one by one (checked
// by Qt's model tester), and the search field with real key presses offscreen.
#include "qt_bekle.h"
#include "qt_yazdir.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ana_uygulama.h"
#include "u_zelvaro_katlama.h"
#include "u_zelvaro_liste.h"
#include "u_zelvaro_liste_suzgec.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

using TSatirlar = std::vector<int>;

// The source rows the proxy shows, read through its own indexes and mapToSource.
TSatirlar Gorunenler(const TListeSuzgeci& ASuzgec)
{
    TSatirlar sonuc;
    for (int r = 0; r < ASuzgec.rowCount(); ++r) {
        const QModelIndex kaynak = ASuzgec.mapToSource(ASuzgec.index(r, 0));
        EXPECT_TRUE(kaynak.isValid()) << "satir " << r;
        EXPECT_EQ(ASuzgec.KaynakSatiri(r), kaynak.row());
        EXPECT_EQ(ASuzgec.mapFromSource(kaynak), ASuzgec.index(r, 0));
        // What the row shows is the source row's title.
        EXPECT_EQ(ASuzgec.index(r, 0).data().toString(), kaynak.data().toString());
        sonuc.push_back(kaynak.row());
    }
    return sonuc;
}

// What the rows should be, straight from the source's texts: the folded text in the folded
// title or the folded file name.
TSatirlar Beklenen(const QAbstractItemModel& AKaynak, const QString& AMetin)
{
    const QString igne = Katla(AMetin);
    TSatirlar sonuc;
    for (int r = 0; r < AKaynak.rowCount(); ++r) {
        if (igne.isEmpty()) {
            sonuc.push_back(r);
            continue;
        }
        const QModelIndex i = AKaynak.index(r, 0);
        const QString yol = i.data(TListeModeli::lrYol).toString();
        const QString ad = yol.mid(yol.lastIndexOf(u'/') + 1);
        if (Katla(i.data().toString()).contains(igne) || Katla(ad).contains(igne))
            sonuc.push_back(r);
    }
    return sonuc;
}

// Types AMetin into the focused AAlan key by key, each key carrying its letter (QTest's
// keyClicks cannot type letters outside Latin-1).
void Yaz(QWidget* AAlan, const QString& AMetin)
{
    for (const QChar c : AMetin)
        QTest::sendKeyEvent(QTest::Click, AAlan, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Qt's model tester on the proxy; any complaint of it fails the test.
class TDenetci {
public:
    explicit TDenetci(QAbstractItemModel& AModel)
    {
        Sikayetler().clear();
        FOnceki = qInstallMessageHandler(&TDenetci::Yakala);
        FTester = std::make_unique<QAbstractItemModelTester>(
            &AModel, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~TDenetci()
    {
        FTester.reset();
        qInstallMessageHandler(FOnceki);
        for (const QString& s : Sikayetler())
            ADD_FAILURE() << "QAbstractItemModelTester: " << s.toStdString();
    }

private:
    static QStringList& Sikayetler()
    {
        static QStringList s;
        return s;
    }
    static void Yakala(QtMsgType ATur, const QMessageLogContext& ABaglam, const QString& AMetin)
    {
        if (ATur != QtDebugMsg && ABaglam.category &&
            QByteArrayView(ABaglam.category) == "qt.modeltest")
            Sikayetler().append(AMetin);
    }
    QtMessageHandler FOnceki = nullptr;
    std::unique_ptr<QAbstractItemModelTester> FTester;
};

// A play list whose titles and file names carry what the queries look for; row 7's title is
// in the decomposed form (NFD).
class SuzgecListesi : public ::testing::Test {
protected:
    void SetUp() override
    {
        Liste.Ekle(QStringLiteral("/m/istanbul_hatirasi.mp3"), QStringLiteral("İstanbul Hatırası"));
        Liste.Ekle(QStringLiteral("/m/a1.flac"), QStringLiteral("Barış Manço - Sığırcık"));
        Liste.Ekle(QStringLiteral("/m/Café del Mar.ogg"));
        Liste.Ekle(QStringLiteral("/m/ISTANBUL_1990.mp3"), QStringLiteral("Eski Kayıt"));
        Liste.Ekle(QStringLiteral("/m/x.mp3"), QStringLiteral("Straße der Lieder"));
        Liste.Ekle(QStringLiteral("/m/Ölüm Kalım/şarkı.mp3"), QStringLiteral("Başka"));
        Liste.Ekle(QStringLiteral("http://radyo.example/yayin"), QStringLiteral("Canlı Radyo"));
        Liste.Ekle(QStringLiteral("/m/c.opus"),
                   QStringLiteral("Çiçek Dağı").normalized(QString::NormalizationForm_D));
        Model.Tazele();
        Suzgec.setSourceModel(&Model);
    }

    TCalmaListesi Liste;
    TListeModeli Model{Liste};
    TListeSuzgeci Suzgec;
};

TEST_F(SuzgecListesi, ModelYoluVerir)
{
    EXPECT_EQ(Model.index(5).data(TListeModeli::lrYol).toString(),
              QStringLiteral("/m/Ölüm Kalım/şarkı.mp3"));
    EXPECT_EQ(Model.index(5).data(Qt::DisplayRole).toString(), QStringLiteral("Başka"));
    EXPECT_FALSE(Model.index(5).data(Qt::UserRole + 2).isValid());
}

struct TSorgu {
    const char* Metin; // UTF-8
    TSatirlar Satirlar;
};

void PrintTo(const TSorgu& A, std::ostream* AAkis)
{
    *AAkis << '"' << A.Metin << '"';
}

class SuzgecSorgulari : public SuzgecListesi, public ::testing::WithParamInterface<TSorgu> {};

TEST_P(SuzgecSorgulari, GorunenSatirlar)
{
    TDenetci denetci(Suzgec);
    const TSorgu& S = GetParam();
    Suzgec.Suz(QString::fromUtf8(S.Metin));
    EXPECT_EQ(Gorunenler(Suzgec), S.Satirlar);
    EXPECT_EQ(Suzgec.IlkKaynakSatiri(), S.Satirlar.empty() ? -1 : S.Satirlar.front());
    EXPECT_EQ(Suzgec.Metin(), QString::fromUtf8(S.Metin));
    // From every row shown, as after clearing the field.
    Suzgec.Suz(QString());
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(Suzgec.Suzuyor());
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, SuzgecSorgulari,
    ::testing::Values(TSorgu{"", {0, 1, 2, 3, 4, 5, 6, 7}},
                      // Title and file name, whichever spells it; the four i's.
                      TSorgu{"istanbul", {0, 3}}, TSorgu{"İSTANBUL", {0, 3}},
                      TSorgu{"ıstanbul", {0, 3}}, TSorgu{"Istanbul", {0, 3}},
                      // The Turkish letters found from their plain forms and the other way round.
                      TSorgu{"sigircik", {1}}, TSorgu{"SIĞIRCIK", {1}}, TSorgu{"manco", {1}},
                      TSorgu{"Barış Manço", {1}}, TSorgu{"baris manco - sig", {1}},
                      // Other accents, ß, a decomposed title, the file name of a stream address.
                      TSorgu{"cafe", {2}}, TSorgu{"CAFÉ DEL", {2}}, TSorgu{"strasse", {4}},
                      TSorgu{"cicek dagi", {7}}, TSorgu{"yayin", {6}},
                      // Only the file name of the path counts, not its folders or host.
                      TSorgu{"sarki", {5}}, TSorgu{"kalim", {}}, TSorgu{"example", {}},
                      // The extension belongs to the file name.
                      TSorgu{".mp3", {0, 3, 4, 5}}, TSorgu{"flac", {1}},
                      // Nothing matches; a match may not run from the title into the file name.
                      TSorgu{"zzz", {}}, TSorgu{"hatirasiistanbul", {}}, TSorgu{"baskasarki", {}},
                      // A text that folds to nothing narrows nothing.
                      TSorgu{"\xCC\x81", {0, 1, 2, 3, 4, 5, 6, 7}}));

// Typing letter by letter (each text extending the last, searched among the rows shown),
// deleting back and changing a letter give what a fresh search gives.
TEST_F(SuzgecListesi, YazarkenDaralirSilinceGenisler)
{
    TDenetci denetci(Suzgec);
    const QStringList Adimlar = {
        "i",          "is",        "ist",      "ista",  "istan", "istanbul", "istanbul_",
        "istanbul_1", "istanbul_", "istanbul", "istan", "isto",  "is",       "ş",
        "şa",         "a",         "",         "ç",     "çi",    "çiç",      "Ç"};
    for (const QString& metin : Adimlar) {
        Suzgec.Suz(metin);
        EXPECT_EQ(Gorunenler(Suzgec), Beklenen(Model, metin)) << metin.toStdString();
    }
    Suzgec.Suz(QStringLiteral("istanbul_"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 3}));
}

// The window changes the list and resets the model: the narrowing stays and covers the new
// rows; the folded keys of the rows left as they were are reused, those changed refolded.
TEST_F(SuzgecListesi, DaraltilmisListeDegisir)
{
    TDenetci denetci(Suzgec);
    Suzgec.Suz(QStringLiteral("istanbul"));
    ASSERT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 3}));

    Liste.Ekle(QStringLiteral("/m/yeni.mp3"), QStringLiteral("İstanbul'da Sonbahar"));
    Liste.Ekle(QStringLiteral("/m/baska.mp3"), QStringLiteral("Ankara"));
    Model.Tazele();
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 3, 8}));

    Liste.Sil(0);
    Model.Tazele();
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{2, 7}));
    EXPECT_EQ(Suzgec.index(0, 0).data().toString(), QStringLiteral("Eski Kayıt"));

    // A title from the tags replaces one taken from the file name (Café del Mar, row 1 now).
    ASSERT_TRUE(Liste.GetOge(1).AdBasligi);
    Liste.BilgiAyarla(1, 200, QStringLiteral("İstanbul Geceleri"));
    Model.Tazele();
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{1, 2, 7}));
    Suzgec.Suz(QStringLiteral("cafe"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{1})) << "the file name still counts";

    Liste.Tasi(1, 8);
    Model.Tazele();
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{8}));

    Liste.Temizle();
    Model.Tazele();
    EXPECT_EQ(Suzgec.rowCount(), 0);
    EXPECT_EQ(Suzgec.IlkKaynakSatiri(), -1);
    EXPECT_TRUE(Suzgec.Suzuyor());
    Liste.Ekle(QStringLiteral("/m/Kafe.mp3"), QStringLiteral("CAFÉ"));
    Liste.Ekle(QStringLiteral("/m/b.mp3"), QStringLiteral("B"));
    Model.Tazele();
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0}));
}

// Random edits of the list, each followed by the window's reset, and random searches:
// the rows shown are always those a search from scratch finds.
TEST_F(SuzgecListesi, RastgeleDegisikliklerdeDogru)
{
    TDenetci denetci(Suzgec);
    const QStringList Basliklar = {"İstanbul", "Sığırcık", "Istanbul Blues", "Kış Güneşi", "Café",
                                   "Ilık",     "",         "ışık",           "İnci"};
    const QStringList Aramalar = {"",     "i",     "is",   "ist",  "s",   "ış",
                                  "isik", "gunes", "cafe", "ilik", "mp3", "x"};
    std::mt19937 uretec(20261221);
    const auto secim = [&uretec](int ASayi) {
        return static_cast<int>(uretec() % static_cast<unsigned>(ASayi));
    };
    for (int adim = 0; adim < 400; ++adim) {
        const int sayi = Liste.Sayi();
        switch (secim(6)) {
        case 0:
        case 1:
            Liste.Ekle(QStringLiteral("/m/%1 %2.mp3").arg(Basliklar[secim(9)]).arg(adim),
                       Basliklar[secim(9)]);
            break;
        case 2:
            Liste.Sil(sayi ? secim(sayi) : 0);
            break;
        case 3:
            if (sayi)
                Liste.Tasi(secim(sayi), secim(sayi));
            break;
        case 4:
            if (sayi)
                Liste.BilgiAyarla(secim(sayi), -1, Basliklar[secim(9)]);
            break;
        default:
            Suzgec.Suz(Aramalar[secim(12)]);
            break;
        }
        Model.Tazele();
        ASSERT_EQ(Gorunenler(Suzgec), Beklenen(Model, Suzgec.Metin()))
            << "adim " << adim << ", arama " << Suzgec.Metin().toStdString();
    }
}

// Titles that the files' tags give arrive as data changes of the real list model (not as a
// reset): the narrowed rows follow them, the artist becomes searchable, and the file name
// still finds the row whose title it no longer is.
TEST(SuzgecEtiketler, EtiketBasliklariGelince)
{
    const QString medya = QStringLiteral(ZELVARO_MEDYA_DIR);
    TCalmaListesi liste;
    liste.Ekle(medya + QStringLiteral("/etiket_kirmizi.mp3"));
    liste.Ekle(medya + QStringLiteral("/etiketsiz.mp3"));
    liste.Ekle(medya + QStringLiteral("/etiket_yesil.flac"));
    TListeModeli model(liste);
    TListeSuzgeci suzgec;
    suzgec.setSourceModel(&model);
    TDenetci denetci(suzgec);
    QSignalSpy degisen(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy sifirlanan(&model, &QAbstractItemModel::modelReset);
    suzgec.Suz(QStringLiteral("SANATÇI"));
    ASSERT_EQ(suzgec.rowCount(), 0);

    model.EtiketleriBaslat(QString());
    ASSERT_TRUE(Bekle([&] { return model.Doldurucu()->Bitti(); }, 30000));
    EXPECT_GE(degisen.count(), 1);
    EXPECT_EQ(sifirlanan.count(), 0);
    EXPECT_EQ(Gorunenler(suzgec), (TSatirlar{0, 2}));
    EXPECT_EQ(suzgec.index(1, 0).data().toString(), QStringLiteral("Sanatçı İki - Şarkı İki"));
    suzgec.Suz(QStringLiteral("sanatci iki"));
    EXPECT_EQ(Gorunenler(suzgec), (TSatirlar{2}));
    suzgec.Suz(QStringLiteral("KIRMIZI"));
    EXPECT_EQ(Gorunenler(suzgec), (TSatirlar{0}));
    suzgec.Suz(QStringLiteral("etiketsiz"));
    EXPECT_EQ(Gorunenler(suzgec), (TSatirlar{1}));
}

// The view's selection and current row follow the rows that stay shown when the text
// changes; a row that is no longer shown leaves the selection.
TEST_F(SuzgecListesi, SecimKalir)
{
    QListView gorunum;
    gorunum.setModel(&Suzgec);
    QItemSelectionModel& secim = *gorunum.selectionModel();
    const auto kaynakSecili = [&] {
        TSatirlar sonuc;
        // The list view selects the first column of the proxy's (the source's) columns.
        for (const QModelIndex& i : secim.selectedIndexes())
            if (i.column() == 0)
                sonuc.push_back(Suzgec.KaynakSatiri(i.row()));
        std::sort(sonuc.begin(), sonuc.end());
        return sonuc;
    };
    secim.setCurrentIndex(Suzgec.index(3, 0), QItemSelectionModel::ClearAndSelect);
    secim.select(Suzgec.index(0, 0), QItemSelectionModel::Select);
    ASSERT_EQ(kaynakSecili(), (TSatirlar{0, 3}));

    Suzgec.Suz(QStringLiteral("ISTANBUL_1"));
    ASSERT_EQ(Gorunenler(Suzgec), (TSatirlar{3}));
    EXPECT_EQ(kaynakSecili(), (TSatirlar{3}));
    EXPECT_EQ(Suzgec.KaynakSatiri(secim.currentIndex().row()), 3);

    Suzgec.Suz(QString());
    EXPECT_EQ(kaynakSecili(), (TSatirlar{3}));
    EXPECT_EQ(secim.currentIndex(), Suzgec.index(3, 0));
}

// A source that inserts, removes and changes rows one by one (as a list model may do in
// place of a reset): the proxy follows each change, checked by Qt's model tester.
class SuzgecAdimAdim : public ::testing::Test {
protected:
    static QStandardItem* Oge(const QString& ABaslik, const QString& AYol)
    {
        auto* oge = new QStandardItem(ABaslik);
        oge->setData(AYol, TListeModeli::lrYol);
        return oge;
    }

    void SetUp() override
    {
        Kaynak.appendRow(Oge(QStringLiteral("İstanbul"), QStringLiteral("/m/0.mp3")));
        Kaynak.appendRow(Oge(QStringLiteral("Ankara"), QStringLiteral("/m/1.mp3")));
        Kaynak.appendRow(Oge(QStringLiteral("İzmir"), QStringLiteral("/m/istanbul.mp3")));
        Kaynak.appendRow(Oge(QStringLiteral("Bursa"), QStringLiteral("/m/3.mp3")));
        Suzgec.setSourceModel(&Kaynak);
    }

    QStandardItemModel Kaynak;
    TListeSuzgeci Suzgec;
};

TEST_F(SuzgecAdimAdim, EklemeSilmeDegisiklik)
{
    TDenetci denetci(Suzgec);
    QSignalSpy eklenen(&Suzgec, &QAbstractItemModel::rowsInserted);
    QSignalSpy silinen(&Suzgec, &QAbstractItemModel::rowsRemoved);
    QSignalSpy degisen(&Suzgec, &QAbstractItemModel::dataChanged);
    Suzgec.Suz(QStringLiteral("istanbul"));
    ASSERT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 2}));

    // Rows in the middle, one matching: it is inserted between the two shown.
    Kaynak.insertRow(1, Oge(QStringLiteral("Eski İstanbul"), QStringLiteral("/m/e.mp3")));
    Kaynak.insertRow(1, Oge(QStringLiteral("Konya"), QStringLiteral("/m/k.mp3")));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 2, 4}));
    ASSERT_EQ(eklenen.count(), 1);
    EXPECT_EQ(eklenen[0][1].toInt(), 1);
    EXPECT_EQ(eklenen[0][2].toInt(), 1);

    // A block at the start, none matching: nothing inserted here, the rows shown move on.
    Kaynak.insertRows(0, 2);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{2, 4, 6}));
    EXPECT_EQ(eklenen.count(), 1);

    // Removing a block that holds two shown rows removes those two, at once.
    Kaynak.removeRows(1, 4);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{2}));
    ASSERT_EQ(silinen.count(), 1);
    EXPECT_EQ(silinen[0][1].toInt(), 0);
    EXPECT_EQ(silinen[0][2].toInt(), 1);

    // A title change that makes a row match, and one that makes the shown row fail.
    Kaynak.item(3)->setText(QStringLiteral("İstanbul Gecesi"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{2, 3}));
    Kaynak.item(2)->setData(QStringLiteral("/m/izmir.mp3"), TListeModeli::lrYol);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{3}));
    // A change of a role the search does not read reaches the view as it is.
    degisen.clear();
    Kaynak.item(3)->setData(QStringLiteral("ipucu"), Qt::ToolTipRole);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{3}));
    ASSERT_EQ(degisen.count(), 1);
    EXPECT_EQ(degisen[0][0].value<QModelIndex>(), Suzgec.index(0, 0));

    Suzgec.Suz(QString());
    EXPECT_EQ(Gorunenler(Suzgec), Beklenen(Kaynak, QString()));
    EXPECT_EQ(Suzgec.rowCount(), Kaynak.rowCount());
}

TEST_F(SuzgecAdimAdim, RastgeleAdimlar)
{
    TDenetci denetci(Suzgec);
    const QStringList Basliklar = {"İstanbul", "Sığırcık", "ISTANBUL", "ışık", "Café", ""};
    const QStringList Aramalar = {"", "i", "is", "istanbul", "ı", "isik", "cafe", "mp3"};
    std::mt19937 uretec(42);
    const auto secim = [&uretec](int ASayi) {
        return static_cast<int>(uretec() % static_cast<unsigned>(ASayi));
    };
    bool acik = false;
    for (int adim = 0; adim < 400; ++adim) {
        const int sayi = Kaynak.rowCount();
        switch (secim(6)) {
        case 0: {
            QList<QStandardItem*> satir{
                Oge(Basliklar[secim(6)], QStringLiteral("/m/%1.mp3").arg(Basliklar[secim(6)]))};
            Kaynak.insertRow(secim(sayi + 1), satir);
            break;
        }
        case 1:
            if (sayi) {
                const int ilk = secim(sayi);
                Kaynak.removeRows(ilk, 1 + secim(std::min(3, sayi - ilk)));
            }
            break;
        case 2:
            if (sayi)
                Kaynak.item(secim(sayi))->setText(Basliklar[secim(6)]);
            break;
        case 3:
            if (sayi)
                Kaynak.item(secim(sayi))
                    ->setData(QStringLiteral("/x/%1").arg(Basliklar[secim(6)]),
                              TListeModeli::lrYol);
            break;
        case 4:
            // The field opened or closed: the keys are built or given back, the rows stay.
            acik = secim(2) == 0;
            Suzgec.AramaAcik(acik);
            break;
        default:
            Suzgec.Suz(Aramalar[secim(8)]);
            break;
        }
        ASSERT_EQ(Gorunenler(Suzgec), Beklenen(Kaynak, Suzgec.Metin()))
            << "adim " << adim << ", arama " << Suzgec.Metin().toStdString();
        // Keys are held exactly while a text narrows the rows or the field is open.
        const bool tutulur = acik || !Katla(Suzgec.Metin()).isEmpty();
        if (!tutulur) {
            ASSERT_EQ(Suzgec.AnahtarBaytlari(), 0) << "adim " << adim;
        } else if (Kaynak.rowCount() > 0) {
            ASSERT_GT(Suzgec.AnahtarBaytlari(), 0) << "adim " << adim;
        }
    }
}

// The keys are built when the search starts (the field opened, or a first text), hold
// the folded texts alone (no copy of the source's), and go when the search ends; a source that
// keeps changing its rows while a text narrows them leaves no growing heap of old keys.
TEST_F(SuzgecAdimAdim, AnahtarlarYalnizAramaSurerkenTutulur)
{
    constexpr int Sayi = 2000;
    for (int i = 0; i < Sayi; ++i)
        Kaynak.appendRow(
            Oge(QStringLiteral("Başlık %1").arg(i), QStringLiteral("/m/%1.mp3").arg(i)));
    TDenetci denetci(Suzgec);
    EXPECT_EQ(Suzgec.AnahtarBaytlari(), 0);
    const int son = Kaynak.rowCount() - 1; // "Başlık 1999"

    // Opened: the keys are there before the first key press.
    Suzgec.AramaAcik(true);
    const qsizetype acikken = Suzgec.AnahtarBaytlari();
    EXPECT_GT(acikken, 0);
    EXPECT_EQ(Suzgec.rowCount(), Kaynak.rowCount());
    Suzgec.Suz(QStringLiteral("BASLIK 1999"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{son}));
    // The folded texts, "baslik N\0N.mp3" a row (under 24 bytes), and 8 bytes of place.
    EXPECT_LE(Suzgec.AnahtarBaytlari(), qsizetype{(son + 1) * (24 + 8)} * 2);

    // Closed while a text narrows: held until the text goes.
    Suzgec.AramaAcik(false);
    EXPECT_GT(Suzgec.AnahtarBaytlari(), 0);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{son}));

    // A row retitled over and over while narrowed: its old keys are given back.
    const QString uzun(400, u'ş');
    for (int k = 0; k < 3000; ++k)
        Kaynak.item(5)->setText(uzun + QString::number(k));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{son}));
    EXPECT_LT(Suzgec.AnahtarBaytlari(), acikken * 2 + 4 * 64 * 1024)
        << "3000 keys of 400 bytes would hold " << 3000 * 400;
    Suzgec.Suz(QStringLiteral("s2999"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{5}));
    Kaynak.removeRows(0, 1000);
    Suzgec.Suz(QStringLiteral("baslik 1999"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{son - 1000}));

    // The text emptied with the field closed: nothing is held, every row shown.
    Suzgec.Suz(QString());
    EXPECT_EQ(Suzgec.AnahtarBaytlari(), 0);
    EXPECT_EQ(Suzgec.rowCount(), Kaynak.rowCount());
    // Changes while nothing is held, then a search: the keys are read from the rows as they are.
    Kaynak.item(0)->setText(QStringLiteral("Ilık Rüzgâr"));
    Kaynak.insertRow(0, Oge(QStringLiteral("Sonradan"), QStringLiteral("/m/ılgaz.ogg")));
    Suzgec.Suz(QStringLiteral("ilik ruzgar"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{1}));
    Suzgec.Suz(QStringLiteral("ILGAZ"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0}));
}

TEST_F(SuzgecAdimAdim, KaynakGidince)
{
    auto kaynak = std::make_unique<QStandardItemModel>();
    kaynak->appendRow(Oge(QStringLiteral("a"), QStringLiteral("/a")));
    TListeSuzgeci suzgec;
    suzgec.setSourceModel(kaynak.get());
    ASSERT_EQ(suzgec.rowCount(), 1);
    kaynak.reset();
    EXPECT_EQ(suzgec.rowCount(), 0);
    EXPECT_FALSE(suzgec.index(0, 0).isValid());
    suzgec.Suz(QStringLiteral("ankara"));
    EXPECT_EQ(suzgec.rowCount(), 0);
    suzgec.setSourceModel(&Kaynak);
    EXPECT_EQ(Gorunenler(suzgec), (TSatirlar{1}));
}

// The search field in a real window offscreen, wired as the window wires it: typing
// narrows the list, Enter plays the first row shown, Esc clears and hides the field, also
// when the window has an action on Esc.
class SuzgecAlani : public SuzgecListesi {
protected:
    void SetUp() override
    {
        SuzgecListesi::SetUp();
        auto* yerlesim = new QVBoxLayout(&Pencere);
        Alan = new TListeSuzgecAlani(&Pencere);
        Gorunum = new QListView(&Pencere);
        Gorunum->setModel(&Suzgec);
        yerlesim->addWidget(Alan);
        yerlesim->addWidget(Gorunum);
        EscEylemi = new QAction(&Pencere);
        EscEylemi->setShortcut(Qt::Key_Escape);
        Pencere.addAction(EscEylemi);
        QObject::connect(Alan, &TListeSuzgecAlani::MetinDegisti, &Suzgec, &TListeSuzgeci::Suz);
        QObject::connect(Alan, &TListeSuzgecAlani::IlkSatiriOynat, &Pencere,
                         [this] { Oynatilan.push_back(Suzgec.IlkKaynakSatiri()); });
        QObject::connect(Alan, &TListeSuzgecAlani::Kapandi, Gorunum,
                         [this] { Gorunum->setFocus(); });
        Pencere.resize(300, 400);
        Pencere.show();
        Pencere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Pencere));
    }

    QWidget Pencere;
    TListeSuzgecAlani* Alan = nullptr;
    QListView* Gorunum = nullptr;
    QAction* EscEylemi = nullptr;
    std::vector<int> Oynatilan;
};

TEST_F(SuzgecAlani, YazEnterEsc)
{
    EXPECT_EQ(Alan->Girdi()->placeholderText(), QStringLiteral("Listede ara..."));
    EXPECT_TRUE(Alan->Girdi()->isClearButtonEnabled());
    EXPECT_FALSE(Alan->isVisible()) << "the field shows before Ctrl+F";
    QSignalSpy escTetik(EscEylemi, &QAction::triggered);
    QSignalSpy kapandi(Alan, &TListeSuzgecAlani::Kapandi);

    Alan->Ac();
    ASSERT_TRUE(Alan->isVisible());
    ASSERT_TRUE(Bekle([&] { return Alan->Girdi()->hasFocus(); }, 2000));
    Yaz(Alan->Girdi(), QStringLiteral("SIĞIR"));
    EXPECT_EQ(Alan->Metin(), QStringLiteral("SIĞIR"));
    EXPECT_EQ(Gorunum->model()->rowCount(), 1);
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{1}));

    QTest::keyClick(Alan->Girdi(), Qt::Key_Return);
    QTest::keyClick(Alan->Girdi(), Qt::Key_Enter);
    EXPECT_EQ(Oynatilan, (std::vector<int>{1, 1}));

    // Backspace widens again.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(Alan->Girdi(), Qt::Key_Backspace);
    EXPECT_EQ(Alan->Metin(), QStringLiteral("S"));
    EXPECT_EQ(Gorunenler(Suzgec), Beklenen(Model, QStringLiteral("s")));

    QTest::keyClick(Alan->Girdi(), Qt::Key_Escape);
    EXPECT_EQ(kapandi.count(), 1);
    EXPECT_EQ(escTetik.count(), 0) << "Esc went to the window's action";
    EXPECT_FALSE(Alan->isVisible());
    EXPECT_TRUE(Alan->Metin().isEmpty());
    EXPECT_EQ(Gorunum->model()->rowCount(), Liste.Sayi());
    EXPECT_TRUE(Bekle([&] { return Gorunum->hasFocus(); }, 2000));

    // Opened again: empty, focused; Enter plays the first row of the whole list.
    Alan->Ac();
    ASSERT_TRUE(Bekle([&] { return Alan->Girdi()->hasFocus(); }, 2000));
    QTest::keyClick(Alan->Girdi(), Qt::Key_Return);
    EXPECT_EQ(Oynatilan, (std::vector<int>{1, 1, 0}));
    // A text that shows nothing: Enter plays nothing (-1 for the window to ignore).
    QTest::keyClicks(Alan->Girdi(), QStringLiteral("zzz"));
    QTest::keyClick(Alan->Girdi(), Qt::Key_Return);
    EXPECT_EQ(Oynatilan, (std::vector<int>{1, 1, 0, -1}));
}

TEST_F(SuzgecAlani, TemizleDugmesiVeYeniden)
{
    Alan->Ac();
    ASSERT_TRUE(Bekle([&] { return Alan->Girdi()->hasFocus(); }, 2000));
    Yaz(Alan->Girdi(), QStringLiteral("İSTANBUL"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{0, 3}));
    // The line edit's own clear button, clicked.
    QToolButton* temizle = nullptr;
    for (QToolButton* d : Alan->Girdi()->findChildren<QToolButton*>()) {
        if (d->defaultAction() &&
            d->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction"))
            temizle = d;
    }
    ASSERT_NE(temizle, nullptr);
    ASSERT_TRUE(Bekle([&] { return temizle->isVisible() && temizle->isEnabled(); }, 2000));
    QTest::mouseClick(temizle, Qt::LeftButton);
    EXPECT_TRUE(Bekle([&] { return Alan->Metin().isEmpty(); }, 2000));
    EXPECT_EQ(Suzgec.rowCount(), Liste.Sayi());
    EXPECT_TRUE(Alan->isVisible());

    // Ac again over a text: the text is selected, so typing replaces it.
    QTest::keyClicks(Alan->Girdi(), QStringLiteral("cafe"));
    Alan->Ac();
    QTest::keyClicks(Alan->Girdi(), QStringLiteral("strasse"));
    EXPECT_EQ(Alan->Metin(), QStringLiteral("strasse"));
    EXPECT_EQ(Gorunenler(Suzgec), (TSatirlar{4}));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TZelvaroUygulama uygulama(argc, argv);
    TZelvaroUygulama::HataKutusu = [](const QString& AMetin) {
        ADD_FAILURE() << "hata kutusu: " << AMetin.toStdString();
    };
    return RUN_ALL_TESTS();
}
