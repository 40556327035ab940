// Shared pieces of the window tests: a stand-in engine, a window in temporary folders, and
// bounded waits.
#pragma once

#include "u_zelvaro_ana.h"
#include "u_zelvaro_motor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "qt_bekle.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

// Failure messages show texts as UTF-8.
inline void PrintTo(const QString& AMetin, std::ostream* AAkis)
{
    *AAkis << '"' << AMetin.toStdString() << '"';
}

// An engine whose answers the test sets and whose calls it records.
class TSahteMotor : public IZelvaroMotor {
public:
    explicit TSahteMotor(QString AAd) : FAd(std::move(AAd)) {}

    QString FAd;
    bool AcSonucu = true;
    QString Hata = QStringLiteral("sahte neden");
    TOynatmaDurumu D = odKapali;
    std::int64_t Sure = 0;
    std::int64_t Konum = 0;
    bool Video = false;
    bool OlaySonucu = false;
    QStringList Acilanlar;
    QStringList Bozuklar; // paths Ac fails on, whatever AcSonucu says
    std::vector<std::int64_t> Gidilenler;
    std::vector<TRect> Yerlesimler;
    int Kapatma = 0;
    int Oynatma = 0;
    int Duraklatma = 0;
    int SonSes = -1;

    QString Ad() override { return FAd; }
    bool Ac(const QString& ADosya, QWidget*, QWidget*) override
    {
        Acilanlar << ADosya;
        Konum = 0;
        const bool acildi = AcSonucu && !Bozuklar.contains(ADosya);
        D = acildi ? odDurdu : odHata;
        return acildi;
    }
    void Kapat() override
    {
        ++Kapatma;
        if (D != odHata)
            D = odKapali;
    }
    void Oynat() override
    {
        ++Oynatma;
        D = odOynuyor;
    }
    void Duraklat() override
    {
        ++Duraklatma;
        D = odDuraklatti;
    }
    void Durdur() override
    {
        D = odDurdu;
        Konum = 0;
    }
    TOynatmaDurumu Durum() override { return D; }
    std::int64_t SureMs() override { return Sure; }
    std::int64_t KonumMs() override { return Konum; }
    void KonumaGit(std::int64_t AMs) override
    {
        Gidilenler.push_back(AMs);
        Konum = std::max<std::int64_t>(0, AMs);
    }
    void SesAyarla(std::int32_t AYuzde) override { SonSes = AYuzde; }
    bool VideoVar() override { return Video; }
    void VideoYerlestir(const TRect& ARect) override { Yerlesimler.push_back(ARect); }
    QString SonHata() override { return D == odHata ? Hata : QString(); }
    QString Bilgi() override { return D == odKapali ? QString() : QStringLiteral("sahte bilgi"); }
    bool OlayIsle() override { return std::exchange(OlaySonucu, false); }
};

// Engines for a window under test: stand-ins by default, the real ones where asked for.
class TSahteFabrika : public TMotorFabrikasi {
public:
    std::shared_ptr<TSahteMotor> FF =
        std::make_shared<TSahteMotor>(QStringLiteral("Zelvaro ffmpeg motoru"));
    std::shared_ptr<TSahteMotor> DS =
        std::make_shared<TSahteMotor>(QStringLiteral("DirectShow (sistem)"));
    bool FFYok = false;    // no FFmpeg engine at all
    bool GercekDS = false; // the real system engine in place of DS

    std::shared_ptr<IZelvaroMotor> FFMotoru(QString& ANeden, TFFMotor*& ACizici) override
    {
        ACizici = nullptr;
        if (FFYok) {
            ANeden = QStringLiteral("sahte: kitaplik yok");
            return nullptr;
        }
        return FF;
    }
    std::shared_ptr<IZelvaroMotor> DSMotoru() override
    {
        return GercekDS ? TMotorFabrikasi::DSMotoru() : DS;
    }
};

// Stand-in engines in place of AForm's real ones (after construction; prefer TSahteFabrika).
inline std::pair<std::shared_ptr<TSahteMotor>, std::shared_ptr<TSahteMotor>>
SahteMotorlariKur(TAnaForm& AForm)
{
    auto ff = std::make_shared<TSahteMotor>(QStringLiteral("Zelvaro ffmpeg motoru"));
    auto ds = std::make_shared<TSahteMotor>(QStringLiteral("DirectShow (sistem)"));
    if (AForm.FMotor)
        AForm.FMotor->Kapat();
    AForm.FMotorFF = nullptr;
    AForm.FMotorFFI = ff;
    AForm.FMotorDS = ds;
    AForm.FMotor = ff;
    return {ff, ds};
}

inline QString Medya(const char* AAd)
{
    return QString::fromUtf8(ZELVARO_MEDYA_DIR) + QLatin1Char('/') + QLatin1String(AAd);
}

// A window whose program folder, data folder and home lie in one temporary folder.
class PencereTesti : public ::testing::Test {
protected:
    QTemporaryDir FGecici;
    std::unique_ptr<TAnaForm> FForm;
    // Set by SahteMotorlar before FormKur: the next window gets these engines.
    std::unique_ptr<TSahteFabrika> FFabrika;

    void SetUp() override
    {
        ASSERT_TRUE(FGecici.isValid());
        QDir(FGecici.path()).mkpath(QStringLiteral("program"));
        QDir(FGecici.path()).mkpath(QStringLiteral("ev"));
        qputenv("APPDATA", Yol("appdata").toUtf8());
        qputenv("HOME", Yol("ev").toUtf8());
        qputenv("XDG_CONFIG_HOME", Yol("ev/.config").toUtf8());
    }
    void TearDown() override { FForm.reset(); }

    QString Yol(const QString& AAlt) const { return FGecici.path() + QLatin1Char('/') + AAlt; }

    TAnaForm& FormKur(const QStringList& AYollar = {})
    {
        TFormOrtami ortam;
        ortam.ProgramYolu = Yol(QStringLiteral("program/kelmira_zelvaro"));
        ortam.Yollar = AYollar;
        FForm = FFabrika ? std::make_unique<TAnaForm>(ortam, *FFabrika)
                         : std::make_unique<TAnaForm>(ortam);
        return *FForm;
    }

    // Stand-in engines for the window FormKur makes next (FF first, the system engine as
    // fallback).
    std::pair<std::shared_ptr<TSahteMotor>, std::shared_ptr<TSahteMotor>> SahteMotorlar()
    {
        FFabrika = std::make_unique<TSahteFabrika>();
        return {FFabrika->FF, FFabrika->DS};
    }

    void Ogeler(const QStringList& AYollar)
    {
        for (const QString& y : AYollar)
            FForm->FCalma->Ekle(y);
        FForm->ListeyiTazele();
    }

    // Copies a generated medium under a new name into the temporary folder.
    QString Kopya(const char* AKaynak, const QString& AAd)
    {
        const QString hedef = Yol(AAd);
        QDir().mkpath(QFileInfo(hedef).absolutePath());
        QFile::copy(Medya(AKaynak), hedef);
        return hedef;
    }
};
