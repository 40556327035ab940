// Inputs that could keep zlv_ac or zlv_oku waiting without limit: a FIFO or a device with a
// media name, a network server that accepts and never answers, a stream that stalls midway.
// Each is refused or given up on within a bound, with a text that says why.
#include "zlv_yukle.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

using TSaat = std::chrono::steady_clock;

double Gecen(TSaat::time_point ABaslangic)
{
    return std::chrono::duration<double>(TSaat::now() - ABaslangic).count();
}

bool Iceriyor(const std::string& AMetin, const std::string& AParca)
{
    return AMetin.find(AParca) != std::string::npos;
}

// A TCP server on a free loopback port, run by a thread of its own until the object goes. Each
// connection is accepted, its request read, then sent AYanit (nothing when empty) and held open
// without another byte for 30 s (so that a client that would wait for ever fails the test
// instead of hanging it), then closed. Every wait polls the stop flag at least every 100 ms.
class TSessizSunucu {
public:
    explicit TSessizSunucu(std::string AYanit = {}) : FYanit(std::move(AYanit))
    {
        FDinleyen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in Adres{};
        Adres.sin_family = AF_INET;
        Adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t Boy = sizeof Adres;
        if (FDinleyen < 0 || bind(FDinleyen, reinterpret_cast<sockaddr*>(&Adres), Boy) != 0 ||
            listen(FDinleyen, 8) != 0 ||
            getsockname(FDinleyen, reinterpret_cast<sockaddr*>(&Adres), &Boy) != 0) {
            ADD_FAILURE() << "sunucu kurulamadi: " << std::strerror(errno);
            return;
        }
        FKapi = ntohs(Adres.sin_port);
        FIs = std::thread([this] { Calis(); });
    }
    ~TSessizSunucu()
    {
        FDur = true;
        if (FIs.joinable())
            FIs.join();
        for (int s : FBaglantilar)
            close(s);
        if (FDinleyen >= 0)
            close(FDinleyen);
    }
    TSessizSunucu(const TSessizSunucu&) = delete;
    TSessizSunucu& operator=(const TSessizSunucu&) = delete;

    std::string Adres(const std::string& AYol) const
    {
        return "http://127.0.0.1:" + std::to_string(FKapi) + AYol;
    }
    int Baglanti() const { return FSayi; }

private:
    void Calis()
    {
        while (!FDur) {
            if (!FBaglantilar.empty() && TSaat::now() - FIlkBaglanti > std::chrono::seconds(30)) {
                for (int s : FBaglantilar)
                    close(s);
                FBaglantilar.clear();
            }
            pollfd p{FDinleyen, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            int s = accept4(FDinleyen, nullptr, nullptr, SOCK_CLOEXEC);
            if (s < 0)
                continue;
            if (FBaglantilar.empty())
                FIlkBaglanti = TSaat::now();
            FBaglantilar.push_back(s);
            ++FSayi;
            // The request's head, then the answer, if any.
            std::string Istek;
            auto Sinir = TSaat::now() + std::chrono::seconds(5);
            while (!FDur && TSaat::now() < Sinir && !Iceriyor(Istek, "\r\n\r\n")) {
                pollfd q{s, POLLIN, 0};
                if (poll(&q, 1, 100) <= 0)
                    continue;
                char Tampon[4096];
                ssize_t n = recv(s, Tampon, sizeof Tampon, 0);
                if (n <= 0)
                    break;
                Istek.append(Tampon, std::size_t(n));
            }
            for (std::size_t Gonderilen = 0; !FDur && Gonderilen < FYanit.size();) {
                pollfd q{s, POLLOUT, 0};
                if (poll(&q, 1, 100) <= 0)
                    continue;
                ssize_t n =
                    send(s, FYanit.data() + Gonderilen, FYanit.size() - Gonderilen, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                Gonderilen += std::size_t(n);
            }
        }
    }

    std::string FYanit;
    int FDinleyen = -1;
    int FKapi = 0;
    std::atomic<bool> FDur{false};
    std::atomic<int> FSayi{0};
    std::vector<int> FBaglantilar;
    TSaat::time_point FIlkBaglanti;
    std::thread FIs;
};

TEST(ZlvAc, NormalDosyaOlmayanReddedilir)
{
    const std::string Klasor = TestKlasoru();
    const std::string Boru = Klasor + "/boru_" + std::to_string(getpid()) + ".mkv";
    ASSERT_EQ(mkfifo(Boru.c_str(), 0600), 0) << std::strerror(errno);
    const std::string Baglanti = Klasor + "/baglanti_" + std::to_string(getpid()) + ".mkv";
    fs::remove(Baglanti);
    fs::create_symlink(Boru, Baglanti);
    // Should the library open the FIFO after all, this writer lets it go every 3 s (it opens
    // the other end, which succeeds only while a reader waits, and closes it at once), so that
    // the test ends either way.
    std::atomic<bool> Bitti{false};
    std::jthread Yazan([&] {
        while (!Bitti) {
            auto Sinir = TSaat::now() + std::chrono::seconds(3);
            while (!Bitti && TSaat::now() < Sinir)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            int fd = open(Boru.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                close(fd);
        }
    });
    const std::string Beklenen =
        "dosya acilamadi: normal bir dosya degil (FIFO, aygit ya da soket)";
    for (const std::string& Yol : {Boru, Baglanti, "file://" + Boru, std::string("/dev/zero")}) {
        SCOPED_TRACE(Yol);
        char Metin[256] = {};
        auto Baslangic = TSaat::now();
        TOturum o(ZlvYukle()->Ac(Utf16(Yol).c_str(), Metin, sizeof Metin));
        EXPECT_FALSE(o);
        EXPECT_EQ(std::string(Metin), Beklenen);
        EXPECT_LT(Gecen(Baslangic), 2.0);
    }
    Bitti = true;
    Yazan.join();
    fs::remove(Baglanti);
    fs::remove(Boru);

    // A link to a regular file opens as the file does.
    const std::string Dosyaya = Klasor + "/dosyaya_" + std::to_string(getpid()) + ".mkv";
    fs::remove(Dosyaya);
    fs::create_symlink(Medya("av.mkv"), Dosyaya);
    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Dosyaya).c_str(), Metin, sizeof Metin));
    EXPECT_TRUE(o) << Metin;
    fs::remove(Dosyaya);
}

// A server that takes the connection and never answers: zlv_ac gives up after 5 s without
// data and says so.
TEST(ZlvAc, CevapsizSunucudaZamanAsimi)
{
    TSessizSunucu Sunucu;
    char Metin[256] = {};
    auto Baslangic = TSaat::now();
    TOturum o(ZlvYukle()->Ac(Utf16(Sunucu.Adres("/film.mkv")).c_str(), Metin, sizeof Metin));
    const double Sure = Gecen(Baslangic);
    EXPECT_FALSE(o);
    EXPECT_EQ(std::string(Metin), "dosya acilamadi: zaman asimi: 5 sn veri gelmedi");
    EXPECT_GE(Sunucu.Baglanti(), 1);
    EXPECT_GE(Sure, 4.5);
    EXPECT_LT(Sure, 15.0);
}

// The same open, called off by its caller 300 ms in: it gives up at once, not after 5 s.
TEST(ZlvAc, IptalEdilenAcmaCevapsizSunucuyuBeklemez)
{
    const TZlvFilmBaglantisi* Film = ZlvFilmYukle();
    ASSERT_TRUE(Film);
    TSessizSunucu Sunucu;
    std::atomic<int32_t> Iptal{0};
    const auto Sor = [](void* AVeri) -> int32_t {
        return static_cast<std::atomic<int32_t>*>(AVeri)->load();
    };
    std::thread Iptalci([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Iptal = 1;
    });
    char Metin[256] = {};
    auto Baslangic = TSaat::now();
    TOturum o(Film->AcKesilir(Utf16(Sunucu.Adres("/film.mkv")).c_str(), Metin, sizeof Metin, Sor,
                              &Iptal));
    const double Sure = Gecen(Baslangic);
    Iptalci.join();
    EXPECT_FALSE(o);
    EXPECT_EQ(std::string(Metin), "acilis iptal edildi");
    EXPECT_GE(Sunucu.Baglanti(), 1);
    EXPECT_GE(Sure, 0.25);
    EXPECT_LT(Sure, 1.5);
}

// Once zlv_ac_kesilir has returned the caller's question is never asked again (its data may
// be gone): a session read to its end asks nothing, and a question that would now answer
// "called off" does not cut the reading short.
TEST(ZlvAc, IptalSorusuAcildiktanSonraSorulmaz)
{
    const TZlvFilmBaglantisi* Film = ZlvFilmYukle();
    ASSERT_TRUE(Film);
    struct TSoru {
        std::atomic<int> Sorulan{0};
        std::atomic<int32_t> Cevap{0};
    } Soru;
    const auto Sor = [](void* AVeri) -> int32_t {
        auto* s = static_cast<TSoru*>(AVeri);
        ++s->Sorulan;
        return s->Cevap.load();
    };
    char Metin[256] = {};
    TOturum o(Film->AcKesilir(Utf16(Medya("av.mp4")).c_str(), Metin, sizeof Metin, Sor, &Soru));
    ASSERT_TRUE(o) << Metin;
    EXPECT_GT(Soru.Sorulan, 0) << "the open never asked";
    Soru.Sorulan = 0;
    Soru.Cevap = 1;
    ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), 64, 48), 1);
    const std::vector<TBirim> Birimler = HepsiniOku(o.get(), 16384, true);
    ASSERT_FALSE(Birimler.empty());
    EXPECT_EQ(Birimler.back().Sonuc, ZLV_SON) << ZlvYukle()->Hata(o.get());
    EXPECT_GT(Birimler.size(), 10u);
    EXPECT_EQ(Soru.Sorulan, 0);
}

std::string DosyaBaslangici(const std::string& AYol, std::size_t ABayt, std::size_t* AToplam)
{
    std::ifstream Akis(AYol, std::ios::binary);
    std::string Veri((std::istreambuf_iterator<char>(Akis)), std::istreambuf_iterator<char>());
    *AToplam = Veri.size();
    Veri.resize(std::min(Veri.size(), ABayt));
    return Veri;
}

// A stream that stops after its first 100 kB (the server announces the whole file): the
// pictures that came are read, then reading fails within a bound (a stall is no end of the
// media) with the reason in the text, and closing does not wait.
TEST(ZlvOku, DuranAkistaZamanAsimi)
{
    std::size_t Toplam = 0;
    std::string Bas = DosyaBaslangici(Medya("ara.mkv"), 100 * 1024, &Toplam);
    ASSERT_GT(Toplam, Bas.size() * 2) << "the file must be well over 100 kB";
    TSessizSunucu Sunucu("HTTP/1.1 200 OK\r\nContent-Type: video/x-matroska\r\nContent-Length: " +
                         std::to_string(Toplam) + "\r\n\r\n" + Bas);
    char Metin[256] = {};
    TOturum o(ZlvYukle()->Ac(Utf16(Sunucu.Adres("/ara.mkv")).c_str(), Metin, sizeof Metin));
    ASSERT_TRUE(o) << Metin;
    ASSERT_EQ(ZlvYukle()->HedefBoyut(o.get(), 64, 48), 1);
    auto Baslangic = TSaat::now();
    std::vector<TBirim> Birimler = HepsiniOku(o.get(), 16384, true, 20000);
    const double Sure = Gecen(Baslangic);
    int Resim = 0;
    for (const TBirim& b : Birimler)
        Resim += b.Sonuc == 1;
    ASSERT_FALSE(Birimler.empty());
    EXPECT_EQ(Birimler.back().Sonuc, ZLV_HATA_DONUSUM);
    EXPECT_GT(Resim, 10);
    EXPECT_LT(Resim, 500); // far from the whole file's 500
    EXPECT_EQ(std::string(ZlvYukle()->Hata(o.get())), "okuma: zaman asimi: 5 sn veri gelmedi");
    EXPECT_GE(Sure, 4.5);
    EXPECT_LT(Sure, 20.0);
    auto Kapanis = TSaat::now();
    ZlvYukle()->Kapat(o.Birak());
    EXPECT_LT(Gecen(Kapanis), 1.0);
}

} // namespace
