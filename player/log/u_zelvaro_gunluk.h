// Diagnostic log "zelvaro_gunluk.txt" beside the executable, and the fault handler.
// Sees the C++ and POSIX libraries only. Every function here is callable from any thread
// and never throws; a line that cannot be written is lost without a word.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Full path of the log file (the executable's folder + "zelvaro_gunluk.txt"), worked out on
// first use and cached until GunlukBitir. Empty when /proc/self/exe cannot be read.
std::string GunlukDosyasi();

// Appends one line "yyyy-mm-dd hh:nn:ss.zzz  text\r\n" (UTF-8, local time) in a single
// write(). A UTF-16 text is converted (an unpaired surrogate becomes U+FFFD); a UTF-8 text
// is written byte for byte. A file longer than 262144 bytes is emptied first.
void GunlukYaz(std::u16string_view AMetin) noexcept;
void GunlukYaz(std::string_view AMetinUtf8) noexcept;
inline void GunlukYaz(const char* AMetinUtf8) noexcept
{
    GunlukYaz(AMetinUtf8 ? std::string_view(AMetinUtf8) : std::string_view());
}

// Logs a caught exception: "ISTISNA @" + context + ": " + class name [+ " - " + message].
// Call inside a catch block; the default argument is the exception being handled. The class
// name is the demangled most-derived type; only a std::exception has a message (what()).
void IstisnaYaz(std::u16string_view ABaglam,
                std::exception_ptr AIstisna = std::current_exception()) noexcept;
void IstisnaYaz(std::string_view ABaglamUtf8,
                std::exception_ptr AIstisna = std::current_exception()) noexcept;
inline void IstisnaYaz(const char* ABaglamUtf8,
                       std::exception_ptr AIstisna = std::current_exception()) noexcept
{
    IstisnaYaz(ABaglamUtf8 ? std::string_view(ABaglamUtf8) : std::string_view(), AIstisna);
}

// Location suffix of an exception line; empty where the raise address is unknown (C++).
std::string IstisnaYeri(std::exception_ptr AIstisna);

// "%.16X" of the address, plus "=" module + "+" offset when it lies in a loaded module.
std::string AdresMetni(std::uint64_t AAdres);

// The eight stack words at ARsp: " [rsp+O]=" + AdresMetni(word) for each readable one.
std::string YiginMetni(std::uint64_t ARsp);

// Module start-up: writes "birim: u_zelvaro_gunluk (ilk)" and installs the fault handler
// for SIGSEGV, SIGBUS and SIGILL (once per process; a later call only writes the line).
// Also calls GunlukYedekYiginKur for the calling thread. The program calls it as the first
// statement of main. A reported fault is passed on by putting the previous disposition of its
// signal back (the process then dies of it, or an older handler takes it): from then on that
// signal is no longer reported.
void GunlukBaslat() noexcept;

// Module shut-down: forgets the cached log path (a later line works it out again). The
// fault handler stays installed.
void GunlukBitir() noexcept;

// A stack overflow can only be reported on a thread that has an alternate signal stack.
// Gives the calling thread one (unless it already has one) and records its stack bounds;
// it is released when the thread ends. Threads that want overflow reports (the decode
// thread) call it first thing. False when no alternate stack could be set up.
bool GunlukYedekYiginKur() noexcept;
