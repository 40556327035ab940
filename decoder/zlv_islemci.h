// How many processors this process may actually run on: the CPU affinity mask, and a CPU quota
// of its cgroup (v2 "cpu.max", on its own group and every group above it), whichever is
// smaller. Header only: the decoder library sizes its decoder threads by it, the benchmark its
// peer run.
#pragma once

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

// Processors a cgroup v2 "cpu.max" text allows ("QUOTA PERIOD" in microseconds, the quota
// "max" when unlimited): the quota over the period rounded up, at least 1; 0 for no limit;
// -1 when the text is not of that form.
inline int CpuMaxCoz(const char* AMetin)
{
    if (!AMetin)
        return -1;
    const char* p = AMetin;
    while (*p == ' ' || *p == '\t')
        ++p;
    long long Kota = -1;
    if (std::strncmp(p, "max", 3) == 0) {
        p += 3;
    } else {
        char* Son = nullptr;
        Kota = std::strtoll(p, &Son, 10);
        if (Son == p || Kota <= 0)
            return -1;
        p = Son;
    }
    if (*p != ' ' && *p != '\t')
        return -1;
    char* Son = nullptr;
    const long long Donem = std::strtoll(p, &Son, 10);
    if (Son == p || Donem <= 0)
        return -1;
    while (*Son == ' ' || *Son == '\t' || *Son == '\n' || *Son == '\r')
        ++Son;
    if (*Son != 0)
        return -1;
    if (Kota < 0)
        return 0;
    const long long Sayi = (Kota + Donem - 1) / Donem;
    return Sayi > 4096 ? 4096 : static_cast<int>(Sayi);
}

// The first line of a small text file, or "" when it cannot be read.
inline std::string IlkSatir(const std::string& AYol)
{
    std::string Satir;
    if (FILE* f = std::fopen(AYol.c_str(), "re")) {
        char Tampon[512];
        if (std::fgets(Tampon, sizeof Tampon, f))
            Satir = Tampon;
        std::fclose(f);
    }
    return Satir;
}

// The smallest processor quota of the cgroups that hold this process: 0 when none is set or
// cgroup v2 is mounted neither at /sys/fs/cgroup nor (hybrid set-ups) at its "unified".
inline int CgroupKotasi()
{
    std::string Grup;
    if (FILE* f = std::fopen("/proc/self/cgroup", "re")) {
        char Tampon[4096];
        while (std::fgets(Tampon, sizeof Tampon, f)) {
            if (std::strncmp(Tampon, "0::", 3) == 0) {
                Grup = Tampon + 3;
                break;
            }
        }
        std::fclose(f);
    }
    while (!Grup.empty() && (Grup.back() == '\n' || Grup.back() == '\r'))
        Grup.pop_back();
    if (Grup.empty() || Grup[0] != '/')
        return 0;
    int EnAz = 0;
    for (;;) {
        for (const char* Kok : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
            const int Kota = CpuMaxCoz(IlkSatir(Kok + Grup + "/cpu.max").c_str());
            if (Kota > 0 && (EnAz == 0 || Kota < EnAz))
                EnAz = Kota;
        }
        if (Grup == "/")
            break;
        const std::size_t Bolu = Grup.find_last_of('/');
        Grup = Bolu == 0 ? "/" : Grup.substr(0, Bolu);
    }
    return EnAz;
}

// Processors this process may run on, at least 1.
inline int KullanilabilirIslemci()
{
    int Sayi = 0;
    cpu_set_t Kume;
    CPU_ZERO(&Kume);
    if (sched_getaffinity(0, sizeof Kume, &Kume) == 0)
        Sayi = CPU_COUNT(&Kume);
    if (Sayi <= 0)
        Sayi = 1;
    const int Kota = CgroupKotasi();
    if (Kota > 0 && Kota < Sayi)
        Sayi = Kota;
    return Sayi;
}
