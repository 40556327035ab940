// Decoder benchmark: decodes a file through zlv_oku into BGRA pictures (scaled to 960x540 and
// to 854x480, then at the source's own size) and S16 sound, then has the ffmpeg command do the same
// work with the same decoder thread count, and prints the CPU seconds of each and their ratio (ours
// / ffmpeg's). Given another build of the library, it measures that one in the same rounds too.
// Last, the wall time of drawing subtitles into a 1920x1080 overlay (see README.md).
//   zelvaro_ff_olcum [FILE] [ROUNDS] [OTHER_LIBRARY]
#include "zlv_bagla.h"
#include "zlv_islemci.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// KutuphaneIle and FfmpegIle both return this. Tamam stays false on every early return, so main
// can tell a failed run from a quick one. Resim and SesBayt are filled for the library only.
struct TOlcum {
    double Cpu = 0;   // user + system seconds
    double Duvar = 0; // wall seconds
    long Resim = 0;
    long long SesBayt = 0;
    bool Tamam = false;
};

double Saniye(const timeval& AZaman)
{
    return static_cast<double>(AZaman.tv_sec) + static_cast<double>(AZaman.tv_usec) / 1e6;
}

double Cpu(const rusage& AKullanim)
{
    // System time is added to user time, so the kernel's share of reading the file counts on both
    // sides.
    return Saniye(AKullanim.ru_utime) + Saniye(AKullanim.ru_stime);
}

double Simdi()
{
    // The steady clock's epoch is arbitrary: only the difference of two calls means anything, and
    // a change of the system clock does not disturb it.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Yukle(const std::string& AYol, TZlvBaglanti& AK)
{
    std::string Neden, Eksik;
    if (!ZlvBagla(AYol.c_str(), AK, Neden, Eksik)) {
        std::fprintf(stderr, "yuklenemedi: %s\n", Neden.c_str());
        return false;
    }
    if (!ZlvTam(AK)) {
        std::fprintf(stderr, "%s eksik: %s\n", AYol.c_str(), Eksik.c_str());
        return false;
    }
    return true;
}

// Decodes in this process, so CPU time is the difference of two RUSAGE_SELF readings, which cover
// all threads of the process, not just this one. An AW of 0 leaves the picture at the source's own
// size.
TOlcum KutuphaneIle(const TZlvBaglanti& AK, const std::string& ADosya, int AW, int AH)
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
    // The target size has to be set before CiktiBoyut is asked, because the picture buffer is
    // sized from that answer: 960x540 takes 960 * 540 * 4 = 2073600 bytes.
    if (AW > 0)
        AK.HedefBoyut(o, AW, AH);
    int32_t w = 0, h = 0;
    AK.CiktiBoyut(o, &w, &h);
    std::vector<uint8_t> Resim(std::size_t(w) * h * 4), Ses(192000);
    for (;;) {
        int64_t ResimMs = 0, SesMs = 0;
        int32_t Bayt = 0;
        // Both buffers are offered on every call and the result says which one was used: 1 for a
        // picture, 2 for Bayt bytes of sound. Any other value ends the loop.
        int r = AK.Oku(o, Resim.data(), &ResimMs, Ses.data(), int32_t(Ses.size()), &Bayt, &SesMs);
        if (r == 1)
            ++m.Resim;
        else if (r == 2)
            m.SesBayt += Bayt;
        else
            break;
    }
    // Closing comes before the second reading, so its cost is counted, as ffmpeg's own shutdown is
    // in the child's figures.
    AK.Kapat(o);
    m.Duvar = Simdi() - Baslangic;
    getrusage(RUSAGE_SELF, &Sonra);
    m.Cpu = Cpu(Sonra) - Cpu(Once);
    m.Tamam = true;
    return m;
}

TOlcum FfmpegIle(const std::string& ADosya, int AIsParcacigi, int AW, int AH)
{
    TOlcum m;
    std::string Is = std::to_string(AIsParcacigi);
    std::string Suzgec = AW > 0 ? "scale=" + std::to_string(AW) + ":" + std::to_string(AH) +
                                      ":flags=bicubic,format=bgra"
                                : "format=bgra";
    std::vector<std::string> Arg = {"ffmpeg",    "-nostdin",  "-hide_banner",
                                    "-loglevel", "error",     "-filter_threads",
                                    "1",         "-threads",  Is,
                                    "-i",        ADosya,      "-vf",
                                    Suzgec,      "-af",       "aformat=sample_fmts=s16",
                                    "-c:a",      "pcm_s16le", "-f",
                                    "null",      "-"};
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

// CPU seconds of one side over the rounds.
struct TToplam {
    std::vector<double> Cpular;
    std::vector<double> Oranlar; // per round, against ffmpeg's run of the same round
    void Ekle(double ACpu, double AOran)
    {
        Cpular.push_back(ACpu);
        Oranlar.push_back(AOran);
    }
    static double Sirali(std::vector<double> A, double AKesir)
    {
        if (A.empty())
            return 0;
        std::sort(A.begin(), A.end());
        const double K = AKesir * static_cast<double>(A.size() - 1);
        const auto I = static_cast<std::size_t>(K);
        const double F = K - static_cast<double>(I);
        return I + 1 < A.size() ? A[I] * (1 - F) + A[I + 1] * F : A[I];
    }
    double EnAz() const { return Sirali(Cpular, 0); }
    double Ortanca() const { return Sirali(Cpular, 0.5); }
};

// Distribution-free 95 % confidence interval of the median of AOranlar: the order
// statistics of ranks k and n + 1 - k, k the largest with P(Binomial(n, 1/2) < k) <= 0.025.
std::pair<double, double> OrtancaAraligi(std::vector<double> AOranlar)
{
    const std::size_t N = AOranlar.size();
    if (N < 6)
        return {0, 1e9};
    std::sort(AOranlar.begin(), AOranlar.end());
    double Olasilik = std::pow(0.5, static_cast<double>(N)); // P(X = 0)
    double Birikim = 0;
    std::size_t K = 0;
    for (std::size_t j = 0; j < N; ++j) {
        if (Birikim + Olasilik > 0.025)
            break;
        Birikim += Olasilik;
        K = j + 1;
        Olasilik = Olasilik * static_cast<double>(N - j) / static_cast<double>(j + 1);
    }
    if (K == 0)
        return {0, 1e9};
    return {AOranlar[K - 1], AOranlar[N - K]};
}

constexpr double KHedef = 0.95;

// Enough rounds: the interval is narrower than 5 % of the median, or it lies wholly on one side
// of the target (the answer to "is the ratio within it?" is then known).
bool Cozuldu(const std::vector<double>& AOranlar)
{
    const auto [Alt, Ust] = OrtancaAraligi(AOranlar);
    return Ust - Alt <= 0.05 * TToplam::Sirali(AOranlar, 0.5) || Ust < KHedef || Alt > KHedef;
}

const char* Karar(const std::vector<double>& AOranlar)
{
    const auto [Alt, Ust] = OrtancaAraligi(AOranlar);
    if (Ust < KHedef)
        return "hedefin altinda";
    if (Alt > KHedef)
        return "HEDEFIN USTUNDE";
    if (Ust - Alt <= 0.05 * TToplam::Sirali(AOranlar, 0.5))
        return "%5 ayirt edilir, hedefe %5'ten yakin";
    return "ARALIK %5'TEN GENIS VE HEDEFI ICERIYOR: daha cok tur gerek";
}

// Pins the process (and so the ffmpeg it starts, and the library's thread count) to the
// processors of ZLV_CPU ("0,1" or "2-3"), when set.
bool Sabitle()
{
    const char* Liste = std::getenv("ZLV_CPU");
    if (!Liste || !*Liste)
        return true;
    cpu_set_t Kume;
    CPU_ZERO(&Kume);
    std::string L(Liste);
    std::size_t Bas = 0;
    while (Bas <= L.size()) {
        std::size_t Son = L.find(',', Bas);
        if (Son == std::string::npos)
            Son = L.size();
        const std::string Parca = L.substr(Bas, Son - Bas);
        const std::size_t Tire = Parca.find('-');
        const int A = std::atoi(Parca.c_str());
        const int B = Tire == std::string::npos ? A : std::atoi(Parca.c_str() + Tire + 1);
        for (int c = A; c <= B && c < CPU_SETSIZE; ++c)
            CPU_SET(c, &Kume);
        Bas = Son + 1;
    }
    if (sched_setaffinity(0, sizeof Kume, &Kume) != 0) {
        std::perror("sched_setaffinity");
        return false;
    }
    return true;
}

} // namespace

// Wall ms per zlv_altyazi_ciz at 1920x1080, over ACagri calls at the times AZamanlar (in
// turn), on the side-car subtitle of film/yan.mkv; −1 on failure.
double AltyaziCizimi(const TZlvBaglanti& AK, const TZlvFilmBaglantisi& AF,
                     const std::vector<int64_t>& AZamanlar, int ACagri, int* ADolu)
{
    const std::string Dosya = ZELVARO_MEDYA_DIR "/film/yan.mkv";
    std::u16string Yol(Dosya.begin(), Dosya.end());
    zlv_oturum* o = AK.Ac(Yol.c_str(), nullptr, 0);
    if (!o)
        return -1;
    constexpr int W = 1920, H = 1080;
    std::vector<uint8_t> Katman(std::size_t(W) * H * 4);
    int32_t Degisti = 0, Kutu[4];
    // The first drawing clears the whole overlay and warms libass up: not counted.
    AF.AltyaziCiz(o, AZamanlar[0], W, H, Katman.data(), W * 4, &Degisti, Kutu);
    *ADolu = 0;
    const double Bas = Simdi();
    for (int i = 0; i < ACagri; ++i) {
        const int32_t r = AF.AltyaziCiz(o, AZamanlar[std::size_t(i) % AZamanlar.size()], W, H,
                                        Katman.data(), W * 4, &Degisti, Kutu);
        if (r < 0) {
            AK.Kapat(o);
            return -1;
        }
        *ADolu += r;
    }
    const double Sure = Simdi() - Bas;
    AK.Kapat(o);
    return Sure * 1000 / ACagri;
}

int main(int argc, char** argv)
{
    std::string Dosya = argc > 1 ? argv[1] : ZELVARO_MEDYA_DIR "/hd_1080p.mp4";
    // Rounds spread by up to 20 % on a shared machine. At least Tur rounds, then more (up to
    // 4 x Tur) until the 95 % confidence interval of the median per-round ratio is narrower
    // than 5 % of it (a 5 % difference is resolved) or lies wholly on one side of the target.
    int Tur = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    if (!Sabitle())
        return 1;
    const std::string Yol =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libzelvaro_ff.so")
            .string();
    TZlvBaglanti Bu{}, Diger{};
    if (!Yukle(Yol, Bu))
        return 1;
    // Another build of the library (an earlier one), measured in the same rounds.
    const bool Karsilastir = argc > 3;
    if (Karsilastir && !Yukle(argv[3], Diger))
        return 1;
    // The library's decoder thread count.
    int Is = std::clamp(KullanilabilirIslemci(), 1, 4);
    std::printf("dosya: %s\nis parcacigi: %d, tur: %d\n", Dosya.c_str(), Is, Tur);
    if (Karsilastir)
        std::printf("karsilastirilan kutuphane: %s\n", argv[3]);
    // 960 pixels a row go straight into the caller's buffer, 854 through the library's padded
    // one; the source size (1920) straight.
    struct {
        const char* Ad;
        int W, H;
    } const Durumlar[] = {{"960x540", 960, 540}, {"854x480", 854, 480}, {"kaynak boyutu", 0, 0}};
    for (const auto& d : Durumlar) {
        std::printf("-- %s\n", d.Ad);
        TToplam Biz, Onlar, Eski;
        for (int i = 0; i < 4 * Tur && (i < Tur || !Cozuldu(Biz.Oranlar)); ++i) {
            TOlcum a = KutuphaneIle(Bu, Dosya, d.W, d.H);
            TOlcum b = FfmpegIle(Dosya, Is, d.W, d.H);
            TOlcum c = Karsilastir ? KutuphaneIle(Diger, Dosya, d.W, d.H) : TOlcum{};
            if (!a.Tamam || !b.Tamam || (Karsilastir && !c.Tamam)) {
                std::fprintf(stderr, "tur %d basarisiz\n", i + 1);
                return 1;
            }
            std::printf("tur %d: zelvaro_ff %.3f s CPU (%.3f s duvar, %ld resim, %lld ses bayti), "
                        "ffmpeg %.3f s CPU (%.3f s duvar), oran %.3f",
                        i + 1, a.Cpu, a.Duvar, a.Resim, a.SesBayt, b.Cpu, b.Duvar, a.Cpu / b.Cpu);
            if (Karsilastir)
                std::printf("; karsilastirilan %.3f s CPU, oran %.3f", c.Cpu, c.Cpu / b.Cpu);
            std::printf("\n");
            Biz.Ekle(a.Cpu, a.Cpu / b.Cpu);
            Onlar.Ekle(b.Cpu, 1);
            if (Karsilastir)
                Eski.Ekle(c.Cpu, c.Cpu / b.Cpu);
        }
        std::printf("zelvaro_ff: en az %.3f, ortanca %.3f s CPU; ffmpeg: en az %.3f, ortanca "
                    "%.3f s CPU\n",
                    Biz.EnAz(), Biz.Ortanca(), Onlar.EnAz(), Onlar.Ortanca());
        std::printf("oran (zelvaro_ff / ffmpeg): en azlarin %.3f, ortancalarin %.3f (hedef <= "
                    "%.2f); turlarin oranlari %.3f .. %.3f, ceyrekler arasi %.3f .. %.3f\n",
                    Biz.EnAz() / Onlar.EnAz(), Biz.Ortanca() / Onlar.Ortanca(), KHedef,
                    TToplam::Sirali(Biz.Oranlar, 0), TToplam::Sirali(Biz.Oranlar, 1),
                    TToplam::Sirali(Biz.Oranlar, 0.25), TToplam::Sirali(Biz.Oranlar, 0.75));
        const auto [Alt, Ust] = OrtancaAraligi(Biz.Oranlar);
        std::printf("turlarin oranlarinin ortancasi %.3f, %%95 guven araligi %.3f .. %.3f "
                    "(%zu tur; %s)\n",
                    TToplam::Sirali(Biz.Oranlar, 0.5), Alt, Ust, Biz.Oranlar.size(),
                    Karar(Biz.Oranlar));
        if (Karsilastir)
            std::printf("karsilastirilan kutuphane: en az %.3f, ortanca %.3f s CPU; oran en "
                        "azlarin %.3f, ortancalarin %.3f\n",
                        Eski.EnAz(), Eski.Ortanca(), Eski.EnAz() / Onlar.EnAz(),
                        Eski.Ortanca() / Onlar.Ortanca());
    }

    // Subtitle drawing per picture at 1920x1080: nothing on screen, a line that stays (libass
    // reports no change, nothing is written), and a line drawn anew at every call (two lines
    // in turn).
    TZlvFilmBaglantisi Film{};
    std::string Eksik;
    if (!ZlvFilmBagla(Yol.c_str(), Film, Eksik) || !Film.AltyaziCiz) {
        std::fprintf(stderr, "altyazi disa acilanlari yok: %s\n", Eksik.c_str());
        return 1;
    }
    std::printf("-- altyazi cizimi, 1920x1080\n");
    struct {
        const char* Ad;
        std::vector<int64_t> Zamanlar;
    } const Cizimler[] = {{"ekranda yok", {100, 120}},
                          {"bir satir, degismeden", {700, 720}},
                          {"bir satir, her cagrida yeniden", {700, 2500}}};
    for (const auto& c : Cizimler) {
        int Dolu = 0;
        const double Ms = AltyaziCizimi(Bu, Film, c.Zamanlar, 200, &Dolu);
        if (Ms < 0) {
            std::fprintf(stderr, "altyazi cizimi basarisiz\n");
            return 1;
        }
        std::printf("%s: %.3f ms / cizim (%d / 200 cizimde ekranda yazi)\n", c.Ad, Ms, Dolu);
    }
    return 0;
}
