// Decoder benchmark: decodes a file through zlv_oku into 960x540 BGRA pictures and S16 sound,
// then has the ffmpeg command do the same work with the same decoder thread count, and prints
// the CPU seconds of each and their ratio (ours / ffmpeg's).
//   zelvaro_ff_olcum [FILE] [ROUNDS]
#include "zelvaro_ff.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TOlcum {
    double Cpu = 0;  // user + system seconds
    double Duvar = 0; // wall seconds
    long Resim = 0;
    long long SesBayt = 0;
    bool Tamam = false;
};

double Saniye(const timeval& AZaman)
{
    return static_cast<double>(AZaman.tv_sec) + static_cast<double>(AZaman.tv_usec) / 1e6;
}

double Cpu(const rusage& AKullanim) { return Saniye(AKullanim.ru_utime) + Saniye(AKullanim.ru_stime); }

double Simdi()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct TKutuphane {
    zlv_ac_t Ac;
    zlv_oku_t Oku;
    zlv_hedef_boyut_t HedefBoyut;
    zlv_cikti_boyut_t CiktiBoyut;
    zlv_kapat_t Kapat;
};

bool Yukle(TKutuphane& AK)
{
    std::string Yol = (std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                       "libzelvaro_ff.so").string();
    void* k = dlopen(Yol.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!k) {
        std::fprintf(stderr, "yuklenemedi: %s\n", dlerror());
        return false;
    }
    AK.Ac = reinterpret_cast<zlv_ac_t>(dlsym(k, "zlv_ac"));
    AK.Oku = reinterpret_cast<zlv_oku_t>(dlsym(k, "zlv_oku"));
    AK.HedefBoyut = reinterpret_cast<zlv_hedef_boyut_t>(dlsym(k, "zlv_hedef_boyut"));
    AK.CiktiBoyut = reinterpret_cast<zlv_cikti_boyut_t>(dlsym(k, "zlv_cikti_boyut"));
    AK.Kapat = reinterpret_cast<zlv_kapat_t>(dlsym(k, "zlv_kapat"));
    return AK.Ac && AK.Oku && AK.HedefBoyut && AK.CiktiBoyut && AK.Kapat;
}

TOlcum KutuphaneIle(const TKutuphane& AK, const std::string& ADosya)
{
    TOlcum m;
    rusage Once{}, Sonra{};
    getrusage(RUSAGE_SELF, &Once);
    double Baslangic = Simdi();
    std::u16string Yol(ADosya.begin(), ADosya.end());
    char Hata[256] = {};
    zlv_oturum* o = AK.Ac(Yol.c_str(), Hata, sizeof Hata);
    if (!o) {
        std::fprintf(stderr, "acilamadi: %s\n", Hata);
        return m;
    }
    AK.HedefBoyut(o, 960, 540);
    int32_t w = 0, h = 0;
    AK.CiktiBoyut(o, &w, &h);
    std::vector<uint8_t> Resim(std::size_t(w) * h * 4), Ses(192000);
    for (;;) {
        int64_t ResimMs = 0, SesMs = 0;
        int32_t Bayt = 0;
        int r = AK.Oku(o, Resim.data(), &ResimMs, Ses.data(), int32_t(Ses.size()), &Bayt, &SesMs);
        if (r == 1)
            ++m.Resim;
        else if (r == 2)
            m.SesBayt += Bayt;
        else
            break;
    }
    AK.Kapat(o);
    m.Duvar = Simdi() - Baslangic;
    getrusage(RUSAGE_SELF, &Sonra);
    m.Cpu = Cpu(Sonra) - Cpu(Once);
    m.Tamam = true;
    return m;
}

TOlcum FfmpegIle(const std::string& ADosya, int AIsParcacigi)
{
    TOlcum m;
    std::string Is = std::to_string(AIsParcacigi);
    std::vector<std::string> Arg = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                                    "-filter_threads", "1", "-threads", Is, "-i", ADosya,
                                    "-vf", "scale=960:540:flags=fast_bilinear,format=bgra",
                                    "-af", "aformat=sample_fmts=s16", "-c:a", "pcm_s16le",
                                    "-f", "null", "-"};
    std::vector<char*> Argv;
    for (std::string& a : Arg)
        Argv.push_back(a.data());
    Argv.push_back(nullptr);
    double Baslangic = Simdi();
    pid_t p = fork();
    if (p == 0) {
        execvp("ffmpeg", Argv.data());
        _exit(127);
    }
    if (p < 0)
        return m;
    int Durum = 0;
    rusage Kullanim{};
    if (wait4(p, &Durum, 0, &Kullanim) != p)
        return m;
    m.Duvar = Simdi() - Baslangic;
    m.Cpu = Cpu(Kullanim);
    m.Tamam = WIFEXITED(Durum) && WEXITSTATUS(Durum) == 0;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    std::string Dosya = argc > 1 ? argv[1] : ZELVARO_MEDYA_DIR "/hd_1080p.mp4";
    int Tur = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    TKutuphane k{};
    if (!Yukle(k))
        return 1;
    // The library's decoder thread count.
    int Is = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::printf("dosya: %s\nis parcacigi: %d, tur: %d\n", Dosya.c_str(), Is, Tur);
    double Biz = 0, Onlar = 0;
    std::vector<double> Oranlar;
    for (int i = 0; i < Tur; ++i) {
        TOlcum a = KutuphaneIle(k, Dosya);
        TOlcum b = FfmpegIle(Dosya, Is);
        if (!a.Tamam || !b.Tamam) {
            std::fprintf(stderr, "tur %d basarisiz\n", i + 1);
            return 1;
        }
        std::printf("tur %d: zelvaro_ff %.3f s CPU (%.3f s duvar, %ld resim, %lld ses bayti), "
                    "ffmpeg %.3f s CPU (%.3f s duvar), oran %.3f\n",
                    i + 1, a.Cpu, a.Duvar, a.Resim, a.SesBayt, b.Cpu, b.Duvar, a.Cpu / b.Cpu);
        Biz += a.Cpu;
        Onlar += b.Cpu;
        Oranlar.push_back(a.Cpu / b.Cpu);
    }
    std::sort(Oranlar.begin(), Oranlar.end());
    std::printf("toplam: zelvaro_ff %.3f s CPU, ffmpeg %.3f s CPU\n", Biz, Onlar);
    std::printf("oran (zelvaro_ff / ffmpeg): %.3f (ortanca %.3f), hedef <= 0.95\n", Biz / Onlar,
                Oranlar[Oranlar.size() / 2]);
    return 0;
}
