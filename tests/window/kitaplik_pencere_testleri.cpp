// The library's pane on a real window: built from the library's database after a scan of a
// library folder (artists, albums in the user's order, with covers and years), there again at
// the next start without any file read, its own folding search, activation that adds and
// plays, and a drag whose files the list takes at the drop place.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_kitaplik_gorunumu.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <set>

namespace {

void EkranKaydet(const QImage& AResim, const QString& AAd)
{
    QDir().mkpath(QStringLiteral(ZELVARO_EKRAN_DIR));
    AResim.save(QStringLiteral(ZELVARO_EKRAN_DIR) + u'/' + AAd);
}

// The texts of AOge's children, in order.
QStringList Cocuklar(const QTreeWidgetItem* AOge)
{
    QStringList Sonuc;
    for (int i = 0; i < AOge->childCount(); ++i)
        Sonuc << AOge->child(i)->text(0);
    return Sonuc;
}

QStringList Sanatcilar(const QTreeWidget* AAgac)
{
    QStringList Sonuc;
    for (int i = 0; i < AAgac->topLevelItemCount(); ++i)
        Sonuc << AAgac->topLevelItem(i)->text(0);
    return Sonuc;
}

class KitaplikPencere : public PencereTesti {
protected:
    QString FKitaplik;

    void SetUp() override
    {
        PencereTesti::SetUp();
        FKitaplik = Yol(QStringLiteral("kitaplik"));
        for (const char* Ad :
             {"albumler/b_1_2.mp3", "albumler/b_2_1.flac", "albumler/a_10.ogg", "albumler/a_2.m4a"})
            Kopya(Ad, QStringLiteral("kitaplik/") + QString::fromUtf8(Ad));
        // A year and a cover: the red one, with the date set by ffmpeg on a copy.
        QProcess Ff;
        Ff.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-i"), Medya("etiket_kirmizi.mp3"),
                  QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-c"),
                  QStringLiteral("copy"), QStringLiteral("-id3v2_version"), QStringLiteral("3"),
                  QStringLiteral("-metadata"), QStringLiteral("date=1987"),
                  FKitaplik + QStringLiteral("/kirmizi.mp3")});
        ASSERT_TRUE(Ff.waitForFinished(60000));
        ASSERT_EQ(Ff.exitCode(), 0) << Ff.readAllStandardError().toStdString();
    }
    TKitaplikGorunumu& Gorunum() { return *FForm->Parcalar().Kitaplik; }
    bool Dolunca(int AParca)
    {
        return Bekle([&] { return Gorunum().ParcaSayisi() == AParca; }, 30000);
    }
    QTreeWidgetItem* Bul(const QString& AMetin)
    {
        const QList<QTreeWidgetItem*> O =
            Gorunum().Agac()->findItems(AMetin, Qt::MatchExactly | Qt::MatchRecursive);
        return O.isEmpty() ? nullptr : O.front();
    }
};

} // namespace

TEST_F(KitaplikPencere, KitaplikVeritabanindanKurulurAraniyorEklerVeOynatir)
{
    auto [FF, DS] = SahteMotorlar();
    {
        TAnaForm& f = FormKur();
        TAnaFormTestErisimi::Klasorler(f) << FKitaplik;
        f.KomutCalistir(kmKitaplikTara);
        ASSERT_TRUE(AcilisiBekle(f));
        ASSERT_EQ(f.Liste().Sayi(), 5);
        // The tags are read, written to the database, and the pane asks it again.
        ASSERT_TRUE(Dolunca(5)) << Gorunum().ParcaSayisi();
        f.ListeyiBosalt();
        f.ListeyiTazele();
        ASSERT_EQ(f.Liste().Sayi(), 0);
        FForm.reset();
    }

    // The next start (an empty session: the list is built from the library folder again):
    // the pane filled from the database, no file read.
    TAnaForm& f = FormKur();
    f.resize(1000, 640);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.Parcalar().KitaplikPanosu->isVisible());
    f.Komut(kmKitaplik)->trigger();
    EXPECT_TRUE(f.Parcalar().KitaplikPanosu->isVisible());
    EXPECT_TRUE(f.Komut(kmKitaplik)->isChecked());
    ASSERT_TRUE(Dolunca(5)) << Gorunum().ParcaSayisi();
    EXPECT_EQ(f.Parcalar().ListeModeli->Doldurucu()->Havuz().Okunan(), 0);
    f.ListeyiBosalt();
    f.ListeyiTazele();
    ASSERT_TRUE(Bekle([&] { return f.Parcalar().ListeModeli->Doldurucu()->Bitti(); }, 10000));

    // Artists and albums in Turkish order, tracks by disc and number (numbers by value).
    TKitaplikAgaci* Agac = Gorunum().Agac();
    EXPECT_EQ(Sanatcilar(Agac), (QStringList{QStringLiteral("Çağrı"), QStringLiteral("Sanatçı Bir"),
                                             QStringLiteral("Zeynep")}));
    QTreeWidgetItem* Alfa = Bul(QStringLiteral("Alfa"));
    ASSERT_NE(Alfa, nullptr);
    EXPECT_EQ(Cocuklar(Alfa),
              (QStringList{QStringLiteral("02. Alfa İki"), QStringLiteral("10. Alfa On")}));
    QTreeWidgetItem* Beta = Bul(QStringLiteral("Beta"));
    ASSERT_NE(Beta, nullptr);
    EXPECT_EQ(Cocuklar(Beta), (QStringList{QStringLiteral("02. Beta Bir İki"),
                                           QStringLiteral("01. Beta İki Bir")}));
    QTreeWidgetItem* AlbumBir = Bul(QStringLiteral("Albüm Bir"));
    ASSERT_NE(AlbumBir, nullptr);
    EXPECT_EQ(AlbumBir->text(1), QStringLiteral("1987"));
    // Its cover, decoded off the window thread: red.
    ASSERT_TRUE(Bekle([&] { return !AlbumBir->icon(0).isNull(); }, 20000));
    const QImage Kapak = AlbumBir->icon(0).pixmap(TKitaplikGorunumu::KKapakKenari).toImage();
    const QColor Orta = Kapak.pixelColor(Kapak.width() / 2, Kapak.height() / 2);
    EXPECT_GT(Orta.red(), 200);
    EXPECT_LT(Orta.green(), 60);

    // Open artists and albums stay open through a refill (one comes with each change).
    Agac->expandAll();
    // The item before the refill is marked: a new item may take the freed one's address, so
    // the pointers alone cannot tell them apart.
    constexpr int KEskiIsareti = Qt::UserRole + 77;
    Alfa->setData(0, KEskiIsareti, true);
    TAnaFormTestErisimi::KitapligiYenile(f);
    ASSERT_TRUE(Bekle(
        [&] {
            const QTreeWidgetItem* Yeni = Bul(QStringLiteral("Alfa"));
            return Gorunum().ParcaSayisi() == 5 && Yeni && !Yeni->data(0, KEskiIsareti).toBool();
        },
        10000));
    Alfa = Bul(QStringLiteral("Alfa"));
    Beta = Bul(QStringLiteral("Beta"));
    AlbumBir = Bul(QStringLiteral("Albüm Bir"));
    EXPECT_TRUE(Alfa->isExpanded() && Alfa->parent()->isExpanded());
    ASSERT_TRUE(Bekle([&] { return !AlbumBir->icon(0).isNull(); }, 20000)) << "cover kept";
    Isle(100);
    EkranKaydet(f.grab().toImage(), QStringLiteral("kitaplik.png"));

    // The search folds Turkish letters and marks both ways; the count says how many match.
    const struct {
        const char* Metin;
        int Gorunen;
    } Aramalar[] = {{"CAGRI", 2},     {"beta iki", 1}, {"İKİ", 3},
                    {"albüm bir", 1}, {"yok", 0},      {"", 5}};
    for (const auto& A : Aramalar) {
        SCOPED_TRACE(A.Metin);
        Gorunum().Ara(QString::fromUtf8(A.Metin));
        EXPECT_EQ(Gorunum().GorunenParca(), A.Gorunen);
    }
    Gorunum().Ara(QStringLiteral("beta iki"));
    EXPECT_FALSE(Bul(QStringLiteral("01. Beta İki Bir"))->isHidden());
    EXPECT_TRUE(Bul(QStringLiteral("02. Beta Bir İki"))->isHidden());
    EXPECT_TRUE(Bul(QStringLiteral("Çağrı"))->isHidden());
    Gorunum().Ara(QString());

    // A double click on a track: added at the end and played.
    QTreeWidgetItem* AlfaOn = Bul(QStringLiteral("10. Alfa On"));
    ASSERT_NE(AlfaOn, nullptr);
    Agac->scrollToItem(AlfaOn);
    const QRect Satir = Agac->visualItemRect(AlfaOn);
    ASSERT_TRUE(Satir.isValid());
    // A double click as the system gives it: a click, then the second press.
    QTest::mouseClick(Agac->viewport(), Qt::LeftButton, {}, Satir.center());
    QTest::mouseDClick(Agac->viewport(), Qt::LeftButton, {}, Satir.center());
    ASSERT_TRUE(Bekle([&] { return f.Liste().Sayi() == 1; }, 5000));
    EXPECT_EQ(f.Liste().GetOge(0).Yol, FKitaplik + QStringLiteral("/albumler/a_10.ogg"));
    ASSERT_TRUE(Bekle([&] { return f.AcikIndeks() == 0; }, 5000));
    ASSERT_TRUE(AcilisiBekle(f));
    EXPECT_TRUE(
        (FF->Acilanlar + DS->Acilanlar).contains(FKitaplik + QStringLiteral("/albumler/a_10.ogg")));

    // Enter on an album: its tracks in their order, the first played.
    Agac->setFocus();
    // (Each change of the list refills the pane: its items are looked up again.)
    ASSERT_TRUE(Bekle([&] { return f.Parcalar().ListeModeli->Doldurucu()->Bitti(); }, 10000));
    Isle(50);
    Beta = Bul(QStringLiteral("Beta"));
    ASSERT_NE(Beta, nullptr);
    Agac->setCurrentItem(Beta);
    QTest::keyClick(Agac, Qt::Key_Return);
    ASSERT_TRUE(Bekle([&] { return f.Liste().Sayi() == 3; }, 5000));
    EXPECT_EQ(f.Liste().GetOge(1).Yol, FKitaplik + QStringLiteral("/albumler/b_1_2.mp3"));
    EXPECT_EQ(f.Liste().GetOge(2).Yol, FKitaplik + QStringLiteral("/albumler/b_2_1.flac"));
    ASSERT_TRUE(Bekle([&] { return f.AcikIndeks() == 1; }, 5000));

    // A drag of an artist carries its files; dropped on the list's row 1 they land there.
    ASSERT_TRUE(Bekle([&] { return f.Parcalar().ListeModeli->Doldurucu()->Bitti(); }, 10000));
    Isle(50);
    QTreeWidgetItem* Cagri = Bul(QStringLiteral("Çağrı"));
    ASSERT_NE(Cagri, nullptr);
    const QModelIndex CagriIndeksi = Agac->model()->index(Agac->indexOfTopLevelItem(Cagri), 0);
    std::unique_ptr<QMimeData> Veri(Agac->model()->mimeData({CagriIndeksi}));
    ASSERT_TRUE(Veri && Veri->hasUrls());
    EXPECT_EQ(Veri->urls(),
              (QList<QUrl>{QUrl::fromLocalFile(FKitaplik + QStringLiteral("/albumler/a_2.m4a")),
                           QUrl::fromLocalFile(FKitaplik + QStringLiteral("/albumler/a_10.ogg"))}));
    TListeModeli* Model = f.Parcalar().ListeModeli;
    ASSERT_TRUE(Model->canDropMimeData(Veri.get(), Qt::CopyAction, 1, 0, {}));
    ASSERT_TRUE(Model->dropMimeData(Veri.get(), Qt::CopyAction, 1, 0, {}));
    ASSERT_TRUE(Bekle([&] { return f.Liste().Sayi() == 5; }, 5000));
    // (A drop's files are put in the list's file order, as any drop's.)
    EXPECT_EQ((std::set<QString>{f.Liste().GetOge(1).Yol, f.Liste().GetOge(2).Yol}),
              (std::set<QString>{FKitaplik + QStringLiteral("/albumler/a_2.m4a"),
                                 FKitaplik + QStringLiteral("/albumler/a_10.ogg")}));
    EXPECT_EQ(f.Liste().GetOge(3).Yol, FKitaplik + QStringLiteral("/albumler/b_1_2.mp3"));

    // A file copied into the library folder shows in the pane (the folder is watched).
    {
        QElapsedTimer Sure;
        Sure.start();
        ASSERT_TRUE(
            QFile::copy(Medya("etiket_yesil.flac"), FKitaplik + QStringLiteral("/yesil.flac")));
        ASSERT_TRUE(Bekle([&] { return Bul(QStringLiteral("Sanatçı İki")) != nullptr; }, 10000));
        std::printf("kitaplik_gorunum_gecikme_ms %lld\n", static_cast<long long>(Sure.elapsed()));
        EXPECT_LT(Sure.elapsed(), Olcekli(2000)) << "shown later than two seconds";
        EXPECT_EQ(Gorunum().ParcaSayisi(), 6);
    }

    // The pane closed with its command: unchecked.
    f.Komut(kmKitaplik)->trigger();
    EXPECT_FALSE(f.Parcalar().KitaplikPanosu->isVisible());
    EXPECT_FALSE(f.Komut(kmKitaplik)->isChecked());
}

// Shift+F5 rescans the library folders into the library in the background: a progress bar
// and its "Vazgeç" show in the status line meanwhile, the list and the item playing are left
// as they are, and the pane then holds the folder's files. "Vazgeç" stops a rescan of a large
// folder: the bar goes, the status line says so, and the list is still as it was.
TEST_F(KitaplikPencere, GuncellemeArkaPlandaIlerlerDurdurulur)
{
    auto [FF, DS] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.resize(1000, 640);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    Ogeler({FKitaplik + QStringLiteral("/kirmizi.mp3")});
    ParcaOynat(f, 0);
    FF->D = odOynuyor;
    TAnaFormTestErisimi::Klasorler(f) << FKitaplik;
    f.Komut(kmKitaplik)->trigger();
    ASSERT_EQ(Gorunum().ParcaSayisi(), 0) << "nothing of the folder is known yet";

    auto* Cubuk = f.findChild<QProgressBar*>(QStringLiteral("kitaplik_ilerleme"));
    auto* Vazgec = f.findChild<QToolButton*>(QStringLiteral("kitaplik_vazgec"));
    ASSERT_NE(Cubuk, nullptr);
    ASSERT_NE(Vazgec, nullptr);
    EXPECT_FALSE(Cubuk->isVisible());
    f.ListeKutusu()->setFocus();
    QTest::keyClick(f.ListeKutusu(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(Cubuk->isVisible()) << "no progress shown";
    EXPECT_TRUE(Vazgec->isVisible());
    ASSERT_TRUE(Dolunca(5)) << Gorunum().ParcaSayisi();
    ASSERT_TRUE(Bekle([&] { return !Cubuk->isVisible(); }, 10000));
    // The file playing was read for the list already: the database knows it.
    EXPECT_TRUE(
        f.Durum().DurumMetni.contains(QStringLiteral("kitaplık güncellendi: 4 dosya okundu")))
        << f.Durum().DurumMetni.toStdString();
    EXPECT_EQ(f.Liste().Sayi(), 1);
    EXPECT_EQ(f.AcikIndeks(), 0);
    EXPECT_EQ(FF->D, odOynuyor);

    // A large folder: stopped midway.
    const QString Buyuk = Yol(QStringLiteral("buyuk"));
    for (int i = 0; i < 300; ++i) {
        const QString K = Buyuk + QStringLiteral("/%1").arg(i);
        ASSERT_TRUE(QDir().mkpath(K));
        for (int j = 0; j < 10; ++j)
            ASSERT_TRUE(QFile::link(FKitaplik + QStringLiteral("/kirmizi.mp3"),
                                    K + QStringLiteral("/%1.mp3").arg(j)));
    }
    TAnaFormTestErisimi::Klasorler(f) << Buyuk;
    f.KomutCalistir(kmKitaplikGuncelle);
    ASSERT_TRUE(Cubuk->isVisible());
    ASSERT_TRUE(
        Bekle([&] { return Cubuk->maximum() > 0 || Cubuk->format().contains(u':'); }, 20000))
        << "the scan never told its progress";
    EkranKaydet(f.grab().toImage(), QStringLiteral("kitaplik_guncelleme.png"));
    QTest::mouseClick(Vazgec, Qt::LeftButton);
    ASSERT_TRUE(Bekle([&] { return !Cubuk->isVisible(); }, 10000)) << "not stopped";
    EXPECT_TRUE(f.Durum().DurumMetni.contains(QStringLiteral("kitaplık taraması durduruldu")))
        << f.Durum().DurumMetni.toStdString();
    EXPECT_LT(Gorunum().ParcaSayisi(), 5 + 3000);
    EXPECT_EQ(f.Liste().Sayi(), 1);
    EXPECT_EQ(FF->D, odOynuyor);
}
