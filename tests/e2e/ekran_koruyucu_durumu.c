/* Prints the X screensaver's state on $DISPLAY as the MIT-SCREEN-SAVER extension reports it:
 * "acik", "kapali" or "devre_disi", then the milliseconds since the last input (or since the
 * screensaver came on). Exit code 2 when there is no display or no extension. */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>

int main(void)
{
    Display* ekran = XOpenDisplay(NULL);
    if (!ekran) {
        fputs("ekran acilamadi\n", stderr);
        return 2;
    }
    int olay = 0, hata = 0;
    XScreenSaverInfo* bilgi = XScreenSaverAllocInfo();
    if (!bilgi || !XScreenSaverQueryExtension(ekran, &olay, &hata) ||
        !XScreenSaverQueryInfo(ekran, DefaultRootWindow(ekran), bilgi)) {
        fputs("MIT-SCREEN-SAVER yok\n", stderr);
        return 2;
    }
    const char* durum = bilgi->state == ScreenSaverOn    ? "acik"
                        : bilgi->state == ScreenSaverOff ? "kapali"
                                                         : "devre_disi";
    printf("%s %lu\n", durum, bilgi->idle);
    XFree(bilgi);
    XCloseDisplay(ekran);
    return 0;
}
