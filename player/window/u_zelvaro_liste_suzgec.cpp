// The list search: the narrowing proxy and the search field.
#include "u_zelvaro_liste_suzgec.h"

#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_katlama.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Between the folded title and the folded file name of a key. Taken out of the folded text
// searched for, so that a match never spans the two.
constexpr QChar KAyirici(u'\0');

QStringView DosyaAdi(const QString& AYol)
{
    return QStringView(AYol).mid(AYol.lastIndexOf(u'/') + 1);
}

} // namespace

TListeSuzgeci::TListeSuzgeci(QObject* AParent) : QAbstractProxyModel(AParent) {}

void TListeSuzgeci::setSourceModel(QAbstractItemModel* AKaynak)
{
    beginResetModel();
    for (const QMetaObject::Connection& baglanti : FBaglantilar)
        disconnect(baglanti);
    FBaglantilar.clear();
    FSatirlar.clear();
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
    // again (and refolded only where their texts changed).
    const auto sifirlanacak = [this] { beginResetModel(); };
    const auto sifirlandi = [this] {
        Kur();
        endResetModel();
    };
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
                    beginResetModel();
                    FBaglantilar.clear();
                    FSatirlar.clear();
                    FGorunen.clear();
                    FSilmeSuruyor = false;
                    endResetModel();
                }),
    };
}

TListeSuzgeci::TSatir TListeSuzgeci::SatirOku(int AKaynakSatir) const
{
    const QModelIndex indeks = sourceModel()->index(AKaynakSatir, 0);
    TSatir satir{indeks.data(Qt::DisplayRole).toString(),
                 indeks.data(TListeModeli::lrYol).toString(), QString()};
    satir.Anahtar.reserve(satir.Baslik.size() + satir.Yol.size() + 1);
    KatlaEkle(satir.Baslik, satir.Anahtar);
    satir.Anahtar += KAyirici;
    KatlaEkle(DosyaAdi(satir.Yol), satir.Anahtar);
    return satir;
}

// Every row read again; the rows of the common beginning and end keep their keys when
// their texts are the same (a reset after an append, a removal or a tag update refolds only
// the rows that changed).
void TListeSuzgeci::Kur()
{
    std::vector<TSatir> eski = std::move(FSatirlar);
    FSatirlar.clear();
    FGorunen.clear();
    FSilmeSuruyor = false;
    QAbstractItemModel* kaynak = sourceModel();
    const int sayi = kaynak ? kaynak->rowCount() : 0;
    FSatirlar.resize(static_cast<std::size_t>(sayi));
    const auto ayni = [](const TSatir& A, const QString& ABaslik, const QString& AYol) {
        return A.Baslik == ABaslik && A.Yol == AYol;
    };
    std::vector<bool> hazir(static_cast<std::size_t>(sayi), false);
    for (int r = 0; r < sayi; ++r) {
        const QModelIndex indeks = kaynak->index(r, 0);
        TSatir& satir = FSatirlar[static_cast<std::size_t>(r)];
        satir.Baslik = indeks.data(Qt::DisplayRole).toString();
        satir.Yol = indeks.data(TListeModeli::lrYol).toString();
    }
    const std::size_t ortak = std::min(eski.size(), FSatirlar.size());
    std::size_t bas = 0;
    while (bas < ortak && ayni(eski[bas], FSatirlar[bas].Baslik, FSatirlar[bas].Yol)) {
        FSatirlar[bas].Anahtar = std::move(eski[bas].Anahtar);
        hazir[bas] = true;
        ++bas;
    }
    for (std::size_t son = 1; son <= ortak - bas; ++son) {
        TSatir& yeni = FSatirlar[FSatirlar.size() - son];
        TSatir& onceki = eski[eski.size() - son];
        if (!ayni(onceki, yeni.Baslik, yeni.Yol))
            break;
        yeni.Anahtar = std::move(onceki.Anahtar);
        hazir[FSatirlar.size() - son] = true;
    }
    for (int r = 0; r < sayi; ++r) {
        if (!hazir[static_cast<std::size_t>(r)])
            FSatirlar[static_cast<std::size_t>(r)] = SatirOku(r);
    }
    FGorunen.reserve(FSatirlar.size());
    for (int r = 0; r < sayi; ++r) {
        if (Uyar(r))
            FGorunen.push_back(r);
    }
}

bool TListeSuzgeci::Uyar(int AKaynakSatir) const
{
    return FIgne.isEmpty() ||
           FSatirlar[static_cast<std::size_t>(AKaynakSatir)].Anahtar.contains(FIgne);
}

// Where source row AKaynakSatir is, or would be, among the rows shown.
int TListeSuzgeci::GorunenKonum(int AKaynakSatir) const
{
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
    const QModelIndexList eskiler = persistentIndexList();
    QModelIndexList yeniler;
    yeniler.reserve(eskiler.size());
    for (const QModelIndex& eski : eskiler) {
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
    if (igne == FIgne)
        return;
    // Every row that contains the new text contains the old one.
    const bool daralir = !FIgne.isEmpty() && igne.contains(FIgne);
    FIgne = std::move(igne);
    std::vector<int> yeni;
    if (FIgne.isEmpty()) {
        yeni.resize(FSatirlar.size());
        std::iota(yeni.begin(), yeni.end(), 0);
    } else if (daralir) {
        for (const int r : FGorunen) {
            if (Uyar(r))
                yeni.push_back(r);
        }
    } else {
        for (int r = 0; r < static_cast<int>(FSatirlar.size()); ++r) {
            if (Uyar(r))
                yeni.push_back(r);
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
    if (AUst.isValid() || AIlk < 0 || ASon < AIlk || AIlk > static_cast<int>(FSatirlar.size()))
        return;
    const int sayi = ASon - AIlk + 1;
    std::vector<TSatir> gelen;
    gelen.reserve(static_cast<std::size_t>(sayi));
    for (int r = AIlk; r <= ASon; ++r)
        gelen.push_back(SatirOku(r));
    FSatirlar.insert(FSatirlar.begin() + AIlk, std::make_move_iterator(gelen.begin()),
                     std::make_move_iterator(gelen.end()));
    // The rows shown keep their place here; those after the new ones moved on in the source.
    for (int& r : FGorunen) {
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
    const int bas = GorunenKonum(AIlk);
    const int son = GorunenKonum(ASon + 1);
    if (bas < son) {
        beginRemoveRows(QModelIndex(), bas, son - 1);
        FSilmeSuruyor = true;
    }
}

void TListeSuzgeci::KaynakSatirlarSilindi(const QModelIndex& AUst, int AIlk, int ASon)
{
    if (AUst.isValid() || AIlk < 0 || ASon < AIlk || ASon >= static_cast<int>(FSatirlar.size()))
        return;
    const int sayi = ASon - AIlk + 1;
    const int bas = GorunenKonum(AIlk);
    const int son = GorunenKonum(ASon + 1);
    FGorunen.erase(FGorunen.begin() + bas, FGorunen.begin() + son);
    for (auto r = FGorunen.begin() + bas; r != FGorunen.end(); ++r)
        *r -= sayi;
    FSatirlar.erase(FSatirlar.begin() + AIlk, FSatirlar.begin() + ASon + 1);
    if (FSilmeSuruyor) {
        FSilmeSuruyor = false;
        endRemoveRows();
    }
}

void TListeSuzgeci::KaynakVeriDegisti(const QModelIndex& ASolUst, const QModelIndex& ASagAlt,
                                      const QList<int>& ARoller)
{
    if (!ASolUst.isValid() || ASolUst.parent().isValid() || FSatirlar.empty())
        return;
    const int ilk = std::max(ASolUst.row(), 0);
    const int son = std::min(ASagAlt.row(), static_cast<int>(FSatirlar.size()) - 1);
    if (son < ilk)
        return;
    const bool metinler = ARoller.isEmpty() || ARoller.contains(Qt::DisplayRole) ||
                          ARoller.contains(TListeModeli::lrYol);
    if (metinler) {
        bool gorunumDegisti = false;
        for (int r = ilk; r <= son; ++r) {
            TSatir& satir = FSatirlar[static_cast<std::size_t>(r)];
            const QModelIndex indeks = sourceModel()->index(r, 0);
            const QString baslik = indeks.data(Qt::DisplayRole).toString();
            const QString yol = indeks.data(TListeModeli::lrYol).toString();
            if (baslik == satir.Baslik && yol == satir.Yol)
                continue;
            const bool onceUyardi = Uyar(r);
            satir = SatirOku(r);
            gorunumDegisti = gorunumDegisti || Uyar(r) != onceUyardi;
        }
        if (gorunumDegisti) {
            // The shown rows outside the range stay; inside it, those that match now.
            std::vector<int> yeni(FGorunen.begin(), FGorunen.begin() + GorunenKonum(ilk));
            for (int r = ilk; r <= son; ++r) {
                if (Uyar(r))
                    yeni.push_back(r);
            }
            yeni.insert(yeni.end(), FGorunen.begin() + GorunenKonum(son + 1), FGorunen.end());
            Yerlestir(std::move(yeni));
        }
    }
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
    FGirdi->selectAll();
}

QString TListeSuzgecAlani::Metin() const
{
    return FGirdi->text();
}

void TListeSuzgecAlani::SayiGoster(int AGorunen, int AToplam)
{
    FSayi->setText(AGorunen < 0 ? QString() : QStringLiteral("%1 / %2").arg(AGorunen).arg(AToplam));
}

QString TListeSuzgecAlani::SayiMetni() const
{
    return FSayi->text();
}

// Esc belongs to the field while it has the focus, before any shortcut of the window.
bool TListeSuzgecAlani::eventFilter(QObject* ANesne, QEvent* AOlay)
{
    if (ANesne == FGirdi &&
        (AOlay->type() == QEvent::ShortcutOverride || AOlay->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(AOlay)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(AOlay)->modifiers() == Qt::NoModifier) {
        AOlay->accept();
        if (AOlay->type() == QEvent::KeyPress) {
            FGirdi->clear();
            hide();
            emit Kapandi();
        }
        return true;
    }
    return QWidget::eventFilter(ANesne, AOlay);
}
