#include "u_zelvaro_gunluk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <iterator>
#include <mutex>
#include <typeinfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace {

constexpr off_t KGunlukSiniri = 262144;
constexpr char KDosyaAdi[] = "zelvaro_gunluk.txt";

constexpr std::uint32_t KErisimIhlali = 0xC0000005;
constexpr std::uint32_t KGecersizKomut = 0xC000001D;
constexpr std::uint32_t KAyricalikliKomut = 0xC0000096;
constexpr std::uint32_t KYiginTasmasi = 0xC00000FD;

// Every module-level object is constant-initialised, so the log works from other static
// constructors too, before or after this file's turn.

// GYolKilidi altında: the cached path of the log file (emptied by GunlukBitir).
constinit std::mutex GYolKilidi;
constinit char GYol[PATH_MAX + 32] = {};
constinit bool GYolVar = false;

// Set once, from a normal context, before GYolHazir / GExeHazir turn true; read by the fault
// handler without a lock. The executable does not move while it runs, so they never change.
constinit char GYolTamponu[PATH_MAX + sizeof KDosyaAdi];
constinit std::atomic<bool> GYolHazir{false};
constinit char GExeAdi[NAME_MAX + 1] = {};
constinit std::atomic<std::uintptr_t> GExeTaban{0};
constinit std::atomic<bool> GExeHazir{false};

// Seconds east of UTC at the last normal-context line; the fault handler cannot call
// localtime_r (it takes a lock), so it formats the local time from this offset.
constinit std::atomic<long> GZamanFarki{0};

// Serialises the emptying of an over-long file among normal threads, so two threads that
// both saw it too long cannot each cut it and lose the other's fresh line. Appends
// themselves take no lock; the fault handler never takes this one.
constinit std::mutex GKesmeKilidi;

// Thread id of the thread writing a fault report, 0 when none: the process-wide guard.
constinit std::atomic<pid_t> GHataKorumasi{0};

constexpr int KSinyaller[] = {SIGSEGV, SIGBUS, SIGILL};
constinit struct sigaction GOncekiEylem[3] = {};
constinit std::atomic<bool> GYakalayiciKuruldu{false};

// Stack bounds of the thread, recorded by GunlukYedekYiginKur; 0 = unknown. Initial-exec
// TLS so the fault handler reads them without the dynamic TLS allocator.
constinit thread_local std::uintptr_t tYiginAlt __attribute__((tls_model("initial-exec"))) = 0;
constinit thread_local std::size_t tKorumaBoyu __attribute__((tls_model("initial-exec"))) = 0;

// The alternate signal stack this module gave the thread; released when the thread ends.
struct TYedekYigin {
    void* Bellek = nullptr;
    std::size_t Boy = 0;
    std::size_t Koruma = 0;
    ~TYedekYigin()
    {
        if (!Bellek)
            return;
        stack_t simdiki{};
        if (sigaltstack(nullptr, &simdiki) == 0 &&
            simdiki.ss_sp == static_cast<char*>(Bellek) + Koruma) {
            stack_t kapali{};
            kapali.ss_flags = SS_DISABLE;
            if (sigaltstack(&kapali, nullptr) != 0)
                return; // still in use: leaking it is safer than unmapping it
        }
        munmap(Bellek, Boy);
    }
};
constinit thread_local TYedekYigin tYedek;

// A fixed-size line under construction; appends that do not fit are cut. Async-signal-safe.
class TSatir {
public:
    static constexpr std::size_t KBoy = 8192;
    void Ekle(const char* AMetin, std::size_t AUzunluk)
    {
        std::size_t n = std::min(AUzunluk, KBoy - FUzunluk);
        std::memcpy(FVeri + FUzunluk, AMetin, n);
        FUzunluk += n;
    }
    void Ekle(const char* AMetin) { Ekle(AMetin, std::strlen(AMetin)); }
    void Karakter(char AKarakter) { Ekle(&AKarakter, 1); }
    // AHane > 0: exactly that many upper-case digits; 0: no leading zeros ("0" for 0).
    void Onaltilik(std::uint64_t ADeger, int AHane)
    {
        char t[16];
        int n = 0;
        do {
            t[n++] = "0123456789ABCDEF"[ADeger & 0xF];
            ADeger >>= 4;
        } while (AHane > 0 ? n < AHane : ADeger != 0);
        while (n > 0)
            Karakter(t[--n]);
    }
    void Ondalik(unsigned ADeger, int AHane)
    {
        char t[12];
        int n = 0;
        do {
            t[n++] = static_cast<char>('0' + ADeger % 10);
            ADeger /= 10;
        } while (n < AHane || ADeger != 0);
        while (n > 0)
            Karakter(t[--n]);
    }
    const char* Veri() const { return FVeri; }
    std::size_t Uzunluk() const { return FUzunluk; }

private:
    char FVeri[KBoy];
    std::size_t FUzunluk = 0;
};

// Copies ABoy bytes at AAdres into AHedef when all of them can be read. Async-signal-safe.
bool BellekOku(std::uintptr_t AAdres, void* AHedef, std::size_t ABoy)
{
    iovec yerel{AHedef, ABoy};
    iovec uzak{reinterpret_cast<void*>(AAdres), ABoy};
    ssize_t n = process_vm_readv(getpid(), &yerel, 1, &uzak, 1, 0);
    if (n == static_cast<ssize_t>(ABoy))
        return true;
    if (n >= 0 || errno == EFAULT)
        return false;
    // The call is refused here (seccomp, old kernel): a pipe tells readable from not.
    int boru[2];
    if (pipe2(boru, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    bool okundu =
        write(boru[1], reinterpret_cast<const void*>(AAdres), ABoy) == static_cast<ssize_t>(ABoy) &&
        read(boru[0], AHedef, ABoy) == static_cast<ssize_t>(ABoy);
    close(boru[0]);
    close(boru[1]);
    return okundu;
}

// Finds the executable's path and publishes the log path and the executable's name and load
// base for the fault handler. Normal context only; called under GYolKilidi.
std::string YoluBul()
{
    std::string exe(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
        if (n <= 0)
            return {};
        if (static_cast<std::size_t>(n) < exe.size()) {
            exe.resize(static_cast<std::size_t>(n));
            break;
        }
        if (exe.size() > (1u << 20))
            return {};
        exe.resize(exe.size() * 2);
    }
    auto kesme = exe.rfind('/');
    if (kesme == std::string::npos)
        return {};
    std::string yol = exe.substr(0, kesme + 1) + KDosyaAdi;

    if (!GYolHazir.load(std::memory_order_acquire) && yol.size() < sizeof GYolTamponu) {
        std::memcpy(GYolTamponu, yol.c_str(), yol.size() + 1);
        GYolHazir.store(true, std::memory_order_release);
    }
    if (!GExeHazir.load(std::memory_order_acquire)) {
        std::string ad = exe.substr(kesme + 1);
        const std::string silindi = " (deleted)";
        if (ad.size() > silindi.size() && ad.ends_with(silindi))
            ad.resize(ad.size() - silindi.size());
        if (ad.size() < sizeof GExeAdi) {
            std::memcpy(GExeAdi, ad.c_str(), ad.size() + 1);
            // dladdr names the main program by argv[0]; its base tells it apart instead.
            Dl_info bilgi{};
            auto giris = getauxval(AT_ENTRY);
            if (giris && dladdr(reinterpret_cast<void*>(giris), &bilgi) && bilgi.dli_fbase)
                GExeTaban.store(reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase));
            GExeHazir.store(true, std::memory_order_release);
        }
    }
    return yol;
}

// "%.16X" of the address, then "=module+offset" when a loaded module holds it.
// Async-signal-safe apart from dladdr, which takes the loader's recursive lock.
void AdresEkle(TSatir& ASatir, std::uint64_t AAdres)
{
    ASatir.Onaltilik(AAdres, 16);
    if (AAdres == 0)
        return;
    Dl_info bilgi{};
    if (!dladdr(reinterpret_cast<void*>(AAdres), &bilgi) || !bilgi.dli_fbase)
        return;
    auto taban = reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase);
    const char* ad = nullptr;
    if (GExeHazir.load(std::memory_order_acquire) && taban == GExeTaban.load())
        ad = GExeAdi;
    else if (bilgi.dli_fname) {
        ad = std::strrchr(bilgi.dli_fname, '/');
        ad = ad ? ad + 1 : bilgi.dli_fname;
    }
    if (!ad || !*ad || AAdres < taban)
        return;
    ASatir.Karakter('=');
    ASatir.Ekle(ad);
    ASatir.Karakter('+');
    ASatir.Onaltilik(AAdres - taban, 0);
}

void YiginEkle(TSatir& ASatir, std::uint64_t ARsp)
{
    for (unsigned i = 0; i < 8; ++i) {
        std::uint64_t kelime = 0;
        if (!BellekOku(static_cast<std::uintptr_t>(ARsp + 8 * i), &kelime, sizeof kelime))
            continue;
        ASatir.Ekle(" [rsp+");
        ASatir.Onaltilik(8 * i, 0);
        ASatir.Ekle("]=");
        AdresEkle(ASatir, kelime);
    }
}

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void TarihBul(long long AGun, int& AYil, unsigned& AAy, unsigned& AGunu)
{
    AGun += 719468;
    long long cag = (AGun >= 0 ? AGun : AGun - 146096) / 146097;
    auto cagGunu = static_cast<unsigned>(AGun - cag * 146097);
    unsigned cagYili = (cagGunu - cagGunu / 1460 + cagGunu / 36524 - cagGunu / 146096) / 365;
    unsigned yilGunu = cagGunu - (365 * cagYili + cagYili / 4 - cagYili / 100);
    unsigned mp = (5 * yilGunu + 2) / 153;
    AGunu = yilGunu - (153 * mp + 2) / 5 + 1;
    AAy = mp < 10 ? mp + 3 : mp - 9;
    AYil = static_cast<int>(cagYili + cag * 400 + (AAy <= 2 ? 1 : 0));
}

void DamgaEkle(TSatir& ASatir, int AYil, unsigned AAy, unsigned AGun, unsigned ASaat,
               unsigned ADakika, unsigned ASaniye, unsigned AMilisaniye)
{
    ASatir.Ondalik(static_cast<unsigned>(AYil), 4);
    ASatir.Karakter('-');
    ASatir.Ondalik(AAy, 2);
    ASatir.Karakter('-');
    ASatir.Ondalik(AGun, 2);
    ASatir.Karakter(' ');
    ASatir.Ondalik(ASaat, 2);
    ASatir.Karakter(':');
    ASatir.Ondalik(ADakika, 2);
    ASatir.Karakter(':');
    ASatir.Ondalik(ASaniye, 2);
    ASatir.Karakter('.');
    ASatir.Ondalik(AMilisaniye, 3);
    ASatir.Ekle("  ");
}

// Local time stamp and the two spaces, for a normal context; refreshes GZamanFarki.
void YerelDamgaEkle(TSatir& ASatir)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm yerel{};
    if (!localtime_r(&ts.tv_sec, &yerel))
        gmtime_r(&ts.tv_sec, &yerel);
    else
        GZamanFarki.store(yerel.tm_gmtoff, std::memory_order_relaxed);
    DamgaEkle(ASatir, yerel.tm_year + 1900, static_cast<unsigned>(yerel.tm_mon + 1),
              static_cast<unsigned>(yerel.tm_mday), static_cast<unsigned>(yerel.tm_hour),
              static_cast<unsigned>(yerel.tm_min), static_cast<unsigned>(yerel.tm_sec),
              static_cast<unsigned>(ts.tv_nsec / 1000000));
}

// The same stamp from the cached offset only. Async-signal-safe.
void SinyalDamgasiEkle(TSatir& ASatir)
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long saniye =
        static_cast<long long>(ts.tv_sec) + GZamanFarki.load(std::memory_order_relaxed);
    long long gun = saniye >= 0 ? saniye / 86400 : (saniye - 86399) / 86400;
    auto gunIci = static_cast<unsigned>(saniye - gun * 86400);
    int yil;
    unsigned ay, gunu;
    TarihBul(gun, yil, ay, gunu);
    DamgaEkle(ASatir, yil, ay, gunu, gunIci / 3600, gunIci / 60 % 60, gunIci % 60,
              static_cast<unsigned>(ts.tv_nsec / 1000000));
}

// Appends ABoy bytes to the log at AYol in one write() on an O_APPEND descriptor, emptying a
// file longer than the limit first. Every failure is swallowed. With ASinyalde the emptying
// takes no lock (async-signal-safe).
void DosyayaEkle(const char* AYol, const char* AVeri, std::size_t ABoy, bool ASinyalde)
{
    // O_NONBLOCK: a FIFO in the log's place must not hang the caller.
    int fd = open(AYol, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return;
    struct stat st {};
    bool uzun = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > KGunlukSiniri;
    auto yaz = [&] {
        while (write(fd, AVeri, ABoy) < 0 && errno == EINTR) {
        }
    };
    if (!uzun) {
        yaz();
    } else if (ASinyalde) {
        (void)ftruncate(fd, 0);
        yaz();
    } else {
        std::lock_guard kilit(GKesmeKilidi);
        if (fstat(fd, &st) == 0 && st.st_size > KGunlukSiniri)
            (void)ftruncate(fd, 0);
        yaz();
    }
    close(fd);
}

void Utf8Ekle(std::string& AHedef, std::u16string_view AMetin)
{
    auto bayt = [&](unsigned b) { AHedef += static_cast<char>(b); };
    for (std::size_t i = 0; i < AMetin.size(); ++i) {
        char32_t c = AMetin[i];
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < AMetin.size() && AMetin[i + 1] >= 0xDC00 &&
                AMetin[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (AMetin[i + 1] - 0xDC00);
                ++i;
            } else {
                c = 0xFFFD;
            }
        }
        if (c < 0x80) {
            bayt(c);
        } else if (c < 0x800) {
            bayt(0xC0 | (c >> 6));
            bayt(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bayt(0xE0 | (c >> 12));
            bayt(0x80 | ((c >> 6) & 0x3F));
            bayt(0x80 | (c & 0x3F));
        } else {
            bayt(0xF0 | (c >> 18));
            bayt(0x80 | ((c >> 12) & 0x3F));
            bayt(0x80 | ((c >> 6) & 0x3F));
            bayt(0x80 | (c & 0x3F));
        }
    }
}

std::string TurAdi(const std::type_info& ATur)
{
    const char* ham = ATur.name();
    int durum = -1;
    char* acik = abi::__cxa_demangle(ham, nullptr, nullptr, &durum);
    std::string sonuc = (durum == 0 && acik) ? acik : ham;
    std::free(acik);
    return sonuc;
}

// True for the opcode of an instruction that user mode may not run, after any prefixes:
// x86-64 Linux reports those as SIGSEGV with SI_KERNEL, like a general protection fault.
bool AyricalikliKomutMu(std::uintptr_t ARip)
{
    unsigned char k[15];
    std::size_t n = 0;
    while (n < sizeof k && BellekOku(ARip + n, &k[n], 1))
        ++n;
    std::size_t i = 0;
    auto onekMi = [](unsigned char b) {
        return b == 0x26 || b == 0x2E || b == 0x36 || b == 0x3E || b == 0x64 || b == 0x65 ||
               b == 0x66 || b == 0x67 || b == 0xF0 || b == 0xF2 || b == 0xF3 ||
               (b >= 0x40 && b <= 0x4F);
    };
    while (i < n && onekMi(k[i]))
        ++i;
    if (i >= n)
        return false;
    // hlt, cli, sti, in/out (imm8 and dx forms), ins/outs
    static constexpr unsigned char KTekBayt[] = {0xF4, 0xFA, 0xFB, 0xE4, 0xE5, 0xE6, 0xE7, 0xEC,
                                                 0xED, 0xEE, 0xEF, 0x6C, 0x6D, 0x6E, 0x6F};
    // after 0F: lldt/ltr, lgdt/lidt/lmsw/invlpg/swapgs, clts, sysret, invd, wbinvd,
    // mov cr/dr, wrmsr, rdmsr, rdpmc, sysexit
    static constexpr unsigned char KIkiBayt[] = {0x00, 0x01, 0x06, 0x07, 0x08, 0x09, 0x20,
                                                 0x21, 0x22, 0x23, 0x30, 0x32, 0x33, 0x35};
    auto icinde = [](const auto& ADizi, unsigned char AKod) {
        return std::find(std::begin(ADizi), std::end(ADizi), AKod) != std::end(ADizi);
    };
    if (k[i] == 0x0F)
        return i + 1 < n && icinde(KIkiBayt, k[i + 1]);
    return icinde(KTekBayt, k[i]);
}

// A fault just below the thread's stack (its guard region, or beyond a stack that may grow
// no further) or right at its stack pointer is taken for a stack overflow.
bool YiginTasmasiMi(std::uintptr_t AAdres, std::uintptr_t ARsp)
{
    constexpr std::uintptr_t KAltPay = 1u << 20, KUstPay = 64u << 10;
    std::uintptr_t alt = tYiginAlt;
    if (alt != 0 && AAdres >= (alt > KAltPay ? alt - KAltPay : 0) &&
        AAdres < alt + tKorumaBoyu + KUstPay)
        return true;
    return AAdres >= (ARsp > 4096 ? ARsp - 4096 : 0) && AAdres < ARsp + KUstPay;
}

std::uint32_t HataKodu(int ASinyal, const siginfo_t& ABilgi, std::uintptr_t ARip,
                       std::uintptr_t ARsp)
{
    switch (ASinyal) {
    case SIGILL:
        return (ABilgi.si_code == ILL_PRVOPC || ABilgi.si_code == ILL_PRVREG) ? KAyricalikliKomut
                                                                              : KGecersizKomut;
    case SIGSEGV:
        if (ABilgi.si_code == SI_KERNEL)
            return ARip && AyricalikliKomutMu(ARip) ? KAyricalikliKomut : KErisimIhlali;
        return YiginTasmasiMi(reinterpret_cast<std::uintptr_t>(ABilgi.si_addr), ARsp)
                   ? KYiginTasmasi
                   : KErisimIhlali;
    default: // SIGBUS: a bad access to mapped memory (past the end of a mapped file, ...)
        return KErisimIhlali;
    }
}

// Writes the one fault line. "adres=" is where the fault happened, the faulting instruction
// (as a Windows exception record gives it; the data address of a bad access is not part of
// the line); without a processor context it falls back to si_addr.
void HataSatiriYaz(int ASinyal, const siginfo_t& ABilgi, const ucontext_t* ABaglam)
{
    if (!GYolHazir.load(std::memory_order_acquire))
        return;
    std::uintptr_t rip = 0, rsp = 0;
    if (ABaglam) {
        rip = static_cast<std::uintptr_t>(ABaglam->uc_mcontext.gregs[REG_RIP]);
        rsp = static_cast<std::uintptr_t>(ABaglam->uc_mcontext.gregs[REG_RSP]);
    }
    TSatir satir;
    SinyalDamgasiEkle(satir);
    satir.Ekle("VEH kod=");
    satir.Onaltilik(HataKodu(ASinyal, ABilgi, rip, rsp), 8);
    satir.Ekle(" adres=");
    AdresEkle(satir, ABaglam ? rip : reinterpret_cast<std::uintptr_t>(ABilgi.si_addr));
    if (ABaglam) {
        satir.Ekle(" rip=");
        AdresEkle(satir, rip);
        satir.Ekle(" rsp=");
        satir.Onaltilik(rsp, 16);
        YiginEkle(satir, rsp);
    }
    satir.Ekle("\r\n");
    DosyayaEkle(GYolTamponu, satir.Veri(), satir.Uzunluk(), true);
}

// The fault handler; runs on the faulting thread, on its alternate stack when it has one.
// Reports faults raised by the processor (si_code > 0), never handles one: it puts the
// previous disposition back and lets the fault happen again (or re-sends a signal that came
// from kill/raise), so the process ends with the same signal or the old handler takes over.
void VehYakalayici(int ASinyal, siginfo_t* ABilgi, void* ABaglam)
{
    const int eskiHata = errno;
    if (ABilgi && ABilgi->si_code > 0) {
        const pid_t ben = gettid();
        pid_t bos = 0;
        if (GHataKorumasi.compare_exchange_strong(bos, ben)) {
            HataSatiriYaz(ASinyal, *ABilgi, static_cast<const ucontext_t*>(ABaglam));
            GHataKorumasi.store(0);
        } else if (bos != ben) {
            // Another thread is writing its report: give it up to a second to finish before
            // this fault (passed on unreported) may end the process.
            timespec ms{0, 1000000};
            for (int i = 0; i < 1000 && GHataKorumasi.load() != 0; ++i)
                nanosleep(&ms, nullptr);
        }
    }
    int sira = ASinyal == SIGSEGV ? 0 : ASinyal == SIGBUS ? 1 : 2;
    sigaction(ASinyal, &GOncekiEylem[sira], nullptr);
    if (!ABilgi || ABilgi->si_code <= 0)
        raise(ASinyal);
    errno = eskiHata;
}

} // namespace

std::string GunlukDosyasi()
{
    try {
        std::lock_guard kilit(GYolKilidi);
        if (!GYolVar) {
            std::string yol = YoluBul();
            if (yol.empty() || yol.size() >= sizeof GYol)
                return {};
            std::memcpy(GYol, yol.c_str(), yol.size() + 1);
            GYolVar = true;
        }
        return GYol;
    } catch (...) {
        return {};
    }
}

void GunlukYaz(std::string_view AMetinUtf8) noexcept
{
    try {
        std::string yol = GunlukDosyasi();
        if (yol.empty())
            return;
        TSatir damga;
        YerelDamgaEkle(damga);
        std::string satir;
        satir.reserve(damga.Uzunluk() + AMetinUtf8.size() + 2);
        satir.append(damga.Veri(), damga.Uzunluk());
        satir.append(AMetinUtf8);
        satir += "\r\n";
        DosyayaEkle(yol.c_str(), satir.data(), satir.size(), false);
    } catch (...) {
    }
}

void GunlukYaz(std::u16string_view AMetin) noexcept
{
    try {
        std::string metin;
        metin.reserve(AMetin.size() * 3);
        Utf8Ekle(metin, AMetin);
        GunlukYaz(std::string_view(metin));
    } catch (...) {
    }
}

void IstisnaYaz(std::string_view ABaglamUtf8, std::exception_ptr AIstisna) noexcept
{
    try {
        std::string satir = "ISTISNA @";
        satir.append(ABaglamUtf8);
        satir += ": ";
        if (!AIstisna) {
            satir += "(istisna yok)";
        } else {
            try {
                std::rethrow_exception(AIstisna);
            } catch (const std::exception& e) {
                satir += TurAdi(typeid(e));
                satir += " - ";
                if (const char* ileti = e.what())
                    satir += ileti;
            } catch (...) {
                const std::type_info* tur = abi::__cxa_current_exception_type();
                satir += tur ? TurAdi(*tur) : std::string("?");
            }
        }
        satir += IstisnaYeri(AIstisna);
        GunlukYaz(std::string_view(satir));
    } catch (...) {
    }
}

void IstisnaYaz(std::u16string_view ABaglam, std::exception_ptr AIstisna) noexcept
{
    try {
        std::string baglam;
        Utf8Ekle(baglam, ABaglam);
        IstisnaYaz(std::string_view(baglam), AIstisna);
    } catch (...) {
    }
}

std::string IstisnaYeri(std::exception_ptr)
{
    // A C++ exception does not record where it was raised, and there is no COM result code
    // on this platform: the suffix stays empty.
    return {};
}

std::string AdresMetni(std::uint64_t AAdres)
{
    GunlukDosyasi(); // learns the executable's name and base for the module part
    TSatir satir;
    AdresEkle(satir, AAdres);
    return std::string(satir.Veri(), satir.Uzunluk());
}

std::string YiginMetni(std::uint64_t ARsp)
{
    GunlukDosyasi();
    TSatir satir;
    YiginEkle(satir, ARsp);
    return std::string(satir.Veri(), satir.Uzunluk());
}

bool GunlukYedekYiginKur() noexcept
{
    pthread_attr_t nitelik;
    if (pthread_getattr_np(pthread_self(), &nitelik) == 0) {
        void* adres = nullptr;
        std::size_t boy = 0, koruma = 0;
        if (pthread_attr_getstack(&nitelik, &adres, &boy) == 0)
            tYiginAlt = reinterpret_cast<std::uintptr_t>(adres);
        if (pthread_attr_getguardsize(&nitelik, &koruma) == 0)
            tKorumaBoyu = koruma;
        pthread_attr_destroy(&nitelik);
    }

    stack_t simdiki{};
    if (sigaltstack(nullptr, &simdiki) == 0 && !(simdiki.ss_flags & SS_DISABLE))
        return true;

    const auto sayfa = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    long enAz = sysconf(_SC_SIGSTKSZ);
    std::size_t boy = std::max<std::size_t>(128u << 10, enAz > 0 ? 4 * enAz : 0);
    boy = (boy + sayfa - 1) / sayfa * sayfa;
    void* bellek = mmap(nullptr, boy + sayfa, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (bellek == MAP_FAILED)
        return false;
    // A guard page below it, so that a handler that overruns it faults instead of writing
    // over whatever lies there.
    mprotect(bellek, sayfa, PROT_NONE);
    stack_t yeni{};
    yeni.ss_sp = static_cast<char*>(bellek) + sayfa;
    yeni.ss_size = boy;
    if (sigaltstack(&yeni, nullptr) != 0) {
        munmap(bellek, boy + sayfa);
        return false;
    }
    tYedek.Bellek = bellek;
    tYedek.Boy = boy + sayfa;
    tYedek.Koruma = sayfa;
    return true;
}

void GunlukBaslat() noexcept
{
    GunlukDosyasi();
    GunlukYaz("birim: u_zelvaro_gunluk (ilk)");
    GunlukYedekYiginKur();
    if (GYakalayiciKuruldu.exchange(true))
        return;
    TSatir isinma; // the first dladdr call may set up loader state: not inside the handler
    AdresEkle(isinma, reinterpret_cast<std::uintptr_t>(&GunlukBaslat));
    struct sigaction eylem {};
    eylem.sa_sigaction = VehYakalayici;
    sigemptyset(&eylem.sa_mask);
    eylem.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int i = 0; i < 3; ++i)
        sigaction(KSinyaller[i], &eylem, &GOncekiEylem[i]);
}

void GunlukBitir() noexcept
{
    std::lock_guard kilit(GYolKilidi);
    GYolVar = false;
}
