// Cover art in the video area: while an item without pictures is open in the engine, the
// area shows the file's embedded picture, or else a "cover.jpg", "folder.jpg" or
// "front.png" beside it, scaled to fit in its aspect, where the information text would be;
// with neither, the text as before. Window thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class TAnaForm;

class TKapakCizici : public QObject {
    Q_OBJECT
public:
    // Paints over ABilgi (the video area's information text), a child of it; AForm must
    // outlive it.
    TKapakCizici(TAnaForm& AForm, QLabel* ABilgi);

    // The cover of AYol: embedded first, then the picture files beside it (their names in
    // that order, ASCII case ignored). Null when there is none or it cannot be decoded.
    static QImage KapakBul(const QString& AYol);
    // A picture of ABoyut scaled to fit AAlan in its aspect, centred.
    static QRect SigdirilmisAlan(const QSize& ABoyut, const QRect& AAlan);
    // The path whose cover is shown now, empty when the text is shown.
    QString GosterilenYol() const;

protected:
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;

private:
    // The open item's path when a cover belongs in the area now, else empty.
    QString KapakYolu() const;

    TAnaForm& FForm;
    QLabel* FBilgi;
    QString FYol; // the path FResim belongs to
    QImage FResim;
    QImage FOlcekli; // FResim at its last drawn size
};
