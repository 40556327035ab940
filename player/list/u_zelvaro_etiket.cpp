/*
 * Reads the tags, loudness gains, duration and embedded cover of a media file through TagLib.
 * EtiketOku collects the text and numbers in one opening of the file, while GomuluKapakOku and
 * EtiketAlbumu each open it again for a single item. Tag text passes through Metin, Sade and
 * EtiketMetniKisalt in that order, and numbers through parsers that check their range. A file that
 * cannot be read or a value that is unusable gives an empty result, not an error.
 */
#include "u_zelvaro_etiket.h"

#include "u_zelvaro_gunluk.h"

#include <QFile>

#include <cmath>

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

namespace {

QString Metin(const TagLib::String& AMetin)
{
    const TagLib::ByteVector Utf8 = AMetin.data(TagLib::String::UTF8);
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}

// Copies the bytes, so the result outlives the TagLib file that owns AVeri.
QByteArray Bayt(const TagLib::ByteVector& AVeri)
{
    return QByteArray(AVeri.data(), static_cast<qsizetype>(AVeri.size()));
}

// One line, without blanks or control characters at either end.
QString Sade(QString AMetin)
{
    // Control characters become blanks before the trim, so a line break at either end goes too.
    // Inner ones are not merged: a CR LF pair leaves two blanks.
    for (QChar& c : AMetin) {
        if (c.unicode() < 32)
            c = u' ';
    }
    return AMetin.trimmed();
}

// Prefers the picture marked as front cover and falls back on the first of any type. The list
// holds pointers into AYorum, hence the copy made by Bayt.
QByteArray XiphKapak(TagLib::Ogg::XiphComment* AYorum)
{
    if (!AYorum)
        return {};
    const TagLib::List<TagLib::FLAC::Picture*> Resimler = AYorum->pictureList();
    for (const TagLib::FLAC::Picture* R : Resimler) {
        if (R->type() == TagLib::FLAC::Picture::FrontCover)
            return Bayt(R->data());
    }
    return Resimler.isEmpty() ? QByteArray() : Bayt(Resimler.front()->data());
}

// The first value of AAnahtar in the file's unified tags (ID3v2 TXXX, Xiph, APE, ...).
QString OzellikDegeri(const TagLib::PropertyMap& AOzellikler, const char* AAnahtar)
{
    const auto It = AOzellikler.find(AAnahtar);
    if (It == AOzellikler.end() || It->second.isEmpty())
        return {};
    return Metin(It->second.front());
}

// MP4 keeps them as freeform items, which the unified tags do not list.
QString Mp4Serbest(TagLib::File* ADosya, const char* AAd)
{
    auto* Mp4 = dynamic_cast<TagLib::MP4::File*>(ADosya);
    if (!Mp4 || !Mp4->tag())
        return {};
    const QString Aranan = QStringLiteral("----:com.apple.iTunes:") + QLatin1StringView(AAd);
    const TagLib::MP4::ItemMap Ogeler = Mp4->tag()->itemMap();
    for (auto It = Ogeler.begin(); It != Ogeler.end(); ++It) {
        // Case is ignored because the spelling of these names varies between the programs that
        // write them.
        if (Metin(It->first).compare(Aranan, Qt::CaseInsensitive) != 0)
            continue;
        const TagLib::StringList Degerler = It->second.toStringList();
        if (!Degerler.isEmpty())
            return Metin(Degerler.front());
        // An item stored as raw data has no text list; its bytes are then read as UTF-8.
        const TagLib::ByteVectorList Baytlar = It->second.toByteVectorList();
        if (!Baytlar.isEmpty())
            return QString::fromUtf8(Bayt(Baytlar.front()));
    }
    return {};
}

// Declared ahead because KazancEtiketi uses it to tell a damaged number from text that is no
// number at all.
std::optional<double> SayiOku(QString AMetin);

// A gain tag of AYol read with AOku; one that is a number but out of range is damaged: it is
// ignored, with a log line.
std::optional<double> KazancEtiketi(const QString& AYol, const char* AAnahtar,
                                    const QString& AMetin,
                                    std::optional<double> (*AOku)(const QString&))
{
    std::optional<double> D = AOku(AMetin);
    // An absent tag and text that is no number stay silent; only a value SayiOku can parse but
    // AOku refuses is logged.
    if (!D && !AMetin.trimmed().isEmpty() && SayiOku(AMetin))
        GunlukYaz((QStringLiteral("Etiket: bozuk kazanc yok sayildi (") +
                   QString::number(KEnBuyukKazancDb) + QStringLiteral(" dB disi): ") + AYol + u' ' +
                   QLatin1String(AAnahtar) + u'=' + AMetin.trimmed())
                      .toStdU16String());
    return D;
}

// Track and album values are settled independently, so a file may end up with just one of them, or
// with a gain and no peak.
TSesKazanci KazancBul(TagLib::File* ADosya, const TagLib::PropertyMap& AOzellikler,
                      const QString& AYol)
{
    TSesKazanci K;
    if (!ADosya)
        return K;
    const auto Al = [&](const char* AAnahtar, const char* AMp4) {
        // The unified tags win; the MP4 items are searched only when those hold no text.
        QString M = OzellikDegeri(AOzellikler, AAnahtar);
        return M.isEmpty() ? Mp4Serbest(ADosya, AMp4) : M;
    };
    const auto Kazanc = [&](const char* AAnahtar, const char* AMp4) {
        return KazancEtiketi(AYol, AAnahtar, Al(AAnahtar, AMp4), &KazancOku);
    };
    const auto R128 = [&](const char* AAnahtar) {
        return KazancEtiketi(AYol, AAnahtar, OzellikDegeri(AOzellikler, AAnahtar), &R128Oku);
    };
    K.ParcaDb = Kazanc("REPLAYGAIN_TRACK_GAIN", "replaygain_track_gain");
    K.ParcaTepe = TepeOku(Al("REPLAYGAIN_TRACK_PEAK", "replaygain_track_peak"));
    K.AlbumDb = Kazanc("REPLAYGAIN_ALBUM_GAIN", "replaygain_album_gain");
    K.AlbumTepe = TepeOku(Al("REPLAYGAIN_ALBUM_PEAK", "replaygain_album_peak"));
    // R128 fills in only where ReplayGain gave no usable gain, which includes one refused as out
    // of range.
    if (!K.ParcaDb)
        K.ParcaDb = R128("R128_TRACK_GAIN");
    if (!K.AlbumDb)
        K.AlbumDb = R128("R128_ALBUM_GAIN");
    return K;
}

// A decimal number at the start of AMetin (a comma taken as the point), the rest ignored
// when it is only a unit.
std::optional<double> SayiOku(QString AMetin)
{
    AMetin = AMetin.trimmed();
    if (AMetin.endsWith(QLatin1StringView("db"), Qt::CaseInsensitive))
        AMetin.chop(2);
    // The second trim removes the blank between number and unit: "+3,50 dB" loses "dB", then the
    // blank, becomes "+3.50" and, without the plus, reads as 3.5.
    AMetin = AMetin.trimmed().replace(u',', u'.');
    if (AMetin.startsWith(u'+'))
        AMetin.remove(0, 1);
    bool Tamam = false;
    const double D = AMetin.toDouble(&Tamam);
    // The conversion accepts words such as "inf" and "nan", which would slip through or upset
    // later range checks and arithmetic.
    if (!Tamam || !std::isfinite(D))
        return std::nullopt;
    return D;
}

} // namespace

std::optional<double> KazancOku(const QString& AMetin)
{
    const std::optional<double> D = SayiOku(AMetin);
    if (!D || *D < -KEnBuyukKazancDb || *D > KEnBuyukKazancDb)
        return std::nullopt;
    return D;
}

std::optional<double> TepeOku(const QString& AMetin)
{
    const std::optional<double> D = SayiOku(AMetin);
    // A peak is a linear ratio with 1.0 as full scale, not decibels, so it cannot be negative;
    // values above 1.0 are accepted up to 100.
    if (!D || *D < 0.0 || *D > 100.0)
        return std::nullopt;
    return D;
}

std::optional<double> R128Oku(const QString& AMetin)
{
    bool Tamam = false;
    const int Q = AMetin.trimmed().toInt(&Tamam);
    if (!Tamam || Q < -32768 || Q > 32767)
        return std::nullopt;
    // The tag is a signed 16-bit fixed-point number with 256 steps per dB. Adding 5 moves it from
    // the -23 LUFS reference of R128 to the -18 LUFS of ReplayGain, so both kinds can share one
    // field: "-512" gives -2 + 5 = 3 dB.
    const double Db = Q / 256.0 + 5.0;
    if (Db < -KEnBuyukKazancDb || Db > KEnBuyukKazancDb)
        return std::nullopt;
    return Db;
}

QString EtiketMetniKisalt(QString AMetin)
{
    if (AMetin.size() <= KEnUzunEtiket)
        return AMetin;
    qsizetype N = KEnUzunEtiket;
    // The limit counts UTF-16 units. If the last unit kept is the first half of a surrogate pair,
    // it is dropped as well, since half a pair is no valid character.
    if (AMetin.at(N - 1).isHighSurrogate())
        --N;
    AMetin.truncate(N);
    return AMetin;
}

TEtiketBilgisi EtiketOku(const QString& AYol)
{
    TEtiketBilgisi Sonuc;
    const QByteArray Yerel = QFile::encodeName(AYol);
    // The second argument requests the audio properties, which the duration below depends on.
    TagLib::FileRef Dosya(Yerel.constData(), true, TagLib::AudioProperties::Average);
    if (Dosya.isNull())
        return Sonuc;
    if (const TagLib::Tag* Etiket = Dosya.tag()) {
        Sonuc.Sanatci = EtiketMetniKisalt(Sade(Metin(Etiket->artist())));
        Sonuc.Baslik = EtiketMetniKisalt(Sade(Metin(Etiket->title())));
        Sonuc.Album = EtiketMetniKisalt(Sade(Metin(Etiket->album())));
        // TagLib reports a missing track as 0. Going through the parser applies the same 1 to 9999
        // range as the text fields, so 20000 also becomes 0.
        Sonuc.ParcaNo = SiraNumarasiOku(QString::number(Etiket->track()));
        const unsigned Yil = Etiket->year();
        Sonuc.Yil = Yil >= 1 && Yil <= 9999 ? static_cast<std::int32_t>(Yil) : 0;
    }
    if (TagLib::File* F = Dosya.file()) {
        const TagLib::PropertyMap Ozellikler = F->properties();
        Sonuc.Kazanc = KazancBul(F, Ozellikler, AYol);
        Sonuc.DiskNo = SiraNumarasiOku(OzellikDegeri(Ozellikler, "DISCNUMBER"));
        // Second chance from the raw text when the numeric field gave nothing usable.
        if (Sonuc.ParcaNo == 0)
            Sonuc.ParcaNo = SiraNumarasiOku(OzellikDegeri(Ozellikler, "TRACKNUMBER"));
    }
    if (const TagLib::AudioProperties* Ozellik = Dosya.audioProperties()) {
        const int Ms = Ozellik->lengthInMilliseconds();
        // A length of 0 or less is taken as unknown and leaves the field at its default.
        if (Ms > 0)
            Sonuc.SureMs = Ms;
    }
    return Sonuc;
}

QString EtiketBasligi(const TEtiketBilgisi& ABilgi)
{
    const QString Baslik = Sade(ABilgi.Baslik);
    // An artist alone makes no heading: without a title the result is empty, so the caller can
    // tell that the tags are not enough.
    if (Baslik.isEmpty())
        return {};
    const QString Sanatci = Sade(ABilgi.Sanatci);
    return Sanatci.isEmpty() ? Baslik : Sanatci + QStringLiteral(" - ") + Baslik;
}

std::int32_t SureSaniye(std::int64_t ASureMs) noexcept
{
    if (ASureMs < 0)
        return -1;
    // Rounds to the nearest second, halves upwards: 1499 ms gives 1 and 1500 ms gives 2. Negative
    // input has already returned -1.
    const std::int64_t Saniye = (ASureMs + 500) / 1000;
    return Saniye > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(Saniye);
}

// Tries the concrete file type, since each container stores pictures in its own way; a type not
// handled here gives an empty array. Where pictures carry a type, the front cover wins over the
// first one found.
QByteArray GomuluKapakOku(const QString& AYol)
{
    const QByteArray Yerel = QFile::encodeName(AYol);
    TagLib::FileRef Ref(Yerel.constData(), false);
    if (Ref.isNull())
        return {};
    TagLib::File* Dosya = Ref.file();

    if (auto* Mp3 = dynamic_cast<TagLib::MPEG::File*>(Dosya)) {
        TagLib::ID3v2::Tag* Id3 = Mp3->ID3v2Tag(false);
        if (!Id3)
            return {};
        const TagLib::ID3v2::FrameList Kareler = Id3->frameListMap()["APIC"];
        const TagLib::ID3v2::AttachedPictureFrame* Ilk = nullptr;
        for (const TagLib::ID3v2::Frame* K : Kareler) {
            // A frame listed under this id may still be of another class, so the cast decides
            // whether it holds a picture.
            const auto* R = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(K);
            if (!R)
                continue;
            if (R->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover)
                return Bayt(R->picture());
            if (!Ilk)
                Ilk = R;
        }
        return Ilk ? Bayt(Ilk->picture()) : QByteArray();
    }
    if (auto* Flac = dynamic_cast<TagLib::FLAC::File*>(Dosya)) {
        const TagLib::List<TagLib::FLAC::Picture*> Resimler = Flac->pictureList();
        for (const TagLib::FLAC::Picture* R : Resimler) {
            if (R->type() == TagLib::FLAC::Picture::FrontCover)
                return Bayt(R->data());
        }
        if (!Resimler.isEmpty())
            return Bayt(Resimler.front()->data());
        // Pictures can also sit inside the Xiph comment; these count only when the file has no
        // picture blocks of its own.
        return XiphKapak(Flac->xiphComment(false));
    }
    if (auto* Mp4 = dynamic_cast<TagLib::MP4::File*>(Dosya)) {
        TagLib::MP4::Tag* Etiket = Mp4->tag();
        if (!Etiket || !Etiket->contains("covr"))
            return {};
        const TagLib::MP4::CoverArtList Kapaklar = Etiket->item("covr").toCoverArtList();
        // MP4 cover art has an image format but no front or back marking, so the first is taken.
        return Kapaklar.isEmpty() ? QByteArray() : Bayt(Kapaklar.front().data());
    }
    if (auto* Vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(Dosya))
        return XiphKapak(Vorbis->tag());
    if (auto* Opus = dynamic_cast<TagLib::Ogg::Opus::File*>(Dosya))
        return XiphKapak(Opus->tag());
    if (auto* Asf = dynamic_cast<TagLib::ASF::File*>(Dosya)) {
        TagLib::ASF::Tag* Etiket = Asf->tag();
        if (!Etiket || !Etiket->contains("WM/Picture"))
            return {};
        const TagLib::ASF::AttributeList Ozellikler = Etiket->attribute("WM/Picture");
        QByteArray Ilk;
        for (const TagLib::ASF::Attribute& O : Ozellikler) {
            const TagLib::ASF::Picture R = O.toPicture();
            if (!R.isValid())
                continue;
            if (R.type() == TagLib::ASF::Picture::FrontCover)
                return Bayt(R.picture());
            // Testing for emptiness, not for the first pass, lets a later picture step in when an
            // earlier one had no data.
            if (Ilk.isEmpty())
                Ilk = Bayt(R.picture());
        }
        return Ilk;
    }
    return {};
}

// Takes the leading digits and ignores the rest, so "3/12" gives 3 and "0007" gives 7. The result
// 0 stands for no usable number, as with "A3".
std::int32_t SiraNumarasiOku(const QString& AMetin)
{
    const QString M = AMetin.trimmed();
    qsizetype N = 0;
    while (N < M.size() && N < 5 && M.at(N) >= u'0' && M.at(N) <= u'9')
        ++N;
    // The scan stops at five digits, which marks the number as too long whatever its value:
    // "00012" gives 0. It also keeps the conversion below far from overflow.
    if (N == 0 || N == 5)
        return 0;
    const std::int32_t Sayi = M.first(N).toInt();
    return Sayi >= 1 && Sayi <= 9999 ? Sayi : 0;
}

// Cleans and shortens the album exactly as EtiketOku does, so the two results can be compared, but
// skips the audio properties it has no use for.
QString EtiketAlbumu(const QString& AYol)
{
    const QByteArray Yerel = QFile::encodeName(AYol);
    TagLib::FileRef Dosya(Yerel.constData(), false);
    if (Dosya.isNull() || !Dosya.tag())
        return {};
    return EtiketMetniKisalt(Sade(Metin(Dosya.tag()->album())));
}
