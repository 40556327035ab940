// The FFmpeg engine's gapless hand-over: the next sound item is opened ahead on a thread of
// its own, and at the end of the current sound the decode thread goes straight on with it in
// the same device. The device's format only grows: an item that it carries (a lower rate,
// mono in stereo) is converted to it; for one of a higher rate or more channels the device is
// opened again in a format that carries both, once the sound before has played out.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "ses.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

// One item opened ahead. Shared by the engine and its opener thread, which the engine joins
// (FSiradakiAcicilari): once dropped, the opener gives up, or closes what it opened itself.
struct TFFSiradaki {
    std::mutex Kilit;
    bool Hazir = false;     // the opener has finished (Ctx null: the item cannot follow)
    bool Birakildi = false; // dropped: nobody will take Ctx
    zlv_oturum* Ctx = nullptr;
    std::int64_t SureMs = 0;
    std::int32_t Hz = 0; // the item's own format
    std::int32_t Kanal = 0;
    std::int32_t KazancQ16 = 65536;
    QString Dosya;
    std::atomic<bool> Iptal{false}; // dropped: the opener gives up at its next wait
    std::atomic<bool> Bitti{false}; // the opener's thread is about to end
};

namespace {

// At the end of the sound, an item still opening is waited for until the device holds less
// than this (ms of sound) still to play; then the current item ends as usual.
constexpr std::int64_t GecisBeklemeSiniriMs = 150;

// zlv_ses_bicimi of the loaded decoder library, bound with the other exports; null when the
// library lacks it (a next item that the device's format does not fit then opens after the
// end as usual).
zlv_ses_bicimi_t SesBicimiBul()
{
    return FFFilm.SesBicimi;
}

QString BicimMetni(std::int32_t AHz, std::int32_t AKanal)
{
    return QString::number(AHz) + QStringLiteral("Hz ") + QString::number(AKanal) +
           QLatin1Char('k');
}

// The opener thread: opens AS's file and keeps the session when its sound can follow (sound
// without pictures, mono or stereo); the format is fitted to the device at the joint.
void SiradakiniAc(TFFSiradaki* AS)
{
    struct TBitir {
        TFFSiradaki* S;
        ~TBitir() { S->Bitti = true; }
    } bitir{AS};
    char hata[256] = {};
    const std::u16string yol = AS->Dosya.toStdU16String();
    const auto iptalMi = [](void* AVeri) -> std::int32_t {
        return static_cast<TFFSiradaki*>(AVeri)->Iptal.load() ? 1 : 0;
    };
    zlv_oturum* ctx = FFFilm.AcKesilir
                          ? FFFilm.AcKesilir(yol.c_str(), hata, sizeof hata, iptalMi, AS)
                          : FF.Ac(yol.c_str(), hata, sizeof hata);
    std::int64_t sure = 0;
    if (ctx != nullptr) {
        std::int32_t videoVar = 0, w = 0, h = 0, sesVar = 0, hz = 0, kanal = 0;
        FF.Bilgi(ctx, &videoVar, &w, &h, &sesVar, &hz, &kanal, &sure);
        const bool uygun = !(videoVar != 0 && w > 0 && h > 0) && sesVar != 0 && hz > 0 &&
                           (kanal == 1 || kanal == 2);
        if (!uygun) {
            FF.Kapat(ctx);
            ctx = nullptr;
        }
        AS->Hz = hz;
        AS->Kanal = kanal;
    }
    std::lock_guard kilit(AS->Kilit);
    if (AS->Birakildi) {
        if (ctx != nullptr)
            FF.Kapat(ctx);
        return;
    }
    AS->Ctx = ctx;
    AS->SureMs = std::max<std::int64_t>(0, sure);
    AS->Hazir = true;
}

} // namespace

bool TFFMotor::SiradakiniHazirla(const QString& ADosya, double AKazancDb, double ATepe)
{
    HazirligiBirak();
    if (ADosya.isEmpty())
        return true;
    // Sound alone, in an open device: a medium with pictures keeps the short gap.
    if (FCtx == nullptr || !FThread || !FSesVar || !FWave || FVideoVar)
        return false;
    auto s = std::make_shared<TFFSiradaki>();
    s->Dosya = ADosya;
    s->KazancQ16 =
        static_cast<std::int32_t>(std::lround(KazancCarpani(AKazancDb, ATepe) * 65536.0));
    {
        std::lock_guard kilit(FSiradakiKilit);
        FSiradaki = s;
    }
    // An item that takes long to open holds neither the window nor the decode thread; a drop
    // calls it off.
    SiradakiAciciBaslat(s);
    return true;
}

void TFFMotor::SiradakiAciciBaslat(const std::shared_ptr<TFFSiradaki>& AS)
{
    std::vector<std::thread> bitenler;
    {
        std::lock_guard kilit(FSiradakiKilit);
        for (auto a = FSiradakiAcicilari.begin(); a != FSiradakiAcicilari.end();) {
            if (a->Siradaki->Bitti) {
                bitenler.push_back(std::move(a->Ip));
                a = FSiradakiAcicilari.erase(a);
            } else {
                ++a;
            }
        }
        // The thread reaches the item through this entry, which outlives it.
        FSiradakiAcicilari.push_back(
            TSiradakiAcici{AS, std::thread([s = AS.get()] { SiradakiniAc(s); })});
    }
    for (std::thread& ip : bitenler)
        ip.join();
}

void TFFMotor::SiradakiAcicilariniBitir()
{
    std::vector<TSiradakiAcici> acicilar;
    {
        std::lock_guard kilit(FSiradakiKilit);
        acicilar.swap(FSiradakiAcicilari);
    }
    for (TSiradakiAcici& a : acicilar) {
        a.Siradaki->Iptal = true;
        a.Ip.join();
        // What it opened after the drop it has closed itself.
    }
}

bool TFFMotor::SiradakineGecti()
{
    return FGectiOlayi.exchange(false);
}

// Window thread: drops the item prepared; what its opener has opened is closed (here, or by
// the opener when it finishes later).
void TFFMotor::HazirligiBirak()
{
    std::shared_ptr<TFFSiradaki> s;
    {
        std::lock_guard kilit(FSiradakiKilit);
        s.swap(FSiradaki);
        // An item taken already and not yet heard is not prepared again after a seek.
        ++FHazirlikNo;
    }
    if (!s)
        return;
    zlv_oturum* ctx = nullptr;
    s->Iptal = true;
    {
        std::lock_guard kilit(s->Kilit);
        s->Birakildi = true;
        std::swap(ctx, s->Ctx);
    }
    if (ctx != nullptr)
        FF.Kapat(ctx);
}

// Window thread, in Kapat once the decode thread has ended.
void TFFMotor::GecisiKapat()
{
    HazirligiBirak();
    SiradakiAcicilariniBitir();
    if (FEskiCtx != nullptr) {
        FF.Kapat(FEskiCtx);
        FEskiCtx = nullptr;
    }
    FGecisBayt = -1;
    FGectiOlayi = false;
}

// Decode thread, at the end of the current session's sound: moves on to the prepared session
// when it is open and suitable. The rest of this session's sound stays queued; the next
// session's chunks follow it in the device from its first sample, with its gain, and their
// stamps start a new segment of the clock. False (nothing changed) when nothing is ready.
bool TFFMotor::SiradakineGec()
{
    // Still opening, or not prepared yet (an item shorter than what the blocks hold ahead
    // ends at once, before the window has heard it and prepared the next one): waited for
    // while the sound queued lasts, the device fed meanwhile. Without one the item then ends
    // as it would have: once its sound has played out.
    for (;;) {
        bool aciliyor = false;
        {
            std::lock_guard kilit(FSiradakiKilit);
            const std::shared_ptr<TFFSiradaki> s = FSiradaki;
            if (!s && FVideoVar)
                return false;
            if (s) {
                std::lock_guard kilit2(s->Kilit);
                if (s->Hazir)
                    break;
                aciliyor = true;
            }
        }
        GecisiDenetle();
        SesiBesle();
        if (AramaVar())
            return false;
        std::int64_t kalan = 0;
        {
            std::lock_guard kilit(FSaatKilit);
            kalan = FSaat.Yazilan() - FWave->CalinanBayt();
        }
        if (kalan * 1000 < GecisBeklemeSiniriMs * FSaniyeBayt)
            return false;
        // Looked at again soon while an item opens, less often while none is prepared;
        // paused, the sound queued does not shrink: a command ends the wait.
        std::unique_lock kilit(FKomutKilit);
        const bool duraklatildi = FKomut.Duraklat;
        const int ms = duraklatildi ? 1000 : aciliyor ? 10 : 50;
        FUyanma.wait_for(kilit, std::chrono::milliseconds(ms), [this, duraklatildi] {
            return FKomut.Dur || FKomut.AraMs >= 0 || FKomut.Duraklat != duraklatildi;
        });
    }
    std::int32_t hz = 0;
    std::int32_t kanal = 0;
    {
        std::lock_guard kilit(FSiradakiKilit);
        const std::shared_ptr<TFFSiradaki> s = FSiradaki;
        if (!s)
            return false;
        std::lock_guard kilit2(s->Kilit);
        if (!s->Hazir || s->Ctx == nullptr)
            return false;
        hz = s->Hz;
        kanal = s->Kanal;
    }
    // The device's format after the joint: one that carries both items.
    const std::int32_t cihazHz = std::max<std::int32_t>(FHz, hz);
    const std::int32_t cihazKanal = std::max<std::int32_t>(FKanal, kanal);
    const bool degisir = cihazHz != FHz || cihazKanal != FKanal;
    if (degisir) {
        // It changes only once everything queued in the old one has been heard.
        SesBitisiniBekle();
        if (AramaVar())
            return false;
    }
    zlv_oturum* yeni = nullptr;
    std::int64_t sure = 0;
    std::int32_t kazanc = 65536;
    QString dosya;
    std::uint64_t hazirlikNo = 0;
    {
        // Held throughout, so that a drop on the window thread comes wholly before or after.
        std::lock_guard kilit(FSiradakiKilit);
        // Kept alive by this copy until its lock below is released.
        const std::shared_ptr<TFFSiradaki> s = FSiradaki;
        if (!s)
            return false;
        std::lock_guard kilit2(s->Kilit);
        if (!s->Hazir || s->Ctx == nullptr)
            return false;
        std::swap(yeni, s->Ctx);
        sure = s->SureMs;
        kazanc = s->KazancQ16;
        dosya = s->Dosya;
        // Another item may have been prepared while the device played out: its own format.
        hz = s->Hz;
        kanal = s->Kanal;
        FSiradaki.reset();
        hazirlikNo = FHazirlikNo;
    }
    if (degisir)
        CihaziDegistir(cihazHz, cihazKanal);
    if (hz != FHz || kanal != FKanal) {
        const zlv_ses_bicimi_t bicim = SesBicimiBul();
        if (bicim == nullptr || bicim(yeni, FHz, FKanal) != 0) {
            IpGunlukYaz(QStringLiteral("FF gecis: ") + dosya + QStringLiteral(" ") +
                        BicimMetni(hz, kanal) + QStringLiteral(" cihazin bicimine (") +
                        BicimMetni(FHz, FKanal) +
                        QStringLiteral(") donusturulemedi, sonradan acilacak"));
            FF.Kapat(yeni);
            return false;
        }
        IpGunlukYaz(QStringLiteral("FF gecis: ") + BicimMetni(hz, kanal) +
                    QStringLiteral(" cihazin bicimine donusturuldu: ") + BicimMetni(FHz, FKanal));
    }
    // A hand-over still unheard: the session before it is no longer needed for a seek.
    if (FEskiCtx != nullptr)
        FF.Kapat(FEskiCtx);
    FEskiCtx = FCtx.load();
    FEskiKazancQ16 = FKazancQ16.load();
    {
        std::lock_guard kilit(FSaatKilit);
        FGecisBayt = FSaat.Yazilan();
    }
    FGecisSureMs = sure;
    FGecisDosya = dosya;
    FGecisHazirlikNo = hazirlikNo;
    FKazancQ16 = kazanc;
    FCoz.Kazanc.Baslat(kazanc);
    FCtx = yeni;
    // The speed in use goes on with the next item (its chunks carry it to the clock).
    if (FCoz.Hiz != 1.0 && (FFFilm.Hiz == nullptr || FFFilm.Hiz(yeni, FCoz.Hiz) != 0))
        FCoz.Hiz = 1.0;
    // So does the equaliser, from the next item's first sample: its filters go on from the
    // state the last sample before left them in.
    if (FFFilm.EsitleyiciDevral == nullptr || FFFilm.EsitleyiciDevral(yeni, FEskiCtx) != 0) {
        if (FCoz.Esit.Sayi > 0)
            EsitleyiciVer(yeni, FCoz.Esit);
    }
    FCoz.AtlaMs = -1;
    FCoz.HataDizisi = 0;
    IpGunlukYaz(QStringLiteral("FF gecis: ") + dosya + QStringLiteral(" sure=") +
                QString::number(sure) + QStringLiteral("ms"));
    GecisiDenetle();
    return true;
}

// Decode thread: once the device has played the last byte of the session before, the new
// item is the one heard: its length counts, the session before is closed, and the window is
// told (OlayIsle false, SiradakineGecti true once). A device reset meanwhile (the stall
// recovery) loses the boundary: the hand-over counts as heard at once.
void TFFMotor::GecisiDenetle()
{
    if (FGecisBayt < 0)
        return;
    bool duydu = false;
    {
        std::lock_guard kilit(FSaatKilit);
        const std::int64_t calinan = FWave ? FWave->CalinanBayt() : FGecisBayt;
        duydu = calinan >= FGecisBayt || FSaat.Yazilan() < FGecisBayt;
    }
    if (!duydu)
        return;
    FGecisBayt = -1;
    FSureMs = FGecisSureMs;
    if (FEskiCtx != nullptr) {
        FF.Kapat(FEskiCtx);
        FEskiCtx = nullptr;
    }
    FGectiOlayi = true;
    Bildir();
}

// Decode thread, before a seek: while a hand-over is queued and unheard, the window still
// shows the item before, so the seek is in that one. The next item stays prepared: its
// session, read ahead already, is closed and the file opened again from its start on an
// opener thread (unless the window has dropped or replaced it meanwhile).
void TFFMotor::GeciseAramaGeldi()
{
    if (FGecisBayt < 0 || FEskiCtx == nullptr)
        return;
    zlv_oturum* sonraki = FCtx.load();
    const std::int32_t sonrakiKazanc = FKazancQ16.load();
    FCtx = FEskiCtx;
    FEskiCtx = nullptr;
    FKazancQ16 = FEskiKazancQ16;
    FCoz.Kazanc.Baslat(FEskiKazancQ16);
    FGecisBayt = -1;
    if (sonraki != nullptr)
        FF.Kapat(sonraki);
    auto s = std::make_shared<TFFSiradaki>();
    s->Dosya = FGecisDosya;
    s->KazancQ16 = sonrakiKazanc;
    {
        std::lock_guard kilit(FSiradakiKilit);
        if (FSiradaki || FHazirlikNo != FGecisHazirlikNo)
            s.reset();
        else
            FSiradaki = s;
    }
    if (s)
        SiradakiAciciBaslat(s);
    IpGunlukYaz(QStringLiteral("FF gecis geri alindi: arama") +
                (s ? QStringLiteral(", siradaki yeniden hazirlaniyor") : QString()));
}

// Decode thread, at a joint once the device has played everything queued: the device goes on
// in AHz × AKanal (or, when it cannot, in the format it had), the blocks and the clock with
// it, reset.
void TFFMotor::CihaziDegistir(std::int32_t AHz, std::int32_t AKanal)
{
    const QString eski = BicimMetni(FHz, FKanal);
    const bool tamam = FWave->BicimDegistir(AHz, AKanal);
    if (tamam) {
        FHz = AHz;
        FKanal = AKanal;
        IpGunlukYaz(QStringLiteral("FF gecis: cihaz yeniden acildi: ") + eski +
                    QStringLiteral(" -> ") + BicimMetni(AHz, AKanal));
    } else {
        IpGunlukYaz(QStringLiteral("FF gecis: cihaz ") + BicimMetni(AHz, AKanal) +
                    QStringLiteral(" acilamadi (") + QString::fromStdString(FWave->Hata()) +
                    QStringLiteral("), ") + eski + QStringLiteral(" ile devam"));
    }
    FSaniyeBayt = static_cast<std::int64_t>(FHz) * FKanal * 2;
    FBlokBayt = static_cast<std::int64_t>(FHz / 5) * FKanal * 2;
    for (int i = 0; i < BlokSayisi; ++i) {
        FSesTampon[static_cast<size_t>(i)].resize(static_cast<size_t>(FBlokBayt));
        FHdr[i].Veri = FSesTampon[static_cast<size_t>(i)].data();
        FHdr[i].Uzunluk = static_cast<std::uint32_t>(FBlokBayt);
    }
    {
        std::lock_guard kilit(FSaatKilit);
        const bool duraklatildi = FSaat.Duraklatildi();
        FSaat = TFFSaat(FSaniyeBayt);
        if (duraklatildi)
            FSaat.Duraklat(SaatMs());
    }
    SesSaatiniSifirla(0);
}

// Decode thread: a wait of up to AMs, shortened while a hand-over is queued so that it ends
// about when the new item's first sample is heard.
std::int64_t TFFMotor::GecisBeklemesi(std::int64_t AMs)
{
    if (FGecisBayt < 0 || FSaniyeBayt <= 0 || !FWave)
        return AMs;
    const std::int64_t kalan = FGecisBayt - FWave->CalinanBayt();
    return std::clamp<std::int64_t>(kalan * 1000 / FSaniyeBayt + 1, 1, AMs);
}
