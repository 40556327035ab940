// Play list benchmark. Prints each figure beside a peer measured in the same run:
//  - KlasorEkle over a generated tree (100 000 media files in 1 000 folders, plus other
//    files and a few per-folder lists) against `find DIR -type f | sort`; target <= 2.0;
//  - M3uYaz / M3uOku of 100 000 and 200 000 entries, against plain I/O of the same bytes;
//    target < 0.5 s at 100 000 and 200 000 <= 2.2 x 100 000.
// Usage: liste_olcum [FOLDER]  (the tree goes into a temporary folder under FOLDER or /tmp)
#include "u_zelvaro_liste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using TSaat = std::chrono::steady_clock;

// Wall time in seconds, so waiting for the disk and for child processes counts as well as CPU
// time.
double Sure(const std::function<void()>& AIs)
{
    const auto Bas = TSaat::now();
    AIs();
    return std::chrono::duration<double>(TSaat::now() - Bas).count();
}

// Other load on the machine can only add time, so the smallest value is the least disturbed.
// ASureler must not be empty.
double EnAz(const std::vector<double>& ASureler)
{
    return *std::min_element(ASureler.begin(), ASureler.end());
}

double Ortanca(std::vector<double> ASureler)
{
    std::sort(ASureler.begin(), ASureler.end());
    const std::size_t N = ASureler.size();
    return N % 2 ? ASureler[N / 2] : (ASureler[N / 2 - 1] + ASureler[N / 2]) / 2;
}

// Creates the file or cuts an existing one to zero length. The scan is measured on names and
// folders, so the files carry no content.
bool BosDosya(const QString& AYol)
{
    const int T = ::open(QFile::encodeName(AYol).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (T < 0)
        return false;
    ::close(T);
    return true;
}

// 10 top folders x 100 sub-folders; each sub-folder 100 media files and 20 others; every
// 100th sub-folder also has a zelvaro.m3u8 naming 20 of its files.
bool AgacKur(const QString& AKok, int& AMedya)
{
    static const char* const KUzantilar[] = {".mp3", ".flac", ".ogg", ".m4a", ".mkv"};
    static const char* const KDigerleri[] = {".jpg", ".txt", ".nfo", ".cue"};
    AMedya = 0;
    // The loops make 10 * 100 * 100 = 100000 media files, 20000 others and 10 lists, so find
    // prints 120010 names while AMedya ends at 100000.
    for (int u = 0; u < 10; ++u) {
        for (int a = 0; a < 100; ++a) {
            const QString Klasor = QString("%1/Sanatçı %2/Albüm %3").arg(AKok).arg(u).arg(a);
            if (!QDir().mkpath(Klasor))
                return false;
            for (int d = 0; d < 100; ++d) {
                // 37 and 100 share no factor, so d * 37 % 100 gives each number from 00 to 99 once
                // per folder, out of order: 00, 37, 74, 11. No two names clash, whatever the
                // prefix. For d = 3 the name is "Zeki - Şarkı 11.m4a".
                const QString Ad = QString("%1/%2 - Şarkı %3%4")
                                       .arg(Klasor)
                                       .arg(d % 7 == 0 ? "ıslak"
                                            : d % 3    ? "çalgı"
                                                       : "Zeki")
                                       .arg((d * 37) % 100, 2, 10, QChar('0'))
                                       .arg(KUzantilar[d % 5]);
                if (!BosDosya(Ad))
                    return false;
                ++AMedya;
            }
            for (int d = 0; d < 20; ++d) {
                if (!BosDosya(QString("%1/ek %2%3").arg(Klasor).arg(d).arg(KDigerleri[d % 4])))
                    return false;
            }
            // a runs from 0 to 99, so this holds only for the first sub-folder of each top folder.
            if (a % 100 == 0) {
                QFile Liste(Klasor + "/zelvaro.m3u8");
                if (!Liste.open(QIODevice::WriteOnly))
                    return false;
                for (int d = 0; d < 20; ++d)
                    Liste.write(QString("#EXTINF:-1,Parça %1\r\nçalgı - Şarkı %2.flac\r\n")
                                    .arg(d)
                                    .arg(d, 2, 10, QChar('0'))
                                    .toUtf8());
            }
        }
    }
    return true;
}

void TaramaOlc(const QString& AKok)
{
    int Medya = 0;
    const double Kurulum = Sure([&] {
        if (!AgacKur(AKok, Medya)) {
            std::fprintf(stderr, "agac kurulamadi: %s\n", qPrintable(AKok));
            std::exit(1);
        }
    });
    std::printf("agac: %d medya dosyasi, 1000 klasor (%.2f s)\n", Medya, Kurulum);

    const QByteArray Komut = "find '" + QFile::encodeName(AKok) + "' -type f | sort > /dev/null";
    auto Find = [&] {
        if (std::system(Komut.constData()) != 0)
            std::fprintf(stderr, "find | sort basarisiz\n");
    };
    int Eklenen = 0;
    auto Tara = [&] {
        TCalmaListesi L;
        Eklenen = L.KlasorEkle(AKok);
    };
    Find(); // warms the directory cache for both
    Tara();
    // Taking turns, so that both meet the same load of the machine.
    std::vector<double> TFind, TTara;
    for (int i = 0; i < 7; ++i) {
        TFind.push_back(Sure(Find));
        TTara.push_back(Sure(Tara));
    }
    const char* Yerel = std::getenv("LC_ALL") ? std::getenv("LC_ALL")
                        : std::getenv("LANG") ? std::getenv("LANG")
                                              : "(tanimsiz)";
    std::printf("klasor_tarama: KlasorEkle %d oge, en az %.3f, ortanca %.3f s; find | sort "
                "(LC_ALL/LANG=%s) en az %.3f, ortanca %.3f s; ortancalarin orani %.2f "
                "(hedef <= 2.0; 7 tur)\n",
                Eklenen, EnAz(TTara), Ortanca(TTara), Yerel, EnAz(TFind), Ortanca(TFind),
                Ortanca(TTara) / Ortanca(TFind));
}

// Liste is filled once by M3uKur and serves every round; each M3uTur adds one time to each vector.
// HamYazma and HamOkuma hold the plain I/O peers.
struct TM3uOlcumu {
    int Adet = 0;
    QString Dosya;
    TCalmaListesi Liste;
    std::vector<double> Yazma, Bicim, Okuma, HamYazma, HamOkuma;
    qsizetype Bayt = 0;
};

void M3uKur(TM3uOlcumu& AO, const QString& AKlasor, int AAdet)
{
    AO.Adet = AAdet;
    AO.Dosya = QString("%1/liste_%2.m3u8").arg(AKlasor).arg(AAdet);
    for (int i = 0; i < AAdet; ++i) {
        // Every tenth entry lies outside AKlasor and has an empty title: i = 9 gives
        // "/baska/yer/Sanatçı 9/parça 9.mp3". The others lie below AKlasor and have a title. The
        // paths are only text; no such files are made.
        if (i % 10 == 9)
            AO.Liste.Ekle(QString("/baska/yer/Sanatçı %1/parça %2.mp3").arg(i % 97).arg(i), "");
        else
            AO.Liste.Ekle(
                QString("%1/alt %2/Şarkı numarası %3.flac").arg(AKlasor).arg(i % 89).arg(i),
                QString("Sanatçı %1 - Şarkı %2").arg(i % 97).arg(i));
    }
}

// One round: write, format only, read into a fresh list, then plain I/O of the same bytes.
void M3uTur(TM3uOlcumu& AO, const QString& AKlasor)
{
    // Has to come first, as both the list reading and the plain reading below use the file it
    // writes.
    AO.Yazma.push_back(Sure([&] { AO.Liste.M3uYaz(AO.Dosya); }));
    QByteArray Bellekte;
    // Formats in memory without touching the disk, so the report can tell this share from the file
    // work in M3uYaz.
    AO.Bicim.push_back(Sure([&] { Bellekte = AO.Liste.M3uVerisi(AKlasor + "/"); }));
    // Made here and released by the reset below, both outside the timed calls, so Okuma holds the
    // reading alone.
    auto Geri = std::make_unique<TCalmaListesi>();
    AO.Okuma.push_back(Sure([&] { Geri->M3uOku(AO.Dosya, false); }));
    // A reading that dropped entries would look fast, so a wrong count ends the run instead of
    // entering the figures.
    if (Geri->Sayi() != AO.Adet) {
        std::fprintf(stderr, "okunan %d, beklenen %d\n", Geri->Sayi(), AO.Adet);
        std::exit(1);
    }
    Geri.reset();
    QByteArray Veri;
    AO.HamOkuma.push_back(Sure([&] {
        QFile F(AO.Dosya);
        if (F.open(QIODevice::ReadOnly))
            Veri = F.readAll();
    }));
    AO.Bayt = Veri.size();
    // Writes the bytes just read to a separate file, leaving AO.Dosya as it was. F is closed at
    // the end of the lambda, so flushing its buffer is timed too.
    AO.HamYazma.push_back(Sure([&] {
        QFile F(AO.Dosya + ".ham");
        if (F.open(QIODevice::WriteOnly))
            F.write(Veri);
    }));
}

void M3uRapor(const TM3uOlcumu& AO)
{
    std::printf("M3U %d oge (%.1f MB): yazma %.3f s (duz yazmanin %.1f kati; bicimleme %.3f s, "
                "gerisi dosya ve diske esitleme), okuma %.3f s (duz okumanin %.1f kati)\n",
                AO.Adet, static_cast<double>(AO.Bayt) / 1e6, EnAz(AO.Yazma),
                EnAz(AO.Yazma) / EnAz(AO.HamYazma), EnAz(AO.Bicim), EnAz(AO.Okuma),
                EnAz(AO.Okuma) / EnAz(AO.HamOkuma));
}

// One M3uOku into an empty list in a process of its own, as the program reads its session
// list at start: seconds, or a negative number on failure.
double TazeOku(const QString& ADosya, int AAdet)
{
    const QByteArray Komut = "'" + QFile::encodeName(QCoreApplication::applicationFilePath()) +
                             "' oku '" + QFile::encodeName(ADosya) + "'";
    FILE* Boru = ::popen(Komut.constData(), "r");
    if (!Boru)
        return -1;
    double Saniye = -1;
    int Okunan = -1;
    if (std::fscanf(Boru, "%lf %d", &Saniye, &Okunan) != 2)
        Saniye = -1;
    if (::pclose(Boru) != 0 || Okunan != AAdet)
        return -1;
    return Saniye;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication Uygulama(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "oku") {
        TCalmaListesi L;
        const double S = Sure([&] { L.M3uOku(QString::fromLocal8Bit(argv[2]), false); });
        std::printf("%.6f %d\n", S, L.Sayi());
        return 0;
    }
    const QString Ust = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir Gecici(Ust + "/liste_olcum_XXXXXX");
    if (!Gecici.isValid()) {
        std::fprintf(stderr, "gecici klasor olusturulamadi: %s\n", qPrintable(Ust));
        return 1;
    }
    const QByteArray Kip = argc > 2 ? QByteArray(argv[2]) : QByteArray("hepsi");
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    if (Kip == "hepsi" || Kip == "tarama")
        TaramaOlc(Gecici.path() + "/agac");
    if (Kip == "tarama")
        return 0;

    // The two sizes take turns, so that both meet the same machine load; the best of seven
    // rounds is kept.
    TM3uOlcumu Kucuk, Buyuk;
    M3uKur(Kucuk, Gecici.path(), 100000);
    M3uKur(Buyuk, Gecici.path(), 200000);
    for (int i = 0; i < 7; ++i) {
        M3uTur(Kucuk, Gecici.path());
        M3uTur(Buyuk, Gecici.path());
    }
    M3uRapor(Kucuk);
    M3uRapor(Buyuk);
    std::printf("ayni surecte 200k/100k: yazma %.2f, bicimleme %.2f, okuma %.2f; "
                "100k hedefi < 0.5 s: yazma %s, okuma %s\n",
                EnAz(Buyuk.Yazma) / EnAz(Kucuk.Yazma), EnAz(Buyuk.Bicim) / EnAz(Kucuk.Bicim),
                EnAz(Buyuk.Okuma) / EnAz(Kucuk.Okuma), EnAz(Kucuk.Yazma) < 0.5 ? "tamam" : "ASILDI",
                EnAz(Kucuk.Okuma) < 0.5 ? "tamam" : "ASILDI");
    // The same reads, each in a fresh process, the two sizes taking turns: what the program's
    // start pays. Within one process the 100 000 read of a round finds the heap that the
    // previous round freed still mapped, while the 200 000 one has to fault part of it in
    // again after the allocator gave it back, which makes the in-process ratio above
    // larger than the work.
    std::vector<double> TazeKucuk, TazeBuyuk;
    constexpr int KTazeTur = 15;
    for (int i = 0; i < KTazeTur; ++i) {
        TazeKucuk.push_back(TazeOku(Kucuk.Dosya, Kucuk.Adet));
        TazeBuyuk.push_back(TazeOku(Buyuk.Dosya, Buyuk.Adet));
        if (TazeKucuk.back() < 0 || TazeBuyuk.back() < 0) {
            std::fprintf(stderr, "taze surecte okuma basarisiz\n");
            return 1;
        }
    }
    std::printf("m3u_okuma (taze surecte): 100 000 oge en az %.3f, ortanca %.3f s; 200 000 oge "
                "en az %.3f, ortanca %.3f s; ortancalarin orani %.2f (hedef <= 2.2; %d tur)\n",
                EnAz(TazeKucuk), Ortanca(TazeKucuk), EnAz(TazeBuyuk), Ortanca(TazeBuyuk),
                Ortanca(TazeBuyuk) / Ortanca(TazeKucuk), KTazeTur);
    return 0;
}
