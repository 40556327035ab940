// The application object of the player and its process-wide start-up services.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QSocketNotifier;

// Title of the framework's message boxes (the application title).
inline const QString UygulamaBasligi = QStringLiteral("Zelvaro - Kelmira Medya Oynaticisi");

// An exception that escapes an event handler is shown in an error box captioned with the
// application title, and the event loop goes on. Qt's Turkish translation (qtbase_tr) is
// installed at construction when the system has it (logged when not).
class TZelvaroUygulama : public QApplication {
    Q_OBJECT
public:
    TZelvaroUygulama(int& AArgc, char** AArgv);
    ~TZelvaroUygulama() override;

    bool notify(QObject* AAlici, QEvent* AOlay) override;

    // Shows the error box of notify; tests replace it so that no modal box waits for a user.
    static inline std::function<void(const QString&)> HataKutusu;

    // From now on SIGTERM, SIGINT and SIGHUP close the main window normally, on the GUI thread
    // once the event loop runs (through a self-pipe; the handler only sets a flag and writes
    // one byte). From the signal on, input events are dropped unseen, so that queued key
    // presses and clicks cannot delay the close. A signal before AnaPencereAyarla is kept
    // until then. GUI thread.
    void SinyalleriBagla();
    // The window a signal closes; null: none (the application then quits). The window must be
    // set back to null before it is destroyed.
    void AnaPencereAyarla(QWidget* AAnaPencere) { FAnaPencere = AAnaPencere; }

private:
    void SinyalGeldi();

    QSocketNotifier* FSinyalBildirici = nullptr;
    QPointer<QWidget> FAnaPencere;
};

// GStreamer and SDL's audio subsystem, once per process; an SDL failure is logged and not
// fatal (the FFmpeg engine then plays silently). GUI thread, before the first engine.
void OrtamiBaslat();
void OrtamiBitir();
