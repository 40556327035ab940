// Shared pieces of the settings, session and list-command tests: a window whose dialogs are
// answered by the test, temporary program/data/home folders per test, and file helpers.
#pragma once

#include "pencere_ortak.h"

#include "u_zelvaro_ana.h"
#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

// TAnaForm with its dialog seam answered from queues; an empty queue cancels (or says No),
// so a test that forgets an answer fails on its checks instead of waiting.
class TDenemeFormu : public TAnaForm {
public:
    using TAnaForm::TAnaForm;

    std::deque<QStringList> DosyaCevaplari;
    std::vector<TDosyaIstegi> DosyaIstekleri;
    std::deque<QString> KlasorCevaplari;
    QStringList KlasorBasliklari;
    std::deque<bool> OnayCevaplari;
    QStringList Sorular;
    struct TMesaj {
        TMesajTuru Tur;
        QString Metin;
        bool EsAralikli;
    };
    std::vector<TMesaj> Mesajlar;
    // True: questions and message boxes go to the real Qt boxes (a test closes them).
    bool GercekKutular = false;

    QString DurumMetni() const;

protected:
    QStringList DosyaDiyalogu(const TDosyaIstegi& AIstek) override
    {
        DosyaIstekleri.push_back(AIstek);
        if (DosyaCevaplari.empty())
            return {};
        QStringList c = DosyaCevaplari.front();
        DosyaCevaplari.pop_front();
        return c;
    }
    QString KlasorDiyalogu(const QString& ABaslik) override
    {
        KlasorBasliklari << ABaslik;
        if (KlasorCevaplari.empty())
            return {};
        QString c = KlasorCevaplari.front();
        KlasorCevaplari.pop_front();
        return c;
    }
    bool OnaySor(const QString& AMetin) override
    {
        if (GercekKutular)
            return TAnaForm::OnaySor(AMetin);
        Sorular << AMetin;
        if (OnayCevaplari.empty())
            return false;
        const bool c = OnayCevaplari.front();
        OnayCevaplari.pop_front();
        return c;
    }
    void MesajGoster(TMesajTuru ATur, const QString& AMetin, bool AEsAralikli) override
    {
        if (GercekKutular)
            return TAnaForm::MesajGoster(ATur, AMetin, AEsAralikli);
        Mesajlar.push_back({ATur, AMetin, AEsAralikli});
    }
};

// A test in its own folders: <tmp>/program (the executable's folder, the default INI and
// "Medya"), APPDATA = <tmp>/appdata (data folder <tmp>/appdata/Zelvaro), HOME = <tmp>/ev.
class AyarTesti : public ::testing::Test {
protected:
    QTemporaryDir FGecici;
    std::unique_ptr<TDenemeFormu> FForm;

    void SetUp() override;
    void TearDown() override
    {
        FForm.reset();
        FSonFabrika.reset();
    }

    QString Yol(const QString& AAlt) const { return FGecici.path() + QLatin1Char('/') + AAlt; }
    QString ProgramYolu() const { return Yol(QStringLiteral("program/kelmira_zelvaro")); }
    QString VarsayilanIni() const { return Yol(QStringLiteral("program/kelmira_zelvaro.ini")); }
    QString VeriKlasoru() const { return Yol(QStringLiteral("appdata/Zelvaro")); }
    QString KullaniciIni() const { return VeriKlasoru() + QStringLiteral("/zelvaro.ini"); }
    QString SonListe() const { return VeriKlasoru() + QStringLiteral("/son_liste.m3u8"); }

    TDenemeFormu& FormKur(const QStringList& AYollar = {});
    // Closes the window the way the program does at exit: the destructor saves.
    void FormuKapat() { FForm.reset(); }
    // Stand-in engines for the window FormKur makes next (FF first, the system engine as
    // fallback); the window after it has the real ones.
    std::pair<std::shared_ptr<TSahteMotor>, std::shared_ptr<TSahteMotor>> SahteMotorlar();
    // The factory SahteMotorlar made, for the next FormKur.
    TSahteFabrika& Fabrika() { return *FFabrika; }

    static void DosyaYaz(const QString& AYol, const QByteArray& AVeri);
    static QByteArray DosyaOku(const QString& AYol);
    // A copy of the generated medium AKaynak as <tmp>/AAd.
    QString Kopya(const char* AKaynak, const QString& AAd);
    // A cheap long sound file (8 kHz mono WAV of ASaniye seconds) made with ffmpeg.
    QString UzunSes(const QString& AAd, int ASaniye);
    // The rows selected in the list box, ascending.
    std::vector<int> SeciliSatirlar() const;
    // Selects exactly ASatirlar with AGecerli as the current row.
    void Sec(const std::vector<int>& ASatirlar, int AGecerli);
    // Appends media files (which need not exist) to the play list and refreshes the list box.
    void Ogeler(const QStringList& AYollar);
    // The log lines written since the test began.
    QString YeniGunluk() const;

private:
    qint64 FGunlukBoyu = 0;
    std::unique_ptr<TSahteFabrika> FFabrika;    // set by SahteMotorlar, used by the next FormKur
    std::unique_ptr<TSahteFabrika> FSonFabrika; // the engines of the window FormKur made last
};
