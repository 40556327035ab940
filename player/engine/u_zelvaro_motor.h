// The engine contract: the playback states, the interface every engine implements and the
// notification by which an engine wakes the window. Declarations only.
//
// Threads. The window thread creates an engine, and makes every call on it, with one
// exception: Ac may run on a thread of its own (an opener thread), so that a medium slow to
// open does not hold the window. The caller then, on the window thread, calls Kapat when
// something was open and creates the video widget's native window (winId) first; makes no
// other call on that engine until Ac has returned and its result has reached the window thread
// (a queued Qt event orders the two); and makes every later call, Kapat and the destruction
// included, on the window thread again (Kapat may run on a closer thread of the caller's
// where KapatHerIpte says so). An open the caller has lost interest in is called off
// (KesilebilirAc) and ends on its thread, which the caller joins; the engine then goes back to
// the window thread to be closed and released. Ac touches no widget beyond reading the native
// window id of the video widget, and what the medium posts to ABildirim can only come once Ac has
// returned. Engines never throw to the caller: a failure is a false result or odHata, with a
// one-line reason from SonHata. Ownership is shared (std::shared_ptr); destroying an engine closes
// its medium first.
#pragma once

#include <QEvent>
#include <QImage>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class QWidget;

enum TOynatmaDurumu : std::uint8_t {
    odKapali = 0,     // nothing open; a new engine and after Kapat
    odDurdu = 1,      // open and not running: after Ac, Durdur, or the end of the medium
    odOynuyor = 2,    // playing
    odDuraklatti = 3, // paused
    odHata = 4        // opening or playing failed; SonHata tells why
};

// The engine notification, posted with QCoreApplication::postEvent as a plain QEvent of this
// type to the notification widget. It carries no data: the window answers it by calling
// OlayIsle on its current engine.
inline constexpr int WM_MOTOR_OLAY = 0x802D;
inline constexpr QEvent::Type MotorOlayTuru = static_cast<QEvent::Type>(WM_MOTOR_OLAY);

// A rectangle in client coordinates of the video widget; width = Right − Left.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

// A stream of the open medium the user can choose: a sound track or a subtitle track (one of
// the file's own, a subtitle file found beside it, or one added by hand).
enum TIzTuru : std::uint8_t { itSes = 0, itAltyazi = 1 };
struct TIz {
    std::int32_t Kimlik = -1; // the engine's id of the track, stable while the medium is open
    TIzTuru Tur = itSes;
    QString Dil;    // ISO 639-2 code ("tur", "eng"); empty when unknown
    QString Baslik; // the track's own title; empty when none
    QString Kodek;
    bool Varsayilan = false; // marked default in the file
    bool Zorunlu = false;    // marked forced
    bool DisDosya = false;   // a subtitle file beside the medium or added by hand
};
// A chapter of the open medium: where it starts (ms, on the time line of KonumMs) and its
// title (empty when none).
struct TBolum {
    std::int64_t BaslangicMs = 0;
    QString Baslik;
};

// The equaliser: on or off, a pre-amp and ten bands at 31, 62, 125, 250 and 500 Hz and 1, 2, 4,
// 8 and 16 kHz; gains in dB, each within −EnBuyukDb..+EnBuyukDb.
struct TEsitleyiciAyari {
    static constexpr int BantSayisi = 10;
    static constexpr double EnBuyukDb = 12.0;
    bool Acik = false;
    double OnKazanc = 0.0;
    std::array<double, BantSayisi> Bantlar{};
    // Whether it changes the sound at all: on, with some gain other than 0.
    bool Etkin() const
    {
        if (!Acik)
            return false;
        for (double b : Bantlar)
            if (b != 0.0)
                return true;
        return OnKazanc != 0.0;
    }
    bool operator==(const TEsitleyiciAyari&) const = default;
};

class IZelvaroMotor {
public:
    virtual ~IZelvaroMotor() = default;

    // Display name, fixed per engine.
    virtual QString Ad() = 0;
    // Closes what is open, clears the last error, opens ADosya. True: open at 0, odDurdu, not
    // playing. False: odHata with SonHata, nothing open. AVideoPencere: where video is shown
    // (may be null; its native window exists); ABildirim: receiver of WM_MOTOR_OLAY (may be
    // null). On the window thread or an opener thread (see above).
    virtual bool Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim) = 0;
    // Ac that another thread can call off: once AIptal is true the open gives up at its next
    // wait (false, odHata, nothing open; the caller's AIptal outlives the call). An open past
    // its last wait by then may still succeed: the caller then closes it. Without a way to
    // call it off, Ac.
    virtual bool KesilebilirAc(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim,
                               const std::atomic<bool>& AIptal)
    {
        (void)AIptal;
        return Ac(ADosya, AVideoPencere, ABildirim);
    }
    // Releases everything Ac opened; odKapali, but odHata is kept. Once it returns, the closed
    // medium posts nothing more.
    virtual void Kapat() = 0;
    // True when Kapat may run on another thread than the window's (a closer the caller owns),
    // while the caller makes no other call on the engine until it has returned and then goes
    // on on the window thread (an Ac after it on an opener thread included). False: Kapat on
    // the window thread only.
    virtual bool KapatHerIpte() const { return false; }
    // For a closed engine about to be released: closes what it keeps for later media (sound
    // devices held open), so that the release itself waits for nothing. On the thread Kapat
    // may run on; the engine stays usable.
    virtual void YedekleriKapat() {}
    virtual void Oynat() = 0;
    virtual void Duraklat() = 0;
    // Stops and returns the position to 0; odDurdu.
    virtual void Durdur() = 0;
    virtual TOynatmaDurumu Durum() = 0;
    // Duration in ms; 0 when unknown or nothing is open.
    virtual std::int64_t SureMs() = 0;
    // Position in ms, never negative; 0 when nothing is open.
    virtual std::int64_t KonumMs() = 0;
    // Seek to AMs from the start; values out of range are the engine's to handle.
    virtual void KonumaGit(std::int64_t AMs) = 0;
    // Volume in percent, clamped to 0..100, kept for later media (80 in a new engine).
    virtual void SesAyarla(std::int32_t AYuzde) = 0;
    // The ReplayGain of the medium: ADb decibels, kept from clipping by ATepe (its loudest
    // sample, 1 = full scale; 0 or less: unknown, taken for full scale): the sound is scaled
    // by min(10^(ADb / 20), 1 / ATepe), on top of the volume. Kept for later media until changed
    // (0 dB in a new engine). An engine that cannot scale its sound leaves it as it is.
    virtual void KazancAyarla(double ADb, double ATepe)
    {
        (void)ADb;
        (void)ATepe;
    }
    virtual bool VideoVar() = 0;
    // The part of the video widget given to the picture: (0, 0, client width, client height).
    virtual void VideoYerlestir(const TRect& ARect) = 0;
    virtual QString SonHata() = 0;
    // One-line technical description of the open medium; empty when nothing is open.
    virtual QString Bilgi() = 0;
    // Processes what is pending; true exactly once per end of the medium or failure.
    virtual bool OlayIsle() = 0;
    // The title the open stream gives now (internet radio's StreamTitle, or the station's
    // name); empty for a medium that gives none. A change is followed by a notification.
    virtual QString AkisBasligi() { return {}; }

    // --- films: tracks, subtitles, chapters (an engine without them keeps the defaults) ---
    // The sound and subtitle tracks of the open medium.
    virtual std::vector<TIz> Izler() { return {}; }
    // The track of kind ATur in use; -1 for none (subtitles off).
    virtual std::int32_t SeciliIz(TIzTuru ATur)
    {
        (void)ATur;
        return -1;
    }
    // Chooses the track AKimlik of kind ATur while playing (sound stays in sync); -1 turns the
    // subtitles off. False when there is no such track.
    virtual bool IzSec(TIzTuru ATur, std::int32_t AKimlik)
    {
        (void)ATur;
        (void)AKimlik;
        return false;
    }
    // Adds a subtitle file for the open medium as a track and chooses it. False with SonHata
    // when it cannot be read.
    virtual bool AltyaziDosyasiEkle(const QString& ADosya)
    {
        (void)ADosya;
        return false;
    }
    // Subtitles are shown AMs later (negative: earlier) than their stamps.
    virtual void AltyaziGecikmesiAyarla(std::int64_t AMs) { (void)AMs; }
    // Text subtitles at AYuzde percent (25..400, clamped) of their default size, kept for
    // later media (100 in a new engine). An engine that cannot scale them leaves them.
    virtual void AltyaziBoyutuAyarla(std::int32_t AYuzde) { (void)AYuzde; }
    // The subtitle files beside the open medium that were left out (too big, not a subtitle
    // text, unreadable), each as "name: why" for the user; empty when none.
    virtual std::vector<QString> AtlananAltyazilar() { return {}; }
    virtual std::vector<TBolum> Bolumler() { return {}; }

    // --- film tools ---
    // The sound of a film is heard AMs later (negative: earlier) than its pictures, clamped to
    // ±SesGecikmesiSiniriMs; the pictures and the position keep their time, the sound moves.
    // Kept for later media (0 in a new engine); sound without pictures is never delayed. An
    // engine that cannot delay its sound leaves it as it is.
    static constexpr std::int64_t SesGecikmesiSiniriMs = 5000;
    virtual void SesGecikmesiAyarla(std::int64_t AMs) { (void)AMs; }
    // One picture on (AYon > 0) or back (AYon < 0), paused; the picture comes as after a seek
    // while paused. False when the engine cannot step (no pictures, nothing open).
    virtual bool KareAdimi(std::int32_t AYon)
    {
        (void)AYon;
        return false;
    }
    // The picture shown, at the medium's own size, with the subtitles shown over it; null
    // when there is none. Window thread.
    virtual QImage EkranGoruntusu() { return {}; }
    // Pictures are drawn at the width:height AOran instead of their own (0: their own), kept
    // for later media. An engine that cannot leaves their shape.
    virtual void EnBoyOraniAyarla(double AOran) { (void)AOran; }
    // Interlaced pictures made whole: gkKapali, gkOtomatik (the pictures the stream marks
    // interlaced; the default), gkAcik (every picture). Kept for later media.
    enum TGecmeliKip : std::int32_t { gkKapali = 0, gkOtomatik = 1, gkAcik = 2 };
    virtual void GecmeliAyarla(TGecmeliKip AKip) { (void)AKip; }

    // --- playback speed: 0.5 .. 2.0, the pitch kept; kept for later media (1.0 in a new
    // engine). False when the engine cannot change it. ---
    virtual bool HizAyarla(double AHiz) { return AHiz == 1.0; }

    // --- the equaliser over the sound, kept for later media and carried over a gapless
    // joint (off in a new engine); a change while playing is heard without a click. False when
    // the engine has none or a gain lies out of range (nothing changes then). ---
    virtual bool EsitleyiciAyarla(const TEsitleyiciAyari& AAyar)
    {
        (void)AAyar;
        return false;
    }

    // --- pictures smaller than the video area are enlarged to fit it when drawn (the shape
    // kept, a smooth filter), or kept at their own size (the default). ---
    virtual void BuyutAyarla(bool ABuyut) { (void)ABuyut; }

    // --- gapless: ADosya (a sound item) is opened ahead, and its sound follows the last
    // sample of the open medium in the same device. Once its sound starts the engine has
    // moved on to it: OlayIsle then returns false and SiradakineGecti true once. An empty
    // ADosya drops what was prepared. AKazancDb and ATepe: its ReplayGain, as KazancAyarla
    // takes it, applied from its first sample. False when the engine cannot (the item then
    // opens after the end as usual). Window thread; the open ahead runs on a thread of the
    // engine's. ---
    virtual bool SiradakiniHazirla(const QString& ADosya, double AKazancDb = 0.0,
                                   double ATepe = 0.0)
    {
        (void)ADosya;
        (void)AKazancDb;
        (void)ATepe;
        return false;
    }
    // True once after the engine moved on to the prepared item (see SiradakiniHazirla).
    virtual bool SiradakineGecti() { return false; }
};
