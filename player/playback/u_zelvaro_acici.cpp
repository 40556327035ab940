// TAcici: owned opener threads, called off and joined.
#include "u_zelvaro_acici.h"

#include <algorithm>
#include <utility>

TAcici::~TAcici()
{
    Durdur();
}

std::uint64_t TAcici::Baslat(TIs AIs)
{
    Topla();
    TIsParcasi is;
    is.No = ++FSonNo;
    is.Durum = std::make_shared<TDurum>();
    is.Ip = std::thread([no = is.No, durum = is.Durum, isim = std::move(AIs)] {
        struct TBitir {
            TDurum& D;
            ~TBitir() { D.Bitti = true; }
        } bitir{*durum};
        isim(no, durum->Iptal);
    });
    FIsler.push_back(std::move(is));
    return FSonNo;
}

void TAcici::IptalEt(std::uint64_t ANo)
{
    for (TIsParcasi& is : FIsler)
        if (is.No == ANo)
            is.Durum->Iptal = true;
}

void TAcici::Katil(std::uint64_t ANo)
{
    const auto i = std::find_if(FIsler.begin(), FIsler.end(),
                                [ANo](const TIsParcasi& AIs) { return AIs.No == ANo; });
    if (i == FIsler.end())
        return;
    std::thread ip = std::move(i->Ip);
    FIsler.erase(i);
    ip.join();
}

void TAcici::Durdur()
{
    for (TIsParcasi& is : FIsler)
        is.Durum->Iptal = true;
    std::vector<TIsParcasi> isler = std::exchange(FIsler, {});
    for (TIsParcasi& is : isler)
        is.Ip.join();
}

int TAcici::Suren() const
{
    return static_cast<int>(std::count_if(FIsler.begin(), FIsler.end(), [](const TIsParcasi& AIs) {
        return !AIs.Durum->Bitti.load();
    }));
}

void TAcici::Topla()
{
    for (auto i = FIsler.begin(); i != FIsler.end();) {
        if (i->Durum->Bitti) {
            i->Ip.join();
            i = FIsler.erase(i);
        } else {
            ++i;
        }
    }
}
