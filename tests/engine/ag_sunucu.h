// A local TCP server for the engine tests, on 127.0.0.1 and a free port, with a thread per
// connection: silent (accepts, answers nothing, closes each connection after a while), or a
// plain HTTP/1.1 server of one file with byte ranges, able to hold back one range request
// (a slow seek in a remote file).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// FDosya selects the mode: empty means silent, otherwise HTTP. One thread accepts and starts a
// thread for each connection; they share this object, so it must outlive them, which the
// destructor ensures by joining them. The file's bytes and the port are set before the first
// thread starts and not changed afterwards, so they are read without a lock.
class TAgSunucu {
public:
    // Silent: every connection is held without a byte for AKapatMs, then closed.
    static TAgSunucu Sessiz(int AKapatMs) { return TAgSunucu(std::string(), AKapatMs); }
    // Serves ADosya at every path.
    static TAgSunucu Dosya(const std::string& ADosya) { return TAgSunucu(ADosya, 0); }

    // The threads hold this object's address, so it must not move. The factories still return by
    // value because C++17 builds the result in place.
    TAgSunucu(TAgSunucu&& ADiger) = delete;
    ~TAgSunucu()
    {
        // Raised before any join, because the loops in Kabul, Uyu, Yanitla and Gonder test it to
        // end.
        FDur = true;
        if (FDinleyici >= 0)
            shutdown(FDinleyici, SHUT_RDWR);
        // The accepting thread goes first: after this no connection thread can be added. It must
        // be joined before FKilit is taken, since Kabul takes that lock to add one.
        if (FKabul.joinable())
            FKabul.join();
        std::lock_guard kilit(FKilit);
        for (std::thread& t : FBaglantilar)
            t.join();
        // Closed only now, when no thread polls the descriptor any more.
        if (FDinleyici >= 0)
            close(FDinleyici);
    }

    // The port stays 0 when any step of setting up the listener failed; no thread runs then.
    bool Hazir() const { return FPort != 0; }
    std::string Adres(const char* AYol) const
    {
        return "http://127.0.0.1:" + std::to_string(FPort) + "/" + AYol;
    }
    // The next request for a range that does not start at 0 waits AMs before it is answered.
    void BirAramayiBeklet(int AMs) { FBekletMs = AMs; }
    // Whether a held-back request is waiting right now, and whether one has been held.
    bool Bekletiyor() const { return FBekletiyor; }
    // Stays true once set, so a test can check it after the wait is over.
    bool Bekletti() const { return FBekletti; }
    // Counted at accept, before any request is read, and includes connections already closed.
    int BaglantiSayisi() const { return FSayi; }

private:
    TAgSunucu(std::string ADosya, int AKapatMs) : FDosya(std::move(ADosya)), FKapatMs(AKapatMs)
    {
        if (!FDosya.empty()) {
            std::ifstream f(FDosya, std::ios::binary);
            FVeri.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        FDinleyici = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in yer{};
        yer.sin_family = AF_INET;
        yer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so bind picks a free one and getsockname reads back which.
        socklen_t uzunluk = sizeof yer;
        if (FDinleyici < 0 ||
            bind(FDinleyici, reinterpret_cast<sockaddr*>(&yer), sizeof yer) != 0 ||
            listen(FDinleyici, 16) != 0 ||
            getsockname(FDinleyici, reinterpret_cast<sockaddr*>(&yer), &uzunluk) != 0)
            return;
        FPort = ntohs(yer.sin_port);
        FKabul = std::thread([this] { Kabul(); });
    }

    void Kabul()
    {
        for (;;) {
            pollfd p{FDinleyici, POLLIN, 0};
            if (FDur)
                return;
            // The timeout makes the loop look at FDur at least every 50 ms while no one connects.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int baglanti = accept4(FDinleyici, nullptr, nullptr, SOCK_CLOEXEC);
            if (baglanti < 0)
                continue;
            ++FSayi;
            std::lock_guard kilit(FKilit);
            // The descriptor is captured by value and closed only here, whichever mode handled it.
            // Finished threads stay in the list until the destructor joins them.
            FBaglantilar.emplace_back([this, baglanti] {
                if (FDosya.empty())
                    SessizTut(baglanti);
                else
                    Yanitla(baglanti);
                close(baglanti);
            });
        }
    }

    // Sleeps up to AMs, ending early when the server stops.
    void Uyu(int AMs)
    {
        const auto son = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
        while (!FDur && std::chrono::steady_clock::now() < son)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void SessizTut(int ABaglanti)
    {
        Uyu(FKapatMs);
        shutdown(ABaglanti, SHUT_RDWR);
    }

    void Yanitla(int ABaglanti)
    {
        std::string istek;
        char tampon[1024];
        // The headers may arrive in several pieces, so they are collected up to the blank line.
        // One request is answered per connection, as the Connection: close header announces.
        while (istek.find("\r\n\r\n") == std::string::npos && !FDur) {
            pollfd p{ABaglanti, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            const ssize_t n = recv(ABaglanti, tampon, sizeof tampon, 0);
            if (n <= 0)
                return;
            istek.append(tampon, static_cast<size_t>(n));
        }
        size_t bas = 0;
        const size_t aralik = istek.find("Range: bytes=");
        // 13 is the length of "Range: bytes="; stoull stops at the dash, so "bytes=1000-" gives
        // 1000.
        if (aralik != std::string::npos)
            bas = std::stoull(istek.substr(aralik + 13));
        if (bas > 0 && FBekletMs > 0) {
            // The exchange takes the delay and clears it in one step, so when several range
            // requests arrive together only one is held; the others get 0 and go on at once.
            const int ms = FBekletMs.exchange(0);
            if (ms > 0) {
                FBekletiyor = true;
                FBekletti = true;
                Uyu(ms);
                FBekletiyor = false;
            }
        }
        const size_t boy = FVeri.size();
        if (bas > boy)
            bas = boy;
        std::string baslik;
        // The answer runs from the start asked for to the end of the file: with 5000 bytes and a
        // start of 1000 it says "bytes 1000-4999/5000" and a length of 4000.
        if (aralik != std::string::npos)
            baslik = "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(bas) +
                     "-" + std::to_string(boy - 1) + "/" + std::to_string(boy) + "\r\n";
        else
            baslik = "HTTP/1.1 200 OK\r\n";
        baslik += "Content-Type: application/octet-stream\r\nAccept-Ranges: bytes\r\n"
                  "Content-Length: " +
                  std::to_string(boy - bas) + "\r\nConnection: close\r\n\r\n";
        if (!Gonder(ABaglanti, baslik.data(), baslik.size()))
            return;
        Gonder(ABaglanti, FVeri.data() + bas, boy - bas);
    }

    bool Gonder(int ABaglanti, const char* AVeri, size_t ABoy)
    {
        while (ABoy > 0 && !FDur) {
            pollfd p{ABaglanti, POLLOUT, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            // MSG_NOSIGNAL turns a client that has gone away into an error return; otherwise
            // SIGPIPE would end the test process. A partial send moves the pointer on and the loop
            // sends the rest.
            const ssize_t n = send(ABaglanti, AVeri, ABoy, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            AVeri += n;
            ABoy -= static_cast<size_t>(n);
        }
        return ABoy == 0;
    }

    std::string FDosya;
    std::vector<char> FVeri;
    int FKapatMs;
    int FDinleyici = -1;
    std::uint16_t FPort = 0;
    std::atomic<bool> FDur{false};
    std::atomic<int> FBekletMs{0};
    std::atomic<bool> FBekletiyor{false};
    std::atomic<bool> FBekletti{false};
    std::atomic<int> FSayi{0};
    std::thread FKabul;
    // Guards FBaglantilar, which the accepting thread fills and the destructor walks.
    std::mutex FKilit;
    std::vector<std::thread> FBaglantilar;
};
