// The screensaver inhibitor against a stand-in org.freedesktop.ScreenSaver on a private
// session bus: Inhibit and UnInhibit with the right cookie, a lift that comes before the
// service's answer, a service that is not there. (The X screensaver side is tested end to end
// under Xvfb.)
#include "ekran_koruyucu.h"
#include "ozel_veriyolu.h"
#include "qt_bekle.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// The desktop's service, as a test sees it: every call recorded.
class TSahteEkranKoruyucu : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList Cagrilar;
    uint SonrakiCerez = 41;

public slots:
    uint Inhibit(const QString& AUygulama, const QString& ANeden)
    {
        Cagrilar << QStringLiteral("Inhibit %1 %2").arg(AUygulama, ANeden);
        return ++SonrakiCerez;
    }
    void UnInhibit(uint ACerez) { Cagrilar << QStringLiteral("UnInhibit %1").arg(ACerez); }
};

namespace {

// The service on a connection of its own, so calls go through the daemon.
class TServis {
public:
    TServis()
        : FBaglanti(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                  QStringLiteral("sahte-servis")))
    {
        FBaglanti.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &Sahte,
                                 QDBusConnection::ExportAllSlots);
        Kayitli = FBaglanti.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
    }
    ~TServis()
    {
        FBaglanti.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        FBaglanti.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("sahte-servis"));
    }
    TSahteEkranKoruyucu Sahte;
    bool Kayitli = false;

private:
    QDBusConnection FBaglanti;
};

} // namespace

TEST(EkranKoruyucuEngeli, EngelleVeBirakCereziyle)
{
    TServis servis;
    ASSERT_TRUE(servis.Kayitli);
    TEkranKoruyucuEngeli engel(QStringLiteral("Zelvaro"));
    engel.Ayarla(true, QStringLiteral("Video oynatılıyor"));
    engel.Ayarla(true, QStringLiteral("Video oynatılıyor")); // the same again: nothing new
    ASSERT_TRUE(Bekle([&] { return engel.DBusCerezi().has_value(); }, 3000));
    EXPECT_EQ(*engel.DBusCerezi(), 42u);
    EXPECT_EQ(servis.Sahte.Cagrilar,
              QStringList{QStringLiteral("Inhibit Zelvaro Video oynatılıyor")});
    engel.Ayarla(false);
    EXPECT_FALSE(engel.DBusCerezi().has_value());
    ASSERT_TRUE(Bekle([&] { return servis.Sahte.Cagrilar.size() == 2; }, 3000));
    EXPECT_EQ(servis.Sahte.Cagrilar.back(), QStringLiteral("UnInhibit 42"));

    // Again: a new cookie, given back with that one.
    engel.Ayarla(true);
    ASSERT_TRUE(Bekle([&] { return engel.DBusCerezi().has_value(); }, 3000));
    engel.Ayarla(false);
    ASSERT_TRUE(Bekle([&] { return servis.Sahte.Cagrilar.size() == 4; }, 3000));
    EXPECT_EQ(servis.Sahte.Cagrilar.back(), QStringLiteral("UnInhibit 43"));
}

TEST(EkranKoruyucuEngeli, YanittanOnceBirakilanEngelYanitGelinceKalkar)
{
    TServis servis;
    TEkranKoruyucuEngeli engel(QStringLiteral("Zelvaro"));
    engel.Ayarla(true);
    engel.Ayarla(false); // before the service has answered
    ASSERT_TRUE(Bekle([&] { return servis.Sahte.Cagrilar.size() == 2; }, 3000))
        << servis.Sahte.Cagrilar.join(", ").toStdString();
    EXPECT_EQ(servis.Sahte.Cagrilar.back(), QStringLiteral("UnInhibit 42"));
    EXPECT_FALSE(engel.DBusCerezi().has_value());
    Isle(200);
    EXPECT_EQ(servis.Sahte.Cagrilar.size(), 2);
}

TEST(EkranKoruyucuEngeli, YikimTutulanEngeliKaldirir)
{
    TServis servis;
    {
        TEkranKoruyucuEngeli engel(QStringLiteral("Zelvaro"));
        engel.Ayarla(true);
        ASSERT_TRUE(Bekle([&] { return engel.DBusCerezi().has_value(); }, 3000));
    }
    ASSERT_TRUE(Bekle([&] { return servis.Sahte.Cagrilar.size() == 2; }, 3000));
    EXPECT_EQ(servis.Sahte.Cagrilar.back(), QStringLiteral("UnInhibit 42"));
}

TEST(EkranKoruyucuEngeli, ServisYoksaSessizceGecer)
{
    TEkranKoruyucuEngeli engel(QStringLiteral("Zelvaro"));
    engel.Ayarla(true);
    Isle(300);
    EXPECT_TRUE(engel.Engelli());
    EXPECT_FALSE(engel.DBusCerezi().has_value());
    engel.Ayarla(false);
    EXPECT_FALSE(engel.Engelli());
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool listele = false;
    for (int i = 1; i < argc; ++i)
        listele = listele || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<TOzelVeriyolu> veriyolu;
    if (!listele) {
        veriyolu = std::make_unique<TOzelVeriyolu>();
        if (veriyolu->Adres().isEmpty()) {
            std::fputs("dbus-daemon baslatilamadi\n", stderr);
            return 1;
        }
    }
    // No X display here: only the bus side runs.
    qunsetenv("DISPLAY");
    QCoreApplication uygulama(argc, argv);
    return RUN_ALL_TESTS();
}

#include "ekran_koruyucu_testleri.moc"
