// --help and --version: plain texts on the standard output, before Qt starts.
#include "u_zelvaro_bilgi_secenegi.h"

#include "u_zelvaro_surum.h"

#include <cstdio>
#include <cstring>

namespace {

// Keep the options in step with YalnizEkleSecenegi (u_zelvaro_ana.h) and with the manual
// page data/kelmira_zelvaro.1.
constexpr char YardimMetni[] =
    "Kullanım: kelmira_zelvaro [--ekle] [YOL...]\n"
    "   ya da: kelmira_zelvaro --help | --version\n"
    "\n"
    "Zelvaro, Kelmira Medya Oynatıcısı: müzik ve videoları çalma listesiyle oynatır.\n"
    "\n"
    "Her YOL bir medya dosyası, bir klasör (alt klasörleriyle), bir M3U/M3U8 listesi ya da\n"
    "bir akış adresidir (\"://\" içeren). Yollar çalma listesinin sonuna eklenir ve\n"
    "eklenenlerin ilki çalmaya başlar. Oynatıcı zaten açıksa yollar ona verilir.\n"
    "\n"
    "Seçenekler:\n"
    "  --ekle      yolları yalnızca listeye ekler, hiçbirini çalmaya başlatmaz\n"
    "  --help      bu yardımı gösterir ve çıkar\n"
    "  --version   sürümü gösterir ve çıkar\n"
    "\n"
    "Adı \"--\" ile başlayan bir dosya için yolu \"./\" ile başlatın.\n"
    "Ayrıntılar: man kelmira_zelvaro\n";

// The pieces are joined at compile time, so ZELVARO_SURUM must expand to a string literal.
constexpr char SurumMetni[] = "Zelvaro " ZELVARO_SURUM "\n";

// The flush matters as much as the write: fputs may only fill the buffer, and a full disk shows up
// when the buffer is emptied. The result is the exit code.
int Yaz(const char* AMetin)
{
    const bool yazildi = std::fputs(AMetin, stdout) >= 0 && std::fflush(stdout) == 0;
    return yazildi ? 0 : 1;
}

} // namespace

std::optional<int> BilgiSecenegiIsle(int argc, char** argv)
{
    // Starts at 1 to skip the program's name. Arguments must match exactly and the first hit ends
    // the search: "a.mp3 --version --help" prints the version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return Yaz(YardimMetni);
        if (std::strcmp(argv[i], "--version") == 0)
            return Yaz(SurumMetni);
    }
    // An empty optional is not the same as 0, which would mean that a text was printed.
    return std::nullopt;
}
