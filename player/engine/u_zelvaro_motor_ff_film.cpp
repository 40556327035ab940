// The films of the FFmpeg engine: the tracks and chapters of the open medium, the choice of
// sound and subtitle track, subtitle files added by hand, the subtitle delay, the playback
// speed and the subtitle overlay.
//
// The session belongs to the decode thread while it runs, so every choice goes to it as a
// request (FilmIstegiVer), carried out between two units or in any of its waits. What the
// window reads (the lists) is a copy made at open.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "u_zelvaro_gunluk.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// How long the window waits for the decode thread to take a subtitle file's request before it
// gives up (the thread takes requests between units, so normally within milliseconds).
constexpr std::int64_t DosyaBeklemeMs = 10000;
// How long a picture waits for its subtitle drawn by the library (when the library's drawer
// is free); past it the overlay shown stays and catches up at a later picture.
constexpr std::int32_t AltyaziBeklemeMs = 15;

// The library's reasons for a subtitle file it did not take (its texts are for the log),
// for the user.
QString AltyaziHatasiKullaniciya(const QString& AHata)
{
    static const struct {
        const char* Kutuphane;
        const char* Kullanici;
    } Tablo[] = {
        {"altyazi dosyasi cok buyuk (16 MiB ustu)", "dosya çok büyük (16 MiB üstü)"},
        {"altyazi dosyasi acilamadi: normal bir dosya degil", "normal bir dosya değil"},
        {"altyazi dosyasi acilamadi", "dosya açılamadı"},
        {"altyazi dosyasi okunamadi", "dosya okunamadı"},
        {"altyazi dosyasi tanimadi", "altyazı biçimi tanınmadı"},
        {"altyazi dosyasinda metin altyazisi yok", "dosyada metin altyazısı yok"},
        {"altyazi metni cozulemedi", "altyazı metni çözülemedi"},
        {"altyazi cozucusu yok", "altyazı çözücüsü yok"},
        {"altyazi cozucusu acilamadi", "altyazı çözücüsü açılamadı"},
        {"altyazi cozucusu kurulamadi", "altyazı çözücüsü kurulamadı"},
        {"libass kurulamadi", "libass kurulamadı"},
        {"bellek", "bellek yetmedi"},
        {"yol cevrilemedi (gecersiz UTF-16 ya da 2048 bayttan uzun)",
         "yol çevrilemedi (geçersiz UTF-16 ya da 2048 bayttan uzun)"},
        {"altyazi yok", "bu ortamda altyazı yok"},
    };
    for (const auto& t : Tablo)
        if (AHata == QLatin1String(t.Kutuphane))
            return QString::fromUtf8(t.Kullanici);
    return AHata;
}

// Why a file beside the media was left out: for the user, and for the log.
struct TAtlamaMetni {
    const char* Kullanici;
    const char* Gunluk;
};
TAtlamaMetni AtlamaMetni(std::int32_t ANeden)
{
    switch (ANeden) {
    case ZLV_ATLANDI_BUYUK:
        return {"çok büyük (16 MiB üstü)", "cok buyuk (16 MiB ustu)"};
    case ZLV_ATLANDI_TOPLAM:
        return {"yandaki altyazılar birlikte 32 MiB'ı aşıyor",
                "yandaki altyazilar birlikte 32 MiB ustu"};
    case ZLV_ATLANDI_METIN_DEGIL:
        return {"altyazı metni değil", "altyazi metni degil"};
    default:
        return {"okunamadı", "okunamadi"};
    }
}

TIz IzYap(std::int32_t AIndeks, const zlv_akis& AAkis)
{
    TIz iz;
    iz.Kimlik = AIndeks;
    iz.Tur = AAkis.tur == ZLV_TUR_SES ? itSes : itAltyazi;
    iz.Dil =
        QString::fromUtf8(AAkis.dil, static_cast<qsizetype>(strnlen(AAkis.dil, sizeof AAkis.dil)));
    iz.Baslik = QString::fromUtf8(
        AAkis.baslik, static_cast<qsizetype>(strnlen(AAkis.baslik, sizeof AAkis.baslik)));
    iz.Kodek = QString::fromUtf8(AAkis.kodek,
                                 static_cast<qsizetype>(strnlen(AAkis.kodek, sizeof AAkis.kodek)));
    iz.Varsayilan = AAkis.varsayilan != 0;
    iz.Zorunlu = AAkis.zorunlu != 0;
    iz.DisDosya = AAkis.dosya != 0;
    return iz;
}

QString KutuphaneHatasi(zlv_oturum* ACtx)
{
    const char* t = FF.Hata ? FF.Hata(ACtx) : nullptr;
    return QString::fromUtf8(t ? t : "");
}

} // namespace

// Ac, before the decode thread starts: the lists, the tracks in use, the speed kept.
void TFFMotor::FilmAc()
{
    FIzler.clear();
    FBolumler.clear();
    FAtlananAltyazilar.clear();
    FSeciliSes = -1;
    FSeciliAltyazi = -1;
    {
        std::lock_guard kilit(FKomutKilit);
        FIstekler.clear();
        FDosyaCevabi = TDosyaCevabi{};
    }
    {
        std::lock_guard kilit(FKilit);
        std::vector<std::uint8_t>().swap(FYazi);
        FYaziW = FYaziH = 0;
        FYaziVar = false;
    }
    if (FFFilm.AkisSayisi && FFFilm.AkisBilgisi) {
        const std::int32_t n = FFFilm.AkisSayisi(FCtx);
        for (std::int32_t i = 0; i < n; ++i) {
            zlv_akis akis{};
            akis.boyut = sizeof akis;
            if (FFFilm.AkisBilgisi(FCtx, i, &akis) != 0)
                continue;
            if (akis.tur == ZLV_TUR_SES || akis.tur == ZLV_TUR_ALTYAZI)
                FIzler.push_back(IzYap(i, akis));
        }
    }
    if (FFFilm.SeciliAkislar) {
        std::int32_t ses = -1, altyazi = -1;
        FFFilm.SeciliAkislar(FCtx, nullptr, &ses, &altyazi);
        FSeciliSes = ses;
        FSeciliAltyazi = altyazi;
    }
    if (FFFilm.BolumSayisi && FFFilm.BolumBilgisi) {
        const std::int32_t n = FFFilm.BolumSayisi(FCtx);
        for (std::int32_t i = 0; i < n; ++i) {
            std::int64_t bas = 0, bit = 0;
            char baslik[512] = {};
            if (FFFilm.BolumBilgisi(FCtx, i, &bas, &bit, baslik, sizeof baslik) != 0)
                continue;
            baslik[sizeof baslik - 1] = 0;
            FBolumler.push_back({std::max<std::int64_t>(0, bas), QString::fromUtf8(baslik)});
        }
    }
    // The subtitle files beside it that were left out: named once, in the log and to the user.
    if (FFFilm.AltyaziAtlanan) {
        for (std::int32_t i = 0;; ++i) {
            std::int32_t neden = 0;
            char ad[512] = {};
            if (FFFilm.AltyaziAtlanan(FCtx, i, &neden, ad, sizeof ad) != 0)
                break;
            const QString dosya = QString::fromUtf8(ad);
            const TAtlamaMetni metin = AtlamaMetni(neden);
            GunlukYazQ(QStringLiteral("FF: altyazi dosyasi atlandi: ") + dosya +
                       QStringLiteral(" - ") + QString::fromUtf8(metin.Gunluk));
            FAtlananAltyazilar.push_back(dosya + QStringLiteral(": ") +
                                         QString::fromUtf8(metin.Kullanici));
        }
    }
    if (FAltyaziBoyut != 100 && FFFilm.AltyaziBoyut)
        FFFilm.AltyaziBoyut(FCtx, FAltyaziBoyut);
    FCoz.Hiz = 1.0;
    if (FHiz != 1.0 && FFFilm.Hiz && FFFilm.Hiz(FCtx, FHiz) == 0)
        FCoz.Hiz = FHiz;
    FCoz.Esit = {};
    if (FEsit.Sayi > 0)
        EsitleyiciVer(FCtx, FEsit);
    SesGecikmesiVer(FSesGecikmesiMs);
    if (FFFilm.Gecmeli)
        FFFilm.Gecmeli(FCtx, FGecmeli);
}

void TFFMotor::FilmIstegiVer(TFilmIstegi AIstek)
{
    KomutVer(FKomutKilit, FUyanma, [&] {
        AIstek.Sira = ++FIstekSirasi;
        FIstekler.push_back(std::move(AIstek));
        FKomut.FilmIstegi = true;
    });
}

// Decode thread: carries out the requests waiting, in their order.
void TFFMotor::FilmIstekleriniIsle()
{
    for (;;) {
        TFilmIstegi istek;
        {
            std::lock_guard kilit(FKomutKilit);
            if (FIstekler.empty()) {
                FKomut.FilmIstegi = false;
                return;
            }
            istek = std::move(FIstekler.front());
            FIstekler.pop_front();
            FKomut.FilmIstegi = !FIstekler.empty();
        }
        FilmIstegiIsle(istek);
    }
}

// Decode thread, between library calls.
void TFFMotor::FilmIstegiIsle(const TFilmIstegi& AIstek)
{
    switch (AIstek.Tur) {
    case ikSes:
        // The library goes on where the last chunk ended: neither a seek nor a clock reset.
        if (FFFilm.SesSec == nullptr || FFFilm.SesSec(FCtx, AIstek.Kimlik) != 0) {
            IpGunlukYaz(QStringLiteral("FF: ses izi secilemedi (%1): ").arg(AIstek.Kimlik) +
                        KutuphaneHatasi(FCtx));
            std::int32_t ses = -1;
            if (FFFilm.SeciliAkislar)
                FFFilm.SeciliAkislar(FCtx, nullptr, &ses, nullptr);
            FSeciliSes = ses;
        }
        break;
    case ikAltyazi:
        if (FFFilm.AltyaziSec == nullptr || FFFilm.AltyaziSec(FCtx, AIstek.Kimlik) != 0) {
            IpGunlukYaz(QStringLiteral("FF: altyazi secilemedi (%1): ").arg(AIstek.Kimlik) +
                        KutuphaneHatasi(FCtx));
            std::int32_t altyazi = -1;
            if (FFFilm.SeciliAkislar)
                FFFilm.SeciliAkislar(FCtx, nullptr, nullptr, &altyazi);
            FSeciliAltyazi = altyazi;
        }
        DuraklamadaAltyaziyiTazele();
        break;
    case ikGecikme:
        if (FFFilm.AltyaziGecikme)
            FFFilm.AltyaziGecikme(FCtx, AIstek.Ms);
        DuraklamadaAltyaziyiTazele();
        break;
    case ikBoyut:
        if (FFFilm.AltyaziBoyut)
            FFFilm.AltyaziBoyut(FCtx, AIstek.Kimlik);
        DuraklamadaAltyaziyiTazele();
        break;
    case ikHiz:
        if (FFFilm.Hiz && FFFilm.Hiz(FCtx, AIstek.Hiz) == 0) {
            // The tick clock goes on from where it stands at the new speed (held while paused:
            // the pause keeps its own reading).
            if (!Komutlar().Duraklat) {
                FCoz.SaatMs = SaatKonumMs();
                FCoz.SaatBaslangic = SaatMs();
            }
            FCoz.Hiz = AIstek.Hiz;
        }
        break;
    case ikEsitleyici:
        EsitleyiciVer(FCtx, AIstek.Esit);
        break;
    case ikSesGecikmesi:
        SesGecikmesiVer(AIstek.Ms);
        break;
    case ikGecmeli:
        if (FFFilm.Gecmeli)
            FFFilm.Gecmeli(FCtx, AIstek.Kimlik);
        break;
    case ikDosya: {
        TDosyaCevabi cevap;
        cevap.Sira = AIstek.Sira;
        const std::int32_t indeks =
            FFFilm.AltyaziDosyasiAc ? FFFilm.AltyaziDosyasiAc(FCtx, AIstek.Yol.c_str()) : -1;
        zlv_akis akis{};
        akis.boyut = sizeof akis;
        if (indeks < 0 || FFFilm.AkisBilgisi == nullptr ||
            FFFilm.AkisBilgisi(FCtx, indeks, &akis) != 0) {
            cevap.Hata = KutuphaneHatasi(FCtx);
            if (cevap.Hata.isEmpty())
                cevap.Hata = QStringLiteral("altyazi dosyasi okunamadi");
        } else if (FFFilm.AltyaziSec == nullptr || FFFilm.AltyaziSec(FCtx, indeks) != 0) {
            cevap.Hata = KutuphaneHatasi(FCtx);
        } else {
            DuraklamadaAltyaziyiTazele();
            cevap.Tamam = true;
            cevap.Iz = IzYap(indeks, akis);
            cevap.Iz.Tur = itAltyazi;
            cevap.Iz.DisDosya = true;
            FSeciliAltyazi = indeks;
        }
        {
            std::lock_guard kilit(FKomutKilit);
            FDosyaCevabi = std::move(cevap);
        }
        FCevap.notify_all();
        break;
    }
    }
}

// Decode thread, while paused: the picture shown stays, so its subtitle is drawn again at once
// for a choice or a delay just taken (while playing, the next picture brings it).
void TFFMotor::DuraklamadaAltyaziyiTazele()
{
    if (!Komutlar().Duraklat)
        return;
    std::int64_t ms = -1;
    {
        std::lock_guard kilit(FKilit);
        if (FKareHazir)
            ms = FKareMs;
    }
    if (ms < 0)
        return;
    AltyaziHazirla(ms);
    Bildir();
}

// Decode thread, before a picture stamped AMs is handed over: the subtitle due with it, drawn
// by the library into the thread's overlay at the size the picture is drawn at; the overlay
// shown changes only when the library says its content did (and then only the rows it drew
// in before or now). The library draws on a thread of its own and is waited for a bounded
// time only, so a subtitle slow to draw never holds the pictures and the sound: the overlay
// shown then stays until the drawing has caught up. With subtitles off nothing is shown,
// whatever the library still holds.
void TFFMotor::AltyaziHazirla(std::int64_t AMs)
{
    if ((FFFilm.AltyaziCiz == nullptr && FFFilm.AltyaziCizSinirli == nullptr) || AMs < 0)
        return;
    if (FSeciliAltyazi.load() < 0 && !FCoz.YaziDolu)
        return;
    const TKomutlar komut = Komutlar();
    const std::int32_t w = std::clamp(komut.YaziW, 0, 16384);
    const std::int32_t h = std::clamp(komut.YaziH, 0, 16384);
    if (w <= 0 || h <= 0)
        return;
    const bool yeniBoy = w != FCoz.YaziW || h != FCoz.YaziH;
    if (yeniBoy) {
        FCoz.Yazi.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        FCoz.YaziW = w;
        FCoz.YaziH = h;
        std::fill(std::begin(FCoz.YaziKutu), std::end(FCoz.YaziKutu), 0);
    }
    std::int32_t degisti = 0;
    std::int32_t kutu[4] = {};
    const std::int32_t r =
        FFFilm.AltyaziCizSinirli != nullptr
            ? FFFilm.AltyaziCizSinirli(FCtx, AMs, w, h, FCoz.Yazi.data(), w * 4, &degisti, kutu,
                                       AltyaziBeklemeMs)
            : FFFilm.AltyaziCiz(FCtx, AMs, w, h, FCoz.Yazi.data(), w * 4, &degisti, kutu);
    // 2 added: the library is still drawing the subtitle of AMs.
    FCoz.AltyaziBekliyor = r >= 0 && (r & 2) != 0;
    if (r < 0)
        return;
    if (degisti == 0 && !yeniBoy) {
        // The content is as it was; whether it shows follows the choice (turned off and on
        // again before the library drew anything else, the same line comes back).
        std::lock_guard kilit(FKilit);
        FYaziVar = (r & 1) != 0 && FSeciliAltyazi.load() >= 0;
        return;
    }
    // The rows of the old box and the new one: outside both the overlay is 0 on both sides.
    std::int32_t ust = h;
    std::int32_t alt = 0;
    for (const std::int32_t* k :
         {static_cast<const std::int32_t*>(FCoz.YaziKutu), static_cast<const std::int32_t*>(kutu)})
        if (k[2] > 0 && k[3] > 0) {
            ust = std::min(ust, std::clamp(k[1], 0, h));
            alt = std::max(alt, std::clamp(k[1] + k[3], 0, h));
        }
    std::copy(std::begin(kutu), std::end(kutu), std::begin(FCoz.YaziKutu));
    FCoz.YaziDolu = (r & 1) != 0;
    std::lock_guard kilit(FKilit);
    const size_t bayt = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (FYaziW != w || FYaziH != h || FYazi.size() != bayt) {
        FYazi = FCoz.Yazi;
        FYaziW = w;
        FYaziH = h;
    } else if (alt > ust) {
        const size_t satir = static_cast<size_t>(w) * 4;
        std::memcpy(FYazi.data() + static_cast<size_t>(ust) * satir,
                    FCoz.Yazi.data() + static_cast<size_t>(ust) * satir,
                    static_cast<size_t>(alt - ust) * satir);
    }
    // Read under the frame lock, where the window clears the overlay when it turns them off.
    FYaziVar = (r & 1) != 0 && FSeciliAltyazi.load() >= 0;
}

std::vector<TIz> TFFMotor::Izler()
{
    return FCtx != nullptr ? FIzler : std::vector<TIz>{};
}

std::int32_t TFFMotor::SeciliIz(TIzTuru ATur)
{
    if (FCtx == nullptr)
        return -1;
    return ATur == itSes ? FSeciliSes.load() : FSeciliAltyazi.load();
}

bool TFFMotor::IzSec(TIzTuru ATur, std::int32_t AKimlik)
{
    if (FCtx == nullptr || !FThread)
        return false;
    const bool var = std::any_of(FIzler.begin(), FIzler.end(), [&](const TIz& AIz) {
        return AIz.Tur == ATur && AIz.Kimlik == AKimlik;
    });
    if (ATur == itSes) {
        if (!var || FFFilm.SesSec == nullptr)
            return false;
        FSeciliSes = AKimlik;
    } else {
        if ((!var && AKimlik != -1) || FFFilm.AltyaziSec == nullptr)
            return false;
        FSeciliAltyazi = AKimlik;
        if (AKimlik < 0) {
            // Off at once: the next paint has no subtitle, playing or paused.
            {
                std::lock_guard kilit(FKilit);
                FYaziVar = false;
            }
            if (FPencere != nullptr)
                FPencere->update();
        }
    }
    TFilmIstegi istek;
    istek.Tur = ATur == itSes ? ikSes : ikAltyazi;
    istek.Kimlik = AKimlik;
    FilmIstegiVer(std::move(istek));
    return true;
}

// Waits for the decode thread's answer: the library reads and parses the file on that thread.
bool TFFMotor::AltyaziDosyasiEkle(const QString& ADosya)
{
    // SonHata's texts here are for the user (the status line); the log gets its own.
    if (FCtx == nullptr || !FThread) {
        HataKoy(QStringLiteral("açık medya yok"));
        return false;
    }
    if (FFFilm.AltyaziDosyasiAc == nullptr || FFFilm.AltyaziSec == nullptr) {
        HataKoy(QStringLiteral("çözücü kitaplığı altyazı dosyası açamıyor"));
        GunlukYazQ(QStringLiteral("FF: kutuphane altyazi dosyasi acamiyor"));
        return false;
    }
    const QFileInfo bilgi(ADosya);
    if (!bilgi.isFile() || !bilgi.isReadable()) {
        HataKoy(QStringLiteral("dosya okunamıyor: ") + ADosya);
        GunlukYazQ(QStringLiteral("FF: altyazi dosyasi okunamiyor: ") + ADosya);
        return false;
    }
    TFilmIstegi istek;
    istek.Tur = ikDosya;
    istek.Yol = ADosya.toStdU16String();
    std::uint64_t sira = 0;
    TDosyaCevabi cevap;
    {
        std::unique_lock kilit(FKomutKilit);
        sira = ++FIstekSirasi;
        istek.Sira = sira;
        FIstekler.push_back(std::move(istek));
        FKomut.FilmIstegi = true;
        FUyanma.notify_all();
        const bool geldi = FCevap.wait_for(kilit, std::chrono::milliseconds(DosyaBeklemeMs),
                                           [&] { return FDosyaCevabi.Sira == sira; });
        if (!geldi) {
            const auto yer = std::find_if(FIstekler.begin(), FIstekler.end(),
                                          [&](const TFilmIstegi& AI) { return AI.Sira == sira; });
            if (yer != FIstekler.end()) {
                FIstekler.erase(yer);
                FKomut.FilmIstegi = !FIstekler.empty();
                HataKoy(QStringLiteral("altyazı dosyası zaman aşımı: ") + ADosya);
                GunlukYazQ(QStringLiteral("FF: altyazi dosyasi zaman asimi: ") + ADosya);
                return false;
            }
            // Taken already: the library is reading it; its answer comes.
            FCevap.wait(kilit, [&] { return FDosyaCevabi.Sira == sira; });
        }
        cevap = FDosyaCevabi;
    }
    if (!cevap.Tamam) {
        HataKoy(AltyaziHatasiKullaniciya(cevap.Hata));
        GunlukYazQ(QStringLiteral("FF: altyazi dosyasi acilamadi: ") + ADosya +
                   QStringLiteral(" - ") + cevap.Hata);
        return false;
    }
    FIzler.push_back(cevap.Iz);
    FSeciliAltyazi = cevap.Iz.Kimlik;
    return true;
}

void TFFMotor::AltyaziGecikmesiAyarla(std::int64_t AMs)
{
    if (FCtx == nullptr || !FThread || FFFilm.AltyaziGecikme == nullptr)
        return;
    TFilmIstegi istek;
    istek.Tur = ikGecikme;
    istek.Ms = AMs;
    FilmIstegiVer(std::move(istek));
}

void TFFMotor::AltyaziBoyutuAyarla(std::int32_t AYuzde)
{
    FAltyaziBoyut = std::clamp(AYuzde, 25, 400);
    if (FCtx == nullptr || !FThread || FFFilm.AltyaziBoyut == nullptr)
        return;
    TFilmIstegi istek;
    istek.Tur = ikBoyut;
    istek.Kimlik = FAltyaziBoyut;
    FilmIstegiVer(std::move(istek));
}

std::vector<QString> TFFMotor::AtlananAltyazilar()
{
    return FCtx != nullptr ? FAtlananAltyazilar : std::vector<QString>{};
}

std::vector<TBolum> TFFMotor::Bolumler()
{
    return FCtx != nullptr ? FBolumler : std::vector<TBolum>{};
}

bool TFFMotor::HizAyarla(double AHiz)
{
    if (!(AHiz >= 0.5 && AHiz <= 2.0))
        return false;
    QString neden;
    if (!Kullanilabilir(neden) || FFFilm.Hiz == nullptr)
        return AHiz == 1.0;
    FHiz = AHiz;
    if (FCtx != nullptr && FThread) {
        TFilmIstegi istek;
        istek.Tur = ikHiz;
        istek.Hiz = AHiz;
        FilmIstegiVer(std::move(istek));
    }
    return true;
}

void TFFMotor::BuyutAyarla(bool ABuyut)
{
    FBuyut = ABuyut;
    BoyutIste();
    if (FPencere != nullptr)
        FPencere->update();
}
