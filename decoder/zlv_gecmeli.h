// Interlaced pictures made whole: libavfilter's edge-slope-tracing deinterlacer (estdif, one
// picture out per picture in), through the functions of zlv_filtre.h.
#pragma once

#include <cstdint>
#include <deque>

struct AVFilterGraph;
struct AVFilterContext;
struct AVFrame;

class TGecmeliDuzeltici {
public:
    enum TKip : int32_t { gkKapali = 0, gkOtomatik = 1, gkAcik = 2 };

    TGecmeliDuzeltici() = default;
    ~TGecmeliDuzeltici();
    TGecmeliDuzeltici(const TGecmeliDuzeltici&) = delete;
    TGecmeliDuzeltici& operator=(const TGecmeliDuzeltici&) = delete;

    // Off; automatic: the pictures the decoder marks interlaced; on: every picture.
    void KipAyarla(TKip AKip) noexcept;
    TKip Kip() const noexcept { return FKip; }
    enum TSonuc { gsGecti, gsHazir, gsTutuldu };
    // The picture in AKare made whole when the mode asks for it. gsHazir: AKare holds a whole
    // picture (the one before, the filter looking one ahead, with its own stamps); gsTutuldu:
    // the filter took it and gives nothing yet (AKare is emptied); gsGecti: AKare is left as
    // it was (the mode does not ask, or the filter could not take it).
    TSonuc Uygula(AVFrame* AKare) noexcept;
    // At the end of the pictures: the one the filter still holds, made whole, into AKare
    // (which Uygula then passes as it is); false when it holds none.
    bool Bosalt(AVFrame* AKare) noexcept;
    // Pictures made whole so far.
    int64_t Sayi() const noexcept { return FSayi; }
    // A seek or another stream: the graph is made again for the next picture.
    void Sifirla() noexcept;

private:
    bool Kur(const AVFrame* AKare) noexcept;

    TKip FKip = gkOtomatik;
    AVFilterGraph* FGrafik = nullptr;
    AVFilterContext* FKaynak = nullptr;
    AVFilterContext* FCikis = nullptr;
    int FW = 0, FH = 0, FBicim = -1;
    bool FKurulamadi = false; // for this format: pictures go on as they are
    int64_t FSayi = 0;
    bool FBosaltildi = false; // the next Uygula passes its picture: it is the filter's own
    int64_t FGiris = 0;       // the stamps the filter is given: one more each picture
    AVFrame* FCikan = nullptr;
    // The decoder's stamps of the pictures in the filter, oldest first.
    struct TDamga {
        int64_t Pts, EnIyi;
    };
    std::deque<TDamga> FDamgalar;
};
