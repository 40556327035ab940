// Reading and writing M3U/M3U8: the byte-level reader by tables, the file wrapper on real
// files, the writer's exact form and its round trip, failed reads and writes.
#include "liste_yardim.h"

#include "dosya_boyu_siniri.h"

#include <QTemporaryDir>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace {

// The closing slash matters: expected paths are this text with a name joined straight on, such as
// KF + "ilk.mp3". The tests create no such folder, since the byte-level reader gets its base
// folder as plain text.
const QString KF = QStringLiteral("/ev/listeler/");

// One row of the reader table. Ad also becomes the suffix of the test's name, so it must be unique
// and hold just letters, digits and underscores.
struct TOkumaDurumu {
    const char* Ad;
    QByteArray Veri;
    std::vector<TListeOgesi> Beklenen;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure in
// place of a dump of the struct's bytes.
void PrintTo(const TOkumaDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Ad;
}

class OkumaTablosu : public ::testing::TestWithParam<TOkumaDurumu> {};

// The list starts empty, so the returned count of added items must equal the list's size. Both
// checks are EXPECT, so a wrong row reports its items and its count together.
TEST_P(OkumaTablosu, Ogeler)
{
    TCalmaListesi L;
    const std::int32_t N = L.M3uVeriOku(GetParam().Veri, KF);
    EXPECT_EQ(Ogeler(L), GetParam().Beklenen);
    EXPECT_EQ(N, L.Sayi());
}

// The length comes from the terminating zero, so a row built with this cannot contain a zero byte;
// bytes above 0x7F pass through unchanged.
QByteArray B(const char* AMetin)
{
    return QByteArray(AMetin);
}
TListeOgesi O(const char* AYol, const char* ABaslik)
{
    return {QString::fromUtf8(AYol), QString::fromUtf8(ABaslik)};
}

// One byte that breaks UTF-8 turns the whole input to Windows-1254: in
// tek_bayt_tum_dosyayi_cevirir the lone 0x80 becomes €, and the valid pair C5 9E in the title
// comes out as Å and U+009E. That literal is split after 9E because the following a would be taken
// as another hex digit. A title waits across blank and comment lines for the next path and is used
// once, so in sonraki_kazanir d.mp3 gets İki while e.mp3 derives e from its own name.
INSTANTIATE_TEST_SUITE_P(
    Tablo, OkumaTablosu,
    ::testing::Values(
        TOkumaDurumu{"bos", B(""), {}}, TOkumaDurumu{"yalniz_baslik", B("#EXTM3U\r\n"), {}},
        TOkumaDurumu{"ilk_virgul",
                     B("#EXTM3U\r\n#EXTINF:-1,Sanatçı, Şarkı\r\na.mp3\r\n"),
                     {O("/ev/listeler/a.mp3", "Sanatçı, Şarkı")}},
        TOkumaDurumu{
            "kucuk_harf_etiket", B("#extinf:12,Ad\nb.mp3\n"), {O("/ev/listeler/b.mp3", "Ad")}},
        TOkumaDurumu{
            "karisik_harf_etiket", B("#ExtInf:12,Ad\nb.mp3\n"), {O("/ev/listeler/b.mp3", "Ad")}},
        TOkumaDurumu{"iki_nokta_yoksa_yorum",
                     B("#EXTINF-1,X\n#EXTINF\nc.mp3"),
                     {O("/ev/listeler/c.mp3", "c")}},
        TOkumaDurumu{"sonraki_kazanir",
                     B("#EXTINF:1,Bir\n#EXTINF:2,İki\nd.mp3\ne.mp3"),
                     {O("/ev/listeler/d.mp3", "İki"), O("/ev/listeler/e.mp3", "e")}},
        TOkumaDurumu{"virgulsuz_oncekini_korur",
                     B("#EXTINF:1,Bir\n#EXTINF:2\nd.mp3"),
                     {O("/ev/listeler/d.mp3", "Bir")}},
        TOkumaDurumu{
            "bos_baslik_turetilir", B("#EXTINF:1,   \nd.mp3"), {O("/ev/listeler/d.mp3", "d")}},
        TOkumaDurumu{"sondaki_etiket_yok_sayilir",
                     B("a.mp3\n#EXTINF:1,Son\n"),
                     {O("/ev/listeler/a.mp3", "a")}},
        TOkumaDurumu{"aradaki_bos_ve_yorum",
                     B("#EXTINF:1,Ad\n\n \t \n# yorum\n#EXT-X-Y:1\na.mp3"),
                     {O("/ev/listeler/a.mp3", "Ad")}},
        TOkumaDurumu{"kirpma",
                     B("  \t#EXTINF:1,  Ad \t\n \t a.mp3 \t \n   # yorum\n\x01 b.mp3\x1F"),
                     {O("/ev/listeler/a.mp3", "Ad"), O("/ev/listeler/b.mp3", "b")}},
        TOkumaDurumu{"ust_klasor",
                     B("../diğer/a.mp3\n..\\diğer\\b.mp3\n./x/./y.mp3\nalt\\c.ogg"),
                     {O("/ev/diğer/a.mp3", "a"), O("/ev/diğer/b.mp3", "b"),
                      O("/ev/listeler/x/y.mp3", "y"), O("/ev/listeler/alt/c.ogg", "c")}},
        TOkumaDurumu{
            "kokun_ustu", B("../../../../a.mp3\n../../.."), {O("/a.mp3", "a"), O("/", "")}},
        TOkumaDurumu{"satir_sonlari",
                     B("a.mp3\rb.mp3\nc.mp3\r\nd.mp3\n\re.mp3\r\r\nf.mp3"),
                     {O("/ev/listeler/a.mp3", "a"), O("/ev/listeler/b.mp3", "b"),
                      O("/ev/listeler/c.mp3", "c"), O("/ev/listeler/d.mp3", "d"),
                      O("/ev/listeler/e.mp3", "e"), O("/ev/listeler/f.mp3", "f")}},
        TOkumaDurumu{"degismeyen_bicimler",
                     B("http://radyo.example:8000/akis\n/mutlak/./a.mp3\nC:\\Müzik\\b.mp3\n"
                       "C:goreli.mp3\n\\\\sunucu\\pay\\c.mp3\nrtsp://k/ç"),
                     {O("http://radyo.example:8000/akis", "akis"), O("/mutlak/./a.mp3", "a"),
                      O("C:\\Müzik\\b.mp3", "C:\\Müzik\\b"), O("C:goreli.mp3", "C:goreli"),
                      O("\\\\sunucu\\pay\\c.mp3", "\\\\sunucu\\pay\\c"), O("rtsp://k/ç", "ç")}},
        TOkumaDurumu{"dosya_uri",
                     B("#EXTINF:-1,Uzak\nfile:///ev/M%C3%BCzik/a%20b.mp3\n"
                       "file://localhost/x/y.ogg\nFILE:///z%25.mp3\nfile:///ş ç.mp3\n"
                       "file://sunucu/pay/a.mp3\nfile://\n"),
                     {O("/ev/Müzik/a b.mp3", "Uzak"), O("/x/y.ogg", "y"), O("/z%.mp3", "z%"),
                      O("/ş ç.mp3", "ş ç"), O("file://sunucu/pay/a.mp3", "a"), O("file://", "")}},
        TOkumaDurumu{"dosya_uri_kenar",
                     B("file:///a%zz.mp3\nfile:///b.mp3#x\nfile:///c.ogg?v=1\n"
                       "file://LocalHost/d.mp3\nfile:/e.mp3"),
                     {O("/a%zz.mp3", "a%zz"), O("/b.mp3", "b"), O("/c.ogg", "c"), O("/d.mp3", "d"),
                      O("/ev/listeler/file:/e.mp3", "e")}},
        TOkumaDurumu{"medya_olmayan_ve_klasor",
                     B("klasor/\nnotlar.txt\n"),
                     {O("/ev/listeler/klasor", "klasor"), O("/ev/listeler/notlar.txt", "notlar")}},
        TOkumaDurumu{"utf8_bomlu",
                     B("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,Şarkı\r\nşarkı.mp3\r\n"),
                     {O("/ev/listeler/şarkı.mp3", "Şarkı")}},
        TOkumaDurumu{"utf8_bomsuz",
                     B("#EXTM3U\r\n#EXTINF:-1,Şarkı\r\nşarkı.mp3\r\n"),
                     {O("/ev/listeler/şarkı.mp3", "Şarkı")}},
        TOkumaDurumu{
            "windows1254",
            B("#EXTINF:-1,Ba\xF0lama \xDE\xFEk\xFDl\xDD\xFE\r\n"
              "da\xF0.mp3\r\n\xC7\xD6\xDC.mp3"),
            {O("/ev/listeler/dağ.mp3", "Bağlama Şşkılİş"), O("/ev/listeler/ÇÖÜ.mp3", "ÇÖÜ")}},
        TOkumaDurumu{"tek_bayt_tum_dosyayi_cevirir",
                     B("#EXTINF:-1,\xC5\x9E"
                       "ark\xC4\xB1\r\na\x80.mp3\r\n"),
                     {O("/ev/listeler/a€.mp3", "Å\u009EarkÄ±")}},
        TOkumaDurumu{"kesik_dizi_sonda",
                     B("a.mp3\n\xC5"),
                     {O("/ev/listeler/a.mp3", "a"), O("/ev/listeler/Å", "Å")}},
        TOkumaDurumu{"tanimsiz_1254_baytlari",
                     B("a\x81\x8D\x9E.mp3"),
                     {O("/ev/listeler/a\u0081\u008D\u009E.mp3", "a\u0081\u008D\u009E")}}),
    [](const auto& ABilgi) { return std::string(ABilgi.param.Ad); });

// The rows describe a structural check: the lead byte sets how many continuation bytes must
// follow, and the value they encode is not judged. F7 with three continuations passes, F8 is no
// lead byte at all, C5 followed by 41 lacks its continuation, and a sequence cut off at the end
// fails.
TEST(Utf8Testi, PartinKurallari)
{
    struct {
        // Kept with an explicit size because one row holds a zero byte in the middle: "a\0b" has
        // to be checked as 3 bytes, not as the single byte before the zero.
        const char* Veri;
        std::size_t Boyut;
        bool Utf8;
    } const Durumlar[] = {
        {"", 0, true},
        {"abc\r\n", 5, true},
        {"\xEF\xBB\xBF", 3, true},
        {"\xC5\x9F", 2, true},
        {"\xE2\x82\xAC", 3, true},
        {"\xF0\x9F\x98\x80", 4, true},
        {"\xF7\xBF\xBF\xBF", 4, true}, // beyond U+10FFFF: not rejected
        {"\xC0\xAF", 2, true},         // overlong: not rejected
        {"\xED\xA0\x80", 3, true},     // encoded surrogate: not rejected
        {"a\0b", 3, true},
        {"\x80", 1, false},
        {"a\xBF", 2, false},
        {"\xF8\x88\x80\x80\x80", 5, false},
        {"\xFF", 1, false},
        {"\xC5\x41", 2, false},
        {"\xE2\x82", 2, false},
        {"\xF0\x9F\x98", 3, false},
        {"\xE2\x82\xAC\xAC", 4, false},
    };
    for (const auto& D : Durumlar)
        EXPECT_EQ(TCalmaListesi::Utf8Mi(QByteArrayView(D.Veri, D.Boyut)), D.Utf8)
            << QByteArray(D.Veri, D.Boyut).toHex().toStdString();
}

// The folder is worked out from the text of the path, so none of these folders has to exist. In
// the second row "./" and "c/.." drop out and the double slash collapses, which leaves /a/b/. The
// result ends in one slash, also for a list in the root.
TEST(M3uKlasoru, SozcukselTamYol)
{
    EXPECT_EQ(TCalmaListesi::M3uKlasoru("/a/b/liste.m3u8"), "/a/b/");
    EXPECT_EQ(TCalmaListesi::M3uKlasoru("/a/./c/../b//liste.m3u8"), "/a/b/");
    EXPECT_EQ(TCalmaListesi::M3uKlasoru("/liste.m3u"), "/");
    EXPECT_EQ(TCalmaListesi::M3uKlasoru("alt/liste.m3u"), QDir::currentPath() + "/alt/");
    // When the tests run from the root, currentPath() is already "/", and adding a slash would
    // wrongly expect "//".
    EXPECT_EQ(TCalmaListesi::M3uKlasoru("liste.m3u"),
              QDir::currentPath() == "/" ? QString("/") : QDir::currentPath() + "/");
}

// Writing: exact bytes for each kind of path, list folder "/l/".
struct TYazmaDurumu {
    // The item's path as UTF-8, handed to the list as it stands.
    const char* Yol;
    // The path line expected in the output, without its CRLF. It also supplies the test's name and
    // the text printed on failure.
    const char* Yazilan;
};

void PrintTo(const TYazmaDurumu& A, std::ostream* AAkis)
{
    *AAkis << A.Yazilan;
}

class YazmaTablosu : public ::testing::TestWithParam<TYazmaDurumu> {};

// Each path is checked twice: the exact bytes written, then the item they give when read with the
// same folder. The ASSERT on the count stops a row early if its line came back as a comment (0
// items) or split in two (2 items), before the items are compared.
TEST_P(YazmaTablosu, YazilanYolVeGeriOkuma)
{
    const QString Klasor = "/l/";
    TCalmaListesi L;
    L.Ekle(QString::fromUtf8(GetParam().Yol), "Başlık");
    EXPECT_EQ(L.M3uVerisi(Klasor),
              QByteArray("#EXTM3U\r\n#EXTINF:-1,Başlık\r\n") + GetParam().Yazilan + "\r\n");

    TCalmaListesi Geri;
    ASSERT_EQ(Geri.M3uVeriOku(L.M3uVerisi(Klasor), Klasor), 1);
    EXPECT_EQ(Ogeler(Geri), Ogeler(L));
}

// A path is shortened when it starts with exactly "/l/" and the rest reads back to the same path;
// "/lx/" and "/L/" do not match, so case counts. In the URI rows \a and \v are C escapes for the
// bytes 7 and 11, hence %07 and %0B, and U+FFFF goes out as its three UTF-8 bytes EF BF BF.
INSTANTIATE_TEST_SUITE_P(
    Tablo, YazmaTablosu,
    ::testing::Values(
        TYazmaDurumu{"/l/a.mp3", "a.mp3"}, TYazmaDurumu{"/l/alt/ş b.mp3", "alt/ş b.mp3"},
        TYazmaDurumu{"/m/c.mp3", "/m/c.mp3"}, TYazmaDurumu{"/L/a.mp3", "/L/a.mp3"},
        TYazmaDurumu{"/lx/a.mp3", "/lx/a.mp3"}, TYazmaDurumu{"C:\\M\\a.mp3", "C:\\M\\a.mp3"},
        TYazmaDurumu{"\\\\s\\p\\a.mp3", "\\\\s\\p\\a.mp3"},
        TYazmaDurumu{"http://r.example/akis", "http://r.example/akis"},
        // Rests that would read back as another path, a comment or a trimmed name stay whole.
        TYazmaDurumu{"/l/../x.mp3", "/l/../x.mp3"}, TYazmaDurumu{"/l//x.mp3", "/l//x.mp3"},
        TYazmaDurumu{"/l/./x.mp3", "/l/./x.mp3"}, TYazmaDurumu{"/l/d/", "/l/d/"},
        TYazmaDurumu{"/l/a\\b.mp3", "/l/a\\b.mp3"}, TYazmaDurumu{"/l/#1.mp3", "/l/#1.mp3"},
        TYazmaDurumu{"/l/ x.mp3", "/l/ x.mp3"}, TYazmaDurumu{"/l/a://b", "/l/a://b"},
        TYazmaDurumu{"/l/C:x.mp3", "/l/C:x.mp3"}, TYazmaDurumu{"/l/", "/l/"},
        // Local paths the line cannot carry go as file URIs.
        TYazmaDurumu{"/l/x\ny.mp3", "file:///l/x%0Ay.mp3"},
        TYazmaDurumu{"/l/x.mp3 ", "file:///l/x.mp3%20"},
        TYazmaDurumu{"/m/a\tb%.mp3", "file:///m/a%09b%25.mp3"},
        TYazmaDurumu{"//s/a\r.mp3", "file://localhost//s/a%0D.mp3"},
        TYazmaDurumu{"/m/\uFFFF\a.mp3", "file:///m/%EF%BF%BF%07.mp3"},
        TYazmaDurumu{"/m/\U000FFFFF#?\v", "file:///m/%F3%BF%BF%BF%23%3F%0B"}),
    [](const auto& ABilgi) {
        // The index keeps names unique, since different paths can flatten to the same text:
        // "/l//x.mp3" and "/l/ x.mp3" both become "_l__x_mp3".
        std::string Ad = std::to_string(ABilgi.index) + "_";
        // The cast is needed because isalnum is undefined for negative values other than EOF, and
        // the UTF-8 bytes of a letter such as ş are negative where char is signed.
        for (const char C : std::string(ABilgi.param.Yazilan))
            Ad += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
        return Ad;
    });

// Each CR and each LF is replaced by its own space, so "bir\r\niki" gets two spaces and "iki\nüç"
// one. A raw line end here would cut the title and leave its rest to be read as a path.
TEST(Yazma, BasliktakiSatirSonuBosluguOlur)
{
    TCalmaListesi L;
    L.Ekle("/l/a.mp3", "bir\r\niki\nüç");
    // No title can be derived from a name that is all extension, so the #EXTINF line is written
    // with nothing after its comma.
    L.Ekle("/l/.mp3", "");
    EXPECT_EQ(L.M3uVerisi("/l/"), QByteArray("#EXTM3U\r\n#EXTINF:-1,bir  iki üç\r\na.mp3\r\n"
                                             "#EXTINF:-1,\r\n.mp3\r\n"));
}

// Every test gets its own temporary folder, deleted with its contents when the fixture goes. The
// tests that count directory entries depend on starting from an empty one.
class Dosyalar : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a path built
    // from an invalid folder.
    void SetUp() override { ASSERT_TRUE(FGecici.isValid()); }
    // Plain joining without normalising: Yol("") gives the folder with a closing slash, the form
    // M3uVerisi takes as its list folder.
    QString Yol(const QString& AGoreli) const { return FGecici.path() + u'/' + AGoreli; }
    QTemporaryDir FGecici;
};

TEST_F(Dosyalar, BosListeTamOlarakBaslikYazar)
{
    TCalmaListesi L;
    L.M3uYaz(Yol("bos.m3u8"));
    EXPECT_EQ(DosyaOku(Yol("bos.m3u8")), QByteArray("#EXTM3U\r\n"));
}

TEST_F(Dosyalar, YazOkuGidisDonus)
{
    TCalmaListesi L;
    L.Ekle(Yol("a.mp3"), "Birinci Şarkı");
    L.Ekle(Yol("alt/İç içe.flac"), "İkinci");
    L.Ekle("/baska/yer.ogg", "Üçüncü");
    L.Ekle("http://radyo.example/akis", "Radyo");
    L.Ekle(Yol("başlıksız.mp3"), "");
    // Both extensions must give the same UTF-8 output without a byte order mark; the name does not
    // choose the encoding.
    for (const char* Ad : {"liste.m3u8", "eski.m3u"}) {
        L.M3uYaz(Yol(Ad));
        const QByteArray Veri = DosyaOku(Yol(Ad));
        EXPECT_FALSE(Veri.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(Veri.endsWith("\r\n"));
        // One header line and two lines for each of the 5 items make 11. The same count for a bare
        // '\n' shows that no line ends in LF alone.
        EXPECT_EQ(Veri.count("\r\n"), 11);
        EXPECT_EQ(Veri.count('\n'), 11);
        EXPECT_TRUE(Veri.contains("\r\nalt/İç içe.flac\r\n"));

        TCalmaListesi Geri;
        // This item must vanish, because reading with false replaces the content; were it kept,
        // the comparison below would see 6 items.
        Geri.Ekle("/silinecek.mp3");
        EXPECT_EQ(Geri.M3uOku(Yol(Ad), false), 5);
        EXPECT_EQ(Ogeler(Geri), Ogeler(L)) << Ad;
    }
}

// Duplicates are kept, and the return value counts the items added by that call, not the list's
// size: 2 and 2, while the list grows from 1 to 5.
TEST_F(Dosyalar, EkleyerekIkiKezOkumaIkiKezEkler)
{
    DosyaYaz(Yol("l.m3u"), "a.mp3\r\nb.mp3\r\n");
    TCalmaListesi L;
    L.Ekle("/ilk.mp3");
    EXPECT_EQ(L.M3uOku(Yol("l.m3u"), true), 2);
    EXPECT_EQ(L.M3uOku(Yol("l.m3u"), true), 2);
    EXPECT_EQ(Yollar(L),
              (QStringList{"/ilk.mp3", Yol("a.mp3"), Yol("b.mp3"), Yol("a.mp3"), Yol("b.mp3")}));
}

TEST_F(Dosyalar, GoreliListeYoluCalismaKlasorunden)
{
    DosyaYaz(Yol("alt/l.m3u8"), "../a.mp3\n");
    // The working folder belongs to the whole process, so it is saved here and put back before the
    // checks; otherwise later tests would resolve relative paths from a deleted folder.
    const QString Eski = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FGecici.path()));
    TCalmaListesi L;
    const std::int32_t N = L.M3uOku("alt/./l.m3u8", false);
    QDir::setCurrent(Eski);
    EXPECT_EQ(N, 1);
    // The system reports the working folder with symbolic links resolved, so the expected path
    // needs the canonical form too when the temporary folder lies behind a link.
    EXPECT_EQ(Yollar(L), QStringList{QDir(FGecici.path()).canonicalPath() + "/a.mp3"});
}

// A read that fails names the file and the reason, and loses only what the caller asked
// to replace.
TEST_F(Dosyalar, OkunamayanDosyaHataVerir)
{
    ASSERT_TRUE(QDir().mkpath(Yol("klasor.m3u8")));
    // Opening a FIFO for reading normally blocks until a writer appears. There is none here, so a
    // reader that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol("boru.m3u")).constData(), 0600), 0);
    for (const char* Ad : {"yok.m3u8", "klasor.m3u8", "boru.m3u", "yok/liste.m3u"}) {
        for (const bool Ekle : {false, true}) {
            TCalmaListesi L;
            L.Ekle("/var.mp3");
            try {
                L.M3uOku(Yol(Ad), Ekle);
                ADD_FAILURE() << Ad << ": hata beklendi";
            } catch (const TListeDosyaHatasi& Hata) {
                const QString Mesaj = QString::fromUtf8(Hata.what());
                EXPECT_TRUE(Mesaj.contains(Yol(Ad))) << Mesaj.toStdString();
                EXPECT_FALSE(Hata.Neden().isEmpty());
                // The reason closes the message, so a caller can show what() whole or take the
                // path and the reason apart through Dosya() and Neden().
                EXPECT_TRUE(Mesaj.endsWith(Hata.Neden())) << Mesaj.toStdString();
                EXPECT_EQ(Hata.Dosya(), Yol(Ad));
            }
            // In replace mode the old items are gone even though the read failed; in append mode
            // the one item stays.
            EXPECT_EQ(L.Sayi(), Ekle ? 1 : 0) << Ad;
        }
    }
    // The loop above already demands an exception for this name; here the reason is compared with
    // the system's own text for ENOENT, which may be localised.
    try {
        TCalmaListesi().M3uOku(Yol("yok.m3u8"), false);
    } catch (const TListeDosyaHatasi& Hata) {
        EXPECT_EQ(Hata.Neden(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
}

// Lets callers that catch std::runtime_error or std::exception receive list errors as well.
static_assert(std::is_base_of_v<std::runtime_error, TListeDosyaHatasi>);

TEST_F(Dosyalar, YazilamayanYerHataVerir)
{
    ASSERT_TRUE(QDir().mkpath(Yol("klasor.m3u8")));
    TCalmaListesi L;
    L.Ekle("/a.mp3");
    for (const char* Ad : {"yok/liste.m3u8", "klasor.m3u8"}) {
        try {
            L.M3uYaz(Yol(Ad));
            ADD_FAILURE() << Ad << ": hata beklendi";
        } catch (const TListeDosyaHatasi& Hata) {
            EXPECT_TRUE(QString::fromUtf8(Hata.what()).contains(Yol(Ad))) << Hata.what();
            EXPECT_FALSE(Hata.Neden().isEmpty());
        }
    }
    // Saving does not create the missing parent folder; it reports the failure and leaves the disk
    // as it was.
    EXPECT_FALSE(QFileInfo::exists(Yol("yok")));
    EXPECT_TRUE(QFileInfo(Yol("klasor.m3u8")).isDir());
    EXPECT_EQ(L.Sayi(), 1);
}

// Disk full, made real with the file-size limit: the write fails with the system's reason,
// the old list stays whole and no temporary file is left beside it. A large list fails while
// it is written, a small one only when the last bytes go out.
TEST_F(Dosyalar, BasarisizYazmaEskiDosyayiKorur)
{
    // Number of items and the file-size limit in bytes. With one item the header takes 9 bytes and
    // "#EXTINF:-1," 11, so the limit of 20 is reached before the title begins.
    struct {
        int Oge;
        rlim_t Sinir;
    } const Durumlar[] = {{2000, 4096}, {3, 64}, {1, 20}};
    const QByteArray Eski = "#EXTM3U\r\n#EXTINF:-1,Eski\r\neski.mp3\r\n";
    for (const auto& D : Durumlar) {
        DosyaYaz(Yol("oturum.m3u8"), Eski);
        TCalmaListesi L;
        for (int i = 0; i < D.Oge; ++i)
            L.Ekle(Yol(QString("sarki %1.mp3").arg(i)), QString("Şarkı %1").arg(i));
        // Guards the test itself: if the output fitted within the limit, the save would succeed
        // and prove nothing. One item makes 44 bytes against 20, three make 114 against 64.
        ASSERT_GT(L.M3uVerisi(Yol("")).size(), static_cast<qsizetype>(D.Sinir));

        // The outcome is carried out of the inner block so that the checks, which may themselves
        // print or write, run after the limit is lifted.
        bool Atildi = false;
        QString Mesaj, Neden;
        {
            const TDosyaBoyuSiniri Sinir(D.Sinir);
            ASSERT_TRUE(Sinir.Kuruldu());
            try {
                L.M3uYaz(Yol("oturum.m3u8"));
            } catch (const TListeDosyaHatasi& Hata) {
                Atildi = true;
                Mesaj = QString::fromUtf8(Hata.what());
                Neden = Hata.Neden();
            }
        }

        EXPECT_TRUE(Atildi) << D.Oge;
        EXPECT_TRUE(Mesaj.contains(Yol("oturum.m3u8"))) << Mesaj.toStdString();
        // EFBIG is what a write past the file-size limit returns when SIGXFSZ does not end the
        // process.
        EXPECT_EQ(Neden, QString::fromLocal8Bit(std::strerror(EFBIG)));
        EXPECT_EQ(DosyaOku(Yol("oturum.m3u8")), Eski) << D.Oge;
        // Hidden is included so that a leftover temporary file with a leading dot would show up as
        // well.
        EXPECT_EQ(QDir(FGecici.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"oturum.m3u8"});

        // The same save works once the limit is gone, which shows that the failure left the list
        // complete and no obstacle at the target.
        L.M3uYaz(Yol("oturum.m3u8"));
        TCalmaListesi Geri;
        EXPECT_EQ(Geri.M3uOku(Yol("oturum.m3u8"), false), D.Oge);
    }
}

TEST_F(Dosyalar, BosDosyaAdiHataVerir)
{
    TCalmaListesi L;
    L.Ekle("/a.mp3");
    EXPECT_THROW(L.M3uYaz(""), TListeDosyaHatasi);
    EXPECT_THROW(L.M3uOku("", true), TListeDosyaHatasi);
    EXPECT_EQ(L.Sayi(), 1);
}

// A line longer than a path can be names nothing the system could open: it is skipped, with
// the title waiting for it, and the lines after it read as usual. The limit is on the path in
// UTF-8 bytes, so a file URI that percent-encodes a long path still reads back.
TEST(UzunSatir, YoldanUzunSatirAtlanir)
{
    // The slash counts, so this path has exactly YolSiniri bytes, the longest one accepted; Uzun
    // is one byte over.
    const QByteArray Sinirda = "/" + QByteArray(TCalmaListesi::YolSiniri - 1, 'a');
    const QByteArray Uzun = Sinirda + "b";
    // 1 + 1 + 2047 * 2 = 4096 bytes in 2049 characters. The x makes the total even, as a slash and
    // two-byte letters alone give an odd number. One more ş makes 2050 characters but 4098 bytes,
    // so a limit counted in characters would let it through.
    const QByteArray TurkceSinirda = "/" + QByteArray(1, 'x') + QString(2047, u'ş').toUtf8();
    const QByteArray TurkceUzun = TurkceSinirda + "ş";
    ASSERT_EQ(TurkceSinirda.size(), TCalmaListesi::YolSiniri);
    // Short enough as a line, but too long once joined to the folder: KF has 13 bytes, so 4084
    // letters resolve to 4097 bytes.
    const QByteArray GoreliUzun = QByteArray(TCalmaListesi::YolSiniri - KF.size() + 1, 'g');
    const QByteArray UriUzun = "file://" + QByteArray(Uzun).toPercentEncoding("/");
    const QByteArray UriSinirda = "file://" + QByteArray(Sinirda).toPercentEncoding("/");
    TCalmaListesi L;
    const QByteArray Veri = "#EXTM3U\r\n#EXTINF:-1,Uzunun başlığı\r\n" + Uzun +
                            "\r\nilk.mp3\r\n#EXTINF:-1,Sınırda\r\n" + Sinirda + "\r\n" +
                            TurkceUzun + "\n" + TurkceSinirda + "\n" + GoreliUzun + "\n" + UriUzun +
                            "\n" + UriSinirda + "\n#EXTINF:-1," +
                            QByteArray(4 * TCalmaListesi::YolSiniri, 't') + "\nson.mp3\n";
    // Four of the nine paths are skipped: Uzun, TurkceUzun, GoreliUzun and UriUzun. ilk.mp3 must
    // show its derived title, not the one meant for the skipped line before it, and son.mp3 shows
    // that an overlong #EXTINF line is dropped without taking the next path along.
    EXPECT_EQ(L.M3uVeriOku(Veri, KF), 5);
    EXPECT_EQ(Ogeler(L), (std::vector<TListeOgesi>{
                             {KF + "ilk.mp3", "ilk"},
                             {QString::fromUtf8(Sinirda), "Sınırda"},
                             {QString::fromUtf8(TurkceSinirda),
                              TCalmaListesi::BaslikTuret(QString::fromUtf8(TurkceSinirda))},
                             {QString::fromUtf8(Sinirda),
                              TCalmaListesi::BaslikTuret(QString::fromUtf8(Sinirda))},
                             {KF + "son.mp3", "son"}}));
}

// A 16 MiB line in a list the user adds is skipped; the entries around it stay.
TEST_F(Dosyalar, DevSatirAtlanir)
{
    QFile Dosya(Yol("dev.m3u8"));
    ASSERT_TRUE(Dosya.open(QIODevice::WriteOnly));
    Dosya.write("/a.mp3\n/");
    // With the slash written just before, this forms one absolute path of 16777217 bytes, which
    // would count as a third entry if it were not skipped.
    Dosya.write(QByteArray(16 * 1024 * 1024, 'x'));
    Dosya.write("\n/b.mp3\n");
    Dosya.close();
    TCalmaListesi L;
    EXPECT_EQ(L.M3uOku(Yol("dev.m3u8"), false), 2);
    EXPECT_EQ(Yollar(L), (QStringList{"/a.mp3", "/b.mp3"}));
}

// Saving through a symbolic link (as dotfile managers make them) replaces the file at the end
// of the link, by a new file beside it, and the link stays; a relative link and a chain are
// read from the link's own folder; a dangling link gets its file.
TEST_F(Dosyalar, BaglantiliListeYazilirBaglantiKalir)
{
    ASSERT_TRUE(QDir().mkpath(Yol("depo/alt")));
    ASSERT_TRUE(QDir().mkpath(Yol("veri")));
    const QByteArray Eski = "#EXTM3U\r\n#EXTINF:-1,eski\r\n/eski.mp3\r\n";
    struct {
        const char* Ad;
        std::vector<std::pair<const char*, const char*>> Baglar; // link, target as written
        const char* Gercek;                                      // the file written
        bool Var;                                                // exists before
    } const Durumlar[] = {
        {"mutlak", {{"veri/l.m3u8", "@depo/l.m3u8"}}, "depo/l.m3u8", true},
        {"goreli", {{"veri/l.m3u8", "../depo/l.m3u8"}}, "depo/l.m3u8", true},
        {"zincir",
         {{"veri/l.m3u8", "ara.m3u8"}, {"veri/ara.m3u8", "../depo/alt/../l.m3u8"}},
         "depo/l.m3u8",
         true},
        {"kirik", {{"veri/l.m3u8", "../depo/alt/yeni.m3u8"}}, "depo/alt/yeni.m3u8", false},
    };
    TCalmaListesi L;
    L.Ekle("/muzik/a.mp3", "A");
    for (const auto& D : Durumlar) {
        SCOPED_TRACE(D.Ad);
        // Clears what the previous case left. QFile::remove deletes a link itself rather than its
        // target, and symlink() would fail with EEXIST on a name still in use.
        for (const char* Onceki :
             {"depo/l.m3u8", "depo/alt/yeni.m3u8", "veri/l.m3u8", "veri/ara.m3u8"})
            QFile::remove(Yol(Onceki));
        if (D.Var)
            DosyaYaz(Yol(D.Gercek), Eski);
        for (const auto& [Bag, Hedef] : D.Baglar) {
            // A leading '@' stands for the temporary folder, whose path is known at run time
            // alone; other targets are stored in the link exactly as written, so relative ones
            // stay relative.
            const QByteArray H =
                Hedef[0] == '@' ? QFile::encodeName(Yol(Hedef + 1)) : QByteArray(Hedef);
            ASSERT_EQ(::symlink(H.constData(), QFile::encodeName(Yol(Bag)).constData()), 0);
        }
        L.M3uYaz(Yol("veri/l.m3u8"));
        for (const auto& B : D.Baglar)
            EXPECT_TRUE(QFileInfo(Yol(B.first)).isSymLink()) << B.first;
        EXPECT_EQ(DosyaOku(Yol(D.Gercek)), "#EXTM3U\r\n#EXTINF:-1,A\r\n/muzik/a.mp3\r\n");
        // One entry is expected per link, so 2 for zincir and 1 for the others. System is in the
        // filter so that a link left dangling is counted too.
        EXPECT_EQ(QDir(Yol("veri")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  static_cast<qsizetype>(D.Baglar.size()))
            << "nothing else beside the links";
    }
}

// Nothing but a regular file is replaced: a folder, a FIFO, a link to either, and a chain of
// links that never ends are refused with the reason, and stay as they were.
TEST_F(Dosyalar, NormalOlmayanDosyaninYerineYazilmaz)
{
    ASSERT_TRUE(QDir().mkpath(Yol("klasor")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol("boru")).constData(), 0600), 0);
    // The target text goes into the link unchecked, so it is relative to the link's folder and may
    // name something not made yet. The first link of the loop depends on that.
    const auto Bag = [&](const char* AHedef, const char* AAd) {
        ASSERT_EQ(::symlink(AHedef, QFile::encodeName(Yol(AAd)).constData()), 0);
    };
    Bag("boru", "boruya.m3u8");
    Bag("klasor", "klasore.m3u8");
    Bag("dongu2.m3u8", "dongu1.m3u8");
    Bag("dongu1.m3u8", "dongu2.m3u8");
    struct {
        const char* Ad;
        const char* Neden;
    } const Durumlar[] = {
        {"boru", "normal bir dosya değil"},
        {"boruya.m3u8", "normal bir dosya değil"},
        {"klasore.m3u8", "bir klasör"},
        {"dongu1.m3u8", nullptr},
    };
    TCalmaListesi L;
    L.Ekle("/a.mp3");
    for (const auto& D : Durumlar) {
        SCOPED_TRACE(D.Ad);
        try {
            L.M3uYaz(Yol(D.Ad));
            ADD_FAILURE() << "hata beklendi";
        } catch (const TListeDosyaHatasi& Hata) {
            const QString Beklenen =
                D.Neden ? QString::fromUtf8(D.Neden) : QString::fromLocal8Bit(std::strerror(ELOOP));
            // Only the end is compared, because the reason may begin with the name of the file the
            // link leads to.
            EXPECT_TRUE(Hata.Neden().endsWith(Beklenen)) << Hata.what();
            EXPECT_TRUE(QString::fromUtf8(Hata.what()).contains(Yol(D.Ad))) << Hata.what();
        }
    }
    // lstat looks at the entry itself, and nothing is opened, so the check cannot block on the
    // FIFO.
    struct stat Bilgi {};
    ASSERT_EQ(::lstat(QFile::encodeName(Yol("boru")).constData(), &Bilgi), 0);
    EXPECT_TRUE(S_ISFIFO(Bilgi.st_mode));
    EXPECT_TRUE(QFileInfo(Yol("klasor")).isDir());
    for (const char* Ad : {"boruya.m3u8", "klasore.m3u8", "dongu1.m3u8", "dongu2.m3u8"})
        EXPECT_TRUE(QFileInfo(Yol(Ad)).isSymLink()) << Ad;
    // klasor, boru and the four links make 6. System brings in the FIFO and the links that cannot
    // be resolved, Dirs the folder; a seventh entry would be a leftover temporary file.
    EXPECT_EQ(QDir(FGecici.path())
                  .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs |
                             QDir::NoDotAndDotDot)
                  .size(),
              6);
}

// The normal user's case: a link to a file in a folder the user may not write to. The save
// fails with the system's reason naming that file, and the file and the link stay.
TEST_F(Dosyalar, YazilamayanHedefinBaglantisiKalir)
{
    // Permission bits do not stop root, so the save would succeed and there would be no error to
    // check.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root her klasore yazar; CI bunu normal kullaniciyla kosar";
    DosyaYaz(Yol("kilitli/l.m3u8"), "#EXTM3U\r\n");
    // The folder is locked, not the file: putting a new file in place of the old one needs write
    // permission on the folder that holds it.
    ASSERT_EQ(::chmod(QFile::encodeName(Yol("kilitli")).constData(), 0555), 0);
    ASSERT_EQ(::symlink("kilitli/l.m3u8", QFile::encodeName(Yol("l.m3u8")).constData()), 0);
    TCalmaListesi L;
    L.Ekle("/a.mp3");
    // Stays empty if nothing is thrown, which makes the checks below fail. They wait until the
    // folder is writable again, as an early exit would leave a folder that the fixture could not
    // empty.
    QString Neden;
    try {
        L.M3uYaz(Yol("l.m3u8"));
    } catch (const TListeDosyaHatasi& Hata) {
        Neden = Hata.Neden();
    }
    ::chmod(QFile::encodeName(Yol("kilitli")).constData(), 0755);
    // The prefix names the link's target in quotes, so the user learns which file refused the
    // save, not just the link they chose.
    EXPECT_TRUE(Neden.startsWith("\"" + Yol("kilitli/l.m3u8") + "\": ")) << Neden.toStdString();
    EXPECT_TRUE(Neden.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))))
        << Neden.toStdString();
    EXPECT_TRUE(QFileInfo(Yol("l.m3u8")).isSymLink());
    EXPECT_EQ(DosyaOku(Yol("kilitli/l.m3u8")), "#EXTM3U\r\n");
}

} // namespace
