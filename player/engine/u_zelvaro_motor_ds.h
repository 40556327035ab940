// The system-framework engine: hands the whole medium to GStreamer's playbin, which builds
// the chain of elements, plays sound and picture through its own sinks and draws the picture
// into a native child window of the video widget. Keeps the names, texts and states of the
// Windows DirectShow engine it stands in for.
//
// Every public operation runs on the window thread (the thread of QApplication). GStreamer's
// streaming threads never touch the engine: they only post WM_MOTOR_OLAY to ABildirim.
// SistemiBaslat must have run before the first Ac (the engine also calls gst_init_check).
#pragma once

#include "u_zelvaro_motor.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

struct _GstElement;
struct _GstBus;

class TDirectShowMotor : public IZelvaroMotor {
public:
    TDirectShowMotor();
    ~TDirectShowMotor() override;
    TDirectShowMotor(const TDirectShowMotor&) = delete;
    TDirectShowMotor& operator=(const TDirectShowMotor&) = delete;

    // Starts GStreamer for the process (gst_init: a framework that cannot start ends the
    // process with its own message). Once, on the window thread, before the first engine.
    static void SistemiBaslat();

    QString Ad() override;
    bool Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim) override;
    void Kapat() override;
    void Oynat() override;
    void Duraklat() override;
    void Durdur() override;
    TOynatmaDurumu Durum() override;
    std::int64_t SureMs() override;
    std::int64_t KonumMs() override;
    void KonumaGit(std::int64_t AMs) override;
    void SesAyarla(std::int32_t AYuzde) override;
    bool VideoVar() override;
    void VideoYerlestir(const TRect& ARect) override;
    QString SonHata() override;
    QString Bilgi() override;
    bool OlayIsle() override;

private:
    // The playbin and its capabilities: each holds its own reference to the one pipeline
    // (FOlay: its bus). Set by Ac once the medium has prerolled, released by Kapat in the
    // order FOlay, FVideo, FSes, FArama, FKontrol, FGrafik.
    _GstElement* FGrafik = nullptr;
    _GstElement* FKontrol = nullptr;
    _GstElement* FArama = nullptr;
    _GstElement* FSes = nullptr;
    // The engine's own native child of FPencere that the video sink draws into; set only when
    // the medium shows a picture. Owned by the engine (deleted by Kapat).
    QPointer<QWidget> FVideo;
    _GstBus* FOlay = nullptr;
    QPointer<QWidget> FPencere;
    TOynatmaDurumu FDurum = odKapali;
    QString FHata;
    bool FVideoVar = false;
    std::int32_t FSesYuzde = 80;
    QString FDosya;
    // The number under which the bus sync handler of the open medium finds its receiver and
    // window; 0 when nothing is open.
    std::uintptr_t FOturum = 0;
    QMetaObject::Connection FAliciBaglantisi;

    // The engine tests read the applied volume and the pipeline through this.
    friend struct TDsMotorDenetimi;

    QString FiltreAdlari();
    bool CalisabilirMi() const;
    void SesUygula();
};

// The volume handed to the framework for a percentage, in hundredths of a decibel:
// 2000 * log10(p / 100) rounded, −10000 (silent) for 0; AYuzde is clamped to 0..100 first.
std::int32_t DsSesDegeri(std::int32_t AYuzde);
// Milliseconds of a framework time in nanoseconds, truncated; 0 for negative or unknown times.
std::int64_t DsZamanMs(std::int64_t ANs);
// The linear gain of a volume in hundredths of a decibel: 10^(v / 2000); 0 for −10000 and below.
double DsSesKazanci(std::int32_t ADeger);
