// Keeps the screensaver from starting while a video plays: through the desktop's
// org.freedesktop.ScreenSaver service on the session bus when one is there, and on X11 also
// through the X server's own screensaver (suspended, and its timer reset periodically), which
// is what a plain X session without a desktop service blanks with.
//
// Window thread only. Needs an application object (QCoreApplication) for the bus replies and
// the reset timer. Nothing here blocks longer than one bounded bus call.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QTimer;
struct _XDisplay;

class TEkranKoruyucuEngeli : public QObject {
    Q_OBJECT
public:
    // AUygulamaAdi: the application name the desktop service shows beside the inhibition.
    explicit TEkranKoruyucuEngeli(const QString& AUygulamaAdi, QObject* AParent = nullptr);
    // Lifts what is still held (the bus call waits at most one second) and closes the X link.
    ~TEkranKoruyucuEngeli() override;

    // True: ask for the screensaver to stay off, with AGerekce as the reason shown to the user;
    // false: give it back. Calling it again with the same value does nothing. Failures (no
    // bus, no service, no X display) are not errors: that path is simply not used.
    void Ayarla(bool AEngelle, const QString& AGerekce = QString());
    bool Engelli() const { return FIstenen; }

    // What is held right now (for diagnostics and tests): the service's cookie, and whether
    // the X screensaver is being held off.
    std::optional<std::uint32_t> DBusCerezi() const { return FCerez; }
    bool XTutuluyor() const { return FXTutuluyor; }

private:
    // org.freedesktop.ScreenSaver.Inhibit, asynchronously; the reply is kept as the cookie,
    // or given back at once when the inhibition is no longer wanted by then.
    void DBusEngelle(const QString& AGerekce);
    // org.freedesktop.ScreenSaver.UnInhibit of the held cookie (asynchronous, or blocking for
    // at most one second with ABekle).
    void DBusBirak(bool ABekle);
    // Suspends the X screensaver (MIT-SCREEN-SAVER 1.1, when the server has it) and starts the
    // periodic reset; opens the X link on first use when $DISPLAY names a server.
    void XEngelle();
    void XBirak();
    // XResetScreenSaver, and the next reset in half the server's timeout (1 .. 30 s).
    void XSifirla();

    QString FUygulamaAdi;
    bool FIstenen = false;
    // The bus side: a call in flight, and the cookie once the service answered.
    bool FDBusBekliyor = false;
    std::optional<std::uint32_t> FCerez;
    // The X side: our own connection to the display (not Qt's), opened on first use.
    _XDisplay* FEkran = nullptr;
    bool FEkranDenendi = false;
    bool FAskiVar = false; // the server has XScreenSaverSuspend
    bool FXTutuluyor = false;
    QTimer* FSifirlamaSayaci = nullptr;
};
