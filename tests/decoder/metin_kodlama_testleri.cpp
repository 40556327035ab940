// The encoding ladder shared by subtitle files and play lists: each rung on the bytes that
// choose it, with what comes out byte for byte.
#include "zlv_metin_kodlama.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TKodlamaDurumu {
    const char* Ad;
    std::string Veri;
    bool Utf16Tani;
    TMetinKodlamasi Beklenen;
    std::string Sonuc; // UTF-8
};

void PrintTo(const TKodlamaDurumu& AD, std::ostream* AAkis)
{
    *AAkis << AD.Ad;
}

std::string B(const char* AVeri, std::size_t ABoyut)
{
    return std::string(AVeri, ABoyut);
}

class KodlamaTablosu : public ::testing::TestWithParam<TKodlamaDurumu> {};

TEST_P(KodlamaTablosu, MerdivenBasamagiVeMetin)
{
    const TKodlamaDurumu& d = GetParam();
    TMetinKodlamasi Bulunan = TMetinKodlamasi::mkUtf16BE;
    if (d.Beklenen == TMetinKodlamasi::mkUtf16BE)
        Bulunan = TMetinKodlamasi::mkUtf8;
    EXPECT_EQ(MetniUtf8Coz(d.Veri, d.Utf16Tani, &Bulunan), d.Sonuc);
    EXPECT_EQ(Bulunan, d.Beklenen);
    // Whatever the input, the result is well-formed and decodes to itself.
    const std::string Sonuc = MetniUtf8Coz(d.Veri, d.Utf16Tani);
    TMetinKodlamasi Yeniden = TMetinKodlamasi::mkWindows1254;
    EXPECT_EQ(MetniUtf8Coz(Sonuc, false, &Yeniden), Sonuc);
    EXPECT_EQ(Yeniden, TMetinKodlamasi::mkUtf8);
}

using enum TMetinKodlamasi;

INSTANTIATE_TEST_SUITE_P(
    Merdiven, KodlamaTablosu,
    ::testing::Values(
        TKodlamaDurumu{"bos", "", true, mkUtf8, ""},
        TKodlamaDurumu{"ascii", "1\r\n00:00:01,000 --> 00:00:02,000\r\nabc", true, mkUtf8,
                       "1\r\n00:00:01,000 --> 00:00:02,000\r\nabc"},
        TKodlamaDurumu{"utf8", "Şarkı çığ", true, mkUtf8, "Şarkı çığ"},
        TKodlamaDurumu{"utf8_imli", "\xEF\xBB\xBFŞarkı", true, mkUtf8Imli, "Şarkı"},
        TKodlamaDurumu{"yalniz_utf8_imi", "\xEF\xBB\xBF", true, mkUtf8Imli, ""},
        TKodlamaDurumu{"utf16le", B("\xFF\xFE\x5E\x01\x31\x01\x6B\x00", 8), true, mkUtf16LE, "Şık"},
        TKodlamaDurumu{"utf16be", B("\xFE\xFF\x01\x5E\x01\x31\x00\x6B", 8), true, mkUtf16BE, "Şık"},
        TKodlamaDurumu{"utf16le_cift", B("\xFF\xFE\x3D\xD8\x00\xDE\x0A\x00", 8), true, mkUtf16LE,
                       "\xF0\x9F\x98\x80\n"},
        TKodlamaDurumu{"utf16le_yalniz_vekil", B("\xFF\xFE\x3D\xD8\x41\x00", 6), true, mkUtf16LE,
                       "\xEF\xBF\xBD"
                       "A"},
        TKodlamaDurumu{"utf16be_tek_bayt_artar", B("\xFE\xFF\x00\x41\x00", 5), true, mkUtf16BE,
                       "A\xEF\xBF\xBD"},
        // The play list's rule: a UTF-16 mark is not looked at, the bytes are Windows-1254.
        TKodlamaDurumu{"utf16_taninmadan", B("\xFF\xFE\x41\x00", 4), false, mkWindows1254,
                       B("\xC3\xBF\xC5\x9F"
                         "A\x00",
                         6)},
        TKodlamaDurumu{"windows1254", "Ba\xF0lama \xDE\xFEk\xFDl\xDD\xFE \xC7\xD6\xDC\x80", true,
                       mkWindows1254, "Bağlama Şşkılİş ÇÖÜ€"},
        // ISO-8859-9 shares its printable letters with Windows-1254.
        TKodlamaDurumu{"iso8859_9", "\xFE\xF0\xFD\xDE\xD0\xDD\xE7\xF6\xFC", true, mkWindows1254,
                       "şğıŞĞİçöü"},
        TKodlamaDurumu{"tanimsiz_1254_baytlari", "a\x81\x8D\x9E", true, mkWindows1254,
                       "a\xC2\x81\xC2\x8D\xC2\x9E"},
        // One broken sequence sends the whole text to Windows-1254.
        TKodlamaDurumu{"bir_bozuk_dizi",
                       "\xC5\x9E"
                       "ark\xC4\xB1 \xFE",
                       true, mkWindows1254,
                       "\xC3\x85\xC2\x9E"
                       "ark\xC3\x84± ş"},
        TKodlamaDurumu{"kesik_dizi_sonda", "a\xC5", true, mkWindows1254, "aÅ"},
        // Let through by the check, but no character: U+FFFD for each byte.
        TKodlamaDurumu{"uzun_bicim",
                       "a\xC0\xAF"
                       "b",
                       true, mkUtf8,
                       "a\xEF\xBF\xBD\xEF\xBF\xBD"
                       "b"},
        TKodlamaDurumu{"vekil_kodlanmis", "\xED\xA0\x80", true, mkUtf8,
                       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        TKodlamaDurumu{"10ffff_otesi", "\xF4\x90\x80\x80", true, mkUtf8,
                       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        TKodlamaDurumu{"sifir_bayti", B("a\0b", 3), true, mkUtf8, B("a\0b", 3)}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// A long Windows-1254 text (each letter two bytes of UTF-8, the euro sign three) comes out
// whole.
TEST(MetinKodlama, UzunWindows1254MetniTamCikar)
{
    std::string Veri, Beklenen;
    for (int i = 0; i < 50000; ++i) {
        Veri += "\xFE\x80x";
        Beklenen += "ş€x";
    }
    TMetinKodlamasi Bulunan = TMetinKodlamasi::mkUtf8;
    EXPECT_EQ(MetniUtf8Coz(Veri, true, &Bulunan), Beklenen);
    EXPECT_EQ(Bulunan, TMetinKodlamasi::mkWindows1254);
}

} // namespace
