// The library's picture scaling against libswscale's Lanczos output of the same frame:
//   zelvaro_olcek_kalite FILE WIDTH HEIGHT [LIBRARY]
// Takes the first picture of FILE through zlv_oku at WIDTH x HEIGHT (BGRA) and decodes the same
// frame with libavcodec; scales that frame with libswscale to the same size and format with
// Lanczos (the reference) and with each of the other scalers, and prints the PSNR of each
// against the reference over the three colour channels ("psnr NAME DB") and the CPU time of one
// scaling on this thread ("cpu_us NAME US", the median of 20), then the library's own PSNR
// ("psnr zelvaro DB"). Exit code 0 when the library's PSNR is no lower than bicubic's, 1 when
// it is, 2 when something could not be read.
#include "zlv_bagla.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The first video frame of AYol, decoded; null when there is none.
AVFrame* IlkKare(const char* AYol)
{
    AVFormatContext* Bicim = nullptr;
    if (avformat_open_input(&Bicim, AYol, nullptr, nullptr) < 0)
        return nullptr;
    AVFrame* Kare = nullptr;
    AVCodecContext* Baglam = nullptr;
    AVPacket* Paket = av_packet_alloc();
    const AVCodec* Cozucu = nullptr;
    const int Akis = avformat_find_stream_info(Bicim, nullptr) < 0
                         ? -1
                         : av_find_best_stream(Bicim, AVMEDIA_TYPE_VIDEO, -1, -1, &Cozucu, 0);
    if (Akis >= 0 && Cozucu && Paket && (Baglam = avcodec_alloc_context3(Cozucu)) &&
        avcodec_parameters_to_context(Baglam, Bicim->streams[Akis]->codecpar) >= 0 &&
        avcodec_open2(Baglam, Cozucu, nullptr) >= 0) {
        AVFrame* k = av_frame_alloc();
        bool Var = false;
        while (!Var && av_read_frame(Bicim, Paket) >= 0) {
            if (Paket->stream_index == Akis && avcodec_send_packet(Baglam, Paket) >= 0)
                Var = avcodec_receive_frame(Baglam, k) == 0;
            av_packet_unref(Paket);
        }
        if (!Var) {
            avcodec_send_packet(Baglam, nullptr);
            Var = avcodec_receive_frame(Baglam, k) == 0;
        }
        if (Var)
            Kare = k;
        else
            av_frame_free(&k);
    }
    av_packet_free(&Paket);
    avcodec_free_context(&Baglam);
    avformat_close_input(&Bicim);
    return Kare;
}

double IsCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// AKare scaled to AW x AH BGRA (rows of exactly AW * 4 bytes) with ABayrak; empty on failure.
// ACpuUs: the median CPU time of one scaling.
std::vector<uint8_t> Olcekle(const AVFrame* AKare, int AW, int AH, int ABayrak, double* ACpuUs)
{
    SwsContext* c = sws_getContext(AKare->width, AKare->height, AVPixelFormat(AKare->format), AW,
                                   AH, AV_PIX_FMT_BGRA, ABayrak, nullptr, nullptr, nullptr);
    if (!c)
        return {};
    const int Adim = FFALIGN(AW, 32) * 4;
    std::vector<uint8_t> Ara(std::size_t(Adim) * (AH + 2)), Sonuc(std::size_t(AW) * AH * 4);
    uint8_t* Hedef[4] = {Ara.data(), nullptr, nullptr, nullptr};
    int Adimlar[4] = {Adim, 0, 0, 0};
    std::vector<double> Sureler;
    for (int i = 0; i < (ACpuUs ? 20 : 1); ++i) {
        const double t0 = IsCpuUs();
        sws_scale(c, AKare->data, AKare->linesize, 0, AKare->height, Hedef, Adimlar);
        Sureler.push_back(IsCpuUs() - t0);
    }
    sws_freeContext(c);
    if (ACpuUs) {
        std::sort(Sureler.begin(), Sureler.end());
        *ACpuUs = Sureler[Sureler.size() / 2];
    }
    for (int y = 0; y < AH; ++y)
        std::copy_n(Ara.data() + std::size_t(y) * Adim, std::size_t(AW) * 4,
                    Sonuc.data() + std::size_t(y) * AW * 4);
    return Sonuc;
}

// PSNR over B, G and R of two BGRA pictures of the same size (alpha left out).
double Psnr(const std::vector<uint8_t>& A, const std::vector<uint8_t>& B)
{
    double Toplam = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 < A.size(); i += 4)
        for (std::size_t j = 0; j < 3; ++j) {
            const double d = double(A[i + j]) - double(B[i + j]);
            Toplam += d * d;
            ++n;
        }
    if (Toplam == 0)
        return 99;
    return 10 * std::log10(255.0 * 255.0 / (Toplam / double(n)));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "kullanim: %s DOSYA GENISLIK YUKSEKLIK [KUTUPHANE]\n", argv[0]);
        return 2;
    }
    const int W = std::atoi(argv[2]), H = std::atoi(argv[3]);
    const std::string Kutuphane =
        argc > 4
            ? argv[4]
            : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libzelvaro_ff.so")
                  .string();
    TZlvBaglanti K;
    std::string Neden, Eksik;
    if (W <= 0 || H <= 0 || !ZlvBagla(Kutuphane.c_str(), K, Neden, Eksik) || !ZlvTam(K)) {
        std::fprintf(stderr, "kutuphane yuklenemedi: %s %s\n", Neden.c_str(), Eksik.c_str());
        return 2;
    }
    AVFrame* Kare = IlkKare(argv[1]);
    if (!Kare) {
        std::fprintf(stderr, "%s: ilk resim cozulemedi\n", argv[1]);
        return 2;
    }
    const std::vector<uint8_t> Referans = Olcekle(Kare, W, H, SWS_LANCZOS, nullptr);
    struct TYontem {
        const char* Ad;
        int Bayrak;
    };
    const TYontem Yontemler[] = {{"fast_bilinear", SWS_FAST_BILINEAR},
                                 {"bilinear", SWS_BILINEAR},
                                 {"bicublin", SWS_BICUBLIN},
                                 {"bicubic", SWS_BICUBIC},
                                 {"area", SWS_AREA},
                                 {"spline", SWS_SPLINE},
                                 {"lanczos", SWS_LANCZOS}};
    double Bikubik = 0;
    for (const TYontem& y : Yontemler) {
        double Us = 0;
        const std::vector<uint8_t> R = Olcekle(Kare, W, H, y.Bayrak, &Us);
        if (R.empty() || Referans.empty()) {
            std::fprintf(stderr, "sws_getContext (%s)\n", y.Ad);
            return 2;
        }
        const double p = Psnr(R, Referans);
        if (y.Bayrak == SWS_BICUBIC)
            Bikubik = p;
        std::printf("psnr %s %.2f\ncpu_us %s %.0f\n", y.Ad, p, y.Ad, Us);
    }
    av_frame_free(&Kare);

    std::u16string Yol(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
    char Hata[256] = {};
    zlv_oturum* o = K.Ac(Yol.c_str(), Hata, sizeof Hata);
    if (!o) {
        std::fprintf(stderr, "zlv_ac: %s\n", Hata);
        return 2;
    }
    K.HedefBoyut(o, W, H);
    int32_t w = 0, h = 0;
    K.CiktiBoyut(o, &w, &h);
    if (w != W || h != H) {
        std::fprintf(stderr, "cikti boyu %dx%d, istenen %dx%d\n", w, h, W, H);
        K.Kapat(o);
        return 2;
    }
    std::vector<uint8_t> Bizim(std::size_t(W) * H * 4), Ses(192000);
    int r = 0;
    for (int i = 0; i < 1000 && r != 1; ++i) {
        int64_t ResimMs = 0, SesMs = 0;
        int32_t Bayt = 0;
        r = K.Oku(o, Bizim.data(), &ResimMs, Ses.data(), int32_t(Ses.size()), &Bayt, &SesMs);
        if (r <= 0)
            break;
    }
    K.Kapat(o);
    if (r != 1) {
        std::fprintf(stderr, "zlv_oku resim vermedi (%d)\n", r);
        return 2;
    }
    const double p = Psnr(Bizim, Referans);
    std::printf("psnr zelvaro %.2f\n", p);
    std::printf("zelvaro_psnr %.2f dB, bikubik %.2f dB (hedef >= bikubik: %s)\n", p, Bikubik,
                p >= Bikubik ? "tutuyor" : "tutmuyor");
    return p >= Bikubik ? 0 : 1;
}
