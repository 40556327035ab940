// _NET_ACTIVE_WINDOW over libX11.
#include "x11_pencere.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {

// The window manager's check window (EWMH _NET_SUPPORTING_WM_CHECK), or 0 without one.
bool PencereYoneticisiVar(Display* AEkran, Window AKok)
{
    // False creates the atom if nobody has named it yet, so the property can be asked for either
    // way; a root without such a window manager does not carry it.
    const Atom denetim = XInternAtom(AEkran, "_NET_SUPPORTING_WM_CHECK", False);
    Atom tur = 0;
    int bicim = 0;
    unsigned long sayi = 0;
    unsigned long kalan = 0;
    unsigned char* veri = nullptr;
    const bool var = XGetWindowProperty(AEkran, AKok, denetim, 0, 1, False, XA_WINDOW, &tur, &bicim,
                                        &sayi, &kalan, &veri) == Success &&
                     tur == XA_WINDOW && sayi == 1 && veri;
    // Xlib hands back a buffer even for an empty property, so the release depends on the pointer
    // and not on var.
    if (veri)
        XFree(veri);
    return var;
}

} // namespace

bool X11PencereyiOneGetir(std::uint64_t AXPencere)
{
    if (!std::getenv("DISPLAY") || AXPencere == 0)
        return false;
    Display* ekran = XOpenDisplay(nullptr);
    if (!ekran)
        return false;
    const Window pencere = static_cast<Window>(AXPencere);
    const Window kok = DefaultRootWindow(ekran);
    if (PencereYoneticisiVar(ekran, kok)) {
        XEvent olay{};
        olay.xclient.type = ClientMessage;
        olay.xclient.window = pencere;
        olay.xclient.message_type = XInternAtom(ekran, "_NET_ACTIVE_WINDOW", False);
        olay.xclient.format = 32;
        olay.xclient.data.l[0] = 2; // source: a pager, acting for the user
        olay.xclient.data.l[1] = CurrentTime;
        olay.xclient.data.l[2] = 0;
        // Sent to the root with these two masks, the message reaches the window manager, which has
        // selected SubstructureRedirect there.
        XSendEvent(ekran, kok, False, SubstructureRedirectMask | SubstructureNotifyMask, &olay);
    } else {
        XRaiseWindow(ekran, pencere);
        XSetInputFocus(ekran, pencere, RevertToParent, CurrentTime);
    }
    // The requests may still be buffered here; the round trip makes the server take them before
    // the connection closes.
    XSync(ekran, False);
    XCloseDisplay(ekran);
    // True means the request was sent, not that the window came up.
    return true;
}
