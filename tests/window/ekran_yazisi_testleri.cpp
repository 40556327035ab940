// The on-screen display over the picture: what each key shows (volume, seek, pause, speed,
// the playback object's notes), that it is a native window above the video area's others,
// gone after its time, also in full screen; the wheel over the picture; the volume bar's
// number; the controls' tooltips naming the command table's keys.
#include "pencere_ortak.h"

#include "u_zelvaro_ekran_yazisi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace Qt::Literals::StringLiterals;

// A stand-in engine that takes any speed.
class THizliMotor : public TSahteMotor {
public:
    using TSahteMotor::TSahteMotor;
    bool HizAyarla(double) override { return true; }
};

// A wheel turned by ADerece eighths of a degree over AHedef, delivered as Qt delivers it.
void Tekerlek(QWidget* AHedef, int ADerece)
{
    const QPointF yer(AHedef->width() / 2.0, AHedef->height() / 2.0);
    QWheelEvent olay(yer, AHedef->mapToGlobal(yer), QPoint(), QPoint(0, ADerece), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(AHedef, &olay);
}

} // namespace

class EkranYazisiTesti : public PencereTesti {
protected:
    std::shared_ptr<TSahteMotor> FFF;

    TAnaForm& FilmAc()
    {
        SahteMotorlar();
        FFF = std::make_shared<THizliMotor>(u"Zelvaro ffmpeg motoru"_s);
        FFabrika->FF = FFF;
        FFF->Video = true;
        FFF->Sure = 600000;
        FFF->BolumListesi = {{0, u"Giriş"_s}, {120000, u"Orta"_s}, {300000, QString()}};
        TAnaForm& f = FormKur();
        f.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        EXPECT_FALSE(f.EkranYazisi()->isVisible()) << "a text before anything happened";
        Ogeler({u"/m/film.mkv"_s});
        ParcaOynat(f, 0);
        EXPECT_EQ(f.Oynatici().Durum(), odOynuyor);
        f.VideoAlani()->setFocus();
        QCoreApplication::processEvents();
        return f;
    }
};

TEST_F(EkranYazisiTesti, TuslarResminUstundeYazar)
{
    TAnaForm& f = FilmAc();
    TEkranYazisi* yazi = f.EkranYazisi();
    ASSERT_TRUE(yazi);
    // Its own native window inside the video area (above the engines' drawing).
    EXPECT_EQ(yazi->parentWidget(), f.VideoAlani());
    EXPECT_TRUE(yazi->testAttribute(Qt::WA_NativeWindow));

    const struct {
        const char* Ad;
        std::function<void()> Hazirla;
        Qt::Key Tus;
        const char* Metin;
        int Binde; // -1: no bar
    } tablo[] = {
        {"ses artar", [&] { f.KomutCalistir(kmSesAyarla, 80); }, Qt::Key_Up, "Ses: %85", 850},
        {"ses azalir", [] {}, Qt::Key_Down, "Ses: %80", 800},
        {"sessiz", [] {}, Qt::Key_M, "Ses: kapalı", 0},
        {"ses acilir", [] {}, Qt::Key_M, "Ses: %80", 800},
        {"ileri", [&] { FFF->Konum = 55000; }, Qt::Key_Right, "01:00 / 10:00", 100},
        {"geri", [&] { FFF->Konum = 95000; }, Qt::Key_Left, "01:30 / 10:00", 150},
        {"duraklat", [] {}, Qt::Key_Space, "Duraklatıldı", -1},
        {"surdur", [] {}, Qt::Key_Space, "Oynatılıyor", -1},
        {"hiz", [] {}, Qt::Key_BracketRight, "Hız: 1,1×", -1},
        {"normal hiz", [] {}, Qt::Key_Backspace, "Hız: 1,0×", -1},
        {"altyazi gecikmesi", [] {}, Qt::Key_X, "Altyazı gecikmesi: +100 ms", -1},
        {"bolum", [&] { FFF->Konum = 10000; }, Qt::Key_PageDown, "Bölüm 2/3: Orta", -1},
        {"ses gecikmesi", [] {}, Qt::Key_K, "Ses gecikmesi: +50 ms", -1},
        {"ses erken", [] {}, Qt::Key_J, "Ses gecikmesi: 0 ms", -1},
        {"A", [&] { FFF->Konum = 10000; }, Qt::Key_L, "A-B döngüsü: A = 00:10", -1},
        {"B", [&] { FFF->Konum = 20000; }, Qt::Key_L, "A-B döngüsü: 00:10 - 00:20", -1},
        {"A-B kapali", [] {}, Qt::Key_L, "A-B döngüsü kapalı", -1},
        {"en-boy", [] {}, Qt::Key_A, "En-boy oranı: 16:9", -1},
        {"en-boy 4:3", [] {}, Qt::Key_A, "En-boy oranı: 4:3", -1},
        {"en-boy 2,35", [] {}, Qt::Key_A, "En-boy oranı: 2,35:1", -1},
        {"en-boy kendi", [] {}, Qt::Key_A, "En-boy oranı: Otomatik", -1},
        {"gecmeli kapali", [] {}, Qt::Key_D, "Geçmeli tarama düzeltme: Kapalı", -1},
        {"gecmeli acik", [] {}, Qt::Key_D, "Geçmeli tarama düzeltme: Açık", -1},
        {"gecmeli otomatik", [] {}, Qt::Key_D, "Geçmeli tarama düzeltme: Otomatik", -1},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Ad);
        t.Hazirla();
        yazi->Gizle();
        QTest::keyClick(f.VideoAlani(), t.Tus);
        QCoreApplication::processEvents();
        EXPECT_TRUE(yazi->isVisible());
        EXPECT_EQ(yazi->Metin(), QString::fromUtf8(t.Metin));
        EXPECT_EQ(yazi->Binde(), t.Binde);
        // Whole inside the video area.
        EXPECT_TRUE(f.VideoAlani()->rect().contains(yazi->geometry()));
    }
}

TEST_F(EkranYazisiTesti, BirBucukSaniyeSonraGider)
{
    TAnaForm& f = FilmAc();
    TEkranYazisi* yazi = f.EkranYazisi();
    for (const bool tamEkran : {false, true}) {
        SCOPED_TRACE(tamEkran ? "tam ekran" : "pencere");
        f.KomutCalistir(kmTamEkranAyarla, tamEkran);
        QCoreApplication::processEvents();
        yazi->Gizle();
        QElapsedTimer sure;
        sure.start();
        QTest::keyClick(f.VideoAlani(), Qt::Key_Up);
        ASSERT_TRUE(yazi->isVisible());
        if (tamEkran) {
            // Moving the mouse brings the bar; the text stays above it.
            f.Parcalar().Alt->setFocus();
            EXPECT_TRUE(yazi->isVisible());
        }
        ASSERT_TRUE(Bekle([&] { return !yazi->isVisible(); }, 10000)) << "the text stays";
        EXPECT_GE(sure.elapsed(), TEkranYazisi::GorunmeMs - 100);
        // A new text starts the time again: a second key half way keeps it on.
        QTest::keyClick(f.VideoAlani(), Qt::Key_Down);
        sure.restart();
        Isle(TEkranYazisi::GorunmeMs / 2);
        QTest::keyClick(f.VideoAlani(), Qt::Key_Up);
        ASSERT_TRUE(Bekle([&] { return !yazi->isVisible(); }, 10000));
        EXPECT_GE(sure.elapsed(), TEkranYazisi::GorunmeMs * 3 / 2 - 100);
    }
}

TEST_F(EkranYazisiTesti, TekerlekResminUstundeSesiDegistirir)
{
    TAnaForm& f = FilmAc();
    f.KomutCalistir(kmSesAyarla, 50);
    QWidget* tuval = f.Parcalar().Tuval;
    const struct {
        const char* Ad;
        QWidget* Hedef;
        std::vector<int> Dereceler;
        int Beklenen;
    } tablo[] = {
        {"bir centik yukari", f.VideoAlani(), {120}, 55},
        {"iki centik asagi", f.VideoAlani(), {-240}, 45},
        {"yarim centikler birikir", f.VideoAlani(), {60, 60}, 50},
        {"yarim centik yetmez", f.VideoAlani(), {60}, 50},
        {"kalan yarimla bir adim", f.VideoAlani(), {60}, 55},
        {"resim yuzeyi", tuval, {-120}, 50},
        {"liste degil", f.ListeKutusu()->viewport(), {120, 120}, 50},
        {"ses cubugu degil", f.Parcalar().Sonraki, {120}, 50},
    };
    tuval->show();
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Ad);
        for (const int d : t.Dereceler)
            Tekerlek(t.Hedef, d);
        EXPECT_EQ(f.Oynatici().SesYuzde(), t.Beklenen);
        EXPECT_EQ(f.Durum().SesCubugu, t.Beklenen);
    }
    // A step as the key's: the same as Up.
    const int once = f.Oynatici().SesYuzde();
    QTest::keyClick(f.VideoAlani(), Qt::Key_Up);
    const int tusAdimi = f.Oynatici().SesYuzde() - once;
    Tekerlek(f.VideoAlani(), 120);
    EXPECT_EQ(f.Oynatici().SesYuzde() - once, 2 * tusAdimi);
    EXPECT_EQ(f.EkranYazisi()->Metin(), u"Ses: %%1"_s.arg(f.Oynatici().SesYuzde()));
}

TEST_F(EkranYazisiTesti, SesCubuguSayisiniGosterir)
{
    TAnaForm& f = FilmAc();
    auto* ses = dynamic_cast<TSesCubugu*>(f.Parcalar().Ses);
    ASSERT_TRUE(ses) << "the volume bar writes no number";
    // The number's place is the bar's right end: drawn there, and it follows the value
    // (the thumb at 10 % or 20 % lies far from it).
    const auto sag = [&] {
        const QImage resim = ses->grab().toImage();
        return resim.copy(resim.width() * 3 / 4, 0, resim.width() / 4, resim.height());
    };
    f.KomutCalistir(kmSesAyarla, 10);
    EXPECT_EQ(ses->Sayi(), u"10"_s);
    const QImage on = sag();
    f.KomutCalistir(kmSesAyarla, 20);
    EXPECT_EQ(ses->Sayi(), u"20"_s);
    EXPECT_NE(sag(), on) << "the right end does not change with the value";
    f.KomutCalistir(kmSesAyarla, 10);
    EXPECT_EQ(sag(), on);
    // A click at the left end still sets the volume (the slider's own parts are left of it).
    QTest::mouseClick(ses, Qt::LeftButton, {}, QPoint(2, ses->height() / 2));
    EXPECT_LE(f.Oynatici().SesYuzde(), 10);
}

TEST_F(EkranYazisiTesti, IpuclariKomutTablosununTuslariniSoyler)
{
    SahteMotorlar();
    TAnaForm& f = FormKur();
    const TFormParcalari p = f.Parcalar();
    const struct {
        QWidget* Dugme;
        TKomut Komut;
        const char* Beklenen;
    } tablo[] = {
        {p.Onceki, kmOnceki, "Önceki parça (P)"},
        {p.Oynat, kmOynatDuraklat, "Oynat / Duraklat (Boşluk)"},
        {p.Durdur, kmDurdur, "Durdur (klavyenin medya tuşu)"},
        {p.Sonraki, kmSonraki, "Sonraki parça (N)"},
        {p.Ekle, kmDosyaEkle, "Dosya ekle (Ctrl+O)"},
        {p.TamEkran, kmTamEkran, "Tam ekran (çift tık da) (F)"},
        {p.Sessiz, kmSessiz, "Sesi kapat / aç (M)"},
        {p.Karisik, kmKarisik, "Karışık çal"},
        {p.Tekrar, kmTekrarDegistir, "Tekrar"},
    };
    for (const auto& t : tablo) {
        SCOPED_TRACE(t.Beklenen);
        EXPECT_EQ(t.Dugme->toolTip(), QString::fromUtf8(t.Beklenen));
        // Each key of the command's action is named in it.
        for (const QKeySequence& k : f.Komut(t.Komut)->shortcuts()) {
            const QString ad = k.toString(QKeySequence::PortableText);
            if (ad.size() == 1 || ad.startsWith(u"Ctrl+"_s)) {
                EXPECT_TRUE(t.Dugme->toolTip().contains(ad)) << ad.toStdString();
            }
        }
    }
    // Every button of the control panel has one.
    for (const QPushButton* d : p.Alt->findChildren<QPushButton*>())
        EXPECT_FALSE(d->toolTip().isEmpty()) << d->text().toStdString();
    EXPECT_TRUE(p.Ses->toolTip().contains(u"(Yukarı)"_s)) << p.Ses->toolTip().toStdString();
    EXPECT_TRUE(p.Ses->toolTip().contains(u"(Aşağı)"_s)) << p.Ses->toolTip().toStdString();
    EXPECT_TRUE(f.KonumCubugu()->toolTip().contains(u"(Sol)"_s));
    EXPECT_TRUE(f.KonumCubugu()->toolTip().contains(u"(Sağ)"_s));
}
