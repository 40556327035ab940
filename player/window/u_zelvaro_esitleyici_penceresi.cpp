/*
 * Shows the equaliser of a TOynatici in a window and sends each change of the controls back to it.
 * The player holds the setting and the window only mirrors it: Uygula and HazirSecildi hand over a
 * new setting, then Goster reads back what the player now holds and writes it to the controls.
 * Setting controls from code fires the same signals as the user's hand, so FGosteriliyor is raised
 * meanwhile to break the loop.
 */
#include "u_zelvaro_esitleyici_penceresi.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_oynatici.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// In the order of TEsitleyiciAyari's Bantlar; slider i + 1 belongs to band i, because slider 0 is
// the pre-amp.
const char* const BantAdlari[] = {"31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"};
const QString Kullanici = QStringLiteral("kullanici");

// One decimal, a comma for the point and a plus sign for gains: 3.5 gives "+3,5", -6 gives "-6,0",
// 0 gives "0,0".
QString DbYazisi(double ADb)
{
    return (ADb > 0 ? QStringLiteral("+") : QString()) +
           QString::number(ADb, 'f', 1).replace(u'.', u',');
}

} // namespace

TEsitleyiciPenceresi::TEsitleyiciPenceresi(TOynatici& AOynatici, QWidget* AUst)
    : QDialog(AUst), FOynatici(AOynatici)
{
    setObjectName(QStringLiteral("esitleyiciPenceresi"));
    setWindowTitle(QStringLiteral("Ekolayzır"));
    auto* dikey = new QVBoxLayout(this);
    auto* ust = new QHBoxLayout;
    FAcik = new QCheckBox(QStringLiteral("Açık"), this);
    FHazirlar = new QComboBox(this);
    for (const TOynatici::TEsitleyiciHazir& h : TOynatici::EsitleyiciHazirlari())
        FHazirlar->addItem(h.Ad, QString::fromLatin1(h.Anahtar));
    // Stays the last entry: Goster falls back to it by position.
    FHazirlar->addItem(QStringLiteral("Kullanıcı"), Kullanici);
    ust->addWidget(FAcik);
    ust->addStretch();
    ust->addWidget(new QLabel(QStringLiteral("Hazır ayar:"), this));
    ust->addWidget(FHazirlar);
    dikey->addLayout(ust);

    auto* izgara = new QGridLayout;
    // Sliders hold whole numbers, so they count steps of 1 / DbAdimi dB, here 0.5 dB. A page step
    // of 6 is thus 3 dB, and ticks lie 6 dB apart.
    const int sinir = static_cast<int>(TEsitleyiciAyari::EnBuyukDb) * DbAdimi;
    for (int i = 0; i < 11; ++i) {
        auto* k = new QSlider(Qt::Vertical, this);
        k->setRange(-sinir, sinir);
        k->setPageStep(DbAdimi * 3);
        k->setTickPosition(QSlider::TicksBothSides);
        k->setTickInterval(DbAdimi * 6);
        k->setMinimumHeight(160);
        auto* deger = new QLabel(this);
        deger->setAlignment(Qt::AlignCenter);
        deger->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("+12,0")));
        auto* ad = new QLabel(
            i == 0 ? QStringLiteral("Ön kazanç") : QString::fromLatin1(BantAdlari[i - 1]), this);
        ad->setAlignment(Qt::AlignCenter);
        // The pre-amp takes column 0 and the bands columns 2 to 11; column 1 stays empty as a gap.
        const int sutun = i == 0 ? 0 : i + 1;
        izgara->addWidget(deger, 0, sutun, Qt::AlignHCenter);
        izgara->addWidget(k, 1, sutun, Qt::AlignHCenter);
        izgara->addWidget(ad, 2, sutun, Qt::AlignHCenter);
        FKaydiricilar[static_cast<size_t>(i)] = k;
        FDegerler[static_cast<size_t>(i)] = deger;
        connect(k, &QSlider::valueChanged, this, [this] { Uygula(Kullanici); });
    }
    izgara->setColumnMinimumWidth(1, 12);
    dikey->addLayout(izgara);
    dikey->addWidget(new QLabel(QStringLiteral("Hz; kazançlar dB"), this), 0, Qt::AlignRight);

    Goster(FOynatici.Esitleyici(), FOynatici.EsitleyiciHazir());
    // Passes the current preset's key along, so switching on or off does not turn a preset into
    // the user's own setting.
    connect(FAcik, &QCheckBox::toggled, this, [this] { Uygula(FOynatici.EsitleyiciHazir()); });
    // activated fires on the user's choice only, so setCurrentIndex in Goster does not apply a
    // preset.
    connect(FHazirlar, &QComboBox::activated, this, &TEsitleyiciPenceresi::HazirSecildi);
    // Set elsewhere (a later start's INI is read before the window exists): shown as it is.
    connect(&FOynatici, &TOynatici::EsitleyiciDegisti, this, [this] {
        if (!FGosteriliyor)
            Goster(FOynatici.Esitleyici(), FOynatici.EsitleyiciHazir());
    });
}

// Clears FGosteriliyor at its end, so it must not run inside a section that still needs the flag;
// the EsitleyiciDegisti handler checks it for that reason.
void TEsitleyiciPenceresi::Goster(const TEsitleyiciAyari& AAyar, const QString& AHazir)
{
    FGosteriliyor = true;
    FAcik->setChecked(AAyar.Acik);
    const int sira = FHazirlar->findData(AHazir);
    FHazirlar->setCurrentIndex(sira >= 0 ? sira : FHazirlar->count() - 1);
    for (int i = 0; i < 11; ++i) {
        const double db = i == 0 ? AAyar.OnKazanc : AAyar.Bantlar[static_cast<size_t>(i - 1)];
        // Rounds to the nearest step: 1.3 dB becomes 3, the place of 1.5 dB, while the label still
        // says "+1,3".
        FKaydiricilar[static_cast<size_t>(i)]->setValue(
            static_cast<int>(std::lround(db * DbAdimi)));
        FDegerler[static_cast<size_t>(i)]->setText(DbYazisi(db));
    }
    FGosteriliyor = false;
}

void TEsitleyiciPenceresi::Uygula(const QString& AHazir)
{
    if (FGosteriliyor)
        return;
    // Reads all the controls, not just the one that moved, so the player gets a complete setting
    // each time.
    TEsitleyiciAyari a;
    a.Acik = FAcik->isChecked();
    a.OnKazanc = FKaydiricilar[0]->value() / static_cast<double>(DbAdimi);
    for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i)
        a.Bantlar[static_cast<size_t>(i)] =
            FKaydiricilar[static_cast<size_t>(i) + 1]->value() / static_cast<double>(DbAdimi);
    FGosteriliyor = true;
    FOynatici.EsitleyiciAyarla(a, AHazir);
    FGosteriliyor = false;
    Goster(FOynatici.Esitleyici(), FOynatici.EsitleyiciHazir());
}

void TEsitleyiciPenceresi::HazirSecildi(int ASira)
{
    const QString anahtar = FHazirlar->itemData(ASira).toString();
    // Picking the user's entry sends nothing and leaves the sliders as they stand.
    if (anahtar == Kullanici)
        return;
    for (const TOynatici::TEsitleyiciHazir& h : TOynatici::EsitleyiciHazirlari()) {
        if (anahtar != QLatin1String(h.Anahtar))
            continue;
        TEsitleyiciAyari a = h.Ayar;
        // Choosing a preset switches the equaliser on.
        a.Acik = true;
        FGosteriliyor = true;
        FOynatici.EsitleyiciAyarla(a, anahtar);
        FGosteriliyor = false;
        Goster(FOynatici.Esitleyici(), FOynatici.EsitleyiciHazir());
        return;
    }
}

// Creates the window on first use and keeps it for later calls; as its parent, the main window
// destroys it. Raising and activating bring forward a window that is already open behind others.
void TAnaForm::EsitleyiciKomutu()
{
    if (!FEsitleyiciPenceresi)
        FEsitleyiciPenceresi = new TEsitleyiciPenceresi(*FOynatici, this);
    FEsitleyiciPenceresi->show();
    FEsitleyiciPenceresi->raise();
    FEsitleyiciPenceresi->activateWindow();
}
