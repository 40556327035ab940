// MPRIS 2 on the session bus: org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player at
// /org/mpris/MediaPlayer2, under the name org.mpris.MediaPlayer2.kelmira_zelvaro (with
// ".instance<pid>" when another player of ours holds that name). Desktop shells, media keys
// and clients such as playerctl reach the player through it.
//
// The adaptor talks to the player only through IOynaticiDenetimi. The player calls
// Karsilastir whenever something changed (its signals), and ArandiBildir after a seek; the
// changes are announced with PropertiesChanged and Seeked. Nothing is polled. Window thread
// only.
#pragma once

#include "u_zelvaro_liste.h"
#include "u_zelvaro_motor.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

// What the bus needs to know of the player at one moment.
struct TOynaticiDurumu {
    TOynatmaDurumu Durum = odKapali; // odKapali also when no engine is in use
    bool VideoVar = false;
    std::int32_t Indeks = -1; // list index of the open item; -1 none
    QString Yol;              // path of the open item
    QString Baslik;           // its title: the title tag, else the list row's title
    QStringList Sanatcilar;   // from its tags
    QString Album;
    QString KapakUrl;        // its cover as a file (file://), empty when none
    std::int64_t SureMs = 0; // 0 when unknown or nothing open
    std::int64_t KonumMs = 0;
    std::int32_t SesYuzde = 0;
    TTekrarKipi Tekrar = tkYok;
    bool Karisik = false;
    bool TamEkran = false;
    std::int32_t ListeSayisi = 0;
    bool SonrakiVar = false; // the next command would open an item
    bool OncekiVar = false;  // the previous command would do something
    double Hiz = 1.0;        // playback speed
    double EnAzHiz = 1.0, EnCokHiz = 1.0;
    // The item at Indeks is still opening: not heard yet, its record not known whole.
    bool Aciliyor = false;
};

// The player's side of the bus, implemented by the main window with its own commands. Every
// call is made on the window thread, from the event loop.
class IOynaticiDenetimi {
public:
    virtual ~IOynaticiDenetimi() = default;
    virtual TOynaticiDurumu Durum() = 0;
    // Play: resumes a paused or stopped item, or starts the list as the play button does;
    // nothing when already playing.
    virtual void Oynat() = 0;
    // Pause when playing; nothing otherwise.
    virtual void Duraklat() = 0;
    // The play/pause button.
    virtual void OynatDuraklat() = 0;
    virtual void Durdur() = 0;
    virtual void Sonraki() = 0;
    virtual void Onceki() = 0;
    // Seek the open item to AMs (already limited to 0 .. duration by the caller).
    virtual void KonumaGit(std::int64_t AMs) = 0;
    // Adds a local file, folder, list file or stream address at the end of the list and plays
    // the first item it added. False with AHata when nothing could be added.
    virtual bool YolAc(const QString& AYol, QString& AHata) = 0;
    // Volume 0..100, as the volume bar sets it.
    virtual void SesAyarla(std::int32_t AYuzde) = 0;
    virtual void TekrarAyarla(TTekrarKipi AKip) = 0;
    virtual void KarisikAyarla(bool AKarisik) = 0;
    virtual void TamEkranAyarla(bool ATamEkran) = 0;
    // Playback speed, within EnAzHiz .. EnCokHiz of the state.
    virtual void HizAyarla(double AHiz) { (void)AHiz; }
    // Brings the window to the front (restored when minimised).
    virtual void OneGetir() = 0;
    // Closes the window as its close button does.
    virtual void Kapat() = 0;
};

class TMprisSunucusu;

// org.mpris.MediaPlayer2
class TMprisKok : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool Fullscreen READ Fullscreen WRITE SetFullscreen)
    Q_PROPERTY(bool CanSetFullscreen READ CanSetFullscreen)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    TMprisKok(TMprisSunucusu& ASunucu, QObject* ANesne);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool Fullscreen() const;
    void SetFullscreen(bool ADeger);
    bool CanSetFullscreen() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    TMprisSunucusu& FSunucu;
};

// org.mpris.MediaPlayer2.Player; a call it cannot carry out gets a D-Bus error reply.
class TMprisOynatici : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ MinimumRate)
    Q_PROPERTY(double MaximumRate READ MaximumRate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    TMprisOynatici(TMprisSunucusu& ASunucu, QObject* ANesne);

    QString PlaybackStatus() const;
    QString LoopStatus() const;
    void SetLoopStatus(const QString& ADeger);
    double Rate() const;
    void SetRate(double ADeger);
    bool Shuffle() const;
    void SetShuffle(bool ADeger);
    QVariantMap Metadata() const;
    double Volume() const;
    void SetVolume(double ADeger);
    qlonglong Position() const;
    double MinimumRate() const;
    double MaximumRate() const;
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong AOffset);
    void SetPosition(const QDBusObjectPath& ATrackId, qlonglong APosition);
    void OpenUri(const QString& AUri);

signals:
    void Seeked(qlonglong Position);

private:
    TMprisSunucusu& FSunucu;
};

// The object at /org/mpris/MediaPlayer2 with both adaptors, the bus name and the snapshot
// comparison. Registered by Baslat; unregistered (and the name released) on destruction.
// QtDBus keeps the context of a call made to an adaptor in its parent, this object.
class TMprisSunucusu : public QObject, public QDBusContext {
    Q_OBJECT
public:
    // ADenetim must outlive this object.
    TMprisSunucusu(IOynaticiDenetimi& ADenetim, const QString& AMasaustuKimligi,
                   QObject* AParent = nullptr);
    ~TMprisSunucusu() override;

    // Registers on the session bus; false (with the reason in SonHata) when there is no bus or
    // the object or no name could be registered.
    bool Baslat();
    QString ServisAdi() const { return FServisAdi; }
    QString SonHata() const { return FSonHata; }

    // The snapshot taken now (the property getters answer from it). While an item opens, its
    // item and playing state are those of the last snapshot that was not opening: the bus
    // hears of an item once, whole (title, tags, length), when it is heard.
    TOynaticiDurumu Guncel() const;
    IOynaticiDenetimi& Denetim() const { return FDenetim; }
    const QString& MasaustuKimligi() const { return FMasaustuKimligi; }
    // The track id of the open item ("/org/kelmira/Zelvaro/parca/<n>", a new n whenever
    // another item opens) or MPRIS's NoTrack.
    QDBusObjectPath ParcaKimligi(const TOynaticiDurumu& ADurum) const;
    static QVariantMap Ustveri(const TOynaticiDurumu& ADurum, const QDBusObjectPath& AKimlik);
    static QString OynatmaDurumuMetni(TOynatmaDurumu ADurum);
    static QString DonguMetni(TTekrarKipi AKip);

    // After a seek made through the bus: Seeked now, and the snapshot follows the new place.
    void ArandiBildir(std::int64_t AMs);
    // Answers the bus call being handled with an error (nothing outside a bus call).
    void HataYanitla(QDBusError::ErrorType ATur, const QString& AMetin);

    // Compares the player with the last snapshot and announces what changed. Called when the
    // player announces a change.
    void Karsilastir();

private:
    void OzellikleriDuyur(const QString& AArayuz, const QVariantMap& ADegisen);

    IOynaticiDenetimi& FDenetim;
    QString FMasaustuKimligi;
    QString FServisAdi;
    QString FSonHata;
    TMprisOynatici* FOynatici = nullptr;
    bool FKayitli = false;
    // The last snapshot and what it was announced as.
    TOynaticiDurumu FSon;
    QVariantMap FSonUstveri;
    QVariantMap FSonOynatici;
    bool FSonTamEkran = false;
    // The last snapshot taken while no item was opening (see Guncel).
    mutable TOynaticiDurumu FDuyulan;
    mutable QString FParcaYolu;
    mutable std::int32_t FParcaIndeksi = -1;
    mutable std::uint64_t FParcaSayaci = 0;
};
