// TAnaForm: playback control, the position display, shuffle, repeat and volume.
#include "u_zelvaro_ana.h"

#include "u_zelvaro_gunluk.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Runs playback from choosing an item to reacting to its end or failure. Commands and engine
// events pick an index and pass it to ParcaOynat, which closes the old engine, tries FMotorFFI,
// falls back to FMotorDS and leaves the one in use in FMotor. A failure goes to BozukParca, which
// counts it in FBozukSeri and starts the skip timer, while BozukAtla picks the next item.
// FAcikIndeks is the starting point for each such step, and FListeBitti remembers that the list
// ran out, so that Play starts over.
const QString DurumOneki = QStringLiteral(" Zelvaro 0.3.0+KV770  |  ");

} // namespace

std::int32_t TAnaForm::GecerliSatir() const
{
    const QModelIndex i = FListe ? FListe->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() : -1;
}

bool TAnaForm::MotorBosta()
{
    // A paused engine counts as busy, so WMDropFiles then passes false for its start flag.
    if (!FMotor)
        return true;
    const TOynatmaDurumu d = FMotor->Durum();
    return d == odKapali || d == odDurdu || d == odHata;
}

void TAnaForm::ParcaOynat(std::int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= FCalma->Sayi())
        return;
    // A skip still pending from a broken item would otherwise replace this one moments later.
    AtlamayiIptal();
    FListeBitti = false;
    const TListeOgesi oge = FCalma->GetOge(AIndeks);
    if (FMotor)
        FMotor->Kapat();
    FTuval->hide();
    FBilgi->setText(oge.Baslik);
    FBilgi->show();
    // Holds the first engine's error for the message and the log; cleared so that an earlier
    // item's error is not shown with this one.
    FFFHata.clear();
    // Set before opening, so that after a failure BozukParca logs this item and BozukAtla moves on
    // from it.
    FAcikIndeks = AIndeks;
    FListe->viewport()->update();
    FMotor = nullptr;

    if (FMotorFFI) {
        FMotor = FMotorFFI;
        if (!FMotor->Ac(oge.Yol, FVideo, this)) {
            FFFHata = FMotor->SonHata();
            FMotor = nullptr;
        }
    }
    if (!FMotor) {
        FMotor = FMotorDS;
        if (!FMotor->Ac(oge.Yol, FVideo, this)) {
            QString metin = oge.Baslik + QStringLiteral("\r\n\r\naçılamadı: ") + FMotor->SonHata();
            if (!FFFHata.isEmpty())
                metin += QStringLiteral("\r\n(ffmpeg: ") + FFFHata + QStringLiteral(")");
            FBilgi->setText(metin);
            DurumYaz(QStringLiteral("HATA: ") + FMotor->SonHata());
            FDuraklatGoster = false;
            KomutlariGuncelle();
            BozukParca(FMotor->SonHata());
            return;
        }
    }

    const QModelIndex satir = FListe->model()->index(AIndeks, 0);
    FListe->selectionModel()->setCurrentIndex(satir, QItemSelectionModel::ClearAndSelect);
    const bool video = FMotor->VideoVar();
    FBilgi->setVisible(!video);
    // The canvas is shown for FMotorFFI alone, the one engine for which TuvalBoya draws a frame.
    FTuval->setVisible(video && FMotor == FMotorFFI);
    VideoYerlesimi();
    // Volume and resume position are applied before Oynat, so playback does not begin at the wrong
    // loudness or place.
    FMotor->SesAyarla(EtkinSes());
    if (const std::int64_t devam = DevamKonumuAl(AIndeks); devam > 0)
        FMotor->KonumaGit(devam);
    FMotor->Oynat();
    FDuraklatGoster = true;
    KomutlariGuncelle();
    setWindowTitle(oge.Baslik + QStringLiteral("  -  Zelvaro"));
    DurumYaz(QStringLiteral("oynuyor: ") + oge.Baslik + QStringLiteral(" | ") + FMotor->Ad() +
             QStringLiteral(" | ") + FMotor->Bilgi());
}

void TAnaForm::VideoYerlesimi()
{
    if (FMotor && FMotor->VideoVar())
        FMotor->VideoYerlestir(TRect{0, 0, FVideo->width(), FVideo->height()});
}

void TAnaForm::DurumYaz(const QString& AMetin)
{
    FDurum->showMessage(DurumOneki + AMetin);
}

QString TAnaForm::SureYazisi(std::int64_t AMs)
{
    // 3,725,000 ms gives m = 62, s = 3725 - 3720 = 5 and h = 1, shown as "1:02:05"; 65,000 ms
    // stays below an hour and gives "01:05".
    const std::int64_t m = AMs / 60000;
    const std::int64_t s = AMs / 1000 - m * 60;
    if (AMs / 1000 < 3600)
        return QString::asprintf("%.2lld:%.2lld", static_cast<long long>(m),
                                 static_cast<long long>(s));
    const std::int64_t h = AMs / 3600000;
    return QString::asprintf("%lld:%.2lld:%.2lld", static_cast<long long>(h),
                             static_cast<long long>(m - h * 60), static_cast<long long>(s));
}

void TAnaForm::KonumGoster()
{
    if (!FMotor || FMotor->Durum() == odKapali || FMotor->Durum() == odHata) {
        FSure->setText(QStringLiteral("00:00 / 00:00"));
        return;
    }
    const std::int64_t d = FMotor->SureMs();
    const std::int64_t p = FMotor->KonumMs();
    FSure->setText(SureYazisi(p) + QStringLiteral(" / ") + SureYazisi(d));
    // While the user drags the handle, a tick must not pull it back to the playing position.
    if (d > 0 && !FKonumSurukleniyor) {
        // The bar counts in thousandths: 30,000 of 120,000 ms gives 250. Clamping comes before the
        // cast so that a stray position cannot overflow int.
        const double oran = static_cast<double>(p * 1000) / static_cast<double>(d);
        FKonum->setValue(static_cast<int>(std::clamp(std::nearbyint(oran), -1.0, 1001.0)));
    }
}

void TAnaForm::SayacTiki()
{
    KonumGoster();
}

void TAnaForm::OynatDuraklatKomutu()
{
    FBozukSeri = 0;
    if (FListeBitti && FCalma->Sayi() > 0) {
        // The list has been played through: play it again from its start (a new order when
        // shuffling).
        if (FKarisik)
            FCalma->KarisikTazele();
        // An index of -1 from Siradaki is harmless, since ParcaOynat ignores values out of range.
        ParcaOynat(FCalma->Siradaki(-1, FKarisik, FTekrar));
        return;
    }
    if (FMotor && FMotor->Durum() != odKapali && FMotor->Durum() != odHata) {
        switch (FMotor->Durum()) {
        case odDurdu:
        case odDuraklatti:
            FMotor->Oynat();
            FDuraklatGoster = true;
            break;
        case odOynuyor:
            FMotor->Duraklat();
            FDuraklatGoster = false;
            break;
        default:
            break;
        }
        KomutlariGuncelle();
        return;
    }
    // Reached with no engine, or one that is closed or failed: the current row is played, or
    // without one the list's own pick.
    AtlamayiIptal();
    const std::int32_t satir = GecerliSatir();
    if (satir >= 0)
        ParcaOynat(satir);
    else if (FCalma->Sayi() > 0)
        ParcaOynat(FCalma->Siradaki(-1, FKarisik, FTekrar));
}

void TAnaForm::DurdurKomutu()
{
    AtlamayiIptal();
    FBozukSeri = 0;
    if (FMotor)
        FMotor->Durdur();
    FDuraklatGoster = false;
    KomutlariGuncelle();
    KonumGoster();
}

void TAnaForm::OncekiKomutu()
{
    FBozukSeri = 0;
    // More than 3 s into a playing item, Previous rewinds it instead. TAnaFormDenetimi::Durum
    // repeats this test for OncekiVar, so the two must change together.
    if (FMotor && FMotor->Durum() == odOynuyor && FMotor->KonumMs() > 3000) {
        FMotor->KonumaGit(0);
        return;
    }
    const std::int32_t i = FCalma->Onceki(FAcikIndeks, FKarisik, FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TAnaForm::SonrakiKomutu()
{
    FBozukSeri = 0;
    // Repeat-one is passed as repeat-all, so that an explicit Next can leave the current item.
    const std::int32_t i =
        FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar == tkTek ? tkHepsi : FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TAnaForm::WMMotorOlay()
{
    if (!FMotor || !FMotor->OlayIsle())
        return;
    if (FMotor->Durum() == odHata) {
        DurumYaz(QStringLiteral("HATA: ") + FMotor->SonHata());
        FDuraklatGoster = false;
        KomutlariGuncelle();
        BozukParca(FMotor->SonHata());
        return;
    }
    // The count is reset when an item finishes, not when it opens, so files that open and then
    // fail still add up. Below, FTekrar goes in unchanged, unlike in SonrakiKomutu, so repeat-one
    // applies at a natural end.
    FBozukSeri = 0;
    const std::int32_t i = FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar);
    if (i < 0)
        ListeBitti();
    else
        ParcaOynat(i);
}

void TAnaForm::ListeBitti()
{
    FListeBitti = true;
    FDuraklatGoster = false;
    KomutlariGuncelle();
    DurumYaz(QStringLiteral("liste bitti"));
}

void TAnaForm::BozukParca(const QString& ANeden)
{
    // The index may be -1 or lie beyond a list that has since shrunk; the log line then has an
    // empty path.
    const QString yol = FAcikIndeks >= 0 && FAcikIndeks < FCalma->Sayi()
                            ? FCalma->GetOge(FAcikIndeks).Yol
                            : QString();
    GunlukYaz((QStringLiteral("oynatilamadi: ") + yol + QStringLiteral(" - ") + ANeden +
               (FFFHata.isEmpty() ? QString() : QStringLiteral(" (ffmpeg: ") + FFFHata + u')'))
                  .toStdU16String());
    ++FBozukSeri;
    // With three items, the first two failures start the timer and the third stops; with a single
    // item the first failure already stops.
    if (FBozukSeri >= FCalma->Sayi()) {
        // Every item in a row failed: a whole pass found nothing to play.
        FBozukSeri = 0;
        GunlukYaz("liste: oynatilabilir parca yok, durdu");
        DurumYaz(QStringLiteral("HATA: ") + ANeden +
                 QStringLiteral(" | listede oynatılabilir parça yok"));
        return;
    }
    // Going through the timer instead of calling ParcaOynat here keeps a run of broken files from
    // nesting one call inside another.
    FAtlamaSayaci->start();
}

void TAnaForm::BozukAtla()
{
    // Under repeat-one the broken item itself could be chosen again, hence repeat-all.
    const std::int32_t i =
        FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar == tkTek ? tkHepsi : FTekrar);
    if (i < 0) {
        FBozukSeri = 0;
        ListeBitti();
        return;
    }
    ParcaOynat(i);
}

void TAnaForm::AtlamayiIptal()
{
    if (FAtlamaSayaci)
        FAtlamaSayaci->stop();
}

void TAnaForm::KarisikKomutu()
{
    FKarisik = !FKarisik;
    // A new order is made only when shuffle is switched on.
    if (FKarisik)
        FCalma->KarisikTazele(FAcikIndeks);
    KipleriGoster();
}

void TAnaForm::TekrarKomutu()
{
    switch (FTekrar) {
    case tkYok:
        FTekrar = tkHepsi;
        break;
    case tkHepsi:
        FTekrar = tkTek;
        break;
    default:
        FTekrar = tkYok;
        break;
    }
    KipleriGoster();
}

void TAnaForm::TekrarMenuKomutu(QAction* AOge)
{
    const int etiket = AOge ? AOge->data().toInt() : 0;
    // Checked before the cast, so FTekrar only takes values from tkYok to tkTek.
    if (etiket < tkYok || etiket > tkTek)
        return;
    FTekrar = static_cast<TTekrarKipi>(etiket);
    KipleriGoster();
}

void TAnaForm::KipleriGoster()
{
    KomutlariGuncelle();
}

void TAnaForm::SesDegisti()
{
    FSesYuzde = FSes->value();
    // Moving the volume ends a mute.
    FSessiz = false;
    if (FMotor)
        FMotor->SesAyarla(EtkinSes());
}

void TAnaForm::SesArtirKomutu()
{
    FSes->setValue(FSes->value() + 5);
    // At the end of its range the slider does not change and emits no signal, so a mute still in
    // force is ended by a direct call.
    if (FSessiz)
        SesDegisti();
}

void TAnaForm::SesAzaltKomutu()
{
    FSes->setValue(FSes->value() - 5);
    if (FSessiz)
        SesDegisti();
}

void TAnaForm::SessizKomutu()
{
    // Only the flag flips; FSesYuzde and the slider keep the volume to return to.
    FSessiz = !FSessiz;
    if (FMotor)
        FMotor->SesAyarla(EtkinSes());
    DurumYaz(FSessiz ? QStringLiteral("ses kapatıldı") : QStringLiteral("ses açıldı"));
}

void TAnaForm::GeriKomutu()
{
    if (FMotor)
        FMotor->KonumaGit(FMotor->KonumMs() - 5000);
}

void TAnaForm::IleriKomutu()
{
    if (FMotor)
        FMotor->KonumaGit(FMotor->KonumMs() + 5000);
}

void TAnaForm::SecileniOynat()
{
    // A choice by the user starts a new count, so earlier failures do not cut the next pass short.
    FBozukSeri = 0;
    const std::int32_t satir = GecerliSatir();
    if (satir >= 0)
        ParcaOynat(satir);
}
