// The list put in a new order as a whole (a sort, a move of several items).
#include "u_zelvaro_oynatici.h"

void TOynatici::SiraUygula(const std::vector<std::int32_t>& ASira)
{
    const std::uint64_t once = FCalma->DegisiklikSayaci();
    const std::int32_t devam = DevamIndeksi();
    FCalma->SiraUygula(ASira);
    if (FCalma->DegisiklikSayaci() == once)
        return;
    // Where each item went.
    std::vector<std::int32_t> yeni(ASira.size());
    for (std::size_t i = 0; i < ASira.size(); ++i)
        yeni[static_cast<std::size_t>(ASira[i])] = static_cast<std::int32_t>(i);
    if (FAcikIndeks >= 0)
        FAcikIndeks = yeni[static_cast<std::size_t>(FAcikIndeks)];
    if (devam >= 0)
        FDevamIndeks = yeni[static_cast<std::size_t>(devam)];
    // An item waiting for its turn is looked up by its path when its turn comes; its index
    // follows here as well.
    if (FErtelenen >= 0 && static_cast<std::size_t>(FErtelenen) < yeni.size())
        FErtelenen = yeni[static_cast<std::size_t>(FErtelenen)];
    // The item prepared to follow without a gap is the next of the old order: the next of
    // the new one is prepared instead when it is another.
    if (FHazirIndeks >= 0 && static_cast<std::size_t>(FHazirIndeks) < yeni.size()) {
        FHazirIndeks = yeni[static_cast<std::size_t>(FHazirIndeks)];
        const std::int32_t siradaki = FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar);
        if (siradaki != FHazirIndeks)
            SiradakiniHazirla();
    }
    ListeDegistiBildir();
}
