// The INI module: the byte-level parser as tables, then the file wrapper on real files.
#include "u_zelvaro_ini.h"

#include "dosya_boyu_siniri.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Copies up to the first NUL, so the contents in the tables cannot hold zero bytes.
QByteArray B(const char* A)
{
    return QByteArray(A);
}

// One lookup in the raw bytes of Icerik. An empty optional in Beklenen means the key is not found,
// which is not the same as an empty string: "klasor1=" is found and has the value "". Ad becomes
// part of the test's name, so it must be unique in its table and hold only letters, digits and
// underscores.
struct TOkumaDurumu {
    const char* Ad;
    const char* Icerik;
    const char16_t* Bolum;
    const char16_t* Anahtar;
    std::optional<const char*> Beklenen; // UTF-8
};

class IniOkuma : public testing::TestWithParam<TOkumaDurumu> {};

TEST_P(IniOkuma, DegerBulunur)
{
    const auto& d = GetParam();
    const auto sonuc = IniDegerBul(B(d.Icerik), d.Bolum, d.Anahtar);
    if (!d.Beklenen) {
        // The message dereferences sonuc, but GoogleTest evaluates the streamed part only when the
        // expectation fails, and then sonuc holds a value.
        EXPECT_FALSE(sonuc.has_value()) << sonuc->toStdString();
    } else {
        // An ASSERT, because the next line dereferences sonuc.
        ASSERT_TRUE(sonuc.has_value());
        EXPECT_EQ(sonuc->toStdString(), *d.Beklenen);
    }
}

// Pins the lookup rules. Names match without regard to case, blanks around names and values are
// dropped, and the first match wins for keys and sections alike. Only the first equals sign splits
// a line, so "k=x=y" gives "x=y". A header without its closing bracket still opens the section:
// "[a" followed by "k=3" gives 3 for k in a.
INSTANTIATE_TEST_SUITE_P(
    Tablo, IniOkuma,
    testing::Values(
        TOkumaDurumu{"Basit", "[zelvaro]\r\nses=50\r\n", u"zelvaro", u"ses", "50"},
        TOkumaDurumu{"YalnizLF", "[zelvaro]\nses=50\nkarisik=1\n", u"zelvaro", u"karisik", "1"},
        TOkumaDurumu{"SonSatirSonuYok", "[zelvaro]\r\nses=50", u"zelvaro", u"ses", "50"},
        TOkumaDurumu{"Bom", "\xEF\xBB\xBF[zelvaro]\r\nses=7\r\n", u"zelvaro", u"ses", "7"},
        TOkumaDurumu{"BosluklarKirpilir", "  [ zelvaro ]  \n\t ses \t=\t 42 \t\n", u"zelvaro",
                     u"ses", "42"},
        TOkumaDurumu{"BuyukKucukHarf", "[ZELVARO]\nSes=9\n", u"zelvaro", u"sES", "9"},
        TOkumaDurumu{"BosDeger", "[zelvaro]\nklasor1=\n", u"zelvaro", u"klasor1", ""},
        TOkumaDurumu{"DegerdeEsittir", "[a]\nk=x=y\n", u"a", u"k", "x=y"},
        TOkumaDurumu{"Utf8Deger", "[zelvaro]\nklasor1=/ev/çğış/Müzik\n", u"zelvaro", u"klasor1",
                     "/ev/çğış/Müzik"},
        TOkumaDurumu{"IlkAnahtarKazanir", "[a]\nk=1\nk=2\n", u"a", u"k", "1"},
        TOkumaDurumu{"IlkBolumKazanir", "[a]\nk=1\n[a]\nk=2\n", u"a", u"k", "1"},
        TOkumaDurumu{"BaskaBolumdeki", "[a]\nk=1\n[b]\nx=2\n", u"b", u"k", std::nullopt},
        TOkumaDurumu{"BolumdenOnceki", "k=1\n[a]\nx=2\n", u"a", u"k", std::nullopt},
        TOkumaDurumu{"BolumYok", "[b]\nk=1\n", u"a", u"k", std::nullopt},
        TOkumaDurumu{"YorumSatiri", "[a]\n;k=1\n# k=2\n", u"a", u"k", std::nullopt},
        TOkumaDurumu{"EsittirsizSatir", "[a]\nk\n", u"a", u"k", std::nullopt},
        TOkumaDurumu{"BosDosya", "", u"a", u"k", std::nullopt},
        TOkumaDurumu{"KapanmayanBaslik", "[a\nk=3\n", u"a", u"k", "3"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

// Beklenen is the whole file after the write, compared byte for byte, so line endings count: the
// written line ends in CRLF whatever the rest of the file uses, and the other terminated lines
// keep their own ending.
struct TYazmaDurumu {
    const char* Ad;
    const char* Icerik;
    const char16_t* Bolum;
    const char16_t* Anahtar;
    const char16_t* Deger;
    const char* Beklenen;
};

class IniYazma : public testing::TestWithParam<TYazmaDurumu> {};

// The value read back is compared with the trimmed one, since lookups drop the blanks around a
// value. A missing key reads as <yok>, so in BosDegerYazilir a lost write cannot pass for the
// empty value that was asked for.
TEST_P(IniYazma, YalnizKendiSatiriDegisir)
{
    const auto& d = GetParam();
    const QByteArray sonuc = IniDegerYerlestir(B(d.Icerik), d.Bolum, d.Anahtar, d.Deger);
    EXPECT_EQ(sonuc.toStdString(), std::string(d.Beklenen));
    // What was written reads back.
    EXPECT_EQ(IniDegerBul(sonuc, d.Bolum, d.Anahtar).value_or(u"<yok>"_s).toStdString(),
              QString::fromUtf16(d.Deger).trimmed().toStdString());
}

// Shows where a line lands. An existing key is rewritten in place and keeps its spelling but not
// its blanks: "  Ses = 50  " becomes "Ses=80". A missing key goes below the section's last key,
// ahead of trailing comments and blank lines, or directly under the header when the section has no
// keys. A missing section goes to the end of the file, after a CRLF if the last line had no
// ending. A byte order mark stays in front.
INSTANTIATE_TEST_SUITE_P(
    Tablo, IniYazma,
    testing::Values(
        TYazmaDurumu{"BosDosya", "", u"zelvaro", u"ses", u"80", "[zelvaro]\r\nses=80\r\n"},
        TYazmaDurumu{
            "YerindeDegisir",
            "; ayarlar\r\n[zelvaro]\r\nses=50\r\nyabanci=x\r\n[oturum]\r\nson_indeks=2\r\n",
            u"zelvaro", u"ses", u"80",
            "; ayarlar\r\n[zelvaro]\r\nses=80\r\nyabanci=x\r\n[oturum]\r\nson_indeks=2\r\n"},
        TYazmaDurumu{"AnahtarYaziminiKorur", "[Zelvaro]\n  Ses = 50  \nb=1\n", u"zelvaro", u"ses",
                     u"80", "[Zelvaro]\nSes=80\r\nb=1\n"},
        TYazmaDurumu{
            "EksikAnahtarBolumSonuna",
            "[zelvaro]\r\nses=50\r\n; not\r\n\r\n[oturum]\r\nson_indeks=1\r\n", u"zelvaro",
            u"karisik", u"1",
            "[zelvaro]\r\nses=50\r\nkarisik=1\r\n; not\r\n\r\n[oturum]\r\nson_indeks=1\r\n"},
        TYazmaDurumu{"EksikAnahtarSonBolumde", "[a]\nx=1\n[zelvaro]\nses=50\n", u"zelvaro",
                     u"tekrar", u"yok", "[a]\nx=1\n[zelvaro]\nses=50\ntekrar=yok\r\n"},
        TYazmaDurumu{"AnahtarsizBolum", "[zelvaro]\n[b]\n", u"zelvaro", u"ses", u"5",
                     "[zelvaro]\nses=5\r\n[b]\n"},
        TYazmaDurumu{"SatirSonuOlmayanSonSatir", "[zelvaro]\r\nses=50", u"zelvaro", u"k", u"v",
                     "[zelvaro]\r\nses=50\r\nk=v\r\n"},
        TYazmaDurumu{"SatirSonuOlmayanSatirDegisir", "[zelvaro]\r\nses=50", u"zelvaro", u"ses",
                     u"1", "[zelvaro]\r\nses=1\r\n"},
        TYazmaDurumu{"EksikBolumDosyaSonuna", "[zelvaro]\r\nses=50", u"oturum", u"son_indeks", u"7",
                     "[zelvaro]\r\nses=50\r\n[oturum]\r\nson_indeks=7\r\n"},
        TYazmaDurumu{"BomKorunur", "\xEF\xBB\xBF[zelvaro]\nses=1\n", u"zelvaro", u"ses", u"2",
                     "\xEF\xBB\xBF[zelvaro]\nses=2\r\n"},
        TYazmaDurumu{"YalnizBom", "\xEF\xBB\xBF", u"zelvaro", u"ses", u"2",
                     "\xEF\xBB\xBF[zelvaro]\r\nses=2\r\n"},
        TYazmaDurumu{"YorumdakiAnahtarDokunulmaz", "[zelvaro]\n;ses=1\n", u"zelvaro", u"ses", u"3",
                     "[zelvaro]\nses=3\r\n;ses=1\n"},
        TYazmaDurumu{"Utf8Deger", "", u"zelvaro", u"klasor1", u"/ev/Şule/Müzik",
                     "[zelvaro]\r\nklasor1=/ev/Şule/Müzik\r\n"},
        TYazmaDurumu{"BosDegerYazilir", "[a]\nk=1\n", u"a", u"k", u"", "[a]\nk=\r\n"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

// Refuses names and values that would change the line structure. The value "x\nklasor9=/etc" would
// add a key klasor9 on a line of its own, "k=" would shift the split between key and value, and a
// key that starts with ; or [ would read back as a comment or a header.
TEST(IniYazmaSinirlari, SatirKiranAdVeDegerlerReddedilir)
{
    const QByteArray icerik = "[a]\nk=1\n";
    const struct {
        const char16_t* Bolum;
        const char16_t* Anahtar;
        const char16_t* Deger;
    } kotuler[] = {
        {u"a", u"k", u"x\nklasor9=/etc"},
        {u"a", u"k", u"x\r"},
        {u"a", u"k=", u"1"},
        {u"a", u"", u"1"},
        {u"a", u"  ", u"1"},
        {u"a]", u"k", u"1"},
        {u"a\n[b", u"k", u"1"},
        {u"", u"k", u"1"},
        {u"a", u";k", u"1"},
        {u"a", u"[k", u"1"},
    };
    for (const auto& k : kotuler) {
        EXPECT_THROW(IniDegerYerlestir(icerik, k.Bolum, k.Anahtar, k.Deger), TIniHatasi)
            << QString::fromUtf16(k.Anahtar).toStdString();
    }
}

// One removal from the section zelvaro, which the test fixes; Beklenen is again the whole file
// afterwards.
struct TSilmeDurumu {
    const char* Ad;
    const char* Icerik;
    const char16_t* Anahtar;
    const char* Beklenen;
};

class IniSilme : public testing::TestWithParam<TSilmeDurumu> {};

TEST_P(IniSilme, YalnizAnahtarSatiriGider)
{
    const auto& d = GetParam();
    EXPECT_EQ(IniAnahtarCikar(B(d.Icerik), u"zelvaro", d.Anahtar).toStdString(),
              std::string(d.Beklenen));
}

// The key's line goes together with its ending, and comments around it stay. Only the first
// duplicate is removed: from k=1 and k=2 the second remains, and by the first-match rule it is the
// value a lookup then finds.
INSTANTIATE_TEST_SUITE_P(
    Tablo, IniSilme,
    testing::Values(TSilmeDurumu{"Orta", "[zelvaro]\r\nklasor1=/a\r\n;c\r\nklasor2=/b\r\n",
                                 u"KLASOR1", "[zelvaro]\r\n;c\r\nklasor2=/b\r\n"},
                    TSilmeDurumu{"SatirSonuYok", "[zelvaro]\nk=1", u"k", "[zelvaro]\n"},
                    TSilmeDurumu{"Yok", "[zelvaro]\nk=1\n", u"x", "[zelvaro]\nk=1\n"},
                    TSilmeDurumu{"BaskaBolumde", "[b]\nk=1\n[zelvaro]\n", u"k",
                                 "[b]\nk=1\n[zelvaro]\n"},
                    TSilmeDurumu{"YalnizIlki", "[zelvaro]\nk=1\nk=2\n", u"k", "[zelvaro]\nk=2\n"}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

// Decimal, or hexadecimal after 0x, 0X or $, with an optional sign and blanks around it; trailing
// characters void the whole text, so "12abc" is not 12. Hexadecimal may fill all 32 bits and is
// taken as a bit pattern: $FFFFFFFF is -1 and 0x80000000 is INT32_MIN. Decimal must fit the signed
// range, so 2147483648 gives nothing, and 0x100000000 needs a 33rd bit and gives nothing either.
TEST(IniSayi, ProfilIslevleriGibiCozulur)
{
    const struct {
        const char16_t* Metin;
        std::optional<std::int32_t> Beklenen;
    } tablo[] = {
        {u"80", 80},
        {u"  -5 ", -5},
        {u"+7", 7},
        {u"0", 0},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"$FF", 255},
        {u"-$10", -16},
        {u"$FFFFFFFF", -1},
        {u"0x80000000", INT32_MIN},
        {u"2147483647", INT32_MAX},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"0x100000000", std::nullopt},
        {u"99999999999999999999999", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"-", std::nullopt},
        {u"0x", std::nullopt},
        {u"$", std::nullopt},
        {u"12abc", std::nullopt},
        {u"1 2", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.5", std::nullopt},
        {u"$G", std::nullopt},
        {u"١٢", std::nullopt}, // Arabic-Indic digits are not integers here
    };
    for (const auto& t : tablo) {
        const auto sonuc = IniSayiCoz(t.Metin);
        EXPECT_EQ(sonuc, t.Beklenen) << QString::fromUtf16(t.Metin).toStdString();
    }
}

// --- the file wrapper ---

class IniDosya : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts in an empty folder, which
    // is deleted with its contents when the fixture goes.
    QTemporaryDir FKlasor;
    QString Yol(const char* AAd) const { return FKlasor.filePath(QString::fromUtf8(AAd)); }
    // Gives a marker text when the file cannot be opened, so that a missing file does not compare
    // equal to an empty one.
    static QByteArray Oku(const QString& AYol)
    {
        QFile f(AYol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<okunamadi>");
    }
    // A failing ASSERT leaves only this helper: the calling test goes on, already marked as
    // failed. The QFile closes on return, so the bytes are in the file before the test opens it by
    // another object.
    static void Yaz(const QString& AYol, const QByteArray& AVeri)
    {
        QFile f(AYol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(AVeri), AVeri.size());
    }
};

TEST_F(IniDosya, EksikDosyaVarsayilanVerirVeIlkYazmaOlusturur)
{
    ASSERT_TRUE(FKlasor.isValid());
    TIniDosyasi ini(Yol("zelvaro.ini"));
    EXPECT_FALSE(ini.Var());
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ses", 80), 80);
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"tekrar", u"yok"_s), u"yok"_s);
    EXPECT_FALSE(ini.AnahtarVar(u"zelvaro", u"ses"));
    ini.AnahtarSil(u"zelvaro", u"ses");
    EXPECT_FALSE(QFileInfo::exists(ini.Yol())) << "silme dosya olusturmamali";

    ini.SayiYaz(u"zelvaro", u"ses", 65);
    ini.MantiksalYaz(u"zelvaro", u"karisik", true);
    ini.MetinYaz(u"oturum", u"son_indeks", u"-1"_s);
    EXPECT_TRUE(ini.Var());
    // The sections stand in the order of their first write. karisik joins the [zelvaro] that the
    // write of ses created, and the boolean is stored as 1.
    EXPECT_EQ(Oku(ini.Yol()),
              B("[zelvaro]\r\nses=65\r\nkarisik=1\r\n[oturum]\r\nson_indeks=-1\r\n"));
    EXPECT_EQ(ini.SayiOku(u"ZELVARO", u"SES", 0), 65);
    EXPECT_TRUE(ini.MantiksalOku(u"zelvaro", u"karisik", false));
    EXPECT_TRUE(ini.AnahtarVar(u"oturum", u"son_indeks"));
}

TEST_F(IniDosya, YabanciAnahtarlarVeYorumlarKorunur)
{
    const QByteArray eski = "; elle yazilmis not\n[zelvaro]\nses=50\neklenti=acik ; satir ici\n\n"
                            "[baska]\nx=1\n";
    Yaz(Yol("a.ini"), eski);
    TIniDosyasi ini(Yol("a.ini"));
    ini.SayiYaz(u"zelvaro", u"ses", 90);
    ini.MetinYaz(u"zelvaro", u"tekrar", u"hepsi"_s);
    ini.AnahtarSil(u"baska", u"yok_boyle");
    // Just the changed and the added line end in CRLF. tekrar lands below eklenti, the last key,
    // and above the blank line; removing a key that [baska] does not have changes nothing.
    EXPECT_EQ(Oku(ini.Yol()),
              B("; elle yazilmis not\n[zelvaro]\nses=90\r\neklenti=acik ; satir ici\n"
                "tekrar=hepsi\r\n\n[baska]\nx=1\n"));
    // A semicolon opens a comment at the start of a line; inside a value it is kept as text.
    EXPECT_EQ(ini.MetinOku(u"zelvaro", u"eklenti", {}), u"acik ; satir ici"_s);
}

TEST_F(IniDosya, TopluYazmaDosyayiBirKezDegistirir)
{
    const QByteArray eski = "; not\n[zelvaro]\nklasor1=/a\nklasor2=/b\n";
    Yaz(Yol("zelvaro.ini"), eski);
    {
        TIniDosyasi ini(Yol("zelvaro.ini"));
        ini.DegisiklikBaslat();
        // With both old keys gone the section has no key left, so the new klasor1 is placed
        // directly under the header instead of where the old line stood.
        ini.AnahtarSil(u"zelvaro", u"klasor1");
        ini.AnahtarSil(u"zelvaro", u"klasor2");
        EXPECT_FALSE(ini.AnahtarVar(u"zelvaro", u"klasor1")) << "reads see the batch";
        ini.MetinYaz(u"zelvaro", u"klasor1", u"/c"_s);
        ini.SayiYaz(u"oturum", u"son_indeks", 3);
        EXPECT_EQ(Oku(ini.Yol()), eski) << "nothing reaches the disk before the end";
        // A second object on the same path still reads /a, because the batch lives in ini alone
        // until it is written.
        EXPECT_EQ(TIniDosyasi(ini.Yol()).MetinOku(u"zelvaro", u"klasor1", {}), u"/a"_s);
        ini.DegisiklikleriYaz();
        EXPECT_EQ(Oku(ini.Yol()),
                  B("; not\n[zelvaro]\nklasor1=/c\r\n[oturum]\r\nson_indeks=3\r\n"));
        // After the batch, writes go straight to the file again.
        ini.SayiYaz(u"zelvaro", u"ses", 1);
        EXPECT_TRUE(Oku(ini.Yol()).contains("ses=1\r\n"));
    }
    // Taken after ses=1 was written, so the comparison below would show it if the abandoned ses=99
    // reached the file.
    const QByteArray simdi = Oku(Yol("zelvaro.ini"));
    {
        // A batch left unfinished (an exception on the way) writes nothing.
        TIniDosyasi ini(Yol("zelvaro.ini"));
        ini.DegisiklikBaslat();
        ini.SayiYaz(u"zelvaro", u"ses", 99);
        // The line break makes this call throw in the middle of the batch. DegisiklikleriYaz is
        // not called, and the destructor must not write what was gathered so far.
        EXPECT_THROW(ini.MetinYaz(u"zelvaro", u"klasor2", u"/satir\nkirar"_s), TIniHatasi);
    }
    EXPECT_EQ(Oku(Yol("zelvaro.ini")), simdi);
    {
        TIniDosyasi ini(Yol("yeni.ini"));
        ini.DegisiklikBaslat();
        ini.AnahtarSil(u"zelvaro", u"x");
        ini.DegisiklikleriYaz();
        EXPECT_FALSE(QFileInfo::exists(Yol("yeni.ini"))) << "an empty batch creates no file";
    }
}

// Numbers take the same forms as in IniSayi, so 0x10 reads as 16 and $20 as 32. A bad or an empty
// value gives the default although the key exists.
TEST_F(IniDosya, TamsayiVeMantiksalOkumaVarsayilanaDuser)
{
    Yaz(Yol("a.ini"), "[z]\na=0x10\nb=$20\nc=bozuk\nd=\ne=2\nf=0\ng=true\n");
    TIniDosyasi ini(Yol("a.ini"));
    EXPECT_EQ(ini.SayiOku(u"z", u"a", -1), 16);
    EXPECT_EQ(ini.SayiOku(u"z", u"b", -1), 32);
    EXPECT_EQ(ini.SayiOku(u"z", u"c", -1), -1);
    EXPECT_EQ(ini.SayiOku(u"z", u"d", -1), -1);
    // The defaults for e and f are the opposite of the expected result, so that falling back to
    // them would fail the test. g is asked with both defaults and returns each of them, which
    // shows that the word "true" is not read as a boolean.
    EXPECT_TRUE(ini.MantiksalOku(u"z", u"e", false));
    EXPECT_FALSE(ini.MantiksalOku(u"z", u"f", true));
    EXPECT_TRUE(ini.MantiksalOku(u"z", u"g", true));
    EXPECT_FALSE(ini.MantiksalOku(u"z", u"g", false));
}

TEST_F(IniDosya, KlasoruOlmayanDosyaYazilamazVeHataVerir)
{
    // The parent is a regular file: no write can succeed, root or not.
    Yaz(Yol("dosya"), "x");
    TIniDosyasi ini(Yol("dosya") + u"/zelvaro.ini"_s);
    EXPECT_THROW(ini.SayiYaz(u"zelvaro", u"ses", 1), TIniHatasi);
    // Here the parent folder does not exist at all; the write must fail without creating it.
    TIniDosyasi eksik(Yol("yok/zelvaro.ini"));
    EXPECT_THROW(eksik.SayiYaz(u"zelvaro", u"ses", 1), TIniHatasi);
    EXPECT_FALSE(QFileInfo::exists(Yol("yok")));
    EXPECT_EQ(Oku(Yol("dosya")), B("x"));
}

// With a folder at the file's own path, Var() is false and reads give the default, while a write
// throws and leaves the folder in place.
TEST_F(IniDosya, KlasorOlanYolaYazilmaz)
{
    ASSERT_TRUE(QDir(FKlasor.path()).mkdir(u"zelvaro.ini"_s));
    TIniDosyasi ini(Yol("zelvaro.ini"));
    EXPECT_FALSE(ini.Var());
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ses", 3), 3);
    EXPECT_THROW(ini.SayiYaz(u"zelvaro", u"ses", 1), TIniHatasi);
    EXPECT_TRUE(QFileInfo(Yol("zelvaro.ini")).isDir());
}

// A disk that fills up mid-write: the file-size limit makes the new copy fail (as root too),
// and the old file must be left exactly as it was, with no temporary file beside it.
TEST_F(IniDosya, YarimKalanYazmaEskiDosyayiBozmaz)
{
    const QByteArray eski = "[zelvaro]\r\nses=50\r\nklasor1=/muzik\r\n";
    Yaz(Yol("zelvaro.ini"), eski);
    TIniDosyasi ini(Yol("zelvaro.ini"));

    // Set in the handler and checked after the guard's scope, so a write that does not throw fails
    // the test instead of passing unnoticed.
    bool atti = false;
    {
        // The old content is 35 bytes and fits. The new line adds 8 for "klasor2=", 200 for the
        // value and 2 for CRLF, so the new copy needs 245 bytes and runs into the limit at 64.
        const TDosyaBoyuSiniri sinir(64);
        ASSERT_TRUE(sinir.Kuruldu());
        try {
            ini.MetinYaz(u"zelvaro", u"klasor2", QString(200, u'x'));
        } catch (const TIniHatasi& e) {
            atti = true;
            EXPECT_NE(std::string(e.what()).find("zelvaro.ini"), std::string::npos);
            // The system's reason, never "Unknown error".
            EXPECT_EQ(e.Neden(), QString::fromLocal8Bit(std::strerror(EFBIG))) << e.what();
        }
    }
    EXPECT_TRUE(atti);
    EXPECT_EQ(Oku(Yol("zelvaro.ini")), eski);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // show.
    EXPECT_EQ(QDir(FKlasor.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"zelvaro.ini"_s});
}

TEST_F(IniDosya, OkunamayanDosyaninUzerineYazilmaz)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file; covered by the folder case";
    Yaz(Yol("zelvaro.ini"), "[zelvaro]\nses=5\n");
    ASSERT_TRUE(QFile::setPermissions(Yol("zelvaro.ini"), QFileDevice::WriteOwner));
    TIniDosyasi ini(Yol("zelvaro.ini"));
    EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ses", 9), 9);
    // A write has to keep the lines it does not touch, so it needs the old content first. If an
    // unreadable file were taken for an empty one, ses=5 would be lost.
    EXPECT_THROW(ini.SayiYaz(u"zelvaro", u"karisik", 1), TIniHatasi);
    // Made readable again, or Oku would return its marker instead of the content.
    QFile::setPermissions(Yol("zelvaro.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Oku(Yol("zelvaro.ini")), B("[zelvaro]\nses=5\n"));
}

// Replacing the path itself would turn the link into a regular file and leave gercek.ini at ses=1;
// the write has to go to the link's target.
TEST_F(IniDosya, BaglantininHedefiYazilirBaglantiKalir)
{
    Yaz(Yol("gercek.ini"), "[zelvaro]\nses=1\n");
    ASSERT_TRUE(QFile::link(Yol("gercek.ini"), Yol("zelvaro.ini")));
    TIniDosyasi ini(Yol("zelvaro.ini"));
    ini.SayiYaz(u"zelvaro", u"ses", 2);
    EXPECT_TRUE(QFileInfo(Yol("zelvaro.ini")).isSymLink());
    EXPECT_EQ(Oku(Yol("gercek.ini")), B("[zelvaro]\nses=2\r\n"));
}

// Through links (a dotfile manager's, relative, chained, dangling) the file at the end is
// replaced and every link stays; nothing is left beside the links.
TEST_F(IniDosya, BaglantiZinciriKalirSonundakiDosyaYazilir)
{
    ASSERT_TRUE(QDir(FKlasor.path()).mkpath(u"depo/alt"_s));
    ASSERT_TRUE(QDir(FKlasor.path()).mkpath(u"veri"_s));
    // A relative target counts from the folder that holds the link. In "zincir", veri/zelvaro.ini
    // leads to veri/ara.ini, and that to veri/../depo/alt/../z.ini, which is depo/z.ini; depo/alt
    // must exist for that path to resolve. Var is false for the dangling link, whose target the
    // write has to create.
    struct {
        const char* Ad;
        std::vector<std::pair<const char*, const char*>> Baglar; // link, target as written
        const char* Gercek;
        bool Var;
    } const durumlar[] = {
        {"goreli", {{"veri/zelvaro.ini", "../depo/z.ini"}}, "depo/z.ini", true},
        {"zincir",
         {{"veri/zelvaro.ini", "ara.ini"}, {"veri/ara.ini", "../depo/alt/../z.ini"}},
         "depo/z.ini",
         true},
        {"kirik", {{"veri/zelvaro.ini", "../depo/alt/yeni.ini"}}, "depo/alt/yeni.ini", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // The cases share one folder, so what an earlier one left goes first; otherwise symlink
        // would fail on a name that exists. A name that is not there does no harm, as the result
        // of remove is not looked at.
        for (const char* onceki :
             {"depo/z.ini", "depo/alt/yeni.ini", "veri/zelvaro.ini", "veri/ara.ini"})
            QFile::remove(Yol(onceki));
        if (d.Var)
            Yaz(Yol(d.Gercek), "[zelvaro]\nses=1\n");
        for (const auto& [bag, hedef] : d.Baglar)
            ASSERT_EQ(::symlink(hedef, QFile::encodeName(Yol(bag)).constData()), 0);
        TIniDosyasi ini(Yol("veri/zelvaro.ini"));
        ini.SayiYaz(u"zelvaro", u"ses", 2);
        for (const auto& b : d.Baglar)
            EXPECT_TRUE(QFileInfo(Yol(b.first)).isSymLink()) << b.first;
        // A file that was there keeps the LF of its header and gets CRLF only on the written line;
        // a newly created one has CRLF throughout.
        EXPECT_EQ(Oku(Yol(d.Gercek)),
                  d.Var ? B("[zelvaro]\nses=2\r\n") : B("[zelvaro]\r\nses=2\r\n"));
        // Hidden and special files are included, so the count equals the number of links only if
        // no temporary file was left in veri.
        EXPECT_EQ(QDir(Yol("veri")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  static_cast<qsizetype>(d.Baglar.size()));
    }
}

// Nothing but a regular file is replaced: a FIFO, a folder, links to them and a link loop are
// refused with the reason, and stay as they were.
TEST_F(IniDosya, NormalOlmayanDosyaninYerineYazilmaz)
{
    ASSERT_TRUE(QDir(FKlasor.path()).mkdir(u"klasor"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol("boru")).constData(), 0600), 0);
    // Each pair is a link's target and its name. symlink does not check that the target exists, so
    // dongu1.ini can be made before dongu2.ini, and the two then lead to each other.
    for (const auto& [hedef, ad] : {std::pair{"boru", "boruya.ini"},
                                    {"klasor", "klasore.ini"},
                                    {"dongu2.ini", "dongu1.ini"},
                                    {"dongu1.ini", "dongu2.ini"}})
        ASSERT_EQ(::symlink(hedef, QFile::encodeName(Yol(ad)).constData()), 0);
    struct {
        const char* Ad;
        QString Neden;
    } const durumlar[] = {
        {"boru", u"normal bir dosya değil"_s},
        {"boruya.ini", u"normal bir dosya değil"_s},
        {"klasore.ini", u"bir klasör"_s},
        {"dongu1.ini", QString::fromLocal8Bit(std::strerror(ELOOP))},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        TIniDosyasi ini(Yol(d.Ad));
        // Opening a FIFO for reading blocks until a writer comes, so a read that opened it would
        // hang the test here instead of giving the default.
        EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ses", 7), 7) << "a FIFO is never opened to read";
        // Tries the direct write and then a batch on the same object. In the batch, any of the
        // three calls may be the one that throws; the failure is added only when none does.
        for (const bool toplu : {false, true}) {
            try {
                if (toplu) {
                    ini.DegisiklikBaslat();
                    ini.SayiYaz(u"zelvaro", u"ses", 1);
                    ini.DegisiklikleriYaz();
                } else {
                    ini.SayiYaz(u"zelvaro", u"ses", 1);
                }
                ADD_FAILURE() << "hata beklendi";
            } catch (const TIniHatasi& e) {
                // Compares the ending alone, since a reason can begin with the path of the file
                // concerned, as in YazilamayanHedefinBaglantisiKalir.
                EXPECT_TRUE(e.Neden().endsWith(d.Neden)) << e.what();
                EXPECT_NE(std::string(e.what()).find(d.Ad), std::string::npos);
            }
        }
    }
    // lstat reports on the path itself, so a link put in the FIFO's place would not pass for it.
    struct stat bilgi {};
    ASSERT_EQ(::lstat(QFile::encodeName(Yol("boru")).constData(), &bilgi), 0);
    EXPECT_TRUE(S_ISFIFO(bilgi.st_mode));
    EXPECT_TRUE(QFileInfo(Yol("klasor")).isDir());
    for (const char* ad : {"boruya.ini", "klasore.ini", "dongu1.ini", "dongu2.ini"})
        EXPECT_TRUE(QFileInfo(Yol(ad)).isSymLink()) << ad;
}

// The normal user's case: a link to a file in a folder the user may not write to fails with
// the system's reason naming that file; the file and the link stay.
TEST_F(IniDosya, YazilamayanHedefinBaglantisiKalir)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root her klasore yazar; CI bunu normal kullaniciyla kosar";
    ASSERT_TRUE(QDir(FKlasor.path()).mkdir(u"kilitli"_s));
    Yaz(Yol("kilitli/z.ini"), "[zelvaro]\nses=5\n");
    // Without write permission on the folder no file can be created or renamed in it, so z.ini
    // cannot be replaced whatever its own permissions are.
    ASSERT_EQ(::chmod(QFile::encodeName(Yol("kilitli")).constData(), 0555), 0);
    ASSERT_EQ(::symlink("kilitli/z.ini", QFile::encodeName(Yol("zelvaro.ini")).constData()), 0);
    TIniDosyasi ini(Yol("zelvaro.ini"));
    // Filled in the handler and compared only after the folder is writable again, which
    // QTemporaryDir needs in order to delete z.ini. If nothing is thrown, neden stays empty and
    // the comparison fails.
    QString neden;
    try {
        ini.SayiYaz(u"zelvaro", u"ses", 9);
    } catch (const TIniHatasi& e) {
        neden = e.Neden();
    }
    ::chmod(QFile::encodeName(Yol("kilitli")).constData(), 0755);
    // The reason names the file the link leads to, not the link that was opened.
    EXPECT_EQ(neden, u"\""_s + Yol("kilitli/z.ini") + u"\": "_s +
                         QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_TRUE(QFileInfo(Yol("zelvaro.ini")).isSymLink());
    EXPECT_EQ(Oku(Yol("kilitli/z.ini")), B("[zelvaro]\nses=5\n"));
}

} // namespace
