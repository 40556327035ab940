// Adding paths and scanning real folder trees made in a temporary folder.
#include "liste_yardim.h"

#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Tarama : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FGecici.isValid()); }
    // Absolute path of AGoreli inside the temporary folder.
    QString Yol(const QString& AGoreli) const { return FGecici.path() + u'/' + AGoreli; }
    void Dosyalar(std::initializer_list<const char*> AAdlar)
    {
        for (const char* Ad : AAdlar)
            DosyaYaz(Yol(QString::fromUtf8(Ad)), "veri");
    }
    void Bag(const char* AHedef, const char* AAd)
    {
        ASSERT_EQ(::symlink(AHedef, QFile::encodeName(Yol(QString::fromUtf8(AAd))).constData()), 0);
    }
    QStringList Tamlari(std::initializer_list<const char*> AGoreliler) const
    {
        QStringList Sonuc;
        for (const char* G : AGoreliler)
            Sonuc << Yol(QString::fromUtf8(G));
        return Sonuc;
    }

    TTurkceYerel FYerel;
    QTemporaryDir FGecici;
    TCalmaListesi L;
};

TEST_F(Tarama, KlasorunDosyalariSiraliSonraAltKlasorler)
{
    Dosyalar({"b.mp3", "A.mp3", "c.txt", "Alt/z.ogg"});
    EXPECT_EQ(L.KlasorEkle(FGecici.path()), 3);
    EXPECT_EQ(Yollar(L), Tamlari({"A.mp3", "b.mp3", "Alt/z.ogg"}));
    EXPECT_EQ(L.Ogeler[2].Baslik, "z");
}

TEST_F(Tarama, KlasorListesiSirayiVeBasliklariBelirler)
{
    Dosyalar({"b.mp3", "A.mp3", "c.txt", "Alt/z.ogg"});
    DosyaYaz(Yol("zelvaro.m3u8"), "#EXTM3U\r\n#EXTINF:-1,İkinci\r\nb.mp3\r\n"
                                  "# yorum\r\nuzak.mp3\r\n");
    EXPECT_EQ(L.KlasorEkle(FGecici.path() + "/"), 4);
    EXPECT_EQ(Ogeler(L), (std::vector<TListeOgesi>{{Yol("b.mp3"), "İkinci"},
                                                   {Yol("uzak.mp3"), "uzak"},
                                                   {Yol("A.mp3"), "A"},
                                                   {Yol("Alt/z.ogg"), "z"}}));
}

TEST_F(Tarama, KlasorListesiAltKlasorunDosyasiniBirKezVerir)
{
    // The top list names a file of the sub-folder, and the sub-folder's list names a file of
    // the top one and one of its own twice: each file comes once, where it came first. The
    // sub-folder's own list still orders and titles the rest of its folder.
    Dosyalar({"a.mp3", "Alt/x.mp3", "Alt/y.mp3", "Alt/z.mp3"});
    DosyaYaz(Yol("zelvaro.m3u8"), "Alt/x.mp3\n");
    DosyaYaz(Yol("Alt/zelvaro.m3u8"), "#EXTINF:0,Ye\ny.mp3\n../a.mp3\ny.mp3\n");
    EXPECT_EQ(L.KlasorEkle(FGecici.path()), 4);
    EXPECT_EQ(Ogeler(L), (std::vector<TListeOgesi>{{Yol("Alt/x.mp3"), "x"},
                                                   {Yol("a.mp3"), "a"},
                                                   {Yol("Alt/y.mp3"), "Ye"},
                                                   {Yol("Alt/z.mp3"), "z"}}));
}

// Library folders that overlap (one inside another, one written through ".." or through a
// link) give every file once, in the order the folders are given.
TEST_F(Tarama, OrtusenKlasorlerHerDosyayiBirKezVerir)
{
    Dosyalar({"m/a.mp3", "m/alt/b.mp3", "n/c.mp3"});
    Bag("m", "bag");
    EXPECT_EQ(L.KlasorlerEkle({Yol("m/alt"), Yol("m"), Yol("n/../m/"), Yol("bag"), Yol("n")}), 3);
    EXPECT_EQ(Yollar(L), Tamlari({"m/alt/b.mp3", "m/a.mp3", "n/c.mp3"}));
    // The next scan starts afresh.
    EXPECT_EQ(L.KlasorEkle(Yol("m/alt")), 1);
    EXPECT_EQ(L.Sayi(), 4);
}

// A folder given relative or unclean is scanned under its absolute, clean name, so the items
// read back to the same files from any folder.
TEST_F(Tarama, GoreliVeTemizOlmayanKlasorTamYoluylaTaranir)
{
    Dosyalar({"m/a.mp3", "m/alt/b.mp3", "calisma/x"});
    const QString Eski = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Yol("calisma")));
    const std::int32_t N = L.KlasorlerEkle({"../m/./alt/..", "../calisma/../m//alt/"});
    QDir::setCurrent(Eski);
    EXPECT_EQ(N, 2);
    const QString Kok = QDir(FGecici.path()).canonicalPath();
    EXPECT_EQ(Yollar(L), (QStringList{Kok + "/m/a.mp3", Kok + "/m/alt/b.mp3"}));
    EXPECT_EQ(TCalmaListesi::TamKlasorYolu("/a/../b/./c/"), "/b/c");
    EXPECT_EQ(TCalmaListesi::TamKlasorYolu("/"), "/");
    EXPECT_EQ(TCalmaListesi::TamKlasorYolu(""), "");
}

// Dropped paths are sorted as a scan sorts names: Turkish letters in their places, capitals
// beside their small letters; under a C locale as Turkish.
TEST_F(Tarama, YollarTaramaninSirasiylaSiralanir)
{
    for (const QLocale& Yerel : {QLocale(QStringLiteral("tr_TR")), QLocale::c()}) {
        QLocale::setDefault(Yerel);
        QStringList Bulunan{"/d/zeytin.mp3", "/d/inci.mp3", "/d/Çam.mp3",
                            "/d/ılık.mp3",   "/d/cam.mp3",  "/d/Cam.mp3"};
        TCalmaListesi::YollariSirala(Bulunan);
        EXPECT_EQ(Bulunan, (QStringList{"/d/Cam.mp3", "/d/cam.mp3", "/d/Çam.mp3", "/d/ılık.mp3",
                                        "/d/inci.mp3", "/d/zeytin.mp3"}))
            << Yerel.name().toStdString();
    }
}

TEST_F(Tarama, DerinlikOnceliVeGizliGirdilerDahil)
{
    Dosyalar({"k.mp3", ".gizli.mp3", ".gizlik/g.wav", "B/b1.mkv", "B/C/c1.flac", "B/b2.mkv",
              "A/a1.ogg", "bos/notlar.txt", "diger.m3u", "liste.m3u8"});
    DosyaYaz(Yol("diger.m3u"), "/baska/yer.mp3\n");
    EXPECT_EQ(L.KlasorEkle(FGecici.path()), 7);
    EXPECT_EQ(Yollar(L), Tamlari({".gizli.mp3", "k.mp3", ".gizlik/g.wav", "A/a1.ogg", "B/b1.mkv",
                                  "B/b2.mkv", "B/C/c1.flac"}));
}

TEST_F(Tarama, TurkceHarflerKullanicininBekledigiSirada)
{
    // Written in a scrambled order; the collator, not the byte order, decides.
    Dosyalar({"zeka.mp3", "Şarkı.mp3", "ip.mp3", "Çiçek.mp3", "Uzak.mp3", "sa.mp3", "İnce.mp3",
              "Dağ.mp3", "a.mp3", "Ünlü.mp3", "ılık.mp3", "Sz.mp3", "Cam.mp3", "Iz.mp3", "A.mp3",
              "öz.mp3", "ova.mp3"});
    L.KlasorEkle(FGecici.path());
    EXPECT_EQ(Yollar(L), Tamlari({"A.mp3", "a.mp3", "Cam.mp3", "Çiçek.mp3", "Dağ.mp3", "ılık.mp3",
                                  "Iz.mp3", "İnce.mp3", "ip.mp3", "ova.mp3", "öz.mp3", "sa.mp3",
                                  "Sz.mp3", "Şarkı.mp3", "Uzak.mp3", "Ünlü.mp3", "zeka.mp3"}));
}

TEST_F(Tarama, CYereliTurkceSiralanir)
{
    QLocale::setDefault(QLocale::c());
    Dosyalar({"Şarkı.mp3", "Sz.mp3", "Çiçek.mp3", "Dağ.mp3", "Cam.mp3"});
    L.KlasorEkle(FGecici.path());
    EXPECT_EQ(Yollar(L), Tamlari({"Cam.mp3", "Çiçek.mp3", "Dağ.mp3", "Sz.mp3", "Şarkı.mp3"}));
}

TEST_F(Tarama, BaglarIzlenirZiyaretEdilenKlasorAtlanir)
{
    Dosyalar({"A/a.mp3", "Ana/dis.mp3", "D/d.ogg"});
    Bag("..", "A/geri");   // back to the top: a loop
    Bag("../A", "D/yine"); // a folder this scan already visited
    Bag("Ana/dis.mp3", "bag.mp3");
    Bag("yok/hedef", "kirik"); // dangling, not a folder
    EXPECT_EQ(L.KlasorEkle(Yol("Ana/..")), 4);
    EXPECT_EQ(Yollar(L), Tamlari({"bag.mp3", "A/a.mp3", "Ana/dis.mp3", "D/d.ogg"}))
        << "the folder is scanned under its clean name";
}

TEST_F(Tarama, BagliKlasorIzlenir)
{
    Dosyalar({"gercek/x.mp3"});
    ASSERT_TRUE(QDir().mkpath(Yol("ust")));
    Bag("../gercek", "ust/baglanti");
    EXPECT_EQ(L.KlasorEkle(Yol("ust")), 1);
    EXPECT_EQ(Yollar(L), Tamlari({"ust/baglanti/x.mp3"}));
}

TEST_F(Tarama, EksikKlasorHicbirSeyEklemez)
{
    EXPECT_EQ(L.KlasorEkle(Yol("yok")), 0);
    EXPECT_EQ(L.KlasorEkle(""), 0) << "bos yol \"/\" ya da calisma klasoru taranmamali";
    EXPECT_EQ(L.Sayi(), 0);
}

TEST_F(Tarama, OkunamayanAltKlasorTaramayiDurdurmaz)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root icin izinler denetlenmiyor";
    Dosyalar({"a.mp3", "kapali/x.mp3", "z/son.mp3"});
    ASSERT_EQ(::chmod(QFile::encodeName(Yol("kapali")).constData(), 0), 0);
    const int N = L.KlasorEkle(FGecici.path());
    ::chmod(QFile::encodeName(Yol("kapali")).constData(), 0755);
    EXPECT_EQ(N, 2);
    EXPECT_EQ(Yollar(L), Tamlari({"a.mp3", "z/son.mp3"}));
}

// A folder list that cannot be read is logged and its folder scanned as if it had none; the
// scan goes on with the folders after it. /proc/self/mem opens and then fails to read (EIO)
// for root as well; a list without read permission is the normal user's case.
TEST_F(Tarama, OkunamayanKlasorListesiYokSayilirTaramaSurer)
{
    struct {
        const char* Ad;
        bool Izinli; // needs a user that permission bits stop
    } const Durumlar[] = {{"okunamayan_dosya", false}, {"izinsiz_dosya", true}};
    for (const auto& D : Durumlar) {
        SCOPED_TRACE(D.Ad);
        if (D.Izinli && ::geteuid() == 0) {
            std::cout << "[ ATLANDI ] " << D.Ad
                      << ": root okur; CI bunu normal kullaniciyla kosar\n";
            continue;
        }
        QTemporaryDir Kok;
        ASSERT_TRUE(Kok.isValid());
        const QString K = Kok.path();
        DosyaYaz(K + "/bir/a.mp3");
        DosyaYaz(K + "/bir/Alt/b.mp3");
        DosyaYaz(K + "/bir/Alt/c.mp3");
        DosyaYaz(K + "/iki/d.mp3");
        const QString Liste = K + "/bir/Alt/zelvaro.m3u8";
        if (D.Izinli) {
            DosyaYaz(Liste, "c.mp3\n");
            ASSERT_EQ(::chmod(QFile::encodeName(Liste).constData(), 0), 0);
        } else {
            ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(Liste).constData()), 0);
        }
        const qint64 GunlukBoyu = QFileInfo(QString::fromStdString(GunlukDosyasi())).size();
        TCalmaListesi Liste2;
        EXPECT_EQ(Liste2.KlasorlerEkle({K + "/bir", K + "/iki"}), 4);
        EXPECT_EQ(Yollar(Liste2), (QStringList{K + "/bir/a.mp3", K + "/bir/Alt/b.mp3",
                                               K + "/bir/Alt/c.mp3", K + "/iki/d.mp3"}));
        EXPECT_EQ(Liste2.YolEkle(K + "/bir/Alt"), 2) << "YolEkle on the folder: no error either";
        QFile Gunluk(QString::fromStdString(GunlukDosyasi()));
        ASSERT_TRUE(Gunluk.open(QIODevice::ReadOnly));
        if (Gunluk.size() >= GunlukBoyu)
            Gunluk.seek(GunlukBoyu);
        const QString Yeni = QString::fromUtf8(Gunluk.readAll());
        EXPECT_TRUE(
            Yeni.contains("tarama: klasor listesi okunamadi, yok sayildi: " + Liste + " - "))
            << Yeni.toStdString();
        // A list file the user adds by name still reports its error.
        EXPECT_THROW(Liste2.YolEkle(Liste), TListeDosyaHatasi);
    }
}

struct TYolDurumu {
    const char* Ad;
    const char* Yol; // relative to the temporary folder unless it holds "://"
    int Eklenen;
};

void PrintTo(const TYolDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Ad;
}

class YolEkleTablosu : public Tarama, public ::testing::WithParamInterface<TYolDurumu> {};

TEST_P(YolEkleTablosu, NeEklenir)
{
    Dosyalar({"sarki.mp3", "notlar.txt", "klasor.mp3/ic.ogg", "klasor.mp3/ic2.wav"});
    DosyaYaz(Yol("liste.M3U8"), "#EXTINF:-1,Bir\nsarki.mp3\n/yok/iki.mp3\n");
    Bag("sarki.mp3", "bag.flac");
    Bag("yok.mp3", "kirik.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol("boru.m3u")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol("boru.mp3")).constData(), 0600), 0);

    const QString Ad = QString::fromUtf8(GetParam().Yol);
    const QString Tam = Ad.contains("://") ? Ad : Yol(Ad);
    L.Ekle("/onceki.mp3");
    EXPECT_EQ(L.YolEkle(Tam), GetParam().Eklenen);
    EXPECT_EQ(L.Sayi(), 1 + GetParam().Eklenen);
    EXPECT_EQ(L.Ogeler[0].Yol, "/onceki.mp3");
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, YolEkleTablosu,
    ::testing::Values(
        TYolDurumu{"medya", "sarki.mp3", 1}, TYolDurumu{"medya_olmayan", "notlar.txt", 0},
        TYolDurumu{"adi_mp3_olan_klasor", "klasor.mp3", 2},
        TYolDurumu{"liste_dosyasi", "liste.M3U8", 2}, TYolDurumu{"olmayan", "yok.mp3", 0},
        TYolDurumu{"akis_adresi", "http://radyo.example/akis.mp3", 1},
        TYolDurumu{"protokol_olmayan_adres", "garip://radyo.example/akis.mp3", 0},
        TYolDurumu{"dosyaya_bag", "bag.flac", 1}, TYolDurumu{"kirik_bag", "kirik.mp3", 0},
        TYolDurumu{"boru_liste", "boru.m3u", 0}, TYolDurumu{"boru_medya", "boru.mp3", 0}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

TEST_F(Tarama, AyniDosyaIkiKezIkiOge)
{
    Dosyalar({"sarki.mp3"});
    EXPECT_EQ(L.YolEkle(Yol("sarki.mp3")), 1);
    EXPECT_EQ(L.YolEkle(Yol("sarki.mp3")), 1);
    EXPECT_EQ(Yollar(L), Tamlari({"sarki.mp3", "sarki.mp3"}));
    EXPECT_EQ(L.Bul(Yol("sarki.mp3")), 0);
    EXPECT_EQ(L.BulAralik(Yol("sarki.mp3"), 1), 1);
}

TEST_F(Tarama, ListeDosyasiEklenirKenBasliklarGelir)
{
    Dosyalar({"sarki.mp3"});
    DosyaYaz(Yol("l.m3u8"), "#EXTINF:-1,Bir\nsarki.mp3\n");
    EXPECT_EQ(L.YolEkle(Yol("l.m3u8")), 1);
    EXPECT_EQ(L.YolEkle(Yol("l.m3u8")), 1);
    EXPECT_EQ(Ogeler(L),
              (std::vector<TListeOgesi>{{Yol("sarki.mp3"), "Bir"}, {Yol("sarki.mp3"), "Bir"}}));
}

} // namespace

namespace {

// The current folder of the process for one test: the scan must not reach it through
// /proc/self/cwd.
class TCalismaKlasoru {
public:
    explicit TCalismaKlasoru(const QString& AKlasor) : FEski(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(AKlasor));
    }
    ~TCalismaKlasoru() { QDir::setCurrent(FEski); }

private:
    QString FEski;
};

} // namespace

// The kernel's virtual file systems are never entered, neither directly nor through a link
// into them: links to /proc, /sys and /dev, to /proc/self/cwd (the process's current folder,
// here one holding a media file) and /proc/self/root add nothing; the real folder beside them
// is scanned, and each one left out is logged.
TEST_F(Tarama, SanalDosyaSistemlerineGirilmez)
{
    Dosyalar({"gercek/a.mp3"});
    Bag("/proc", "proc_baglantisi");
    Bag("/sys", "sys_baglantisi");
    Bag("/dev", "dev_baglantisi");
    Bag("/proc/self/cwd", "cwd_baglantisi");
    // The current folder lies outside the tree scanned.
    QTemporaryDir baska;
    ASSERT_TRUE(baska.isValid());
    DosyaYaz(baska.path() + QStringLiteral("/cwd_medya.mp3"), "veri");
    const TCalismaKlasoru calisma(baska.path());
    EXPECT_EQ(L.KlasorEkle(FGecici.path()), 1);
    ASSERT_EQ(L.Sayi(), 1);
    EXPECT_EQ(L.GetOge(0).Yol, Yol(QStringLiteral("gercek/a.mp3")));
    // The virtual ones met as folders of their own.
    TCalmaListesi Kok;
    EXPECT_EQ(Kok.KlasorEkle(QStringLiteral("/proc")), 0);
    EXPECT_EQ(Kok.KlasorEkle(QStringLiteral("/sys")), 0);
    EXPECT_EQ(Kok.KlasorEkle(QStringLiteral("/dev")), 0);
    EXPECT_EQ(Kok.KlasorlerEkle({QStringLiteral("/proc/self/cwd")}), 0);
    EXPECT_EQ(Kok.Sayi(), 0);
    {
        const int Tanitici = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(Tanitici, 0);
        EXPECT_TRUE(TCalmaListesi::SanalKlasorMu(Tanitici));
        ::close(Tanitici);
        const int Gercek = ::open(QFile::encodeName(FGecici.path()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(Gercek, 0);
        EXPECT_FALSE(TCalmaListesi::SanalKlasorMu(Gercek));
        ::close(Gercek);
    }
}

// A scan stops at its next entry once told to, keeping what it added, and says how far it has
// come after each folder.
TEST_F(Tarama, DenetimDurdururVeIlerlemeyiSoyler)
{
    for (int k = 0; k < 20; ++k)
        for (int d = 0; d < 5; ++d)
            DosyaYaz(Yol(QStringLiteral("k%1/d%2.mp3").arg(k, 2, 10, QLatin1Char('0')).arg(d)),
                     "veri");
    std::atomic<bool> iptal{false};
    std::vector<std::int32_t> ilerleme;
    L.TaramaDenetimiAyarla({&iptal, [&](std::int32_t ABulunan) {
                                ilerleme.push_back(ABulunan);
                                // Told to stop after the third folder with files.
                                if (ABulunan >= 15)
                                    iptal = true;
                            }});
    const std::int32_t n = L.KlasorEkle(FGecici.path());
    EXPECT_EQ(n, 15);
    EXPECT_EQ(L.Sayi(), 15);
    ASSERT_GE(ilerleme.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ilerleme.begin(), ilerleme.end()));
    EXPECT_EQ(ilerleme.back(), 15);

    // Not told: the whole tree.
    TCalmaListesi Tam;
    std::atomic<bool> hayir{false};
    std::int32_t son = 0;
    Tam.TaramaDenetimiAyarla({&hayir, [&](std::int32_t ABulunan) { son = ABulunan; }});
    EXPECT_EQ(Tam.KlasorEkle(FGecici.path()), 100);
    EXPECT_EQ(son, 100);
}
