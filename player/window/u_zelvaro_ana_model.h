// The list box's model and row delegate. The model reads the window's TCalmaListesi directly
// (row i = item i, display text = the item's title); the delegate hands each row to
// TAnaForm::OgeCiz. Window thread only.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

class TAnaForm;
class TCalmaListesi;
class TEtiketDoldurucu;

class TListeModeli : public QAbstractListModel {
    Q_OBJECT
public:
    // The roles beyond Qt::DisplayRole (the item's title): lrYol, the item's `Yol`.
    enum TListeRolu : int { lrYol = Qt::UserRole + 1 };

    // AListe must outlive the model.
    explicit TListeModeli(TCalmaListesi& AListe, QObject* AParent = nullptr);

    int rowCount(const QModelIndex& AUst = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndeks, int ARol = Qt::DisplayRole) const override;

    // The list changed as a whole: every view re-reads it (selection and current row cleared).
    void Tazele();

    // Titles and durations from the files' tags from now on, with the cache in
    // AVeriKlasoru (u_zelvaro_ana_etiket.h); each Tazele hands the items to it.
    void EtiketleriBaslat(const QString& AVeriKlasoru);
    // Null until EtiketleriBaslat.
    TEtiketDoldurucu* Doldurucu() const { return FDoldurucu; }

private:
    TCalmaListesi& FListe;
    TEtiketDoldurucu* FDoldurucu = nullptr; // child of this model
};

// Fixed 20-pixel rows drawn by TAnaForm::OgeCiz; AForm must outlive the delegate.
class TSatirCizici : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TSatirCizici(TAnaForm& AForm, QObject* AParent = nullptr);

    void paint(QPainter* APainter, const QStyleOptionViewItem& ASecenek,
               const QModelIndex& AIndeks) const override;
    QSize sizeHint(const QStyleOptionViewItem& ASecenek, const QModelIndex& AIndeks) const override;

private:
    TAnaForm& FForm;
};
