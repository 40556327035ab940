// The list search: the narrowing proxy and the search field.
#include "u_zelvaro_liste_suzgec.h"

#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_katlama.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringEncoder>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>

namespace {

// Between the folded title and the folded file name of a key. Taken out of the folded text
// searched for, so that a match never spans the two.
constexpr QChar KAyirici(u'\0');

QStringView DosyaAdi(const QString& AYol)
{
    // Without a slash lastIndexOf gives -1 and the whole path is the name. The view points into
    // AYol, which must outlive it.
    return QStringView(AYol).mid(AYol.lastIndexOf(u'/') + 1);
}

// Freed bytes of the keys' block beyond which it is written anew (and beyond half of it).
constexpr qsizetype KSikistirmaSiniri = 64 * 1024;

} // namespace

TListeSuzgeci::TListeSuzgeci(QObject* AParent) : QAbstractProxyModel(AParent) {}

void TListeSuzgeci::setSourceModel(QAbstractItemModel* AKaynak)
{
    // The whole exchange sits inside one reset. The old source is disconnected first, so its
    // signals no longer change rows that now come from another model.
    beginResetModel();
    for (const QMetaObject::Connection& baglanti : FBaglantilar)
        disconnect(baglanti);
    FBaglantilar.clear();
    AnahtarlariBirak();
    QAbstractProxyModel::setSourceModel(AKaynak);
    if (AKaynak)
        Bagla();
    Kur();
    endResetModel();
}

void TListeSuzgeci::Bagla()
{
    QAbstractItemModel* kaynak = sourceModel();
    // A reset, a move and a layout change of the source are a reset here: the rows are read
    // again (and refolded while a text narrows them).
    const auto sifirlanacak = [this] { beginResetModel(); };
    const auto sifirlandi = [this] {
        Kur();
        endResetModel();
    };
    // Insertions are heard only afterwards, since a new row has to be read before it is known
    // whether it shows. Removals are heard twice: the shown rows must be announced while the
    // source still has them, and the lists corrected once they are gone.
    FBaglantilar = {
        connect(kaynak, &QAbstractItemModel::modelAboutToBeReset, this, sifirlanacak),
        connect(kaynak, &QAbstractItemModel::modelReset, this, sifirlandi),
        connect(kaynak, &QAbstractItemModel::layoutAboutToBeChanged, this, sifirlanacak),
        connect(kaynak, &QAbstractItemModel::layoutChanged, this, sifirlandi),
        connect(kaynak, &QAbstractItemModel::rowsAboutToBeMoved, this, sifirlanacak),
        connect(kaynak, &QAbstractItemModel::rowsMoved, this, sifirlandi),
        connect(kaynak, &QAbstractItemModel::rowsInserted, this,
                &TListeSuzgeci::KaynakSatirlarEklendi),
        connect(kaynak, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &TListeSuzgeci::KaynakSatirlarSilinecek),
        connect(kaynak, &QAbstractItemModel::rowsRemoved, this,
                &TListeSuzgeci::KaynakSatirlarSilindi),
        connect(kaynak, &QAbstractItemModel::dataChanged, this, &TListeSuzgeci::KaynakVeriDegisti),
        // The source going away leaves no rows behind here.
        connect(kaynak, &QObject::destroyed, this,
                [this] {
                    // The dying source cannot be asked for rows any more, so the state is emptied
                    // by hand instead of through Kur.
                    beginResetModel();
                    FBaglantilar.clear();
                    AnahtarlariBirak();
                    FKaynakSayisi = 0;
                    FGorunen.clear();
                    FSilmeSuruyor = false;
                    endResetModel();
                }),
    };
}

// Folds source row AKaynakSatir's texts into a new key at the end of the keys' block.
TListeSuzgeci::TAnahtar TListeSuzgeci::AnahtarOku(int AKaynakSatir)
{
    // The caller places the returned key and counts the bytes of one it replaces. Keys hold
    // offsets into the block and not pointers, since the block moves when it grows.
    const QModelIndex indeks = sourceModel()->index(AKaynakSatir, 0);
    const QString baslik = indeks.data(Qt::DisplayRole).toString();
    const QString yol = indeks.data(TListeModeli::lrYol).toString();
    FKatlama.clear();
    KatlaEkle(baslik, FKatlama);
    FKatlama += KAyirici;
    KatlaEkle(DosyaAdi(yol), FKatlama);
    QStringEncoder kodlayici(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype bas = FAnahtarMetni.size();
    // requiredSpace is an upper bound: the block is stretched to it, filled, and cut back to the
    // bytes written. With 100 bytes there and 12 written the key is {100, 12}. Growing to at least
    // twice the capacity spares copying the block for row after row.
    const qsizetype gereken = bas + kodlayici.requiredSpace(FKatlama.size());
    if (FAnahtarMetni.capacity() < gereken)
        FAnahtarMetni.reserve(std::max(gereken, FAnahtarMetni.capacity() * 2));
    FAnahtarMetni.resize(gereken);
    char* const son = kodlayici.appendToBuffer(FAnahtarMetni.data() + bas, FKatlama);
    FAnahtarMetni.truncate(son - FAnahtarMetni.constData());
    return {static_cast<std::uint32_t>(bas),
            static_cast<std::uint32_t>(FAnahtarMetni.size() - bas)};
}

// A key for every source row, read in one pass over the source.
void TListeSuzgeci::AnahtarlariKur()
{
    AnahtarlariBirak();
    FAnahtarlar.reserve(static_cast<std::size_t>(FKaynakSayisi));
    // Key r belongs to source row r; insertions, removals and changes below keep that pairing.
    for (int r = 0; r < FKaynakSayisi; ++r)
        FAnahtarlar.push_back(AnahtarOku(r));
    FAnahtarMetni.squeeze();
    FKatlama = QString();
    FAnahtarVar = true;
}

// Keys are held while the field is open or a text narrows the list. Building them on opening means
// the first letter typed need not read the source; closing with a text still set keeps them, as
// Uyar needs them.
void TListeSuzgeci::AramaAcik(bool AAcik)
{
    FAcik = AAcik;
    if (FAcik && !FAnahtarVar)
        AnahtarlariKur();
    else if (!FAcik && FIgne.isEmpty())
        AnahtarlariBirak();
}

void TListeSuzgeci::AnahtarlariBirak()
{
    // The swap gives the memory back, which clear() would not.
    std::vector<TAnahtar>().swap(FAnahtarlar);
    FAnahtarMetni = QByteArray();
    FKatlama = QString();
    FBosBayt = 0;
    FAnahtarVar = false;
}

// The keys written anew in row order, without the bytes of the keys that were replaced or
// removed.
void TListeSuzgeci::Sikistir()
{
    // Both limits must be passed: in a block of 1,000,000 bytes, 400,000 freed ones stay, while
    // 600,000 lead to a rewrite.
    if (FBosBayt <= KSikistirmaSiniri || FBosBayt <= FAnahtarMetni.size() / 2)
        return;
    QByteArray yeni;
    // The size less the freed bytes is what the live keys take, so the appends need no further
    // allocation.
    yeni.reserve(FAnahtarMetni.size() - FBosBayt);
    for (TAnahtar& a : FAnahtarlar) {
        const auto bas = static_cast<std::uint32_t>(yeni.size());
        yeni.append(FAnahtarMetni.constData() + a.Bas, a.Boy);
        a.Bas = bas;
    }
    FAnahtarMetni = std::move(yeni);
    FBosBayt = 0;
}

qsizetype TListeSuzgeci::AnahtarBaytlari() const
{
    return FAnahtarMetni.capacity() +
           static_cast<qsizetype>(FAnahtarlar.capacity() * sizeof(TAnahtar));
}

// Every row read again: counted, and refolded while a text narrows them.
void TListeSuzgeci::Kur()
{
    FGorunen.clear();
    FSilmeSuruyor = false;
    QAbstractItemModel* kaynak = sourceModel();
    FKaynakSayisi = kaynak ? kaynak->rowCount() : 0;
    // No text and no open field: every source row is shown, row i here being row i there, and no
    // keys are kept.
    if (FIgne.isEmpty() && !FAcik) {
        AnahtarlariBirak();
        FGorunen.resize(static_cast<std::size_t>(FKaynakSayisi));
        std::iota(FGorunen.begin(), FGorunen.end(), 0);
        return;
    }
    AnahtarlariKur();
    FGorunen.reserve(static_cast<std::size_t>(FKaynakSayisi));
    // Going up through the source keeps FGorunen ascending, which the binary searches in
    // GorunenKonum and Yerlestir rely on.
    for (int r = 0; r < FKaynakSayisi; ++r) {
        if (Uyar(r))
            FGorunen.push_back(r);
    }
}

bool TListeSuzgeci::Uyar(int AKaynakSatir) const
{
    // Tested first, because keys may not exist without a text.
    if (FIgne.isEmpty())
        return true;
    const TAnahtar& a = FAnahtarlar[static_cast<std::size_t>(AKaynakSatir)];
    // Comparing bytes is enough: in UTF-8 a lead byte never looks like a following one, so a match
    // begins and ends at whole characters.
    return std::string_view(FAnahtarMetni.constData() + a.Bas, a.Boy)
               .find(std::string_view(FIgneBayt.constData(),
                                      static_cast<std::size_t>(FIgneBayt.size()))) !=
           std::string_view::npos;
}

// Where source row AKaynakSatir is, or would be, among the rows shown.
int TListeSuzgeci::GorunenKonum(int AKaynakSatir) const
{
    // For shown rows {2, 5, 9}: 5 gives 1, 6 gives 2, and 10 gives 3, one past the end.
    return static_cast<int>(std::lower_bound(FGorunen.begin(), FGorunen.end(), AKaynakSatir) -
                            FGorunen.begin());
}

// Shows AYeniGorunen instead of the rows shown now, as a layout change: the persistent
// indexes of the rows that stay follow them, those of the rows that go become invalid.
void TListeSuzgeci::Yerlestir(std::vector<int>&& AYeniGorunen)
{
    if (AYeniGorunen == FGorunen)
        return;
    emit layoutAboutToBeChanged();
    // Read after the signal, since views may take persistent indexes when they hear it.
    const QModelIndexList eskiler = persistentIndexList();
    QModelIndexList yeniler;
    yeniler.reserve(eskiler.size());
    for (const QModelIndex& eski : eskiler) {
        // Looked up in the old list, which is why FGorunen is replaced only after the loop. Going
        // from {2, 5, 9} to {5, 9}, an index on row 1 moves to row 0 and one on row 0 becomes
        // invalid.
        const int kaynakSatir = FGorunen[static_cast<std::size_t>(eski.row())];
        const auto yer = std::lower_bound(AYeniGorunen.begin(), AYeniGorunen.end(), kaynakSatir);
        if (yer != AYeniGorunen.end() && *yer == kaynakSatir)
            yeniler.append(
                createIndex(static_cast<int>(yer - AYeniGorunen.begin()), eski.column()));
        else
            yeniler.append(QModelIndex());
    }
    FGorunen = std::move(AYeniGorunen);
    changePersistentIndexList(eskiler, yeniler);
    emit layoutChanged();
}

void TListeSuzgeci::Suz(const QString& AMetin)
{
    FMetin = AMetin;
    QString igne = Katla(AMetin);
    igne.remove(KAyirici);
    // Texts that fold alike, such as ones differing only in separators taken out, leave the shown
    // rows alone.
    if (igne == FIgne)
        return;
    // Every row that contains the new text contains the old one.
    const bool daralir = !FIgne.isEmpty() && igne.contains(FIgne);
    FIgne = std::move(igne);
    FIgneBayt = FIgne.toUtf8();
    std::vector<int> yeni;
    if (FIgne.isEmpty()) {
        if (!FAcik)
            AnahtarlariBirak();
        yeni.resize(static_cast<std::size_t>(FKaynakSayisi));
        std::iota(yeni.begin(), yeni.end(), 0);
    } else {
        if (!FAnahtarVar)
            AnahtarlariKur();
        if (daralir) {
            for (const int r : FGorunen) {
                if (Uyar(r))
                    yeni.push_back(r);
            }
        } else {
            for (int r = 0; r < FKaynakSayisi; ++r) {
                if (Uyar(r))
                    yeni.push_back(r);
            }
        }
    }
    Yerlestir(std::move(yeni));
}

int TListeSuzgeci::KaynakSatiri(int ASatir) const
{
    if (ASatir < 0 || ASatir >= static_cast<int>(FGorunen.size()))
        return -1;
    return FGorunen[static_cast<std::size_t>(ASatir)];
}

void TListeSuzgeci::KaynakSatirlarEklendi(const QModelIndex& AUst, int AIlk, int ASon)
{
    if (AUst.isValid() || AIlk < 0 || ASon < AIlk || AIlk > FKaynakSayisi)
        return;
    const int sayi = ASon - AIlk + 1;
    FKaynakSayisi += sayi;
    if (FAnahtarVar) {
        // Collected first and put in together, so the keys behind them shift once and not for each
        // row.
        std::vector<TAnahtar> gelen;
        gelen.reserve(static_cast<std::size_t>(sayi));
        for (int r = AIlk; r <= ASon; ++r)
            gelen.push_back(AnahtarOku(r));
        FAnahtarlar.insert(FAnahtarlar.begin() + AIlk, gelen.begin(), gelen.end());
    }
    // The rows shown keep their place here; those after the new ones moved on in the source.
    for (int& r : FGorunen) {
        // Three rows put in at 4 turn {2, 5, 9} into {2, 8, 12}. The places here are the same as
        // before, so nothing is signalled for this.
        if (r >= AIlk)
            r += sayi;
    }
    std::vector<int> uyan;
    for (int r = AIlk; r <= ASon; ++r) {
        if (Uyar(r))
            uyan.push_back(r);
    }
    if (uyan.empty())
        return;
    // The new source rows are consecutive, so those that match are neighbours here too: with 4 to
    // 6 all matching, they go in at 1 and give {2, 4, 5, 6, 8, 12}.
    const int konum = GorunenKonum(AIlk);
    beginInsertRows(QModelIndex(), konum, konum + static_cast<int>(uyan.size()) - 1);
    FGorunen.insert(FGorunen.begin() + konum, uyan.begin(), uyan.end());
    endInsertRows();
}

// The shown rows among those going form one block here: it goes while the source still
// holds them.
void TListeSuzgeci::KaynakSatirlarSilinecek(const QModelIndex& AUst, int AIlk, int ASon)
{
    if (AUst.isValid())
        return;
    // Taking 4 to 6 out of {2, 5, 9} gives 1 and 2, so row 1 goes. FSilmeSuruyor records that a
    // removal was begun, as there is none to end when no row going was shown.
    const int bas = GorunenKonum(AIlk);
    const int son = GorunenKonum(ASon + 1);
    if (bas < son) {
        beginRemoveRows(QModelIndex(), bas, son - 1);
        FSilmeSuruyor = true;
    }
}

void TListeSuzgeci::KaynakSatirlarSilindi(const QModelIndex& AUst, int AIlk, int ASon)
{
    if (AUst.isValid() || AIlk < 0 || ASon < AIlk || ASon >= FKaynakSayisi)
        return;
    const int sayi = ASon - AIlk + 1;
    const int bas = GorunenKonum(AIlk);
    const int son = GorunenKonum(ASon + 1);
    FGorunen.erase(FGorunen.begin() + bas, FGorunen.begin() + son);
    // The rows behind move up in the source: {2, 9} becomes {2, 6} after three went.
    for (auto r = FGorunen.begin() + bas; r != FGorunen.end(); ++r)
        *r -= sayi;
    FKaynakSayisi -= sayi;
    if (FAnahtarVar) {
        // Counted before the entries are erased, since their bytes stay in the block until
        // Sikistir rewrites it.
        for (auto a = FAnahtarlar.begin() + AIlk; a != FAnahtarlar.begin() + ASon + 1; ++a)
            FBosBayt += a->Boy;
        FAnahtarlar.erase(FAnahtarlar.begin() + AIlk, FAnahtarlar.begin() + ASon + 1);
        Sikistir();
    }
    if (FSilmeSuruyor) {
        // Ended last, because views may ask for rows as soon as they hear of it, and the mapping
        // must be right by then.
        FSilmeSuruyor = false;
        endRemoveRows();
    }
}

void TListeSuzgeci::KaynakVeriDegisti(const QModelIndex& ASolUst, const QModelIndex& ASagAlt,
                                      const QList<int>& ARoller)
{
    if (!ASolUst.isValid() || ASolUst.parent().isValid() || FKaynakSayisi == 0)
        return;
    const int ilk = std::max(ASolUst.row(), 0);
    const int son = std::min(ASagAlt.row(), FKaynakSayisi - 1);
    if (son < ilk)
        return;
    // No roles listed means, by Qt's convention, that any of them may have changed.
    const bool metinler = ARoller.isEmpty() || ARoller.contains(Qt::DisplayRole) ||
                          ARoller.contains(TListeModeli::lrYol);
    if (metinler && FAnahtarVar) {
        bool gorunumDegisti = false;
        for (int r = ilk; r <= son; ++r) {
            // The old match has to be known before the key is overwritten. AnahtarOku only grows
            // the byte block, so the reference into FAnahtarlar stays valid.
            const bool onceUyardi = Uyar(r);
            TAnahtar& a = FAnahtarlar[static_cast<std::size_t>(r)];
            FBosBayt += a.Boy;
            a = AnahtarOku(r);
            gorunumDegisti = gorunumDegisti || Uyar(r) != onceUyardi;
        }
        FKatlama = QString();
        Sikistir();
        if (gorunumDegisti) {
            // The shown rows outside the range stay; inside it, those that match now.
            std::vector<int> yeni(FGorunen.begin(), FGorunen.begin() + GorunenKonum(ilk));
            for (int r = ilk; r <= son; ++r) {
                if (Uyar(r))
                    yeni.push_back(r);
            }
            // With {2, 5, 9} and a change in 4 to 6 after which 6 matches and 5 does not, the
            // parts are {2}, {6} and {9}.
            yeni.insert(yeni.end(), FGorunen.begin() + GorunenKonum(son + 1), FGorunen.end());
            Yerlestir(std::move(yeni));
        }
    }
    // Worked out again after Yerlestir, so the changed rows are named by their present places. A
    // range with no row shown is not passed on.
    const int bas = GorunenKonum(ilk);
    const int bit = GorunenKonum(son + 1);
    if (bas < bit)
        emit dataChanged(index(bas, 0), index(bit - 1, std::max(columnCount() - 1, 0)), ARoller);
}

QModelIndex TListeSuzgeci::mapToSource(const QModelIndex& AIndeks) const
{
    if (!AIndeks.isValid() || AIndeks.model() != this || !sourceModel())
        return {};
    const int kaynakSatir = KaynakSatiri(AIndeks.row());
    return kaynakSatir < 0 ? QModelIndex() : sourceModel()->index(kaynakSatir, AIndeks.column());
}

QModelIndex TListeSuzgeci::mapFromSource(const QModelIndex& AKaynakIndeks) const
{
    if (!AKaynakIndeks.isValid() || AKaynakIndeks.model() != sourceModel() ||
        AKaynakIndeks.parent().isValid())
        return {};
    const int konum = GorunenKonum(AKaynakIndeks.row());
    // GorunenKonum also gives a place for a row that is not shown, so the entry there must be
    // compared.
    if (konum >= static_cast<int>(FGorunen.size()) ||
        FGorunen[static_cast<std::size_t>(konum)] != AKaynakIndeks.row())
        return {};
    return index(konum, AKaynakIndeks.column());
}

QModelIndex TListeSuzgeci::index(int ASatir, int ASutun, const QModelIndex& AUst) const
{
    if (AUst.isValid() || ASatir < 0 || ASutun < 0 || ASatir >= rowCount() ||
        ASutun >= columnCount())
        return {};
    return createIndex(ASatir, ASutun);
}

QModelIndex TListeSuzgeci::parent(const QModelIndex&) const
{
    return {};
}

int TListeSuzgeci::rowCount(const QModelIndex& AUst) const
{
    return AUst.isValid() ? 0 : static_cast<int>(FGorunen.size());
}

int TListeSuzgeci::columnCount(const QModelIndex& AUst) const
{
    return AUst.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant TListeSuzgeci::headerData(int ABolum, Qt::Orientation AYon, int ARol) const
{
    // The columns are the source's, also while no row is shown.
    if (AYon == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(ABolum, AYon, ARol);
    return QAbstractProxyModel::headerData(ABolum, AYon, ARol);
}

bool TListeSuzgeci::hasChildren(const QModelIndex& AUst) const
{
    // Answered from the rows shown; the base class would ask the source, which can have rows while
    // the search shows none.
    return !AUst.isValid() && !FGorunen.empty();
}

TListeSuzgecAlani::TListeSuzgecAlani(QWidget* AParent) : QWidget(AParent)
{
    auto* yerlesim = new QHBoxLayout(this);
    yerlesim->setContentsMargins(0, 0, 0, 0);
    FGirdi = new QLineEdit(this);
    FGirdi->setPlaceholderText(QStringLiteral("Listede ara..."));
    FGirdi->setClearButtonEnabled(true);
    yerlesim->addWidget(FGirdi);
    FSayi = new QLabel(this);
    FSayi->setContentsMargins(4, 0, 4, 0);
    {
        QPalette p = FSayi->palette();
        p.setColor(QPalette::WindowText, QColor(240, 240, 240));
        FSayi->setPalette(p);
    }
    yerlesim->addWidget(FSayi);
    // Focus given to this widget goes on to the field, and the filter sees Esc before the line
    // edit handles it.
    setFocusProxy(FGirdi);
    FGirdi->installEventFilter(this);
    connect(FGirdi, &QLineEdit::textChanged, this, &TListeSuzgecAlani::MetinDegisti);
    connect(FGirdi, &QLineEdit::returnPressed, this, &TListeSuzgecAlani::IlkSatiriOynat);
    // Hidden until Ac, also when its parent is shown.
    hide();
}

void TListeSuzgecAlani::Ac()
{
    show();
    FGirdi->setFocus(Qt::ShortcutFocusReason);
    // A text left from before is selected, so typing replaces it.
    FGirdi->selectAll();
}

QString TListeSuzgecAlani::Metin() const
{
    return FGirdi->text();
}

void TListeSuzgecAlani::SayiGoster(int AGorunen, int AToplam)
{
    // A negative AGorunen empties the count; 12 and 340 read "12 / 340".
    FSayi->setText(AGorunen < 0 ? QString() : QStringLiteral("%1 / %2").arg(AGorunen).arg(AToplam));
}

QString TListeSuzgecAlani::SayiMetni() const
{
    return FSayi->text();
}

// Esc belongs to the field while it has the focus, before any shortcut of the window.
bool TListeSuzgecAlani::eventFilter(QObject* ANesne, QEvent* AOlay)
{
    // Accepting the ShortcutOverride makes Qt send the key on as a KeyPress instead of firing a
    // shortcut, and the closing is done on that KeyPress. Esc with a modifier is left alone.
    if (ANesne == FGirdi &&
        (AOlay->type() == QEvent::ShortcutOverride || AOlay->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(AOlay)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(AOlay)->modifiers() == Qt::NoModifier) {
        AOlay->accept();
        if (AOlay->type() == QEvent::KeyPress) {
            // Cleared and hidden before Kapandi, so the field is already empty when listeners hear
            // of the closing.
            FGirdi->clear();
            hide();
            emit Kapandi();
        }
        return true;
    }
    return QWidget::eventFilter(ANesne, AOlay);
}
