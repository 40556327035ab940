// What the window draws over the picture and beside the volume: the on-screen display (a
// short text, and a bar for a position or a level) and the volume bar with its number.
#pragma once

#include <QSlider>
#include <QString>
#include <QWidget>

class QTimer;

// The on-screen display: a native window of its own inside the video area, so that it stays
// above what an engine draws there (the FFmpeg engine's surface and the system engine's own
// picture window alike) and is painted at the screen's pixel ratio. One text at a time; a
// new one replaces it and starts the time again. Mouse input passes through it.
class TEkranYazisi : public QWidget {
public:
    // How long a text stays.
    static constexpr int GorunmeMs = 1500;
    // Its place: this far from the video area's top left corner.
    static constexpr int Kenar = 16;

    explicit TEkranYazisi(QWidget* AVideo);

    // Shows AMetin for GorunmeMs from now, above every other window of the video area;
    // ABinde in 0..1000: a bar under the text filled that far (-1: none).
    void Goster(const QString& AMetin, int ABinde = -1);
    // Hides it now (the text stays readable through Metin until the next one).
    void Gizle();
    const QString& Metin() const { return FMetin; }
    int Binde() const { return FBinde; }
    // The colour of the box around the text (tests find the box by it).
    static QColor ZeminRengi();

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    QSize Boyut() const;

    QString FMetin;
    int FBinde = -1;
    QTimer* FSayac = nullptr;
};

// The volume bar: a slider that writes its value (the percent) at its right end.
class TSesCubugu : public QSlider {
public:
    explicit TSesCubugu(QWidget* AParent = nullptr);
    // The number shown, as drawn.
    QString Sayi() const { return QString::number(value()); }

protected:
    // The slider's own parts keep to the left of the number.
    void initStyleOption(QStyleOptionSlider* AOption) const override;
    void paintEvent(QPaintEvent* AOlay) override;

private:
    int SayiGenisligi() const;
};
