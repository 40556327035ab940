// Siradaki and Onceki allocate nothing while the shuffle order is valid. This program
// replaces the global allocation functions to count calls, so it stands alone.
#include "u_zelvaro_liste.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> GAyirma{0};

void* Ayir(std::size_t ABoyut)
{
    GAyirma.fetch_add(1, std::memory_order_relaxed);
    if (void* P = std::malloc(ABoyut == 0 ? 1 : ABoyut))
        return P;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t ABoyut)
{
    return Ayir(ABoyut);
}
void* operator new[](std::size_t ABoyut)
{
    return Ayir(ABoyut);
}
void operator delete(void* P) noexcept
{
    std::free(P);
}
void operator delete[](void* P) noexcept
{
    std::free(P);
}
void operator delete(void* P, std::size_t) noexcept
{
    std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept
{
    std::free(P);
}

namespace {

TEST(Bellek, GecerliSiradaGezinmeAyirmaYapmaz)
{
    TCalmaListesi L;
    std::mt19937 Uretec(5);
    L.UreteciAyarla(&Uretec);
    for (int i = 0; i < 1000; ++i)
        L.Ekle(QString("/m/%1.mp3").arg(i));
    L.KarisikTazele();

    const long Once = GAyirma.load();
    int A = -1;
    long Toplam = 0;
    for (const TTekrarKipi Kip : {tkYok, tkHepsi, tkTek}) {
        for (const bool Karisik : {false, true}) {
            for (int k = 0; k < 500; ++k) {
                A = L.Siradaki(A < 999 ? A : 3, Karisik, Kip);
                Toplam += A;
                Toplam += L.Onceki(A, Karisik, Kip);
            }
        }
    }
    Toplam += L.Siradaki(5000, true, tkYok) + L.Onceki(-1, true, tkHepsi);
    EXPECT_EQ(GAyirma.load() - Once, 0);
    EXPECT_NE(Toplam, 0);

    // The counter itself works: an item change and the next shuffled step allocate.
    L.Ekle("/m/yeni.mp3");
    const long Degisim = GAyirma.load();
    L.Siradaki(0, true, tkYok);
    EXPECT_GT(GAyirma.load(), Degisim);
}

} // namespace
