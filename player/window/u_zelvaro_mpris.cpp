// MPRIS 2: the two adaptors and the object that registers them and announces changes.
#include "u_zelvaro_mpris.h"
#include "u_zelvaro_adres.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Answers media-control calls on the session bus and announces state changes to bus clients.
// Property reads go from the two adaptors to TMprisSunucusu::Guncel, which takes a fresh snapshot
// of the player. Writes and commands go to the player through Denetim, and those that can change
// an announced property are mostly followed by Karsilastir, which sends only the differences from
// the last announcement. The track counter and the held snapshot are mutable members, so even a
// const read can update them. Baslat has to succeed first: until it does, no signal leaves this
// object.
const QString KNesneYolu = QStringLiteral("/org/mpris/MediaPlayer2");
const QString KKokArayuz = QStringLiteral("org.mpris.MediaPlayer2");
const QString KOynaticiArayuz = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString KServisAdi = QStringLiteral("org.mpris.MediaPlayer2.kelmira_zelvaro");
// Completed by the decimal counter from ParcaKimligi. A D-Bus object path may not end in a slash,
// so this prefix is no valid path by itself.
const QString KParcaYoluOnu = QStringLiteral("/org/kelmira/Zelvaro/parca/");
const QString KParcaYok = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

// The media types the player opens (the extensions of the play list) and its list files;
// the desktop file lists the same.
const QStringList KMedyaTurleri = {QStringLiteral("audio/mpeg"),
                                   QStringLiteral("audio/x-wav"),
                                   QStringLiteral("audio/x-ms-wma"),
                                   QStringLiteral("audio/mp4"),
                                   QStringLiteral("audio/aac"),
                                   QStringLiteral("audio/ogg"),
                                   QStringLiteral("audio/x-flac+ogg"),
                                   QStringLiteral("audio/x-speex+ogg"),
                                   QStringLiteral("audio/x-vorbis+ogg"),
                                   QStringLiteral("audio/x-opus+ogg"),
                                   QStringLiteral("audio/flac"),
                                   QStringLiteral("video/ogg"),
                                   QStringLiteral("video/x-theora+ogg"),
                                   QStringLiteral("video/mp4"),
                                   QStringLiteral("video/x-matroska"),
                                   QStringLiteral("video/webm"),
                                   QStringLiteral("video/x-msvideo"),
                                   QStringLiteral("video/quicktime"),
                                   QStringLiteral("video/mpeg"),
                                   QStringLiteral("video/x-ms-wmv"),
                                   QStringLiteral("video/mp2t"),
                                   QStringLiteral("audio/x-mpegurl"),
                                   QStringLiteral("application/vnd.apple.mpegurl")};

// Player times are in milliseconds, MPRIS times in microseconds: 1500 becomes 1500000. The 64-bit
// result also gives mpris:length the integer type that MPRIS clients expect.
qlonglong Mikro(std::int64_t AMs)
{
    return static_cast<qlonglong>(AMs) * 1000;
}

} // namespace

// --- org.mpris.MediaPlayer2 ---

TMprisKok::TMprisKok(TMprisSunucusu& ASunucu, QObject* ANesne)
    : QDBusAbstractAdaptor(ANesne), FSunucu(ASunucu)
{
}

bool TMprisKok::Fullscreen() const
{
    return FSunucu.Guncel().TamEkran;
}

void TMprisKok::SetFullscreen(bool ADeger)
{
    FSunucu.Denetim().TamEkranAyarla(ADeger);
    // Announces the new state at once if the player has already switched; if its snapshot still
    // shows the old value, no signal goes out for it here.
    FSunucu.Karsilastir();
}

QString TMprisKok::Identity() const
{
    return QStringLiteral("Zelvaro");
}

QString TMprisKok::DesktopEntry() const
{
    return FSunucu.MasaustuKimligi();
}

QStringList TMprisKok::SupportedUriSchemes() const
{
    return QStringList{QStringLiteral("file")} + AkisProtokolleri();
}

QStringList TMprisKok::SupportedMimeTypes() const
{
    return KMedyaTurleri;
}

void TMprisKok::Raise()
{
    FSunucu.Denetim().OneGetir();
}

// The adaptor is the timer's context object, so the queued close is dropped if the adaptor is
// destroyed before the event loop gets to it.
void TMprisKok::Quit()
{
    // After the reply: closing the window ends the event loop and unregisters this object.
    QTimer::singleShot(0, this, [this] { FSunucu.Denetim().Kapat(); });
}

// --- org.mpris.MediaPlayer2.Player ---

TMprisOynatici::TMprisOynatici(TMprisSunucusu& ASunucu, QObject* ANesne)
    : QDBusAbstractAdaptor(ANesne), FSunucu(ASunucu)
{
    // Signals of the parent object are not passed on; Seeked is emitted on this adaptor directly,
    // by TMprisSunucusu::ArandiBildir.
    setAutoRelaySignals(false);
}

QString TMprisOynatici::PlaybackStatus() const
{
    return TMprisSunucusu::OynatmaDurumuMetni(FSunucu.Guncel().Durum);
}

QString TMprisOynatici::LoopStatus() const
{
    return TMprisSunucusu::DonguMetni(FSunucu.Guncel().Tekrar);
}

// The inverse of DonguMetni. The match is exact and case-sensitive, so "playlist" changes nothing.
void TMprisOynatici::SetLoopStatus(const QString& ADeger)
{
    TTekrarKipi kip;
    if (ADeger == QLatin1String("None"))
        kip = tkYok;
    else if (ADeger == QLatin1String("Playlist"))
        kip = tkHepsi;
    else if (ADeger == QLatin1String("Track"))
        kip = tkTek;
    else // unknown: the mode stays (QtDBus gives a property write no error reply)
        return;
    FSunucu.Denetim().TekrarAyarla(kip);
    FSunucu.Karsilastir();
}

double TMprisOynatici::Rate() const
{
    return FSunucu.Guncel().Hiz;
}

double TMprisOynatici::MinimumRate() const
{
    return FSunucu.Guncel().EnAzHiz;
}

double TMprisOynatici::MaximumRate() const
{
    return FSunucu.Guncel().EnCokHiz;
}

void TMprisOynatici::SetRate(double ADeger)
{
    // 0 means pause; others are kept within the player's range.
    if (ADeger == 0.0) {
        // The player's speed setting is not touched here, so Rate does not become 0 through this
        // path.
        Pause();
        return;
    }
    const TOynaticiDurumu d = FSunucu.Guncel();
    // A speed outside the range is refused, not clamped: with a range of 0.5 to 2.0, writing 2.5
    // leaves the speed as it was. The negated test also catches NaN, for which both comparisons
    // are false.
    if (!(ADeger >= d.EnAzHiz && ADeger <= d.EnCokHiz)) {
        FSunucu.HataYanitla(
            QDBusError::InvalidArgs,
            QStringLiteral("hız %1 ile %2 arasında olur").arg(d.EnAzHiz).arg(d.EnCokHiz));
        return;
    }
    FSunucu.Denetim().HizAyarla(ADeger);
    FSunucu.Karsilastir();
}

bool TMprisOynatici::Shuffle() const
{
    return FSunucu.Guncel().Karisik;
}

void TMprisOynatici::SetShuffle(bool ADeger)
{
    FSunucu.Denetim().KarisikAyarla(ADeger);
    FSunucu.Karsilastir();
}

QVariantMap TMprisOynatici::Metadata() const
{
    const TOynaticiDurumu d = FSunucu.Guncel();
    return TMprisSunucusu::Ustveri(d, FSunucu.ParcaKimligi(d));
}

double TMprisOynatici::Volume() const
{
    return FSunucu.Guncel().SesYuzde / 100.0;
}

void TMprisOynatici::SetVolume(double ADeger)
{
    // NaN would pass through std::clamp unchanged, and std::lround has no defined result for it.
    if (std::isnan(ADeger))
        return;
    // Rounds instead of truncating because 0.29 * 100.0 comes out just below 29; truncation would
    // store 28 and Volume would read back 0.28. Values beyond the ends are clamped, so 1.7 sets
    // 100.
    FSunucu.Denetim().SesAyarla(
        static_cast<std::int32_t>(std::lround(std::clamp(ADeger, 0.0, 1.0) * 100.0)));
    FSunucu.Karsilastir();
}

qlonglong TMprisOynatici::Position() const
{
    return Mikro(FSunucu.Guncel().KonumMs);
}

bool TMprisOynatici::CanGoNext() const
{
    return FSunucu.Guncel().SonrakiVar;
}

bool TMprisOynatici::CanGoPrevious() const
{
    return FSunucu.Guncel().OncekiVar;
}

bool TMprisOynatici::CanPlay() const
{
    const TOynaticiDurumu d = FSunucu.Guncel();
    return d.ListeSayisi > 0;
}

bool TMprisOynatici::CanPause() const
{
    // Depends on the list alone, not on whether something is playing, as CanPlay does.
    return FSunucu.Guncel().ListeSayisi > 0;
}

bool TMprisOynatici::CanSeek() const
{
    const TOynaticiDurumu d = FSunucu.Guncel();
    // An unknown duration (0) rules out seeking, since Seek and SetPosition need an end to compare
    // with. A stopped item still counts as seekable. While another item opens, the answer is about
    // the one held by Guncel.
    return d.SureMs > 0 && (d.Durum == odOynuyor || d.Durum == odDuraklatti || d.Durum == odDurdu);
}

void TMprisOynatici::Next()
{
    FSunucu.Denetim().Sonraki();
    // If the command has only begun to open an item, Guncel still reports the previous one here;
    // the new item is announced by a later Karsilastir, once it is no longer opening.
    FSunucu.Karsilastir();
}

void TMprisOynatici::Previous()
{
    FSunucu.Denetim().Onceki();
    FSunucu.Karsilastir();
}

void TMprisOynatici::Pause()
{
    FSunucu.Denetim().Duraklat();
    FSunucu.Karsilastir();
}

void TMprisOynatici::PlayPause()
{
    FSunucu.Denetim().OynatDuraklat();
    FSunucu.Karsilastir();
}

void TMprisOynatici::Stop()
{
    FSunucu.Denetim().Durdur();
    FSunucu.Karsilastir();
}

void TMprisOynatici::Play()
{
    FSunucu.Denetim().Oynat();
    FSunucu.Karsilastir();
}

// AOffset is relative and in microseconds; negative values go back.
void TMprisOynatici::Seek(qlonglong AOffset)
{
    if (!CanSeek())
        return;
    const TOynaticiDurumu d = FSunucu.Guncel();
    // The division drops fractions of a millisecond toward zero, so offsets of -999 to 999 give
    // the current position.
    const std::int64_t hedef = d.KonumMs + AOffset / 1000;
    // Past the end acts as Next.
    if (hedef > d.SureMs) {
        Next();
        return;
    }
    // Going back past the start stops at 0: at 5000 ms, an offset of -8000000 gives -3000, which
    // becomes 0.
    const std::int64_t ms = std::max<std::int64_t>(0, hedef);
    FSunucu.Denetim().KonumaGit(ms);
    // Position is not among the compared properties, so clients learn of the jump from Seeked and
    // no Karsilastir is needed for it.
    FSunucu.ArandiBildir(ms);
}

void TMprisOynatici::SetPosition(const QDBusObjectPath& ATrackId, qlonglong APosition)
{
    const TOynaticiDurumu d = FSunucu.Guncel();
    // A stale track id or a place outside the item is ignored, as MPRIS asks.
    if (!CanSeek() || ATrackId != FSunucu.ParcaKimligi(d) || APosition < 0 ||
        APosition / 1000 > d.SureMs)
        return;
    FSunucu.Denetim().KonumaGit(APosition / 1000);
    FSunucu.ArandiBildir(APosition / 1000);
}

void TMprisOynatici::OpenUri(const QString& AUri)
{
    const QUrl adres(AUri);
    // A stream address goes to the list as it was given; a file: URI as the path it names.
    const bool akis = AkisAdresiMi(AUri) && adres.isValid();
    if (!adres.isLocalFile() && !akis) {
        FSunucu.HataYanitla(QDBusError::NotSupported,
                            QStringLiteral("yalnız file: ve akış adresleri açılabilir: ") + AUri);
        return;
    }
    QString hata;
    // The player fills hata on failure, and that text becomes the error reply the client sees.
    if (!FSunucu.Denetim().YolAc(akis ? AUri : adres.toLocalFile(), hata)) {
        FSunucu.HataYanitla(QDBusError::Failed, hata);
        return;
    }
    FSunucu.Karsilastir();
}

// --- the registered object ---

TMprisSunucusu::TMprisSunucusu(IOynaticiDenetimi& ADenetim, const QString& AMasaustuKimligi,
                               QObject* AParent)
    : QObject(AParent), FDenetim(ADenetim), FMasaustuKimligi(AMasaustuKimligi)
{
    // Both adaptors are children of this object, so Qt deletes them with it. They have to exist
    // before Baslat, because registering with ExportAdaptors publishes the adaptors attached to
    // the object.
    new TMprisKok(*this, this);
    FOynatici = new TMprisOynatici(*this, this);
}

TMprisSunucusu::~TMprisSunucusu()
{
    // A failed Baslat leaves no registration behind, so there is nothing to undo. Otherwise the
    // object leaves the bus while its adaptors still exist: as children they are deleted only
    // after this body.
    if (!FKayitli)
        return;
    QDBusConnection bag = QDBusConnection::sessionBus();
    bag.unregisterObject(KNesneYolu);
    bag.unregisterService(FServisAdi);
}

bool TMprisSunucusu::Baslat()
{
    QDBusConnection bag = QDBusConnection::sessionBus();
    if (!bag.isConnected()) {
        FSonHata = QStringLiteral("oturum veriyolu yok: ") + bag.lastError().message();
        return false;
    }
    // The object is registered before the name, so a client that reacts to the name appearing
    // finds the object already in place.
    if (!bag.registerObject(KNesneYolu, this, QDBusConnection::ExportAdaptors)) {
        FSonHata = QStringLiteral("nesne kaydedilemedi: ") + bag.lastError().message();
        return false;
    }
    // A second player of ours (another data folder) on the same bus takes an instance name.
    FServisAdi = KServisAdi;
    if (!bag.registerService(FServisAdi)) {
        // For process 4321 the name ends in ".instance4321". The leading word matters, since an
        // element of a bus name may not begin with a digit.
        FServisAdi =
            KServisAdi + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bag.registerService(FServisAdi)) {
            FSonHata = QStringLiteral("ad alinamadi: ") + bag.lastError().message();
            // Takes back the earlier step, so that false means nothing stays registered and
            // ServisAdi is empty.
            bag.unregisterObject(KNesneYolu);
            FServisAdi.clear();
            return false;
        }
    }
    FKayitli = true;
    // The starting point for comparisons: metadata and fullscreen are announced only once they
    // differ from this. FSonOynatici is not filled here, so the first Karsilastir has no earlier
    // Player values to compare with.
    FSon = Guncel();
    FSonUstveri = Ustveri(FSon, ParcaKimligi(FSon));
    FSonTamEkran = FSon.TamEkran;
    return true;
}

TOynaticiDurumu TMprisSunucusu::Guncel() const
{
    TOynaticiDurumu d = FDenetim.Durum();
    // A snapshot taken while nothing is opening is returned as it is and kept for the time when
    // something is.
    if (!d.Aciliyor) {
        FDuyulan = d;
        return d;
    }
    // Only the fields that describe the item and its playback are replaced; volume, repeat,
    // shuffle, speed, fullscreen and the list values stay live. If row 3 plays while row 4 opens,
    // Indeks remains 3 and KonumMs stands still. Before any settled snapshot, the defaults apply:
    // closed, with no item.
    const TOynaticiDurumu& h = FDuyulan;
    d.Durum = h.Durum;
    d.VideoVar = h.VideoVar;
    d.Indeks = h.Indeks;
    d.Yol = h.Yol;
    d.Baslik = h.Baslik;
    d.Sanatcilar = h.Sanatcilar;
    d.Album = h.Album;
    d.KapakUrl = h.KapakUrl;
    d.SureMs = h.SureMs;
    d.KonumMs = h.KonumMs;
    return d;
}

QDBusObjectPath TMprisSunucusu::ParcaKimligi(const TOynaticiDurumu& ADurum) const
{
    if (ADurum.Indeks < 0)
        return QDBusObjectPath(KParcaYok);
    // Row and path are both compared, so the same file in two rows gets two ids, and so does a new
    // file in the same row. The first item gets 1, the next 2; going back to the first gives 3,
    // not 1. The no-item case above leaves the remembered pair alone, so the same row and path
    // afterwards keep their number.
    if (ADurum.Indeks != FParcaIndeksi || ADurum.Yol != FParcaYolu) {
        FParcaIndeksi = ADurum.Indeks;
        FParcaYolu = ADurum.Yol;
        ++FParcaSayaci;
    }
    return QDBusObjectPath(KParcaYoluOnu + QString::number(FParcaSayaci));
}

QVariantMap TMprisSunucusu::Ustveri(const TOynaticiDurumu& ADurum, const QDBusObjectPath& AKimlik)
{
    QVariantMap m;
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(AKimlik));
    // With no item the map holds just the NoTrack id. Further down, empty artist, album and cover
    // and an unknown length are left out instead of being sent as blank values.
    if (ADurum.Indeks < 0)
        return m;
    m.insert(QStringLiteral("xesam:title"), ADurum.Baslik);
    if (!ADurum.Sanatcilar.isEmpty())
        m.insert(QStringLiteral("xesam:artist"), ADurum.Sanatcilar);
    if (!ADurum.Album.isEmpty())
        m.insert(QStringLiteral("xesam:album"), ADurum.Album);
    if (!ADurum.KapakUrl.isEmpty())
        m.insert(QStringLiteral("mpris:artUrl"), ADurum.KapakUrl);
    m.insert(QStringLiteral("xesam:url"),
             ADurum.Yol.contains(QLatin1String("://"))
                 ? ADurum.Yol
                 : QUrl::fromLocalFile(ADurum.Yol).toString(QUrl::FullyEncoded));
    if (ADurum.SureMs > 0)
        m.insert(QStringLiteral("mpris:length"), Mikro(ADurum.SureMs));
    return m;
}

QString TMprisSunucusu::OynatmaDurumuMetni(TOynatmaDurumu ADurum)
{
    switch (ADurum) {
    case odOynuyor:
        return QStringLiteral("Playing");
    case odDuraklatti:
        return QStringLiteral("Paused");
    // Closed and stopped both land here, as MPRIS knows only three states.
    default:
        return QStringLiteral("Stopped");
    }
}

QString TMprisSunucusu::DonguMetni(TTekrarKipi AKip)
{
    switch (AKip) {
    case tkHepsi:
        return QStringLiteral("Playlist");
    case tkTek:
        return QStringLiteral("Track");
    default:
        return QStringLiteral("None");
    }
}

void TMprisSunucusu::ArandiBildir(std::int64_t AMs)
{
    if (FKayitli)
        emit FOynatici->Seeked(Mikro(AMs));
}

void TMprisSunucusu::HataYanitla(QDBusError::ErrorType ATur, const QString& AMetin)
{
    // After an error reply QtDBus ignores the slot's normal return, so callers just return once
    // this has been called.
    if (calledFromDBus())
        sendErrorReply(ATur, AMetin);
}

void TMprisSunucusu::OzellikleriDuyur(const QString& AArayuz, const QVariantMap& ADegisen)
{
    if (ADegisen.isEmpty() || !FKayitli)
        return;
    // Built by hand because QtDBus does not send PropertiesChanged for adaptor properties by
    // itself.
    QDBusMessage sinyal =
        QDBusMessage::createSignal(KNesneYolu, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments must keep this order: interface, changed values, invalidated names. The last
    // list is empty because new values are sent along with the names.
    sinyal << AArayuz << ADegisen << QStringList();
    QDBusConnection::sessionBus().send(sinyal);
}

void TMprisSunucusu::Karsilastir()
{
    if (!FKayitli)
        return;
    const TOynaticiDurumu d = Guncel();
    const QVariantMap ustveri = Ustveri(d, ParcaKimligi(d));
    const bool parcaDegisti = ustveri != FSonUstveri;

    // The Player properties that are announced (Position never is: Seeked tells its jumps).
    QVariantMap oynatici;
    // The keys have to match the Q_PROPERTY names of TMprisOynatici, and the values have to be
    // worked out as its getters do, or clients would hear something different from what they read.
    oynatici.insert(QStringLiteral("PlaybackStatus"), OynatmaDurumuMetni(d.Durum));
    oynatici.insert(QStringLiteral("LoopStatus"), DonguMetni(d.Tekrar));
    oynatici.insert(QStringLiteral("Shuffle"), d.Karisik);
    oynatici.insert(QStringLiteral("Volume"), d.SesYuzde / 100.0);
    oynatici.insert(QStringLiteral("CanGoNext"), d.SonrakiVar);
    oynatici.insert(QStringLiteral("CanGoPrevious"), d.OncekiVar);
    oynatici.insert(QStringLiteral("CanPlay"), d.ListeSayisi > 0);
    oynatici.insert(QStringLiteral("CanPause"), d.ListeSayisi > 0);
    oynatici.insert(QStringLiteral("CanSeek"), FOynatici->CanSeek());
    oynatici.insert(QStringLiteral("Rate"), d.Hiz);
    QVariantMap degisen;
    // Only differences are collected: if the volume alone goes from 50 to 55, the map holds just
    // Volume = 0.55. An empty map sends no signal.
    for (auto i = oynatici.cbegin(); i != oynatici.cend(); ++i)
        if (FSonOynatici.value(i.key()) != i.value())
            degisen.insert(i.key(), i.value());
    if (parcaDegisti)
        degisen.insert(QStringLiteral("Metadata"), ustveri);
    FSonOynatici = oynatici;
    FSonUstveri = ustveri;
    OzellikleriDuyur(KOynaticiArayuz, degisen);

    if (d.TamEkran != FSonTamEkran) {
        FSonTamEkran = d.TamEkran;
        // Fullscreen belongs to the root interface, and PropertiesChanged names a single
        // interface, so it needs a signal of its own.
        OzellikleriDuyur(KKokArayuz, {{QStringLiteral("Fullscreen"), d.TamEkran}});
    }

    FSon = d;
}
