// Subtitles of one session, inside the decoder library: the subtitle streams of the file and
// the subtitle files beside it or loaded by hand, the chosen one's events (text kept as ASS
// markup, bitmaps as premultiplied BGRA) and their drawing with libass.
//
// Threads: the calls below come from the session's thread. Two threads of the object's own
// work beside it: a reader (the subtitle files beside the media, then the text streams of
// the file through a second demuxer of its own, so that a stream chosen later or a seek finds
// the line already running) and a drawer (libass and the bitmaps, into an overlay of its own;
// Ciz copies its latest result). The tracks' events and the choice are shared under a lock
// held only for short copies; the libass renderer is shared by all sessions under a lock of
// its own, taken by the drawers only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVPacket;

// One event of a text track: [BasMs, BitMs) on the session's time line, an ASS dialogue in
// the form libass takes it (ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV, Effect,
// Text).
struct TMetinOlayi {
    int64_t BasMs = 0;
    int64_t BitMs = 0;
    std::string Ass;
};

// A subtitle track: a stream of the file (Akis ≥ 0) or a file of its own (Akis −1).
struct TAltyaziIzi {
    int Akis = -1;
    bool Metin = true;
    bool Varsayilan = false;
    bool Zorunlu = false;
    std::string Kodek;
    std::string Dil;
    std::string Baslik;
    // The ASS script header (styles, play resolution) the events are read with.
    std::string AssBasligi;
    // Text events known so far, in the order they came; each only once. Only appended to
    // (under the object's lock), so an element stays where it is once added.
    std::deque<TMetinOlayi> Olaylar;
    // A subtitle file beside the media not read yet (its path); the reader reads it.
    std::string BekleyenYol;
};

// Why a subtitle file beside the media was left out.
enum TAtlamaNedeni : int {
    anBuyuk = 1,      // larger than a subtitle file may be
    anToplam = 2,     // over what all subtitle files beside one medium may take together
    anMetinDegil = 3, // not a subtitle text
    anOkunamadi = 4   // not a regular file, or unreadable
};
struct TAtlanan {
    std::string Ad; // the file's name, without its folder
    TAtlamaNedeni Neden = anOkunamadi;
};

// The language part of a subtitle file's name as ISO 639-2: the part before the extension
// when it is two or three letters ("film.tr.srt" → "tur", "film.forced.eng.srt" → "eng");
// "" otherwise.
std::string DosyaAdindanDil(const std::string& AAd);

class TAltyazilar {
public:
    TAltyazilar();
    ~TAltyazilar();
    TAltyazilar(const TAltyazilar&) = delete;
    TAltyazilar& operator=(const TAltyazilar&) = delete;

    // The subtitle streams of ABicim, whose stamps count from ABaslangic (AV_TIME_BASE units,
    // AV_NOPTS_VALUE for 0); AVideoW x AVideoH is the picture the subtitles are placed on
    // (0 x 0 without video).
    void AkislariTani(AVFormatContext* ABicim, int64_t ABaslangic, int AVideoW, int AVideoH);
    // The subtitle files beside the local media file AUtf8Yol (same base name, extension
    // .srt .ass .ssa .vtt .sub, optionally a language part: "film.tr.srt"): offered as tracks
    // at once, read later by the reader (Baslat). Each at most 16 MiB and all together at
    // most 32 MiB, in name order; one over either, one whose start is no subtitle text and
    // one that cannot be read is left out and listed in Atlananlar.
    void KomsuDosyalariBul(const char* AUtf8Yol);
    // Starts the reader: the files beside the media, then, for a local file (AYerelUrl, the
    // address the session opened, or null), the text streams of the file through a demuxer of
    // its own (AGirisBicimi: the session's), their events bounded in bytes.
    void Baslat(const char* AYerelUrl, const void* AGirisBicimi);
    // Stops the reader and the drawer; waits for both. Called before the session's demuxer
    // goes.
    void Durdur();
    // The files left out so far (also those the reader could not read).
    std::vector<TAtlanan> Atlananlar() const;
    // Reads the subtitle file AUtf8Yol whole (a regular file of at most 16 MiB), decodes its
    // text by the encoding ladder and parses it; its track number, or −1 with the reason in
    // AHata. ADil is the language code to give the track ("" for none).
    int DosyaEkle(const char* AUtf8Yol, const std::string& ADil, std::string& AHata);

    // Session thread: the tracks are added by it alone.
    int IzSayisi() const { return int(FIzler.size()); }
    const TAltyaziIzi& Iz(int AIz) const { return *FIzler[std::size_t(AIz)]; }
    // The events of track AIz known so far, and one of them (false when there is none).
    int OlaySayisi(int AIz) const;
    bool Olay(int AIz, int ASira, TMetinOlayi& AOlay) const;
    // The track of stream AAkis, or −1.
    int AkisIzi(int AAkis) const;
    // The chosen track, −1 for none; its stream (−1 for a file or none).
    int Secili() const { return FSecili; }
    int SeciliAkis() const;
    // Chooses track AIz (−1: none). For a stream, opens its decoder; false with the reason
    // in AHata, and the previous choice stays.
    bool Sec(int AIz, std::string& AHata);
    // The track the session starts with: a forced stream, else a default one, else the first
    // file found beside the media, else none.
    int IlkSecim() const;

    // A packet of the chosen stream: decoded into events (failures lose only that packet).
    void PaketCoz(const AVPacket* APaket);
    // After a seek: bitmaps still waiting are dropped (text events are kept).
    void AramaOldu();

    void GecikmeAyarla(int64_t AMs) { FGecikme = AMs; }
    // The size of text subtitles in percent (100: their own; for formats without styles of
    // their own, srt, WebVTT and the like, the height mpv gives them at the same picture).
    void BoyutAyarla(int AYuzde);

    // Draws the subtitle of time AMs into the caller's premultiplied BGRA overlay AHedef
    // (AW x AH, rows AAdim bytes apart). See zlv_altyazi_ciz. ASureMs < 0 waits for the
    // drawing; otherwise at most that long, and only when the drawer is free: past it the
    // overlay keeps what it has (or takes a drawing of an earlier time that has finished
    // meanwhile), and the drawing of AMs goes on for a later call; 2 is then added to the
    // result.
    int Ciz(int64_t AMs, int AW, int AH, uint8_t* AHedef, int AAdim, int32_t* ADegisti,
            int32_t* AKirli, int ASureMs = -1);

    struct TIc;

private:
    void CiziciCalis();
    void TuvaleCiz(int64_t AMs, int AW, int AH);

    // Added to by the session's thread under the lock (the reader and the drawer read it
    // under the lock).
    std::vector<std::unique_ptr<TAltyaziIzi>> FIzler;
    int FSecili = -1; // written under the lock
    int64_t FGecikme = 0;
    std::unique_ptr<TIc> FIc;
};
