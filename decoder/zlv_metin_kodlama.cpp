/*
 * Turns text of unknown encoding into UTF-8. MetniUtf8Coz tries a UTF-16 byte order mark if asked
 * to, then the UTF-8 structure test of Utf8Mi, and takes what is left as Windows-1254. The
 * branches rely on that order: Utf8Temizle reads continuation bytes without bounds checks because
 * Utf8Mi has already counted them. Sequences that encode no character become U+FFFD, while a
 * failure to open the iconv converter is thrown.
 */
#include "zlv_metin_kodlama.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Appends one code point as one to four bytes, the lead byte telling the length: U+20AC becomes E2
// 82 AC. The range is not checked; callers replace surrogates with Yedek beforehand.
void KodNoktasiYaz(std::string& ACikis, char32_t AKod)
{
    auto Koy = [&](unsigned AB) { ACikis.push_back(static_cast<char>(AB)); };
    if (AKod < 0x80) {
        Koy(AKod);
    } else if (AKod < 0x800) {
        Koy(0xC0 | (AKod >> 6));
        Koy(0x80 | (AKod & 0x3F));
    } else if (AKod < 0x10000) {
        Koy(0xE0 | (AKod >> 12));
        Koy(0x80 | ((AKod >> 6) & 0x3F));
        Koy(0x80 | (AKod & 0x3F));
    } else {
        Koy(0xF0 | (AKod >> 18));
        Koy(0x80 | ((AKod >> 12) & 0x3F));
        Koy(0x80 | ((AKod >> 6) & 0x3F));
        Koy(0x80 | (AKod & 0x3F));
    }
}

constexpr char32_t Yedek = 0xFFFD;

// Text that passed Utf8Mi, copied with the sequences that encode no character (overlong,
// surrogate, beyond U+10FFFF) replaced byte by byte.
std::string Utf8Temizle(std::string_view AVeri)
{
    std::string Sonuc;
    Sonuc.reserve(AVeri.size());
    const auto* V = reinterpret_cast<const unsigned char*>(AVeri.data());
    const std::size_t N = AVeri.size();
    for (std::size_t i = 0; i < N;) {
        const unsigned char B = V[i];
        if (B < 0x80) {
            Sonuc.push_back(static_cast<char>(B));
            ++i;
            continue;
        }
        const int Devam = B >= 0xF0 ? 3 : B >= 0xE0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
        char32_t Kod = B & (0x3F >> Devam);
        for (int k = 1; k <= Devam; ++k)
            Kod = (Kod << 6) | (V[i + std::size_t(k)] & 0x3F);
        // The smallest code point that needs each length; anything below it is overlong. C0 80
        // decodes to 0, less than 0x80, so its two bytes become two U+FFFD.
        constexpr char32_t EnAz[4] = {0, 0x80, 0x800, 0x10000};
        const bool Gecerli =
            Kod >= EnAz[Devam] && Kod <= 0x10FFFF && !(Kod >= 0xD800 && Kod <= 0xDFFF);
        if (Gecerli) {
            Sonuc.append(AVeri.substr(i, std::size_t(Devam) + 1));
        } else {
            for (int k = 0; k <= Devam; ++k)
                KodNoktasiYaz(Sonuc, Yedek);
        }
        i += std::size_t(Devam) + 1;
    }
    return Sonuc;
}

// UTF-16 (after its mark) to UTF-8; a lone surrogate or a trailing odd byte becomes U+FFFD.
std::string Utf16Coz(std::string_view AVeri, bool ABuyukSonlu)
{
    const auto* V = reinterpret_cast<const unsigned char*>(AVeri.data());
    const std::size_t Birim = AVeri.size() / 2;
    auto Oku = [&](std::size_t AI) -> char32_t {
        return ABuyukSonlu ? char32_t(V[2 * AI] << 8 | V[2 * AI + 1])
                           : char32_t(V[2 * AI + 1] << 8 | V[2 * AI]);
    };
    std::string Sonuc;
    Sonuc.reserve(AVeri.size() * 3 / 2);
    for (std::size_t i = 0; i < Birim; ++i) {
        char32_t c = Oku(i);
        // A high surrogate counts only with a low one right after it, and the bound is tested
        // before that unit is read. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and
        // the extra ++i skips the second half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Birim && Oku(i + 1) >= 0xDC00 &&
            Oku(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (Oku(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Yedek;
        }
        KodNoktasiYaz(Sonuc, c);
    }
    if (AVeri.size() % 2)
        KodNoktasiYaz(Sonuc, Yedek);
    return Sonuc;
}

std::string Windows1254Coz(std::string_view AVeri)
{
    const iconv_t Cevirici = iconv_open("UTF-8", "CP1254");
    if (Cevirici == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("Windows-1254 dönüştürücüsü açılamadı: " +
                                 std::string(std::strerror(errno)));
    // Closes the converter on every way out, including an exception from the resizes below.
    const std::unique_ptr<void, int (*)(iconv_t)> Sahip(Cevirici, iconv_close);
    std::string Sonuc;
    // Each byte gives at most 3 bytes of UTF-8 (the euro sign and the quotes).
    Sonuc.resize(AVeri.size() * 3 + 4);
    char* Giris = const_cast<char*>(AVeri.data());
    std::size_t GirisKalan = AVeri.size();
    char* Cikis = Sonuc.data();
    std::size_t CikisKalan = Sonuc.size();
    // iconv moves both pointers and both counts as it goes, so after a stop the loop carries on
    // from where it was. Reaching the end of the input leaves through the break.
    while (GirisKalan > 0) {
        const std::size_t R = iconv(Cevirici, &Giris, &GirisKalan, &Cikis, &CikisKalan);
        if (R != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            const std::size_t Yazilan = static_cast<std::size_t>(Cikis - Sonuc.data());
            Sonuc.resize(Sonuc.size() * 2);
            // The resize may move the buffer, so the write position is rebuilt from its offset.
            Cikis = Sonuc.data() + Yazilan;
            CikisKalan = Sonuc.size() - Yazilan;
            continue;
        }
        // A byte the code page leaves undefined: the C1 control of the same value.
        const unsigned char B = static_cast<unsigned char>(*Giris);
        if (CikisKalan < 2)
            break; // cannot happen: three bytes of room are kept per input byte
        *Cikis++ = static_cast<char>(0xC0 | (B >> 6));
        *Cikis++ = static_cast<char>(0x80 | (B & 0x3F));
        CikisKalan -= 2;
        ++Giris;
        --GirisKalan;
    }
    Sonuc.resize(static_cast<std::size_t>(Cikis - Sonuc.data()));
    return Sonuc;
}

} // namespace

// Checks only that lead bytes are followed by the right number of continuation bytes, so overlong
// forms and surrogates pass and are left to Utf8Temizle. Empty text passes as well.
bool Utf8Mi(std::string_view AVeri) noexcept
{
    const auto* V = reinterpret_cast<const unsigned char*>(AVeri.data());
    const std::size_t N = AVeri.size();
    std::size_t i = 0;
    while (i < N) {
        const unsigned char B = V[i];
        std::size_t Devam;
        if (B < 0x80)
            Devam = 0;
        else if (B >= 0xC0 && B <= 0xDF)
            Devam = 1;
        else if (B >= 0xE0 && B <= 0xEF)
            Devam = 2;
        else if (B >= 0xF0 && B <= 0xF7)
            Devam = 3;
        else
            return false;
        // A sequence cut off at the end fails the whole text: for E2 82 alone, one byte is left
        // where two are needed. As i < N, the subtraction cannot wrap.
        if (N - i - 1 < Devam)
            return false;
        for (std::size_t k = 1; k <= Devam; ++k) {
            if ((V[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += 1 + Devam;
    }
    return true;
}

std::string MetniUtf8Coz(std::string_view AVeri, bool AUtf16Tani, TMetinKodlamasi* ABulunan)
{
    auto Bulundu = [&](TMetinKodlamasi AK) {
        if (ABulunan)
            *ABulunan = AK;
    };
    // Tested first because FF and FE cannot begin a UTF-8 sequence; such text would otherwise end
    // up as Windows-1254.
    if (AUtf16Tani && AVeri.size() >= 2) {
        const unsigned char B0 = static_cast<unsigned char>(AVeri[0]);
        const unsigned char B1 = static_cast<unsigned char>(AVeri[1]);
        if ((B0 == 0xFF && B1 == 0xFE) || (B0 == 0xFE && B1 == 0xFF)) {
            const bool Buyuk = B0 == 0xFE;
            Bulundu(Buyuk ? TMetinKodlamasi::mkUtf16BE : TMetinKodlamasi::mkUtf16LE);
            return Utf16Coz(AVeri.substr(2), Buyuk);
        }
    }
    if (Utf8Mi(AVeri)) {
        // The mark is itself well-formed UTF-8, so it is looked for after the test and left out of
        // the result.
        if (AVeri.substr(0, 3) == "\xEF\xBB\xBF") {
            Bulundu(TMetinKodlamasi::mkUtf8Imli);
            return Utf8Temizle(AVeri.substr(3));
        }
        Bulundu(TMetinKodlamasi::mkUtf8);
        return Utf8Temizle(AVeri);
    }
    // Reported before converting, so ABulunan is set even if the conversion throws. A lone FE byte
    // fails the UTF-8 test and comes here, where it becomes ş (C5 9F).
    Bulundu(TMetinKodlamasi::mkWindows1254);
    return Windows1254Coz(AVeri);
}
