// The equaliser of the FFmpeg engine: the decoder library's (zlv_esitleyici), which ramps
// every change itself and puts no filter in the path while flat or off. The setting is kept
// for later media (Ac) and carried to the next item at a gapless joint; a change goes to the
// decode thread as a request, as the other choices do.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "u_zelvaro_gunluk.h"

#include <cmath>

bool TFFMotor::EsitleyiciAyarla(const TEsitleyiciAyari& AAyar)
{
    TEsitKazanci k;
    const auto Gecerli = [](double ADb) { return std::fabs(ADb) <= TEsitleyiciAyari::EnBuyukDb; };
    if (!Gecerli(AAyar.OnKazanc))
        return false;
    for (double b : AAyar.Bantlar)
        if (!Gecerli(b))
            return false;
    if (AAyar.Etkin()) {
        k.Sayi = TEsitleyiciAyari::BantSayisi + 1;
        k.Db[0] = static_cast<float>(AAyar.OnKazanc);
        for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i)
            k.Db[static_cast<size_t>(i) + 1] =
                static_cast<float>(AAyar.Bantlar[static_cast<size_t>(i)]);
    }
    QString neden;
    if (!Kullanilabilir(neden) || FFFilm.Esitleyici == nullptr)
        return k.Sayi == 0;
    FEsit = k;
    if (FCtx != nullptr && FThread) {
        TFilmIstegi istek;
        istek.Tur = ikEsitleyici;
        istek.Esit = k;
        FilmIstegiVer(std::move(istek));
    }
    return true;
}

bool TFFMotor::EsitleyiciVer(zlv_oturum* ACtx, const TEsitKazanci& AK)
{
    if (FFFilm.Esitleyici == nullptr || ACtx == nullptr)
        return false;
    if (FFFilm.Esitleyici(ACtx, AK.Sayi > 0 ? AK.Db.data() : nullptr, AK.Sayi) != 0) {
        const char* t = FF.Hata ? FF.Hata(ACtx) : nullptr;
        IpGunlukYaz(QStringLiteral("FF: esitleyici ayarlanamadi: ") +
                    QString::fromUtf8(t ? t : ""));
        return false;
    }
    if (ACtx == FCtx)
        FCoz.Esit = AK;
    return true;
}
