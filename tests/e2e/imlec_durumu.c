/* Prints whether the X pointer on $DISPLAY is hidden, as the XFIXES extension reports its
 * image: "gizli" when every pixel is fully transparent, else "gorunur", then the pointer's
 * place. Exit code 2 when there is no display or no extension. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void)
{
    Display* ekran = XOpenDisplay(NULL);
    if (!ekran) {
        fputs("ekran acilamadi\n", stderr);
        return 2;
    }
    int olay = 0, hata = 0;
    if (!XFixesQueryExtension(ekran, &olay, &hata)) {
        fputs("XFIXES yok\n", stderr);
        return 2;
    }
    XFixesCursorImage* resim = XFixesGetCursorImage(ekran);
    if (!resim) {
        fputs("imlec resmi okunamadi\n", stderr);
        return 2;
    }
    unsigned long gorunen = 0;
    for (unsigned long i = 0; i < (unsigned long)resim->width * resim->height; ++i)
        if ((resim->pixels[i] >> 24) & 0xFF)
            ++gorunen;
    printf("%s %d %d\n", gorunen ? "gorunur" : "gizli", resim->x, resim->y);
    XFree(resim);
    XCloseDisplay(ekran);
    return 0;
}
