/*
 * Sorts strings into stream addresses, file URIs and other text by their characters alone; nothing
 * is opened or resolved. SemaUzunlugu checks the scheme, AkisAdresiMi looks it up in the protocol
 * table, and UzakListeAdresiMi goes on to the ending of the path. AkisProtokolleri hands out the
 * same table, so a scheme added there reaches both.
 */
#include "u_zelvaro_adres.h"

#include <array>

namespace {

constexpr std::array<QLatin1StringView, 22> KProtokoller = {
    QLatin1StringView("http"),  QLatin1StringView("https"),  QLatin1StringView("ftp"),
    QLatin1StringView("rtmp"),  QLatin1StringView("rtmps"),  QLatin1StringView("rtmpt"),
    QLatin1StringView("rtmpe"), QLatin1StringView("rtmpte"), QLatin1StringView("rtmpts"),
    QLatin1StringView("rtsp"),  QLatin1StringView("rtsps"),  QLatin1StringView("rtp"),
    QLatin1StringView("srtp"),  QLatin1StringView("mms"),    QLatin1StringView("mmsh"),
    QLatin1StringView("mmst"),  QLatin1StringView("udp"),    QLatin1StringView("tcp"),
    QLatin1StringView("tls"),   QLatin1StringView("srt"),    QLatin1StringView("sftp"),
    QLatin1StringView("hls")};

// Length of the scheme before "://" at the start of AYol, or -1.
qsizetype SemaUzunlugu(QStringView AYol) noexcept
{
    const qsizetype n = AYol.indexOf(QLatin1StringView("://"));
    // Covers both a missing separator and one at index 0, where the scheme would be empty.
    if (n <= 0)
        return -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = AYol[i].unicode();
        const bool harf = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool diger = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!harf && !(i > 0 && diger))
            return -1;
    }
    return n;
}

bool SonuEsit(QStringView AMetin, QLatin1StringView ASon) noexcept
{
    return AMetin.endsWith(ASon, Qt::CaseInsensitive);
}

} // namespace

bool SemaliMi(QStringView AYol) noexcept
{
    return SemaUzunlugu(AYol) > 0;
}

bool AkisAdresiMi(QStringView AYol) noexcept
{
    const qsizetype n = SemaUzunlugu(AYol);
    if (n <= 0 || AYol.size() <= n + 3)
        return false;
    const QStringView sema = AYol.first(n);
    for (const QLatin1StringView p : KProtokoller)
        if (sema.compare(p, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool DosyaUrisiMi(QStringView AYol) noexcept
{
    return AYol.startsWith(QLatin1StringView("file://"), Qt::CaseInsensitive);
}

bool PlsMi(QStringView AYol) noexcept
{
    return SonuEsit(AYol, QLatin1StringView(".pls"));
}

bool UzakListeAdresiMi(QStringView AAdres) noexcept
{
    if (!AkisAdresiMi(AAdres))
        return false;
    // The path of the address: after the authority, before the query and the fragment.
    QStringView yol = AAdres.sliced(AAdres.indexOf(QLatin1StringView("://")) + 3);
    const qsizetype bolu = yol.indexOf(u'/');
    // Without a slash there is only a host, whose ending must not pass for that of a file name.
    if (bolu < 0)
        return false;
    yol = yol.sliced(bolu);
    // The second cut works on what the first left: "/a.m3u8?x=1#t" becomes "/a.m3u8" at the
    // question mark, and no "#" remains to find.
    for (const char16_t ayirac : {u'?', u'#'})
        if (const qsizetype son = yol.indexOf(ayirac); son >= 0)
            yol = yol.first(son);
    return SonuEsit(yol, QLatin1StringView(".m3u")) || SonuEsit(yol, QLatin1StringView(".m3u8")) ||
           SonuEsit(yol, QLatin1StringView(".pls"));
}

QStringList AkisProtokolleri()
{
    QStringList p;
    for (const QLatin1StringView s : KProtokoller)
        p << QString(s);
    return p;
}
