// TOynatici: the equaliser, its presets and its INI section "esitleyici" (acik 0/1, on_kazanc
// and bant1..bant10 in dB, hazir: the preset's key).
#include "u_zelvaro_oynatici.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"

#include <algorithm>
#include <cmath>

namespace {

const QString BolumEsitleyici = QStringLiteral("esitleyici");
// Stored when no listed preset is named: EsitleyiciAyarla puts it in for an empty key,
// EsitleyiciOku for a key that matches no preset.
const QString HazirKullanici = QStringLiteral("kullanici");

QString BantAnahtari(int ASira)
{
    return QStringLiteral("bant%1").arg(ASira);
}

TEsitleyiciAyari Hazir(double AOn, std::array<double, TEsitleyiciAyari::BantSayisi> ABantlar)
{
    TEsitleyiciAyari a;
    a.Acik = true;
    a.OnKazanc = AOn;
    a.Bantlar = ABantlar;
    return a;
}

// std::clamp lets NaN through, so callers test std::isfinite before they trust the result.
double Sinirla(double ADb)
{
    return std::clamp(ADb, -TEsitleyiciAyari::EnBuyukDb, TEsitleyiciAyari::EnBuyukDb);
}

// A gain of the section: a decimal number (a comma taken for the point), clamped to the
// range with a log line; anything else keeps the default 0, with a log line too.
double DbOku(const TIniDosyasi& AIni, const QString& AAnahtar)
{
    // A missing key gives 0 without a log line; only a value that is present but unusable is
    // logged.
    if (!AIni.AnahtarVar(BolumEsitleyici, AAnahtar))
        return 0.0;
    const QString metin =
        AIni.MetinOku(BolumEsitleyici, AAnahtar, QString()).trimmed().replace(u',', u'.');
    bool sayi = false;
    const double db = metin.toDouble(&sayi);
    if (!sayi || !std::isfinite(db)) {
        GunlukYaz(u"INI: esitleyici " + AAnahtar.toStdU16String() + u" sayi degil, 0 dB alindi: " +
                  metin.toStdU16String());
        return 0.0;
    }
    if (db != Sinirla(db))
        GunlukYaz(u"INI: esitleyici " + AAnahtar.toStdU16String() + u" " + metin.toStdU16String() +
                  u" dB sinirda kirpildi");
    return Sinirla(db);
}

// One decimal is kept: a gain of 2.34 is written as "2.3" and comes back as 2.3 in the next run.
// QString::number writes a point whatever the locale.
QString DbMetni(double ADb)
{
    return QString::number(ADb, 'f', 1);
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The keys are what the INI stores: after a key is renamed, a saved choice of it is read back as
// "kullanici".
const std::vector<TOynatici::TEsitleyiciHazir>& TOynatici::EsitleyiciHazirlari()
{
    // Bands: 31, 62, 125, 250, 500 Hz, 1, 2, 4, 8, 16 kHz. The pre-amp keeps the raised
    // bands' peaks about where the flat sound's were.
    static const std::vector<TEsitleyiciHazir> Liste = {
        {"duz", QStringLiteral("Düz"), Hazir(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"pop", QStringLiteral("Pop"), Hazir(-2, {-1, 1, 3, 4, 3, 0, -1, -1, 1, 2})},
        {"rock", QStringLiteral("Rock"), Hazir(-3, {5, 4, 2, -1, -2, -1, 2, 4, 5, 5})},
        {"klasik", QStringLiteral("Klasik"), Hazir(-2, {3, 2, 1, 0, 0, 0, 0, 1, 2, 3})},
        {"caz", QStringLiteral("Caz"), Hazir(-2, {3, 2, 1, 2, -1, -1, 0, 1, 2, 3})},
        {"bas", QStringLiteral("Bas"), Hazir(-4, {6, 5, 4, 2, 0, 0, 0, 0, 0, 0})},
        {"tiz", QStringLiteral("Tiz"), Hazir(-4, {0, 0, 0, 0, 0, 1, 2, 4, 5, 6})},
        {"konusma", QStringLiteral("Konuşma"), Hazir(-2, {-4, -3, -1, 1, 3, 4, 4, 2, 0, -2})},
    };
    return Liste;
}

// Works on a copy: gains that are not finite become 0, the others are clamped, and only then is
// the result compared with the present setting. A band of 40 and one already at the limit
// therefore count as equal.
void TOynatici::EsitleyiciAyarla(const TEsitleyiciAyari& AAyar, const QString& AHazir)
{
    TEsitleyiciAyari a = AAyar;
    a.OnKazanc = std::isfinite(a.OnKazanc) ? Sinirla(a.OnKazanc) : 0.0;
    for (double& b : a.Bantlar)
        b = std::isfinite(b) ? Sinirla(b) : 0.0;
    const QString hazir = AHazir.isEmpty() ? HazirKullanici : AHazir;
    // Nothing changed, so no engine call, no signal and no save. The preset key is compared too,
    // since the same gains may come under another name.
    if (a == FEsitleyici && hazir == FEsitleyiciHazir)
        return;
    FEsitleyici = a;
    FEsitleyiciHazir = hazir;
    // The engine is left alone while FBekleyen is set. A refusal is reported only for a setting
    // with Etkin() true, and the setting is still kept, announced and saved.
    if (FMotor && !FBekleyen && !FMotor->EsitleyiciAyarla(FEsitleyici) && FEsitleyici.Etkin())
        DurumYaz(QStringLiteral("bu motor ekolayzırı uygulayamıyor: ") + FMotor->Ad());
    emit EsitleyiciDegisti();
    KayitIste();
}

// Fills the members only: no engine call, no signal and no save request, unlike EsitleyiciAyarla.
void TOynatici::EsitleyiciOku(const TIniDosyasi& AIni)
{
    TEsitleyiciAyari a;
    a.Acik = AIni.MantiksalOku(BolumEsitleyici, u"acik", false);
    a.OnKazanc = DbOku(AIni, QStringLiteral("on_kazanc"));
    // The array counts from 0 and the keys from 1: Bantlar[0] is "bant1", Bantlar[9] is "bant10".
    for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i)
        a.Bantlar[static_cast<size_t>(i)] = DbOku(AIni, BantAnahtari(i + 1));
    FEsitleyici = a;
    const QString hazir =
        AIni.MetinOku(BolumEsitleyici, u"hazir", QStringLiteral("duz")).trimmed().toLower();
    const auto& liste = EsitleyiciHazirlari();
    const bool bilinen = hazir == HazirKullanici ||
                         std::any_of(liste.begin(), liste.end(), [&](const TEsitleyiciHazir& h) {
                             return hazir == QLatin1String(h.Anahtar);
                         });
    // Only the name falls back here; the gains read above stay as they are.
    FEsitleyiciHazir = bilinen ? hazir : HazirKullanici;
}

void TOynatici::EsitleyiciYaz(TIniDosyasi& AIni, const TEsitleyiciAyari& AAyar,
                              const QString& AHazir)
{
    AIni.MantiksalYaz(BolumEsitleyici, u"acik", AAyar.Acik);
    AIni.MetinYaz(BolumEsitleyici, u"on_kazanc", DbMetni(AAyar.OnKazanc));
    for (int i = 0; i < TEsitleyiciAyari::BantSayisi; ++i)
        AIni.MetinYaz(BolumEsitleyici, BantAnahtari(i + 1),
                      DbMetni(AAyar.Bantlar[static_cast<size_t>(i)]));
    AIni.MetinYaz(BolumEsitleyici, u"hazir", AHazir);
}
