// Searching the list box: TListeSuzgeci narrows the rows of the list model to those whose
// title or file name contains a text, compared folded (u_zelvaro_katlama.h);
// TListeSuzgecAlani is the search field shown over the list. Window thread only.
#pragma once

#include <QAbstractProxyModel>
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;

// A flat proxy over TListeModeli, or any flat model whose rows give their title as
// Qt::DisplayRole and their path as TListeModeli::lrYol (the file name is the text after the
// path's last "/"; the title carries the artist where the tags gave one). Its rows are the
// matching source rows in source order, with the source's columns. It holds no text of the
// source's: only while a text narrows the rows (or the search field is open, AramaAcik) does it
// keep one folded key per source row, all in one block of UTF-8, given back after. It follows the
// source's inserts, removals, data changes (the rows named are refolded) and resets. A new text
// that contains the previous one searches only the rows shown. A new text, and a data change that
// shows or hides rows, keep the persistent indexes (selection, current row) of the rows that stay
// shown.
class TListeSuzgeci : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit TListeSuzgeci(QObject* AParent = nullptr);

    void setSourceModel(QAbstractItemModel* AKaynak) override;

    QModelIndex mapToSource(const QModelIndex& AIndeks) const override;
    QModelIndex mapFromSource(const QModelIndex& AKaynakIndeks) const override;
    QModelIndex index(int ASatir, int ASutun, const QModelIndex& AUst = {}) const override;
    QModelIndex parent(const QModelIndex& AIndeks) const override;
    int rowCount(const QModelIndex& AUst = {}) const override;
    int columnCount(const QModelIndex& AUst = {}) const override;
    bool hasChildren(const QModelIndex& AUst = {}) const override;
    QVariant headerData(int ABolum, Qt::Orientation AYon,
                        int ARol = Qt::DisplayRole) const override;

    // Shows the rows that contain AMetin (every row for an empty or an all-marks text).
    void Suz(const QString& AMetin);
    // The text last given to Suz.
    const QString& Metin() const { return FMetin; }
    // A text is narrowing the rows.
    bool Suzuyor() const { return !FIgne.isEmpty(); }
    // The source row of row ASatir of this model; -1 outside 0 .. rowCount() - 1.
    int KaynakSatiri(int ASatir) const;
    // The source row of the first row shown, -1 when none is (what Enter in the field plays).
    int IlkKaynakSatiri() const { return KaynakSatiri(0); }

    // The search field is open (true) or closed: while it is open the keys are held also
    // without a text, so that its first key searches at once; closed, they go with the text.
    void AramaAcik(bool AAcik);
    // Bytes held for the folded keys (0 while neither a text nor an open field needs them).
    qsizetype AnahtarBaytlari() const;

private:
    // One source row's key: a piece of FAnahtarMetni (folded title, KAyirici, folded file name).
    struct TAnahtar {
        std::uint32_t Bas = 0;
        std::uint32_t Boy = 0;
    };

    void Bagla();
    void Kur();
    void AnahtarlariKur();
    void AnahtarlariBirak();
    TAnahtar AnahtarOku(int AKaynakSatir);
    void Sikistir();
    bool Uyar(int AKaynakSatir) const;
    int GorunenKonum(int AKaynakSatir) const;
    void Yerlestir(std::vector<int>&& AYeniGorunen);

    void KaynakSatirlarEklendi(const QModelIndex& AUst, int AIlk, int ASon);
    void KaynakSatirlarSilinecek(const QModelIndex& AUst, int AIlk, int ASon);
    void KaynakSatirlarSilindi(const QModelIndex& AUst, int AIlk, int ASon);
    void KaynakVeriDegisti(const QModelIndex& ASolUst, const QModelIndex& ASagAlt,
                           const QList<int>& ARoller);

    int FKaynakSayisi = 0;             // the source's rows, as last followed
    std::vector<TAnahtar> FAnahtarlar; // one per source row while FAnahtarVar, else none
    QByteArray FAnahtarMetni;          // the keys' bytes
    qsizetype FBosBayt = 0;            // bytes of FAnahtarMetni no key uses any more
    QString FKatlama;                  // room for folding one row
    std::vector<int> FGorunen;         // the source rows shown, ascending
    QString FMetin;
    QString FIgne;              // FMetin folded, KAyirici taken out
    QByteArray FIgneBayt;       // FIgne in UTF-8
    bool FSilmeSuruyor = false; // between a source's rowsAboutToBeRemoved and rowsRemoved
    bool FAcik = false;         // AramaAcik
    bool FAnahtarVar = false;   // FAnahtarlar holds every source row's key
    std::vector<QMetaObject::Connection> FBaglantilar;
};

// The search field over the list: a line edit with the placeholder "Listede ara..." and a
// clear button. Hidden at first; Ac shows it and gives it the focus; Esc empties and hides it.
class TListeSuzgecAlani : public QWidget {
    Q_OBJECT
public:
    explicit TListeSuzgecAlani(QWidget* AParent = nullptr);

    // Shows the field, focused, with its text selected (Ctrl+F).
    void Ac();
    QString Metin() const;
    QLineEdit* Girdi() const { return FGirdi; }
    // The count beside the field: "12 / 20000" (rows shown / the list's rows); nothing when
    // AGorunen is negative (the search narrows nothing).
    void SayiGoster(int AGorunen, int AToplam);
    QString SayiMetni() const;

signals:
    // The text changed (typed, pasted, cleared by the button or by Esc).
    void MetinDegisti(const QString& AMetin);
    // Enter: play the first row shown.
    void IlkSatiriOynat();
    // Esc: the text was emptied (MetinDegisti came first when it was not) and the field hidden.
    void Kapandi();

protected:
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;

private:
    QLineEdit* FGirdi = nullptr;
    QLabel* FSayi = nullptr;
};
