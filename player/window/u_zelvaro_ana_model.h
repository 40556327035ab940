// The list box's model and row delegate. The model reads the window's TCalmaListesi directly
// (row i = item i, display text = the item's title); the delegate hands each row to
// TAnaForm::OgeCiz. Window thread only.
#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>

class TAnaForm;
class TCalmaListesi;

class TListeModeli : public QAbstractListModel {
    Q_OBJECT
public:
    // AListe must outlive the model.
    explicit TListeModeli(const TCalmaListesi& AListe, QObject* AParent = nullptr);

    int rowCount(const QModelIndex& AUst = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndeks, int ARol = Qt::DisplayRole) const override;

    // The list changed as a whole: every view re-reads it (selection and current row cleared).
    void Tazele();

private:
    const TCalmaListesi& FListe;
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
