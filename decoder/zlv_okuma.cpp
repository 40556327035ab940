// The read loop of zlv_oku, and the pictures held back until the sound of their time is out.
#include "zlv_oturum.h"

namespace zlv_ic {

// A picture comes out of its decoder as soon as the packets up to it are read, and the sound
// of its moment is then just being read too: at a speed other than 1 the tempo filter even
// gives a moment's sound out only some 100 ms of media after it took it in. Frame threads
// hide this on a large machine (their delay puts the sound ahead); with one or two picture
// threads a caller that holds each picture until the sound it was given has played up to it
// would find almost nothing left to play at every picture, and at a speed other than 1 run
// dry. So while the sound handed out does not reach BekletmePayiMs past a picture, the
// picture is held here, decoded and unconverted, and decoding goes on; at most BekletmeSiniri
// of them and BekletmeBaytSiniri of their pictures (so 4 of a 4K film), after which the oldest
// goes out regardless: sound that ended before the pictures never holds more. Only for a
// caller that takes both.
constexpr int64_t BekletmePayiMs = 100;
constexpr std::size_t BekletmeSiniri = 16;
constexpr int64_t BekletmeBaytSiniri = 48 * 1024 * 1024;

// How many pictures like AKare may be held.
std::size_t BekletmeSayisi(const AVFrame* AKare) noexcept
{
    const int Bayt = av_image_get_buffer_size(static_cast<AVPixelFormat>(AKare->format),
                                              AKare->width, AKare->height, 1);
    if (Bayt <= 0)
        return 4;
    return std::clamp<std::size_t>(std::size_t(BekletmeBaytSiniri / Bayt), 4, BekletmeSiniri);
}

// How far past a held picture the sound handed out must reach: further by the caller's
// lead of the sound (a negative delay), whose sound at that picture is later in the file.
int64_t BekletmePayi(const zlv_oturum* o) noexcept
{
    return BekletmePayiMs + std::max<int64_t>(0, -o->ses_gecikme_ms);
}

// Whether the picture in o->kare, stamped AMs, is to be held (behind any held already), for a
// caller that takes sound (ASesAlinir).
bool KareBekletilir(const zlv_oturum* o, int64_t AMs, bool ASesAlinir) noexcept
{
    if (!ASesAlinir || !o->ses_cozucu || o->bekleyen_kareler.size() >= BekletmeSayisi(o->kare))
        return false;
    if (!o->bekleyen_kareler.empty())
        return true;
    return AMs >= 0 && (o->sonraki_ses_ms < 0 || o->sonraki_ses_ms < AMs + BekletmePayi(o));
}

// Whether the oldest held picture goes out now: the sound has passed it, the queue is full, or
// no more sound will come (AHepsi: the end of the input, or a caller no longer taking sound).
bool BekleyenHazir(zlv_oturum* o, bool AHepsi) noexcept
{
    if (o->bekleyen_kareler.empty())
        return false;
    const AVFrame* Ilk = o->bekleyen_kareler.front().get();
    if (AHepsi || o->bekleyen_kareler.size() >= BekletmeSayisi(Ilk))
        return true;
    const int64_t Ms = MsCevir(o, Ilk, o->video_akis);
    return Ms < 0 || o->sonraki_ses_ms >= Ms + BekletmePayi(o);
}

// Hands out the oldest held picture, converted as pictures are now asked for.
int BekleyeniVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept
{
    const TKare k = std::move(o->bekleyen_kareler.front());
    o->bekleyen_kareler.pop_front();
    av_frame_move_ref(o->kare, k.get());
    o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
    const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
    av_frame_unref(o->kare);
    return d;
}

// A picture in o->kare stamped before the target of a seek: not converted; kept (a reference,
// no copy) in place of the one kept before.
void HedeftenOnceki(zlv_oturum* o) noexcept
{
    if (!o->son_atlanan)
        o->son_atlanan.reset(av_frame_alloc());
    if (o->son_atlanan) {
        av_frame_unref(o->son_atlanan.get());
        av_frame_move_ref(o->son_atlanan.get(), o->kare);
    } else {
        av_frame_unref(o->kare);
    }
}

// The first picture at or after the target has come: the skip ends.
void HedefeVarildi(zlv_oturum* o) noexcept
{
    o->resim_hedef_ms = -1;
    if (o->son_atlanan)
        av_frame_unref(o->son_atlanan.get());
    if (o->video_cozucu)
        o->video_cozucu->skip_frame = AVDISCARD_DEFAULT;
}

// The video decoder has no more pictures and none reached the target: the last one passed
// over goes out instead (0 when there was none, or no picture is asked for).
int SonAtlananiVer(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs) noexcept
{
    const bool Var = o->son_atlanan && o->son_atlanan->buf[0];
    if (Var)
        av_frame_move_ref(o->kare, o->son_atlanan.get());
    HedefeVarildi(o);
    if (!Var)
        return 0;
    o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
    const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
    av_frame_unref(o->kare);
    return d;
}

// Whether the video packet AP shows a picture before the target of a seek (by its stamp, as
// MsCevir counts it); false without a stamp.
bool PaketHedeftenOnce(const zlv_oturum* o, const AVPacket* AP) noexcept
{
    if (o->resim_hedef_ms < 0 || AP->pts == AV_NOPTS_VALUE)
        return false;
    AVRational Taban = o->bicim->streams[AP->stream_index]->time_base;
    int64_t Zaman = AP->pts;
    if (o->baslangic != AV_NOPTS_VALUE) {
        int64_t Fark;
        if (!__builtin_sub_overflow(Zaman, av_rescale_q(o->baslangic, AV_TIME_BASE_Q, Taban),
                                    &Fark))
            Zaman = Fark;
    }
    return av_rescale_q(Zaman, Taban, AVRational{1, 1000}) < o->resim_hedef_ms;
}

int Oku(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, uint8_t* ASesTampon,
        int32_t ASesKapasite, int32_t* ASesBayt, int64_t* ASesMs)
{
    // A sound buffer that cannot hold one sample frame would take chunks of 0 bytes for ever
    // while the resampler piles up what does not fit.
    if (o->ses_cozucu && ASesTampon && ASesKapasite > 0 && ASesKapasite < o->ses_kanal * 2) {
        HataYaz(o, "ses tamponu bir ornek cercevesinden kucuk", 0);
        return -1;
    }
    const bool SesAlinir = ASesTampon && ASesKapasite > 0;
    for (;;) {
        if (BekleyenHazir(o, !SesAlinir)) {
            if (int d = BekleyeniVer(o, AGoruntu, AGoruntuMs); d != 0)
                return d;
            continue;
        }
        if (o->video_cozucu) {
            int r = avcodec_receive_frame(o->video_cozucu, o->kare);
            if (r == 0) {
                const int64_t Ms = MsCevir(o, o->kare, o->video_akis);
                if (o->resim_atla_ms >= 0) {
                    if (Ms >= 0 && Ms <= o->resim_atla_ms) {
                        av_frame_unref(o->kare);
                        continue;
                    }
                    o->resim_atla_ms = -1;
                }
                // The seek's picture goes out at once: the caller shows it as soon as it has it,
                // and holding it for the sound only kept the screen on the old place longer.
                bool AramaResmi = false;
                if (o->resim_hedef_ms >= 0) {
                    if (Ms >= 0 && Ms < o->resim_hedef_ms) {
                        HedeftenOnceki(o);
                        continue;
                    }
                    HedefeVarildi(o);
                    AramaResmi = true;
                }
                if (AGoruntu && !AramaResmi && KareBekletilir(o, Ms, SesAlinir)) {
                    TKare Tut(av_frame_alloc());
                    if (Tut) {
                        av_frame_move_ref(Tut.get(), o->kare);
                        o->bekleyen_kareler.push_back(std::move(Tut));
                        continue;
                    }
                }
                o->son_resim_ms = Ms;
                int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r == AVERROR_EOF && AGoruntu && o->gecmeli.Bosalt(o->kare)) {
                // The deinterlacer's last picture, held to look one ahead.
                o->son_resim_ms = MsCevir(o, o->kare, o->video_akis);
                const int d = ResimDonustur(o, AGoruntu, AGoruntuMs, o->video_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r == AVERROR_EOF && o->resim_hedef_ms >= 0) {
                // The pictures ended before the target: the last one stands for it.
                if (int d = SonAtlananiVer(o, AGoruntu, AGoruntuMs); d != 0)
                    return d;
                continue;
            }
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
                HataYaz(o, "video receive", r);
                return -2;
            }
        }
        if (o->ses_cozucu) {
            if (o->hiz.Etkin() && ASesTampon && ASesKapasite > 0)
                if (int h = HizVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, false); h != 0)
                    return h;
            int Kalan = KalanSesVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs);
            if (Kalan != 0)
                return Kalan;
            int r = avcodec_receive_frame(o->ses_cozucu, o->kare);
            if (r == 0) {
                int d = SesDonustur(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, o->ses_akis);
                av_frame_unref(o->kare);
                if (d != 0)
                    return d;
                continue;
            }
            if (r != AVERROR(EAGAIN) && r != AVERROR_EOF) {
                HataYaz(o, "ses receive", r);
                return -2;
            }
        }
        if (o->dosya_sonu) {
            if (o->video_cozucu && !o->video_bosaltildi) {
                avcodec_send_packet(o->video_cozucu, nullptr);
                o->video_bosaltildi = 1;
                continue;
            }
            if (o->ses_cozucu && !o->ses_bosaltildi) {
                avcodec_send_packet(o->ses_cozucu, nullptr);
                o->ses_bosaltildi = 1;
                continue;
            }
            // What the speed filter still holds comes out before the end.
            if (o->hiz.Etkin() && ASesTampon && ASesKapasite > 0) {
                if (!o->hiz.Bitti() && !o->hiz.Bitir()) {
                    HataYaz(o, "atempo", 0);
                    return -1;
                }
                if (int h = HizVer(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs, true); h != 0)
                    return h;
            }
            if (o->ses_cozucu && ASesTampon && ASesKapasite > 0)
                if (int d = DonusturucuyuBosalt(o, ASesTampon, ASesKapasite, ASesBayt, ASesMs);
                    d != 0)
                    return d;
            // No more sound comes: the held pictures go out, in order.
            if (BekleyenHazir(o, true)) {
                if (int d = BekleyeniVer(o, AGoruntu, AGoruntuMs); d != 0)
                    return d;
                continue;
            }
            return 0;
        }
        Bekle(o);
        if (int Okuma = av_read_frame(o->bicim, o->paket); Okuma < 0) {
            // Read errors end the input like its end does. A network that gave nothing for
            // too long is a failure, not an end: the caller must not take a stalled stream for
            // one that played out. Later reads then end the input.
            o->dosya_sonu = 1;
            if (ZamanAsimi(o, Okuma)) {
                AdimHatasi(o, "okuma", Okuma);
                return ZLV_HATA_DONUSUM;
            }
            continue;
        }
        if (o->altyazi && o->paket->stream_index == o->altyazi->SeciliAkis()) {
            o->altyazi->PaketCoz(o->paket);
            av_packet_unref(o->paket);
            continue;
        }
        AVCodecContext* Cozucu = nullptr;
        if (o->paket->stream_index == o->video_akis && o->video_cozucu)
            Cozucu = o->video_cozucu;
        else if (o->paket->stream_index == o->ses_akis && o->ses_cozucu)
            Cozucu = o->ses_cozucu;
        if (Cozucu && Cozucu == o->video_cozucu && o->anahtar_bekle) {
            if (!(o->paket->flags & AV_PKT_FLAG_KEY))
                Cozucu = nullptr;
            else
                o->anahtar_bekle = 0;
        }
        if (!Cozucu) {
            av_packet_unref(o->paket);
            continue;
        }
        if (Cozucu == o->video_cozucu)
            Cozucu->skip_frame =
                PaketHedeftenOnce(o, o->paket) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        int r = avcodec_send_packet(Cozucu, o->paket);
        av_packet_unref(o->paket);
        // After a seek a demuxer that cannot cut at frame starts (MPEG-PS) may hand over the
        // tail of a frame first; a decoder refusing that as invalid loses only that piece.
        int& Bekleyen = Cozucu == o->video_cozucu ? o->video_ara_sonrasi : o->ses_ara_sonrasi;
        if (r == AVERROR_INVALIDDATA && Bekleyen)
            continue;
        if (r >= 0)
            Bekleyen = 0;
        if (r < 0 && r != AVERROR(EAGAIN)) {
            HataYaz(o, "send_packet", r);
            return -3;
        }
    }
}

} // namespace zlv_ic

namespace zlv_ic {

int32_t SiradakiBirim(zlv_oturum* o, uint8_t* AGoruntu, int64_t* AGoruntuMs, uint8_t* ASesTampon,
                      int32_t ASesKapasite, int32_t* ASesBayt, int64_t* ASesMs)
{
    const int32_t r = Oku(o, AGoruntu, AGoruntuMs, ASesTampon, ASesKapasite, ASesBayt, ASesMs);
    if (r == ZLV_SES && ASesBayt)
        EsitleyicidenGecir(o, ASesTampon, *ASesBayt);
    return r;
}

} // namespace zlv_ic
