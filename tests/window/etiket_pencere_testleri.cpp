// The list filled from the files' tags: rows with "Sanatçı - Başlık" and the duration at the
// right, "#EXTINF" with the real seconds in saved lists and the session, nothing read again
// at the next start; the cover art in the video area while a sound-only item is open.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_kapak.h"
#include "u_zelvaro_ana_model.h"

#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

namespace {

// Creates the parent folder first, because QFile::open does not make missing folders. An ASSERT
// here ends only this helper: the calling test is marked as failed but runs on.
void DosyaYaz(const QString& AYol, const QByteArray& AVeri)
{
    QDir().mkpath(QFileInfo(AYol).absolutePath());
    QFile d(AYol);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write returns a smaller count without any exception, so the count is compared with
    // the size.
    ASSERT_EQ(d.write(AVeri), AVeri.size());
}

// A file that cannot be opened gives a marker text instead of an empty array, so a failed
// comparison tells a missing file from an empty one.
QByteArray DosyaOku(const QString& AYol)
{
    QFile d(AYol);
    return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray("<okunamadi>");
}

// What one file must show once its tags are read. Dosya is also the name of the test file to copy,
// and Baslik holds UTF-8 bytes, so it goes through QString::fromUtf8 before it is compared.
struct TSatirDurumu {
    const char* Dosya;
    const char* Baslik;
    std::int32_t SureSn;
};

// A folder scan sorts them by name: this is the list's order.
const TSatirDurumu KSatirlar[] = {
    {"etiket_kirmizi.mp3", "Sanatçı Bir - Şarkı Bir", 3},
    {"etiket_mavi.m4a", "Sanatçı Üç - Şarkı Üç", 5},
    {"etiket_mor.opus", "Sanatçı Beş - Şarkı Beş", 7},
    {"etiket_sari.ogg", "Sanatçı Dört - Şarkı Dört", 6},
    {"etiket_yalniz_baslik.ogg", "Yalnız Başlık", 2},
    {"etiket_yesil.flac", "Sanatçı İki - Şarkı İki", 4},
    {"etiketsiz.mp3", "etiketsiz", 2},
};

// The pictures are for looking at only: the result of save is not checked, so a failed write does
// not fail a test.
void EkranKaydet(const QImage& AResim, const QString& AAd)
{
    QDir().mkpath(QStringLiteral(ZELVARO_EKRAN_DIR));
    AResim.save(QStringLiteral(ZELVARO_EKRAN_DIR) + u'/' + AAd);
}

// Compares channel by channel, with the limit included. Against pure red and the default 40, (215,
// 40, 40) still passes and (214, 0, 0) does not.
bool RenkYakin(QColor A, QColor B, int AFark = 40)
{
    return std::abs(A.red() - B.red()) <= AFark && std::abs(A.green() - B.green()) <= AFark &&
           std::abs(A.blue() - B.blue()) <= AFark;
}

// Light (text) pixels in the rectangle.
int AcikPiksel(const QImage& AResim, const QRect& AAlan)
{
    int N = 0;
    // QRect's bottom and right are the last row and column inside it, hence the <=. The rectangle
    // must lie within the image. The grey value is weighted by channel: pure red gives 87 and is
    // not counted, while pure yellow gives 215 and is.
    for (int y = AAlan.top(); y <= AAlan.bottom(); ++y)
        for (int x = AAlan.left(); x <= AAlan.right(); ++x)
            if (qGray(AResim.pixel(x, y)) > 150)
                ++N;
    return N;
}

// Puts a fresh copy of every file of KSatirlar into the folder "muzik" before each test. A test
// then builds a form, adds FMuzik and waits with Doluncaya before it looks at titles and
// durations.
class EtiketPencere : public PencereTesti {
protected:
    QString FMuzik;

    void SetUp() override
    {
        PencereTesti::SetUp();
        for (const TSatirDurumu& S : KSatirlar)
            Kopya(S.Dosya, QStringLiteral("muzik/") + QString::fromUtf8(S.Dosya));
        FMuzik = Yol(QStringLiteral("muzik"));
    }
    // Goes through FForm on each call, so a form must exist, and after a second FormKur this is
    // the new form's filler with its own counters.
    TEtiketDoldurucu& Doldurucu() { return *FForm->Parcalar().ListeModeli->Doldurucu(); }
    bool Doluncaya()
    {
        // Until Bitti is true a row may still show its file name and no duration, so the tests
        // assert this wait before they compare rows. It gives up after 30 seconds.
        return Bekle([this] { return Doldurucu().Bitti(); }, 30000);
    }
    QString SonListe() const { return Yol(QStringLiteral("appdata/Zelvaro/son_liste.m3u8")); }
};

} // namespace

TEST_F(EtiketPencere, SatirlarEtiketBasligiVeSureGosterir)
{
    SahteMotorlar();
    TAnaForm& f = FormKur();
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.YollariEkle({FMuzik}, false);
    // A folder: its scan runs off the window thread; the rows come with its result.
    ASSERT_TRUE(AcilisiBekle(f));
    // The list is there at once, with the file names; the tags come after.
    ASSERT_EQ(f.Parcalar().ListeModeli->rowCount(), static_cast<int>(std::size(KSatirlar)));
    // A missing file keeps its name and shows no duration.
    f.ListeyeEkle(Yol(QStringLiteral("muzik/kayip.mp3")));
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());

    for (std::size_t i = 0; i < std::size(KSatirlar); ++i) {
        SCOPED_TRACE(KSatirlar[i].Dosya);
        const auto r = static_cast<int>(i);
        EXPECT_EQ(f.Parcalar().ListeModeli->data(f.Parcalar().ListeModeli->index(r)).toString(),
                  QString::fromUtf8(KSatirlar[i].Baslik));
        EXPECT_EQ(f.Liste().GetOge(r).SureSn, KSatirlar[i].SureSn);
    }
    const std::int32_t kayip = f.Liste().Sayi() - 1;
    EXPECT_EQ(f.Liste().GetOge(kayip).Baslik, QStringLiteral("kayip"));
    EXPECT_EQ(f.Liste().GetOge(kayip).SureSn, -1);
    EXPECT_EQ(Doldurucu().Havuz().Okunan(), static_cast<std::int64_t>(std::size(KSatirlar)));

    // The rows: the duration in its column, right-aligned ("00:03"), nothing there without
    // one; the artist in its own column (the title column then shows the title tag alone).
    Isle(50);
    const QImage liste = f.ListeKutusu()->viewport()->grab().toImage();
    EkranKaydet(liste, QStringLiteral("etiket_liste.png"));
    QAbstractItemModel* m = f.ListeKutusu()->model();
    for (std::int32_t r = 0; r < f.Liste().Sayi(); ++r) {
        const QRect sure = f.ListeKutusu()->visualRect(m->index(r, lsSure));
        ASSERT_TRUE(liste.rect().contains(sure)) << "the duration column is in view";
        const QRect sag(sure.right() - 40, sure.top() + 2, 34, sure.height() - 4);
        const QRect sol(sure.left() + 1, sure.top() + 2, 6, sure.height() - 4);
        if (r == kayip) {
            EXPECT_EQ(AcikPiksel(liste, sag), 0) << "row " << r;
        } else {
            EXPECT_GT(AcikPiksel(liste, sag), 10) << "row " << r;
            EXPECT_EQ(AcikPiksel(liste, sol), 0) << "row " << r << ": right-aligned";
            EXPECT_EQ(m->index(r, lsSure).data().toString(),
                      TAnaForm::SureYazisi(KSatirlar[r].SureSn * 1000));
        }
    }
    EXPECT_EQ(m->index(0, lsSanatci).data().toString(), QStringLiteral("Sanatçı Bir"));
    EXPECT_EQ(m->index(0, lsAlbum).data().toString(), QStringLiteral("Albüm Bir"));
    EXPECT_EQ(TListeModeli::SutunMetni(f.Liste().GetOge(0), 0, lsBaslik),
              QStringLiteral("Şarkı Bir"));
    EXPECT_EQ(TListeModeli::SutunMetni(f.Liste().GetOge(4), 4, lsBaslik),
              QStringLiteral("Yalnız Başlık"));
    EXPECT_EQ(m->index(6, lsSanatci).data().toString(), QString());
    // A narrow list: the title column gives way, the duration stays at the right end.
    f.Parcalar().Ayirici->setSizes({300, 800});
    Isle(50);
    const QImage dar = f.ListeKutusu()->viewport()->grab().toImage();
    EkranKaydet(dar, QStringLiteral("etiket_liste_dar.png"));
    const QRect sure0 = f.ListeKutusu()->visualRect(m->index(0, lsSure));
    EXPECT_LE(sure0.right(), dar.width());
    EXPECT_GT(AcikPiksel(dar, QRect(sure0.right() - 40, sure0.top() + 2, 34, 14)), 10);
}

TEST_F(EtiketPencere, ListeVeOturumGercekSureyiYaziIkinciAcilisOkumaz)
{
    {
        SahteMotorlar();
        TAnaForm& f = FormKur();
        f.YollariEkle({FMuzik}, false);
        // A folder: its scan runs off the window thread; the rows come with its result.
        ASSERT_TRUE(AcilisiBekle(f));
        ASSERT_TRUE(Doluncaya());
        const QString liste = Yol(QStringLiteral("kayit.m3u8"));
        f.Liste().M3uYaz(liste);
        const QString metin = QString::fromUtf8(DosyaOku(liste));
        EXPECT_TRUE(metin.startsWith(QStringLiteral("#EXTM3U\r\n#EXTINF:3,Sanatçı Bir - Şarkı Bir"
                                                    "\r\nmuzik/etiket_kirmizi.mp3\r\n")))
            << metin.toStdString();
        EXPECT_TRUE(metin.contains(QStringLiteral("#EXTINF:2,etiketsiz\r\n")));
        EXPECT_FALSE(metin.contains(QStringLiteral("#EXTINF:-1")));
        FForm.reset();
        FFabrika.reset(); // the second start has the real engines
    }
    // The session as it was written at exit.
    const QStringList satirlar =
        QString::fromUtf8(DosyaOku(SonListe())).split(QStringLiteral("\r\n"));
    ASSERT_GE(satirlar.size(), 2 * static_cast<qsizetype>(std::size(KSatirlar)) + 1);
    for (std::size_t i = 0; i < std::size(KSatirlar); ++i) {
        EXPECT_EQ(satirlar[static_cast<qsizetype>(2 * i + 1)],
                  QStringLiteral("#EXTINF:%1,%2")
                      .arg(KSatirlar[i].SureSn)
                      .arg(QString::fromUtf8(KSatirlar[i].Baslik)));
    }
    ASSERT_TRUE(
        QFileInfo::exists(TEtiketDoldurucu::OnbellekYolu(Yol(QStringLiteral("appdata/Zelvaro")))));

    // Second start: the session comes back, every file answered from the cache.
    TAnaForm& g = FormKur();
    ASSERT_EQ(g.Liste().Sayi(), static_cast<std::int32_t>(std::size(KSatirlar)));
    ASSERT_TRUE(Doluncaya());
    EXPECT_EQ(Doldurucu().Havuz().Okunan(), 0);
    EXPECT_EQ(Doldurucu().Havuz().Isabet(), static_cast<std::int64_t>(std::size(KSatirlar)));
    for (std::size_t i = 0; i < std::size(KSatirlar); ++i) {
        EXPECT_EQ(g.Liste().GetOge(static_cast<std::int32_t>(i)).SureSn, KSatirlar[i].SureSn);
        EXPECT_EQ(g.Liste().GetOge(static_cast<std::int32_t>(i)).Baslik,
                  QString::fromUtf8(KSatirlar[i].Baslik));
    }
}

TEST_F(EtiketPencere, ListeDosyasininBasligiKalirSuresiGelir)
{
    DosyaYaz(Yol(QStringLiteral("muzik/zelvaro.m3u8")),
             "#EXTINF:-1,Benim Başlığım\r\netiket_yesil.flac\r\n");
    DosyaYaz(Yol(QStringLiteral("liste.m3u8")),
             "#EXTINF:99,Listedeki Ad\r\nmuzik/etiket_kirmizi.mp3\r\nmuzik/etiket_mavi.m4a\r\n");
    SahteMotorlar();
    TAnaForm& f = FormKur();
    f.YollariEkle({FMuzik, Yol(QStringLiteral("liste.m3u8"))}, false);
    ASSERT_TRUE(AcilisiBekle(f));
    ASSERT_TRUE(Doluncaya());
    ASSERT_EQ(f.Liste().GetOge(0).Yol, Yol(QStringLiteral("muzik/etiket_yesil.flac")));
    EXPECT_EQ(f.Liste().GetOge(0).Baslik, QStringLiteral("Benim Başlığım"));
    EXPECT_EQ(f.Liste().GetOge(0).SureSn, 4);
    const std::int32_t n = f.Liste().Sayi();
    EXPECT_EQ(f.Liste().GetOge(n - 2).Baslik, QStringLiteral("Listedeki Ad"));
    EXPECT_EQ(f.Liste().GetOge(n - 2).SureSn, 3) << "the file's duration, not the list's 99";
    EXPECT_EQ(f.Liste().GetOge(n - 1).Baslik, QStringLiteral("Sanatçı Üç - Şarkı Üç"));
    // The same file twice in the list: read once, both rows filled.
    EXPECT_EQ(f.Liste().GetOge(1).Baslik, QStringLiteral("Sanatçı Bir - Şarkı Bir"));
    EXPECT_EQ(Doldurucu().Havuz().Okunan(), static_cast<std::int64_t>(std::size(KSatirlar)));

    // A change of the list after the fill asks the pool for nothing: every item carries its
    // answer (the missing file's too); a file added again is answered by the cache, not read.
    const std::int64_t isabet = Doldurucu().Havuz().Isabet();
    f.ListedenSil(2);
    f.ListedeTasi(0, 1);
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());
    EXPECT_EQ(Doldurucu().Havuz().Isabet(), isabet) << "no item was asked for again";
    const QString ilk = f.Liste().GetOge(0).Yol;
    f.ListeyeEkle(ilk);
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());
    EXPECT_EQ(Doldurucu().Havuz().Isabet(), isabet + 1);
    EXPECT_EQ(Doldurucu().Havuz().Okunan(), static_cast<std::int64_t>(std::size(KSatirlar)));
    EXPECT_EQ(f.Liste().GetOge(f.Liste().Sayi() - 1).Baslik, f.Liste().GetOge(0).Baslik);
    EXPECT_EQ(f.Liste().GetOge(f.Liste().Sayi() - 1).SureSn, f.Liste().GetOge(0).SureSn);
}

TEST_F(EtiketPencere, ListeDegisirkenGelenSonucDogruSatira)
{
    SahteMotorlar();
    TAnaForm& f = FormKur();
    f.YollariEkle({FMuzik}, false);
    // A folder: its scan runs off the window thread; the rows come with its result.
    ASSERT_TRUE(AcilisiBekle(f));
    // Moved and removed before the answers come: each answer finds its own row.
    f.ListedeTasi(0, 6);
    f.ListedenSil(0);
    f.ListeyiTazele();
    // And changed without telling anyone: found again by its path.
    f.ListedeTasi(0, 1);
    ASSERT_TRUE(Doluncaya());
    // Cleared while being read, then added again: done, and filled from what was learnt.
    const std::int64_t okunan = Doldurucu().Havuz().Okunan();
    f.ListeyiBosalt();
    f.ListeyiTazele();
    f.YollariEkle({FMuzik}, false);
    // A folder: its scan runs off the window thread; the rows come with its result.
    ASSERT_TRUE(AcilisiBekle(f));
    f.ListeyiBosalt();
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());
    f.YollariEkle({FMuzik}, false);
    // A folder: its scan runs off the window thread; the rows come with its result.
    ASSERT_TRUE(AcilisiBekle(f));
    f.ListedeTasi(0, 1);
    f.ListedenSil(0);
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());
    EXPECT_EQ(Doldurucu().Havuz().Okunan(), okunan) << "nothing is read twice in one run";
    for (std::int32_t i = 0; i < f.Liste().Sayi(); ++i) {
        const QString ad = QFileInfo(f.Liste().GetOge(i).Yol).fileName();
        const auto* s = std::find_if(std::begin(KSatirlar), std::end(KSatirlar),
                                     [&](const TSatirDurumu& S) { return ad == S.Dosya; });
        ASSERT_NE(s, std::end(KSatirlar));
        EXPECT_EQ(f.Liste().GetOge(i).Baslik, QString::fromUtf8(s->Baslik)) << i;
        EXPECT_EQ(f.Liste().GetOge(i).SureSn, s->SureSn) << i;
    }
}

// Nothing is sorted when items are added one by one, so the rows 0 to 3 checked below follow the
// order of these calls.
TEST_F(EtiketPencere, EtiketsizBicimlerinSuresiCozucuKutuphanesinden)
{
    SahteMotorlar();
    TAnaForm& f = FormKur();
    // The tag library knows neither Matroska nor MPEG-TS; not_media.mp4 is text.
    f.ListeyeEkle(Medya("av.mkv"));
    f.ListeyeEkle(Medya("start_1400.ts"));
    f.ListeyeEkle(Medya("video_only.mkv"));
    f.ListeyeEkle(Medya("not_media.mp4"));
    f.ListeyiTazele();
    ASSERT_TRUE(Doluncaya());
    EXPECT_EQ(f.Liste().GetOge(0).SureSn, 2);
    EXPECT_EQ(f.Liste().GetOge(1).SureSn, 3);
    EXPECT_EQ(f.Liste().GetOge(2).SureSn, 2);
    // Text under a media name yields no duration and ends like a missing file, with -1, and it
    // does not keep the filler from finishing.
    EXPECT_EQ(f.Liste().GetOge(3).SureSn, -1);
    // With no title found, the file name without its extension stays.
    EXPECT_EQ(f.Liste().GetOge(0).Baslik, QStringLiteral("av"));
}

namespace {

// Dosya is relative to the test's own folder, and Renk is the colour expected over the whole
// cover.
struct TKapakDurumu {
    const char* Dosya;
    QColor Renk; // invalid: no cover, the text stays
};

} // namespace

TEST_F(EtiketPencere, VideoAlaniKapagiOranindaGosterir)
{
    Kopya("etiket_klasor/parca.mp3", QStringLiteral("klasor/parca.mp3"));
    Kopya("etiket_klasor/folder.jpg", QStringLiteral("klasor/Folder.JPG"));
    const TKapakDurumu durumlar[] = {
        {"muzik/etiket_kirmizi.mp3", QColor(255, 0, 0)},
        {"muzik/etiket_yesil.flac", QColor(0, 255, 0)},
        {"muzik/etiket_mavi.m4a", QColor(0, 0, 255)},
        {"muzik/etiket_sari.ogg", QColor(255, 255, 0)},
        {"muzik/etiket_mor.opus", QColor(255, 0, 255)},
        {"klasor/parca.mp3", QColor(255, 165, 0)},
        {"muzik/etiketsiz.mp3", QColor()},
    };
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    for (const TKapakDurumu& d : durumlar)
        f.ListeyeEkle(Yol(QString::fromUtf8(d.Dosya)));
    f.ListeyiTazele();
    auto* cizici = f.Parcalar().Bilgi->findChild<TKapakCizici*>();
    ASSERT_NE(cizici, nullptr);

    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(durumlar)); ++i) {
        const TKapakDurumu& d = durumlar[i];
        SCOPED_TRACE(d.Dosya);
        ff->Video = false;
        ParcaOynat(f, i);
        Isle(50);
        // The first paint starts the search off the window thread; the text shows meanwhile.
        f.VideoAlani()->grab();
        ASSERT_TRUE(Bekle([&] { return !cizici->Ariyor(); }, 5000));
        Isle(20);
        const QImage r = f.VideoAlani()->grab().toImage();
        EkranKaydet(r, QStringLiteral("kapak_%1.png").arg(i));
        const QPoint orta = r.rect().center();
        // The 2:1 picture across the full width of a taller area: black above and below.
        ASSERT_GT(r.height() * 2, r.width());
        const int ust = orta.y() - r.width() / 4;
        if (d.Renk.isValid()) {
            EXPECT_EQ(cizici->GosterilenYol(), Yol(QString::fromUtf8(d.Dosya)));
            EXPECT_TRUE(RenkYakin(r.pixelColor(orta), d.Renk))
                << r.pixelColor(orta).name().toStdString();
            EXPECT_TRUE(RenkYakin(r.pixelColor(4, orta.y()), d.Renk));
            EXPECT_TRUE(RenkYakin(r.pixelColor(r.width() - 5, orta.y()), d.Renk));
            EXPECT_TRUE(RenkYakin(r.pixelColor(orta.x(), ust + 6), d.Renk));
            EXPECT_EQ(r.pixelColor(orta.x(), ust - 6), QColor(Qt::black));
            EXPECT_EQ(r.pixelColor(orta.x(), r.height() - 1 - (ust - 6)), QColor(Qt::black));
            EXPECT_EQ(AcikPiksel(r, QRect(0, 0, r.width(), ust - 3)), 0) << "no text over it";
        } else {
            // Today's title text, light on black.
            EXPECT_TRUE(cizici->GosterilenYol().isEmpty());
            EXPECT_EQ(f.Durum().BilgiMetni, QStringLiteral("etiketsiz"));
            EXPECT_GT(AcikPiksel(r, QRect(0, orta.y() - 20, r.width(), 40)), 20);
            EXPECT_EQ(r.pixelColor(4, 4), QColor(Qt::black));
        }
    }

    // A video item: the engine's picture, never the cover.
    ff->Video = true;
    ParcaOynat(f, 0);
    Isle(50);
    EXPECT_TRUE(cizici->GosterilenYol().isEmpty());
    EXPECT_FALSE(f.Durum().BilgiGorunur);
    // Opening fails in both engines: the reason in text, no cover.
    ff->Video = false;
    ff->AcSonucu = false;
    ds->AcSonucu = false;
    ParcaOynat(f, 0);
    Isle(50);
    EXPECT_TRUE(cizici->GosterilenYol().isEmpty());
    const QImage hata = f.VideoAlani()->grab().toImage();
    EXPECT_FALSE(RenkYakin(hata.pixelColor(hata.rect().center()), QColor(255, 0, 0)));
    EXPECT_TRUE(f.Durum().BilgiMetni.contains(QStringLiteral("açılamadı")));
}

TEST_F(EtiketPencere, GercekMotorlaKapak)
{
    TAnaForm& f = FormKur();
    ASSERT_TRUE(f.Durum().FFVar) << f.Durum().MotorNotu.toStdString();
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.ListeyeEkle(Yol(QStringLiteral("muzik/etiket_mavi.m4a")));
    f.ListeyiTazele();
    ParcaOynat(f, 0);
    ASSERT_TRUE(f.Durum().FFEtkin) << f.Durum().DurumMetni.toStdString();
    ASSERT_FALSE(f.Motor()->VideoVar());
    Isle(100);
    auto* cizici = f.Parcalar().Bilgi->findChild<TKapakCizici*>();
    ASSERT_NE(cizici, nullptr);
    f.VideoAlani()->grab();
    ASSERT_TRUE(Bekle([&] { return !cizici->Ariyor(); }, 5000));
    Isle(20);
    const QImage r = f.VideoAlani()->grab().toImage();
    EkranKaydet(r, QStringLiteral("kapak_gercek_motor.png"));
    EXPECT_TRUE(RenkYakin(r.pixelColor(r.rect().center()), QColor(0, 0, 255)))
        << r.pixelColor(r.rect().center()).name().toStdString();
    f.Motor()->Kapat();
    f.Parcalar().Bilgi->update();
    Isle(50);
    const QImage kapali = f.VideoAlani()->grab().toImage();
    EXPECT_FALSE(RenkYakin(kapali.pixelColor(kapali.rect().center()), QColor(0, 0, 255)))
        << "a closed engine shows no cover";
}

// The title bar and the status line show the list row's title: the tags' title, whether the
// tags came before the item opened or after (m4a, whose title tag the list reads too).
TEST_F(EtiketPencere, AcikParcaninBasligiEtiketlerdenGelir)
{
    TAnaForm& f = FormKur();
    ASSERT_TRUE(f.Durum().FFVar) << f.Durum().MotorNotu.toStdString();
    f.ListeyeEkle(Yol(QStringLiteral("muzik/etiket_mavi.m4a")));
    // The tags are read from here on; the item opens at once, before or after they come.
    f.ListeyiTazele();
    ParcaOynat(f, 0);
    ASSERT_TRUE(f.Durum().FFEtkin) << f.Durum().DurumMetni.toStdString();
    ASSERT_TRUE(Doluncaya());
    ASSERT_TRUE(Bekle(
        [&] { return f.windowTitle() == QStringLiteral("Sanatçı Üç - Şarkı Üç  -  Zelvaro"); },
        5000))
        << f.windowTitle().toStdString();
    EXPECT_TRUE(f.Durum().DurumMetni.contains(QStringLiteral("oynuyor: Sanatçı Üç - Şarkı Üç | ")))
        << f.Durum().DurumMetni.toStdString();
    Calistir(f, kmOynatDuraklat);
    EXPECT_TRUE(
        f.Durum().DurumMetni.endsWith(QStringLiteral("duraklatıldı: Sanatçı Üç - Şarkı Üç")))
        << f.Durum().DurumMetni.toStdString();
}

// Covers are decoded off the window thread: a paint with a picture of 6000x6000 pixels or
// one of 17 MB returns at once; the first is shown (decoded scaled down), the second is over
// the limit and the text stays.
TEST_F(EtiketPencere, BuyukKapakPencereyiBekletmez)
{
    Kopya("etiket_genis_kapak.mp3", QStringLiteral("kapak/genis.mp3"));
    Kopya("etiket_iri_kapak.mp3", QStringLiteral("kapak/iri.mp3"));
    auto [ff, ds] = SahteMotorlar();
    TAnaForm& f = FormKur();
    f.resize(1100, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.ListeyeEkle(Yol(QStringLiteral("kapak/genis.mp3")));
    f.ListeyeEkle(Yol(QStringLiteral("kapak/iri.mp3")));
    f.ListeyiTazele();
    auto* cizici = f.Parcalar().Bilgi->findChild<TKapakCizici*>();
    ASSERT_NE(cizici, nullptr);
    const struct {
        std::int32_t Indeks;
        bool Gosterilir;
    } durumlar[] = {{0, true}, {1, false}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Indeks);
        ff->Video = false;
        f.ParcaOynat(d.Indeks);
        // The paints of the shown window and of the grab, with the events between them.
        QElapsedTimer sure;
        sure.start();
        Isle(50);
        f.VideoAlani()->grab();
        // Decoding the picture in a paint took a second and more; a loaded machine takes a
        // few hundred ms for the paints themselves.
        EXPECT_LT(sure.elapsed(), 50 + 400) << "a paint decoded the picture";
        ASSERT_TRUE(Bekle([&] { return !cizici->Ariyor(); }, 10000));
        Isle(20);
        sure.restart();
        const QImage r = f.VideoAlani()->grab().toImage();
        EXPECT_LT(sure.elapsed(), 400);
        if (d.Gosterilir) {
            EXPECT_EQ(cizici->GosterilenYol(), Yol(QStringLiteral("kapak/genis.mp3")));
            EXPECT_TRUE(RenkYakin(r.pixelColor(r.rect().center()), QColor(0, 255, 255)))
                << r.pixelColor(r.rect().center()).name().toStdString();
        } else {
            EXPECT_TRUE(cizici->GosterilenYol().isEmpty());
            EXPECT_FALSE(RenkYakin(r.pixelColor(r.rect().center()), QColor(255, 0, 0)));
        }
    }
    // Decoded within the bound, in its aspect.
    const QImage k = TKapakCizici::KapakBul(Yol(QStringLiteral("kapak/genis.mp3")));
    EXPECT_EQ(k.size(), QSize(TKapakCizici::KEnBuyukKenar, TKapakCizici::KEnBuyukKenar));
    EXPECT_TRUE(TKapakCizici::KapakBul(Yol(QStringLiteral("kapak/iri.mp3"))).isNull());
}
