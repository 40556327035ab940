// The library's pane "Kitaplık": artists, their albums (cover and year) and the albums'
// tracks, from the rows of the library's database; a search field that folds texts as the
// list's search does. Activating an item (double click, Enter) asks for its tracks to be added
// and played; dragging items carries their files (text/uri-list), which the list takes at the
// drop place. Window thread only; covers are decoded on a thread of its own.
#pragma once

#include "u_zelvaro_kitaplik_vt.h"

#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QThreadPool>
#include <QTreeWidget>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;

// The tree: what a drag of its items carries.
class TKitaplikAgaci : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    // The files of AOge in the library's order (a track: its file; an album: its tracks; an
    // artist: the tracks of its albums).
    static QStringList Dosyalar(const QTreeWidgetItem* AOge);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& AOgeler) const override;
};

class TKitaplikGorunumu : public QWidget {
    Q_OBJECT
public:
    // The roles of the items' data.
    enum TRol : int {
        rlYol = Qt::UserRole, // a track: its file
        rlAnahtar,            // the folded text the search looks in
        rlKapakYolu,          // an album: the file its cover is looked for at
    };
    static constexpr int KKapakKenari = 40;

    explicit TKitaplikGorunumu(QWidget* AParent = nullptr);
    // Waits for the cover decodes that run.
    ~TKitaplikGorunumu() override;

    // The tree rebuilt from ASatirlar (any order); the search stays as it is.
    void Doldur(const std::vector<TKitaplikKaydi>& ASatirlar);
    // AMetin searched for (as if typed into the field).
    void Ara(const QString& AMetin);

    TKitaplikAgaci* Agac() const { return FAgac; }
    QLineEdit* AramaAlani() const { return FArama; }
    // Tracks in the tree, and those the search shows.
    int ParcaSayisi() const { return FParcaSayisi; }
    int GorunenParca() const { return FGorunenParca; }

signals:
    // AYollar are to be added to the list, the first played.
    void EkleVeOynat(const QStringList& AYollar);

private:
    void Suz();
    void KapakIste(QTreeWidgetItem* AAlbum);

    TKitaplikAgaci* FAgac = nullptr;
    QLineEdit* FArama = nullptr;
    QLabel* FSayi = nullptr;
    QString FAnahtar; // the folded search text
    int FParcaSayisi = 0;
    int FGorunenParca = 0;
    std::uint64_t FNesil = 0;        // counts the fills; a cover of an older one is dropped
    QHash<QString, QIcon> FKapaklar; // by the file looked at, for the next fill
    QHash<QString, QTreeWidgetItem*> FKapakBekleyen; // albums of this fill waiting for one
    QThreadPool FIsci;                               // last: its tasks post to this object
};
