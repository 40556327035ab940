// TOynatici: the film tools — the sound delay, kept for the item with its resume point, and
// the frame steps, the screenshot.
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_oynatici_ic.h"

#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

void TOynatici::SesGecikmesiDegistir(std::int64_t AFarkMs)
{
    FFilmSecimi.SesGecikmesiMs =
        std::clamp(FFilmSecimi.SesGecikmesiMs + AFarkMs, -IZelvaroMotor::SesGecikmesiSiniriMs,
                   IZelvaroMotor::SesGecikmesiSiniriMs);
    const std::int64_t ms = FFilmSecimi.SesGecikmesiMs;
    if (FMotor && !FBekleyen)
        FMotor->SesGecikmesiAyarla(ms);
    const QString metin = QStringLiteral("Ses gecikmesi: %1 ms")
                              .arg(ms > 0 ? QStringLiteral("+%1").arg(ms) : QString::number(ms));
    emit KisaBildirim(metin);
    DurumYaz(metin);
    KayitIste();
}

void TOynatici::KareAdimi(std::int32_t AYon)
{
    if (!FMotor || FBekleyen || FAcikIndeks < 0 || !FMotor->VideoVar())
        return;
    if (!FMotor->KareAdimi(AYon))
        return;
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    DurumYaz(AYon > 0 ? QStringLiteral("bir kare ileri") : QStringLiteral("bir kare geri"));
    emit DurumDegisti();
}

QString TOynatici::EkranGoruntusuYeri() const
{
    if (!FEkranGoruntusuKlasoru.isEmpty())
        return FEkranGoruntusuKlasoru;
    QString resimler = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (resimler.isEmpty())
        resimler = QDir::homePath();
    return QDir(resimler).filePath(QStringLiteral("Zelvaro"));
}

QString TOynatici::EkranGoruntusuAdi(const QString& ABaslik, std::int64_t AMs)
{
    // The title as a file name: no folder separators, no characters other systems refuse,
    // no control characters; not hidden, not too long.
    QString ad;
    for (const QChar c : ABaslik) {
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            ad += u'_';
        else
            ad += c;
    }
    ad = ad.trimmed();
    while (ad.startsWith(u'.'))
        ad.remove(0, 1);
    if (ad.size() > 100)
        ad.truncate(100);
    if (ad.isEmpty())
        ad = QStringLiteral("Zelvaro");
    const std::int64_t ms = std::max<std::int64_t>(0, AMs);
    return ad + QStringLiteral("_%1-%2-%3.%4.png")
                    .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
                    .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                    .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString TOynatici::EkranGoruntusuAl()
{
    if (!FMotor || FBekleyen || FAcikIndeks < 0 || !FMotor->VideoVar())
        return {};
    const QImage resim = FMotor->EkranGoruntusu();
    if (resim.isNull()) {
        DurumYaz(QStringLiteral("ekran görüntüsü için resim yok"));
        return {};
    }
    const QString klasor = EkranGoruntusuYeri();
    const QString ad = EkranGoruntusuAdi(Baslik(), KonumMs());
    QString yol = QDir(klasor).filePath(ad);
    // A screenshot already there is kept: the new one gets a number.
    for (int n = 2; QFileInfo::exists(yol) && n < 1000; ++n)
        yol = QDir(klasor).filePath(ad.chopped(4) + QStringLiteral(" (%1).png").arg(n));
    QString hata;
    if (!QDir().mkpath(klasor)) {
        hata = QStringLiteral("klasör açılamadı");
    } else {
        QSaveFile dosya(yol);
        if (!dosya.open(QIODevice::WriteOnly)) {
            hata = dosya.errorString();
        } else {
            QImageWriter yazici(&dosya, "png");
            if (!yazici.write(resim)) {
                hata = yazici.errorString();
                dosya.cancelWriting();
            } else if (!dosya.commit()) {
                hata = dosya.errorString();
            }
        }
    }
    if (!hata.isEmpty()) {
        DurumYaz(QStringLiteral("HATA: ekran görüntüsü kaydedilemedi: ") + yol +
                 QStringLiteral(" (") + hata + QStringLiteral(")"));
        GunlukYaz(GunlukMetni(QStringLiteral("ekran goruntusu yazilamadi: ") + yol +
                              QStringLiteral(" - ") + hata));
        return {};
    }
    DurumYaz(QStringLiteral("Ekran görüntüsü: ") + yol);
    GunlukYaz(GunlukMetni(QStringLiteral("ekran goruntusu: ") + yol));
    return yol;
}
