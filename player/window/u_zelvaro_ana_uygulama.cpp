// The application object: error box for escaping exceptions, signals that close the window.
#include "u_zelvaro_ana_uygulama.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_motor_ds.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTranslator>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The self-pipe: [0] read on the GUI thread, [1] written by the signal handler.
int GSinyalBoru[2] = {-1, -1};
// Set by the signal handler: from then on input events are dropped unseen, so that a backlog
// of queued key presses or clicks cannot hold the close back.
volatile std::sig_atomic_t GKapanisIstendi = 0;

extern "C" void SinyalIsleyici(int)
{
    const int eskiHata = errno;
    GKapanisIstendi = 1;
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(GSinyalBoru[1], &b, 1);
    errno = eskiHata;
}

bool GirdiOlayi(QEvent::Type ATur)
{
    switch (ATur) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

TZelvaroUygulama::TZelvaroUygulama(int& AArgc, char** AArgv) : QApplication(AArgc, AArgv)
{
    // Qt's own dialogs and buttons in Turkish; without the translation they stay English.
    auto* ceviri = new QTranslator(this);
    const QString klasor = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                     QStringLiteral("_"), klasor))
        installTranslator(ceviri);
    else
        GunlukYaz(("Qt Turkce cevirisi yuklenemedi: " + klasor + "/qtbase_tr.qm").toStdString());
}

TZelvaroUygulama::~TZelvaroUygulama()
{
    if (FSinyalBildirici) {
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            std::signal(s, SIG_DFL);
        delete FSinyalBildirici;
        ::close(GSinyalBoru[0]);
        ::close(GSinyalBoru[1]);
        GSinyalBoru[0] = GSinyalBoru[1] = -1;
    }
}

bool TZelvaroUygulama::notify(QObject* AAlici, QEvent* AOlay)
{
    if (GKapanisIstendi && GirdiOlayi(AOlay->type()))
        return true;
    try {
        return QApplication::notify(AAlici, AOlay);
    } catch (const std::exception& e) {
        const QString metin = QString::fromUtf8(e.what());
        if (HataKutusu)
            HataKutusu(metin);
        else
            QMessageBox::critical(nullptr, UygulamaBasligi, metin);
    }
    return false;
}

void TZelvaroUygulama::SinyalleriBagla()
{
    if (FSinyalBildirici)
        return;
    if (::pipe2(GSinyalBoru, O_CLOEXEC | O_NONBLOCK) != 0) {
        GunlukYaz("sinyal borusu acilamadi");
        return;
    }
    FSinyalBildirici = new QSocketNotifier(GSinyalBoru[0], QSocketNotifier::Read, this);
    connect(FSinyalBildirici, &QSocketNotifier::activated, this, [this] { SinyalGeldi(); });
    struct sigaction sa = {};
    sa.sa_handler = SinyalIsleyici;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &sa, nullptr);
}

void TZelvaroUygulama::SinyalGeldi()
{
    char tampon[64];
    while (::read(GSinyalBoru[0], tampon, sizeof tampon) > 0) {
    }
    // A modal dialog would keep close() from ending the loop: close those first.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == FAnaPencere || !modal->close())
            break;
    }
    if (FAnaPencere)
        FAnaPencere->close();
    else
        quit();
}

void OrtamiBaslat()
{
    static bool baslatildi = false;
    if (baslatildi)
        return;
    baslatildi = true;
    TDirectShowMotor::SistemiBaslat();
    std::string neden;
    if (!SesAltSistemiBaslat(neden))
        GunlukYaz("SDL ses baslatilamadi: " + neden);
}

void OrtamiBitir()
{
    SesAltSistemiKapat();
}
