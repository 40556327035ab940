// The films of the system-framework engine, through playbin's own properties: the sound and
// subtitle tracks (n-audio, n-text, their tags, current-audio, current-text and the text flag),
// one subtitle file (suburi: the file beside the medium, or one added by hand, for which the
// pipeline is made again at the position), the speed (a seek with a rate; scaletempo as the
// sound filter keeps the pitch when the element exists) and the chapters of the table of
// contents. Pictures are scaled by the sink, so enlargement is left to it.
#include "u_zelvaro_motor_ds.h"

#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <algorithm>

namespace {

// playbin's GST_PLAY_FLAG_TEXT (its flags type is not in a public header).
constexpr guint OynatmaBayragiMetin = 1u << 2;

QString EtiketMetni(GstTagList* AEtiketler, const char* AAd)
{
    gchar* deger = nullptr;
    if (!AEtiketler || !gst_tag_list_get_string(AEtiketler, AAd, &deger))
        return {};
    const QString metin = QString::fromUtf8(deger);
    g_free(deger);
    return metin;
}

// ISO 639-2 for a language tag (GStreamer gives the two-letter code where one exists).
QString Dil639(const QString& AKod)
{
    static const char* const Ciftler[][2] = {
        {"tr", "tur"}, {"en", "eng"}, {"de", "deu"}, {"fr", "fra"}, {"es", "spa"},
        {"it", "ita"}, {"ru", "rus"}, {"ja", "jpn"}, {"ar", "ara"}, {"nl", "nld"},
        {"pt", "por"}, {"el", "ell"}, {"zh", "zho"}, {"ko", "kor"}, {"pl", "pol"},
    };
    for (const auto& c : Ciftler)
        if (AKod.compare(QLatin1String(c[0]), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(c[1]);
    return AKod;
}

// The subtitle file beside a local video, by the name rule of the FFmpeg engine's library:
// "film.EXT" or "film.LANG.EXT", EXT one of srt, ass, ssa, vtt, sub; the first in name order.
QString YanindakiAltyazi(const QString& ADosya)
{
    if (ADosya.contains(QStringLiteral("://")))
        return {};
    const QFileInfo bilgi(ADosya);
    const QString kok = bilgi.completeBaseName();
    const QDir dizin = bilgi.absoluteDir();
    QStringList adaylar;
    for (const QString& ad : dizin.entryList(QDir::Files, QDir::Name)) {
        const QFileInfo aday(ad);
        const QString uzanti = aday.suffix().toLower();
        if (!QStringList{QStringLiteral("srt"), QStringLiteral("ass"), QStringLiteral("ssa"),
                         QStringLiteral("vtt"), QStringLiteral("sub")}
                 .contains(uzanti))
            continue;
        const QString govde = aday.completeBaseName();
        if (govde == kok || (govde.startsWith(kok + QLatin1Char('.')) &&
                             !govde.mid(kok.size() + 1).contains(QLatin1Char('.'))))
            adaylar << dizin.filePath(ad);
    }
    return adaylar.isEmpty() ? QString() : adaylar.front();
}

gchar* DosyaUri(const QString& ADosya)
{
    const QByteArray yol = QFile::encodeName(QFileInfo(ADosya).absoluteFilePath());
    return gst_filename_to_uri(yol.constData(), nullptr);
}

void BolumleriTopla(GList* AGirdiler, std::vector<TBolum>& ABolumler)
{
    for (GList* l = AGirdiler; l; l = l->next) {
        auto* girdi = static_cast<GstTocEntry*>(l->data);
        if (gst_toc_entry_get_entry_type(girdi) == GST_TOC_ENTRY_TYPE_CHAPTER) {
            gint64 bas = 0, bit = 0;
            gst_toc_entry_get_start_stop_times(girdi, &bas, &bit);
            GstTagList* etiket = gst_toc_entry_get_tags(girdi);
            ABolumler.push_back({DsZamanMs(bas), EtiketMetni(etiket, GST_TAG_TITLE)});
        }
        BolumleriTopla(gst_toc_entry_get_sub_entries(girdi), ABolumler);
    }
}

} // namespace

// Ac, before the pipeline goes to PAUSED: the sound filter for the speed and the subtitle
// file beside the medium.
void TDirectShowMotor::FilmKur(const QString& ADosya)
{
    FBolumler.clear();
    if (GstElement* tempo = gst_element_factory_make("scaletempo", nullptr))
        g_object_set(FGrafik, "audio-filter", tempo, nullptr);
    else
        GunlukYaz("DS: scaletempo yok, hizda perde korunmaz");
    FAltyaziDosyasi = YanindakiAltyazi(ADosya);
    if (!FAltyaziDosyasi.isEmpty())
        if (gchar* uri = DosyaUri(FAltyaziDosyasi)) {
            g_object_set(FGrafik, "suburi", uri, nullptr);
            g_free(uri);
        }
}

// After the preroll: the speed kept, by a seek with a rate from the position.
void TDirectShowMotor::HiziUygula()
{
    if (!FArama || FHiz == 1.0)
        return;
    gint64 ns = 0;
    if (!gst_element_query_position(FArama, GST_FORMAT_TIME, &ns))
        ns = 0;
    gst_element_seek(FArama, FHiz, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, std::max<gint64>(0, ns), GST_SEEK_TYPE_NONE, 0);
    gst_element_get_state(FGrafik, nullptr, nullptr, 2 * GST_SECOND);
}

std::vector<TIz> TDirectShowMotor::Izler()
{
    std::vector<TIz> izler;
    if (!FGrafik || !FArama)
        return izler;
    gint sesSayisi = 0, metinSayisi = 0;
    g_object_get(FGrafik, "n-audio", &sesSayisi, "n-text", &metinSayisi, nullptr);
    for (gint i = 0; i < sesSayisi; ++i) {
        GstTagList* etiket = nullptr;
        g_signal_emit_by_name(FGrafik, "get-audio-tags", i, &etiket);
        TIz iz;
        iz.Kimlik = i;
        iz.Tur = itSes;
        iz.Dil = Dil639(EtiketMetni(etiket, GST_TAG_LANGUAGE_CODE));
        iz.Baslik = EtiketMetni(etiket, GST_TAG_TITLE);
        iz.Kodek = EtiketMetni(etiket, GST_TAG_AUDIO_CODEC);
        if (etiket)
            gst_tag_list_unref(etiket);
        izler.push_back(iz);
    }
    for (gint i = 0; i < metinSayisi; ++i) {
        GstTagList* etiket = nullptr;
        g_signal_emit_by_name(FGrafik, "get-text-tags", i, &etiket);
        TIz iz;
        iz.Kimlik = i;
        iz.Tur = itAltyazi;
        iz.Dil = Dil639(EtiketMetni(etiket, GST_TAG_LANGUAGE_CODE));
        iz.Baslik = EtiketMetni(etiket, GST_TAG_TITLE);
        iz.Kodek = EtiketMetni(etiket, GST_TAG_SUBTITLE_CODEC);
        // playbin puts the stream of suburi after the medium's own.
        iz.DisDosya = !FAltyaziDosyasi.isEmpty() && i == metinSayisi - 1;
        if (iz.DisDosya && iz.Baslik.isEmpty())
            iz.Baslik = QFileInfo(FAltyaziDosyasi).fileName();
        if (etiket)
            gst_tag_list_unref(etiket);
        izler.push_back(iz);
    }
    return izler;
}

std::int32_t TDirectShowMotor::SeciliIz(TIzTuru ATur)
{
    if (!FGrafik || !FArama)
        return -1;
    gint secili = -1;
    if (ATur == itSes) {
        g_object_get(FGrafik, "current-audio", &secili, nullptr);
        return secili;
    }
    guint bayrak = 0;
    g_object_get(FGrafik, "flags", &bayrak, "current-text", &secili, nullptr);
    return (bayrak & OynatmaBayragiMetin) ? secili : -1;
}

bool TDirectShowMotor::IzSec(TIzTuru ATur, std::int32_t AKimlik)
{
    if (!FGrafik || !FArama)
        return false;
    gint sesSayisi = 0, metinSayisi = 0;
    g_object_get(FGrafik, "n-audio", &sesSayisi, "n-text", &metinSayisi, nullptr);
    guint bayrak = 0;
    g_object_get(FGrafik, "flags", &bayrak, nullptr);
    if (ATur == itSes) {
        if (AKimlik < 0 || AKimlik >= sesSayisi)
            return false;
        g_object_set(FGrafik, "current-audio", AKimlik, nullptr);
        return true;
    }
    if (AKimlik == -1) {
        g_object_set(FGrafik, "flags", bayrak & ~OynatmaBayragiMetin, nullptr);
    } else {
        if (AKimlik < 0 || AKimlik >= metinSayisi)
            return false;
        g_object_set(FGrafik, "flags", bayrak | OynatmaBayragiMetin, "current-text", AKimlik,
                     nullptr);
    }
    // The overlay drawn into the picture shown stays until the next one, and a stream chosen
    // now only gets the packets read from here on: a flushing seek to where it stands draws
    // the picture again (also while paused) with the running line of the new choice, or none.
    if (FVideoVar)
        gst_element_seek(FArama, FHiz, GST_FORMAT_TIME,
                         static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                         GST_SEEK_TYPE_SET, KonumMs() * static_cast<gint64>(GST_MSECOND),
                         GST_SEEK_TYPE_NONE, 0);
    return true;
}

// playbin takes a subtitle file only before PAUSED: the pipeline goes back to READY, takes it,
// and is brought back to the position and the state it had.
bool TDirectShowMotor::AltyaziDosyasiEkle(const QString& ADosya)
{
    if (!FGrafik || !FArama) {
        FHata = QStringLiteral("açık medya yok");
        return false;
    }
    const QFileInfo bilgi(ADosya);
    if (!bilgi.isFile() || !bilgi.isReadable()) {
        FHata = QStringLiteral("dosya okunamıyor: ") + ADosya;
        GunlukYaz(
            QString(QStringLiteral("DS: altyazi dosyasi okunamiyor: ") + ADosya).toStdU16String());
        return false;
    }
    gchar* uri = DosyaUri(ADosya);
    if (!uri) {
        FHata = QStringLiteral("dosya okunamıyor: ") + ADosya;
        GunlukYaz(
            QString(QStringLiteral("DS: altyazi dosyasi okunamiyor: ") + ADosya).toStdU16String());
        return false;
    }
    gint oncekiSayi = 0;
    g_object_get(FGrafik, "n-text", &oncekiSayi, nullptr);
    const std::int64_t konum = KonumMs();
    GstState durum = GST_STATE_PAUSED;
    gst_element_get_state(FGrafik, &durum, nullptr, 0);
    gst_element_set_state(FGrafik, GST_STATE_NULL);
    g_object_set(FGrafik, "suburi", uri, nullptr);
    g_free(uri);
    FAltyaziDosyasi = ADosya;
    gst_element_set_state(FGrafik, GST_STATE_PAUSED);
    if (gst_element_get_state(FGrafik, nullptr, nullptr, 5 * GST_SECOND) ==
        GST_STATE_CHANGE_FAILURE) {
        FHata = QStringLiteral("altyazı dosyası açılamadı: ") + ADosya;
        GunlukYaz(
            QString(QStringLiteral("DS: altyazi dosyasi acilamadi: ") + ADosya).toStdU16String());
        return false;
    }
    gst_element_seek(FArama, FHiz, GST_FORMAT_TIME,
                     static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, konum * static_cast<gint64>(GST_MSECOND),
                     GST_SEEK_TYPE_NONE, 0);
    gst_element_get_state(FGrafik, nullptr, nullptr, 2 * GST_SECOND);
    gint metinSayisi = 0;
    g_object_get(FGrafik, "n-text", &metinSayisi, nullptr);
    if (durum == GST_STATE_PLAYING)
        gst_element_set_state(FGrafik, GST_STATE_PLAYING);
    if (metinSayisi <= oncekiSayi) {
        FHata = QStringLiteral("altyazı biçimi tanınmadı: ") + ADosya;
        GunlukYaz(
            QString(QStringLiteral("DS: altyazi dosyasi tanimadi: ") + ADosya).toStdU16String());
        FAltyaziDosyasi.clear();
        return false;
    }
    return IzSec(itAltyazi, metinSayisi - 1);
}

void TDirectShowMotor::AltyaziGecikmesiAyarla(std::int64_t AMs)
{
    if (!FGrafik || !g_object_class_find_property(G_OBJECT_GET_CLASS(FGrafik), "text-offset"))
        return;
    g_object_set(FGrafik, "text-offset", static_cast<gint64>(AMs) * GST_MSECOND, nullptr);
}

std::vector<TBolum> TDirectShowMotor::Bolumler()
{
    return FArama ? FBolumler : std::vector<TBolum>{};
}

// The chapters of a table of contents the pipeline posted (while it prerolled).
void TDirectShowMotor::BolumMesaji(GstMessage* AMesaj)
{
    GstToc* toc = nullptr;
    gst_message_parse_toc(AMesaj, &toc, nullptr);
    if (!toc)
        return;
    FBolumler.clear();
    BolumleriTopla(gst_toc_get_entries(toc), FBolumler);
    std::sort(FBolumler.begin(), FBolumler.end(),
              [](const TBolum& A, const TBolum& B) { return A.BaslangicMs < B.BaslangicMs; });
    gst_toc_unref(toc);
}

bool TDirectShowMotor::HizAyarla(double AHiz)
{
    if (!(AHiz >= 0.5 && AHiz <= 2.0))
        return false;
    FHiz = AHiz;
    if (FArama) {
        gint64 ns = 0;
        if (!gst_element_query_position(FArama, GST_FORMAT_TIME, &ns))
            ns = 0;
        gst_element_seek(FArama, AHiz, GST_FORMAT_TIME,
                         static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                         GST_SEEK_TYPE_SET, std::max<gint64>(0, ns), GST_SEEK_TYPE_NONE, 0);
    }
    return true;
}
