// libFuzzer target for the byte-level list reader. Beyond not crashing it checks the
// reader's promises: one item per entry, and a list read from any bytes is written and
// read back to the very same paths (and titles, where the line format can carry them).
#include "u_zelvaro_liste.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
bool BaslikTasinir(const QString& ABaslik)
{
    if (ABaslik.isEmpty())
        return true;
    if (ABaslik.front().unicode() <= 32 || ABaslik.back().unicode() <= 32)
        return false;
    return !ABaslik.contains(u'\r') && !ABaslik.contains(u'\n');
}

[[noreturn]] void Bozuk(const char* ANe, std::int32_t AIndeks)
{
    std::fprintf(stderr, "gidis-donus bozuldu: %s @%d\n", ANe, AIndeks);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AVeri, std::size_t ABoyut)
{
    const QString Klasor = QStringLiteral("/ev/listeler/");
    TCalmaListesi L;
    const std::int32_t N = L.M3uVeriOku(
        QByteArrayView(reinterpret_cast<const char*>(AVeri), static_cast<qsizetype>(ABoyut)),
        Klasor);
    if (N != L.Sayi())
        Bozuk("sayi", N);

    const QByteArray Yazilan = L.M3uVerisi(Klasor);
    TCalmaListesi Geri;
    if (Geri.M3uVeriOku(Yazilan, Klasor) != N)
        Bozuk("ikinci okuma sayisi", Geri.Sayi());
    for (std::int32_t i = 0; i < N; ++i) {
        const TListeOgesi Ilk = L.Ogeler[i];
        const TListeOgesi Ikinci = Geri.Ogeler[i];
        if (Ilk.Yol != Ikinci.Yol)
            Bozuk("yol", i);
        if (BaslikTasinir(Ilk.Baslik) && Ilk.Baslik != Ikinci.Baslik)
            Bozuk("baslik", i);
    }
    return 0;
}
