// The main window: owns the play list, the library folder list, every control, and holds the
// engines through shared references. Everything here runs on the window (GUI) thread; engines
// reach it only by posting a QEvent of type MotorOlayTuru, handled in event().
//
// Implementation by concern: u_zelvaro_ana.cpp (construction, destruction, layout, engines),
// u_zelvaro_ana_komut.cpp (the command table: actions, keys, buttons, menus, help text),
// u_zelvaro_ana_oynatma.cpp (playback control), u_zelvaro_ana_video.cpp (video area, full
// screen, seek bar, keys, drops), u_zelvaro_ana_model.cpp (list model and row drawing),
// u_zelvaro_ana_ayar.cpp (settings and session), u_zelvaro_ana_liste.cpp (list commands);
// the application object and the signal handling are in u_zelvaro_ana_uygulama.h.
#pragma once

#include "u_zelvaro_liste.h"
#include "u_zelvaro_motor.h"

#include <QMainWindow>
#include <QRect>
#include <QSlider>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QMimeData;
class QPainter;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class TFFMotor;
class TListeModeli;

// A slider that reports the press and the release of any mouse button, after the slider
// itself has handled them (so on release value() is where the thumb was let go).
// A click beside the thumb puts the thumb at the clicked point (and goes on as a drag) instead
// of stepping by a page.
class TSurukTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TSurukTrackBar(QWidget* AParent = nullptr);

signals:
    void FareBasildi();
    void FareBirakildi();

protected:
    void mousePressEvent(QMouseEvent* AOlay) override;
    void mouseReleaseEvent(QMouseEvent* AOlay) override;
};

// Where a window finds its files. An empty field is worked out as the program does: the
// running executable; the data folder from APPDATA, else $XDG_CONFIG_HOME or ~/.config, each
// + "/Zelvaro", else "veri" beside the program. Tests point these at temporary folders.
struct TFormOrtami {
    QString ProgramYolu; // full path of the executable (the ".ini" and "veri" beside it)
    QString VeriKlasoru; // the per-user data folder
    QStringList Yollar;  // paths to add at start, in order (the command-line arguments)
};

// Makes the window's two engines; called once, by the window's construction, on the window
// thread. The program passes TMotorFabrikasi (the real engines); tests pass stand-ins.
class IMotorFabrikasi {
public:
    virtual ~IMotorFabrikasi() = default;
    // The FFmpeg engine, or null with the reason in ANeden when it cannot be used. ACizici:
    // the same object when it draws its frames itself (TFFMotor::KareCiz), else null.
    virtual std::shared_ptr<IZelvaroMotor> FFMotoru(QString& ANeden, TFFMotor*& ACizici) = 0;
    // The system-framework engine; never null.
    virtual std::shared_ptr<IZelvaroMotor> DSMotoru() = 0;
};

// The real engines: TFFMotor when the decoder library loads, TDirectShowMotor always.
class TMotorFabrikasi : public IMotorFabrikasi {
public:
    std::shared_ptr<IZelvaroMotor> FFMotoru(QString& ANeden, TFFMotor*& ACizici) override;
    std::shared_ptr<IZelvaroMotor> DSMotoru() override;
};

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
};

// The window's widgets, for tests and automation that click, drag, lay out or look at them.
struct TFormParcalari {
    QWidget* Alt = nullptr; // the control row
    QLabel* Bilgi = nullptr;
    QWidget* Tuval = nullptr;
    QPushButton *Onceki = nullptr, *Oynat = nullptr, *Durdur = nullptr, *Sonraki = nullptr;
    QPushButton *Ekle = nullptr, *TamEkran = nullptr, *Karisik = nullptr, *Tekrar = nullptr;
    QSlider* Ses = nullptr;
    QLabel* Sure = nullptr;
    QStatusBar* Durum = nullptr;
    QSplitter* Ayirici = nullptr;
    QMenuBar* AnaMenu = nullptr;
    QMenu* Menu = nullptr; // the list box's pop-up menu
    TListeModeli* ListeModeli = nullptr;
};

// The window's commands. Each is one QAction made by KomutlariKur from one table (caption,
// button caption, keys, media keys, handler, help line); the buttons, the menus, the keys and
// the "Kısayollar" text all come from it.
enum TKomut : std::uint8_t {
    kmOnceki,
    kmOynatDuraklat,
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
    kmSayi
};

class TAnaForm : public QMainWindow {
    Q_OBJECT
    // Test seam (tests/window/pencere_ortak.h): the few states a test sets up directly.
    friend class TAnaFormTestErisimi;

public:
    // The program's window: paths and arguments from the running process, the real engines.
    explicit TAnaForm(QWidget* AOwner = nullptr);
    // The same construction with the files taken from AOrtam (the real engines).
    explicit TAnaForm(const TFormOrtami& AOrtam, QWidget* AOwner = nullptr);
    // The engines made by AFabrika (used during the construction only).
    TAnaForm(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika, QWidget* AOwner = nullptr);
    // The environment of the running process: its executable and its arguments (made whole).
    static TFormOrtami ProgramOrtami();

    // A snapshot of the window's state.
    TFormDurumu Durum() const;
    // The play list, for reading; the window's own operations change it.
    const TCalmaListesi& Liste() const { return *FCalma; }
    // The item opened last (-1 when none), as Durum().AcikIndeks.
    std::int32_t AcikIndeks() const { return FAcikIndeks; }
    // Raw edits of the play list: the list changes and the window is told nothing (the list
    // box shows it after ListeyiTazele); for callers that stand in for another editor.
    void ListeyeEkle(const QString& AYol);
    void ListedenSil(std::int32_t AIndeks);
    void ListedeTasi(std::int32_t AEski, std::int32_t AYeni);
    void ListeyiBosalt();
    // Seeks the engine in use (none: nothing) and shows the position.
    void KonumaGit(std::int64_t AMs);
    // Sets the volume as the volume bar does (0..100).
    void SesAyarla(std::int32_t AYuzde);
    // Sets the repeat mode as the repeat menu does.
    void TekrarAyarla(TTekrarKipi AKip);

    // Test and automation seams: the few widgets a test clicks, drags or looks at with QTest,
    // and the engine in use (null when none), which a test drives behind the window's back.
    QListView* ListeKutusu() const { return FListe; }
    TSurukTrackBar* KonumCubugu() const { return FKonum; }
    QWidget* VideoAlani() const { return FVideo; }
    IZelvaroMotor* Motor() const { return FMotor.get(); }
    TFormParcalari Parcalar() const;

    ~TAnaForm() override;

    // The data folder rule for a program in AProgramKlasoru (without creating anything).
    static QString VeriKlasoruBul(const QString& AProgramKlasoru);

    // After the message loop: the engines' own threads write nothing more to the log, so the
    // program's closing line stays the last one of the run. Playback goes on until destruction.
    void MotorGunlukleriniKapat();

    // --- commands ---
    // The QAction of command AKomut (caption, keys, enabled and checked state); trigger() runs
    // it as its button, its menu item and its keys do.
    QAction* Komut(TKomut AKomut) const { return FKomutlar[AKomut]; }

    // --- playback control (u_zelvaro_ana_oynatma.cpp) ---
    void ParcaOynat(std::int32_t AIndeks);
    static QString SureYazisi(std::int64_t AMs);
    void KonumGoster();
    void SayacTiki();
    void OynatDuraklatKomutu();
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
    void TamEkrandanCikKomutu();
    void SecileniOynat();
    void WMMotorOlay();
    // The current row of FListe, -1 when none.
    std::int32_t GecerliSatir() const;

    // --- video area, full screen, seek bar, keys, drops (u_zelvaro_ana_video.cpp) ---
    void VideoBoyutDegisti();
    // Paints FTuval; AAlan is its client rectangle.
    void TuvalBoya(QPainter& APainter, const QRect& AAlan);
    void TamEkranAyarla(bool ATamEkran);
    void TamEkranKomutu();
    void KonumBasildi();
    void KonumBirakildi();
    // Local files and folders of a drop, sorted with the user's collator, added (and the first
    // started when the engine is idle).
    void WMDropFiles(const QMimeData& AVeri);

    // --- list rows (u_zelvaro_ana_model.cpp) ---
    // Draws row AIndeks into ASatir: selection colour, "> " + bold for FAcikIndeks, the focus
    // frame once when AOdakli.
    void OgeCiz(QPainter& APainter, std::int32_t AIndeks, const QRect& ASatir, bool ASecili,
                bool AOdakli);

    // --- session and list commands (u_zelvaro_ana_ayar.cpp, u_zelvaro_ana_liste.cpp) ---
    // The resume point belongs to its item: the row that now holds the path it was stored
    // with (FDevamYol), -1 when there is none or the item is gone.
    std::int32_t DevamIndeksi() const;
    // The autosave, every 500 ms from the end of OturumuYukle on: a change of the list, the
    // open item, the engine's state (play, pause, stop), the resume point or the settings
    // saves the session and the settings, at most once per 2 s; while playing the position
    // is saved at least every 30 s. A failed save is shown in the status line, with why.
    void OtomatikKayitTiki();
    void ListeyiTazele();
    // A list file that cannot be read raises TListeDosyaHatasi after the list box has been
    // refreshed with what was added before it.
    void YollariEkle(const QStringList& AYollar, bool ABaslat);
    void DosyaEkleKomutu();
    void KlasorEkleKomutu();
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

protected:
    bool event(QEvent* AOlay) override;
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;
    void dragEnterEvent(QDragEnterEvent* AOlay) override;
    void dragMoveEvent(QDragMoveEvent* AOlay) override;
    void dropEvent(QDropEvent* AOlay) override;

private:
    // --- the window's own steps ---
    // Construction and the command table (u_zelvaro_ana.cpp, u_zelvaro_ana_komut.cpp).
    void MotorlariKur(IMotorFabrikasi& AFabrika);
    void ArayuzuKur();
    void MenuleriKur();
    // Makes FKomutlar from the command table (before ArayuzuKur's buttons).
    void KomutlariKur();
    // Captions, checks and enabled states of every command, from the window's state.
    void KomutlariGuncelle();
    // A push button bound to a command: a click triggers it, its caption is the command's.
    QPushButton* DugmeEkle(TKomut AKomut, int AGenislik);
    // The "Kısayollar" text, from the command table.
    QString KisayolMetni() const;
    // A key press no shortcut took: a key of the window's commands held with Shift or Alt
    // (not Ctrl) acts as the plain key. True when consumed.
    bool DegistiriciliTus(QObject* AAlici, int ATus, Qt::KeyboardModifiers AKipler);
    // Space and the arrows: the keys a focused list box keeps for itself.
    static bool ListeninTusu(int ATus);
    // Moves the keyboard focus off the list box to the video area (when the list has it).
    void OdagiListedenAl();
    const QString& ProgramYolu() const { return FProgramYolu; }

    // Playback (u_zelvaro_ana_oynatma.cpp).
    void DurumYaz(const QString& AMetin);
    void VideoYerlesimi();
    void TekrarMenuKomutu(QAction* AOge);
    void KipleriGoster();
    void SesDegisti();
    // The volume the engine is given: 0 while muted.
    std::int32_t EtkinSes() const { return FSessiz ? 0 : FSesYuzde; }
    // After an unplayable item (opening or playing failed): logs it, and plays the next one
    // after a short pause unless a whole pass found nothing playable.
    void BozukParca(const QString& ANeden);
    void BozukAtla();
    // The last item ended with nothing to follow: "liste bitti".
    void ListeBitti();
    // Cancels a pending skip (a command or an edit took over).
    void AtlamayiIptal();
    // The engine is idle: none set, or odKapali, odDurdu or odHata.
    bool MotorBosta();

    // Settings and session (u_zelvaro_ana_ayar.cpp). The saves throw (TIniHatasi,
    // TListeDosyaHatasi) and leave the previous file in place when a write fails; each file
    // is written on its own, so one that fails never keeps the other from being written.
    void AyarlariYukle();
    void IniOku(const QString& ADosya, bool ASadeceSesVeKlasor);
    void AyarlariKaydet();
    void OturumuYukle();
    void OturumuKaydet();
    // Shutdown: the session list and the user file (both sections), each failure logged
    // under "kapanis kaydi". Never throws.
    void KapanisKaydi();
    // Resizes the window to the stored (or the default 1100 × 700) size and centres it.
    void PencereBoyutunuUygula();
    // The data folder's "son_liste.m3u8".
    QString SonListeYolu() const;
    // For ParcaOynat: where item AIndeks starts, the pending resume point when it is that
    // item and beyond 5 s, else 0. Starting an item uses the resume point up either way.
    std::int64_t DevamKonumuAl(std::int32_t AIndeks);
    // Starts the autosave from what OturumuYukle has just loaded (its last step).
    void OtomatikKaydiBaslat();

    // Library folders and list commands (u_zelvaro_ana_liste.cpp).
    void KitapligiTara();
    void OzetiGoster();
    void SecilenleriKaldir();
    void SecileniTasi(std::int32_t AAdim);
    bool KlasorSec(QString& AKlasor);

    // --- engines ---
    TFFMotor* FMotorFF = nullptr;             // valid while FMotorFFI is set; for KareCiz
    std::shared_ptr<IZelvaroMotor> FMotorFFI; // the FFmpeg engine, null when unusable
    std::shared_ptr<IZelvaroMotor> FMotorDS;  // the system-framework engine, always set
    std::shared_ptr<IZelvaroMotor> FMotor;    // the engine in use
    QString FMotorNotu;                       // which engines exist, or why ffmpeg is missing

    // --- the play list and the controls (owned; Qt parents free the widgets) ---
    std::unique_ptr<TCalmaListesi> FCalma;
    QListView* FListe = nullptr;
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
    TSurukTrackBar* FKonum = nullptr; // 0..1000 per mille of the duration
    QSlider* FSes = nullptr;          // 0..100 percent
    QLabel* FSure = nullptr;
    QStatusBar* FDurum = nullptr;  // one-text status line above FAlt
    QSplitter* FAyirici = nullptr; // holds FListe | FVideo; its handle is the bar
    QTimer* FSayac = nullptr;
    QMenuBar* FAnaMenu = nullptr;
    QMenu* FMenu = nullptr; // pop-up menu of FListe
    QAction* FMiKarisik = nullptr;
    std::array<QAction*, 3> FMiTekrar{}; // indexed by TTekrarKipi

    // --- state ---
    bool FKonumSurukleniyor = false;
    bool FTamEkran = false;
    QRect FEskiSinir;
    Qt::WindowStates FEskiDurum = Qt::WindowNoState;
    QString FIniVarsayilan;
    QString FVeriKlasoru;
    QString FIniKullanici;
    QStringList FKlasorler;
    std::int32_t FSesYuzde = 80;
    std::int32_t FAcikIndeks = -1;
    bool FKarisik = false;
    TTekrarKipi FTekrar = tkYok;
    std::int32_t FDevamIndeks = -1;
    std::int64_t FDevamMs = 0;
    bool FListeDegisti = false;
    // In full screen the mouse pointer hides when the mouse rests this long (single shot).
    QTimer* FImlecSayaci = nullptr;

    // The stored window size read by IniOku (invalid when none) and the list box width
    // ("liste_genislik", -1 when none), applied by OturumuYukle.
    QSize FKayitliBoyut;
    std::int32_t FKayitliListeGenisligi = -1;
    // Set when an unreadable session list could not be moved aside: it is then not
    // overwritten at shutdown.
    bool FSonListeKorunuyor = false;
    // The path of the resume item (FDevamIndeks), kept beside its index in "oturum".
    QString FDevamYol;
    // What the last save wrote, so the autosave sees a change; see OtomatikKayitTiki.
    struct TKayitOzeti {
        std::uint64_t Liste = 0; // FCalma->DegisiklikSayaci()
        std::int32_t Acik = -1;
        int Durum = 0;
        std::int64_t DurukKonumSn = 0; // position while paused (a seek then is a change)
        std::int32_t Devam = -1;
        std::int64_t DevamMs = 0;
        std::int32_t Ses = 0;
        bool Karisik = false;
        int Tekrar = 0;
        QStringList Klasorler;
        QSize Boyut;
        int ListeGenisligi = 0;
        bool operator==(const TKayitOzeti&) const = default;
    };
    TKayitOzeti KayitOzeti();
    // Writes the session list (AListe) and, in one replacement of the user file, the
    // sections asked for; each file on its own. One entry per file that failed.
    struct TKayitHatasi {
        QString Dosya;
        QString Neden; // for the user: the system's reason
        std::exception_ptr Istisna;
    };
    std::vector<TKayitHatasi> DosyalariKaydet(bool AListe, bool AAyarlar, bool AOturum);
    // The failure being handled, for the file ADosya. Call inside a catch block.
    static TKayitHatasi KayitHatasi(const QString& ADosya);
    QTimer* FKayitSayaci = nullptr;
    TKayitOzeti FKayitOzeti;
    std::uint64_t FKayitliListe = ~std::uint64_t{0}; // list version last written
    std::int64_t FKayitAni = 0;                      // steady ms of the last save
    std::int64_t FKayitKonumu = -1;                  // position it stored, -1 none
    QString FKayitHatasi;                            // why the last autosave failed

    void Kur(const TFormOrtami& AOrtam, IMotorFabrikasi& AFabrika);

    QString FProgramYolu;
    std::array<QAction*, kmSayi> FKomutlar{}; // indexed by TKomut, owned by the window
    // The play/pause caption reads "Duraklat" (set by the playback operations).
    bool FDuraklatGoster = false;
    // The last item ended with nothing to follow ("liste bitti"); play starts the list anew.
    bool FListeBitti = false;
    // Mute: the engine gets 0 while FSesYuzde and the bar keep the volume.
    bool FSessiz = false;
    // Unplayable items in a row since the last item that played; a full list of them stops.
    std::int32_t FBozukSeri = 0;
    // After an unplayable item: the short pause before the next one (single shot).
    QTimer* FAtlamaSayaci = nullptr;
    QString FFFHata;   // the FFmpeg engine's reason while ParcaOynat falls back
    int FDugmeSol = 8; // running left position of ArayuzuKur's button row
};
