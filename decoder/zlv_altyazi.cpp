/*
 * Keeps a session's subtitle tracks, from the media's own streams and from text files, and turns
 * packets into events that can be listed or drawn. AkislariTani, KomsuDosyalariBul and DosyaEkle
 * fill the track list; Baslat then starts a thread that reads the waiting files and the text
 * streams ahead of playback, so it has to follow the first two. Sec opens a decoder for the chosen
 * stream and PaketCoz feeds it: text goes to the track's events, bitmaps to a short picture queue.
 * FIc->Kilit guards what the threads share, and Durdur has to join them before the object goes.
 */
#include "zlv_altyazi_ic.h"

TAltyazilar::TAltyazilar() : FIc(std::make_unique<TIc>()) {}

TAltyazilar::~TAltyazilar()
{
    Durdur();
}

// Raises both stop flags, wakes the waiters and only then joins; joining first would wait for the
// reader to finish its whole work. The joinable tests cover a thread that was never started and a
// second call, such as the destructor's.
void TAltyazilar::Durdur()
{
    FIc->Dur = true;
    {
        // Set under the lock, so a thread that tests the flag under CizKilit cannot miss the
        // change between its test and its wait.
        std::lock_guard Tut(FIc->CizKilit);
        FIc->CiziciDur = true;
    }
    FIc->CizUyan.notify_all();
    FIc->CizBitti.notify_all();
    if (FIc->Okuyucu.joinable())
        FIc->Okuyucu.join();
    if (FIc->Cizici.joinable())
        FIc->Cizici.join();
}

void TAltyazilar::AkislariTani(AVFormatContext* ABicim, int64_t ABaslangic, int AVideoW,
                               int AVideoH)
{
    // Only the pointer is kept. Sec and PaketCoz read the streams through it, so the context has
    // to stay open as long as they are called.
    FIc->Bicim = ABicim;
    FIc->Baslangic = ABaslangic == AV_NOPTS_VALUE ? 0 : ABaslangic;
    FIc->VideoW = AVideoW;
    FIc->VideoH = AVideoH;
    for (unsigned i = 0; i < ABicim->nb_streams; ++i) {
        const AVStream* a = ABicim->streams[i];
        if (a->codecpar->codec_type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        const int Kodek = a->codecpar->codec_id;
        // A subtitle stream whose codec is neither kind gets no track, and AkisIzi then answers −1
        // for it.
        if (!MetinKodegiMi(Kodek) && !ResimKodegiMi(Kodek))
            continue;
        auto Iz = std::make_unique<TAltyaziIzi>();
        Iz->Akis = int(i);
        Iz->Metin = MetinKodegiMi(Kodek);
        Iz->Varsayilan = a->disposition & AV_DISPOSITION_DEFAULT;
        Iz->Zorunlu = a->disposition & AV_DISPOSITION_FORCED;
        Iz->Kodek = avcodec_get_name(static_cast<AVCodecID>(Kodek));
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "language", nullptr, 0))
            Iz->Dil = d->value;
        if (const AVDictionaryEntry* d = av_dict_get(a->metadata, "title", nullptr, 0))
            Iz->Baslik = d->value;
        std::lock_guard Tut(FIc->Kilit);
        FIzler.push_back(std::move(Iz));
        // Gorulen has one entry per track, at the same position as in FIzler. Whoever adds a track
        // must add both under one lock.
        FIc->Gorulen.emplace_back();
    }
}

int TAltyazilar::AkisIzi(int AAkis) const
{
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis == AAkis)
            return i;
    return -1;
}

// A chosen file gives its negative Akis, so a negative answer means that no packets of the media
// are needed, not that nothing is chosen.
int TAltyazilar::SeciliAkis() const
{
    return FSecili >= 0 ? FIzler[std::size_t(FSecili)]->Akis : -1;
}

// The count can grow while the reader thread runs, and a file still waiting to be read has 0
// events.
int TAltyazilar::OlaySayisi(int AIz) const
{
    std::lock_guard Tut(FIc->Kilit);
    if (AIz < 0 || AIz >= IzSayisi())
        return 0;
    return int(std::min<std::size_t>(FIzler[std::size_t(AIz)]->Olaylar.size(), INT32_MAX));
}

bool TAltyazilar::Olay(int AIz, int ASira, TMetinOlayi& AOlay) const
{
    std::lock_guard Tut(FIc->Kilit);
    if (AIz < 0 || AIz >= IzSayisi() || ASira < 0 ||
        std::size_t(ASira) >= FIzler[std::size_t(AIz)]->Olaylar.size())
        return false;
    // Copied while the lock is held; a reference could dangle as soon as the reader thread adds an
    // event.
    AOlay = FIzler[std::size_t(AIz)]->Olaylar[std::size_t(ASira)];
    return true;
}

std::vector<TAtlanan> TAltyazilar::Atlananlar() const
{
    std::lock_guard Tut(FIc->Kilit);
    return FIc->Atlanan;
}

// Proposes a track without selecting it: a forced stream first, then a default one, then the first
// file. With track 0 default and track 1 forced the answer is 1. Streams that are neither forced
// nor default are not proposed.
int TAltyazilar::IlkSecim() const
{
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis >= 0 && FIzler[std::size_t(i)]->Zorunlu)
            return i;
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis >= 0 && FIzler[std::size_t(i)]->Varsayilan)
            return i;
    for (int i = 0; i < IzSayisi(); ++i)
        if (FIzler[std::size_t(i)]->Akis < 0)
            return i;
    return -1;
}

// Parses the whole file in the caller's thread and returns the new track's number. BekleyenYol
// stays empty, which tells Baslat that there is nothing left to read.
int TAltyazilar::DosyaEkle(const char* AUtf8Yol, const std::string& ADil, std::string& AHata)
{
    TAyristirilan Sonuc;
    if (!DosyaAyristir(AUtf8Yol, 0, Sonuc, AHata))
        return -1;
    auto Iz = std::make_unique<TAltyaziIzi>();
    Iz->Metin = true;
    Iz->Kodek = std::move(Sonuc.Kodek);
    Iz->Dil = ADil;
    const char* Ad = std::strrchr(AUtf8Yol, '/');
    Iz->Baslik = Ad ? Ad + 1 : AUtf8Yol;
    Iz->AssBasligi = std::move(Sonuc.AssBasligi);
    Iz->Olaylar = std::move(Sonuc.Olaylar);
    // Locked only after parsing, so a slow file does not hold up the other threads.
    std::lock_guard Tut(FIc->Kilit);
    FIzler.push_back(std::move(Iz));
    FIc->Gorulen.emplace_back();
    return IzSayisi() - 1;
}

// Takes what stands between the last two dots of the file name. In "film.tr.srt" the dots are at 4
// and 7, so "tr" goes to Dil6392; "film.srt" has one dot and gives an empty string.
std::string DosyaAdindanDil(const std::string& AAd)
{
    const std::size_t Bolu = AAd.rfind('/');
    const std::string Ad = Bolu == std::string::npos ? AAd : AAd.substr(Bolu + 1);
    const std::size_t Son = Ad.rfind('.');
    // A dot at position 0 is no extension, and Son − 1 below would wrap round.
    if (Son == std::string::npos || Son == 0)
        return {};
    const std::size_t Onceki = Ad.rfind('.', Son - 1);
    if (Onceki == std::string::npos)
        return {};
    return Dil6392(Ad.substr(Onceki + 1, Son - Onceki - 1));
}

// Lists the subtitle files that share the media's name without its extension. They are only probed
// here; Baslat's thread fills in their events. A folder that cannot be opened adds nothing.
void TAltyazilar::KomsuDosyalariBul(const char* AUtf8Yol)
{
    const std::string Yol = AUtf8Yol;
    const std::size_t Bolu = Yol.rfind('/');
    const std::string Klasor = Bolu == std::string::npos ? "." : Yol.substr(0, Bolu + 1);
    const std::string Ad = Bolu == std::string::npos ? Yol : Yol.substr(Bolu + 1);
    const std::size_t Nokta = Ad.rfind('.');
    const std::string Kok = Nokta == std::string::npos || Nokta == 0 ? Ad : Ad.substr(0, Nokta);
    DIR* d = opendir(Klasor.c_str());
    if (!d)
        return;
    std::vector<std::pair<std::string, std::string>> Bulunan; // (name, language)
    while (const dirent* g = readdir(d)) {
        const std::string n = g->d_name;
        // The length test comes first, so that the character at Kok.size() exists and something
        // follows it. The dot keeps other titles out: for "film.mkv", "film.tr.srt" passes and
        // "film2.srt" does not.
        if (n.size() <= Kok.size() + 1 || n.compare(0, Kok.size(), Kok) != 0 ||
            n[Kok.size()] != '.')
            continue;
        const std::string Kalan = n.substr(Kok.size() + 1);
        const std::size_t Son = Kalan.rfind('.');
        std::string Uzanti = Son == std::string::npos ? Kalan : Kalan.substr(Son + 1);
        // Lower case for the comparison, so "film.SRT" is found too. Kok itself is compared with
        // its case.
        for (char& c : Uzanti)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (Uzanti != "srt" && Uzanti != "ass" && Uzanti != "ssa" && Uzanti != "vtt" &&
            Uzanti != "sub")
            continue;
        Bulunan.emplace_back(n, DosyaAdindanDil(n));
    }
    closedir(d);
    // readdir promises no order. Sorting keeps the track numbers, and which files fall within the
    // limits, the same from run to run.
    std::sort(Bulunan.begin(), Bulunan.end());
    int Eklenen = 0;
    for (const auto& [n, Dil] : Bulunan) {
        // Only accepted files count towards the limit. Those after it are left out without an
        // entry in Atlanan.
        if (Eklenen == KomsuSiniri)
            break;
        const std::string Tam = Klasor + n;
        // Takes Kilit itself. The entries are what AltyaziAtlanan later reports to the caller.
        const auto Atla = [&](TAtlamaNedeni ANeden) {
            std::lock_guard Tut(FIc->Kilit);
            FIc->Atlanan.push_back(TAtlanan{n, ANeden});
        };
        // Only what is cheap here: the size, and that the start opens as a subtitle text. The
        // reader reads the whole file later.
        struct stat Durum {};
        if (stat(Tam.c_str(), &Durum) != 0 || !S_ISREG(Durum.st_mode) ||
            access(Tam.c_str(), R_OK) != 0) {
            Atla(anOkunamadi);
            continue;
        }
        if (Durum.st_size > DosyaSiniri) {
            Atla(anBuyuk);
            continue;
        }
        // KomsuToplam holds the sizes of accepted files only, so after one that is too big for the
        // rest a smaller one can still fit.
        if (FIc->KomsuToplam + Durum.st_size > KomsuToplamSiniri) {
            Atla(anToplam);
            continue;
        }
        TAyristirilan Yoklama;
        std::string Hata;
        if (!DosyaAyristir(Tam.c_str(), YoklamaBoyu, Yoklama, Hata)) {
            // The reason is read from the wording of the message: one that begins with "altyazi
            // dosyasi" and has neither of the two other phrases means unreadable, the rest mean
            // not a text subtitle. Changing DosyaAyristir's messages changes what is reported
            // here.
            Atla(Hata.rfind("altyazi dosyasi", 0) == 0 &&
                         Hata.find("tanimadi") == std::string::npos &&
                         Hata.find("metin altyazisi yok") == std::string::npos
                     ? anOkunamadi
                     : anMetinDegil);
            continue;
        }
        auto Iz = std::make_unique<TAltyaziIzi>();
        Iz->Metin = true;
        Iz->Kodek = std::move(Yoklama.Kodek);
        Iz->Dil = Dil;
        Iz->Baslik = n;
        // A path here marks the track as listed but not read; the reader clears it when it is
        // done.
        Iz->BekleyenYol = Tam;
        FIc->KomsuToplam += Durum.st_size;
        {
            std::lock_guard Tut(FIc->Kilit);
            FIzler.push_back(std::move(Iz));
            FIc->Gorulen.emplace_back();
        }
        ++Eklenen;
    }
}

// Without AYerelUrl only the waiting files are read. Bitmap streams are never read ahead; their
// pictures come from PaketCoz alone.
void TAltyazilar::Baslat(const char* AYerelUrl, const void* AGirisBicimi)
{
    TIc& c = *FIc;
    std::vector<TAltyaziIzi*> Dosyalar;
    std::vector<std::pair<int, TAltyaziIzi*>> Akislar; // (track, track's data)
    {
        std::lock_guard Tut(c.Kilit);
        for (int i = 0; i < IzSayisi(); ++i) {
            // The plain pointer stays good after the lock is released: FIzler holds the tracks by
            // unique_ptr, so a growing list moves the pointers and not the tracks.
            TAltyaziIzi* Iz = FIzler[std::size_t(i)].get();
            if (Iz->Akis < 0 && !Iz->BekleyenYol.empty())
                Dosyalar.push_back(Iz);
            else if (Iz->Akis >= 0 && Iz->Metin && AYerelUrl)
                Akislar.emplace_back(i, Iz);
        }
    }
    if (Dosyalar.empty() && Akislar.empty())
        return;
    // The thread gets its own copy of the address, so the caller's string need not outlive this
    // call.
    const std::string Url = AYerelUrl ? AYerelUrl : "";
    const auto* GirisBicimi = static_cast<const AVInputFormat*>(AGirisBicimi);
    // The lists are captured by value but c by reference, so the object has to outlive the thread.
    // Durdur, called by the destructor, sees to that.
    auto Oku = [this, &c, Dosyalar, Akislar, Url, GirisBicimi] {
        // The files beside the media first: they are small, and one of them may be chosen.
        for (TAltyaziIzi* Iz : Dosyalar) {
            if (c.Dur)
                return;
            std::string Yol;
            {
                std::lock_guard Tut(c.Kilit);
                Yol = Iz->BekleyenYol;
            }
            TAyristirilan Sonuc;
            std::string Hata;
            // Parsed without the lock, which is taken below just to hand over the result.
            const bool Tamam = DosyaAyristir(Yol.c_str(), 0, Sonuc, Hata);
#if defined(__GLIBC__)
            // Parsing held several times the file's size; what it freed goes back.
            malloc_trim(0);
#endif
            std::lock_guard Tut(c.Kilit);
            // Cleared on failure too. Such a file keeps its track, with no events, so the numbers
            // of the others do not shift.
            Iz->BekleyenYol.clear();
            if (Tamam) {
                Iz->AssBasligi = std::move(Sonuc.AssBasligi);
                Iz->Olaylar = std::move(Sonuc.Olaylar);
            } else {
                c.Atlanan.push_back(TAtlanan{Iz->Baslik, anOkunamadi});
            }
        }
        if (Akislar.empty() || c.Dur)
            return;
        // The text streams of the file, through a demuxer of the reader's own that reads
        // only them.
        AVFormatContext* b = avformat_alloc_context();
        if (!b)
            return;
        // Set before opening, because avformat_open_input can block as well. Dur then breaks off
        // an open or a read in progress and Durdur does not wait for it.
        b->interrupt_callback = AVIOInterruptCB{OkuyucuKesme, &c.Dur};
        // On failure avformat_open_input frees the context itself, which is why the guard that
        // closes it comes only after this line.
        if (avformat_open_input(&b, Url.c_str(), GirisBicimi, nullptr) < 0)
            return;
        struct TKapat {
            AVFormatContext** p;
            ~TKapat() { avformat_close_input(p); }
        } Sahip{&b};
        struct TOkunan {
            int IzNo;
            TAltyaziIzi* Iz;
            TBaglam Cozucu;
        };
        // Indexed by the stream number in this demuxer. An entry without a decoder means the
        // stream is not read. Declared after Sahip, so the decoders go before the context is
        // closed.
        std::vector<TOkunan> Okunan(b->nb_streams);
        for (auto& [IzNo, Iz] : Akislar) {
            if (unsigned(Iz->Akis) >= b->nb_streams)
                continue;
            const AVStream* a = b->streams[Iz->Akis];
            // The second opening has to show the same codec at the same number; otherwise the
            // events would land in the wrong track.
            if (Iz->Kodek != avcodec_get_name(a->codecpar->codec_id))
                continue;
            std::string Hata;
            TBaglam Cozucu = MetinCozucuAc(a->codecpar, a->time_base, Hata);
            if (!Cozucu)
                continue;
            if (Cozucu->subtitle_header && Cozucu->subtitle_header_size > 0) {
                std::lock_guard Tut(c.Kilit);
                // Sec may have stored a header already; the first one is kept.
                if (Iz->AssBasligi.empty())
                    Iz->AssBasligi.assign(reinterpret_cast<const char*>(Cozucu->subtitle_header),
                                          std::size_t(Cozucu->subtitle_header_size));
            }
            Okunan[std::size_t(Iz->Akis)] = TOkunan{IzNo, Iz, std::move(Cozucu)};
        }
        // Streams without a decoder are discarded in the demuxer, so their packets are not handed
        // out.
        for (unsigned i = 0; i < b->nb_streams; ++i)
            b->streams[i]->discard = Okunan[i].Cozucu ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        AVPacket* Paket = av_packet_alloc();
        if (!Paket)
            return;
        int64_t Alinan = 0;
        // Alinan counts the bytes of event text taken, not the bytes read from the file. Reaching
        // the limit ends the reading ahead; the events collected so far stay.
        while (!c.Dur && Alinan < OnYuklemeSiniri && av_read_frame(b, Paket) >= 0) {
            const unsigned k = unsigned(Paket->stream_index);
            // The bound is needed because some demuxers add streams while reading, after Okunan
            // got its size.
            if (k < Okunan.size() && Okunan[k].Cozucu) {
                AVSubtitle Alt{};
                int64_t Bas = 0, Bit = -1;
                if (AltyaziPaketi(Okunan[k].Cozucu.get(), Paket, b->streams[k]->time_base,
                                  c.Baslangic, Alt, Bas, Bit)) {
                    std::lock_guard Tut(c.Kilit);
                    for (unsigned r = 0; r < Alt.num_rects; ++r) {
                        const AVSubtitleRect* d = Alt.rects[r];
                        if (d->type != SUBTITLE_ASS || !d->ass)
                            continue;
                        // Copied because avsubtitle_free below releases the rectangle's text.
                        std::string Ass = d->ass;
                        Alinan += int64_t(Ass.size());
                        // For the chosen track PaketCoz may add events at the same time, through
                        // the same OlayEkle, hence the lock.
                        c.OlayEkle(*Okunan[k].Iz, Okunan[k].IzNo, Bas, Bit, std::move(Ass));
                    }
                    avsubtitle_free(&Alt);
                }
            }
            av_packet_unref(Paket);
        }
        av_packet_free(&Paket);
    };
    try {
        c.Okuyucu = std::thread(std::move(Oku));
    } catch (...) {
        // Without a thread the files beside the media are not read; the streams still show
        // what the session reads.
    }
}

// Selects a track, or none with −1. What can fail comes before the lock, so a decoder that does
// not open leaves the former choice working.
bool TAltyazilar::Sec(int AIz, std::string& AHata)
{
    if (AIz < -1 || AIz >= IzSayisi()) {
        AHata = "altyazi izi yok";
        return false;
    }
    TBaglam Yeni;
    // A file's events are complete texts, so it needs no decoder. Yeni stays empty and PaketCoz
    // then ignores packets.
    if (AIz >= 0 && FIzler[std::size_t(AIz)]->Akis >= 0) {
        const AVStream* a = FIc->Bicim->streams[FIzler[std::size_t(AIz)]->Akis];
        if (FIzler[std::size_t(AIz)]->Metin) {
            Yeni = MetinCozucuAc(a->codecpar, a->time_base, AHata);
        } else {
            const AVCodec* c = avcodec_find_decoder(a->codecpar->codec_id);
            Yeni.reset(c ? avcodec_alloc_context3(c) : nullptr);
            bool Acildi = Yeni && avcodec_parameters_to_context(Yeni.get(), a->codecpar) >= 0;
            if (Acildi) {
                // Gives the decoder the unit of the packets' times; it has to be known before the
                // decoder opens.
                Yeni->pkt_timebase = a->time_base;
                Acildi = avcodec_open2(Yeni.get(), c, nullptr) >= 0;
            }
            if (!Acildi) {
                Yeni.reset();
                AHata = "altyazi cozucusu acilamadi";
            }
        }
        if (!Yeni)
            return false;
    }
    // Decoder, picture queue and selected number change in one locked step, so nobody who holds
    // Kilit sees the new track with the old one's pictures.
    std::lock_guard Tut(FIc->Kilit);
    if (AIz >= 0 && Yeni) {
        TAltyaziIzi& Iz = *FIzler[std::size_t(AIz)];
        if (Iz.Metin && Iz.AssBasligi.empty() && Yeni->subtitle_header &&
            Yeni->subtitle_header_size > 0)
            Iz.AssBasligi.assign(reinterpret_cast<const char*>(Yeni->subtitle_header),
                                 std::size_t(Yeni->subtitle_header_size));
    }
    // The drawer builds the new choice's ASS track from all its events known.
    ++FIc->SecimNesli;
    FIc->Cozucu = std::move(Yeni);
    FIc->Resimler.clear();
    FSecili = AIz;
    return true;
}

// Expects packets of the stream that SeciliAkis names; the packet's own stream number is not
// compared here.
void TAltyazilar::PaketCoz(const AVPacket* APaket)
{
    if (FSecili < 0 || !FIc->Cozucu)
        return;
    TAltyaziIzi& Iz = *FIzler[std::size_t(FSecili)];
    const AVStream* a = FIc->Bicim->streams[Iz.Akis];
    AVSubtitle Alt{};
    int64_t Bas = 0, Bit = -1;
    if (!AltyaziPaketi(FIc->Cozucu.get(), APaket, a->time_base, FIc->Baslangic, Alt, Bas, Bit))
        return;
    // From here on Alt owns its rectangles, and this frees them on each way out, the early return
    // for text included.
    struct TAltSil {
        AVSubtitle* p;
        ~TAltSil() { avsubtitle_free(p); }
    } Sahip{&Alt};

    if (Iz.Metin) {
        std::lock_guard Tut(FIc->Kilit);
        for (unsigned r = 0; r < Alt.num_rects; ++r) {
            const AVSubtitleRect* d = Alt.rects[r];
            if (d->type != SUBTITLE_ASS || !d->ass)
                continue;
            FIc->OlayEkle(Iz, FSecili, Bas, Bit, d->ass);
        }
        return;
    }
    // Bitmaps (PGS, DVD, DVB): palette pictures to premultiplied BGRA.
    auto Olay = std::make_unique<TResimOlayi>();
    Olay->BasMs = Bas;
    Olay->BitMs = Bit;
    // Read after decoding, since a bitmap decoder may learn its canvas size from the packets.
    Olay->TuvalW = FIc->Cozucu->width;
    Olay->TuvalH = FIc->Cozucu->height;
    for (unsigned r = 0; r < Alt.num_rects; ++r) {
        const AVSubtitleRect* d = Alt.rects[r];
        // Pieces placed off the canvas's first quadrant or beyond any real canvas are damage.
        if (d->type != SUBTITLE_BITMAP || d->w <= 0 || d->h <= 0 || d->w > 8192 || d->h > 8192 ||
            d->x < 0 || d->y < 0 || d->x > 16384 || d->y > 16384 || !d->data[0] || !d->data[1] ||
            d->linesize[0] < d->w)
            continue;
        TResimParcasi p;
        p.X = d->x;
        p.Y = d->y;
        p.W = d->w;
        p.H = d->h;
        // Multiplied as size_t. With both sides at most 8192 a piece takes up to 268435456 bytes.
        p.Bgra.resize(std::size_t(d->w) * std::size_t(d->h) * 4);
        // 256 entries for every value a byte can have. Those beyond nb_colors stay 0, so a pixel
        // that points there comes out transparent.
        uint32_t Palet[256] = {};
        std::memcpy(Palet, d->data[1], std::size_t(std::clamp(d->nb_colors, 0, 256)) * 4);
        for (int y = 0; y < d->h; ++y) {
            // Source rows are linesize[0] bytes apart, which can be more than the width; the
            // target rows are packed.
            const uint8_t* k = d->data[0] + std::ptrdiff_t(y) * d->linesize[0];
            uint8_t* h = p.Bgra.data() + std::size_t(y) * std::size_t(d->w) * 4;
            for (int x = 0; x < d->w; ++x) {
                const uint32_t c = Palet[k[x]];
                const uint32_t al = c >> 24;
                // Each colour is scaled by alpha and rounded down. For the entry 0x80FF4000 alpha
                // is 128: blue 0, green 64 * 128 / 255 = 32, red 255 * 128 / 255 = 128, so the
                // bytes are 0, 32, 128, 128.
                h[4 * x + 0] = static_cast<uint8_t>((c & 0xFF) * al / 255);
                h[4 * x + 1] = static_cast<uint8_t>(((c >> 8) & 0xFF) * al / 255);
                h[4 * x + 2] = static_cast<uint8_t>(((c >> 16) & 0xFF) * al / 255);
                h[4 * x + 3] = static_cast<uint8_t>(al);
            }
        }
        Olay->Parcalar.push_back(std::move(p));
    }
    // The pixels are converted before the lock is taken. An event left with no pieces is queued as
    // well.
    std::lock_guard Tut(FIc->Kilit);
    // Sec and AramaOldu empty the queue but leave this counter alone, so pictures after a seek
    // still get higher numbers than those before it.
    Olay->Sira = ++FIc->ResimSirasi;
    FIc->Resimler.push_back(std::move(*Olay));
    // A bounded queue: a stream that never clears cannot pile up pictures.
    while (FIc->Resimler.size() > 64)
        FIc->Resimler.pop_front();
}

// To be called after a seek: the queued pictures belong to the old position. Text events stay,
// since they are kept per track with their own times.
void TAltyazilar::AramaOldu()
{
    std::lock_guard Tut(FIc->Kilit);
    FIc->Resimler.clear();
}
