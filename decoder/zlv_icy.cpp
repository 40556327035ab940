/*
 * Reads a radio stream's title from the options of its I/O context and returns it as UTF-8.
 * IcyBasligi asks AgSecenegi for the metadata packet and, when that yields no title, for the
 * response headers; two parsers that work on plain text cut out the value, which is then
 * converted.
 */
#include "zlv_icy.h"

#include "zlv_metin_kodlama.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <cstring>
#include <exception>

namespace {

// The text of an option of the input's I/O context (its protocol's), or empty.
std::string AgSecenegi(AVFormatContext* ABicim, const char* AAd)
{
    if (!ABicim || !ABicim->pb)
        return {};
    uint8_t* deger = nullptr;
    std::string sonuc;
    if (av_opt_get(ABicim->pb, AAd, AV_OPT_SEARCH_CHILDREN, &deger) >= 0 && deger)
        sonuc = reinterpret_cast<const char*>(deger);
    // av_opt_get hands over an allocated string that the caller must free; sonuc holds its own
    // copy by now.
    av_free(deger);
    return sonuc;
}

std::string_view Kirp(std::string_view AMetin)
{
    while (!AMetin.empty() && (AMetin.front() == ' ' || AMetin.front() == '\t'))
        AMetin.remove_prefix(1);
    while (!AMetin.empty() && (AMetin.back() == ' ' || AMetin.back() == '\t' ||
                               AMetin.back() == '\r' || AMetin.back() == '\n'))
        AMetin.remove_suffix(1);
    return AMetin;
}

} // namespace

std::string IcyAkisBasligi(std::string_view APaket)
{
    constexpr std::string_view Anahtar = "StreamTitle='";
    const std::size_t bas = APaket.find(Anahtar);
    if (bas == std::string_view::npos)
        return {};
    std::string_view kalan = APaket.substr(bas + Anahtar.size());
    // The value ends at "';" (a title may hold an apostrophe of its own), else at the last "'".
    std::size_t son = kalan.find("';");
    if (son == std::string_view::npos)
        son = kalan.rfind('\'');
    // No closing quote at all, as in a block cut short: the rest of the text is taken as the
    // title.
    if (son == std::string_view::npos)
        son = kalan.size();
    return std::string(Kirp(kalan.substr(0, son)));
}

std::string IcyIstasyonAdi(std::string_view ABasliklar)
{
    constexpr std::string_view Anahtar = "icy-name:";
    std::size_t bas = 0;
    while (bas < ABasliklar.size()) {
        std::size_t son = ABasliklar.find('\n', bas);
        if (son == std::string_view::npos)
            son = ABasliklar.size();
        const std::string_view satir = ABasliklar.substr(bas, son - bas);
        // Header names are compared without regard to case. The length is checked first because a
        // view has no terminating zero to stop the comparison.
        if (satir.size() >= Anahtar.size() &&
            strncasecmp(satir.data(), Anahtar.data(), Anahtar.size()) == 0)
            return std::string(Kirp(satir.substr(Anahtar.size())));
        bas = son + 1;
    }
    return {};
}

std::string IcyBasligi(AVFormatContext* ABicim)
{
    std::string baslik = IcyAkisBasligi(AgSecenegi(ABicim, "icy_metadata_packet"));
    // A block with an empty StreamTitle counts as none, so the station's name stands in for it.
    if (baslik.empty())
        baslik = IcyIstasyonAdi(AgSecenegi(ABicim, "icy_metadata_headers"));
    if (baslik.empty())
        return {};
    try {
        return MetniUtf8Coz(baslik, false);
    } catch (const std::exception&) {
        // When conversion throws, text that is not UTF-8 is given up, so the caller gets an empty
        // title instead of raw bytes.
        return Utf8Mi(baslik) ? baslik : std::string();
    }
}
