#include "u_zelvaro_gunluk.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr off_t KGunlukSiniri = 262144;

std::mutex GYolKilidi;
std::string GYol; // GYolKilidi altında

std::string YoluBul()
{
    std::string yol(256, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", yol.data(), yol.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < yol.size()) {
            yol.resize(static_cast<size_t>(n));
            break;
        }
        yol.resize(yol.size() * 2);
    }
    auto kesme = yol.rfind('/');
    if (kesme == std::string::npos)
        return {};
    yol.resize(kesme + 1);
    yol += "zelvaro_gunluk.txt";
    return yol;
}

} // namespace

std::string GunlukDosyasi()
{
    std::lock_guard kilit(GYolKilidi);
    if (GYol.empty())
        GYol = YoluBul();
    return GYol;
}

void GunlukYaz(std::string_view AMetinUtf8) noexcept
{
    try {
        std::string yol = GunlukDosyasi();
        if (yol.empty())
            return;
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm yerel{};
        localtime_r(&ts.tv_sec, &yerel);
        char damga[64];
        std::snprintf(damga, sizeof damga, "%04d-%02d-%02d %02d:%02d:%02d.%03d  ",
                      yerel.tm_year + 1900, yerel.tm_mon + 1, yerel.tm_mday, yerel.tm_hour,
                      yerel.tm_min, yerel.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
        std::string satir = damga;
        satir.append(AMetinUtf8);
        satir += "\r\n";
        int fd = open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        struct stat st{};
        if (fstat(fd, &st) == 0 && st.st_size > KGunlukSiniri)
            (void)ftruncate(fd, 0);
        (void)write(fd, satir.data(), satir.size());
        close(fd);
    } catch (...) {
    }
}

void GunlukYaz(std::u16string_view AMetin) noexcept
{
    try {
        std::string s;
        for (char16_t c : AMetin)
            s += static_cast<char>(c < 0x80 ? c : '?');
        GunlukYaz(std::string_view(s));
    } catch (...) {
    }
}

void IstisnaYaz(std::u16string_view, std::exception_ptr) noexcept {}
void IstisnaYaz(std::string_view, std::exception_ptr) noexcept {}
std::string IstisnaYeri(std::exception_ptr) { return {}; }
std::string AdresMetni(std::uint64_t) { return {}; }
std::string YiginMetni(std::uint64_t) { return {}; }

void GunlukBaslat() noexcept { GunlukYaz("birim: u_zelvaro_gunluk (ilk)"); }

void GunlukBitir() noexcept
{
    std::lock_guard kilit(GYolKilidi);
    GYol.clear();
}
