// "Ekolayzır": the equaliser's window, not modal: an on/off switch, the presets, the pre-amp
// and ten band sliders. Every change goes to the playback object at once (and is heard
// ramped); moving a slider makes the setting the user's own.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class TOynatici;
struct TEsitleyiciAyari;

class TEsitleyiciPenceresi : public QDialog {
public:
    // Slider steps per dB.
    static constexpr int DbAdimi = 2;

    TEsitleyiciPenceresi(TOynatici& AOynatici, QWidget* AUst);

    // The controls, for the window's tests: the switch, the presets, the pre-amp's slider
    // and the bands' (31 Hz first).
    QCheckBox* Acik() const { return FAcik; }
    QComboBox* Hazirlar() const { return FHazirlar; }
    QSlider* OnKazanc() const { return FKaydiricilar[0]; }
    QSlider* Bant(int ASira) const { return FKaydiricilar[static_cast<size_t>(ASira) + 1]; }

private:
    void Goster(const TEsitleyiciAyari& AAyar, const QString& AHazir);
    void Uygula(const QString& AHazir);
    void HazirSecildi(int ASira);

    TOynatici& FOynatici;
    QCheckBox* FAcik = nullptr;
    QComboBox* FHazirlar = nullptr;
    std::array<QSlider*, 11> FKaydiricilar{};
    std::array<QLabel*, 11> FDegerler{};
    bool FGosteriliyor = false;
};
