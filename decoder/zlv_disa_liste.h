/* The exports of libzelvaro_ff.so, one line each:
 *   X(name, return type, (parameter types), binder member, 1 for the nine every caller needs)
 * From this list come the function pointer types name_t (zelvaro_ff.h), the members the
 * binder fills (zlv_bagla.h) and the expected list of the export check (tests/decoder). A new
 * export is one line here, its declaration in zelvaro_ff.h and its boundary in zlv_disa.cpp. */
#ifndef ZLV_DISA_LISTE_H
#define ZLV_DISA_LISTE_H

/* clang-format off */
#define ZLV_DISA_LISTESI(X) \
    X(zlv_ac, zlv_oturum*, (const char16_t*, char*, int32_t), Ac, 1) \
    X(zlv_bilgi, int32_t, (zlv_oturum*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int64_t*), Bilgi, 1) \
    X(zlv_oku, int32_t, (zlv_oturum*, uint8_t*, int64_t*, uint8_t*, int32_t, int32_t*, int64_t*), Oku, 1) \
    X(zlv_ara, int32_t, (zlv_oturum*, int64_t), Ara, 1) \
    X(zlv_hedef_boyut, int32_t, (zlv_oturum*, int32_t, int32_t), HedefBoyut, 1) \
    X(zlv_cikti_boyut, void, (zlv_oturum*, int32_t*, int32_t*), CiktiBoyut, 1) \
    X(zlv_hata, const char*, (zlv_oturum*), Hata, 1) \
    X(zlv_kapat, void, (zlv_oturum*), Kapat, 1) \
    X(zlv_surum, const char*, (void), Surum, 1) \
    X(zlv_arayuz_surumu, int32_t, (void), ArayuzSurumu, 0) \
    X(zlv_ac_kesilir, zlv_oturum*, (const char16_t*, char*, int32_t, int32_t (*)(void*), void*), AcKesilir, 0) \
    X(zlv_akis_sayisi, int32_t, (zlv_oturum*), AkisSayisi, 0) \
    X(zlv_akis_bilgisi, int32_t, (zlv_oturum*, int32_t, zlv_akis*), AkisBilgisi, 0) \
    X(zlv_secili_akislar, int32_t, (zlv_oturum*, int32_t*, int32_t*, int32_t*), SeciliAkislar, 0) \
    X(zlv_ses_sec, int32_t, (zlv_oturum*, int32_t), SesSec, 0) \
    X(zlv_altyazi_sec, int32_t, (zlv_oturum*, int32_t), AltyaziSec, 0) \
    X(zlv_altyazi_dosyasi_ac, int32_t, (zlv_oturum*, const char16_t*), AltyaziDosyasiAc, 0) \
    X(zlv_altyazi_olayi, int32_t, (zlv_oturum*, int32_t, int32_t, int64_t*, int64_t*, char*, int32_t), AltyaziOlayi, 0) \
    X(zlv_altyazi_ciz, int32_t, (zlv_oturum*, int64_t, int32_t, int32_t, uint8_t*, int32_t, int32_t*, int32_t*), AltyaziCiz, 0) \
    X(zlv_altyazi_ciz_sinirli, int32_t, (zlv_oturum*, int64_t, int32_t, int32_t, uint8_t*, int32_t, int32_t*, int32_t*, int32_t), AltyaziCizSinirli, 0) \
    X(zlv_altyazi_atlanan, int32_t, (zlv_oturum*, int32_t, int32_t*, char*, int32_t), AltyaziAtlanan, 0) \
    X(zlv_altyazi_boyut, int32_t, (zlv_oturum*, int32_t), AltyaziBoyut, 0) \
    X(zlv_altyazi_gecikme, int32_t, (zlv_oturum*, int64_t), AltyaziGecikme, 0) \
    X(zlv_ses_gecikmesi, int32_t, (zlv_oturum*, int64_t), SesGecikmesi, 0) \
    X(zlv_gecmeli, int32_t, (zlv_oturum*, int32_t), Gecmeli, 0) \
    X(zlv_gecmeli_sayisi, int64_t, (zlv_oturum*), GecmeliSayisi, 0) \
    X(zlv_hiz, int32_t, (zlv_oturum*, double), Hiz, 0) \
    X(zlv_bolum_sayisi, int32_t, (zlv_oturum*), BolumSayisi, 0) \
    X(zlv_bolum_bilgisi, int32_t, (zlv_oturum*, int32_t, int64_t*, int64_t*, char*, int32_t), BolumBilgisi, 0) \
    X(zlv_esitleyici, int32_t, (zlv_oturum*, const float*, int32_t), Esitleyici, 0) \
    X(zlv_esitleyici_devral, int32_t, (zlv_oturum*, zlv_oturum*), EsitleyiciDevral, 0) \
    X(zlv_akis_basligi, int32_t, (zlv_oturum*, char*, int32_t), AkisBasligi, 0) \
    X(zlv_ses_bicimi, int32_t, (zlv_oturum*, int32_t, int32_t), SesBicimi, 0) \
    X(zlv_donusum_sayisi, int64_t, (zlv_oturum*), DonusumSayisi, 0)
/* clang-format on */

#endif
