// Shared pieces of the window tests: a stand-in engine, a window in temporary folders, and
// bounded waits.
#pragma once

#include "qt_yazdir.h"
#include "u_zelvaro_ana.h"
#include "u_zelvaro_motor.h"
#include "u_zelvaro_oynatici.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include "qt_bekle.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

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
    // What SiradakiniHazirla was given, in order ("" for a drop); it prepares nothing.
    QStringList Hazirlananlar;
    std::vector<std::int64_t> Gidilenler;
    std::vector<TRect> Yerlesimler;
    int Kapatma = 0;
    int Oynatma = 0;
    int Duraklatma = 0;
    int SonSes = -1;

    QString Ad() override { return FAd; }
    bool SiradakiniHazirla(const QString& ADosya, double, double) override
    {
        Hazirlananlar << ADosya;
        return false;
    }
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

    // A film's tracks and chapters, as the test sets them; choices recorded.
    std::vector<TIz> IzListesi;
    std::map<int, std::int32_t> Secili; // by TIzTuru
    std::vector<std::pair<TIzTuru, std::int32_t>> Secimler;
    std::vector<TBolum> BolumListesi;
    std::int64_t Gecikme = 0;
    std::int64_t SesGecikmesi = 0;
    QStringList EklenenAltyazilar;
    std::vector<TIz> Izler() override { return IzListesi; }
    std::int32_t SeciliIz(TIzTuru ATur) override
    {
        const auto i = Secili.find(ATur);
        return i == Secili.end() ? -1 : i->second;
    }
    bool IzSec(TIzTuru ATur, std::int32_t AKimlik) override
    {
        if (AKimlik >= 0 && std::none_of(IzListesi.begin(), IzListesi.end(), [&](const TIz& i) {
                return i.Tur == ATur && i.Kimlik == AKimlik;
            }))
            return false;
        Secili[ATur] = AKimlik;
        Secimler.emplace_back(ATur, AKimlik);
        return true;
    }
    bool AltyaziDosyasiEkle(const QString& ADosya) override
    {
        EklenenAltyazilar << ADosya;
        TIz iz;
        iz.Kimlik = 100 + static_cast<std::int32_t>(EklenenAltyazilar.size());
        iz.Tur = itAltyazi;
        iz.DisDosya = true;
        IzListesi.push_back(iz);
        Secili[itAltyazi] = iz.Kimlik;
        return true;
    }
    void AltyaziGecikmesiAyarla(std::int64_t AMs) override { Gecikme = AMs; }
    void SesGecikmesiAyarla(std::int64_t AMs) override { SesGecikmesi = AMs; }
    // The deinterlacer's modes asked for, in order.
    std::vector<IZelvaroMotor::TGecmeliKip> Gecmeliler;
    void GecmeliAyarla(TGecmeliKip AKip) override { Gecmeliler.push_back(AKip); }
    // The shapes asked for, in order.
    std::vector<double> Oranlar;
    void EnBoyOraniAyarla(double AOran) override { Oranlar.push_back(AOran); }
    // The picture a screenshot gets (null: none).
    QImage Resim;
    QImage EkranGoruntusu() override { return Resim; }
    // The frame steps asked for; a step pauses, as the real engines do.
    std::vector<std::int32_t> Adimlar;
    bool KareAdimi(std::int32_t AYon) override
    {
        if (!Video)
            return false;
        Adimlar.push_back(AYon);
        D = odDuraklatti;
        return true;
    }
    // The subtitle sizes the playback object gave, in order.
    std::vector<std::int32_t> AltyaziBoyutlari;
    void AltyaziBoyutuAyarla(std::int32_t AYuzde) override { AltyaziBoyutlari.push_back(AYuzde); }
    // The subtitle files beside the item the engine left out, as it names them.
    std::vector<QString> AtlananListesi;
    std::vector<QString> AtlananAltyazilar() override { return AtlananListesi; }
    // The ReplayGain the playback object gave, per open.
    std::vector<std::pair<double, double>> Kazanclar;
    void KazancAyarla(double ADb, double ATepe) override { Kazanclar.emplace_back(ADb, ATepe); }
    std::vector<TBolum> Bolumler() override { return BolumListesi; }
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
    bool GercekFF = false; // the real FFmpeg engine in place of FF

    std::shared_ptr<IZelvaroMotor> FFMotoru(QString& ANeden, TFFMotor*& ACizici) override
    {
        ACizici = nullptr;
        if (GercekFF)
            return TMotorFabrikasi::FFMotoru(ANeden, ACizici);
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

// The window's test seam (a friend of TAnaForm): the few states a test sets directly, where
// going through the window's own operations would set more than the test is about.
class TAnaFormTestErisimi {
public:
    // Marks item AIndeks as the open one without opening it.
    static void AcikIndeks(TAnaForm& AForm, std::int32_t AIndeks)
    {
        AForm.Oynatici().AcikIndeksAyarla(AIndeks);
    }
    // Marks the list as edited (or saved).
    static void ListeDegisti(TAnaForm& AForm, bool ADegisti) { AForm.FListeDegisti = ADegisti; }
    // The full-screen flag alone, the window's frame left as it is.
    static void TamEkranBayragi(TAnaForm& AForm, bool ATamEkran) { AForm.FTamEkran = ATamEkran; }
    // The library folders, as stored.
    static QStringList& Klasorler(TAnaForm& AForm) { return AForm.Oynatici().Klasorler(); }
    // As if the last autosave had been AMs earlier.
    static void KayitAniniGeriAl(TAnaForm& AForm, std::int64_t AMs)
    {
        AForm.Oynatici().KayitAniniGeriAl(AMs);
    }
    // The library's pane asks the database again.
    static void KitapligiYenile(TAnaForm& AForm) { AForm.KitapligiYenile(); }
    // The full-screen pointer's rest timer.
    static QTimer& ImlecSayaci(TAnaForm& AForm) { return *AForm.FImlecSayaci; }
};

// Waits (bounded) until the item being opened on its own thread is open or has failed, and
// the folders being scanned on the scanner's thread are in the list.
inline bool AcilisiBekle(TAnaForm& AForm, int AMs = 10000)
{
    return Bekle([&] { return !AForm.Oynatici().Aciliyor() && !AForm.Oynatici().Taraniyor(); },
                 AMs);
}

// Runs command AKomut as its key or button does, then waits for an open it started.
inline void Calistir(TAnaForm& AForm, TKomut AKomut)
{
    AForm.KomutCalistir(AKomut);
    EXPECT_TRUE(AcilisiBekle(AForm)) << "an open did not end";
}

// Plays item AIndeks as a double click on its row does, and waits until it is open.
inline void ParcaOynat(TAnaForm& AForm, std::int32_t AIndeks)
{
    AForm.ParcaOynat(AIndeks);
    EXPECT_TRUE(AcilisiBekle(AForm)) << "an open did not end";
}

// The command of repeat mode AKip (the repeat menu's item).
inline TKomut TekrarKomutu(int AKip)
{
    return static_cast<TKomut>(static_cast<int>(kmTekrarYok) + AKip);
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
        EXPECT_TRUE(AcilisiBekle(*FForm)) << "an open did not end";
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
            FForm->ListeyeEkle(y);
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
