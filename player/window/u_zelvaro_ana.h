// The main window: owns the play list, the library folder list, every control, and holds the
// engines through shared references. Everything here runs on the window (GUI) thread; the
// engines notify the playback object's own receiver, never the window.
//
// Implementation by concern: u_zelvaro_ana.cpp (construction, destruction, layout, engines),
// u_zelvaro_ana_komut.cpp (the command table: actions, keys, buttons, menus, help text),
// u_zelvaro_ana_oynatma.cpp (playback control), u_zelvaro_ana_video.cpp (video area, full
// screen, seek bar, keys, drops), u_zelvaro_ana_model.cpp (list model and row drawing),
// u_zelvaro_ana_ayar.cpp (settings and session), u_zelvaro_ana_liste.cpp (list commands),
// u_zelvaro_ana_ekran.cpp (the on-screen display, the wheel, the tooltips, the settings
// dialog); the application object and the signal handling are in u_zelvaro_ana_uygulama.h.
#pragma once

#include "u_zelvaro_liste.h"
#include "u_zelvaro_motor.h"

#include <QMainWindow>
#include <QRect>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class IMotorFabrikasi;
class TMotorFabrikasi;
class TOynatici;
struct TOkunanAyarlar;
struct TPencereAyari;

class QAction;
class QDialog;
class QLabel;
class QTreeView;
class QMenu;
class QMenuBar;
class QMimeData;
class QPainter;
class QPushButton;
class QSplitter;
class QDockWidget;
class TKitaplikGorunumu;
class QStatusBar;
class QTimer;
class TFFMotor;
class TListeModeli;
class TListeSuzgeci;
class TListeSuzgecAlani;
class TEkranYazisi;
class QWheelEvent;
struct TKomutTanimi;

// A slider that reports the press and the release of any mouse button, after the slider
// itself has handled them (so on release value() is where the thumb was let go).
// A click beside the thumb puts the thumb at the clicked point (and goes on as a drag) instead
// of stepping by a page.
class TSurukTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TSurukTrackBar(QWidget* AParent = nullptr);

    // Marks (per mille of the bar) drawn over the groove: the chapters' starts.
    void IsaretleriAyarla(std::vector<int> ABinde);
    const std::vector<int>& Isaretler() const { return FIsaretler; }
    // The A-B loop's marks (per mille; -1: none), drawn apart from the chapters'.
    void AbAyarla(int AA, int AB);
    std::pair<int, int> Ab() const { return {FAbA, FAbB}; }

signals:
    void FareBasildi();
    void FareBirakildi();

protected:
    void mousePressEvent(QMouseEvent* AOlay) override;
    void mouseReleaseEvent(QMouseEvent* AOlay) override;
    void paintEvent(QPaintEvent* AOlay) override;

private:
    // Where the thumb's centre stands over the groove for a value of 0..1000, and the groove.
    struct TOluk {
        QRect Alan;
        int Bas = 0;
        int Uzunluk = 1;
    };
    TOluk Oluk() const;
    int OlukX(const TOluk& AOluk, int ABinde) const;
    void AbCiz();
    std::vector<int> FIsaretler;
    int FAbA = -1;
    int FAbB = -1;
};

// Where a window finds its files. An empty field is worked out as the program does: the
// running executable; the data folder from APPDATA, else $XDG_CONFIG_HOME or ~/.config, each
// + "/Zelvaro", else "veri" beside the program. Tests point these at temporary folders.
struct TFormOrtami {
    QString ProgramYolu;     // full path of the executable (the ".ini" and "veri" beside it)
    QString VeriKlasoru;     // the per-user data folder
    QStringList Yollar;      // paths to add at start, in order (the command-line arguments)
    bool YalnizEkle = false; // the paths are only added (the first does not start)
    // Non-empty: another player writes the data folder, this one saves nothing (the text
    // says so to the user).
    QString KayitYok;
};

// The command-line switch (and the desktop action "Listeye ekle") that only adds the paths.
inline const QString YalnizEkleSecenegi = QStringLiteral("--ekle");

// What the window shows and holds at one moment, read in one piece (for tests and checks).
struct TFormDurumu {
    std::int32_t ParcaSayisi = 0;
    std::int32_t AcikIndeks = -1;
    std::int32_t GecerliSatir = -1;
    std::int32_t DevamIndeks = -1;
    std::int64_t DevamMs = 0;
    bool Karisik = false;
    TTekrarKipi Tekrar = tkYok;
    bool TamEkran = false;
    bool ListeDegisti = false;
    bool ListeBitti = false;     // "liste bitti": play starts the list anew
    bool AtlamaBekliyor = false; // an unplayable item is about to be skipped
    bool Aciliyor = false;       // an item is being opened on its own thread
    bool Sessiz = false;
    bool ListeOdakta = false;
    std::int32_t SesYuzde = 80;
    std::int32_t SesCubugu = 80;
    std::int32_t KonumCubugu = 0;
    QString PencereBasligi;
    QString DurumMetni; // the status line, prefix included
    QString BilgiMetni;
    bool BilgiGorunur = false;
    bool TuvalGorunur = false;
    QString SureMetni;
    QString OynatBasligi, KarisikBasligi, TekrarBasligi; // the buttons' captions
    QString MotorAdi;                                    // the engine in use; empty when none
    QString MotorNotu;                                   // which engines exist, or why not
    // The engine in use (odKapali when none); its video, duration and position are read only
    // when it is neither closed nor failed (else false and 0).
    TOynatmaDurumu MotorDurumu = odKapali;
    bool VideoVar = false;
    std::int64_t SureMs = 0;
    std::int64_t KonumMs = 0;
    bool FFVar = false;   // the FFmpeg engine is usable
    bool FFEtkin = false; // the engine in use is the FFmpeg engine
    bool DSEtkin = false; // the engine in use is the system-framework engine
    // The frame drawer is the FFmpeg engine itself (both null without an FFmpeg engine).
    bool FFCiziciAyni = false;
    QString FFHatasi, DSHatasi; // each engine's last error (empty without an FFmpeg engine)
    QString DSAdi;              // the system-framework engine's name; empty when none
    QStringList Klasorler;      // the library folders
    bool KonumSurukleniyor = false;
    QRect EskiSinir; // the window's frame before full screen
    QString IniVarsayilan, VeriKlasoru, IniKullanici;
    std::int32_t DevamIndeksKaydi = -1; // the resume index as stored (DevamIndeks: matched)
    bool SonListeKorunuyor = false;     // an unreadable session list is kept in place
    bool OtomatikKayitCalisiyor = false;
    QString SuzgecMetni;           // the list search's text (empty: every row shown)
    bool SuzgecGorunur = false;    // the search field is shown over the list
    std::int32_t GorunenSatir = 0; // the rows the list box shows (all, or the matching ones)
    QStringList SonAcilanlar;      // the "Son açılanlar" menu's paths, newest first
    bool CubukGorunur = false;     // full screen: the control bar is shown over the picture
};

// The window's widgets, for tests and automation that click, drag, lay out or look at them.
struct TFormParcalari {
    QWidget* Alt = nullptr; // the control row
    QLabel* Bilgi = nullptr;
    QWidget* Tuval = nullptr;
    QPushButton *Onceki = nullptr, *Oynat = nullptr, *Durdur = nullptr, *Sonraki = nullptr;
    QPushButton *Ekle = nullptr, *TamEkran = nullptr, *Karisik = nullptr, *Tekrar = nullptr;
    QPushButton* Sessiz = nullptr;
    QSlider* Ses = nullptr;
    QLabel* Sure = nullptr;
    QStatusBar* Durum = nullptr;
    QSplitter* Ayirici = nullptr;
    QMenuBar* AnaMenu = nullptr;
    QMenu* Menu = nullptr; // the list box's pop-up menu
    TListeModeli* ListeModeli = nullptr;
    TListeSuzgeci* Suzgec = nullptr;          // the list box's model: the rows shown
    TListeSuzgecAlani* SuzgecAlani = nullptr; // the search field over the list
    QMenu* SonAcilanlar = nullptr;            // "Dosya" > "Son açılanlar"
    // "Kitaplık" (hidden until asked for) and its content.
    QDockWidget* KitaplikPanosu = nullptr;
    TKitaplikGorunumu* Kitaplik = nullptr;
};

// The window's commands. Each is one QAction made by KomutlariKur from one table (caption,
// button caption, keys, media keys, handler, help line); the buttons, the menus, the keys and
// the "Kısayollar" text all come from it.
enum TKomut : std::uint8_t {
    kmOnceki,
    kmOynatDuraklat,
    kmOynat,    // play only: starts or resumes
    kmDuraklat, // pause only
    kmDurdur,
    kmSonraki,
    kmGeri,
    kmIleri,
    kmSesArtir,
    kmSesAzalt,
    kmSessiz,
    kmTamEkran,
    kmTamEkrandanCik,
    kmKarisik,
    kmTekrarDegistir,
    kmTekrarYok,
    kmTekrarHepsi,
    kmTekrarTek,
    kmSecileniOynat,
    kmDosyaEkle,
    kmKlasorEkle,
    kmAdresAc,
    kmListeAc,
    kmListeKaydet,
    kmCikis,
    kmKaldir,
    kmYukari,
    kmAsagi,
    kmTemizle,
    kmKitaplikTara,
    kmKitaplikKlasorEkle,
    kmKisayollar,
    kmHakkinda,
    kmListedeAra,     // Ctrl+F: the search field over the list
    kmSonAcilaniAc,   // QString: a media file, folder or list file of "Son açılanlar" again
    kmHizArtir,       // 10 % faster
    kmHizAzalt,       // 10 % slower
    kmHizSifirla,     // back to 1.0
    kmBuyut,          // small pictures enlarged to the video area (checked)
    kmSonrakiSesIzi,  // the next sound track
    kmSonrakiAltyazi, // the next subtitle track, "off" in the cycle
    kmAltyaziGeri,    // subtitles 100 ms earlier
    kmAltyaziIleri,   // subtitles 100 ms later
    kmAltyaziBuyut,   // text subtitles 10 % larger
    kmAltyaziKucult,  // text subtitles 10 % smaller
    kmAltyaziDosyasi, // "Altyazı dosyası ekle..."
    kmOncekiBolum,    // the previous chapter (or the start of this one)
    kmSonrakiBolum,   // the next chapter
    kmAyarlar,        // "Ayarlar...": the settings dialog
    kmSiralaBaslik,   // "Sırala": by title (again: the other way round)
    kmSiralaSanatci,  // by artist, album, disc, track
    kmSiralaAlbum,    // by album, disc, track
    kmSiralaSure,     // by duration
    kmSiralaYol,      // by path
    kmEsitleyici,     // "Ekolayzır...": the equaliser's window
    kmKitaplik,       // "Kitaplık": the library's pane shown or hidden (checked)
    // The library folders rescanned into the library in the background.
    kmKitaplikGuncelle,
    kmSesOnce,        // the sound 50 ms earlier against the pictures
    kmSesSonra,       // the sound 50 ms later
    kmKareIleri,      // one picture on, paused
    kmKareGeri,       // one picture back, paused
    kmEkranGoruntusu, // the picture shown into a PNG file
    kmAbDongusu,      // A-B loop: A, then B, then off
    kmEnBoyOrani,     // the next shape of the pictures
    kmGecmeli,        // interlaced pictures: automatic, off, on
    // Commands that carry a value (KomutCalistir); no caption, no key of their own.
    kmKonumaGit,      // ms from the start
    kmSesAyarla,      // percent
    kmKarisikAyarla,  // bool
    kmTekrarAyarla,   // TTekrarKipi
    kmTamEkranAyarla, // bool
    kmHizAyarla,      // double: the speed (0.5 .. 2.0)
    kmSesIziSec,      // int: the sound track's id
    kmAltyaziSec,     // int: the subtitle track's id, -1 off
    kmYollarGeldi,    // paths from a later start: {"yollar": QStringList, "oynat": bool}
    kmSirala,         // {"alan": TSiralamaAlani, "azalan": bool}: the list sorted
    // {"ogeler": list of item indexes, "hedef": int}: the items moved together before the
    // item at "hedef" (the list's size: to the end)
    kmSatirlariTasi,
    // {"yollar": QStringList, "hedef": int}: files and folders added before the item at
    // "hedef" (the list's size: at the end)
    kmYollariYerlestir,
    kmOneGetir, // the window to the front
    kmSayi
};

class TAnaForm : public QMainWindow {
    Q_OBJECT
    // Test seam (tests/window/pencere_ortak.h): the few states a test sets up directly.
    friend class TAnaFormTestErisimi;
    // The command table (u_zelvaro_ana_komut.cpp) names the window's handlers.
    friend const TKomutTanimi* KomutTablosu();

public:
    // The program's window: paths and arguments from the running process, the real engines.
    explicit TAnaForm(QWidget* AOwner = nullptr);
    // The same construction with the files taken from AOrtam (the real engines).
    explicit TAnaForm(const TFormOrtami& AOrtam, QWidget* AOwner = nullptr);
    // The engines made by AFabrika (which must outlive the window).
    TAnaForm(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika, QWidget* AOwner = nullptr);
    // The environment of the running process: its executable and its arguments (made whole).
    static TFormOrtami ProgramOrtami();

    // What plays: the window shows it and sends it commands.
    TOynatici& Oynatici() const { return *FOynatici; }
    // A snapshot of the window's state.
    TFormDurumu Durum() const;
    // The play list, for reading; the playback object's operations change it.
    const TCalmaListesi& Liste() const;
    // The item opened last (-1 when none), as Durum().AcikIndeks.
    std::int32_t AcikIndeks() const;
    // Raw edits of the play list: the list changes and the window is told nothing (the list
    // box shows it after ListeyiTazele); for callers that stand in for another editor.
    void ListeyeEkle(const QString& AYol);
    void ListedenSil(std::int32_t AIndeks);
    void ListedeTasi(std::int32_t AEski, std::int32_t AYeni);
    void ListeyiBosalt();

    // Test and automation seams: the few widgets a test clicks, drags or looks at with QTest,
    // and the engine in use (null when none), which a test drives behind the window's back.
    QTreeView* ListeKutusu() const { return FListe; }
    TSurukTrackBar* KonumCubugu() const { return FKonum; }
    QWidget* VideoAlani() const { return FVideo; }
    IZelvaroMotor* Motor() const;
    TFormParcalari Parcalar() const;
    // The on-screen display over the picture (u_zelvaro_ana_ekran.cpp).
    TEkranYazisi* EkranYazisi() const { return FEkranYazisi; }
    // Shows AMetin over the picture for a moment (ABinde in 0..1000: a bar under it); every
    // command that changes what is seen or heard tells it here.
    void EkranYazisiGoster(const QString& AMetin, int ABinde = -1);
    // A command's tooltip: its caption and its keys, from the command table.
    QString KomutIpucu(TKomut AKomut) const;

    ~TAnaForm() override;

    // The data folder rule for a program in AProgramKlasoru (without creating anything).
    static QString VeriKlasoruBul(const QString& AProgramKlasoru);

    // After the message loop: the engines' own threads write nothing more to the log, so the
    // program's closing line stays the last one of the run. Playback goes on until destruction.
    void MotorGunlukleriniKapat();

    // --- commands: the one way in ---
    // The QAction of command AKomut (caption, keys, enabled and checked state); trigger() runs
    // it as its button, its menu item and its keys do.
    QAction* Komut(TKomut AKomut) const { return FKomutlar[AKomut]; }
    // Runs command AKomut with its value (the commands that carry one); every source (buttons,
    // menus, keys, media keys, the bus, a later start) comes through here.
    void KomutCalistir(TKomut AKomut, const QVariant& ADeger = {});

    // The item at AIndeks plays (as a double click on its row does).
    void ParcaOynat(std::int32_t AIndeks);
    static QString SureYazisi(std::int64_t AMs);
    // The time text and the seek bar, from the playback object now.
    void KonumGoster();
    // The list item of FListe's current row, -1 when none (rows map through the search).
    std::int32_t GecerliSatir() const;
    // The list item of the list box's row AIndeks (an index of its model), -1 when none.
    std::int32_t OgeIndeksi(const QModelIndex& AIndeks) const;
    // The list box's index of list item AOge; invalid when the search hides it.
    QModelIndex SatirIndeksi(std::int32_t AOge) const;

    // --- video area, full screen, seek bar, keys, drops (u_zelvaro_ana_video.cpp) ---
    void VideoBoyutDegisti();
    // Paints FTuval; AAlan is its client rectangle.
    void TuvalBoya(QPainter& APainter, const QRect& AAlan);
    void TamEkranAyarla(bool ATamEkran);
    // Local files and folders of a drop, sorted with the user's collator, added (and the first
    // started when the engine is idle).
    void WMDropFiles(const QMimeData& AVeri);

    // --- list rows (u_zelvaro_ana_model.cpp) ---
    // Draws column ASutun (TListeSutunu) of row AIndeks into ASatir: selection colour, bold
    // and the accent for the open item ("> " before its title), the focus frame when AOdakli.
    void OgeCiz(QPainter& APainter, std::int32_t AIndeks, const QRect& ASatir, bool ASecili,
                bool AOdakli, int ASutun = 0);

    // --- list commands (u_zelvaro_ana_liste.cpp) ---
    // The list box shows the list as it is now.
    void ListeyiTazele();
    // A list file that cannot be read raises TListeDosyaHatasi after the list box has been
    // refreshed with what was added before it. With folders among AYollar the paths are
    // scanned off the window thread and added when the scan is done (TaramaBittiGoster).
    void YollariEkle(const QStringList& AYollar, bool ABaslat);

    // "Desc|patterns|Desc|patterns…" (patterns joined by ";") in Qt's name-filter form
    // "Desc (p1 p2);;…"; "*.*" becomes "*" (every file, as on Windows).
    static QString QtFiltresi(const QString& AFiltre);

    // What a file dialog of the list commands asks for.
    struct TDosyaIstegi {
        QString Baslik;
        QString Filtre;           // Qt form (QtFiltresi)
        QString Klasor;           // starting folder; empty: the platform's choice
        QString OnerilenAd;       // save dialogs: the proposed file name
        QString VarsayilanUzanti; // save dialogs: added to a name typed without one
        bool Kaydet = false;      // save dialog (else open: chosen files must exist)
        bool Coklu = false;       // open dialog: several files
    };
    enum class TMesajTuru { Bilgi, Hata };

signals:
    // Full screen began (true) or ended.
    void TamEkranDegisti(bool ATamEkran);

protected:
    // The dialog seam of the list commands: every file dialog, folder dialog and message box
    // they show goes through these four, on the window thread. The defaults are modal Qt
    // dialogs on this window; tests override them so that nothing waits for a user.
    // Chosen paths; empty when cancelled.
    virtual QStringList DosyaDiyalogu(const TDosyaIstegi& AIstek);
    // The chosen folder; empty when cancelled.
    virtual QString KlasorDiyalogu(const QString& ABaslik);
    // A Yes/No question; true for Yes.
    virtual bool OnaySor(const QString& AMetin);
    // An information or error box with an OK button; AEsAralikli: monospace text.
    virtual void MesajGoster(TMesajTuru ATur, const QString& AMetin, bool AEsAralikli);
    // A stream address typed by the user; empty when cancelled.
    virtual QString AdresDiyalogu(const QString& ABaslik);

protected:
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;
    void dragEnterEvent(QDragEnterEvent* AOlay) override;
    void dragMoveEvent(QDragMoveEvent* AOlay) override;
    void dropEvent(QDropEvent* AOlay) override;
    void resizeEvent(QResizeEvent* AOlay) override;
    void moveEvent(QMoveEvent* AOlay) override;

private:
    // --- the command handlers (the command table's rows) ---
    void OynatDuraklatKomutu();
    void OynatKomutu();
    void DuraklatKomutu();
    void DurdurKomutu();
    void OncekiKomutu();
    void SonrakiKomutu();
    void KarisikKomutu();
    void TekrarKomutu();
    void SesArtirKomutu();
    void SesAzaltKomutu();
    void SessizKomutu();
    void GeriKomutu();
    void IleriKomutu();
    void TamEkranKomutu();
    void TamEkrandanCikKomutu();
    void SecileniOynat();
    void DosyaEkleKomutu();
    void KlasorEkleKomutu();
    void AdresAcKomutu();
    void ListeAcKomutu();
    void ListeKaydetKomutu();
    void CikisKomutu();
    void KaldirKomutu();
    void TemizleKomutu();
    void YukariKomutu();
    void AsagiKomutu();
    void KitaplikTaraKomutu();
    void KitaplikKlasorEkleKomutu();
    void KisayollarKomutu();
    void HakkindaKomutu();
    void KonumBasildi();
    void KonumBirakildi();
    void HizArtirKomutu();
    void HizAzaltKomutu();
    void HizSifirlaKomutu();
    void BuyutKomutu();
    void SonrakiSesIziKomutu();
    void SonrakiAltyaziKomutu();
    void AltyaziGeriKomutu();
    void AltyaziIleriKomutu();
    void AltyaziBuyutKomutu();
    void AltyaziKucultKomutu();
    void AltyaziDosyasiKomutu();
    void OncekiBolumKomutu();
    // The film tools (u_zelvaro_ana_arac.cpp).
    void SesOnceKomutu();
    void SesSonraKomutu();
    void KareIleriKomutu();
    void KareGeriKomutu();
    void EkranGoruntusuKomutu();
    void AbDongusuKomutu();
    void EnBoyOraniKomutu();
    void GecmeliKomutu();
    void AbIsaretleriniKur();
    void SonrakiBolumKomutu();
    // --- the list's order and columns (u_zelvaro_ana_siralama.cpp) ---
    void SiralaBaslikKomutu();
    void SiralaSanatciKomutu();
    void SiralaAlbumKomutu();
    void SiralaSureKomutu();
    void SiralaYolKomutu();
    // Sorted by AAlan the other way round when it was sorted by AAlan last, else ascending.
    void SiralaDegistir(TSiralamaAlani AAlan);
    void Sirala(TSiralamaAlani AAlan, bool AAzalan);
    void SatirlariTasi(const std::vector<std::int32_t>& AOgeler, std::int32_t AHedef);
    void YollariYerlestir(const QStringList& AYollar, std::int32_t AHedef);
    // The header, its clicks and menu, the drops on the list box and the search's count.
    void ListeSutunlariniKur();
    // "12 / 20000" beside the search field while the search narrows the rows.
    void SuzgecSayisiniGoster();
    // Shows the equaliser's window (one, not modal; u_zelvaro_esitleyici_penceresi.cpp).
    void EsitleyiciKomutu();
    // --- the library's pane (u_zelvaro_ana_kitaplik.cpp) ---
    void KitaplikKomutu();
    // Rescans the library folders into the library's database in the background, with a
    // progress bar and a button that stops it; the list and playback are not touched.
    void KitaplikGuncelleKomutu();
    // The same for AKlasorler (empty: every library folder).
    void KitaplikTaramasiBaslat(const QStringList& AKlasorler = {});
    void KitaplikKur();
    // The pane asks the library's database for the rows under the library folders again.
    void KitapligiYenile();
    // The menus "Ses" and "Altyazı" and the chapter marks, from the open medium.
    void IzMenuleriniKur();
    void BolumIsaretleriniKur();
    void KisaBildirimGoster(const QString& AMetin);
    void ListedeAraKomutu();
    void AyarlarKomutu();
    // The on-screen display made and fed from the playback object's signals; the tooltips
    // of the controls (u_zelvaro_ana_ekran.cpp).
    void EkranYazisiniKur();
    void IpuclariniKur();
    // The wheel over the picture: one volume step per notch, as the keys. True when taken.
    bool TekerlekIsle(QObject* ANesne, const QWheelEvent& AOlay);
    // Opens AYol again (a "Son açılanlar" item): a list file replaces the list, a media file
    // plays (where the list has it, else added), a folder is added; a missing path is said in
    // the status line and leaves the menu.
    void SonAcilaniAc(const QString& AYol);

    // --- construction (u_zelvaro_ana.cpp, u_zelvaro_ana_komut.cpp) ---
    void Kur(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika);
    void ArayuzuKur();
    void RenkleriKur();
    void AltPaneliKur(QWidget* AMerkez);
    void ListeKutusunuKur();
    void VideoAlaniniKur();
    void SayaclariKur();
    void MenuleriKur();
    // The list search: the proxy the list box shows and the field over it.
    void SuzgeciKur();
    // The search field's place at the top of the list box, the rows below it.
    void SuzgecAlaniniYerlestir();
    // Lays out the control panel for its width: one row of buttons, time and volume when
    // they fit, else the time and the volume on a second row (the panel grows to hold it).
    void AltPaneliYerlestir();
    // Full screen: the control panel over the bottom of the picture (shown, hidden, placed).
    void CubuguGoster();
    void CubuguGizle();
    void CubuguYerlestir();
    // The mouse moved over the window (full screen: the bar and the pointer come back).
    void FareKipirdadi(QObject* ANesne);
    // The mouse rested for FImlecSayaci's interval: the pointer (and the bar) hide.
    void ImlecDinlendi();
    // The "Son açılanlar" menu from FSonAcilanlar, a missing path marked, with "Bulunamayanları
    // kaldır" and "Listeyi temizle".
    void SonAcilanlariGoster();
    // AYol opened: first in FSonAcilanlar (at most 10 kept), stored.
    void SonAcilanaEkle(const QString& AYol);
    // Reads the list file AYol into the list (the list box, the status line, the message), after
    // a Yes when it would replace a changed list. False: not opened.
    bool ListeDosyasiniAc(const QString& AYol);
    // The window follows the playback object's signals.
    void OynaticiyaBaglan();
    // The playback object's calls for the window's files that do not include its header (the
    // list, the library, the video area, the settings, the film tools): each hands on to FOynatici.
    void SiraUygula(const std::vector<std::int32_t>& ASira);
    static bool KlasorVar(const QStringList& AYollar);
    void KayitIste();
    bool Taraniyor() const;
    void KlasorleriTara(const QStringList& AYollar, bool ABaslat, std::int32_t AHedef);
    const QStringList& KitaplikKlasorleri() const;
    void DosyaSorunuBildir(const QString& AMetin);
    void VideoYerlestir();
    TFFMotor* Cizici() const;
    bool VideoVar() const;
    TOynatmaDurumu MotorDurumu() const;
    std::int64_t SureMs() const;
    bool Bosta() const;
    void BuyutAyarla(bool ABuyut);
    bool Buyut() const;
    const QString& IniKullanici() const;
    bool OynaticiOturumunuYukle();
    void OtomatikKaydiBaslat();
    std::int32_t DevamIndeksKaydi() const;
    void SesGecikmesiDegistir(std::int64_t AFarkMs);
    void KareAdimi(std::int32_t AYon);
    QString EkranGoruntusuAl();
    void AbDongusu();
    std::int64_t AbA() const;
    std::int64_t AbB() const;
    void EnBoyOraniDegistir();
    void GecmeliDegistir();
    // Makes FKomutlar from the command table (before ArayuzuKur's buttons).
    void KomutlariKur();
    // Captions, checks and enabled states of every command, from the playback state.
    void KomutlariGuncelle();
    // A push button bound to a command: a click triggers it, its caption is the command's.
    QPushButton* DugmeEkle(TKomut AKomut, int AGenislik);
    // The "Kısayollar" text, from the command table.
    QString KisayolMetni() const;
    // A key press no shortcut took: a key of the window's commands held with Shift or Alt
    // (not Ctrl) acts as the plain key. True when consumed.
    bool DegistiriciliTus(QObject* AAlici, int ATus, Qt::KeyboardModifiers AKipler);
    // The arrows: the keys a focused list box keeps for itself.
    static bool ListeninTusu(int ATus);
    // Moves the keyboard focus off the list box to the video area (when the list has it).
    void OdagiListedenAl();
    const QString& ProgramYolu() const;

    // --- what the window shows of the playback object ---
    void DurumYaz(const QString& AMetin);
    void DurumMetniGoster(const QString& AMetin);
    void ParcaGoster(std::int32_t AIndeks);
    void ParcaAcildiGoster(std::int32_t AIndeks);
    void BaslikGoster(const QString& ABaslik);
    void GoruntuGoster(bool AVideo);
    void SesGoster(std::int32_t AYuzde);
    void KonumCiz(std::int64_t AMs, std::int64_t ASureMs);
    void TekrarMenuKomutu(QAction* AOge);

    // --- settings and session (u_zelvaro_ana_ayar.cpp) ---
    // The window's own part: the stored size (clamped to the screen), the list width.
    void PencereAyariniUygula(const TOkunanAyarlar& AOkunan);
    TPencereAyari PencereAyari() const;
    void OturumuYukle();
    // Resizes the window to the stored (or the default 1100 × 700) size and centres it.
    void PencereBoyutunuUygula();

    // --- library folders and list commands (u_zelvaro_ana_liste.cpp) ---
    // Empties the list; the library's items come when its scan is done.
    void KitapligiTara();
    // A scan's items were added: the list box, the status line and (for a list file that
    // could not be read) the reason.
    void TaramaBittiGoster(bool AKitaplik, std::int32_t AEklenen, std::int32_t AAtlananAd,
                           const QString& AHata);
    void OzetiGoster();
    void SecilenleriKaldir();
    void SecileniTasi(std::int32_t AAdim);
    bool KlasorSec(QString& AKlasor);
    // List item AOge becomes the current, selected row (not when the search hides it).
    void SatirSec(std::int32_t AOge);

    // --- the playback object and the controls (Qt parents free them) ---
    // The real engines, for the constructions that are not given a factory.
    std::unique_ptr<TMotorFabrikasi> FGercekMotorlar; // the real engines, unless given
    TOynatici* FOynatici = nullptr;
    QTreeView* FListe = nullptr;
    TListeModeli* FListeModeli = nullptr;
    QWidget* FVideo = nullptr; // native window; the engines draw into it
    QWidget* FTuval = nullptr; // paint surface of the FFmpeg frames
    QLabel* FBilgi = nullptr;
    QWidget* FAlt = nullptr;
    QPushButton* FDOnceki = nullptr;
    QPushButton* FDOynat = nullptr;
    QPushButton* FDDurdur = nullptr;
    QPushButton* FDSonraki = nullptr;
    QPushButton* FDEkle = nullptr;
    QPushButton* FDTamEkran = nullptr;
    QPushButton* FDKarisik = nullptr;
    QPushButton* FDTekrar = nullptr;
    QPushButton* FDSessiz = nullptr;  // mute, beside the volume
    TSurukTrackBar* FKonum = nullptr; // 0..1000 per mille of the duration
    QSlider* FSes = nullptr;          // 0..100 percent
    QLabel* FSure = nullptr;
    QStatusBar* FDurum = nullptr;  // one-text status line above FAlt
    QSplitter* FAyirici = nullptr; // holds FListe | FVideo; its handle is the bar
    QMenuBar* FAnaMenu = nullptr;
    QMenu* FMenu = nullptr;           // pop-up menu of FListe
    QMenu* FMiSonAcilanlar = nullptr; // "Son açılanlar" under "Dosya"
    TListeSuzgeci* FSuzgec = nullptr; // FListe's model: the rows of FListeModeli shown
    TListeSuzgecAlani* FSuzgecAlani = nullptr;
    bool FCubukGorunur = false; // full screen: FAlt is shown over the picture
    // The native child of FVideo that holds FAlt in full screen (over the picture).
    QWidget* FCubuk = nullptr;
    std::array<QAction*, 3> FMiTekrar{};     // indexed by TTekrarKipi
    std::vector<QAction*> FMiHiz;            // the speed menu's steps
    QMenu* FSesMenusu = nullptr;             // "Ses": the sound tracks
    QMenu* FAltyaziMenusu = nullptr;         // "Altyazı": the subtitle tracks, off, add a file
    QDialog* FEsitleyiciPenceresi = nullptr; // made at its first "Ekolayzır..."
    TEkranYazisi* FEkranYazisi = nullptr;    // the on-screen display over the picture
    TOynatmaDurumu FEkranDurumu = odKapali;  // the state it last saw (pause and resume told)
    int FTekerlekBirikimi = 0;               // the wheel's eighths of a degree not yet a step
    // The mouse pointer hides when the mouse rests this long (single shot): in full screen
    // with the control bar, in the window over the video area while an item plays.
    QTimer* FImlecSayaci = nullptr;
    // The library's pane (a dock) and its content.
    QDockWidget* FKitaplikPanosu = nullptr;
    TKitaplikGorunumu* FKitaplikGorunumu = nullptr;

    // --- the window's own state ---
    bool FKonumSurukleniyor = false;
    bool FTamEkran = false;
    bool FListeDegisti = false;
    QRect FEskiSinir;
    Qt::WindowStates FEskiDurum = Qt::WindowNoState;
    // What the list was sorted by last (the header's indicator), none before the first sort
    // and after an edit of the order by hand.
    std::optional<TSiralamaAlani> FSonSiralama;
    bool FSonSiralamaAzalan = false;
    std::uint64_t FSiralamaSayaci = 0; // the list's change counter right after that sort
    // The stored window size (invalid when none) and list width (-1 when none).
    QSize FKayitliBoyut;
    std::int32_t FKayitliListeGenisligi = -1;
    // The media files, folders and list files opened last, newest first (at most 10; the
    // "Son açılanlar" menu).
    QStringList FSonAcilanlar;
    // The volume bar is being set from the playback object (no command back to it).
    bool FSesGosteriliyor = false;
    std::array<QAction*, kmSayi> FKomutlar{}; // indexed by TKomut, owned by the window
    int FDugmeSol = 8;                        // running left position of ArayuzuKur's button row
};
