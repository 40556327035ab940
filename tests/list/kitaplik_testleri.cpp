// The library's database on real files: what is not a usable database is set aside and a new
// one made; a writer killed at random moments leaves a whole database with every committed
// row; a full disk keeps the database as it was.
#include "u_zelvaro_kitaplik_izleyici.h"
#include "u_zelvaro_kitaplik_tarayici.h"
#include "u_zelvaro_kitaplik_vt.h"
#include "u_zelvaro_liste.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

TKitaplikKaydi Kayit(int AI, int ADolgu = 0)
{
    TKitaplikKaydi K;
    K.Yol = QStringLiteral("/müzik/sanatçı %1/parça %2.flac").arg(AI / 10).arg(AI);
    K.Kimlik = {1000 + AI, 2000 + AI};
    K.Bilgi.SureMs = 1000 * AI;
    K.Bilgi.Sanatci = QStringLiteral("Sanatçı %1").arg(AI / 10);
    K.Bilgi.Baslik = QStringLiteral("Şarkı %1").arg(AI) + QString(ADolgu, u'x');
    K.Bilgi.Album = QStringLiteral("Albüm %1").arg(AI / 5);
    K.Bilgi.ParcaNo = AI % 5 + 1;
    K.Bilgi.Yil = 1990 + AI % 30;
    K.Bilgi.Kazanc.ParcaDb = -6.5;
    return K;
}

std::vector<TKitaplikKaydi> Kayitlar(int ABas, int AN, int ADolgu = 0)
{
    std::vector<TKitaplikKaydi> Sonuc;
    for (int i = ABas; i < ABas + AN; ++i)
        Sonuc.push_back(Kayit(i, ADolgu));
    return Sonuc;
}

// What the database at AYol holds, read with SQLite itself: the integrity check's answer and
// the paths.
struct TIcerik {
    QString Denetim;
    QSet<QString> Yollar;
};

TIcerik IcerikOku(const QString& AYol)
{
    TIcerik Sonuc;
    sqlite3* Vt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(AYol).constData(), &Vt, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        Sonuc.Denetim = QString::fromUtf8(sqlite3_errmsg(Vt));
        sqlite3_close(Vt);
        return Sonuc;
    }
    sqlite3_stmt* D = nullptr;
    sqlite3_prepare_v2(Vt, "PRAGMA integrity_check", -1, &D, nullptr);
    while (sqlite3_step(D) == SQLITE_ROW)
        Sonuc.Denetim +=
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(D, 0)));
    sqlite3_finalize(D);
    sqlite3_prepare_v2(Vt, "SELECT yol FROM parca", -1, &D, nullptr);
    while (sqlite3_step(D) == SQLITE_ROW)
        Sonuc.Yollar.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(D, 0))));
    sqlite3_finalize(D);
    sqlite3_close(Vt);
    return Sonuc;
}

void Yaz(const QString& AYol, const QByteArray& AVeri)
{
    QFile F(AYol);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(AVeri), AVeri.size());
}

QByteArray Oku(const QString& AYol)
{
    QFile F(AYol);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// A SQLite file made by SQLite alone with ASql run in it.
void SqliteYap(const QString& AYol, const char* ASql)
{
    sqlite3* Vt = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(AYol).constData(), &Vt), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(Vt, ASql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(Vt);
}

// How a path is: its link target (empty: not a link) or its file type, and its bytes.
struct TDurum {
    QString Hedef;
    mode_t Tur = 0;
    QByteArray Veri;
    friend bool operator==(const TDurum&, const TDurum&) = default;
};

TDurum DurumOku(const QString& AYol)
{
    TDurum D;
    struct stat B {};
    if (::lstat(QFile::encodeName(AYol).constData(), &B) != 0)
        return D;
    D.Tur = B.st_mode & S_IFMT;
    if (S_ISLNK(B.st_mode))
        D.Hedef = QFileInfo(AYol).symLinkTarget();
    else if (S_ISREG(B.st_mode))
        D.Veri = Oku(AYol);
    return D;
}

struct TKotuDosya {
    const char* Ad;
    std::function<void(const QString&)> Hazirla;
};

} // namespace

// Each thing that is not a usable database of this program is renamed aside as it is (a link
// stays a link, a pipe a pipe, the bytes the same), the user is told, and a new database works
// in its place; opening it again finds the new one and sets nothing aside.
TEST(KitaplikVeritabani, KullanilamayanDosyaKenaraAlinirYenisiKurulur)
{
    std::mt19937 Uretec(29);
    QByteArray Cop(8192, '\0');
    for (char& c : Cop)
        c = static_cast<char>(Uretec());
    const TKotuDosya Durumlar[] = {
        {"cop", [&](const QString& Y) { Yaz(Y, Cop); }},
        {"sqlite_basligi_govdesi_cop",
         [&](const QString& Y) { Yaz(Y, QByteArray("SQLite format 3", 16) + Cop); }},
        {"boru", [](const QString& Y) { ASSERT_EQ(::mkfifo(QFile::encodeName(Y), 0600), 0); }},
        {"aygita_baglanti",
         [](const QString& Y) { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(Y)), 0); }},
        {"baglanti_dongusu",
         [](const QString& Y) {
             ASSERT_EQ(::symlink(QFile::encodeName(Y + QStringLiteral(".b")), QFile::encodeName(Y)),
                       0);
             ASSERT_EQ(::symlink(QFile::encodeName(Y), QFile::encodeName(Y + QStringLiteral(".b"))),
                       0);
         }},
        {"klasor", [](const QString& Y) { ASSERT_TRUE(QDir().mkdir(Y)); }},
        {"sonraki_sema",
         [](const QString& Y) {
             SqliteYap(Y, "CREATE TABLE parca(yol TEXT PRIMARY KEY, gelecek BLOB);"
                          "INSERT INTO parca VALUES('/a', x'00');PRAGMA user_version=7;");
         }},
        {"baska_programin",
         [](const QString& Y) {
             SqliteYap(Y, "CREATE TABLE notlar(metin TEXT);INSERT INTO notlar VALUES('x');");
         }},
    };
    for (const TKotuDosya& D : Durumlar) {
        SCOPED_TRACE(D.Ad);
        QTemporaryDir G;
        ASSERT_TRUE(G.isValid());
        const QString Yol = G.filePath(QStringLiteral("kitaplik.db"));
        D.Hazirla(Yol);
        const TDurum Once = DurumOku(Yol);
        ASSERT_NE(Once.Tur, 0u);
        QElapsedTimer Sure;
        Sure.start();
        {
            TKitaplikVeritabani Vt;
            const TKitaplikVeritabani::TAcilis A = Vt.Ac(Yol);
            EXPECT_LT(Sure.elapsed(), 5000) << "waited on the file";
            ASSERT_TRUE(A.Acik) << A.Sorun.toStdString();
            EXPECT_TRUE(A.Yeni);
            EXPECT_EQ(A.Kenara, Yol + QStringLiteral(".ayrilan"));
            EXPECT_TRUE(A.Sorun.contains(QStringLiteral("kenara alındı")) &&
                        A.Sorun.contains(A.Kenara))
                << A.Sorun.toStdString();
            EXPECT_EQ(DurumOku(A.Kenara), Once) << "not set aside as it was";
            ASSERT_TRUE(Vt.Yaz(Kayitlar(0, 3), {}));
        }
        TKitaplikVeritabani Vt;
        const TKitaplikVeritabani::TAcilis A = Vt.Ac(Yol);
        ASSERT_TRUE(A.Acik) << A.Sorun.toStdString();
        EXPECT_FALSE(A.Yeni);
        EXPECT_TRUE(A.Kenara.isEmpty());
        EXPECT_EQ(Vt.Sayi(), 3);
    }
}

// Written rows come back as they were, a second write replaces a row and removes another; the
// rows below folders are those whose path lies in them (not a sibling with the same start).
TEST(KitaplikVeritabani, YazilanGeriOkunurKlasorlerAyrilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Yol = G.filePath(QStringLiteral("kitaplik.db"));
    {
        TKitaplikVeritabani Vt;
        ASSERT_TRUE(Vt.Ac(Yol).Acik);
        std::vector<TKitaplikKaydi> K = Kayitlar(0, 30);
        TKitaplikKaydi Kardes = Kayit(99);
        Kardes.Yol = QStringLiteral("/müzik/sanatçı 1x/parça.flac");
        K.push_back(Kardes);
        ASSERT_TRUE(Vt.Yaz(K, {}));
        TKitaplikKaydi Yeni = Kayit(3);
        Yeni.Bilgi.Baslik = QStringLiteral("Yeni başlık");
        ASSERT_TRUE(Vt.Yaz({Yeni}, {Kayit(4).Yol}));
    }
    TKitaplikVeritabani Vt;
    ASSERT_TRUE(Vt.Ac(Yol).Acik);
    QHash<QString, TKitaplikKaydi> Hepsi;
    ASSERT_TRUE(Vt.HepsiniOku([&](TKitaplikKaydi&& K) { Hepsi.insert(K.Yol, K); }));
    EXPECT_EQ(Hepsi.size(), 30);
    EXPECT_FALSE(Hepsi.contains(Kayit(4).Yol));
    EXPECT_EQ(Hepsi.value(Kayit(3).Yol).Bilgi.Baslik, QStringLiteral("Yeni başlık"));
    const TKitaplikKaydi& K7 = Hepsi[Kayit(7).Yol];
    EXPECT_EQ(K7.Bilgi, Kayit(7).Bilgi);
    EXPECT_EQ(K7.Kimlik, Kayit(7).Kimlik);
    std::vector<TKitaplikKaydi> Alt;
    ASSERT_TRUE(Vt.KlasorOku({QStringLiteral("/müzik/sanatçı 1/"), QStringLiteral("/yok")}, Alt));
    QStringList Yollar;
    for (const TKitaplikKaydi& K : Alt)
        Yollar << K.Yol;
    Yollar.sort();
    QStringList Beklenen;
    for (int i = 10; i < 20; ++i)
        Beklenen << Kayit(i).Yol;
    Beklenen.sort();
    EXPECT_EQ(Yollar, Beklenen);
}

// Readers on threads of their own look rows up while the writer commits: every lookup finds
// what was committed before it began (never a half-written batch: a row of a batch is there
// only with the whole batch), a read-only connection never changes the file, and a row put
// "only where none is" leaves the row there as it was.
TEST(KitaplikVeritabani, OkuyucularYazarkenIslenmisiGorur)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Yol = G.filePath(QStringLiteral("kitaplik.db"));
    TKitaplikVeritabani Okuyucu;
    EXPECT_FALSE(Okuyucu.AcOku(Yol)) << "no file: nothing is made";
    EXPECT_FALSE(QFileInfo::exists(Yol));
    TKitaplikVeritabani Yazici;
    ASSERT_TRUE(Yazici.Ac(Yol).Acik);
    ASSERT_TRUE(Yazici.Yaz(Kayitlar(0, 10), {}));

    constexpr int KParti = 50;
    constexpr int KPartiSayisi = 20;
    std::atomic<int> Islenen{0}; // batches committed
    std::atomic<bool> Bitti{false};
    std::atomic<int> Hata{0};
    std::atomic<int> Bakilan{0};
    std::vector<std::thread> Okurlar;
    for (int t = 0; t < 3; ++t) {
        Okurlar.emplace_back([&, t] {
            TKitaplikVeritabani Vt;
            if (!Vt.AcOku(Yol)) {
                ++Hata;
                return;
            }
            std::mt19937 Rastgele(static_cast<unsigned>(t));
            while (!Bitti) {
                const int Once = Islenen.load();
                const int Parti = static_cast<int>(Rastgele() % KPartiSayisi);
                const int Ilk = 1000 + Parti * KParti;
                TKitaplikKaydi K;
                const bool VarIlk = Vt.Bul(Kayit(Ilk).Yol, K);
                if (Parti < Once && (!VarIlk || !(K.Bilgi == Kayit(Ilk).Bilgi)))
                    ++Hata; // committed before the lookup, not seen
                // The batch's last row is there exactly when its first was.
                const bool VarSon = Vt.Bul(Kayit(Ilk + KParti - 1).Yol, K);
                if (VarIlk && !VarSon)
                    ++Hata;
                if (!Vt.Bul(Kayit(3).Yol, K) || !(K.Kimlik == Kayit(3).Kimlik))
                    ++Hata;
                ++Bakilan;
            }
        });
    }
    for (int p = 0; p < KPartiSayisi; ++p) {
        ASSERT_TRUE(Yazici.Yaz(Kayitlar(1000 + p * KParti, KParti), {}));
        ++Islenen;
        const int Simdi = Bakilan.load();
        for (int n = 0; n < 2000 && Bakilan.load() < Simdi + 3 && Hata.load() == 0; ++n)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Bitti = true;
    for (std::thread& T : Okurlar)
        T.join();
    EXPECT_EQ(Hata.load(), 0);
    EXPECT_GT(Bakilan.load(), KPartiSayisi);

    // Only where none is: row 3 stays, row 11 is new.
    TKitaplikKaydi Baska = Kayit(3);
    Baska.Bilgi.Baslik = QStringLiteral("Başka");
    ASSERT_TRUE(Yazici.Yaz({Baska, Kayit(11)}, {}, nullptr, {}, TKitaplikVeritabani::kmYoksa));
    ASSERT_TRUE(Okuyucu.AcOku(Yol));
    TKitaplikKaydi K;
    ASSERT_TRUE(Okuyucu.Bul(Kayit(3).Yol, K));
    EXPECT_EQ(K.Bilgi, Kayit(3).Bilgi);
    ASSERT_TRUE(Okuyucu.Bul(Kayit(11).Yol, K));
    EXPECT_FALSE(Okuyucu.Bul(QStringLiteral("/yok"), K));
    EXPECT_EQ(Okuyucu.Sayi(), 10 + 1 + KParti * KPartiSayisi);
    EXPECT_FALSE(Okuyucu.Yaz({Kayit(12)}, {})) << "a reader does not write";
}

// A writer killed (SIGKILL) at random moments, in the middle of its transactions or between
// them: after each kill the database passes the integrity check and holds every row whose
// commit the writer had reported, and the next writer goes on in it.
TEST(KitaplikVeritabani, OldurulenYaziciSaglamVeritabaniBirakir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Yol = G.filePath(QStringLiteral("kitaplik.db"));
    std::mt19937 Uretec(std::random_device{}());
    int Onaylanan = 0; // rows whose commit a writer reported, over all rounds
    int Olduruldu = 0;
    for (int Tur = 0; Tur < 6; ++Tur) {
        SCOPED_TRACE(Tur);
        QProcess Cocuk;
        QProcessEnvironment Ortam = QProcessEnvironment::systemEnvironment();
        Ortam.insert(QStringLiteral("ZELVARO_KITAPLIK_VT"), Yol);
        Cocuk.setProcessEnvironment(Ortam);
        Cocuk.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=KitaplikYaziciCocuk.*")});
        ASSERT_TRUE(Cocuk.waitForStarted(10000));
        // The first commit, then a random while longer.
        QByteArray Cikti;
        QElapsedTimer Sure;
        Sure.start();
        while (!Cikti.contains("TAMAM") && Sure.elapsed() < 60000 &&
               Cocuk.state() == QProcess::Running) {
            Cocuk.waitForReadyRead(100);
            Cikti += Cocuk.readAllStandardOutput();
        }
        ASSERT_TRUE(Cikti.contains("TAMAM")) << Cikti.toStdString();
        const int Bekle = std::uniform_int_distribution<int>(5, 400)(Uretec);
        Cocuk.waitForFinished(Bekle);
        if (Cocuk.state() == QProcess::Running) {
            Cocuk.kill();
            ++Olduruldu;
        }
        ASSERT_TRUE(Cocuk.waitForFinished(30000));
        Cikti += Cocuk.readAllStandardOutput();
        for (const QByteArray& Satir : Cikti.split('\n')) {
            if (Satir.startsWith("TAMAM "))
                Onaylanan = std::max(Onaylanan, Satir.mid(6).toInt());
        }
        const TIcerik Icerik = IcerikOku(Yol);
        ASSERT_EQ(Icerik.Denetim, QStringLiteral("ok"));
        ASSERT_GE(Icerik.Yollar.size(), Onaylanan);
        for (int i = 0; i < Onaylanan; ++i)
            ASSERT_TRUE(Icerik.Yollar.contains(Kayit(i).Yol)) << i;
    }
    EXPECT_GT(Olduruldu, 3) << "the writer ended by itself: nothing was killed";
    EXPECT_GT(Onaylanan, 0);
}

// The writer of the test above: goes on after the rows there are, 200 a transaction, and
// reports each commit ("TAMAM <rows committed>") once it has returned. Runs until killed
// (at most a minute).
TEST(KitaplikYaziciCocuk, DISABLED_Yaz)
{
    const QString Yol = qEnvironmentVariable("ZELVARO_KITAPLIK_VT");
    ASSERT_FALSE(Yol.isEmpty());
    TKitaplikVeritabani Vt;
    const TKitaplikVeritabani::TAcilis A = Vt.Ac(Yol);
    ASSERT_TRUE(A.Acik) << A.Sorun.toStdString();
    ASSERT_TRUE(A.Kenara.isEmpty()) << "a killed writer's database set aside";
    int N = static_cast<int>(Vt.Sayi());
    QElapsedTimer Sure;
    Sure.start();
    while (Sure.elapsed() < 60000) {
        ASSERT_TRUE(Vt.Yaz(Kayitlar(N, 200, 300), {}));
        N += 200;
        std::printf("TAMAM %d\n", N);
        std::fflush(stdout);
    }
}

// On a full file system (the child below, in a tmpfs of 1 MiB): a write that does not fit
// fails, says why, and leaves the database as it was; so does a database that cannot be made.
TEST(KitaplikVeritabani, DoluDiskteEskisiKalir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    QProcess Cocuk;
    QProcessEnvironment Ortam = QProcessEnvironment::systemEnvironment();
    Ortam.insert(QStringLiteral("ZELVARO_DOLU_KLASOR"), G.path());
    Cocuk.setProcessEnvironment(Ortam);
    Cocuk.setProcessChannelMode(QProcess::MergedChannels);
    // A mount namespace of its own, as an unprivileged user may make: the tmpfs is the
    // child's alone and goes with it.
    Cocuk.start(QStringLiteral("unshare"),
                {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=1m zelvaro-dolu \"$1\" && shift && "
                                "exec \"$@\""),
                 QStringLiteral("sh"), G.path(),
                 QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
                 QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=KitaplikDoluDiskCocuk.*")});
    ASSERT_TRUE(Cocuk.waitForFinished(120000));
    const QString Cikti = QString::fromLocal8Bit(Cocuk.readAll());
    EXPECT_EQ(Cocuk.exitCode(), 0) << Cikti.toStdString();
    EXPECT_TRUE(Cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << Cikti.toStdString();
}

TEST(KitaplikDoluDiskCocuk, DISABLED_DoluDisk)
{
    const QString Dolu = qEnvironmentVariable("ZELVARO_DOLU_KLASOR");
    ASSERT_FALSE(Dolu.isEmpty());
    struct statfs Fs {};
    ASSERT_EQ(::statfs(QFile::encodeName(Dolu).constData(), &Fs), 0);
    ASSERT_EQ(Fs.f_type, static_cast<decltype(Fs.f_type)>(TMPFS_MAGIC)) << "tmpfs baglanmadi";
    const QString Yol = Dolu + QStringLiteral("/kitaplik.db");
    const QString Dolgu = Dolu + QStringLiteral("/dolgu");
    {
        TKitaplikVeritabani Vt;
        ASSERT_TRUE(Vt.Ac(Yol).Acik);
        ASSERT_TRUE(Vt.Yaz(Kayitlar(0, 50), {}));
        // The rest of the disk filled.
        {
            QFile D(Dolgu);
            ASSERT_TRUE(D.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray Parca(4096, 'd');
            while (D.write(Parca) == Parca.size()) {
            }
        }
        QString Neden;
        EXPECT_FALSE(Vt.Yaz(Kayitlar(50, 2000, 400), {Kayit(0).Yol}, &Neden));
        EXPECT_TRUE(Neden.contains(QStringLiteral("full"))) << Neden.toStdString();
        EXPECT_EQ(Vt.Sayi(), 50);
    }
    // Opened again while the disk is full: the database is not taken for a bad one.
    {
        TKitaplikVeritabani Vt;
        const TKitaplikVeritabani::TAcilis A = Vt.Ac(Yol);
        EXPECT_TRUE(A.Kenara.isEmpty()) << A.Sorun.toStdString();
        EXPECT_TRUE(A.Acik || !A.Sorun.isEmpty());
        if (A.Acik) {
            EXPECT_EQ(Vt.Sayi(), 50);
        }
    }
    // No room for a new one: not opened, said why, and nothing half made left behind.
    {
        TKitaplikVeritabani Yeni;
        const TKitaplikVeritabani::TAcilis A = Yeni.Ac(Dolu + QStringLiteral("/yeni.db"));
        EXPECT_FALSE(A.Acik);
        EXPECT_FALSE(A.Sorun.isEmpty());
        EXPECT_EQ(QDir(Dolu).entryList({QStringLiteral("yeni.db*")}, QDir::Files | QDir::System),
                  QStringList());
    }
    ASSERT_TRUE(QFile::remove(Dolgu));
    const TIcerik Icerik = IcerikOku(Yol);
    EXPECT_EQ(Icerik.Denetim, QStringLiteral("ok"));
    EXPECT_EQ(Icerik.Yollar.size(), 50);
    EXPECT_TRUE(Icerik.Yollar.contains(Kayit(0).Yol));
    EXPECT_FALSE(QFileInfo::exists(Yol + QStringLiteral(".ayrilan")));
}

namespace {

QString Medya(const char* AAd)
{
    return QString::fromUtf8(ZELVARO_MEDYA_DIR) + u'/' + QString::fromUtf8(AAd);
}

// What a watcher reported, gathered from its thread.
struct TToplayici {
    std::mutex Kilit;
    std::vector<TKitaplikIzleyici::TDegisim> Degisimler;
    QStringList Sorunlar;

    TKitaplikIzleyici::TDegisimBildirimi Degisim()
    {
        return [this](TKitaplikIzleyici::TDegisim D) {
            std::lock_guard K(Kilit);
            Degisimler.push_back(std::move(D));
        };
    }
    TKitaplikIzleyici::TSorunBildirimi Sorun()
    {
        return [this](const QString& M) {
            std::lock_guard K(Kilit);
            Sorunlar << M;
        };
    }
    // The record of AYol reported as come, when one was.
    std::optional<TKitaplikKaydi> Gelen(const QString& AYol)
    {
        std::lock_guard K(Kilit);
        for (const auto& D : Degisimler)
            for (const TKitaplikKaydi& G : D.Gelen)
                if (G.Yol == AYol)
                    return G;
        return std::nullopt;
    }
    bool Giden(const QString& AYol)
    {
        std::lock_guard K(Kilit);
        for (const auto& D : Degisimler)
            if (std::find(D.Giden.begin(), D.Giden.end(), AYol) != D.Giden.end())
                return true;
        return false;
    }
    QStringList SorunlarKopya()
    {
        std::lock_guard K(Kilit);
        return Sorunlar;
    }
};

bool Bekle(const std::function<bool()>& AKosul, int AMs)
{
    QElapsedTimer S;
    S.start();
    while (!AKosul()) {
        if (S.elapsed() > AMs)
            return AKosul();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool Medyami(const QString& AYol)
{
    return TCalmaListesi::MedyaMi(AYol);
}

} // namespace

// A file copied into a watched folder is reported with its tags, well within two seconds; a
// new folder is watched from its making, a file moved into it is reported; a removed file is
// reported gone; a file that is not a media file never is.
TEST(KitaplikIzleyici, EklenenTasinanSilinenBildirilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Kok = G.filePath(QStringLiteral("kitaplik"));
    ASSERT_TRUE(QDir().mkpath(Kok + QStringLiteral("/a")));
    TToplayici T;
    TKitaplikIzleyici I(T.Degisim(), T.Sorun(), Medyami);
    I.Izle({Kok});
    ASSERT_TRUE(Bekle([&] { return I.IzlenenSayisi() == 2; }, 10000)) << I.IzlenenSayisi();

    const QString Yeni = Kok + QStringLiteral("/a/yeni.mp3");
    QElapsedTimer Sure;
    Sure.start();
    ASSERT_TRUE(QFile::copy(Medya("etiket_kirmizi.mp3"), Yeni));
    ASSERT_TRUE(QFile::copy(Medya("etiket_kirmizi.mp3"), Kok + QStringLiteral("/notlar.txt")));
    ASSERT_TRUE(Bekle([&] { return T.Gelen(Yeni).has_value(); }, 10000));
    const qint64 Ms = Sure.elapsed();
    std::printf("kitaplik_izleme_gecikme_ms %lld\n", static_cast<long long>(Ms));
    EXPECT_LT(Ms, 2000) << "reported later than two seconds";
    const TKitaplikKaydi K = *T.Gelen(Yeni);
    EXPECT_EQ(K.Bilgi.Sanatci, QStringLiteral("Sanatçı Bir"));
    EXPECT_EQ(K.Bilgi.Baslik, QStringLiteral("Şarkı Bir"));
    EXPECT_EQ(K.Kimlik, *DosyaKimligi(Yeni));

    // A folder made now, and a file moved into it from outside the tree.
    ASSERT_TRUE(QDir().mkpath(Kok + QStringLiteral("/b/c")));
    ASSERT_TRUE(Bekle([&] { return I.IzlenenSayisi() == 4; }, 10000)) << I.IzlenenSayisi();
    const QString Disarida = G.filePath(QStringLiteral("disarida.ogg"));
    ASSERT_TRUE(QFile::copy(Medya("etiket_sari.ogg"), Disarida));
    const QString Tasinan = Kok + QStringLiteral("/b/c/sari.ogg");
    ASSERT_EQ(::rename(QFile::encodeName(Disarida), QFile::encodeName(Tasinan)), 0);
    ASSERT_TRUE(Bekle([&] { return T.Gelen(Tasinan).has_value(); }, 10000));
    EXPECT_EQ(T.Gelen(Tasinan)->Bilgi.Sanatci, QStringLiteral("Sanatçı Dört"));

    ASSERT_TRUE(QFile::remove(Yeni));
    ASSERT_TRUE(Bekle([&] { return T.Giden(Yeni); }, 10000));
    EXPECT_FALSE(T.Gelen(Kok + QStringLiteral("/notlar.txt")).has_value());
    EXPECT_TRUE(T.SorunlarKopya().isEmpty()) << T.SorunlarKopya().join(u'\n').toStdString();
}

// Library folders that cannot be watched are told, each with its path, and skipped; the others
// are watched. A tree with more folders than the bound is not watched, and told so.
TEST(KitaplikIzleyici, KotuVeCokBuyukKlasorlerBildirilirAtlanir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Iyi = G.filePath(QStringLiteral("iyi"));
    ASSERT_TRUE(QDir().mkpath(Iyi));
    const QString Yok = G.filePath(QStringLiteral("cikarilan_disk/muzik"));
    const QString Dongu = G.filePath(QStringLiteral("dongu"));
    ASSERT_EQ(::symlink(QFile::encodeName(Dongu), QFile::encodeName(Dongu)), 0);
    const QString Dosya = G.filePath(QStringLiteral("dosya.mp3"));
    ASSERT_TRUE(QFile::copy(Medya("etiket_kirmizi.mp3"), Dosya));
    QStringList Kotuler{Yok, Dongu, Dosya};
    const QString Kapali = G.filePath(QStringLiteral("kapali"));
    ASSERT_TRUE(QDir().mkpath(Kapali));
    ASSERT_EQ(::chmod(QFile::encodeName(Kapali), 0), 0);
    // The superuser reads any folder: the case holds for other users only.
    if (::geteuid() != 0)
        Kotuler << Kapali;
    const QString Buyuk = G.filePath(QStringLiteral("buyuk"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(QDir().mkpath(Buyuk + QStringLiteral("/%1").arg(i)));

    TToplayici T;
    {
        TKitaplikIzleyici I(T.Degisim(), T.Sorun(), Medyami, 4);
        I.Izle(QStringList{Iyi} + Kotuler + QStringList{Buyuk});
        ASSERT_TRUE(Bekle([&] { return T.SorunlarKopya().size() == Kotuler.size() + 1; }, 10000))
            << T.SorunlarKopya().join(u'\n').toStdString();
        EXPECT_EQ(I.IzlenenSayisi(), 1u) << "the good folder alone";
    }
    ::chmod(QFile::encodeName(Kapali), 0700);
    const QStringList Sorunlar = T.SorunlarKopya();
    for (const QString& K : Kotuler) {
        SCOPED_TRACE(K.toStdString());
        EXPECT_EQ(std::count_if(Sorunlar.begin(), Sorunlar.end(),
                                [&](const QString& S) {
                                    return S.endsWith(u' ' + K) &&
                                           S.contains(QStringLiteral("atlandı"));
                                }),
                  1);
    }
    EXPECT_EQ(std::count_if(Sorunlar.begin(), Sorunlar.end(),
                            [&](const QString& S) {
                                return S.endsWith(u' ' + Buyuk) &&
                                       S.contains(QStringLiteral("izlenemeyecek kadar büyük"));
                            }),
              1);
}

namespace {

// What a rescan reported, gathered from its thread.
struct TTaramaToplayici {
    std::mutex Kilit;
    std::vector<TKitaplikTarayici::TIlerleme> Ilerlemeler;
    std::vector<TKitaplikTarayici::TSonuc> Sonuclar;
    QStringList Sorunlar;

    TKitaplikTarayici::TIlerlemeBildirimi Ilerleme()
    {
        return [this](const TKitaplikTarayici::TIlerleme& I) {
            std::lock_guard K(Kilit);
            Ilerlemeler.push_back(I);
        };
    }
    TKitaplikTarayici::TBitisBildirimi Bitis()
    {
        return [this](TKitaplikTarayici::TSonuc S) {
            std::lock_guard K(Kilit);
            Sonuclar.push_back(std::move(S));
        };
    }
    TKitaplikTarayici::TSorunBildirimi Sorun()
    {
        return [this](const QString& M) {
            std::lock_guard K(Kilit);
            Sorunlar << M;
        };
    }
    std::size_t SonucSayisi()
    {
        std::lock_guard K(Kilit);
        return Sonuclar.size();
    }
};

QStringList Yollar(const std::vector<TKitaplikKaydi>& AKayitlar)
{
    QStringList Sonuc;
    for (const TKitaplikKaydi& K : AKayitlar)
        Sonuc << K.Yol;
    Sonuc.sort();
    return Sonuc;
}

} // namespace

// A rescan against the database's rows: a file it knows unchanged is not read again, a file
// changed since and a file it does not know are read (with their tags), a row whose file is
// gone is dropped. A library folder that is not there (an unmounted disk) is told and its rows
// stay. Progress counts the files found, then every file compared up to the total.
TEST(KitaplikTarayici, YeniVeDegisenOkunurGidenCikarilirBagliOlmayanKalir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Kok = G.filePath(QStringLiteral("kitaplik"));
    ASSERT_TRUE(QDir().mkpath(Kok + QStringLiteral("/alt")));
    const QString Ayni = Kok + QStringLiteral("/ayni.mp3");
    const QString Degisen = Kok + QStringLiteral("/alt/degisen.mp3");
    const QString Yeni = Kok + QStringLiteral("/alt/yeni.ogg");
    ASSERT_TRUE(QFile::copy(Medya("etiket_kirmizi.mp3"), Ayni));
    ASSERT_TRUE(QFile::copy(Medya("etiket_kirmizi.mp3"), Degisen));
    ASSERT_TRUE(QFile::copy(Medya("etiket_sari.ogg"), Yeni));
    ASSERT_TRUE(QFile::copy(Medya("etiket_sari.ogg"), Kok + QStringLiteral("/notlar.txt")));
    const QString Yok = G.filePath(QStringLiteral("takili_olmayan"));

    std::vector<TKitaplikKaydi> Bilinen;
    const auto Bil = [&](const QString& AYol, std::optional<TDosyaKimligi> AKimlik) {
        TKitaplikKaydi K;
        K.Yol = AYol;
        K.Kimlik = AKimlik.value_or(TDosyaKimligi{123, 456});
        K.Bilgi.Baslik = QStringLiteral("eski");
        Bilinen.push_back(K);
    };
    Bil(Ayni, DosyaKimligi(Ayni));
    Bil(Degisen, TDosyaKimligi{1, 2}); // the file was other when it was read
    Bil(Kok + QStringLiteral("/silinen.mp3"), std::nullopt);
    Bil(Yok + QStringLiteral("/uzak.mp3"), std::nullopt);

    TTaramaToplayici T;
    TKitaplikTarayici Tarayici(T.Ilerleme(), T.Bitis(), T.Sorun());
    const std::uint64_t No = Tarayici.Tara({Kok, Yok}, Bilinen);
    ASSERT_TRUE(Bekle([&] { return T.SonucSayisi() == 1; }, 20000));
    EXPECT_FALSE(Tarayici.Calisiyor());

    std::lock_guard K(T.Kilit);
    const TKitaplikTarayici::TSonuc& S = T.Sonuclar.front();
    EXPECT_EQ(S.No, No);
    EXPECT_FALSE(S.Iptal);
    EXPECT_EQ(Yollar(S.Degisim.Gelen), (QStringList{Degisen, Yeni}));
    EXPECT_EQ(S.Okunan, 2);
    for (const TKitaplikKaydi& Gelen : S.Degisim.Gelen) {
        SCOPED_TRACE(Gelen.Yol.toStdString());
        EXPECT_EQ(Gelen.Kimlik, *DosyaKimligi(Gelen.Yol));
        EXPECT_EQ(Gelen.Bilgi.Sanatci, Gelen.Yol == Yeni ? QStringLiteral("Sanatçı Dört")
                                                         : QStringLiteral("Sanatçı Bir"));
    }
    EXPECT_EQ(S.Degisim.Giden, (std::vector<QString>{Kok + QStringLiteral("/silinen.mp3")}))
        << "the row under the folder that is not there must stay";
    EXPECT_EQ(S.Atlanan, QStringList{Yok});
    ASSERT_EQ(T.Sorunlar.size(), 1);
    EXPECT_TRUE(T.Sorunlar.front().endsWith(Yok)) << T.Sorunlar.front().toStdString();

    ASSERT_FALSE(T.Ilerlemeler.empty());
    const TKitaplikTarayici::TIlerleme& Son = T.Ilerlemeler.back();
    EXPECT_EQ(Son.Toplam, 3);
    EXPECT_EQ(Son.Islenen, 3);
    for (std::size_t i = 1; i < T.Ilerlemeler.size(); ++i)
        EXPECT_GE(T.Ilerlemeler[i].Islenen, T.Ilerlemeler[i - 1].Islenen);
}

// A rescan is stopped by IptalEt, and by a newer one, within a moment even in a large tree: its
// end is told with Iptal set and nothing dropped; the newer one runs to its end.
TEST(KitaplikTarayici, DurdurulurYenisiYerineGecer)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Kok = G.filePath(QStringLiteral("buyuk"));
    // Many folders of copies of one file: the walk takes long enough to be stopped midway.
    for (int i = 0; i < 400; ++i) {
        const QString K = Kok + QStringLiteral("/%1").arg(i);
        ASSERT_TRUE(QDir().mkpath(K));
        for (int j = 0; j < 10; ++j)
            ASSERT_TRUE(
                QFile::copy(Medya("etiket_kirmizi.mp3"), K + QStringLiteral("/%1.mp3").arg(j)));
    }
    std::vector<TKitaplikKaydi> Bilinen;
    TKitaplikKaydi Eski;
    Eski.Yol = Kok + QStringLiteral("/0/yok.mp3");
    Bilinen.push_back(Eski);

    TTaramaToplayici T;
    TKitaplikTarayici Tarayici(T.Ilerleme(), T.Bitis(), T.Sorun());
    Tarayici.Tara({Kok}, Bilinen);
    ASSERT_TRUE(Bekle(
        [&] {
            std::lock_guard K(T.Kilit);
            return !T.Ilerlemeler.empty();
        },
        20000));
    Tarayici.IptalEt();
    ASSERT_TRUE(Bekle([&] { return T.SonucSayisi() == 1; }, 5000)) << "not stopped";
    {
        std::lock_guard K(T.Kilit);
        EXPECT_TRUE(T.Sonuclar.front().Iptal);
        EXPECT_TRUE(T.Sonuclar.front().Degisim.Giden.empty()) << "a stopped scan drops nothing";
        EXPECT_LT(T.Sonuclar.front().Okunan, 4000);
    }

    const QString Kucuk = G.filePath(QStringLiteral("kucuk"));
    ASSERT_TRUE(QDir().mkpath(Kucuk));
    ASSERT_TRUE(QFile::copy(Medya("etiket_sari.ogg"), Kucuk + QStringLiteral("/a.ogg")));
    Tarayici.Tara({Kok}, Bilinen);
    const std::uint64_t Yeni = Tarayici.Tara({Kucuk}, {});
    ASSERT_TRUE(Bekle(
        [&] {
            std::lock_guard K(T.Kilit);
            return !T.Sonuclar.empty() && T.Sonuclar.back().No == Yeni;
        },
        20000));
    std::lock_guard K(T.Kilit);
    EXPECT_FALSE(T.Sonuclar.back().Iptal);
    EXPECT_EQ(Yollar(T.Sonuclar.back().Degisim.Gelen),
              QStringList{Kucuk + QStringLiteral("/a.ogg")});
}
