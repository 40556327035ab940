// Tags, durations and cover pictures read with the tag library from generated files; the
// results cache; the worker pool; durations and title origins in the play list and in
// "#EXTINF".
#include "liste_yardim.h"

#include "u_zelvaro_etiket.h"
#include "u_zelvaro_etiket_havuzu.h"
#include "u_zelvaro_etiket_onbellek.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_kitaplik_vt.h"

#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/xiphcomment.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

QString Medya(const char* AAd)
{
    return QString::fromUtf8(ZELVARO_MEDYA_DIR) + u'/' + QString::fromUtf8(AAd);
}

// One row serves the reading, cover and pool tests alike. An empty Sanatci or Baslik stands for a
// tag the file does not carry, and a null Kapak expects an empty picture result.
struct TEtiketDurumu {
    const char* Dosya;
    const char* Sanatci;
    const char* Baslik;
    std::int64_t SureMs; // what ffprobe says, within 100 ms
    const char* Liste;   // EtiketBasligi
    const char* Kapak;   // the picture file embedded, or nullptr
};

// The order matters: the pool fixture copies the files in this order, so FYollar[i] belongs to row
// i. The cache test swaps file 0 for an untagged one and expects its title to vanish, so row 0
// needs a title.
const TEtiketDurumu KDurumlar[] = {
    {"etiket_kirmizi.mp3", "Sanatçı Bir", "Şarkı Bir", 3030, "Sanatçı Bir - Şarkı Bir",
     "kapak_red.png"},
    {"etiket_yesil.flac", "Sanatçı İki", "Şarkı İki", 4000, "Sanatçı İki - Şarkı İki",
     "kapak_lime.png"},
    {"etiket_mavi.m4a", "Sanatçı Üç", "Şarkı Üç", 5000, "Sanatçı Üç - Şarkı Üç", "kapak_blue.png"},
    {"etiket_sari.ogg", "Sanatçı Dört", "Şarkı Dört", 6000, "Sanatçı Dört - Şarkı Dört",
     "kapak_yellow.png"},
    {"etiket_mor.opus", "Sanatçı Beş", "Şarkı Beş", 7000, "Sanatçı Beş - Şarkı Beş",
     "kapak_magenta.png"},
    {"etiketsiz.mp3", "", "", 2040, "", nullptr},
    {"etiket_yalniz_baslik.ogg", "", "Yalnız Başlık", 2000, "Yalnız Başlık", nullptr},
};

// Waits (bounded) until the pool has given AN results in all.
std::vector<TEtiketSonucu> SonuclariBekle(TEtiketHavuzu& AHavuz, std::size_t AN)
{
    std::vector<TEtiketSonucu> Hepsi;
    QElapsedTimer Sure;
    Sure.start();
    // On timeout the results gathered so far are returned, so callers compare the size themselves.
    // A batch is appended whole, which means the answer can also hold more than AN.
    while (Hepsi.size() < AN && Sure.elapsed() < 20000) {
        for (TEtiketSonucu& S : AHavuz.SonuclariAl())
            Hepsi.push_back(std::move(S));
        QThread::msleep(5);
    }
    return Hepsi;
}

// Rows in the library database at AYol (opened after the pool that wrote it ended).
qsizetype VtSayisi(const QString& AYol)
{
    TKitaplikVeritabani Vt;
    const TKitaplikVeritabani::TAcilis A = Vt.Ac(AYol);
    EXPECT_TRUE(A.Acik && !A.Yeni) << A.Sorun.toStdString();
    return Vt.Sayi();
}

// Polls AKosul until it holds or AMs pass.
bool Bekle(const std::function<bool()>& AKosul, int AMs)
{
    QElapsedTimer Sure;
    Sure.start();
    while (!AKosul()) {
        // The condition is asked once more at the deadline, so one that came true during the last
        // sleep still counts.
        if (Sure.elapsed() > AMs)
            return AKosul();
        QThread::msleep(2);
    }
    return true;
}

} // namespace

TEST(EtiketOkuma, SanatciBaslikVeSureHerBicimde)
{
    for (const TEtiketDurumu& D : KDurumlar) {
        SCOPED_TRACE(D.Dosya);
        const TEtiketBilgisi B = EtiketOku(Medya(D.Dosya));
        EXPECT_EQ(B.Sanatci, QString::fromUtf8(D.Sanatci));
        EXPECT_EQ(B.Baslik, QString::fromUtf8(D.Baslik));
        EXPECT_NEAR(static_cast<double>(B.SureMs), static_cast<double>(D.SureMs), 100.0);
        // The expected second is rounded to the nearest, as in (3030 + 500) / 1000 = 3. The
        // table's durations lie close to whole seconds, so the 100 ms allowed above cannot tip the
        // result: 2930 to 3130 all round to 3. A new row near a half second would make this check
        // unsteady.
        EXPECT_EQ(SureSaniye(B.SureMs), static_cast<std::int32_t>((D.SureMs + 500) / 1000));
        EXPECT_EQ(EtiketBasligi(B), QString::fromUtf8(D.Liste));
    }
}

// The album, the disc and the track number in four tag formats (ID3v2 TRCK/TPOS "2/3",
// Vorbis comments, MP4 trkn), and the cache keeps them.
TEST(EtiketOkuma, AlbumDiskVeParcaNumarasi)
{
    struct TNumara {
        const char* Dosya;
        const char* Album;
        std::int32_t Disk, Parca;
    };
    const TNumara Durumlar[] = {
        {"albumler/b_1_2.mp3", "Beta", 1, 2},      {"albumler/b_2_1.flac", "Beta", 2, 1},
        {"albumler/a_10.ogg", "Alfa", 0, 10},      {"albumler/a_2.m4a", "Alfa", 0, 2},
        {"etiket_kirmizi.mp3", "Albüm Bir", 0, 0}, {"etiketsiz.mp3", "", 0, 0},
    };
    TEtiketOnbellegi Onbellek;
    for (const TNumara& D : Durumlar) {
        SCOPED_TRACE(D.Dosya);
        const TEtiketBilgisi B = EtiketOku(Medya(D.Dosya));
        EXPECT_EQ(B.Album, QString::fromUtf8(D.Album));
        EXPECT_EQ(B.DiskNo, D.Disk);
        EXPECT_EQ(B.ParcaNo, D.Parca);
        Onbellek.Koy(Medya(D.Dosya), {1, 2}, B);
    }
    TEtiketOnbellegi Geri;
    ASSERT_EQ(Geri.VeriOku(Onbellek.Veri()), static_cast<qsizetype>(std::size(Durumlar)));
    for (const TNumara& D : Durumlar) {
        SCOPED_TRACE(D.Dosya);
        const std::optional<TEtiketBilgisi> B = Geri.Bul(Medya(D.Dosya), {1, 2});
        ASSERT_TRUE(B.has_value());
        EXPECT_EQ(*B, EtiketOku(Medya(D.Dosya)));
    }
    // Numbers as tags write them.
    for (const auto& [Metin, Sayi] : std::vector<std::pair<const char*, int>>{{"3", 3},
                                                                              {"03/12", 3},
                                                                              {" 7 of 9", 7},
                                                                              {"", 0},
                                                                              {"0", 0},
                                                                              {"x1", 0},
                                                                              {"12345", 0},
                                                                              {"9999", 9999}}) {
        EXPECT_EQ(SiraNumarasiOku(QString::fromUtf8(Metin)), Sayi) << Metin;
    }
    // A damaged number in a version 3 line drops that line only.
    TEtiketOnbellegi D3;
    EXPECT_EQ(D3.VeriOku("ZELVARO ETIKET ONBELLEGI 3\n/a.mp3\t1\t2\t3\tS\tB\t\t\t\t\tAl\t1\t2\n"
                         "/b.mp3\t1\t2\t3\tS\tB\t\t\t\t\tAl\tx\t2\n"
                         "/c.mp3\t1\t2\t3\tS\tB\t\t\t\t\tAl\t0\t2\n"),
              1);
    EXPECT_EQ(D3.Bul(QStringLiteral("/a.mp3"), {1, 2})->Album, QStringLiteral("Al"));
    EXPECT_TRUE(D3.BulGuncel(QStringLiteral("/a.mp3"), {1, 2}).has_value());
    // An entry of version 2 (or 1) has no album: found, but read again by the workers.
    TEtiketOnbellegi D2;
    ASSERT_EQ(D2.VeriOku("ZELVARO ETIKET ONBELLEGI 2\n/a.mp3\t1\t2\t3\tS\tB\t\t\t\t\n"), 1);
    EXPECT_TRUE(D2.Bul(QStringLiteral("/a.mp3"), {1, 2}).has_value());
    EXPECT_FALSE(D2.BulGuncel(QStringLiteral("/a.mp3"), {1, 2}).has_value());
    D2.Koy(QStringLiteral("/a.mp3"), {1, 2}, EtiketOku(Medya("albumler/a_2.m4a")));
    ASSERT_TRUE(D2.BulGuncel(QStringLiteral("/a.mp3"), {1, 2}).has_value());
    EXPECT_EQ(D2.BulGuncel(QStringLiteral("/a.mp3"), {1, 2})->Album, QStringLiteral("Alfa"));
}

TEST(EtiketOkuma, OkunamayanDosyaBosSonucVerir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    // Text under a media name, an empty file, a truncated file, a folder, nothing at all.
    DosyaYaz(G.filePath("metin.mp3"), "Bu bir medya dosyasi degil.\n");
    DosyaYaz(G.filePath("bos.flac"));
    // The first 200 bytes of a real FLAC file: the beginning is genuine, but what follows is gone.
    const QByteArray Tam = DosyaOku(Medya("etiket_yesil.flac"));
    DosyaYaz(G.filePath("yarim.flac"), Tam.left(200));
    QDir(G.path()).mkdir("klasor.ogg");
    for (const char* Ad : {"metin.mp3", "bos.flac", "yarim.flac", "klasor.ogg", "yok.opus"}) {
        SCOPED_TRACE(Ad);
        const TEtiketBilgisi B = EtiketOku(G.filePath(Ad));
        // -1 means unknown, which has to stay distinct from a duration of 0.
        EXPECT_EQ(B.SureMs, -1);
        EXPECT_TRUE(EtiketBasligi(B).isEmpty());
        EXPECT_TRUE(GomuluKapakOku(G.filePath(Ad)).isEmpty());
    }
}

TEST(EtiketOkuma, ListeBasligiKurallari)
{
    // The title decides: without one, once blanks are trimmed, the result is empty even if an
    // artist is known, while a title alone stands by itself. Each line break character turns into
    // one space, so "\r\n" leaves two and "\n" one; a raw break would otherwise split a line of a
    // play list.
    const struct {
        const char* Sanatci;
        const char* Baslik;
        const char* Beklenen;
    } Durumlar[] = {
        {"A", "B", "A - B"}, {"  A \t", " B  ", "A - B"},
        {"", "B", "B"},      {"A", "", ""},
        {"A", "   ", ""},    {"Bir\r\nİki", "Üç\nDört", "Bir  İki - Üç Dört"},
    };
    for (const auto& D : Durumlar) {
        TEtiketBilgisi B;
        B.Sanatci = QString::fromUtf8(D.Sanatci);
        B.Baslik = QString::fromUtf8(D.Baslik);
        EXPECT_EQ(EtiketBasligi(B), QString::fromUtf8(D.Beklenen)) << D.Sanatci << "|" << D.Baslik;
    }
    // Unknown must pass through unchanged. Plain rounding would give (-1 + 500) / 1000 = 0 and
    // turn an unknown duration into a known one.
    EXPECT_EQ(SureSaniye(-1), -1);
    EXPECT_EQ(SureSaniye(0), 0);
    EXPECT_EQ(SureSaniye(499), 0);
    EXPECT_EQ(SureSaniye(500), 1);
    EXPECT_EQ(SureSaniye(183400), 183);
}

TEST(EtiketOkuma, GomuluKapakHerBicimdeAynenAlinir)
{
    for (const TEtiketDurumu& D : KDurumlar) {
        SCOPED_TRACE(D.Dosya);
        const QByteArray Kapak = GomuluKapakOku(Medya(D.Dosya));
        if (!D.Kapak) {
            EXPECT_TRUE(Kapak.isEmpty());
            continue;
        }
        // The picture's bytes, exactly as they were put into the file.
        const QByteArray Beklenen = DosyaOku(Medya(D.Kapak));
        // Guards the comparison below: if the reference picture were missing or empty, two empty
        // arrays would compare equal and the test would pass without having checked a cover.
        ASSERT_GT(Beklenen.size(), 8);
        EXPECT_EQ(Kapak, Beklenen);
    }
}

// --- the cache ---

TEST(EtiketOnbellegi, YazilanGeriOkunurKacislarDahil)
{
    TEtiketOnbellegi A;
    // The path holds the characters that structure the cache text (tab, line break, backslash)
    // along with a carriage return and a non-ASCII letter, so a missing escape breaks the round
    // trip.
    const QString Garip = QStringLiteral("/m/sek\tme\nsatır\\ters\r/ş.mp3");
    A.Koy(Garip, {123, 456789},
          {183000, QStringLiteral("Sanat\tçı"), QStringLiteral("Baş\\lık\n2")});
    // A negative time is valid, unlike a negative size. An entry with no duration and no tags is
    // kept as well, so that a file which yields nothing is not read again at each start.
    A.Koy(QStringLiteral("/m/b.flac"), {1, -5}, {-1, {}, {}});
    const QByteArray Veri = A.Veri();

    // A second, empty cache: whatever it finds can only have come through the serialized bytes.
    TEtiketOnbellegi B;
    EXPECT_EQ(B.VeriOku(Veri), 2);
    const auto Bir = B.Bul(Garip, {123, 456789});
    ASSERT_TRUE(Bir.has_value());
    EXPECT_EQ(*Bir,
              (TEtiketBilgisi{183000, QStringLiteral("Sanat\tçı"), QStringLiteral("Baş\\lık\n2")}));
    const auto Iki = B.Bul(QStringLiteral("/m/b.flac"), {1, -5});
    ASSERT_TRUE(Iki.has_value());
    EXPECT_EQ(Iki->SureMs, -1);
    // One line per entry: the tab, the line break and the backslash never appear raw.
    EXPECT_EQ(Veri.count('\n'), 3);
    // Another size or another time: the file changed, the entry misses.
    EXPECT_FALSE(B.Bul(Garip, {124, 456789}).has_value());
    EXPECT_FALSE(B.Bul(Garip, {123, 456788}).has_value());
    EXPECT_FALSE(B.Bul(QStringLiteral("/m/yok.mp3"), {123, 456789}).has_value());
}

TEST(EtiketOnbellegi, BozukVeriYokSayilirSaglamSatirlarKalir)
{
    TEtiketOnbellegi A;
    A.Koy(QStringLiteral("/a.mp3"), {10, 20}, {3000, QStringLiteral("S"), QStringLiteral("B")});
    const QByteArray Iyi = A.Veri();
    // The signature is cut off with its line break, so the cases below can join it to damaged
    // lines and to the intact one.
    const QByteArray Imza = Iyi.left(Iyi.indexOf('\n') + 1);
    const QByteArray Satir = Iyi.mid(Imza.size());

    // In most cases the damaged line stands before the intact one, so a count of 1 also shows that
    // reading goes on after a bad line. The cut line is the intact one less its last three bytes,
    // which leaves five of the six fields. A wrong signature rejects the whole text, good lines
    // included.
    const struct {
        const char* Ad;
        QByteArray Veri;
        qsizetype Beklenen;
    } Durumlar[] = {
        {"bos", QByteArray(), 0},
        {"baska imza", "ZELVARO ETIKET ONBELLEGI 9\n" + Satir, 0},
        {"rastgele", QByteArray("\x00\xFF\x10garbage\n\n\t\t", 14), 0},
        {"kesik son satir", Imza + Satir + Satir.left(Satir.size() - 3), 1},
        {"eksik alan", Imza + "/b.mp3\t1\t2\t3\tS\n" + Satir, 1},
        {"fazla alan", Imza + "/b.mp3\t1\t2\t3\tS\tB\tX\n" + Satir, 1},
        {"sayi degil", Imza + "/b.mp3\tbir\t2\t3\tS\tB\n" + Satir, 1},
        {"negatif boyut", Imza + "/b.mp3\t-1\t2\t3\tS\tB\n" + Satir, 1},
        {"yanlis kacis", Imza + "/b\\x.mp3\t1\t2\t3\tS\tB\n" + Satir, 1},
        {"bos yol", Imza + "\t1\t2\t3\tS\tB\n" + Satir, 1},
        {"bos satirlar", Imza + "\n\n" + Satir + "\n", 1},
    };
    for (const auto& D : Durumlar) {
        SCOPED_TRACE(D.Ad);
        TEtiketOnbellegi B;
        EXPECT_EQ(B.VeriOku(D.Veri), D.Beklenen);
        EXPECT_EQ(B.Bul(QStringLiteral("/a.mp3"), {10, 20}).has_value(), D.Beklenen == 1);
        // The damaged lines carry size 1 and time 2 where those can be read, so this lookup would
        // hit if one of them were wrongly accepted.
        EXPECT_FALSE(B.Bul(QStringLiteral("/b.mp3"), {1, 2}).has_value());
    }
}

// Bytes flipped, cut or repeated anywhere in a valid cache: whatever is taken is either an
// entry that was written or nothing; reading never fails.
TEST(EtiketOnbellegi, KarisikBozulmalarOlumculDegil)
{
    TEtiketOnbellegi A;
    for (int i = 0; i < 20; ++i)
        A.Koy(QStringLiteral("/m/ş%1\t.mp3").arg(i), {i * 1000, i},
              {i * 100, QStringLiteral("S%1").arg(i), QStringLiteral("B\t%1").arg(i)});
    const QByteArray Iyi = A.Veri();
    // The fixed seed makes each run damage the same bytes, so a failing round can be repeated.
    std::mt19937 Uretec(1234);
    for (int Tur = 0; Tur < 500; ++Tur) {
        QByteArray Bozuk = Iyi;
        // Both ends of the range are included, hence size - 1. The range is taken from the
        // undamaged length, before the bytes are changed.
        std::uniform_int_distribution<qsizetype> Yer(0, Bozuk.size() - 1);
        switch (Tur % 3) {
        case 0:
            for (int k = 0; k < 4; ++k)
                Bozuk[Yer(Uretec)] = static_cast<char>(Uretec() & 0xFF);
            break;
        case 1:
            Bozuk.truncate(Yer(Uretec));
            break;
        default:
            Bozuk.insert(Yer(Uretec), Bozuk.mid(Yer(Uretec), 40));
            break;
        }
        TEtiketOnbellegi B;
        const qsizetype N = B.VeriOku(Bozuk);
        // 20 entries were written, and the repeated piece of at most 40 bytes can bring in one
        // more whole line.
        EXPECT_LE(N, 21);
        for (int i = 0; i < 20; ++i) {
            const auto Bulunan = B.Bul(QStringLiteral("/m/ş%1\t.mp3").arg(i), {i * 1000, i});
            if (Bulunan) {
                // The duration is pinned only for the truncated rounds, because cutting can lose
                // entries but not alter one. A flipped or inserted digit may still form a valid
                // line with another duration, so there a hit is enough.
                EXPECT_TRUE(Bulunan->SureMs == i * 100 || Tur % 3 != 1) << Tur;
            }
        }
    }
}

TEST(EtiketOnbellegi, DosyayaYazarYazilamazsaEskisiKalir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Dosya = G.filePath("onbellek.txt");
    TEtiketOnbellegi A;
    EXPECT_EQ(A.Yukle(Dosya), 0) << "a missing file is an empty cache";
    A.Koy(QStringLiteral("/a.mp3"), {10, 20}, {3000, QStringLiteral("S"), QStringLiteral("B")});
    EXPECT_TRUE(A.Degisti());
    ASSERT_TRUE(A.Kaydet(Dosya));
    // A successful save clears the changed flag; loading, further down, leaves it clear too.
    EXPECT_FALSE(A.Degisti());
    const QByteArray Ilk = DosyaOku(Dosya);

    TEtiketOnbellegi B;
    EXPECT_EQ(B.Yukle(Dosya), 1);
    EXPECT_FALSE(B.Degisti());
    EXPECT_TRUE(B.Bul(QStringLiteral("/a.mp3"), {10, 20}).has_value());

    // A folder where the file should be, a file where its folder should be: false, and the
    // earlier file stays as it was (also for root, who may write anywhere else).
    QDir(G.path()).mkdir("klasor");
    // Nothing has changed in this cache since it was loaded, and still false is expected. A
    // shortcut in Kaydet that reports success when there is nothing new would break this.
    EXPECT_FALSE(B.Kaydet(G.filePath("klasor")));
    DosyaYaz(G.filePath("dosya"), "x");
    // A new entry sets the changed flag, so the check after the failed save can show that it stays
    // set and a later save still has something to write.
    B.Koy(QStringLiteral("/c.mp3"), {1, 1}, {});
    EXPECT_FALSE(B.Kaydet(G.filePath("dosya/onbellek.txt")));
    EXPECT_TRUE(B.Degisti());
    EXPECT_EQ(DosyaOku(Dosya), Ilk);
    // A file that is not a cache at all is read as an empty one.
    DosyaYaz(Dosya, "#EXTM3U\r\n/a.mp3\r\n");
    TEtiketOnbellegi C;
    EXPECT_EQ(C.Yukle(Dosya), 0);
}

// --- the pool ---

class EtiketHavuzu : public ::testing::Test {
protected:
    // The tests replace files and alter their times, so they work on copies in a folder that goes
    // away with the fixture.
    QTemporaryDir FGecici;
    QStringList FYollar;

    void SetUp() override
    {
        ASSERT_TRUE(FGecici.isValid());
        for (const TEtiketDurumu& D : KDurumlar) {
            const QString Hedef = FGecici.filePath(QString::fromUtf8(D.Dosya));
            ASSERT_TRUE(QFile::copy(Medya(D.Dosya), Hedef));
            FYollar << Hedef;
        }
    }
    QString Onbellek() const { return FGecici.filePath("veri/kitaplik.db"); }
    QString EskiOnbellek() const { return FGecici.filePath("veri/etiket_onbellegi.txt"); }

    // Every path through a new pool over the cache file; the results by path.
    QHash<QString, TEtiketSonucu> HepsiniOku(TEtiketHavuzu& AHavuz, const QStringList& AYollar)
    {
        // The whole list is queued before a result is collected, so the pool's default queue must
        // have room for it.
        for (const QString& Y : AYollar)
            EXPECT_TRUE(AHavuz.Ver(Y));
        // Several workers may finish in any order, so the results are looked up by path. If the
        // wait runs out the table is merely smaller; callers that need each file compare the size.
        QHash<QString, TEtiketSonucu> Sonuc;
        for (TEtiketSonucu& S : SonuclariBekle(AHavuz, static_cast<std::size_t>(AYollar.size())))
            Sonuc.insert(S.Yol, std::move(S));
        return Sonuc;
    }
};

TEST_F(EtiketHavuzu, OkurOnbellegeYazarIkinciAcilistaOkumaz)
{
    QDir().mkpath(FGecici.filePath("veri"));
    const QStringList Hepsi = FYollar + QStringList{FGecici.filePath("yok.mp3")};
    std::atomic<int> Uyandirma{0};
    {
        TEtiketHavuzu H(Onbellek(), [&] { ++Uyandirma; });
        const auto Sonuc = HepsiniOku(H, Hepsi);
        EXPECT_GE(H.IsciSayisi(), 1);
        EXPECT_LE(H.IsciSayisi(), std::min(4, QThread::idealThreadCount()));
        ASSERT_EQ(Sonuc.size(), Hepsi.size());
        for (std::size_t i = 0; i < std::size(KDurumlar); ++i) {
            const TEtiketSonucu& S = Sonuc.value(FYollar[static_cast<qsizetype>(i)]);
            EXPECT_TRUE(S.Var);
            EXPECT_EQ(EtiketBasligi(S.Bilgi), QString::fromUtf8(KDurumlar[i].Liste));
            EXPECT_NEAR(static_cast<double>(S.Bilgi.SureMs),
                        static_cast<double>(KDurumlar[i].SureMs), 100.0);
        }
        EXPECT_FALSE(Sonuc.value(FGecici.filePath("yok.mp3")).Var);
        EXPECT_EQ(H.Okunan(), static_cast<std::int64_t>(FYollar.size()));
        EXPECT_EQ(H.Isabet(), 0);
        EXPECT_GE(Uyandirma.load(), 1);
        EXPECT_TRUE(H.Bosta());
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
    }
    ASSERT_TRUE(QFileInfo::exists(Onbellek()));

    // Second run: everything from the cache, nothing read again.
    {
        TEtiketHavuzu H(Onbellek(), {});
        const auto Sonuc = HepsiniOku(H, FYollar);
        ASSERT_EQ(Sonuc.size(), FYollar.size());
        EXPECT_EQ(H.Okunan(), 0);
        EXPECT_EQ(H.Isabet(), static_cast<std::int64_t>(FYollar.size()));
        EXPECT_EQ(EtiketBasligi(Sonuc.value(FYollar[0]).Bilgi),
                  QString::fromUtf8(KDurumlar[0].Liste));
    }

    // A file replaced by another (other size and time) is read again; the rest are not.
    ASSERT_TRUE(QFile::remove(FYollar[0]));
    ASSERT_TRUE(QFile::copy(Medya("etiketsiz.mp3"), FYollar[0]));
    {
        TEtiketHavuzu H(Onbellek(), {});
        const auto Sonuc = HepsiniOku(H, FYollar);
        EXPECT_EQ(H.Okunan(), 1);
        EXPECT_EQ(H.Isabet(), static_cast<std::int64_t>(FYollar.size()) - 1);
        EXPECT_TRUE(EtiketBasligi(Sonuc.value(FYollar[0]).Bilgi).isEmpty());
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
    }
    // Only the modification time changes: read again too.
    struct stat Bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(FYollar[1]).constData(), &Bilgi), 0);
    const utimbuf Zaman{Bilgi.st_atime, Bilgi.st_mtime - 100};
    ASSERT_EQ(::utime(QFile::encodeName(FYollar[1]).constData(), &Zaman), 0);
    {
        TEtiketHavuzu H(Onbellek(), {});
        HepsiniOku(H, FYollar);
        EXPECT_EQ(H.Okunan(), 1);
    }
}

TEST_F(EtiketHavuzu, BozukOnbellekOlumculDegil)
{
    QDir().mkpath(FGecici.filePath("veri"));
    QByteArray Cop(4096, '\t');
    Cop.prepend("ZELVARO ETIKET ONBELLEGI 1\n");
    DosyaYaz(EskiOnbellek(), Cop);
    TEtiketHavuzu H(Onbellek(), {}, 0, 256, {}, EskiOnbellek());
    const auto Sonuc = HepsiniOku(H, FYollar);
    EXPECT_EQ(Sonuc.size(), FYollar.size());
    EXPECT_EQ(H.Okunan(), static_cast<std::int64_t>(FYollar.size()));
    H.Durdur();
    EXPECT_TRUE(H.OnbellegiKaydet());
    EXPECT_EQ(VtSayisi(Onbellek()), FYollar.size());
    EXPECT_FALSE(QFileInfo::exists(EskiOnbellek())) << "read once, then removed";
}

// The text cache of an earlier version is read into the database once: its entries answer
// without a file being read, the text file is gone, and the next start answers from the
// database alone.
TEST_F(EtiketHavuzu, EskiOnbellekVeritabaninaTasinir)
{
    QDir().mkpath(FGecici.filePath("veri"));
    {
        TEtiketOnbellegi Eski;
        for (const QString& Y : FYollar) {
            TEtiketBilgisi B(1234, QStringLiteral("Önbellekten"), QFileInfo(Y).fileName());
            Eski.Koy(Y, *DosyaKimligi(Y), B);
        }
        ASSERT_TRUE(Eski.Kaydet(EskiOnbellek()));
    }
    for (int Acilis = 0; Acilis < 2; ++Acilis) {
        SCOPED_TRACE(Acilis);
        TEtiketHavuzu H(Onbellek(), {}, 0, 256, {}, EskiOnbellek());
        const auto Sonuc = HepsiniOku(H, FYollar);
        ASSERT_EQ(Sonuc.size(), FYollar.size());
        EXPECT_EQ(H.Okunan(), 0);
        EXPECT_EQ(H.Isabet(), static_cast<std::int64_t>(FYollar.size()));
        for (const QString& Y : FYollar) {
            EXPECT_EQ(Sonuc.value(Y).Bilgi.Sanatci, QStringLiteral("Önbellekten"));
            EXPECT_EQ(Sonuc.value(Y).Bilgi.Baslik, QFileInfo(Y).fileName());
        }
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
        EXPECT_TRUE(H.SorunlariAl().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(EskiOnbellek()));
        EXPECT_EQ(VtSayisi(Onbellek()), FYollar.size());
    }
}

// Rows of the database as a reader sees them while the pool has it open (-1: none yet).
qsizetype OkurSayisi(const QString& AYol)
{
    TKitaplikVeritabani Vt;
    return Vt.AcOku(AYol) ? Vt.Sayi() : -1;
}

// Many more files than a batch: the answers reach the database while the pool runs, without
// a write being asked for, and once the fill is over the pool holds nothing of them; a second
// pool answers them all from the database (its marks of use are written too).
TEST_F(EtiketHavuzu, DolumBitinceHerSeyVeritabanindaBellekteHicbiri)
{
    QDir().mkpath(FGecici.filePath("veri"));
    QDir().mkpath(FGecici.filePath("cok"));
    const int N = 2 * static_cast<int>(TEtiketHavuzu::KYigin) + 37;
    QStringList Yollar;
    for (int i = 0; i < N; ++i) {
        const QString Y = FGecici.filePath(QStringLiteral("cok/parça %1.mp3").arg(i));
        ASSERT_TRUE(QFile::copy(FYollar[0], Y));
        Yollar << Y;
    }
    const QString Beklenen = EtiketBasligi(EtiketOku(FYollar[0]));
    ASSERT_FALSE(Beklenen.isEmpty());
    for (int Acilis = 0; Acilis < 2; ++Acilis) {
        SCOPED_TRACE(Acilis);
        TEtiketHavuzu H(Onbellek(), {}, 0, static_cast<std::size_t>(N));
        const auto Sonuc = HepsiniOku(H, Yollar);
        ASSERT_EQ(Sonuc.size(), N);
        for (const QString& Y : Yollar) {
            ASSERT_EQ(EtiketBasligi(Sonuc.value(Y).Bilgi), Beklenen) << Y.toStdString();
        }
        EXPECT_EQ(H.Okunan(), Acilis == 0 ? N : 0);
        EXPECT_EQ(H.Isabet(), Acilis == 0 ? 0 : N);
        EXPECT_TRUE(Bekle([&] { return OkurSayisi(Onbellek()) == N; }, 60000))
            << "rows while the pool runs: " << OkurSayisi(Onbellek());
        EXPECT_TRUE(Bekle([&] { return H.BekleyenSayisi() == 0; }, 60000))
            << "held after the fill: " << H.BekleyenSayisi();
        EXPECT_EQ(H.OnbellekSayisi(), N);
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
        EXPECT_TRUE(H.SorunlariAl().isEmpty());
    }
}

// The last write drops the rows of files gone or changed that were not met in this run; a
// file met in this run keeps its row though it is gone or changed by then.
TEST_F(EtiketHavuzu, CikistaYalnizKullanilmayanGidenlerAtilir)
{
    QDir().mkpath(FGecici.filePath("veri"));
    ASSERT_GE(FYollar.size(), 5);
    {
        TEtiketHavuzu H(Onbellek(), {});
        ASSERT_EQ(HepsiniOku(H, FYollar).size(), FYollar.size());
    }
    ASSERT_EQ(VtSayisi(Onbellek()), FYollar.size());
    struct TDurum {
        bool Kullanilir; // looked up in the second run
        int Olay;        // 0: stays as it is, 1: removed, 2: its modification time changes
        bool Kalir;
    };
    const TDurum KDurum[] = {
        {true, 1, true}, {false, 1, false}, {false, 2, false}, {false, 0, true}, {true, 2, true},
    };
    {
        TEtiketHavuzu H(Onbellek(), {});
        QStringList Kullanilan;
        for (std::size_t i = 0; i < std::size(KDurum); ++i) {
            if (KDurum[i].Kullanilir)
                Kullanilan << FYollar[static_cast<qsizetype>(i)];
        }
        ASSERT_EQ(HepsiniOku(H, Kullanilan).size(), Kullanilan.size());
        EXPECT_EQ(H.Isabet(), Kullanilan.size());
        for (std::size_t i = 0; i < std::size(KDurum); ++i) {
            const QByteArray Yol = QFile::encodeName(FYollar[static_cast<qsizetype>(i)]);
            if (KDurum[i].Olay == 1) {
                ASSERT_EQ(::unlink(Yol.constData()), 0);
            }
            if (KDurum[i].Olay == 2) {
                struct stat Bilgi {};
                ASSERT_EQ(::stat(Yol.constData(), &Bilgi), 0);
                const utimbuf Zaman{Bilgi.st_atime, Bilgi.st_mtime - 100};
                ASSERT_EQ(::utime(Yol.constData(), &Zaman), 0);
            }
        }
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
    }
    TKitaplikVeritabani Vt;
    ASSERT_TRUE(Vt.Ac(Onbellek()).Acik);
    QSet<QString> Satirlar;
    ASSERT_TRUE(Vt.HepsiniOku([&](TKitaplikKaydi&& K) { Satirlar.insert(K.Yol); }));
    for (std::size_t i = 0; i < std::size(KDurum); ++i) {
        EXPECT_EQ(Satirlar.contains(FYollar[static_cast<qsizetype>(i)]), KDurum[i].Kalir) << i;
    }
    for (qsizetype i = static_cast<qsizetype>(std::size(KDurum)); i < FYollar.size(); ++i) {
        EXPECT_TRUE(Satirlar.contains(FYollar[i])) << "unchanged, not met: " << i;
    }
}

// A change the watcher hands in answers at once (before it is written), a drop misses at
// once, and both reach the database.
TEST_F(EtiketHavuzu, BekleyenDegisimHemenGecerli)
{
    QDir().mkpath(FGecici.filePath("veri"));
    {
        TEtiketHavuzu H(Onbellek(), {});
        ASSERT_EQ(HepsiniOku(H, FYollar).size(), FYollar.size());
    }
    TEtiketHavuzu H(Onbellek(), {});
    TEtiketBilgisi Yeni(777, QStringLiteral("İzleyiciden"), QStringLiteral("Yeni"));
    H.KitaplikGuncelle({{FYollar[0], *DosyaKimligi(FYollar[0]), Yeni, false}}, {FYollar[1]});
    H.Unut(FYollar[2]);
    const auto Sonuc = HepsiniOku(H, FYollar.mid(0, 4));
    EXPECT_EQ(Sonuc.value(FYollar[0]).Bilgi.Sanatci, QStringLiteral("İzleyiciden"));
    EXPECT_EQ(H.Okunan(), 2) << "the two dropped are read again";
    EXPECT_EQ(H.Isabet(), 2);
    H.Durdur();
    EXPECT_TRUE(H.OnbellegiKaydet());
    TKitaplikVeritabani Vt;
    ASSERT_TRUE(Vt.AcOku(Onbellek()));
    TKitaplikKaydi K;
    ASSERT_TRUE(Vt.Bul(FYollar[0], K));
    EXPECT_EQ(K.Bilgi, Yeni);
    ASSERT_TRUE(Vt.Bul(FYollar[1], K)) << "read again and put back";
    EXPECT_NE(K.Bilgi.Sanatci, QStringLiteral("İzleyiciden"));
}

// One worker held inside the duration fallback: the queue is bounded, and stopping drops
// what is queued without waiting for it.
TEST_F(EtiketHavuzu, KuyrukSinirliDurunca)
{
    std::mutex Kilit;
    std::condition_variable Kosul;
    bool Birak = false;
    std::atomic<int> Yedek{0};
    // Runs on the worker thread: it counts the call, then blocks until Birak is set. The 20 second
    // limit lets the worker end even if the test fails early and never releases it.
    const auto Bekletici = [&](const QString&) -> std::int64_t {
        ++Yedek;
        std::unique_lock K(Kilit);
        Kosul.wait_for(K, std::chrono::seconds(20), [&] { return Birak; });
        return 4321;
    };
    // Text under a media name: the tag library knows no duration, the fallback is asked.
    for (int i = 0; i < 8; ++i)
        DosyaYaz(FGecici.filePath(QStringLiteral("metin%1.mp3").arg(i)), "metin\n");
    auto H =
        std::make_unique<TEtiketHavuzu>(QString(), TEtiketHavuzu::TUyandirici{}, 1, 2, Bekletici);
    ASSERT_TRUE(H->Ver(FGecici.filePath("metin0.mp3")));
    // Waits until the worker has taken the first file out of the queue. Before that the file would
    // still occupy one of the two places and the next check could see 1.
    ASSERT_TRUE(Bekle([&] { return Yedek.load() == 1; }, 10000));
    EXPECT_EQ(H->BosYer(), 2u);
    EXPECT_TRUE(H->Ver(FGecici.filePath("metin1.mp3")));
    EXPECT_TRUE(H->Ver(FGecici.filePath("metin2.mp3")));
    EXPECT_EQ(H->BosYer(), 0u);
    EXPECT_FALSE(H->Ver(FGecici.filePath("metin3.mp3"))) << "the queue holds two";
    EXPECT_FALSE(H->Bosta());
    {
        // Birak is set under the lock, so the change cannot fall between the worker's test of the
        // condition and its going to sleep.
        std::lock_guard K(Kilit);
        Birak = true;
    }
    Kosul.notify_all();
    const auto Sonuc = SonuclariBekle(*H, 3);
    // Three, because the refused metin3 left nothing behind in the queue.
    ASSERT_EQ(Sonuc.size(), 3u);
    for (const TEtiketSonucu& S : Sonuc)
        EXPECT_EQ(S.Bilgi.SureMs, 4321) << S.Yol.toStdString();

    // Answers are kept (in memory here): asked again, nothing is read.
    ASSERT_TRUE(H->Ver(FGecici.filePath("metin0.mp3")));
    ASSERT_EQ(SonuclariBekle(*H, 1).size(), 1u);
    // Still the three calls for metin0 to metin2: durations supplied by the fallback are cached
    // too.
    EXPECT_EQ(Yedek.load(), 3);

    // Held again, with two queued: stopping finishes the one being read only.
    Birak = false;
    // Back to zero, so that the count of 1 awaited below means metin4 is being read and the other
    // two are still queued.
    Yedek = 0;
    ASSERT_TRUE(H->Ver(FGecici.filePath("metin4.mp3")));
    ASSERT_TRUE(Bekle([&] { return Yedek.load() == 1; }, 10000));
    ASSERT_TRUE(H->Ver(FGecici.filePath("metin5.mp3")));
    ASSERT_TRUE(H->Ver(FGecici.filePath("metin6.mp3")));
    // Durdur waits for the read in progress, so the release has to come from another thread. The
    // 100 ms let Durdur begin first; released earlier, the worker could go on to metin5 and the
    // count would rise.
    std::thread Serbest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::lock_guard K(Kilit);
        Birak = true;
        Kosul.notify_all();
    });
    H->Durdur();
    Serbest.join();
    // Only metin4 reached the fallback; metin5 and metin6 were dropped from the queue.
    EXPECT_EQ(Yedek.load(), 1);
    EXPECT_FALSE(H->Ver(FGecici.filePath("metin7.mp3")));
    // Destroying a pool that was already stopped must work as well.
    H.reset();
}

// The threads of this process now.
int IpSayisi()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                                .size());
}

// The workers start with the work, as many as the processors the thread that gives it may run
// on (at most 4): none before the first path; with every worker held inside the duration
// fallback, more paths start no more than that. Run on 1, 2 and 4 of the processors this test
// may use (as many of these as it has).
TEST_F(EtiketHavuzu, IscilerIsleBaslarIslemcileriIzler)
{
    for (int i = 0; i < 8; ++i)
        DosyaYaz(FGecici.filePath(QStringLiteral("metin%1.mp3").arg(i)), "metin\n");
    cpu_set_t Eski;
    CPU_ZERO(&Eski);
    ASSERT_EQ(sched_getaffinity(0, sizeof Eski, &Eski), 0);
    std::vector<int> Islemciler;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &Eski))
            Islemciler.push_back(c);
    for (int Izin : {1, 2, 4}) {
        if (static_cast<std::size_t>(Izin) > Islemciler.size())
            break;
        SCOPED_TRACE(Izin);
        cpu_set_t Dar;
        CPU_ZERO(&Dar);
        for (int k = 0; k < Izin; ++k)
            CPU_SET(Islemciler[static_cast<std::size_t>(k)], &Dar);
        ASSERT_EQ(sched_setaffinity(0, sizeof Dar, &Dar), 0);
        std::mutex Kilit;
        std::condition_variable Kosul;
        bool Birak = false;
        std::atomic<int> Yedek{0};
        const auto Bekletici = [&](const QString&) -> std::int64_t {
            ++Yedek;
            std::unique_lock K(Kilit);
            Kosul.wait_for(K, std::chrono::seconds(20), [&] { return Birak; });
            return 1234;
        };
        const int Once = IpSayisi();
        {
            TEtiketHavuzu H(QString(), {}, 0, 256, Bekletici);
            EXPECT_EQ(H.IsciSayisi(), 0);
            EXPECT_EQ(IpSayisi(), Once) << "no thread before the first path";
            for (int i = 0; i < 6; ++i)
                ASSERT_TRUE(H.Ver(FGecici.filePath(QStringLiteral("metin%1.mp3").arg(i))));
            ASSERT_TRUE(Bekle([&] { return Yedek.load() == Izin; }, 10000)) << Yedek.load();
            EXPECT_EQ(H.IsciSayisi(), Izin);
            EXPECT_EQ(IpSayisi(), Once + Izin);
            ASSERT_TRUE(H.Ver(FGecici.filePath(QStringLiteral("metin6.mp3"))));
            EXPECT_EQ(H.IsciSayisi(), Izin) << "no more than the processors";
            {
                std::lock_guard K(Kilit);
                Birak = true;
            }
            Kosul.notify_all();
            EXPECT_EQ(SonuclariBekle(H, 7).size(), 7u);
            EXPECT_EQ(Yedek.load(), 7);
        }
        EXPECT_EQ(IpSayisi(), Once) << "joined";
        ASSERT_EQ(sched_setaffinity(0, sizeof Eski, &Eski), 0);
    }
}

// --- loudness tags ---

TEST(EtiketOkuma, SesKazanciHerBicimden)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    // MP4 freeform items, written here (ffmpeg writes none), in the case some programs use.
    const QString Mp4 = G.filePath("kazanc.m4a");
    ASSERT_TRUE(QFile::copy(Medya("etiket_mavi.m4a"), Mp4));
    {
        TagLib::MP4::File D(QFile::encodeName(Mp4).constData());
        ASSERT_TRUE(D.isValid());
        D.tag()->setItem("----:com.apple.iTunes:replaygain_track_gain",
                         TagLib::StringList(TagLib::String("-6.50 dB")));
        D.tag()->setItem("----:com.apple.iTunes:REPLAYGAIN_TRACK_PEAK",
                         TagLib::StringList(TagLib::String("0.988547")));
        D.tag()->setItem("----:com.apple.iTunes:replaygain_album_gain",
                         TagLib::StringList(TagLib::String("-7.25 dB")));
        D.tag()->setItem("----:com.apple.iTunes:replaygain_album_peak",
                         TagLib::StringList(TagLib::String("1.000000")));
        ASSERT_TRUE(D.save());
    }
    const TSesKazanci Tam{-6.5, 0.988547, -7.25, 1.0};
    const struct {
        QString Dosya;
        TSesKazanci Beklenen;
    } durumlar[] = {
        {Medya("kazanc.mp3"), Tam},
        {Medya("kazanc_ape.mp3"), Tam},
        {Medya("kazanc.flac"), Tam},
        {Medya("kazanc.ogg"), Tam},
        {Mp4, Tam},
        // -512/256 = -2 dB against -23 LUFS: +3 dB at -18 LUFS; 384/256 + 5 = 6.5.
        {Medya("kazanc_r128.opus"), {3.0, std::nullopt, 6.5, std::nullopt}},
        {Medya("etiket_kirmizi.mp3"), {}},
        {Medya("etiket_mor.opus"), {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Dosya.toStdString());
        const TSesKazanci K = EtiketOku(d.Dosya).Kazanc;
        const auto Yakin = [](const std::optional<double>& A, const std::optional<double>& B) {
            return A.has_value() == B.has_value() && (!A || std::abs(*A - *B) < 1e-6);
        };
        EXPECT_TRUE(Yakin(K.ParcaDb, d.Beklenen.ParcaDb)) << K.ParcaDb.value_or(-999);
        EXPECT_TRUE(Yakin(K.ParcaTepe, d.Beklenen.ParcaTepe)) << K.ParcaTepe.value_or(-999);
        EXPECT_TRUE(Yakin(K.AlbumDb, d.Beklenen.AlbumDb)) << K.AlbumDb.value_or(-999);
        EXPECT_TRUE(Yakin(K.AlbumTepe, d.Beklenen.AlbumTepe)) << K.AlbumTepe.value_or(-999);
    }
}

// A gain tag beyond what any recording needs (+60 dB: a damaged or hostile file) is taken for
// none, with a log line; the file's other gain stays.
TEST(EtiketOkuma, BozukKazancYokSayilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Yol = G.filePath("bozuk.flac");
    ASSERT_TRUE(QFile::copy(Medya("kazanc.flac"), Yol));
    QFile::setPermissions(Yol, QFile::ReadOwner | QFile::WriteOwner);
    {
        TagLib::FLAC::File D(QFile::encodeName(Yol).constData());
        ASSERT_TRUE(D.isValid());
        TagLib::Ogg::XiphComment* X = D.xiphComment(true);
        X->addField("REPLAYGAIN_TRACK_GAIN", "+60.00 dB", true);
        X->removeFields("REPLAYGAIN_TRACK_PEAK");
        ASSERT_TRUE(D.save());
    }
    const std::int64_t Bas = QFileInfo(QString::fromStdString(GunlukDosyasi())).size();
    const TSesKazanci K = EtiketOku(Yol).Kazanc;
    EXPECT_EQ(K.ParcaDb, std::nullopt);
    EXPECT_EQ(K.ParcaTepe, std::nullopt);
    ASSERT_TRUE(K.AlbumDb.has_value());
    EXPECT_NEAR(*K.AlbumDb, -7.25, 1e-6);
    QFile F(QString::fromStdString(GunlukDosyasi()));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    if (F.size() >= Bas)
        F.seek(Bas);
    const QString Yeni = QString::fromUtf8(F.readAll());
    EXPECT_TRUE(Yeni.contains(QStringLiteral("Etiket: bozuk kazanc yok sayildi (24 dB disi): ") +
                              Yol + QStringLiteral(" REPLAYGAIN_TRACK_GAIN=+60.00 dB")))
        << Yeni.toStdString();
}

TEST(EtiketOkuma, KazancMetinleri)
{
    const struct {
        const char* Metin;
        std::optional<double> Kazanc;
        std::optional<double> Tepe;
    } durumlar[] = {
        {"-6.50 dB", -6.5, std::nullopt},
        {"+1.25 dB", 1.25, 1.25},
        {" -3,5 DB ", -3.5, std::nullopt},
        {"0.988547", 0.988547, 0.988547},
        {"", std::nullopt, std::nullopt},
        {"yok", std::nullopt, std::nullopt},
        {"-150 dB", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"+60 dB", std::nullopt, 60.0},
        {"+24.00 dB", 24.0, 24.0},
        {"-24.01 dB", std::nullopt, std::nullopt},
        {"-24 dB", -24.0, std::nullopt},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Metin);
        EXPECT_EQ(KazancOku(QString::fromUtf8(d.Metin)), d.Kazanc);
        EXPECT_EQ(TepeOku(QString::fromUtf8(d.Metin)), d.Tepe);
    }
    EXPECT_EQ(R128Oku(QStringLiteral("-512")), 3.0);
    EXPECT_EQ(R128Oku(QStringLiteral("0")), 5.0);
    EXPECT_EQ(R128Oku(QStringLiteral("40000")), std::nullopt);
    // 4864/256 + 5 = 24 dB is the last one taken; 5000/256 + 5 = 24.5 is damaged.
    EXPECT_EQ(R128Oku(QStringLiteral("4864")), 24.0);
    EXPECT_EQ(R128Oku(QStringLiteral("5000")), std::nullopt);
    EXPECT_EQ(R128Oku(QStringLiteral("-2.5")), std::nullopt);
}

// The cache keeps the loudness tags, and still reads the files written before them.
TEST(EtiketOnbellegi, KazancSaklanirEskiDosyaOkunur)
{
    TEtiketOnbellegi A;
    A.Koy(QStringLiteral("/a.mp3"), {1, 2},
          {3000, QStringLiteral("S"), QStringLiteral("B"), {-6.5, 0.988547, std::nullopt, 1.0}});
    A.Koy(QStringLiteral("/b.mp3"), {1, 2}, {3000, QStringLiteral("S"), QStringLiteral("B")});
    const QByteArray Veri = A.Veri();
    EXPECT_TRUE(Veri.startsWith("ZELVARO ETIKET ONBELLEGI 3\n"));
    TEtiketOnbellegi B;
    ASSERT_EQ(B.VeriOku(Veri), 2);
    EXPECT_EQ(B.Bul(QStringLiteral("/a.mp3"), {1, 2})->Kazanc,
              (TSesKazanci{-6.5, 0.988547, std::nullopt, 1.0}));
    EXPECT_TRUE(B.Bul(QStringLiteral("/b.mp3"), {1, 2})->Kazanc.Bos());
    // Version 1: six fields, no loudness.
    TEtiketOnbellegi C;
    EXPECT_EQ(C.VeriOku("ZELVARO ETIKET ONBELLEGI 1\n/a.mp3\t1\t2\t3000\tS\tB\n"
                        "/c.mp3\t1\t2\t3000\tS\tB\t-1\t1\t\t\n"),
              1);
    const std::optional<TEtiketBilgisi> K = C.Bul(QStringLiteral("/a.mp3"), {1, 2});
    ASSERT_TRUE(K.has_value());
    EXPECT_EQ(K->Baslik, QStringLiteral("B"));
    EXPECT_TRUE(K->Kazanc.Bos());
    // Version 2 with a damaged number: that line only is dropped.
    TEtiketOnbellegi D;
    EXPECT_EQ(D.VeriOku("ZELVARO ETIKET ONBELLEGI 2\n/a.mp3\t1\t2\t3\tS\tB\tx\t\t\t\n"
                        "/b.mp3\t1\t2\t3\tS\tB\t\t\t\t\n"
                        "/c.mp3\t1\t2\t3\tS\tB\n"),
              1);
}

// --- what the cache file may be ---

namespace {

// Opens every FIFO of AYollar for reading and writing after AMs unless stopped first: a
// reader blocked in open() on one of them is set free, so a fault fails the test instead of
// hanging it.
class TFifoBekcisi {
public:
    TFifoBekcisi(QStringList AYollar, int AMs)
        : FIs([this, AYollar, AMs] {
              std::unique_lock K(FKilit);
              if (FKosul.wait_for(K, std::chrono::milliseconds(AMs), [this] { return FDur; }))
                  return;
              for (const QString& Y : AYollar) {
                  const int Fd = ::open(QFile::encodeName(Y).constData(), O_RDWR | O_NONBLOCK);
                  if (Fd >= 0)
                      ::close(Fd);
              }
          })
    {
    }
    ~TFifoBekcisi()
    {
        {
            std::lock_guard K(FKilit);
            FDur = true;
        }
        FKosul.notify_all();
        FIs.join();
    }

private:
    std::mutex FKilit;
    std::condition_variable FKosul;
    bool FDur = false;
    std::thread FIs;
};

QString BaglantiHedefi(const QString& AYol)
{
    return QFileInfo(AYol).symLinkTarget();
}

bool FifoMu(const QString& AYol)
{
    struct stat B {};
    return ::lstat(QFile::encodeName(AYol).constData(), &B) == 0 && S_ISFIFO(B.st_mode);
}

// A valid cache file of AN entries, each line about ASatir bytes, written in pieces.
void BuyukOnbellekYaz(const QString& AYol, int AN, int ASatir)
{
    QFile D(AYol);
    ASSERT_TRUE(D.open(QIODevice::WriteOnly | QIODevice::Truncate));
    D.write("ZELVARO ETIKET ONBELLEGI 1\n");
    const QByteArray Dolgu(std::max(1, ASatir - 60), 'b');
    QByteArray Parca;
    for (int i = 0; i < AN; ++i) {
        Parca += "/yok/parca" + QByteArray::number(i) + ".mp3\t10\t20\t3000\tS\t" + Dolgu + '\n';
        if (Parca.size() > 1024 * 1024) {
            ASSERT_EQ(D.write(Parca), Parca.size());
            Parca.clear();
        }
    }
    ASSERT_EQ(D.write(Parca), Parca.size());
}

} // namespace

// A pipe, a device, a folder and links to them: never opened for reading (nothing waits,
// nothing reads without end), and never replaced by a write.
TEST(EtiketOnbellegi, YalnizNormalDosyaOkunurVeYazilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Fifo = G.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Fifo, G.filePath("fifoya_bag")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), G.filePath("sifira_bag")));
    ASSERT_TRUE(QDir(G.path()).mkdir("klasor"));
    const QStringList Durumlar = {Fifo, G.filePath("fifoya_bag"), G.filePath("sifira_bag"),
                                  G.filePath("klasor"), QStringLiteral("/dev/zero")};
    TFifoBekcisi Bekci({Fifo}, 10000);
    for (const QString& Yol : Durumlar) {
        SCOPED_TRACE(Yol.toStdString());
        TEtiketOnbellegi O;
        QElapsedTimer Sure;
        Sure.start();
        const TEtiketOnbellegi::TYukleme Y = O.Oku(Yol);
        EXPECT_LT(Sure.elapsed(), 2000) << "the read waited";
        EXPECT_EQ(Y.Alinan, 0);
        EXPECT_TRUE(Y.Tam) << "nothing there to lose";
        EXPECT_EQ(O.Sayi(), 0);
        O.Koy(QStringLiteral("/a.mp3"), {1, 2}, {1000, QStringLiteral("S"), QStringLiteral("B")});
        QString Neden;
        Sure.restart();
        EXPECT_FALSE(O.Kaydet(Yol, &Neden));
        EXPECT_LT(Sure.elapsed(), 2000) << "the write waited";
        EXPECT_FALSE(Neden.isEmpty());
    }
    EXPECT_TRUE(FifoMu(Fifo));
    EXPECT_EQ(BaglantiHedefi(G.filePath("fifoya_bag")), Fifo);
    EXPECT_EQ(BaglantiHedefi(G.filePath("sifira_bag")), QStringLiteral("/dev/zero"));
    EXPECT_TRUE(QFileInfo(G.filePath("klasor")).isDir());
}

// A cache behind a link is read through it, and written to the link's target: the link stays.
TEST(EtiketOnbellegi, BaglantiKorunurHedefYazilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Hedef = G.filePath("baska/gercek.txt");
    const QString Parca = G.filePath("a.mp3");
    DosyaYaz(Parca, "abc");
    const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(Parca);
    ASSERT_TRUE(Kimlik);
    TEtiketOnbellegi A;
    A.Koy(Parca, *Kimlik, {3000, QStringLiteral("S"), QStringLiteral("B")});
    QDir().mkpath(G.filePath("baska"));
    ASSERT_TRUE(A.Kaydet(Hedef));
    const QString Bag = G.filePath("onbellek.txt");
    ASSERT_TRUE(QFile::link(QStringLiteral("baska/gercek.txt"), Bag));
    TEtiketOnbellegi B;
    EXPECT_EQ(B.Yukle(Bag), 1);
    B.Koy(QStringLiteral("/b.mp3"), {1, 1}, {});
    ASSERT_TRUE(B.Kaydet(Bag));
    EXPECT_TRUE(QFileInfo(Bag).isSymLink());
    TEtiketOnbellegi C;
    EXPECT_EQ(C.Yukle(Hedef), 2);
}

// The file is read in bounded pieces up to a bounded size; a line too long is skipped and
// the next one taken; a write never produces more than a reader takes.
TEST(EtiketOnbellegi, BuyukDosyaSinirliOkunurSinirliYazilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Dosya = G.filePath("buyuk.txt");
    constexpr int N = 150000;
    BuyukOnbellekYaz(Dosya, N, 420);
    const qint64 Boyut = QFileInfo(Dosya).size();
    ASSERT_GT(Boyut, TEtiketOnbellegi::KEnCokBayt + 8 * 1024 * 1024);
    TEtiketOnbellegi O;
    const TEtiketOnbellegi::TYukleme Y = O.Oku(Dosya);
    EXPECT_TRUE(Y.Tam);
    // The user is told that the file will be written with less than it holds.
    EXPECT_TRUE(Y.Sorun.contains(Dosya)) << Y.Sorun.toStdString();
    EXPECT_TRUE(Y.Sorun.contains(QStringLiteral("çok büyük"))) << Y.Sorun.toStdString();
    // Every line up to the limit, none after it.
    const qint64 Beklenen = TEtiketOnbellegi::KEnCokBayt / (Boyut / N);
    EXPECT_GT(Y.Alinan, Beklenen - 1000);
    EXPECT_LE(Y.Alinan, Beklenen + 1000);
    EXPECT_TRUE(O.Bul(QStringLiteral("/yok/parca0.mp3"), {10, 20}).has_value());
    EXPECT_TRUE(O.Bul(QStringLiteral("/yok/parca1000.mp3"), {10, 20}).has_value());
    EXPECT_FALSE(O.Bul(QStringLiteral("/yok/parca%1.mp3").arg(N - 1), {10, 20}).has_value());
    EXPECT_LE(O.Veri().size(), TEtiketOnbellegi::KEnCokBayt);

    // A line over the limit between two good ones, across piece boundaries.
    QByteArray Veri("ZELVARO ETIKET ONBELLEGI 1\n/a.mp3\t1\t2\t3\tS\tB\n");
    Veri += "/uzun.mp3\t1\t2\t3\tS\t" + QByteArray(3 * 1024 * 1024, 'x') + '\n';
    Veri += "/c.mp3\t1\t2\t3\tS\tB\n";
    DosyaYaz(Dosya, Veri);
    TEtiketOnbellegi U;
    EXPECT_EQ(U.Yukle(Dosya), 2);
    EXPECT_TRUE(U.Bul(QStringLiteral("/c.mp3"), {1, 2}).has_value());
    EXPECT_FALSE(U.Bul(QStringLiteral("/uzun.mp3"), {1, 2}).has_value());
}

// Saving drops the entries of files that are gone or changed, unless they were used in this
// run; a file that still matches keeps its entry.
TEST(EtiketOnbellegi, GidenDosyalarinKaydiAtilir)
{
    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    const QString Var = G.filePath("var.mp3");
    const QString Degisen = G.filePath("degisen.mp3");
    DosyaYaz(Var, "abc");
    DosyaYaz(Degisen, "abc");
    const std::optional<TDosyaKimligi> KVar = DosyaKimligi(Var);
    const std::optional<TDosyaKimligi> KDegisen = DosyaKimligi(Degisen);
    ASSERT_TRUE(KVar && KDegisen);
    const QString Dosya = G.filePath("onbellek.txt");
    {
        TEtiketOnbellegi O;
        O.Koy(Var, *KVar, {1000, {}, QStringLiteral("var")});
        O.Koy(Degisen, *KDegisen, {1000, {}, QStringLiteral("degisen")});
        O.Koy(G.filePath("giden.mp3"), {3, 4}, {1000, {}, QStringLiteral("giden")});
        ASSERT_TRUE(O.Kaydet(Dosya));
    }
    DosyaYaz(Degisen, "abcdef");
    TEtiketOnbellegi O;
    ASSERT_EQ(O.Yukle(Dosya), 3);
    // Used in this run: kept although its file is gone.
    O.Koy(G.filePath("yeni_giden.mp3"), {5, 6}, {1000, {}, QStringLiteral("yeni")});
    EXPECT_EQ(O.EskileriAyikla(), 2);
    EXPECT_TRUE(O.Degisti());
    ASSERT_TRUE(O.Kaydet(Dosya));
    TEtiketOnbellegi Sonra;
    EXPECT_EQ(Sonra.Yukle(Dosya), 2);
    EXPECT_TRUE(Sonra.Bul(Var, *KVar).has_value());
    EXPECT_TRUE(Sonra.Bul(G.filePath("yeni_giden.mp3"), {5, 6}).has_value());
    EXPECT_FALSE(Sonra.Bul(G.filePath("giden.mp3"), {3, 4}).has_value());
}

TEST(EtiketOkuma, UzunEtiketlerKisaltilir)
{
    const TEtiketBilgisi B = EtiketOku(Medya("etiket_uzun.mp3"));
    EXPECT_EQ(B.Sanatci.size(), KEnUzunEtiket);
    EXPECT_EQ(B.Baslik.size(), KEnUzunEtiket);
    EXPECT_TRUE(B.Sanatci.startsWith(QStringLiteral("Suuu")));
    EXPECT_TRUE(B.Baslik.startsWith(QStringLiteral("Buuu")));
    EXPECT_GT(B.SureMs, 1500);
    // From the cache as well (a file written before the limit).
    TEtiketOnbellegi O;
    QByteArray Veri("ZELVARO ETIKET ONBELLEGI 1\n/a.mp3\t1\t2\t3\t");
    Veri += QByteArray(5000, 's') + '\t' + QByteArray(2000, 'b') + '\n';
    ASSERT_EQ(O.VeriOku(Veri), 1);
    const std::optional<TEtiketBilgisi> K = O.Bul(QStringLiteral("/a.mp3"), {1, 2});
    ASSERT_TRUE(K.has_value());
    EXPECT_EQ(K->Sanatci.size(), KEnUzunEtiket);
    EXPECT_EQ(K->Baslik.size(), KEnUzunEtiket);
    // A pair of surrogates at the cut is not split.
    QString Metin(KEnUzunEtiket - 1, u'a');
    Metin += QStringLiteral("\U0001F600bbb");
    EXPECT_EQ(EtiketMetniKisalt(Metin).size(), KEnUzunEtiket - 1);
    EXPECT_EQ(EtiketMetniKisalt(QStringLiteral("kisa")), QStringLiteral("kisa"));
}

// A pipe as the database: the pool reads the files all the same, the calls of the window
// thread return at once, and the pipe is neither read nor replaced but renamed aside (the user
// told), a new database taking its place.
TEST_F(EtiketHavuzu, BoruOnbellekBeklettirmez)
{
    QDir().mkpath(FGecici.filePath("veri"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Onbellek()).constData(), 0600), 0);
    TFifoBekcisi Bekci({Onbellek()}, 15000);
    QElapsedTimer Sure;
    Sure.start();
    TEtiketHavuzu H(Onbellek(), {});
    H.KayitIste();
    EXPECT_TRUE(H.OnbellegiKaydet()) << "before Durdur: only asked";
    EXPECT_LT(Sure.elapsed(), 1000);
    const auto Sonuc = HepsiniOku(H, FYollar);
    EXPECT_EQ(Sonuc.size(), FYollar.size());
    EXPECT_LT(Sure.elapsed(), 10000) << "the workers waited for the pipe";
    EXPECT_TRUE(H.OnbellekHazir());
    H.Durdur();
    EXPECT_TRUE(H.OnbellegiKaydet());
    EXPECT_TRUE(FifoMu(Onbellek() + QStringLiteral(".ayrilan"))) << "a pipe is set aside";
    EXPECT_EQ(VtSayisi(Onbellek()), FYollar.size());
    const QStringList Sorunlar = H.SorunlariAl();
    ASSERT_EQ(Sorunlar.size(), 1);
    EXPECT_TRUE(Sorunlar[0].contains(QStringLiteral("kenara alındı"))) << Sorunlar[0].toStdString();
}

// A large valid cache text file of an earlier version: read into the database by the cache
// thread while the window thread's calls return at once; the workers answer only once it is
// read; the last save drops what it holds for files that are gone; the text file is removed.
TEST_F(EtiketHavuzu, BuyukOnbellekPencereyiBekletmez)
{
    QDir().mkpath(FGecici.filePath("veri"));
    BuyukOnbellekYaz(EskiOnbellek(), 100000, 400);
    {
        TEtiketHavuzu H(Onbellek(), {}, 0, 256, {}, EskiOnbellek());
        QElapsedTimer Sure;
        Sure.start();
        ASSERT_FALSE(H.OnbellekHazir()) << "read faster than this test can see";
        EXPECT_TRUE(H.Ver(FYollar[0]));
        EXPECT_GT(H.BosYer(), 0u);
        EXPECT_FALSE(H.Bosta());
        EXPECT_TRUE(H.SonuclariAl().empty());
        H.KayitIste();
        EXPECT_TRUE(H.OnbellegiKaydet());
        EXPECT_LT(Sure.elapsed(), 100);
        const auto Sonuc = SonuclariBekle(H, 1);
        ASSERT_EQ(Sonuc.size(), 1u);
        EXPECT_TRUE(H.OnbellekHazir()) << "a lookup before the read";
        EXPECT_GT(H.OnbellekSayisi(), 100000 - 10);
        H.Durdur();
        EXPECT_TRUE(H.OnbellegiKaydet());
    }
    // The entries not used in this run name files that are gone: dropped on save.
    EXPECT_EQ(VtSayisi(Onbellek()), 1);
    EXPECT_FALSE(QFileInfo::exists(EskiOnbellek()));
}

// --- durations and title origins in the list ---

TEST(ListeSuresi, ExtinfGercekSaniyeyiTasir)
{
    TCalmaListesi L;
    L.Ekle(QStringLiteral("/m/a.mp3"));
    L.Ekle(QStringLiteral("/m/b.mp3"), QStringLiteral("Listeden"));
    L.Ekle(QStringLiteral("/m/c.mp3"));
    L.Ekle(QStringLiteral("http://radyo/akis"));
    // AdBasligi marks a title derived from the file name. Only such a title gives way to one from
    // the tags; a title given by a list is kept.
    EXPECT_TRUE(L.Ogeler[0].AdBasligi);
    EXPECT_FALSE(L.Ogeler[1].AdBasligi);
    EXPECT_EQ(L.Ogeler[0].SureSn, -1);
    L.KarisikTazele();
    const std::vector<std::int32_t> Sira = L.KarisikSira();

    L.BilgiAyarla(0, 183, QStringLiteral("Sanatçı - Başlık"));
    L.BilgiAyarla(1, 0, QStringLiteral("Etiketten"));
    // An empty tag title sets the duration and leaves the name's title in place.
    L.BilgiAyarla(2, 61, QString());
    // The list has indexes 0 to 3, so 4 and -1 lie just outside and must be ignored.
    L.BilgiAyarla(4, 10, QStringLiteral("yok"));
    L.BilgiAyarla(-1, 10, QStringLiteral("yok"));
    EXPECT_EQ(L.KarisikSira(), Sira) << "the order does not change";
    EXPECT_EQ(L.Ogeler[0].Baslik, QStringLiteral("Sanatçı - Başlık"));
    EXPECT_EQ(L.Ogeler[1].Baslik, QStringLiteral("Listeden")) << "a list's title stays";
    EXPECT_EQ(L.Ogeler[2].Baslik, QStringLiteral("c"));
    // Paths below the given folder are written relative to it, while the stream's address stays
    // whole. A duration of 0 is written as 0; only an unknown one becomes -1.
    EXPECT_EQ(L.M3uVerisi(QStringLiteral("/m/")),
              QByteArray("#EXTM3U\r\n"
                         "#EXTINF:183,Sanatçı - Başlık\r\na.mp3\r\n"
                         "#EXTINF:0,Listeden\r\nb.mp3\r\n"
                         "#EXTINF:61,c\r\nc.mp3\r\n"
                         "#EXTINF:-1,akis\r\nhttp://radyo/akis\r\n"));
    // A duration that becomes unknown again is written as -1.
    L.BilgiAyarla(0, -7, QString());
    EXPECT_TRUE(L.M3uVerisi(QStringLiteral("/m/")).contains("#EXTINF:-1,Sanatçı - Başlık\r\n"));
}

TEST(ListeSuresi, BaslikKaynagiListeDosyalarindanKorunur)
{
    TCalmaListesi L;
    // Three origins in one text: a title from the list, an entry with no "#EXTINF" line, and an
    // entry whose title is empty.
    L.M3uVeriOku("#EXTM3U\n#EXTINF:12,Verilen\n/m/a.mp3\n/m/b.mp3\n#EXTINF:-1,\n/m/c.mp3\n",
                 QStringLiteral("/m/"));
    ASSERT_EQ(L.Sayi(), 3);
    EXPECT_FALSE(L.Ogeler[0].AdBasligi);
    EXPECT_TRUE(L.Ogeler[1].AdBasligi);
    EXPECT_TRUE(L.Ogeler[2].AdBasligi) << "an empty title is the file name's";
    // The duration of a list line is not taken over: it is the file's to tell.
    EXPECT_EQ(L.Ogeler[0].SureSn, -1);

    QTemporaryDir G;
    ASSERT_TRUE(G.isValid());
    DosyaYaz(G.filePath("b.mp3"));
    DosyaYaz(G.filePath("A.mp3"));
    DosyaYaz(G.filePath("zelvaro.m3u8"), "#EXTINF:-1,İkinci\r\nb.mp3\r\n");
    TCalmaListesi K;
    // Two, since the list file in the folder is not an item itself. By name A.mp3 would come
    // first, but the list names b.mp3, so b.mp3 takes index 0 and the unlisted A.mp3 follows.
    ASSERT_EQ(K.KlasorEkle(G.path()), 2);
    EXPECT_EQ(K.Ogeler[0].Baslik, QStringLiteral("İkinci"));
    EXPECT_FALSE(K.Ogeler[0].AdBasligi);
    EXPECT_TRUE(K.Ogeler[1].AdBasligi);
    // A tag title arriving later must not displace the one read from the folder's list.
    K.BilgiAyarla(0, 5, QStringLiteral("Etiket"));
    EXPECT_EQ(K.Ogeler[0].Baslik, QStringLiteral("İkinci"));
}

// A title the tags spell out ("Sanatçı - Başlık", the title alone) reads the same from every
// side: the item's copy, the list file, the title column's sort, a second answer of the tags
// that tells no title (the title stays), new tags of another text, an item moved, copied or
// given its title by a list file.
TEST(ListeSuresi, EtiketlerinBasligiHerYerdenAyniOkunur)
{
    using namespace Qt::StringLiterals;
    const auto etiket = [](const char* ASanatci, const char* ABaslik) {
        return std::make_shared<const TOgeEtiketi>(
            TOgeEtiketi{QString::fromUtf8(ASanatci), QString::fromUtf8(ABaslik), QString(), 0, 0});
    };
    TCalmaListesi L;
    L.Ekle(QStringLiteral("/m/a.mp3"));
    L.Ekle(QStringLiteral("/m/b.mp3"));
    L.Ekle(QStringLiteral("/m/c.mp3"), QStringLiteral("Verilen"));
    L.Ekle(QStringLiteral("/m/d.mp3"));
    L.Ekle(QStringLiteral("/m/e.mp3"));
    L.BilgiAyarla(0, 10, QStringLiteral("Şebnem - Çığ"), etiket("Şebnem", "Çığ"));
    L.BilgiAyarla(1, 20, QStringLiteral("Ağıt"), etiket("", "Ağıt"));
    L.BilgiAyarla(2, 30, QStringLiteral("Barış - Zeybek"), etiket("Barış", "Zeybek"));
    // A title not spelt from the tags as they stand (blanks taken off) is kept as it came.
    L.BilgiAyarla(3, 40, QStringLiteral("Ümit - Ezgi"), etiket(" Ümit ", "Ezgi"));
    // Tags without a title: the file name's title stays.
    L.BilgiAyarla(4, 50, QString(), etiket("Yalnız", ""));
    EXPECT_EQ(TCalmaListesi::EtiketliBaslik(*etiket("Şebnem", "Çığ")), u"Şebnem - Çığ"_s);
    EXPECT_EQ(TCalmaListesi::EtiketliBaslik(*etiket("Şebnem", "")), QString());

    const QStringList beklenen = {u"Şebnem - Çığ"_s, u"Ağıt"_s, u"Verilen"_s, u"Ümit - Ezgi"_s,
                                  u"e"_s};
    const auto basliklar = [](const TCalmaListesi& AListe) {
        QStringList b;
        for (std::int32_t i = 0; i < AListe.Sayi(); ++i)
            b << AListe.GetOge(i).Baslik;
        return b;
    };
    EXPECT_EQ(basliklar(L), beklenen);
    for (std::int32_t i = 0; i < L.Sayi(); ++i)
        EXPECT_FALSE(L.GetOge(i).Baslik.isNull()) << "oge " << i;
    EXPECT_EQ(basliklar(*L.OgeKopyasi()), beklenen);
    EXPECT_EQ(L.M3uVerisi(QStringLiteral("/m/")), QByteArray("#EXTM3U\r\n"
                                                             "#EXTINF:10,Şebnem - Çığ\r\na.mp3\r\n"
                                                             "#EXTINF:20,Ağıt\r\nb.mp3\r\n"
                                                             "#EXTINF:30,Verilen\r\nc.mp3\r\n"
                                                             "#EXTINF:40,Ümit - Ezgi\r\nd.mp3\r\n"
                                                             "#EXTINF:50,e\r\ne.mp3\r\n"));
    // The title column sorts by the title tag: Ağıt, Çığ, e, Ezgi, Verilen.
    EXPECT_EQ(L.SiralamaSirasi(saBaslik, false), (std::vector<std::int32_t>{1, 0, 4, 3, 2}));

    // A second answer without a title, with other tags: the title the first ones gave stays.
    L.BilgiAyarla(0, 11, QString(), etiket("Başkası", "Başka"));
    EXPECT_EQ(L.GetOge(0).Baslik, u"Şebnem - Çığ"_s);
    L.BilgiAyarla(0, 11, QString(), nullptr);
    EXPECT_EQ(L.GetOge(0).Baslik, u"Şebnem - Çığ"_s);
    // New tags with a title of their own replace it.
    L.BilgiAyarla(1, 21, QStringLiteral("Ozan - Ağıt"), etiket("Ozan", "Ağıt"));
    EXPECT_EQ(L.GetOge(1).Baslik, u"Ozan - Ağıt"_s);
    L.Tasi(1, 4);
    L.Sil(0);
    EXPECT_EQ(basliklar(L),
              (QStringList{u"Verilen"_s, u"Ümit - Ezgi"_s, u"e"_s, u"Ozan - Ağıt"_s}));
    EXPECT_EQ(L.GetOge(3), (TListeOgesi{QStringLiteral("/m/b.mp3"), u"Ozan - Ağıt"_s}));

    // Read back from the list file, the titles are given ones.
    TCalmaListesi K;
    K.M3uVeriOku(L.M3uVerisi(QStringLiteral("/m/")), QStringLiteral("/m/"));
    EXPECT_EQ(basliklar(K), basliklar(L));
}

// An item tells whether the tags have answered for it, also with nothing: added items have
// not, an answer stays through moves and copies, a list read again starts without.
TEST(ListeSuresi, EtiketYanitiOgedeKalir)
{
    TCalmaListesi L;
    L.Ekle(QStringLiteral("/m/a.mp3"));
    L.Ekle(QStringLiteral("/m/b.mp3"), QStringLiteral("Verilen"));
    L.Ekle(QStringLiteral("/m/c.mp3"));
    EXPECT_FALSE(L.GetOge(0).BilgiVar);
    L.BilgiAyarla(1, -1, QString());
    L.BilgiAyarla(2, 12, QStringLiteral("Etiket"));
    EXPECT_FALSE(L.GetOge(0).BilgiVar);
    EXPECT_TRUE(L.GetOge(1).BilgiVar) << "an answer that told nothing is an answer";
    EXPECT_TRUE(L.GetOge(2).BilgiVar);
    L.Tasi(2, 0);
    EXPECT_TRUE(L.GetOge(0).BilgiVar);
    EXPECT_EQ(L.OgeYolu(0), QStringLiteral("/m/c.mp3"));
    EXPECT_EQ(L.OgeKopyasi()->GetOge(0).BilgiVar, true);
    EXPECT_THROW(L.OgeYolu(3), std::out_of_range);
    EXPECT_THROW(L.OgeYolu(-1), std::out_of_range);
    TCalmaListesi K;
    K.M3uVeriOku(L.M3uVerisi(QStringLiteral("/m/")), QStringLiteral("/m/"));
    ASSERT_EQ(K.Sayi(), 3);
    for (std::int32_t i = 0; i < K.Sayi(); ++i)
        EXPECT_FALSE(K.GetOge(i).BilgiVar) << "oge " << i;
}
