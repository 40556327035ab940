/*
 * Binds libzelvaro_ff.so once per process and gives the decoder tests their shared helpers on top
 * of it. The other helpers reach the library through the table from ZlvYukle, so a failed load
 * shows up there first. A typical test opens a file with MedyaAc, holds the session in a TOturum,
 * and reads it with HepsiniOku, which turns each unit into a time, a byte count and a hash that
 * can be compared between runs.
 */
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

const TZlv* ZlvYukle()
{
    // The static initializer runs the load once, even when it fails; the check below it runs on
    // each call, so every test that needs the library fails, not just the first.
    static const TZlv* Yuklu = []() -> const TZlv* {
        static TZlv Zlv;
        std::string neden, eksik;
        if (!ZlvBagla(ZELVARO_BIN_DIR "/libzelvaro_ff.so", Zlv, neden, eksik)) {
            std::fprintf(stderr, "dlopen: %s\n", neden.c_str());
            return nullptr;
        }
        // Missing names are only printed here; ZlvTam decides whether the table is usable without
        // them.
        if (!eksik.empty())
            std::fprintf(stderr, "libzelvaro_ff.so eksik: %s\n", eksik.c_str());
        const bool Tamam = ZlvTam(Zlv);
        return Tamam ? &Zlv : nullptr;
    }();
    EXPECT_NE(Yuklu, nullptr) << "libzelvaro_ff.so yuklenemedi";
    return Yuklu;
}

const TZlvFilmBaglantisi* ZlvFilmYukle()
{
    static const TZlvFilmBaglantisi* Yuklu = []() -> const TZlvFilmBaglantisi* {
        static TZlvFilmBaglantisi Film;
        std::string eksik;
        if (!ZlvFilmBagla(ZELVARO_BIN_DIR "/libzelvaro_ff.so", Film, eksik))
            return nullptr;
        // Stricter than ZlvYukle: a single missing film export gives null.
        if (!eksik.empty()) {
            std::fprintf(stderr, "libzelvaro_ff.so eksik: %s\n", eksik.c_str());
            return nullptr;
        }
        return &Film;
    }();
    EXPECT_NE(Yuklu, nullptr) << "film exports missing";
    return Yuklu;
}

std::u16string Utf16(const std::string& AUtf8)
{
    std::u16string Sonuc;
    for (std::size_t i = 0; i < AUtf8.size();) {
        unsigned char b = static_cast<unsigned char>(AUtf8[i]);
        char32_t c;
        int n;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b >> 5) == 6) {
            c = b & 0x1F;
            n = 2;
        } else if ((b >> 4) == 14) {
            c = b & 0x0F;
            n = 3;
        } else {
            c = b & 0x07;
            n = 4;
        }
        // Each continuation byte adds six bits: C5 9F starts as 5, then (5 << 6) | 0x1F gives
        // U+015F. The size test keeps a sequence cut off at the end from reading past the string.
        for (int j = 1; j < n && i + j < AUtf8.size(); ++j)
            c = (c << 6) | (static_cast<unsigned char>(AUtf8[i + j]) & 0x3F);
        i += n;
        // Above U+FFFF a surrogate pair is needed: U+1F600 leaves 0xF600, whose upper bits 0x3D
        // give D83D and lower ten bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            Sonuc.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            Sonuc.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            Sonuc.push_back(static_cast<char16_t>(c));
        }
    }
    return Sonuc;
}

std::string Medya(const std::string& AAd)
{
    // A variable that is set but empty counts as unset.
    const char* Ortam = std::getenv("ZELVARO_MEDYA");
    return std::string(Ortam && *Ortam ? Ortam : ZELVARO_MEDYA_DIR) + "/" + AAd;
}

TOturum::~TOturum()
{
    if (FOturum)
        ZlvYukle()->Kapat(FOturum);
}

zlv_oturum* MedyaAc(const std::string& AAd, std::string* AHata)
{
    const TZlv* z = ZlvYukle();
    if (!z)
        return nullptr;
    // Zeroed, so that AHata gets an empty string if Ac writes no text.
    char Metin[256] = {};
    zlv_oturum* o = z->Ac(Utf16(Medya(AAd)).c_str(), Metin, sizeof Metin);
    if (AHata)
        *AHata = Metin;
    return o;
}

TBilgi BilgiAl(zlv_oturum* AOturum)
{
    // Fields that Bilgi does not write keep -7, which tells them from a real 0.
    TBilgi b;
    ZlvYukle()->Bilgi(AOturum, &b.VideoVar, &b.Genislik, &b.Yukseklik, &b.SesVar, &b.Hz, &b.Kanal,
                      &b.SureMs);
    return b;
}

uint64_t Ozet(const uint8_t* AVeri, std::size_t ABoyut)
{
    uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < ABoyut; ++i)
        h = (h ^ AVeri[i]) * 1099511628211ull;
    return h;
}

std::string TestKlasoru()
{
    std::string Klasor = Medya("../decoder_test");
    std::filesystem::create_directories(Klasor);
    return Klasor;
}

bool FfmpegUret(const std::string& AHedef, const std::string& AArgumanlar)
{
    // An existing file is taken as it is, so changed arguments have no effect until it is deleted.
    if (std::filesystem::exists(AHedef))
        return true;
    std::filesystem::path Hedef(AHedef);
    // The process id keeps parallel test runs apart, the same folder lets the rename stay on one
    // filesystem, and the original name at the end keeps the extension from which ffmpeg picks the
    // container.
    std::string Gecici = (Hedef.parent_path() /
                          ("gecici_" + std::to_string(getpid()) + "_" + Hedef.filename().string()))
                             .string();
    std::string Komut =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + AArgumanlar + " '" + Gecici + "'";
    if (std::system(Komut.c_str()) != 0) {
        std::filesystem::remove(Gecici);
        return false;
    }
    std::filesystem::rename(Gecici, AHedef);
    return true;
}

std::vector<TBirim> HepsiniOku(zlv_oturum* AOturum, int32_t ASesKapasite, bool AGoruntu, int ASinir)
{
    const TZlv* z = ZlvYukle();
    int32_t w = 0, h = 0;
    z->CiktiBoyut(AOturum, &w, &h);
    // Sized once from the target size at this moment, four bytes a pixel (48x32 gives 6144), so
    // set the target before calling.
    TKorumaliTampon Resim(AGoruntu ? static_cast<std::size_t>(w) * h * 4 : 0);
    TKorumaliTampon Ses(static_cast<std::size_t>(ASesKapasite));
    std::vector<TBirim> Birimler;
    for (int i = 0; i < ASinir; ++i) {
        TBirim b;
        int64_t ResimMs = -7, SesMs = -7;
        b.Sonuc = z->Oku(AOturum, AGoruntu ? Resim.Veri() : nullptr, &ResimMs,
                         ASesKapasite > 0 ? Ses.Veri() : nullptr, ASesKapasite, &b.Bayt, &SesMs);
        if (b.Sonuc == 1) {
            b.Ms = ResimMs;
            b.Ozet = Ozet(Resim.Veri(), Resim.Boyut());
        } else if (b.Sonuc == 2) {
            b.Ms = SesMs;
            b.Ozet = Ozet(Ses.Veri(), static_cast<std::size_t>(b.Bayt));
        }
        // Stored before the checks below, so the unit that ends the loop is in the result too.
        Birimler.push_back(b);
        if (!Resim.KorumaSaglam() || !Ses.KorumaSaglam()) {
            ADD_FAILURE() << "tampon disina yazildi, birim " << i;
            break;
        }
        if (b.Sonuc <= 0)
            break;
    }
    return Birimler;
}
