// The library's pane: a dock beside the list, filled from the library's database at start
// and again whenever the list's tags have all come (a rescan writes its files' rows then).
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_kitaplik_gorunumu.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QTreeView>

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
    KitapligiYenile();
}

void TAnaForm::KitapligiYenile()
{
    TEtiketDoldurucu* D = FListeModeli ? FListeModeli->Doldurucu() : nullptr;
    if (!D || !FKitaplikGorunumu)
        return;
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
