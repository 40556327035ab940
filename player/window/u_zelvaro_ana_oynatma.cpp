// TAnaForm: what the window shows of the playback object, and the playback commands.
#include "u_zelvaro_adres.h"
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_liste_suzgec.h"
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_surum.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Literal joining at compile time needs ZELVARO_SURUM to be a string literal macro.
// DurumMetniGoster puts this before each text it shows.
const QString DurumOneki = QStringLiteral(" Zelvaro " ZELVARO_SURUM "  |  ");

} // namespace

// Gives the index of the item in the list, not the row seen in the list box: the two differ while
// the search hides rows. -1 when there is no list box yet or no current row.
std::int32_t TAnaForm::GecerliSatir() const
{
    return FListe ? OgeIndeksi(FListe->currentIndex()) : -1;
}

// Accepts an index of either model. A filter row is translated to its source row, a row of
// FListeModeli is the item itself; an invalid index or one of another model gives -1. For example,
// if the search shows only items 4 and 9, row 1 of the filter gives 9.
std::int32_t TAnaForm::OgeIndeksi(const QModelIndex& AIndeks) const
{
    if (!AIndeks.isValid())
        return -1;
    if (AIndeks.model() == FSuzgec)
        return FSuzgec->KaynakSatiri(AIndeks.row());
    return AIndeks.model() == FListeModeli ? AIndeks.row() : -1;
}

// The reverse of OgeIndeksi. The result belongs to the filter model, the one the list box's
// selection works with, and is invalid both for an item out of range and for one the search hides,
// so callers must test isValid().
QModelIndex TAnaForm::SatirIndeksi(std::int32_t AOge) const
{
    if (AOge < 0 || AOge >= FListeModeli->rowCount())
        return {};
    return FSuzgec->mapFromSource(FListeModeli->index(AOge, 0));
}

// To be called once for a playback object: Qt would keep a second set of connections as well, and
// each slot would then run twice per signal.
void TAnaForm::OynaticiyaBaglan()
{
    TOynatici* o = FOynatici;
    connect(o, &TOynatici::DurumMetniDegisti, this, &TAnaForm::DurumMetniGoster);
    connect(o, &TOynatici::ParcaDegisti, this, &TAnaForm::ParcaGoster);
    connect(o, &TOynatici::ParcaAcildi, this, &TAnaForm::ParcaAcildiGoster);
    connect(o, &TOynatici::BaslikDegisti, this, &TAnaForm::BaslikGoster);
    connect(o, &TOynatici::GoruntuDegisti, this, &TAnaForm::GoruntuGoster);
    connect(o, &TOynatici::BilgiDegisti, this,
            [this](const QString& AMetin) { FBilgi->setText(AMetin); });
    connect(o, &TOynatici::DurumDegisti, this, [this] {
        KomutlariGuncelle();
        // The pointer over the picture hides only while an item plays.
        if (FOynatici->Durum() != odOynuyor)
            FVideo->unsetCursor();
        else if (!FTamEkran && FVideo->underMouse())
            FImlecSayaci->start();
    });
    connect(o, &TOynatici::KiplerDegisti, this, [this] { KomutlariGuncelle(); });
    connect(o, &TOynatici::HizDegisti, this, [this] { KomutlariGuncelle(); });
    // Queued: a track chosen from the menu rebuilds that menu, which must not happen while
    // its item is still being triggered.
    connect(
        o, &TOynatici::IzlerDegisti, this,
        [this] {
            IzMenuleriniKur();
            BolumIsaretleriniKur();
        },
        Qt::QueuedConnection);
    connect(o, &TOynatici::KisaBildirim, this, &TAnaForm::KisaBildirimGoster);
    connect(o, &TOynatici::AbDegisti, this, &TAnaForm::AbIsaretleriniKur);
    // Runs after ParcaGoster, since Qt calls slots in the order they were connected.
    connect(o, &TOynatici::ParcaDegisti, this, [this] {
        IzMenuleriniKur();
        BolumIsaretleriniKur();
    });
    connect(o, &TOynatici::SesDegisti, this, [this](std::int32_t AYuzde) { SesGoster(AYuzde); });
    connect(o, &TOynatici::KonumDegisti, this, &TAnaForm::KonumCiz);
    connect(o, &TOynatici::TaramaBitti, this, &TAnaForm::TaramaBittiGoster);
    // Only a repaint, not a model reset, so the selection and the current row stay.
    connect(o, &TOynatici::ListeDegisti, this, [this] {
        FListe->viewport()->update();
        KomutlariGuncelle();
    });
}

void TAnaForm::ParcaOynat(std::int32_t AIndeks)
{
    FOynatici->ParcaOynat(AIndeks);
}

void TAnaForm::ParcaGoster(std::int32_t)
{
    FListe->viewport()->update();
    KomutlariGuncelle();
}

void TAnaForm::ParcaAcildiGoster(std::int32_t AIndeks)
{
    // The row of the item that plays becomes the current one (not for an item that failed).
    // A row the search hides stays hidden: the selection is left as it is.
    if (const QModelIndex satir = SatirIndeksi(AIndeks); satir.isValid())
        FListe->selectionModel()->setCurrentIndex(satir, QItemSelectionModel::ClearAndSelect);
    // A picture window the system engine made for the new item lies over the control bar.
    if (FCubukGorunur)
        FCubuk->raise();
}

void TAnaForm::BaslikGoster(const QString& ABaslik)
{
    // Nothing open: the program's own caption, as at the start.
    setWindowTitle(ABaslik.isEmpty() ? QStringLiteral("Zelvaro - Kelmira Medya Oynatıcısı")
                                     : ABaslik + QStringLiteral("  -  Zelvaro"));
}

void TAnaForm::GoruntuGoster(bool AVideo)
{
    // With a picture but no Cizici() both widgets are hidden, which leaves FVideo free of them.
    FBilgi->setVisible(!AVideo);
    FTuval->setVisible(AVideo && FOynatici->Cizici() != nullptr);
}

void TAnaForm::DurumYaz(const QString& AMetin)
{
    // The text is not written to the status bar here; DurumMetniGoster does that when
    // DurumMetniDegisti arrives.
    FOynatici->DurumYaz(AMetin);
}

void TAnaForm::DurumMetniGoster(const QString& AMetin)
{
    FDurum->showMessage(DurumOneki + AMetin);
}

void TAnaForm::SesGoster(std::int32_t AYuzde)
{
    // setValue emits valueChanged before it returns, so the flag is up exactly while a change that
    // came from the playback object is being signalled, and not one made by the user.
    FSesGosteriliyor = true;
    FSes->setValue(AYuzde);
    FSesGosteriliyor = false;
    FDSessiz->setText(FOynatici->Sessiz() ? QStringLiteral("Sesi aç") : QStringLiteral("Sessiz"));
}

void TAnaForm::KonumGoster()
{
    KonumCiz(FOynatici->KonumMs(), FOynatici->SureMs());
}

void TAnaForm::KonumCiz(std::int64_t AMs, std::int64_t ASureMs)
{
    const TOynatmaDurumu d = FOynatici->Durum();
    // Leaves before the stream test and the slider update, so the times passed in are ignored when
    // nothing is open or opening failed.
    if (d == odKapali || d == odHata) {
        FSure->setText(QStringLiteral("00:00 / 00:00"));
        FKonum->setEnabled(true);
        return;
    }
    FSure->setText(SureYazisi(AMs) + QStringLiteral(" / ") + SureYazisi(ASureMs));
    // A live stream (an address without a length) has no place to seek to.
    const std::int32_t acik = FOynatici->AcikIndeks();
    // Disabled only when the length is unknown, the open index lies in the list and its address is
    // a stream; a plain file without a length stays enabled. The range tests must come before
    // GetOge, which they keep from getting a bad index.
    FKonum->setEnabled(ASureMs > 0 || acik < 0 || acik >= FOynatici->Liste().Sayi() ||
                       !AkisAdresiMi(FOynatici->Liste().GetOge(acik).Yol));
    // A length of 0 would divide by zero, and moving the slider during a drag would pull it from
    // under the user's hand.
    if (ASureMs > 0 && !FKonumSurukleniyor) {
        // Position in thousandths of the length: 90000 ms of 240000 ms gives 375. The clamp comes
        // before the cast to int, so a position far past the end cannot overflow it; 250000 of
        // 240000 gives 1042, cut to 1001.
        const double oran = static_cast<double>(AMs * 1000) / static_cast<double>(ASureMs);
        FKonum->setValue(static_cast<int>(std::clamp(std::nearbyint(oran), -1.0, 1001.0)));
    }
}

// --- the playback commands ---

void TAnaForm::OynatDuraklatKomutu()
{
    // -1 is passed on when no row is current; the playback object decides what to play then.
    FOynatici->OynatDuraklat(GecerliSatir());
}

void TAnaForm::OynatKomutu()
{
    FOynatici->Oynat(GecerliSatir());
}

void TAnaForm::DuraklatKomutu()
{
    FOynatici->Duraklat();
}

void TAnaForm::DurdurKomutu()
{
    FOynatici->Durdur();
}

void TAnaForm::OncekiKomutu()
{
    FOynatici->Onceki();
}

void TAnaForm::SonrakiKomutu()
{
    FOynatici->Sonraki();
}

void TAnaForm::KarisikKomutu()
{
    FOynatici->KarisikAyarla(!FOynatici->Karisik());
}

void TAnaForm::TekrarKomutu()
{
    // The button goes round tkYok, tkHepsi, tkTek and back to tkYok; default takes tkTek.
    switch (FOynatici->Tekrar()) {
    case tkYok:
        FOynatici->TekrarAyarla(tkHepsi);
        break;
    case tkHepsi:
        FOynatici->TekrarAyarla(tkTek);
        break;
    default:
        FOynatici->TekrarAyarla(tkYok);
        break;
    }
}

void TAnaForm::TekrarMenuKomutu(QAction* AOge)
{
    // A null action, or one whose data is no number, counts as 0. The range test keeps the cast
    // below to the modes from tkYok to tkTek.
    const int etiket = AOge ? AOge->data().toInt() : 0;
    if (etiket < tkYok || etiket > tkTek)
        return;
    FOynatici->TekrarAyarla(static_cast<TTekrarKipi>(etiket));
    KomutlariGuncelle();
}

void TAnaForm::SesArtirKomutu()
{
    // Five percentage points a step, with no limit applied here: from 98 the request is 103.
    FOynatici->SesAyarla(FOynatici->SesYuzde() + 5);
}

void TAnaForm::SesAzaltKomutu()
{
    FOynatici->SesAyarla(FOynatici->SesYuzde() - 5);
}

void TAnaForm::SessizKomutu()
{
    FOynatici->SessizAyarla(!FOynatici->Sessiz());
}

void TAnaForm::GeriKomutu()
{
    // Relative to the present position, in milliseconds: five seconds back.
    FOynatici->Atla(-5000);
}

void TAnaForm::IleriKomutu()
{
    FOynatici->Atla(+5000);
}

void TAnaForm::HizArtirKomutu()
{
    FOynatici->HizAyarla(FOynatici->Hiz() + 0.1);
}

void TAnaForm::HizAzaltKomutu()
{
    FOynatici->HizAyarla(FOynatici->Hiz() - 0.1);
}

void TAnaForm::HizSifirlaKomutu()
{
    // Set outright, because 0.1 has no exact binary form and stepping up and back down need not
    // end at exactly 1.0.
    FOynatici->HizAyarla(1.0);
}

void TAnaForm::BuyutKomutu()
{
    FOynatici->BuyutAyarla(!FOynatici->Buyut());
    KomutlariGuncelle();
    // Asks for a repaint at once, so the change does not wait for the next picture, which may not
    // come while paused.
    FTuval->update();
}

void TAnaForm::SecileniOynat()
{
    // The current row counts, not the selection: with several rows selected one item starts.
    // Unlike OynatKomutu, nothing happens without a current row.
    const std::int32_t satir = GecerliSatir();
    if (satir >= 0)
        FOynatici->ParcaOynat(satir);
}
