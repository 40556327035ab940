// TKitaplikTarayici: the library folders walked and compared with the database's rows on a
// thread of its own.
#include "u_zelvaro_kitaplik_tarayici.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_liste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <exception>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Progress is told at most this often (and at the end of each stage).
constexpr qint64 KIlerlemeAraligiMs = 100;

// Why AKok cannot be scanned; empty when it can.
QString KokSorunu(const QString& AKok)
{
    struct stat Bilgi {};
    const QByteArray Ad = QFile::encodeName(AKok);
    if (::stat(Ad.constData(), &Bilgi) != 0)
        return errno == ELOOP ? QStringLiteral("bağlantı döngüsü")
                              : QStringLiteral("yok (bağlı değil mi?)");
    if (!S_ISDIR(Bilgi.st_mode))
        return QStringLiteral("klasör değil");
    if (::access(Ad.constData(), R_OK | X_OK) != 0)
        return QStringLiteral("okunamıyor");
    return {};
}

bool Altinda(const QString& AYol, const QStringList& AKokler)
{
    for (const QString& K : AKokler)
        if (AYol.startsWith(K.endsWith(u'/') ? K : K + u'/'))
            return true;
    return false;
}

} // namespace

TKitaplikTarayici::TKitaplikTarayici(TIlerlemeBildirimi AIlerleme, TBitisBildirimi ABitti,
                                     TSorunBildirimi ASorun)
    : FIlerleme(std::move(AIlerleme)), FBitti(std::move(ABitti)), FSorun(std::move(ASorun)),
      FIp([this] { Calis(); })
{
}

TKitaplikTarayici::~TKitaplikTarayici()
{
    {
        const std::lock_guard Kilit(FKilit);
        FSon = true;
        FBekleyen.reset();
    }
    FIptal = true;
    FKosul.notify_all();
    FIp.join();
}

std::uint64_t TKitaplikTarayici::Tara(const QStringList& AKlasorler,
                                      std::vector<TKitaplikKaydi> ABilinen)
{
    std::uint64_t No = 0;
    {
        const std::lock_guard Kilit(FKilit);
        No = ++FSonNo;
        FBekleyen = TIs{No, AKlasorler, std::move(ABilinen)};
        FIptal = true; // the scan running (if any) gives way
    }
    FKosul.notify_all();
    return No;
}

void TKitaplikTarayici::IptalEt()
{
    const std::lock_guard Kilit(FKilit);
    FBekleyen.reset();
    FIptal = true;
}

bool TKitaplikTarayici::Calisiyor() const
{
    const std::lock_guard Kilit(FKilit);
    return FCalisiyor || FBekleyen.has_value();
}

void TKitaplikTarayici::Calis()
{
    for (;;) {
        TIs Is;
        {
            std::unique_lock Kilit(FKilit);
            FKosul.wait(Kilit, [this] { return FSon || FBekleyen.has_value(); });
            if (FSon)
                return;
            Is = std::move(*FBekleyen);
            FBekleyen.reset();
            FIptal = false;
            FCalisiyor = true;
        }
        TSonuc Sonuc;
        try {
            Sonuc = Isle(Is);
        } catch (const std::exception&) {
            // Out of memory on the way: what was found so far is not a whole picture of the
            // folders, so nothing is dropped.
            Sonuc = TSonuc{};
            Sonuc.No = Is.No;
            Sonuc.Iptal = true;
        }
        GunlukYaz(QStringLiteral("kitaplik taramasi %1: %2 okundu, %3 silindi")
                      .arg(Sonuc.Iptal ? QStringLiteral("durduruldu") : QStringLiteral("bitti"))
                      .arg(Sonuc.Okunan)
                      .arg(Sonuc.Degisim.Giden.size())
                      .toStdU16String());
        {
            const std::lock_guard Kilit(FKilit);
            FCalisiyor = false;
        }
        if (FBitti)
            FBitti(std::move(Sonuc));
    }
}

TKitaplikTarayici::TSonuc TKitaplikTarayici::Isle(TIs& AIs)
{
    TSonuc Sonuc;
    Sonuc.No = AIs.No;
    QElapsedTimer Son;
    Son.start();
    TIlerleme Ilerleme;
    Ilerleme.No = AIs.No;
    const auto Bildir = [&](bool AHemen) {
        if (FIlerleme && (AHemen || Son.elapsed() >= KIlerlemeAraligiMs)) {
            FIlerleme(Ilerleme);
            Son.restart();
        }
    };

    // The folders that can be scanned; the others keep what the database has below them.
    QStringList Kokler;
    for (const QString& K : AIs.Klasorler) {
        const QString Tam = TCalmaListesi::TamKlasorYolu(K);
        if (const QString Neden = KokSorunu(Tam); !Neden.isEmpty()) {
            GunlukYaz(
                QStringLiteral("kitaplik taramasi: klasor atlandi: %1").arg(Tam).toStdU16String());
            Sonuc.Atlanan << Tam;
            if (FSorun)
                FSorun(QStringLiteral("kitaplık klasörü taranmadı (%1): %2").arg(Neden, Tam));
            continue;
        }
        Kokler << Tam;
    }

    TCalmaListesi Liste;
    Liste.TaramaDenetimiAyarla({&FIptal, [&](std::int32_t ABulunan) {
                                    Ilerleme.Bulunan = ABulunan;
                                    Bildir(false);
                                }});
    try {
        Liste.KlasorlerEkle(Kokler);
    } catch (const TListeDosyaHatasi&) {
        // A folder's own list that cannot be read: its folder is scanned without it.
    }
    if (FIptal) {
        Sonuc.Iptal = true;
        return Sonuc;
    }
    Ilerleme.Bulunan = Liste.Sayi();
    Ilerleme.Toplam = Liste.Sayi();
    Bildir(true);

    QHash<QString, TDosyaKimligi> Bilinen;
    Bilinen.reserve(static_cast<qsizetype>(AIs.Bilinen.size()));
    for (TKitaplikKaydi& K : AIs.Bilinen)
        if (!K.Eski)
            Bilinen.insert(K.Yol, K.Kimlik);
    QSet<QString> Gorulen;
    Gorulen.reserve(Liste.Sayi());
    for (std::int32_t i = 0; i < Liste.Sayi(); ++i) {
        if (FIptal) {
            Sonuc.Iptal = true;
            return Sonuc;
        }
        const QString Yol = Liste.GetOge(i).Yol;
        Ilerleme.Islenen = i + 1;
        Bildir(false);
        // A folder's own list may name files elsewhere: the library is what lies below it.
        if (!Altinda(Yol, Kokler))
            continue;
        const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(Yol);
        if (!Kimlik)
            continue;
        Gorulen.insert(Yol);
        if (const auto It = Bilinen.constFind(Yol); It != Bilinen.cend() && *It == *Kimlik)
            continue;
        TKitaplikKaydi Kayit;
        Kayit.Yol = Yol;
        Kayit.Kimlik = *Kimlik;
        try {
            Kayit.Bilgi = EtiketOku(Yol);
        } catch (const std::exception&) {
            // Out of memory inside the tag library: the file stays without tags.
        }
        Sonuc.Degisim.Gelen.push_back(std::move(Kayit));
        ++Sonuc.Okunan;
    }
    // Rows below a folder scanned whole whose files were not met are gone.
    for (const TKitaplikKaydi& K : AIs.Bilinen)
        if (Altinda(K.Yol, Kokler) && !Gorulen.contains(K.Yol))
            Sonuc.Degisim.Giden.push_back(K.Yol);
    Bildir(true);
    return Sonuc;
}
