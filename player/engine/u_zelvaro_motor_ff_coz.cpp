// The decode thread of the FFmpeg engine: the loop, the sound output with its stall
// recovery, and the clocks.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// zlv_oku converts each audio chunk into a buffer of this size (one second of 48 kHz stereo).
constexpr std::int32_t SesTamponBayt = 192000;
// A picture is handed over once its stamp is less than this far ahead of the clock.
constexpr std::int64_t ResimPayiMs = 4;
// The longest sleep of a picture's wait, after which the clock is read again (a command ends
// the sleep at once). Long enough that a picture costs one or two wake-ups, not a poll.
constexpr std::int64_t UzakBeklemeMs = 50;
// Counted waiting for a free block after which the device counts as stalled.
constexpr std::int64_t TakilmaSiniriMs = 2000;
// A picture this far ahead of the clock cannot be waiting for its turn: with sound, decoding
// runs at most 1.6 s (the eight blocks) plus the file's audio/video interleave ahead of what
// is heard, and after a seek the clock is re-based to the sound actually queued. Such a
// stamp is a discontinuity of the file's time line (joined recordings); the picture is shown
// at once and the clock follows instead of holding the whole thread.
constexpr std::int64_t KesintiEsigiMs = 3000;
// A chunk whose stamp differs from where the sound queued before it ends by more than this
// starts a new segment of the audio clock (a gap or jump in the time line). Stamps are whole
// milliseconds, so continuous sound stays within 1-2 ms of the expectation.
constexpr std::int64_t SesKaymaToleransiMs = 15;

}  // namespace

TCozThread::TCozThread(TFFMotor* AM) : FM(AM), FIs([this] { Execute(); }) {}

TCozThread::~TCozThread()
{
    Bekle();
}

void TCozThread::Bekle()
{
    if (FIs.joinable())
        FIs.join();
}

void TCozThread::Execute()
{
    try {
        FM->CozDongusu();
    } catch (const std::exception& e) {
        IstisnaYaz("FF.thread");
        FM->HataKoy(QString::fromUtf8(e.what()));
        FM->FDurum = odHata;
        FM->FBittiOlayi = true;
        FM->Bildir();
    }
}

// Decode thread; Ac calls it before the thread starts. Resets the device (when open) and
// forgets the clock's segments: until the first chunk after this, the sound clock counts
// from FSesBaslangicMs.
void TFFMotor::SesSaatiniSifirla()
{
    {
        std::lock_guard kilit(FSaatKilit);
        if (FWave)
            FWave->Sifirla();
        FSesParcaAdet = 0;
    }
    if (FGozlemci)
        FGozlemci->SesSifirlandi();
    FYazilanBayt = 0;
    FBosta = false;
    FSaatDegisti = SaatMs();
    FSonSesSaati = -1;
}

// Decode thread: sleeps up to AMs, ending early once AKosul holds after a command.
template <class TKosul> void TFFMotor::KomutBekle(std::int64_t AMs, TKosul AKosul)
{
    std::unique_lock kilit(FUyanmaKilit);
    FUyanma.wait_for(kilit, std::chrono::milliseconds(AMs), AKosul);
}

// Decode thread: the stall recovery. The queued sound is dropped and the clock goes on from
// the position reached until the next chunk re-bases it.
void TFFMotor::SesTazele()
{
    IpGunlukYaz(QStringLiteral("FF ses: surucu 2 sn tampon vermedi (konum=%1 ms) - "
                               "waveOut TAZELENIYOR")
                    .arg(SesKonumMs()));
    FSesBaslangicMs = SesKonumMs();
    SesSaatiniSifirla();
    for (int i = 0; i < BlokSayisi; ++i)
        FHdr[i].Bayraklar = sbBitti;
}

// Decode thread: the clock pictures wait for while there is sound. It is the sound clock
// while the device plays; once the device has played all that was written (the sound ended
// before the pictures, or decoding fell behind) it goes on with real time from there. A
// device whose position stands still for TakilmaSiniriMs while not paused gets the stall
// recovery.
std::int64_t TFFMotor::ResimSaatiMs()
{
    const std::int64_t saat = SesKonumMs();
    const std::int64_t simdi = SaatMs();
    if (FWave->CalinanBayt() >= FYazilanBayt) {
        if (!FBosta) {
            FBosta = true;
            FBostaMs = saat;
            FBostaBas = simdi;
        }
        return std::max(saat, FBostaMs + (simdi - FBostaBas));
    }
    FBosta = false;
    if (saat != FSonSesSaati || FDuraklat) {
        FSonSesSaati = saat;
        FSaatDegisti = simdi;
    } else if (simdi - FSaatDegisti > TakilmaSiniriMs) {
        SesTazele();
        return ResimSaatiMs();
    }
    return saat;
}

// Any thread, while a medium is open.
std::int64_t TFFMotor::SesKonumMs()
{
    if (!FWave)
        return 0;
    const std::int64_t saniyeBayt = static_cast<std::int64_t>(FHz) * FKanal * 2;
    std::lock_guard kilit(FSaatKilit);
    // The device's count and the segments are read together: a reset changes both at once.
    const std::int64_t calinan = FWave->CalinanBayt();
    std::int64_t tabanBayt = 0;
    std::int64_t tabanMs = FSesBaslangicMs;
    for (int i = 0; i < FSesParcaAdet; ++i) {
        if (FSesParca[i].Bayt > calinan)
            break;
        tabanBayt = FSesParca[i].Bayt;
        tabanMs = FSesParca[i].Ms;
    }
    return tabanMs + (calinan - tabanBayt) * 1000 / saniyeBayt;
}

// Decode thread: the tick clock, which holds still while paused.
std::int64_t TFFMotor::SaatKonumMs()
{
    return FSaatMs + (SaatMs() - FSaatBaslangic);
}

// Decode thread. After a seek the library resumes at the key frame before the target; the
// sound before the target is not played, so playback starts at the target. Returns how many
// leading bytes of the chunk (stamped AMs, ABayt long) to skip; ABayt skips it all.
std::int32_t TFFMotor::HedeftenOncesi(std::int64_t AMs, std::int32_t ABayt)
{
    const std::int64_t hedef = FAtlaMs;
    if (hedef < 0)
        return 0;
    if (AMs < 0 || AMs >= hedef) {
        FAtlaMs = -1;
        return 0;
    }
    const std::int64_t kareBayt = static_cast<std::int64_t>(FKanal) * 2;
    const std::int64_t atla = (hedef - AMs) * FHz / 1000 * kareBayt;
    if (atla >= ABayt)
        return ABayt;
    return static_cast<std::int32_t>(atla);
}

void TFFMotor::SesYaz(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs)
{
    const std::int64_t saniyeBayt = static_cast<std::int64_t>(FHz) * FKanal * 2;
    if (AMs >= 0) {
        // The chunk starts at byte FYazilanBayt of the device's count: a new segment of the
        // clock when it is the first since a reset or its stamp breaks the time line.
        std::lock_guard kilit(FSaatKilit);
        bool yeni = FSesParcaAdet == 0;
        if (!yeni) {
            const TSesParcasi& son = FSesParca[FSesParcaAdet - 1];
            const std::int64_t beklenen = son.Ms + (FYazilanBayt - son.Bayt) * 1000 / saniyeBayt;
            yeni = std::llabs(AMs - beklenen) > SesKaymaToleransiMs;
        }
        if (yeni) {
            if (FSesParcaAdet == ParcaSayisi) {
                std::move(FSesParca.begin() + 1, FSesParca.end(), FSesParca.begin());
                --FSesParcaAdet;
            }
            FSesParca[FSesParcaAdet++] = {FYazilanBayt, AMs};
            if (FSesParcaAdet == 1)
                FSesBaslangicMs = AMs;
        }
    }

    std::int32_t ofset = 0;
    std::int32_t kalan = ABayt;
    std::int64_t bekledi = 0;
    while (kalan > 0 && !FDur) {
        if (FAraMs >= 0)
            return;
        if (bekledi > TakilmaSiniriMs) {
            SesTazele();
            return;
        }
        int bos = -1;
        for (int i = 0; i < BlokSayisi; ++i) {
            if (FHdr[i].Bayraklar.load() & sbBitti) {
                bos = i;
                break;
            }
        }
        if (bos < 0) {
            Uyu(2);
            // A paused device gives nothing back; that is not a stall.
            if (!FDuraklat)
                bekledi += 2;
            continue;
        }
        const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(kalan, FBlokBayt));
        std::memcpy(FSesTampon[bos].data(), AVeri + ofset, static_cast<size_t>(n));
        FHdr[bos].Uzunluk = static_cast<std::uint32_t>(n);
        FHdr[bos].Bayraklar = 0;
        FWave->Yaz(FHdr[bos]);
        if (FGozlemci)
            FGozlemci->SesYazildi(AMs < 0 ? -1 : AMs + ofset * 1000 / saniyeBayt, n);
        FYazilanBayt += n;
        ofset += n;
        kalan -= n;
        bekledi = 0;
    }
}

void TFFMotor::CozDongusu()
{
    std::vector<std::uint8_t> sesTampon(SesTamponBayt);
    FSaatBaslangic = SaatMs();
    FSaatMs = 0;
    bool duraklatildi = false;
    const bool sesli = FSesVar && FWave;

    while (!FDur) {
        // Seek: the device is reset and the library seeks under the lock.
        const std::int64_t hedef = FAraMs;
        if (hedef >= 0) {
            std::lock_guard kilit(FKilit);
            SesSaatiniSifirla();
            if (FF.Ara(FCtx, hedef) == 0) {
                FSesBaslangicMs = hedef;
                FSaatMs = hedef;
                FSaatBaslangic = SaatMs();
                FSonKonumMs = hedef;
                FAtlaMs = hedef;
            }
            FAraMs = -1;
        }

        KareleriBoyutlandir();

        if (FDuraklat) {
            if (!duraklatildi) {
                FSaatMs = SaatKonumMs();
                if (FBosta)
                    FBostaMs += SaatMs() - FBostaBas;
                duraklatildi = true;
            }
            KomutBekle(20, [this] { return FDur || FAraMs >= 0 || !FDuraklat; });
            continue;
        }
        if (duraklatildi) {
            FSaatBaslangic = SaatMs();
            FBostaBas = FSaatBaslangic;
            duraklatildi = false;
        }

        const std::int64_t simdi = SaatMs();
        if (!FNabizYazildi || simdi - FNabizMs > 5000) {
            FNabizMs = simdi;
            FNabizYazildi = true;
            IpGunlukYaz(QStringLiteral("FF nabiz: konum=%1 ms kare=%2 ses_yazilan=%3 durum=%4")
                            .arg(KonumMs())
                            .arg(FKareSayaci.load())
                            .arg(FSesSayaci.load())
                            .arg(static_cast<int>(FDurum.load())));
        }

        std::int64_t resimMs = -1;
        std::int64_t sesMs = -1;
        std::int32_t bayt = 0;
        const std::int32_t r = FF.Oku(FCtx, FKareCalis.empty() ? nullptr : FKareCalis.data(),
                                      &resimMs, sesTampon.data(), SesTamponBayt, &bayt, &sesMs);
        if (r == ZLV_SES) {
            bayt = std::clamp(bayt, 0, SesTamponBayt);
            if (sesli) {
                const std::int32_t atla = HedeftenOncesi(sesMs, bayt);
                if (atla < bayt) {
                    const std::int64_t ms = atla > 0 ? FAtlaMs : sesMs;
                    FAtlaMs = -1;
                    SesYaz(sesTampon.data() + atla, bayt - atla, ms);
                    ++FSesSayaci;
                }
            } else if (sesMs >= 0 && FKareCalis.empty()) {
                // Without sound output and without pictures, the stamps of the sound pace the
                // playback on the tick clock, as pictures would.
                ZamaniBekle(sesMs, false);
            }
            if (sesMs >= 0)
                FSonKonumMs = sesMs;
        } else if (r == ZLV_GORUNTU) {
            if (resimMs >= 0) {
                ZamaniBekle(resimMs, sesli);
                if (!sesli)
                    FSonKonumMs = resimMs;
            }
            KareyiTeslimEt(resimMs);
        } else if (r == ZLV_SON) {
            if (sesli)
                SesBitisiniBekle();
            if (FAraMs < 0 && !FDur) {
                FDurum = odDurdu;
                FBittiOlayi = true;
                Bildir();
                while (!FDur && FAraMs < 0)
                    KomutBekle(50, [this] { return FDur || FAraMs >= 0; });
            }
        } else {
            QString metin = QStringLiteral("cozme hatasi %1").arg(r);
            if (FF.Hata) {
                const char* t = FF.Hata(FCtx);
                metin += QStringLiteral(": ") + QString::fromUtf8(t ? t : "");
            }
            HataKoy(metin);
            FDurum = odHata;
            FBittiOlayi = true;
            Bildir();
            break;
        }
    }
}

// Holds a unit stamped AMs until the clock (ResimSaatiMs when ASesli, else the tick clock) is
// less than ResimPayiMs short of it, or a stop, seek or pause comes. Bounded: a stamp more
// than KesintiEsigiMs away is a discontinuity of the time line.
void TFFMotor::ZamaniBekle(std::int64_t AMs, bool ASesli)
{
    for (;;) {
        if (FDur || FAraMs >= 0 || FDuraklat)
            return;
        const std::int64_t saat = ASesli ? ResimSaatiMs() : SaatKonumMs();
        const std::int64_t fark = AMs - saat;
        if (!ASesli && fark < -KesintiEsigiMs) {
            FSaatMs = AMs;
            FSaatBaslangic = SaatMs();
            return;
        }
        if (fark < ResimPayiMs)
            return;
        if (fark > KesintiEsigiMs) {
            if (!ASesli) {
                FSaatMs = AMs;
                FSaatBaslangic = SaatMs();
            }
            return;
        }
        // Sleeps until the picture is due by the clock just read (both clocks run at real
        // time), at least 1 ms; a stop, seek or pause wakes it at once.
        KomutBekle(std::clamp<std::int64_t>(fark - ResimPayiMs + 1, 1, UzakBeklemeMs),
                   [this] { return FDur || FAraMs >= 0 || FDuraklat; });
    }
}

// At the end of the media: waits until the device has played all that was written. Bounded by
// stop, seek, and a device that stops playing for TakilmaSiniriMs while not paused.
void TFFMotor::SesBitisiniBekle()
{
    std::int64_t sonCalinan = -1;
    std::int64_t degisti = SaatMs();
    for (;;) {
        if (FDur || FAraMs >= 0)
            return;
        const std::int64_t calinan = FWave->CalinanBayt();
        if (calinan >= FYazilanBayt)
            return;
        if (calinan != sonCalinan || FDuraklat) {
            sonCalinan = calinan;
            degisti = SaatMs();
        } else if (SaatMs() - degisti > TakilmaSiniriMs) {
            return;
        }
        Uyu(20);
    }
}
