/* A C caller of the decoder library: the header compiles as C (this file is built as C11 and
 * as C2x), and a caller that binds only the nine original exports by name opens a file,
 * reads from it, seeks and closes it.
 *   c_cagiran LIBRARY MEDIA_FILE
 * Exit 0 when every step behaved; otherwise prints the step and exits 1. */
#include "zelvaro_ff.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int Hata(const char* AAdim)
{
    fprintf(stderr, "basarisiz: %s\n", AAdim);
    return 1;
}

/* dlsym's object pointer into a function pointer, as POSIX allows and ISO C has no cast for. */
static void Bagla(void* AKutuphane, const char* AAd, void* AHedef, size_t ABoyut)
{
    void* p = dlsym(AKutuphane, AAd);
    if (ABoyut == sizeof p)
        memcpy(AHedef, &p, sizeof p);
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return Hata("kullanim: c_cagiran KUTUPHANE MEDYA");
    void* k = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!k)
        return Hata(dlerror());
    zlv_ac_t Ac = NULL;
    Bagla(k, "zlv_ac", &Ac, sizeof Ac);
    zlv_bilgi_t Bilgi = NULL;
    Bagla(k, "zlv_bilgi", &Bilgi, sizeof Bilgi);
    zlv_oku_t Oku = NULL;
    Bagla(k, "zlv_oku", &Oku, sizeof Oku);
    zlv_ara_t Ara = NULL;
    Bagla(k, "zlv_ara", &Ara, sizeof Ara);
    zlv_hedef_boyut_t HedefBoyut = NULL;
    Bagla(k, "zlv_hedef_boyut", &HedefBoyut, sizeof HedefBoyut);
    zlv_cikti_boyut_t CiktiBoyut = NULL;
    Bagla(k, "zlv_cikti_boyut", &CiktiBoyut, sizeof CiktiBoyut);
    zlv_hata_t HataMetni = NULL;
    Bagla(k, "zlv_hata", &HataMetni, sizeof HataMetni);
    zlv_kapat_t Kapat = NULL;
    Bagla(k, "zlv_kapat", &Kapat, sizeof Kapat);
    zlv_surum_t Surum = NULL;
    Bagla(k, "zlv_surum", &Surum, sizeof Surum);
    if (!Ac || !Bilgi || !Oku || !Ara || !HedefBoyut || !CiktiBoyut || !HataMetni || !Kapat ||
        !Surum)
        return Hata("dokuz disa acilan baglanamadi");
    if (strncmp(Surum(), "zelvaro_ff ", 11) != 0)
        return Hata("zlv_surum");

    /* The path as UTF-16: the ASCII test paths widen unit by unit. */
    size_t n = strlen(argv[2]);
    char16_t* Yol = calloc(n + 1, sizeof(char16_t));
    if (!Yol)
        return Hata("bellek");
    for (size_t i = 0; i < n; ++i)
        Yol[i] = (char16_t)(unsigned char)argv[2][i];
    char Neden[128] = {0};
    zlv_oturum* o = Ac(Yol, Neden, (int32_t)sizeof Neden);
    free(Yol);
    if (!o)
        return Hata(Neden);
    int32_t Video = 0, w = 0, h = 0, Ses = 0, Hz = 0, Kanal = 0;
    int64_t Sure = 0;
    if (Bilgi(o, &Video, &w, &h, &Ses, &Hz, &Kanal, &Sure) != 0 || !Video || !Ses || Sure <= 0)
        return Hata("zlv_bilgi");
    if (HedefBoyut(o, 32, 24) < 0)
        return Hata("zlv_hedef_boyut");
    int32_t cw = 0, ch = 0;
    CiktiBoyut(o, &cw, &ch);
    if (cw != 32 || ch != 24)
        return Hata("zlv_cikti_boyut");
    uint8_t* Resim = malloc((size_t)cw * (size_t)ch * 4);
    uint8_t SesTampon[8192];
    if (!Resim)
        return Hata("bellek");
    int Resimler = 0, Sesler = 0;
    for (int i = 0; i < 200 && (Resimler < 5 || Sesler < 5); ++i) {
        int64_t ResimMs = -9, SesMs = -9;
        int32_t Bayt = 0;
        int32_t r = Oku(o, Resim, &ResimMs, SesTampon, (int32_t)sizeof SesTampon, &Bayt, &SesMs);
        if (r < 0)
            return Hata(HataMetni(o));
        if (r == ZLV_SON)
            break;
        if (r == ZLV_GORUNTU)
            ++Resimler;
        if (r == ZLV_SES && Bayt > 0)
            ++Sesler;
    }
    if (Resimler < 5 || Sesler < 5)
        return Hata("zlv_oku: az birim");
    if (Ara(o, 1000) != 0)
        return Hata(HataMetni(o));
    int64_t ResimMs = -9, SesMs = -9;
    int32_t Bayt = 0;
    int32_t r;
    do {
        r = Oku(o, Resim, &ResimMs, NULL, 0, &Bayt, &SesMs);
    } while (r == ZLV_SES);
    if (r != ZLV_GORUNTU || ResimMs < 0 || ResimMs > 1100)
        return Hata("zlv_ara sonrasi resim");
    free(Resim);
    Kapat(o);
    printf("tamam: %d resim, %d ses\n", Resimler, Sesler);
    return 0;
}
