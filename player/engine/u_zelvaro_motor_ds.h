// The system-framework engine: hands the whole medium to GStreamer's playbin, which builds
// the chain of elements, plays sound and picture through its own sinks and draws the picture
// into a native child window of the video widget. Keeps the names, texts and states of the
// Windows DirectShow engine it stands in for.
//
// Every public operation runs on the window thread (the thread of QApplication), except Ac,
// which may run on an opener thread (see u_zelvaro_motor.h): it reads only the native window
// id of the video widget and makes its picture window on an X11 connection of its own.
// GStreamer's streaming threads never touch the engine: they only post WM_MOTOR_OLAY to
// ABildirim. GStreamer itself is started by the first Ac.
#pragma once

#include "u_zelvaro_motor.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct _GstElement;
struct _GstBus;
struct _GstMessage;
class TDsXPencere;

class TDirectShowMotor : public IZelvaroMotor {
public:
    TDirectShowMotor();
    ~TDirectShowMotor() override;
    TDirectShowMotor(const TDirectShowMotor&) = delete;
    TDirectShowMotor& operator=(const TDirectShowMotor&) = delete;

    // Kept for the program's start-up, which calls it once: it starts nothing. GStreamer is
    // started by the first Ac of any engine (gst_init_check; a framework that cannot start
    // fails that Ac with the "FilterGraph yaratilamadi" text), so a run that plays everything
    // through the FFmpeg engine never starts it.
    static void SistemiBaslat();

    QString Ad() override;
    bool Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim) override;
    bool KesilebilirAc(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim,
                       const std::atomic<bool>& AIptal) override;
    void Kapat() override;
    void Oynat() override;
    void Duraklat() override;
    void Durdur() override;
    TOynatmaDurumu Durum() override;
    std::int64_t SureMs() override;
    std::int64_t KonumMs() override;
    void KonumaGit(std::int64_t AMs) override;
    void SesAyarla(std::int32_t AYuzde) override;
    // Through the rgvolume element of the sound sink (see SesZinciri).
    void KazancAyarla(double ADb, double ATepe) override;
    bool VideoVar() override;
    void VideoYerlestir(const TRect& ARect) override;
    QString SonHata() override;
    QString Bilgi() override;
    bool OlayIsle() override;

    // Films through playbin (u_zelvaro_motor_ds_film.cpp): sound tracks and subtitle tracks
    // numbered by playbin (n-audio, n-text), one subtitle file (suburi), speed by a seek with
    // a rate (scaletempo keeps the pitch when it exists), chapters from the table of contents.
    // The sink scales the picture itself, so BuyutAyarla keeps the default.
    std::vector<TIz> Izler() override;
    std::int32_t SeciliIz(TIzTuru ATur) override;
    bool IzSec(TIzTuru ATur, std::int32_t AKimlik) override;
    bool AltyaziDosyasiEkle(const QString& ADosya) override;
    void AltyaziGecikmesiAyarla(std::int64_t AMs) override;
    std::vector<TBolum> Bolumler() override;
    bool HizAyarla(double AHiz) override;
    // The equaliser (u_zelvaro_motor_ds_esit.cpp): audioamplify (the pre-amp) and
    // equalizer-10bands in the sound sink, the setting kept for later media.
    bool EsitleyiciAyarla(const TEsitleyiciAyari& AAyar) override;
    // The film tools (u_zelvaro_motor_ds_arac.cpp): the sound delay is playbin's av-offset,
    // turned (a positive av-offset holds the pictures back).
    void SesGecikmesiAyarla(std::int64_t AMs) override;
    // playbin's own deinterlacer (its "deinterlace" flag): on for automatic and on.
    void GecmeliAyarla(TGecmeliKip AKip) override;
    // A step on is a step event of one buffer to the paused sink, a step back an accurate
    // seek to the picture before; the screenshot is the sink's last picture at the film's size.
    bool KareAdimi(std::int32_t AYon) override;
    QImage EkranGoruntusu() override;
    // A shape of the user's: the picture window takes that shape, centred in the area, and the
    // sink claims the pixel shape under which the film's own fills it.
    void EnBoyOraniAyarla(double AOran) override;

private:
    // The playbin and its capabilities: each holds its own reference to the one pipeline
    // (FOlay: its bus). Set by Ac once the medium has prerolled, released by Kapat in the
    // order FOlay, FVideo, FSes, FArama, FKontrol, FGrafik.
    _GstElement* FGrafik = nullptr;
    _GstElement* FKontrol = nullptr;
    _GstElement* FArama = nullptr;
    _GstElement* FSes = nullptr;
    // The engine's own native child of FPencere that the video sink draws into; set only when
    // the medium shows a picture, and owned by the engine (destroyed by Kapat): a child widget
    // when Ac ran on the window thread (FVideo), else an X11 child window (FXVideo), whose
    // exposures FCizimBildirici reads on the window thread.
    QPointer<QWidget> FVideo;
    std::unique_ptr<TDsXPencere> FXVideo;
    std::unique_ptr<QSocketNotifier> FCizimBildirici;
    // Set on the window thread when the video widget is destroyed while a medium is open (or
    // opening): its picture window went with it and the pipeline is stopped for good.
    std::atomic<bool> FPencereGitti{false};
    bool FUriVar = false;
    _GstBus* FOlay = nullptr;
    QPointer<QWidget> FPencere;
    TOynatmaDurumu FDurum = odKapali;
    // The medium reached its end (EOS) and the pipeline still runs: a seek plays on from the
    // place sought. Cleared by the next command.
    bool FSonda = false;
    QString FHata;
    bool FVideoVar = false;
    std::int32_t FSesYuzde = 80;
    // The gain of KazancAyarla in dB (peak applied), and the rgvolume element of the open
    // medium's sound sink, with a reference of its own.
    double FKazancDb = 0.0;
    _GstElement* FKazanc = nullptr;
    QString FDosya;
    // The number under which the bus sync handler of the open medium finds its receiver and
    // window; 0 when nothing is open.
    std::uintptr_t FOturum = 0;
    QMetaObject::Connection FAliciBaglantisi;
    QMetaObject::Connection FPencereBaglantisi;

    // The engine tests read the applied volume and the pipeline through this.
    friend struct TDsMotorDenetimi;

    // The speed kept for later media, and the subtitle file given to playbin (empty: none).
    double FHiz = 1.0;
    std::int64_t FSesGecikmesiMs = 0; // kept for later media
    void SesGecikmesiUygula();
    TGecmeliKip FGecmeli = gkOtomatik; // kept for later media
    void GecmeliUygula();
    // The spacing of the open film's pictures from its framerate (1/25 s when unknown).
    std::int64_t KareAraligiNs();
    // The width:height the pictures are drawn at (0: their own), kept for later media; the
    // area VideoYerlestir was given last, and whether the sink of the open medium was given a
    // pixel shape (square pixels are given back when the shape is the film's own again).
    double FEnBoyOrani = 0.0;
    TRect FAlan;
    bool FPikselOraniDegisti = false;
    // The part of FAlan the picture window takes; the pixel shape of the sink for it.
    TRect ResimAlani() const;
    void EnBoyOraniUygula();
    QString FAltyaziDosyasi;
    std::vector<TBolum> FBolumler;
    TEsitleyiciAyari FEsitleyici;
    _GstElement* FOnKazanc = nullptr;
    _GstElement* FEsit = nullptr;
    // Puts audioamplify ! equalizer-10bands between AOnce and ASonra in AZincir (linked; their
    // references in FOnKazanc, FEsit) and applies the setting; false when GStreamer lacks
    // them (nothing added).
    bool EsitleyiciEkle(_GstElement* AZincir, _GstElement* AOnce, _GstElement* ASonra);
    void EsitleyiciUygula();
    void FilmKur(const QString& ADosya);
    void BolumMesaji(_GstMessage* AMesaj);
    void HiziUygula();

    QString FiltreAdlari();
    bool CalisabilirMi() const;
    void SesUygula();
    // The phases of Ac.
    bool GrafikYarat(const QString& ADosya);
    bool CikislariKur(bool AYerelPencere);
    void Kaydet(QWidget* AVideoPencere);
    void AliciKaydet(QWidget* ABildirim);
    void PencereYarat(QWidget* AVideoPencere);
    std::uint32_t OnYukle(QString& AAyrinti);
    // The caller's AIptal while KesilebilirAc runs (null otherwise): the preroll's waits give
    // up once it is true.
    const std::atomic<bool>* FIptal = nullptr;
    bool IptalEdildi() const { return FIptal && FIptal->load(); }
    void AcilisiTamamla();
    void CizimIzle();
    _GstElement* SesZinciri();
    void KazancUygula();
    bool ResimPenceresiVar() const;
    void ResimPenceresiniKaldir();
};

// The volume handed to the framework for a percentage, in hundredths of a decibel:
// 2000 * log10(p / 100) rounded, −10000 (silent) for 0; AYuzde is clamped to 0..100 first.
std::int32_t DsSesDegeri(std::int32_t AYuzde);
// Milliseconds of a framework time in nanoseconds, truncated; 0 for negative or unknown times.
std::int64_t DsZamanMs(std::int64_t ANs);
// The linear gain of a volume in hundredths of a decibel: 10^(v / 2000); 0 for −10000 and below.
double DsSesKazanci(std::int32_t ADeger);
