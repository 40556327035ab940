// The on-screen display and the volume bar with its number.
#include "u_zelvaro_ekran_yazisi.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int IcBosluk = 10;       // between the box's edge and the text
constexpr int CubukYuksekligi = 8; // the bar under the text
constexpr int CubukGenisligi = 240;

} // namespace

TEkranYazisi::TEkranYazisi(QWidget* AVideo) : QWidget(AVideo)
{
    setObjectName(QStringLiteral("ekranYazisi"));
    // Its own native window: above the engines' drawing, and hidden without a trace (the
    // window under it is exposed and draws itself again).
    setAttribute(Qt::WA_NativeWindow);
    // Its native window, too, takes no input: the mouse (the wheel, a double click) reaches
    // the window below it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPointSize(15);
    f.setBold(true);
    setFont(f);
    FSayac = new QTimer(this);
    FSayac->setSingleShot(true);
    FSayac->setInterval(GorunmeMs);
    connect(FSayac, &QTimer::timeout, this, [this] { hide(); });
    hide();
}

QColor TEkranYazisi::ZeminRengi()
{
    return QColor(0x18, 0x18, 0x30);
}

QSize TEkranYazisi::Boyut() const
{
    const QFontMetrics fm(font());
    int en = fm.horizontalAdvance(FMetin) + 2 * IcBosluk;
    int boy = fm.height() + 2 * IcBosluk;
    if (FBinde >= 0) {
        en = std::max(en, CubukGenisligi + 2 * IcBosluk);
        boy += CubukYuksekligi + IcBosluk / 2;
    }
    return {en, boy};
}

void TEkranYazisi::Goster(const QString& AMetin, int ABinde)
{
    FMetin = AMetin;
    FBinde = ABinde < 0 ? -1 : std::min(ABinde, 1000);
    QWidget* video = parentWidget();
    const QSize boyut = Boyut().boundedTo(video->size() - QSize(2 * Kenar, 2 * Kenar));
    setGeometry(Kenar, Kenar, std::max(boyut.width(), 1), std::max(boyut.height(), 1));
    show();
    // Above a picture window an engine made after this one: QWidget::raise restacks the
    // native window only when Qt's own order of the siblings changes, so the native window
    // is raised itself.
    raise();
    if (QWindow* w = windowHandle())
        w->raise();
    update();
    FSayac->start();
}

void TEkranYazisi::Gizle()
{
    FSayac->stop();
    hide();
}

void TEkranYazisi::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZeminRengi());
    const QFontMetrics fm(font());
    p.setPen(Qt::white);
    const QRect yazi(IcBosluk, IcBosluk, width() - 2 * IcBosluk, fm.height());
    p.drawText(yazi, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(FMetin, Qt::ElideRight, yazi.width()));
    if (FBinde >= 0) {
        const QRect cubuk(IcBosluk, yazi.bottom() + 1 + IcBosluk / 2, width() - 2 * IcBosluk,
                          CubukYuksekligi);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cubuk.adjusted(0, 0, -1, -1));
        const int dolu = (cubuk.width() - 4) * FBinde / 1000;
        p.fillRect(QRect(cubuk.x() + 2, cubuk.y() + 2, dolu, cubuk.height() - 4), Qt::white);
    }
}

// --- TSesCubugu ---

TSesCubugu::TSesCubugu(QWidget* AParent) : QSlider(Qt::Horizontal, AParent) {}

int TSesCubugu::SayiGenisligi() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("100")) + 6;
}

void TSesCubugu::initStyleOption(QStyleOptionSlider* AOption) const
{
    QSlider::initStyleOption(AOption);
    AOption->rect.setRight(AOption->rect.right() - SayiGenisligi());
}

void TSesCubugu::paintEvent(QPaintEvent* AOlay)
{
    QSlider::paintEvent(AOlay);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(width() - SayiGenisligi(), 0, SayiGenisligi(), height()),
               Qt::AlignRight | Qt::AlignVCenter, Sayi());
}
