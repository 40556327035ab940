// The application object of the player and its process-wide start-up services.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QSocketNotifier;
class QWidget;

// Title of the framework's message boxes (the application title).
inline const QString UygulamaBasligi = QStringLiteral("Zelvaro - Kelmira Medya Oynaticisi");

// An exception that escapes an event handler is shown in an error box captioned with the
// application title, and the event loop goes on.
class TZelvaroUygulama : public QApplication {
    Q_OBJECT
public:
    TZelvaroUygulama(int& AArgc, char** AArgv);
    ~TZelvaroUygulama() override;

    bool notify(QObject* AAlici, QEvent* AOlay) override;

    // Shows the error box of notify; tests replace it so that no modal box waits for a user.
    static inline std::function<void(const QString&)> HataKutusu;

    // SIGTERM, SIGINT and SIGHUP from now on close AAnaPencere normally (on the GUI thread,
    // through a self-pipe); the handler itself only writes one byte. Call once, on the GUI
    // thread; AAnaPencere must outlive the application or be closed before it is destroyed.
    void SinyalleriBagla(QWidget* AAnaPencere);

private:
    void SinyalGeldi();

    QSocketNotifier* FSinyalBildirici = nullptr;
    QWidget* FAnaPencere = nullptr;
};

// GStreamer and SDL's audio subsystem, once per process; an SDL failure is logged and not
// fatal (the FFmpeg engine then plays silently). GUI thread, before the first engine.
void OrtamiBaslat();
void OrtamiBitir();
