// Measurements of the FFmpeg engine on a real file, each printed beside a peer run in the same
// process or by the script that starts it (bench/engine/README.md):
//   ff_olcum esitleme DOSYA          A/V offset of every picture handed over, 10 random seeks
//   ff_olcum gecikme DOSYA           Ac / KonumaGit to the first picture at or after the target,
//                                    beside the decoder library's own floor for the same seeks
//   ff_olcum oynat DOSYA SANIYE      plays into a bare 960x540 window, the engine alone (the
//                                    program's own CPU and memory: bench/program)
//   ff_olcum dongu DOSYA SANIYE      plays in a loop and samples the resident size every second
#include "bellek.h"
#include "ses.h"
#include "u_zelvaro_motor_ff.h"
#include "zelvaro_ff.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Saat = std::chrono::steady_clock;

double MsFarki(Saat::time_point A, Saat::time_point B)
{
    return std::chrono::duration<double, std::milli>(B - A).count();
}

void Dondur(int AMs)
{
    const auto son = Saat::now() + std::chrono::milliseconds(AMs);
    while (Saat::now() < son) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Passes everything to the SDL device and lets the watcher read its played count.
class TAraciCihaz final : public ISesCihazi {
public:
    TAraciCihaz(std::atomic<ISesCihazi*>& AGorunen, std::atomic<std::int32_t>& ASaniyeBayt)
        : FIc(SdlSesCihaziYarat()), FSaniyeBayt(ASaniyeBayt)
    {
        AGorunen = FIc.get();
    }
    bool Ac(std::int32_t AHz, std::int32_t AKanal) override
    {
        FSaniyeBayt = AHz * AKanal * 2;
        return FIc->Ac(AHz, AKanal);
    }
    void Kapat() override { FIc->Kapat(); }
    void Yaz(TSesBlogu& ABlok) override { FIc->Yaz(ABlok); }
    void Sifirla() override { FIc->Sifirla(); }
    void Duraklat() override { FIc->Duraklat(); }
    void Devam() override { FIc->Devam(); }
    std::int64_t CalinanBayt() override { return FIc->CalinanBayt(); }
    void SesDuzeyi(std::uint16_t ASol, std::uint16_t ASag) override { FIc->SesDuzeyi(ASol, ASag); }
    std::string Hata() override { return FIc->Hata(); }
    void BittiBildirimi(std::function<void()> AGeri) override
    {
        FIc->BittiBildirimi(std::move(AGeri));
    }
    void TamponSuresiAyarla(std::int32_t AMs) override { FIc->TamponSuresiAyarla(AMs); }

private:
    std::unique_ptr<ISesCihazi> FIc;
    std::atomic<std::int32_t>& FSaniyeBayt;
};

// The sync watcher: keeps the chunks written since the last reset and, for every picture,
// works out which sound the device is playing at that moment.
class TEsitlemeGozlemci final : public IFFGozlemci {
public:
    std::atomic<ISesCihazi*> Cihaz{nullptr};
    // The format the device was opened with (rate × channels × 2).
    std::atomic<std::int32_t> SaniyeBayt{192000};
    std::mutex Kilit;
    std::vector<double> Farklar; // |offset| in ms of the pictures that count
    std::int64_t Hedef = 0;      // a picture before it (catch-up after a seek) does not count
    bool IlkAtla = true;         // the first picture at or after Hedef does not count
    bool Sayiyor = false;

    void SesSifirlandi() override
    {
        FParca.clear();
        FToplam = 0;
        std::lock_guard k(Kilit);
        if (FBekleyen) {
            FBekleyen = false;
            FYapildi = true;
        }
    }
    void SesYazildi(std::int64_t AMs, std::int32_t ABayt) override
    {
        FParca.push_back({FToplam, AMs, ABayt});
        FToplam += ABayt;
    }
    void KareVerildi(std::int64_t AMs) override
    {
        ISesCihazi* cihaz = Cihaz;
        if (cihaz == nullptr || AMs < 0 || FParca.empty())
            return;
        const std::int64_t calinan = cihaz->CalinanBayt();
        const TParca* p = nullptr;
        for (const TParca& q : FParca)
            if (q.Bas <= calinan)
                p = &q;
        if (p == nullptr || p->Ms < 0)
            return;
        const double sesMs = static_cast<double>(p->Ms) +
                             static_cast<double>(calinan - p->Bas) * 1000.0 / SaniyeBayt.load();
        std::lock_guard k(Kilit);
        if (!Sayiyor || !FYapildi || AMs < Hedef)
            return;
        if (IlkAtla) {
            IlkAtla = false;
            return;
        }
        const double fark = static_cast<double>(AMs) - sesMs;
        Farklar.push_back(std::fabs(fark));
        if (getenv("FF_AYRINTI") && std::fabs(fark) > 10)
            fprintf(stderr,
                    "fark %.1f kare %lld ses %.1f hedef %lld calinan %lld yazilan %lld "
                    "parca %zu\n",
                    fark, static_cast<long long>(AMs), sesMs, static_cast<long long>(Hedef),
                    static_cast<long long>(calinan), static_cast<long long>(FToplam),
                    FParca.size());
    }
    void Ara(std::int64_t AHedef)
    {
        std::lock_guard k(Kilit);
        Hedef = AHedef;
        IlkAtla = true;
        FBekleyen = true;
        FYapildi = false;
    }

private:
    struct TParca {
        std::int64_t Bas;
        std::int64_t Ms;
        std::int32_t Bayt;
    };
    std::vector<TParca> FParca; // decode thread only
    std::int64_t FToplam = 0;
    // Under Kilit: a seek was asked for / the engine has carried it out (reset the device).
    bool FBekleyen = false;
    bool FYapildi = true;
};

double Yuzdelik(std::vector<double> A, double AOran)
{
    if (A.empty())
        return NAN;
    std::sort(A.begin(), A.end());
    const size_t i = std::min(
        A.size() - 1, static_cast<size_t>(std::ceil(AOran * static_cast<double>(A.size()))) - 1);
    return A[i];
}

class TAlan : public QWidget {
public:
    TFFMotor* Motor = nullptr;
    int Son = 0;
    std::function<void()> Bitti; // at each end of the media

protected:
    bool event(QEvent* AOlay) override
    {
        if (AOlay->type() == MotorOlayTuru) {
            if (Motor && Motor->OlayIsle()) {
                ++Son;
                if (Bitti)
                    Bitti();
            }
            return true;
        }
        return QWidget::event(AOlay);
    }
    void paintEvent(QPaintEvent*) override
    {
        // As the player's frame surface: the frame, and black only where it leaves room.
        QPainter p(this);
        const QRect resim = Motor ? Motor->KareCiz(p) : QRect();
        for (const QRect& bos : QRegion(rect()).subtracted(QRegion(resim)))
            p.fillRect(bos, Qt::black);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (Motor)
            Motor->VideoYerlestir({0, 0, width(), height()});
    }
};

// ABekleme: the least time spent after each seek; a file with rare pictures needs several of
// its picture intervals there, or no picture after the first counts.
int Esitleme(const QString& ADosya, int ABekleme, const char* AAd)
{
    TEsitlemeGozlemci g;
    TFFMotor m([&g] { return std::make_unique<TAraciCihaz>(g.Cihaz, g.SaniyeBayt); });
    m.GozlemciAyarla(&g);
    TAlan alan;
    alan.Motor = &m;
    if (!m.Ac(ADosya, &alan, &alan)) {
        fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
        return 1;
    }
    alan.resize(960, 540);
    m.VideoYerlestir({0, 0, 960, 540});
    m.Oynat();
    Dondur(1000);
    {
        std::lock_guard k(g.Kilit);
        g.Sayiyor = true;
    }
    std::mt19937 r(7);
    const std::int64_t sure = m.SureMs();
    for (int i = 0; i < 10; ++i) {
        const std::int64_t hedef = static_cast<std::int64_t>(
            r() % static_cast<std::uint64_t>(std::max<std::int64_t>(1, sure - 2500 - ABekleme)));
        g.Ara(hedef);
        m.KonumaGit(hedef);
        Dondur(ABekleme + static_cast<int>(r() % 500));
    }
    m.Kapat();
    std::lock_guard k(g.Kilit);
    printf("%s: %zu kare, |fark| medyan %.2f ms, p99 %.2f ms, en cok %.2f ms "
           "(hedef p99 <= 10, en cok <= 40)\n",
           AAd, g.Farklar.size(), Yuzdelik(g.Farklar, 0.5), Yuzdelik(g.Farklar, 0.99),
           Yuzdelik(g.Farklar, 1.0));
    return 0;
}

// The watcher of the latency run: the stamp and time of the latest picture.
class TKareGozlemci final : public IFFGozlemci {
public:
    std::atomic<std::int64_t> Esik{INT64_MAX};
    std::atomic<bool> Geldi{false};
    Saat::time_point Zaman;
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override
    {
        if (!Geldi && AMs >= Esik) {
            Zaman = Saat::now();
            Geldi = true;
        }
    }
};

bool Bekle(TKareGozlemci& AG, int AMs)
{
    const auto son = Saat::now() + std::chrono::milliseconds(AMs);
    while (!AG.Geldi && Saat::now() < son) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return AG.Geldi;
}

// The decoder library's floor for the same seek: zlv_ara, then zlv_oku until a picture at or
// after the target, at the engine's picture size.
struct TTaban {
    zlv_ac_t Ac;
    zlv_ara_t Ara;
    zlv_oku_t Oku;
    zlv_hedef_boyut_t Boyut;
    zlv_kapat_t Kapat;
};

int Gecikme(const QString& ADosya)
{
    void* k = dlopen(ZELVARO_BIN_DIR "/libzelvaro_ff.so", RTLD_NOW);
    if (!k) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    TTaban t{reinterpret_cast<zlv_ac_t>(dlsym(k, "zlv_ac")),
             reinterpret_cast<zlv_ara_t>(dlsym(k, "zlv_ara")),
             reinterpret_cast<zlv_oku_t>(dlsym(k, "zlv_oku")),
             reinterpret_cast<zlv_hedef_boyut_t>(dlsym(k, "zlv_hedef_boyut")),
             reinterpret_cast<zlv_kapat_t>(dlsym(k, "zlv_kapat"))};

    TKareGozlemci g;
    TFFMotor m;
    m.GozlemciAyarla(&g);
    TAlan alan;
    alan.Motor = &m;
    g.Esik = 0;
    const auto acBas = Saat::now();
    if (!m.Ac(ADosya, &alan, &alan)) {
        fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
        return 1;
    }
    m.VideoYerlestir({0, 0, 960, 540});
    m.Oynat();
    Bekle(g, 3000);
    const double acMs = MsFarki(acBas, g.Zaman);

    const std::u16string yol = ADosya.toStdU16String();
    char hata[256] = {};
    zlv_oturum* o = t.Ac(yol.c_str(), hata, sizeof hata);
    t.Boyut(o, 960, 540);
    std::vector<std::uint8_t> resim(960 * 540 * 4);
    std::vector<std::uint8_t> ses(192000);

    std::mt19937 r(11);
    const std::int64_t sure = m.SureMs();
    std::vector<double> bizim, taban;
    for (int i = 0; i < 20; ++i) {
        const std::int64_t hedef =
            static_cast<std::int64_t>(r() % std::max<std::int64_t>(1, sure - 1500));
        Dondur(150);
        g.Geldi = false;
        g.Esik = hedef;
        const auto bas = Saat::now();
        m.KonumaGit(hedef);
        if (Bekle(g, 5000))
            bizim.push_back(MsFarki(bas, g.Zaman));

        // The floor runs alone: the engine is paused meanwhile.
        m.Duraklat();
        Dondur(30);
        const auto tBas = Saat::now();
        t.Ara(o, hedef);
        for (;;) {
            std::int64_t rm = -1, sm = -1;
            std::int32_t b = 0;
            const int sonuc = t.Oku(o, resim.data(), &rm, ses.data(), 192000, &b, &sm);
            if (sonuc <= 0 || (sonuc == ZLV_GORUNTU && rm >= hedef))
                break;
        }
        taban.push_back(MsFarki(tBas, Saat::now()));
        m.Oynat();
    }
    t.Kapat(o);
    m.Kapat();
    const double bm = Yuzdelik(bizim, 0.5), tm = Yuzdelik(taban, 0.5);
    printf("acma: ilk kareye %.1f ms\n", acMs);
    printf("arama: %zu arama, ilk hedef karesine medyan %.1f ms (hedef <= 150); kutuphane "
           "tabani medyan %.1f ms; oran %.2f\n",
           bizim.size(), bm, tm, bm / tm);
    return 0;
}

long RssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

int Oynat(const QString& ADosya, int ASaniye, bool ADongu)
{
    TFFMotor m;
    TAlan alan;
    alan.Motor = &m;
    alan.resize(960, 540);
    alan.show();
    if (!m.Ac(ADosya, &alan, &alan)) {
        fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
        return 1;
    }
    m.VideoYerlestir({0, 0, alan.width(), alan.height()});
    m.Oynat();
    // Driven by the event loop, as the player is: no polling of our own adds wake-ups to the
    // process's CPU time.
    QEventLoop dongu;
    long onda = -1, enCok = 0;
    int s = 0;
    alan.Bitti = [&] {
        if (!ADongu) {
            dongu.quit();
            return;
        }
        m.KonumaGit(0);
        m.Oynat();
    };
    QTimer saniye;
    saniye.setTimerType(Qt::PreciseTimer);
    QObject::connect(&saniye, &QTimer::timeout, [&] {
        ++s;
        const long rss = RssKb();
        if (ADongu && getenv("FF_AYRINTI") && s % 10 == 0)
            fprintf(stderr, "%d s: %ld kB\n", s, rss);
        if (s == 10)
            onda = rss;
        if (s > 10)
            enCok = std::max(enCok, rss);
        if (s >= ASaniye)
            dongu.quit();
    });
    saniye.start(1000);
    dongu.exec();
    m.Kapat();
    if (ADongu)
        printf("dongu: %d s, bellek 10. saniyede %ld kB, sonra en cok %ld kB, artis %ld kB "
               "(hedef <= 2048)\n",
               ASaniye, onda, enCok, enCok - onda);
    return 0;
}

// The watcher of the timing run: when each picture was handed over.
class TZamanGozlemci final : public IFFGozlemci {
public:
    std::mutex Kilit;
    std::vector<std::pair<Saat::time_point, std::int64_t>> Teslim;
    void SesSifirlandi() override {}
    void SesYazildi(std::int64_t, std::int32_t) override {}
    void KareVerildi(std::int64_t AMs) override
    {
        std::lock_guard k(Kilit);
        Teslim.emplace_back(Saat::now(), AMs);
    }
};

// Plays the file to its end on SDL's dummy driver. For each picture: the media time of the
// sound the device is playing when it is handed over, minus its stamp (how late it comes by
// the sound, as the sync watcher works it out), and its hand-off time minus its stamp against
// the earliest such difference after the first picture (by the wall clock).
int Zamanlama(const QString& ADosya)
{
    TEsitlemeGozlemci g;
    TZamanGozlemci z;
    struct TIkili final : IFFGozlemci {
        IFFGozlemci* A;
        IFFGozlemci* B;
        TIkili(IFFGozlemci* AA, IFFGozlemci* AB) : A(AA), B(AB) {}
        void SesSifirlandi() override { A->SesSifirlandi(), B->SesSifirlandi(); }
        void SesYazildi(std::int64_t AMs, std::int32_t ABayt) override
        {
            A->SesYazildi(AMs, ABayt);
            B->SesYazildi(AMs, ABayt);
        }
        void KareVerildi(std::int64_t AMs) override
        {
            A->KareVerildi(AMs);
            B->KareVerildi(AMs);
        }
    } ikili(&g, &z);
    {
        std::lock_guard k(g.Kilit);
        g.Sayiyor = true;
        g.IlkAtla = false;
    }
    TFFMotor m([&g] { return std::make_unique<TAraciCihaz>(g.Cihaz, g.SaniyeBayt); });
    m.GozlemciAyarla(&ikili);
    TAlan alan;
    alan.Motor = &m;
    if (!m.Ac(ADosya, &alan, &alan)) {
        fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
        return 1;
    }
    m.VideoYerlestir({0, 0, 960, 540});
    m.Oynat();
    const auto son = Saat::now() + std::chrono::milliseconds(m.SureMs() + 8000);
    while (alan.Son == 0 && Saat::now() < son)
        Dondur(20);
    m.Kapat();
    std::lock_guard k(z.Kilit);
    std::vector<double> gec;
    double enAz = 1e18;
    auto fark = [](const std::pair<Saat::time_point, std::int64_t>& AT) {
        return std::chrono::duration<double, std::milli>(AT.first.time_since_epoch()).count() -
               static_cast<double>(AT.second);
    };
    for (size_t i = 1; i < z.Teslim.size(); ++i)
        enAz = std::min(enAz, fark(z.Teslim[i]));
    for (size_t i = 1; i < z.Teslim.size(); ++i)
        gec.push_back(fark(z.Teslim[i]) - enAz);
    std::lock_guard kg(g.Kilit);
    printf("zamanlama_1fps: %zu kare; sese gore |fark| medyan %.1f ms, en cok %.1f ms (hedef <= "
           "40); duvar saatine gore gecikme medyan %.1f ms, en cok %.1f ms\n",
           z.Teslim.size(), Yuzdelik(g.Farklar, 0.5), Yuzdelik(g.Farklar, 1.0), Yuzdelik(gec, 0.5),
           Yuzdelik(gec, 1.0));
    return 0;
}

// CPU time (ms) and context switches (voluntary + involuntary) of the process's threads, in
// total and for the engine's own (named zlv_*) threads.
struct TIpOlcu {
    double CpuMs = 0;
    long Uyanma = 0;
    double MotorCpuMs = 0;
    long MotorUyanma = 0;
};

TIpOlcu IpleriOlc()
{
    TIpOlcu o;
    const long tik = sysconf(_SC_CLK_TCK);
    const QDir gorevler(QStringLiteral("/proc/self/task"));
    for (const QString& g : gorevler.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile durum(gorevler.filePath(g + QStringLiteral("/status")));
        QFile stat(gorevler.filePath(g + QStringLiteral("/stat")));
        if (!durum.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        QByteArray ad;
        long anahtar = 0;
        for (const QByteArray& satir : durum.readAll().split('\n')) {
            if (satir.startsWith("Name:"))
                ad = satir.mid(5).trimmed();
            if (satir.startsWith("voluntary_ctxt_switches:") ||
                satir.startsWith("nonvoluntary_ctxt_switches:"))
                anahtar += satir.mid(satir.indexOf(':') + 1).trimmed().toLong();
        }
        // Fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
        const QByteArray s = stat.readAll();
        const QList<QByteArray> alan = s.mid(s.lastIndexOf(')') + 2).split(' ');
        const double cpu = alan.size() > 12 ? (alan[11].toDouble() + alan[12].toDouble()) * 1000.0 /
                                                  static_cast<double>(tik)
                                            : 0;
        o.CpuMs += cpu;
        o.Uyanma += anahtar;
        if (ad.startsWith("zlv_")) {
            o.MotorCpuMs += cpu;
            o.MotorUyanma += anahtar;
        }
    }
    return o;
}

// Plays ADosya for a second, pauses, and measures 10 s of the pause without turning the event
// loop (nothing is painted while paused): CPU and wake-ups of the whole process and of the
// engine's threads, beside the same figures with the engine closed (the process's own floor).
int Duraklatma(const QString& ADosya)
{
    static constexpr int OlcumMs = 10000;
    auto olc = [](TIpOlcu& AO) {
        const TIpOlcu a = IpleriOlc();
        std::this_thread::sleep_for(std::chrono::milliseconds(OlcumMs));
        const TIpOlcu b = IpleriOlc();
        AO = {b.CpuMs - a.CpuMs, b.Uyanma - a.Uyanma, b.MotorCpuMs - a.MotorCpuMs,
              b.MotorUyanma - a.MotorUyanma};
    };
    TIpOlcu duraklatilmis, kapali;
    {
        TFFMotor m;
        TAlan alan;
        alan.Motor = &m;
        if (!m.Ac(ADosya, &alan, &alan)) {
            fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
            return 1;
        }
        m.Oynat();
        Dondur(1000);
        m.Duraklat();
        const std::int64_t konum = m.KonumMs();
        Dondur(200);
        olc(duraklatilmis);
        const std::int64_t sonra = m.KonumMs();
        m.Kapat();
        printf("duraklatma: konum %lld ms, 10 s sonra %lld ms (hedef: ayni)\n",
               static_cast<long long>(konum), static_cast<long long>(sonra));
    }
    olc(kapali);
    const double saniye = OlcumMs / 1000.0;
    printf("duraklatma: motor iplikleri %.3f %% cekirdek, %.1f uyanma/s (hedef <= 5); surec %.3f "
           "%% cekirdek, %.1f uyanma/s (hedef <= 0.2 %%); motor kapaliyken surec %.3f %%, "
           "%.1f uyanma/s\n",
           duraklatilmis.MotorCpuMs / OlcumMs * 100,
           static_cast<double>(duraklatilmis.MotorUyanma) / saniye,
           duraklatilmis.CpuMs / OlcumMs * 100, static_cast<double>(duraklatilmis.Uyanma) / saniye,
           kapali.CpuMs / OlcumMs * 100, static_cast<double>(kapali.Uyanma) / saniye);
    return 0;
}

// Switching items as the N key does: Ac of the next file (which closes the current one) and
// Oynat, on the window thread, 30 times each: between items of one sound format, alternating
// between two formats, and cycling through three (more formats than the engine keeps devices
// for, so that every switch closes a device and opens one: the peer). Median and largest
// window-thread time of a switch.
int Gecis(const QStringList& ADosyalar)
{
    TFFMotor m;
    TAlan alan;
    alan.Motor = &m;
    auto tur = [&](int AAdet, std::vector<double>& ASure) {
        for (int i = 0; i < 31; ++i) {
            const auto bas = Saat::now();
            if (!m.Ac(ADosyalar[i % AAdet], &alan, &alan))
                return false;
            m.Oynat();
            const double ms = MsFarki(bas, Saat::now());
            if (i > 0)
                ASure.push_back(ms);
            Dondur(150);
        }
        return true;
    };
    std::vector<double> tek, iki, uc;
    if (!tur(1, tek) || !tur(2, iki) || !tur(3, uc)) {
        fprintf(stderr, "acilamadi: %s\n", qPrintable(m.SonHata()));
        return 1;
    }
    m.Kapat();
    printf("gecis: ayni bicimde medyan %.1f ms, en cok %.1f ms; iki bicim arasinda medyan %.1f ms, "
           "en cok %.1f ms (hedef <= 15); uc bicim dolasarak (her geciste cihaz kapanip acilir) "
           "medyan %.1f ms, en cok %.1f ms; oran %.2f\n",
           Yuzdelik(tek, 0.5), Yuzdelik(tek, 1.0), Yuzdelik(iki, 0.5), Yuzdelik(iki, 1.0),
           Yuzdelik(uc, 0.5), Yuzdelik(uc, 1.0), Yuzdelik(iki, 0.5) / Yuzdelik(uc, 0.5));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The player's allocator policy, so that memory is measured as the player runs.
    BellekAyiricisiniAyarla();
    QApplication uygulama(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() >= 3 && a[1] == QLatin1String("esitleme"))
        return Esitleme(a[2], a.size() >= 4 ? a[3].toInt() : 700,
                        a.size() >= 4 ? "esitleme_1fps" : "esitleme");
    if (a.size() >= 3 && a[1] == QLatin1String("zamanlama"))
        return Zamanlama(a[2]);
    if (a.size() >= 3 && a[1] == QLatin1String("duraklatma"))
        return Duraklatma(a[2]);
    if (a.size() >= 5 && a[1] == QLatin1String("gecis"))
        return Gecis(a.mid(2, 3));
    if (a.size() >= 3 && a[1] == QLatin1String("gecikme"))
        return Gecikme(a[2]);
    if (a.size() >= 4 && (a[1] == QLatin1String("oynat") || a[1] == QLatin1String("dongu")))
        return Oynat(a[2], a[3].toInt(), a[1] == QLatin1String("dongu"));
    fprintf(stderr, "kullanim: ff_olcum esitleme DOSYA [BEKLEME_MS] | gecikme|zamanlama|"
                    "duraklatma DOSYA | gecis A B C | oynat|dongu DOSYA SANIYE\n");
    return 2;
}
