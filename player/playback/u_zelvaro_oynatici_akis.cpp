// TOynatici and internet radio: the title a stream gives, followed live in the title, the
// status line and the desktop; a stream without a length that ends or fails while it plays
// is opened again, at most EnCokBaglanmaDenemesi times, after 1, 2, 4, 8 and 16 s.
#include "u_zelvaro_oynatici.h"

#include "u_zelvaro_adres.h"
#include "u_zelvaro_gunluk.h"

#include <QTimer>

#include <chrono>

namespace {

std::int64_t SimdiMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void TOynatici::AkisBasligiDenetle()
{
    if (!FMotor)
        return;
    const QString baslik = FMotor->AkisBasligi();
    if (baslik.isEmpty() || baslik == FAkisBasligi)
        return;
    FAkisBasligi = baslik;
    GunlukYaz((QStringLiteral("akis basligi: ") + baslik).toStdU16String());
    BaslikTazele();
    emit DurumDegisti();
}

void TOynatici::AkisAcildi()
{
    FAkisAcildiMs = SimdiMs();
    if (FBaglanmaDenemesi > 0)
        GunlukYaz(QStringLiteral("akis: yeniden baglandi (%1. deneme): %2")
                      .arg(FBaglanmaDenemesi)
                      .arg(FBaglanmaYolu)
                      .toStdU16String());
    // The title of the stream before the drop stays until the stream gives its own.
    AkisBasligiDenetle();
}

bool TOynatici::AkisYenidenBaglan(const QString& ANeden)
{
    if (FAcikIndeks < 0 || FAcikIndeks >= FCalma->Sayi())
        return false;
    const QString yol = FCalma->GetOge(FAcikIndeks).Yol;
    if (!AkisAdresiMi(yol))
        return false;
    const bool suruyor = FBaglanmaDenemesi > 0 && yol == FBaglanmaYolu;
    // Only a stream that played, and has no end of its own: an item that never opened, or a
    // file at an address that played to its end, goes on as any other item.
    if (!suruyor) {
        if (!FMotor || FMotor->SureMs() > 0 || FAkisAcildiMs < 0)
            return false;
        FBaglanmaDenemesi = 0;
        FBaglanmaYolu = yol;
    } else if (FAkisAcildiMs >= 0 && SimdiMs() - FAkisAcildiMs >= BaglanmaSifirlamaMs) {
        FBaglanmaDenemesi = 0;
    }
    FAkisAcildiMs = -1;
    if (FBaglanmaDenemesi >= EnCokBaglanmaDenemesi) {
        GunlukYaz(QStringLiteral("akis: %1 denemede baglanilamadi: %2 - %3")
                      .arg(EnCokBaglanmaDenemesi)
                      .arg(yol, ANeden)
                      .toStdU16String());
        FBaglanmaDenemesi = 0;
        FBaglanmaYolu.clear();
        DurumYaz(QStringLiteral("HATA: %1 | %2 denemede yeniden bağlanılamadı")
                     .arg(ANeden)
                     .arg(EnCokBaglanmaDenemesi));
        return false;
    }
    ++FBaglanmaDenemesi;
    const int beklemeMs = 1000 << (FBaglanmaDenemesi - 1);
    GunlukYaz(QStringLiteral("akis: baglanti koptu, yeniden baglaniliyor (%1/%2, %3 ms): %4 - %5")
                  .arg(FBaglanmaDenemesi)
                  .arg(EnCokBaglanmaDenemesi)
                  .arg(beklemeMs)
                  .arg(yol, ANeden)
                  .toStdU16String());
    if (!FBaglanmaSayaci) {
        FBaglanmaSayaci = new QTimer(this);
        FBaglanmaSayaci->setSingleShot(true);
        connect(FBaglanmaSayaci, &QTimer::timeout, this, &TOynatici::AkisDenemesi);
    }
    FBaglanmaSayaci->start(beklemeMs);
    FDuraklatGoster = false;
    DurumYaz(QStringLiteral("bağlantı koptu (%1), yeniden bağlanılıyor: deneme %2/%3, %4 sn "
                            "sonra...")
                 .arg(ANeden)
                 .arg(FBaglanmaDenemesi)
                 .arg(EnCokBaglanmaDenemesi)
                 .arg(beklemeMs / 1000));
    emit DurumDegisti();
    return true;
}

void TOynatici::AkisDenemesi()
{
    if (FBaglanmaDenemesi <= 0 || FAcikIndeks < 0 || FAcikIndeks >= FCalma->Sayi() ||
        FCalma->GetOge(FAcikIndeks).Yol != FBaglanmaYolu) {
        AkisBaglanmasiniBirak();
        return;
    }
    FYenidenBaglaniyor = true;
    ParcaOynat(FAcikIndeks);
    FYenidenBaglaniyor = false;
    DurumYaz(QStringLiteral("yeniden bağlanılıyor (deneme %1/%2): ")
                 .arg(FBaglanmaDenemesi)
                 .arg(EnCokBaglanmaDenemesi) +
             Baslik());
}

void TOynatici::AkisBaglanmasiniBirak()
{
    if (FYenidenBaglaniyor)
        return;
    if (FBaglanmaSayaci)
        FBaglanmaSayaci->stop();
    FBaglanmaDenemesi = 0;
    FBaglanmaYolu.clear();
}
