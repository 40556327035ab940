// The FFmpeg engine: binding of the decoder library, the media lifecycle and the commands.
// The decode thread is in u_zelvaro_motor_ff_coz.cpp, the video frames in
// u_zelvaro_motor_ff_kare.cpp.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "ses.h"
#include "u_zelvaro_gunluk.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#ifndef ZELVARO_FF_SONAMELER
#define ZELVARO_FF_SONAMELER "libavformat, libavcodec, libavutil, libswscale, libswresample"
#endif

TFFBaglanti FF;

namespace {

// The binding state: written once by the first FFYukle, then only read. Under GYukleKilit.
std::mutex GYukleKilit;
bool FFYuklendi = false;
QString FFNeden;

QString ProgramKlasoru()
{
    char yol[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", yol, sizeof yol - 1);
    if (n <= 0)
        return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return QFileInfo(QString::fromLocal8Bit(yol, static_cast<int>(n))).absolutePath();
}

template <typename T>
T Bagla(void* AKutuphane, const char* AAd)
{
    return reinterpret_cast<T>(dlsym(AKutuphane, AAd));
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
    errno = 0;
    void* kutuphane = dlopen(QFile::encodeName(yol).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (kutuphane == nullptr) {
        const int kod = errno;
        const char* metin = dlerror();
        FFNeden = QStringLiteral("libzelvaro_ff.so yuklenemedi (kod %1: %2) - ffmpeg DLL'leri "
                                 "(%3) kelmira_zelvaro yaninda mi?")
                      .arg(kod)
                      .arg(QString::fromLocal8Bit(metin ? metin : "").trimmed(),
                           QStringLiteral(ZELVARO_FF_SONAMELER));
        GunlukYazQ(QStringLiteral("FF: ") + FFNeden);
        ANeden = FFNeden;
        return false;
    }
    TFFBaglanti b;
    b.Ac = Bagla<zlv_ac_t>(kutuphane, "zlv_ac");
    b.Kapat = Bagla<zlv_kapat_t>(kutuphane, "zlv_kapat");
    b.Bilgi = Bagla<zlv_bilgi_t>(kutuphane, "zlv_bilgi");
    b.Oku = Bagla<zlv_oku_t>(kutuphane, "zlv_oku");
    b.Ara = Bagla<zlv_ara_t>(kutuphane, "zlv_ara");
    b.Surum = Bagla<zlv_surum_t>(kutuphane, "zlv_surum");
    b.Hata = Bagla<zlv_hata_t>(kutuphane, "zlv_hata");
    b.HedefBoyut = Bagla<zlv_hedef_boyut_t>(kutuphane, "zlv_hedef_boyut");
    if (!b.Ac || !b.Kapat || !b.Bilgi || !b.Oku || !b.Ara) {
        FFNeden = QStringLiteral("libzelvaro_ff.so disa aktarimlari eksik");
        GunlukYazQ(QStringLiteral("FF: ") + FFNeden);
        ANeden = FFNeden;
        return false;
    }
    FF = b;
    FFYuklendi = true;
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

}  // namespace

void GunlukYazQ(const QString& AMetin)
{
    GunlukYaz(std::u16string_view(reinterpret_cast<const char16_t*>(AMetin.utf16()),
                                  static_cast<size_t>(AMetin.size())));
}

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

TFFMotor::TFFMotor(TSesCihaziUretici AUretici) : FSesUretici(std::move(AUretici)) {}

TFFMotor::~TFFMotor()
{
    Kapat();
}

bool TFFMotor::Kullanilabilir(QString& ANeden)
{
    ANeden.clear();
    return FFYukle(ANeden);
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

void TFFMotor::IpGunlukYaz(const QString& AMetin)
{
    std::lock_guard kilit(FGunlukKilit);
    if (FIpGunlugu)
        GunlukYazQ(AMetin);
}

// Window thread, after changing a control flag. Taking the lock orders the change before
// the decode thread's next test of its wait condition, so no wake-up is lost.
void TFFMotor::Uyandir()
{
    {
        std::lock_guard kilit(FUyanmaKilit);
    }
    FUyanma.notify_all();
}

void TFFMotor::IpGunlugunuKapat()
{
    std::lock_guard kilit(FGunlukKilit);
    FIpGunlugu = false;
}

bool TFFMotor::Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget* ABildirim)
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
    FCtx = FF.Ac(yol.c_str(), hata, sizeof hata);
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
    FSureMs = std::max<std::int64_t>(0, sure);
    {
        std::lock_guard kilit(FKilit);
        if (FVideoVar) {
            const size_t bayt = static_cast<size_t>(FW) * static_cast<size_t>(FH) * 4;
            FKare.assign(bayt, 0);
            FKareCalis.assign(bayt, 0);
        }
        FKareW = FW;
        FKareH = FH;
    }
    FIstenenW = 0;
    FIstenenH = 0;
    FKareHazir = false;
    FDuraklat = true;
    FDur = false;
    FAraMs = -1;
    FBittiOlayi = false;
    FSonKonumMs = 0;
    FSesBaslangicMs = 0;
    FAtlaMs = -1;
    SesSaatiniSifirla();

    if (FSesVar && !WaveAc()) {
        GunlukYaz("FF: waveOut acilamadi, sessiz devam");
        FSesVar = false;
    }
    FDurum = odDurdu;
    GunlukYazQ(QStringLiteral("FF acildi: %1 video=%2 %3x%4 ses=%5 %6Hz %7k sure=%8ms")
                   .arg(ADosya, QLatin1String(Evet(FVideoVar)))
                   .arg(FW)
                   .arg(FH)
                   .arg(QLatin1String(Evet(FSesVar)))
                   .arg(FHz)
                   .arg(FKanal)
                   .arg(FSureMs));
    FThread = std::make_unique<TCozThread>(this);
    return true;
}

void TFFMotor::Kapat()
{
    if (FThread) {
        FDur = true;
        Uyandir();
        FThread->Bekle();
        FThread.reset();
    }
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
    }
    if (FDurum != odHata)
        FDurum = odKapali;
}

bool TFFMotor::WaveAc()
{
    FBlokBayt = static_cast<std::int64_t>(FHz / 5) * FKanal * 2;
    if (FBlokBayt <= 0)
        return false;
    FWave = FSesUretici ? FSesUretici() : nullptr;
    if (!FWave || !FWave->Ac(FHz, FKanal)) {
        FWave.reset();
        return false;
    }
    if (!FHdr)
        FHdr = std::make_unique<TSesBlogu[]>(BlokSayisi);
    for (int i = 0; i < BlokSayisi; ++i) {
        FSesTampon[i].resize(static_cast<size_t>(FBlokBayt));
        FHdr[i].Veri = FSesTampon[i].data();
        FHdr[i].Uzunluk = static_cast<std::uint32_t>(FBlokBayt);
        FHdr[i].Bayraklar = sbBitti;
    }
    SesUygula();
    return true;
}

void TFFMotor::WaveKapat()
{
    if (!FWave)
        return;
    FWave->Sifirla();
    FWave->Kapat();
    FWave.reset();
}

void TFFMotor::SesUygula()
{
    if (!FWave)
        return;
    const auto duzey = static_cast<std::uint16_t>(FSesYuzde.load() * 65535 / 100);
    FWave->SesDuzeyi(duzey, duzey);
}

void TFFMotor::Bildir()
{
    if (FBildirim != nullptr)
        QCoreApplication::postEvent(FBildirim, new QEvent(MotorOlayTuru));
}

void TFFMotor::Oynat()
{
    if (FCtx == nullptr)
        return;
    if (FDurum == odDurdu && FBittiOlayi) {
        FBittiOlayi = false;
        FAraMs = 0;
    }
    FDuraklat = false;
    Uyandir();
    if (FWave)
        FWave->Devam();
    FDurum = odOynuyor;
}

void TFFMotor::Duraklat()
{
    if (FCtx == nullptr)
        return;
    FDuraklat = true;
    Uyandir();
    if (FWave)
        FWave->Duraklat();
    FDurum = odDuraklatti;
}

void TFFMotor::Durdur()
{
    if (FCtx == nullptr)
        return;
    FDuraklat = true;
    FAraMs = 0;
    Uyandir();
    FDurum = odDurdu;
}

TOynatmaDurumu TFFMotor::Durum()
{
    return FDurum;
}

std::int64_t TFFMotor::SureMs()
{
    return FCtx != nullptr ? FSureMs : 0;
}

std::int64_t TFFMotor::KonumMs()
{
    if (FCtx == nullptr)
        return 0;
    const std::int64_t konum = (FSesVar && FWave) ? SesKonumMs() : FSonKonumMs.load();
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
    FAraMs = AMs;
    Uyandir();
}

void TFFMotor::SesAyarla(std::int32_t AYuzde)
{
    FSesYuzde = std::clamp(AYuzde, 0, 100);
    SesUygula();
}

bool TFFMotor::VideoVar()
{
    return FVideoVar;
}

QString TFFMotor::SonHata()
{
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
        .arg(FHz);
}

bool TFFMotor::OlayIsle()
{
    bool sonuc = false;
    const TOynatmaDurumu durum = FDurum;
    if ((durum == odDurdu || durum == odHata) && FBittiOlayi.exchange(false))
        sonuc = true;
    if (FVideoVar && FPencere != nullptr)
        FPencere->update();
    return sonuc;
}
