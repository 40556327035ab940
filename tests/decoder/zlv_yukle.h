// The decoder library as the program loads it: dlopen of the built libzelvaro_ff.so by path
// and its exports bound by name. Shared by the decoder tests.
#pragma once

#include "sayfa_sonu.h"
#include "zlv_bagla.h"

#include <cstdint>
#include <string>
#include <vector>

using TZlv = TZlvBaglanti;

// Loaded once per process; fails the calling test (and returns null) when it cannot load.
const TZlv* ZlvYukle();

// The optional film exports of the same library, every one of them bound; fails the calling
// test (and returns null) when one is missing.
const TZlvFilmBaglantisi* ZlvFilmYukle();

// UTF-8 → UTF-16 for paths handed to zlv_ac.
std::u16string Utf16(const std::string& AUtf8);

// Full path of a generated media file.
std::string Medya(const std::string& AAd);

// A session closed on scope exit.
class TOturum {
public:
    explicit TOturum(zlv_oturum* AOturum) : FOturum(AOturum) {}
    ~TOturum();
    TOturum(const TOturum&) = delete;
    TOturum& operator=(const TOturum&) = delete;
    zlv_oturum* get() const { return FOturum; }
    explicit operator bool() const { return FOturum != nullptr; }
    // Gives the session up without closing it.
    zlv_oturum* Birak()
    {
        zlv_oturum* o = FOturum;
        FOturum = nullptr;
        return o;
    }

private:
    zlv_oturum* FOturum;
};

// Opens a generated media file; the error text lands in AHata when given.
zlv_oturum* MedyaAc(const std::string& AAd, std::string* AHata = nullptr);

struct TBilgi {
    int32_t VideoVar = -7, Genislik = -7, Yukseklik = -7, SesVar = -7, Hz = -7, Kanal = -7;
    int64_t SureMs = -7;
};
TBilgi BilgiAl(zlv_oturum* AOturum);

// A buffer that ends right before a no-access page (a write past it faults, also from inside
// FFmpeg, which the sanitizers do not see) and starts after bytes of a pattern that must stay.
class TKorumaliTampon {
public:
    explicit TKorumaliTampon(std::size_t ABoyut) : FTampon(ABoyut) {}
    uint8_t* Veri() { return FTampon.Veri(); }
    const uint8_t* Veri() const { return FTampon.Veri(); }
    std::size_t Boyut() const { return FTampon.Boyut(); }
    // True while no byte before the usable part was touched.
    bool KorumaSaglam() const { return FTampon.OnuSaglam(); }
    void Doldur(uint8_t AB) { FTampon.Doldur(AB); }

private:
    TSayfaSonuTampon FTampon;
};

// One unit read by zlv_oku, for tests that look at the sequence.
struct TBirim {
    int Sonuc = 0;
    int64_t Ms = 0;
    int32_t Bayt = 0;
    uint64_t Ozet = 0; // FNV-1a of the picture or the sound bytes
};

uint64_t Ozet(const uint8_t* AVeri, std::size_t ABoyut);

// Runs an ffmpeg command (arguments after "ffmpeg -nostdin -y -loglevel error") and makes
// AHedef atomically: nothing is done when it already exists. False when ffmpeg failed.
bool FfmpegUret(const std::string& AHedef, const std::string& AArgumanlar);

// A folder in the build tree for files the decoder tests make themselves.
std::string TestKlasoru();

// Reads until 0 or a negative result (kept as the last unit), at most ASinir calls, with a
// guarded picture buffer of the session's target size (none when AGoruntu is false) and a
// guarded sound buffer of ASesKapasite bytes (none when 0). Fails the test on an overrun.
std::vector<TBirim> HepsiniOku(zlv_oturum* AOturum, int32_t ASesKapasite, bool AGoruntu = true,
                               int ASinir = 100000);
