// The playback object: what plays, what comes next and what is kept between runs, without a
// widget of its own. It owns the engines and the fallback between them, the play list with
// its current item and navigation (next, previous, shuffle, repeat, skipping unplayable
// items), the resume point, the volume, the status text and the session autosave.
//
// Everything here runs on the window thread, except the engines' Ac, which runs on an opener
// thread of its own per item so that a medium that is slow to open (a FIFO, a silent server, a
// damaged file) never holds the window; the opener threads are owned (TAcici), called off by a
// newer item, a stop or the end, and joined. Every change is announced by a signal; nothing polls:
// the position is announced only while playing.
#pragma once

#include "u_zelvaro_liste.h"
#include "u_zelvaro_motor.h"
#include "u_zelvaro_oynatici_ayar.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class QWidget;
class TAcici;
class TFFMotor;
class TKapatici;
class TKapatmaSirasi;
class TKlasorTarayici;
class TIniDosyasi;
class TOturumYazicisi;
struct TAlici;

// Makes the engines; called on the window thread. The program passes TMotorFabrikasi (the
// real engines); tests pass stand-ins. A call may come again for a spare while an earlier
// engine is still busy opening an item nobody waits for any more.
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

class TOynatici : public QObject {
    Q_OBJECT
public:
    // AVideo: where engines show pictures (its native window is made here). The engines'
    // notifications (WM_MOTOR_OLAY) go to a receiver of the playback object's own, which hands
    // them to MotorOlayi; it outlives every engine's open medium.
    TOynatici(IMotorFabrikasi& AFabrika, QWidget* AVideo, QObject* AParent = nullptr);
    ~TOynatici() override;

    // --- reading ---
    TCalmaListesi& Liste() { return *FCalma; }
    const TCalmaListesi& Liste() const { return *FCalma; }
    // The item opened last (-1 none), also while it is being opened.
    std::int32_t AcikIndeks() const { return FAcikIndeks; }
    // An item is being opened (the window shows "açılıyor: <title>").
    bool Aciliyor() const { return FBekleyen != 0; }
    // The engine in use (null when none or while opening).
    IZelvaroMotor* Motor() const { return FMotor.get(); }
    TFFMotor* Cizici() const { return FMotor && FMotor == FMotorFFI ? FMotorFF : nullptr; }
    bool FFVar() const { return FMotorFFI != nullptr; }
    bool FFEtkin() const { return FMotor && FMotor == FMotorFFI; }
    bool DSEtkin() const { return FMotor && FMotor == FMotorDS; }
    // The frame drawer is the FFmpeg engine itself (both null without an FFmpeg engine).
    bool FFCiziciAyni() const;
    IZelvaroMotor* FFMotor() const { return FMotorFFI.get(); }
    IZelvaroMotor* DSMotor() const { return FMotorDS.get(); }
    const QString& MotorNotu() const { return FMotorNotu; }
    // The engine's state; odKapali when none is in use (also while opening).
    TOynatmaDurumu Durum() const;
    bool Oynuyor() const { return Durum() == odOynuyor; }
    // The engine is idle: none set, or odKapali, odDurdu or odHata.
    bool Bosta() const;
    bool VideoVar() const;
    std::int64_t SureMs() const;
    std::int64_t KonumMs() const;
    // The title of the open item (the list row's), empty when none.
    QString Baslik() const;
    // What the open item's tags say, read while it opened, and its embedded cover written to
    // a file of the cache folder (for the desktop's sound menu); empty where there is none.
    struct TParcaEtiketi {
        QString Sanatci, Baslik, Album;
        QString KapakDosyasi;
        QString Sorun; // why the cover could not be written (for the user), empty when none
    };
    const TParcaEtiketi& Etiket() const { return FEtiket; }
    QString DurumMetni() const { return FDurumMetni; }
    bool Karisik() const { return FKarisik; }
    TTekrarKipi Tekrar() const { return FTekrar; }
    std::int32_t SesYuzde() const { return FSesYuzde; }
    bool Sessiz() const { return FSessiz; }
    bool ListeBittiMi() const { return FListeBitti; }
    bool AtlamaBekliyor() const;
    // The play/pause caption should read "Duraklat".
    bool DuraklatGoster() const { return FDuraklatGoster; }
    // What the next and the previous command would do, from the order as it stands.
    bool SonrakiVar() const;
    bool OncekiVar() const;

    // --- playing ---
    void ParcaOynat(std::int32_t AIndeks);
    // Play only: resumes, or starts the list (the current row AGecerli, else its first item).
    void Oynat(std::int32_t AGecerli = -1);
    // Pause only.
    void Duraklat();
    // The play/pause button.
    void OynatDuraklat(std::int32_t AGecerli = -1);
    void Durdur();
    void Onceki();
    void Sonraki();
    void KonumaGit(std::int64_t AMs);
    void Atla(std::int64_t AFarkMs);
    void SesAyarla(std::int32_t AYuzde);
    void SessizAyarla(bool ASessiz);
    // Playback speed, 0.5 .. 2.0 (the pitch kept); not kept across starts.
    void HizAyarla(double AHiz);
    double Hiz() const { return FHiz; }
    // Small pictures are enlarged to the video area when drawn (a setting, kept).
    void BuyutAyarla(bool ABuyut);
    bool Buyut() const { return FBuyut; }
    static constexpr double EnAzHiz = 0.5;
    static constexpr double EnCokHiz = 2.0;
    // "1,5×": the speed as the status line shows it.
    static QString HizMetni(double AHiz);
    void KarisikAyarla(bool AKarisik);
    void TekrarAyarla(TTekrarKipi AKip);
    // The equaliser (u_zelvaro_oynatici_esit.cpp): a setting, kept in the user file's
    // "esitleyici" section; gains are clamped to ±TEsitleyiciAyari::EnBuyukDb. AHazir: the
    // preset it came from (EsitleyiciHazirlari' Anahtar), "kullanici" for the user's own.
    struct TEsitleyiciHazir {
        const char* Anahtar; // in the INI
        QString Ad;          // for the user
        TEsitleyiciAyari Ayar;
    };
    static const std::vector<TEsitleyiciHazir>& EsitleyiciHazirlari();
    void EsitleyiciAyarla(const TEsitleyiciAyari& AAyar, const QString& AHazir);
    const TEsitleyiciAyari& Esitleyici() const { return FEsitleyici; }
    const QString& EsitleyiciHazir() const { return FEsitleyiciHazir; }
    // The video area changed size: ARect to the engine in use.
    void VideoYerlestir();
    // Called by the receiver of WM_MOTOR_OLAY.
    void MotorOlayi();
    // That receiver, what the engines are given as ABildirim (never shown).
    QWidget* BildirimAlicisi() const { return FBildirim.get(); }
    // The status line's text (without the program prefix).
    void DurumYaz(const QString& AMetin);
    // A file of the data or the cache folder that was set aside, replaced or not written:
    // told once a run, in the status line after "UYARI: " and in the log (unless AGunluge is
    // false: the caller logged it already). Every text told so far: BildirilenSorunlar.
    void DosyaSorunuBildir(const QString& AMetin, bool AGunluge = true);
    const QStringList& BildirilenSorunlar() const { return FBildirilenSorunlar; }
    // "mm:ss", or "h:mm:ss" from an hour on.
    static QString SureYazisi(std::int64_t AMs);

    // --- films: sound tracks, subtitles, chapters ---
    // The tracks of kind ATur of the open medium; the one in use (-1: none, subtitles off).
    std::vector<TIz> Izler(TIzTuru ATur) const;
    std::int32_t SeciliIz(TIzTuru ATur) const;
    // A track's caption: the language in Turkish, its title, its flags ("Türkçe
    // (varsayılan)", "İngilizce - Yorum"); ASira: its place among its kind.
    static QString IzAdi(const TIz& AIz, std::int32_t ASira);
    // The user's choice of track (kept for the item with its resume point).
    void IzSec(TIzTuru ATur, std::int32_t AKimlik);
    // The next track of the kind (subtitles pass through "off").
    void SonrakiIz(TIzTuru ATur);
    bool AltyaziDosyasiEkle(const QString& ADosya);
    // Subtitles AFarkMs later (negative: earlier) than they are now.
    void AltyaziGecikmesiDegistir(std::int64_t AFarkMs);
    std::int64_t AltyaziGecikmesiMs() const { return FAltyaziGecikmesiMs; }
    // Text subtitles AFark percent larger (negative: smaller), within 25..400; kept in
    // "altyazi_boyut".
    void AltyaziBoyutuDegistir(std::int32_t AFark);
    std::int32_t AltyaziBoyutu() const { return FAltyaziBoyut; }
    std::vector<TBolum> Bolumler() const;

    // --- film tools (u_zelvaro_oynatici_arac.cpp) ---
    // The sound AFarkMs later (negative: earlier) than it is now against the pictures, within
    // ±IZelvaroMotor::SesGecikmesiSiniriMs; kept for the item with its resume point.
    void SesGecikmesiDegistir(std::int64_t AFarkMs);
    std::int64_t SesGecikmesiMs() const { return FFilmSecimi.SesGecikmesiMs; }
    // One picture on (AYon > 0) or back, paused; nothing without pictures.
    void KareAdimi(std::int32_t AYon);
    // The picture shown (at its own size, the subtitles over it) as a PNG file in the
    // screenshot folder, named by the title and the position; the path goes to the status
    // line. The path written, empty when there was no picture or the file could not be
    // written (said in the status line and the log).
    QString EkranGoruntusuAl();
    // The screenshot folder in use: the setting, else the user's pictures folder + "Zelvaro".
    QString EkranGoruntusuYeri() const;
    // The file name of a screenshot of the title ABaslik at AMs, without the folder.
    static QString EkranGoruntusuAdi(const QString& ABaslik, std::int64_t AMs);
    // The A-B loop: the first call marks A at the position, the second B (the two put in
    // order) and from then on playing from B (or outside A..B) goes back to A; the third
    // turns it off. Another item turns it off too. -1: not marked.
    void AbDongusu();
    std::int64_t AbA() const { return FAbA; }
    std::int64_t AbB() const { return FAbB; }
    // The shape pictures are drawn at, in turn: their own ("Otomatik"), 16:9, 4:3, 2,35:1;
    // kept for the run.
    void EnBoyOraniDegistir();
    static constexpr int EnBoyOraniSayisi = 4;
    static double EnBoyOrani(int ASira);
    static QString EnBoyOraniAdi(int ASira);
    int EnBoyOraniSirasi() const { return FEnBoyOraniSirasi; }
    // Interlaced pictures made whole, in turn: "Otomatik" (those the stream marks
    // interlaced; the default), "Kapalı", "Açık"; kept for the run.
    void GecmeliDegistir();
    IZelvaroMotor::TGecmeliKip GecmeliKip() const { return FGecmeli; }
    // The chapter AMs lies in (-1 before the first or without chapters).
    std::int32_t BolumSirasi(std::int64_t AMs) const;
    // The next (AFark 1) or the previous (-1) chapter; the previous one goes to the start of
    // the current chapter first when it is more than 5 s in.
    void BolumeGit(std::int32_t AFark);

    // --- the list ---
    // Adds paths at the end; the first added starts when AStart. The number added. A list
    // file that cannot be read raises TListeDosyaHatasi after the list signal for what was
    // added before it.
    std::int32_t YollariEkle(const QStringList& AYollar, bool ABaslat);
    // Removes the rows AIndeksler (any order); the open one closes.
    void Kaldir(std::vector<std::int32_t> AIndeksler);
    void Tasi(std::int32_t AEski, std::int32_t AYeni);
    // Puts the list in the order ASira (TCalmaListesi::SiraUygula, whose
    // std::invalid_argument it lets through with nothing changed): the open item and the
    // resume point stay with their items. A list edit like the others (the views are told,
    // the list is saved).
    void SiraUygula(const std::vector<std::int32_t>& ASira);
    // Empties the list (the open item closes).
    void Temizle();
    // Replaces the list with the items of a list file (throws TListeDosyaHatasi).
    void ListeDosyasiAc(const QString& ADosya);
    // Empties the list and fills it with the library folders' media, scanned off the window
    // thread: the items come with TaramaBitti (a list file that could not be read: its reason
    // there, the items found before it kept).
    void KitapligiTara();
    // Some of AYollar are folders or lists at an address: adding them is a scan
    // (KlasorleriTara), not YollariEkle.
    static bool KlasorVar(const QStringList& AYollar);
    // Adds AYollar (folders among them) once a scan off the window thread has read them, in
    // the order asked for after the scans before: at the end, or before the item at AHedef
    // (a drop's place, counted in the list as it is when the items come); the first added
    // starts when ABaslat (not after a list file that could not be read). The count found is
    // shown in the status line as the scan goes on.
    void KlasorleriTara(const QStringList& AYollar, bool ABaslat, std::int32_t AHedef = -1);
    // A scan asked for has not brought its items yet.
    bool Taraniyor() const { return !FTaramalar.empty(); }
    // Every scan running or waiting is cancelled: its items never come (the list replaced or
    // emptied, a stop).
    void TaramalariIptalEt();
    QStringList& Klasorler() { return FKlasorler; }
    const QStringList& Klasorler() const { return FKlasorler; }
    // The list was changed behind the playback object's back (raw edits): tell the views.
    void ListeDegistiBildir();
    // The open item's row was retitled (its tags were read): the title, the status line and
    // the bus follow.
    void BaslikTazele();

    // --- settings and session ---
    // Reads the two INI files: volume, folders, shuffle, repeat; the window's part returned.
    TOkunanAyarlar AyarlariYukle(const QString& AProgramYolu, const QString& AVeriKlasoru);
    // Loads the session list and the resume point; false when the list is empty afterwards
    // (the caller scans the library).
    bool OturumuYukle();
    // Another player writes the data folder: this one saves nothing of it from now on (the
    // session list, the session keys, the settings) and sets nothing there aside. ANeden: the
    // user's text why. Before AyarlariYukle.
    void KaydetmeyiKapat(const QString& ANeden) { FKayitYok = ANeden; }
    bool KayitKapali() const { return !FKayitYok.isEmpty(); }
    const QString& KayitYokNedeni() const { return FKayitYok; }
    // Starts the autosave from what has just been loaded.
    void OtomatikKaydiBaslat();
    // Something saved changed: the autosave writes it (at most once per 2 s).
    void KayitIste();
    // The window's part of the settings, asked for at every save.
    void PencereAyariKaynagi(std::function<TPencereAyari()> AKaynak)
    {
        FPencereAyari = std::move(AKaynak);
    }
    // Writes the session list and the settings now; rethrows the first failure.
    void OturumuKaydet();
    void AyarlariKaydet();
    // The settings of the dialog as the player uses them now.
    TKullaniciAyarlari KullaniciAyarlari() const;
    // The player uses AAyar from now on (the languages and the gain from the next item
    // opened) and, unless saving is off, writes the user file now in one replacement, the
    // dialog's keys with the rest; rethrows a failed write (the running player keeps AAyar).
    // A mode or a pre-amp out of range raises std::invalid_argument before anything changes.
    void KullaniciAyarlariniUygula(const TKullaniciAyarlari& AAyar);
    // Shutdown: both files, each failure logged under "kapanis kaydi". Never throws. Stops
    // the autosave.
    void KapanisKaydi();
    // The resume point belongs to its item: the row that holds the path it was stored with.
    std::int32_t DevamIndeksi() const;
    std::int64_t DevamMs() const { return FDevamMs; }
    std::int32_t DevamIndeksKaydi() const { return FDevamIndeks; }
    bool SonListeKorunuyor() const { return FSonListeKorunuyor; }
    bool OtomatikKayitCalisiyor() const { return FOtomatikKayit; }
    const QString& IniVarsayilan() const { return FIniVarsayilan; }
    const QString& IniKullanici() const { return FIniKullanici; }
    const QString& VeriKlasoru() const { return FVeriKlasoru; }
    const QString& ProgramYolu() const { return FProgramYolu; }
    QString SonListeYolu() const;
    // Opens still running on their threads (items nobody waits for any more included).
    int SurenAcilislar() const { return FSurenAcilis; }
    // The opener threads started and not yet joined (opens, the tags of the next item).
    int AciciIpleri() const;
    // After the message loop: the opens still under way are called off and joined, and the
    // engines' own threads write nothing more to the log.
    void MotorGunlukleriniKapat();

    // For tests standing in for another editor: marks item AIndeks open without opening it.
    void AcikIndeksAyarla(std::int32_t AIndeks) { FAcikIndeks = AIndeks; }
    // As if the last autosave had been AMs earlier.
    void KayitAniniGeriAl(std::int64_t AMs);
    // What the autosave's timer runs: saves when something saved changed and the last save
    // is 2 s old (tests call it to skip the wait). The window thread takes what is saved in
    // one piece; a writer thread writes it.
    void OtomatikKayitTiki();
    // Waits until the autosave's writes have ended and their answers are in (tests, and the
    // last save at shutdown).
    void KayitlariBekle();

signals:
    // The A-B loop's marks changed (AbA, AbB).
    void AbDegisti();
    // The engine's state, or opening began or ended.
    void DurumDegisti();
    // Another item is open (or being opened), or none (-1).
    void ParcaDegisti(std::int32_t AIndeks);
    // Item AIndeks opened and plays.
    void ParcaAcildi(std::int32_t AIndeks);
    // The open item's title or tags changed.
    void BaslikDegisti(const QString& ABaslik);
    // The volume or the mute.
    void SesDegisti(std::int32_t AYuzde, bool ASessiz);
    // The playback speed.
    void HizDegisti(double AHiz);
    void EsitleyiciDegisti();
    // The tracks or the choice among them changed (the menus follow).
    void IzlerDegisti();
    // A short note shown over the picture for a moment (a track, the delay, a chapter).
    void KisaBildirim(const QString& AMetin);
    // Shuffle or repeat.
    void KiplerDegisti();
    // The list was edited (items added, removed, moved, replaced).
    void ListeDegisti();
    // While playing only, about twice a second; and once after a seek or a stop.
    void KonumDegisti(std::int64_t AMs, std::int64_t ASureMs);
    // A seek (a command; the position jumped).
    void Arandi(std::int64_t AMs);
    // The status line's text.
    void DurumMetniDegisti(const QString& AMetin);
    // The video of the open item starts (true) or there is none (false): the window shows
    // the picture surface or the info text.
    void GoruntuDegisti(bool AVideo);
    // What the info text over the video area says (the title, an open failure, the resume
    // hint, an empty list).
    void BilgiDegisti(const QString& AMetin);
    // A scan's items were added (AKitaplik: the library's, into the emptied list): their
    // number, the names left out (not UTF-8) and, when a list file met could not be read,
    // its reason (empty otherwise).
    void TaramaBitti(bool AKitaplik, std::int32_t AEklenen, std::int32_t AAtlananAd,
                     const QString& AHata);

private:
    struct TAcilisSonucu;
    void MotorlariKur(IMotorFabrikasi& AFabrika);
    // An engine of the kind of AMotor that is free to open now: AMotor itself, or a spare
    // when it is busy with an open nobody waits for.
    std::shared_ptr<IZelvaroMotor> BosMotor(std::shared_ptr<IZelvaroMotor>& AMotor, bool AFF);
    void AcilisBitti(const std::shared_ptr<TAcilisSonucu>& ASonuc);
    void AcildiBaslat(std::int32_t AIndeks);
    void AcilmadiGoster(const TListeOgesi& AOge, const QString& ANeden);
    void AcikParcayiKapat();
    // AMotor is closed: on the closer's thread when the engine allows it (the window waits for
    // none of its threads), else here. No call reaches it afterwards until it opens again.
    void MotoruKapat(std::shared_ptr<IZelvaroMotor> AMotor);
    // The engines the closer has closed are released (on the window thread).
    void KapananlariBirak();
    // The open item is let go (a list edit took it away): nothing open, nothing pending.
    void AcikParcayiBirak();
    // Nothing waits for an open any more: every open under way is called off.
    void BekleyeniBirak();
    void AcilislariIptalEt();
    // After an unplayable item: logs it, and plays the next one after a short pause unless a
    // whole pass found nothing playable.
    void BozukParca(const QString& ANeden);
    void BozukAtla();
    void ListeBitti();
    void AtlamayiIptal();
    void KonumSayaciniAyarla();
    // After a command that may have made the engine play (a seek after the end): the state
    // shown follows the engine's.
    void MotordakiOynamayiIzle();
    // "oynuyor: <title> | <engine> | <info>", and the speed when it is not 1.
    QString OynuyorMetni() const;
    void KonumBildir();
    void SesiUygula();
    std::int32_t EtkinSes() const { return FSessiz ? 0 : FSesYuzde; }
    // Where item AIndeks starts: the pending resume point when it is that item and beyond 5 s.
    std::int64_t DevamKonumuAl(std::int32_t AIndeks);
    void IniOku(const QString& ADosya, bool ASadeceSesVeKlasor, TOkunanAyarlar& AOkunan);
    // The "esitleyici" section (u_zelvaro_oynatici_esit.cpp).
    void EsitleyiciOku(const TIniDosyasi& AIni);
    static void EsitleyiciYaz(TIniDosyasi& AIni, const TEsitleyiciAyari& AAyar,
                              const QString& AHazir);

    struct TKayitOzeti {
        std::uint64_t Liste = 0;
        std::int32_t Acik = -1;
        int Durum = 0;
        std::int64_t DurukKonumSn = 0;
        std::int32_t Devam = -1;
        std::int64_t DevamMs = 0;
        std::int32_t Ses = 0;
        bool Karisik = false;
        int Tekrar = 0;
        QStringList Klasorler;
        TPencereAyari Pencere;
        bool operator==(const TKayitOzeti&) const = default;
    };
    TKayitOzeti KayitOzeti() const;
    // A film's choices kept for its item: the sound track (-1: the default) and whether and
    // which subtitle track was chosen (-1: off).
    struct TFilmSecimi {
        std::int32_t SesIzi = -1;
        bool AltyaziVar = false;
        std::int32_t Altyazi = -1;
        std::int64_t SesGecikmesiMs = 0;
    };
    struct TKayitHatasi {
        QString Dosya;
        QString Neden;
        std::exception_ptr Istisna;
    };
    // What one save writes, taken on the window thread in one piece: the files are then
    // written from it on any thread, the list first, then the user file in one replacement.
    struct TKayitAnligi {
        QString SonListe, Ini;
        std::unique_ptr<TCalmaListesi> Liste; // null: the list is not written
        std::uint64_t ListeSurumu = 0;
        bool Ayarlar = false, Oturum = false;
        std::int32_t Ses = 0;
        QStringList Klasorler;
        bool Karisik = false;
        int Tekrar = 0;
        std::int32_t AltyaziBoyut = -1; // -1: left as the file has it
        TEsitleyiciAyari Esitleyici;
        QString EsitleyiciHazir;
        std::optional<TPencereAyari> Pencere;
        std::int32_t Indeks = -1;
        std::int64_t KonumMs = 0;
        QString Yol;
        TFilmSecimi Film;
        // The languages and the gain, written once the user has set them (the dialog).
        bool DilVeKazanc = false;
        QString SesDili, AltyaziDili, KazancKipi;
        QString EkranGoruntusuKlasoru;
        double OnKazancDb = 0.0;
        std::uint64_t Sira = 0; // the order of the saves: an older one never writes last
    };
    TKayitAnligi KayitAnligi(bool AListe, bool AAyarlar, bool AOturum);
    // AYazilan: the order number of the newest save written (the writer's, under its lock).
    static std::vector<TKayitHatasi> AnligiYaz(const TKayitAnligi& AAnlik, std::uint64_t& AYazilan);
    // Writes now, on the window thread (shutdown, the commands that save).
    std::vector<TKayitHatasi> DosyalariKaydet(bool AListe, bool AAyarlar, bool AOturum);
    static TKayitHatasi KayitHatasi(const QString& ADosya);
    // The session's writer, made at its first use.
    TOturumYazicisi& Yazici();
    // The autosave's answer from its writer thread.
    void OtomatikKayitBitti(std::uint64_t AListeSurumu, const std::vector<TKayitHatasi>& AHatalar);

    IMotorFabrikasi& FFabrika;
    // What this object's threads post their answers to (u_zelvaro_oynatici_ic.h).
    std::shared_ptr<TAlici> FAlici;
    // Closes the engines left behind off the window thread; joined by the destructor.
    std::unique_ptr<TKapatici> FKapatici;
    // The opener threads: called off and joined by the destructor.
    std::unique_ptr<TAcici> FAcici;
    // The opens under way, their answers not yet in (window thread; each thread writes its
    // own until the answer is posted or the thread is joined).
    std::vector<std::shared_ptr<TAcilisSonucu>> FAcilislar;
    // Scans folders off the window thread; joined by the destructor.
    std::unique_ptr<TKlasorTarayici> FTarayici;
    struct TTaramaIstegi {
        std::uint64_t No = 0;
        bool Kitaplik = false;
        bool Baslat = false;
        std::int32_t Hedef = -1; // where the items go; -1: the end
    };
    std::vector<TTaramaIstegi> FTaramalar; // asked for, their items not yet here; in order
    struct TTaramaSonucu;
    void TaramaIlerledi(std::uint64_t ANo, std::int32_t ABulunan);
    void TaramaGeldi(const std::shared_ptr<TTaramaSonucu>& ASonuc);
    QWidget* FVideo;
    // The receiver of the engines' notifications: destroyed last, once every engine is closed.
    std::unique_ptr<QWidget> FBildirim;
    TFFMotor* FMotorFF = nullptr;             // valid while FMotorFFI is set; for KareCiz
    std::shared_ptr<IZelvaroMotor> FMotorFFI; // the FFmpeg engine, null when unusable
    std::shared_ptr<IZelvaroMotor> FMotorDS;  // the system-framework engine, always set
    std::shared_ptr<IZelvaroMotor> FMotor;    // the engine in use
    QString FMotorNotu;
    // Engines with an open running on its thread: no call of the window thread reaches them.
    std::vector<IZelvaroMotor*> FMesgul;
    std::uint64_t FAcilisSayaci = 0;
    std::uint64_t FBekleyen = 0; // the open being waited for; 0 none
    int FSurenAcilis = 0;
    // At most this many opens run at once; an item asked for beyond them waits (FErtelenen,
    // -1 none) until one ends.
    static constexpr int EnCokAcilis = 2;
    std::int32_t FErtelenen = -1;
    QString FErtelenenYol;
    QString FFFHata;            // the FFmpeg engine's reason when the fallback opened the item
    TParcaEtiketi FEtiket;      // of the open item
    TParcaEtiketi FHazirEtiket; // of the item prepared for the gapless hand-over
    // ReplayGain: which gain of the tags ("replaygain": parca, album, kapali) and the
    // pre-amp in dB ("replaygain_on").
    enum TKazancKipi : std::uint8_t { kkParca, kkAlbum, kkKapali };
    TKazancKipi FKazancKipi = kkParca;
    double FOnKazancDb = 0.0;
    // The user set the languages and the gain this run: every save writes them.
    bool FDilVeKazancYaz = false;
    // Reads AYol's tags once, on an opener thread: what the desktop shows, its cover written
    // into the cache folder, and in AKazanc the gain (dB) and peak to play it with by AKip and
    // the pre-amp AOnDb ((0, 0) without tags, with ReplayGain off, or for what is no regular
    // local file).
    static TParcaEtiketi ParcaEtiketiOku(const QString& AYol, TKazancKipi AKip, double AOnDb,
                                         std::pair<double, double>& AKazanc);
    // The next item opened ahead for a gapless hand-over: its index and path (-1: none), and
    // the number of the request (a newer one makes an older answer void).
    std::int32_t FHazirIndeks = -1;
    QString FHazirYol;
    std::uint64_t FHazirNo = 0;
    TFilmSecimi FFilmSecimi;      // of the open item
    TFilmSecimi FDevamFilmSecimi; // stored with the resume point
    QString FSesDili, FAltyaziDili = QStringLiteral("tur");
    QString FEkranGoruntusuKlasoru;
    // The A-B loop (u_zelvaro_oynatici_arac.cpp): the marks, and the watch while both are set.
    std::int64_t FAbA = -1;
    std::int64_t FAbB = -1;
    QTimer* FAbSayaci = nullptr;
    int FEnBoyOraniSirasi = 0;
    IZelvaroMotor::TGecmeliKip FGecmeli = IZelvaroMotor::gkOtomatik;
    void AbDenetle();
    void AbSifirla();
    // "altyazi_boyut": text subtitles in percent of their default size; written back only
    // once changed here.
    std::int32_t FAltyaziBoyut = 100;
    bool FAltyaziBoyutuDegisti = false;
    std::int64_t FAltyaziGecikmesiMs = 0;
    std::int32_t FSonBolum = -1; // the chapter the position was in when last announced
    void VarsayilanIzleriSec(const TFilmSecimi& AKayitli);
    // Names, once in the status line, the subtitle files beside the item left out.
    void AtlananAltyazilariBildir();
    void IzBildir(TIzTuru ATur);
    void BolumGoster(std::int32_t ASira, const std::vector<TBolum>& ABolumler);
    void SiradakiniHazirla();
    void HazirligiBirak();
    void SiradakineGecildi();

    std::unique_ptr<TCalmaListesi> FCalma;
    std::int32_t FAcikIndeks = -1;
    bool FKarisik = false;
    TTekrarKipi FTekrar = tkYok;
    std::int32_t FSesYuzde = 80;
    bool FSessiz = false;
    double FHiz = 1.0;
    bool FBuyut = false;
    TEsitleyiciAyari FEsitleyici;
    QString FEsitleyiciHazir = QStringLiteral("duz");
    bool FListeBitti = false;
    bool FDuraklatGoster = false;
    std::int32_t FBozukSeri = 0;
    QTimer* FAtlamaSayaci = nullptr;
    QTimer* FKonumSayaci = nullptr;
    QString FDurumMetni;
    QStringList FBildirilenSorunlar; // told already by DosyaSorunuBildir
    QString FKayitYok;               // non-empty: nothing is saved (KaydetmeyiKapat)
    QStringList FKlasorler;
    // Internet radio (u_zelvaro_oynatici_akis.cpp): the title the open stream gives; the
    // reconnection of a stream without a length that ended or failed while it played: the
    // tries made (0: none under way), their timer and the address they are for, set while a
    // try opens the item, and when the stream last opened.
    QString FAkisBasligi;
    std::int32_t FBaglanmaDenemesi = 0;
    QTimer* FBaglanmaSayaci = nullptr;
    QString FBaglanmaYolu;
    bool FYenidenBaglaniyor = false;
    std::int64_t FAkisAcildiMs = -1;
    static constexpr std::int32_t EnCokBaglanmaDenemesi = 5;
    // A stream that played this long before it dropped starts its tries afresh.
    static constexpr std::int64_t BaglanmaSifirlamaMs = 20000;
    void AkisBasligiDenetle();
    // The open item dropped (ANeden): true when a try to reconnect is due (told in the status
    // line); false when it is no stream, or the tries are spent (told, and logged).
    bool AkisYenidenBaglan(const QString& ANeden);
    void AkisDenemesi();
    void AkisAcildi();
    // Any try under way is dropped (the user chose something else).
    void AkisBaglanmasiniBirak();

    QString FIniVarsayilan, FIniKullanici, FVeriKlasoru, FProgramYolu;
    std::int32_t FDevamIndeks = -1;
    std::int64_t FDevamMs = 0;
    QString FDevamYol;
    bool FSonListeKorunuyor = false;
    std::function<TPencereAyari()> FPencereAyari;
    bool FOtomatikKayit = false;
    bool FAramaOldu = false;           // a seek since the last save
    QTimer* FKayitSayaci = nullptr;    // single shot: the next save that is due
    QTimer* FOynarkenSayaci = nullptr; // while playing: the position at least every 29 s
    TKayitOzeti FKayitOzeti;
    std::uint64_t FKayitliListe = ~std::uint64_t{0};
    std::int64_t FKayitAni = 0;
    std::int64_t FKayitKonumu = -1; // the playing position the last save stored; -1 none
    int FSurenKayit = 0;            // autosaves handed to the writer, answer not yet in
    std::uint64_t FKayitSirasi = 0; // the order number of the last save taken
    QString FKayitHatasi;
    // The one writer of the session files; last, so that it is joined before the rest goes.
    std::unique_ptr<TOturumYazicisi> FYazici;
};
