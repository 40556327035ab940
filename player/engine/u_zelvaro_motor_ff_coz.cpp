// The decode thread of the FFmpeg engine: the loop, the sound output with its stall
// recovery, damaged input, and the clocks.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// zlv_oku converts each audio chunk into a buffer of this size (one second of 48 kHz stereo).
constexpr std::int32_t SesTamponBayt = 192000;
// The sound zlv_oku hands out at once at a speed other than 1 (see SesKapasitesi).
constexpr std::int64_t HizliSesMs = 40;
// A picture is handed over once its stamp is less than this far ahead of the clock.
constexpr std::int64_t ResimPayiMs = 4;
// After a seek while playing the clock stands at the target until the sound from there is
// heard; the picture at the target goes out at once when it lies at most this far past it
// (one picture at 20 fps and more), as a paused seek shows it. One further away (a film of a
// few pictures a second) waits for its time.
constexpr std::int64_t AramaResmiPayiMs = 50;
// The longest sleep of a picture's wait, after which the clock is read again and the sound
// queue topped up (a command ends the sleep at once).
constexpr std::int64_t UzakBeklemeMs = 50;
// The longest sleep of a wait that only a command or the device can end (paused, waiting
// after the end, a paused device holding every block): one wake-up a second at most.
constexpr std::int64_t UzunBeklemeMs = 1000;
// While paused, how often a subtitle the library is still drawing is asked for again.
constexpr std::int64_t AltyaziYoklamaMs = 20;
// Playing time without a block coming back after which the device counts as stalled.
constexpr std::int64_t TakilmaSiniriMs = 2000;
// A block being filled is queued before it is full once the device holds less than this
// (ms of sound) still to play: the sound before a long wait, or the last of it.
constexpr std::int64_t AzalmaSiniriMs = 150;
// The most decoded sound kept beyond the blocks while pictures are being waited for.
constexpr std::int64_t BirikimSiniriMs = 8000;
// A picture this far ahead of the clock cannot be waiting for its turn: with sound, decoding
// runs at most 1.6 s (the eight blocks) plus the file's audio/video interleave ahead of what
// is heard, and after a seek the clock is re-based to the sound actually queued. Such a
// stamp is a discontinuity of the file's time line (joined recordings); the picture is shown
// at once and the clock follows instead of holding the whole thread.
constexpr std::int64_t KesintiEsigiMs = 3000;
// Damaged input: refused packets are skipped until this many come in a row, or no unit has
// been delivered for this much playing time.
constexpr std::int32_t HataDizisiSiniri = 200;
constexpr std::int64_t HataSuresiSiniriMs = 2000;

} // namespace

void TKazancSinirlayici::Baslat(std::int32_t AQ16)
{
    FQ16 = AQ16;
    FCarpan = std::max(0, AQ16) / 65536.0;
}

void TKazancSinirlayici::Uygula(std::uint8_t* AVeri, size_t AAdet)
{
    if (FCarpan == 1.0)
        return;
    const auto oku = [AVeri](size_t AI) {
        std::int16_t ornek;
        std::memcpy(&ornek, AVeri + 2 * AI, 2);
        return ornek;
    };
    // The first sample that the factor in use would take beyond Sinir, and the factor that
    // keeps it and every sample after it in the chunk within bounds.
    size_t ilk = AAdet;
    double hedef = FCarpan;
    for (size_t i = 0; i < AAdet; ++i) {
        const double genlik = std::abs(static_cast<double>(oku(i)));
        if (genlik * hedef <= Sinir)
            continue;
        // A sample at full scale in the file may stay there, not beyond.
        const double izin = genlik >= 32767.0 ? std::min(hedef, 1.0) : Sinir / genlik;
        hedef = std::min(hedef, izin);
        if (ilk == AAdet)
            ilk = i;
    }
    for (size_t i = 0; i < AAdet; ++i) {
        const double carpan = i >= ilk ? hedef
                                       : FCarpan + (hedef - FCarpan) * static_cast<double>(i) /
                                                       static_cast<double>(ilk);
        const auto yeni = static_cast<std::int64_t>(static_cast<double>(oku(i)) * carpan);
        const auto ornek = static_cast<std::int16_t>(std::clamp<std::int64_t>(yeni, -32768, 32767));
        std::memcpy(AVeri + 2 * i, &ornek, 2);
    }
    FCarpan = hedef;
}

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
    GunlukYedekYiginKur();
    pthread_setname_np(pthread_self(), "zlv_coz");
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

TFFMotor::TKomutlar TFFMotor::Komutlar()
{
    std::lock_guard kilit(FKomutKilit);
    return FKomut;
}

bool TFFMotor::AramaVar()
{
    std::lock_guard kilit(FKomutKilit);
    return FKomut.Dur || FKomut.AraMs >= 0;
}

// Decode thread: sleeps up to AMs, ending early once AKosul (given the commands) holds. A
// film request also ends it and is carried out before it returns (no library call is running
// in any of the thread's waits).
template <class TKosul> void TFFMotor::KomutBekle(std::int64_t AMs, TKosul AKosul)
{
    bool istek = false;
    {
        std::unique_lock kilit(FKomutKilit);
        FUyanma.wait_for(kilit, std::chrono::milliseconds(AMs),
                         [&] { return FKomut.FilmIstegi || AKosul(FKomut); });
        FKomut.BlokBitti = false;
        istek = FKomut.FilmIstegi;
    }
    if (istek)
        FilmIstekleriniIsle();
}

// Decode thread; Ac calls it before the thread starts. Resets the device (when open), drops
// the block being filled and the backlog, and restarts the clock at AMs (see TFFSaat::Sifirla).
void TFFMotor::SesSaatiniSifirla(std::int64_t AMs, bool AIlkSesiBekle)
{
    {
        std::lock_guard kilit(FSaatKilit);
        if (FWave)
            FWave->Sifirla();
        FSaat.Sifirla(AMs, SaatMs(), AIlkSesiBekle);
    }
    if (FGozlemci)
        FGozlemci->SesSifirlandi();
    if (FHdr)
        for (int i = 0; i < BlokSayisi; ++i)
            FHdr[i].Bayraklar = sbBitti;
    FCoz.DolanBlok = -1;
    FCoz.DolanBayt = 0;
    FCoz.GonderilenBayt = 0;
    FCoz.Birikim.clear();
    FCoz.BirikimBas = 0;
    FCoz.SonCalinan = -1;
    FCoz.CalinanDegisti = SaatMs();
    FCoz.DolguMs = AMs;
    FCoz.SonTeslimMs = -1;
}

// Any thread, while a medium with sound output is open: the clock (see TFFSaat).
std::int64_t TFFMotor::SaatOku()
{
    std::lock_guard kilit(FSaatKilit);
    return FSaat.Ms(FWave ? FWave->CalinanBayt() : 0, SaatMs());
}

std::int64_t TFFMotor::SesSonuMs()
{
    std::lock_guard kilit(FSaatKilit);
    return FSaat.SonMs();
}

// Decode thread: the stall recovery. The queued sound is dropped and the clock goes on from
// the position reached until the next chunk re-bases it.
void TFFMotor::SesTazele()
{
    const std::int64_t konum = SaatOku();
    IpGunlukYaz(QStringLiteral("FF ses: surucu 2 sn tampon vermedi (konum=%1 ms) - "
                               "waveOut TAZELENIYOR")
                    .arg(konum));
    // The decoder is ahead of the dropped sound: the clock goes on in real time at once.
    SesSaatiniSifirla(konum, false);
}

// Decode thread: true when the device has not moved for TakilmaSiniriMs of playing time while
// it still had sound queued. A paused device is not stalled.
bool TFFMotor::TakildiMi()
{
    const std::int64_t simdi = SaatMs();
    const std::int64_t calinan = FWave->CalinanBayt();
    if (calinan != FCoz.SonCalinan || calinan >= FCoz.GonderilenBayt || Komutlar().Duraklat) {
        FCoz.SonCalinan = calinan;
        FCoz.CalinanDegisti = simdi;
        return false;
    }
    return simdi - FCoz.CalinanDegisti > TakilmaSiniriMs;
}

// Decode thread: the clock pictures wait for while there is sound.
std::int64_t TFFMotor::ResimSaatiMs()
{
    if (TakildiMi())
        SesTazele();
    return SaatOku();
}

// Decode thread. After a seek the library resumes at the key frame before the target; the
// sound before the target is not played, so playback starts at the target. Returns how many
// leading bytes of the chunk (stamped AMs, ABayt long) to skip; ABayt skips it all.
std::int32_t TFFMotor::HedeftenOncesi(std::int64_t AMs, std::int32_t ABayt)
{
    const std::int64_t hedef = FCoz.AtlaMs;
    if (hedef < 0)
        return 0;
    if (AMs < 0 || AMs >= hedef) {
        FCoz.AtlaMs = -1;
        return 0;
    }
    const std::int64_t kareBayt = static_cast<std::int64_t>(FKanal) * 2;
    // At a speed other than 1 each sample carries that much media time.
    const auto atla =
        static_cast<std::int64_t>(static_cast<double>((hedef - AMs) * FHz) / 1000.0 / FCoz.Hiz) *
        kareBayt;
    if (atla >= ABayt)
        return ABayt;
    return static_cast<std::int32_t>(atla);
}

int TFFMotor::BosBlok()
{
    for (int i = 0; i < BlokSayisi; ++i)
        if (i != FCoz.DolanBlok && (FHdr[i].Bayraklar.load() & sbBitti))
            return i;
    return -1;
}

// Decode thread: queues the block being filled, whatever it holds.
void TFFMotor::DolanBloguGonder()
{
    if (FCoz.DolanBlok < 0)
        return;
    TSesBlogu& blok = FHdr[FCoz.DolanBlok];
    const std::int32_t n = FCoz.DolanBayt;
    FCoz.DolanBlok = -1;
    FCoz.DolanBayt = 0;
    if (n <= 0)
        return;
    blok.Uzunluk = static_cast<std::uint32_t>(n);
    blok.Bayraklar = 0;
    FWave->Yaz(blok);
    FCoz.GonderilenBayt += n;
}

// Decode thread, in its waits: queues the block being filled when the device is running short.
void TFFMotor::SesiBesle()
{
    SesiAkit();
    if (FCoz.DolanBlok < 0 || !FWave)
        return;
    const std::int64_t kalan = FCoz.GonderilenBayt - FWave->CalinanBayt();
    if (kalan * 1000 < AzalmaSiniriMs * FSaniyeBayt)
        DolanBloguGonder();
}

// Decode thread: moves decoded sound from the backlog into the blocks, each filled to its
// size before it is queued, as far as free blocks allow.
void TFFMotor::SesiAkit()
{
    std::vector<std::uint8_t>& birikim = FCoz.Birikim;
    while (FCoz.BirikimBas < birikim.size()) {
        if (FCoz.DolanBlok < 0) {
            const int bos = BosBlok();
            if (bos < 0)
                break;
            FCoz.DolanBlok = bos;
            FCoz.DolanBayt = 0;
        }
        const std::int64_t n =
            std::min<std::int64_t>(static_cast<std::int64_t>(birikim.size() - FCoz.BirikimBas),
                                   FBlokBayt - FCoz.DolanBayt);
        std::memcpy(FSesTampon[static_cast<size_t>(FCoz.DolanBlok)].data() + FCoz.DolanBayt,
                    birikim.data() + FCoz.BirikimBas, static_cast<size_t>(n));
        FCoz.DolanBayt += static_cast<std::int32_t>(n);
        FCoz.BirikimBas += static_cast<size_t>(n);
        if (FCoz.DolanBayt >= FBlokBayt)
            DolanBloguGonder();
    }
    if (FCoz.BirikimBas == birikim.size()) {
        birikim.clear();
        FCoz.BirikimBas = 0;
    } else if (FCoz.BirikimBas > birikim.size() / 2) {
        birikim.erase(birikim.begin(),
                      birikim.begin() + static_cast<std::ptrdiff_t>(FCoz.BirikimBas));
        FCoz.BirikimBas = 0;
    }
}

// Decode thread: adds a chunk of ABayt bytes stamped AMs to the sound queue. What the blocks
// cannot take yet waits in the backlog. Without pictures the backlog is not used: the thread
// waits until the blocks have taken the chunk. With pictures decoding goes on (up to
// BirikimSiniriMs of sound), so that a picture the decoder still holds back comes out before
// its time; each picture's own wait then bounds how far ahead decoding runs. False when a stop
// or seek ended the wait.
bool TFFMotor::SesYaz(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs)
{
    {
        std::lock_guard kilit(FSaatKilit);
        FSaat.Yazildi(AMs, ABayt, FCoz.Hiz);
    }
    if (FGozlemci)
        FGozlemci->SesYazildi(AMs, ABayt);
    const size_t bas = FCoz.Birikim.size();
    FCoz.Birikim.insert(FCoz.Birikim.end(), AVeri, AVeri + ABayt);
    const std::int32_t kazanc = FKazancQ16.load();
    if (kazanc != FCoz.Kazanc.Q16())
        FCoz.Kazanc.Baslat(kazanc);
    FCoz.Kazanc.Uygula(FCoz.Birikim.data() + bas, static_cast<size_t>(ABayt) / 2);
    SesiAkit();
    const std::int64_t sinir = FVideoVar ? BirikimSiniriMs * FSaniyeBayt / 1000 : 0;
    for (;;) {
        const auto bekleyen = static_cast<std::int64_t>(FCoz.Birikim.size() - FCoz.BirikimBas);
        if (bekleyen <= sinir)
            break;
        if (AramaVar())
            return false;
        if (TakildiMi()) {
            SesTazele();
            return false;
        }
        // Without pictures nothing but the device needs the thread: it sleeps until half the
        // blocks are free (BlokGeriGeldi), a command, or the stall watch's next look.
        const bool uzun = Komutlar().Duraklat || !FVideoVar;
        KomutBekle(GecisBeklemesi(uzun ? UzunBeklemeMs : UzakBeklemeMs),
                   [](const TKomutlar& K) { return K.Dur || K.AraMs >= 0 || K.BlokBitti; });
        GecisiDenetle();
        SesiAkit();
    }
    SesiBesle();
    return true;
}

// Decode thread: carries out a seek to AHedef. False when the library refused it.
// No lock is held meanwhile: a seek may take long (a remote file), and the picture shown
// stays drawable (under FKilit) the whole time.
bool TFFMotor::AramayiYap(std::int64_t AHedef)
{
    GeciseAramaGeldi();
    const bool tamam = FF.Ara(FCtx, AHedef) == 0;
    SesSaatiniSifirla(tamam ? AHedef : SaatOku());
    if (tamam) {
        FCoz.SaatMs = AHedef;
        FCoz.SaatBaslangic = SaatMs();
        FSonKonumMs = AHedef;
        FCoz.AtlaMs = AHedef;
    }
    return tamam;
}

// Decode thread: a failed zlv_oku. A refused packet or a frame the decoder could not deliver
// is damage of the input: logged once per burst and skipped, as long as decoding goes on to
// deliver units. True when playback is to stop with the error.
bool TFFMotor::CozmeHatasi(std::int32_t ASonuc)
{
    QString metin = QStringLiteral("cozme hatasi %1").arg(ASonuc);
    if (FF.Hata) {
        const char* t = FF.Hata(FCtx);
        metin += QStringLiteral(": ") + QString::fromUtf8(t ? t : "");
    }
    const std::int64_t simdi = SaatMs();
    if (ASonuc == ZLV_HATA_PAKET || ASonuc == ZLV_HATA_COZUCU) {
        if (FCoz.HataDizisi == 0) {
            FCoz.HataSuresiMs = 0;
            IpGunlukYaz(QStringLiteral("FF: bozuk veri atlandi - ") + metin);
        } else if (!Komutlar().Duraklat) {
            FCoz.HataSuresiMs += simdi - FCoz.HataSonMs;
        }
        FCoz.HataSonMs = simdi;
        ++FCoz.HataDizisi;
        ++FCoz.ToplamAtlanan;
        if (FCoz.HataDizisi < HataDizisiSiniri && FCoz.HataSuresiMs < HataSuresiSiniriMs)
            return false;
    }
    HataKoy(metin);
    FDurum = odHata;
    FBittiOlayi = true;
    Bildir();
    return true;
}

// Decode thread: how much sound zlv_oku may hand out at once. At a speed other than 1 the
// library fills the whole buffer before it gives the filter's sound out, so the buffer is kept
// to HizliSesMs there (a full second would hold the first sound back behind the pictures).
std::int32_t TFFMotor::SesKapasitesi()
{
    const std::int64_t cerceve = static_cast<std::int64_t>(std::max(1, FKanal.load())) * 2;
    if (FCoz.Hiz == 1.0 || FSaniyeBayt <= 0)
        return SesTamponBayt;
    const std::int64_t bayt = FSaniyeBayt * HizliSesMs / 1000 / cerceve * cerceve;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bayt, cerceve, SesTamponBayt));
}

// The decode thread's loop: a command first (stop, seek, pause), then one unit from the
// library, handed to its phase.
void TFFMotor::CozDongusu()
{
    std::vector<std::uint8_t> sesTampon(SesTamponBayt);
    FCoz.SaatBaslangic = SaatMs();
    FCoz.SaatMs = 0;
    bool duraklatildi = false;
    const bool sesli = FSesVar && FWave;

    for (;;) {
        GecisiDenetle();
        const TKomutlar komut = Komutlar();
        if (komut.Dur)
            break;
        if (komut.FilmIstegi)
            FilmIstekleriniIsle();
        if (komut.AraMs >= 0 && !AramaKomutu(komut))
            continue;
        KareleriBoyutlandir(komut);
        if (DuraklatmaBekle(komut, duraklatildi))
            continue;
        NabizYaz();

        std::int64_t resimMs = -1;
        std::int64_t sesMs = -1;
        std::int32_t bayt = 0;
        const std::int32_t r = FF.Oku(FCtx, FKareCalis.empty() ? nullptr : FKareCalis.data(),
                                      &resimMs, sesTampon.data(), SesKapasitesi(), &bayt, &sesMs);
        if (r == ZLV_SES || r == ZLV_GORUNTU) {
            if (FCoz.HataDizisi > 0)
                IpGunlukYaz(
                    QStringLiteral("FF: bozuk veriden sonra devam (%1 hata)").arg(FCoz.HataDizisi));
            FCoz.HataDizisi = 0;
        }
        if (r == ZLV_SES || r == ZLV_GORUNTU)
            AkisBasliginiDenetle();
        if (r == ZLV_SES)
            SesBirimi(sesTampon.data(), std::clamp(bayt, 0, SesTamponBayt), sesMs, sesli);
        else if (r == ZLV_GORUNTU)
            ResimBirimi(resimMs, sesli);
        else if (r == ZLV_SON)
            MedyaSonu(sesli);
        else if (CozmeHatasi(r))
            break;
    }
}

// Decode thread: a seek asked for, taken only if no newer one came meanwhile (the last
// wins). False when a newer one came: the loop starts over with it.
bool TFFMotor::AramaKomutu(const TKomutlar& AKomut)
{
    AramayiYap(AKomut.AraMs);
    {
        std::lock_guard kilit(FKomutKilit);
        if (FKomut.AraMs != AKomut.AraMs)
            return false;
        FKomut.AraMs = -1;
    }
    FCoz.Onizleme = AKomut.Duraklat && FVideoVar && !FKareCalis.empty();
    FCoz.AramaResmi = !AKomut.Duraklat && FVideoVar && !FKareCalis.empty();
    FCoz.OnizlemeMs = AKomut.AraMs;
    FCoz.HataDizisi = 0;
    return true;
}

// Decode thread: while paused (and no picture of a seek is due), waits for a command; the
// tick clock holds still meanwhile. True when it waited: the loop looks at the commands again.
bool TFFMotor::DuraklatmaBekle(const TKomutlar& AKomut, bool& ADuraklatildi)
{
    if (AKomut.Duraklat && !FCoz.Onizleme) {
        if (!ADuraklatildi) {
            FCoz.SaatMs = SaatKonumMs();
            ADuraklatildi = true;
        }
        // A subtitle the library is still drawing for the picture shown is fetched shortly.
        KomutBekle(FCoz.AltyaziBekliyor ? AltyaziYoklamaMs : UzunBeklemeMs, [](const TKomutlar& K) {
            return K.Dur || K.AraMs >= 0 || !K.Duraklat || K.BoyutDegisti;
        });
        if (FCoz.AltyaziBekliyor)
            DuraklamadaAltyaziyiTazele();
        return true;
    }
    if (ADuraklatildi && !AKomut.Duraklat) {
        FCoz.SaatBaslangic = SaatMs();
        ADuraklatildi = false;
    }
    return false;
}

// Decode thread: the heartbeat line, on the first pass and every 5 s after.
void TFFMotor::NabizYaz()
{
    const std::int64_t simdi = SaatMs();
    if (FCoz.NabizYazildi && simdi - FCoz.NabizMs <= 5000)
        return;
    FCoz.NabizMs = simdi;
    FCoz.NabizYazildi = true;
    IpGunlukYaz(QStringLiteral("FF nabiz: konum=%1 ms kare=%2 ses_yazilan=%3 durum=%4")
                    .arg(KonumMs())
                    .arg(FCoz.KareSayaci)
                    .arg(FCoz.SesSayaci)
                    .arg(static_cast<int>(FDurum.load())));
}

// Decode thread: a chunk of ABayt bytes of sound stamped AMs.
void TFFMotor::SesBirimi(const std::uint8_t* AVeri, std::int32_t ABayt, std::int64_t AMs,
                         bool ASesli)
{
    AMs = GecikmeliSesMs(AMs, ASesli);
    if (ASesli) {
        const std::int32_t atla = HedeftenOncesi(AMs, ABayt);
        if (atla < ABayt) {
            const std::int64_t ms = atla > 0 ? FCoz.AtlaMs : AMs;
            FCoz.AtlaMs = -1;
            SesYaz(AVeri + atla, ABayt - atla, ms);
            ++FCoz.SesSayaci;
        }
    } else if (AMs >= 0 && FKareCalis.empty()) {
        // Without sound output and without pictures, the stamps of the sound pace the
        // playback on the tick clock, as pictures would.
        ZamaniBekle(AMs, false);
    }
    // Without sound output the pictures, when there are any, give the position: the library
    // hands the sound out ahead of them, so its stamps would pull it forward and back.
    if (AMs >= 0 && !FCoz.Onizleme && (ASesli || FKareCalis.empty()))
        FSonKonumMs = AMs;
}

// Decode thread: a picture stamped AMs in the work frame, handed over when its time comes.
void TFFMotor::ResimBirimi(std::int64_t AMs, bool ASesli)
{
    if (FCoz.Onizleme) {
        // A seek while paused: the picture at the target is shown, still paused.
        if (AMs < 0 || AMs >= FCoz.OnizlemeMs) {
            FCoz.Onizleme = false;
            KareyiTeslimEt(AMs);
        }
        return;
    }
    if (FCoz.AramaResmi && (AMs < 0 || AMs >= FCoz.OnizlemeMs)) {
        FCoz.AramaResmi = false;
        if (AMs < 0 || AMs - FCoz.OnizlemeMs <= AramaResmiPayiMs) {
            if (AMs >= 0 && !ASesli)
                FSonKonumMs = AMs;
            KareyiTeslimEt(AMs);
            return;
        }
    }
    if (AMs >= 0) {
        // A seek or stop meanwhile: the picture belongs to the old place.
        if (!ZamaniBekle(AMs, ASesli))
            return;
        if (!ASesli)
            FSonKonumMs = AMs;
    }
    KareyiTeslimEt(AMs);
}

// Decode thread: the end of the medium. Once the sound has played out (and no seek came),
// reports the end once and waits for a seek or the stop.
void TFFMotor::MedyaSonu(bool ASesli)
{
    FCoz.Onizleme = false;
    FCoz.AramaResmi = false;
    // Gapless: the prepared item's sound goes on behind this one's, without waiting.
    if (ASesli && SiradakineGec())
        return;
    if (ASesli)
        SesBitisiniBekle();
    if (AramaVar())
        return;
    if (ASesli) {
        std::lock_guard kilit(FSaatKilit);
        FSaat.Tut(FSaat.Ms(FWave->CalinanBayt(), SaatMs()));
    }
    FDurum = odDurdu;
    FSondaBekliyor = true;
    FBittiOlayi = true;
    Bildir();
    while (!AramaVar())
        KomutBekle(UzunBeklemeMs, [](const TKomutlar& K) { return K.Dur || K.AraMs >= 0; });
}

// Holds a unit stamped AMs until the clock (ResimSaatiMs when ASesli, else the tick clock) is
// less than ResimPayiMs short of it; waits while paused. False when a stop or seek came
// first. Bounded: a stamp more than KesintiEsigiMs away is a discontinuity of the time line.
bool TFFMotor::ZamaniBekle(std::int64_t AMs, bool ASesli)
{
    bool duraklatildi = false;
    for (;;) {
        const TKomutlar komut = Komutlar();
        if (komut.Dur || komut.AraMs >= 0)
            return false;
        if (komut.Duraklat) {
            if (!ASesli && !duraklatildi)
                FCoz.SaatMs = SaatKonumMs();
            duraklatildi = true;
            KomutBekle(UzunBeklemeMs,
                       [](const TKomutlar& K) { return K.Dur || K.AraMs >= 0 || !K.Duraklat; });
            continue;
        }
        if (duraklatildi) {
            duraklatildi = false;
            if (!ASesli)
                FCoz.SaatBaslangic = SaatMs();
        }
        if (ASesli)
            SesiBesle();
        const std::int64_t saat = ASesli ? ResimSaatiMs() : SaatKonumMs();
        const std::int64_t fark = AMs - saat;
        if (!ASesli && fark < -KesintiEsigiMs) {
            FCoz.SaatMs = AMs;
            FCoz.SaatBaslangic = SaatMs();
            return true;
        }
        if (fark < ResimPayiMs)
            return true;
        // With sound, a stamp that the sound queued already reaches is no discontinuity: the
        // sound clock gets there as it plays (a jump of the whole time line).
        if (fark > KesintiEsigiMs && (!ASesli || AMs > SesSonuMs() + KesintiEsigiMs)) {
            if (!ASesli) {
                FCoz.SaatMs = AMs;
                FCoz.SaatBaslangic = SaatMs();
            }
            return true;
        }
        // Sleeps until the picture is due by the clock just read (both clocks run at the
        // speed), at least 1 ms; a stop, seek or pause wakes it at once.
        const auto bekle =
            static_cast<std::int64_t>(static_cast<double>(fark - ResimPayiMs) / FCoz.Hiz);
        KomutBekle(std::clamp<std::int64_t>(bekle + 1, 1, UzakBeklemeMs),
                   [](const TKomutlar& K) { return K.Dur || K.AraMs >= 0 || K.Duraklat; });
    }
}

// At the end of the media: queues what is left and waits until the device has played it.
// Bounded by stop, seek, and a device that stops playing for TakilmaSiniriMs while not paused.
void TFFMotor::SesBitisiniBekle()
{
    for (;;) {
        SesiAkit();
        const bool birikimBos = FCoz.BirikimBas == FCoz.Birikim.size();
        if (birikimBos)
            DolanBloguGonder();
        const TKomutlar komut = Komutlar();
        if (komut.Dur || komut.AraMs >= 0)
            return;
        const std::int64_t kalan = FCoz.GonderilenBayt - FWave->CalinanBayt();
        if ((birikimBos && kalan <= 0) || TakildiMi())
            return;
        // Playing, the wait ends about when the last byte queued is heard.
        std::int64_t bekle = komut.Duraklat ? UzunBeklemeMs : UzakBeklemeMs;
        if (!komut.Duraklat && birikimBos && FSaniyeBayt > 0)
            bekle = std::clamp<std::int64_t>(kalan * 1000 / FSaniyeBayt + 1, 1, bekle);
        KomutBekle(GecisBeklemesi(bekle),
                   [](const TKomutlar& K) { return K.Dur || K.AraMs >= 0 || K.BlokBitti; });
        GecisiDenetle();
    }
}

// Decode thread: the tick clock, which holds still while paused.
std::int64_t TFFMotor::SaatKonumMs()
{
    const std::int64_t gecen = SaatMs() - FCoz.SaatBaslangic;
    return FCoz.SaatMs + (FCoz.Hiz == 1.0
                              ? gecen
                              : static_cast<std::int64_t>(static_cast<double>(gecen) * FCoz.Hiz));
}
