// The screensaver inhibitor: org.freedesktop.ScreenSaver over QtDBus, the X screensaver over
// libX11 and libXss.
#include "ekran_koruyucu.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>

namespace {

// Holds the screensaver off through two independent channels, which Ayarla switches together
// whenever FIstenen changes. The bus side is asynchronous: the reply handler of Inhibit stores the
// cookie that DBusBirak later hands back, and looks at FIstenen again because the wish may have
// changed meanwhile. On the X side each XSifirla arms a single-shot timer for the next one, until
// XBirak stops it.
const QString KServis = QStringLiteral("org.freedesktop.ScreenSaver");
const QString KYol = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString KArayuz = QStringLiteral("org.freedesktop.ScreenSaver");
constexpr int KEnUzunResetMs = 30000;
constexpr int KEnKisaResetMs = 1000;

} // namespace

TEkranKoruyucuEngeli::TEkranKoruyucuEngeli(const QString& AUygulamaAdi, QObject* AParent)
    : QObject(AParent), FUygulamaAdi(AUygulamaAdi)
{
}

TEkranKoruyucuEngeli::~TEkranKoruyucuEngeli()
{
    FIstenen = false;
    DBusBirak(true);
    XBirak();
    if (FEkran)
        XCloseDisplay(FEkran);
}

void TEkranKoruyucuEngeli::Ayarla(bool AEngelle, const QString& AGerekce)
{
    // A repeated true also drops its new AGerekce, so the service keeps the reason given first.
    if (AEngelle == FIstenen)
        return;
    FIstenen = AEngelle;
    if (AEngelle) {
        DBusEngelle(AGerekce);
        XEngelle();
    } else {
        DBusBirak(false);
        XBirak();
    }
}

void TEkranKoruyucuEngeli::DBusEngelle(const QString& AGerekce)
{
    // A call still in flight ends in a cookie that is then kept.
    if (FCerez || FDBusBekliyor)
        return;
    QDBusConnection bag = QDBusConnection::sessionBus();
    // Checked at each request, so a service that appears later is used from the next switch to
    // true.
    if (!bag.isConnected() || !bag.interface() || !bag.interface()->isServiceRegistered(KServis))
        return;
    QDBusMessage istek =
        QDBusMessage::createMethodCall(KServis, KYol, KArayuz, QStringLiteral("Inhibit"));
    istek << FUygulamaAdi << AGerekce;
    FDBusBekliyor = true;
    // As a child of this object the watcher dies with it, so the handler cannot run on a destroyed
    // object.
    auto* izleyici = new QDBusPendingCallWatcher(bag.asyncCall(istek, 5000), this);
    connect(izleyici, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* AIzleyici) {
                AIzleyici->deleteLater();
                FDBusBekliyor = false;
                const QDBusPendingReply<std::uint32_t> yanit = *AIzleyici;
                if (yanit.isError())
                    return;
                FCerez = yanit.value();
                // Lifted (or lifted and asked for again: then it is kept) while the call ran.
                if (!FIstenen)
                    DBusBirak(false);
            });
}

void TEkranKoruyucuEngeli::DBusBirak(bool ABekle)
{
    if (!FCerez)
        return;
    QDBusMessage istek =
        QDBusMessage::createMethodCall(KServis, KYol, KArayuz, QStringLiteral("UnInhibit"));
    istek << *FCerez;
    // Cleared without waiting for the answer: the cookie is released only once, and a new Inhibit
    // may start at once.
    FCerez.reset();
    QDBusConnection bag = QDBusConnection::sessionBus();
    if (ABekle)
        bag.call(istek, QDBus::Block, 1000);
    else
        bag.asyncCall(istek, 5000);
}

void TEkranKoruyucuEngeli::XEngelle()
{
    if (!FEkranDenendi) {
        // Set before the attempt, so a display that failed to open is not tried again.
        FEkranDenendi = true;
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            FEkran = XOpenDisplay(nullptr);
        int olay = 0;
        int hata = 0;
        int ana = 0;
        int alt = 0;
        // Version 1.1 or 2.0 passes, 1.0 does not; without a display the chain stops before any X
        // call.
        FAskiVar = FEkran && XScreenSaverQueryExtension(FEkran, &olay, &hata) &&
                   XScreenSaverQueryVersion(FEkran, &ana, &alt) &&
                   (ana > 1 || (ana == 1 && alt >= 1));
    }
    if (!FEkran || FXTutuluyor)
        return;
    FXTutuluyor = true;
    if (FAskiVar)
        XScreenSaverSuspend(FEkran, True);
    if (!FSifirlamaSayaci) {
        FSifirlamaSayaci = new QTimer(this);
        FSifirlamaSayaci->setSingleShot(true);
        connect(FSifirlamaSayaci, &QTimer::timeout, this, [this] { XSifirla(); });
    }
    XSifirla();
}

void TEkranKoruyucuEngeli::XBirak()
{
    if (!FEkran || !FXTutuluyor)
        return;
    FXTutuluyor = false;
    if (FSifirlamaSayaci)
        FSifirlamaSayaci->stop();
    if (FAskiVar)
        XScreenSaverSuspend(FEkran, False);
    // Xlib buffers requests, so without the flush the resume could stay unsent.
    XFlush(FEkran);
}

void TEkranKoruyucuEngeli::XSifirla()
{
    if (!FEkran || !FXTutuluyor)
        return;
    XResetScreenSaver(FEkran);
    // The user may change the timeout while we hold it: ask again each time.
    int zaman = 0;
    int aralik = 0;
    int karart = 0;
    int ornek = 0;
    XGetScreenSaver(FEkran, &zaman, &aralik, &karart, &ornek);
    XFlush(FEkran);
    // A timeout of 10 s gives 5000 ms, 600 s is capped to 30000 and 1 s is raised to 1000. Zero
    // means the saver is disabled; polling goes on every 30 s to notice a timeout set later.
    const int ms =
        zaman > 0 ? std::clamp(zaman * 1000 / 2, KEnKisaResetMs, KEnUzunResetMs) : KEnUzunResetMs;
    // XEngelle creates the timer before its first call here, so the pointer is set whenever
    // FXTutuluyor lets this line be reached.
    FSifirlamaSayaci->start(ms);
}
