/*
 * Fills a tree of artists, albums and tracks from the library's rows and narrows it by a folded
 * search text. Doldur groups and sorts the rows, rebuilds the items, opens again what was open,
 * and lets Suz hide what does not match. Covers take a detour: KapakIste has the pool decode an
 * image, and the result returns to the window thread, where it is cached by path and, if no refill
 * came in between, put on the album's item. Drags and activation both collect their files through
 * TKitaplikAgaci::Dosyalar.
 */
#include "u_zelvaro_kitaplik_gorunumu.h"

#include "u_zelvaro_ana_kapak.h"
#include "u_zelvaro_katlama.h"

#include <QCollator>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace {

// Rounds to the nearest second and does not split off hours: 59,600 ms gives 60 s and so "1:00",
// and 3,600,000 ms gives "60:00". A negative length yields an empty text.
QString SureMetni(std::int64_t AMs)
{
    if (AMs < 0)
        return {};
    const std::int64_t Sn = (AMs + 500) / 1000;
    return QStringLiteral("%1:%2").arg(Sn / 60).arg(Sn % 60, 2, 10, QLatin1Char('0'));
}

// Texts in the user's order: Turkish letters where they belong, numbers by their value.
struct TSiralayici {
    QCollator C{QLocale(QLocale::Turkish, QLocale::Turkey)};
    TSiralayici()
    {
        C.setNumericMode(true);
        // Names that differ only in case compare as equal, so the maps in Doldur put them under
        // one entry, which keeps the spelling of the row met first.
        C.setCaseSensitivity(Qt::CaseInsensitive);
    }
    bool operator()(const QString& A, const QString& B) const { return C.compare(A, B) < 0; }
};

} // namespace

QStringList TKitaplikAgaci::Dosyalar(const QTreeWidgetItem* AOge)
{
    QStringList Sonuc;
    if (!AOge)
        return Sonuc;
    const QString Yol = AOge->data(0, TKitaplikGorunumu::rlYol).toString();
    if (!Yol.isEmpty())
        Sonuc << Yol;
    // Depth first, so the files come out in the order of the items, whatever level AOge is at.
    // Artists and albums have no rlYol and just pass on the files of their children.
    for (int i = 0; i < AOge->childCount(); ++i)
        Sonuc << Dosyalar(AOge->child(i));
    return Sonuc;
}

QStringList TKitaplikAgaci::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* TKitaplikAgaci::mimeData(const QList<QTreeWidgetItem*>& AOgeler) const
{
    QList<QUrl> Adresler;
    QSet<QString> Gorulen;
    // In the tree's order, each file once (an album and one of its tracks both selected).
    QList<QTreeWidgetItem*> Sirali = AOgeler;
    // Tops are viewport coordinates, negative for rows scrolled off above, and still compare
    // rightly.
    std::sort(Sirali.begin(), Sirali.end(), [this](QTreeWidgetItem* A, QTreeWidgetItem* B) {
        return visualItemRect(A).top() < visualItemRect(B).top();
    });
    for (const QTreeWidgetItem* O : Sirali) {
        for (const QString& Y : Dosyalar(O)) {
            if (!Gorulen.contains(Y)) {
                Gorulen.insert(Y);
                Adresler << QUrl::fromLocalFile(Y);
            }
        }
    }
    auto* Veri = new QMimeData;
    Veri->setUrls(Adresler);
    return Veri;
}

TKitaplikGorunumu::TKitaplikGorunumu(QWidget* AParent) : QWidget(AParent)
{
    FIsci.setMaxThreadCount(1);
    auto* Dikey = new QVBoxLayout(this);
    Dikey->setContentsMargins(2, 2, 2, 2);
    Dikey->setSpacing(2);
    FArama = new QLineEdit(this);
    FArama->setPlaceholderText(QStringLiteral("Kitaplıkta ara"));
    FArama->setClearButtonEnabled(true);
    Dikey->addWidget(FArama);
    FAgac = new TKitaplikAgaci(this);
    FAgac->setColumnCount(2);
    FAgac->setHeaderHidden(true);
    FAgac->header()->setStretchLastSection(false);
    FAgac->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FAgac->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    FAgac->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FAgac->setDragEnabled(true);
    FAgac->setDragDropMode(QAbstractItemView::DragOnly);
    FAgac->setIconSize(QSize(KKapakKenari, KKapakKenari));
    FAgac->setUniformRowHeights(false);
    Dikey->addWidget(FAgac, 1);
    FSayi = new QLabel(this);
    Dikey->addWidget(FSayi);

    connect(FArama, &QLineEdit::textChanged, this, [this](const QString& AMetin) {
        FAnahtar = Katla(AMetin.trimmed());
        Suz();
    });
    // Double click and Enter.
    connect(FAgac, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* AOge) {
        const QStringList Yollar = TKitaplikAgaci::Dosyalar(AOge);
        if (!Yollar.isEmpty())
            emit EkleVeOynat(Yollar);
    });
    FSayi->setText(QStringLiteral("0 parça"));
}

TKitaplikGorunumu::~TKitaplikGorunumu()
{
    // Tasks not yet begun are dropped, leaving only the running one to wait for. The wait is
    // needed because a task posts its result to this object.
    FIsci.clear();
    FIsci.waitForDone();
}

void TKitaplikGorunumu::Doldur(const std::vector<TKitaplikKaydi>& ASatirlar)
{
    // From here on, results of earlier requests no longer reach the tree. The waiting map is
    // emptied because its pointers lead to items that clear() below deletes.
    ++FNesil;
    FKapakBekleyen.clear();
    const TSiralayici Sira;
    // artist -> album -> rows
    std::map<QString, std::map<QString, std::vector<const TKitaplikKaydi*>, TSiralayici>,
             TSiralayici>
        Agac(Sira);
    for (const TKitaplikKaydi& K : ASatirlar) {
        // The inner map needs its comparator handed in, here a copy of Sira. The entries point
        // into ASatirlar, which must not change until the tree is built.
        auto& Albumler = Agac.try_emplace(K.Bilgi.Sanatci, Sira).first->second;
        Albumler[K.Bilgi.Album].push_back(&K);
    }
    // The artists and albums open now stay open (a refill comes with every change).
    QSet<QString> Acik;
    for (int s = 0; s < FAgac->topLevelItemCount(); ++s) {
        const QTreeWidgetItem* Sanatci = FAgac->topLevelItem(s);
        if (!Sanatci->isExpanded())
            continue;
        Acik.insert(Sanatci->text(0));
        for (int a = 0; a < Sanatci->childCount(); ++a) {
            if (Sanatci->child(a)->isExpanded())
                Acik.insert(Sanatci->text(0) + u'\n' + Sanatci->child(a)->text(0));
        }
    }
    const int Kaydirma = FAgac->verticalScrollBar()->value();
    FAgac->setUpdatesEnabled(false);
    FAgac->clear();
    FParcaSayisi = 0;
    QList<QTreeWidgetItem*> Sanatcilar;
    for (auto& [Sanatci, Albumler] : Agac) {
        const QString SanatciAdi =
            Sanatci.isEmpty() ? QStringLiteral("Bilinmeyen sanatçı") : Sanatci;
        auto* SanatciOgesi = new QTreeWidgetItem({SanatciAdi});
        // Folded from the name in the row, so the search does not look in the placeholder for an
        // unknown artist.
        SanatciOgesi->setData(0, rlAnahtar, Katla(Sanatci));
        QFont Kalin = SanatciOgesi->font(0);
        Kalin.setBold(true);
        SanatciOgesi->setFont(0, Kalin);
        for (auto& [Album, Parcalar] : Albumler) {
            // Disc, then track number, then file name: disc 1 track 9 comes before disc 2 track 1,
            // and equal numbers fall back to the names, "2.mp3" before "10.mp3".
            std::sort(Parcalar.begin(), Parcalar.end(),
                      [&](const TKitaplikKaydi* A, const TKitaplikKaydi* B) {
                          if (A->Bilgi.DiskNo != B->Bilgi.DiskNo)
                              return A->Bilgi.DiskNo < B->Bilgi.DiskNo;
                          if (A->Bilgi.ParcaNo != B->Bilgi.ParcaNo)
                              return A->Bilgi.ParcaNo < B->Bilgi.ParcaNo;
                          return Sira(QFileInfo(A->Yol).fileName(), QFileInfo(B->Yol).fileName());
                      });
            std::int32_t Yil = 0;
            // The album's year is the latest among its tracks: 1998, 0 and 2001 give 2001.
            for (const TKitaplikKaydi* P : Parcalar)
                Yil = std::max(Yil, P->Bilgi.Yil);
            const QString AlbumAdi = Album.isEmpty() ? QStringLiteral("Albümsüz") : Album;
            auto* AlbumOgesi =
                new QTreeWidgetItem({AlbumAdi, Yil > 0 ? QString::number(Yil) : QString()});
            AlbumOgesi->setData(0, rlAnahtar, Katla(Album));
            // The first track after sorting stands for the album. There is one, as an album entry
            // only comes into being with a row pushed into it.
            const QString KapakYolu = Parcalar.front()->Yol;
            AlbumOgesi->setData(0, rlKapakYolu, KapakYolu);
            for (const TKitaplikKaydi* P : Parcalar) {
                QString Baslik = P->Bilgi.Baslik.isEmpty() ? QFileInfo(P->Yol).completeBaseName()
                                                           : P->Bilgi.Baslik;
                if (P->Bilgi.ParcaNo > 0)
                    Baslik = QStringLiteral("%1. ").arg(P->Bilgi.ParcaNo, 2, 10, QLatin1Char('0')) +
                             Baslik;
                auto* ParcaOgesi = new QTreeWidgetItem({Baslik, SureMetni(P->Bilgi.SureMs)});
                ParcaOgesi->setData(0, rlYol, P->Yol);
                // Built from the tag's title and not the shown text, so the number prefix is not
                // searched. The line break keeps a text without one from matching across title and
                // file name.
                QString Anahtar = Katla(P->Bilgi.Baslik);
                Anahtar += u'\n';
                KatlaEkle(QFileInfo(P->Yol).fileName(), Anahtar);
                ParcaOgesi->setData(0, rlAnahtar, Anahtar);
                ParcaOgesi->setToolTip(0, P->Yol);
                ParcaOgesi->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
                AlbumOgesi->addChild(ParcaOgesi);
                ++FParcaSayisi;
            }
            SanatciOgesi->addChild(AlbumOgesi);
            // A cached null icon means the file was looked at and no cover found. It counts as an
            // answer, so the look is not repeated with every refill.
            if (const auto It = FKapaklar.constFind(KapakYolu); It != FKapaklar.cend()) {
                if (!It->isNull())
                    AlbumOgesi->setIcon(0, *It);
            } else {
                FKapakBekleyen.insert(KapakYolu, AlbumOgesi);
                KapakIste(AlbumOgesi);
            }
        }
        Sanatcilar << SanatciOgesi;
    }
    // Items can only be expanded or hidden once they are in the tree, so the open state and the
    // search come after this.
    FAgac->addTopLevelItems(Sanatcilar);
    for (QTreeWidgetItem* Sanatci : std::as_const(Sanatcilar)) {
        if (!Acik.contains(Sanatci->text(0)))
            continue;
        Sanatci->setExpanded(true);
        for (int a = 0; a < Sanatci->childCount(); ++a) {
            if (Acik.contains(Sanatci->text(0) + u'\n' + Sanatci->child(a)->text(0)))
                Sanatci->child(a)->setExpanded(true);
        }
    }
    Suz();
    // Last, since a scroll bar holds its value within a range that depends on the rows open and
    // shown.
    FAgac->verticalScrollBar()->setValue(Kaydirma);
    FAgac->setUpdatesEnabled(true);
}

void TKitaplikGorunumu::KapakIste(QTreeWidgetItem* AAlbum)
{
    const QString Yol = AAlbum->data(0, rlKapakYolu).toString();
    // The task takes along the path and the fill's number, not the item: a refill may delete the
    // item while the cover is being decoded.
    const std::uint64_t Nesil = FNesil;
    FIsci.start([this, Yol, Nesil] {
        const QImage Resim = TKapakCizici::KapakBul(Yol, QSize(KKapakKenari, KKapakKenari));
        QMetaObject::invokeMethod(
            this,
            [this, Yol, Nesil, Resim] {
                // QPixmap belongs to the window thread, so the worker hands over a QImage and the
                // conversion waits until here.
                const QIcon Simge = Resim.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Resim));
                FKapaklar.insert(Yol, Simge);
                // The cover of an older fill is cached above all the same, but the waiting map now
                // belongs to the newer fill, which made its own request for a file it missed.
                if (Nesil != FNesil)
                    return;
                QTreeWidgetItem* Album = FKapakBekleyen.take(Yol);
                if (Album && !Simge.isNull())
                    Album->setIcon(0, Simge);
            },
            Qt::QueuedConnection);
    });
}

void TKitaplikGorunumu::Ara(const QString& AMetin)
{
    FArama->setText(AMetin);
}

// A match is passed down and counts are passed up. If the artist matches, all its albums and
// tracks show; if just the album does, all its tracks; otherwise each track is judged by its own
// key. An album or artist without a shown track is hidden.
void TKitaplikGorunumu::Suz()
{
    FGorunenParca = 0;
    const bool Hepsi = FAnahtar.isEmpty();
    for (int s = 0; s < FAgac->topLevelItemCount(); ++s) {
        QTreeWidgetItem* Sanatci = FAgac->topLevelItem(s);
        const bool SanatciTutar =
            Hepsi || Sanatci->data(0, rlAnahtar).toString().contains(FAnahtar);
        int SanatciGorunen = 0;
        for (int a = 0; a < Sanatci->childCount(); ++a) {
            QTreeWidgetItem* Album = Sanatci->child(a);
            const bool AlbumTutar =
                SanatciTutar || Album->data(0, rlAnahtar).toString().contains(FAnahtar);
            int AlbumGorunen = 0;
            for (int p = 0; p < Album->childCount(); ++p) {
                QTreeWidgetItem* Parca = Album->child(p);
                const bool Gorunur =
                    AlbumTutar || Parca->data(0, rlAnahtar).toString().contains(FAnahtar);
                Parca->setHidden(!Gorunur);
                AlbumGorunen += Gorunur ? 1 : 0;
            }
            Album->setHidden(AlbumGorunen == 0);
            // Opened only when the match lies deeper: with 2 of 12 tracks matching, those 2 come
            // into view, while an album found by its own name stays as it is. Emptying the search
            // closes nothing again.
            if (!Hepsi && AlbumGorunen > 0 && !AlbumTutar)
                Album->setExpanded(true);
            SanatciGorunen += AlbumGorunen;
        }
        Sanatci->setHidden(SanatciGorunen == 0);
        if (!Hepsi && SanatciGorunen > 0 && !SanatciTutar)
            Sanatci->setExpanded(true);
        FGorunenParca += SanatciGorunen;
    }
    FSayi->setText(Hepsi ? QStringLiteral("%1 parça").arg(FParcaSayisi)
                         : QStringLiteral("%1 / %2").arg(FGorunenParca).arg(FParcaSayisi));
}
