// The log module on real files. Cases that look at a log run a copy of this binary as a
// child in a folder of their own (the log lives beside the executable), picked by the
// environment variable ZELVARO_GUNLUK_COCUK; the child runs before main and _exits.
#include "u_zelvaro_gunluk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <csetjmp>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks the log module from outside, by the files it leaves and the way its process ends. A test
// builds a TCocukKlasoru, whose Calistir starts the linked binary with a mode name; CocukKipi
// catches that name at start-up and hands it to CocukCalistir, which passes modes it does not know
// to HataCocugu. The parent then cuts the log into lines with Satirlar, takes the stamps off with
// DamgaAyir and parses fault lines with TVehSatiri. Calistir has to come before ZamaniDenetle,
// since it records the time span the stamps are held against. The tests of addresses, stack words
// and alternate stacks call the module directly in the test process.
extern char** environ;

namespace fs = std::filesystem;

namespace zelvaro_deneme {
// Sits in a named namespace because the expected log line spells out the qualified class name,
// zelvaro_deneme::TOrnekHata.
struct TOrnekHata : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Not derived from std::exception, so there is no what() to log: the expected line ends after the
// class name.
struct TMesajsiz {
    int Kod = 7;
};
} // namespace zelvaro_deneme

namespace {

constexpr const char* KCocukDegiskeni = "ZELVARO_GUNLUK_COCUK";
// With KIsBasinaSatir this fixes the size of the "esli" log: 8 * 250 = 2000 lines, which the
// parent counts.
constexpr int KIsParcacigi = 8;
constexpr int KIsBasinaSatir = 250;
// Must differ from the child's other exit codes (0, 10, 11, 13, 20, 21, 22), because the parent
// turns this one into a skipped test.
constexpr int KKullaniciYok = 12; // the child could not leave root

// ---- child side: runs before main, uses nothing that needs dynamic initialisation ----

volatile unsigned gDurak = ~0u;

// Recurses until the stack runs out. The stop value is 4294967295, while an 8 MiB stack has room
// for fewer than 16384 frames of 512 bytes, so the fault comes first. As gDurak is volatile, the
// compiler cannot work the end out beforehand.
__attribute__((noinline)) unsigned Derin(unsigned AN)
{
    // Volatile, so the buffer is really kept and every call uses up at least 512 bytes of stack.
    volatile char tampon[512];
    tampon[0] = static_cast<char>(AN);
    if (AN == gDurak)
        return 0;
    // Reading the buffer after the call keeps this frame alive; a plain tail call could become a
    // loop that never uses up the stack.
    return Derin(AN + 1) + static_cast<unsigned char>(tampon[0]);
}

// Writes four bytes to address 0. Assembly keeps the compiler from reasoning about a null
// dereference and dropping it, and noinline gives the instruction a function of its own, whose
// address the parent can compare with rip.
__attribute__((noinline)) void BosYaz()
{
    asm volatile("movl $1, (%0)" ::"r"(std::uintptr_t{0}) : "memory");
}

// Logs a function's address in the module's own notation, so the parent can compare its offset
// with the one in the fault line.
void FonkYaz(const void* AFonk)
{
    GunlukYaz("fonk=" + AdresMetni(reinterpret_cast<std::uintptr_t>(AFonk)));
}

// Filled by sigsetjmp in the "yakalanan" mode and used by the handler. It is global because a
// handler of this form receives nothing but the signal number.
sigjmp_buf gKurtarma;
void KurtaranYakalayici(int)
{
    // Makes the earlier sigsetjmp return 1. The signal mask saved there is restored too, so
    // SIGSEGV does not stay blocked after the handler is left this way.
    siglongjmp(gKurtarma, 1);
}

// Sets limits and handlers first, then starts the log, then causes the fault AKip names. In most
// modes a return means the fault did not end the process; "yakalanan" alone is meant to come back,
// with 0. An unknown mode name ends in 22 as well.
int HataCocugu(const std::string& AKip)
{
    // These children die on purpose, so core files are switched off.
    rlimit cekirdek{0, 0};
    setrlimit(RLIMIT_CORE, &cekirdek);
    if (AKip == "derin_ozyineleme") {
        // Bounded growth even where the stack limit is unlimited.
        rlimit yigin{};
        getrlimit(RLIMIT_STACK, &yigin);
        // A soft limit may not exceed the hard one, hence the minimum: with an unlimited hard
        // limit this gives 8388608 bytes, with a hard limit of 4 MiB it stays at 4 MiB.
        yigin.rlim_cur = std::min<rlim_t>(yigin.rlim_max, 8u << 20);
        setrlimit(RLIMIT_STACK, &yigin);
    }
    // Installed before GunlukBaslat, so the log module starts with a SIGSEGV handler already in
    // place. The parent expects both to act: one fault line, then the recovery and exit code 0.
    if (AKip == "yakalanan") {
        struct sigaction eylem {};
        eylem.sa_handler = KurtaranYakalayici;
        sigemptyset(&eylem.sa_mask);
        sigaction(SIGSEGV, &eylem, nullptr);
    }
    GunlukBaslat();

    // The function's address has to be logged before the fault, as nothing after BosYaz runs.
    if (AKip == "bos_yazma") {
        FonkYaz(reinterpret_cast<const void*>(&BosYaz));
        BosYaz();
    } else if (AKip == "uzun_gunlukte_bos_yazma") {
        // 300000 bytes put the file over the 262144 limit, so the fault line that follows has to
        // empty it first.
        GunlukYaz(std::string(300000, 'y'));
        BosYaz();
    } else if (AKip == "kanonik_disi") {
        // This address is not canonical on x86-64, so the processor raises a general protection
        // fault instead of a page fault. It still arrives as SIGSEGV, and the expected code is the
        // one for a bad access, C0000005.
        asm volatile("movq (%0), %%rax" ::"r"(0x8000000000000000ull) : "rax", "memory");
    } else if (AKip == "gecersiz_komut") {
        asm volatile("ud2");
    } else if (AKip == "ayricalikli") {
        // A privileged instruction in user mode also arrives as SIGSEGV, yet the parent wants
        // C0000096, so the signal number alone cannot decide the code.
        asm volatile("hlt");
    } else if (AKip == "derin_ozyineleme") {
        return static_cast<int>(Derin(0));
    } else if (AKip == "is_parcacigi_tasma" || AKip == "is_parcacigi_bos") {
        // An alternate signal stack belongs to one thread. The overflowing thread therefore sets
        // up its own first, since a handler cannot run on a stack that is already full; the null
        // write leaves the stack usable and goes without.
        std::thread t([&] {
            if (AKip == "is_parcacigi_tasma") {
                if (!GunlukYedekYiginKur())
                    _exit(20);
                Derin(0);
            }
            BosYaz();
        });
        // Keeps the main thread waiting while the worker faults; the signal then ends the whole
        // process, not just that thread.
        t.join();
    } else if (AKip == "sigbus") {
        // The file is truncated to zero bytes, so the mapped page lies wholly past its end: mmap
        // succeeds, but touching the page raises SIGBUS.
        std::string yol = GunlukDosyasi() + ".bos";
        int fd = open(yol.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        void* p = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0);
        if (fd < 0 || p == MAP_FAILED)
            return 21;
        asm volatile("movl (%0), %%eax" ::"r"(p) : "eax", "memory");
    } else if (AKip == "sifira_bolme") {
        // Divides 1 by a register just set to 0, which raises SIGFPE. The parent expects death by
        // that signal and no fault line.
        asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::
                         : "eax", "ecx", "edx");
    } else if (AKip == "int3") {
        asm volatile("int3");
    } else if (AKip == "sigtrap") {
        // The signal is sent, not caused by a faulting instruction. Here and in "kill_segv" the
        // process must still die of it, without a fault line.
        raise(SIGTRAP);
    } else if (AKip == "kill_segv") {
        raise(SIGSEGV);
    } else if (AKip == "yakalanan") {
        // The first return is 0 and leads to the fault; the jump out of the handler returns 1
        // here, which skips a second BosYaz and goes on to the log line.
        if (sigsetjmp(gKurtarma, 1) == 0)
            BosYaz();
        GunlukYaz("kurtarildi");
        return 0;
    }
    return 22; // the fault did not end the process
}

// The result becomes the child's exit code: 0 when the mode went through, another number to tell
// which step failed. The order of the GunlukYaz calls matters, since the parent compares the log
// line by line.
int CocukCalistir(const std::string& AKip)
{
    if (AKip == "satirlar") {
        GunlukYaz(u"eklenecek medya bulunamadı");
        GunlukYaz("utf8 düz ğ");
        // A high surrogate without its partner; the expected text is "a", U+FFFD, "b". The literal
        // is split because the hex escape would otherwise take the letter b as one more digit.
        GunlukYaz(std::u16string_view(u"a\xD800"
                                      u"b"));
        GunlukYaz(std::u16string_view(u"\xDC00"));
        // The high surrogate is the last unit, so a converter must not look for a partner past the
        // end of the view.
        GunlukYaz(std::u16string_view(u"son\xD83D"));
        // A proper pair gives the four bytes F0 9F 98 80; the same two units in reverse order give
        // two replacement characters, not one.
        GunlukYaz(std::u16string_view(u"\xD83D\xDE00|\xDE00\xD83D"));
        GunlukYaz("");
        // The cast picks the const char* overload. A null pointer is expected to log a stamped
        // line with no text, just as the empty string does.
        GunlukYaz(static_cast<const char*>(nullptr));
        return 0;
    }
    if (AKip == "tek_satir") {
        GunlukYaz("yeni satir");
        return 0;
    }
    if (AKip == "ilk") {
        GunlukBaslat();
        GunlukYaz("sonra");
        return 0;
    }
    // Deletes the log between two writes, so "iki" has to create the file anew. After GunlukBitir
    // the path must be found again and be the same, or the child exits with 11.
    if (AKip == "silinen") {
        std::string yol = GunlukDosyasi();
        GunlukYaz("bir");
        if (unlink(yol.c_str()) != 0)
            return 10;
        GunlukYaz("iki");
        GunlukBitir();
        GunlukYaz("uc");
        return GunlukDosyasi() == yol ? 0 : 11;
    }
    if (AKip == "yazilamaz") {
        // The group is changed before the user, because a process that has given up user 0 may no
        // longer change its group.
        if (geteuid() == 0) {
            // root writes anywhere: run as nobody, as a user would
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
                return KKullaniciYok;
            // A change of user id by default clears the dumpable flag, which hands the process's
            // /proc entries to root. Setting it again gives them back to the new user.
            prctl(PR_SET_DUMPABLE, 1);
        }
    }
    // "yazilamaz_root" keeps its user, for places where even root cannot write a log. Either way
    // each call has to swallow its failure: an escaping exception or a signal would make the wait
    // status differ from 0.
    if (AKip == "yazilamaz" || AKip == "yazilamaz_root") {
        if (GunlukDosyasi().empty())
            return 13;
        GunlukBaslat();
        GunlukYaz("kaybolur");
        GunlukYaz(u"kaybolur");
        try {
            throw std::runtime_error("x");
        } catch (...) {
            IstisnaYaz("program");
        }
        GunlukBitir();
        return 0;
    }
    // Without an exception argument IstisnaYaz reports the one being handled, so those calls stand
    // inside the catch blocks. The cases cover a standard class, an own class, types without a
    // message, the text overloads, a stored exception and a null one.
    if (AKip == "istisna") {
        try {
            throw std::runtime_error("disk dolu");
        } catch (...) {
            IstisnaYaz("program");
        }
        try {
            throw zelvaro_deneme::TOrnekHata("liste okunamadı: ğüşİöç");
        } catch (...) {
            IstisnaYaz(u"FF.thread");
        }
        try {
            throw 42;
        } catch (...) {
            IstisnaYaz("DS.Ac");
        }
        try {
            throw zelvaro_deneme::TMesajsiz{};
        } catch (...) {
            IstisnaYaz(std::string_view("kapanis kaydi"));
        }
        try {
            throw "metin";
        } catch (...) {
            IstisnaYaz("metin");
        }
        IstisnaYaz(u"dışarıda", std::make_exception_ptr(std::out_of_range("aralik")));
        IstisnaYaz("bos", nullptr);
        return 0;
    }
    if (AKip == "esli") {
        std::atomic<bool> bitti{false};
        std::thread unutan([&] {
            while (!bitti.load())
                GunlukBitir(); // the cached path comes and goes under the writers
        });
        std::vector<std::thread> isler;
        for (int t = 0; t < KIsParcacigi; ++t)
            isler.emplace_back([t] {
                // The text can be checked from its own numbers: thread 2 with number 103 writes
                // "is=2 no=103 ccc", 103 % 100 letters counted from 'a'. A torn or mixed line
                // therefore shows.
                for (int j = 0; j < KIsBasinaSatir; ++j)
                    GunlukYaz(
                        "is=" + std::to_string(t) + " no=" + std::to_string(j) + " " +
                        std::string(static_cast<std::size_t>(j % 100), static_cast<char>('a' + t)));
            });
        for (auto& i : isler)
            i.join();
        // Set only after all writers have ended, so the path is being dropped during the whole
        // run; without it the join below would wait for ever.
        bitti = true;
        unutan.join();
        return 0;
    }
    return HataCocugu(AKip);
}

// Without the variable this does nothing and the test program starts as usual. With it, _exit ends
// the child before main, so no test runs there and no exit handlers or static destructors follow.
__attribute__((constructor)) void CocukKipi()
{
    if (const char* kip = std::getenv(KCocukDegiskeni))
        _exit(CocukCalistir(kip));
}

// ---- parent side ----

std::string OkunanDosya(const fs::path& AYol)
{
    // A file that cannot be opened gives an empty string, so a missing log shows up in the callers
    // as a wrong number of lines.
    std::ifstream f(AYol, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Lines of a log as written: split on CR LF; a stray LF or a missing last CR LF fails.
std::vector<std::string> Satirlar(const std::string& AIcerik)
{
    std::vector<std::string> sonuc;
    std::size_t bas = 0;
    while (bas < AIcerik.size()) {
        std::size_t son = AIcerik.find("\r\n", bas);
        EXPECT_NE(son, std::string::npos) << "unterminated last line";
        // After the failure is recorded the open tail is still returned as a line; bas then lands
        // past the end and the loop stops.
        if (son == std::string::npos)
            son = AIcerik.size();
        std::string satir = AIcerik.substr(bas, son - bas);
        EXPECT_EQ(satir.find_first_of("\r\n"), std::string::npos) << satir;
        sonuc.push_back(satir);
        bas = son + 2;
    }
    return sonuc;
}

// The children run with TZ=ZLV-3 (UTC+3), so a stamp in UTC or without the offset is off by
// hours. Checks "yyyy-mm-dd hh:nn:ss.zzz  " and returns the text after it; AZaman gets the
// moment in seconds since the epoch.
std::string DamgaAyir(const std::string& ASatir, std::time_t& AZaman)
{
    // A 'd' stands for a digit and any other character for itself. The pattern is 25 characters
    // long, counting the two spaces before the text.
    static constexpr std::string_view KKalip = "dddd-dd-dd dd:dd:dd.ddd  ";
    AZaman = 0;
    // The length is tested first, so the loop never indexes past a short line; it stops at the
    // first character that does not fit.
    bool uyar = ASatir.size() >= KKalip.size();
    for (std::size_t i = 0; uyar && i < KKalip.size(); ++i)
        uyar = KKalip[i] == 'd' ? (ASatir[i] >= '0' && ASatir[i] <= '9') : ASatir[i] == KKalip[i];
    if (!uyar) {
        ADD_FAILURE() << "no time stamp: " << ASatir;
        return {};
    }
    auto sayi = [&](std::size_t ABas, std::size_t AUzunluk) {
        return std::stoi(ASatir.substr(ABas, AUzunluk));
    };
    std::tm t{};
    t.tm_year = sayi(0, 4) - 1900;
    t.tm_mon = sayi(5, 2) - 1;
    t.tm_mday = sayi(8, 2);
    t.tm_hour = sayi(11, 2);
    t.tm_min = sayi(14, 2);
    t.tm_sec = sayi(17, 2);
    // timegm reads the fields as UTC, so the three hours of the child's zone are taken off:
    // 1970-01-01 03:00:00 gives 0. The milliseconds are checked for shape only.
    AZaman = timegm(&t) - 3 * 3600;
    return ASatir.substr(KKalip.size());
}

// Accepts capital digits only, and never an empty text. AUzunluk 0 means any length.
bool OnaltilikMi(std::string_view AMetin, std::size_t AUzunluk = 0)
{
    return !AMetin.empty() && (AUzunluk == 0 || AMetin.size() == AUzunluk) &&
           AMetin.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// One fault line after its stamp, taken apart; Ayir fails on anything off the line's shape.
struct TVehSatiri {
    std::string Kod, Adres, Rip, Rsp;
    std::vector<std::string> Konumlar; // the stack entries' offsets, in order

    // Eats the line from the front, piece by piece; the || chain runs left to right, so its order
    // is the order of the fields. After a failure some fields may already be filled. Konumlar is
    // only appended to, so use a fresh object for each line.
    bool Ayir(std::string_view AMetin)
    {
        auto al = [&](std::string_view AOnek) {
            if (!AMetin.starts_with(AOnek))
                return false;
            AMetin.remove_prefix(AOnek.size());
            return true;
        };
        // The next field up to a space (or the end); "[" ends an offset.
        auto alan = [&](std::string_view ASon = " ") {
            // With no delimiter left find_first_of gives npos, and the minimum turns that into the
            // rest of the text.
            std::size_t n = std::min(AMetin.find_first_of(ASon), AMetin.size());
            std::string sonuc(AMetin.substr(0, n));
            AMetin.remove_prefix(n);
            return sonuc;
        };
        if (!al("VEH kod=") || !OnaltilikMi(Kod = alan(), 8) || !al(" adres=") ||
            !TanimliMi(Adres = alan()) || !al(" rip=") || !TanimliMi(Rip = alan()) ||
            !al(" rsp=") || !OnaltilikMi(Rsp = alan(), 16))
            return false;
        // Each round takes one entry: " [rsp+10]=0000000000000003" adds "10". No entries at all is
        // valid too, as the stack may be unreadable.
        while (!AMetin.empty()) {
            if (!al(" [rsp+"))
                return false;
            Konumlar.push_back(alan("]"));
            if (!OnaltilikMi(Konumlar.back()) || !al("]=") || !TanimliMi(alan()))
                return false;
        }
        return true;
    }
    // 16 digits, optionally "=" + module file name + "+" + offset.
    static bool TanimliMi(std::string_view AMetin)
    {
        if (AMetin.size() == 16)
            return OnaltilikMi(AMetin, 16);
        // The last plus is the separator, because a file name may hold some itself, as in
        // "libstdc++.so.6+1A2B".
        std::size_t arti = AMetin.rfind('+');
        // Position 16 is the equals sign and the name starts at 17, so arti > 17 demands a name
        // that is not empty. A slash in it would mean a path was logged instead of a file name.
        return AMetin.size() > 18 && OnaltilikMi(AMetin.substr(0, 16), 16) && AMetin[16] == '=' &&
               arti != std::string_view::npos && arti > 17 &&
               AMetin.substr(17, arti - 17).find_first_of("/= ") == std::string_view::npos &&
               OnaltilikMi(AMetin.substr(arti + 1));
    }
};

// A folder of its own under the build tree holding a copy (hard link where possible) of this
// binary, and a way to run it in a child mode with a bounded wait.
class TCocukKlasoru {
public:
    TCocukKlasoru()
    {
        // Staying under the build tree makes it likely that the folder shares a file system with
        // the binary, which a hard link needs.
        fs::path kok = fs::path(ZELVARO_BIN_DIR).parent_path() / "gunluk_deneme";
        fs::create_directories(kok);
        std::string sablon = (kok / "XXXXXX").string();
        if (!mkdtemp(sablon.data()))
            throw std::runtime_error("mkdtemp");
        FKlasor = sablon;
        // mkdtemp makes the folder 0700; the child that gives up root has to be able to enter it
        // and run the executable.
        chmod(FKlasor.c_str(), 0755);
        fs::path kendi = fs::read_symlink("/proc/self/exe");
        FExe = FKlasor / kendi.filename();
        if (link(kendi.c_str(), FExe.c_str()) != 0)
            fs::copy_file(kendi, FExe);
    }
    ~TCocukKlasoru()
    {
        std::error_code hata;
        // A test may have taken the write permission away, and without it the contents could not
        // be removed. The error_code overloads keep the destructor from throwing.
        fs::permissions(FKlasor, fs::perms::owner_all, fs::perm_options::add, hata);
        if (::testing::Test::HasFailure())
            std::fprintf(stderr, "kept for inspection: %s\n", FKlasor.c_str());
        else
            fs::remove_all(FKlasor, hata);
    }
    const fs::path& Klasor() const { return FKlasor; }
    fs::path Gunluk() const { return FKlasor / "zelvaro_gunluk.txt"; }
    std::string Icerik() const { return OkunanDosya(Gunluk()); }

    // Runs the child (with AArgv0 as its argv[0] when given) and returns its wait status;
    // -1 when it had to be killed.
    int Calistir(const std::string& AKip, std::string AArgv0 = {})
    {
        // The child's environment is rebuilt: an inherited TZ or mode variable is dropped so that
        // it cannot stand beside the one set here, while the user's sanitizer options are kept in
        // front of the added ones, which win because they come later.
        std::vector<std::string> ortam;
        std::string asan = "ASAN_OPTIONS=", ubsan = "UBSAN_OPTIONS=";
        for (char** e = environ; *e; ++e) {
            std::string_view s(*e);
            if (s.starts_with("ASAN_OPTIONS="))
                asan = std::string(s) + ":";
            else if (s.starts_with("UBSAN_OPTIONS="))
                ubsan = std::string(s) + ":";
            else if (!s.starts_with("TZ=") && !s.starts_with(KCocukDegiskeni))
                ortam.emplace_back(s);
        }
        // The sanitizers' own fault handlers would report and abort first.
        const char* sinyaller = "handle_segv=0:handle_sigbus=0:handle_sigill=0:"
                                "handle_sigfpe=0:handle_abort=0:use_sigaltstack=0";
        ortam.push_back(asan + sinyaller + ":detect_leaks=0");
        ortam.push_back(ubsan + sinyaller);
        ortam.push_back("TZ=ZLV-3");
        ortam.push_back(std::string(KCocukDegiskeni) + "=" + AKip);
        // Holds pointers into the strings of ortam, so ortam must not change from here until the
        // child has been started.
        std::vector<char*> env;
        for (auto& s : ortam)
            env.push_back(s.data());
        env.push_back(nullptr);
        std::string exe = FExe.string();
        if (AArgv0.empty())
            AArgv0 = exe;
        // Only the name the child sees changes; posix_spawn below is still given the real path.
        char* argv[] = {AArgv0.data(), nullptr};

        FOnce = std::time(nullptr);
        pid_t pid = -1;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
            ADD_FAILURE() << "posix_spawn failed";
            return -1;
        }
        int durum = 0;
        auto sinir = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // With WNOHANG a 0 means the child is still running. Polling instead of a blocking wait
        // makes the 30 second limit possible; after the kill a second waitpid collects the child.
        while (waitpid(pid, &durum, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > sinir) {
                kill(pid, SIGKILL);
                waitpid(pid, &durum, 0);
                ADD_FAILURE() << "child '" << AKip << "' did not end in time";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        FSonra = std::time(nullptr);
        return durum;
    }

    // The stamp of a line written by the last child lies within its run.
    void ZamaniDenetle(std::time_t AZaman) const
    {
        // A second of slack on both sides, because the stamp has lost its milliseconds and the two
        // processes read the time separately.
        EXPECT_GE(AZaman, FOnce - 1);
        EXPECT_LE(AZaman, FSonra + 1);
    }

private:
    fs::path FKlasor, FExe;
    std::time_t FOnce = 0, FSonra = 0;
};

std::string Onaltilik16(std::uint64_t ADeger)
{
    char t[17];
    std::snprintf(t, sizeof t, "%016" PRIX64, ADeger);
    return t;
}

// "%.16X" + "=" + file name + "+" + offset, from the test's own dladdr look-up.
std::string BeklenenAdres(const void* AAdres, const std::string& AModul)
{
    // dladdr gives the address the module was loaded at; the offset is the distance from there, in
    // capital hex without leading zeros.
    Dl_info bilgi{};
    EXPECT_NE(dladdr(AAdres, &bilgi), 0);
    auto a = reinterpret_cast<std::uintptr_t>(AAdres);
    char t[32];
    std::snprintf(t, sizeof t, "%" PRIXPTR, a - reinterpret_cast<std::uintptr_t>(bilgi.dli_fbase));
    return Onaltilik16(a) + "=" + AModul + "+" + t;
}

// Takes the name from /proc/self/exe, so argv[0] has no influence. Its own address also serves the
// address tests as a known place in this executable.
std::string KendiAdim()
{
    return fs::read_symlink("/proc/self/exe").filename().string();
}

// ---- lines, encoding and the size rule ----

TEST(GunlukSatir, BicimZamanDamgasiVeUtf8)
{
    TCocukKlasoru c;
    ASSERT_EQ(c.Calistir("satirlar"), 0);
    auto satirlar = Satirlar(c.Icerik());
    // One entry for each GunlukYaz call of the "satirlar" mode, in the same order. EF BF BD is
    // U+FFFD in UTF-8.
    const std::vector<std::string> beklenen = {
        "eklenecek medya bulunamad\xC4\xB1",
        "utf8 d\xC3\xBCz \xC4\x9F",
        "a\xEF\xBF\xBD"
        "b",
        "\xEF\xBF\xBD",
        "son\xEF\xBF\xBD",
        "\xF0\x9F\x98\x80|\xEF\xBF\xBD\xEF\xBF\xBD",
        "",
        "",
    };
    ASSERT_EQ(satirlar.size(), beklenen.size());
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        std::time_t zaman;
        EXPECT_EQ(DamgaAyir(satirlar[i], zaman), beklenen[i]) << "line " << i;
        c.ZamaniDenetle(zaman);
    }
}

TEST(GunlukSatir, BoyutSiniri)
{
    struct TDurum {
        long Boy; // -1: no file before
        bool Korunur;
    };
    // The limit is 262144 bytes: a file of exactly that size is kept and appended to, one byte
    // more and the old content goes.
    const TDurum durumlar[] = {
        {-1, false}, {0, true}, {262143, true}, {262144, true}, {262145, false}, {400000, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Boy);
        TCocukKlasoru c;
        std::string eski(d.Boy > 0 ? static_cast<std::size_t>(d.Boy) : 0, 'x');
        if (d.Boy >= 0)
            std::ofstream(c.Gunluk(), std::ios::binary) << eski;
        ASSERT_EQ(c.Calistir("tek_satir"), 0);
        std::string icerik = c.Icerik();
        // Old content that is kept must be there unchanged in front. It has no line end, so the
        // new line is cut out by length, not by splitting.
        std::size_t onek = d.Korunur ? eski.size() : 0;
        ASSERT_GE(icerik.size(), onek);
        EXPECT_EQ(icerik.compare(0, onek, eski, 0, onek), 0);
        auto satirlar = Satirlar(icerik.substr(onek));
        ASSERT_EQ(satirlar.size(), 1u);
        std::time_t zaman;
        EXPECT_EQ(DamgaAyir(satirlar[0], zaman), "yeni satir");
    }
}

// "bir" went away with the deleted file; only the two later lines are in the new one.
TEST(GunlukSatir, SilinenDosyaYenidenKurulur)
{
    TCocukKlasoru c;
    ASSERT_EQ(c.Calistir("silinen"), 0);
    auto satirlar = Satirlar(c.Icerik());
    ASSERT_EQ(satirlar.size(), 2u);
    std::time_t zaman;
    EXPECT_EQ(DamgaAyir(satirlar[0], zaman), "iki");
    EXPECT_EQ(DamgaAyir(satirlar[1], zaman), "uc");
}

TEST(GunlukSatir, IlkSatirBaslatmadan)
{
    TCocukKlasoru c;
    std::ofstream(c.Gunluk(), std::ios::binary) << "eski satir\r\n";
    ASSERT_EQ(c.Calistir("ilk"), 0);
    auto satirlar = Satirlar(c.Icerik());
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(satirlar[0], "eski satir");
    std::time_t zaman;
    EXPECT_EQ(DamgaAyir(satirlar[1], zaman), "birim: u_zelvaro_gunluk (ilk)");
    EXPECT_EQ(DamgaAyir(satirlar[2], zaman), "sonra");
}

// Nowhere to write: the child must run on and end normally, and nothing may appear.
TEST(GunlukSatir, YazilamayanKlasorSessizce)
{
    TCocukKlasoru c;
    // Done after the constructor has placed the executable, which needs a writable folder.
    chmod(c.Klasor().c_str(), 0555);
    int durum = c.Calistir("yazilamaz");
    if (WIFEXITED(durum) && WEXITSTATUS(durum) == KKullaniciYok)
        GTEST_SKIP() << "running as root and unable to switch to an unprivileged user, for "
                        "whom the folder would not be writable";
    EXPECT_EQ(durum, 0);
    EXPECT_FALSE(fs::exists(c.Gunluk()));
}

TEST(GunlukSatir, YazilamayanDosyaSessizce)
{
    {
        SCOPED_TRACE("a folder in the log's place");
        TCocukKlasoru c;
        fs::create_directory(c.Gunluk());
        EXPECT_EQ(c.Calistir("yazilamaz_root"), 0);
        EXPECT_TRUE(fs::is_empty(c.Gunluk()));
    }
    {
        SCOPED_TRACE("full disk");
        TCocukKlasoru c;
        // Opening /dev/full works, but every write to it fails with ENOSPC, so this reaches the
        // write step where the folder case fails at opening.
        fs::create_symlink("/dev/full", c.Gunluk());
        EXPECT_EQ(c.Calistir("yazilamaz_root"), 0);
    }
    {
        SCOPED_TRACE("a FIFO nobody reads");
        TCocukKlasoru c;
        // A blocking open of a FIFO for writing waits for a reader. A log that waited would run
        // into the time limit of Calistir and fail here.
        ASSERT_EQ(mkfifo(c.Gunluk().c_str(), 0644), 0);
        EXPECT_EQ(c.Calistir("yazilamaz_root"), 0);
    }
}

TEST(GunlukSatir, EsZamanliYazanlarKaybetmez)
{
    TCocukKlasoru c;
    ASSERT_EQ(c.Calistir("esli"), 0);
    auto satirlar = Satirlar(c.Icerik());
    ASSERT_EQ(satirlar.size(), static_cast<std::size_t>(KIsParcacigi * KIsBasinaSatir));
    std::set<std::pair<int, int>> gorulen;
    for (const auto& s : satirlar) {
        std::time_t zaman;
        std::string metin = DamgaAyir(s, zaman);
        int t = -1, j = -1, n = 0;
        // %n stores how many characters were read and is not counted in the result, so 2 means
        // success. For "is=2 no=103 ccc" n is 12, where the letters begin.
        ASSERT_EQ(std::sscanf(metin.c_str(), "is=%d no=%d %n", &t, &j, &n), 2) << s;
        ASSERT_TRUE(t >= 0 && t < KIsParcacigi && j >= 0 && j < KIsBasinaSatir) << s;
        EXPECT_EQ(metin.substr(static_cast<std::size_t>(n)),
                  std::string(static_cast<std::size_t>(j % 100), static_cast<char>('a' + t)))
            << s;
        // No pair twice, all pairs in range and 2000 of them in total: together this proves that
        // each line arrived exactly once.
        EXPECT_TRUE(gorulen.emplace(t, j).second) << "twice: " << s;
    }
    EXPECT_EQ(gorulen.size(), static_cast<std::size_t>(KIsParcacigi * KIsBasinaSatir));
}

// ---- exceptions ----

TEST(GunlukIstisna, SinifAdiVeIleti)
{
    TCocukKlasoru c;
    ASSERT_EQ(c.Calistir("istisna"), 0);
    auto satirlar = Satirlar(c.Icerik());
    const std::vector<std::string> beklenen = {
        "ISTISNA @program: std::runtime_error - disk dolu",
        "ISTISNA @FF.thread: zelvaro_deneme::TOrnekHata - liste okunamad\xC4\xB1: "
        "\xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB0\xC3\xB6\xC3\xA7",
        "ISTISNA @DS.Ac: int",
        "ISTISNA @kapanis kaydi: zelvaro_deneme::TMesajsiz",
        "ISTISNA @metin: char const*",
        "ISTISNA @d\xC4\xB1\xC5\x9F"
        "ar\xC4\xB1"
        "da: std::out_of_range - aralik",
        "ISTISNA @bos: (istisna yok)",
    };
    ASSERT_EQ(satirlar.size(), beklenen.size());
    for (std::size_t i = 0; i < beklenen.size(); ++i) {
        std::time_t zaman;
        EXPECT_EQ(DamgaAyir(satirlar[i], zaman), beklenen[i]);
    }
}

TEST(GunlukIstisna, YerBilinmez)
{
    EXPECT_EQ(IstisnaYeri(std::make_exception_ptr(std::runtime_error("x"))), "");
    EXPECT_EQ(IstisnaYeri(nullptr), "");
}

// ---- the fault handler, in children that die of it ----

struct THataDurumu {
    const char* Kip;
    int Sinyal;      // the child must end with this signal (0: exit code 0)
    const char* Kod; // the one fault line's code; nullptr: no fault line at all
};

void PrintTo(const THataDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Kip;
}

class GunlukHata : public ::testing::TestWithParam<THataDurumu> {};

TEST_P(GunlukHata, TekSatirVeAyniSinyal)
{
    const auto& d = GetParam();
    TCocukKlasoru c;
    // Under another argv[0] (as when started through a link): the module name must still be
    // the executable's own.
    int durum = c.Calistir(d.Kip, "baska_ad");
    if (d.Sinyal) {
        ASSERT_TRUE(WIFSIGNALED(durum)) << "wait status " << durum;
        EXPECT_EQ(WTERMSIG(durum), d.Sinyal);
    } else {
        ASSERT_TRUE(WIFEXITED(durum) && WEXITSTATUS(durum) == 0) << "wait status " << durum;
    }
    auto satirlar = Satirlar(c.Icerik());
    ASSERT_FALSE(satirlar.empty());
    std::time_t zaman;
    EXPECT_EQ(DamgaAyir(satirlar[0], zaman), "birim: u_zelvaro_gunluk (ilk)");

    // Fault lines are found by their "VEH" mark. A mode without a code must leave none, the others
    // exactly one, even where the program recovers.
    std::vector<std::string> hatalar;
    for (const auto& s : satirlar)
        if (s.find("VEH") != std::string::npos)
            hatalar.push_back(s);
    if (!d.Kod) {
        EXPECT_TRUE(hatalar.empty()) << hatalar.front();
        return;
    }
    ASSERT_EQ(hatalar.size(), 1u);
    const std::string metin = DamgaAyir(hatalar[0], zaman);
    c.ZamaniDenetle(zaman);

    TVehSatiri veh;
    ASSERT_TRUE(veh.Ayir(metin)) << metin;
    EXPECT_EQ(veh.Kod, d.Kod);
    EXPECT_NE(veh.Rip.find("=" + KendiAdim() + "+"), std::string::npos) << veh.Rip;

    // Stack entries: offsets 0, 8, .. 38, all eight readable on a sound stack. After an
    // overflow rsp may point into the guard, so any of them may be missing (in order).
    const std::string kip = d.Kip;
    const auto& konumlar = veh.Konumlar;
    // Hex offsets of eight words of 8 bytes; the last is 7 * 8 = 56, written 38.
    const std::vector<std::string> hepsi = {"0", "8", "10", "18", "20", "28", "30", "38"};
    if (std::string(d.Kod) == "C00000FD") {
        auto kalan = hepsi.begin();
        for (const auto& k : konumlar) {
            // Searching on from the last hit accepts gaps but no wrong order, and the step past
            // the hit rules out repeats: "0", "10", "38" passes, "10", "8" fails.
            kalan = std::find(kalan, hepsi.end(), k);
            ASSERT_NE(kalan, hepsi.end()) << metin;
            ++kalan;
        }
    } else {
        EXPECT_EQ(konumlar, hepsi);
    }

    // The exception address is the faulting instruction's, for every kind of fault.
    EXPECT_EQ(veh.Adres, veh.Rip);
    if (kip == "bos_yazma") {
        // rip lies inside BosYaz, whose place the child logged just before.
        std::string fonk;
        for (const auto& s : satirlar)
            if (s.find("fonk=") != std::string::npos)
                fonk = DamgaAyir(s, zaman).substr(5);
        auto ofset = [](const std::string& AMetin) {
            return std::stoull(AMetin.substr(AMetin.rfind('+') + 1), nullptr, 16);
        };
        ASSERT_NE(fonk.find("=" + KendiAdim() + "+"), std::string::npos) << fonk;
        // The function is tiny, so rip has to lie within 64 bytes of its start. Both offsets count
        // from the same module, which leaves the load address out.
        EXPECT_GE(ofset(veh.Rip), ofset(fonk));
        EXPECT_LT(ofset(veh.Rip), ofset(fonk) + 64);
    }
    if (kip == "yakalanan") {
        EXPECT_EQ(DamgaAyir(satirlar.back(), zaman), "kurtarildi");
    }
}

// The fault handler keeps the size rule too, without the lock the other writers use.
TEST(GunlukHataSiniri, UzunDosyaBosaltilir)
{
    TCocukKlasoru c;
    int durum = c.Calistir("uzun_gunlukte_bos_yazma");
    ASSERT_TRUE(WIFSIGNALED(durum) && WTERMSIG(durum) == SIGSEGV) << "wait status " << durum;
    auto satirlar = Satirlar(c.Icerik());
    // Only the fault line may be left; the unit line and the long line were dropped with the old
    // content.
    ASSERT_EQ(satirlar.size(), 1u);
    std::time_t zaman;
    TVehSatiri veh;
    EXPECT_TRUE(veh.Ayir(DamgaAyir(satirlar[0], zaman))) << satirlar[0];
    EXPECT_EQ(veh.Kod, "C0000005");
}

// SIGSEGV appears with three different codes and once with none, so the table checks that causes
// are told apart and not just signals. SIGFPE and SIGTRAP must end the process without a fault
// line.
INSTANTIATE_TEST_SUITE_P(Cocuk, GunlukHata,
                         ::testing::Values(THataDurumu{"bos_yazma", SIGSEGV, "C0000005"},
                                           THataDurumu{"is_parcacigi_bos", SIGSEGV, "C0000005"},
                                           THataDurumu{"kanonik_disi", SIGSEGV, "C0000005"},
                                           THataDurumu{"sigbus", SIGBUS, "C0000005"},
                                           THataDurumu{"gecersiz_komut", SIGILL, "C000001D"},
                                           THataDurumu{"ayricalikli", SIGSEGV, "C0000096"},
                                           THataDurumu{"derin_ozyineleme", SIGSEGV, "C00000FD"},
                                           THataDurumu{"is_parcacigi_tasma", SIGSEGV, "C00000FD"},
                                           THataDurumu{"yakalanan", 0, "C0000005"},
                                           THataDurumu{"sifira_bolme", SIGFPE, nullptr},
                                           THataDurumu{"int3", SIGTRAP, nullptr},
                                           THataDurumu{"sigtrap", SIGTRAP, nullptr},
                                           THataDurumu{"kill_segv", SIGSEGV, nullptr}),
                         [](const auto& ABilgi) { return std::string(ABilgi.param.Kip); });

// ---- addresses and stack words, in this process ----

TEST(GunlukAdres, ModulVeOfset)
{
    // A stack and a heap address belong to no module, so the expected text is the bare 16 digits.
    int yerel = 0;
    auto yigin = reinterpret_cast<std::uintptr_t>(&yerel);
    auto* yigindaki = new int(1);
    auto heap = reinterpret_cast<std::uintptr_t>(yigindaki);
    const void* kendi = reinterpret_cast<const void*>(&KendiAdim);
    // Not one the sanitizers intercept, so it lies in libc itself in every build.
    const void* libc = reinterpret_cast<const void*>(&gnu_get_libc_version);

    EXPECT_EQ(AdresMetni(0), "0000000000000000");
    EXPECT_EQ(AdresMetni(0xABCDEF), "0000000000ABCDEF");
    EXPECT_EQ(AdresMetni(yigin), Onaltilik16(yigin));
    EXPECT_EQ(AdresMetni(heap), Onaltilik16(heap));
    EXPECT_EQ(AdresMetni(reinterpret_cast<std::uintptr_t>(kendi)),
              BeklenenAdres(kendi, KendiAdim()));
    EXPECT_EQ(AdresMetni(reinterpret_cast<std::uintptr_t>(libc)), BeklenenAdres(libc, "libc.so.6"));
    delete yigindaki;
}

TEST(GunlukAdres, YiginKelimeleri)
{
    alignas(8) std::uint64_t kelimeler[8] = {
        0,
        reinterpret_cast<std::uintptr_t>(&KendiAdim),
        0xDEADBEEF,
        reinterpret_cast<std::uintptr_t>(&::write),
        ~0ull,
        8,
        reinterpret_cast<std::uintptr_t>(&kelimeler[0]),
        0x1234,
    };
    // Built with AdresMetni, so this checks which words are read, their offsets and the layout;
    // the address text itself is checked in the test above.
    std::string beklenen;
    const char* konum[] = {"0", "8", "10", "18", "20", "28", "30", "38"};
    for (int i = 0; i < 8; ++i)
        beklenen += std::string(" [rsp+") + konum[i] + "]=" + AdresMetni(kelimeler[i]);
    EXPECT_EQ(YiginMetni(reinterpret_cast<std::uintptr_t>(kelimeler)), beklenen);

    // Only the words before an unreadable page are written.
    const auto sayfa = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    auto* bellek = static_cast<char*>(
        mmap(nullptr, 2 * sayfa, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(bellek, MAP_FAILED);
    ASSERT_EQ(mprotect(bellek + sayfa, sayfa, PROT_NONE), 0);
    // Three words, 24 bytes, before the page made unreadable: the fourth read would cross into it,
    // so the text has to end after offset 10.
    auto* son = reinterpret_cast<std::uint64_t*>(bellek + sayfa) - 3;
    son[0] = 1;
    son[1] = 2;
    son[2] = 3;
    EXPECT_EQ(YiginMetni(reinterpret_cast<std::uintptr_t>(son)),
              " [rsp+0]=0000000000000001 [rsp+8]=0000000000000002 [rsp+10]=0000000000000003");
    EXPECT_EQ(YiginMetni(reinterpret_cast<std::uintptr_t>(bellek + sayfa)), "");
    EXPECT_EQ(YiginMetni(0), "");
    munmap(bellek, 2 * sayfa);
}

// ---- this process's own log beside the binary ----

TEST(GunlukDosya, CalisanPrograminKlasorunde)
{
    const fs::path beklenen =
        fs::read_symlink("/proc/self/exe").parent_path() / "zelvaro_gunluk.txt";
    EXPECT_EQ(GunlukDosyasi(), beklenen.string());
    // Drops the cached path; the next call has to find the same one again.
    GunlukBitir();
    EXPECT_EQ(GunlukDosyasi(), beklenen.string());

    // Process id and clock make the mark unique, since this log lies beside the test binary and
    // may hold lines of earlier runs.
    const std::string isaret =
        "deneme isareti " + std::to_string(getpid()) + " " +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    GunlukYaz(isaret);
    const std::string icerik = OkunanDosya(beklenen);
    EXPECT_NE(icerik.find("  " + isaret + "\r\n"), std::string::npos);
}

// True while the page holding AAdres is mapped.
bool Esli(const void* AAdres)
{
    const auto sayfa = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char v = 0;
    // Rounds down to the start of the page, as mincore requires: with 4096-byte pages 0x12345
    // becomes 0x12000. For an unmapped page mincore fails, which is the answer wanted here.
    auto bas = reinterpret_cast<std::uintptr_t>(AAdres) & ~(sayfa - 1);
    return mincore(reinterpret_cast<void*>(bas), sayfa, &v) == 0;
}

TEST(GunlukDosya, YedekYiginKurulurVeBirakilir)
{
    // Runs in a thread of its own, so the alternate stack of the test's main thread is left alone.
    std::thread t([] {
        stack_t kapali{};
        // Switches off any alternate stack the thread may already have, for example from a
        // sanitizer, so that the one found below comes from GunlukYedekYiginKur.
        kapali.ss_flags = SS_DISABLE;
        ASSERT_EQ(sigaltstack(&kapali, nullptr), 0);
        ASSERT_TRUE(GunlukYedekYiginKur());
        stack_t ss{};
        ASSERT_EQ(sigaltstack(nullptr, &ss), 0);
        EXPECT_FALSE(ss.ss_flags & SS_DISABLE);
        EXPECT_GE(ss.ss_size, 128u << 10);
        // A second call in the same thread must succeed and keep the stack already there, not set
        // up another.
        ASSERT_TRUE(GunlukYedekYiginKur());
        stack_t ikinci{};
        ASSERT_EQ(sigaltstack(nullptr, &ikinci), 0);
        EXPECT_EQ(ikinci.ss_sp, ss.ss_sp);
    });
    t.join();

    // One per decode thread over a long session: each must go when its thread ends.
    for (int i = 0; i < 5; ++i) {
        void* yedek = nullptr;
        std::thread k([&] {
            stack_t kapali{};
            kapali.ss_flags = SS_DISABLE;
            sigaltstack(&kapali, nullptr);
            EXPECT_TRUE(GunlukYedekYiginKur());
            stack_t ss{};
            sigaltstack(nullptr, &ss);
            // Only the address is carried out of the thread; it is looked at again after the join,
            // when the mapping must be gone.
            yedek = ss.ss_sp;
            EXPECT_TRUE(Esli(yedek));
        });
        k.join();
        EXPECT_FALSE(Esli(yedek)) << "alternate stack still mapped after its thread ended";
    }
}

} // namespace
