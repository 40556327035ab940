// Seeking: by stamp, and by byte position for the formats whose stamps may jump.
#include "zlv_oturum.h"

namespace zlv_ic {

// Formats whose time stamps may jump (MPEG-TS, MPEG-PS). FFmpeg seeks in them by a search
// over packet stamps that does not look for key frames, so a stamp seek can land past the
// key frame before the target and lose everything up to the next one.
bool KonumlaAra(const zlv_oturum* o) noexcept
{
    const AVInputFormat* Bicim = o->bicim->iformat;
    return Bicim && (Bicim->flags & AVFMT_TS_DISCONT) && !(Bicim->flags & AVFMT_NO_BYTE_SEEK) &&
           std::strcmp(Bicim->name, "ogg") != 0 && o->bicim->pb;
}

// After a stamp seek: the first video key frame that follows, as its stamp (AV_TIME_BASE
// units) and byte position. False when none turns up within a bounded number of packets.
bool SonrakiAnahtar(zlv_oturum* o, int64_t* AZaman, int64_t* AKonum) noexcept
{
    for (int i = 0; i < 4096; ++i) {
        if (av_read_frame(o->bicim, o->paket) < 0)
            return false;
        AVPacket* p = o->paket;
        bool Anahtar = p->stream_index == o->video_akis && (p->flags & AV_PKT_FLAG_KEY);
        int64_t Zaman = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        if (Anahtar) {
            *AZaman = Zaman == AV_NOPTS_VALUE
                          ? AV_NOPTS_VALUE
                          : av_rescale_q(Zaman, o->bicim->streams[p->stream_index]->time_base,
                                         AV_TIME_BASE_Q);
            *AKonum = p->pos;
        }
        av_packet_unref(p);
        if (Anahtar)
            return true;
    }
    return false;
}

// Seek for the formats of KonumlaAra: stamp seeks further and further back until the key
// frame that follows lies at or before the target, then a byte seek onto that key frame. A key
// frame whose packet carries no position (MPEG-PS without B-frames has many) is reached by the
// same stamp seek again, with the pictures before it dropped (anahtar_bekle). The start of the
// file only when every key frame found lies after the target.
int KonumlaAraHedef(zlv_oturum* o, int64_t AHedef, int64_t ABaslangic) noexcept
{
    if (AHedef <= ABaslangic)
        return av_seek_frame(o->bicim, -1, 0, AVSEEK_FLAG_BYTE);
    if (!o->video_cozucu)
        return av_seek_frame(o->bicim, -1, AHedef, AVSEEK_FLAG_BACKWARD);
    bool AnahtarGoruldu = false;
    int64_t Geri = 0;
    for (int Deneme = 0; Deneme < 6; ++Deneme) {
        int r = av_seek_frame(o->bicim, -1, AHedef - Geri, AVSEEK_FLAG_BACKWARD);
        if (r < 0)
            return r;
        int64_t Zaman = AV_NOPTS_VALUE, Konum = -1;
        if (SonrakiAnahtar(o, &Zaman, &Konum)) {
            AnahtarGoruldu = true;
            if (Konum >= 0 && (Zaman == AV_NOPTS_VALUE || Zaman <= AHedef))
                return av_seek_frame(o->bicim, -1, Konum, AVSEEK_FLAG_BYTE);
            if (Konum < 0 && Zaman != AV_NOPTS_VALUE && Zaman <= AHedef) {
                r = av_seek_frame(o->bicim, -1, AHedef - Geri, AVSEEK_FLAG_BACKWARD);
                if (r >= 0)
                    o->anahtar_bekle = 1;
                return r;
            }
        }
        Geri = Geri ? Geri * 2 : AV_TIME_BASE;
        if (AHedef - Geri <= ABaslangic)
            break;
    }
    // Key frames only after the target: the start. None marked at all: a plain stamp seek.
    return AnahtarGoruldu ? av_seek_frame(o->bicim, -1, 0, AVSEEK_FLAG_BYTE)
                          : av_seek_frame(o->bicim, -1, AHedef, AVSEEK_FLAG_BACKWARD);
}

// Streams not in use are not read at all.
void IskartaAyarla(zlv_oturum* o) noexcept
{
    const int Altyazi = o->altyazi ? o->altyazi->SeciliAkis() : -1;
    for (unsigned i = 0; i < o->bicim->nb_streams; ++i) {
        const int a = int(i);
        const bool Kullanilan = a == o->video_akis || a == o->ses_akis || a == Altyazi;
        o->bicim->streams[i]->discard = Kullanilan ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

// AVarilan, when given, receives the target as it was clamped (ms on the stamps' time line).
int Ara(zlv_oturum* o, int64_t AHedefMs, int64_t* AVarilan)
{
    // Neither stream in use (a cover only): there is nothing to position.
    if (!o->video_cozucu && !o->ses_cozucu)
        return 0;
    int64_t Baslangic = o->baslangic != AV_NOPTS_VALUE ? o->baslangic : 0;
    // Saturated, so that no target overflows the microsecond arithmetic.
    constexpr int64_t Ust = std::numeric_limits<int64_t>::max() / 2000;
    int64_t HedefMs = std::clamp<int64_t>(AHedefMs, 0, Ust);
    // Past the end is the end: the last key frame, not wherever a search beyond the data
    // gives up.
    if (o->bicim->duration > 0 && o->bicim->duration != AV_NOPTS_VALUE)
        HedefMs = std::min(HedefMs, o->bicim->duration / 1000);
    int64_t Hedef = std::clamp<int64_t>(Baslangic, -Ust * 1000, Ust * 1000) + HedefMs * 1000;
    Bekle(o);
    o->anahtar_bekle = 0;
    int r = KonumlaAra(o) ? KonumlaAraHedef(o, Hedef, Baslangic)
                          : av_seek_frame(o->bicim, -1, Hedef, AVSEEK_FLAG_BACKWARD);
    if (r < 0) {
        AdimHatasi(o, "seek", r);
        return -1;
    }
    if (o->video_cozucu)
        avcodec_flush_buffers(o->video_cozucu);
    if (o->ses_cozucu)
        avcodec_flush_buffers(o->ses_cozucu);
    // Sound of the old position still waiting in the resampler is dropped; the object stays.
    if (o->donusturucu && swr_is_initialized(o->donusturucu) && swr_init(o->donusturucu) < 0)
        DonusturucuBirak(o);
    o->bekleyen_kareler.clear();
    o->sonraki_ses_ms = -1;
    o->ses_atla_ms = -1;
    o->resim_atla_ms = -1;
    HedefeVarildi(o);
    if (AVarilan)
        *AVarilan = HedefMs;
    o->hiz.Sifirla();
    if (o->altyazi)
        o->altyazi->AramaOldu();
    o->video_ara_sonrasi = 1;
    o->ses_ara_sonrasi = 1;
    o->dosya_sonu = 0;
    o->video_bosaltildi = 0;
    o->ses_bosaltildi = 0;
    return 0;
}

} // namespace zlv_ic

namespace zlv_ic {

int32_t KesinAra(zlv_oturum* o, int64_t AHedefMs)
{
    // Exact: no picture before the target is converted or handed out.
    int64_t Hedef = 0;
    if (Ara(o, AHedefMs, &Hedef) != 0)
        return -1;
    if (o->video_cozucu)
        o->resim_hedef_ms = Hedef;
    o->gecmeli.Sifirla();
    return 0;
}

} // namespace zlv_ic
