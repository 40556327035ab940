// TAnaForm: the list's order as a whole (sorting, moving several rows, files dropped at a
// place), the header of the list box and the search's count.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_liste_kutusu.h"
#include "u_zelvaro_liste_suzgec.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <exception>

namespace {

// The field a column sorts by; none for the number.
std::optional<TSiralamaAlani> SutunAlani(int ASutun)
{
    switch (ASutun) {
    case lsBaslik:
        return saBaslik;
    case lsSanatci:
        return saSanatci;
    case lsAlbum:
        return saAlbum;
    case lsSure:
        return saSure;
    case lsYol:
        return saYol;
    default:
        return std::nullopt;
    }
}

int AlanSutunu(TSiralamaAlani AAlan)
{
    switch (AAlan) {
    case saBaslik:
        return lsBaslik;
    case saSanatci:
        return lsSanatci;
    case saAlbum:
        return lsAlbum;
    case saSure:
        return lsSure;
    case saYol:
        return lsYol;
    }
    return lsBaslik;
}

} // namespace

void TAnaForm::ListeSutunlariniKur()
{
    auto* kutu = static_cast<TListeKutusu*>(FListe);
    kutu->VarsayilanSutunlar();
    QHeaderView* baslik = FListe->header();
    connect(baslik, &QHeaderView::sectionClicked, this, [this](int ASutun) {
        if (const std::optional<TSiralamaAlani> alan = SutunAlani(ASutun))
            SiralaDegistir(*alan);
    });
    connect(kutu, &TListeKutusu::SutunlarDegisti, this, [this] {
        if (FOynatici)
            KayitIste();
    });
    // Another edit of the list since the sort: no column's order is shown any more.
    connect(FListeModeli, &QAbstractItemModel::modelReset, FListe, [this] {
        if (FSonSiralama && Liste().DegisiklikSayaci() != FSiralamaSayaci) {
            FSonSiralama.reset();
            FListe->header()->setSortIndicatorShown(false);
        }
    });
    FListe->setDragEnabled(true);
    FListe->setAcceptDrops(true);
    FListe->setDropIndicatorShown(true);
    FListe->setDragDropMode(QAbstractItemView::DragDrop);
    FListe->setDragDropOverwriteMode(false);
    FListe->setDefaultDropAction(Qt::MoveAction);
    // A drop on the list box is a command like the others (the command table's).
    FListeModeli->BirakmaIsleyicisi(
        [this](std::vector<std::int32_t> AOgeler, QStringList AYollar, std::int32_t AHedef) {
            if (!AOgeler.empty()) {
                QVariantList ogeler;
                for (const std::int32_t i : AOgeler)
                    ogeler << i;
                KomutCalistir(kmSatirlariTasi, QVariantMap{{QStringLiteral("ogeler"), ogeler},
                                                           {QStringLiteral("hedef"), AHedef}});
            } else if (!AYollar.isEmpty()) {
                // After the drop has ended: a folder's scan or a list file's error box must
                // not run inside the drag's own loop.
                QMetaObject::invokeMethod(
                    this,
                    [this, AYollar, AHedef] {
                        KomutCalistir(kmYollariYerlestir,
                                      QVariantMap{{QStringLiteral("yollar"), AYollar},
                                                  {QStringLiteral("hedef"), AHedef}});
                    },
                    Qt::QueuedConnection);
            }
        });
    // The count beside the search field follows the rows shown and the list (while the field
    // lives: the models outlive it at the window's end).
    const auto say = [this] { SuzgecSayisiniGoster(); };
    for (QAbstractItemModel* m : {static_cast<QAbstractItemModel*>(FSuzgec),
                                  static_cast<QAbstractItemModel*>(FListeModeli)}) {
        connect(m, &QAbstractItemModel::rowsInserted, FSuzgecAlani, say);
        connect(m, &QAbstractItemModel::rowsRemoved, FSuzgecAlani, say);
        connect(m, &QAbstractItemModel::modelReset, FSuzgecAlani, say);
        connect(m, &QAbstractItemModel::layoutChanged, FSuzgecAlani, say);
    }
    connect(FSuzgecAlani, &TListeSuzgecAlani::MetinDegisti, FSuzgecAlani, say);
}

void TAnaForm::SuzgecSayisiniGoster()
{
    FSuzgecAlani->SayiGoster(FSuzgec->Suzuyor() ? FSuzgec->rowCount() : -1,
                             FListeModeli->rowCount());
}

void TAnaForm::SiralaBaslikKomutu()
{
    SiralaDegistir(saBaslik);
}

void TAnaForm::SiralaSanatciKomutu()
{
    SiralaDegistir(saSanatci);
}

void TAnaForm::SiralaAlbumKomutu()
{
    SiralaDegistir(saAlbum);
}

void TAnaForm::SiralaSureKomutu()
{
    SiralaDegistir(saSure);
}

void TAnaForm::SiralaYolKomutu()
{
    SiralaDegistir(saYol);
}

void TAnaForm::SiralaDegistir(TSiralamaAlani AAlan)
{
    const bool azalan = FSonSiralama == AAlan && !FSonSiralamaAzalan;
    KomutCalistir(kmSirala, QVariantMap{{QStringLiteral("alan"), static_cast<int>(AAlan)},
                                        {QStringLiteral("azalan"), azalan}});
}

void TAnaForm::Sirala(TSiralamaAlani AAlan, bool AAzalan)
{
    const std::int32_t gecerli = GecerliSatir();
    const std::uint64_t once = Liste().DegisiklikSayaci();
    const std::vector<std::int32_t> sira = Liste().SiralamaSirasi(AAlan, AAzalan);
    // The selection follows its items.
    std::vector<std::int32_t> secili;
    for (const QModelIndex& i : FListe->selectionModel()->selectedRows())
        if (const std::int32_t oge = OgeIndeksi(i); oge >= 0)
            secili.push_back(oge);
    SiraUygula(sira);
    FSonSiralama = AAlan;
    FSonSiralamaAzalan = AAzalan;
    FSiralamaSayaci = Liste().DegisiklikSayaci();
    FListe->header()->setSortIndicatorShown(true);
    FListe->header()->setSortIndicator(AlanSutunu(AAlan),
                                       AAzalan ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (Liste().DegisiklikSayaci() == once)
        return;
    std::vector<std::int32_t> yeni(sira.size());
    for (std::size_t i = 0; i < sira.size(); ++i)
        yeni[static_cast<std::size_t>(sira[i])] = static_cast<std::int32_t>(i);
    FListeDegisti = true;
    ListeyiTazele();
    for (const std::int32_t s : secili)
        if (const QModelIndex i = SatirIndeksi(yeni[static_cast<std::size_t>(s)]); i.isValid())
            FListe->selectionModel()->select(i, QItemSelectionModel::Select);
    if (gecerli >= 0)
        if (const QModelIndex i = SatirIndeksi(yeni[static_cast<std::size_t>(gecerli)]);
            i.isValid())
            FListe->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

void TAnaForm::SatirlariTasi(const std::vector<std::int32_t>& AOgeler, std::int32_t AHedef)
{
    const TCalmaListesi& liste = Liste();
    std::vector<std::int32_t> ogeler;
    for (const std::int32_t i : AOgeler)
        if (i >= 0 && i < liste.Sayi())
            ogeler.push_back(i);
    if (ogeler.empty())
        return;
    const std::uint64_t once = liste.DegisiklikSayaci();
    const std::vector<std::int32_t> sira = liste.TasimaSirasi(ogeler, AHedef);
    SiraUygula(sira);
    if (liste.DegisiklikSayaci() == once)
        return;
    // An order made by hand: no column's order any more.
    FSonSiralama.reset();
    FListe->header()->setSortIndicatorShown(false);
    FListeDegisti = true;
    ListeyiTazele();
    // The moved items stay selected, the first of them current.
    std::vector<std::int32_t> yeni(sira.size());
    for (std::size_t i = 0; i < sira.size(); ++i)
        yeni[static_cast<std::size_t>(sira[i])] = static_cast<std::int32_t>(i);
    FListe->clearSelection();
    std::int32_t ilk = INT32_MAX;
    for (const std::int32_t o : ogeler) {
        const std::int32_t y = yeni[static_cast<std::size_t>(o)];
        ilk = std::min(ilk, y);
        if (const QModelIndex i = SatirIndeksi(y); i.isValid())
            FListe->selectionModel()->select(i, QItemSelectionModel::Select);
    }
    if (const QModelIndex i = SatirIndeksi(ilk); i.isValid())
        FListe->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
}

void TAnaForm::YollariYerlestir(const QStringList& AYollar, std::int32_t AHedef)
{
    if (AYollar.isEmpty())
        return;
    QStringList yollar = AYollar;
    TCalmaListesi::YollariSirala(yollar);
    // As for every drop: the first of them starts when nothing plays.
    const bool baslat = Bosta();
    const std::int32_t eski = Liste().Sayi();
    const std::int32_t ilk = AHedef >= 0 && AHedef < eski ? AHedef : eski;
    const auto yerlestir = [&] {
        const std::int32_t yeniSayi = Liste().Sayi();
        if (yeniSayi == eski)
            return false;
        if (ilk < eski) {
            std::vector<std::int32_t> eklenen;
            for (std::int32_t i = eski; i < yeniSayi; ++i)
                eklenen.push_back(i);
            SiraUygula(Liste().TasimaSirasi(eklenen, ilk));
            FSonSiralama.reset();
            FListe->header()->setSortIndicatorShown(false);
            ListeyiTazele();
        }
        return true;
    };
    // Folders are read off the window thread: their items go to the place when they come.
    if (KlasorVar(yollar) || Taraniyor()) {
        KlasorleriTara(yollar, baslat, ilk < eski ? ilk : -1);
        return;
    }
    try {
        YollariEkle(yollar, false);
    } catch (const TListeDosyaHatasi&) {
        // What was added before the list file that failed goes to the place too; the error
        // goes on as for every other way of adding.
        yerlestir();
        throw;
    }
    if (yerlestir() && baslat)
        ParcaOynat(ilk);
}
