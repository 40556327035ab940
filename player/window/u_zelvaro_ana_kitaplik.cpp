// The library's pane: a dock beside the list, filled from the library's database at start,
// again whenever the list's tags have all come (a rescan writes its files' rows then), and
// whenever the watcher of the library folders reports files added, changed or removed.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_kitaplik_gorunumu.h"
#include "u_zelvaro_kitaplik_izleyici.h"
#include "u_zelvaro_kitaplik_tarayici.h"
#include "u_zelvaro_liste.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Holds the watcher and the rescanner, a child of the window: it goes (their threads joined)
// with the window's children, after the list model and its pool; their callbacks post to this
// object.
class TKitaplikIzleme : public QObject {
public:
    using QObject::QObject;
    std::unique_ptr<TKitaplikIzleyici> Izleyici;
    std::unique_ptr<TKitaplikTarayici> Tarayici;
    QStringList Klasorler; // watched now
    // Folders to rescan once the database's rows under them have come (empty: none).
    QStringList Bekleyen;
    std::uint64_t SonTarama = 0; // the scan whose progress is shown
    // In the status line while a rescan runs.
    QWidget* Gosterge = nullptr;
    QProgressBar* Cubuk = nullptr;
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
                Izleme, [this, AMetin] { DosyaSorunuBildir(AMetin); }, Qt::QueuedConnection);
        },
        [](const QString& AYol) { return TCalmaListesi::MedyaMi(AYol); }, 0,
        // A folder too large to watch is rescanned instead.
        [this, Izleme](const QString& AKok) {
            QMetaObject::invokeMethod(
                Izleme, [this, AKok] { KitaplikTaramasiBaslat({AKok}); }, Qt::QueuedConnection);
        });
    Izleme->Tarayici = std::make_unique<TKitaplikTarayici>(
        [this, Izleme](const TKitaplikTarayici::TIlerleme& AIlerleme) {
            QMetaObject::invokeMethod(
                Izleme,
                [Izleme, AIlerleme] {
                    if (AIlerleme.No != Izleme->SonTarama)
                        return;
                    if (AIlerleme.Toplam < 0) {
                        Izleme->Cubuk->setRange(0, 0);
                        Izleme->Cubuk->setFormat(
                            QStringLiteral("Kitaplık taranıyor: %1 dosya").arg(AIlerleme.Bulunan));
                    } else {
                        Izleme->Cubuk->setRange(0, std::max(1, AIlerleme.Toplam));
                        Izleme->Cubuk->setValue(AIlerleme.Islenen);
                        Izleme->Cubuk->setFormat(QStringLiteral("Kitaplık: %v / %m"));
                    }
                },
                Qt::QueuedConnection);
        },
        [this, Izleme](TKitaplikTarayici::TSonuc ASonuc) {
            QMetaObject::invokeMethod(
                Izleme,
                [this, Izleme, ASonuc = std::move(ASonuc)] {
                    TEtiketDoldurucu* D = FListeModeli ? FListeModeli->Doldurucu() : nullptr;
                    if (D && !(ASonuc.Degisim.Gelen.empty() && ASonuc.Degisim.Giden.empty()))
                        D->KitaplikGuncelle(ASonuc.Degisim.Gelen, ASonuc.Degisim.Giden);
                    if (ASonuc.No != Izleme->SonTarama)
                        return; // a newer scan took its place
                    Izleme->Gosterge->hide();
                    DurumYaz(ASonuc.Iptal
                                 ? QStringLiteral("kitaplık taraması durduruldu: %1 dosya "
                                                  "okundu")
                                       .arg(ASonuc.Okunan)
                                 : QStringLiteral("kitaplık güncellendi: %1 dosya okundu, %2 "
                                                  "dosya çıkarıldı")
                                       .arg(ASonuc.Okunan)
                                       .arg(ASonuc.Degisim.Giden.size()));
                    KitapligiYenile();
                },
                Qt::QueuedConnection);
        },
        [this, Izleme](const QString& AMetin) {
            QMetaObject::invokeMethod(
                Izleme, [this, AMetin] { DosyaSorunuBildir(AMetin); }, Qt::QueuedConnection);
        });
    // The rescan's progress in the status line, with the button that stops it.
    Izleme->Gosterge = new QWidget(FDurum);
    auto* Duzen = new QHBoxLayout(Izleme->Gosterge);
    Duzen->setContentsMargins(0, 0, 0, 0);
    Izleme->Cubuk = new QProgressBar(Izleme->Gosterge);
    Izleme->Cubuk->setObjectName(QStringLiteral("kitaplik_ilerleme"));
    Izleme->Cubuk->setTextVisible(true);
    Izleme->Cubuk->setMinimumWidth(220);
    auto* Vazgec = new QToolButton(Izleme->Gosterge);
    Vazgec->setObjectName(QStringLiteral("kitaplik_vazgec"));
    Vazgec->setText(QStringLiteral("Vazgeç"));
    Vazgec->setToolTip(QStringLiteral("Kitaplık taramasını durdur"));
    connect(Vazgec, &QToolButton::clicked, Izleme, [this, Izleme] {
        Izleme->Bekleyen.clear();
        if (Izleme->Tarayici->Calisiyor()) {
            Izleme->Tarayici->IptalEt(); // its end is told
            return;
        }
        // Still waiting for the database's rows: it never starts.
        Izleme->Gosterge->hide();
        DurumYaz(QStringLiteral("kitaplık taraması durduruldu: 0 dosya okundu"));
    });
    Duzen->addWidget(Izleme->Cubuk);
    Duzen->addWidget(Vazgec);
    FDurum->addPermanentWidget(Izleme->Gosterge);
    Izleme->Gosterge->hide();
    KitapligiYenile();
}

void TAnaForm::KitaplikGuncelleKomutu()
{
    if (KitaplikKlasorleri().isEmpty()) {
        DurumYaz(QStringLiteral("kitaplık klasörü yok (Liste > Kitaplığa klasör ekle)"));
        return;
    }
    KitaplikTaramasiBaslat();
}

void TAnaForm::KitaplikTaramasiBaslat(const QStringList& AKlasorler)
{
    auto* Izleme =
        static_cast<TKitaplikIzleme*>(findChild<QObject*>(KIzlemeAdi, Qt::FindDirectChildrenOnly));
    if (!Izleme)
        return;
    const QStringList Klasorler = AKlasorler.isEmpty() ? KitaplikKlasorleri() : AKlasorler;
    for (const QString& K : Klasorler)
        if (!Izleme->Bekleyen.contains(K))
            Izleme->Bekleyen << K;
    Izleme->Cubuk->setRange(0, 0);
    Izleme->Cubuk->setFormat(QStringLiteral("Kitaplık taranıyor..."));
    Izleme->Gosterge->show();
    // The scan starts with the database's rows, which come with the pane's next fill.
    KitapligiYenile();
}

void TAnaForm::KitapligiYenile()
{
    TEtiketDoldurucu* D = FListeModeli ? FListeModeli->Doldurucu() : nullptr;
    if (!D || !FKitaplikGorunumu)
        return;
    if (auto* Izleme = findChild<QObject*>(KIzlemeAdi, Qt::FindDirectChildrenOnly)) {
        auto* I = static_cast<TKitaplikIzleme*>(Izleme);
        if (I->Klasorler != KitaplikKlasorleri()) {
            I->Klasorler = KitaplikKlasorleri();
            I->Izleyici->Izle(I->Klasorler);
        }
    }
    TKitaplikGorunumu* Gorunum = FKitaplikGorunumu;
    auto* Izleme =
        static_cast<TKitaplikIzleme*>(findChild<QObject*>(KIzlemeAdi, Qt::FindDirectChildrenOnly));
    // The rows of a folder asked to be rescanned but no longer a library folder still count
    // (a too-large folder given as it was).
    QStringList Klasorler = KitaplikKlasorleri();
    if (Izleme)
        for (const QString& K : Izleme->Bekleyen)
            if (!Klasorler.contains(K))
                Klasorler << K;
    D->KitaplikIste(Klasorler, Gorunum, [Gorunum, Izleme](std::vector<TKitaplikKaydi> ASatirlar) {
        Gorunum->Doldur(ASatirlar);
        if (!Izleme || Izleme->Bekleyen.isEmpty())
            return;
        const QStringList Taranacak = std::exchange(Izleme->Bekleyen, {});
        Izleme->SonTarama = Izleme->Tarayici->Tara(Taranacak, std::move(ASatirlar));
    });
}

void TAnaForm::KitaplikKomutu()
{
    const bool Goster = !FKitaplikPanosu->isVisibleTo(this);
    FKitaplikPanosu->setVisible(Goster);
    FKomutlar[kmKitaplik]->setChecked(Goster);
    if (Goster)
        FKitaplikGorunumu->AramaAlani()->setFocus(Qt::OtherFocusReason);
}
