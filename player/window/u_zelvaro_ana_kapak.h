// Cover art in the video area: while an item without pictures is open in the engine, the
// area shows the file's embedded picture, or else a "cover.jpg", "folder.jpg" or
// "front.png" beside it, scaled to fit in its aspect, where the information text would be;
// with neither, the text as before. The window thread only draws: a cover is found and
// decoded on a thread of its own, already scaled down, and the text stays until it is there.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <cstdint>

class QLabel;
class TAnaForm;

class TKapakCizici : public QObject {
    Q_OBJECT
public:
    // Encoded pictures (embedded or beside the file) larger than this are not decoded.
    static constexpr qint64 KEnBuyukKapakBayt = 16 * 1024 * 1024;
    // A picture whose header claims more pixels than this is not decoded either.
    static constexpr qint64 KEnCokPiksel = 64 * 1024 * 1024;
    // A cover is decoded to fit this size (in its aspect); smaller ones stay as they are.
    static constexpr int KEnBuyukKenar = 1024;

    // Paints over ABilgi (the video area's information text), a child of it; AForm must
    // outlive it.
    TKapakCizici(TAnaForm& AForm, QLabel* ABilgi);
    // Waits for a decode that is running (bounded by the limits above).
    ~TKapakCizici() override;

    // The cover of AYol: embedded first, then the picture files beside it (their names in
    // that order, ASCII case ignored), decoded to fit AEnBuyuk. Null when there is none, it
    // cannot be decoded or it is over the limits. Any thread.
    static QImage KapakBul(const QString& AYol,
                           const QSize& AEnBuyuk = QSize(KEnBuyukKenar, KEnBuyukKenar));
    // AVeri decoded to fit AEnBuyuk; null over the limits. Any thread.
    static QImage KapakCoz(const QByteArray& AVeri, const QSize& AEnBuyuk);
    // A picture of ABoyut scaled to fit AAlan in its aspect, centred.
    static QRect SigdirilmisAlan(const QSize& ABoyut, const QRect& AAlan);
    // The path whose cover is shown now, empty when the text is shown.
    QString GosterilenYol() const;
    // A cover is being looked for.
    bool Ariyor() const { return FAriyor; }

protected:
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;

private:
    // The open item's path when a cover belongs in the area now, else empty.
    QString KapakYolu() const;
    void Geldi(const QString& AYol, std::uint64_t ANesil, const QImage& AResim);

    TAnaForm& FForm;
    QLabel* FBilgi;
    QString FYol; // the path FResim belongs to (or is being looked for)
    QImage FResim;
    QImage FOlcekli;          // FResim at its last drawn size
    std::uint64_t FNesil = 0; // counts the searches; an answer for an older one is dropped
    bool FAriyor = false;
    QThreadPool FIsci; // last: its task posts to this object
};
