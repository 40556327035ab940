// The main window: owns the play list, the library folder list, every control, and holds the
// engines through shared references. Everything here runs on the window (GUI) thread; engines
// reach it only by posting a QEvent of type MotorOlayTuru, handled in event().
//
// Implementation by concern: u_zelvaro_ana.cpp (construction, destruction, layout, menus),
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
#include <memory>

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

class TAnaForm : public QMainWindow {
    Q_OBJECT
    // Desktop integration (u_zelvaro_masaustu.cpp): MPRIS commands over the window's own.
    friend class TAnaFormDenetimi;

public:
    // The program's window: paths and arguments from the running process.
    explicit TAnaForm(QWidget* AOwner = nullptr);
    // Test seam: the same construction with the files taken from AOrtam.
    explicit TAnaForm(const TFormOrtami& AOrtam, QWidget* AOwner = nullptr);
    ~TAnaForm() override;

    // The data folder rule for a program in AProgramKlasoru (without creating anything).
    static QString VeriKlasoruBul(const QString& AProgramKlasoru);

    // After the message loop: the engines' own threads write nothing more to the log, so the
    // program's closing line stays the last one of the run. Playback goes on until destruction.
    void MotorGunlukleriniKapat();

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

    // --- construction (u_zelvaro_ana.cpp) ---
    void MotorlariKur();
    void ArayuzuKur();
    void MenuleriKur();
    QPushButton* DugmeEkle(const QString& ABaslik, void (TAnaForm::*AIsleyici)(), int AGenislik);
    const QString& ProgramYolu() const { return FProgramYolu; }

    // --- playback control (u_zelvaro_ana_oynatma.cpp) ---
    void ParcaOynat(std::int32_t AIndeks);
    void DurumYaz(const QString& AMetin);
    void VideoYerlesimi();
    static QString SureYazisi(std::int64_t AMs);
    void KonumGoster();
    void SayacTiki();
    void OynatDuraklatKomutu();
    void DurdurKomutu();
    void OncekiKomutu();
    void SonrakiKomutu();
    void KarisikKomutu();
    void TekrarKomutu();
    void TekrarMenuKomutu(QAction* AOge);
    void KipleriGoster();
    void SesDegisti();
    void SecileniOynat();
    // Enter on the list plays its current row; true when the key was consumed.
    bool ListeTusu(int ATus);
    void WMMotorOlay();
    // The current row of FListe, -1 when none.
    std::int32_t GecerliSatir() const;
    // The engine is idle: none set, or odKapali, odDurdu or odHata.
    bool MotorBosta();

    // --- video area, full screen, seek bar, keys, drops (u_zelvaro_ana_video.cpp) ---
    void VideoBoyutDegisti();
    // Paints FTuval; AAlan is its client rectangle.
    void TuvalBoya(QPainter& APainter, const QRect& AAlan);
    void TamEkranAyarla(bool ATamEkran);
    void TamEkranKomutu();
    void KonumBasildi();
    void KonumBirakildi();
    // One key press seen before the focused control; true when consumed.
    bool TusBasildi(int ATus, Qt::KeyboardModifiers AKipler);
    // Local files and folders of a drop, sorted with the user's collator, added (and the first
    // started when the engine is idle).
    void WMDropFiles(const QMimeData& AVeri);

    // --- list rows (u_zelvaro_ana_model.cpp) ---
    // Draws row AIndeks into ASatir: selection colour, "> " + bold for FAcikIndeks, the focus
    // frame once when AOdakli.
    void OgeCiz(QPainter& APainter, std::int32_t AIndeks, const QRect& ASatir, bool ASecili,
                bool AOdakli);

    // --- ayarlar, oturum, kitaplık ve liste komutları ---
    // Settings and session (u_zelvaro_ana_ayar.cpp). The saves throw (TIniHatasi,
    // TListeDosyaHatasi) and leave the previous file in place when a write fails.
    void AyarlariYukle();
    void IniOku(const QString& ADosya, bool ASadeceSesVeKlasor);
    void AyarlariKaydet();
    void OturumuYukle();
    void OturumuKaydet();
    // Resizes the window to the stored (or the default 1100 × 700) size and centres it.
    void PencereBoyutunuUygula();
    // The data folder's "son_liste.m3u8".
    QString SonListeYolu() const;

    // Library folders and list commands (u_zelvaro_ana_liste.cpp).
    void KitapligiTara();
    void ListeyiTazele();
    void OzetiGoster();
    // A list file that cannot be read raises TListeDosyaHatasi after the list box has been
    // refreshed with what was added before it.
    void YollariEkle(const QStringList& AYollar, bool ABaslat);
    void SecilenleriKaldir();
    void SecileniTasi(std::int32_t AAdim);
    bool KlasorSec(QString& AKlasor);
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

    // The stored window size read by IniOku (invalid when none) and the list box width
    // ("liste_genislik", -1 when none), applied by OturumuYukle.
    QSize FKayitliBoyut;
    std::int32_t FKayitliListeGenisligi = -1;
    // Set when an unreadable session list could not be moved aside: it is then not
    // overwritten at shutdown.
    bool FSonListeKorunuyor = false;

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

public:
    // --- son ---

protected:
    bool event(QEvent* AOlay) override;
    bool eventFilter(QObject* ANesne, QEvent* AOlay) override;
    void dragEnterEvent(QDragEnterEvent* AOlay) override;
    void dragMoveEvent(QDragMoveEvent* AOlay) override;
    void dropEvent(QDropEvent* AOlay) override;

private:
    void Kur(const TFormOrtami& AOrtam);

    QString FProgramYolu;
    QString FFFHata;   // the FFmpeg engine's reason while ParcaOynat falls back
    int FDugmeSol = 8; // running left position of ArayuzuKur's button row
};
