// TAnaForm: library folders, adding paths, the list commands and their dialogs.
#include "u_zelvaro_adres.h"
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ana_uygulama.h"
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_surum.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_motor_ff.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>
#include <exception>

namespace {

// Runs the list window's commands: a handler takes its input from a dialog or the selection,
// changes the player's list through FOynatici, then calls ListeyiTazele to bring the view, the
// status line and the autosave up to date. ListeyiTazele writes its own summary to the status
// line, so a handler's own message has to come after it. FListeDegisti is set by adding, removing
// and moving and cleared when a list file is opened or saved; ListeDosyasiniAc reads it to decide
// whether to ask first. Every question, message and file choice goes through the dialog methods at
// the end, where an empty result means cancelled.
const QString BosListeBilgisi = QStringLiteral(
    "Zelvaro\r\n\r\nListe boş\r\nDosya > Dosya ekle ya da dosyaları buraya sürükleyin");

// The decoder library's version text, from the FFmpeg engine's own binding. Empty when
// unavailable.
QString DecoderSurumu()
{
    return TFFMotor::KutuphaneSurumu();
}

} // namespace

// ClearAndSelect makes this the only selected row. When the item has no row in the view, the
// selection is left exactly as it was.
void TAnaForm::SatirSec(std::int32_t AOge)
{
    // An item the search hides is not selected.
    if (const QModelIndex i = SatirIndeksi(AOge); i.isValid())
        FListe->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}

// --- the library and the list box ---

void TAnaForm::KitapligiTara()
{
    FOynatici->KitapligiTara();
    ListeyiTazele();
}

// Ends a scan with one status line out of three: the summary for a library scan, "nothing found"
// for zero added, or the number added. With 12 added to a list that now holds 40, it reads "12
// parça eklendi (liste: 40)".
void TAnaForm::TaramaBittiGoster(bool AKitaplik, std::int32_t AEklenen, std::int32_t AAtlananAd,
                                 const QString& AHata)
{
    // Names the scan had to leave out (not UTF-8) are told, never dropped without a word.
    const QString atlananNotu =
        AAtlananAd > 0
            ? QStringLiteral(" | %1 dosya adı UTF-8 değil, atlandı (günlükte)").arg(AAtlananAd)
            : QString();
    // ListeyiTazele has already written the summary here; it is replaced only when there are
    // skipped names to report.
    if (AKitaplik) {
        ListeyiTazele();
        if (AAtlananAd > 0)
            DurumYaz(FOynatici->DurumMetni() + atlananNotu);
    } else if (AEklenen == 0) {
        DurumYaz(QStringLiteral("eklenecek medya bulunamadı") + atlananNotu);
    } else {
        // Only added paths mark the list as changed. A library scan does not, because its content
        // can be built again from the folders.
        FListeDegisti = true;
        ListeyiTazele();
        DurumYaz(QStringLiteral("%1 parça eklendi (liste: %2)")
                     .arg(AEklenen)
                     .arg(FOynatici->Liste().Sayi()) +
                 atlananNotu);
    }
    // A list file among the paths that could not be read: what came before it stays, the
    // reason is shown (nothing starts).
    if (!AHata.isEmpty()) {
        // Written last on purpose: the status line holds one text, so the error replaces the count
        // shown just above.
        GunlukYaz((QStringLiteral("tarama: ") + AHata).toStdU16String());
        DurumYaz(QStringLiteral("HATA: ") + AHata);
    }
}

// Rebuilds the view after any change to the list. The model reset also drops the selection, so a
// caller that wants a row selected calls SatirSec afterwards.
void TAnaForm::ListeyiTazele()
{
    // The item at the top of the view stays there (rows are the search's: map to the list).
    const std::int32_t ust = OgeIndeksi(FListe->indexAt(QPoint(0, 0)));
    // Painting is off between the reset and the scroll, otherwise the list could be seen jumping
    // before it returns to its place.
    FListe->setUpdatesEnabled(false);
    FListeModeli->Tazele();
    if (const QModelIndex satir = SatirIndeksi(ust); satir.isValid())
        FListe->scrollTo(satir, QAbstractItemView::PositionAtTop);
    FListe->setUpdatesEnabled(true);
    // This overwrites the status line, which is why callers write their own result after
    // ListeyiTazele returns.
    OzetiGoster();
    // Whatever changed the list, the autosave writes it.
    FOynatici->KayitIste();
}

void TAnaForm::OzetiGoster()
{
    DurumYaz(QStringLiteral("%1 parça | kitaplık: %2 klasör | motor: %3")
                 .arg(FOynatici->Liste().Sayi())
                 .arg(FOynatici->Klasorler().size())
                 .arg(FOynatici->MotorNotu()));
}

// Adds plain files directly, but hands the whole request to the scanner when KlasorVar reports a
// folder or a scan is still running. In the direct case an exception from the player passes on to
// the caller once the view has been brought up to date.
void TAnaForm::YollariEkle(const QStringList& AYollar, bool ABaslat)
{
    // Behind a scan still running the paths wait their turn, so that the list keeps the
    // order they were asked for in.
    if (TOynatici::KlasorVar(AYollar) || FOynatici->Taraniyor()) {
        // ABaslat travels with the paths, because the first new index is not known here. The
        // counting and the status text below belong to the direct case only.
        FOynatici->KlasorleriTara(AYollar, ABaslat);
        return;
    }
    std::int32_t toplam = 0;
    // The old count is also the index of the first new item: with 5 items in the list, three new
    // ones take 5, 6 and 7, and playback starts at 5.
    const std::int32_t eski = FOynatici->Liste().Sayi();
    // The list's counter is not reset for each call, so the number for this call is a difference:
    // 3 before and 5 after means 2 names were left out now.
    const std::int32_t atlanan = FOynatici->Liste().AtlananAdSayisi();
    try {
        // The list box shows the new rows before the first of them starts opening.
        toplam = FOynatici->YollariEkle(AYollar, false);
    } catch (...) {
        // The items added before the failing path stay: show them before the error goes on.
        if (FOynatici->Liste().Sayi() != eski) {
            FListeDegisti = true;
            ListeyiTazele();
        }
        throw;
    }
    // Names the scan had to leave out (not UTF-8) are told, never dropped without a word.
    const std::int32_t yeniAtlanan = FOynatici->Liste().AtlananAdSayisi() - atlanan;
    const QString atlananNotu =
        yeniAtlanan > 0
            ? QStringLiteral(" | %1 dosya adı UTF-8 değil, atlandı (günlükte)").arg(yeniAtlanan)
            : QString();
    // Nothing was added, so the list is not marked as changed and the view keeps its selection.
    if (toplam == 0) {
        DurumYaz(QStringLiteral("eklenecek medya bulunamadı") + atlananNotu);
        return;
    }
    FListeDegisti = true;
    ListeyiTazele();
    DurumYaz(
        QStringLiteral("%1 parça eklendi (liste: %2)").arg(toplam).arg(FOynatici->Liste().Sayi()) +
        atlananNotu);
    if (ABaslat)
        FOynatici->ParcaOynat(eski);
}

// Removes the selected items and selects what moved into the lowest freed place. Removing 3, 4 and
// 7 from ten items leaves seven and selects 3; removing 8 and 9 leaves eight, so the choice is
// held to the last item, 7.
void TAnaForm::SecilenleriKaldir()
{
    const QItemSelectionModel* secim = FListe->selectionModel();
    if (!secim->hasSelection())
        return;
    // Selected rows are rows of the view, which the search may have narrowed, so each is turned
    // into its index in the list first.
    std::vector<std::int32_t> satirlar;
    for (const QModelIndex& i : secim->selectedRows())
        if (const std::int32_t oge = OgeIndeksi(i); oge >= 0)
            satirlar.push_back(oge);
    if (satirlar.empty())
        return;
    // Must be read before the next line, which moves the vector away.
    const std::int32_t enAlt = *std::min_element(satirlar.begin(), satirlar.end());
    FOynatici->Kaldir(std::move(satirlar));
    FListeDegisti = true;
    ListeyiTazele();
    const std::int32_t n = FOynatici->Liste().Sayi();
    if (n > 0)
        SatirSec(std::min(enAlt, n - 1));
}

// Moves the current item by AAdim places in the list itself, not among the rows the search shows.
// A step past either end does nothing, so the list is not marked as changed.
void TAnaForm::SecileniTasi(std::int32_t AAdim)
{
    const std::int32_t eski = GecerliSatir();
    if (eski < 0)
        return;
    const std::int32_t yeni = eski + AAdim;
    if (yeni < 0 || yeni >= FOynatici->Liste().Sayi())
        return;
    FOynatici->Tasi(eski, yeni);
    FListeDegisti = true;
    ListeyiTazele();
    // SatirSec does nothing for an item the search hides, so the old selection is cleared
    // separately.
    FListe->clearSelection();
    SatirSec(yeni);
}

// AKlasor is written even when the result is false; callers may use it only after true. A path
// that is not an existing folder is refused the same way as a cancelled dialog.
bool TAnaForm::KlasorSec(QString& AKlasor)
{
    AKlasor = KlasorDiyalogu(QStringLiteral("Klasör seç"));
    return !AKlasor.isEmpty() && QFileInfo(AKlasor).isDir();
}

// Turns "name|patterns" pairs into Qt's filter text. "Çalma listesi
// (*.m3u8;*.m3u)|*.m3u8;*.m3u|Tüm dosyalar|*.*" becomes "Çalma listesi (*.m3u8 *.m3u);;Tüm
// dosyalar (*)".
QString TAnaForm::QtFiltresi(const QString& AFiltre)
{
    // Qt reads the patterns from the parentheses, so a pattern list already at the end of the name
    // has to go before the new one is attached.
    static const QRegularExpression sondakiDesen(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parcalar = AFiltre.split(u'|');
    QStringList filtreler;
    // Walks two parts at a time; a last name without patterns is ignored.
    for (qsizetype i = 0; i + 1 < parcalar.size(); i += 2) {
        QString ad = parcalar[i];
        ad.remove(sondakiDesen);
        QStringList desenler;
        // As a plain wildcard "*.*" asks for a dot in the name, while "*" also matches files
        // without an extension.
        for (const QString& d : parcalar[i + 1].split(u';', Qt::SkipEmptyParts))
            desenler << (d.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : d.trimmed());
        filtreler << ad.trimmed() + QStringLiteral(" (") + desenler.join(u' ') + u')';
    }
    return filtreler.join(QStringLiteral(";;"));
}

// --- commands ---

void TAnaForm::DosyaEkleKomutu()
{
    TDosyaIstegi istek;
    istek.Baslik = QStringLiteral("Listeye dosya ekle");
    istek.Filtre = QtFiltresi(TCalmaListesi::DosyaFiltresi());
    istek.Coklu = true;
    const QStringList dosyalar = DosyaDiyalogu(istek);
    if (dosyalar.isEmpty())
        return;
    // The last ten of them the newest in "Son açılanlar".
    for (qsizetype i = std::max<qsizetype>(0, dosyalar.size() - 10); i < dosyalar.size(); ++i)
        SonAcilanaEkle(dosyalar[i]);
    // New files start playing only when Bosta() is true; otherwise they just join the list.
    YollariEkle(dosyalar, FOynatici->Bosta());
}

void TAnaForm::AdresAcKomutu()
{
    const QString adres = AdresDiyalogu(QStringLiteral("Adres aç")).trimmed();
    if (adres.isEmpty())
        return;
    // Only a stream address: a path typed here is not opened as one, nor the reverse.
    if (!AkisAdresiMi(adres)) {
        DurumYaz(QStringLiteral("HATA: akış adresi değil (http://, https://, rtsp://...): ") +
                 adres);
        return;
    }
    // Unlike added files, a typed address asks to be played without looking at Bosta().
    YollariEkle({adres}, true);
}

void TAnaForm::KlasorEkleKomutu()
{
    QString klasor;
    if (!KlasorSec(klasor))
        return;
    // Recorded before the folder is added, so it appears in the recent menu even if no media is
    // found in it.
    SonAcilanaEkle(klasor);
    YollariEkle({klasor}, FOynatici->Bosta());
}

void TAnaForm::ListeAcKomutu()
{
    TDosyaIstegi istek;
    istek.Baslik = QStringLiteral("Çalma listesi aç");
    istek.Filtre =
        QtFiltresi(QStringLiteral("Çalma listesi (*.m3u8;*.m3u)|*.m3u8;*.m3u|Tüm dosyalar|*.*"));
    // The dialog starts in the data folder. Coklu is not set here, so at most one file comes back.
    istek.Klasor = FOynatici->VeriKlasoru();
    const QStringList secilen = DosyaDiyalogu(istek);
    if (secilen.isEmpty())
        return;
    ListeDosyasiniAc(secilen.front());
}

// Returns true only when the new list is loaded; false covers both a refused question and a failed
// read. An empty list is replaced without asking, whatever FListeDegisti says.
bool TAnaForm::ListeDosyasiniAc(const QString& AYol)
{
    // A list changed since it was loaded or saved is never replaced without a Yes.
    if (FListeDegisti && FOynatici->Liste().Sayi() > 0 &&
        !OnaySor(QStringLiteral("Liste \"%1\" ile değiştirilsin mi?\r\n"
                                "(şimdiki listeyi saklamak için önce \"Listeyi kaydet\")")
                     .arg(QFileInfo(AYol).fileName())))
        return false;
    try {
        FOynatici->ListeDosyasiAc(AYol);
    } catch (const std::exception& e) {
        // The list was emptied before the read: show that at once, then the reason.
        FListeDegisti = false;
        ListeyiTazele();
        MesajGoster(TMesajTuru::Hata,
                    QStringLiteral("Liste açılamadı:\r\n") + QString::fromUtf8(e.what()), false);
        return false;
    }
    // The list now matches the file just read, so opening another one needs no question until
    // something is changed.
    FListeDegisti = false;
    ListeyiTazele();
    DurumYaz(QStringLiteral("liste açıldı: %1 (%2 parça)")
                 .arg(QFileInfo(AYol).fileName())
                 .arg(FOynatici->Liste().Sayi()));
    // Reached only after a successful read, so a list that failed to load does not enter the
    // recent menu from here.
    SonAcilanaEkle(AYol);
    return true;
}

// Decides by what the path is now, not by what it was when recorded: a missing one is dropped, a
// list file replaces the list, a media file plays, and a folder is added.
void TAnaForm::SonAcilaniAc(const QString& AYol)
{
    if (AYol.isEmpty())
        return;
    const QFileInfo bilgi(AYol);
    if (!bilgi.exists()) {
        // Gone (moved, deleted, an unplugged disk): said, and out of the menu; the list as it is.
        FSonAcilanlar.removeAll(AYol);
        SonAcilanlariGoster();
        FOynatici->KayitIste();
        GunlukYaz(QStringLiteral("son acilan yok: %1").arg(AYol).toStdU16String());
        DurumYaz((TCalmaListesi::ListeDosyasiMi(AYol)
                      ? QStringLiteral("HATA: liste dosyası bulunamadı: %1")
                      : QStringLiteral("HATA: bulunamadı: %1"))
                     .arg(AYol));
        return;
    }
    // The isFile test comes first so that a folder whose name ends like a list file is still
    // handled as a folder. ListeDosyasiniAc records the path itself.
    if (bilgi.isFile() && TCalmaListesi::ListeDosyasiMi(AYol)) {
        ListeDosyasiniAc(AYol);
        return;
    }
    // A media file plays (where it is when the list has it); a folder is added.
    SonAcilanaEkle(AYol);
    if (bilgi.isFile()) {
        // A negative result means the list does not have the file. Using the index that is found
        // keeps a second click from adding the file twice.
        const std::int32_t var = FOynatici->Liste().Bul(AYol);
        if (var >= 0) {
            FOynatici->ParcaOynat(var);
            return;
        }
        YollariEkle({AYol}, true);
        return;
    }
    YollariEkle({AYol}, FOynatici->Bosta());
}

// Puts a path at the top of the recent list, which holds at most ten. The path is made absolute
// first, so a relative and a full spelling of one file are compared as the same text.
void TAnaForm::SonAcilanaEkle(const QString& AYol)
{
    const QString yol = QFileInfo(AYol).absoluteFilePath();
    // Removing before prepending turns a repeated path into a move to the top instead of a second
    // entry.
    FSonAcilanlar.removeAll(yol);
    FSonAcilanlar.prepend(yol);
    while (FSonAcilanlar.size() > 10)
        FSonAcilanlar.removeLast();
    SonAcilanlariGoster();
    FOynatici->KayitIste();
}

// Builds the whole menu again from FSonAcilanlar; whoever changes that list calls this, then
// KayitIste to have it stored. Without a menu object it does nothing.
void TAnaForm::SonAcilanlariGoster()
{
    if (!FMiSonAcilanlar)
        return;
    // This also deletes the actions the menu owns, which is why the handlers below are queued
    // instead of running inside the clicked action.
    FMiSonAcilanlar->clear();
    bool yokVar = false;
    for (qsizetype i = 0; i < FSonAcilanlar.size(); ++i) {
        const QString yol = FSonAcilanlar[i];
        const QFileInfo bilgi(yol);
        // "&1 name  (folder)": the access key is the place in the menu (1 .. 9, then 0); a
        // folder's name ends with "/", a path that is gone is marked (a click takes it out).
        QString baslik = bilgi.fileName();
        if (bilgi.isDir())
            baslik += u'/';
        // A single "&" in a menu text marks an access key, so one that belongs to a name is
        // doubled. The folder text below needs the same.
        baslik.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QString klasor = QDir::toNativeSeparators(bilgi.absolutePath());
        klasor.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const bool yok = !bilgi.exists();
        yokVar = yokVar || yok;
        // The number is filled in first, then the three texts in a single arg call. Chained calls
        // would take a "%3" inside a file name for a placeholder.
        QAction* a = FMiSonAcilanlar->addAction(
            QStringLiteral("&%1 %2  (%3)%4")
                .arg((i + 1) % 10)
                .arg(baslik, klasor,
                     yok ? QStringLiteral("  - bulunamadı, tıklayınca kalkar") : QString()));
        // The action carries the plain path; its visible text has doubled "&" signs and native
        // separators and cannot be used as one.
        a->setData(yol);
        // After the menu is done with the item: opening it rebuilds this menu.
        connect(a, &QAction::triggered, this, [this, yol] {
            QMetaObject::invokeMethod(
                this, [this, yol] { KomutCalistir(kmSonAcilaniAc, yol); }, Qt::QueuedConnection);
        });
    }
    if (!FSonAcilanlar.isEmpty()) {
        FMiSonAcilanlar->addSeparator();
        QAction* yoklar = FMiSonAcilanlar->addAction(QStringLiteral("Bulunamayanları kaldır"));
        yoklar->setObjectName(QStringLiteral("miYoklariKaldir"));
        // Enabled from what was found while building the menu.
        yoklar->setEnabled(yokVar);
        connect(yoklar, &QAction::triggered, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Files can come or go while the menu stands, so existence is tested again at
                    // the click.
                    FSonAcilanlar.removeIf(
                        [](const QString& AYol) { return !QFileInfo::exists(AYol); });
                    SonAcilanlariGoster();
                    FOynatici->KayitIste();
                },
                Qt::QueuedConnection);
        });
        QAction* hepsi = FMiSonAcilanlar->addAction(QStringLiteral("Listeyi temizle"));
        hepsi->setObjectName(QStringLiteral("miSonAcilanlariTemizle"));
        connect(hepsi, &QAction::triggered, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    FSonAcilanlar.clear();
                    SonAcilanlariGoster();
                    FOynatici->KayitIste();
                },
                Qt::QueuedConnection);
        });
    }
    FMiSonAcilanlar->setEnabled(!FSonAcilanlar.isEmpty());
}

// Saves the list under a chosen name and clears FListeDegisti only once the write has succeeded.
// After a failed write the list still counts as changed, and opening another one still asks.
void TAnaForm::ListeKaydetKomutu()
{
    if (FOynatici->Liste().Sayi() == 0) {
        DurumYaz(QStringLiteral("liste boş - kaydedilecek parça yok"));
        return;
    }
    TDosyaIstegi istek;
    istek.Baslik = QStringLiteral("Çalma listesini kaydet");
    istek.Filtre = QtFiltresi(
        QStringLiteral("Çalma listesi UTF-8 (*.m3u8)|*.m3u8|Çalma listesi (*.m3u)|*.m3u"));
    istek.Klasor = FOynatici->VeriKlasoru();
    istek.OnerilenAd = QStringLiteral("liste.m3u8");
    istek.VarsayilanUzanti = QStringLiteral("m3u8");
    istek.Kaydet = true;
    QString dosya;
    // An existing file is replaced only after a Yes; No goes back to the dialog.
    for (;;) {
        const QStringList secilen = DosyaDiyalogu(istek);
        if (secilen.isEmpty())
            return;
        dosya = secilen.front();
        if (!QFileInfo::exists(dosya) ||
            OnaySor(QStringLiteral("\"%1\" zaten var.\r\nÜzerine yazılsın mı?").arg(dosya)))
            break;
        // After a No the dialog opens again in the same folder with the same name, ready to be
        // edited.
        istek.Klasor = QFileInfo(dosya).absolutePath();
        istek.OnerilenAd = QFileInfo(dosya).fileName();
    }
    try {
        FOynatici->Liste().M3uYaz(dosya);
    } catch (const std::exception& e) {
        MesajGoster(TMesajTuru::Hata,
                    QStringLiteral("Liste kaydedilemedi:\r\n") + QString::fromUtf8(e.what()),
                    false);
        return;
    }
    FListeDegisti = false;
    DurumYaz(QStringLiteral("liste kaydedildi: %1 (%2 parça)")
                 .arg(dosya)
                 .arg(FOynatici->Liste().Sayi()));
}

void TAnaForm::CikisKomutu()
{
    // Goes through the window's close event, so whatever handles that event runs here as well.
    close();
}

void TAnaForm::KaldirKomutu()
{
    SecilenleriKaldir();
}

// FListeDegisti is left alone: ListeDosyasiniAc also tests the count and does not ask about an
// empty list.
void TAnaForm::TemizleKomutu()
{
    if (FOynatici->Liste().Sayi() == 0)
        return;
    if (!OnaySor(QStringLiteral("Listedeki %1 parça kaldırılsın mı?\r\n"
                                "(dosyalar silinmez, yalnız listeden çıkar)")
                     .arg(FOynatici->Liste().Sayi())))
        return;
    FOynatici->Temizle();
    ListeyiTazele();
    // With no items left, the picture area gives way to the hint on how to add files.
    FTuval->hide();
    FBilgi->setText(BosListeBilgisi);
    FBilgi->show();
}

void TAnaForm::YukariKomutu()
{
    SecileniTasi(-1);
}

void TAnaForm::AsagiKomutu()
{
    SecileniTasi(+1);
}

// Replaces the list with the content of the library folders. It asks whenever the list has items,
// even unchanged ones, unlike opening a list file.
void TAnaForm::KitaplikTaraKomutu()
{
    // Without a library folder to scan a rebuild would only empty the list.
    const QStringList& klasorler = FOynatici->Klasorler();
    // One existing folder is enough to go on. none_of is also true for an empty list of folders,
    // so both cases land here and the message tells them apart.
    if (std::none_of(klasorler.begin(), klasorler.end(),
                     [](const QString& k) { return QFileInfo(k).isDir(); })) {
        DurumYaz(klasorler.isEmpty()
                     ? QStringLiteral("kitaplık klasörü yok - liste değişmedi (Liste > Kitaplığa "
                                      "klasör ekle)")
                     : QStringLiteral("kitaplık klasörleri bulunamadı - liste değişmedi"));
        return;
    }
    // A list that would be replaced is never replaced without a Yes.
    if (FOynatici->Liste().Sayi() > 0 &&
        !OnaySor(QStringLiteral("Liste kitaplık klasörlerinden yeniden oluşturulsun mu?\r\n"
                                "(şimdiki listeyi saklamak için önce \"Listeyi kaydet\")")))
        return;
    KitapligiTara();
    FListeDegisti = false;
}

// Only records the folder in the settings; the play list stays as it is until the library is
// scanned.
void TAnaForm::KitaplikKlasorEkleKomutu()
{
    QString klasor;
    if (!KlasorSec(klasor))
        return;
    // Brought to its full form before the comparison, which ignores case, so "D:/Muzik" and
    // "d:/muzik" count as one folder.
    klasor = TCalmaListesi::TamKlasorYolu(klasor);
    if (!FOynatici->Klasorler().contains(klasor, Qt::CaseInsensitive))
        FOynatici->Klasorler() << klasor;
    FOynatici->AyarlariKaydet();
    DurumYaz(QStringLiteral("kitaplığa eklendi: ") + klasor +
             QStringLiteral(" (F5 ile yeniden tara)"));
}

void TAnaForm::KisayollarKomutu()
{
    MesajGoster(TMesajTuru::Bilgi, KisayolMetni(), true);
}

void TAnaForm::HakkindaKomutu()
{
    // ZELVARO_SURUM has to be a string literal, because it is joined to its neighbours at compile
    // time.
    QString metin =
        QStringLiteral("Zelvaro " ZELVARO_SURUM "\r\nKelmira Medya Oynatıcısı\r\n\r\n") +
        QStringLiteral("Motor: ") + FOynatici->MotorNotu();
    // The decoder line appears only when FFVar() is true and the version text is not empty.
    if (FOynatici->FFVar()) {
        const QString surum = DecoderSurumu();
        if (!surum.isEmpty())
            metin += QStringLiteral("\r\nÇözücü: ") + surum;
    }
    metin += QStringLiteral("\r\n\r\nVeri klasörü: ") +
             QDir::toNativeSeparators(FOynatici->VeriKlasoru()) + QStringLiteral("\r\nGünlük: ") +
             QString::fromStdString(GunlukDosyasi());
    MesajGoster(TMesajTuru::Bilgi, metin, false);
}

// --- the dialog seam's defaults: modal Qt dialogs on this window ---

QStringList TAnaForm::DosyaDiyalogu(const TDosyaIstegi& AIstek)
{
    // One dialog serves both opening and saving, as AIstek.Kaydet says. Cancelling gives an empty
    // list, which the commands take as nothing to do.
    QFileDialog d(this, AIstek.Baslik, AIstek.Klasor);
    d.setNameFilter(AIstek.Filtre);
    d.setSizeGripEnabled(true);
    if (AIstek.Kaydet) {
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // The command asks itself, in Turkish, before replacing a file.
        d.setOption(QFileDialog::DontConfirmOverwrite, true);
        // Completes a name typed without an extension: "liste" becomes "liste.m3u8" when the
        // suffix is "m3u8".
        d.setDefaultSuffix(AIstek.VarsayilanUzanti);
        if (!AIstek.OnerilenAd.isEmpty())
            d.selectFile(AIstek.OnerilenAd);
    } else {
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(AIstek.Coklu ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.selectedFiles();
}

QString TAnaForm::AdresDiyalogu(const QString& ABaslik)
{
    QInputDialog d(this);
    d.setWindowTitle(ABaslik);
    d.setLabelText(QStringLiteral("Akış adresi:"));
    d.setTextValue(QStringLiteral("https://"));
    // At least 480 wide, so that a long address can be read while it is typed.
    d.resize(std::max(d.width(), 480), d.height());
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.textValue();
}

QString TAnaForm::KlasorDiyalogu(const QString& ABaslik)
{
    return QFileDialog::getExistingDirectory(this, ABaslik, QString(), QFileDialog::ShowDirsOnly);
}

bool TAnaForm::OnaySor(const QString& AMetin)
{
    // Only an explicit Yes gives true; closing the box counts as No. Yes is the default button, so
    // Enter confirms.
    QMessageBox kutu(QMessageBox::Question, UygulamaBasligi,
                     QString(AMetin).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                     QMessageBox::Yes | QMessageBox::No, this);
    // Texts contain file names; as plain text a "<" or "&" in them is shown as it is and not read
    // as markup.
    kutu.setTextFormat(Qt::PlainText);
    kutu.button(QMessageBox::Yes)->setText(QStringLiteral("Evet"));
    kutu.button(QMessageBox::No)->setText(QStringLiteral("Hayır"));
    kutu.setDefaultButton(QMessageBox::Yes);
    return kutu.exec() == QMessageBox::Yes;
}

void TAnaForm::MesajGoster(TMesajTuru ATur, const QString& AMetin, bool AEsAralikli)
{
    QMessageBox kutu(ATur == TMesajTuru::Hata ? QMessageBox::Critical : QMessageBox::Information,
                     UygulamaBasligi,
                     QString(AMetin).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                     QMessageBox::Ok, this);
    kutu.setTextFormat(Qt::PlainText);
    kutu.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    // The label is found by the object name Qt gives it inside the message box. If there is no
    // such label, the text simply keeps the normal font.
    if (AEsAralikli)
        if (auto* etiket = kutu.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            etiket->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    kutu.exec();
}
