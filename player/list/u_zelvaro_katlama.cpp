// Search folding: NFKD, marks dropped, full case folding, and the Turkish dotless i.
#include "u_zelvaro_katlama.h"

#include <QChar>

#include <array>
#include <cstdint>

namespace {

// Letters folded by hand after the case folding: the dotless i (whose fold would otherwise
// keep it apart from i), the letters whose stroke Unicode does not decompose, and the
// ligatures that full case folding spells out (ẞ folds to ß first).
bool ElleKatla(char32_t AHarf, QString& ASonuc)
{
    switch (AHarf) {
    case U'\u0131': // ı
        ASonuc += u'i';
        return true;
    case U'\u00DF': // ß
        ASonuc += u"ss";
        return true;
    case U'\u00E6': // æ
        ASonuc += u"ae";
        return true;
    case U'\u0153': // œ
        ASonuc += u"oe";
        return true;
    case U'\u00F8': // ø
        ASonuc += u'o';
        return true;
    case U'\u0111': // đ
        ASonuc += u'd';
        return true;
    case U'\u0127': // ħ
        ASonuc += u'h';
        return true;
    case U'\u0142': // ł
        ASonuc += u'l';
        return true;
    case U'\u0167': // ŧ
        ASonuc += u't';
        return true;
    default:
        return false;
    }
}

// One code point of a decomposed text. (No letter that NFKD leaves whole folds to one that
// decomposes: folding a folded text changes nothing, as the tests check for every letter.)
void HarfEkle(char32_t AHarf, QString& ASonuc)
{
    const QChar::Category tur = QChar::category(AHarf);
    if (tur == QChar::Mark_NonSpacing || tur == QChar::Mark_Enclosing)
        return;
    const char32_t katli = QChar::toCaseFolded(AHarf);
    if (ElleKatla(katli, ASonuc))
        return;
    if (QChar::requiresSurrogates(katli)) {
        ASonuc += QChar(QChar::highSurrogate(katli));
        ASonuc += QChar(QChar::lowSurrogate(katli));
    } else {
        ASonuc += QChar(static_cast<char16_t>(katli));
    }
}

// Any text: decomposed as a whole (so that the combining marks of NFD input go too), then
// code point by code point. A lone surrogate stays as it is.
void GenelKatla(QStringView AMetin, QString& ASonuc)
{
    const QString ayrik = AMetin.toString().normalized(QString::NormalizationForm_KD);
    const qsizetype boy = ayrik.size();
    ASonuc.reserve(ASonuc.size() + boy);
    for (qsizetype i = 0; i < boy; ++i) {
        const QChar c = ayrik.at(i);
        if (c.isHighSurrogate() && i + 1 < boy && ayrik.at(i + 1).isLowSurrogate()) {
            HarfEkle(QChar::surrogateToUcs4(c, ayrik.at(i + 1)), ASonuc);
            ++i;
        } else {
            HarfEkle(c.unicode(), ASonuc);
        }
    }
}

// Texts made only of the letters below U+0250 (Latin with Latin-1, Extended-A and -B: every
// Turkish and Western European title) fold letter by letter from a table that the general
// way fills once. No combining mark lies below U+0250, so both ways give the same result.
constexpr char16_t KTabloSiniri = 0x250;

struct TTabloGirdisi {
    std::array<char16_t, 4> Harfler{};
    std::uint8_t Boy = 0; // KUzun: longer than Harfler, folded the general way each time
};
constexpr std::uint8_t KUzun = 0xFF;

const std::array<TTabloGirdisi, KTabloSiniri>& Tablo()
{
    static const std::array<TTabloGirdisi, KTabloSiniri> tablo = [] {
        std::array<TTabloGirdisi, KTabloSiniri> t{};
        for (char16_t kod = 0; kod < KTabloSiniri; ++kod) {
            QString katli;
            GenelKatla(QStringView(&kod, 1), katli);
            if (katli.size() > static_cast<qsizetype>(t[kod].Harfler.size())) {
                t[kod].Boy = KUzun;
                continue;
            }
            for (qsizetype i = 0; i < katli.size(); ++i)
                t[kod].Harfler[static_cast<std::size_t>(i)] = katli.at(i).unicode();
            t[kod].Boy = static_cast<std::uint8_t>(katli.size());
        }
        return t;
    }();
    return tablo;
}

} // namespace

void KatlaEkle(QStringView AMetin, QString& ASonuc)
{
    for (const QChar c : AMetin) {
        if (c.unicode() >= KTabloSiniri) {
            GenelKatla(AMetin, ASonuc);
            return;
        }
    }
    const auto& tablo = Tablo();
    ASonuc.reserve(ASonuc.size() + AMetin.size());
    for (const QChar c : AMetin) {
        const TTabloGirdisi& g = tablo[c.unicode()];
        if (g.Boy == 1)
            ASonuc += QChar(g.Harfler[0]);
        else if (g.Boy == KUzun)
            GenelKatla(QStringView(&c, 1), ASonuc);
        else
            ASonuc += QStringView(g.Harfler.data(), g.Boy);
    }
}

QString Katla(QStringView AMetin)
{
    QString sonuc;
    KatlaEkle(AMetin, sonuc);
    return sonuc;
}
