// The list box's model over the play list, and the row drawing.
#include "u_zelvaro_ana_model.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"

#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTreeView>
#include <QUrl>

// Presents the play list to the view as a flat table, paints its cells and turns drags into list
// operations. The model keeps a reference to the list and no copy, so the list must outlive it,
// and a change to the list has to be followed by Tazele. A drag carries row numbers as text; a
// drop is checked, decoded and passed to the FBirakma callback, and the model itself moves
// nothing. Painting runs from TSatirCizici to TAnaForm::OgeCiz, which maps view rows to list items
// and takes its text from SutunMetni.
TListeModeli::TListeModeli(TCalmaListesi& AListe, QObject* AParent)
    : QAbstractTableModel(AParent), FListe(AListe)
{
}

int TListeModeli::rowCount(const QModelIndex& AUst) const
{
    // A valid parent means a child of a row; zero there keeps the table flat.
    return AUst.isValid() ? 0 : FListe.Sayi();
}

int TListeModeli::columnCount(const QModelIndex& AUst) const
{
    return AUst.isValid() ? 0 : lsSayi;
}

QString TListeModeli::SutunBasligi(int ASutun)
{
    switch (ASutun) {
    case lsBaslik:
        return QStringLiteral("Başlık");
    case lsNumara:
        return QStringLiteral("#");
    case lsSanatci:
        return QStringLiteral("Sanatçı");
    case lsAlbum:
        return QStringLiteral("Albüm");
    case lsSure:
        return QStringLiteral("Süre");
    case lsYol:
        return QStringLiteral("Yol");
    default:
        return {};
    }
}

// Gives the text painted in a cell. The tags may be missing (null), which leaves artist and album
// empty. The tag's title replaces the item's own only when it is not empty and AdBasligi is set.
QString TListeModeli::SutunMetni(const TListeOgesi& AOge, std::int32_t AIndeks, int ASutun)
{
    const TOgeEtiketi* e = AOge.Etiket.get();
    switch (ASutun) {
    case lsBaslik:
        return e && !e->Baslik.isEmpty() && AOge.AdBasligi ? e->Baslik : AOge.Baslik;
    case lsNumara:
        // Items count from 0 and the column from 1: item 0 shows "1".
        return QString::number(AIndeks + 1);
    case lsSanatci:
        return e ? e->Sanatci : QString();
    case lsAlbum:
        return e ? e->Album : QString();
    case lsSure:
        // A negative length means unknown and shows nothing. Seconds are widened to 64 bits before
        // the multiplication, so 215 becomes 215000 and large values do not overflow.
        return AOge.SureSn >= 0 ? TAnaForm::SureYazisi(std::int64_t{AOge.SureSn} * 1000)
                                : QString();
    case lsYol:
        return AOge.Yol;
    default:
        return {};
    }
}

QVariant TListeModeli::data(const QModelIndex& AIndeks, int ARol) const
{
    // The view may still ask for old rows when the list has shrunk and Tazele has not run yet.
    if (!AIndeks.isValid() || AIndeks.row() >= FListe.Sayi())
        return {};
    switch (ARol) {
    case Qt::DisplayRole: {
        const TListeOgesi oge = FListe.GetOge(AIndeks.row());
        // For the title column this role gives the item's own title, while OgeCiz may paint the
        // one from the tags.
        return AIndeks.column() == lsBaslik ? oge.Baslik
                                            : SutunMetni(oge, AIndeks.row(), AIndeks.column());
    }
    case lrYol:
        return FListe.OgeYolu(AIndeks.row());
    default:
        return {};
    }
}

QVariant TListeModeli::headerData(int ABolum, Qt::Orientation AYon, int ARol) const
{
    if (AYon != Qt::Horizontal || ABolum < 0 || ABolum >= lsSayi)
        return {};
    if (ARol == Qt::DisplayRole)
        return SutunBasligi(ABolum);
    // Number and duration headings stand at the right, like the cells OgeCiz paints below them.
    if (ARol == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (ABolum == lsNumara || ABolum == lsSure ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TListeModeli::flags(const QModelIndex& AIndeks) const
{
    // Rows are dropped between rows, never onto one (the view's root takes them).
    if (!AIndeks.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractTableModel::flags(AIndeks) | Qt::ItemIsDragEnabled;
}

QStringList TListeModeli::mimeTypes() const
{
    return {KSatirTuru, QStringLiteral("text/uri-list")};
}

// Writes the dragged rows as numbers with spaces between, such as "3 7". Several cells of one row
// each add its number, so numbers can repeat. The caller owns the result; null when no index is
// usable.
QMimeData* TListeModeli::mimeData(const QModelIndexList& AIndeksler) const
{
    QStringList satirlar;
    for (const QModelIndex& i : AIndeksler)
        if (i.isValid() && i.row() < FListe.Sayi())
            satirlar << QString::number(i.row());
    if (satirlar.isEmpty())
        return nullptr;
    auto* veri = new QMimeData;
    veri->setData(KSatirTuru, satirlar.join(u' ').toLatin1());
    return veri;
}

Qt::DropActions TListeModeli::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction | Qt::LinkAction;
}

Qt::DropActions TListeModeli::supportedDragActions() const
{
    return Qt::MoveAction;
}

namespace {

// Reads back what mimeData wrote: "3 7" gives 3 and 7, in the same order and with repeats kept.
// Pieces that are not numbers, or are negative, are left out, so missing data gives an empty
// result.
std::vector<std::int32_t> SatirlariCoz(const QMimeData& AVeri)
{
    std::vector<std::int32_t> satirlar;
    const QByteArray metin = AVeri.data(TListeModeli::KSatirTuru);
    for (const QByteArray& p : metin.split(' ')) {
        bool sayi = false;
        const int n = p.toInt(&sayi);
        if (sayi && n >= 0)
            satirlar.push_back(n);
    }
    return satirlar;
}

// Links to the web are left out; only file addresses with a path count.
QStringList YerelYollar(const QMimeData& AVeri)
{
    QStringList yollar;
    for (const QUrl& u : AVeri.urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty())
            yollar << u.toLocalFile();
    return yollar;
}

} // namespace

bool TListeModeli::canDropMimeData(const QMimeData* AVeri, Qt::DropAction, int, int,
                                   const QModelIndex& AUst) const
{
    // Without a callback there is nobody to carry out the drop, so it is refused. A valid parent
    // would mean a drop onto a row.
    if (!AVeri || AUst.isValid() || !FBirakma)
        return false;
    return AVeri->hasFormat(KSatirTuru) || !YerelYollar(*AVeri).isEmpty();
}

bool TListeModeli::dropMimeData(const QMimeData* AVeri, Qt::DropAction AEylem, int ASatir,
                                int ASutun, const QModelIndex& AUst)
{
    if (!canDropMimeData(AVeri, AEylem, ASatir, ASutun, AUst))
        return false;
    // A drop outside the rows arrives as -1 and goes to the end: with 8 items the target is 8,
    // while 3 means before item 3.
    const std::int32_t hedef = ASatir < 0 || ASatir > FListe.Sayi() ? FListe.Sayi() : ASatir;
    // The program's own row format is looked at first, so a drag holding both kinds counts as a
    // move within the list.
    if (AVeri->hasFormat(KSatirTuru))
        FBirakma(SatirlariCoz(*AVeri), {}, hedef);
    else
        FBirakma({}, YerelYollar(*AVeri), hedef);
    // Taken as a copy: the drag's source removes nothing afterwards.
    return true;
}

void TListeModeli::Tazele()
{
    // The tag filler hears of the change inside the reset, before the view reads the rows again.
    beginResetModel();
    if (FDoldurucu)
        FDoldurucu->ListeDegisti();
    endResetModel();
}

// Starts the tag filler once; later calls do nothing, even with another folder. The first
// ListeDegisti tells it about the items already in the list.
void TListeModeli::EtiketleriBaslat(const QString& AVeriKlasoru)
{
    if (FDoldurucu)
        return;
    FDoldurucu = new TEtiketDoldurucu(
        FListe, AVeriKlasoru,
        [this](std::int32_t ABas, std::int32_t ASon) {
            // ABas and ASon are both included, and all columns of those rows are repainted.
            emit dataChanged(index(ABas, 0), index(ASon, lsSayi - 1), {Qt::DisplayRole});
        },
        this);
    FDoldurucu->ListeDegisti();
}

TSatirCizici::TSatirCizici(TAnaForm& AForm, QObject* AParent)
    : QStyledItemDelegate(AParent), FForm(AForm)
{
}

void TSatirCizici::paint(QPainter* APainter, const QStyleOptionViewItem& ASecenek,
                         const QModelIndex& AIndeks) const
{
    // The row's list item: the list box shows the search's rows.
    FForm.OgeCiz(*APainter, FForm.OgeIndeksi(AIndeks), ASecenek.rect,
                 ASecenek.state.testFlag(QStyle::State_Selected),
                 ASecenek.state.testFlag(QStyle::State_HasFocus), AIndeks.column());
}

QSize TSatirCizici::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a row spans the list's width, also after the list was narrowed
    // (the duration at its right end stays in view).
    return QSize(1, 20);
}

// Paints one cell, so it runs once per visible column of a row. An index outside the list gets
// only the background.
void TAnaForm::OgeCiz(QPainter& APainter, std::int32_t AIndeks, const QRect& ASatir, bool ASecili,
                      bool AOdakli, int ASutun)
{
    APainter.save();
    APainter.fillRect(ASatir, ASecili ? QColor(80, 80, 80) : QColor(48, 48, 48));
    const TCalmaListesi& liste = Liste();
    if (AIndeks >= 0 && AIndeks < liste.Sayi()) {
        const TListeOgesi oge = liste.GetOge(AIndeks);
        const bool acik = AIndeks == AcikIndeks();
        QString metin = TListeModeli::SutunMetni(oge, AIndeks, ASutun);
        // The open item is marked with ">"; the others get blanks instead, so that titles begin at
        // about the same place.
        if (ASutun == lsBaslik)
            metin.prepend(acik ? QStringLiteral("> ") : QStringLiteral("   "));
        QFont yazi = FListe->font();
        yazi.setBold(acik);
        APainter.setPen(acik ? QColor(255, 140, 107) : QColor(240, 240, 240));
        APainter.setFont(yazi);
        APainter.setClipRect(ASatir);
        const bool saga = ASutun == lsNumara || ASutun == lsSure;
        // Leaves 4 pixels at the left, 3 above and 6 at the right: a cell 100 wide has 90 for its
        // text.
        const QRect metinAlani = ASatir.adjusted(4, 3, -6, 0);
        // Measured after the font is set, because bold text is wider. A path is shortened in the
        // middle, so its start and the file name stay readable.
        metin = APainter.fontMetrics().elidedText(
            metin, ASutun == lsYol ? Qt::ElideMiddle : Qt::ElideRight, metinAlani.width());
        APainter.drawText(
            metinAlani, (saga ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine,
            metin);
        if (AOdakli) {
            QStyleOptionFocusRect odak;
            odak.initFrom(FListe);
            odak.rect = ASatir;
            // Some styles draw the focus frame only when this state is set.
            odak.state |= QStyle::State_KeyboardFocusChange;
            odak.backgroundColor = ASecili ? QColor(80, 80, 80) : QColor(48, 48, 48);
            FListe->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &odak, &APainter, FListe);
        }
    }
    APainter.restore();
}
