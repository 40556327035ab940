// The list box: a flat tree view with a header of the list's columns (TListeSutunu), chosen
// from the header's pop-up menu, resized and moved by the user; room at the top for the
// search field while that is shown. Window thread only.
#pragma once

#include <QString>

#include <QTreeView>
#include <array>

class QMenu;

class TListeKutusu : public QTreeView {
    Q_OBJECT
public:
    explicit TListeKutusu(QWidget* AParent = nullptr);

    // Also gives the view a selection model that selects whole rows, whoever selects
    // (the user, the window, a test): a row is selected with all of its cells.
    void setModel(QAbstractItemModel* AModel) override;

    // Height of the room kept above the header (the search field's), 0 for none.
    void UstBosluk(int AYukseklik);
    int UstBoslugu() const { return FUstBosluk; }

    // The columns as the settings keep them: in the order shown, each "name:width" (the
    // title's width is what the others leave), a hidden one with "-" before its name
    // ("numara:40,baslik:240,...,-yol:300"). The names are "baslik", "numara", "sanatci", "album",
    // "sure", "yol".
    QString SutunDuzeni() const;
    // Applies a text of SutunDuzeni's form. A damaged text, or one that names a column
    // twice or hides every column, changes nothing and gives false; a column it does not
    // name keeps its place after the named ones.
    bool SutunDuzeniniUygula(const QString& AMetin);
    // The default: number, title, artist, album, duration; the path hidden.
    void VarsayilanSutunlar();
    // The header's pop-up menu: one checkable item a column ("Sütunlar").
    QMenu* SutunMenusu() const { return FSutunMenusu; }

signals:
    // The user changed the columns (shown, hidden, resized, moved).
    void SutunlarDegisti();

protected:
    void updateGeometries() override;
    // Rows of one height without children: new data in a range of rows changes nothing of
    // the layout, only what is drawn. QTreeView would visit every row of the range (through
    // the search's proxy: tens of ms for tags arriving over 50,000 rows).
    void dataChanged(const QModelIndex& ASol, const QModelIndex& ASag,
                     const QList<int>& ARoller = QList<int>()) override;
    // Rows of another list (another player's) are not taken.
    void dragEnterEvent(QDragEnterEvent* AOlay) override;
    void dragMoveEvent(QDragMoveEvent* AOlay) override;
    void dropEvent(QDropEvent* AOlay) override;
    void startDrag(Qt::DropActions AEylemler) override;

private:
    void SutunMenusunuKur();

    QMenu* FSutunMenusu = nullptr;
    // Each column's width, also while it is hidden (the header tells 0 then).
    std::array<int, 6> FGenislik{};
    int FUstBosluk = 0;
    bool FYerlesiyor = false;
};
