// The list box's model and row delegate. The model reads the window's TCalmaListesi directly
// (row i = item i, one column a field, display text of column 0 = the item's title); the
// delegate hands each cell to TAnaForm::OgeCiz. Window thread only.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TAnaForm;
class TCalmaListesi;
class TEtiketDoldurucu;
struct TListeOgesi;

// The list's columns, in the model's order (the list box shows them in an order of its own).
enum TListeSutunu : int {
    lsBaslik,  // "Başlık": the title (the title tag, else the list title)
    lsNumara,  // "#": the item's place in the list, from 1
    lsSanatci, // "Sanatçı"
    lsAlbum,   // "Albüm"
    lsSure,    // "Süre"
    lsYol,     // "Yol": hidden at first
    lsSayi
};

class TListeModeli : public QAbstractTableModel {
    Q_OBJECT
public:
    // The roles beyond Qt::DisplayRole (column 0: the item's list title; the others: the
    // column's text): lrYol, the item's `Yol`.
    enum TListeRolu : int { lrYol = Qt::UserRole + 1 };

    // AListe must outlive the model.
    explicit TListeModeli(TCalmaListesi& AListe, QObject* AParent = nullptr);

    // Column 0 (the title) unless told: a row's index, as in a list.
    QModelIndex index(int ASatir, int ASutun = 0,
                      const QModelIndex& AUst = QModelIndex()) const override
    {
        return QAbstractTableModel::index(ASatir, ASutun, AUst);
    }
    int rowCount(const QModelIndex& AUst = QModelIndex()) const override;
    int columnCount(const QModelIndex& AUst = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndeks, int ARol = Qt::DisplayRole) const override;
    QVariant headerData(int ABolum, Qt::Orientation AYon,
                        int ARol = Qt::DisplayRole) const override;
    // Dragging rows and dropping rows or files between them: the rows are carried as
    // KSatirTuru (the items' indexes), files as URLs. A drop hands the items (or the local
    // paths) and the place (the item before which they go, rowCount() for the end) to the
    // handler given to BirakmaIsleyicisi; without one nothing is taken.
    static inline const QString KSatirTuru = QStringLiteral("application/x-zelvaro-satirlar");
    using TBirakma = std::function<void(std::vector<std::int32_t> AOgeler, QStringList AYollar,
                                        std::int32_t AHedef)>;
    void BirakmaIsleyicisi(TBirakma AIsleyici) { FBirakma = std::move(AIsleyici); }
    Qt::ItemFlags flags(const QModelIndex& AIndeks) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& AIndeksler) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* AVeri, Qt::DropAction AEylem, int ASatir, int ASutun,
                         const QModelIndex& AUst) const override;
    bool dropMimeData(const QMimeData* AVeri, Qt::DropAction AEylem, int ASatir, int ASutun,
                      const QModelIndex& AUst) override;

    // The text of column ASutun for item AOge (what its cell shows).
    static QString SutunMetni(const TListeOgesi& AOge, std::int32_t AIndeks, int ASutun);
    // The column's caption.
    static QString SutunBasligi(int ASutun);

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
    TBirakma FBirakma;
};

// Fixed 20-pixel rows, each cell drawn by TAnaForm::OgeCiz; AForm must outlive the delegate.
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
