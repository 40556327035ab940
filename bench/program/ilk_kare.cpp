// Time from exec to the first picture on the screen, seen from outside the program:
//   zelvaro_ilk_kare TIMEOUT_MS PROGRAM [ARGS ...]
// Starts PROGRAM (with this process's environment), then grabs the X screen ($DISPLAY) over
// and over until at least KEnAzPiksel pixels are the pure green of the bench's test film
// (0x00FF00: nothing else on the screen is that colour) and prints "ilk_kare_ms N" with N the
// milliseconds since the fork. Then the program gets SIGTERM (SIGKILL after 10 s). Exit code 1
// when no picture came within TIMEOUT_MS or the program ended first.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int KEnAzPiksel = 2000; // counted on every 4th pixel of every 4th row

int YesilSay(const QImage& AResim)
{
    int N = 0;
    for (int y = 0; y < AResim.height(); y += 4) {
        const auto* Satir = reinterpret_cast<const QRgb*>(AResim.constScanLine(y));
        for (int x = 0; x < AResim.width(); x += 4) {
            const QRgb P = Satir[x];
            if (qGreen(P) > 200 && qRed(P) < 60 && qBlue(P) < 60)
                ++N;
        }
    }
    return N;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "kullanim: %s TIMEOUT_MS PROGRAM [ARGS ...]\n", argv[0]);
        return 2;
    }
    const long Sinir = std::atol(argv[1]);
    // The grabber itself must not take the program's place on the screen.
    qputenv("QT_QPA_PLATFORM", "xcb");
    int QtArgc = 1;
    QGuiApplication Uygulama(QtArgc, argv);
    QScreen* Ekran = QGuiApplication::primaryScreen();
    if (!Ekran) {
        std::fprintf(stderr, "ekran yok\n");
        return 1;
    }
    // The program runs on the platform it would choose itself.
    qunsetenv("QT_QPA_PLATFORM");
    const auto Bas = std::chrono::steady_clock::now();
    const pid_t P = ::fork();
    if (P == 0) {
        ::execv(argv[2], argv + 2);
        std::_Exit(127);
    }
    if (P < 0) {
        std::perror("fork");
        return 1;
    }
    int Sonuc = 1;
    while (true) {
        const auto Simdi = std::chrono::steady_clock::now();
        const long Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Simdi - Bas).count();
        if (Ms > Sinir) {
            std::fprintf(stderr, "%ld ms icinde resim gelmedi\n", Sinir);
            break;
        }
        if (::waitpid(P, nullptr, WNOHANG) == P) {
            std::fprintf(stderr, "program resimden once bitti\n");
            return 1;
        }
        const QImage Resim = Ekran->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (YesilSay(Resim) >= KEnAzPiksel) {
            // The picture was there by the end of the grab that saw it, so the time is taken
            // after the grab, and the grab interval is the resolution.
            const long Gordu = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - Bas)
                                   .count();
            std::printf("ilk_kare_ms %ld\n", Gordu);
            Sonuc = 0;
            break;
        }
        // A grab of the whole screen keeps the X server busy for a few ms: a pause between
        // grabs leaves it to the program.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(P, SIGTERM);
    if (!Bitti(P, 100)) {
        ::kill(P, SIGKILL);
        ::waitpid(P, nullptr, 0);
    }
    return Sonuc;
}
