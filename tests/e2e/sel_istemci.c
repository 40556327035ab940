/* A client of the single-player socket that misbehaves: connects, sends its first bytes (a
 * whole request, or part of one), then writes as fast as the player takes them for at most
 * the given seconds without reading. Prints the bytes taken after the first ones and
 * "kapandi" when the player closed the connection, "acik" when it was still open at the end.
 *   sel_istemci SOCKET SECONDS FIRST_BYTES */
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

static double simdi(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "kullanim: sel_istemci SOKET SANIYE ILK\n");
        return 2;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    struct sockaddr_un adres;
    memset(&adres, 0, sizeof adres);
    adres.sun_family = AF_UNIX;
    strncpy(adres.sun_path, argv[1], sizeof adres.sun_path - 1);
    if (fd < 0 || connect(fd, (struct sockaddr*)&adres, sizeof adres) != 0) {
        perror("connect");
        return 2;
    }
    const double son = simdi() + atof(argv[2]);
    const char* ilk = argv[3];
    size_t ilk_kalan = strlen(ilk);
    static char sel[256 * 1024];
    memset(sel, 'x', sizeof sel);
    long long gonderilen = 0;
    int kapandi = 0;
    while (simdi() < son) {
        const char* veri = ilk_kalan ? ilk + (strlen(ilk) - ilk_kalan) : sel;
        const size_t boy = ilk_kalan ? ilk_kalan : sizeof sel;
        const ssize_t n = send(fd, veri, boy, MSG_NOSIGNAL);
        if (n > 0) {
            if (ilk_kalan)
                ilk_kalan -= (size_t)n;
            else
                gonderilen += n;
            continue;
        }
        if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            kapandi = 1;
            break;
        }
        struct pollfd p = {fd, POLLOUT, 0};
        poll(&p, 1, 20);
        if (p.revents & (POLLHUP | POLLERR)) {
            kapandi = 1;
            break;
        }
    }
    printf("%lld %s\n", gonderilen, kapandi ? "kapandi" : "acik");
    close(fd);
    return 0;
}
