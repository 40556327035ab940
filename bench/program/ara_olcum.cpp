// Key Right to the settled picture, seen from outside the program:
//   zelvaro_ara_olcum KIP N PROGRAM [ARGS ...]
// KIP is "duraklat" (paused: Space first, then each Right) or "oynat" (while playing). The film
// is the bench's marked one (program_bench.sh, part ara): a black band at the top of each
// picture holds a pure green square (0x00FF00, nothing else on the program's screen has that
// colour) and right of it the picture's number in 11 white or black squares, lowest bit first.
// Starts PROGRAM (with this process's environment), waits for the film on the X screen
// ($DISPLAY), clicks into the picture (the video area takes the keys) and then N times: reads
// the number shown, sends Right (xdotool, to the window with the focus) and grabs the band
// over and over until it shows a picture 5 s (125 pictures at 25 fps) or more after the one
// read; prints "ara_ms KIP MS" for each. Paused, each seek must settle on exactly that picture
// and stay ("yerlesmedi" on stderr otherwise). Then the program gets SIGTERM (SIGKILL after
// 10 s). Exit code 1 when the film did not show up or a seek did not arrive within 5 s.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using TSaat = std::chrono::steady_clock;

// The film's layout, in its own pixels (1920x1080): squares of 80, the green one first.
constexpr int KKare = 80;
constexpr int KBit = 11;
constexpr int KFilmW = 1920;
constexpr int KFilmH = 1080;
constexpr int KIleri = 125; // Right: 5 s at 25 fps

bool Yesil(QRgb P)
{
    return qGreen(P) > 200 && qRed(P) < 60 && qBlue(P) < 60;
}

struct TBant {
    int X = 0, Y = 0; // the green square's top left on the screen
    double Olcek = 0; // screen pixels per film pixel
};

// The topmost, then leftmost, green pixel of the screen is the square's corner; its run of
// green gives the scale.
bool BantBul(QScreen* AEkran, TBant& ABant)
{
    const QImage R = AEkran->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < R.height(); ++y) {
        const auto* S = reinterpret_cast<const QRgb*>(R.constScanLine(y));
        for (int x = 0; x < R.width(); ++x) {
            if (!Yesil(S[x]))
                continue;
            int w = 0;
            while (x + w < R.width() && Yesil(S[x + w]))
                ++w;
            if (w < 8)
                return false;
            ABant = {x, y, double(w) / KKare};
            return true;
        }
    }
    return false;
}

// The number of the picture shown, -1 when the band is not readable (not the film's).
int NumaraOku(QScreen* AEkran, const TBant& AB)
{
    const int W = int(KKare * (KBit + 1) * AB.Olcek), H = int(KKare * AB.Olcek);
    const QImage R =
        AEkran->grabWindow(0, AB.X, AB.Y, W, H).toImage().convertToFormat(QImage::Format_RGB32);
    if (R.width() < W || R.height() < H)
        return -1;
    const int Orta = int(KKare / 2 * AB.Olcek);
    if (!Yesil(R.pixel(Orta, Orta)))
        return -1;
    int N = 0;
    for (int k = 0; k < KBit; ++k) {
        const QRgb P = R.pixel(int((KKare * (k + 1) + KKare / 2) * AB.Olcek), Orta);
        if (qGray(P) > 128)
            N |= 1 << k;
    }
    return N;
}

// Runs a command and waits for it (xdotool).
int Calistir(std::vector<std::string> AArg)
{
    std::vector<char*> A;
    for (std::string& s : AArg)
        A.push_back(s.data());
    A.push_back(nullptr);
    pid_t P = 0;
    if (posix_spawnp(&P, A[0], nullptr, nullptr, A.data(), environ) != 0)
        return -1;
    int Durum = 0;
    ::waitpid(P, &Durum, 0);
    return WIFEXITED(Durum) ? WEXITSTATUS(Durum) : -1;
}

long GecenMs(TSaat::time_point ABas)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(TSaat::now() - ABas).count());
}

// The number shown once it stays for 200 ms (paused), or -1.
int DuranNumara(QScreen* AEkran, const TBant& AB)
{
    int Once = -2;
    for (int i = 0; i < 25; ++i) {
        const int N = NumaraOku(AEkran, AB);
        if (N >= 0 && N == Once)
            return N;
        Once = N;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return -1;
}

bool Bitti(pid_t AP, int ABekle)
{
    for (int i = 0; i < ABekle; ++i) {
        if (::waitpid(AP, nullptr, WNOHANG) == AP)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

int Olc(QScreen* AEkran, bool ADuraklat, int AN)
{
    TBant B;
    const auto Bas = TSaat::now();
    while (!BantBul(AEkran, B)) {
        if (GecenMs(Bas) > 20000) {
            std::fprintf(stderr, "film ekranda gorunmedi\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A click in the middle of the picture gives the video area the keys.
    const int Mx = B.X + int(KFilmW / 2 * B.Olcek), My = B.Y + int(KFilmH / 2 * B.Olcek);
    Calistir({"xdotool", "mousemove", std::to_string(Mx), std::to_string(My), "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (ADuraklat) {
        Calistir({"xdotool", "key", "space"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    for (int i = 0; i < AN; ++i) {
        const int Once = ADuraklat ? DuranNumara(AEkran, B) : NumaraOku(AEkran, B);
        if (Once < 0) {
            std::fprintf(stderr, "resim numarasi okunamadi\n");
            return 1;
        }
        const auto T0 = TSaat::now();
        Calistir({"xdotool", "key", "Right"});
        int Simdi = -1;
        long Ms = -1;
        while (GecenMs(T0) < 5000) {
            Simdi = NumaraOku(AEkran, B);
            if (Simdi >= Once + KIleri && Simdi < Once + KIleri + 50) {
                Ms = GecenMs(T0);
                break;
            }
        }
        if (Ms < 0) {
            std::fprintf(stderr, "Sag: %d'den 5 sn icinde %d'e varilmadi (%d)\n", Once,
                         Once + KIleri, Simdi);
            return 1;
        }
        std::printf("ara_ms %s %ld\n", ADuraklat ? "duraklat" : "oynat", Ms);
        std::fflush(stdout);
        if (ADuraklat) {
            // The position is a little past the picture shown: the target is its picture or
            // the next.
            const int Son = DuranNumara(AEkran, B);
            if (Son != Once + KIleri && Son != Once + KIleri + 1)
                std::fprintf(stderr, "yerlesmedi: %d yerine %d\n", Once + KIleri, Son);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (std::strcmp(argv[1], "duraklat") != 0 && std::strcmp(argv[1], "oynat") != 0)) {
        std::fprintf(stderr, "kullanim: %s duraklat|oynat N PROGRAM [ARGS ...]\n", argv[0]);
        return 2;
    }
    const bool Duraklat = std::strcmp(argv[1], "duraklat") == 0;
    const int N = std::max(1, std::atoi(argv[2]));
    qputenv("QT_QPA_PLATFORM", "xcb");
    int QtArgc = 1;
    QGuiApplication Uygulama(QtArgc, argv);
    QScreen* Ekran = QGuiApplication::primaryScreen();
    if (!Ekran) {
        std::fprintf(stderr, "ekran yok\n");
        return 1;
    }
    qunsetenv("QT_QPA_PLATFORM");
    const pid_t P = ::fork();
    if (P == 0) {
        ::execv(argv[3], argv + 3);
        std::_Exit(127);
    }
    if (P < 0) {
        std::perror("fork");
        return 1;
    }
    const int Sonuc = Olc(Ekran, Duraklat, N);
    ::kill(P, SIGTERM);
    if (!Bitti(P, 100)) {
        ::kill(P, SIGKILL);
        ::waitpid(P, nullptr, 0);
    }
    return Sonuc;
}
