// TAnaForm: the window's own part of the settings (its size, place and list width) and the
// restore of the last session into the list box.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_liste_kutusu.h"
#include "u_zelvaro_oynatici_ayar.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_masaustu.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>
#include <exception>

namespace {

constexpr int VarsayilanGenislik = 1100;
constexpr int VarsayilanYukseklik = 700;
// The default size leaves this much of the screen free on each side for the window's frame.
constexpr int CerceveYeri = 20;
// The video area keeps at least this width beside a restored list.
constexpr int EnAzVideoGenisligi = 200;

// The room for the window: the available part of its screen; empty when unknown.
QSize EkranAlani(const QWidget& APencere)
{
    const QScreen* ekran = APencere.screen() ? APencere.screen() : QGuiApplication::primaryScreen();
    return ekran ? ekran->availableGeometry().size() : QSize();
}

// The layout's default size, fitted to the free area AAlan of a screen (when known) with
// CerceveYeri left free on each side for the window's frame; never below 640 × 480.
QSize VarsayilanBoyut(const QSize& AAlan)
{
    QSize boyut(VarsayilanGenislik, VarsayilanYukseklik);
    if (AAlan.isValid())
        boyut = boyut.boundedTo(AAlan - QSize(2 * CerceveYeri, 2 * CerceveYeri));
    return boyut.expandedTo(QSize(640, 480));
}

} // namespace

void TAnaForm::PencereAyariniUygula(const TOkunanAyarlar& AOkunan)
{
    FKayitliBoyut = AOkunan.Boyut;
    FKayitliListeGenisligi = AOkunan.ListeGenisligi;
    FSonAcilanlar = AOkunan.SonAcilanlar;
    BuyutAyarla(AOkunan.Buyut);
    SonAcilanlariGoster();
    // A stored size never puts the window beyond its screen, and the list leaves the video
    // area its room: the values come from another screen, or from a hand-edited file.
    // Without a stored size, the default fitted to the screen (VarsayilanBoyut).
    const QSize alan = EkranAlani(*this);
    const QSize varsayilan = VarsayilanBoyut(alan);
    if (!AOkunan.GenislikVar)
        FKayitliBoyut.setWidth(varsayilan.width());
    if (!AOkunan.YukseklikVar)
        FKayitliBoyut.setHeight(varsayilan.height());
    if (alan.isValid()) {
        if (AOkunan.GenislikVar)
            FKayitliBoyut.setWidth(std::min(FKayitliBoyut.width(), alan.width()));
        if (AOkunan.YukseklikVar)
            FKayitliBoyut.setHeight(std::min(FKayitliBoyut.height(), alan.height()));
    }
    // A damaged text keeps the columns as they are (the next save writes them whole).
    if (!AOkunan.ListeSutunlari.isEmpty())
        static_cast<TListeKutusu*>(FListe)->SutunDuzeniniUygula(AOkunan.ListeSutunlari);
    if (FKayitliListeGenisligi > 0) {
        const int pencere = FKayitliBoyut.width() > 0 ? FKayitliBoyut.width() : VarsayilanGenislik;
        const int enGenis = pencere - EnAzVideoGenisligi - (FAyirici ? FAyirici->handleWidth() : 4);
        FKayitliListeGenisligi = enGenis > 0 ? std::min(FKayitliListeGenisligi, enGenis) : -1;
    }
}

TPencereAyari TAnaForm::PencereAyari() const
{
    TPencereAyari p;
    const Qt::WindowStates durum = windowState();
    const bool normal =
        !FTamEkran && !(durum & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (normal) {
        p.Boyut = size();
        // Window position (desktop integration, u_zelvaro_masaustu.h): beside the size, when
        // it is.
        if (PencereYeriSaklanir())
            p.Yer = pos();
    }
    // Hidden in full screen the list keeps its last geometry; one never laid out (the window
    // was never shown) has no width of its own yet.
    p.ListeGenisligi = FListe->testAttribute(Qt::WA_WState_Created) ? FListe->width()
                       : FKayitliListeGenisligi > 0                 ? FKayitliListeGenisligi
                                                                    : 300;
    p.SonAcilanlar = FSonAcilanlar;
    p.Buyut = Buyut();
    p.ListeSutunlari = static_cast<const TListeKutusu*>(FListe)->SutunDuzeni();
    return p;
}

void TAnaForm::PencereBoyutunuUygula()
{
    // The screen the window opens on: the one it is on, else the primary one.
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect alan = ekran ? ekran->availableGeometry() : QRect();
    QSize boyut = FKayitliBoyut;
    if (!boyut.isValid() || boyut.width() <= 0 || boyut.height() <= 0)
        boyut = VarsayilanBoyut(alan.size());
    resize(boyut.expandedTo(minimumSize()));
    if (alan.isValid()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(alan.center());
        move(r.topLeft());
    }
    // Window position (desktop integration, u_zelvaro_masaustu.h): the stored place instead
    // of the centre, kept on the screens there are now.
    if (const std::optional<QPoint> yer = KayitliPencereYeri(IniKullanici(), size()))
        move(*yer);
}

void TAnaForm::OturumuYukle()
{
    PencereBoyutunuUygula();
    if (FKayitliListeGenisligi > 0 && FAyirici && FAyirici->count() >= 2) {
        const int toplam = std::max(FAyirici->width(), width());
        FAyirici->setSizes({FKayitliListeGenisligi, std::max(1, toplam - FKayitliListeGenisligi -
                                                                    FAyirici->handleWidth())});
    }
    if (!OynaticiOturumunuYukle()) {
        try {
            KitapligiTara();
        } catch (const std::exception&) {
            // A folder list file in the library that cannot be read: keep what was found.
            IstisnaYaz("oturum yukleme");
            ListeyiTazele();
        }
        FListeDegisti = false;
        OtomatikKaydiBaslat();
        return;
    }
    ListeyiTazele();
    if (const std::int32_t devam = DevamIndeksKaydi(); devam >= 0) {
        const QModelIndex satir = SatirIndeksi(devam);
        FListe->selectionModel()->setCurrentIndex(satir, QItemSelectionModel::ClearAndSelect);
        FListe->scrollTo(satir);
    }
    FListeDegisti = false;
    OtomatikKaydiBaslat();
}
