// The exports of the library and nothing else. Each is the same boundary around one stage
// function: a null session gives the failure value at once; anything thrown below is caught
// here, its text put in the session's error (for an open, in the caller's buffer), and the
// failure value returned, so that nothing ever unwinds into a C caller.
#include "zlv_oturum.h"

using namespace zlv_ic;

extern "C" {

// The callers bind by dlsym on this exact name, as zlv_bagla.h does, so renaming an export still
// compiles and links but leaves its member null at run time. No session exists yet, which is why
// there is no null test here and why a failure has only hata_metni to go to.
ZLV_DISA zlv_oturum* zlv_ac(const char16_t* yol, char* hata_metni, int32_t hata_boyutu)
{
    try {
        return Ac(yol, hata_metni, hata_boyutu, nullptr, nullptr);
    } catch (...) {
        // AcilisHatasi is handed no exception object, so the reason can reach it only through the
        // exception being handled. The call therefore has to stay inside the catch block; the same
        // goes for Yakalandi and SinirHatasi below.
        return AcilisHatasi(hata_metni, hata_boyutu);
    }
}

// The open with a caller's callback: iptal and iptal_verisi go down untouched and unchecked, so a
// null iptal is for AcKesilir to deal with. Everything else matches zlv_ac, the error buffer
// included.
ZLV_DISA zlv_oturum* zlv_ac_kesilir(const char16_t* yol, char* hata_metni, int32_t hata_boyutu,
                                    int32_t (*iptal)(void*), void* iptal_verisi)
{
    try {
        return AcKesilir(yol, hata_metni, hata_boyutu, iptal, iptal_verisi);
    } catch (...) {
        return AcilisHatasi(hata_metni, hata_boyutu);
    }
}

// With a null session the output pointers are not written at all, so a caller that ignores the -1
// reads whatever its variables held before.
ZLV_DISA int32_t zlv_bilgi(zlv_oturum* oturum, int32_t* video_var, int32_t* genislik,
                           int32_t* yukseklik, int32_t* ses_var, int32_t* ornek_hizi,
                           int32_t* kanal, int64_t* sure_ms)
{
    if (!oturum)
        return -1;
    try {
        return Bilgi(oturum, video_var, genislik, yukseklik, ses_var, ornek_hizi, kanal, sure_ms);
    } catch (...) {
        // The second argument sets both the value and, by template deduction, the type returned;
        // int32_t{-1} keeps it equal to the export's own return type.
        return Yakalandi(oturum, int32_t{-1});
    }
}

// ses_kapasite and the buffers pass through unchecked; this layer knows nothing of the picture's
// size, so the room behind goruntu is the caller's responsibility.
ZLV_DISA int32_t zlv_oku(zlv_oturum* oturum, uint8_t* goruntu, int64_t* goruntu_ms,
                         uint8_t* ses_tampon, int32_t ses_kapasite, int32_t* ses_bayt,
                         int64_t* ses_ms)
{
    if (!oturum)
        return -1;
    try {
        return SiradakiBirim(oturum, goruntu, goruntu_ms, ses_tampon, ses_kapasite, ses_bayt,
                             ses_ms);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// Goes through KesinAra and not Ara, so that resim_hedef_ms is set when there is a video decoder.
// Ara clamps the target first: in a file of 10 s, 15000 becomes min(15000, 10000000 / 1000) =
// 10000, and -500 becomes 0. With no video or audio decoder it returns 0 without moving. A failed
// seek gives -1 before the decoders are flushed and the waiting pictures cleared.
ZLV_DISA int32_t zlv_ara(zlv_oturum* oturum, int64_t hedef_ms)
{
    if (!oturum)
        return -1;
    try {
        return KesinAra(oturum, hedef_ms);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_hedef_boyut(zlv_oturum* oturum, int32_t genislik, int32_t yukseklik)
{
    if (!oturum)
        return -1;
    try {
        return HedefBoyut(oturum, genislik, yukseklik);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// There is no return value to tell failure by: on a null session both outputs keep their old
// contents, so a caller should set them beforehand.
ZLV_DISA void zlv_cikti_boyut(zlv_oturum* oturum, int32_t* genislik, int32_t* yukseklik)
{
    if (!oturum)
        return;
    try {
        CiktiBoyut(oturum, genislik, yukseklik);
    } catch (...) {
        // SinirHatasi stands in for Yakalandi because a void export has no failure value to give
        // back; the session's error is the one trace left.
        SinirHatasi(oturum);
    }
}

// A null session and a caught exception both give BosMetin, so the caller cannot tell them apart
// by the pointer.
ZLV_DISA const char* zlv_hata(zlv_oturum* oturum)
{
    if (!oturum)
        return BosMetin;
    try {
        return Hata(oturum);
    } catch (...) {
        // The template argument is spelled out so that the result is const char* whatever type
        // BosMetin is declared with.
        return Yakalandi<const char*>(oturum, BosMetin);
    }
}

// Closing a null session does nothing, so cleanup code can call it without a test of its own.
ZLV_DISA void zlv_kapat(zlv_oturum* oturum)
{
    if (!oturum)
        return;
    try {
        Kapat(oturum);
    } catch (...) {
        // The handler still uses the session, so whatever can throw in Kapat has to run before the
        // session is freed.
        SinirHatasi(oturum);
    }
}

ZLV_DISA const char* zlv_surum(void)
{
    try {
        return Surum();
    } catch (...) {
        // With no session there is nowhere to keep the text, so Yakalandi must go on accepting a
        // null one.
        return Yakalandi<const char*>(nullptr, BosMetin);
    }
}

// ZlvBagla calls this right after binding and drops the whole binding when the number differs from
// its header's ZLV_ARAYUZ_SURUMU. It takes no session because the check comes before any file is
// opened.
ZLV_DISA int32_t zlv_arayuz_surumu(void)
{
    try {
        return ArayuzSurumu();
    } catch (...) {
        return Yakalandi(nullptr, int32_t{-1});
    }
}

// Failure is -1 and not 0, which keeps it apart from a count of zero.
ZLV_DISA int32_t zlv_akis_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    try {
        return AkisSayisi(oturum);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_akis_bilgisi(zlv_oturum* oturum, int32_t indeks, zlv_akis* bilgi)
{
    if (!oturum)
        return -1;
    try {
        return AkisBilgisi(oturum, indeks, bilgi);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_secili_akislar(zlv_oturum* oturum, int32_t* video, int32_t* ses,
                                    int32_t* altyazi)
{
    if (!oturum)
        return -1;
    try {
        return SeciliAkislar(oturum, video, ses, altyazi);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_ses_sec(zlv_oturum* oturum, int32_t indeks)
{
    if (!oturum)
        return -1;
    try {
        return SesSec(oturum, indeks);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_sec(zlv_oturum* oturum, int32_t indeks)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziSec(oturum, indeks);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_dosyasi_ac(zlv_oturum* oturum, const char16_t* yol)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziDosyasiAc(oturum, yol);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// indeks and sira are neighbours of the same type, so swapping them in the call below would
// compile without a warning.
ZLV_DISA int32_t zlv_altyazi_olayi(zlv_oturum* oturum, int32_t indeks, int32_t sira,
                                   int64_t* bas_ms, int64_t* bit_ms, char* metin, int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziOlayi(oturum, indeks, sira, bas_ms, bit_ms, metin, boyut);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_ciz(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                 int32_t yukseklik, uint8_t* bgra, int32_t adim, int32_t* degisti,
                                 int32_t* kirli)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziCiz(oturum, ms, genislik, yukseklik, bgra, adim, degisti, kirli);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// Same arguments as zlv_altyazi_ciz with sure_ms added at the end; it is a separate export, so
// callers bound to the shorter signature keep working.
ZLV_DISA int32_t zlv_altyazi_ciz_sinirli(zlv_oturum* oturum, int64_t ms, int32_t genislik,
                                         int32_t yukseklik, uint8_t* bgra, int32_t adim,
                                         int32_t* degisti, int32_t* kirli, int32_t sure_ms)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziCizSinirli(oturum, ms, genislik, yukseklik, bgra, adim, degisti, kirli,
                                 sure_ms);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_atlanan(zlv_oturum* oturum, int32_t sira, int32_t* neden, char* ad,
                                     int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziAtlanan(oturum, sira, neden, ad, boyut);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_boyut(zlv_oturum* oturum, int32_t yuzde)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziBoyut(oturum, yuzde);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_altyazi_gecikme(zlv_oturum* oturum, int64_t ms)
{
    if (!oturum)
        return -1;
    try {
        return AltyaziGecikme(oturum, ms);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_ses_gecikmesi(zlv_oturum* oturum, int64_t ms)
{
    if (!oturum)
        return -1;
    try {
        return SesGecikmesi(oturum, ms);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_gecmeli(zlv_oturum* oturum, int32_t kip)
{
    if (!oturum)
        return -1;
    try {
        return Gecmeli(oturum, kip);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// The count is 64 bits wide, hence int64_t{-1} in the handler where the neighbours use int32_t.
ZLV_DISA int64_t zlv_gecmeli_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    try {
        return GecmeliSayisi(oturum);
    } catch (...) {
        return Yakalandi(oturum, int64_t{-1});
    }
}

// The value goes on as given, NaN, zero and negatives included; any range check belongs to Hiz.
ZLV_DISA int32_t zlv_hiz(zlv_oturum* oturum, double hiz)
{
    if (!oturum)
        return -1;
    try {
        return Hiz(oturum, hiz);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_bolum_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    try {
        return BolumSayisi(oturum);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_bolum_bilgisi(zlv_oturum* oturum, int32_t sira, int64_t* bas_ms,
                                   int64_t* bit_ms, char* baslik, int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return BolumBilgisi(oturum, sira, bas_ms, bit_ms, baslik, boyut);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// The pointer and the count are not checked against each other here, so sayi must not exceed the
// floats the caller really has behind kazanc_db.
ZLV_DISA int32_t zlv_esitleyici(zlv_oturum* oturum, const float* kazanc_db, int32_t sayi)
{
    if (!oturum)
        return -1;
    try {
        return Esitleyici(oturum, kazanc_db, sayi);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

// Only oturum is tested: a null onceki goes on to EsitleyiciDevral. An exception is recorded in
// oturum, even if onceki caused it, so that is the session to ask for the text.
ZLV_DISA int32_t zlv_esitleyici_devral(zlv_oturum* oturum, zlv_oturum* onceki)
{
    if (!oturum)
        return -1;
    try {
        return EsitleyiciDevral(oturum, onceki);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_akis_basligi(zlv_oturum* oturum, char* baslik, int32_t boyut)
{
    if (!oturum)
        return -1;
    try {
        return AkisBasligi(oturum, baslik, boyut);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int32_t zlv_ses_bicimi(zlv_oturum* oturum, int32_t ornek_hizi, int32_t kanal)
{
    if (!oturum)
        return -1;
    try {
        return SesBicimi(oturum, ornek_hizi, kanal);
    } catch (...) {
        return Yakalandi(oturum, int32_t{-1});
    }
}

ZLV_DISA int64_t zlv_donusum_sayisi(zlv_oturum* oturum)
{
    if (!oturum)
        return -1;
    try {
        return DonusumSayisi(oturum);
    } catch (...) {
        return Yakalandi(oturum, int64_t{-1});
    }
}

} // extern "C"
