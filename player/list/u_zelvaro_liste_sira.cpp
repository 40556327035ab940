// The list's order as a whole: a new order applied at once, sorting by a field and moving
// several items to one place.
#include "u_zelvaro_liste.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// Turkish, case-insensitive, numbers by their value.
QCollator ListeSiralayici()
{
    QCollator Siralayici{QLocale(QLocale::Turkish, QLocale::Turkey)};
    Siralayici.setCaseSensitivity(Qt::CaseInsensitive);
    // "Disk 2" sorts before "Disk 10".
    Siralayici.setNumericMode(true);
    return Siralayici;
}

} // namespace

// The tag's title is used only when AdBasligi is set and that title is not empty; otherwise
// OgeBasligi decides. Sorting by saBaslik compares this same text.
QString TCalmaListesi::GorunenBaslik(const TListeOgesi& AOge)
{
    return AOge.AdBasligi && AOge.Etiket && !AOge.Etiket->Baslik.isEmpty() ? AOge.Etiket->Baslik
                                                                           : OgeBasligi(AOge);
}

// ASira[i] is the present index of the item that shall stand at i. The whole order is checked
// before anything moves, so a throw leaves the list as it was.
void TCalmaListesi::SiraUygula(const std::vector<std::int32_t>& ASira)
{
    const std::size_t N = FOgeler.size();
    if (ASira.size() != N)
        throw std::invalid_argument("SiraUygula: sira uzunlugu liste boyuna uymuyor");
    // Where each item goes; -1 until it is named.
    std::vector<std::int32_t> Yeni(N, -1);
    for (std::size_t i = 0; i < N; ++i) {
        const std::int32_t Eski = ASira[i];
        // N values, all in range and none repeated, must name every index once, so no separate
        // search for missing ones is needed.
        if (Eski < 0 || static_cast<std::size_t>(Eski) >= N ||
            Yeni[static_cast<std::size_t>(Eski)] >= 0)
            throw std::invalid_argument("SiraUygula: sira bir permutasyon degil");
        // Builds the inverse order: ASira {2, 0, 1} gives Yeni {1, 2, 0}, so old item 0 now stands
        // at 1.
        Yeni[static_cast<std::size_t>(Eski)] = static_cast<std::int32_t>(i);
    }
    bool Ayni = true;
    for (std::size_t i = 0; i < N && Ayni; ++i)
        Ayni = ASira[i] == static_cast<std::int32_t>(i);
    // An order that changes nothing does not count as a change.
    if (Ayni)
        return;
    std::vector<TListeOgesi> YeniOgeler;
    YeniOgeler.reserve(N);
    for (const std::int32_t Eski : ASira)
        YeniOgeler.push_back(std::move(FOgeler[static_cast<std::size_t>(Eski)]));
    FOgeler = std::move(YeniOgeler);
    // FKarisikSira holds item indices, so each is renumbered to follow its item; its own sequence
    // stays the same. Its values must already be valid indices.
    for (std::int32_t& K : FKarisikSira)
        K = Yeni[static_cast<std::size_t>(K)];
    ++FDegisiklik;
}

// Only computes an order, in the form SiraUygula takes; the list itself is untouched.
std::vector<std::int32_t> TCalmaListesi::SiralamaSirasi(TSiralamaAlani AAlan, bool AAzalan) const
{
    const std::size_t N = FOgeler.size();
    std::vector<std::int32_t> Sira(N);
    std::iota(Sira.begin(), Sira.end(), 0);
    if (N < 2)
        return Sira;
    const QCollator Siralayici = ListeSiralayici();
    const auto Anahtar = [&](const QString& AMetin) { return Siralayici.sortKey(AMetin); };
    // One key a field, made once an item: comparing keys is cheap, collating texts is not.
    std::vector<QCollatorSortKey> Birinci, Album;
    std::vector<std::int64_t> Sayi1, Sayi2;
    Birinci.reserve(N);
    const bool AlbumSirasi = AAlan == saSanatci || AAlan == saAlbum;
    if (AAlan == saSanatci)
        Album.reserve(N);
    if (AlbumSirasi) {
        Sayi1.reserve(N);
        Sayi2.reserve(N);
    }
    static const QString Bos;
    for (const TListeOgesi& O : FOgeler) {
        // Null for an item without tags, which then sorts as empty text and number 0.
        const TOgeEtiketi* E = O.Etiket.get();
        switch (AAlan) {
        case saBaslik:
            Birinci.push_back(Anahtar(GorunenBaslik(O)));
            break;
        case saSanatci:
            Birinci.push_back(Anahtar(E ? E->Sanatci : Bos));
            Album.push_back(Anahtar(E ? E->Album : Bos));
            break;
        case saAlbum:
            Birinci.push_back(Anahtar(E ? E->Album : Bos));
            break;
        // No key is made: Kiyas reads SureSn directly, and Birinci stays empty.
        case saSure:
            break;
        case saYol:
            Birinci.push_back(Anahtar(O.Yol));
            break;
        }
        if (AlbumSirasi) {
            Sayi1.push_back(E ? E->DiskNo : 0);
            Sayi2.push_back(E ? E->ParcaNo : 0);
        }
    }
    const auto Kiyas = [&](std::int32_t A, std::int32_t B) -> bool {
        const auto a = static_cast<std::size_t>(A);
        const auto b = static_cast<std::size_t>(B);
        int K = 0;
        if (AAlan == saSure)
            K = FOgeler[a].SureSn < FOgeler[b].SureSn   ? -1
                : FOgeler[a].SureSn > FOgeler[b].SureSn ? 1
                                                        : 0;
        else
            K = Birinci[a].compare(Birinci[b]);
        // Only the main field is reversed. Artists in descending order still have their albums,
        // discs and tracks ascending, since those comparisons come after this.
        if (AAzalan)
            K = -K;
        if (K == 0 && AAlan == saSanatci)
            K = Album[a].compare(Album[b]);
        if (K == 0 && AlbumSirasi)
            K = Sayi1[a] < Sayi1[b] ? -1 : Sayi1[a] > Sayi1[b] ? 1 : 0;
        if (K == 0 && AlbumSirasi)
            K = Sayi2[a] < Sayi2[b] ? -1 : Sayi2[a] > Sayi2[b] ? 1 : 0;
        return K < 0;
    };
    // Stable, so items equal in every compared field keep their present order, in descending sorts
    // too.
    std::stable_sort(Sira.begin(), Sira.end(), Kiyas);
    return Sira;
}

// AHedef is a place in the present list, before the move; N means the end. With five items, moving
// {3, 1} to 4 gives {0, 2, 1, 3, 4}: the block keeps list order, not the order of AIndeksler.
std::vector<std::int32_t> TCalmaListesi::TasimaSirasi(std::vector<std::int32_t> AIndeksler,
                                                      std::int32_t AHedef) const
{
    const std::int32_t N = Sayi();
    // Marking items instead of walking AIndeksler makes duplicates harmless and ignores indices
    // out of range.
    std::vector<char> Tasinan(static_cast<std::size_t>(N), 0);
    for (const std::int32_t I : AIndeksler)
        if (I >= 0 && I < N)
            Tasinan[static_cast<std::size_t>(I)] = 1;
    AHedef = std::clamp(AHedef, 0, N);
    // A place inside the moved block: before the first unmoved item after it.
    while (AHedef < N && Tasinan[static_cast<std::size_t>(AHedef)])
        ++AHedef;
    std::vector<std::int32_t> Sira;
    Sira.reserve(static_cast<std::size_t>(N));
    const auto Blok = [&] {
        for (std::int32_t i = 0; i < N; ++i)
            if (Tasinan[static_cast<std::size_t>(i)])
                Sira.push_back(i);
    };
    for (std::int32_t i = 0; i < N; ++i) {
        // The block goes in before the item at AHedef, which is itself unmoved after the search
        // above.
        if (i == AHedef)
            Blok();
        if (!Tasinan[static_cast<std::size_t>(i)])
            Sira.push_back(i);
    }
    // The loop never reaches N, so a block for the end is added here; either way it is added
    // exactly once.
    if (AHedef == N)
        Blok();
    return Sira;
}
