#include "u_zelvaro_motor_ds.h"

#include <algorithm>
#include <cmath>

struct TDsKoprusu {};

TDirectShowMotor::TDirectShowMotor() = default;
TDirectShowMotor::~TDirectShowMotor() { Kapat(); }

QString TDirectShowMotor::Ad() { return QStringLiteral("DirectShow (sistem)"); }
bool TDirectShowMotor::Ac(const QString& ADosya, QWidget* AVideoPencere, QWidget*)
{
    Kapat();
    FHata.clear();
    FDosya = ADosya;
    FPencere = AVideoPencere;
    FDurum = odHata;
    FHata = QStringLiteral("bu dosya sistem DirectShow ile acilmiyor (hr=0x80004005)");
    return false;
}
void TDirectShowMotor::Kapat()
{
    FVideoVar = false;
    if (FDurum != odHata)
        FDurum = odKapali;
}
void TDirectShowMotor::Oynat() {}
void TDirectShowMotor::Duraklat() {}
void TDirectShowMotor::Durdur() {}
TOynatmaDurumu TDirectShowMotor::Durum() { return FDurum; }
std::int64_t TDirectShowMotor::SureMs() { return 0; }
std::int64_t TDirectShowMotor::KonumMs() { return 0; }
void TDirectShowMotor::KonumaGit(std::int64_t) {}
void TDirectShowMotor::SesAyarla(std::int32_t AYuzde) { FSesYuzde = std::clamp(AYuzde, 0, 100); }
bool TDirectShowMotor::VideoVar() { return FVideoVar; }
void TDirectShowMotor::VideoYerlestir(const TRect&) {}
QString TDirectShowMotor::SonHata() { return FHata; }
QString TDirectShowMotor::Bilgi() { return {}; }
bool TDirectShowMotor::OlayIsle() { return false; }
QString TDirectShowMotor::FiltreAdlari() { return {}; }
void TDirectShowMotor::SesUygula() {}

std::int32_t DsSesDegeri(std::int32_t AYuzde)
{
    const int p = std::clamp(AYuzde, 0, 100);
    if (p == 0)
        return -10000;
    return std::max(-10000, static_cast<std::int32_t>(std::lround(2000.0 * std::log10(p / 100.0))));
}
double DsSesKazanci(std::int32_t ADeger)
{
    return ADeger <= -10000 ? 0.0 : std::pow(10.0, ADeger / 2000.0);
}
