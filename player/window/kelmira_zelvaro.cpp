// Program entry of the player.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_uygulama.h"
#include "u_zelvaro_bilgi_secenegi.h"
#include "u_zelvaro_masaustu.h"
#include "u_zelvaro_oynatici.h"

#include "bellek.h"
#include "tek_ornek.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_liste.h"
#include "veri_kilidi.h"

#include <cstdio>

#include <QCoreApplication>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace {

std::string ProgramDosyasi()
{
    std::error_code hata;
    const std::filesystem::path yol = std::filesystem::read_symlink("/proc/self/exe", hata);
    return hata ? std::string() : yol.string();
}

// Command-line names that are not UTF-8 cannot be carried as texts without losing their
// bytes: each is told in the log and on the standard error, never dropped without a word.
int GecersizAdlariBildir(int argc, char** argv)
{
    int sayi = 0;
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView Ad(argv[i]);
        if (Ad == YalnizEkleSecenegi.toUtf8() || TCalmaListesi::AdKorunurMu(Ad))
            continue;
        const QString Goster = TCalmaListesi::AdGoster(Ad);
        GunlukYaz((QStringLiteral("komut satiri: dosya adi UTF-8 degil, eklenemedi: ") + Goster)
                      .toStdU16String());
        std::fprintf(stderr, "Zelvaro: dosya adı UTF-8 değil, eklenemedi: %s\n",
                     Goster.toUtf8().constData());
        ++sayi;
    }
    return sayi;
}

// The playback object while the message loop runs. Qt ends the process with exit() when the
// display goes away (the X server ended, the connection broke): the session is saved from
// the exit handler then, as a normal close would have saved it.
TOynatici* GCalisanOynatici = nullptr;

extern "C" void CikistaKaydet()
{
    TOynatici* o = std::exchange(GCalisanOynatici, nullptr);
    if (!o)
        return;
    GunlukYaz("ekran baglantisi koptu: oturum kaydediliyor");
    o->KapanisKaydi();
    GunlukYaz("Run bitti (ekran baglantisi koptu)");
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before the log, Qt and the single-instance guard start.
    if (const std::optional<int> bilgi = BilgiSecenegiIsle(argc, argv))
        return *bilgi;
    GunlukBaslat();
    // glibc's allocator has no spin-instead-of-sleep setting; its policy for picture-sized
    // blocks is set here instead, before any other thread runs.
    BellekAyiricisiniAyarla();
    GunlukYaz("--- Zelvaro basliyor: " + ProgramDosyasi());
    try {
        // The system engine embeds its picture through X11: prefer xcb when a display exists
        // and the user chose no platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        TZelvaroUygulama uygulama(argc, argv);
        uygulama.SinyalleriBagla();
        const int gecersizAd = GecersizAdlariBildir(argc, argv);
        // Desktop: a later start hands its paths to the running player and ends here.
        TTekOrnek tekOrnek(TekOrnekAnahtari());
        if (const std::optional<int> cikis = TekOrnekBaslat(tekOrnek))
            return *cikis;
        if (!tekOrnek.Dinliyor())
            std::fprintf(stderr,
                         "Zelvaro: tek oynatıcı koruması yok, ikinci bir oynatıcı da "
                         "açılabilir (%s)\n",
                         tekOrnek.SonHata().toUtf8().constData());
        // One writer per data folder, whatever runtime folder the guard used.
        TVeriKilidi veriKilidi(TAnaForm::VeriKlasoruBul(QCoreApplication::applicationDirPath()));
        TFormOrtami ortam = TAnaForm::ProgramOrtami();
        if (const std::optional<int> cikis = VeriKilidiBaslat(veriKilidi, tekOrnek, ortam.KayitYok))
            return *cikis;
        if (!ortam.KayitYok.isEmpty())
            std::fprintf(stderr, "Zelvaro: %s\n", ortam.KayitYok.toUtf8().constData());
        OrtamiBaslat();
        TMotorFabrikasi motorlar;
        auto form = std::make_unique<TAnaForm>(ortam, motorlar);
        uygulama.AnaPencereAyarla(form.get());
        // What the log and the standard error told, the window tells as well.
        QStringList uyarilar;
        if (gecersizAd > 0)
            uyarilar << QStringLiteral("%1 dosya adı UTF-8 değil, eklenemedi").arg(gecersizAd);
        if (!tekOrnek.Dinliyor())
            uyarilar << QStringLiteral("tek oynatıcı koruması yok: ") + tekOrnek.SonHata();
        if (!ortam.KayitYok.isEmpty())
            uyarilar << ortam.KayitYok;
        uyarilar << form->Oynatici().BildirilenSorunlar();
        if (!uyarilar.isEmpty())
            form->Oynatici().DurumYaz(QStringLiteral("UYARI: ") +
                                      uyarilar.join(QStringLiteral(" | ")));
        // Desktop: MPRIS, hand-overs from later starts, screensaver, media keys.
        auto masaustu = std::make_unique<TMasaustuBaglantisi>(*form, &tekOrnek);
        form->show();
        GunlukYaz("ana form kuruldu, Run");
        GCalisanOynatici = &form->Oynatici();
        std::atexit(CikistaKaydet);
        uygulama.exec();
        GCalisanOynatici = nullptr;
        masaustu.reset(); // Desktop: screensaver given back, off the bus.
        form->MotorGunlukleriniKapat();
        // Opens still running (a silent server) are called off and joined as the playback
        // object goes with the window.
        GunlukYaz("Run bitti (normal cikis)");
        uygulama.AnaPencereAyarla(nullptr);
        form.reset();
        OrtamiBitir();
    } catch (const std::exception&) {
        IstisnaYaz("program");
    }
    return 0;
}
