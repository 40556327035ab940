// Next and previous with shuffle and repeat, on a seeded generator.
#include "liste_yardim.h"

#include <algorithm>
#include <set>

namespace {

// Where AIndeks comes from: a fixed number, or a position in the shuffle order.
enum TKonum { kSabit, kSiraIlk, kSiraOrta, kSiraSon };
// What the answer is: a fixed number, or an element of the order (the order kept), or the
// first element of a newly drawn order.
enum TCevap { cSabit, cKendisi, cIlk, cSon, cSonraki, cOncekiEleman, cYeniIlk };

// A row gives both directions from the same start: Dene turns Konum and Indeks into the current
// index, then checks Siradaki against SonrakiCevap and Onceki against OncekiCevap. Indeks counts
// only with kSabit, and a Deger field only with cSabit; elsewhere the 0 in them is filler.
struct TSiraDurumu {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and hold only letters, digits and underscores.
    const char* Ad;
    int N;
    bool Karisik;
    TTekrarKipi Kip;
    TKonum Konum;
    int Indeks; // kSabit: the index itself; -100 stands for N + 3
    TCevap SonrakiCevap;
    int SonrakiDeger; // cSabit: the index; -100 stands for N - 1
    TCevap OncekiCevap;
    int OncekiDeger;
};

void PrintTo(const TSiraDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Ad;
}

class SiraTablosu : public ::testing::TestWithParam<TSiraDurumu> {
protected:
    void Kur(int AN)
    {
        for (int i = 0; i < AN; ++i)
            L.Ekle(QString("/m/%1.mp3").arg(i));
        L.UreteciAyarla(&Uretec);
        // Unshuffled rows keep an empty order, so Dene also checks that a step without shuffle
        // draws none.
        if (GetParam().Karisik && AN > 0)
            L.KarisikTazele();
    }
    int Cevapla(TCevap ACevap, int ADeger, int AIndeks, const std::vector<std::int32_t>& ASira)
    {
        const int N = GetParam().N;
        // Position of the current index in the order, or the order's size if it is not there. Only
        // cSonraki and cOncekiEleman use it, and at() throws if the neighbour would lie outside
        // the order.
        const auto P = std::find(ASira.begin(), ASira.end(), AIndeks) - ASira.begin();
        switch (ACevap) {
        case cSabit:
            return ADeger == -100 ? N - 1 : ADeger;
        case cKendisi:
            return AIndeks;
        case cIlk:
            return ASira.front();
        case cSon:
            return ASira.back();
        case cSonraki:
            return ASira.at(static_cast<std::size_t>(P + 1));
        case cOncekiEleman:
            return ASira.at(static_cast<std::size_t>(P - 1));
        case cYeniIlk:
            return -2; // checked against the new order below
        }
        return -3;
    }
    void Dene(bool ASonraki)
    {
        const TSiraDurumu& D = GetParam();
        Kur(D.N);
        // This has to be a copy, as the step under test may replace the order, and the expected
        // answer is worked out from the old one.
        const std::vector<std::int32_t> Sira = L.KarisikSira();
        int A = D.Indeks == -100 ? D.N + 3 : D.Indeks;
        if (D.Konum == kSiraIlk)
            A = Sira.front();
        else if (D.Konum == kSiraOrta)
            A = Sira.at(Sira.size() / 2);
        else if (D.Konum == kSiraSon)
            A = Sira.back();
        // Generators compare equal only when their states do, so a copy taken before the step
        // shows afterwards whether a number was drawn.
        const std::mt19937 UretecOnce = Uretec;

        const TCevap Cevap = ASonraki ? D.SonrakiCevap : D.OncekiCevap;
        const int Sonuc =
            ASonraki ? L.Siradaki(A, D.Karisik, D.Kip) : L.Onceki(A, D.Karisik, D.Kip);

        if (Cevap == cYeniIlk) {
            // A single item has just one order, so the generator need not move and its state is
            // not checked.
            if (D.N > 1) {
                EXPECT_NE(Uretec, UretecOnce) << "yeni sira cekilmeliydi";
            }
            ASSERT_EQ(L.KarisikSira().size(), static_cast<std::size_t>(D.N));
            EXPECT_EQ(Sonuc, L.KarisikSira().front());
        } else {
            EXPECT_EQ(Sonuc, Cevapla(Cevap, ASonraki ? D.SonrakiDeger : D.OncekiDeger, A, Sira));
            EXPECT_EQ(L.KarisikSira(), Sira) << "sira degismemeliydi";
            EXPECT_EQ(Uretec, UretecOnce);
        }
    }
    std::mt19937 Uretec{20261221};
    TCalmaListesi L;
};

TEST_P(SiraTablosu, Siradaki)
{
    Dene(true);
}
TEST_P(SiraTablosu, Onceki)
{
    Dene(false);
}

constexpr int NS = -100; // N + 3 as index, N - 1 as answer

// From -1, Siradaki gives the first item or the front of the order, while Onceki gives 0. With NS
// and five items the index is 8: unshuffled, going forward, tkTek answers 8, tkYok -1 and tkHepsi
// 0, and going back all three answer 7. tkTek stays put only going forward; back from index 0 it
// gives -1, as tkYok does. With shuffle and tkHepsi, the step past the last element draws a new
// order, but the step back from the first wraps to the last of the same order.
INSTANTIATE_TEST_SUITE_P(
    Tablo, SiraTablosu,
    ::testing::Values(
        TSiraDurumu{"bos_liste", 0, false, tkHepsi, kSabit, 0, cSabit, -1, cSabit, -1},
        TSiraDurumu{"bos_liste_eksi", 0, true, tkTek, kSabit, -1, cSabit, -1, cSabit, -1},
        TSiraDurumu{"eksi_sirasiz", 5, false, tkYok, kSabit, -1, cSabit, 0, cSabit, 0},
        TSiraDurumu{"eksi_sirasiz_tek", 5, false, tkTek, kSabit, -1, cSabit, 0, cSabit, 0},
        TSiraDurumu{"eksi_karisik", 5, true, tkHepsi, kSabit, -1, cIlk, 0, cSabit, 0},
        TSiraDurumu{"eksi_karisik_tek", 5, true, tkTek, kSabit, -1, cIlk, 0, cSabit, 0},
        TSiraDurumu{"tek_sirasiz", 5, false, tkTek, kSabit, 2, cSabit, 2, cSabit, 1},
        TSiraDurumu{"tek_sirasiz_bas", 5, false, tkTek, kSabit, 0, cSabit, 0, cSabit, -1},
        TSiraDurumu{"tek_sirasiz_son", 5, false, tkTek, kSabit, 4, cSabit, 4, cSabit, 3},
        TSiraDurumu{"tek_liste_disi", 5, false, tkTek, kSabit, NS, cSabit, 8, cSabit, 7},
        TSiraDurumu{"tek_karisik_ilk", 5, true, tkTek, kSiraIlk, 0, cKendisi, 0, cSabit, -1},
        TSiraDurumu{"tek_karisik_orta", 5, true, tkTek, kSiraOrta, 0, cKendisi, 0, cOncekiEleman,
                    0},
        TSiraDurumu{"orta_yok", 5, false, tkYok, kSabit, 2, cSabit, 3, cSabit, 1},
        TSiraDurumu{"orta_hepsi", 5, false, tkHepsi, kSabit, 2, cSabit, 3, cSabit, 1},
        TSiraDurumu{"son_yok", 5, false, tkYok, kSabit, 4, cSabit, -1, cSabit, 3},
        TSiraDurumu{"son_hepsi", 5, false, tkHepsi, kSabit, 4, cSabit, 0, cSabit, 3},
        TSiraDurumu{"bas_yok", 5, false, tkYok, kSabit, 0, cSabit, 1, cSabit, -1},
        TSiraDurumu{"bas_hepsi", 5, false, tkHepsi, kSabit, 0, cSabit, 1, cSabit, NS},
        TSiraDurumu{"disi_yok", 5, false, tkYok, kSabit, NS, cSabit, -1, cSabit, 7},
        TSiraDurumu{"disi_hepsi", 5, false, tkHepsi, kSabit, NS, cSabit, 0, cSabit, 7},
        TSiraDurumu{"karisik_orta_yok", 5, true, tkYok, kSiraOrta, 0, cSonraki, 0, cOncekiEleman,
                    0},
        TSiraDurumu{"karisik_orta_hepsi", 5, true, tkHepsi, kSiraOrta, 0, cSonraki, 0,
                    cOncekiEleman, 0},
        TSiraDurumu{"karisik_son_yok", 5, true, tkYok, kSiraSon, 0, cSabit, -1, cOncekiEleman, 0},
        TSiraDurumu{"karisik_son_hepsi", 5, true, tkHepsi, kSiraSon, 0, cYeniIlk, 0, cOncekiEleman,
                    0},
        TSiraDurumu{"karisik_ilk_yok", 5, true, tkYok, kSiraIlk, 0, cSonraki, 0, cSabit, -1},
        TSiraDurumu{"karisik_ilk_hepsi", 5, true, tkHepsi, kSiraIlk, 0, cSonraki, 0, cSon, 0},
        TSiraDurumu{"karisik_disi_yok", 5, true, tkYok, kSabit, NS, cIlk, 0, cSabit, -1},
        TSiraDurumu{"karisik_disi_hepsi", 5, true, tkHepsi, kSabit, NS, cIlk, 0, cSon, 0},
        TSiraDurumu{"bir_oge_yok", 1, false, tkYok, kSabit, 0, cSabit, -1, cSabit, -1},
        TSiraDurumu{"bir_oge_hepsi", 1, false, tkHepsi, kSabit, 0, cSabit, 0, cSabit, 0},
        TSiraDurumu{"bir_oge_karisik_hepsi", 1, true, tkHepsi, kSabit, 0, cYeniIlk, 0, cSon, 0},
        TSiraDurumu{"bir_oge_karisik_yok", 1, true, tkYok, kSabit, 0, cSabit, -1, cSabit, -1}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

class Karisik : public ::testing::Test {
protected:
    // No order is drawn here, so a test either calls KarisikTazele itself or lets its first
    // shuffled step draw one.
    void SetUp() override
    {
        for (int i = 0; i < 7; ++i)
            L.Ekle(QString("/m/%1.mp3").arg(i));
        L.UreteciAyarla(&Uretec);
    }
    // Sorts a copy and compares it with 0 to AN - 1: for AN = 3, the order 2, 0, 1 passes, while
    // 0, 0, 2 fails at i = 1. The size test stands before the indexing, so a short order is not
    // read past its end.
    static bool Permutasyon(const std::vector<std::int32_t>& ASira, int AN)
    {
        std::vector<std::int32_t> S = ASira;
        std::sort(S.begin(), S.end());
        for (int i = 0; i < AN; ++i)
            if (S.size() != static_cast<std::size_t>(AN) || S[static_cast<std::size_t>(i)] != i)
                return false;
        return true;
    }
    std::mt19937 Uretec{42};
    TCalmaListesi L;
};

TEST_F(Karisik, HepsiKipindeHerSiradaHerOgeBirKez)
{
    int A = L.Siradaki(-1, true, tkHepsi);
    for (int Tur = 0; Tur < 4; ++Tur) {
        // Copied at the start of the round, because the seventh step of the inner loop replaces
        // the order.
        const std::vector<std::int32_t> Sira = L.KarisikSira();
        ASSERT_TRUE(Permutasyon(Sira, 7));
        std::vector<int> Calinan;
        for (int k = 0; k < 7; ++k) {
            Calinan.push_back(A);
            // After the seventh item, A is already the first item of the next round and is carried
            // over into it.
            A = L.Siradaki(A, true, tkHepsi);
        }
        EXPECT_EQ(Calinan, std::vector<int>(Sira.begin(), Sira.end())) << "tur " << Tur;
        EXPECT_EQ(std::set<int>(Calinan.begin(), Calinan.end()).size(), 7u);
        EXPECT_EQ(A, L.KarisikSira().front()) << "yeni siranin ilki";
    }
}

TEST_F(Karisik, TazeleHerSeferindeYeniSiraCeker)
{
    std::set<std::vector<std::int32_t>> Siralar;
    for (int i = 0; i < 20; ++i) {
        L.KarisikTazele();
        ASSERT_TRUE(Permutasyon(L.KarisikSira(), 7));
        Siralar.insert(L.KarisikSira());
    }
    // Seven items have 5040 orders, so repeats among 20 draws are rare; the bound leaves room for
    // a few.
    EXPECT_GT(Siralar.size(), 15u);
}

TEST_F(Karisik, AyniTohumAyniSira)
{
    L.KarisikTazele();
    const auto Ilk = L.KarisikSira();
    // The list was given the generator's address, so reseeding here reaches it. The equal result
    // also shows that a draw does not depend on the order that stood before it.
    Uretec.seed(42);
    L.KarisikTazele();
    EXPECT_EQ(L.KarisikSira(), Ilk);
}

TEST_F(Karisik, EksiBirIkiKezAyniIndeks)
{
    const int Ilk = L.Siradaki(-1, true, tkYok);
    // The order drawn by the first call is still there, so the second call reads its front again
    // instead of drawing, even under another repeat kind.
    EXPECT_EQ(L.Siradaki(-1, true, tkHepsi), Ilk);
    EXPECT_EQ(L.KarisikSira().front(), Ilk);
}

TEST_F(Karisik, IlktenGeriSonrakiYeniSiraCeker)
{
    L.KarisikTazele();
    const auto Sira = L.KarisikSira();
    // Stepping back from the front wraps to the back of the same order.
    const int Son = L.Onceki(Sira.front(), true, tkHepsi);
    EXPECT_EQ(Son, Sira.back());
    EXPECT_EQ(L.KarisikSira(), Sira);
    const std::mt19937 Once = Uretec;
    // Going forward from there does not return to the old front: the order counts as finished, and
    // a new one is drawn.
    const int Yeni = L.Siradaki(Son, true, tkHepsi);
    EXPECT_NE(Uretec, Once);
    EXPECT_EQ(Yeni, L.KarisikSira().front());
}

TEST_F(Karisik, DegisiklikSonrasiYeniSiraCekilir)
{
    // Each change empties the order; the next shuffled step draws one for the new items.
    struct {
        const char* Ad;
        void (*Degistir)(TCalmaListesi&);
        int Sayi;
    } const Durumlar[] = {
        {"Ekle", [](TCalmaListesi& A) { A.Ekle("/m/yeni.mp3"); }, 8},
        {"Sil", [](TCalmaListesi& A) { A.Sil(0); }, 7},
        {"Tasi", [](TCalmaListesi& A) { A.Tasi(0, 3); }, 7},
    };
    // The rows build on each other, as L is not rebuilt between them: 7 items become 8 after Ekle,
    // 7 after Sil and stay 7 after Tasi. Reordering the rows would change the expected Sayi
    // values.
    for (const auto& D : Durumlar) {
        L.KarisikTazele();
        const int A = L.KarisikSira().at(2);
        D.Degistir(L);
        EXPECT_TRUE(L.KarisikSira().empty()) << D.Ad;
        const std::mt19937 Once = Uretec;
        const int Sonuc = L.Siradaki(A, true, tkYok);
        EXPECT_NE(Uretec, Once) << D.Ad;
        EXPECT_TRUE(Permutasyon(L.KarisikSira(), D.Sayi)) << D.Ad;
        // The new order starts at the current item, so the step goes to its second element.
        EXPECT_EQ(L.KarisikSira().front(), A) << D.Ad;
        EXPECT_EQ(Sonuc, L.KarisikSira().at(1)) << D.Ad;
    }
}

// Switching shuffle on while an item plays, or stepping on after the list changed, must not
// cut the pass short: the new order starts at the current item, so with repeat off every
// item plays exactly once before the list ends.
TEST(KarisikGecis, GecerliOgedenBaslayanSiraHerOgeyiBirKezCalar)
{
    std::mt19937 Uretec{7};
    for (int Deneme = 0; Deneme < 40; ++Deneme) {
        TCalmaListesi L;
        L.UreteciAyarla(&Uretec);
        for (int i = 0; i < 28; ++i)
            L.Ekle(QString("/m/%1.mp3").arg(i));
        // The 40 runs start from indexes 0 to 27 and then 0 to 11. Uretec lives outside the loop,
        // so each run goes on from the state the last one left.
        const int Gecerli = Deneme % 28;
        if (Deneme % 2 == 0) {
            L.KarisikTazele(Gecerli); // shuffle switched on
        } else {
            L.KarisikTazele();
            L.Ekle("/m/yeni.mp3"); // the list changed: the order is drawn on the next step
            // Removes the item just added at index 28, so the 28 items are as before but the order
            // is empty.
            L.Sil(28);
        }
        std::vector<int> Calinan{Gecerli};
        // The limit of 60 ends the loop if -1 never comes, so a broken order fails the count below
        // instead of hanging the test.
        for (int A = L.Siradaki(Gecerli, true, tkYok); A >= 0 && Calinan.size() < 60;
             A = L.Siradaki(A, true, tkYok))
            Calinan.push_back(A);
        // The count and the set are both needed: 28 steps could still repeat one item and leave
        // out another.
        EXPECT_EQ(Calinan.size(), 28u) << "deneme " << Deneme;
        EXPECT_EQ(std::set<int>(Calinan.begin(), Calinan.end()).size(), 28u) << Deneme;
        EXPECT_EQ(L.KarisikSira().front(), Gecerli);
        // Back from the first element of the order: nothing before it without repeat.
        EXPECT_EQ(L.Onceki(Gecerli, true, tkYok), -1);
    }
}

TEST(KarisikGecis, IlkOgeSabitKalaniRastgele)
{
    std::mt19937 Uretec{11};
    TCalmaListesi L;
    L.UreteciAyarla(&Uretec);
    for (int i = 0; i < 7; ++i)
        L.Ekle(QString("/m/%1.mp3").arg(i));
    std::set<std::vector<std::int32_t>> Siralar;
    std::vector<int> IkinciSayisi(7, 0);
    for (int i = 0; i < 600; ++i) {
        L.KarisikTazele(3);
        ASSERT_EQ(L.KarisikSira().front(), 3);
        Siralar.insert(L.KarisikSira());
        // Counts which item comes right after the fixed first one, to show that the rest is
        // shuffled evenly enough.
        ++IkinciSayisi[static_cast<std::size_t>(L.KarisikSira().at(1))];
    }
    // With 600 even draws from 720 orders, about 407 different ones are expected, so 300 is a
    // loose bound.
    EXPECT_GT(Siralar.size(), 300u) << "720 orders of the other six are possible";
    EXPECT_EQ(IkinciSayisi[3], 0);
    for (int i = 0; i < 7; ++i) {
        if (i != 3) {
            // Each of the six other items is expected in second place about 100 times in 600
            // draws; half of that is required.
            EXPECT_GT(IkinciSayisi[static_cast<std::size_t>(i)], 50) << i;
        }
    }
    // An index that is no item's leaves the order wholly random: every item leads sometimes.
    for (const int Disi : {7, -1}) {
        std::set<int> Ilkler;
        for (int i = 0; i < 200; ++i) {
            L.KarisikTazele(Disi);
            std::vector<std::int32_t> S = L.KarisikSira();
            // The front has to be read before the sort below, which would put 0 there in each
            // draw.
            Ilkler.insert(S.front());
            std::sort(S.begin(), S.end());
            ASSERT_EQ(S, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6}));
        }
        EXPECT_EQ(Ilkler.size(), 7u) << Disi;
    }
}

TEST_F(Karisik, KapaliyikenSiraYerindeKalir)
{
    L.KarisikTazele();
    const auto Sira = L.KarisikSira();
    // With shuffle off the steps follow the list index and ignore the order: 3 leads to 4, and
    // tkHepsi wraps from 0 back to 6 and from 6 on to 0.
    EXPECT_EQ(L.Siradaki(3, false, tkYok), 4);
    EXPECT_EQ(L.Onceki(0, false, tkHepsi), 6);
    EXPECT_EQ(L.Siradaki(6, false, tkHepsi), 0);
    EXPECT_EQ(L.KarisikSira(), Sira);
}

TEST_F(Karisik, VerilenUretecYoksaKendiUretecIleCalisir)
{
    // With nullptr the list must fall back on a generator of its own; the unchanged state of
    // Uretec shows that the earlier one is no longer used.
    L.UreteciAyarla(nullptr);
    const std::mt19937 Once = Uretec;
    L.KarisikTazele();
    EXPECT_TRUE(Permutasyon(L.KarisikSira(), 7));
    EXPECT_EQ(Uretec, Once);
}

} // namespace
