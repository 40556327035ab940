// Pieces shared by the files of the FFmpeg engine; not for use outside it.
#pragma once

#include "u_zelvaro_motor_ff.h"
#include "zlv_bagla.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// The decoder library's exports, bound once by FFYukle and then only read. Ac, Kapat, Bilgi,
// Oku and Ara are required; the others may be null.
using TFFBaglanti = TZlvBaglanti;
extern TFFBaglanti FF;
// The optional film exports, bound by FFYukle too; each null when the library lacks it.
extern TZlvFilmBaglantisi FFFilm;

void GunlukYazQ(const QString& AMetin);
// A 64-bit steady millisecond clock (the tick clock's source).
std::int64_t SaatMs();
void Uyu(int AMs);
// Changes the commands with AIslem under their lock, then wakes the decode
// thread's waits.
template <class TIslem>
void KomutVer(std::mutex& AKilit, std::condition_variable& AUyanma, TIslem AIslem)
{
    {
        std::lock_guard kilit(AKilit);
        AIslem();
    }
    AUyanma.notify_all();
}

// The decode thread of one open medium. Starts at construction; Bekle joins it. An escaping
// std::exception is logged with "FF.thread" and turns the engine to odHata.
class TCozThread {
public:
    explicit TCozThread(TFFMotor* AM);
    ~TCozThread();
    TCozThread(const TCozThread&) = delete;
    TCozThread& operator=(const TCozThread&) = delete;
    void Bekle();

private:
    void Execute();

    TFFMotor* FM;
    std::thread FIs;
};
