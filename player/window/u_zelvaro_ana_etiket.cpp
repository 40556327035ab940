#include "u_zelvaro_ana_etiket.h"

#include "bellek.h"
#include "u_zelvaro_liste.h"
#include "zlv_bagla.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Paths the pool can read: local absolute paths (no stream addresses).
bool YerelMi(const QString& AYol)
{
    return AYol.startsWith(u'/') && !AYol.contains(QLatin1StringView("://"));
}

// Results are taken in batches, at most this often, so that a folder of many files is
// filled in without a repaint per file.
constexpr int KToplamaAraligiMs = 20;
constexpr std::size_t KKuyrukBoyu = 2048;
// Answers applied in one turn of the event loop; the rest wait for the next turn, so that the
// window answers between them (each answer costs the rows, the search and the views).
constexpr std::size_t KTurBasinaSonuc = 256;

// The duration from the decoder library beside the program, for the media files the tag
// library does not know (Matroska, WebM, AVI, MPEG streams). Empty when the library cannot
// be loaded. The function runs on the pool's workers, each on a session of its own.
TEtiketHavuzu::TSureYedegi CozucuSuresi()
{
    static TZlvBaglanti Baglanti;
    static const bool Hazir = [] {
        const QString Yol =
            QCoreApplication::applicationDirPath() + QStringLiteral("/libzelvaro_ff.so");
        std::string Neden;
        std::string Eksik;
        return QFile::exists(Yol) &&
               ZlvBagla(QFile::encodeName(Yol).constData(), Baglanti, Neden, Eksik) &&
               Baglanti.Ac && Baglanti.Bilgi && Baglanti.Kapat;
    }();
    if (!Hazir)
        return {};
    return [](const QString& AYol) -> std::int64_t {
        if (!TCalmaListesi::MedyaMi(AYol))
            return -1;
        zlv_oturum* Oturum =
            Baglanti.Ac(reinterpret_cast<const char16_t*>(AYol.utf16()), nullptr, 0);
        if (!Oturum)
            return -1;
        std::int32_t Video = 0, Genislik = 0, Yukseklik = 0, Ses = 0, Hiz = 0, Kanal = 0;
        std::int64_t Sure = -1;
        const std::int32_t Sonuc =
            Baglanti.Bilgi(Oturum, &Video, &Genislik, &Yukseklik, &Ses, &Hiz, &Kanal, &Sure);
        Baglanti.Kapat(Oturum);
        return Sonuc == 0 && Sure > 0 ? Sure : -1;
    };
}

} // namespace

TEtiketDoldurucu::TEtiketDoldurucu(TCalmaListesi& AListe, const QString& AVeriKlasoru,
                                   TSatirlarDegisti ASatirlarDegisti, QObject* AParent)
    : QObject(AParent), FListe(AListe), FSatirlarDegisti(std::move(ASatirlarDegisti))
{
    FToplaSayaci = new QTimer(this);
    FToplaSayaci->setSingleShot(true);
    FToplaSayaci->setInterval(KToplamaAraligiMs);
    connect(FToplaSayaci, &QTimer::timeout, this, [this] { Topla(); });
    FHavuz = std::make_unique<TEtiketHavuzu>(
        AVeriKlasoru.isEmpty() ? QString() : OnbellekYolu(AVeriKlasoru),
        // A worker thread: only post.
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!FToplaSayaci->isActive())
                        FToplaSayaci->start();
                },
                Qt::QueuedConnection);
        },
        0, KKuyrukBoyu, CozucuSuresi(),
        AVeriKlasoru.isEmpty() ? QString() : EskiOnbellekYolu(AVeriKlasoru));
}

TEtiketDoldurucu::~TEtiketDoldurucu()
{
    // The workers are joined before the cache is written: nothing changes it any more.
    FHavuz->Durdur();
    // A failure is logged by the pool, with the file and the reason.
    FHavuz->OnbellegiKaydet();
}

void TEtiketDoldurucu::KitaplikIste(const QStringList& AKlasorler, QObject* AAlici,
                                    std::function<void(std::vector<TKitaplikKaydi>)> AAl)
{
    QPointer<QObject> Alici(AAlici);
    FHavuz->KitaplikIste(AKlasorler, [this, Alici, AAl = std::move(AAl)] {
        // The database thread: only post. The pool is joined before this object goes.
        QMetaObject::invokeMethod(
            this,
            [this, Alici, AAl] {
                std::optional<std::vector<TKitaplikKaydi>> Satirlar = FHavuz->KitaplikAl();
                if (Satirlar && Alici)
                    AAl(std::move(*Satirlar));
            },
            Qt::QueuedConnection);
    });
}

QString TEtiketDoldurucu::OnbellekYolu(const QString& AVeriKlasoru)
{
    return AVeriKlasoru + QStringLiteral("/kitaplik.db");
}

QString TEtiketDoldurucu::EskiOnbellekYolu(const QString& AVeriKlasoru)
{
    return AVeriKlasoru + QStringLiteral("/etiket_onbellegi.txt");
}

void TEtiketDoldurucu::Indeksle(std::vector<QString>* AEksik)
{
    FSatirlar.clear();
    FSatirlar.reserve(FListe.Sayi());
    for (std::int32_t i = 0; i < FListe.Sayi(); ++i) {
        const QString Yol = FListe.OgeYolu(i);
        if (!YerelMi(Yol))
            continue;
        FSatirlar[Yol].append(i);
        if (AEksik && !FListe.GetOge(i).BilgiVar)
            AEksik->push_back(Yol);
    }
}

void TEtiketDoldurucu::ListeDegisti()
{
    // The items that carry their answer keep it; the others are asked for (a file added again
    // is answered by the cache).
    std::vector<QString> Eksik;
    Indeksle(&Eksik);
    for (const QString& Yol : Eksik) {
        if (!FIstenen.contains(Yol)) {
            FIstenen.insert(Yol);
            FBekleyen.push_back(Yol);
        }
    }
    Eksik = {};
    // Paths no longer in the list are not read.
    std::erase_if(FBekleyen, [this](const QString& AYol) {
        if (FSatirlar.contains(AYol))
            return false;
        FIstenen.remove(AYol);
        return true;
    });
    FBitti = false;
    Besle();
    if (FBekleyen.empty() && FIstenen.isEmpty() && FHavuz->Bosta())
        Topla();
}

bool TEtiketDoldurucu::Uygula(const QString& AYol, const TSatirBilgisi& ABilgi,
                              std::vector<std::int32_t>& ASatirlar)
{
    const auto It = FSatirlar.constFind(AYol);
    if (It == FSatirlar.cend())
        return true;
    for (const std::int32_t i : *It) {
        if (i >= FListe.Sayi() || FListe.OgeYolu(i) != AYol)
            return false;
        FListe.BilgiAyarla(i, ABilgi.Sure, ABilgi.Baslik, ABilgi.Etiket);
        ASatirlar.push_back(i);
    }
    return true;
}

void TEtiketDoldurucu::SatirlariBildir(std::vector<std::int32_t>& ASatirlar)
{
    // In runs of neighbours: the views' work follows the rows that changed, not the span
    // between the first and the last of them (answers come in any order).
    if (ASatirlar.empty() || !FSatirlarDegisti)
        return;
    std::sort(ASatirlar.begin(), ASatirlar.end());
    std::size_t Bas = 0;
    for (std::size_t i = 1; i <= ASatirlar.size(); ++i)
        if (i == ASatirlar.size() || ASatirlar[i] > ASatirlar[i - 1] + 1) {
            FSatirlarDegisti(ASatirlar[Bas], ASatirlar[i - 1]);
            Bas = i;
        }
}

void TEtiketDoldurucu::Besle()
{
    while (!FBekleyen.empty() && FHavuz->Ver(FBekleyen.front()))
        FBekleyen.pop_front();
}

void TEtiketDoldurucu::Topla()
{
    for (const QString& Metin : FHavuz->SorunlariAl())
        emit Sorun(Metin);
    for (TEtiketSonucu& S : FHavuz->SonuclariAl())
        FGelen.push_back(std::move(S));
    Besle();
    std::vector<std::int32_t> Degisen;
    for (std::size_t N = 0; N < KTurBasinaSonuc && !FGelen.empty(); ++N) {
        const TEtiketSonucu S = std::move(FGelen.front());
        FGelen.pop_front();
        FIstenen.remove(S.Yol);
        // Only what the rows show is kept: the list's rows share the title's text.
        const TEtiketBilgisi& E = S.Bilgi;
        std::shared_ptr<const TOgeEtiketi> Etiket;
        if (!E.Sanatci.isEmpty() || !E.Baslik.isEmpty() || !E.Album.isEmpty() || E.DiskNo > 0 ||
            E.ParcaNo > 0)
            Etiket = std::make_shared<const TOgeEtiketi>(
                TOgeEtiketi{E.Sanatci, E.Baslik, E.Album, E.DiskNo, E.ParcaNo});
        const TSatirBilgisi Bilgi{EtiketBasligi(E), SureSaniye(E.SureMs), std::move(Etiket)};
        // A list changed without ListeDegisti leaves the rows stale: look them up again.
        if (!Uygula(S.Yol, Bilgi, Degisen)) {
            Indeksle();
            Uygula(S.Yol, Bilgi, Degisen);
        }
    }
    SatirlariBildir(Degisen);
    if (!FGelen.empty()) {
        QMetaObject::invokeMethod(
            this, [this] { Topla(); }, Qt::QueuedConnection);
        return;
    }
    if (FBitti || !FBekleyen.empty() || !FIstenen.isEmpty() || !FHavuz->Bosta())
        return;
    // The cache thread writes it; a failure is logged there.
    FHavuz->KayitIste();
    FBitti = true;
    // The index is rebuilt by the next ListeDegisti; until then no answer comes. The empty
    // set of paths asked for still holds the room of the whole fill.
    FSatirlar = {};
    FIstenen = {};
    // The workers' heaps keep what the reads freed resident (megabytes for a large list), and
    // the list's array what it grew beyond its items.
    FListe.FazlaYeriBirak();
    BosBellegiBirak();
    emit Doldu();
}

bool TEtiketDoldurucu::Bitti() const
{
    return FBitti;
}
