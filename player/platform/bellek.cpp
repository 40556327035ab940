#include "bellek.h"

#include <malloc.h>

bool BellekAyiricisiniAyarla()
{
#if defined(__GLIBC__)
    // Setting the threshold explicitly also turns off its dynamic adjustment.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(AyriEslemeSiniri)) == 1;
#else
    return true;
#endif
}

void BosBellegiBirak()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
