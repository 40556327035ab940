// TOynatici: the engines and the fallback between them, opening off the window thread,
// playback control, navigation of the list, the volume and the status text.
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_acici.h"
#include "u_zelvaro_oturum_yazicisi.h"
#include "u_zelvaro_oynatici_ic.h"

#include "kapak_onbellegi.h"
#include "u_zelvaro_adres.h"
#include "u_zelvaro_etiket.h"
#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_kapatici.h"
#include "u_zelvaro_motor_ds.h"
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_tarayici.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <tuple>

namespace {

// The program-wide pseudo-random generator the shuffle order draws from, seeded once.
std::mt19937& ProgramUreteci()
{
    static std::mt19937 uretec(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return uretec;
}

// How long an unplayable item shows its reason before the next one opens.
constexpr int AtlamaBeklemesiMs = 1000;
// The position is announced this often while playing.
constexpr int KonumAraligiMs = 500;
// "Previous" within this much of an item's start goes to the item before.
constexpr std::int64_t OncekiEsigiMs = 3000;

// One Ac at a time on an engine instance (a factory may hand out the same one again).
std::shared_ptr<std::mutex> AcmaKilidi(IZelvaroMotor* AMotor)
{
    static std::mutex harita;
    static std::map<IZelvaroMotor*, std::weak_ptr<std::mutex>> kilitler;
    const std::lock_guard<std::mutex> k(harita);
    std::shared_ptr<std::mutex> m = kilitler[AMotor].lock();
    if (!m) {
        // Engines come and go (a busy one is replaced by a spare): the locks no open holds
        // any more are forgotten, so the map stays as small as the opens running.
        std::erase_if(kilitler, [AMotor](const auto& AGiris) {
            return AGiris.first != AMotor && AGiris.second.expired();
        });
        m = std::make_shared<std::mutex>();
        kilitler[AMotor] = m;
    }
    return m;
}

// The engines' notifications (WM_MOTOR_OLAY) to their playback object; never shown.
class TMotorBildirimAlici final : public QWidget {
public:
    explicit TMotorBildirimAlici(TOynatici& AOynatici) : FOynatici(AOynatici)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    bool event(QEvent* AOlay) override
    {
        if (AOlay->type() != MotorOlayTuru)
            return QWidget::event(AOlay);
        FOynatici.MotorOlayi();
        return true;
    }

private:
    TOynatici& FOynatici;
};

} // namespace

struct TOynatici::TTaramaSonucu {
    TKlasorTarayici::TSonuc Sonuc;
};

struct TOynatici::TAcilisSonucu {
    std::uint64_t No = 0;
    std::uint64_t Is = 0; // the opener's job (TAcici)
    std::int32_t Indeks = -1;
    QString Yol;
    std::shared_ptr<IZelvaroMotor> FF; // tried first; null without an FFmpeg engine
    std::shared_ptr<IZelvaroMotor> DS; // the fallback
    std::shared_ptr<std::mutex> FFKilidi, DSKilidi;
    // The closes handed over before this open: the engines may be among them.
    std::shared_ptr<TKapatmaSirasi> Kapatmalar;
    std::uint64_t KapatmaNo = 0;
    std::shared_ptr<IZelvaroMotor> Acilan; // the engine that opened the item; null: none
    QString FFHata, DSHata;
    double KazancDb = 0.0, Tepe = 0.0; // its ReplayGain
    TOynatici::TParcaEtiketi Etiket;
};

std::shared_ptr<IZelvaroMotor> TMotorFabrikasi::FFMotoru(QString& ANeden, TFFMotor*& ACizici)
{
    ACizici = nullptr;
    if (!TFFMotor::Kullanilabilir(ANeden))
        return nullptr;
    auto ff = std::make_shared<TFFMotor>();
    ACizici = ff.get();
    return ff;
}

std::shared_ptr<IZelvaroMotor> TMotorFabrikasi::DSMotoru()
{
    return std::make_shared<TDirectShowMotor>();
}

TOynatici::TOynatici(IMotorFabrikasi& AFabrika, QWidget* AVideo, QObject* AParent)
    : QObject(AParent), FFabrika(AFabrika), FVideo(AVideo),
      FBildirim(std::make_unique<TMotorBildirimAlici>(*this))
{
    FCalma = std::make_unique<TCalmaListesi>();
    FCalma->UreteciAyarla(&ProgramUreteci());
    FAlici = std::make_shared<TAlici>();
    FAlici->Oynatici = this;
    FAcici = std::make_unique<TAcici>();
    FKapatici = std::make_unique<TKapatici>([alici = FAlici] {
        const std::lock_guard<std::mutex> kilit(alici->Kilit);
        if (TOynatici* o = alici->Oynatici)
            QMetaObject::invokeMethod(
                o, [o] { o->KapananlariBirak(); }, Qt::QueuedConnection);
    });

    FAtlamaSayaci = new QTimer(this);
    FAtlamaSayaci->setSingleShot(true);
    FAtlamaSayaci->setInterval(AtlamaBeklemesiMs);
    connect(FAtlamaSayaci, &QTimer::timeout, this, [this] { BozukAtla(); });

    FKonumSayaci = new QTimer(this);
    FKonumSayaci->setInterval(KonumAraligiMs);
    connect(FKonumSayaci, &QTimer::timeout, this, [this] { KonumBildir(); });

    FKayitSayaci = new QTimer(this);
    FKayitSayaci->setSingleShot(true);
    connect(FKayitSayaci, &QTimer::timeout, this, [this] { OtomatikKayitTiki(); });
    FOynarkenSayaci = new QTimer(this);
    FOynarkenSayaci->setSingleShot(true);
    connect(FOynarkenSayaci, &QTimer::timeout, this, [this] { OtomatikKayitTiki(); });

    FTarayici = std::make_unique<TKlasorTarayici>(
        [alici = FAlici, son = std::chrono::steady_clock::time_point{}](
            std::uint64_t ANo, std::int32_t ABulunan) mutable {
            // The count as it goes, at most five times a second.
            const auto simdi = std::chrono::steady_clock::now();
            if (simdi - son < std::chrono::milliseconds(200))
                return;
            son = simdi;
            const std::lock_guard<std::mutex> kilit(alici->Kilit);
            if (TOynatici* o = alici->Oynatici)
                QMetaObject::invokeMethod(
                    o, [o, ANo, ABulunan] { o->TaramaIlerledi(ANo, ABulunan); },
                    Qt::QueuedConnection);
        },
        [alici = FAlici](TKlasorTarayici::TSonuc ASonuc) {
            auto sonuc = std::make_shared<TTaramaSonucu>();
            sonuc->Sonuc = std::move(ASonuc);
            const std::lock_guard<std::mutex> kilit(alici->Kilit);
            if (TOynatici* o = alici->Oynatici)
                QMetaObject::invokeMethod(
                    o, [o, sonuc] { o->TaramaGeldi(sonuc); }, Qt::QueuedConnection);
        });

    MotorlariKur(AFabrika);
}

TOynatici::~TOynatici()
{
    {
        const std::lock_guard<std::mutex> kilit(FAlici->Kilit);
        FAlici->Oynatici = nullptr;
    }
    // Every open is called off and its thread joined (the decoder's interrupt callback and
    // the framework's preroll give up at their next wait); an engine that opened all the same
    // is closed here, on the window thread, with the rest.
    FBekleyen = 0;
    FErtelenen = -1;
    FAcici->Durdur();
    for (const std::shared_ptr<TAcilisSonucu>& a : FAcilislar)
        if (a->Acilan)
            a->Acilan->Kapat();
    FAcilislar.clear();
    FMesgul.clear();
    // A scan still running stops at its next entry.
    FTarayici.reset();
    // What the closer still has is closed before its thread ends; the engines come back here.
    FKapatici->Durdur();
    KapananlariBirak();
    FKapatici.reset();
    if (FMotor)
        FMotor->Kapat();
    FMotor = nullptr;
    FMotorFFI = nullptr;
    FMotorDS = nullptr;
    FMotorFF = nullptr;
}

void TOynatici::MotorlariKur(IMotorFabrikasi& AFabrika)
{
    FMotorDS = AFabrika.DSMotoru();
    QString neden;
    TFFMotor* cizici = nullptr;
    if (auto ff = AFabrika.FFMotoru(neden, cizici)) {
        FMotorFF = cizici;
        FMotorFFI = std::move(ff);
        FMotorNotu = FMotorFFI->Ad() + QStringLiteral(" + DirectShow yedek");
        FMotor = FMotorFFI;
    } else {
        FMotor = FMotorDS;
        FMotorFF = nullptr;
        FMotorNotu =
            FMotorDS->Ad() + QStringLiteral(" (ffmpeg yok: ") + neden + QStringLiteral(")");
    }
    GunlukYaz((QStringLiteral("motorlar: ") + FMotorNotu).toStdU16String());
}

int TOynatici::AciciIpleri() const
{
    return FAcici->IpSayisi();
}

void TOynatici::MotorGunlukleriniKapat()
{
    // The opens still under way end first (called off, joined): their engines log on their
    // threads. What they opened is closed by the destructor.
    FAcici->Durdur();
    if (FMotorFF)
        FMotorFF->IpGunlugunuKapat();
}

// --- reading ---

TOynatmaDurumu TOynatici::Durum() const
{
    return FMotor ? FMotor->Durum() : odKapali;
}

bool TOynatici::Bosta() const
{
    if (FBekleyen)
        return false;
    const TOynatmaDurumu d = Durum();
    return d == odKapali || d == odDurdu || d == odHata;
}

bool TOynatici::VideoVar() const
{
    const TOynatmaDurumu d = Durum();
    return d != odKapali && d != odHata && FMotor->VideoVar();
}

std::int64_t TOynatici::SureMs() const
{
    const TOynatmaDurumu d = Durum();
    return d != odKapali && d != odHata ? FMotor->SureMs() : 0;
}

std::int64_t TOynatici::KonumMs() const
{
    const TOynatmaDurumu d = Durum();
    return d != odKapali && d != odHata ? FMotor->KonumMs() : 0;
}

QString TOynatici::Baslik() const
{
    if (!FAkisBasligi.isEmpty())
        return FAkisBasligi;
    return FAcikIndeks >= 0 && FAcikIndeks < FCalma->Sayi() ? FCalma->GetOge(FAcikIndeks).Baslik
                                                            : QString();
}

bool TOynatici::FFCiziciAyni() const
{
    return static_cast<IZelvaroMotor*>(FMotorFF) == FMotorFFI.get();
}

bool TOynatici::AtlamaBekliyor() const
{
    return FAtlamaSayaci->isActive();
}

bool TOynatici::SonrakiVar() const
{
    const std::int32_t n = FCalma->Sayi();
    if (n == 0)
        return false;
    if (FAcikIndeks < 0)
        return true;
    // The next command treats repeat-one as repeat-all.
    if (FTekrar != tkYok)
        return true;
    if (!FKarisik)
        return FAcikIndeks < n - 1;
    const std::vector<std::int32_t>& sira = FCalma->KarisikSira();
    if (static_cast<std::int32_t>(sira.size()) != n)
        return true;
    const auto i = std::find(sira.begin(), sira.end(), FAcikIndeks);
    return i == sira.end() || i - sira.begin() < n - 1;
}

bool TOynatici::OncekiVar() const
{
    const std::int32_t n = FCalma->Sayi();
    if (n == 0)
        return false;
    if (FAcikIndeks < 0 || FTekrar == tkHepsi)
        return true;
    if (Durum() == odOynuyor && KonumMs() > OncekiEsigiMs)
        return true;
    if (!FKarisik)
        return FAcikIndeks > 0;
    const std::vector<std::int32_t>& sira = FCalma->KarisikSira();
    if (static_cast<std::int32_t>(sira.size()) != n)
        return true;
    const auto i = std::find(sira.begin(), sira.end(), FAcikIndeks);
    return i == sira.end() || i != sira.begin();
}

// --- opening ---

std::shared_ptr<IZelvaroMotor> TOynatici::BosMotor(std::shared_ptr<IZelvaroMotor>& AMotor, bool AFF)
{
    if (!AMotor)
        return nullptr;
    if (std::find(FMesgul.begin(), FMesgul.end(), AMotor.get()) == FMesgul.end())
        return AMotor;
    // Still busy with an open nobody waits for: a spare takes its place. The busy one is
    // released when its open ends (AcilisBitti).
    std::shared_ptr<IZelvaroMotor> yedek;
    if (AFF) {
        QString neden;
        TFFMotor* cizici = nullptr;
        yedek = FFabrika.FFMotoru(neden, cizici);
        if (yedek)
            FMotorFF = cizici;
    } else {
        yedek = FFabrika.DSMotoru();
    }
    if (!yedek)
        return AMotor;
    AMotor = yedek;
    return AMotor;
}

void TOynatici::AcikParcayiKapat()
{
    if (FMotor)
        FMotor->Kapat();
    FKonumSayaci->stop();
}

void TOynatici::MotoruKapat(std::shared_ptr<IZelvaroMotor> AMotor)
{
    if (!AMotor)
        return;
    if (AMotor->KapatHerIpte()) {
        // One a spare has replaced is kept by nobody once closed.
        const bool birakilacak = AMotor != FMotorFFI && AMotor != FMotorDS;
        FKapatici->Kapat(std::move(AMotor), birakilacak);
    } else {
        AMotor->Kapat();
    }
}

void TOynatici::KapananlariBirak()
{
    // The last references of engines a spare has replaced go here, on the window thread.
    Q_UNUSED(FKapatici->Kapananlar());
}

void TOynatici::ParcaOynat(std::int32_t AIndeks)
{
    if (AIndeks < 0 || AIndeks >= FCalma->Sayi())
        return;
    AtlamayiIptal();
    FListeBitti = false;
    const TListeOgesi oge = FCalma->GetOge(AIndeks);
    // The item left behind closes off the window thread where its engine allows; no call
    // reaches an engine while it closes or opens on another thread.
    FKonumSayaci->stop();
    MotoruKapat(std::exchange(FMotor, nullptr));
    FFFHata.clear();
    FEtiket = {};
    if (!FYenidenBaglaniyor)
        FAkisBasligi.clear();
    FSonBolum = -1;
    FAcikIndeks = AIndeks;
    FDuraklatGoster = true;

    // Two opens already under way (one may hang on a silent source): this item waits its
    // turn, and a newer request takes its place, so that many quick "next"s start no more
    // threads and engines than that.
    FErtelenen = -1;
    AcilislariIptalEt();
    if (FSurenAcilis >= EnCokAcilis) {
        FErtelenen = AIndeks;
        FErtelenenYol = oge.Yol;
        FBekleyen = ++FAcilisSayaci;
        emit ParcaDegisti(AIndeks);
        emit BilgiDegisti(oge.Baslik);
        emit GoruntuDegisti(false);
        DurumYaz(QStringLiteral("açılıyor: ") + oge.Baslik);
        emit DurumDegisti();
        return;
    }

    auto sonuc = std::make_shared<TAcilisSonucu>();
    sonuc->No = ++FAcilisSayaci;
    sonuc->Indeks = AIndeks;
    sonuc->Yol = oge.Yol;
    sonuc->FF = BosMotor(FMotorFFI, true);
    sonuc->DS = BosMotor(FMotorDS, false);
    // The equaliser before the first sample (the engines keep it for later media).
    for (IZelvaroMotor* m : {sonuc->FF.get(), sonuc->DS.get()})
        if (m)
            m->EsitleyiciAyarla(FEsitleyici);
    if (sonuc->FF)
        sonuc->FFKilidi = AcmaKilidi(sonuc->FF.get());
    sonuc->DSKilidi = AcmaKilidi(sonuc->DS.get());
    sonuc->Kapatmalar = FKapatici->Sira();
    sonuc->KapatmaNo = FKapatici->SonSira();
    for (IZelvaroMotor* m : {sonuc->FF.get(), sonuc->DS.get()})
        if (m && std::find(FMesgul.begin(), FMesgul.end(), m) == FMesgul.end())
            FMesgul.push_back(m);
    FBekleyen = sonuc->No;
    ++FSurenAcilis;
    FAcilislar.push_back(sonuc);

    // The engines take the video area's native window on the opener thread: it must exist.
    if (FVideo)
        FVideo->winId();
    QWidget* const video = FVideo;
    QWidget* const bildirim = FBildirim.get();
    std::shared_ptr<TAlici> alici = FAlici;
    const TKazancKipi kip = FKazancKipi;
    const double onDb = FOnKazancDb;
    sonuc->Is = FAcici->Baslat(
        [sonuc, video, bildirim, alici, kip, onDb](std::uint64_t, const std::atomic<bool>& AIptal) {
            std::pair<double, double> kazanc;
            sonuc->Etiket = ParcaEtiketiOku(sonuc->Yol, kip, onDb, kazanc);
            std::tie(sonuc->KazancDb, sonuc->Tepe) = kazanc;
            // An engine handed to the closer opens once it is closed.
            sonuc->Kapatmalar->Bekle(sonuc->KapatmaNo);
            if (sonuc->FF && !AIptal) {
                const std::lock_guard<std::mutex> k(*sonuc->FFKilidi);
                if (sonuc->FF->KesilebilirAc(sonuc->Yol, video, bildirim, AIptal))
                    sonuc->Acilan = sonuc->FF;
                else
                    sonuc->FFHata = sonuc->FF->SonHata();
            }
            if (!sonuc->Acilan && !AIptal) {
                const std::lock_guard<std::mutex> k(*sonuc->DSKilidi);
                if (sonuc->DS->KesilebilirAc(sonuc->Yol, video, bildirim, AIptal))
                    sonuc->Acilan = sonuc->DS;
                else
                    sonuc->DSHata = sonuc->DS->SonHata();
            }
            // Without its playback object (being destroyed) the answer stays in sonuc: the
            // destructor closes what it opened once this thread is joined.
            const std::lock_guard<std::mutex> kilit(alici->Kilit);
            if (TOynatici* o = alici->Oynatici)
                QMetaObject::invokeMethod(
                    o, [o, sonuc] { o->AcilisBitti(sonuc); }, Qt::QueuedConnection);
        });

    emit ParcaDegisti(AIndeks);
    emit BilgiDegisti(oge.Baslik);
    emit GoruntuDegisti(false);
    DurumYaz(QStringLiteral("açılıyor: ") + oge.Baslik);
    emit DurumDegisti();
}

void TOynatici::AcilisBitti(const std::shared_ptr<TAcilisSonucu>& ASonuc)
{
    --FSurenAcilis;
    // The answer was the job's last step: its thread ends now.
    FAcici->Katil(ASonuc->Is);
    std::erase(FAcilislar, ASonuc);
    for (IZelvaroMotor* m : {ASonuc->FF.get(), ASonuc->DS.get()})
        FMesgul.erase(std::remove(FMesgul.begin(), FMesgul.end(), m), FMesgul.end());
    const bool guncel = ASonuc->No == FBekleyen;
    // The engines a spare has replaced meanwhile are closed and released off the window
    // thread (their sound devices wait for SDL's threads), the one in use excepted.
    for (const std::shared_ptr<IZelvaroMotor>& m : {ASonuc->FF, ASonuc->DS})
        if (m && m != FMotorFFI && m != FMotorDS && !(guncel && m == ASonuc->Acilan))
            MotoruKapat(m);
    if (!guncel) {
        // Nobody waits for this item any more: what it opened is closed.
        if (ASonuc->Acilan == FMotorFFI || ASonuc->Acilan == FMotorDS)
            MotoruKapat(ASonuc->Acilan);
        // An item that waited for its turn opens now.
        if (FErtelenen >= 0) {
            const std::int32_t sira = FErtelenen;
            FErtelenen = -1;
            if (sira < FCalma->Sayi() && FCalma->GetOge(sira).Yol == FErtelenenYol)
                ParcaOynat(sira);
            else
                FBekleyen = 0;
        }
        return;
    }
    FBekleyen = 0;
    FFFHata = ASonuc->FFHata;
    const TListeOgesi oge =
        ASonuc->Indeks < FCalma->Sayi() && FCalma->GetOge(ASonuc->Indeks).Yol == ASonuc->Yol
            ? FCalma->GetOge(ASonuc->Indeks)
            : TListeOgesi{ASonuc->Yol, QFileInfo(ASonuc->Yol).completeBaseName()};
    if (!ASonuc->Acilan) {
        FMotor = ASonuc->DS;
        AcilmadiGoster(oge, ASonuc->DSHata);
        return;
    }
    FMotor = ASonuc->Acilan;
    FEtiket = ASonuc->Etiket;
    FMotor->KazancAyarla(ASonuc->KazancDb, ASonuc->Tepe);
    AcildiBaslat(FAcikIndeks);
    DosyaSorunuBildir(FEtiket.Sorun);
    Q_UNUSED(oge);
}

void TOynatici::AcilmadiGoster(const TListeOgesi& AOge, const QString& ANeden)
{
    QString metin = AOge.Baslik + QStringLiteral("\r\n\r\naçılamadı: ") + ANeden;
    if (!FFFHata.isEmpty())
        metin += QStringLiteral("\r\n(ffmpeg: ") + FFFHata + QStringLiteral(")");
    emit BilgiDegisti(metin);
    DurumYaz(QStringLiteral("HATA: ") + ANeden);
    FDuraklatGoster = false;
    emit DurumDegisti();
    if (!AkisYenidenBaglan(ANeden))
        BozukParca(ANeden);
}

void TOynatici::AcildiBaslat(std::int32_t AIndeks)
{
    const bool video = FMotor->VideoVar();
    emit ParcaAcildi(AIndeks);
    emit GoruntuDegisti(video);
    VideoYerlestir();
    FMotor->SesAyarla(EtkinSes());
    if (const std::int64_t devam = DevamKonumuAl(AIndeks); devam > 0)
        FMotor->KonumaGit(devam);
    FMotor->SesGecikmesiAyarla(FFilmSecimi.SesGecikmesiMs);
    AbSifirla();
    FMotor->EnBoyOraniAyarla(EnBoyOrani(FEnBoyOraniSirasi));
    FMotor->GecmeliAyarla(FGecmeli);
    // The tracks: what was chosen for this item before, else the defaults; the subtitle
    // delay starts at 0 with each item.
    FAltyaziGecikmesiMs = 0;
    FMotor->AltyaziGecikmesiAyarla(0);
    VarsayilanIzleriSec(FFilmSecimi);
    FMotor->Oynat();
    FDuraklatGoster = true;
    emit IzlerDegisti();
    FMotor->HizAyarla(FHiz);
    FMotor->BuyutAyarla(FBuyut);
    // A change made while the item was opening.
    FMotor->EsitleyiciAyarla(FEsitleyici);
    AkisAcildi();
    const QString baslik = Baslik();
    emit BaslikDegisti(baslik);
    DurumYaz(OynuyorMetni());
    AtlananAltyazilariBildir();
    KonumSayaciniAyarla();
    emit DurumDegisti();
    KayitIste();
    SiradakiniHazirla();
}

TOynatici::TParcaEtiketi TOynatici::ParcaEtiketiOku(const QString& AYol, TKazancKipi AKip,
                                                    double AOnDb,
                                                    std::pair<double, double>& AKazanc)
{
    TParcaEtiketi e;
    AKazanc = {0.0, 0.0};
    // Only regular local files: a FIFO or a device would hold the tag reader.
    if (AYol.contains(QLatin1String("://")) || !QFileInfo(AYol).isFile())
        return e;
    const TEtiketBilgisi b = EtiketOku(AYol);
    e.Sanatci = b.Sanatci;
    e.Baslik = b.Baslik;
    if (AKip != kkKapali) {
        const TSesKazanci& k = b.Kazanc;
        std::optional<double> db = AKip == kkAlbum ? k.AlbumDb : k.ParcaDb;
        std::optional<double> tepe = AKip == kkAlbum ? k.AlbumTepe : k.ParcaTepe;
        if (!db) {
            // The other gain of the file, when it has only that one.
            db = AKip == kkAlbum ? k.ParcaDb : k.AlbumDb;
            tepe = AKip == kkAlbum ? k.ParcaTepe : k.AlbumTepe;
        }
        if (db)
            AKazanc = {*db + AOnDb, tepe.value_or(0.0)};
    }
    e.Album = EtiketAlbumu(AYol);
    const QByteArray kapak = GomuluKapakOku(AYol);
    // A cover of sane size only; the file is named by the item's path, so the same item
    // writes it once.
    constexpr qsizetype EnBuyukKapak = 16 * 1024 * 1024;
    if (kapak.isEmpty() || kapak.size() > EnBuyukKapak)
        return e;
    const TKapakYazimi yazim =
        KapakYaz(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/Zelvaro/kapak"),
                 AYol, kapak);
    e.KapakDosyasi = yazim.Dosya;
    e.Sorun = yazim.Sorun;
    return e;
}

void TOynatici::SiradakiniHazirla()
{
    HazirligiBirak();
    // Sound items only (a video may keep the short gap), and only while one plays on.
    if (!FMotor || FBekleyen || FAcikIndeks < 0 || FMotor->VideoVar())
        return;
    const TOynatmaDurumu d = Durum();
    if (d != odOynuyor && d != odDuraklatti)
        return;
    const std::int32_t i = FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar);
    if (i < 0)
        return;
    FHazirIndeks = i;
    FHazirYol = FCalma->GetOge(i).Yol;
    const std::uint64_t no = ++FHazirNo;
    // The gain comes from the file's tags: read off the window thread.
    std::shared_ptr<TAlici> alici = FAlici;
    const QString yol = FHazirYol;
    const TKazancKipi kip = FKazancKipi;
    const double onDb = FOnKazancDb;
    FAcici->Baslat([alici, no, yol, kip, onDb](std::uint64_t AIs, const std::atomic<bool>&) {
        std::pair<double, double> kazanc;
        TParcaEtiketi etiket = ParcaEtiketiOku(yol, kip, onDb, kazanc);
        const auto [db, tepe] = kazanc;
        const std::lock_guard<std::mutex> kilit(alici->Kilit);
        if (TOynatici* o = alici->Oynatici)
            QMetaObject::invokeMethod(
                o,
                [o, no, yol, db = db, tepe = tepe, etiket, AIs] {
                    // The answer was the job's last step: its thread ends now.
                    o->FAcici->Katil(AIs);
                    if (no == o->FHazirNo && o->FMotor && !o->FBekleyen && yol == o->FHazirYol) {
                        o->FHazirEtiket = etiket;
                        o->FMotor->SiradakiniHazirla(yol, db, tepe);
                    }
                },
                Qt::QueuedConnection);
    });
}

void TOynatici::HazirligiBirak()
{
    ++FHazirNo;
    if (FHazirIndeks >= 0 && FMotor && !FBekleyen)
        FMotor->SiradakiniHazirla(QString());
    FHazirIndeks = -1;
    FHazirYol.clear();
}

void TOynatici::SiradakineGecildi()
{
    // The engine plays the prepared item now, from its first sample: the list, the title and
    // the bus follow.
    const std::int32_t yeni = FHazirIndeks >= 0 && FHazirIndeks < FCalma->Sayi() &&
                                      FCalma->GetOge(FHazirIndeks).Yol == FHazirYol
                                  ? FHazirIndeks
                                  : FCalma->Bul(FHazirYol);
    FHazirIndeks = -1;
    FHazirYol.clear();
    FBozukSeri = 0;
    FListeBitti = false;
    FAcikIndeks = yeni;
    FEtiket = std::exchange(FHazirEtiket, {});
    emit ParcaDegisti(yeni);
    emit ParcaAcildi(yeni);
    const QString baslik = Baslik();
    emit BilgiDegisti(baslik);
    emit BaslikDegisti(baslik);
    DurumYaz(OynuyorMetni());
    KonumBildir();
    emit DurumDegisti();
    DosyaSorunuBildir(FEtiket.Sorun);
    KayitIste();
    SiradakiniHazirla();
}

QString TOynatici::OynuyorMetni() const
{
    QString metin = QStringLiteral("oynuyor: ") + Baslik();
    if (FMotor)
        metin += QStringLiteral(" | ") + FMotor->Ad() + QStringLiteral(" | ") + FMotor->Bilgi();
    if (FHiz != 1.0)
        metin += QStringLiteral(" | hız ") + HizMetni(FHiz);
    return metin;
}

QString TOynatici::HizMetni(double AHiz)
{
    return QLocale(QLocale::Turkish)
               .toString(AHiz, 'f', AHiz * 10 == std::round(AHiz * 10) ? 1 : 2) +
           QStringLiteral("×");
}

void TOynatici::HizAyarla(double AHiz)
{
    // 0.5 .. 2.0, in steps of a hundredth (repeated 10 % steps stay on round values).
    const double hiz = std::clamp(std::round(AHiz * 100.0) / 100.0, EnAzHiz, EnCokHiz);
    if (hiz == FHiz)
        return;
    if (FMotor && !FBekleyen && Durum() != odKapali && Durum() != odHata &&
        !FMotor->HizAyarla(hiz)) {
        DurumYaz(QStringLiteral("bu motor hızı değiştiremiyor: ") + FMotor->Ad());
        return;
    }
    FHiz = hiz;
    emit HizDegisti(FHiz);
    DurumYaz(Durum() == odOynuyor ? OynuyorMetni() : QStringLiteral("hız: ") + HizMetni(FHiz));
}

void TOynatici::BuyutAyarla(bool ABuyut)
{
    if (ABuyut == FBuyut)
        return;
    FBuyut = ABuyut;
    if (FMotor && !FBekleyen)
        FMotor->BuyutAyarla(FBuyut);
    KayitIste();
}

void TOynatici::BekleyeniBirak()
{
    // The pending open is called off; its answer is then thrown away.
    FBekleyen = 0;
    FErtelenen = -1;
    AcilislariIptalEt();
}

void TOynatici::AcilislariIptalEt()
{
    for (const std::shared_ptr<TAcilisSonucu>& a : FAcilislar)
        FAcici->IptalEt(a->Is);
}

void TOynatici::VideoYerlestir()
{
    if (FMotor && FVideo && FMotor->VideoVar())
        FMotor->VideoYerlestir(TRect{0, 0, FVideo->width(), FVideo->height()});
}

void TOynatici::DurumYaz(const QString& AMetin)
{
    FDurumMetni = AMetin;
    emit DurumMetniDegisti(AMetin);
}

void TOynatici::DosyaSorunuBildir(const QString& AMetin, bool AGunluge)
{
    if (AMetin.isEmpty() || FBildirilenSorunlar.contains(AMetin))
        return;
    FBildirilenSorunlar << AMetin;
    if (AGunluge)
        GunlukYaz(GunlukMetni(AMetin));
    DurumYaz(QStringLiteral("UYARI: ") + AMetin);
}

// --- playback control ---

void TOynatici::KonumSayaciniAyarla()
{
    if (Durum() == odOynuyor) {
        // A picture moves on its own; for sound alone the time text changes once a second,
        // and so it is updated only that often.
        const int aralik = VideoVar() ? KonumAraligiMs : 1000;
        if (!FKonumSayaci->isActive() || FKonumSayaci->interval() != aralik)
            FKonumSayaci->start(aralik);
        if (FOtomatikKayit && !FOynarkenSayaci->isActive())
            FOynarkenSayaci->start(29000);
    } else {
        FKonumSayaci->stop();
        FOynarkenSayaci->stop();
    }
    KonumBildir();
}

void TOynatici::KonumBildir()
{
    const std::int64_t konum = KonumMs();
    emit KonumDegisti(konum, SureMs());
    // Into another chapter: its title in the status line.
    const std::int32_t bolum = Durum() == odOynuyor ? BolumSirasi(konum) : FSonBolum;
    if (bolum != FSonBolum) {
        FSonBolum = bolum;
        if (bolum >= 0)
            BolumGoster(bolum, Bolumler());
    }
}

void TOynatici::Oynat(std::int32_t AGecerli)
{
    FBozukSeri = 0;
    if (FBekleyen)
        return; // the item being opened starts playing when it is open
    if (FListeBitti && FCalma->Sayi() > 0) {
        // The list has been played through: play it again from its start (a new order when
        // shuffling).
        if (FKarisik)
            FCalma->KarisikTazele();
        ParcaOynat(FCalma->Siradaki(-1, FKarisik, FTekrar));
        return;
    }
    const TOynatmaDurumu d = Durum();
    if (d == odOynuyor)
        return;
    if (d == odDurdu || d == odDuraklatti) {
        FMotor->Oynat();
        FDuraklatGoster = true;
        KonumSayaciniAyarla();
        DurumYaz(OynuyorMetni());
        emit DurumDegisti();
        KayitIste();
        return;
    }
    AtlamayiIptal();
    if (AGecerli >= 0 && AGecerli < FCalma->Sayi())
        ParcaOynat(AGecerli);
    else if (FCalma->Sayi() > 0)
        ParcaOynat(FCalma->Siradaki(-1, FKarisik, FTekrar));
}

void TOynatici::Duraklat()
{
    if (Durum() != odOynuyor)
        return;
    FMotor->Duraklat();
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    DurumYaz(QStringLiteral("duraklatıldı: ") + Baslik());
    emit DurumDegisti();
    KayitIste();
}

void TOynatici::OynatDuraklat(std::int32_t AGecerli)
{
    if (Durum() == odOynuyor && !FListeBitti) {
        FBozukSeri = 0;
        Duraklat();
        return;
    }
    Oynat(AGecerli);
}

void TOynatici::Durdur()
{
    TaramalariIptalEt();
    AtlamayiIptal();
    FBozukSeri = 0;
    if (FBekleyen) {
        // Stop while opening: the item stays current but nothing plays.
        BekleyeniBirak();
        FMotor = nullptr;
    }
    if (FMotor)
        FMotor->Durdur();
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    emit DurumDegisti();
    KayitIste();
}

void TOynatici::Onceki()
{
    FBozukSeri = 0;
    if (Durum() == odOynuyor && KonumMs() > OncekiEsigiMs) {
        KonumaGit(0);
        return;
    }
    const std::int32_t i = FCalma->Onceki(FAcikIndeks, FKarisik, FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TOynatici::Sonraki()
{
    FBozukSeri = 0;
    const std::int32_t i =
        FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar == tkTek ? tkHepsi : FTekrar);
    if (i >= 0)
        ParcaOynat(i);
}

void TOynatici::KonumaGit(std::int64_t AMs)
{
    if (!FMotor || FBekleyen)
        return;
    // A live stream (an address without a length) is not sought.
    if (FMotor->SureMs() <= 0 && FAcikIndeks >= 0 && FAcikIndeks < FCalma->Sayi() &&
        AkisAdresiMi(FCalma->GetOge(FAcikIndeks).Yol))
        return;
    FMotor->KonumaGit(AMs);
    FAramaOldu = true;
    MotordakiOynamayiIzle();
    // The engine reaches the new place a moment later (paused, it shows that picture): the
    // autosave looks again then.
    QTimer::singleShot(1000, this, [this] {
        if (Durum() != odOynuyor)
            KonumBildir();
        KayitIste();
    });
    const std::int64_t yeni = KonumMs();
    emit Arandi(yeni);
    KonumBildir();
    KayitIste();
}

void TOynatici::MotordakiOynamayiIzle()
{
    // A seek after the end plays on from the place sought: the list has not ended after all,
    // and the caption, the status line and the bus say that it plays.
    if (Durum() != odOynuyor || (FDuraklatGoster && !FListeBitti))
        return;
    FListeBitti = false;
    FBozukSeri = 0;
    FDuraklatGoster = true;
    DurumYaz(OynuyorMetni());
    KonumSayaciniAyarla();
    emit DurumDegisti();
    SiradakiniHazirla();
}

void TOynatici::Atla(std::int64_t AFarkMs)
{
    if (FMotor && !FBekleyen)
        KonumaGit(FMotor->KonumMs() + AFarkMs);
}

void TOynatici::SesiUygula()
{
    if (FMotor && !FBekleyen)
        FMotor->SesAyarla(EtkinSes());
    emit SesDegisti(FSesYuzde, FSessiz);
    KayitIste();
}

void TOynatici::SesAyarla(std::int32_t AYuzde)
{
    const std::int32_t yeni = std::clamp(AYuzde, 0, 100);
    // Moving the volume ends a mute.
    if (yeni == FSesYuzde && !FSessiz)
        return;
    FSesYuzde = yeni;
    FSessiz = false;
    SesiUygula();
}

void TOynatici::SessizAyarla(bool ASessiz)
{
    if (ASessiz == FSessiz)
        return;
    FSessiz = ASessiz;
    SesiUygula();
    DurumYaz(FSessiz ? QStringLiteral("ses kapatıldı") : QStringLiteral("ses açıldı"));
}

void TOynatici::KarisikAyarla(bool AKarisik)
{
    if (AKarisik == FKarisik)
        return;
    FKarisik = AKarisik;
    if (FKarisik)
        FCalma->KarisikTazele(FAcikIndeks);
    emit KiplerDegisti();
    KayitIste();
}

void TOynatici::TekrarAyarla(TTekrarKipi AKip)
{
    if (AKip < tkYok || AKip > tkTek || AKip == FTekrar)
        return;
    FTekrar = AKip;
    emit KiplerDegisti();
    KayitIste();
}

void TOynatici::MotorOlayi()
{
    if (!FMotor || FBekleyen)
        return;
    AkisBasligiDenetle();
    if (!FMotor->OlayIsle()) {
        if (FMotor->SiradakineGecti()) {
            SiradakineGecildi();
            return;
        }
        // Not playing, a notification is a picture after a seek: its place is shown (while
        // playing the position timer shows it).
        if (FMotor->Durum() != odOynuyor)
            KonumBildir();
        return;
    }
    FKonumSayaci->stop();
    if (FMotor->Durum() == odHata) {
        DurumYaz(QStringLiteral("HATA: ") + FMotor->SonHata());
        FDuraklatGoster = false;
        emit DurumDegisti();
        if (!AkisYenidenBaglan(FMotor->SonHata()))
            BozukParca(FMotor->SonHata());
        return;
    }
    if (AkisYenidenBaglan(QStringLiteral("akış bitti")))
        return;
    FBozukSeri = 0;
    const std::int32_t i = FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar);
    if (i < 0)
        ListeBitti();
    else
        ParcaOynat(i);
}

void TOynatici::ListeBitti()
{
    FListeBitti = true;
    FDuraklatGoster = false;
    KonumSayaciniAyarla();
    DurumYaz(QStringLiteral("liste bitti"));
    emit DurumDegisti();
    KayitIste();
}

void TOynatici::BozukParca(const QString& ANeden)
{
    const QString yol = FAcikIndeks >= 0 && FAcikIndeks < FCalma->Sayi()
                            ? FCalma->GetOge(FAcikIndeks).Yol
                            : QString();
    GunlukYaz((QStringLiteral("oynatilamadi: ") + yol + QStringLiteral(" - ") + ANeden +
               (FFFHata.isEmpty() ? QString() : QStringLiteral(" (ffmpeg: ") + FFFHata + u')'))
                  .toStdU16String());
    ++FBozukSeri;
    if (FBozukSeri >= FCalma->Sayi()) {
        // Every item in a row failed: a whole pass found nothing to play.
        FBozukSeri = 0;
        GunlukYaz("liste: oynatilabilir parca yok, durdu");
        DurumYaz(QStringLiteral("HATA: ") + ANeden +
                 QStringLiteral(" | listede oynatılabilir parça yok"));
        return;
    }
    FAtlamaSayaci->start();
}

void TOynatici::BozukAtla()
{
    const std::int32_t i =
        FCalma->Siradaki(FAcikIndeks, FKarisik, FTekrar == tkTek ? tkHepsi : FTekrar);
    if (i < 0) {
        FBozukSeri = 0;
        ListeBitti();
        return;
    }
    ParcaOynat(i);
}

void TOynatici::AtlamayiIptal()
{
    FAtlamaSayaci->stop();
    AkisBaglanmasiniBirak();
}

// --- the list ---

void TOynatici::ListeDegistiBildir()
{
    emit ListeDegisti();
    KayitIste();
}

void TOynatici::BaslikTazele()
{
    // Only an item that opened names the window (one that failed leaves the caption alone).
    const TOynatmaDurumu d = Durum();
    if (FAcikIndeks < 0 || FBekleyen || d == odKapali || d == odHata)
        return;
    const QString baslik = Baslik();
    emit BaslikDegisti(baslik);
    // The status line names the item only while it plays or is paused.
    if (FDurumMetni.startsWith(QLatin1String("oynuyor: ")))
        DurumYaz(OynuyorMetni());
    else if (FDurumMetni.startsWith(QStringLiteral("duraklatıldı: ")))
        DurumYaz(QStringLiteral("duraklatıldı: ") + baslik);
}

std::int32_t TOynatici::YollariEkle(const QStringList& AYollar, bool ABaslat)
{
    const std::int32_t eski = FCalma->Sayi();
    std::int32_t toplam = 0;
    try {
        for (const QString& y : AYollar)
            toplam += FCalma->YolEkle(y);
    } catch (...) {
        // The items added before the failing path stay: show them before the error goes on.
        if (FCalma->Sayi() != eski)
            ListeDegistiBildir();
        throw;
    }
    if (toplam == 0)
        return 0;
    ListeDegistiBildir();
    GunlukYaz(QStringLiteral("eklendi: %1").arg(toplam).toStdU16String());
    if (ABaslat) {
        FBozukSeri = 0;
        ParcaOynat(eski);
    }
    return toplam;
}

void TOynatici::Kaldir(std::vector<std::int32_t> AIndeksler)
{
    std::sort(AIndeksler.begin(), AIndeksler.end(), std::greater<>());
    AIndeksler.erase(std::unique(AIndeksler.begin(), AIndeksler.end()), AIndeksler.end());
    bool silindi = false;
    for (const std::int32_t i : AIndeksler) {
        if (i < 0 || i >= FCalma->Sayi())
            continue;
        if (i == FAcikIndeks) {
            AcikParcayiBirak();
        } else if (FAcikIndeks >= 0 && i < FAcikIndeks) {
            --FAcikIndeks;
        }
        FCalma->Sil(i);
        silindi = true;
    }
    if (silindi)
        ListeDegistiBildir();
}

void TOynatici::Tasi(std::int32_t AEski, std::int32_t AYeni)
{
    if (AEski < 0 || AYeni < 0 || AEski >= FCalma->Sayi() || AYeni >= FCalma->Sayi() ||
        AEski == AYeni)
        return;
    FCalma->Tasi(AEski, AYeni);
    if (AEski == FAcikIndeks)
        FAcikIndeks = AYeni;
    else if (AYeni == FAcikIndeks)
        FAcikIndeks = AEski;
    ListeDegistiBildir();
}

void TOynatici::AcikParcayiBirak()
{
    const bool acikti = FAcikIndeks >= 0 || FBekleyen != 0;
    BekleyeniBirak();
    HazirligiBirak();
    AcikParcayiKapat();
    FAcikIndeks = -1;
    FEtiket = {};
    AtlamayiIptal();
    FListeBitti = false;
    FDuraklatGoster = false;
    emit ParcaDegisti(-1);
    if (acikti) {
        // Nothing is open any more: no title, picture, cover, time or text of the item left.
        emit GoruntuDegisti(false);
        emit BilgiDegisti(QStringLiteral("Zelvaro"));
        emit BaslikDegisti(QString());
        KonumBildir();
    }
    emit DurumDegisti();
}

void TOynatici::Temizle()
{
    TaramalariIptalEt();
    AcikParcayiBirak();
    FCalma->Temizle();
    emit GoruntuDegisti(false);
    ListeDegistiBildir();
}

void TOynatici::ListeDosyasiAc(const QString& ADosya)
{
    TaramalariIptalEt();
    AcikParcayiBirak();
    try {
        FCalma->M3uOku(ADosya, false);
    } catch (...) {
        // The list was emptied before the read: show that at once.
        ListeDegistiBildir();
        throw;
    }
    ListeDegistiBildir();
}

void TOynatici::KitapligiTara()
{
    TaramalariIptalEt();
    AcikParcayiBirak();
    FCalma->Temizle();
    ListeDegistiBildir();
    if (!KlasorVar(FKlasorler)) {
        // No library folder exists: nothing to scan.
        GunlukYaz(QStringLiteral("kitaplik: 0 parca (%1 klasor)")
                      .arg(FKlasorler.size())
                      .toStdU16String());
        return;
    }
    FTaramalar.push_back({FTarayici->Tara(FKlasorler, true), true, false});
    DurumYaz(QStringLiteral("kitaplık taranıyor..."));
}

bool TOynatici::KlasorVar(const QStringList& AYollar)
{
    // A list at an address waits on the network: it is fetched by the scanner too.
    return std::any_of(AYollar.begin(), AYollar.end(), [](const QString& AYol) {
        return UzakListeAdresiMi(AYol) || (!SemaliMi(AYol) && QFileInfo(AYol).isDir());
    });
}

void TOynatici::KlasorleriTara(const QStringList& AYollar, bool ABaslat, std::int32_t AHedef)
{
    FTaramalar.push_back({FTarayici->Tara(AYollar, false), false, ABaslat, AHedef});
    DurumYaz(QStringLiteral("klasör taranıyor..."));
}

void TOynatici::TaramalariIptalEt()
{
    if (FTaramalar.empty())
        return;
    FTarayici->IptalEt();
    FTaramalar.clear();
    GunlukYaz("tarama: iptal edildi");
}

void TOynatici::TaramaIlerledi(std::uint64_t ANo, std::int32_t ABulunan)
{
    if (FTaramalar.empty() || FTaramalar.front().No != ANo)
        return;
    DurumYaz((FTaramalar.front().Kitaplik ? QStringLiteral("kitaplık taranıyor: %1 parça")
                                          : QStringLiteral("klasör taranıyor: %1 parça"))
                 .arg(ABulunan));
}

void TOynatici::TaramaGeldi(const std::shared_ptr<TTaramaSonucu>& ASonuc)
{
    const TKlasorTarayici::TSonuc& s = ASonuc->Sonuc;
    if (FTaramalar.empty() || FTaramalar.front().No != s.No)
        return; // cancelled meanwhile
    const TTaramaIstegi istek = FTaramalar.front();
    FTaramalar.erase(FTaramalar.begin());
    const std::int32_t eski = FCalma->Sayi();
    // A title taken from the file name stays one the tags may replace.
    for (const TListeOgesi& oge : s.Ogeler)
        FCalma->Ekle(oge.Yol, oge.AdBasligi ? QString() : oge.Baslik);
    const std::int32_t eklenen = FCalma->Sayi() - eski;
    QString hata;
    if (s.Hata) {
        try {
            std::rethrow_exception(s.Hata);
        } catch (const std::exception& e) {
            hata = QString::fromUtf8(e.what());
        }
    }
    // A drop's place: the items move there from the end (the open item and the resume
    // point follow theirs).
    std::int32_t ilk = eski;
    if (eklenen > 0 && istek.Hedef >= 0 && istek.Hedef < eski) {
        std::vector<std::int32_t> yeniler;
        for (std::int32_t i = eski; i < FCalma->Sayi(); ++i)
            yeniler.push_back(i);
        SiraUygula(FCalma->TasimaSirasi(std::move(yeniler), istek.Hedef));
        ilk = istek.Hedef;
    } else if (eklenen > 0) {
        ListeDegistiBildir();
    }
    GunlukYaz(QStringLiteral("tarama bitti: %1 parca").arg(eklenen).toStdU16String());
    if (istek.Kitaplik)
        GunlukYaz(QStringLiteral("kitaplik: %1 parca (%2 klasor)")
                      .arg(FCalma->Sayi())
                      .arg(FKlasorler.size())
                      .toStdU16String());
    else if (eklenen > 0)
        GunlukYaz(QStringLiteral("eklendi: %1").arg(eklenen).toStdU16String());
    emit TaramaBitti(istek.Kitaplik, eklenen, s.AtlananAd, hata);
    if (istek.Baslat && eklenen > 0 && !s.Hata) {
        FBozukSeri = 0;
        ParcaOynat(ilk);
    }
}
