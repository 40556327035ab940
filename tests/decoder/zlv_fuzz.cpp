// Fuzz target of the decoder library: the input becomes a file that is opened, described,
// read at the picture's own size and smaller with both buffers, sought in and read again. Any
// export misbehaving (a write outside the buffers, a failure without a text, a chunk larger
// than its buffer) stops the run. The buffers end at a no-access page, so that a write past
// them faults at once, also one made inside FFmpeg, which the sanitizers do not see.
#include "sayfa_sonu.h"
#include "zelvaro_ff.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

void Denetle(bool AKosul)
{
    if (!AKosul)
        __builtin_trap();
}

// Reads up to ASayi units; false once the end is reached. AResim holds the target size's
// picture exactly (or is empty: pictures dropped).
bool Oku(zlv_oturum* AOturum, TSayfaSonuTampon& AResim, TSayfaSonuTampon& ASes, int ASayi)
{
    for (int i = 0; i < ASayi; ++i) {
        int64_t ResimMs = 0, SesMs = 0;
        int32_t Bayt = -1;
        int r = zlv_oku(AOturum, AResim.Boyut() ? AResim.Veri() : nullptr, &ResimMs, ASes.Veri(),
                        int32_t(ASes.Boyut()), &Bayt, &SesMs);
        Denetle(r >= -3 && r <= 2);
        if (r == 0)
            return false;
        if (r == 2)
            Denetle(Bayt >= 0 && Bayt <= int32_t(ASes.Boyut()));
        if (r < 0)
            Denetle(zlv_hata(AOturum)[0] != 0);
        Denetle(AResim.OnuSaglam() && ASes.OnuSaglam());
    }
    return true;
}

// The current target size of the session.
std::size_t ResimBoyutu(zlv_oturum* AOturum, int32_t AEnCokW, int32_t AEnCokH)
{
    int32_t w = -1, h = -1;
    zlv_cikti_boyut(AOturum, &w, &h);
    Denetle(w >= 0 && w <= AEnCokW && h >= 0 && h <= AEnCokH);
    return std::size_t(w) * std::size_t(h) * 4;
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
        TSayfaSonuTampon SesTamponu(4001);
        // At the source's own size first (what the engine asks for when the video fits its
        // area), when that is small enough for a fuzzing run.
        if (Video && int64_t(w) * h <= 1024 * 1024) {
            TSayfaSonuTampon Kaynak(ResimBoyutu(o, w, h));
            Oku(o, Kaynak, SesTamponu, 12);
        }
        // Widths that are a multiple of 32 pixels: the scaler writes straight into the
        // caller's buffer (no padded rows in between), as it does for 1280 or 1920 wide video.
        for (int32_t Genislik : {32, 64, 96}) {
            if (!Video || Genislik > w)
                break;
            const int32_t Yukseklik = std::min<int32_t>(h, Genislik / 2 + 7);
            Denetle(zlv_hedef_boyut(o, Genislik, Yukseklik) >= 0);
            int32_t cw = -1, ch = -1;
            zlv_cikti_boyut(o, &cw, &ch);
            Denetle(cw == Genislik && ch == Yukseklik);
            TSayfaSonuTampon Dogrudan(ResimBoyutu(o, Genislik, Yukseklik));
            Oku(o, Dogrudan, SesTamponu, 6);
        }
        if (Video)
            Denetle(zlv_hedef_boyut(o, 48, 32) >= 0);
        TSayfaSonuTampon Resim(ResimBoyutu(o, 48, 32));
        Oku(o, Resim, SesTamponu, 24);
        // The film exports on whatever the input holds: every stream described, each
        // subtitle stream chosen and drawn, the chapters read.
        const int32_t Akislar = zlv_akis_sayisi(o);
        Denetle(Akislar >= 0);
        int32_t Altyazi = -1;
        for (int32_t i = 0; i < Akislar; ++i) {
            zlv_akis b{};
            b.boyut = sizeof b;
            Denetle(zlv_akis_bilgisi(o, i, &b) == 0);
            Denetle(std::memchr(b.kodek, 0, sizeof b.kodek) &&
                    std::memchr(b.dil, 0, sizeof b.dil) &&
                    std::memchr(b.baslik, 0, sizeof b.baslik));
            if (b.tur == ZLV_TUR_ALTYAZI && zlv_altyazi_sec(o, i) == 0)
                Altyazi = i;
        }
        for (int32_t i = 0, n = zlv_bolum_sayisi(o); i < n && i < 64; ++i) {
            int64_t Bas = -1, Bit = -1;
            char Baslik[16];
            Denetle(zlv_bolum_bilgisi(o, i, &Bas, &Bit, Baslik, sizeof Baslik) == 0);
            Denetle(Bas >= 0 && Bit >= Bas && std::memchr(Baslik, 0, sizeof Baslik));
        }
        // Sound through the speed filter from here on.
        Denetle(zlv_hiz(o, 1.5) == 0);
        Oku(o, Resim, SesTamponu, 24);
        {
            TSayfaSonuTampon Katman(std::size_t(64) * 36 * 4);
            for (int64_t Ms : {int64_t(0), int64_t(400), int64_t(1000), int64_t(-5)}) {
                int32_t Degisti = -1, Kutu[4] = {-1, -1, -1, -1};
                const int32_t r =
                    zlv_altyazi_ciz(o, Ms, 64, 36, Katman.Veri(), 64 * 4, &Degisti, Kutu);
                Denetle(r >= -1 && r <= 1);
                if (r >= 0)
                    Denetle((Degisti == 0 || Degisti == 1) && Kutu[0] >= 0 && Kutu[1] >= 0 &&
                            Kutu[0] + Kutu[2] <= 64 && Kutu[1] + Kutu[3] <= 36);
                Denetle(Katman.OnuSaglam());
            }
        }
        if (Altyazi >= 0)
            Denetle(zlv_secili_akislar(o, nullptr, nullptr, &Altyazi) == 0);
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
