// Run-time binding of the decoder library's nine exports, for every caller that loads
// libzelvaro_ff.so by path (the FFmpeg engine, the decoder tests, the benchmarks). Header only;
// needs -ldl (CMAKE_DL_LIBS). No FFmpeg header is reached through it.
#pragma once

#include "zelvaro_ff.h"

#include <dlfcn.h>

#include <string>

struct TZlvBaglanti {
    zlv_ac_t Ac = nullptr;
    zlv_bilgi_t Bilgi = nullptr;
    zlv_oku_t Oku = nullptr;
    zlv_ara_t Ara = nullptr;
    zlv_hedef_boyut_t HedefBoyut = nullptr;
    zlv_cikti_boyut_t CiktiBoyut = nullptr;
    zlv_hata_t Hata = nullptr;
    zlv_kapat_t Kapat = nullptr;
    zlv_surum_t Surum = nullptr;
};

namespace zlv_bagla_ic {
template <typename T> bool Bagla(void* AKutuphane, const char* AAd, T& AHedef, std::string& AEksik)
{
    AHedef = reinterpret_cast<T>(dlsym(AKutuphane, AAd));
    if (AHedef == nullptr) {
        if (!AEksik.empty())
            AEksik += ", ";
        AEksik += AAd;
    }
    return AHedef != nullptr;
}
} // namespace zlv_bagla_ic

// Loads the library at AYol (never unloaded) and binds each of the nine exports it finds.
// False when the library cannot be loaded: ANeden then holds the loader's own text (dlerror).
// Exports that are absent stay null and their names, comma-separated, land in AEksik; which
// of them a caller needs is its own rule (ZlvTam: all nine).
inline bool ZlvBagla(const char* AYol, TZlvBaglanti& ABaglanti, std::string& ANeden,
                     std::string& AEksik, int ABayraklar = RTLD_NOW | RTLD_LOCAL)
{
    ABaglanti = {};
    AEksik.clear();
    dlerror();
    void* k = dlopen(AYol, ABayraklar);
    if (k == nullptr) {
        const char* metin = dlerror();
        ANeden = metin ? metin : "dlopen basarisiz";
        return false;
    }
    using zlv_bagla_ic::Bagla;
    Bagla(k, "zlv_ac", ABaglanti.Ac, AEksik);
    Bagla(k, "zlv_bilgi", ABaglanti.Bilgi, AEksik);
    Bagla(k, "zlv_oku", ABaglanti.Oku, AEksik);
    Bagla(k, "zlv_ara", ABaglanti.Ara, AEksik);
    Bagla(k, "zlv_hedef_boyut", ABaglanti.HedefBoyut, AEksik);
    Bagla(k, "zlv_cikti_boyut", ABaglanti.CiktiBoyut, AEksik);
    Bagla(k, "zlv_hata", ABaglanti.Hata, AEksik);
    Bagla(k, "zlv_kapat", ABaglanti.Kapat, AEksik);
    Bagla(k, "zlv_surum", ABaglanti.Surum, AEksik);
    return true;
}

// True when all nine exports are bound.
inline bool ZlvTam(const TZlvBaglanti& AB)
{
    return AB.Ac && AB.Bilgi && AB.Oku && AB.Ara && AB.HedefBoyut && AB.CiktiBoyut && AB.Hata &&
           AB.Kapat && AB.Surum;
}

// The optional film exports (streams, sound and subtitle choice, subtitles, speed, chapters)
// the equaliser, the open that can be called off and the stream title. An
// older library lacks them: each is null then, and the nine work as before.
struct TZlvFilmBaglantisi {
    zlv_akis_sayisi_t AkisSayisi = nullptr;
    zlv_akis_bilgisi_t AkisBilgisi = nullptr;
    zlv_secili_akislar_t SeciliAkislar = nullptr;
    zlv_ses_sec_t SesSec = nullptr;
    zlv_altyazi_sec_t AltyaziSec = nullptr;
    zlv_altyazi_dosyasi_ac_t AltyaziDosyasiAc = nullptr;
    zlv_altyazi_olayi_t AltyaziOlayi = nullptr;
    zlv_altyazi_ciz_t AltyaziCiz = nullptr;
    zlv_altyazi_gecikme_t AltyaziGecikme = nullptr;
    zlv_altyazi_ciz_sinirli_t AltyaziCizSinirli = nullptr;
    zlv_altyazi_atlanan_t AltyaziAtlanan = nullptr;
    zlv_altyazi_boyut_t AltyaziBoyut = nullptr;
    zlv_hiz_t Hiz = nullptr;
    zlv_bolum_sayisi_t BolumSayisi = nullptr;
    zlv_bolum_bilgisi_t BolumBilgisi = nullptr;
    zlv_esitleyici_t Esitleyici = nullptr;
    zlv_esitleyici_devral_t EsitleyiciDevral = nullptr;
    zlv_ac_kesilir_t AcKesilir = nullptr;
    zlv_akis_basligi_t AkisBasligi = nullptr;
    zlv_ses_gecikmesi_t SesGecikmesi = nullptr;
    zlv_gecmeli_t Gecmeli = nullptr;
    zlv_gecmeli_sayisi_t GecmeliSayisi = nullptr;
};

// Binds the film exports of the library at AYol (the same handle ZlvBagla loaded, or a new
// load; never unloaded). False when the library cannot be loaded; absent exports stay null
// and their names, comma-separated, land in AEksik.
inline bool ZlvFilmBagla(const char* AYol, TZlvFilmBaglantisi& ABaglanti, std::string& AEksik,
                         int ABayraklar = RTLD_NOW | RTLD_LOCAL)
{
    ABaglanti = {};
    AEksik.clear();
    void* k = dlopen(AYol, ABayraklar);
    if (k == nullptr)
        return false;
    using zlv_bagla_ic::Bagla;
    Bagla(k, "zlv_akis_sayisi", ABaglanti.AkisSayisi, AEksik);
    Bagla(k, "zlv_akis_bilgisi", ABaglanti.AkisBilgisi, AEksik);
    Bagla(k, "zlv_secili_akislar", ABaglanti.SeciliAkislar, AEksik);
    Bagla(k, "zlv_ses_sec", ABaglanti.SesSec, AEksik);
    Bagla(k, "zlv_altyazi_sec", ABaglanti.AltyaziSec, AEksik);
    Bagla(k, "zlv_altyazi_dosyasi_ac", ABaglanti.AltyaziDosyasiAc, AEksik);
    Bagla(k, "zlv_altyazi_olayi", ABaglanti.AltyaziOlayi, AEksik);
    Bagla(k, "zlv_altyazi_ciz", ABaglanti.AltyaziCiz, AEksik);
    Bagla(k, "zlv_altyazi_gecikme", ABaglanti.AltyaziGecikme, AEksik);
    Bagla(k, "zlv_altyazi_ciz_sinirli", ABaglanti.AltyaziCizSinirli, AEksik);
    Bagla(k, "zlv_altyazi_atlanan", ABaglanti.AltyaziAtlanan, AEksik);
    Bagla(k, "zlv_altyazi_boyut", ABaglanti.AltyaziBoyut, AEksik);
    Bagla(k, "zlv_hiz", ABaglanti.Hiz, AEksik);
    Bagla(k, "zlv_bolum_sayisi", ABaglanti.BolumSayisi, AEksik);
    Bagla(k, "zlv_bolum_bilgisi", ABaglanti.BolumBilgisi, AEksik);
    Bagla(k, "zlv_esitleyici", ABaglanti.Esitleyici, AEksik);
    Bagla(k, "zlv_esitleyici_devral", ABaglanti.EsitleyiciDevral, AEksik);
    Bagla(k, "zlv_ac_kesilir", ABaglanti.AcKesilir, AEksik);
    Bagla(k, "zlv_akis_basligi", ABaglanti.AkisBasligi, AEksik);
    Bagla(k, "zlv_ses_gecikmesi", ABaglanti.SesGecikmesi, AEksik);
    Bagla(k, "zlv_gecmeli", ABaglanti.Gecmeli, AEksik);
    Bagla(k, "zlv_gecmeli_sayisi", ABaglanti.GecmeliSayisi, AEksik);
    return true;
}
