// Stream addresses and internet radio in the real window, with the real engines, against a
// local HTTP server the test starts (tests/ortak/akis_sunucusu.py): a file at an address,
// an ICY stream whose title changes (the status line, the caption and MPRIS follow it), a
// stream the server drops (reconnected), a server that never answers (the window answers
// the bus meanwhile), lists at an address, and "Adres aç...".
#include "pencere_ortak.h"

#include "u_zelvaro_masaustu.h"
#include "u_zelvaro_surum.h"

#include "tek_ornek.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

const QString KServis = QStringLiteral("org.mpris.MediaPlayer2.kelmira_zelvaro");
const QString KYol = QStringLiteral("/org/mpris/MediaPlayer2");
const QString KOynatici = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString KOzellikler = QStringLiteral("org.freedesktop.DBus.Properties");
const QString KBaslik1 = QStringLiteral("Birinci Sanatçı - İlk Şarkı");
const QString KBaslik2 = QStringLiteral("İkinci Sanatçı - Öteki Şarkı");

// A client of its own on the private bus: every call goes through the daemon.
QDBusConnection Istemci()
{
    static QDBusConnection baglanti =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("istemci"));
    return baglanti;
}

// One call, the event loop running meanwhile; AMs gets how long the answer took.
QDBusMessage Cagir(const QString& AArayuz, const QString& AYontem, const QVariantList& AArg,
                   qint64* AMs = nullptr)
{
    QDBusMessage m = QDBusMessage::createMethodCall(KServis, KYol, AArayuz, AYontem);
    m.setArguments(AArg);
    QElapsedTimer t;
    t.start();
    QDBusPendingCall c = Istemci().asyncCall(m, 10000);
    Bekle([&] { return c.isFinished(); }, 11000);
    if (AMs)
        *AMs = t.elapsed();
    return c.reply();
}

QVariant Oku(const QString& AAd, qint64* AMs = nullptr)
{
    const QDBusMessage y = Cagir(KOzellikler, QStringLiteral("Get"), {KOynatici, AAd}, AMs);
    if (y.type() != QDBusMessage::ReplyMessage || y.arguments().isEmpty())
        return {};
    return y.arguments().front().value<QDBusVariant>().variant();
}

QVariantMap Ustveri()
{
    const QVariant v = Oku(QStringLiteral("Metadata"));
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// The Metadata a client following the player sees announced, in order.
class TUstveriDinleyici : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> Duyurulan;
    void Baglan()
    {
        Istemci().connect(KServis, KYol, KOzellikler, QStringLiteral("PropertiesChanged"), this,
                          SLOT(Degisti(QString, QVariantMap, QStringList)));
    }

public slots:
    void Degisti(const QString&, const QVariantMap& ADegisen, const QStringList&)
    {
        if (!ADegisen.contains(QStringLiteral("Metadata")))
            return;
        const QVariant v = ADegisen.value(QStringLiteral("Metadata"));
        Duyurulan.push_back(v.canConvert<QDBusArgument>()
                                ? qdbus_cast<QVariantMap>(v.value<QDBusArgument>())
                                : v.toMap());
    }
};

// The local server: "KAPI <port> SESSIZ <port>" on its first line.
class TAkisSunucusu {
public:
    TAkisSunucusu()
    {
        FSurec.setProgram(QStringLiteral("python3"));
        FSurec.setArguments({QStringLiteral(ZELVARO_KAYNAK_DIR "/tests/ortak/akis_sunucusu.py"),
                             Medya("akis_ses.mp3")});
        FSurec.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FSurec.start();
        if (!FSurec.waitForStarted(10000))
            return;
        QByteArray satir;
        while (!satir.contains('\n') && FSurec.waitForReadyRead(10000))
            satir += FSurec.readAllStandardOutput();
        const QList<QByteArray> p = satir.trimmed().split(' ');
        if (p.size() == 4 && p[0] == "KAPI" && p[2] == "SESSIZ") {
            FKapi = p[1].toInt();
            FSessiz = p[3].toInt();
        }
    }
    ~TAkisSunucusu()
    {
        FSurec.kill();
        FSurec.waitForFinished(5000);
    }
    bool Hazir() const { return FKapi > 0 && FSessiz > 0; }
    QString Adres(const char* AYol) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FKapi).arg(QLatin1String(AYol));
    }
    QString SessizAdres(const char* AYol = "/radyo") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FSessiz).arg(QLatin1String(AYol));
    }
    // How many connections the server had for AYol.
    int Sayac(const char* AYol) const
    {
        QNetworkAccessManager ag;
        std::unique_ptr<QNetworkReply> y(
            ag.get(QNetworkRequest(QUrl(Adres("/sayac") + QLatin1String(AYol)))));
        Bekle([&] { return y->isFinished(); }, 5000);
        bool tamam = false;
        const int n = y->readAll().trimmed().toInt(&tamam);
        return tamam ? n : -1;
    }

private:
    QProcess FSurec;
    int FKapi = 0;
    int FSessiz = 0;
};

// A window whose "Adres aç" dialog answers what the test put in.
class TAdresFormu : public TAnaForm {
public:
    using TAnaForm::TAnaForm;
    QStringList Cevaplar;
    QStringList Sorulanlar;

protected:
    QString AdresDiyalogu(const QString& ABaslik) override
    {
        Sorulanlar << ABaslik;
        return Cevaplar.isEmpty() ? QString() : Cevaplar.takeFirst();
    }
};

class AkisTesti : public PencereTesti {
protected:
    std::unique_ptr<TAkisSunucusu> FSunucu;
    std::unique_ptr<TMasaustuBaglantisi> FMasaustu;

    void SetUp() override
    {
        // The sound on SDL's silent output: the clock runs, no sound card is needed.
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
        // GStreamer's http source reads the proxy settings through GSettings: kept in memory,
        // so that no dconf connection to the test's private bus (which ends before the
        // process) raises SIGTERM when that bus goes away.
        qputenv("GSETTINGS_BACKEND", "memory");
        PencereTesti::SetUp();
        FSunucu = std::make_unique<TAkisSunucusu>();
        ASSERT_TRUE(FSunucu->Hazir()) << "the local server did not start";
    }
    void TearDown() override
    {
        FMasaustu.reset();
        PencereTesti::TearDown();
        FSunucu.reset();
    }
    // A window with the real engines and the desktop connection (MPRIS) on the private bus.
    TAdresFormu& Kur(const QStringList& AYollar = {}, TTekOrnek* ATekOrnek = nullptr)
    {
        TFormOrtami ortam;
        ortam.ProgramYolu = Yol(QStringLiteral("program/kelmira_zelvaro"));
        ortam.Yollar = AYollar;
        auto form = std::make_unique<TAdresFormu>(ortam);
        TAdresFormu& f = *form;
        FForm = std::move(form);
        FMasaustu = std::make_unique<TMasaustuBaglantisi>(f, ATekOrnek);
        f.show();
        return f;
    }
    // The status line after the program's name and version.
    static QString Durum(TAnaForm& AForm)
    {
        const QString metin = AForm.Durum().DurumMetni;
        const QString onek = QStringLiteral(" Zelvaro " ZELVARO_SURUM "  |  ");
        return metin.startsWith(onek) ? metin.sliced(onek.size()) : metin;
    }
    static bool Oynuyor(TAnaForm& AForm, const QString& ABaslik)
    {
        return Durum(AForm).startsWith(QStringLiteral("oynuyor: ") + ABaslik +
                                       QStringLiteral(" | "));
    }
};

TEST_F(AkisTesti, AdresteDosyaKomutSatirindanOynarOturumAdresiSaklar)
{
    const QString adres = FSunucu->Adres("/dosya.mp3");
    TAdresFormu& f = Kur({adres});
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    ASSERT_TRUE(Bekle([&] { return Oynuyor(f, QStringLiteral("dosya")); }, 20000))
        << Durum(f).toStdString();
    EXPECT_EQ(f.Durum().MotorDurumu, odOynuyor);
    EXPECT_TRUE(f.Durum().FFEtkin);
    // A file has its length: the seek bar and MPRIS say so.
    EXPECT_GT(f.Durum().SureMs, 19000);
    EXPECT_LT(f.Durum().SureMs, 21000);
    EXPECT_TRUE(f.KonumCubugu()->isEnabled());
    ASSERT_TRUE(Bekle([&] { return f.Motor()->KonumMs() > 300; }, 10000));
    const QVariantMap m = Ustveri();
    EXPECT_EQ(m.value(QStringLiteral("xesam:url")).toString(), adres);
    EXPECT_GT(m.value(QStringLiteral("mpris:length")).toLongLong(), 19000000);
    // The session keeps the address, and the next start has it in its list.
    FMasaustu.reset();
    FForm.reset();
    QFile oturum(Yol(QStringLiteral("appdata/Zelvaro/son_liste.m3u8")));
    ASSERT_TRUE(oturum.open(QIODevice::ReadOnly));
    EXPECT_TRUE(oturum.readAll().contains(adres.toUtf8()));
    TAdresFormu& g = Kur();
    ASSERT_TRUE(AcilisiBekle(g));
    ASSERT_EQ(g.Oynatici().Liste().Sayi(), 1);
    EXPECT_EQ(g.Oynatici().Liste().GetOge(0).Yol, adres);
}

TEST_F(AkisTesti, IcyBasligiDurumSatiriPencereVeMpristeCanliDegisir)
{
    TAdresFormu& f = Kur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    const QString adres = FSunucu->Adres("/radyo");
    QElapsedTimer t;
    t.start();
    const QDBusMessage y = Cagir(KOynatici, QStringLiteral("OpenUri"), {adres});
    ASSERT_EQ(y.type(), QDBusMessage::ReplyMessage) << y.errorMessage().toStdString();
    ASSERT_TRUE(Bekle([&] { return f.Motor() && f.Motor()->KonumMs() > 0; }, 20000))
        << Durum(f).toStdString();
    const qint64 ilkSes = t.elapsed();
    std::cout << "ilk ses (OpenUri -> calma konumu > 0): " << ilkSes << " ms\n";
    RecordProperty("ilk_ses_ms", static_cast<int>(ilkSes));

    // Both titles of the server in turn, each in the status line, the caption and MPRIS.
    QStringList gorulen;
    for (int tur = 0; tur < 2; ++tur) {
        QString baslik;
        ASSERT_TRUE(Bekle(
            [&] {
                for (const QString& b : {KBaslik1, KBaslik2})
                    if (Oynuyor(f, b) && !gorulen.contains(b))
                        baslik = b;
                return !baslik.isEmpty();
            },
            15000))
            << Durum(f).toStdString();
        gorulen << baslik;
        EXPECT_EQ(f.windowTitle(), baslik + QStringLiteral("  -  Zelvaro"));
        ASSERT_TRUE(Bekle(
            [&] { return Ustveri().value(QStringLiteral("xesam:title")).toString() == baslik; },
            5000))
            << Ustveri().value(QStringLiteral("xesam:title")).toString().toStdString();
    }
    EXPECT_EQ(gorulen.size(), 2);
    // A live stream has no length: no seek bar, no mpris:length, no seeking.
    EXPECT_EQ(f.Durum().SureMs, 0);
    EXPECT_FALSE(f.KonumCubugu()->isEnabled());
    const QVariantMap m = Ustveri();
    EXPECT_FALSE(m.contains(QStringLiteral("mpris:length")));
    EXPECT_EQ(m.value(QStringLiteral("xesam:url")).toString(), adres);
    EXPECT_FALSE(Oku(QStringLiteral("CanSeek")).toBool());
    EXPECT_EQ(f.Durum().MotorDurumu, odOynuyor);
}

TEST_F(AkisTesti, KopanAkisYenidenBaglanir)
{
    TAdresFormu& f = Kur({FSunucu->Adres("/kopan")});
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    ASSERT_TRUE(Bekle([&] { return Durum(f).startsWith(QStringLiteral("oynuyor: ")); }, 20000))
        << Durum(f).toStdString();
    // The server closes the first connection after about 4 s of sound.
    ASSERT_TRUE(
        Bekle([&] { return Durum(f).contains(QStringLiteral("yeniden bağlanılıyor: deneme 1/5")); },
              30000))
        << Durum(f).toStdString();
    ASSERT_TRUE(Bekle([&] { return Durum(f).startsWith(QStringLiteral("oynuyor: ")); }, 20000))
        << Durum(f).toStdString();
    EXPECT_EQ(FSunucu->Sayac("/kopan"), 2);
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    EXPECT_EQ(f.Oynatici().Liste().Sayi(), 1);
    ASSERT_TRUE(Bekle([&] { return f.Motor() && f.Motor()->KonumMs() > 500; }, 10000));
}

TEST_F(AkisTesti, YanitsizSunucuPencereyiVeVeriyolunuTutmaz)
{
    TAdresFormu& f = Kur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    QElapsedTimer t;
    t.start();
    f.YollariEkle({FSunucu->SessizAdres()}, true);
    EXPECT_LT(t.elapsed(), 1000) << "adding the address waited for the server";
    // While the engines wait on the silent server, the window answers every Get.
    int cagri = 0;
    qint64 enUzun = 0;
    while (f.Oynatici().Aciliyor() && t.elapsed() < 60000) {
        qint64 ms = 0;
        const QVariant d = Oku(QStringLiteral("PlaybackStatus"), &ms);
        EXPECT_TRUE(d.isValid());
        enUzun = std::max(enUzun, ms);
        ++cagri;
        Isle(100);
    }
    const qint64 acilis = t.elapsed();
    std::cout << "yanitsiz sunucu: acilis " << acilis << " ms, " << cagri << " Get, en uzun "
              << enUzun << " ms\n";
    EXPECT_FALSE(f.Oynatici().Aciliyor());
    // The decoder's limit of 5 s without data held (no earlier give-up, none much later).
    EXPECT_GE(acilis, 4500);
    EXPECT_GE(cagri, 20);
    EXPECT_LT(enUzun, 2000);
    EXPECT_TRUE(Durum(f).startsWith(QStringLiteral("HATA: "))) << Durum(f).toStdString();
}

// A list at a silent address is fetched off the window thread and given up after 5 s
// without a byte; the reason is shown, nothing is added.
TEST_F(AkisTesti, YanitsizSunucudakiListePencereyiTutmaz)
{
    TAdresFormu& f = Kur();
    QElapsedTimer t;
    t.start();
    f.YollariEkle({FSunucu->SessizAdres("/liste.m3u")}, true);
    EXPECT_LT(t.elapsed(), 1000) << "adding the list waited for the server";
    qint64 enUzun = 0;
    int cagri = 0;
    while (f.Oynatici().Taraniyor() && t.elapsed() < 30000) {
        qint64 ms = 0;
        EXPECT_TRUE(Oku(QStringLiteral("PlaybackStatus"), &ms).isValid());
        enUzun = std::max(enUzun, ms);
        ++cagri;
        Isle(100);
    }
    EXPECT_FALSE(f.Oynatici().Taraniyor());
    EXPECT_GE(t.elapsed(), 4500);
    EXPECT_GE(cagri, 20);
    EXPECT_LT(enUzun, 2000);
    EXPECT_EQ(f.Oynatici().Liste().Sayi(), 0);
    EXPECT_TRUE(Durum(f).startsWith(QStringLiteral("HATA: ")) &&
                Durum(f).contains(QStringLiteral("zaman aşımı")))
        << Durum(f).toStdString();
}

// A second start hands its address to the running player, which plays it.
TEST_F(AkisTesti, IkinciBaslatmaAdresiCalisanOynaticiyaDevreder)
{
    ASSERT_TRUE(QDir().mkpath(Yol(QStringLiteral("soket"))));
    QFile::setPermissions(Yol(QStringLiteral("soket")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TTekOrnek tek(Yol(QStringLiteral("appdata")), Yol(QStringLiteral("soket")));
    ASSERT_EQ(tek.Baslat({}, 5000), TTekOrnek::tbSunucu) << tek.SonHata().toStdString();
    TAdresFormu& f = Kur({}, &tek);
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    const QString adres = FSunucu->Adres("/dosya.mp3");
    ASSERT_EQ(TTekOrnek::MutlakYol(adres), adres);
    std::atomic<int> sonuc{-1};
    QString neden;
    std::thread devir([&] {
        sonuc =
            TTekOrnek::Devret(tek.SoketYolu(), {TTekOrnek::MutlakYol(adres)}, 10000, false, neden);
    });
    const bool bitti = Bekle([&] { return sonuc.load() >= 0; }, 15000);
    devir.join();
    ASSERT_TRUE(bitti);
    EXPECT_EQ(sonuc.load(), TTekOrnek::tbDevredildi) << neden.toStdString();
    ASSERT_TRUE(Bekle([&] { return Oynuyor(f, QStringLiteral("dosya")); }, 20000))
        << Durum(f).toStdString();
    ASSERT_EQ(f.Oynatici().Liste().Sayi(), 1);
    EXPECT_EQ(f.Oynatici().Liste().GetOge(0).Yol, adres);
}

TEST_F(AkisTesti, AdresteListelerOkunurYerelGirdileriAtlanir)
{
    TAdresFormu& f = Kur({FSunucu->Adres("/liste.pls"), FSunucu->Adres("/liste.m3u")});
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    ASSERT_TRUE(AcilisiBekle(f, 20000));
    const TCalmaListesi& l = f.Oynatici().Liste();
    ASSERT_EQ(l.Sayi(), 2);
    EXPECT_EQ(l.GetOge(0).Yol, FSunucu->Adres("/radyo"));
    EXPECT_EQ(l.GetOge(0).Baslik, QStringLiteral("Radyo PLS"));
    EXPECT_EQ(l.GetOge(1).Yol, FSunucu->Adres("/radyo"));
    EXPECT_EQ(l.GetOge(1).Baslik, QStringLiteral("Radyo M3U"));
    // The first item plays.
    ASSERT_TRUE(Bekle([&] { return Durum(f).startsWith(QStringLiteral("oynuyor: ")); }, 20000))
        << Durum(f).toStdString();
}

TEST_F(AkisTesti, AdresAcKomutuYalnizAkisAdresiAcar)
{
    TAdresFormu& f = Kur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    const QString dosya = Medya("akis_ses.mp3");
    f.Cevaplar << dosya;
    f.KomutCalistir(kmAdresAc);
    EXPECT_EQ(f.Sorulanlar, QStringList{QStringLiteral("Adres aç")});
    EXPECT_EQ(f.Oynatici().Liste().Sayi(), 0);
    EXPECT_TRUE(Durum(f).startsWith(QStringLiteral("HATA: akış adresi değil")))
        << Durum(f).toStdString();
    f.Cevaplar << QStringLiteral("  ") + FSunucu->Adres("/dosya.mp3") + QStringLiteral(" ");
    f.KomutCalistir(kmAdresAc);
    ASSERT_EQ(f.Oynatici().Liste().Sayi(), 1);
    EXPECT_EQ(f.Oynatici().Liste().GetOge(0).Yol, FSunucu->Adres("/dosya.mp3"));
    ASSERT_TRUE(Bekle([&] { return Oynuyor(f, QStringLiteral("dosya")); }, 20000))
        << Durum(f).toStdString();
}

// An item opened the ordinary way is announced once, whole (its length with it), and the
// bus meanwhile goes on with the item before.
TEST_F(AkisTesti, AcilanParcaMpristeBirKezButunDuyurulur)
{
    TAdresFormu& f = Kur();
    if (!f.Durum().FFVar)
        GTEST_SKIP() << "decoder library not built";
    const QString bir = Kopya("akis_ses.mp3", QStringLiteral("Birinci - Parça.mp3"));
    const QString iki = Kopya("akis_ses.mp3", QStringLiteral("İkinci - Parça.mp3"));
    Ogeler({bir, iki});
    TUstveriDinleyici dinleyici;
    dinleyici.Baglan();
    for (int i = 0; i < 2; ++i) {
        dinleyici.Duyurulan.clear();
        f.ParcaOynat(i);
        // While it opens, Get answers with the item before (checked when the open was still
        // under way once the answer came).
        const QString once = Ustveri().value(QStringLiteral("xesam:title")).toString();
        if (f.Oynatici().Aciliyor()) {
            EXPECT_EQ(once, i == 0 ? QString() : QStringLiteral("Birinci - Parça"));
        }
        ASSERT_TRUE(AcilisiBekle(f));
        ASSERT_TRUE(Bekle([&] { return f.Motor() && f.Motor()->KonumMs() > 200; }, 10000));
        Isle(500);
        const QString baslik =
            i == 0 ? QStringLiteral("Birinci - Parça") : QStringLiteral("İkinci - Parça");
        ASSERT_EQ(dinleyici.Duyurulan.size(), 1u) << "item " << i;
        const QVariantMap& m = dinleyici.Duyurulan.front();
        EXPECT_EQ(m.value(QStringLiteral("xesam:title")).toString(), baslik);
        EXPECT_GT(m.value(QStringLiteral("mpris:length")).toLongLong(), 19000000);
    }
}

} // namespace

#include "akis_testleri.moc"
