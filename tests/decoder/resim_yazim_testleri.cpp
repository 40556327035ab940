// Every byte of a w x h x 4 picture is written and not one byte outside it, for every width and
// every height from 1 to 1100, over the pixel formats real files carry, at the source's own
// size and scaled. The picture buffers end at a no-access page: a write past them (also one
// made inside FFmpeg) ends the run.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/cpu.h>
}

#include <cstring>
#include <sstream>
#include <vector>

namespace {

constexpr int EnBuyuk = 1100;

// swscale's routines for the processor this test runs on, or for a lesser x86 one ("sse2":
// no SSSE3 or AVX; "ssse3": no AVX), whose routines write in other groups of pixels. Set for
// the life of the object, then detected again.
class TIslemciKipi {
public:
    explicit TIslemciKipi(const char* AKip)
    {
        const int Temel = AV_CPU_FLAG_MMX | AV_CPU_FLAG_MMXEXT | AV_CPU_FLAG_SSE | AV_CPU_FLAG_SSE2;
        if (std::strcmp(AKip, "sse2") == 0)
            av_force_cpu_flags(av_get_cpu_flags() & Temel);
        else if (std::strcmp(AKip, "ssse3") == 0)
            av_force_cpu_flags(av_get_cpu_flags() & (Temel | AV_CPU_FLAG_SSE3 | AV_CPU_FLAG_SSSE3));
    }
    ~TIslemciKipi() { av_force_cpu_flags(-1); }
    TIslemciKipi(const TIslemciKipi&) = delete;
    TIslemciKipi& operator=(const TIslemciKipi&) = delete;
};

// Reads the next picture into ATampon after filling it with ADesen; the result of zlv_oku.
int ResimAl(zlv_oturum* AOturum, TKorumaliTampon& ATampon, uint8_t ADesen)
{
    ATampon.Doldur(ADesen);
    int64_t Ms = 0;
    int r = 0;
    for (int i = 0; i < 8 && (r = ZlvYukle()->Oku(AOturum, ATampon.Veri(), &Ms, nullptr, 0, nullptr,
                                                  nullptr)) == 2;
         ++i) {
    }
    return r;
}

// What is wrong with two readings of the first picture (a seek to 0 between them) made into
// buffers filled with different patterns: empty when every byte was written (both readings
// equal) and, for an opaque source, every alpha byte is 0xFF. (A palette carries alpha of its
// own, which swscale's vertical filter may round to 0xFE.)
std::string ResimDenetle(zlv_oturum* AOturum, int32_t AW, int32_t AH, bool AOpak)
{
    const std::size_t Boyut = std::size_t(AW) * std::size_t(AH) * 4;
    TKorumaliTampon Bir(Boyut), Iki(Boyut);
    int r1 = ResimAl(AOturum, Bir, 0x00);
    int a = ZlvYukle()->Ara(AOturum, 0);
    int r2 = ResimAl(AOturum, Iki, 0xFF);
    if (a != 0)
        return std::string("arama: ") + ZlvYukle()->Hata(AOturum);
    if (r1 != 1 || r2 != 1)
        return "okuma " + std::to_string(r1) + "/" + std::to_string(r2) + " " +
               ZlvYukle()->Hata(AOturum);
    if (!Bir.KorumaSaglam() || !Iki.KorumaSaglam())
        return "tamponun onune yazildi";
    for (std::size_t i = 0; i < Boyut; ++i) {
        if (Bir.Veri()[i] != Iki.Veri()[i] || (AOpak && i % 4 == 3 && Bir.Veri()[i] != 0xFF)) {
            std::size_t Piksel = i / 4;
            return "yazilmamis bayt: sutun " + std::to_string(Piksel % std::size_t(AW)) +
                   " satir " + std::to_string(Piksel / std::size_t(AW));
        }
    }
    return {};
}

struct TTarama {
    const char* Bicim;
    bool Genislik;       // sweep the width (else the height)
    int32_t Sabit;       // the other dimension
    const char* Islemci; // TIslemciKipi: "" for this processor's own routines
};

void PrintTo(const TTarama& ATarama, std::ostream* AAkis)
{
    *AAkis << ATarama.Bicim << (ATarama.Genislik ? " genislik " : " yukseklik ") << ATarama.Sabit
           << (*ATarama.Islemci ? " " : "") << ATarama.Islemci;
}

std::string TaramaAdi(const ::testing::TestParamInfo<TTarama>& ABilgi)
{
    return std::string(ABilgi.param.Bicim) +
           (ABilgi.param.Genislik ? "_genislik_" : "_yukseklik_") +
           std::to_string(ABilgi.param.Sabit) + (*ABilgi.param.Islemci ? "_" : "") +
           ABilgi.param.Islemci;
}

const char* const Bicimler[] = {"yuv420p",     "yuv422p", "nv12", "yuv444p",
                                "yuv420p10le", "rgb24",   "pal8"};

// Each format: every width at AGenislikte rows, every height at 7 columns and at 32 (rows
// that need no padding, written straight into the caller's buffer). With AZayif, the width
// sweep and the 32-column one again with the routines of lesser x86 processors.
std::vector<TTarama> Taramalar(int32_t AGenislikte, bool AZayif)
{
    std::vector<TTarama> v;
    for (const char* b : Bicimler) {
        for (TTarama t : {TTarama{b, true, AGenislikte, ""}, TTarama{b, false, 7, ""},
                          TTarama{b, false, 32, ""}})
            v.push_back(t);
        if (AZayif)
            for (const char* k : {"sse2", "ssse3"})
                for (TTarama t : {TTarama{b, true, AGenislikte, k}, TTarama{b, false, 32, k}})
                    v.push_back(t);
    }
    return v;
}

// Up to a few sizes that failed, for the message.
struct THatalar {
    int Sayi = 0;
    std::ostringstream Metin;
    void Ekle(int AN, const std::string& ANeden)
    {
        if (++Sayi <= 8)
            Metin << "\n  " << AN << ": " << ANeden;
    }
};

class KaynakBoyuTarama : public ::testing::TestWithParam<TTarama> {};

// Source pictures of every size, converted at their own size (what the engine asks for when
// the video fits its area).
TEST_P(KaynakBoyuTarama, HerBaytYazilirDisinaTasmaz)
{
    const TTarama& t = GetParam();
    TIslemciKipi Kip(t.Islemci);
    THatalar Hatalar;
    for (int n = 1; n <= EnBuyuk; ++n) {
        const char* On = t.Genislik ? "/g" : t.Sabit == 32 ? "/z" : "/y";
        const std::string Ad = std::string("tarama/") + t.Bicim + On + std::to_string(n) + ".nut";
        std::string Hata;
        TOturum o(MedyaAc(Ad, &Hata));
        if (!o) {
            Hatalar.Ekle(n, "acilamadi: " + Hata);
            continue;
        }
        const int32_t w = t.Genislik ? n : t.Sabit, h = t.Genislik ? t.Sabit : n;
        TBilgi b = BilgiAl(o.get());
        if (b.Genislik != w || b.Yukseklik != h) {
            Hatalar.Ekle(n,
                         "boyut " + std::to_string(b.Genislik) + "x" + std::to_string(b.Yukseklik));
            continue;
        }
        std::string Neden = ResimDenetle(o.get(), w, h, std::strcmp(t.Bicim, "pal8") != 0);
        if (!Neden.empty())
            Hatalar.Ekle(n, Neden);
    }
    EXPECT_EQ(Hatalar.Sayi, 0) << Hatalar.Metin.str();
}

INSTANTIATE_TEST_SUITE_P(Bicimler, KaynakBoyuTarama, ::testing::ValuesIn(Taramalar(3, true)),
                         TaramaAdi);

class OlcekliTarama : public ::testing::TestWithParam<TTarama> {};

// One source larger than every size asked for (1280 x 9, or 40 x 1280), scaled to each width
// or each height.
TEST_P(OlcekliTarama, HerBaytYazilirDisinaTasmaz)
{
    const TTarama& t = GetParam();
    TIslemciKipi Kip(t.Islemci);
    const std::string Ad =
        std::string("tarama/") + t.Bicim + (t.Genislik ? "/genis.nut" : "/uzun.nut");
    std::string Hata;
    TOturum o(MedyaAc(Ad, &Hata));
    ASSERT_TRUE(o) << Hata;
    THatalar Hatalar;
    for (int n = 1; n <= EnBuyuk; ++n) {
        const int32_t w = t.Genislik ? n : t.Sabit, h = t.Genislik ? t.Sabit : n;
        if (ZlvYukle()->HedefBoyut(o.get(), w, h) < 0 || ZlvYukle()->Ara(o.get(), 0) != 0) {
            Hatalar.Ekle(n, std::string("boyut ya da arama: ") + ZlvYukle()->Hata(o.get()));
            continue;
        }
        int32_t cw = 0, ch = 0;
        ZlvYukle()->CiktiBoyut(o.get(), &cw, &ch);
        if (cw != w || ch != h) {
            Hatalar.Ekle(n, "hedef " + std::to_string(cw) + "x" + std::to_string(ch));
            continue;
        }
        std::string Neden = ResimDenetle(o.get(), w, h, std::strcmp(t.Bicim, "pal8") != 0);
        if (!Neden.empty())
            Hatalar.Ekle(n, Neden);
    }
    EXPECT_EQ(Hatalar.Sayi, 0) << Hatalar.Metin.str();
}

INSTANTIATE_TEST_SUITE_P(Bicimler, OlcekliTarama, ::testing::ValuesIn(Taramalar(5, false)),
                         TaramaAdi);

} // namespace
