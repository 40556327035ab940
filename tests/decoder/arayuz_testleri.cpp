// The binder's check of the interface version, and the size field that leads zlv_akis.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Arayuz, KutuphaneBaglayicininSurumunuVerir)
{
    TZlvBaglanti b;
    std::string neden, eksik;
    ASSERT_TRUE(ZlvBagla(ZELVARO_BIN_DIR "/libzelvaro_ff.so", b, neden, eksik)) << neden;
    EXPECT_TRUE(ZlvTam(b)) << eksik;
    EXPECT_EQ(eksik, "");
    ASSERT_NE(b.ArayuzSurumu, nullptr);
    EXPECT_EQ(b.ArayuzSurumu(), ZLV_ARAYUZ_SURUMU);
    // Every optional export is bound by the same binder.
    TZlvBaglanti f;
    ASSERT_TRUE(ZlvFilmBagla(ZELVARO_BIN_DIR "/libzelvaro_ff.so", f, eksik));
    EXPECT_EQ(eksik, "");
    EXPECT_EQ(f.SesBicimi, b.SesBicimi);
    EXPECT_NE(f.DonusumSayisi, nullptr);
}

TEST(Arayuz, BaskaSurumluKutuphaneReddedilir)
{
    // A binding in use before: the refusal leaves none of it.
    ASSERT_NE(ZlvYukle(), nullptr);
    TZlvBaglanti b = *ZlvYukle();
    std::string neden, eksik;
    EXPECT_FALSE(ZlvBagla(ZELVARO_ARAYUZ_SONRAKI, b, neden, eksik));
    EXPECT_EQ(neden, "arayuz surumu " + std::to_string(ZLV_ARAYUZ_SURUMU + 1) + ", beklenen " +
                         std::to_string(ZLV_ARAYUZ_SURUMU));
    // Nothing of it is bound: the caller cannot use it by mistake.
    EXPECT_EQ(b.Ac, nullptr);
    EXPECT_EQ(b.Surum, nullptr);
    EXPECT_EQ(b.ArayuzSurumu, nullptr);
    EXPECT_FALSE(ZlvFilmBagla(ZELVARO_ARAYUZ_SONRAKI, b, eksik));
}

TEST(Arayuz, SurumsuzEskiKutuphaneBaglanirEksikleriSoylenir)
{
    TZlvBaglanti b;
    std::string neden, eksik;
    ASSERT_TRUE(ZlvBagla(ZELVARO_ARAYUZ_SURUMSUZ, b, neden, eksik)) << neden;
    ASSERT_NE(b.Surum, nullptr);
    EXPECT_STREQ(b.Surum(), "sahte");
    EXPECT_FALSE(ZlvTam(b));
    EXPECT_EQ(eksik, "zlv_ac, zlv_bilgi, zlv_oku, zlv_ara, zlv_hedef_boyut, zlv_cikti_boyut, "
                     "zlv_hata, zlv_kapat");
    std::string filmEksik;
    ASSERT_TRUE(ZlvFilmBagla(ZELVARO_ARAYUZ_SURUMSUZ, b, filmEksik));
    EXPECT_EQ(filmEksik.rfind("zlv_arayuz_surumu, zlv_ac_kesilir, ", 0), 0u) << filmEksik;
}

TEST(Arayuz, AyniSurumluKutuphaneBaglanir)
{
    // The same version as this header's passes even when the library has only a part.
    TZlvBaglanti b;
    std::string neden, eksik;
    ASSERT_TRUE(ZlvBagla(ZELVARO_ARAYUZ_AYNI, b, neden, eksik)) << neden;
    EXPECT_NE(b.Ac, nullptr);
    EXPECT_EQ(b.ArayuzSurumu(), ZLV_ARAYUZ_SURUMU);
}

// A caller built for a smaller zlv_akis is refused with the text and nothing written; one with
// the size of this header gets all of it and the size written back.
TEST(Arayuz, AkisBilgisiBoyutuDenetlenir)
{
    const TZlvFilmBaglantisi* F = ZlvFilmYukle();
    ASSERT_NE(F, nullptr);
    TOturum o(MedyaAc("av.mkv"));
    ASSERT_TRUE(o);
    const int32_t Tam = int32_t(sizeof(zlv_akis));
    for (const int32_t Boyut : {-1, 0, 4, Tam - 256, Tam - 1}) {
        zlv_akis b;
        std::memset(&b, 0x5A, sizeof b);
        b.boyut = Boyut;
        EXPECT_EQ(F->AkisBilgisi(o.get(), 0, &b), -1) << Boyut;
        EXPECT_EQ(b.boyut, Boyut);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&b) + sizeof b.boyut;
        std::size_t Degisen = 0;
        for (std::size_t i = 0; i < sizeof b - sizeof b.boyut; ++i)
            Degisen += p[i] != 0x5A;
        EXPECT_EQ(Degisen, 0u) << Boyut;
        EXPECT_EQ(std::string(zlv_hata_t(ZlvYukle()->Hata)(o.get())),
                  "zlv_akis boyutu " + std::to_string(Boyut) + ", en az " + std::to_string(Tam) +
                      " olmali")
            << Boyut;
    }
    zlv_akis b;
    std::memset(&b, 0x5A, sizeof b);
    b.boyut = Tam;
    ASSERT_EQ(F->AkisBilgisi(o.get(), 0, &b), 0);
    EXPECT_EQ(b.boyut, Tam);
    EXPECT_EQ(b.tur, ZLV_TUR_VIDEO);
    EXPECT_NE(std::memchr(b.baslik, 0, sizeof b.baslik), nullptr);
    EXPECT_STRNE(b.kodek, "");
}

} // namespace
