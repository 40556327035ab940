// The list box's view: its header, its columns as the settings keep them, the room for the
// search field and the start of a drag of rows.
#include "u_zelvaro_liste_kutusu.h"

#include "u_zelvaro_ana_model.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>

#include <array>
#include <vector>

namespace {

// The settings' names of the columns, by TListeSutunu.
constexpr std::array<const char*, lsSayi> KSutunAdlari = {"baslik", "numara", "sanatci",
                                                          "album",  "sure",   "yol"};

// Gives the column's index in KSutunAdlari, which is also its section in the header, or -1 for a
// name that is not there. The comparison is exact, case included.
int SutunBul(QStringView AAd)
{
    for (int i = 0; i < lsSayi; ++i)
        if (AAd == QLatin1StringView(KSutunAdlari[static_cast<std::size_t>(i)]))
            return i;
    return -1;
}

// Every selection takes the whole rows of what it names.
class TSatirSecimi : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;
    void select(const QModelIndex& AIndeks, QItemSelectionModel::SelectionFlags AKomut) override
    {
        select(QItemSelection(AIndeks, AIndeks), AKomut);
    }
    void select(const QItemSelection& ASecim, QItemSelectionModel::SelectionFlags AKomut) override
    {
        // NoUpdate has to stay untouched: with Rows added, a command to change nothing would no
        // longer equal it.
        if (AKomut != NoUpdate)
            AKomut |= Rows;
        QItemSelectionModel::select(ASecim, AKomut);
    }
};

// A drag of rows that did not start in AKutu.
bool YabanciSatirlar(const QDropEvent* AOlay, const QWidget* AKutu)
{
    // source() is null for a drag from another process, so its rows count as foreign too. A drag
    // without the row format, such as plain files, passes.
    return AOlay->mimeData() && AOlay->mimeData()->hasFormat(TListeModeli::KSatirTuru) &&
           AOlay->source() != AKutu;
}

} // namespace

void TListeKutusu::setModel(QAbstractItemModel* AModel)
{
    QItemSelectionModel* eski = selectionModel();
    QTreeView::setModel(AModel);
    QItemSelectionModel* varsayilan = selectionModel();
    if (AModel)
        setSelectionModel(new TSatirSecimi(AModel, this));
    // QTreeView::setModel puts in a selection model of its own, which the row-selecting one has
    // just replaced. If the base kept the present one instead, it is the same as eski and is freed
    // below.
    if (varsayilan && varsayilan != eski)
        varsayilan->deleteLater();
    if (eski)
        eski->deleteLater();
}

void TListeKutusu::dragEnterEvent(QDragEnterEvent* AOlay)
{
    if (YabanciSatirlar(AOlay, this)) {
        AOlay->ignore();
        return;
    }
    QTreeView::dragEnterEvent(AOlay);
}

void TListeKutusu::dragMoveEvent(QDragMoveEvent* AOlay)
{
    if (YabanciSatirlar(AOlay, this)) {
        AOlay->ignore();
        return;
    }
    QTreeView::dragMoveEvent(AOlay);
}

void TListeKutusu::dropEvent(QDropEvent* AOlay)
{
    // The base class is what hands a drop to the model, so returning here keeps foreign rows out
    // of the list.
    if (YabanciSatirlar(AOlay, this)) {
        AOlay->ignore();
        return;
    }
    QTreeView::dropEvent(AOlay);
}

void TListeKutusu::dataChanged(const QModelIndex& ASol, const QModelIndex& ASag,
                               const QList<int>& ARoller)
{
    // Only a range of several top-level rows takes this shortcut: rows 10 to 5,000 cost one
    // repaint request for the viewport. A change within a single row goes on to QTreeView.
    if (ASol.isValid() && ASag.isValid() && ASol.row() != ASag.row() &&
        ASol.parent() == rootIndex()) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(ASol, ASag, ARoller);
}

TListeKutusu::TListeKutusu(QWidget* AParent) : QTreeView(AParent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    QHeaderView* baslik = header();
    baslik->setSectionsMovable(true);
    baslik->setSectionsClickable(true);
    baslik->setHighlightSections(false);
    baslik->setStretchLastSection(false);
    baslik->setSortIndicatorShown(false);
    baslik->setMinimumSectionSize(24);
    baslik->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    baslik->setContextMenuPolicy(Qt::CustomContextMenu);
    FSutunMenusu = new QMenu(QStringLiteral("Sütunlar"), this);
    connect(baslik, &QWidget::customContextMenuRequested, this, [this](const QPoint& AYer) {
        SutunMenusunuKur();
        FSutunMenusu->popup(header()->mapToGlobal(AYer));
    });
    connect(baslik, &QHeaderView::sectionResized, this, [this](int ASutun, int, int AYeni) {
        // Hiding a section reports a new width of 0; leaving that out keeps the last real width
        // for SutunDuzeni.
        if (ASutun >= 0 && ASutun < lsSayi && AYeni > 0)
            FGenislik[static_cast<std::size_t>(ASutun)] = AYeni;
        // Widths changed by this class itself, while FYerlesiyor is set, are not reported as the
        // user's.
        if (!FYerlesiyor)
            emit SutunlarDegisti();
    });
    connect(baslik, &QHeaderView::sectionMoved, this, [this](int, int, int) {
        if (!FYerlesiyor)
            emit SutunlarDegisti();
    });
}

void TListeKutusu::SutunMenusunuKur()
{
    FSutunMenusu->clear();
    const QHeaderView* baslik = header();
    int gorunen = 0;
    for (int i = 0; i < lsSayi; ++i)
        gorunen += !baslik->isSectionHidden(i);
    // In the order shown.
    for (int g = 0; g < lsSayi; ++g) {
        const int sutun = baslik->logicalIndex(g);
        QAction* a = FSutunMenusu->addAction(TListeModeli::SutunBasligi(sutun));
        a->setCheckable(true);
        a->setChecked(!baslik->isSectionHidden(sutun));
        // The last column shown stays.
        a->setEnabled(!(a->isChecked() && gorunen == 1));
        // Connected after setChecked, so that filling in the check does not already switch the
        // column.
        connect(a, &QAction::toggled, this, [this, sutun](bool AGorunur) {
            header()->setSectionHidden(sutun, !AGorunur);
            if (AGorunur && header()->sectionSize(sutun) < header()->minimumSectionSize())
                header()->resizeSection(sutun, 100);
            emit SutunlarDegisti();
        });
    }
}

void TListeKutusu::UstBosluk(int AYukseklik)
{
    FUstBosluk = AYukseklik;
    updateGeometries();
}

void TListeKutusu::updateGeometries()
{
    QTreeView::updateGeometries();
    // With no room asked for, the layout QTreeView just made stands. The flag keeps this part from
    // running inside itself, as moving the viewport or the header can lead back here, and keeps
    // the stretched title's new width from being reported.
    if (FUstBosluk <= 0 || FYerlesiyor)
        return;
    FYerlesiyor = true;
    // The header below the search field, the rows below the header.
    QHeaderView* baslik = header();
    const int yukseklik = baslik->isHidden() ? 0 : baslik->geometry().height();
    // With a room of 30 and a header 24 high the rows begin at 54 and the header at 30, which is
    // 24 above the viewport's top (frame left aside).
    setViewportMargins(0, FUstBosluk + yukseklik, 0, 0);
    const QRect alan = viewport()->geometry();
    baslik->setGeometry(alan.left(), alan.top() - yukseklik, alan.width(), yukseklik);
    FYerlesiyor = false;
}

void TListeKutusu::VarsayilanSutunlar()
{
    SutunDuzeniniUygula(
        QStringLiteral("numara:36,baslik:200,sanatci:80,album:80,sure:52,-yol:300"));
}

QString TListeKutusu::SutunDuzeni() const
{
    const QHeaderView* baslik = header();
    QStringList parcalar;
    for (int g = 0; g < baslik->count(); ++g) {
        const int sutun = baslik->logicalIndex(g);
        if (sutun < 0 || sutun >= lsSayi)
            continue;
        // A hidden column's width comes from FGenislik and is written as at least 1, because
        // SutunDuzeniniUygula refuses less.
        parcalar << QStringLiteral("%1%2:%3")
                        .arg(baslik->isSectionHidden(sutun) ? QStringLiteral("-") : QString(),
                             QLatin1StringView(KSutunAdlari[static_cast<std::size_t>(sutun)]))
                        .arg(baslik->isSectionHidden(sutun)
                                 ? std::max(FGenislik[static_cast<std::size_t>(sutun)], 1)
                                 : baslik->sectionSize(sutun));
    }
    return parcalar.join(u',');
}

// Reads the whole text into ayarlar before touching the header, which is what lets a bad part at
// the end leave the columns as they were. An empty text is one part without a colon and so fails.
bool TListeKutusu::SutunDuzeniniUygula(const QString& AMetin)
{
    struct TSutunAyari {
        int Sutun;
        int Genislik;
        bool Gizli;
    };
    std::vector<TSutunAyari> ayarlar;
    std::array<bool, lsSayi> goruldu{};
    bool gorunenVar = false;
    for (const QStringView parca : QStringView(AMetin).split(u',')) {
        const QStringView p = parca.trimmed();
        const bool gizli = p.startsWith(u'-');
        const qsizetype iki = p.indexOf(u':');
        if (iki < 0)
            return false;
        // "-yol:300" has its colon at 4: the name is the 3 characters from 1 on, the width what
        // follows the colon.
        const int sutun = SutunBul(p.sliced(gizli ? 1 : 0, iki - (gizli ? 1 : 0)));
        bool sayi = false;
        const int genislik = p.sliced(iki + 1).toInt(&sayi);
        if (sutun < 0 || !sayi || genislik < 1 || genislik > 10000 ||
            goruldu[static_cast<std::size_t>(sutun)])
            return false;
        goruldu[static_cast<std::size_t>(sutun)] = true;
        gorunenVar = gorunenVar || !gizli;
        ayarlar.push_back({sutun, genislik, gizli});
    }
    if (!gorunenVar)
        return false;
    QHeaderView* baslik = header();
    // The header has its sections only once a model is set, so a call before setModel fails.
    if (baslik->count() < lsSayi)
        return false;
    FYerlesiyor = true;
    // The title takes what the other columns leave of the width (so the duration stays in
    // view in a narrow list); the others keep the widths the user gives them.
    baslik->setSectionResizeMode(QHeaderView::Interactive);
    baslik->setSectionResizeMode(lsBaslik, QHeaderView::Stretch);
    for (std::size_t g = 0; g < ayarlar.size(); ++g) {
        const TSutunAyari& a = ayarlar[g];
        // After step g the places 0 to g hold the first g + 1 named columns, so later moves do not
        // disturb them and unnamed ones are pushed behind. From numara, baslik, album, the text
        // "album:80,numara:36" gives album, numara, baslik.
        baslik->moveSection(baslik->visualIndex(a.Sutun), static_cast<int>(g));
        const int genislik = std::max(a.Genislik, baslik->minimumSectionSize());
        // Shown while its width is set, then hidden if the text says so. FGenislik is written
        // directly, since a width that stays the same sends no sectionResized.
        baslik->setSectionHidden(a.Sutun, false);
        baslik->resizeSection(a.Sutun, genislik);
        FGenislik[static_cast<std::size_t>(a.Sutun)] = genislik;
        baslik->setSectionHidden(a.Sutun, a.Gizli);
    }
    FYerlesiyor = false;
    return true;
}

void TListeKutusu::startDrag(Qt::DropActions)
{
    // The rows, once each (a row's cells are all selected); the drop moves them (the list
    // model's drop), and nothing is removed here when it ends.
    QModelIndexList satirlar;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (i.column() == 0)
            satirlar << i;
    if (satirlar.isEmpty())
        return;
    QMimeData* veri = model()->mimeData(satirlar);
    if (!veri)
        return;
    // This view as the drag's source is what YabanciSatirlar compares later, so rows dragged
    // within the list are accepted. The drag takes ownership of veri.
    auto* surukleme = new QDrag(this);
    surukleme->setMimeData(veri);
    surukleme->exec(Qt::MoveAction, Qt::MoveAction);
}
