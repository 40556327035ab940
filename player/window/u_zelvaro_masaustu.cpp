// The main window's desktop integration: the player side of MPRIS (TAnaFormDenetimi, a few
// lines per command over the window's own operations), the single-instance hand-over, the
// screensaver rule and the media keys.
#include "u_zelvaro_masaustu.h"

#include "ekran_koruyucu.h"
#include "tek_ornek.h"
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_etiket.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"
#include "u_zelvaro_mpris.h"
#include "u_zelvaro_oynatici.h"
#include "veri_kilidi.h"
#include "x11_pencere.h"
#include "yazma_hedefi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>

namespace {

// How long a later start waits for the running player to confirm. The player answers from
// its event loop, which starts after the window is built (a library scan can take a while).
constexpr int KDevirBeklemeMs = 15000;

// Bridges the QString messages built here to the UTF-16 string that GunlukYaz is given; the result
// owns its copy of the text.
std::u16string U16(const QString& A)
{
    return A.toStdU16String();
}

} // namespace

// The window's side of the bus: every command goes through the window's command table, so a
// bus client does what the buttons, the keys and the menus do.
class TAnaFormDenetimi : public IOynaticiDenetimi {
public:
    explicit TAnaFormDenetimi(TAnaForm& AForm) : FForm(AForm) {}

    // Builds a fresh snapshot on each call. EngeliGuncelle reads it too, so it runs on each signal
    // that the constructor ties to the shared handler, and it should stay cheap.
    TOynaticiDurumu Durum() override
    {
        const TOynatici& o = FForm.Oynatici();
        const TCalmaListesi& liste = o.Liste();
        TOynaticiDurumu d;
        d.Durum = o.Durum();
        d.ListeSayisi = liste.Sayi();
        const std::int32_t acik = o.AcikIndeks();
        // The open index is checked against the list before GetOge. With 3 rows, both -1 and 3
        // skip the block: Indeks, Yol and the tag texts keep their defaults, while the playback
        // fields below are still filled.
        if (acik >= 0 && acik < liste.Sayi()) {
            const TListeOgesi oge = liste.GetOge(acik);
            d.Indeks = acik;
            d.Yol = oge.Yol;
            // The tags' own fields where they were read; else the stream's title or the row's.
            const TOynatici::TParcaEtiketi& e = o.Etiket();
            d.Baslik = e.Baslik.isEmpty() ? o.Baslik() : e.Baslik;
            // An unknown artist leaves the list empty instead of putting an empty name in it.
            if (!e.Sanatci.isEmpty())
                d.Sanatcilar << e.Sanatci;
            d.Album = e.Album;
            // The cover is a local path; FullyEncoded makes it a file URL with reserved characters
            // escaped, a space becoming %20.
            if (!e.KapakDosyasi.isEmpty())
                d.KapakUrl = QUrl::fromLocalFile(e.KapakDosyasi).toString(QUrl::FullyEncoded);
        }
        d.VideoVar = o.VideoVar();
        d.SureMs = o.SureMs();
        d.KonumMs = o.KonumMs();
        d.SesYuzde = o.SesYuzde();
        d.Tekrar = o.Tekrar();
        d.Karisik = o.Karisik();
        d.TamEkran = FForm.Durum().TamEkran;
        d.SonrakiVar = o.SonrakiVar();
        d.OncekiVar = o.OncekiVar();
        d.Hiz = o.Hiz();
        d.EnAzHiz = TOynatici::EnAzHiz;
        d.EnCokHiz = TOynatici::EnCokHiz;
        d.Aciliyor = o.Aciliyor();
        return d;
    }
    void Oynat() override { FForm.KomutCalistir(kmOynat); }
    void Duraklat() override { FForm.KomutCalistir(kmDuraklat); }
    void OynatDuraklat() override { FForm.KomutCalistir(kmOynatDuraklat); }
    void Durdur() override { FForm.KomutCalistir(kmDurdur); }
    void Sonraki() override { FForm.KomutCalistir(kmSonraki); }
    void Onceki() override { FForm.KomutCalistir(kmOnceki); }
    // FBustanArama is up just while the command runs. An Arandi emitted before KomutCalistir
    // returns finds it set, so the handler in TMasaustuBaglantisi does not announce the same seek
    // a second time.
    void KonumaGit(std::int64_t AMs) override
    {
        // The bus answers this seek with Seeked itself.
        FBustanArama = true;
        // std::int64_t can be a plain long, which is a different type from qlonglong, so the cast
        // fixes the type the command receives.
        FForm.KomutCalistir(kmKonumaGit, static_cast<qlonglong>(AMs));
        FBustanArama = false;
    }
    bool YolAc(const QString& AYol, QString& AHata) override
    {
        // Success is judged by whether the list grew, so the count is taken before adding. With 5
        // rows before and 5 after, and no scan running, the call fails with a text; 6 rows, or a
        // scan still running, counts as success.
        const std::int32_t once = FForm.Liste().Sayi();
        try {
            FForm.YollariEkle({AYol}, true);
        } catch (const std::exception& e) {
            // An exception from adding becomes an error text for the caller, so a std::exception
            // does not pass out through the bus call.
            AHata = QString::fromUtf8(e.what());
            return false;
        }
        // A folder is scanned off the window thread: its items come later.
        if (FForm.Liste().Sayi() == once && !FForm.Oynatici().Taraniyor()) {
            AHata = QStringLiteral("eklenecek medya bulunamadı: ") + AYol;
            return false;
        }
        return true;
    }
    void SesAyarla(std::int32_t AYuzde) override { FForm.KomutCalistir(kmSesAyarla, AYuzde); }
    void TekrarAyarla(TTekrarKipi AKip) override
    {
        // The mode travels as its integer value, so renumbering TTekrarKipi changes what the
        // command receives.
        FForm.KomutCalistir(kmTekrarAyarla, static_cast<int>(AKip));
    }
    void KarisikAyarla(bool AKarisik) override { FForm.KomutCalistir(kmKarisikAyarla, AKarisik); }
    void TamEkranAyarla(bool ATamEkran) override
    {
        FForm.KomutCalistir(kmTamEkranAyarla, ATamEkran);
    }
    void OneGetir() override
    {
        // This command runs on each platform; the direct request below it needs an X11 window id,
        // which winId() gives under xcb, hence the platform test.
        FForm.KomutCalistir(kmOneGetir);
        // The user asked for the window by starting the program again: in the user's name,
        // as a task bar does (Qt's request carries an old time and may be refused).
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            X11PencereyiOneGetir(static_cast<std::uint64_t>(FForm.winId()));
    }
    void Kapat() override { FForm.KomutCalistir(kmCikis); }
    void HizAyarla(double AHiz) override { FForm.KomutCalistir(kmHizAyarla, AHiz); }

    // Public because the Arandi handler in TMasaustuBaglantisi reads it; KonumaGit is what sets
    // and clears it.
    bool FBustanArama = false;

private:
    // Held by reference: the form must outlive this object.
    TAnaForm& FForm;
};

// Two starts count as the same player when this text is equal, so differing spellings of one
// folder have to end in one key.
QString TekOrnekAnahtari()
{
    const QString veri = TAnaForm::VeriKlasoruBul(QCoreApplication::applicationDirPath());
    const QString kanonik = QFileInfo(veri).canonicalFilePath();
    // canonicalFilePath resolves links but is empty for a folder that does not exist yet. The
    // fallback then makes the path absolute against the current directory and tidies it, so
    // /a/b/../c becomes /a/c.
    return kanonik.isEmpty() ? QDir::cleanPath(QDir::current().absoluteFilePath(veri)) : kanonik;
}

std::optional<int> TekOrnekBaslat(TTekOrnek& ATekOrnek)
{
    const TFormOrtami ortam = TAnaForm::ProgramOrtami();
    QStringList yollar;
    // Paths are made absolute here, in the process that was given them, because the running player
    // can have another working directory.
    for (const QString& y : ortam.Yollar)
        yollar << TTekOrnek::MutlakYol(y);
    switch (ATekOrnek.Baslat(yollar, KDevirBeklemeMs, ortam.YalnizEkle)) {
    case TTekOrnek::tbSunucu:
        return std::nullopt;
    case TTekOrnek::tbDevredildi:
        GunlukYaz(U16(QStringLiteral("tek oynatici: calisan oynaticiya devredildi (%1 yol)")
                          .arg(yollar.size())));
        return 0;
    case TTekOrnek::tbYanitsiz:
        GunlukYaz(U16(QStringLiteral("tek oynatici: ") + ATekOrnek.SonHata()));
        std::fputs("Zelvaro zaten çalışıyor, ama yolları aldığını doğrulamadı.\n", stderr);
        return 1;
    case TTekOrnek::tbKorumasiz:
        // Leaves the switch for the code below it: without a guard this process logs the reason
        // and goes on as a player.
        break;
    }
    GunlukYaz(U16(QStringLiteral("tek oynatici korumasiz: ") + ATekOrnek.SonHata()));
    return std::nullopt;
}

// AKayitYok is written only on the last path, where another player holds the lock and the
// hand-over did not succeed. The other returns leave it as the caller passed it.
std::optional<int> VeriKilidiBaslat(TVeriKilidi& AKilit, const TTekOrnek& ATekOrnek,
                                    QString& AKayitYok)
{
    switch (AKilit.Al()) {
    case TVeriKilidi::vkAlindi:
        if (!AKilit.AyrilanDosya().isEmpty())
            GunlukYaz(U16(QStringLiteral("veri kilidi: kenara alindi: ") + AKilit.AyrilanDosya()));
        // When the guard is not listening, an empty path is written; a later start that reads an
        // empty socket skips the hand-over. A failed write is logged and the lock is kept.
        if (!AKilit.SoketYaz(ATekOrnek.Dinliyor() ? ATekOrnek.SoketYolu() : QString()))
            GunlukYaz(U16(QStringLiteral("veri kilidi: soket yazilamadi: ") + AKilit.Yol()));
        // Leftovers are removed only in this case, with the lock held: without it, a temporary
        // file could belong to a save that another player is still making. The data folder is
        // taken from the lock file's own path.
        for (const QString& yol :
             AKilit.ArtiklariTemizle(VeriKlasoruDosyalari(QFileInfo(AKilit.Yol()).path())))
            GunlukYaz(U16(QStringLiteral("veri klasoru: yarim kalan kayit silindi: ") + yol));
        return std::nullopt;
    case TVeriKilidi::vkKilitsiz:
        // Running on without a lock does not set AKayitYok, unlike the case where another player
        // owns the folder.
        GunlukYaz(U16(QStringLiteral("veri kilidi yok: ") + AKilit.Neden()));
        return std::nullopt;
    case TVeriKilidi::vkBaskasinda:
        break;
    }
    const QString soket = AKilit.SahibininSoketi();
    if (!soket.isEmpty()) {
        const TFormOrtami ortam = TAnaForm::ProgramOrtami();
        QStringList yollar;
        for (const QString& y : ortam.Yollar)
            yollar << TTekOrnek::MutlakYol(y);
        QString neden;
        // Only a confirmed hand-over ends this process. Other results are logged with their
        // reason, and the start goes on without saving.
        if (TTekOrnek::Devret(soket, yollar, KDevirBeklemeMs, ortam.YalnizEkle, neden) ==
            TTekOrnek::tbDevredildi) {
            GunlukYaz(U16(QStringLiteral("veri kilidi: calisan oynaticiya devredildi (%1 yol): ")
                              .arg(yollar.size()) +
                          soket));
            return 0;
        }
        GunlukYaz(U16(QStringLiteral("veri kilidi: devredilemedi: ") + neden));
    }
    // Reached both when the owner named no socket and when the hand-over to its socket failed.
    AKayitYok = QStringLiteral("bu veri klasörünü başka bir Zelvaro kullanıyor: oturum, liste ve "
                               "ayarlar kaydedilmeyecek (") +
                AKilit.Yol() + u')';
    GunlukYaz(U16(QStringLiteral("veri klasorunu baska bir oynatici kullaniyor, kayit yok: ") +
                  AKilit.Yol()));
    return std::nullopt;
}

// The clean-up in VeriKilidiBaslat looks for leftovers beside these files, so a new file that is
// saved by replacement in the data folder has to be added here as well.
QStringList VeriKlasoruDosyalari(const QString& AVeriKlasoru)
{
    QStringList hedefler;
    for (const QString& yol : {AVeriKlasoru + QStringLiteral("/son_liste.m3u8"),
                               AVeriKlasoru + QStringLiteral("/zelvaro.ini"),
                               TEtiketDoldurucu::OnbellekYolu(AVeriKlasoru),
                               TEtiketDoldurucu::EskiOnbellekYolu(AVeriKlasoru)}) {
        QString neden;
        const QString hedef = YazmaHedefi(yol, neden);
        // A path whose write target cannot be determined is left out; the reason in neden is
        // dropped, and the remaining files are still handled.
        if (!hedef.isEmpty())
            hedefler << hedef;
    }
    return hedefler;
}

// FDenetim is made in the initializer list because the MPRIS server built in the body takes a
// reference to it. The signals are connected after both exist, and the closing EngeliGuncelle
// covers the state the player already has.
TMasaustuBaglantisi::TMasaustuBaglantisi(TAnaForm& AForm, TTekOrnek* ATekOrnek, QObject* AParent)
    : QObject(AParent), FForm(AForm), FDenetim(std::make_unique<TAnaFormDenetimi>(AForm)),
      FEngel(std::make_unique<TEkranKoruyucuEngeli>(QStringLiteral("Zelvaro")))
{
    // The window belongs to the desktop file (Wayland app id, the shell's launcher icon).
    QGuiApplication::setDesktopFileName(MasaustuKimligi);
    // Without a matching theme icon the application's present window icon stays.
    if (QIcon::hasThemeIcon(MasaustuKimligi))
        QApplication::setWindowIcon(QIcon::fromTheme(MasaustuKimligi));

    if (ATekOrnek) {
        // Queued: the paths are added from the event loop, as a drop is, so an unreadable list
        // file among them reaches the application's error box like any handler's.
        connect(
            ATekOrnek, &TTekOrnek::Istendi, this,
            [this](const QStringList& AYollar, bool AOynat) { YollarGeldi(AYollar, AOynat); },
            Qt::QueuedConnection);
    }

    FMpris = std::make_unique<TMprisSunucusu>(*FDenetim, MasaustuKimligi);
    // A failed start is logged and nothing more: the object is kept, and the player works on
    // without the bus.
    if (FMpris->Baslat())
        GunlukYaz(U16(QStringLiteral("mpris: ") + FMpris->ServisAdi()));
    else
        GunlukYaz(U16(QStringLiteral("mpris yok: ") + FMpris->SonHata()));

    // The bus and the screensaver follow the playback object's signals: nothing polls.
    TOynatici* o = &FForm.Oynatici();
    // One handler serves all the signals below but Arandi. It needs no argument, since
    // EngeliGuncelle reads the whole state again.
    const auto degisti = [this] {
        if (FMpris)
            FMpris->Karsilastir();
        EngeliGuncelle();
    };
    connect(o, &TOynatici::DurumDegisti, this, degisti);
    connect(o, &TOynatici::ParcaDegisti, this, degisti);
    connect(o, &TOynatici::BaslikDegisti, this, degisti);
    connect(o, &TOynatici::GoruntuDegisti, this, degisti);
    connect(o, &TOynatici::SesDegisti, this, degisti);
    connect(o, &TOynatici::KiplerDegisti, this, degisti);
    connect(o, &TOynatici::HizDegisti, this, degisti);
    connect(o, &TOynatici::ListeDegisti, this, degisti);
    connect(&FForm, &TAnaForm::TamEkranDegisti, this, degisti);
    // Seeks have their own handler because the new position has to be passed on. A seek made in
    // the window is announced here; one that came through KonumaGit is skipped.
    connect(o, &TOynatici::Arandi, this, [this](std::int64_t AMs) {
        if (FMpris && !FDenetim->FBustanArama)
            FMpris->ArandiBildir(AMs);
    });
    // The signals tell only of later changes, so the rule is applied once to the state at
    // construction.
    EngeliGuncelle();
}

TMasaustuBaglantisi::~TMasaustuBaglantisi()
{
    // The server refers to FDenetim, so it goes while that object still exists.
    FMpris.reset();
    FEngel.reset();
}

// An empty AYollar, as from a second start without arguments, still brings the window forward.
void TMasaustuBaglantisi::YollarGeldi(const QStringList& AYollar, bool AOynat)
{
    GunlukYaz(
        U16(QStringLiteral("tek oynatici: yeni baslatmadan %1 yol geldi").arg(AYollar.size())));
    FDenetim->OneGetir();
    // Both values go in one command; the map's keys are the names its receiver has to look up.
    FForm.KomutCalistir(kmYollarGeldi, QVariantMap{{QStringLiteral("yollar"), AYollar},
                                                   {QStringLiteral("oynat"), AOynat}});
}

void TMasaustuBaglantisi::EngeliGuncelle()
{
    const TOynaticiDurumu d = FDenetim->Durum();
    // Ayarla is given the full condition each time, also when nothing relevant changed. Paused
    // video and playing audio both give false.
    FEngel->Ayarla(d.Durum == odOynuyor && d.VideoVar, QStringLiteral("Video oynatılıyor"));
}

// Picks a screen first, by shared area and then by distance, and clamps the corner to that screen
// afterwards.
QPoint PencereYeriSinirla(const QRect& AKayitli, const QList<QRect>& AEkranlar)
{
    if (AEkranlar.isEmpty())
        return AKayitli.topLeft();
    // Widened before multiplying, so the product is computed in 64 bits.
    const auto alan = [](const QRect& A) {
        return static_cast<qint64>(A.width()) * static_cast<qint64>(A.height());
    };
    // Distance from the window's centre to a screen (0 inside it), squared.
    const auto uzaklik = [&AKayitli](const QRect& AEkran) {
        const QPoint m = AKayitli.center();
        // At most one of the two differences is positive. For a screen spanning 0 to 1919, a
        // centre at 2000 gives 81, one at -50 gives 50, and one at 700 gives 0.
        const qint64 dx =
            std::max({qint64{0}, qint64{AEkran.left()} - m.x(), qint64{m.x()} - AEkran.right()});
        const qint64 dy =
            std::max({qint64{0}, qint64{AEkran.top()} - m.y(), qint64{m.y()} - AEkran.bottom()});
        return dx * dx + dy * dy;
    };
    const QRect* secilen = nullptr;
    // Starting at 0 with a strict comparison means a screen that shares no area is not chosen, and
    // of equal areas the earlier screen wins.
    qint64 enCok = 0;
    for (const QRect& e : AEkranlar) {
        const qint64 a = alan(e.intersected(AKayitli));
        if (a > enCok) {
            enCok = a;
            secilen = &e;
        }
    }
    // The window lies off all the screens, for instance after a monitor was unplugged. The search
    // starts from the first screen, which also wins ties.
    if (!secilen) {
        secilen = &AEkranlar.front();
        for (const QRect& e : AEkranlar)
            if (uzaklik(e) < uzaklik(*secilen))
                secilen = &e;
    }
    const QRect& e = *secilen;
    // QRect::right() is left + width - 1, hence the + 1. On a screen 1920 wide at 0, a window 800
    // wide stored at 1500 moves to 1120. One 2000 wide gets the limit -80, and the outer max
    // brings it back to 0; swapping min and max would leave its left edge off the screen.
    const int x = std::max(e.left(), std::min(AKayitli.x(), e.right() + 1 - AKayitli.width()));
    const int y = std::max(e.top(), std::min(AKayitli.y(), e.bottom() + 1 - AKayitli.height()));
    return {x, y};
}

std::optional<QPoint> KayitliPencereYeri(const QString& AIni, const QSize& ABoyut)
{
    const TIniDosyasi ini(AIni);
    if (!ini.Var())
        return std::nullopt;
    // INT_MIN marks a missing key, because 0 and negative values are real positions: a screen left
    // of the primary one has negative x.
    const std::int32_t sol = ini.SayiOku(u"zelvaro", u"sol", INT_MIN);
    const std::int32_t ust = ini.SayiOku(u"zelvaro", u"ust", INT_MIN);
    if (sol == INT_MIN || ust == INT_MIN || !PencereYeriSaklanir())
        return std::nullopt;
    QList<QRect> ekranlar;
    // availableGeometry leaves out the areas that panels and docks reserve, where the system
    // reports them.
    for (const QScreen* e : QGuiApplication::screens())
        ekranlar << e->availableGeometry();
    return PencereYeriSinirla(QRect(QPoint(sol, ust), ABoyut), ekranlar);
}

bool PencereYeriSaklanir()
{
    // A prefix test, so that platform names such as wayland-egl match too.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
