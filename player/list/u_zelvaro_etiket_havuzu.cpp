#include "u_zelvaro_etiket_havuzu.h"

#include "u_zelvaro_gunluk.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

TEtiketHavuzu::TEtiketHavuzu(QString AOnbellekDosyasi, TUyandirici AUyandir, int AIsciSayisi,
                             std::size_t AKapasite, TSureYedegi ASureYedegi, QString AEskiOnbellek)
    : FOnbellekDosyasi(std::move(AOnbellekDosyasi)), FEskiOnbellek(std::move(AEskiOnbellek)),
      FUyandir(std::move(AUyandir)), FKapasite(std::max<std::size_t>(1, AKapasite)),
      FSureYedegi(std::move(ASureYedegi)), FIsciSiniri(std::max(0, AIsciSayisi))
{
    if (FOnbellekDosyasi.isEmpty()) {
        FYuklendi = true;
        FTamOkundu = true;
    } else {
        FOnbellekIscisi = std::thread([this] { OnbellekCalis(); });
    }
}

TEtiketHavuzu::~TEtiketHavuzu()
{
    Durdur();
}

void TEtiketHavuzu::Durdur()
{
    FDurIstendi = true;
    {
        std::lock_guard Kilit(FKilit);
        FDur = true;
        FKuyruk.clear();
    }
    FIsVar.notify_all();
    FOnbellekIsi.notify_all();
    // With FDur set nothing adds to FIsciler any more.
    for (std::thread& I : FIsciler) {
        if (I.joinable())
            I.join();
    }
    // The workers' last entries are in the cache: the cache thread writes them and ends.
    {
        std::lock_guard Kilit(FKilit);
        FIscilerBitti = true;
    }
    FOnbellekIsi.notify_all();
    if (FOnbellekIscisi.joinable())
        FOnbellekIscisi.join();
}

void TEtiketHavuzu::Sorunla(const QString& AMetin)
{
    {
        std::lock_guard Kilit(FKilit);
        if (FSorunlar.contains(AMetin))
            return;
        FSorunlar << AMetin;
    }
    if (FUyandir)
        FUyandir();
}

bool TEtiketHavuzu::VtAc(TKitaplikVeritabani& AVt)
{
    const TKitaplikVeritabani::TAcilis Acilis = AVt.Ac(FOnbellekDosyasi);
    if (!Acilis.Sorun.isEmpty()) {
        GunlukYaz((QStringLiteral("kitaplik veritabani: ") + Acilis.Sorun).toStdU16String());
        Sorunla(Acilis.Sorun);
    }
    if (Acilis.Acik) {
        FOnbellekSayisi = AVt.Sayi();
        std::lock_guard Kilit(FKilit);
        ++FVtNesli;
    }
    return Acilis.Acik;
}

void TEtiketHavuzu::EskiOnbellegiTasi(TKitaplikVeritabani& AVt)
{
    if (FEskiOnbellek.isEmpty())
        return;
    struct stat Bilgi {};
    if (::lstat(QFile::encodeName(FEskiOnbellek).constData(), &Bilgi) != 0)
        return;
    // What it held must be in the database before it goes; a row of the same path there is
    // newer and stays. The entries are freed before the file goes (the workers wait for it).
    const auto Tasi = [&]() -> std::optional<qsizetype> {
        std::vector<TKitaplikKaydi> Koy;
        {
            // Only a regular file is read (a pipe or a device is never waited on), in bounded
            // pieces.
            TEtiketOnbellegi Eski;
            if (!Eski.Oku(FEskiOnbellek, &FDurIstendi).Tam)
                return std::nullopt;
            TEtiketOnbellegi::TDegisim Degisim = Eski.DegisimleriAl();
            Koy.reserve(Degisim.Koyulan.size());
            for (TEtiketOnbellegi::TDegisim::TKoyulan& K : Degisim.Koyulan)
                Koy.push_back({std::move(K.Yol), K.Kimlik, std::move(K.Bilgi), K.Eski});
        }
        if (Koy.empty())
            return 0;
        if (!AVt.Acik() && !VtAc(AVt))
            return std::nullopt;
        QString Neden;
        if (!AVt.Yaz(Koy, {}, &Neden, {}, TKitaplikVeritabani::kmYoksa)) {
            GunlukYaz(QStringLiteral("kitaplik veritabanina yazilamadi: %1 - %2")
                          .arg(FOnbellekDosyasi, Neden)
                          .toStdU16String());
            Sorunla(QStringLiteral("kitaplık veritabanına yazılamadı, önceki hâli duruyor: %1 - %2")
                        .arg(FOnbellekDosyasi, Neden));
            return std::nullopt;
        }
        FOnbellekSayisi = AVt.Sayi();
        return static_cast<qsizetype>(Koy.size());
    };
    const std::optional<qsizetype> Eklenen = Tasi();
    if (!Eklenen)
        return;
    // A pipe or a device under its name is nobody's cache: it stays as it is (and is never
    // read). A regular file or a link (the link alone) goes: it is not read again.
    if (!S_ISREG(Bilgi.st_mode) && !S_ISLNK(Bilgi.st_mode))
        return;
    if (::unlink(QFile::encodeName(FEskiOnbellek).constData()) == 0)
        GunlukYaz(QStringLiteral("etiket onbellegi veritabanina tasindi (%1 kayit): %2")
                      .arg(*Eklenen)
                      .arg(FEskiOnbellek)
                      .toStdU16String());
}

void TEtiketHavuzu::OnbellekCalis()
{
    // The connection is this thread's alone. A database that is not there yet is made by
    // the first write that has something to store.
    TKitaplikVeritabani Vt;
    struct stat Bilgi {};
    if (::lstat(QFile::encodeName(FOnbellekDosyasi).constData(), &Bilgi) == 0)
        VtAc(Vt);
    EskiOnbellegiTasi(Vt);
    std::unique_lock Kilit(FKilit);
    FYuklendi = true;
    FTamOkundu = true;
    FIsVar.notify_all();
    for (;;) {
        FOnbellekIsi.wait(Kilit, [this] {
            return FIscilerBitti || (!FDur && (FKayitIstendi || FKitaplikIstegi));
        });
        if (FIscilerBitti) {
            Kilit.unlock();
            bool Tamam = Kaydet(Vt);
            // The rows not met in this run whose files are gone or changed go.
            if (Tamam && Vt.Acik()) {
                QString Neden;
                if (Vt.EskileriSil(&Neden) < 0) {
                    Tamam = false;
                    GunlukYaz(QStringLiteral("kitaplik veritabanina yazilamadi: %1 - %2")
                                  .arg(FOnbellekDosyasi, Neden)
                                  .toStdU16String());
                }
                FOnbellekSayisi = Vt.Sayi();
            }
            Kilit.lock();
            FSonKayitTamam = Tamam;
            return;
        }
        FKayitIstendi = false;
        std::optional<QStringList> Istek = std::exchange(FKitaplikIstegi, std::nullopt);
        Kilit.unlock();
        Kaydet(Vt);
        if (Istek) {
            std::vector<TKitaplikKaydi> Satirlar;
            QString Neden;
            if (Vt.Acik() && !Vt.KlasorOku(*Istek, Satirlar, &Neden))
                GunlukYaz(QStringLiteral("kitaplik okunamadi: %1").arg(Neden).toStdU16String());
            Kilit.lock();
            FKitaplik = std::move(Satirlar);
            TUyandirici Hazir = FKitaplikHazir;
            Kilit.unlock();
            if (Hazir)
                Hazir();
        }
        Kilit.lock();
    }
}

bool TEtiketHavuzu::Kaydet(TKitaplikVeritabani& AVt)
{
    // Called by the cache thread only, after the read: a row written here is one the user's
    // files gave in this run (or the old text file), and replaces only that row.
    // The changes stay held (and lookups find them there) until they are committed.
    std::vector<TKitaplikKaydi> Koy;
    std::vector<QString> Sil;
    std::vector<QString> Kullanilan;
    std::uint64_t Son = 0;
    {
        std::lock_guard Kilit(FKilit);
        if (FBekleyen.isEmpty() && FKullanilan.empty())
            return true;
        Koy.reserve(static_cast<std::size_t>(FBekleyen.size()));
        for (auto It = FBekleyen.cbegin(); It != FBekleyen.cend(); ++It) {
            if (It->Kayit)
                Koy.push_back(*It->Kayit);
            else
                Sil.push_back(It.key());
        }
        Kullanilan = std::exchange(FKullanilan, {});
        Son = FSira;
    }
    const auto GeriVer = [&] {
        std::lock_guard Kilit(FKilit);
        FKullanilan.insert(FKullanilan.end(), std::make_move_iterator(Kullanilan.begin()),
                           std::make_move_iterator(Kullanilan.end()));
        FYiginEsigi = static_cast<std::size_t>(FBekleyen.size()) + FKullanilan.size() + KYigin;
    };
    if (!AVt.Acik() && !VtAc(AVt)) {
        // Kept for a later write (the reason is told once).
        GeriVer();
        return false;
    }
    QString Neden;
    if (AVt.Yaz(Koy, Sil, &Neden, Kullanilan)) {
        FOnbellekSayisi = AVt.Sayi();
        std::lock_guard Kilit(FKilit);
        // What changed again meanwhile is newer than what was written: it stays.
        for (auto It = FBekleyen.begin(); It != FBekleyen.end();) {
            if (It->Sira <= Son)
                It = FBekleyen.erase(It);
            else
                ++It;
        }
        FBekleyen.squeeze();
        FKullanilan.shrink_to_fit();
        FYiginEsigi = KYigin;
        return true;
    }
    GeriVer();
    GunlukYaz(QStringLiteral("kitaplik veritabanina yazilamadi: %1 - %2")
                  .arg(FOnbellekDosyasi, Neden)
                  .toStdU16String());
    Sorunla(QStringLiteral("kitaplık veritabanına yazılamadı, önceki hâli duruyor: %1 - %2")
                .arg(FOnbellekDosyasi, Neden));
    return false;
}

QStringList TEtiketHavuzu::SorunlariAl()
{
    std::lock_guard Kilit(FKilit);
    return std::exchange(FSorunlar, QStringList());
}

void TEtiketHavuzu::KayitIste()
{
    if (FOnbellekDosyasi.isEmpty())
        return;
    {
        std::lock_guard Kilit(FKilit);
        if (FDur)
            return;
        FKayitIstendi = true;
    }
    FOnbellekIsi.notify_all();
}

void TEtiketHavuzu::Beklet(const QString& AYol, std::optional<TKitaplikKaydi> AKayit)
{
    FBekleyen.insert(AYol, TBekleyen{std::move(AKayit), ++FSira});
    YiginDenetle();
}

void TEtiketHavuzu::YiginDenetle()
{
    if (FOnbellekDosyasi.isEmpty() || FDur ||
        static_cast<std::size_t>(FBekleyen.size()) + FKullanilan.size() < FYiginEsigi)
        return;
    FKayitIstendi = true;
    FOnbellekIsi.notify_all();
}

std::size_t TEtiketHavuzu::BekleyenSayisi() const
{
    std::lock_guard Kilit(FKilit);
    return static_cast<std::size_t>(FBekleyen.size()) + FKullanilan.size();
}

void TEtiketHavuzu::Unut(const QString& AYol)
{
    std::lock_guard Kilit(FKilit);
    Beklet(AYol, std::nullopt);
}

void TEtiketHavuzu::KitaplikGuncelle(const std::vector<TKitaplikKaydi>& AGelen,
                                     const std::vector<QString>& AGiden)
{
    {
        std::lock_guard Kilit(FKilit);
        for (const TKitaplikKaydi& K : AGelen)
            Beklet(K.Yol, TKitaplikKaydi{K.Yol, K.Kimlik, K.Bilgi, false});
        for (const QString& Yol : AGiden)
            Beklet(Yol, std::nullopt);
    }
    KayitIste();
}

void TEtiketHavuzu::KitaplikIste(const QStringList& AKlasorler, TUyandirici AHazir)
{
    if (FOnbellekDosyasi.isEmpty())
        return;
    {
        std::lock_guard Kilit(FKilit);
        if (FDur)
            return;
        FKitaplikIstegi = AKlasorler;
        FKitaplikHazir = std::move(AHazir);
    }
    FOnbellekIsi.notify_all();
}

std::optional<std::vector<TKitaplikKaydi>> TEtiketHavuzu::KitaplikAl()
{
    std::lock_guard Kilit(FKilit);
    return std::exchange(FKitaplik, std::nullopt);
}

bool TEtiketHavuzu::OnbellekHazir() const
{
    std::lock_guard Kilit(FKilit);
    return FYuklendi;
}

bool TEtiketHavuzu::Ver(const QString& AYol)
{
    {
        std::lock_guard Kilit(FKilit);
        if (FDur || FKuyruk.size() >= FKapasite)
            return false;
        FKuyruk.push_back(AYol);
        IsciEkle();
    }
    FIsVar.notify_one();
    return true;
}

// FKilit altında: a worker more when the queue holds more paths than idle workers wait for,
// up to the limit. std::thread::hardware_concurrency counts every processor of the machine;
// QThread::idealThreadCount those of the calling thread's affinity mask (inherited by the
// threads it starts).
void TEtiketHavuzu::IsciEkle()
{
    if (FKuyruk.size() <= FBosIsci)
        return;
    const int Siniri =
        FIsciSiniri > 0 ? FIsciSiniri : std::clamp(QThread::idealThreadCount(), 1, 4);
    if (FIsciler.size() >= static_cast<std::size_t>(Siniri))
        return;
    FIsciler.emplace_back([this] { Calis(); });
}

int TEtiketHavuzu::IsciSayisi() const
{
    std::lock_guard Kilit(FKilit);
    return static_cast<int>(FIsciler.size());
}

std::size_t TEtiketHavuzu::BosYer() const
{
    std::lock_guard Kilit(FKilit);
    return FDur ? 0 : FKapasite - FKuyruk.size();
}

std::vector<TEtiketSonucu> TEtiketHavuzu::SonuclariAl()
{
    std::lock_guard Kilit(FKilit);
    // Cleared under the same lock that empties FSonuclar, so a result stored afterwards wakes the
    // receiver again.
    FUyandirildi = false;
    return std::exchange(FSonuclar, {});
}

void TEtiketHavuzu::Bosalt()
{
    std::lock_guard Kilit(FKilit);
    FKuyruk.clear();
}

bool TEtiketHavuzu::Bosta() const
{
    std::lock_guard Kilit(FKilit);
    return FKuyruk.empty() && FIslenen == 0 && FSonuclar.empty();
}

bool TEtiketHavuzu::OnbellegiKaydet()
{
    if (FOnbellekDosyasi.isEmpty())
        return true;
    {
        std::lock_guard Kilit(FKilit);
        if (!FIscilerBitti) {
            if (!FDur)
                FKayitIstendi = true;
        }
    }
    FOnbellekIsi.notify_all();
    // After Durdur the cache thread has ended with its last write.
    std::lock_guard Kilit(FKilit);
    return !FIscilerBitti || FSonKayitTamam;
}

std::optional<TEtiketBilgisi> TEtiketHavuzu::OnbellektenBul(const QString& AYol,
                                                            const TDosyaKimligi& AKimlik,
                                                            TKitaplikVeritabani& AOkuyucu,
                                                            int& ANesil)
{
    int Nesil = 0;
    {
        std::lock_guard Kilit(FKilit);
        const auto It = FBekleyen.constFind(AYol);
        if (It != FBekleyen.cend()) {
            // Put or dropped in this run: the database's row is older.
            if (!It->Kayit || !(It->Kayit->Kimlik == AKimlik) || It->Kayit->Eski)
                return std::nullopt;
            return It->Kayit->Bilgi;
        }
        Nesil = FVtNesli;
    }
    // A change is forgotten only once committed: what is not held is in the database.
    if (Nesil == 0)
        return std::nullopt;
    if (ANesil != Nesil) {
        AOkuyucu.AcOku(FOnbellekDosyasi);
        ANesil = Nesil;
    }
    TKitaplikKaydi Kayit;
    if (!AOkuyucu.Acik() || !AOkuyucu.Bul(AYol, Kayit) || !(Kayit.Kimlik == AKimlik))
        return std::nullopt;
    {
        // Met in this run: the last write keeps it though its file be gone by then.
        std::lock_guard Kilit(FKilit);
        FKullanilan.push_back(AYol);
        YiginDenetle();
    }
    // An entry of an older version (without the album, the disc and the track number) misses:
    // the file is read again and its entry replaced.
    if (Kayit.Eski)
        return std::nullopt;
    return std::move(Kayit.Bilgi);
}

TEtiketSonucu TEtiketHavuzu::Isle(const QString& AYol, TKitaplikVeritabani& AOkuyucu, int& ANesil)
{
    TEtiketSonucu Sonuc;
    Sonuc.Yol = AYol;
    const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(AYol);
    if (!Kimlik)
        return Sonuc;
    Sonuc.Var = true;
    if (std::optional<TEtiketBilgisi> Bilinen = OnbellektenBul(AYol, *Kimlik, AOkuyucu, ANesil)) {
        Sonuc.Bilgi = std::move(*Bilinen);
        ++FIsabet;
        return Sonuc;
    }
    Sonuc.Bilgi = EtiketOku(AYol);
    if (Sonuc.Bilgi.SureMs < 0 && FSureYedegi)
        Sonuc.Bilgi.SureMs = std::max<std::int64_t>(-1, FSureYedegi(AYol));
    ++FOkunan;
    {
        // Without a database file the answers stay here for the pool's life.
        std::lock_guard Kilit(FKilit);
        Beklet(AYol, TKitaplikKaydi{AYol, *Kimlik, Sonuc.Bilgi, false});
    }
    return Sonuc;
}

void TEtiketHavuzu::Calis()
{
    // This thread's own connection to the database, for lookups only.
    TKitaplikVeritabani Okuyucu;
    int Nesil = 0;
    std::unique_lock Kilit(FKilit);
    for (;;) {
        // Woken by Ver, by the end of the cache's read and by the destructor; FDur ends the
        // wait. No lookup before the cache has been read.
        ++FBosIsci;
        FIsVar.wait(Kilit, [this] { return FDur || (FYuklendi && !FKuyruk.empty()); });
        --FBosIsci;
        if (FDur)
            return;
        QString Yol = std::move(FKuyruk.front());
        FKuyruk.pop_front();
        ++FIslenen;
        Kilit.unlock();
        TEtiketSonucu Sonuc;
        try {
            Sonuc = Isle(Yol, Okuyucu, Nesil);
        } catch (const std::exception&) {
            // Out of memory inside the tag library and the like: this file stays unknown.
            Sonuc = TEtiketSonucu{Yol, {}, false};
        }
        Kilit.lock();
        --FIslenen;
        FSonuclar.push_back(std::move(Sonuc));
        // The fill is done: what it put is written now, not held.
        if (FKuyruk.empty() && FIslenen == 0 && (!FBekleyen.isEmpty() || !FKullanilan.empty()) &&
            !FOnbellekDosyasi.isEmpty() && !FDur) {
            FKayitIstendi = true;
            FOnbellekIsi.notify_all();
        }
        if (!FUyandirildi && FUyandir) {
            FUyandirildi = true;
            // Posting only; the lock is kept so that the flag and the call go together.
            FUyandir();
        }
    }
}
