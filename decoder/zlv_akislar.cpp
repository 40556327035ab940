// Streams as the exports number them, sound and subtitle choice, subtitle events, chapters.
#include "zlv_oturum.h"

namespace zlv_ic {

// Copies AKaynak into the caller's text buffer (at most ABoyut − 1 bytes, terminated), cut
// before a UTF-8 sequence that does not fit whole.
void MetinKopyala(const char* AKaynak, char* AHedef, std::size_t ABoyut) noexcept
{
    // With no buffer or a size of 0 there is nowhere even for a terminator. This test also keeps
    // ABoyut − 1 below from wrapping round.
    if (!AHedef || ABoyut == 0)
        return;
    const std::size_t Uzunluk = std::strlen(AKaynak);
    std::size_t n = std::min(Uzunluk, ABoyut - 1);
    // AKaynak[n] is the first byte left out. If it is a continuation byte, the cut lies inside a
    // sequence, and n goes back to that sequence's lead byte. "aé" (61 C3 A9) with ABoyut 3: n is
    // 2, byte 2 is A9, so n becomes 1 and only "a" is copied.
    if (n < Uzunluk)
        while (n > 0 && (static_cast<unsigned char>(AKaynak[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(AHedef, AKaynak, n);
    AHedef[n] = 0;
}

// The export numbering of streams: the file's own, then the subtitle files. The subtitle
// track of index AIndeks (−1 when it is none), and the index of track AIz.
int AltyaziIzi(const zlv_oturum* o, int32_t AIndeks) noexcept
{
    if (!o->altyazi || AIndeks < 0)
        return -1;
    const int32_t Akislar = int32_t(o->bicim->nb_streams);
    // Video, sound and other streams without a subtitle track give −1 here too.
    if (AIndeks < Akislar)
        return o->altyazi->AkisIzi(AIndeks);
    // Dosya counts down over the file tracks alone, since a stream's track fails the first half of
    // the test and leaves it as it is. With 3 streams, index 4 gives 1: the first file track takes
    // it to 0, the second is returned.
    int32_t Dosya = AIndeks - Akislar;
    for (int i = 0; i < o->altyazi->IzSayisi(); ++i)
        if (o->altyazi->Iz(i).Akis < 0 && Dosya-- == 0)
            return i;
    return -1;
}

// The inverse of AltyaziIzi. −1 passes through, but a track number of 0 or more needs o->altyazi
// to be set, as it is used unchecked.
int32_t IzIndeksi(const zlv_oturum* o, int AIz) noexcept
{
    if (AIz < 0)
        return -1;
    const TAltyaziIzi& Iz = o->altyazi->Iz(AIz);
    if (Iz.Akis >= 0)
        return Iz.Akis;
    // A file's index is the stream count plus the file tracks before it, which matches the
    // countdown in AltyaziIzi. New files go to the end of the list, so they do not move the
    // earlier ones.
    int32_t Sira = int32_t(o->bicim->nb_streams);
    for (int i = 0; i < AIz; ++i)
        if (o->altyazi->Iz(i).Akis < 0)
            ++Sira;
    return Sira;
}

int32_t DosyaIzSayisi(const zlv_oturum* o) noexcept
{
    int32_t n = 0;
    if (o->altyazi)
        for (int i = 0; i < o->altyazi->IzSayisi(); ++i)
            n += o->altyazi->Iz(i).Akis < 0;
    return n;
}

// The caller sets ABilgi->boyut before the call. The answer is built in a local and copied out at
// the end, so a failed call leaves the caller's structure as it was.
int32_t AkisBilgisi(zlv_oturum* o, int32_t AIndeks, zlv_akis* ABilgi)
{
    if (AIndeks < 0 || AIndeks >= int32_t(o->bicim->nb_streams) + DosyaIzSayisi(o) || !ABilgi)
        return -1;
    // A caller built for another layout of zlv_akis would read fields where there are none.
    if (ABilgi->boyut < int32_t(sizeof(zlv_akis))) {
        char Metin[96];
        std::snprintf(Metin, sizeof Metin, "zlv_akis boyutu %d, en az %d olmali",
                      int(ABilgi->boyut), int(sizeof(zlv_akis)));
        HataYaz(o, Metin, 0);
        return -1;
    }
    // Starts zeroed, so a stream without language or title gives empty strings.
    zlv_akis b{};
    b.boyut = int32_t(sizeof(zlv_akis));
    const int Iz = AltyaziIzi(o, AIndeks);
    if (AIndeks < int32_t(o->bicim->nb_streams)) {
        const AVStream* a = o->bicim->streams[AIndeks];
        const AVCodecParameters* p = a->codecpar;
        b.varsayilan = (a->disposition & AV_DISPOSITION_DEFAULT) ? 1 : 0;
        b.zorunlu = (a->disposition & AV_DISPOSITION_FORCED) ? 1 : 0;
        MetinKopyala(avcodec_get_name(p->codec_id), b.kodek, sizeof b.kodek);
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "language", nullptr, 0))
            MetinKopyala(d->value, b.dil, sizeof b.dil);
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "title", nullptr, 0))
            MetinKopyala(d->value, b.baslik, sizeof b.baslik);
        // A cover picture has the video codec type as well; the ATTACHED_PIC test sends it on to
        // ZLV_TUR_DIGER.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !(a->disposition & AV_DISPOSITION_ATTACHED_PIC))
            b.tur = ZLV_TUR_VIDEO;
        else if (p->codec_type == AVMEDIA_TYPE_AUDIO)
            b.tur = ZLV_TUR_SES;
        else if (Iz >= 0)
            b.tur = ZLV_TUR_ALTYAZI;
        else
            b.tur = ZLV_TUR_DIGER;
        // The stream number alone is not enough: without an open decoder the stream counts as not
        // selected.
        b.secili = (AIndeks == o->video_akis && o->video_cozucu) ||
                           (AIndeks == o->ses_akis && o->ses_cozucu)
                       ? 1
                       : 0;
    }
    // Runs for subtitle streams as well as files. For a stream it replaces the kind and the
    // selected flag set above, which only knows video and sound; for a file it is the only source.
    if (Iz >= 0) {
        const TAltyaziIzi& t = o->altyazi->Iz(Iz);
        b.tur = ZLV_TUR_ALTYAZI;
        b.metin = t.Metin ? 1 : 0;
        b.dosya = t.Akis < 0 ? 1 : 0;
        b.olay_sayisi = o->altyazi->OlaySayisi(Iz);
        b.secili = o->altyazi->Secili() == Iz ? 1 : 0;
        if (t.Akis < 0) {
            b.varsayilan = b.zorunlu = 0;
            MetinKopyala(t.Kodek.c_str(), b.kodek, sizeof b.kodek);
            MetinKopyala(t.Dil.c_str(), b.dil, sizeof b.dil);
            MetinKopyala(t.Baslik.c_str(), b.baslik, sizeof b.baslik);
        }
    }
    *ABilgi = b;
    return 0;
}

// Switches the sound stream in the middle of playback. The new decoder is opened before the old
// one is given up, so a stream that cannot be opened leaves the current sound running.
int32_t SesSec(zlv_oturum* o, int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= int32_t(o->bicim->nb_streams) ||
        o->bicim->streams[AIndeks]->codecpar->codec_type != AVMEDIA_TYPE_AUDIO) {
        HataYaz(o, "ses akisi degil", 0);
        return -1;
    }
    if (!o->ses_cozucu) {
        HataYaz(o, "oturumda kullanilan ses yok", 0);
        return -1;
    }
    // Choosing the current stream again succeeds without a seek.
    if (AIndeks == o->ses_akis)
        return 0;
    AVCodecContext* Yeni = nullptr;
    if (!CozucuAc(o, AIndeks, &Yeni))
        return -1;
    // Where the new language takes over: right after the last sound handed out, else after
    // the last picture.
    const int64_t Yer = o->sonraki_ses_ms >= 0 ? o->sonraki_ses_ms
                        : o->son_resim_ms >= 0 ? o->son_resim_ms
                                               : 0;
    // Read before Ara runs, so the value used below is the position before the seek, whatever Ara
    // does to the session.
    const int64_t SonResim = o->son_resim_ms;
    avcodec_free_context(&o->ses_cozucu);
    o->ses_cozucu = Yeni;
    o->ses_akis = AIndeks;
    DonusturucuBirak(o);
    IskartaAyarla(o);
    if (Ara(o, Yer) != 0)
        return -1;
    // Set after Ara, so that these values stand. With the next sound at 5000 ms and the last
    // picture at 4960 ms, the seek goes to 5000, the sound mark is 5000 and the picture mark 4960.
    o->ses_atla_ms = Yer;
    o->resim_atla_ms = o->video_cozucu ? SonResim : -1;
    return 0;
}

int32_t AltyaziSec(zlv_oturum* o, int32_t AIndeks)
{
    if (!o->altyazi) {
        HataYaz(o, "altyazi yok", 0);
        return -1;
    }
    const int Iz = AltyaziIzi(o, AIndeks);
    // AltyaziIzi gives −1 both for "none" and for an index that is no subtitle. Only an AIndeks of
    // exactly −1 means switching subtitles off; −2 is an error.
    if (AIndeks != -1 && Iz < 0) {
        HataYaz(o, "altyazi akisi degil", 0);
        return -1;
    }
    std::string Neden;
    if (!o->altyazi->Sec(Iz, Neden)) {
        HataYaz(o, Neden.c_str(), 0);
        return -1;
    }
    IskartaAyarla(o);
    return 0;
}

// A file that fails in a way of its own making (no memory for its text) is one that could not be
// read, as far as the caller is concerned.
int32_t AltyaziDosyasiAc(zlv_oturum* o, const char16_t* AYol)
{
    try {
        if (!o->altyazi) {
            HataYaz(o, "altyazi yok", 0);
            return -1;
        }
        char Yol[YolSiniri];
        if (!AYol || !Utf8Yap(AYol, Yol, sizeof Yol)) {
            HataYaz(o, "yol cevrilemedi (gecersiz UTF-16 ya da 2048 bayttan uzun)", 0);
            return -1;
        }
        std::string Neden;
        const int Iz = o->altyazi->DosyaEkle(Yol, DosyaAdindanDil(Yol), Neden);
        if (Iz < 0) {
            HataYaz(o, Neden.c_str(), 0);
            return -1;
        }
        // DosyaEkle returns a track number, the caller needs an export index. With 3 streams, one
        // of them track 0, the first file is track 1 and its index is 3. The file is added here
        // but not selected.
        return IzIndeksi(o, Iz);
    } catch (...) {
        HataYaz(o, "altyazi dosyasi okunamadi", 0);
        return -1;
    }
}

// Each output is optional; a null pointer or an ABoyut of 0 skips it.
int32_t AltyaziOlayi(zlv_oturum* o, int32_t AIndeks, int32_t ASira, int64_t* ABas, int64_t* ABit,
                     char* AMetin, int32_t ABoyut)
{
    const int Iz = AltyaziIzi(o, AIndeks);
    if (Iz < 0 || ASira < 0)
        return -1;
    // Olay copies the event under its lock, so the reader thread can go on adding events while the
    // text is copied out.
    TMetinOlayi e;
    if (!o->altyazi->Olay(Iz, ASira, e))
        return -1;
    if (ABas)
        *ABas = e.BasMs;
    if (ABit)
        *ABit = e.BitMs;
    // A negative size must not reach the cast, where it would become a huge one.
    if (ABoyut > 0)
        MetinKopyala(e.Ass.c_str(), AMetin, std::size_t(ABoyut));
    return 0;
}

int32_t BolumBilgisi(zlv_oturum* o, int32_t ASira, int64_t* ABas, int64_t* ABit, char* ABaslik,
                     int32_t ABoyut)
{
    if (ASira < 0 || unsigned(ASira) >= o->bicim->nb_chapters)
        return -1;
    const AVChapter* b = o->bicim->chapters[ASira];
    // The start is in microseconds, the chapter times below in milliseconds.
    const int64_t Baslangic = o->baslangic != AV_NOPTS_VALUE ? o->baslangic / 1000 : 0;
    // A chapter from before the time line's start starts at its start.
    const int64_t Bas =
        std::max<int64_t>(0, av_rescale_q(b->start, b->time_base, AVRational{1, 1000}) - Baslangic);
    // The end is held at or after the start. With the time line starting at 1500 ms, a chapter
    // from 0 to 10000 ms is reported as 0 to 8500, and one that ends at 1000 ms as 0 to 0.
    const int64_t Bit =
        std::max(Bas, av_rescale_q(b->end, b->time_base, AVRational{1, 1000}) - Baslangic);
    if (ABas)
        *ABas = Bas;
    if (ABit)
        *ABit = Bit;
    if (ABoyut > 0) {
        const AVDictionaryEntry* d = av_dict_get(b->metadata, "title", nullptr, 0);
        MetinKopyala(d ? d->value : "", ABaslik, std::size_t(ABoyut));
    }
    return 0;
}

} // namespace zlv_ic

namespace zlv_ic {

// Valid indices for AkisBilgisi run from 0 to this count less one; adding a subtitle file raises
// it.
int32_t AkisSayisi(const zlv_oturum* o) noexcept
{
    return int32_t(o->bicim->nb_streams) + DosyaIzSayisi(o);
}

int32_t SeciliAkislar(const zlv_oturum* o, int32_t* AVideo, int32_t* ASes, int32_t* AAltyazi)
{
    if (AVideo)
        *AVideo = o->video_cozucu ? o->video_akis : -1;
    if (ASes)
        *ASes = o->ses_cozucu ? o->ses_akis : -1;
    // The test must come first, because IzIndeksi uses o->altyazi unchecked once a track is
    // selected.
    if (AAltyazi)
        *AAltyazi = o->altyazi ? IzIndeksi(o, o->altyazi->Secili()) : -1;
    return 0;
}

namespace {
bool OrtuUygun(const uint8_t* ABgra, int32_t AGenislik, int32_t AYukseklik, int32_t AAdim,
               const int32_t* ADegisti, const int32_t* AKirli) noexcept
{
    // The width limit is tested before the multiplication, so AGenislik * 4 is at most 65536 and
    // cannot overflow. A row needs four bytes a pixel; a longer AAdim is accepted.
    return ABgra && ADegisti && AKirli && AGenislik >= 1 && AYukseklik >= 1 && AGenislik <= 16384 &&
           AYukseklik <= 16384 && AAdim >= AGenislik * 4;
}
} // namespace

int32_t AltyaziCiz(zlv_oturum* o, int64_t AMs, int32_t AGenislik, int32_t AYukseklik,
                   uint8_t* ABgra, int32_t AAdim, int32_t* ADegisti, int32_t* AKirli)
{
    // Without subtitles nothing was ever drawn: the overlay holds what the caller put there.
    if (!OrtuUygun(ABgra, AGenislik, AYukseklik, AAdim, ADegisti, AKirli) || !o->altyazi)
        return -1;
    return o->altyazi->Ciz(AMs, AGenislik, AYukseklik, ABgra, AAdim, ADegisti, AKirli);
}

// As AltyaziCiz, with ASureMs handed on to Ciz. 0 is accepted, a negative value refused.
int32_t AltyaziCizSinirli(zlv_oturum* o, int64_t AMs, int32_t AGenislik, int32_t AYukseklik,
                          uint8_t* ABgra, int32_t AAdim, int32_t* ADegisti, int32_t* AKirli,
                          int32_t ASureMs)
{
    if (!OrtuUygun(ABgra, AGenislik, AYukseklik, AAdim, ADegisti, AKirli) || ASureMs < 0 ||
        !o->altyazi)
        return -1;
    return o->altyazi->Ciz(AMs, AGenislik, AYukseklik, ABgra, AAdim, ADegisti, AKirli, ASureMs);
}

int32_t AltyaziAtlanan(zlv_oturum* o, int32_t ASira, int32_t* ANeden, char* AAd, int32_t ABoyut)
{
    if (ASira < 0 || !o->altyazi)
        return -1;
    // A copy taken under the lock, as the reader thread may append to the list. Callers count
    // ASira up from 0 until −1 comes back.
    const std::vector<TAtlanan> Atlanan = o->altyazi->Atlananlar();
    if (std::size_t(ASira) >= Atlanan.size())
        return -1;
    const TAtlanan& a = Atlanan[std::size_t(ASira)];
    if (ANeden)
        *ANeden = int32_t(a.Neden);
    if (ABoyut > 0)
        MetinKopyala(a.Ad.c_str(), AAd, std::size_t(ABoyut));
    return 0;
}

int32_t AltyaziBoyut(zlv_oturum* o, int32_t AYuzde)
{
    // The range is checked even when the session has no subtitles; a valid size then returns 0
    // without effect.
    if (AYuzde < 25 || AYuzde > 400)
        return -1;
    if (o->altyazi)
        o->altyazi->BoyutAyarla(AYuzde);
    return 0;
}

int32_t AltyaziGecikme(zlv_oturum* o, int64_t AMs)
{
    if (o->altyazi)
        o->altyazi->GecikmeAyarla(AMs);
    return 0;
}

// Returns the length in bytes of what is in the buffer, after a possible cut and without the
// terminator. A failure while building the title gives an empty string and 0, not −1.
int32_t AkisBasligi(zlv_oturum* o, char* ABaslik, int32_t ABoyut)
{
    if (!ABaslik || ABoyut < 1)
        return -1;
    try {
        MetinKopyala(IcyBasligi(o->bicim).c_str(), ABaslik, std::size_t(ABoyut));
    } catch (...) {
        ABaslik[0] = 0;
    }
    return int32_t(std::strlen(ABaslik));
}

int32_t BolumSayisi(const zlv_oturum* o) noexcept
{
    return int32_t(std::min<unsigned>(o->bicim->nb_chapters, INT32_MAX));
}

} // namespace zlv_ic
