// Run-time binding of the decoder library's exports, for every caller that loads
// libzelvaro_ff.so by path (the FFmpeg engine, the decoder tests, the benchmarks). Header only;
// needs -ldl (CMAKE_DL_LIBS). No FFmpeg header is reached through it. The members come from
// the one list of the exports (zlv_disa_liste.h).
#pragma once

#include "zelvaro_ff.h"

#include <dlfcn.h>

#include <string>

// Every export by its member name (Ac for zlv_ac, ...); null when the library lacks it.
struct TZlvBaglanti {
#define ZLV_UYE(ad, donus, parametreler, uye, zorunlu) ad##_t uye = nullptr;
    ZLV_DISA_LISTESI(ZLV_UYE)
#undef ZLV_UYE
};
// The optional exports are members of the same binding.
using TZlvFilmBaglantisi = TZlvBaglanti;

namespace zlv_bagla_ic {
template <typename T> void Bagla(void* AKutuphane, const char* AAd, T& AHedef)
{
    AHedef = reinterpret_cast<T>(dlsym(AKutuphane, AAd));
}

// Names of the exports absent from ABaglanti, comma-separated: the nine (AZorunlu) or the
// optional ones.
inline std::string Eksikler(const TZlvBaglanti& ABaglanti, bool AZorunlu)
{
    std::string Eksik;
#define ZLV_EKSIK(ad, donus, parametreler, uye, zorunlu)                                           \
    if ((zorunlu != 0) == AZorunlu && ABaglanti.uye == nullptr)                                    \
        Eksik += (Eksik.empty() ? "" : ", ") + std::string(#ad);
    ZLV_DISA_LISTESI(ZLV_EKSIK)
#undef ZLV_EKSIK
    return Eksik;
}

// Loads the library at AYol (never unloaded) and binds every export it has. Null when it
// cannot be loaded (ANeden: the loader's text).
inline void* Yukle(const char* AYol, TZlvBaglanti& ABaglanti, std::string& ANeden, int ABayraklar)
{
    ABaglanti = {};
    dlerror();
    void* k = dlopen(AYol, ABayraklar);
    if (k == nullptr) {
        const char* metin = dlerror();
        ANeden = metin ? metin : "dlopen basarisiz";
        return nullptr;
    }
#define ZLV_BAGLA(ad, donus, parametreler, uye, zorunlu) Bagla(k, #ad, ABaglanti.uye);
    ZLV_DISA_LISTESI(ZLV_BAGLA)
#undef ZLV_BAGLA
    return k;
}
} // namespace zlv_bagla_ic

// Loads the library at AYol (never unloaded) and binds each export it finds. False when the
// library cannot be loaded, or when it reports an interface version other than this header's
// (ZLV_ARAYUZ_SURUMU): ANeden then holds the loader's own text (dlerror) or the two versions,
// and nothing is bound. Of the nine, those absent stay null and their names, comma-separated,
// land in AEksik; which of them a caller needs is its own rule (ZlvTam: all nine). The
// optional exports are bound too, null when absent.
inline bool ZlvBagla(const char* AYol, TZlvBaglanti& ABaglanti, std::string& ANeden,
                     std::string& AEksik, int ABayraklar = RTLD_NOW | RTLD_LOCAL)
{
    AEksik.clear();
    if (zlv_bagla_ic::Yukle(AYol, ABaglanti, ANeden, ABayraklar) == nullptr)
        return false;
    if (ABaglanti.ArayuzSurumu != nullptr) {
        const int32_t Surum = ABaglanti.ArayuzSurumu();
        if (Surum != ZLV_ARAYUZ_SURUMU) {
            ABaglanti = {};
            ANeden = "arayuz surumu " + std::to_string(Surum) + ", beklenen " +
                     std::to_string(ZLV_ARAYUZ_SURUMU);
            return false;
        }
    }
    AEksik = zlv_bagla_ic::Eksikler(ABaglanti, true);
    return true;
}

// True when all nine exports are bound.
inline bool ZlvTam(const TZlvBaglanti& AB)
{
    return zlv_bagla_ic::Eksikler(AB, true).empty();
}

// ZlvBagla for a caller of the optional exports: the same binding, with the names of the
// optional exports absent (an older library) in AEksik. False as ZlvBagla.
inline bool ZlvFilmBagla(const char* AYol, TZlvBaglanti& ABaglanti, std::string& AEksik,
                         int ABayraklar = RTLD_NOW | RTLD_LOCAL)
{
    std::string Neden;
    if (!ZlvBagla(AYol, ABaglanti, Neden, AEksik, ABayraklar))
        return false;
    AEksik = zlv_bagla_ic::Eksikler(ABaglanti, false);
    return true;
}
