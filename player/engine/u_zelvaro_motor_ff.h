// The FFmpeg engine: plays a medium through the decoder library libzelvaro_ff.so (loaded at
// run time from the executable's folder), a decode thread of its own, the sound output of
// the platform layer (whose played position is the master clock) and QPainter drawing.
//
// Every public operation runs on the window thread. The decode thread reaches the window only
// by posting WM_MOTOR_OLAY to the notification widget.
#pragma once

#include "u_zelvaro_motor.h"

#include <QRect>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class QWidget;
class ISesCihazi;
struct TSesBlogu;
struct zlv_oturum;

// The size a picture of AKaynakW × AKaynakH is asked for in an area of AAlanW × AAlanH:
// the largest aspect-correct size that fits, halves rounded to even, at least 16 × 16.
// {0, 0} when the source or the area has no positive size.
struct TKareBoyutu {
    std::int32_t W = 0;
    std::int32_t H = 0;
    bool operator==(const TKareBoyutu&) const = default;
};
TKareBoyutu UygunKareBoyutu(std::int32_t AKaynakW, std::int32_t AKaynakH, std::int32_t AAlanW,
                            std::int32_t AAlanH);

// Makes the sound output device for each medium opened; the default makes the SDL2 device.
using TSesCihaziUretici = std::function<std::unique_ptr<ISesCihazi>()>;

class TCozThread;

// Watches the decode thread, for measurements. Every call runs on the decode thread and must
// return at once; the engine does not own it.
class IFFGozlemci {
public:
    virtual ~IFFGozlemci() = default;
    // The sound device was reset (a seek, the stall recovery): its count restarts at 0.
    virtual void SesSifirlandi() = 0;
    // ABayt bytes of sound from media time AMs (-1: unknown) were handed to the device.
    virtual void SesYazildi(std::int64_t AMs, std::int32_t ABayt) = 0;
    // The picture stamped AMs (-1: unknown) was handed to the window.
    virtual void KareVerildi(std::int64_t AMs) = 0;
};

class TFFMotor : public IZelvaroMotor {
public:
    TFFMotor();
    // AUretici makes the sound device of every medium (tests pass the null device).
    explicit TFFMotor(TSesCihaziUretici AUretici);
    // Closes whatever is open first.
    ~TFFMotor() override;
    TFFMotor(const TFFMotor&) = delete;
    TFFMotor& operator=(const TFFMotor&) = delete;

    // Whether the decoder library loads with its required exports; when not, ANeden says why.
    // The first attempt's outcome holds for the life of the process.
    static bool Kullanilabilir(QString& ANeden);

    // Draws the latest picture inside the rectangle last given to VideoYerlestir: one to one
    // and centred, or squeezed into the rectangle until the decode thread has re-sized.
    // Returns the rectangle drawn, empty when there was nothing to draw; the caller paints the
    // rest of the area.
    QRect KareCiz(QPainter& APainter);

    // Sets the watcher of the media opened from now on (null: none); window thread, while
    // nothing is open.
    void GozlemciAyarla(IFFGozlemci* AGozlemci) { FGozlemci = AGozlemci; }

    // From now on the decode thread writes nothing more to the log; when this returns, no line
    // of it can follow. For the program's shut-down, whose last line is its own.
    void IpGunlugunuKapat();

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
    friend class TCozThread;

    static constexpr int BlokSayisi = 8;

    bool WaveAc();
    void WaveKapat();
    void SesUygula();
    void Bildir();
    std::int64_t SesKonumMs();
    void SesYaz(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs);
    std::int32_t HedeftenOncesi(std::int64_t AMs, std::int32_t ABayt);
    void SesSaatiniSifirla();
    void SesTazele();
    std::int64_t ResimSaatiMs();
    void CozDongusu();
    void ZamaniBekle(std::int64_t AMs, bool ASesli);
    void SesBitisiniBekle();
    void KareleriBoyutlandir();
    void KareyiTeslimEt(std::int64_t AMs);
    std::int64_t SaatKonumMs();
    void HataKoy(const QString& AMetin);
    void IpGunlukYaz(const QString& AMetin);
    void Uyandir();
    template <class TKosul> void KomutBekle(std::int64_t AMs, TKosul AKosul);

    // Window thread only; fixed while a medium is open.
    TSesCihaziUretici FSesUretici;
    IFFGozlemci* FGozlemci = nullptr;

    // Window thread; set in Ac, read by the decode thread while it runs (which Ac/Kapat
    // bracket), so they never change under it.
    zlv_oturum* FCtx = nullptr;
    QWidget* FPencere = nullptr;
    QWidget* FBildirim = nullptr;
    QString FDosya;
    bool FVideoVar = false;
    bool FSesVar = false;
    std::int32_t FW = 0;
    std::int32_t FH = 0;
    std::int32_t FHz = 0;
    std::int32_t FKanal = 0;
    std::int64_t FSureMs = 0;
    std::unique_ptr<TCozThread> FThread;
    std::unique_ptr<ISesCihazi> FWave;
    // The 8 output blocks and their memory; queued blocks belong to FWave until it hands them
    // back (done flag) or is reset.
    std::unique_ptr<TSesBlogu[]> FHdr;
    std::array<std::vector<std::uint8_t>, BlokSayisi> FSesTampon;
    std::int64_t FBlokBayt = 0;

    // The engine's one lock: the seek step, the frame buffers and sizes, and FHata.
    std::mutex FKilit;
    // Under FKilit.
    QString FHata;
    std::vector<std::uint8_t> FKare;
    // Change under FKilit; KareCiz may test them without it.
    std::atomic<std::int32_t> FKareW{0};
    std::atomic<std::int32_t> FKareH{0};
    // The work frame: the decode thread only. Re-sized, and exchanged with FKare at each
    // hand-off, under FKilit; the window never touches it.
    std::vector<std::uint8_t> FKareCalis;

    // Window thread only.
    TRect FVideoRect;

    // Single fields shared by both threads without the lock; the last writer wins.
    std::atomic<TOynatmaDurumu> FDurum{odKapali};
    std::atomic<std::int32_t> FSesYuzde{80};
    // Changes under FKilit, read without it.
    std::atomic<bool> FKareHazir{false};
    std::atomic<std::int32_t> FIstenenW{0};
    std::atomic<std::int32_t> FIstenenH{0};
    std::atomic<bool> FDuraklat{false};
    // The window thread sets a control flag, then notifies FUyanma under FUyanmaKilit: the
    // decode thread's waits end at once instead of polling the flags.
    std::mutex FUyanmaKilit;
    std::condition_variable FUyanma;
    // The decode thread writes log lines under FGunlukKilit, only while FIpGunlugu is set.
    std::mutex FGunlukKilit;
    bool FIpGunlugu = true;
    std::atomic<bool> FDur{false};
    std::atomic<std::int64_t> FAraMs{-1};
    std::atomic<bool> FBittiOlayi{false};
    std::atomic<std::int64_t> FSonKonumMs{0};
    std::atomic<std::int64_t> FSesBaslangicMs{0};
    std::atomic<std::int64_t> FKareSayaci{0};
    std::atomic<std::int64_t> FSesSayaci{0};

    // Decode thread only: the tick clock, the heartbeat and the audio clock's segments.
    std::int64_t FSaatMs = 0;
    std::int64_t FSaatBaslangic = 0;
    std::int64_t FNabizMs = 0;
    bool FNabizYazildi = false;
    // Bytes handed to the device since its last reset, and the picture clock's state
    // (ResimSaatiMs): the device ran dry at FBostaMs at tick FBostaBas; the sound clock last
    // moved at tick FSaatDegisti.
    std::int64_t FYazilanBayt = 0;
    // The target of the last seek while the sound before it is being skipped; -1 otherwise.
    std::int64_t FAtlaMs = -1;
    bool FBosta = false;
    std::int64_t FBostaMs = 0;
    std::int64_t FBostaBas = 0;
    std::int64_t FSonSesSaati = -1;
    std::int64_t FSaatDegisti = 0;

    // The audio clock: from byte Bayt of what the device has played since its last reset on,
    // the sound heard is media time Ms onwards; before the first segment, FSesBaslangicMs.
    // Several segments exist when the stamps jump while sound of the old time line is still
    // queued. Under FSaatKilit, which may be taken inside FKilit and takes no lock itself.
    struct TSesParcasi {
        std::int64_t Bayt = 0;
        std::int64_t Ms = 0;
    };
    static constexpr int ParcaSayisi = 16;
    std::mutex FSaatKilit;
    std::array<TSesParcasi, ParcaSayisi> FSesParca{};
    int FSesParcaAdet = 0;
};
