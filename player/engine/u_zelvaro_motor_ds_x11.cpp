// The picture window of the system-framework engine on Xlib (see the header).
#include "u_zelvaro_motor_ds_x11.h"

#include <X11/Xlib.h>

#include <algorithm>

// Wraps one child window on a private X connection that lives exactly as long as the object. Yarat
// builds both or returns null with nothing left open. Each later change ends in XSync, so the
// server has handled it on return; passing False keeps queued exposures for YenidenCizilmeli to
// collect.
std::unique_ptr<TDsXPencere> TDsXPencere::Yarat(std::uint64_t AEbeveyn)
{
    if (AEbeveyn == 0)
        return nullptr;
    Display* baglanti = XOpenDisplay(nullptr);
    if (baglanti == nullptr)
        return nullptr;
    const auto ebeveyn = static_cast<Window>(AEbeveyn);
    XWindowAttributes ozellik{};
    if (XGetWindowAttributes(baglanti, ebeveyn, &ozellik) == 0) {
        XCloseDisplay(baglanti);
        return nullptr;
    }
    const unsigned long siyah = BlackPixel(baglanti, DefaultScreen(baglanti));
    // X rejects a zero width or height, so a parent reported as 0 x 0 gives a 1 x 1 window.
    const Window pencere = XCreateSimpleWindow(
        baglanti, ebeveyn, 0, 0, static_cast<unsigned>(std::max(1, ozellik.width)),
        static_cast<unsigned>(std::max(1, ozellik.height)), 0, siyah, siyah);
    // Only exposures: presses and keys are not selected here, so X11 hands them to the parent.
    XSelectInput(baglanti, pencere, ExposureMask);
    // The server must know the window before its id is used from another connection.
    XSync(baglanti, False);
    return std::unique_ptr<TDsXPencere>(new TDsXPencere(baglanti, pencere));
}

TDsXPencere::~TDsXPencere()
{
    // Zero after Terket: destroying an id that died with its parent would raise an X error.
    if (FPencere != 0) {
        XDestroyWindow(FBaglanti, static_cast<Window>(FPencere));
        XSync(FBaglanti, False);
    }
    XCloseDisplay(FBaglanti);
}

void TDsXPencere::Goster()
{
    XMapRaised(FBaglanti, static_cast<Window>(FPencere));
    XSync(FBaglanti, False);
}

void TDsXPencere::Gizle()
{
    XUnmapWindow(FBaglanti, static_cast<Window>(FPencere));
    XSync(FBaglanti, False);
}

void TDsXPencere::Yerlestir(std::int32_t AX, std::int32_t AY, std::int32_t AW, std::int32_t AH)
{
    // Sizes below 1 are raised to 1, so 0 x -5 becomes 1 x 1; the position may be negative.
    XMoveResizeWindow(FBaglanti, static_cast<Window>(FPencere), AX, AY,
                      static_cast<unsigned>(std::max(1, AW)),
                      static_cast<unsigned>(std::max(1, AH)));
    XSync(FBaglanti, False);
}

int TDsXPencere::Tanitici() const
{
    return ConnectionNumber(FBaglanti);
}

bool TDsXPencere::YenidenCizilmeli()
{
    bool ciz = false;
    // XNextEvent blocks on an empty queue, hence the XPending test. The queue is drained fully, so
    // three exposures give a single true.
    while (XPending(FBaglanti) > 0) {
        XEvent olay;
        XNextEvent(FBaglanti, &olay);
        if (olay.type == Expose)
            ciz = true;
    }
    return ciz;
}
