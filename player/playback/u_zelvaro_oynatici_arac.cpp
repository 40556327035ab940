// TOynatici: the film tools — the sound delay, kept for the item with its resume point, and
// the frame steps, the screenshot, the A-B loop, the shape of the pictures, interlaced
// pictures made whole.
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_oynatici_ic.h"

#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// Each tool changes a value held in the object or asks the engine for something, then reports
// through DurumYaz, and in some cases also through KisaBildirim. Settings are stored first and
// passed to FMotor only while it exists and FBekleyen is not set, so a change made without a ready
// engine still stays in the object. Frame steps, screenshots and A-B presses instead do nothing in
// that state. The A-B loop is driven by a timer that compares the position with two marks, where
// -1 means unset, and AbSifirla clears both.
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
    // When the engine refuses the step, the pause display, the position timer and the status line
    // stay as they were.
    if (!FMotor->KareAdimi(AYon))
        return;
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    DurumYaz(AYon > 0 ? QStringLiteral("bir kare ileri") : QStringLiteral("bir kare geri"));
    emit DurumDegisti();
}

// Only builds the path; EkranGoruntusuAl creates the folder when it saves. A folder set by the
// user is taken as it is, the default gets its own subfolder.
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
    // Each refused character becomes one underscore, so "AC/DC: Live" gives "AC_DC_ Live".
    for (const QChar c : ABaslik) {
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            ad += u'_';
        else
            ad += c;
    }
    ad = ad.trimmed();
    while (ad.startsWith(u'.'))
        ad.remove(0, 1);
    // The limit counts UTF-16 units of the title alone; the time and extension are added after it
    // and are never cut.
    if (ad.size() > 100)
        ad.truncate(100);
    // Reached by a blank title or one made only of dots, such as "...".
    if (ad.isEmpty())
        ad = QStringLiteral("Zelvaro");
    const std::int64_t ms = std::max<std::int64_t>(0, AMs);
    // 3723045 ms gives "_01-02-03.045.png". The title is joined outside the arg() chain, so a "%1"
    // inside it is not taken for a placeholder.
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
    // The name ends in ".png"; the numbering below chops those four characters off and starts at
    // 2, giving "name (2).png".
    const QString ad = EkranGoruntusuAdi(Baslik(), KonumMs());
    QString yol = QDir(klasor).filePath(ad);
    // A screenshot already there is kept: the new one gets a number.
    for (int n = 2; QFileInfo::exists(yol) && n < 1000; ++n)
        yol = QDir(klasor).filePath(ad.chopped(4) + QStringLiteral(" (%1).png").arg(n));
    QString hata;
    if (!QDir().mkpath(klasor)) {
        hata = QStringLiteral("klasör açılamadı");
    } else {
        // QSaveFile writes to a temporary file and puts it under the final name only at commit(),
        // so a failed write leaves no half-written picture there.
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

namespace {
// How often the A-B loop looks at the position while both marks are set.
constexpr int AbAraligiMs = 15;
} // namespace

// One key steps through three states: no mark sets A, A alone sets B and starts the loop, both set
// clears them.
void TOynatici::AbDongusu()
{
    if (!FMotor || FBekleyen || FAcikIndeks < 0)
        return;
    const std::int64_t simdi = KonumMs();
    QString metin;
    if (FAbA < 0) {
        FAbA = simdi;
        metin = QStringLiteral("A-B döngüsü: A = ") + SureYazisi(FAbA);
    } else if (FAbB < 0) {
        if (simdi == FAbA)
            return; // no length yet
        // B must be computed before A is overwritten. With A at 60000 and a second press at 45000,
        // the loop becomes 45000 to 60000; in the other order both would be 45000.
        FAbB = std::max(simdi, FAbA);
        FAbA = std::min(simdi, FAbA);
        metin = QStringLiteral("A-B döngüsü: ") + SureYazisi(FAbA) + QStringLiteral(" - ") +
                SureYazisi(FAbB);
        if (!FAbSayaci) {
            FAbSayaci = new QTimer(this);
            FAbSayaci->setTimerType(Qt::PreciseTimer);
            connect(FAbSayaci, &QTimer::timeout, this, &TOynatici::AbDenetle);
        }
        FAbSayaci->start(AbAraligiMs);
        // A press at the later mark is already at B, so this check jumps back to A without waiting
        // for the first tick.
        AbDenetle();
    } else {
        AbSifirla();
        metin = QStringLiteral("A-B döngüsü kapalı");
    }
    emit AbDegisti();
    emit KisaBildirim(metin);
    DurumYaz(metin);
}

void TOynatici::AbDenetle()
{
    if (FAbA < 0 || FAbB < 0 || !FMotor || FBekleyen)
        return;
    const TOynatmaDurumu d = Durum();
    if (d != odOynuyor && d != odDuraklatti)
        return;
    const std::int64_t simdi = KonumMs();
    // The loop covers A up to but not including B: with 45000 and 60000, 59999 plays on, while
    // 60000 and 44999 both go to A. Seeking out of the loop by hand is therefore undone at the
    // next tick.
    if (simdi >= FAbB || simdi < FAbA)
        FMotor->KonumaGit(FAbA);
}

void TOynatici::AbSifirla()
{
    // Read before the marks are cleared, so the signal goes out only when there was something to
    // clear; 0 counts as a set mark.
    const bool vardi = FAbA >= 0;
    FAbA = FAbB = -1;
    if (FAbSayaci)
        FAbSayaci->stop();
    if (vardi)
        emit AbDegisti();
}

double TOynatici::EnBoyOrani(int ASira)
{
    // The order must match the names in EnBoyOraniAdi, since one index picks from both. 0.0 stands
    // for automatic and is also the answer for an index out of range.
    static constexpr double Oranlar[EnBoyOraniSayisi] = {0.0, 16.0 / 9.0, 4.0 / 3.0, 2.35};
    return ASira >= 0 && ASira < EnBoyOraniSayisi ? Oranlar[ASira] : 0.0;
}

QString TOynatici::EnBoyOraniAdi(int ASira)
{
    static const char* const Adlar[EnBoyOraniSayisi] = {"Otomatik", "16:9", "4:3", "2,35:1"};
    return QString::fromUtf8(Adlar[ASira >= 0 && ASira < EnBoyOraniSayisi ? ASira : 0]);
}

void TOynatici::EnBoyOraniDegistir()
{
    FEnBoyOraniSirasi = (FEnBoyOraniSirasi + 1) % EnBoyOraniSayisi;
    if (FMotor && !FBekleyen)
        FMotor->EnBoyOraniAyarla(EnBoyOrani(FEnBoyOraniSirasi));
    const QString metin = QStringLiteral("En-boy oranı: ") + EnBoyOraniAdi(FEnBoyOraniSirasi);
    emit KisaBildirim(metin);
    DurumYaz(metin);
}

void TOynatici::GecmeliDegistir()
{
    // Goes from automatic to off to on and back to automatic.
    FGecmeli = FGecmeli == IZelvaroMotor::gkOtomatik ? IZelvaroMotor::gkKapali
               : FGecmeli == IZelvaroMotor::gkKapali ? IZelvaroMotor::gkAcik
                                                     : IZelvaroMotor::gkOtomatik;
    if (FMotor && !FBekleyen)
        FMotor->GecmeliAyarla(FGecmeli);
    const QString metin = QStringLiteral("Geçmeli tarama düzeltme: ") +
                          (FGecmeli == IZelvaroMotor::gkOtomatik ? QStringLiteral("Otomatik")
                           : FGecmeli == IZelvaroMotor::gkKapali ? QStringLiteral("Kapalı")
                                                                 : QStringLiteral("Açık"));
    emit KisaBildirim(metin);
    DurumYaz(metin);
}
