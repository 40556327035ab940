// TAnaForm: playback control, the position display, shuffle, repeat and volume.
#include "u_zelvaro_ana.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString DurumOneki = QStringLiteral(" Zelvaro 0.3.0+KV770  |  ");
const char* const TekrarBasliklari[] = {"Tekrar: Yok", "Tekrar: Hepsi", "Tekrar: Tek"};

} // namespace

std::int32_t TAnaForm::GecerliSatir() const
{
    const QModelIndex i = FListe ? FListe->currentIndex() : QModelIndex();
    return i.isValid() ? i.row() : -1;
}

bool TAnaForm::MotorBosta()
{
    if (!FMotor)
        return true;
    const TOynatmaDurumu d = FMotor->Durum();
    return d == odKapali || d == odDurdu || d == odHata;
}

void TAnaForm::ParcaOynat(std::int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= FCalma->Sayi())
        return;
    const TListeOgesi oge = FCalma->GetOge(AIndeks);
    if (FMotor)
        FMotor->Kapat();
    FTuval->hide();
    FBilgi->setText(oge.Baslik);
    FBilgi->show();
    FFFHata.clear();
    FAcikIndeks = AIndeks;
    FListe->viewport()->update();
    FMotor = nullptr;

    if (FMotorFFI) {
        FMotor = FMotorFFI;
        if (!FMotor->Ac(oge.Yol, FVideo, this)) {
            FFFHata = FMotor->SonHata();
            FMotor = nullptr;
        }
    }
    if (!FMotor) {
        FMotor = FMotorDS;
        if (!FMotor->Ac(oge.Yol, FVideo, this)) {
            QString metin = oge.Baslik + QStringLiteral("\r\n\r\naçılamadı: ") + FMotor->SonHata();
            if (!FFFHata.isEmpty())
                metin += QStringLiteral("\r\n(ffmpeg: ") + FFFHata + QStringLiteral(")");
            FBilgi->setText(metin);
            DurumYaz(QStringLiteral("HATA: ") + FMotor->SonHata());
            return;
        }
    }

    const QModelIndex satir = FListe->model()->index(AIndeks, 0);
    FListe->selectionModel()->setCurrentIndex(satir, QItemSelectionModel::ClearAndSelect);
    const bool video = FMotor->VideoVar();
    FBilgi->setVisible(!video);
    FTuval->setVisible(video && FMotor == FMotorFFI);
    VideoYerlesimi();
    FMotor->SesAyarla(FSesYuzde);
    if (const std::int64_t devam = DevamKonumuAl(AIndeks); devam > 0)
        FMotor->KonumaGit(devam);
    FMotor->Oynat();
    FDOynat->setText(QStringLiteral("Duraklat"));
    setWindowTitle(oge.Baslik + QStringLiteral("  -  Zelvaro"));
    DurumYaz(QStringLiteral("oynuyor: ") + oge.Baslik + QStringLiteral(" | ") + FMotor->Ad() +
             QStringLiteral(" | ") + FMotor->Bilgi());
}

void TAnaForm::VideoYerlesimi()
{
    if (FMotor && FMotor->VideoVar())
        FMotor->VideoYerlestir(TRect{0, 0, FVideo->width(), FVideo->height()});
}

void TAnaForm::DurumYaz(const QString& AMetin)
{
    FDurum->showMessage(DurumOneki + AMetin);
}

QString TAnaForm::SureYazisi(std::int64_t AMs)
{
    const std::int64_t m = AMs / 60000;
    const std::int64_t s = AMs / 1000 - m * 60;
    if (AMs / 1000 < 3600)
        return QString::asprintf("%.2lld:%.2lld", static_cast<long long>(m),
                                 static_cast<long long>(s));
    const std::int64_t h = AMs / 3600000;
    return QString::asprintf("%lld:%.2lld:%.2lld", static_cast<long long>(h),
                             static_cast<long long>(m - h * 60), static_cast<long long>(s));
}

void TAnaForm::KonumGoster()
{
    if (!FMotor || FMotor->Durum() == odKapali || FMotor->Durum() == odHata) {
        FSure->setText(QStringLiteral("00:00 / 00:00"));
        return;
    }
    const std::int64_t d = FMotor->SureMs();
    const std::int64_t p = FMotor->KonumMs();
    FSure->setText(SureYazisi(p) + QStringLiteral(" / ") + SureYazisi(d));
    if (d > 0 && !FKonumSurukleniyor) {
        const double oran = static_cast<double>(p * 1000) / static_cast<double>(d);
        FKonum->setValue(static_cast<int>(std::clamp(std::nearbyint(oran), -1.0, 1001.0)));
    }
}

void TAnaForm::SayacTiki()
{
    KonumGoster();
}

void TAnaForm::OynatDuraklatKomutu()
{
    if (FMotor && FMotor->Durum() != odKapali && FMotor->Durum() != odHata) {
        switch (FMotor->Durum()) {
        case odDurdu:
        case odDuraklatti:
            FMotor->Oynat();
            FDOynat->setText(QStringLiteral("Duraklat"));
            break;
        case odOynuyor:
            FMotor->Duraklat();
            FDOynat->setText(QStringLiteral("Oynat"));
            break;
        default:
            break;
        }
        return;
    }
    const std::int32_t satir = GecerliSatir();
    if (satir >= 0)
        ParcaOynat(satir);
    else if (FCalma->Sayi() > 0)
        ParcaOynat(FCalma->Siradaki(-1, FKarisik, FTekrar));
}

void TAnaForm::DurdurKomutu()
{
    if (FMotor)
        FMotor->Durdur();
    FDOynat->setText(QStringLiteral("Oynat"));
    KonumGoster();
}

void TAnaForm::OncekiKomutu()
{
    if (FMotor && FMotor->Durum() == odOynuyor && FMotor->KonumMs() > 3000) {
        FMotor->KonumaGit(0);
        return;
    }
    const std::int32_t i = FCalma->Onceki(FAcikIndeks, FKarisik, FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TAnaForm::SonrakiKomutu()
{
    const std::int32_t i =
        FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar == tkTek ? tkHepsi : FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TAnaForm::WMMotorOlay()
{
    if (!FMotor || !FMotor->OlayIsle())
        return;
    if (FMotor->Durum() == odHata) {
        DurumYaz(QStringLiteral("HATA: ") + FMotor->SonHata());
        FDOynat->setText(QStringLiteral("Oynat"));
        return;
    }
    const std::int32_t i = FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar);
    if (i < 0) {
        FDOynat->setText(QStringLiteral("Oynat"));
        DurumYaz(QStringLiteral("liste bitti"));
    } else {
        ParcaOynat(i);
    }
}

void TAnaForm::KarisikKomutu()
{
    FKarisik = !FKarisik;
    if (FKarisik)
        FCalma->KarisikTazele(FAcikIndeks);
    KipleriGoster();
}

void TAnaForm::TekrarKomutu()
{
    switch (FTekrar) {
    case tkYok:
        FTekrar = tkHepsi;
        break;
    case tkHepsi:
        FTekrar = tkTek;
        break;
    default:
        FTekrar = tkYok;
        break;
    }
    KipleriGoster();
}

void TAnaForm::TekrarMenuKomutu(QAction* AOge)
{
    const int etiket = AOge ? AOge->data().toInt() : 0;
    if (etiket < tkYok || etiket > tkTek)
        return;
    FTekrar = static_cast<TTekrarKipi>(etiket);
    KipleriGoster();
}

void TAnaForm::KipleriGoster()
{
    FDKarisik->setText(FKarisik ? QStringLiteral("Karışık: Açık")
                                : QStringLiteral("Karışık: Kapalı"));
    FDTekrar->setText(QString::fromUtf8(TekrarBasliklari[FTekrar]));
    if (FMiKarisik)
        FMiKarisik->setChecked(FKarisik);
    for (std::size_t i = 0; i < FMiTekrar.size(); ++i)
        if (FMiTekrar[i])
            FMiTekrar[i]->setChecked(i == FTekrar);
}

void TAnaForm::SesDegisti()
{
    FSesYuzde = FSes->value();
    if (FMotor)
        FMotor->SesAyarla(FSesYuzde);
}

void TAnaForm::SecileniOynat()
{
    const std::int32_t satir = GecerliSatir();
    if (satir >= 0)
        ParcaOynat(satir);
}

bool TAnaForm::ListeTusu(int ATus)
{
    if ((ATus != Qt::Key_Return && ATus != Qt::Key_Enter) || GecerliSatir() < 0)
        return false;
    ParcaOynat(GecerliSatir());
    return true;
}
