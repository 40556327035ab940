// One running player per data folder. The first start listens on a local socket in the user's
// runtime folder; a later start connects to it, hands over its paths and ends, so only one
// process ever writes the session and the settings.
//
// Protocol (UTF-8 lines ended by "\n", one connection per hand-over):
//   client: "ZELVARO 1", then one "YOL " + percent-encoded path per path, "EKLE" when the
//           paths are only to be added (else the first of them plays), then "BITTI"
//   server: "TAMAM" once the paths have been passed on, or "HATA" for a malformed request
// A path travels percent-encoded, so a name with a line break, "%" or any other byte arrives
// as it was.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

class TTekOrnek : public QObject {
    Q_OBJECT
public:
    enum TBaslamaSonucu {
        tbSunucu,     // this is the running player: it listens for later starts
        tbDevredildi, // a running player took the paths; this process ends (exit code 0)
        tbYanitsiz,   // a running player took the connection but did not confirm in time
                      // (or another start was still handing over to it)
        tbKorumasiz   // no usable socket folder or socket: run on without the guard
    };

    // AAnahtar: what makes two starts the same player (the data folder; compared as given).
    // AKlasor: the folder for the socket; empty: $XDG_RUNTIME_DIR when it is a folder of this
    // user, else a private "zelvaro" folder (mode 0700) in the user's cache folder, else a
    // private "zelvaro-<uid>" folder in the temporary folder.
    explicit TTekOrnek(const QString& AAnahtar, const QString& AKlasor = QString(),
                       QObject* AParent = nullptr);
    // Stops listening and removes the socket file.
    ~TTekOrnek() override;

    // Window thread, once, before the main window exists. Connects to a running player and
    // hands it AYollar (absolute paths, in order); with none running (or only a stale socket
    // left by a crashed one) starts listening. Waits at most ABeklemeMs for each step.
    TBaslamaSonucu Baslat(const QStringList& AYollar, int ABeklemeMs = 5000,
                          bool AYalnizEkle = false);

    // Hands AYollar to the player listening on ASoketYolu (one whose socket lies in another
    // runtime folder): tbDevredildi when it confirmed, tbYanitsiz when it did not answer in
    // time, tbKorumasiz when nothing listens there; ANeden says why it failed.
    static TBaslamaSonucu Devret(const QString& ASoketYolu, const QStringList& AYollar,
                                 int ABeklemeMs, bool AYalnizEkle, QString& ANeden);

    // Baslat made this the running player: later starts reach it.
    bool Dinliyor() const { return FSunucu != nullptr; }
    // Full path of the socket file; empty when no folder could be used.
    QString SoketYolu() const { return FSoketYolu; }
    // Why Baslat answered tbKorumasiz or tbYanitsiz (a log text, without diacritics).
    QString SonHata() const { return FSonHata; }

    // A command-line path as the running player must see it: made absolute against the
    // current folder and cleaned lexically; empty texts and addresses with "://" unchanged.
    static QString MutlakYol(const QString& AYol);

    // The protocol's bytes for AYollar (what a client sends).
    static QByteArray IstekVerisi(const QStringList& AYollar, bool AYalnizEkle = false);

signals:
    // A later start asked for the window, with its paths (possibly none) in their order.
    // Window thread, from the event loop.
    // AOynat: the first path is to play (false: the paths are only added).
    void Istendi(const QStringList& AYollar, bool AOynat);

private:
    // Connected and confirmed: tbDevredildi; connected, no confirmation: tbYanitsiz; nothing
    // listening: tbKorumasiz (the caller then takes the socket over).
    TBaslamaSonucu Gonder(const QStringList& AYollar, int ABeklemeMs, bool AYalnizEkle);
    void YeniBaglanti();
    void Oku(QLocalSocket* ASoket);

    QString FSoketYolu;
    QString FSonHata;
    QLocalServer* FSunucu = nullptr;

public:
    struct TSayac;

private:
    std::shared_ptr<TSayac> FSayac;
};
