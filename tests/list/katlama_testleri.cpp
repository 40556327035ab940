// Search folding: the Turkish letters, case, accents in both Unicode forms, ligatures, and
// the two ways through the folding (letter table and general) agreeing on every letter.
#include "qt_yazdir.h"
#include "u_zelvaro_katlama.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TKatlamaDurumu {
    const char* Girdi; // UTF-8
    const char* Katli; // UTF-8
};

void PrintTo(const TKatlamaDurumu& A, std::ostream* AAkis)
{
    *AAkis << '"' << A.Girdi << '"';
}

class KatlamaTablosu : public ::testing::TestWithParam<TKatlamaDurumu> {};

TEST_P(KatlamaTablosu, KatliBicim)
{
    const TKatlamaDurumu& D = GetParam();
    const QString Girdi = QString::fromUtf8(D.Girdi);
    EXPECT_EQ(Katla(Girdi), QString::fromUtf8(D.Katli));
    // The decomposed and the composed spelling of a text fold alike.
    EXPECT_EQ(Katla(Girdi.normalized(QString::NormalizationForm_D)), QString::fromUtf8(D.Katli));
    EXPECT_EQ(Katla(Girdi.normalized(QString::NormalizationForm_C)), QString::fromUtf8(D.Katli));
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, KatlamaTablosu,
    ::testing::Values(
        // The four Turkish i's.
        TKatlamaDurumu{"İstanbul", "istanbul"}, TKatlamaDurumu{"ISTANBUL", "istanbul"},
        TKatlamaDurumu{"ıstanbul", "istanbul"}, TKatlamaDurumu{"İIıi", "iiii"},
        // The other Turkish letters, both cases.
        TKatlamaDurumu{"Sığırcık", "sigircik"}, TKatlamaDurumu{"SIĞIRCIK", "sigircik"},
        TKatlamaDurumu{"ÇĞİÖŞÜ çğıöşü", "cgiosu cgiosu"},
        TKatlamaDurumu{"İSTANBUL'da ŞİİR Gecesi", "istanbul'da siir gecesi"},
        // Mixed case and plain ASCII; digits and punctuation stay.
        TKatlamaDurumu{"AbCdE xYz", "abcde xyz"},
        TKatlamaDurumu{"12:30 - Ali (Canlı) [2024].flac", "12:30 - ali (canli) [2024].flac"},
        // Accents of other languages.
        TKatlamaDurumu{"Café Crème", "cafe creme"}, TKatlamaDurumu{"Ångström", "angstrom"},
        TKatlamaDurumu{"Dvořák: Rusalka", "dvorak: rusalka"}, TKatlamaDurumu{"Łódź", "lodz"},
        TKatlamaDurumu{"Øresund", "oresund"}, TKatlamaDurumu{"Ærø", "aero"},
        TKatlamaDurumu{"Œuvre", "oeuvre"}, TKatlamaDurumu{"Đorđe", "dorde"},
        // ß and its capital, and their spelt-out forms.
        TKatlamaDurumu{"Straße", "strasse"}, TKatlamaDurumu{"STRASSE", "strasse"},
        TKatlamaDurumu{"GROẞ", "gross"},
        // Compatibility forms.
        TKatlamaDurumu{"ﬁlm", "film"}, TKatlamaDurumu{"Ｚｅｌｖａｒｏ", "zelvaro"},
        TKatlamaDurumu{"Ǆemal", "dzemal"},
        // Greek (final sigma, tonos) and Cyrillic (Ё).
        TKatlamaDurumu{"ΟΔΟΣ", "οδοσ"}, TKatlamaDurumu{"οδός", "οδοσ"},
        TKatlamaDurumu{"Ёлка", "елка"},
        // Outside the Basic Multilingual Plane: a Deseret capital folds, an emoji stays.
        TKatlamaDurumu{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
        TKatlamaDurumu{"😀 Şarkı", "😀 sarki"},
        // Nothing in, nothing out; a lone mark folds to nothing.
        TKatlamaDurumu{"", ""}, TKatlamaDurumu{"\xCC\x81", ""}));

TEST(Katlama, BirlesikIsaretler)
{
    // NFD input as it comes from some file systems and tags: base letter + combining mark.
    EXPECT_EQ(Katla(u"I\u0307stanbul"), u"istanbul");
    EXPECT_EQ(Katla(u"S\u0131g\u0306\u0131rc\u0131k"), u"sigircik");
    EXPECT_EQ(Katla(u"c\u0327ic\u0327ek s\u0327o\u0308len"), u"cicek solen");
    EXPECT_EQ(Katla(u"Cafe\u0301"), u"cafe");
    // Several marks on one letter, in either order.
    EXPECT_EQ(Katla(u"a\u0301\u0323"), u"a");
    EXPECT_EQ(Katla(u"a\u0323\u0301"), u"a");
}

TEST(Katlama, YalnizVekilKalir)
{
    // A lone surrogate is no letter: kept as it is, with the text around it folded.
    const QString Girdi = QStringLiteral("Ş") + QChar(0xD800) + QStringLiteral("İ");
    EXPECT_EQ(Katla(Girdi), QStringLiteral("s") + QChar(0xD800) + QStringLiteral("i"));
}

TEST(Katlama, EkleSonunaYazar)
{
    QString Sonuc = QStringLiteral("önce|");
    KatlaEkle(u"Şarkı", Sonuc);
    KatlaEkle(u"", Sonuc);
    KatlaEkle(u"|E\u0301", Sonuc);
    EXPECT_EQ(Sonuc, u"önce|sarki|e");
}

struct TBulmaDurumu {
    const char* Aranan;
    const char* Metin;
    bool Bulunur;
};

void PrintTo(const TBulmaDurumu& A, std::ostream* AAkis)
{
    *AAkis << '"' << A.Aranan << "\" in \"" << A.Metin << '"';
}

class BulmaTablosu : public ::testing::TestWithParam<TBulmaDurumu> {};

TEST_P(BulmaTablosu, KatliIcerir)
{
    const TBulmaDurumu& D = GetParam();
    EXPECT_EQ(Katla(QString::fromUtf8(D.Metin)).contains(Katla(QString::fromUtf8(D.Aranan))),
              D.Bulunur);
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, BulmaTablosu,
    ::testing::Values(TBulmaDurumu{"istanbul", "İstanbul Hatırası", true},
                      TBulmaDurumu{"sigircik", "Sığırcık Kuşu", true},
                      TBulmaDurumu{"SIĞ", "sığ", true}, TBulmaDurumu{"kuşu", "KUSU", true},
                      TBulmaDurumu{"strasse", "Die Straße", true}, TBulmaDurumu{"ss", "ß", true},
                      TBulmaDurumu{"ß", "Strasse", true}, TBulmaDurumu{"cafe", "CAFÉ", true},
                      TBulmaDurumu{"istanbul", "Stanbul", false},
                      TBulmaDurumu{"sigirci", "Sığır", false}, TBulmaDurumu{"ab", "a b", false},
                      TBulmaDurumu{"", "her şey", true}, TBulmaDurumu{"a", "", false}));

// Every letter of the Basic Multilingual Plane: folding a folded letter changes nothing, and
// its decomposed spelling folds like it.
TEST(Katlama, HerHarfteKararli)
{
    int Hatali = 0;
    for (char32_t Kod = 1; Kod < 0x10000; ++Kod) {
        if (QChar::isSurrogate(Kod))
            continue;
        const QString Harf = QString::fromUcs4(&Kod, 1);
        const QString Katli = Katla(Harf);
        const bool Kararli = Katla(Katli) == Katli;
        const bool AyrikAyni = Katla(Harf.normalized(QString::NormalizationForm_D)) == Katli;
        if ((!Kararli || !AyrikAyni) && ++Hatali <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(Kod) << " -> "
                          << Katli.toStdString() << (Kararli ? "" : " (katlanmaya devam ediyor)")
                          << (AyrikAyni ? "" : " (ayrik bicim farkli)");
    }
    EXPECT_EQ(Hatali, 0);
}

// The letters below U+0250 fold through a table; a letter above it sends the whole text the
// general way. Both must give the same result for each table letter.
TEST(Katlama, TabloIleGenelYolAyni)
{
    // "ə" folds to itself and only the general way handles it.
    const QString Genel = QStringLiteral("ə");
    ASSERT_EQ(Katla(Genel), Genel);
    int Hatali = 0;
    for (char16_t Kod = 1; Kod < 0x250; ++Kod) {
        const QString Harf(QChar{Kod});
        const QString TablodanGelen = Katla(Harf);
        const QString GeneldenGelen = Katla(Harf + Genel);
        if (GeneldenGelen != TablodanGelen + Genel && ++Hatali <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(Kod) << ": tablo "
                          << TablodanGelen.toStdString() << ", genel "
                          << GeneldenGelen.toStdString();
    }
    EXPECT_EQ(Hatali, 0);
    // And over a whole Turkish text, letter table against the general way.
    const QString Metin = QStringLiteral("Çok Güzel Bir Şarkı - İĞNE ıĞdır ÖZÜ");
    EXPECT_EQ(Katla(Metin + Genel), Katla(Metin) + Genel);
}

} // namespace
