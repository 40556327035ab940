// The list box's model over the play list, and the row drawing.
#include "u_zelvaro_ana_model.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"

#include <QListView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

TListeModeli::TListeModeli(TCalmaListesi& AListe, QObject* AParent)
    : QAbstractListModel(AParent), FListe(AListe)
{
}

int TListeModeli::rowCount(const QModelIndex& AUst) const
{
    return AUst.isValid() ? 0 : FListe.Sayi();
}

QVariant TListeModeli::data(const QModelIndex& AIndeks, int ARol) const
{
    if (!AIndeks.isValid() || AIndeks.row() >= FListe.Sayi())
        return {};
    switch (ARol) {
    case Qt::DisplayRole:
        return FListe.GetOge(AIndeks.row()).Baslik;
    case lrYol:
        return FListe.GetOge(AIndeks.row()).Yol;
    default:
        return {};
    }
}

void TListeModeli::Tazele()
{
    beginResetModel();
    if (FDoldurucu)
        FDoldurucu->ListeDegisti();
    endResetModel();
}

void TListeModeli::EtiketleriBaslat(const QString& AVeriKlasoru)
{
    if (FDoldurucu)
        return;
    FDoldurucu = new TEtiketDoldurucu(
        FListe, AVeriKlasoru,
        [this](std::int32_t ABas, std::int32_t ASon) {
            emit dataChanged(index(ABas), index(ASon), {Qt::DisplayRole});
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
                 ASecenek.state.testFlag(QStyle::State_HasFocus));
}

QSize TSatirCizici::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a row spans the list's width, also after the list was narrowed
    // (the duration at its right end stays in view).
    return QSize(1, 20);
}

void TAnaForm::OgeCiz(QPainter& APainter, std::int32_t AIndeks, const QRect& ASatir, bool ASecili,
                      bool AOdakli)
{
    APainter.save();
    APainter.fillRect(ASatir, ASecili ? QColor(80, 80, 80) : QColor(48, 48, 48));
    const TCalmaListesi& liste = FOynatici->Liste();
    if (AIndeks >= 0 && AIndeks < liste.Sayi()) {
        const TListeOgesi oge = liste.GetOge(AIndeks);
        const QString& baslik = oge.Baslik;
        QFont yazi = FListe->font();
        QString metin;
        if (AIndeks == FOynatici->AcikIndeks()) {
            yazi.setBold(true);
            APainter.setPen(QColor(255, 140, 107));
            metin = QStringLiteral("> ") + baslik;
        } else {
            yazi.setBold(false);
            APainter.setPen(QColor(240, 240, 240));
            metin = QStringLiteral("   ") + baslik;
        }
        APainter.setFont(yazi);
        APainter.setClipRect(ASatir);
        QRect metinAlani = ASatir.adjusted(4, 3, 0, 0);
        // The duration, when known, right-aligned; the title gives way to it.
        if (oge.SureSn >= 0) {
            const QString sure = SureYazisi(std::int64_t{oge.SureSn} * 1000);
            const QRect sureAlani = ASatir.adjusted(0, 3, -6, 0);
            APainter.drawText(sureAlani, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, sure);
            metinAlani.setRight(sureAlani.right() - APainter.fontMetrics().horizontalAdvance(sure) -
                                8);
            metin = APainter.fontMetrics().elidedText(metin, Qt::ElideRight, metinAlani.width());
        }
        APainter.drawText(metinAlani, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, metin);
        if (AOdakli) {
            QStyleOptionFocusRect odak;
            odak.initFrom(FListe);
            odak.rect = ASatir;
            odak.state |= QStyle::State_KeyboardFocusChange;
            odak.backgroundColor = ASecili ? QColor(80, 80, 80) : QColor(48, 48, 48);
            FListe->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &odak, &APainter, FListe);
        }
    }
    APainter.restore();
}
