// The FFmpeg engine: plays a medium through the decoder library libzelvaro_ff.so (loaded at
// run time from the executable's folder), a decode thread of its own, the sound output of
// the platform layer (whose played position is the master clock) and QPainter drawing.
//
// Every public operation runs on the window thread, except Ac, which may run on an opener
// thread (see u_zelvaro_motor.h); the constructor and destructor run on the window thread.
// The decode thread reaches the window only by posting WM_MOTOR_OLAY to the notification
// widget.
#pragma once

#include "u_zelvaro_motor.h"
#include "u_zelvaro_motor_ff_saat.h"

#include <QRect>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPainter;
class QSocketNotifier;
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

// The factor of a ReplayGain of ADb decibels kept from clipping by the peak ATepe (0 or less:
// unknown, taken for full scale): min(10^(ADb / 20), 1 / ATepe), within 0 .. 1000; 1 for
// values that give no number.
double KazancCarpani(double ADb, double ATepe);

// The gain of one item as its S16 samples pass: AQ16 / 65536, lowered where the decoded sound
// is louder than the peak the gain was limited by (a peak tag that is wrong, a lossy file
// decoding above it), so that no sample reaches full scale that was not at full scale in the
// file. The look-ahead is the chunk: the gain glides down from the chunk's start to the first
// sample that would reach full scale and stays that low for the rest of the item. Samples at
// full scale in the file pass at their own level at most.
class TKazancSinirlayici {
public:
    // The highest level a scaled sample may reach.
    static constexpr double Sinir = 32766.0;
    // Starts an item (or a changed gain) at AQ16.
    void Baslat(std::int32_t AQ16);
    std::int32_t Q16() const { return FQ16; }
    // The factor in use now.
    double Carpan() const { return FCarpan; }
    // Scales AAdet samples at AVeri (any alignment).
    void Uygula(std::uint8_t* AVeri, size_t AAdet);

private:
    std::int32_t FQ16 = 65536;
    double FCarpan = 1.0;
};

class TCozThread;
// An item opened ahead for the gapless hand-over (u_zelvaro_motor_ff_gecis.cpp).
struct TFFSiradaki;

// Watches the decode thread, for measurements. Every call runs on the decode thread and must
// return at once; the engine does not own it.
class IFFGozlemci {
public:
    virtual ~IFFGozlemci() = default;
    // The sound device was reset (a seek, the stall recovery): its count restarts at 0.
    virtual void SesSifirlandi() = 0;
    // ABayt bytes of sound from media time AMs (-1: unknown) were queued for the device, behind
    // all queued since its last reset.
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
    // The decoder library's version text (zlv_surum); empty when it does not load or lacks
    // the export.
    static QString KutuphaneSurumu();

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
    bool KesilebilirAc(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim,
                       const std::atomic<bool>& AIptal) override;
    void Kapat() override;
    // Kapat joins the decode thread and hands the sound device back (its thread ends when a
    // device beyond the spares closes); none of it is tied to the window thread.
    bool KapatHerIpte() const override { return true; }
    void YedekleriKapat() override;
    void Oynat() override;
    void Duraklat() override;
    void Durdur() override;
    TOynatmaDurumu Durum() override;
    std::int64_t SureMs() override;
    std::int64_t KonumMs() override;
    void KonumaGit(std::int64_t AMs) override;
    void SesAyarla(std::int32_t AYuzde) override;
    // Applied to the samples on the decode thread as they are queued, with saturation.
    void KazancAyarla(double ADb, double ATepe) override;
    bool VideoVar() override;
    void VideoYerlestir(const TRect& ARect) override;
    QString SonHata() override;
    QString Bilgi() override;
    bool OlayIsle() override;
    // Internet radio (u_zelvaro_motor_ff_akis.cpp).
    QString AkisBasligi() override;
    // Gapless (u_zelvaro_motor_ff_gecis.cpp): sound items after a medium of sound without
    // pictures; the next session is opened on a thread of its own.
    bool SiradakiniHazirla(const QString& ADosya, double AKazancDb = 0.0,
                           double ATepe = 0.0) override;
    bool SiradakineGecti() override;

    // Films (u_zelvaro_motor_ff_film.cpp): the lists are copies made at open, the choices go
    // to the decode thread as requests.
    std::vector<TIz> Izler() override;
    std::int32_t SeciliIz(TIzTuru ATur) override;
    bool IzSec(TIzTuru ATur, std::int32_t AKimlik) override;
    bool AltyaziDosyasiEkle(const QString& ADosya) override;
    void AltyaziGecikmesiAyarla(std::int64_t AMs) override;
    void AltyaziBoyutuAyarla(std::int32_t AYuzde) override;
    std::vector<QString> AtlananAltyazilar() override;
    std::vector<TBolum> Bolumler() override;
    bool HizAyarla(double AHiz) override;
    void BuyutAyarla(bool ABuyut) override;
    // The equaliser (u_zelvaro_motor_ff_esit.cpp): the library's, set on the decode thread.
    bool EsitleyiciAyarla(const TEsitleyiciAyari& AAyar) override;
    // Film tools (u_zelvaro_motor_ff_arac.cpp). The sound delay: the sound's stamps are
    // moved on the clock, the library holds pictures back for a lead of the sound, and a
    // change while open re-syncs at the position (a seek there).
    void SesGecikmesiAyarla(std::int64_t AMs) override;
    // A step is a seek while paused: on, to just past the picture shown; back, to the picture
    // before it (by the spacing of the last two pictures handed over in a row).
    bool KareAdimi(std::int32_t AYon) override;
    // A copy of the picture shown (scaled to the source's size when it was converted smaller)
    // with the overlay shown over it.
    QImage EkranGoruntusu() override;
    // The shape drawn: the picture (and the subtitles drawn for it) stretched to it.
    void EnBoyOraniAyarla(double AOran) override;
    // The library's deinterlacer; a change while paused shows the picture again, so made.
    void GecmeliAyarla(TGecmeliKip AKip) override;

private:
    friend class TCozThread;

    static constexpr int BlokSayisi = 8;

    // The commands of the window thread to the decode thread, under FKomutKilit; every change
    // is followed by FUyanma.notify_all, which ends the decode thread's waits at once.
    struct TKomutlar {
        bool Dur = false;
        bool Duraklat = true;
        std::int64_t AraMs = -1; // the last seek asked for and not yet taken; -1: none
        std::int32_t IstenenW = 0;
        std::int32_t IstenenH = 0;
        bool BoyutDegisti = false; // IstenenW/H changed since the decode thread last looked
        bool BlokBitti = false;    // the device gave a block back (set from its thread)
        // The device size of the picture as drawn, for the subtitle overlay.
        std::int32_t YaziW = 0;
        std::int32_t YaziH = 0;
        bool FilmIstegi = false; // FIstekler holds requests
    };

    // A film request of the window thread to the decode thread (under FKomutKilit).
    enum TIstekTuru : std::uint8_t {
        ikSes,
        ikAltyazi,
        ikGecikme,
        ikHiz,
        ikDosya,
        ikBoyut,
        ikEsitleyici,
        ikSesGecikmesi,
        ikGecmeli
    };
    // The library's equaliser gains (pre-amp, then the bands); Sayi 0 for off.
    struct TEsitKazanci {
        std::array<float, TEsitleyiciAyari::BantSayisi + 1> Db{};
        std::int32_t Sayi = 0;
    };
    struct TFilmIstegi {
        TIstekTuru Tur = ikSes;
        std::int32_t Kimlik = -1;
        std::int64_t Ms = 0;
        double Hiz = 1.0;
        TEsitKazanci Esit;
        std::u16string Yol;
        std::uint64_t Sira = 0;
    };
    // The answer to an ikDosya request (under FKomutKilit, signalled on FCevap).
    struct TDosyaCevabi {
        std::uint64_t Sira = 0;
        bool Tamam = false;
        TIz Iz;
        QString Hata;
    };

    // The decode thread's own state: only that thread touches it (Ac sets it up before the
    // thread starts).
    struct TCozDurumu {
        // The tick clock (no sound output): FSaatMs at tick FSaatBaslangic.
        std::int64_t SaatMs = 0;
        std::int64_t SaatBaslangic = 0;
        std::int64_t NabizMs = 0;
        bool NabizYazildi = false;
        std::int64_t KareSayaci = 0;
        std::int64_t SesSayaci = 0;
        // The target of the last seek while the sound before it is being skipped; -1 otherwise.
        std::int64_t AtlaMs = -1;
        // Set by a seek while paused: the first picture at or after OnizlemeMs (the target) is
        // shown at once.
        bool Onizleme = false;
        std::int64_t OnizlemeMs = -1;
        // Set by a seek while playing: the first picture at or after the target goes out
        // without waiting for the clock when it lies at most AramaResmiPayiMs past it.
        bool AramaResmi = false;
        // The block being filled and not yet queued (-1: none), and how much it holds.
        int DolanBlok = -1;
        std::int32_t DolanBayt = 0;
        // Decoded sound the blocks could not take yet, from byte BirikimBas on.
        std::vector<std::uint8_t> Birikim;
        size_t BirikimBas = 0;
        // Bytes handed to the device since its last reset.
        std::int64_t GonderilenBayt = 0;
        // The stall watch: the played count last seen and when it last moved while playing.
        std::int64_t SonCalinan = -1;
        std::int64_t CalinanDegisti = 0;
        // Damaged input: decoding errors in a row, since when no unit was delivered (playing
        // time only), and whether the burst was logged.
        std::int32_t HataDizisi = 0;
        std::int64_t HataSuresiMs = 0;
        std::int64_t HataSonMs = 0;
        std::int64_t ToplamAtlanan = 0;
        // The playback speed the library was last set to.
        double Hiz = 1.0;
        // The subtitle overlay being drawn by the library (it keeps its content between calls).
        std::vector<std::uint8_t> Yazi;
        std::int32_t YaziW = 0;
        std::int32_t YaziH = 0;
        bool YaziDolu = false;
        std::int32_t YaziKutu[4] = {}; // the box the library last drew in (x, y, w, h)
        // The gain of the item whose sound is being queued.
        TKazancSinirlayici Kazanc;
        // The library was still drawing the subtitle of the last picture: while paused it is
        // asked again shortly.
        bool AltyaziBekliyor = false;
        // The equaliser the library was last set to, for the next item at a joint.
        TEsitKazanci Esit;
        // The sound delay in use (films only), and where the clock was last reset while the
        // first sound after it has not come yet (-1: it came): a delayed sound starting later
        // than that is led in with silence.
        std::int64_t SesGecikmesiMs = 0;
        std::int64_t DolguMs = -1;
        // The stamp of the last picture handed over since the last reset (-1: none).
        std::int64_t SonTeslimMs = -1;
    };

    bool WaveAc();
    void WaveKapat();
    void SesUygula();
    void Bildir();
    void BlokGeriGeldi();
    void BildirimAc();
    void BildirimSayaciniBosalt();
    void BildirimKapat();
    void BoyutIste();
    TKomutlar Komutlar();
    bool AramaVar();
    void SesSaatiniSifirla(std::int64_t AMs, bool AIlkSesiBekle = true);
    std::int64_t SaatOku();
    std::int64_t SesSonuMs();
    void SesTazele();
    std::int64_t ResimSaatiMs();
    bool SesYaz(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs);
    void DolanBloguGonder();
    void SesiBesle();
    void SesiAkit();
    bool TakildiMi();
    int BosBlok();
    std::int32_t HedeftenOncesi(std::int64_t AMs, std::int32_t ABayt);
    void CozDongusu();
    bool AramaKomutu(const TKomutlar& AKomut);
    bool DuraklatmaBekle(const TKomutlar& AKomut, bool& ADuraklatildi);
    void NabizYaz();
    void SesBirimi(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs, bool ASesli);
    // Decode thread: the stamp AMs of a chunk on the clock, the sound delay added; queues the
    // silence before the first delayed chunk after a reset.
    std::int64_t GecikmeliSesMs(std::int64_t AMs, bool ASesli);
    void SesGecikmesiVer(std::int64_t AMs);
    // Decode thread, at each hand-over: the spacing of pictures handed over in a row.
    void KareAraligiOlc(std::int64_t AMs);
    void ResimBirimi(std::int64_t AMs, bool ASesli);
    void MedyaSonu(bool ASesli);
    bool AramayiYap(std::int64_t AHedef);
    bool CozmeHatasi(std::int32_t ASonuc);
    bool ZamaniBekle(std::int64_t AMs, bool ASesli);
    void SesBitisiniBekle();
    void KareleriBoyutlandir(const TKomutlar& AKomut);
    void KareyiTeslimEt(std::int64_t AMs);
    std::int64_t SaatKonumMs();
    void HataKoy(const QString& AMetin);
    void IpGunlukYaz(const QString& AMetin);
    void Uyandir();
    template <class TKosul> void KomutBekle(std::int64_t AMs, TKosul AKosul);
    void FilmAc();
    std::int32_t SesKapasitesi();
    void FilmIstekleriniIsle();
    void FilmIstegiIsle(const TFilmIstegi& AIstek);
    // Decode thread (or Ac before it starts): the equaliser AK on session ACtx; FCoz.Esit
    // follows when it is FCtx and the library took it.
    bool EsitleyiciVer(zlv_oturum* ACtx, const TEsitKazanci& AK);
    void AltyaziHazirla(std::int64_t AMs);
    void DuraklamadaAltyaziyiTazele();
    void FilmIstegiVer(TFilmIstegi AIstek);
    // Gapless, see u_zelvaro_motor_ff_gecis.cpp.
    void HazirligiBirak();
    void GecisiKapat();
    bool SiradakineGec();
    void GecisiDenetle();
    void GeciseAramaGeldi();
    void CihaziDegistir(std::int32_t AHz, std::int32_t AKanal);
    std::int64_t GecisBeklemesi(std::int64_t AMs);

    // The caller's thread (the window thread, or the opener thread during Ac); fixed while a
    // medium is open.
    TSesCihaziUretici FSesUretici;
    IFFGozlemci* FGozlemci = nullptr;
    std::int32_t FSesYuzde = 80;
    TRect FVideoRect;
    // The device pixels per logical pixel of the video widget, read by VideoYerlestir.
    qreal FPikselOrani = 1.0;

    // Set in Ac before the decode thread starts and fixed until Kapat has joined it, so the
    // decode thread reads them freely.
    // Atomic for the gapless hand-over, where the decode thread moves on to the next session
    // while the window thread only asks whether one is open.
    std::atomic<zlv_oturum*> FCtx{nullptr};
    QWidget* FPencere = nullptr;
    QString FDosya;
    bool FVideoVar = false;
    bool FSesVar = false;
    std::int32_t FW = 0;
    std::int32_t FH = 0;
    // The sound device's format: changed by the decode thread at a hand-over.
    std::atomic<std::int32_t> FHz{0};
    std::atomic<std::int32_t> FKanal{0};
    std::atomic<std::int64_t> FSureMs{0}; // changed by the decode thread at a hand-over
    std::int64_t FSaniyeBayt = 0;
    std::unique_ptr<TCozThread> FThread;
    // The decode thread's notifications: it adds 1 to the event counter FOlaySayaci (an
    // eventfd); the window thread's notifier reads it and posts that many WM_MOTOR_OLAY to
    // FBildirim. So the notification crosses threads through the kernel, which orders the
    // decode thread's writes before the window's reads, and every event is made and freed on
    // the window thread. Counter and notifier are made by the constructor and freed by the
    // destructor (window thread); -1 / null without an application object. FBildirim is set
    // by Ac (on whichever thread runs it) and cleared by Kapat.
    int FOlaySayaci = -1;
    std::unique_ptr<QSocketNotifier> FOlayBildirici;
    std::atomic<QWidget*> FBildirim{nullptr};
    // The sound device of the open medium. Opened by Ac and closed by Kapat; the decode thread
    // queues blocks and resets it, the window thread pauses and resumes it (the device allows
    // both, and ties none of its calls to a thread).
    std::unique_ptr<ISesCihazi> FWave;
    // Devices kept open (reset and paused) after Kapat for the next media of the same format,
    // so that switching items does not wait for a device to close and open; the most recently
    // used first, at most YedekSayisi. The caller's thread only (Ac, Kapat).
    struct TYedekCihaz {
        std::int32_t Hz = 0;
        std::int32_t Kanal = 0;
        bool Seyrek = false; // opened with long buffers, for sound without pictures
        std::unique_ptr<ISesCihazi> Cihaz;
    };
    static constexpr size_t YedekSayisi = 2;
    std::vector<TYedekCihaz> FYedekler;
    // The output blocks and their memory; the decode thread fills them, a queued block belongs
    // to FWave until it comes back done or the device is reset.
    std::unique_ptr<TSesBlogu[]> FHdr;
    std::array<std::vector<std::uint8_t>, BlokSayisi> FSesTampon;
    std::int64_t FBlokBayt = 0;
    // How many free blocks wake the decode thread when the device gives one back: one with
    // pictures, half of them for sound alone. Set by Ac, read on the device's thread.
    std::atomic<int> FUyandirmaEsigi{1};

    // The locks: four, each guarding one thing, none held across a decoder call or a wait
    // that is not its own, and none taken while another of them is held.

    // The command lock: the commands (see TKomutlar) of the window thread and the device's
    // "a block came back". Every wait of the decode thread is on FUyanma under it, so any
    // command ends the wait at once.
    std::mutex FKomutKilit;
    std::condition_variable FUyanma;
    TKomutlar FKomut;

    // The frame lock: the picture shown (FKare, FKareW x FKareH, stamped FKareMs; valid once
    // FKareHazir) and the error text FHata. The work frame FKareCalis (FCalisW x FCalisH)
    // belongs to the decode thread and is exchanged with the shown one at each hand-off
    // under this lock. KareCiz holds it for one drawing and the decode thread only for the
    // exchange: a paint never waits for decoding or a seek.
    std::mutex FKilit;
    QString FHata;
    std::vector<std::uint8_t> FKare;
    std::int32_t FKareW = 0;
    std::int32_t FKareH = 0;
    std::int64_t FKareMs = -1;
    bool FKareHazir = false;
    std::vector<std::uint8_t> FKareCalis;
    std::int32_t FCalisW = 0;
    std::int32_t FCalisH = 0;

    // The clock lock: the clock, and the device's played count read with it, so that a
    // device reset and the clock's restart are seen together. Only the device's own lock is
    // taken inside it (its calls).
    std::mutex FSaatKilit;
    TFFSaat FSaat;

    // The log gate: the decode thread writes its log lines under it, only while FIpGunlugu
    // is set, so that once IpGunlugunuKapat has returned no line of it can follow.
    std::mutex FGunlukKilit;
    bool FIpGunlugu = true;

    // Written by both threads, the last writer wins.
    std::atomic<TOynatmaDurumu> FDurum{odKapali};
    // Set by the decode thread at the end or a failure; taken by OlayIsle.
    std::atomic<bool> FBittiOlayi{false};
    // Set by the decode thread when it waits at the end of the medium for a seek or the stop;
    // cleared by the window thread's next command. A seek then plays on (KonumaGit).
    std::atomic<bool> FSondaBekliyor{false};
    // The gain of KazancAyarla in 1/65536 (65536: none), read by the decode thread.
    std::atomic<std::int32_t> FKazancQ16{65536};
    // Without sound output: the position, written by the decode thread.
    std::atomic<std::int64_t> FSonKonumMs{0};

    // The decode thread's own.
    TCozDurumu FCoz;

    // Films. Window thread (Ac fills them before the decode thread starts): the tracks and
    // chapters of the open medium, the speed and the enlargement kept for later media.
    std::vector<TIz> FIzler;
    std::vector<TBolum> FBolumler;
    // The subtitle files beside the medium left out, for the user (file: why).
    std::vector<QString> FAtlananAltyazilar;
    double FHiz = 1.0;
    bool FBuyut = false;
    std::int32_t FAltyaziBoyut = 100; // percent
    TEsitKazanci FEsit;
    std::atomic<std::int64_t> FSesGecikmesiMs{0};
    // The spacing of the last two pictures handed over in a row (written by the decode
    // thread; 40 until known).
    std::atomic<std::int64_t> FKareAraligiMs{40};
    // The shape asked for by EnBoyOraniAyarla (0: the picture's own); window thread.
    double FEnBoyOrani = 0.0;
    std::atomic<std::int32_t> FGecmeli{gkOtomatik};
    // The width the picture is drawn as at its height: FW, or the shape asked for.
    std::int32_t GorunenW() const;
    // The tracks in use: set by the window thread with its request, put back by the decode
    // thread when the library refused it.
    std::atomic<std::int32_t> FSeciliSes{-1};
    std::atomic<std::int32_t> FSeciliAltyazi{-1};
    // The requests (under FKomutKilit) and the answer to a subtitle file's.
    std::deque<TFilmIstegi> FIstekler;
    std::uint64_t FIstekSirasi = 0;
    TDosyaCevabi FDosyaCevabi;
    std::condition_variable FCevap;
    // The subtitle overlay shown (under FKilit): premultiplied BGRA, FYaziW x FYaziH, empty
    // unless FYaziVar.
    std::vector<std::uint8_t> FYazi;
    std::int32_t FYaziW = 0;
    std::int32_t FYaziH = 0;
    bool FYaziVar = false;
    // Gapless. The item prepared (opened ahead on its own thread), under FSiradakiKilit: set
    // and dropped by the window thread, taken by the decode thread at the end of the sound.
    std::mutex FSiradakiKilit;
    std::shared_ptr<TFFSiradaki> FSiradaki;
    // The opener threads of the items prepared, owned here (under FSiradakiKilit): one that
    // has finished is joined at the next start, the rest are called off and joined by Kapat.
    struct TSiradakiAcici {
        std::shared_ptr<TFFSiradaki> Siradaki;
        std::thread Ip;
    };
    std::vector<TSiradakiAcici> FSiradakiAcicilari;
    // Window or decode thread: AS is opened on an opener thread of the engine's.
    void SiradakiAciciBaslat(const std::shared_ptr<TFFSiradaki>& AS);
    // Kapat, the decode thread ended: every opener called off and joined.
    void SiradakiAcicilariniBitir();
    // Counts the window's preparations and drops (under FSiradakiKilit).
    std::uint64_t FHazirlikNo = 0;
    // The decode thread's own while a hand-over is queued and not yet heard: the sound of
    // the session before ends at byte FGecisBayt of the device (-1: none), that session
    // FEskiCtx is kept for a seek meanwhile (which goes back to it), with its gain.
    std::int64_t FGecisBayt = -1;
    std::int64_t FGecisSureMs = 0;
    zlv_oturum* FEskiCtx = nullptr;
    std::int32_t FEskiKazancQ16 = 65536;
    // The file of the session handed over, and FHazirlikNo when it was taken.
    QString FGecisDosya;
    std::uint64_t FGecisHazirlikNo = 0;
    // Set by the decode thread once the next item's sound is heard; taken by SiradakineGecti.
    std::atomic<bool> FGectiOlayi{false};
    // The stream's title: the decode thread asks the library every AkisBasligiAraligiMs and,
    // on a change, sets FAkisBasligi under FKilit and notifies; Kapat clears it.
    void AkisBasliginiDenetle();
    static constexpr std::int64_t AkisBasligiAraligiMs = 250;
    QString FAkisBasligi;
    std::string FCozAkisBasligi;         // decode thread
    std::int64_t FCozAkisBasligiMs = -1; // decode thread: when it last asked
};
