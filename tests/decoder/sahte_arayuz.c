/* A stand-in for the decoder library as the binder sees it: with SAHTE_SURUM defined it
 * reports that interface version and has the nine exports; without, it has only zlv_surum
 * (a library from before the interface version, missing the others). Never called but for
 * zlv_arayuz_surumu and zlv_surum. */
#include "zelvaro_ff.h"

#define SAHTE __attribute__((visibility("default")))

SAHTE const char* zlv_surum(void)
{
    return "sahte";
}

#ifdef SAHTE_SURUM
SAHTE int32_t zlv_arayuz_surumu(void)
{
    return SAHTE_SURUM;
}
SAHTE zlv_oturum* zlv_ac(const char16_t* a, char* b, int32_t c)
{
    (void)a;
    (void)b;
    (void)c;
    return 0;
}
#endif
