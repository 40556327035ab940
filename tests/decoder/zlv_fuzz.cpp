// Fuzz target of the decoder library: the input becomes a file that is opened, described,
// read with both buffers, sought in and read again. Any export misbehaving (a write outside
// the buffers, a failure without a text, a chunk larger than its buffer) stops the run.
#include "zelvaro_ff.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void Denetle(bool AKosul)
{
    if (!AKosul)
        __builtin_trap();
}

// Reads up to ASayi units; false once the end is reached.
bool Oku(zlv_oturum* AOturum, std::vector<uint8_t>& AResim, std::vector<uint8_t>& ASes,
         int ASayi)
{
    for (int i = 0; i < ASayi; ++i) {
        int64_t ResimMs = 0, SesMs = 0;
        int32_t Bayt = -1;
        int r = zlv_oku(AOturum, AResim.empty() ? nullptr : AResim.data(), &ResimMs, ASes.data(),
                        int32_t(ASes.size()), &Bayt, &SesMs);
        Denetle(r >= -3 && r <= 2);
        if (r == 0)
            return false;
        if (r == 2)
            Denetle(Bayt >= 0 && Bayt <= int32_t(ASes.size()));
        if (r < 0)
            Denetle(zlv_hata(AOturum)[0] != 0);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, std::size_t ABoyut)
{
    std::string Yol = (std::filesystem::temp_directory_path() / "zlv_fuzz_XXXXXX").string();
    int fd = mkstemp(Yol.data());
    if (fd < 0)
        return 0;
    for (std::size_t Yazilan = 0; Yazilan < ABoyut;) {
        ssize_t n = write(fd, AVeri + Yazilan, ABoyut - Yazilan);
        if (n <= 0)
            break;
        Yazilan += std::size_t(n);
    }
    close(fd);

    std::u16string Yol16(Yol.begin(), Yol.end());
    char Hata[64];
    std::memset(Hata, 'x', sizeof Hata);
    zlv_oturum* o = zlv_ac(Yol16.c_str(), Hata, sizeof Hata);
    if (!o) {
        Denetle(Hata[0] != 0 && std::memchr(Hata, 0, sizeof Hata) != nullptr);
    } else {
        int32_t Video = 0, w = 0, h = 0, Ses = 0, Hz = 0, Kanal = 0;
        int64_t Sure = 0;
        Denetle(zlv_bilgi(o, &Video, &w, &h, &Ses, &Hz, &Kanal, &Sure) == 0);
        Denetle(Sure >= 0 && (Kanal == 0 || Kanal == 1 || Kanal == 2));
        if (Video)
            Denetle(zlv_hedef_boyut(o, 48, 32) >= 0);
        int32_t HedefW = 0, HedefH = 0;
        zlv_cikti_boyut(o, &HedefW, &HedefH);
        Denetle(HedefW >= 0 && HedefW <= 48 && HedefH >= 0 && HedefH <= 32);
        // Exactly sized, so that the sanitizer sees any write past them.
        std::vector<uint8_t> Resim(std::size_t(HedefW) * HedefH * 4);
        std::vector<uint8_t> SesTamponu(4001);
        Oku(o, Resim, SesTamponu, 24);
        if (zlv_ara(o, 500) != 0)
            Denetle(zlv_hata(o)[0] != 0);
        Oku(o, Resim, SesTamponu, 24);
        zlv_ara(o, 0);
        Oku(o, Resim, SesTamponu, 8);
        zlv_kapat(o);
    }
    unlink(Yol.c_str());
    return 0;
}
