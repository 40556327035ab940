// TAnaForm: the on-screen display (what it is told by the playback object and the
// commands), the wheel over the picture and the controls' tooltips.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ayar_diyalogu.h"
#include "u_zelvaro_ekran_yazisi.h"
#include "u_zelvaro_oynatici.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"

#include <QPushButton>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// One notch of a common wheel, in eighths of a degree (angleDelta).
constexpr int TekerlekAdimi = 120;

} // namespace

void TAnaForm::EkranYazisiniKur()
{
    // FVideo and FOynatici must be set before this runs. EkranYazisiGoster uses FEkranYazisi with
    // no null check, so nothing may ask for on-screen text earlier.
    FEkranYazisi = new TEkranYazisi(FVideo);
    TOynatici* o = FOynatici;
    // What the user changed: told at the moment it changes (not what was loaded at start).
    connect(o, &TOynatici::SesDegisti, this, [this](std::int32_t AYuzde, bool ASessiz) {
        // Only %1 is replaced and the sign before it stays, so 45 gives "Ses: %45". The bar counts
        // in thousandths, hence 45 * 10 = 450.
        if (ASessiz)
            EkranYazisiGoster(QStringLiteral("Ses: kapalı"), 0);
        else
            EkranYazisiGoster(QStringLiteral("Ses: %%1").arg(AYuzde), AYuzde * 10);
    });
    connect(o, &TOynatici::Arandi, this, [this](std::int64_t AMs) {
        // A seek to 90000 ms in 360000 ms gives 250 thousandths, and a target past the end is held
        // at 1000. With no known duration the division is skipped and -1 is passed instead.
        const std::int64_t sure = FOynatici->SureMs();
        const int binde =
            sure > 0 ? static_cast<int>(std::clamp<std::int64_t>(AMs * 1000 / sure, 0, 1000)) : -1;
        EkranYazisiGoster(SureYazisi(std::max<std::int64_t>(AMs, 0)) + QStringLiteral(" / ") +
                              SureYazisi(sure),
                          binde);
    });
    connect(o, &TOynatici::HizDegisti, this, [this](double AHiz) {
        EkranYazisiGoster(QStringLiteral("Hız: ") + TOynatici::HizMetni(AHiz));
    });
    // Starts from the present state, so that the first DurumDegisti is compared with a real
    // predecessor.
    FEkranDurumu = o->Durum();
    connect(o, &TOynatici::DurumDegisti, this, [this] {
        // The signal's state is not used: the new one is read from the player and stored while the
        // old one is handed back. Only a direct change between playing and paused gives a text;
        // stopping or opening gives none.
        const TOynatmaDurumu eski = std::exchange(FEkranDurumu, FOynatici->Durum());
        if (eski == odOynuyor && FEkranDurumu == odDuraklatti)
            EkranYazisiGoster(QStringLiteral("Duraklatıldı"));
        else if (eski == odDuraklatti && FEkranDurumu == odOynuyor)
            EkranYazisiGoster(QStringLiteral("Oynatılıyor"));
    });
    IpuclariniKur();
}

void TAnaForm::EkranYazisiGoster(const QString& AMetin, int ABinde)
{
    FEkranYazisi->Goster(AMetin, ABinde);
}

void TAnaForm::IpuclariniKur()
{
    const std::pair<QPushButton*, TKomut> dugmeler[] = {
        {FDOnceki, kmOnceki},   {FDOynat, kmOynatDuraklat},   {FDDurdur, kmDurdur},
        {FDSonraki, kmSonraki}, {FDEkle, kmDosyaEkle},        {FDTamEkran, kmTamEkran},
        {FDKarisik, kmKarisik}, {FDTekrar, kmTekrarDegistir}, {FDSessiz, kmSessiz}};
    for (const auto& [dugme, komut] : dugmeler)
        dugme->setToolTip(KomutIpucu(komut));
    FSes->setToolTip(QStringLiteral("Ses: ") + KomutIpucu(kmSesArtir) + QStringLiteral(", ") +
                     KomutIpucu(kmSesAzalt) + QStringLiteral(", resmin üstünde tekerlek"));
    FKonum->setToolTip(QStringLiteral("Konum: ") + KomutIpucu(kmGeri) + QStringLiteral(", ") +
                       KomutIpucu(kmIleri));
}

bool TAnaForm::TekerlekIsle(QObject* ANesne, const QWheelEvent& AOlay)
{
    auto* w = qobject_cast<QWidget*>(ANesne);
    // isAncestorOf is false for the widget itself, so FVideo is tested separately. The window test
    // leaves out widgets that sit in a window of their own.
    if (!w || w->window() != this || !(w == FVideo || FVideo->isAncestorOf(w)))
        return false;
    // The full-screen bar over the picture keeps the wheel for its own controls.
    if (w == FCubuk || FCubuk->isAncestorOf(w))
        return false;
    // Fine wheels send parts of a notch, so the parts are summed: three events of 40 make one
    // step, and a single 300 makes two and leaves 60. The remainder is kept for the next event,
    // and turning back first uses it up.
    FTekerlekBirikimi += AOlay.angleDelta().y();
    while (FTekerlekBirikimi >= TekerlekAdimi) {
        FTekerlekBirikimi -= TekerlekAdimi;
        KomutCalistir(kmSesArtir);
    }
    while (FTekerlekBirikimi <= -TekerlekAdimi) {
        FTekerlekBirikimi += TekerlekAdimi;
        KomutCalistir(kmSesAzalt);
    }
    // Also true when no full notch has gathered yet: the event has been counted, and the caller is
    // told it was handled.
    return true;
}

void TAnaForm::AyarlarKomutu()
{
    // Stays empty while settings can be saved; otherwise it carries the player's reason to the
    // dialog.
    const QString kayitYok = FOynatici->KayitKapali() ? FOynatici->KayitYokNedeni() : QString();
    TAyarDiyalogu diyalog(
        FOynatici->KullaniciAyarlari(), kayitYok,
        [this] { return KlasorDiyalogu(QStringLiteral("Kitaplık klasörü")); }, this);
    // Cancelling ends here, before anything is applied to the player.
    if (diyalog.exec() != QDialog::Accepted)
        return;
    try {
        FOynatici->KullaniciAyarlariniUygula(diyalog.Ayarlar());
    } catch (const TIniHatasi& e) {
        // Neden() is preferred for the message; what() stands in only when it is empty.
        IstisnaYaz("ayarlar");
        MesajGoster(TMesajTuru::Hata,
                    QStringLiteral("Ayarlar kaydedilemedi:\n") +
                        (e.Neden().isEmpty() ? QString::fromUtf8(e.what()) : e.Neden()),
                    false);
    } catch (const std::exception& e) {
        IstisnaYaz("ayarlar");
        MesajGoster(TMesajTuru::Hata,
                    QStringLiteral("Ayarlar kaydedilemedi:\n") + QString::fromUtf8(e.what()),
                    false);
    }
    KomutlariGuncelle();
    FTuval->update();
    DurumYaz(FOynatici->KayitKapali() ? QStringLiteral("ayarlar uygulandı (kaydedilmedi)")
                                      : QStringLiteral("ayarlar kaydedildi"));
}
