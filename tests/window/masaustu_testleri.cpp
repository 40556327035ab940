// Desktop integration of the window: the MPRIS object on a private bus with a stand-in
// player, the desktop file's media types against the play list's extensions, and the window
// position kept in the settings.
#include "ayar_ortak.h"
#include "ekran_koruyucu.h"
#include "qt_bekle.h"

#include "u_zelvaro_ini.h"
#include "u_zelvaro_masaustu.h"
#include "u_zelvaro_mpris.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QScreen>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// SetUp checks that the server registers exactly this name. The tests' method calls and signal
// subscriptions are addressed to it, so they reach the server only while the two agree.
const QString KServis = QStringLiteral("org.mpris.MediaPlayer2.kelmira_zelvaro");
const QString KYol = QStringLiteral("/org/mpris/MediaPlayer2");
const QString KOynatici = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString KKok = QStringLiteral("org.mpris.MediaPlayer2");
const QString KOzellikler = QStringLiteral("org.freedesktop.DBus.Properties");

// The player side, recording each command and changing its state as the window would.
class TSahteDenetim : public IOynaticiDenetimi {
public:
    // Tests write straight into this state. Durum() hands out a copy on request, so the server
    // sees a change at its next read or at the next Karsilastir, with no notification from here.
    TOynaticiDurumu D;
    QStringList Cagrilar;

    TOynaticiDurumu Durum() override { return D; }
    void Oynat() override { Cagrilar << QStringLiteral("Oynat"); }
    void Duraklat() override { Cagrilar << QStringLiteral("Duraklat"); }
    void OynatDuraklat() override { Cagrilar << QStringLiteral("OynatDuraklat"); }
    void Durdur() override { Cagrilar << QStringLiteral("Durdur"); }
    void Sonraki() override { Cagrilar << QStringLiteral("Sonraki"); }
    void Onceki() override { Cagrilar << QStringLiteral("Onceki"); }
    // Takes milliseconds, and moves the position as well as recording the call, so a later seek in
    // the same test would start from the new place unless KonumMs is set again.
    void KonumaGit(std::int64_t AMs) override
    {
        Cagrilar << QStringLiteral("KonumaGit %1").arg(AMs);
        D.KonumMs = AMs;
    }
    // Opens nothing and looks at no file: a path ending in .txt fails, anything else succeeds. The
    // text put in AHata is what the OpenUri test later looks for in the D-Bus error reply.
    bool YolAc(const QString& AYol, QString& AHata) override
    {
        Cagrilar << QStringLiteral("YolAc ") + AYol;
        if (AYol.endsWith(QLatin1String(".txt"))) {
            AHata = QStringLiteral("eklenecek medya bulunamadı: ") + AYol;
            return false;
        }
        return true;
    }
    void SesAyarla(std::int32_t AYuzde) override
    {
        Cagrilar << QStringLiteral("SesAyarla %1").arg(AYuzde);
        D.SesYuzde = AYuzde;
    }
    void TekrarAyarla(TTekrarKipi AKip) override
    {
        Cagrilar << QStringLiteral("TekrarAyarla %1").arg(AKip);
        D.Tekrar = AKip;
    }
    void KarisikAyarla(bool AKarisik) override
    {
        Cagrilar << QStringLiteral("KarisikAyarla %1").arg(AKarisik);
        D.Karisik = AKarisik;
    }
    // Changes the state without an entry in Cagrilar, so a test has to check D.TamEkran instead of
    // the call list.
    void TamEkranAyarla(bool ATamEkran) override { D.TamEkran = ATamEkran; }
    void OneGetir() override { Cagrilar << QStringLiteral("OneGetir"); }
    void Kapat() override { Cagrilar << QStringLiteral("Kapat"); }
};

// A client of its own on the private bus, so that every call really goes through the daemon.
QDBusConnection Istemci()
{
    // Made at the first call and not at program load, because the address of the private bus must
    // already be in the environment by then. The connection's own name keeps it apart from the
    // default session connection.
    static QDBusConnection baglanti =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("istemci"));
    return baglanti;
}

// Makes the call asynchronously and waits through Bekle. The server lives in this same thread, so
// a blocking call would hold up the very thread that has to answer it.
QDBusMessage Cagir(const QString& AArayuz, const QString& AYontem, const QVariantList& AArg = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(KServis, KYol, AArayuz, AYontem);
    m.setArguments(AArg);
    // The call's own limit of 5000 ms is shorter than the 6000 ms wait below, so an unanswered
    // call has already finished with an error reply when reply() is read.
    QDBusPendingCall c = Istemci().asyncCall(m, 5000);
    Bekle([&] { return c.isFinished(); }, 6000);
    return c.reply();
}

// Reads a property through the standard Get method. An error reply gives an invalid variant, which
// converts to an empty string, 0 or false in the callers.
QVariant Oku(const QString& AArayuz, const QString& AAd)
{
    const QDBusMessage y = Cagir(KOzellikler, QStringLiteral("Get"), {AArayuz, AAd});
    if (y.type() != QDBusMessage::ReplyMessage || y.arguments().isEmpty())
        return {};
    // Get returns its value inside a D-Bus variant, so there are two layers to take off: the
    // QDBusVariant and then the value it carries.
    return y.arguments().front().value<QDBusVariant>().variant();
}

// Writes a property of the player interface; the root interface is not reachable through here. The
// QDBusVariant wrapper is needed because Set expects a variant as its third argument, and a bare
// double would go out with a different signature.
QDBusMessage Yaz(const QString& AAd, const QVariant& ADeger)
{
    return Cagir(KOzellikler, QStringLiteral("Set"),
                 {KOynatici, AAd, QVariant::fromValue(QDBusVariant(ADeger))});
}

// A map nested in a variant arrives from the bus still marshalled as a QDBusArgument and has to be
// cast out of it. A value that is already a plain map takes the second return.
QVariantMap Harita(const QVariant& ADeger)
{
    if (ADeger.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(ADeger.value<QDBusArgument>());
    return ADeger.toMap();
}

} // namespace

// Collects the signals a client sees.
class TSinyalDinleyici : public QObject {
    Q_OBJECT
public:
    // Entries stay in order of arrival, which Son relies on. Tests clear the list before the step
    // they look at, so that an older announcement cannot satisfy the check.
    std::vector<std::pair<QString, QVariantMap>> Degisenler;
    std::vector<qlonglong> Aramalar;

    // These string-based connections match by signature: the slot parameters have to correspond to
    // the signal's D-Bus types, and the slots must be known to moc. Delivery needs a running event
    // loop, so tests wait before they look.
    void Baglan()
    {
        Istemci().connect(KServis, KYol, KOzellikler, QStringLiteral("PropertiesChanged"), this,
                          SLOT(Degisti(QString, QVariantMap, QStringList)));
        Istemci().connect(KServis, KYol, KOynatici, QStringLiteral("Seeked"), this,
                          SLOT(Arandi(qlonglong)));
    }
    // The latest announced value of AAd, invalid when never announced.
    QVariant Son(const QString& AAd) const
    {
        // Backwards, so that the newest announcement wins when a property was announced more than
        // once.
        for (auto i = Degisenler.rbegin(); i != Degisenler.rend(); ++i)
            if (i->second.contains(AAd))
                return i->second.value(AAd);
        return {};
    }

public slots:
    // The list of invalidated property names is dropped, so a property announced only as
    // invalidated, without a value, would not be found by Son.
    void Degisti(const QString& AArayuz, const QVariantMap& ADegisen, const QStringList&)
    {
        Degisenler.emplace_back(AArayuz, ADegisen);
    }
    void Arandi(qlonglong AKonum) { Aramalar.push_back(AKonum); }
};

// Each test gets a fresh server over its own player state. The server works on FDenetim by
// reference, so FDenetim is declared first and outlives it.
class MprisTesti : public ::testing::Test {
protected:
    TSahteDenetim FDenetim;
    std::unique_ptr<TMprisSunucusu> FSunucu;
    TSinyalDinleyici FDinleyici;

    // The common start is a video playing at 10 s of 30 s, volume 80 %, first of two items with a
    // next one. The expected numbers in the tests below are worked out from these values.
    void SetUp() override
    {
        FDenetim.D.Durum = odOynuyor;
        FDenetim.D.VideoVar = true;
        FDenetim.D.Indeks = 0;
        FDenetim.D.Yol = QStringLiteral("/medya/bir film.mp4");
        FDenetim.D.Baslik = QStringLiteral("bir film");
        FDenetim.D.SureMs = 30000;
        FDenetim.D.KonumMs = 10000;
        FDenetim.D.SesYuzde = 80;
        FDenetim.D.ListeSayisi = 2;
        FDenetim.D.SonrakiVar = true;
        FSunucu = std::make_unique<TMprisSunucusu>(FDenetim, MasaustuKimligi);
        // A fatal failure here makes the test body be skipped, so the tests need not check again
        // that the server is running.
        ASSERT_TRUE(FSunucu->Baslat()) << FSunucu->SonHata().toStdString();
        ASSERT_EQ(FSunucu->ServisAdi(), KServis);
        FDinleyici.Baglan();
        Isle(100);
    }
    // The server goes before the next SetUp builds another one, which again expects to get the
    // name KServis.
    void TearDown() override { FSunucu.reset(); }
};

TEST_F(MprisTesti, OzelliklerOynaticininDurumunuVerir)
{
    EXPECT_EQ(Oku(KOynatici, QStringLiteral("PlaybackStatus")).toString(), "Playing");
    // MPRIS counts time in microseconds and the player in milliseconds: 10000 ms reads as
    // 10000000, and the length of 30000 ms below as 30000000. The volume of 80 % becomes the
    // fraction 0.8.
    EXPECT_EQ(Oku(KOynatici, QStringLiteral("Position")).toLongLong(), 10000000);
    EXPECT_DOUBLE_EQ(Oku(KOynatici, QStringLiteral("Volume")).toDouble(), 0.8);
    EXPECT_EQ(Oku(KOynatici, QStringLiteral("LoopStatus")).toString(), "None");
    EXPECT_TRUE(Oku(KOynatici, QStringLiteral("CanSeek")).toBool());
    EXPECT_EQ(Oku(KKok, QStringLiteral("DesktopEntry")).toString(), MasaustuKimligi);
    const QVariantMap m = Harita(Oku(KOynatici, QStringLiteral("Metadata")));
    EXPECT_EQ(m.value(QStringLiteral("xesam:title")).toString(), "bir film");
    // The local path is given as a file URL with percent encoding, so the space in the name
    // becomes %20.
    EXPECT_EQ(m.value(QStringLiteral("xesam:url")).toString(), "file:///medya/bir%20film.mp4");
    EXPECT_EQ(m.value(QStringLiteral("mpris:length")).toLongLong(), 30000000);
    EXPECT_TRUE(m.value(QStringLiteral("mpris:trackid"))
                    .value<QDBusObjectPath>()
                    .path()
                    .startsWith(QLatin1String("/org/kelmira/Zelvaro/parca/")));

    // Nothing open: NoTrack and nothing else; no seeking.
    FDenetim.D = TOynaticiDurumu{};
    // Karsilastir is not called after the state was replaced: a property read takes the player's
    // state at that moment and does not depend on the last announcement.
    const QVariantMap bos = Harita(Oku(KOynatici, QStringLiteral("Metadata")));
    EXPECT_EQ(bos.size(), 1);
    EXPECT_EQ(bos.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path(),
              "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_EQ(Oku(KOynatici, QStringLiteral("PlaybackStatus")).toString(), "Stopped");
    EXPECT_FALSE(Oku(KOynatici, QStringLiteral("CanSeek")).toBool());
}

// Seek takes an offset in microseconds from the current position of 10000 ms. 5000000 gives 15000
// ms; -60000000 would give -50000 ms and is held at 0; 25000000 would give 35000 ms, past the
// length of 30000 ms, and goes on to the next item.
TEST_F(MprisTesti, AramaSinirlarinaUyar)
{
    const struct {
        const char* Ad;
        qlonglong Kayma;
        QString Beklenen;
    } durumlar[] = {
        {"ileri", 5000000, QStringLiteral("KonumaGit 15000")},
        {"geri, basin otesi", -60000000, QStringLiteral("KonumaGit 0")},
        {"sonun otesi Next olur", 25000000, QStringLiteral("Sonraki")},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // KonumaGit moved the position in the previous round, so it is set back; otherwise the
        // offsets would be added to a different start.
        FDenetim.D.KonumMs = 10000;
        FDenetim.Cagrilar.clear();
        Cagir(KOynatici, QStringLiteral("Seek"), {d.Kayma});
        EXPECT_EQ(FDenetim.Cagrilar, QStringList{d.Beklenen});
    }
}

// SetPosition takes an absolute place and the id of the item it is meant for. An unknown id, 31 s
// in an item of 30 s, and a negative place are dropped without a command to the player.
TEST_F(MprisTesti, KonumAtamaEskiParcaKimliginiVeSinirDisiniYokSayar)
{
    const QDBusObjectPath kimlik = Harita(Oku(KOynatici, QStringLiteral("Metadata")))
                                       .value(QStringLiteral("mpris:trackid"))
                                       .value<QDBusObjectPath>();
    Cagir(KOynatici, QStringLiteral("SetPosition"),
          {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kelmira/Zelvaro/parca/999"))),
           qlonglong{5000000}});
    Cagir(KOynatici, QStringLiteral("SetPosition"),
          {QVariant::fromValue(kimlik), qlonglong{31000000}});
    Cagir(KOynatici, QStringLiteral("SetPosition"), {QVariant::fromValue(kimlik), qlonglong{-1}});
    EXPECT_TRUE(FDenetim.Cagrilar.isEmpty()) << FDenetim.Cagrilar.join(", ").toStdString();
    // The right id with a place inside the item: 20000000 microseconds reach the player as 20000
    // ms.
    Cagir(KOynatici, QStringLiteral("SetPosition"),
          {QVariant::fromValue(kimlik), qlonglong{20000000}});
    EXPECT_EQ(FDenetim.Cagrilar, QStringList{QStringLiteral("KonumaGit 20000")});
    // Seeked comes as a separate signal that may arrive after the method's reply, so it is waited
    // for. Nothing here calls ArandiBildir: the server announces a seek made over the bus by
    // itself.
    ASSERT_TRUE(Bekle([&] { return !FDinleyici.Aramalar.empty(); }, 3000));
    EXPECT_EQ(FDinleyici.Aramalar.back(), 20000000);

    // Another item opened: its id is new, the old one no longer moves anything.
    FDenetim.D.Indeks = 1;
    // The length is still 30 s, so the place of 2 s asked for below would be valid. The stale id
    // is the only reason left for the call to be dropped.
    FDenetim.D.Yol = QStringLiteral("/medya/iki.mp3");
    FDenetim.Cagrilar.clear();
    Cagir(KOynatici, QStringLiteral("SetPosition"),
          {QVariant::fromValue(kimlik), qlonglong{2000000}});
    EXPECT_TRUE(FDenetim.Cagrilar.isEmpty());
}

// The fraction becomes a whole percentage between 0 and 100: 1.7 is held at 100, -0.2 at 0, and
// 0.354, which is 35.4 %, gives 35.
TEST_F(MprisTesti, SesSinirlanirBilinmeyenDonguYokSayilir)
{
    Yaz(QStringLiteral("Volume"), 1.7);
    Yaz(QStringLiteral("Volume"), -0.2);
    Yaz(QStringLiteral("Volume"), 0.354);
    EXPECT_EQ(FDenetim.Cagrilar,
              (QStringList{QStringLiteral("SesAyarla 100"), QStringLiteral("SesAyarla 0"),
                           QStringLiteral("SesAyarla 35")}));
    FDenetim.Cagrilar.clear();
    const struct {
        const char* Deger;
        TTekrarKipi Kip;
    } kipler[] = {{"Track", tkTek}, {"Playlist", tkHepsi}, {"None", tkYok}};
    // The player starts with no repeat, so "None" comes last: in this order each write really
    // changes the mode. The mode is checked both in the player and as read back over the bus.
    for (const auto& k : kipler) {
        SCOPED_TRACE(k.Deger);
        Yaz(QStringLiteral("LoopStatus"), QString::fromLatin1(k.Deger));
        EXPECT_EQ(FDenetim.D.Tekrar, k.Kip);
        EXPECT_EQ(Oku(KOynatici, QStringLiteral("LoopStatus")).toString(), k.Deger);
    }
    FDenetim.Cagrilar.clear();
    // An unknown mode changes nothing.
    FDenetim.D.Tekrar = tkHepsi;
    // The mode was set to tkHepsi, which is not the default, so a server that fell back to "None"
    // for an unknown word would be caught by the read below.
    Yaz(QStringLiteral("LoopStatus"), QStringLiteral("Sonsuz"));
    EXPECT_TRUE(FDenetim.Cagrilar.isEmpty());
    EXPECT_EQ(Oku(KOynatici, QStringLiteral("LoopStatus")).toString(), "Playlist");
}

TEST_F(MprisTesti, YerelDosyaVeAkisAdresleriAcilir)
{
    // A stream address goes to the player as it stands; another scheme is refused.
    const QDBusMessage ag =
        Cagir(KOynatici, QStringLiteral("OpenUri"), {QStringLiteral("http://ornek/akis.mp3")});
    EXPECT_EQ(ag.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(FDenetim.Cagrilar.back(), QStringLiteral("YolAc http://ornek/akis.mp3"));
    const QDBusMessage garip =
        Cagir(KOynatici, QStringLiteral("OpenUri"), {QStringLiteral("garip://ornek/akis.mp3")});
    EXPECT_EQ(garip.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(garip.errorName(), "org.freedesktop.DBus.Error.NotSupported");
    // The file URL is turned into a path and handed to the player, which refuses .txt. The
    // player's own message has to come back to the client in the error reply.
    const QDBusMessage metin =
        Cagir(KOynatici, QStringLiteral("OpenUri"), {QStringLiteral("file:///tmp/not.txt")});
    EXPECT_EQ(metin.type(), QDBusMessage::ErrorMessage);
    EXPECT_TRUE(metin.errorMessage().contains(QStringLiteral("eklenecek medya bulunamadı")));
    // The percent-encoded bytes are UTF-8: %C5%9F is ş and %C4%B1 is ı. The player gets the
    // decoded path, not the URL.
    const QDBusMessage iyi = Cagir(KOynatici, QStringLiteral("OpenUri"),
                                   {QStringLiteral("file:///tmp/%C5%9Fark%C4%B1.mp3")});
    EXPECT_EQ(iyi.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(FDenetim.Cagrilar.back(), QStringLiteral("YolAc /tmp/şarkı.mp3"));
}

TEST_F(MprisTesti, OynaticidakiDegisiklikDuyurulur)
{
    // The first comparison announces the starting state. The list is emptied once it has arrived,
    // so what follows shows differences from this state alone.
    FSunucu->Karsilastir();
    ASSERT_TRUE(
        Bekle([&] { return FDinleyici.Son(QStringLiteral("PlaybackStatus")).isValid(); }, 3000));
    EXPECT_EQ(FDinleyici.Son(QStringLiteral("PlaybackStatus")).toString(), "Playing");
    FDinleyici.Degisenler.clear();

    // Paused in the window: announced, and the metadata (same item) is not.
    FDenetim.D.Durum = odDuraklatti;
    FSunucu->Karsilastir();
    ASSERT_TRUE(Bekle([&] { return !FDinleyici.Degisenler.empty(); }, 3000));
    EXPECT_EQ(FDinleyici.Son(QStringLiteral("PlaybackStatus")).toString(), "Paused");
    EXPECT_FALSE(FDinleyici.Son(QStringLiteral("Metadata")).isValid());
    FDinleyici.Degisenler.clear();

    // Another item: the metadata with the new title.
    FDenetim.D.Indeks = 1;
    FDenetim.D.Yol = QStringLiteral("/medya/iki.mp3");
    FDenetim.D.Baslik = QStringLiteral("iki");
    FSunucu->Karsilastir();
    ASSERT_TRUE(Bekle([&] { return FDinleyici.Son(QStringLiteral("Metadata")).isValid(); }, 3000));
    // The metadata is a map inside the announced map, so it needs the same unpacking as one read
    // with Get.
    EXPECT_EQ(Harita(FDinleyici.Son(QStringLiteral("Metadata")))
                  .value(QStringLiteral("xesam:title"))
                  .toString(),
              "iki");

    // Nothing changes: nothing is sent.
    FDinleyici.Degisenler.clear();
    FSunucu->Karsilastir();
    // There is no event to wait for when nothing should be sent, so a fixed time is given in which
    // a wrong signal could still arrive.
    Isle(300);
    EXPECT_TRUE(FDinleyici.Degisenler.empty());
}

TEST_F(MprisTesti, AramaSeekedOlarakDuyurulur)
{
    // Gets the announcements of the starting state out of the way before the list of seeks is
    // emptied.
    FSunucu->Karsilastir();
    Isle(100);
    FDinleyici.Aramalar.clear();
    // Playing on by itself, or a position that moved without a seek: no Seeked.
    FDenetim.D.KonumMs += 200;
    FSunucu->Karsilastir();
    // A jump from 10200 to 25000 ms, far more than playing on would explain. The server does not
    // infer a seek from the position; Seeked needs ArandiBildir.
    FDenetim.D.KonumMs = 25000;
    FSunucu->Karsilastir();
    Isle(200);
    EXPECT_TRUE(FDinleyici.Aramalar.empty());
    // A seek the player announces (a key, the seek bar): Seeked with the new place.
    FSunucu->ArandiBildir(25000);
    ASSERT_TRUE(Bekle([&] { return !FDinleyici.Aramalar.empty(); }, 3000));
    EXPECT_EQ(FDinleyici.Aramalar.back(), 25000000);
}

// --- the desktop file ---

namespace {

// Returns the list stored under the first line that begins with the key and '='; the '=' keeps
// longer keys with the same beginning out. Empty parts are skipped because such a list may end in
// ';'. The length is counted in characters but cut in bytes, so the key has to be ASCII. A key
// that is not found gives an empty list.
QStringList MasaustuAnahtari(const QString& AAnahtar)
{
    QFile f(QStringLiteral(ZELVARO_KAYNAK_DIR "/data/com.kelmira.Zelvaro.desktop"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith(AAnahtar.toUtf8() + '='))
            return QString::fromUtf8(satir.mid(AAnahtar.size() + 1))
                .split(u';', Qt::SkipEmptyParts);
    return {};
}

// The extensions the play list opens (from its add-files filter: "*.mp3;*.wav;…").
QStringList ListeUzantilari()
{
    // The filter is split at '|' into a label and its patterns, so part 1 holds the first set of
    // patterns. Cutting two characters turns "*.mp3" into "mp3".
    const QStringList parcalar = TCalmaListesi::DosyaFiltresi().split(u'|');
    QStringList uzantilar;
    for (const QString& d : parcalar.value(1).split(u';'))
        uzantilar << d.mid(2);
    return uzantilar;
}

} // namespace

// Compares in both directions using the MIME database that Qt finds on the machine, so the result
// also depends on which types that database knows for an extension.
TEST(MasaustuDosyasi, HerMedyaUzantisininTuruListelenir)
{
    const QStringList turler = MasaustuAnahtari(QStringLiteral("MimeType"));
    ASSERT_FALSE(turler.isEmpty());
    const QStringList uzantilar = ListeUzantilari();
    // Shows that the filter was really taken apart; with an empty list the loop below would check
    // nothing and pass.
    ASSERT_TRUE(uzantilar.contains(QStringLiteral("mkv")) && uzantilar.contains("m3u8"))
        << uzantilar.join(u' ').toStdString();
    QMimeDatabase db;
    for (const QString& u : uzantilar) {
        SCOPED_TRACE(u.toStdString());
        int medyaTuru = 0;
        // An extension can belong to several types, and each one that is not text has to be in the
        // desktop file. The lookup goes by name, so no file "x.…" has to exist.
        for (const QMimeType& t : db.mimeTypesForFileName(QStringLiteral("x.") + u)) {
            // .ts is also a Qt translation file: a text type is not ours to open.
            if (t.name().startsWith(QLatin1String("text/")))
                continue;
            ++medyaTuru;
            EXPECT_TRUE(turler.contains(t.name())) << t.name().toStdString() << " eksik";
        }
        // Catches an extension that is unknown to the database or has text types alone, for which
        // the inner loop made no comparison.
        EXPECT_GT(medyaTuru, 0) << "bu uzantinin bilinen bir turu yok";
    }
    // And nothing the player does not open: each listed type has an extension of ours.
    for (const QString& t : turler) {
        SCOPED_TRACE(t.toStdString());
        const QMimeType tur = db.mimeTypeForName(t);
        ASSERT_TRUE(tur.isValid());
        const QStringList ekler = tur.suffixes();
        EXPECT_TRUE(std::any_of(ekler.begin(), ekler.end(), [&](const QString& e) {
            return uzantilar.contains(e);
        })) << ekler.join(u' ').toStdString();
    }
}

TEST(MasaustuDosyasi, MprisAyniTurleriBildirir)
{
    TSahteDenetim denetim;
    TMprisSunucusu sunucu(denetim, MasaustuKimligi);
    // Baslat is not called: the root object is already a child of the server after construction,
    // so its type list can be read without the bus.
    const auto* kok = sunucu.findChild<TMprisKok*>();
    ASSERT_NE(kok, nullptr);
    const QStringList masaustu = MasaustuAnahtari(QStringLiteral("MimeType"));
    const QStringList mpris = kok->SupportedMimeTypes();
    // Compared as sets, so neither the order nor a repeated entry matters.
    EXPECT_EQ(QSet<QString>(mpris.begin(), mpris.end()),
              QSet<QString>(masaustu.begin(), masaustu.end()));
}

// --- the window position ---

TEST(PencereYeri, EkranlaraSigdirilir)
{
    const QRect ana(0, 0, 1920, 1050);
    const QRect sag(1920, 0, 1280, 1024);
    const QRect alt(0, 1080, 1920, 1080);
    // Overlap decides the screen. At x 1800 a window 800 wide has 120 pixels on the left screen
    // and 680 on the right, so it moves to 1920; at 1500 it is 420 against 380, so it stays left
    // and is pulled back to 1920 - 800 = 1120. Likewise 1050 - 600 = 450 at the bottom edge. A
    // window larger than the screen keeps its top left corner visible, and with no screens the
    // stored place is returned unchanged.
    const struct {
        const char* Ad;
        QRect Kayitli;
        QList<QRect> Ekranlar;
        QPoint Beklenen;
    } durumlar[] = {
        {"icinde kalir", QRect(100, 100, 800, 600), {ana}, QPoint(100, 100)},
        {"sagdan tasan ice alinir", QRect(1500, 100, 800, 600), {ana}, QPoint(1120, 100)},
        {"alttan tasan ice alinir", QRect(100, 900, 800, 600), {ana}, QPoint(100, 450)},
        {"sol ust eksi", QRect(-300, -50, 800, 600), {ana}, QPoint(0, 0)},
        {"ekrandan buyuk: sol ust kosesi gorunur", QRect(50, 50, 2500, 1400), {ana}, QPoint(0, 0)},
        {"ikinci ekranda kalir", QRect(2000, 100, 800, 600), {ana, sag}, QPoint(2000, 100)},
        {"cogu sagda: sag ekrana", QRect(1800, 100, 800, 600), {ana, sag}, QPoint(1920, 100)},
        {"cogu solda: sol ekrana", QRect(1500, 100, 800, 600), {ana, sag}, QPoint(1120, 100)},
        {"kaldirilan ekran: en yakina", QRect(2500, 300, 800, 600), {ana}, QPoint(1120, 300)},
        {"alttaki ekranda kalir", QRect(100, 1500, 800, 600), {ana, alt}, QPoint(100, 1500)},
        {"ekransiz aynen", QRect(7, 9, 800, 600), {}, QPoint(7, 9)},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        EXPECT_EQ(PencereYeriSinirla(d.Kayitli, d.Ekranlar), d.Beklenen);
    }
}

TEST_F(AyarTesti, PencereYeriSaklanirVeGeriGelir)
{
    // Sizes at the window's least (640 × 480): a smaller stored one opens at that.
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    // Leaves room for the places used below: 60 + 640 = 700 and 45 + 480 = 525 fit, so neither
    // stored place is pulled in and the comparisons can be exact.
    ASSERT_GE(ekran.width(), 740);
    ASSERT_GE(ekran.height(), 560);
    DosyaYaz(KullaniciIni(), "[zelvaro]\ngenislik=640\nyukseklik=480\nsol=37\nust=21\n");
    {
        TDenemeFormu& f = FormKur();
        EXPECT_EQ(f.pos(), ekran.topLeft() + QPoint(37, 21) - ekran.topLeft());
        f.move(ekran.left() + 60, ekran.top() + 45);
        // The place is in the file once the form has been closed, so the file is read after this.
        FormuKapat();
    }
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"sol", -1), ekran.left() + 60);
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ust", -1), ekran.top() + 45);
    // A new form reads back what the previous one stored at closing, which completes the round
    // trip.
    EXPECT_EQ(FormKur().pos(), QPoint(ekran.left() + 60, ekran.top() + 45));
    FormuKapat();

    // A place off every screen now: pulled back inside the screen.
    DosyaYaz(KullaniciIni(), "[zelvaro]\ngenislik=640\nyukseklik=480\nsol=9000\nust=-700\n");
    // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 799 the
    // window's left edge lands at 800 - 640 = 160. Too far right goes to the right edge, too far
    // up to the top.
    EXPECT_EQ(FormKur().pos(), QPoint(ekran.right() + 1 - 640, ekran.top()));
    FormuKapat();

    // No stored place (or an unreadable one): centred, as before.
    for (const char* ini2 : {"[zelvaro]\ngenislik=640\nyukseklik=480\n",
                             "[zelvaro]\ngenislik=640\nyukseklik=480\nsol=sol\nust=5\n"}) {
        SCOPED_TRACE(ini2);
        // Written anew in each round, because closing the previous form stored its place in the
        // same file.
        DosyaYaz(KullaniciIni(), ini2);
        QRect orta(QPoint(0, 0), QSize(640, 480));
        orta.moveCenter(ekran.center());
        // In the second case ust=5 is a good number, but sol is not: one unreadable half makes the
        // whole place count as missing, and the window is centred both ways.
        EXPECT_EQ(FormKur().pos(), orta.topLeft());
        FormuKapat();
    }
}

TEST_F(AyarTesti, BuyukPencereYeriniYazmaz)
{
    DosyaYaz(KullaniciIni(), "[zelvaro]\ngenislik=400\nyukseklik=300\nsol=30\nust=20\n");
    TDenemeFormu& f = FormKur();
    // Moved while still in its normal state and maximised afterwards. The file must keep 30 and
    // 20, so closing a maximised window writes no place at all, not even the last normal one.
    f.move(70, 80);
    f.setWindowState(Qt::WindowMaximized);
    FormuKapat();
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"sol", -1), 30);
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ust", -1), 20);
}

// The screensaver rule, on stand-in engines (no real screensaver timeout to wait out): held
// while a video plays, and only then: not paused, not stopped, not while a file without
// pictures plays.
TEST_F(AyarTesti, EkranKoruyucuYalnizVideoOynarkenTutulur)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    TMasaustuBaglantisi masaustu(f, nullptr);
    Ogeler({Yol(QStringLiteral("m/film.mkv")), Yol(QStringLiteral("m/sarki.mp3"))});
    const TEkranKoruyucuEngeli& engel = masaustu.Engel();
    EXPECT_FALSE(engel.Engelli()) << "nothing plays";
    // The hold follows the player's state with some delay, so both directions are polled for up to
    // two seconds instead of being read once.
    const auto tutulur = [&] { return Bekle([&] { return engel.Engelli(); }, 2000); };
    const auto birakilir = [&] { return Bekle([&] { return !engel.Engelli(); }, 2000); };

    // Set before the item is started, so that the player finds pictures in it when it opens.
    ff->Video = true;
    ParcaOynat(f, 0);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
    EXPECT_TRUE(tutulur()) << "a video plays";
    f.Oynatici().Duraklat();
    EXPECT_TRUE(birakilir()) << "paused";
    f.Oynatici().Oynat();
    EXPECT_TRUE(tutulur()) << "playing again";
    f.Oynatici().Durdur();
    EXPECT_TRUE(birakilir()) << "stopped";

    ff->Video = false;
    ParcaOynat(f, 1);
    ASSERT_EQ(f.Oynatici().Durum(), odOynuyor);
    // The hold was already released by the stop above, so waiting for "not held" would succeed at
    // once. The fixed time lets a wrong hold show up.
    Isle(200);
    EXPECT_FALSE(engel.Engelli()) << "sound alone plays";

    // From the sound file to the video by the next item: held again.
    ff->Video = true;
    ParcaOynat(f, 0);
    EXPECT_TRUE(tutulur()) << "a video plays again";
    f.Oynatici().Durdur();
    EXPECT_TRUE(birakilir()) << "stopped again";
}

#include "masaustu_testleri.moc"
