// The library's pane: a dock beside the list, filled from the library's database at start,
// again whenever the list's tags have all come (a rescan writes its files' rows then), and
// whenever the watcher of the library folders reports files added, changed or removed.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_kitaplik_gorunumu.h"
#include "u_zelvaro_kitaplik_izleyici.h"
#include "u_zelvaro_liste.h"
#include "u_zelvaro_oynatici.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QTreeView>

#include <memory>

namespace {

// Holds the watcher, a child of the window: it goes (its thread joined) with the window's
// children, after the list model and its pool; its callbacks post to this object.
class TKitaplikIzleme : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TKitaplikIzleyici> Izleyici;
    QStringList Klasorler; // watched now
};

const QString KIzlemeAdi = QStringLiteral("kitaplik_izleme");

} // namespace

void TAnaForm::KitaplikKur()
{
    FKitaplikPanosu = new QDockWidget(QStringLiteral("Kitaplık"), this);
    FKitaplikPanosu->setObjectName(QStringLiteral("kitaplik"));
    FKitaplikPanosu->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    FKitaplikGorunumu = new TKitaplikGorunumu(FKitaplikPanosu);
    FKitaplikPanosu->setWidget(FKitaplikGorunumu);
    // The list's colours.
    FKitaplikGorunumu->Agac()->setPalette(FListe->palette());
    addDockWidget(Qt::LeftDockWidgetArea, FKitaplikPanosu);
    FKitaplikPanosu->hide();
    // Closed with its own button, too; hidden with a minimised window it stays checked.
    connect(FKitaplikPanosu, &QDockWidget::visibilityChanged, this,
            [this] { FKomutlar[kmKitaplik]->setChecked(FKitaplikPanosu->isVisibleTo(this)); });
    // In the library's order (a drop sorts its paths; these are not a drop).
    connect(FKitaplikGorunumu, &TKitaplikGorunumu::EkleVeOynat, this,
            [this](const QStringList& AYollar) {
                const std::int32_t Bas = Liste().Sayi();
                try {
                    YollariEkle(AYollar, false);
                } catch (const TListeDosyaHatasi& e) {
                    DurumYaz(QStringLiteral("HATA: ") + e.Mesaj());
                }
                if (Liste().Sayi() > Bas)
                    ParcaOynat(Bas);
            });
    if (TEtiketDoldurucu* D = FListeModeli->Doldurucu())
        connect(D, &TEtiketDoldurucu::Doldu, this, [this] { KitapligiYenile(); });
    auto* Izleme = new TKitaplikIzleme(this);
    Izleme->setObjectName(KIzlemeAdi);
    Izleme->Izleyici = std::make_unique<TKitaplikIzleyici>(
        // The watcher's thread: only post.
        [this, Izleme](TKitaplikIzleyici::TDegisim ADegisim) {
            QMetaObject::invokeMethod(
                Izleme,
                [this, ADegisim = std::move(ADegisim)] {
                    TEtiketDoldurucu* D = FListeModeli ? FListeModeli->Doldurucu() : nullptr;
                    if (!D)
                        return;
                    D->KitaplikGuncelle(ADegisim.Gelen, ADegisim.Giden);
                    KitapligiYenile();
                },
                Qt::QueuedConnection);
        },
        [this, Izleme](const QString& AMetin) {
            QMetaObject::invokeMethod(
                Izleme, [this, AMetin] { FOynatici->DosyaSorunuBildir(AMetin); },
                Qt::QueuedConnection);
        },
        [](const QString& AYol) { return TCalmaListesi::MedyaMi(AYol); });
    KitapligiYenile();
}

void TAnaForm::KitapligiYenile()
{
    TEtiketDoldurucu* D = FListeModeli ? FListeModeli->Doldurucu() : nullptr;
    if (!D || !FKitaplikGorunumu)
        return;
    if (auto* Izleme = findChild<QObject*>(KIzlemeAdi, Qt::FindDirectChildrenOnly)) {
        auto* I = static_cast<TKitaplikIzleme*>(Izleme);
        if (I->Klasorler != FOynatici->Klasorler()) {
            I->Klasorler = FOynatici->Klasorler();
            I->Izleyici->Izle(I->Klasorler);
        }
    }
    TKitaplikGorunumu* Gorunum = FKitaplikGorunumu;
    D->KitaplikIste(
        FOynatici->Klasorler(), Gorunum,
        [Gorunum](std::vector<TKitaplikKaydi> ASatirlar) { Gorunum->Doldur(ASatirlar); });
}

void TAnaForm::KitaplikKomutu()
{
    const bool Goster = !FKitaplikPanosu->isVisibleTo(this);
    FKitaplikPanosu->setVisible(Goster);
    FKomutlar[kmKitaplik]->setChecked(Goster);
    if (Goster)
        FKitaplikGorunumu->AramaAlani()->setFocus(Qt::OtherFocusReason);
}
