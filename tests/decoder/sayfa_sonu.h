// A buffer whose last byte lies right before a page the process may not touch, so that a write
// past its end faults at once, also when the writer is code the sanitizers do not see (FFmpeg).
// Header only, for the decoder tests and the fuzz target.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class TSayfaSonuTampon {
public:
    explicit TSayfaSonuTampon(std::size_t ABoyut) : FBoyut(ABoyut)
    {
        const std::size_t Sayfa = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // At least one page in front, filled with a pattern that must stay.
        const std::size_t Sayfalar = (ABoyut + Sayfa - 1) / Sayfa + 1;
        FUzunluk = (Sayfalar + 1) * Sayfa;
        void* p =
            mmap(nullptr, FUzunluk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            std::abort();
        FTaban = static_cast<uint8_t*>(p);
        if (mprotect(FTaban + Sayfalar * Sayfa, Sayfa, PROT_NONE) != 0)
            std::abort();
        FVeri = FTaban + Sayfalar * Sayfa - ABoyut;
        FOnBosluk = static_cast<std::size_t>(FVeri - FTaban);
        std::memset(FTaban, Desen, FOnBosluk);
    }
    ~TSayfaSonuTampon() { munmap(FTaban, FUzunluk); }
    TSayfaSonuTampon(const TSayfaSonuTampon&) = delete;
    TSayfaSonuTampon& operator=(const TSayfaSonuTampon&) = delete;

    static constexpr uint8_t Desen = 0xCD;
    uint8_t* Veri() { return FVeri; }
    const uint8_t* Veri() const { return FVeri; }
    std::size_t Boyut() const { return FBoyut; }
    void Doldur(uint8_t AB) { std::memset(FVeri, AB, FBoyut); }
    // True while the bytes before the usable part (up to a page) are untouched; the page
    // after it faults on any access.
    bool OnuSaglam() const
    {
        for (std::size_t i = 0; i < FOnBosluk; ++i)
            if (FTaban[i] != Desen)
                return false;
        return true;
    }

private:
    std::size_t FBoyut;
    std::size_t FUzunluk = 0;
    std::size_t FOnBosluk = 0;
    uint8_t* FTaban = nullptr;
    uint8_t* FVeri = nullptr;
};
