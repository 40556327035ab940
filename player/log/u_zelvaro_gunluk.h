// Diagnostic log "zelvaro_gunluk.txt" beside the executable, and the fault handler.
// Sees the C++ and POSIX libraries only. Every function here is callable from any thread
// and never throws; a line that cannot be written is lost without a word.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Full path of the log file (the executable's folder + "zelvaro_gunluk.txt"), worked out on
// first use and cached until GunlukBitir.
std::string GunlukDosyasi();

// Appends one line "yyyy-mm-dd hh:nn:ss.zzz  text\r\n" (UTF-8) in a single write.
void GunlukYaz(std::u16string_view AMetin) noexcept;
void GunlukYaz(std::string_view AMetinUtf8) noexcept;
inline void GunlukYaz(const char* AMetinUtf8) noexcept { GunlukYaz(std::string_view(AMetinUtf8)); }

// Logs a caught exception: "ISTISNA @" + context + ": " + class name [+ " - " + message].
// Call inside a catch block; the default argument is the exception being handled.
void IstisnaYaz(std::u16string_view ABaglam,
                std::exception_ptr AIstisna = std::current_exception()) noexcept;
void IstisnaYaz(std::string_view ABaglamUtf8,
                std::exception_ptr AIstisna = std::current_exception()) noexcept;
inline void IstisnaYaz(const char* ABaglamUtf8,
                       std::exception_ptr AIstisna = std::current_exception()) noexcept
{
    IstisnaYaz(std::string_view(ABaglamUtf8), AIstisna);
}

// Location suffix of an exception line; empty where the raise address is unknown (C++).
std::string IstisnaYeri(std::exception_ptr AIstisna);

// "%.16X" of the address, plus "=" module + "+" offset when it lies in a loaded module.
std::string AdresMetni(std::uint64_t AAdres);

// The eight stack words at ARsp: " [rsp+O]=" + AdresMetni(word) for each readable one.
std::string YiginMetni(std::uint64_t ARsp);

// Module start-up: writes "birim: u_zelvaro_gunluk (ilk)" and installs the fault handler.
// The program calls it as the first statement of main.
void GunlukBaslat() noexcept;

// Module shut-down: forgets the cached log path (a later line works it out again).
void GunlukBitir() noexcept;
