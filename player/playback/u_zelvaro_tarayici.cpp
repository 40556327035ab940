// TKlasorTarayici: folder scans on a thread of their own, one at a time, in order.
#include "u_zelvaro_tarayici.h"

#include <utility>

TKlasorTarayici::TKlasorTarayici(std::function<void(std::uint64_t, std::int32_t)> AIlerleme,
                                 std::function<void(TSonuc)> ABitti)
    : FIlerleme(std::move(AIlerleme)), FBitti(std::move(ABitti)), FIp([this] { Calis(); })
{
}

TKlasorTarayici::~TKlasorTarayici()
{
    {
        const std::lock_guard kilit(FKilit);
        FSon = true;
        FKuyruk.clear();
        FIptalNo = FSonNo;
    }
    FIptal = true;
    FKosul.notify_all();
    FIp.join();
}

std::uint64_t TKlasorTarayici::Tara(const QStringList& AYollar, bool AKitaplik)
{
    const std::uint64_t no = ++FSonNo;
    {
        const std::lock_guard kilit(FKilit);
        FKuyruk.push_back(TIs{no, AYollar, AKitaplik});
    }
    FKosul.notify_all();
    return no;
}

void TKlasorTarayici::IptalEt()
{
    {
        const std::lock_guard kilit(FKilit);
        FIptalNo = FSonNo;
        FKuyruk.clear();
        FIptal = true; // the scan running stops; Calis clears it for the next
    }
    FKosul.notify_all();
}

void TKlasorTarayici::Calis()
{
    for (;;) {
        TIs is;
        {
            std::unique_lock kilit(FKilit);
            FKosul.wait(kilit, [this] { return FSon || !FKuyruk.empty(); });
            if (FSon)
                return;
            is = std::move(FKuyruk.front());
            FKuyruk.pop_front();
            FIptal = false;
        }
        TSonuc sonuc;
        sonuc.No = is.No;
        TCalmaListesi liste;
        liste.TaramaDenetimiAyarla(
            {&FIptal, [this, no = is.No](std::int32_t ABulunan) { FIlerleme(no, ABulunan); }});
        try {
            if (is.Kitaplik)
                liste.KlasorlerEkle(is.Yollar);
            else
                for (const QString& y : is.Yollar) {
                    liste.YolEkle(y);
                    if (FIptal)
                        break;
                }
        } catch (...) {
            // What was added before the list file that failed stays, as in a scan in place.
            sonuc.Hata = std::current_exception();
        }
        sonuc.Ogeler.reserve(static_cast<std::size_t>(liste.Sayi()));
        for (std::int32_t i = 0; i < liste.Sayi(); ++i)
            sonuc.Ogeler.push_back(liste.GetOge(i));
        sonuc.AtlananAd = liste.AtlananAdSayisi();
        {
            const std::lock_guard kilit(FKilit);
            if (is.No <= FIptalNo || FSon)
                continue; // cancelled: nobody waits for it
        }
        FBitti(std::move(sonuc));
    }
}
