// The FFmpeg engine: binding of the decoder library, the media lifecycle and the commands.
// The decode thread is in u_zelvaro_motor_ff_coz.cpp, the video frames in
// u_zelvaro_motor_ff_kare.cpp.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"
#include "zlv_bagla.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QWidget>

#include <dlfcn.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

#ifndef ZELVARO_FF_SONAMELER
#define ZELVARO_FF_SONAMELER "libavformat, libavcodec, libavutil, libswscale, libswresample"
#endif

TFFBaglanti FF;
TZlvFilmBaglantisi FFFilm;

namespace {

// The binding state: written once by the first FFYukle, then only read. Under GYukleKilit.
std::mutex GYukleKilit;
// With FFNeden this gives three states: false with an empty reason means not tried yet, true means
// bound, false with a reason means failed for good. Each failing path must therefore set FFNeden.
bool FFYuklendi = false;
QString FFNeden;

QString ProgramKlasoru()
{
    char yol[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", yol, sizeof yol - 1);
    if (n <= 0)
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // readlink writes no terminating zero, so the length has to come from n.
    return QFileInfo(QString::fromLocal8Bit(yol, static_cast<int>(n))).absolutePath();
}

// Loads libzelvaro_ff.so from the executable's folder and binds its exports. A failure is
// remembered: later calls return false at once with the same reason. Never unloaded.
bool FFYukle(QString& ANeden)
{
    std::lock_guard kilit(GYukleKilit);
    if (FFYuklendi)
        return true;
    if (!FFNeden.isEmpty()) {
        ANeden = FFNeden;
        return false;
    }
    const QString yol = ProgramKlasoru() + QStringLiteral("/libzelvaro_ff.so");
    if (!QFileInfo::exists(yol)) {
        FFNeden = QStringLiteral("libzelvaro_ff.so yok: ") + yol;
        ANeden = FFNeden;
        return false;
    }
    TZlvBaglanti b;
    std::string neden;
    std::string eksik;
    if (!ZlvBagla(QFile::encodeName(yol).constData(), b, neden, eksik, RTLD_LAZY | RTLD_LOCAL)) {
        // The loader's own text names the file or symbol it could not resolve.
        FFNeden = QStringLiteral("libzelvaro_ff.so yuklenemedi (") +
                  QString::fromLocal8Bit(neden.c_str()).trimmed() +
                  QStringLiteral(") - ffmpeg DLL'leri (") + QStringLiteral(ZELVARO_FF_SONAMELER) +
                  QStringLiteral(") kelmira_zelvaro yaninda mi?");
        GunlukYazQ(QStringLiteral("FF: ") + FFNeden);
        ANeden = FFNeden;
        return false;
    }
    if (!b.Ac || !b.Kapat || !b.Bilgi || !b.Oku || !b.Ara) {
        FFNeden = QStringLiteral("libzelvaro_ff.so disa aktarimlari eksik");
        GunlukYazQ(QStringLiteral("FF: ") + FFNeden);
        ANeden = FFNeden;
        return false;
    }
    FF = b;
    FFYuklendi = true;
    std::string filmEksik;
    ZlvFilmBagla(QFile::encodeName(yol).constData(), FFFilm, filmEksik, RTLD_LAZY | RTLD_LOCAL);
    if (!filmEksik.empty())
        GunlukYazQ(QStringLiteral("FF: film islevleri eksik: ") +
                   QString::fromStdString(filmEksik));
    if (FF.Surum) {
        const char* surum = FF.Surum();
        GunlukYazQ(QStringLiteral("FF: ") + QString::fromUtf8(surum ? surum : ""));
    }
    return true;
}

const char* Evet(bool ADeger)
{
    return ADeger ? "True" : "False";
}

} // namespace

// Passes a view of the string's own UTF-16 buffer without converting it; the view is valid only
// while AMetin lives.
void GunlukYazQ(const QString& AMetin)
{
    GunlukYaz(std::u16string_view(reinterpret_cast<const char16_t*>(AMetin.utf16()),
                                  static_cast<size_t>(AMetin.size())));
}

// Counts from an arbitrary start and ignores changes of the system time, so only differences
// between two readings mean anything.
std::int64_t SaatMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Uyu(int AMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
}

TFFMotor::TFFMotor() : TFFMotor(TSesCihaziUretici(&SdlSesCihaziYarat)) {}

TFFMotor::TFFMotor(TSesCihaziUretici AUretici) : FSesUretici(std::move(AUretici))
{
    BildirimAc();
}

TFFMotor::~TFFMotor()
{
    Kapat();
    YedekleriKapat();
    BildirimKapat();
}

// The caller's thread (Ac, Kapat): each device kept closes, SDL joining its thread.
void TFFMotor::YedekleriKapat()
{
    for (TYedekCihaz& y : FYedekler)
        y.Cihaz->Kapat();
    FYedekler.clear();
}

bool TFFMotor::Kullanilabilir(QString& ANeden)
{
    ANeden.clear();
    return FFYukle(ANeden);
}

QString TFFMotor::KutuphaneSurumu()
{
    QString neden;
    if (!FFYukle(neden) || FF.Surum == nullptr)
        return QString();
    const char* surum = FF.Surum();
    return surum ? QString::fromUtf8(surum) : QString();
}

QString TFFMotor::Ad()
{
    return QStringLiteral("Zelvaro ffmpeg motoru");
}

void TFFMotor::HataKoy(const QString& AMetin)
{
    std::lock_guard kilit(FKilit);
    FHata = AMetin;
}

// The lock is held while the line is written, so once IpGunlugunuKapat has returned, no line from
// here is half written or still to come.
void TFFMotor::IpGunlukYaz(const QString& AMetin)
{
    std::lock_guard kilit(FGunlukKilit);
    if (FIpGunlugu)
        GunlukYazQ(AMetin);
}

void TFFMotor::Uyandir()
{
    KomutVer(FKomutKilit, FUyanma, [] {});
}

void TFFMotor::IpGunlugunuKapat()
{
    std::lock_guard kilit(FGunlukKilit);
    FIpGunlugu = false;
}

bool TFFMotor::Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim)
{
    static const std::atomic<bool> hicIptal{false};
    return KesilebilirAc(ADosya, AVideoPencere, ABildirim, hicIptal);
}

bool TFFMotor::KesilebilirAc(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim,
                             const std::atomic<bool>& AIptal)
{
    Kapat();
    HataKoy(QString());
    QString neden;
    if (!FFYukle(neden)) {
        HataKoy(neden);
        FDurum = odHata;
        return false;
    }
    FDosya = ADosya;
    FPencere = AVideoPencere;
    FBildirim = ABildirim;

    char hata[256] = {};
    const std::u16string yol = ADosya.toStdU16String();
    // The library asks AIptal while it waits (its interrupt callback); an older one cannot be
    // called off.
    const auto iptalMi = [](void* AVeri) -> std::int32_t {
        return static_cast<const std::atomic<bool>*>(AVeri)->load() ? 1 : 0;
    };
    FCtx = FFFilm.AcKesilir ? FFFilm.AcKesilir(yol.c_str(), hata, sizeof hata, iptalMi,
                                               const_cast<std::atomic<bool>*>(&AIptal))
                            : FF.Ac(yol.c_str(), hata, sizeof hata);
    if (FCtx == nullptr) {
        hata[sizeof hata - 1] = 0;
        const QString metin = QStringLiteral("ffmpeg: ") + QString::fromUtf8(hata);
        HataKoy(metin);
        FDurum = odHata;
        GunlukYazQ(QStringLiteral("FF acilamadi: ") + ADosya + QStringLiteral(" - ") + metin);
        return false;
    }

    std::int32_t videoVar = 0, w = 0, h = 0, sesVar = 0, hz = 0, kanal = 0;
    std::int64_t sure = 0;
    FF.Bilgi(FCtx, &videoVar, &w, &h, &sesVar, &hz, &kanal, &sure);
    FVideoVar = videoVar != 0 && w > 0 && h > 0;
    FW = FVideoVar ? w : 0;
    FH = FVideoVar ? h : 0;
    FSesVar = sesVar != 0 && hz > 0 && (kanal == 1 || kanal == 2);
    FHz = hz;
    FKanal = kanal;
    FSaniyeBayt = static_cast<std::int64_t>(std::max(0, hz)) * std::max(0, kanal) * 2;
    FSureMs = std::max<std::int64_t>(0, sure);
    {
        std::lock_guard kilit(FKilit);
        const size_t bayt = FVideoVar ? static_cast<size_t>(FW) * static_cast<size_t>(FH) * 4 : 0;
        FKare.assign(bayt, 0);
        FKareCalis.assign(bayt, 0);
        FKareW = FCalisW = FW;
        FKareH = FCalisH = FH;
        FKareMs = -1;
        FKareHazir = false;
    }
    {
        std::lock_guard kilit(FKomutKilit);
        FKomut = TKomutlar{};
    }
    FCoz = TCozDurumu{};
    FBittiOlayi = false;
    FSondaBekliyor = false;
    FSonKonumMs = 0;
    {
        std::lock_guard kilit(FSaatKilit);
        FSaat = TFFSaat(FSesVar ? FSaniyeBayt : 0);
    }

    if (FSesVar && !WaveAc()) {
        GunlukYaz("FF: waveOut acilamadi, sessiz devam");
        FSesVar = false;
    }
    SesSaatiniSifirla(0);
    // Opened stopped: the device and the clock run from Oynat on.
    if (FWave) {
        FWave->Duraklat();
        std::lock_guard kilit(FSaatKilit);
        FSaat.Duraklat(SaatMs());
    }
    // The size asked for the window's area, when it is known already (the same area as the
    // last medium's). The widget itself is not touched here: Ac may run off the window thread.
    FilmAc();
    BoyutIste();
    FDurum = odDurdu;
    // Built by joining, so that a %1 in the path is not taken for a place holder.
    GunlukYazQ(QStringLiteral("FF acildi: ") + ADosya + QStringLiteral(" video=") +
               QLatin1String(Evet(FVideoVar)) + QLatin1Char(' ') + QString::number(FW) +
               QLatin1Char('x') + QString::number(FH) + QStringLiteral(" ses=") +
               QLatin1String(Evet(FSesVar)) + QLatin1Char(' ') + QString::number(FHz.load()) +
               QStringLiteral("Hz ") + QString::number(FKanal.load()) + QStringLiteral("k sure=") +
               QString::number(FSureMs) + QStringLiteral("ms"));
    FThread = std::make_unique<TCozThread>(this);
    return true;
}

void TFFMotor::Kapat()
{
    if (FThread) {
        KomutVer(FKomutKilit, FUyanma, [this] { FKomut.Dur = true; });
        FThread->Bekle();
        FThread.reset();
    }
    GecisiKapat();
    BildirimSayaciniBosalt();
    FBildirim = nullptr;
    {
        std::lock_guard kilit(FKilit);
        FAkisBasligi.clear();
    }
    FCozAkisBasligi.clear();
    FCozAkisBasligiMs = -1;
    WaveKapat();
    if (FCtx != nullptr) {
        FF.Kapat(FCtx);
        FCtx = nullptr;
    }
    {
        std::lock_guard kilit(FKilit);
        std::vector<std::uint8_t>().swap(FKare);
        std::vector<std::uint8_t>().swap(FKareCalis);
        FKareHazir = false;
        std::vector<std::uint8_t>().swap(FYazi);
        FYaziVar = false;
    }
    FIzler.clear();
    FBolumler.clear();
    if (FDurum != odHata)
        FDurum = odKapali;
}

bool TFFMotor::WaveAc()
{
    FBlokBayt = static_cast<std::int64_t>(FHz / 5) * FKanal * 2;
    if (FBlokBayt <= 0)
        return false;
    // Without pictures the output takes long buffers and the decode thread is woken only
    // once half the blocks have come back: sound alone costs few wake-ups.
    const bool seyrek = !FVideoVar;
    FUyandirmaEsigi = seyrek ? BlokSayisi / 2 : 1;
    const auto yedek = std::find_if(FYedekler.begin(), FYedekler.end(), [&](const TYedekCihaz& Y) {
        return Y.Hz == FHz && Y.Kanal == FKanal && Y.Seyrek == seyrek;
    });
    if (yedek != FYedekler.end()) {
        // Kept from an earlier medium: reset and paused at its close.
        FWave = std::move(yedek->Cihaz);
        FYedekler.erase(yedek);
        FWave->Sifirla();
    } else {
        FWave = FSesUretici ? FSesUretici() : nullptr;
        if (FWave) {
            FWave->BittiBildirimi([this] { BlokGeriGeldi(); });
            FWave->TamponSuresiAyarla(seyrek ? TamponUzunMs : 20);
        }
        if (!FWave || !FWave->Ac(FHz, FKanal)) {
            FWave.reset();
            return false;
        }
    }
    if (!FHdr)
        FHdr = std::make_unique<TSesBlogu[]>(BlokSayisi);
    for (int i = 0; i < BlokSayisi; ++i) {
        FSesTampon[static_cast<size_t>(i)].resize(static_cast<size_t>(FBlokBayt));
        FHdr[i].Veri = FSesTampon[static_cast<size_t>(i)].data();
        FHdr[i].Uzunluk = static_cast<std::uint32_t>(FBlokBayt);
        FHdr[i].Bayraklar = sbBitti;
    }
    SesUygula();
    return true;
}

// Window thread, once the decode thread has ended: the device is reset and paused, and kept
// for a later medium of its format; the least recently used beyond YedekSayisi is closed.
void TFFMotor::WaveKapat()
{
    if (!FWave)
        return;
    FWave->Duraklat();
    FWave->Sifirla();
    FYedekler.insert(FYedekler.begin(), TYedekCihaz{FHz, FKanal, !FVideoVar, std::move(FWave)});
    if (FYedekler.size() > YedekSayisi) {
        FYedekler.back().Cihaz->Kapat();
        FYedekler.pop_back();
    }
}

void TFFMotor::SesUygula()
{
    if (!FWave)
        return;
    // Maps 0..100 to 0..65535, truncated: 80 gives 5242800 / 100 = 52428. The same level goes to
    // both channels.
    const auto duzey = static_cast<std::uint16_t>(FSesYuzde * 65535 / 100);
    FWave->SesDuzeyi(duzey, duzey);
}

// The device's thread, when blocks have come back: wakes the decode thread once at least
// FUyandirmaEsigi blocks are free (the one being filled counts as free).
void TFFMotor::BlokGeriGeldi()
{
    int bos = 0;
    for (int i = 0; i < BlokSayisi; ++i)
        if (FHdr[i].Bayraklar.load() & sbBitti)
            ++bos;
    if (bos >= FUyandirmaEsigi.load())
        KomutVer(FKomutKilit, FUyanma, [this] { FKomut.BlokBitti = true; });
}

// Decode thread: one notification.
void TFFMotor::Bildir()
{
    // Negative when the medium has no receiver or the counter could not be created; notifications
    // are then dropped.
    if (FOlaySayaci < 0)
        return;
    const std::uint64_t bir = 1;
    // Fails only when the counter is near 2^64, which nobody reads that far behind.
    [[maybe_unused]] const ssize_t n = write(FOlaySayaci, &bir, sizeof bir);
}

// Window thread, in the constructor: the counter and its notifier live as long as the engine,
// so that they are made and freed on the window thread whichever thread runs Ac. The
// notifier posts to the receiver of the open medium, read when the count arrives; what the
// decode thread counts can only come after Ac has started it.
void TFFMotor::BildirimAc()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    FOlaySayaci = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FOlaySayaci < 0) {
        GunlukYaz("FF: bildirim sayaci acilamadi");
        return;
    }
    FOlayBildirici = std::make_unique<QSocketNotifier>(FOlaySayaci, QSocketNotifier::Read);
    QObject::connect(
        FOlayBildirici.get(), &QSocketNotifier::activated, FOlayBildirici.get(), [this] {
            std::uint64_t adet = 0;
            if (read(FOlaySayaci, &adet, sizeof adet) != static_cast<ssize_t>(sizeof adet))
                return;
            QWidget* alici = FBildirim.load();
            if (alici == nullptr)
                return;
            for (std::uint64_t i = 0; i < adet; ++i)
                QCoreApplication::postEvent(alici, new QEvent(MotorOlayTuru));
        });
}

// Window thread, in Kapat once the decode thread has ended: what it counted and nobody read
// is dropped with the medium.
void TFFMotor::BildirimSayaciniBosalt()
{
    if (FOlaySayaci < 0)
        return;
    std::uint64_t adet = 0;
    [[maybe_unused]] const ssize_t n = read(FOlaySayaci, &adet, sizeof adet);
}

// Window thread, at destruction.
void TFFMotor::BildirimKapat()
{
    // The notifier goes before the descriptor is closed, otherwise it would watch a number the
    // system may already have given to another file.
    FOlayBildirici.reset();
    if (FOlaySayaci >= 0) {
        close(FOlaySayaci);
        FOlaySayaci = -1;
    }
}

void TFFMotor::Oynat()
{
    if (FCtx == nullptr)
        return;
    const bool basa = FDurum == odDurdu && FBittiOlayi.exchange(false);
    FSondaBekliyor = false;
    KomutVer(FKomutKilit, FUyanma, [&] {
        if (basa)
            FKomut.AraMs = 0;
        FKomut.Duraklat = false;
    });
    if (FWave) {
        {
            std::lock_guard kilit(FSaatKilit);
            FSaat.Devam(SaatMs());
        }
        FWave->Devam();
    }
    FDurum = odOynuyor;
}

void TFFMotor::Duraklat()
{
    if (FCtx == nullptr)
        return;
    FSondaBekliyor = false;
    KomutVer(FKomutKilit, FUyanma, [this] { FKomut.Duraklat = true; });
    if (FWave) {
        FWave->Duraklat();
        std::lock_guard kilit(FSaatKilit);
        FSaat.Duraklat(SaatMs());
    }
    FDurum = odDuraklatti;
}

void TFFMotor::Durdur()
{
    if (FCtx == nullptr)
        return;
    FSondaBekliyor = false;
    KomutVer(FKomutKilit, FUyanma, [this] {
        FKomut.Duraklat = true;
        FKomut.AraMs = 0;
    });
    if (FWave) {
        FWave->Duraklat();
        std::lock_guard kilit(FSaatKilit);
        FSaat.Duraklat(SaatMs());
    }
    FDurum = odDurdu;
}

TOynatmaDurumu TFFMotor::Durum()
{
    return FDurum;
}

std::int64_t TFFMotor::SureMs()
{
    return FCtx != nullptr ? FSureMs.load() : 0;
}

std::int64_t TFFMotor::KonumMs()
{
    if (FCtx == nullptr)
        return 0;
    // With sound the clock of the device leads; without it the position is the last one stored in
    // FSonKonumMs.
    const std::int64_t konum = (FSesVar && FWave) ? SaatOku() : FSonKonumMs.load();
    return std::max<std::int64_t>(0, konum);
}

void TFFMotor::KonumaGit(std::int64_t AMs)
{
    if (FCtx == nullptr)
        return;
    if (AMs < 0)
        AMs = 0;
    if (FSureMs > 0 && AMs > FSureMs)
        AMs = FSureMs;
    KomutVer(FKomutKilit, FUyanma, [&] { FKomut.AraMs = AMs; });
    // Waiting at the end, the decode thread plays on from the place sought: so the state
    // says, and the end it reported is over.
    if (FSondaBekliyor.exchange(false) && FDurum == odDurdu) {
        FBittiOlayi = false;
        FDurum = odOynuyor;
    }
}

void TFFMotor::SesAyarla(std::int32_t AYuzde)
{
    FSesYuzde = std::clamp(AYuzde, 0, 100);
    SesUygula();
}

double KazancCarpani(double ADb, double ATepe)
{
    double carpan = std::pow(10.0, ADb / 20.0);
    // A peak not known is taken for full scale: a gain alone never lifts the sound above it.
    const double tepe = ATepe > 0 && std::isfinite(ATepe) ? ATepe : 1.0;
    carpan = std::min(carpan, 1.0 / tepe);
    return std::isfinite(carpan) ? std::clamp(carpan, 0.0, 1000.0) : 1.0;
}

void TFFMotor::KazancAyarla(double ADb, double ATepe)
{
    FKazancQ16 = static_cast<std::int32_t>(std::lround(KazancCarpani(ADb, ATepe) * 65536.0));
}

bool TFFMotor::VideoVar()
{
    return FVideoVar;
}

QString TFFMotor::SonHata()
{
    // The text is copied under the lock, because HataKoy may replace it from another thread.
    std::lock_guard kilit(FKilit);
    return FHata;
}

QString TFFMotor::Bilgi()
{
    if (FCtx == nullptr)
        return QString();
    return QStringLiteral("ffmpeg %1%2 %3x%4 %5Hz")
        .arg(FVideoVar ? QStringLiteral("video+") : QString(),
             FSesVar ? QStringLiteral("ses") : QStringLiteral("sessiz"))
        .arg(FW)
        .arg(FH)
        .arg(FHz.load());
}

bool TFFMotor::OlayIsle()
{
    bool sonuc = false;
    const TOynatmaDurumu durum = FDurum;
    // The end flag is taken only when stopped or failed; in other states it stays set for a later
    // call. Taking it makes each end count once.
    if ((durum == odDurdu || durum == odHata) && FBittiOlayi.exchange(false))
        sonuc = true;
    // Asks for a repaint on every call, whatever the result; Qt merges several requests into one
    // paint.
    if (FVideoVar && FPencere != nullptr)
        FPencere->update();
    return sonuc;
}
