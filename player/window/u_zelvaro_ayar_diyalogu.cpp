// "Ayarlar": the dialog of the user's settings.
#include "u_zelvaro_ayar_diyalogu.h"
#include "u_zelvaro_oynatici_ayar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The modes of "replaygain": the stored word and the caption.
const std::pair<const char*, const char*> KazancKipleri[] = {
    {"parca", "Parça kazancı"}, {"album", "Albüm kazancı"}, {"kapali", "Kapalı"}};

// An ISO 639-2 code (three letters) or nothing.
bool DilKoduGecerli(const QString& AKod)
{
    // Compiled once, on the first call, and reused. The anchors make the whole text count and the
    // trailing question mark lets the empty text through, so "tur", "ENG" and "" pass while "tr"
    // and "tu1" fail. Callers trim first, because a space is no letter here.
    static const QRegularExpression Kod(QStringLiteral("^([A-Za-z]{3})?$"));
    return Kod.match(AKod).hasMatch();
}

} // namespace

// Builds the rows from top to bottom and fills each control from AAyar as it is made. Nothing is
// written back to AAyar: the edited values exist only in the controls until Ayarlar collects them.
// The widgets belong to the dialog through Qt's parent links, so the member pointers are not
// deleted by hand.
TAyarDiyalogu::TAyarDiyalogu(const TKullaniciAyarlari& AAyar, const QString& AKayitYok,
                             std::function<QString()> AKlasorSec, QWidget* AParent)
    : QDialog(AParent), FKlasorSec(std::move(AKlasorSec))
{
    setWindowTitle(QStringLiteral("Ayarlar"));
    auto* dikey = new QVBoxLayout(this);

    FKayitNotu = new QLabel(this);
    FKayitNotu->setWordWrap(true);
    FKayitNotu->setText(
        QStringLiteral("Bu oynatıcı ayarları kaydetmiyor: %1\nDeğişiklikler yalnızca bu "
                       "çalışmada geçerli olur, dosyaya yazılmaz.")
            .arg(AKayitYok));
    FKayitNotu->setVisible(!AKayitYok.isEmpty());
    dikey->addWidget(FKayitNotu);

    auto* form = new QFormLayout();
    FSesDili = new QLineEdit(AAyar.SesDili, this);
    // The limit also cuts a longer text already in the field, so a stored "turk" would show as
    // "tur".
    FSesDili->setMaxLength(3);
    FSesDili->setPlaceholderText(QStringLiteral("örn. tur, eng (boş: varsayılan iz)"));
    form->addRow(QStringLiteral("Ses dili:"), FSesDili);
    FAltyaziDili = new QLineEdit(AAyar.AltyaziDili, this);
    FAltyaziDili->setMaxLength(3);
    FAltyaziDili->setPlaceholderText(QStringLiteral("örn. tur (boş: yalnızca varsayılan iz)"));
    form->addRow(QStringLiteral("Altyazı dili:"), FAltyaziDili);
    FBuyut = new QCheckBox(QStringLiteral("Küçük görüntüleri alana büyüt"), this);
    FBuyut->setChecked(AAyar.Buyut);
    form->addRow(QString(), FBuyut);
    FKazancKipi = new QComboBox(this);
    // The caption is what the user sees; the stored word travels as the item's data. Both findData
    // below and Ayarlar work with that data, so captions can change without touching the saved
    // settings.
    for (const auto& [kelime, baslik] : KazancKipleri)
        FKazancKipi->addItem(QString::fromUtf8(baslik), QString::fromLatin1(kelime));
    // findData gives -1 for a word that is not in KazancKipleri, and max turns that into 0, the
    // first entry ("parca"). Without it the box would show no choice and Ayarlar would return an
    // empty word.
    FKazancKipi->setCurrentIndex(std::max(0, FKazancKipi->findData(AAyar.KazancKipi)));
    form->addRow(QStringLiteral("ReplayGain:"), FKazancKipi);
    FOnKazanc = new QDoubleSpinBox(this);
    // Range and decimals come before setValue, which clamps and rounds to what is in force at that
    // moment. A new spin box starts at 0, so a stored -6.0 set first would become 0.0. With this
    // order 42.0 becomes 30.0.
    FOnKazanc->setRange(-30.0, 30.0);
    FOnKazanc->setSingleStep(0.5);
    FOnKazanc->setDecimals(1);
    FOnKazanc->setSuffix(QStringLiteral(" dB"));
    FOnKazanc->setValue(AAyar.OnKazancDb);
    form->addRow(QStringLiteral("Ön kazanç:"), FOnKazanc);
    dikey->addLayout(form);

    dikey->addWidget(new QLabel(QStringLiteral("Kitaplık klasörleri:"), this));
    FKlasorler = new QListWidget(this);
    FKlasorler->addItems(AAyar.Klasorler);
    dikey->addWidget(FKlasorler);
    auto* klasorDugmeleri = new QHBoxLayout();
    FKlasorEkle = new QPushButton(QStringLiteral("Klasör ekle..."), this);
    FKlasorKaldir = new QPushButton(QStringLiteral("Kaldır"), this);
    klasorDugmeleri->addWidget(FKlasorEkle);
    klasorDugmeleri->addWidget(FKlasorKaldir);
    klasorDugmeleri->addStretch();
    dikey->addLayout(klasorDugmeleri);
    // An empty answer means a cancelled choice, and an unset FKlasorSec is treated the same way. A
    // path already in the list is not added again; the comparison is by text, so "/a" and "/a/"
    // count as two folders.
    connect(FKlasorEkle, &QPushButton::clicked, this, [this] {
        const QString k = FKlasorSec ? FKlasorSec() : QString();
        if (!k.isEmpty() && FKlasorler->findItems(k, Qt::MatchExactly).isEmpty())
            FKlasorler->addItem(k);
    });
    // Deleting a QListWidgetItem also takes it out of its list. With no current row the pointer is
    // null and the delete does nothing.
    connect(FKlasorKaldir, &QPushButton::clicked, this,
            [this] { delete FKlasorler->currentItem(); });

    // Below the library's folders, in a form of its own: the rows above keep their places.
    auto* goruntuFormu = new QFormLayout();
    FEkranGoruntusu = new QLineEdit(AAyar.EkranGoruntusuKlasoru, this);
    FEkranGoruntusu->setPlaceholderText(QStringLiteral("boş: Resimler klasöründe Zelvaro"));
    goruntuFormu->addRow(QStringLiteral("Ekran görüntüsü klasörü:"), FEkranGoruntusu);
    dikey->addLayout(goruntuFormu);

    FHata = new QLabel(this);
    FHata->setWordWrap(true);
    FHata->setStyleSheet(QStringLiteral("color: #C8102E;"));
    FHata->hide();
    dikey->addWidget(FHata);

    FDugmeler = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FDugmeler->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    FDugmeler->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    // OK runs the override below, which can refuse to close; Cancel goes straight to QDialog's
    // reject, so a wrong code does not hold the user back.
    connect(FDugmeler, &QDialogButtonBox::accepted, this, &TAyarDiyalogu::accept);
    connect(FDugmeler, &QDialogButtonBox::rejected, this, &TAyarDiyalogu::reject);
    dikey->addWidget(FDugmeler);
}

// Starts from a default TKullaniciAyarlari, so a field not assigned here keeps its default and not
// the value the dialog was opened with. Language codes are trimmed and lowered: " TU" gives "tu",
// "TUR" gives "tur". The codes are not checked here; that happens in accept.
TKullaniciAyarlari TAyarDiyalogu::Ayarlar() const
{
    TKullaniciAyarlari a;
    a.SesDili = FSesDili->text().trimmed().toLower();
    a.AltyaziDili = FAltyaziDili->text().trimmed().toLower();
    a.Buyut = FBuyut->isChecked();
    a.KazancKipi = FKazancKipi->currentData().toString();
    a.OnKazancDb = FOnKazanc->value();
    a.EkranGoruntusuKlasoru = FEkranGoruntusu->text().trimmed();
    for (int i = 0; i < FKlasorler->count(); ++i)
        a.Klasorler << FKlasorler->item(i)->text();
    return a;
}

// Visibility decides, since the label keeps its old text after being hidden. A child also counts
// as invisible while its dialog is hidden, so ask while the dialog is still open.
QString TAyarDiyalogu::HataMetni() const
{
    return FHata->isVisible() ? FHata->text() : QString();
}

void TAyarDiyalogu::accept()
{
    // Audio language first, then subtitles: the first bad field gets the message and the focus,
    // and the second is not looked at until the first is right. The check trims just as Ayarlar
    // does, so a field of blanks passes as empty.
    for (QLineEdit* alan : {FSesDili, FAltyaziDili}) {
        if (!DilKoduGecerli(alan->text().trimmed())) {
            FHata->setText(QStringLiteral("Dil kodu üç harf olmalı (örn. tur, eng) ya da boş "
                                          "kalmalı: \"%1\"")
                               .arg(alan->text()));
            FHata->show();
            alan->setFocus();
            return;
        }
    }
    // Clears the message of an earlier failed try before the dialog closes with the Accepted
    // result.
    FHata->hide();
    QDialog::accept();
}
