// "Ayarlar": the settings of the user file a user changes by hand, in one dialog.
#pragma once

#include <QDialog>

#include <functional>

struct TKullaniciAyarlari;

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TAyarDiyalogu : public QDialog {
public:
    // AAyar: what the player uses now. AKayitYok: non-empty when this player saves nothing
    // (the reason, told in the dialog). AKlasorSec: asks for a folder, empty when cancelled.
    TAyarDiyalogu(const TKullaniciAyarlari& AAyar, const QString& AKayitYok,
                  std::function<QString()> AKlasorSec, QWidget* AParent = nullptr);

    // What the dialog holds now (after OK: what the user chose).
    TKullaniciAyarlari Ayarlar() const;

    // The controls, for tests that fill them in as a user would.
    QLineEdit* SesDiliAlani() const { return FSesDili; }
    QLineEdit* AltyaziDiliAlani() const { return FAltyaziDili; }
    QCheckBox* BuyutKutusu() const { return FBuyut; }
    QComboBox* KazancKipiKutusu() const { return FKazancKipi; }
    QDoubleSpinBox* OnKazancKutusu() const { return FOnKazanc; }
    QListWidget* KlasorListesi() const { return FKlasorler; }
    QLineEdit* EkranGoruntusuAlani() const { return FEkranGoruntusu; }
    QPushButton* KlasorEkleDugmesi() const { return FKlasorEkle; }
    QPushButton* KlasorKaldirDugmesi() const { return FKlasorKaldir; }
    QDialogButtonBox* Dugmeler() const { return FDugmeler; }
    // The note that this player saves nothing (hidden when it does).
    QLabel* KayitNotu() const { return FKayitNotu; }
    // Why OK did not close the dialog (empty when nothing is wrong).
    QString HataMetni() const;

    void accept() override;

private:
    QLineEdit* FSesDili = nullptr;
    QLineEdit* FAltyaziDili = nullptr;
    QCheckBox* FBuyut = nullptr;
    QComboBox* FKazancKipi = nullptr;
    QDoubleSpinBox* FOnKazanc = nullptr;
    QListWidget* FKlasorler = nullptr;
    QLineEdit* FEkranGoruntusu = nullptr;
    QPushButton* FKlasorEkle = nullptr;
    QPushButton* FKlasorKaldir = nullptr;
    QDialogButtonBox* FDugmeler = nullptr;
    QLabel* FKayitNotu = nullptr;
    QLabel* FHata = nullptr;
    std::function<QString()> FKlasorSec;
};
