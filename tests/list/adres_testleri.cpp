// Stream addresses in the play list: what is an address and what a path, addresses added as
// they stand, lists fetched from an address (their local entries left out), PLS files.
#include "liste_yardim.h"

#include "u_zelvaro_adres.h"

#include <QTemporaryDir>
#include <QUrl>

namespace {

// One text with the answer expected from each recogniser. A remote list is a narrower case of an
// address, so a row with UzakListe true also has Adres true.
struct TAdresDurumu {
    const char* Metin;
    bool Adres;
    bool UzakListe;
};

class AdresTablosu : public ::testing::TestWithParam<TAdresDurumu> {};

TEST_P(AdresTablosu, Tanima)
{
    const QString metin = QString::fromUtf8(GetParam().Metin);
    EXPECT_EQ(AkisAdresiMi(metin), GetParam().Adres);
    EXPECT_EQ(UzakListeAdresiMi(metin), GetParam().UzakListe);
}

INSTANTIATE_TEST_SUITE_P(Ornekler, AdresTablosu,
                         ::testing::Values(TAdresDurumu{"http://radyo.example/akis", true, false},
                                           TAdresDurumu{"HTTPS://radyo.example/a.mp3", true, false},
                                           TAdresDurumu{"rtsp://kamera:554/canli", true, false},
                                           TAdresDurumu{"mmsh://eski/akis", true, false},
                                           TAdresDurumu{"http://a/liste.m3u", true, true},
                                           TAdresDurumu{"http://a/liste.M3U8?anahtar=1", true,
                                                        true},
                                           TAdresDurumu{"http://a/dinle.pls#x", true, true},
                                           TAdresDurumu{"http://a/radyo?tur=.pls", true, false},
                                           TAdresDurumu{"http://liste.pls", true, false},
                                           // Local files and names that merely contain "://".
                                           TAdresDurumu{"file:///muzik/a.mp3", false, false},
                                           TAdresDurumu{"/muzik/http://a.mp3", false, false},
                                           TAdresDurumu{"klasor/http://a.mp3", false, false},
                                           TAdresDurumu{"garip://a.mp3", false, false},
                                           TAdresDurumu{"1http://a", false, false},
                                           TAdresDurumu{"http://", false, false},
                                           TAdresDurumu{"http:/tek/bolu", false, false},
                                           TAdresDurumu{"", false, false}));

TEST(AdresEkleme, AdresOlduguGibiEklenirDosyaUrisiYerelYoldur)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    // The non-ASCII letter matters: it is percent-encoded in the file: URI below, so the path
    // matches again only if YolEkle decodes it as UTF-8.
    const QString dosya = d.path() + QStringLiteral("/şarkı.mp3");
    DosyaYaz(dosya, "x");
    TCalmaListesi L;
    EXPECT_EQ(L.YolEkle(QStringLiteral("http://127.0.0.1:9/radyo/canli.mp3")), 1);
    // A file: URI names the local file (percent-decoded), not an address.
    EXPECT_EQ(L.YolEkle(QStringLiteral("file://") + QUrl::toPercentEncoding(dosya, "/")), 1);
    // Neither an address nor an existing path: nothing.
    EXPECT_EQ(L.YolEkle(QStringLiteral("garip://yok.mp3")), 0);
    EXPECT_EQ(Yollar(L),
              (QStringList{QStringLiteral("http://127.0.0.1:9/radyo/canli.mp3"), dosya}));
    // With no title given, the last path segment without its extension is used: "/radyo/canli.mp3"
    // gives "canli".
    EXPECT_EQ(L.Ogeler[0].Baslik, QStringLiteral("canli"));
}

// A downloaded list body and what should be left of it. Yollar and Basliklar run in parallel:
// entry i of one belongs to entry i of the other, and dropped entries appear in neither.
struct TUzakListeDurumu {
    const char* Ad;
    QByteArray Veri;
    QStringList Yollar;
    QStringList Basliklar;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing row would be shown as a dump of the object's bytes instead of its
// name.
void PrintTo(const TUzakListeDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Ad;
}

class UzakListeTablosu : public ::testing::TestWithParam<TUzakListeDurumu> {};

// The body is handed over directly, so no server is needed. The same ".m3u" address serves the PLS
// row too, which passes only if the format is told from the content and not from the address.
TEST_P(UzakListeTablosu, Girdiler)
{
    TCalmaListesi L;
    const QString adres = QStringLiteral("http://sunucu.example/listeler/radyo.m3u");
    const std::int32_t n = L.UzakListeVeriOku(GetParam().Veri, adres);
    EXPECT_EQ(n, L.Sayi());
    EXPECT_EQ(Yollar(L), GetParam().Yollar);
    QStringList basliklar;
    for (std::int32_t i = 0; i < L.Sayi(); ++i)
        basliklar << L.Ogeler[i].Baslik;
    EXPECT_EQ(basliklar, GetParam().Basliklar);
}

INSTANTIATE_TEST_SUITE_P(
    Ornekler, UzakListeTablosu,
    ::testing::Values(
        TUzakListeDurumu{"m3u_adresler_ve_goreli",
                         "#EXTM3U\r\n#EXTINF:-1,Bir Radyo\r\nhttp://a.example/akis\r\n"
                         "../yayin/iki.mp3\r\n",
                         {QStringLiteral("http://a.example/akis"),
                          QStringLiteral("http://sunucu.example/yayin/iki.mp3")},
                         {QStringLiteral("Bir Radyo"), QStringLiteral("iki")}},
        // A list from the network never makes the player open local files.
        TUzakListeDurumu{"m3u_yerel_yollar_atlanir",
                         "/etc/passwd\nfile:///etc/passwd\nC:\\Muzik\\a.mp3\n\\\\pay\\a.mp3\n"
                         "garip://a\nhttp://b.example/liste.m3u\nhttp://c.example/akis\n",
                         {QStringLiteral("http://c.example/akis")},
                         {QStringLiteral("akis")}},
        TUzakListeDurumu{
            "pls_sirasiyla",
            "[playlist]\nNumberOfEntries=3\nFile2=http://b.example/iki\n"
            "Title2=İki\nFile1=http://a.example/bir\nTitle1=Bir\n"
            "File3=/yerel/dosya.mp3\nVersion=2\n",
            {QStringLiteral("http://a.example/bir"), QStringLiteral("http://b.example/iki")},
            {QStringLiteral("Bir"), QStringLiteral("İki")}},
        // An HLS list is one stream: its address is the item.
        TUzakListeDurumu{"hls_tek_akis",
                         "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nparca0.ts\n",
                         {QStringLiteral("http://sunucu.example/listeler/radyo.m3u")},
                         {QStringLiteral("radyo")}}));

TEST(PlsDosyasi, YerelListeGoreliVeAdresGirdileriyleOkunur)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString liste = d.path() + QStringLiteral("/radyolar.pls");
    // The CRLF endings must not end up in paths or titles. "alt/bir.mp3" is never created, so the
    // expected count also shows that a list entry is taken without its file existing.
    DosyaYaz(liste, "[playlist]\r\nFile1=alt/bir.mp3\r\nTitle1=Bir\r\n"
                    "File2=https://radyo.example/akis\r\nTitle2=Radyo\r\nFile3=garip://x\r\n"
                    "NumberOfEntries=3\r\n");
    TCalmaListesi L;
    EXPECT_EQ(L.YolEkle(liste), 2);
    EXPECT_EQ(Yollar(L), (QStringList{d.path() + QStringLiteral("/alt/bir.mp3"),
                                      QStringLiteral("https://radyo.example/akis")}));
    EXPECT_EQ(L.Ogeler[1].Baslik, QStringLiteral("Radyo"));
}

TEST(PlsDosyasi, OkunamayanListeHataVerir)
{
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    TCalmaListesi L;
    EXPECT_THROW(L.PlsOku(d.path() + QStringLiteral("/yok.pls")), TListeDosyaHatasi);
    // A folder exists but has no content to read as a file, and it must end in the same exception
    // as a missing file.
    EXPECT_THROW(L.PlsOku(d.path()), TListeDosyaHatasi);
    EXPECT_EQ(L.Sayi(), 0);
}

} // namespace
