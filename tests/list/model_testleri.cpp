// The item model: recognition by name, titles, add/remove/move/clear, search, access.
#include "liste_yardim.h"

#include <stdexcept>

namespace {

// One row of the recognition table: a UTF-8 path, the two answers expected from the static checks,
// and the title `Ekle` must derive when none is passed.
struct TAdDurumu {
    const char* Yol;
    bool Medya;
    bool Liste;
    const char* Baslik;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing row is reported by its
// path instead of as raw bytes.
void PrintTo(const TAdDurumu& A, std::ostream* AAkis)
{
    *AAkis << '"' << A.Yol << '"';
}

class AdKurallari : public ::testing::TestWithParam<TAdDurumu> {};

// The recognisers are static and need no list; the title is checked through a fresh list, which is
// why the added item must land at index 0.
TEST_P(AdKurallari, UzantiVeBaslik)
{
    const TAdDurumu& D = GetParam();
    const QString Yol = QString::fromUtf8(D.Yol);
    EXPECT_EQ(TCalmaListesi::MedyaMi(Yol), D.Medya);
    EXPECT_EQ(TCalmaListesi::ListeDosyasiMi(Yol), D.Liste);

    TCalmaListesi L;
    EXPECT_EQ(L.Ekle(Yol), 0);
    EXPECT_EQ(L.Ogeler[0].Yol, Yol);
    EXPECT_EQ(L.Ogeler[0].Baslik, QString::fromUtf8(D.Baslik));
}

// Only the last extension of the last path segment counts: "/m/song.mp3.part" is not media and
// keeps the title "song.mp3", and the dot in "/m.mp3/adsiz" is ignored. Letter case is ignored for
// ASCII only, so the dotted capital I (U+0130) and the Kelvin sign (U+212A), which Unicode case
// mapping relates to i and k, must not match "avi" or "mkv". A backslash is no separator, so the
// "C:\\" row keeps its folders in the title.
INSTANTIATE_TEST_SUITE_P(
    Tablo, AdKurallari,
    ::testing::Values(
        TAdDurumu{"SONG.MP3", true, false, "SONG"},
        TAdDurumu{"/m/song.mp3.part", false, false, "song.mp3"},
        TAdDurumu{"/m/x.M3U8", false, true, "x"}, TAdDurumu{"/m/y.m3u", false, true, "y"},
        TAdDurumu{"/m/.mp3", true, false, ""}, TAdDurumu{"/m/a.b.mp3", true, false, "a.b"},
        TAdDurumu{"/Müzik/Grup - Şarkı.flac", true, false, "Grup - Şarkı"},
        TAdDurumu{"/m/film.WeBm", true, false, "film"},
        TAdDurumu{"/m/klip.ts", true, false, "klip"}, TAdDurumu{"/m/klip.tS", true, false, "klip"},
        TAdDurumu{"/m.mp3/adsiz", false, false, "adsiz"},
        TAdDurumu{"/m/klasor.mp3/", false, false, ""},
        TAdDurumu{"/m/film.AV\u0130", false, false, "film"},
        TAdDurumu{"/m/film.m\u212Av", false, false, "film"},
        TAdDurumu{"http://radyo.example:8000/canli/akis.mp3", true, false, "akis"},
        TAdDurumu{"http://radyo.example:8000/", false, false, ""},
        TAdDurumu{"ses.opus", true, false, "ses"},
        TAdDurumu{"C:\\Müzik\\a.mp3", true, false, "C:\\Müzik\\a"},
        TAdDurumu{"", false, false, ""}));

TEST(Model, EkleVerilenBasligiKorurVeHicbirSeyiDenetlemez)
{
    TCalmaListesi L;
    EXPECT_EQ(L.Ekle("/yok/a.mp3", "Başlık"), 0);
    // A repeated path gets its own index, and an empty title counts as none given, so the item
    // below is titled "a".
    EXPECT_EQ(L.Ekle("/yok/a.mp3", ""), 1);
    EXPECT_EQ(L.Ekle("notlar.txt"), 2);
    ASSERT_EQ(L.Sayi(), 3);
    EXPECT_EQ(L.Ogeler[0], (TListeOgesi{"/yok/a.mp3", "Başlık"}));
    EXPECT_EQ(L.Ogeler[1], (TListeOgesi{"/yok/a.mp3", "a"}));
    EXPECT_EQ(L.GetOge(2), (TListeOgesi{"notlar.txt", "notlar"}));
}

TEST(Model, OgelerAralikDisindaOutOfRange)
{
    TCalmaListesi L;
    EXPECT_THROW(L.Ogeler[0], std::out_of_range);
    L.Ekle("/a.mp3");
    EXPECT_NO_THROW(L.Ogeler[0]);
    // With one item, index 1 equals the count and is already out of range.
    EXPECT_THROW(L.Ogeler[1], std::out_of_range);
    EXPECT_THROW(L.Ogeler[-1], std::out_of_range);
    EXPECT_THROW(L.GetOge(INT32_MIN), std::out_of_range);
}

TEST(Model, DosyaFiltresiMetni)
{
    // The text is compared exactly, so the order of the extensions matters too; the list patterns
    // run m3u then m3u8 in the first group but m3u8 then m3u in the third.
    const QString Desen = "*.mp3;*.wav;*.wma;*.m4a;*.aac;*.ogg;*.opus;*.flac;*.mp4;*.m4v;*.mkv;"
                          "*.webm;*.avi;*.mov;*.mpg;*.mpeg;*.wmv;*.ts";
    EXPECT_EQ(TCalmaListesi::DosyaFiltresi(),
              "Medya ve listeler|" + Desen + ";*.m3u;*.m3u8|Medya|" + Desen +
                  "|Calma listesi (*.m3u8;*.m3u)|*.m3u8;*.m3u|Tum dosyalar|*.*");
}

// A list of four items A B C D with a valid shuffle order.
class Duzenleme : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* Ad : {"/m/A.mp3", "/m/B.mp3", "/m/C.mp3", "/m/D.mp3"})
            L.Ekle(Ad);
        // The generator is set before the first shuffle so that the fixed seed governs the order.
        L.UreteciAyarla(&Uretec);
        L.KarisikTazele();
        // Without a filled order, the later checks that an edit empties it would pass without
        // proving anything.
        ASSERT_EQ(L.KarisikSira().size(), 4u);
    }
    // Joins the titles, so the item order reads as one word such as "BCAD".
    QString Harfler() const
    {
        QString S;
        for (std::int32_t i = 0; i < L.Sayi(); ++i)
            S += L.Ogeler[i].Baslik;
        return S;
    }
    // Declared before `L`, so it is destroyed after the list that was given its address.
    std::mt19937 Uretec{7};
    TCalmaListesi L;
};

// `Yeni` is the index the item holds after the move: 0->2 turns ABCD into BCAD.
struct TTasiDurumu {
    int Eski;
    int Yeni;
    const char* Sonuc;
};

void PrintTo(const TTasiDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Eski << "->" << A.Yeni;
}

// `Duzenleme` already derives from `::testing::Test`, so only the parameter interface is added;
// `TestWithParam` would bring in a second `Test` base.
class TasiTablosu : public Duzenleme, public ::testing::WithParamInterface<TTasiDurumu> {};

TEST_P(TasiTablosu, SiraVeKarisikSira)
{
    const TTasiDurumu& D = GetParam();
    // A copy, so it still holds the old order after `Tasi` has run.
    const std::vector<std::int32_t> Onceki = L.KarisikSira();
    L.Tasi(D.Eski, D.Yeni);
    EXPECT_EQ(Harfler(), QString(D.Sonuc));
    // Unchanged letters mean a move onto itself or an index outside 0..3, and those must leave the
    // shuffle order alone; a real move must empty it.
    if (Harfler() == "ABCD") {
        EXPECT_EQ(L.KarisikSira(), Onceki) << "etkisiz Tasi sirayi korumali";
    } else {
        EXPECT_TRUE(L.KarisikSira().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tablo, TasiTablosu,
                         ::testing::Values(TTasiDurumu{0, 2, "BCAD"}, TTasiDurumu{3, 1, "ADBC"},
                                           TTasiDurumu{0, 3, "BCDA"}, TTasiDurumu{3, 0, "DABC"},
                                           TTasiDurumu{1, 2, "ACBD"}, TTasiDurumu{1, 1, "ABCD"},
                                           TTasiDurumu{-1, 0, "ABCD"}, TTasiDurumu{0, 4, "ABCD"},
                                           TTasiDurumu{4, 0, "ABCD"}, TTasiDurumu{0, -1, "ABCD"}));

TEST_F(Duzenleme, SilGecerliIndeksteSiraBosalirAralikDisindaDegismez)
{
    const std::vector<std::int32_t> Onceki = L.KarisikSira();
    // 4 is the first index past the end, since the list holds four items.
    for (int Indeks : {4, -1, 100}) {
        L.Sil(Indeks);
        EXPECT_EQ(Harfler(), "ABCD") << Indeks;
        EXPECT_EQ(L.KarisikSira(), Onceki) << Indeks;
    }
    L.Sil(1);
    EXPECT_EQ(Harfler(), "ACD");
    EXPECT_TRUE(L.KarisikSira().empty());
    // Indices shift after each removal: in "ACD" index 2 is D, then index 0 is A, which leaves
    // "C".
    L.Sil(2);
    L.Sil(0);
    EXPECT_EQ(Harfler(), "C");
}

// A long list grown item by item and then cut down gives its room back and keeps its items,
// their answers and the shuffle order, and counts no change.
TEST_F(Duzenleme, FazlaYerBirakilirOgelerKalir)
{
    for (int i = 0; i < 9000; ++i)
        L.Ekle(QStringLiteral("/m/u/%1.mp3").arg(i));
    // Removing from the end keeps A to D in front and leaves 4 + 9000 - 5000 = 4004 items.
    for (int i = 0; i < 5000; ++i)
        L.Sil(L.Sayi() - 1);
    L.BilgiAyarla(2, 33, QStringLiteral("Etiket"));
    // The additions and removals above emptied the order, so it is rebuilt to have something to
    // preserve.
    L.KarisikTazele();
    const std::vector<std::int32_t> sira = L.KarisikSira();
    std::vector<TListeOgesi> once;
    for (std::int32_t i = 0; i < L.Sayi(); ++i)
        once.push_back(L.GetOge(i));
    // Read after the last edit, so only `FazlaYeriBirak` and plain reads lie between the two
    // counter values.
    const std::uint64_t sayac = L.DegisiklikSayaci();
    L.FazlaYeriBirak();
    ASSERT_EQ(L.Sayi(), static_cast<std::int32_t>(once.size()));
    for (std::int32_t i = 0; i < L.Sayi(); ++i) {
        EXPECT_EQ(L.GetOge(i), once[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(L.GetOge(i).SureSn, once[static_cast<std::size_t>(i)].SureSn) << i;
    }
    EXPECT_EQ(L.GetOge(2).Baslik, QStringLiteral("Etiket"));
    EXPECT_EQ(L.KarisikSira(), sira);
    EXPECT_EQ(L.DegisiklikSayaci(), sayac);
}

TEST_F(Duzenleme, EkleVeTemizleSirayiBosaltir)
{
    L.Ekle("/m/E.mp3");
    EXPECT_TRUE(L.KarisikSira().empty());
    L.KarisikTazele();
    ASSERT_EQ(L.KarisikSira().size(), 5u);
    L.Temizle();
    EXPECT_EQ(L.Sayi(), 0);
    EXPECT_TRUE(L.KarisikSira().empty());
    // Clearing a vector alone keeps its capacity, so this demands that the storage is given up as
    // well.
    EXPECT_EQ(L.KarisikSira().capacity(), 0u);
    EXPECT_EQ(L.Ekle("/m/F.mp3"), 0);
}

// Paths must match exactly: case variants and "/./" count as different entries. The start index is
// inclusive, so "/Müzik/a.mp3" is found at 0 from 0 and at 4 from 1.
TEST(Bul, TamKarsilastirmaVeBaslangic)
{
    TCalmaListesi L;
    L.Ekle("/Müzik/a.mp3");   // 0
    L.Ekle("/müzik/a.mp3");   // 1
    L.Ekle("/MÜZİK/a.mp3");   // 2
    L.Ekle("/Müzik/./a.mp3"); // 3
    L.Ekle("/Müzik/a.mp3");   // 4
    struct {
        const char* Yol;
        int Bas;
        int Beklenen;
    } const Durumlar[] = {
        {"/Müzik/a.mp3", 0, 0},   {"/Müzik/a.mp3", 1, 4},
        {"/müzik/a.mp3", 0, 1},   {"/MÜZİK/a.mp3", 0, 2},
        {"/müZİK/a.mp3", 0, -1},  {"/Müzik/A.mp3", 0, -1},
        {"/Müzik/./a.mp3", 0, 3}, {"/Müzik/a.mp3", 5, -1},
        {"/Müzik/a.mp3", 99, -1}, {"", 0, -1},
    };
    for (const auto& D : Durumlar) {
        EXPECT_EQ(L.BulAralik(QString::fromUtf8(D.Yol), D.Bas), D.Beklenen)
            << D.Yol << " @" << D.Bas;
        // `Bul` must agree with a ranged search that starts at 0.
        if (D.Bas == 0) {
            EXPECT_EQ(L.Bul(QString::fromUtf8(D.Yol)), D.Beklenen) << D.Yol;
        }
    }
    // A start at or past the end just finds nothing (-1), while a negative start throws.
    EXPECT_THROW(L.BulAralik("/Müzik/a.mp3", -1), std::out_of_range);
}

} // namespace
