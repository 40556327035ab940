#include "u_zelvaro_motor_ff.h"

#include "ses.h"

#include <QPainter>
#include <QWidget>

class TCozThread {};

TKareBoyutu UygunKareBoyutu(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return {}; }

TFFMotor::TFFMotor() : TFFMotor(TSesCihaziUretici(&SdlSesCihaziYarat)) {}
TFFMotor::TFFMotor(TSesCihaziUretici AUretici) : FSesUretici(std::move(AUretici)) {}
TFFMotor::~TFFMotor() { Kapat(); }
bool TFFMotor::Kullanilabilir(QString& ANeden) { ANeden = QStringLiteral("yok"); return false; }
void TFFMotor::KareCiz(QPainter&) {}
QString TFFMotor::Ad() { return QStringLiteral("Zelvaro ffmpeg motoru"); }
bool TFFMotor::Ac(const QString&, QWidget*, QWidget*) { FDurum = odHata; return false; }
void TFFMotor::Kapat() {}
void TFFMotor::Oynat() {}
void TFFMotor::Duraklat() {}
void TFFMotor::Durdur() {}
TOynatmaDurumu TFFMotor::Durum() { return FDurum; }
std::int64_t TFFMotor::SureMs() { return 0; }
std::int64_t TFFMotor::KonumMs() { return 0; }
void TFFMotor::KonumaGit(std::int64_t) {}
void TFFMotor::SesAyarla(std::int32_t) {}
bool TFFMotor::VideoVar() { return false; }
void TFFMotor::VideoYerlestir(const TRect&) {}
QString TFFMotor::SonHata() { return {}; }
QString TFFMotor::Bilgi() { return {}; }
bool TFFMotor::OlayIsle() { return false; }
