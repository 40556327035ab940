// The system-framework engine's picture window: a plain X11 child window of the video
// widget's native window, made on a connection of the engine's own. Making it needs no widget
// (only the parent's window id), so the engine may make it off the window thread; it takes
// no input (the parent gets the mouse and keys) and reports only its exposures.
#pragma once

#include <cstdint>
#include <memory>

struct _XDisplay;

class TDsXPencere {
public:
    // A hidden child of AEbeveyn, as large as it; null when there is no display or the parent
    // is not a window.
    static std::unique_ptr<TDsXPencere> Yarat(std::uint64_t AEbeveyn);
    ~TDsXPencere();
    TDsXPencere(const TDsXPencere&) = delete;
    TDsXPencere& operator=(const TDsXPencere&) = delete;

    // The window's id, for the video sink.
    std::uint64_t No() const { return FPencere; }
    void Goster();
    void Gizle();
    void Yerlestir(std::int32_t AX, std::int32_t AY, std::int32_t AW, std::int32_t AH);
    // The connection's descriptor, readable when events have come.
    int Tanitici() const;
    // Reads the events that have come; true when part of the window has to be drawn again.
    bool YenidenCizilmeli();
    // The window went with its parent: the destructor only closes the connection.
    void Terket() { FPencere = 0; }

private:
    TDsXPencere(_XDisplay* ABaglanti, std::uint64_t APencere)
        : FBaglanti(ABaglanti), FPencere(APencere)
    {
    }
    _XDisplay* FBaglanti;
    std::uint64_t FPencere;
};
