// The main window on the Linux desktop: one running player (later starts hand their paths
// over), MPRIS 2 on the session bus and the screensaver held off while a video plays, each
// following the playback object's signals. Built beside TAnaForm by the program entry; window
// thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TAnaForm;
class TAnaFormDenetimi;
class TEkranKoruyucuEngeli;
class TMprisSunucusu;
class TTekOrnek;
class TVeriKilidi;

// The desktop id: the name of the .desktop file (without ".desktop"), the icon and the
// AppStream component.
inline const QString MasaustuKimligi = QStringLiteral("com.kelmira.Zelvaro");

// What makes two starts the same player: the data folder the window will use (the same rule
// as TAnaForm::VeriKlasoruBul for this executable).
QString TekOrnekAnahtari();

// The start-up step of the single-instance guard, after the application object exists and
// before the window is built. An exit code when this process is done (its paths went to the
// running player: 0; that player took them but did not confirm: 1, with a message on stderr);
// nullopt when this process is the player (listening, or running without the guard).
std::optional<int> TekOrnekBaslat(TTekOrnek& ATekOrnek);

// The data folder's lock, after TekOrnekBaslat: taken, this process saves and its socket is
// named in the lock for later starts. Held by another player (one a different runtime folder
// hides from the guard), the paths go to the socket it named and this process ends (exit
// code 0); when that cannot be done, AKayitYok gets the user's text and this player runs on
// without saving anything of the data folder. nullopt when this process is the player.
std::optional<int> VeriKilidiBaslat(TVeriKilidi& AKilit, const TTekOrnek& ATekOrnek,
                                    QString& AKayitYok);
// The files of the data folder AVeriKlasoru that the player replaces by a save (where a link
// leads, for a link): a save cut off leaves its temporary file beside them.
QStringList VeriKlasoruDosyalari(const QString& AVeriKlasoru);

// --- the window's position, keys "sol" and "ust" of section "zelvaro" beside the size ---

// Where a window of AKayitli's size placed at AKayitli's corner opens on screens whose usable
// areas are AEkranlar: on the screen holding most of it (none: the one nearest its centre),
// moved just enough to lie inside it, its top-left corner inside when it is larger.
// AEkranlar empty: AKayitli's corner.
QPoint PencereYeriSinirla(const QRect& AKayitli, const QList<QRect>& AEkranlar);
// The stored position of the user file AIni for a window of ASize, kept on the screens there
// are now; nullopt when the keys are missing or unreadable (the window is then centred).
std::optional<QPoint> KayitliPencereYeri(const QString& AIni, const QSize& ABoyut);
// Whether the platform has window positions to keep (Wayland does not give them).
bool PencereYeriSaklanir();

class TMasaustuBaglantisi : public QObject {
    Q_OBJECT
public:
    // AForm and ATekOrnek (may be null) must outlive this object. Call before the window is
    // shown (the desktop id names the window).
    TMasaustuBaglantisi(TAnaForm& AForm, TTekOrnek* ATekOrnek, QObject* AParent = nullptr);
    // Lifts the screensaver inhibition and leaves the bus.
    ~TMasaustuBaglantisi() override;

    // Paths from a later start: the window comes to the front and the paths are added; with
    // AOynat (a file manager's open) the first of them plays (one already in the list plays
    // where it is), else they are only added (the desktop action "Listeye ekle").
    void YollarGeldi(const QStringList& AYollar, bool AOynat = true);

    TMprisSunucusu* Mpris() const { return FMpris.get(); }
    TEkranKoruyucuEngeli& Engel() const { return *FEngel; }
    // Applies the screensaver rule to the player's state now (on every change the playback
    // object announces): held while a video plays, not paused, not audio only.
    void EngeliGuncelle();

private:
    TAnaForm& FForm;
    std::unique_ptr<TAnaFormDenetimi> FDenetim;
    std::unique_ptr<TMprisSunucusu> FMpris;
    std::unique_ptr<TEkranKoruyucuEngeli> FEngel;
};
