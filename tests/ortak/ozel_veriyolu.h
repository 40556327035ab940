// A private session bus for tests that talk D-Bus: a dbus-daemon of the test's own, whose
// address goes into DBUS_SESSION_BUS_ADDRESS before anything connects. Nothing reaches the
// user's own session bus.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

class TOzelVeriyolu {
public:
    // Starts the daemon (bounded: 10 s); Adres() is empty when that failed.
    TOzelVeriyolu()
    {
        FSurec.setProgram(QStringLiteral("dbus-daemon"));
        FSurec.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        FSurec.start();
        if (!FSurec.waitForStarted(10000))
            return;
        QByteArray cikti;
        while (!cikti.contains('\n') && FSurec.waitForReadyRead(10000))
            cikti += FSurec.readAllStandardOutput();
        FAdres = QString::fromUtf8(cikti.left(cikti.indexOf('\n')).trimmed());
        if (!FAdres.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", FAdres.toUtf8());
    }
    ~TOzelVeriyolu()
    {
        FSurec.kill();
        FSurec.waitForFinished(5000);
    }
    const QString& Adres() const { return FAdres; }

private:
    QProcess FSurec;
    QString FAdres;
};
