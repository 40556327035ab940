/* A decoder library that lacks required exports (zlv_oku and zlv_ara). */
#include <stddef.h>
#include <stdint.h>

/* The stand-alone stub exports just open, close and version functions; opening returns null for
   every path, so closing has nothing to release. */
typedef uint16_t zlv_karakter;

__attribute__((visibility("default"))) void* zlv_ac(const zlv_karakter* yol, char* hata,
                                                    int32_t boy)
{
    (void)yol;
    /* Writing the terminator needs one byte, so a null or zero-sized buffer is left alone. */
    if (hata != NULL && boy > 0)
        hata[0] = 0;
    return NULL;
}

__attribute__((visibility("default"))) void zlv_kapat(void* oturum)
{
    (void)oturum;
}

__attribute__((visibility("default"))) const char* zlv_surum(void)
{
    return "eksik";
}
