// Internet radio in the FFmpeg engine: the title the stream gives (zlv_akis_basligi), asked
// for by the decode thread, which alone uses the session, and handed to the window under the
// frame lock with a notification.
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_motor_ff_ic.h"

#include "u_zelvaro_gunluk.h"

QString TFFMotor::AkisBasligi()
{
    std::lock_guard kilit(FKilit);
    return FAkisBasligi;
}

void TFFMotor::AkisBasliginiDenetle()
{
    if (FFFilm.AkisBasligi == nullptr || FCtx == nullptr)
        return;
    const std::int64_t simdi = SaatMs();
    if (FCozAkisBasligiMs >= 0 && simdi - FCozAkisBasligiMs < AkisBasligiAraligiMs)
        return;
    FCozAkisBasligiMs = simdi;
    char baslik[512];
    if (FFFilm.AkisBasligi(FCtx, baslik, sizeof baslik) < 0 || FCozAkisBasligi == baslik)
        return;
    FCozAkisBasligi = baslik;
    const QString yeni = QString::fromUtf8(baslik);
    {
        std::lock_guard kilit(FKilit);
        FAkisBasligi = yeni;
    }
    IpGunlukYaz(QStringLiteral("FF: akis basligi: ") + yeni);
    Bildir();
}
