// The list's order as a whole: sorting by a field (Turkish collation, numbers by value,
// album then disc and track), moving several items to one place, and applying an order.
#include "liste_yardim.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

struct TOgeTanimi {
    const char* Yol;
    const char* Baslik = "";
    const char* Sanatci = "";
    const char* Album = "";
    int Disk = 0;
    int Parca = 0;
    int Sure = -1;
};

// A list of items with the tags given (an item with no tag text gets none).
void Doldur(TCalmaListesi& AListe, std::initializer_list<TOgeTanimi> AOgeler)
{
    for (const TOgeTanimi& o : AOgeler) {
        const std::int32_t i = AListe.Ekle(QString::fromUtf8(o.Yol));
        std::shared_ptr<const TOgeEtiketi> e;
        if (*o.Baslik || *o.Sanatci || *o.Album || o.Disk || o.Parca)
            e = std::make_shared<const TOgeEtiketi>(
                TOgeEtiketi{QString::fromUtf8(o.Sanatci), QString::fromUtf8(o.Baslik),
                            QString::fromUtf8(o.Album), o.Disk, o.Parca});
        AListe.BilgiAyarla(i, o.Sure, QString(), e);
    }
}

} // namespace

// Titles by Turkish collation: c ç, g ğ, ı i, o ö, s ş, u ü each in their own place, I and İ
// with their own small letters, case not counted, numbers by their value.
TEST(Siralama, TurkceHarflerVeSayilar)
{
    struct TDurum {
        const char* Ad;
        std::vector<const char*> Girdi;
        std::vector<const char*> Beklenen;
    };
    const TDurum Durumlar[] = {
        {"c_ç", {"ça", "cz", "d"}, {"cz", "ça", "d"}},
        {"g_ğ", {"ğa", "gz", "h"}, {"gz", "ğa", "h"}},
        {"ı_i", {"ia", "ız", "h"}, {"h", "ız", "ia"}},
        {"I_İ", {"İa", "Iz", "H"}, {"H", "Iz", "İa"}},
        {"o_ö", {"öa", "oz", "p"}, {"oz", "öa", "p"}},
        {"s_ş", {"şa", "sz", "t"}, {"sz", "şa", "t"}},
        {"u_ü", {"üa", "uz", "v"}, {"uz", "üa", "v"}},
        {"büyük_küçük", {"Zeytin", "armut", "Çilek", "elma"}, {"armut", "Çilek", "elma", "Zeytin"}},
        {"sayılar",
         {"Parça 10", "Parça 2", "Parça 1", "Parça 21"},
         {"Parça 1", "Parça 2", "Parça 10", "Parça 21"}},
    };
    for (const TDurum& d : Durumlar) {
        SCOPED_TRACE(d.Ad);
        TCalmaListesi L;
        for (const char* b : d.Girdi) {
            const std::int32_t i = L.Ekle(QStringLiteral("/m/%1.mp3").arg(L.Sayi()));
            L.BilgiAyarla(i, -1, QString(),
                          std::make_shared<const TOgeEtiketi>(
                              TOgeEtiketi{QString(), QString::fromUtf8(b), QString(), 0, 0}));
        }
        L.SiraUygula(L.SiralamaSirasi(saBaslik, false));
        QStringList sonuc;
        for (std::int32_t i = 0; i < L.Sayi(); ++i)
            sonuc << L.GetOge(i).Etiket->Baslik;
        QStringList beklenen;
        for (const char* b : d.Beklenen)
            beklenen << QString::fromUtf8(b);
        EXPECT_EQ(sonuc, beklenen);
        // Descending is the same order the other way round.
        L.SiraUygula(L.SiralamaSirasi(saBaslik, true));
        QStringList ters;
        for (std::int32_t i = 0; i < L.Sayi(); ++i)
            ters << L.GetOge(i).Etiket->Baslik;
        std::reverse(beklenen.begin(), beklenen.end());
        EXPECT_EQ(ters, beklenen);
    }
}

// By album: the albums in order, inside each the disc and then the track number (also
// descending, where only the albums turn round); by artist: then album, disc, track. Equal
// items keep their order; paths "2" before "10"; durations by value, unknown first.
TEST(Siralama, AlbumDiskParcaVeDigerAlanlar)
{
    TCalmaListesi L;
    Doldur(L, {
                  {"/m/b2-1.mp3", "", "Zerrin", "Beta", 2, 1, 200},
                  {"/m/a1-2.mp3", "", "Ahmet", "Alfa", 1, 2, 100},
                  {"/m/b1-10.mp3", "", "Zerrin", "Beta", 1, 10, 50},
                  {"/m/b1-2.mp3", "", "Zerrin", "Beta", 1, 2, 300},
                  {"/m/a1-1.mp3", "", "Ahmet", "Alfa", 1, 1, -1},
                  {"/m/c.mp3", "", "Ahmet", "Çay", 0, 0, 10},
              });
    L.SiraUygula(L.SiralamaSirasi(saAlbum, false));
    EXPECT_EQ(Yollar(L), (QStringList{"/m/a1-1.mp3", "/m/a1-2.mp3", "/m/b1-2.mp3", "/m/b1-10.mp3",
                                      "/m/b2-1.mp3", "/m/c.mp3"}));
    L.SiraUygula(L.SiralamaSirasi(saAlbum, true));
    EXPECT_EQ(Yollar(L), (QStringList{"/m/c.mp3", "/m/b1-2.mp3", "/m/b1-10.mp3", "/m/b2-1.mp3",
                                      "/m/a1-1.mp3", "/m/a1-2.mp3"}));
    L.SiraUygula(L.SiralamaSirasi(saSanatci, false));
    EXPECT_EQ(Yollar(L), (QStringList{"/m/a1-1.mp3", "/m/a1-2.mp3", "/m/c.mp3", "/m/b1-2.mp3",
                                      "/m/b1-10.mp3", "/m/b2-1.mp3"}));
    L.SiraUygula(L.SiralamaSirasi(saSure, false));
    EXPECT_EQ(Yollar(L), (QStringList{"/m/a1-1.mp3", "/m/c.mp3", "/m/b1-10.mp3", "/m/a1-2.mp3",
                                      "/m/b2-1.mp3", "/m/b1-2.mp3"}));
    L.SiraUygula(L.SiralamaSirasi(saYol, false));
    EXPECT_EQ(Yollar(L), (QStringList{"/m/a1-1.mp3", "/m/a1-2.mp3", "/m/b1-2.mp3", "/m/b1-10.mp3",
                                      "/m/b2-1.mp3", "/m/c.mp3"}));

    // Items without tags sort as empty texts, keeping their order among themselves; the
    // title of an item without tags is its list title.
    TCalmaListesi E;
    E.Ekle(QStringLiteral("/m/x.mp3"), QStringLiteral("Ürün"));
    E.Ekle(QStringLiteral("/m/y.mp3"), QStringLiteral("Ocak"));
    E.Ekle(QStringLiteral("/m/z.mp3"), QStringLiteral("Şubat"));
    E.SiraUygula(E.SiralamaSirasi(saAlbum, false));
    EXPECT_EQ(Yollar(E), (QStringList{"/m/x.mp3", "/m/y.mp3", "/m/z.mp3"}));
    E.SiraUygula(E.SiralamaSirasi(saBaslik, false));
    EXPECT_EQ(Yollar(E), (QStringList{"/m/y.mp3", "/m/z.mp3", "/m/x.mp3"}));
}

// A move of several items: together, in their list order, before the item named (the end
// for the list's size); a place inside them counts as after them; repeats and indexes out of
// range are ignored.
TEST(Siralama, TasimaSirasi)
{
    struct TDurum {
        const char* Ad;
        std::vector<std::int32_t> Ogeler;
        std::int32_t Hedef;
        QString Beklenen;
    };
    const TDurum Durumlar[] = {
        {"bir_asagi", {1}, 4, "acdbef"},          {"bir_yukari", {4}, 1, "aebcdf"},
        {"iki_basa", {3, 5}, 0, "dfabce"},        {"iki_sona", {0, 2}, 6, "bdefac"},
        {"sira_karisik", {4, 1, 4}, 3, "acbedf"}, {"icine", {1, 2, 3}, 2, "abcdef"},
        {"icine_iki_blok", {1, 3}, 3, "acbdef"},  {"aralik_disi", {-1, 9, 2}, 0, "cabdef"},
        {"hedef_buyuk", {0}, 99, "bcdefa"},       {"bos", {}, 2, "abcdef"},
    };
    for (const TDurum& d : Durumlar) {
        SCOPED_TRACE(d.Ad);
        TCalmaListesi L;
        for (const char c : QByteArrayView("abcdef"))
            L.Ekle(QStringLiteral("/m/%1").arg(QLatin1Char(c)));
        L.SiraUygula(L.TasimaSirasi(d.Ogeler, d.Hedef));
        QString sonuc;
        for (std::int32_t i = 0; i < L.Sayi(); ++i)
            sonuc += L.GetOge(i).Yol.back();
        EXPECT_EQ(sonuc, d.Beklenen);
    }
}

// An order that is not a permutation changes nothing and says so; the identity counts no
// change; the shuffle order keeps visiting the same items.
TEST(Siralama, SiraUygulaDenetler)
{
    TCalmaListesi L;
    for (int i = 0; i < 5; ++i)
        L.Ekle(QStringLiteral("/m/%1").arg(i));
    const QStringList once = Yollar(L);
    const std::uint64_t sayac = L.DegisiklikSayaci();
    for (const std::vector<std::int32_t>& kotu : std::vector<std::vector<std::int32_t>>{
             {0, 1, 2, 3}, {0, 1, 2, 3, 3}, {0, 1, 2, 3, 5}, {-1, 1, 2, 3, 4}, {}}) {
        EXPECT_THROW(L.SiraUygula(kotu), std::invalid_argument);
        EXPECT_EQ(Yollar(L), once);
    }
    L.SiraUygula({0, 1, 2, 3, 4});
    EXPECT_EQ(L.DegisiklikSayaci(), sayac);

    L.KarisikTazele(2);
    std::vector<QString> karisikOnce;
    for (const std::int32_t i : L.KarisikSira())
        karisikOnce.push_back(L.GetOge(i).Yol);
    L.SiraUygula({4, 3, 2, 1, 0});
    EXPECT_EQ(Yollar(L), (QStringList{"/m/4", "/m/3", "/m/2", "/m/1", "/m/0"}));
    EXPECT_GT(L.DegisiklikSayaci(), sayac);
    std::vector<QString> karisikSonra;
    for (const std::int32_t i : L.KarisikSira())
        karisikSonra.push_back(L.GetOge(i).Yol);
    EXPECT_EQ(karisikSonra, karisikOnce);
}

// A sort of 100,000 items takes a small part of a second and allocates its keys once.
TEST(Siralama, UzunListe)
{
    TCalmaListesi L;
    constexpr int Sayi = 100000;
    for (int i = 0; i < Sayi; ++i) {
        const std::int32_t n = L.Ekle(QStringLiteral("/m/%1.mp3").arg((i * 7919) % Sayi));
        L.BilgiAyarla(n, i % 300, QString(),
                      std::make_shared<const TOgeEtiketi>(TOgeEtiketi{
                          QStringLiteral("Sanatçı %1").arg(i % 97), QString(),
                          QStringLiteral("Albüm %1").arg(i % 13), 1 + i % 2, 1 + i % 20}));
    }
    QElapsedTimer sure;
    sure.start();
    L.SiraUygula(L.SiralamaSirasi(saYol, false));
    const qint64 ms = sure.elapsed();
    EXPECT_EQ(L.GetOge(0).Yol, QStringLiteral("/m/0.mp3"));
    EXPECT_EQ(L.GetOge(2).Yol, QStringLiteral("/m/2.mp3"));
    EXPECT_EQ(L.GetOge(10).Yol, QStringLiteral("/m/10.mp3"));
    EXPECT_EQ(L.GetOge(Sayi - 1).Yol, QStringLiteral("/m/%1.mp3").arg(Sayi - 1));
    std::printf("100000 oge yola gore: %lld ms\n", static_cast<long long>(ms));
    // Generous for sanitizer builds on a loaded machine.
    EXPECT_LT(ms, 8000);
}
