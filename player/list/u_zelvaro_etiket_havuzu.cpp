#include "u_zelvaro_etiket_havuzu.h"

#include "u_zelvaro_gunluk.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

TEtiketHavuzu::TEtiketHavuzu(QString AOnbellekDosyasi, TUyandirici AUyandir, int AIsciSayisi,
                             std::size_t AKapasite, TSureYedegi ASureYedegi)
    : FOnbellekDosyasi(std::move(AOnbellekDosyasi)), FUyandir(std::move(AUyandir)),
      FKapasite(std::max<std::size_t>(1, AKapasite)), FSureYedegi(std::move(ASureYedegi)),
      FIsciSiniri(std::max(0, AIsciSayisi))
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
    if (FOnbellekIscisi.joinable())
        FOnbellekIscisi.join();
}

void TEtiketHavuzu::OnbellekCalis()
{
    // Only a regular file is read, in bounded pieces; a stop ends the read between two.
    const TEtiketOnbellegi::TYukleme Yukleme = FOnbellek.Oku(FOnbellekDosyasi, &FDurIstendi);
    std::unique_lock Kilit(FKilit);
    FYuklendi = true;
    FTamOkundu = Yukleme.Tam;
    if (!Yukleme.Sorun.isEmpty()) {
        GunlukYaz((QStringLiteral("etiket onbellegi cok buyuk, bastan bir kismi okundu: ") +
                   FOnbellekDosyasi)
                      .toStdU16String());
        FSorunlar << Yukleme.Sorun;
        if (FUyandir)
            FUyandir();
    }
    FIsVar.notify_all();
    for (;;) {
        FOnbellekIsi.wait(Kilit, [this] { return FDur || FKayitIstendi; });
        if (FDur)
            return;
        FKayitIstendi = false;
        Kilit.unlock();
        Kaydet();
        Kilit.lock();
    }
}

bool TEtiketHavuzu::Kaydet()
{
    std::lock_guard Yazma(FKayitKilidi);
    {
        std::lock_guard Kilit(FKilit);
        // Never write over the file before its entries have been read.
        if (!FYuklendi || !FTamOkundu)
            return true;
    }
    if (!FOnbellek.Degisti())
        return true;
    QString Neden;
    if (FOnbellek.Kaydet(FOnbellekDosyasi, &Neden))
        return true;
    GunlukYaz(QStringLiteral("etiket onbellegi yazilamadi: %1 - %2")
                  .arg(FOnbellekDosyasi, Neden)
                  .toStdU16String());
    {
        const QString Metin =
            QStringLiteral("etiket önbelleği yazılamadı: %1 - %2").arg(FOnbellekDosyasi, Neden);
        std::lock_guard Kilit(FKilit);
        if (!FSorunlar.contains(Metin))
            FSorunlar << Metin;
    }
    if (FUyandir)
        FUyandir();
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
    bool Durdu = false;
    {
        std::lock_guard Kilit(FKilit);
        Durdu = FDur;
    }
    if (!Durdu) {
        KayitIste();
        return true;
    }
    // The threads are joined (Durdur waits for them before it returns): nothing else uses
    // the cache or the file now.
    if (FOnbellekIscisi.joinable())
        FOnbellekIscisi.join();
    return Kaydet();
}

TEtiketSonucu TEtiketHavuzu::Isle(const QString& AYol)
{
    TEtiketSonucu Sonuc;
    Sonuc.Yol = AYol;
    const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(AYol);
    if (!Kimlik)
        return Sonuc;
    Sonuc.Var = true;
    if (std::optional<TEtiketBilgisi> Bilinen = FOnbellek.BulGuncel(AYol, *Kimlik)) {
        Sonuc.Bilgi = std::move(*Bilinen);
        ++FIsabet;
        return Sonuc;
    }
    Sonuc.Bilgi = EtiketOku(AYol);
    if (Sonuc.Bilgi.SureMs < 0 && FSureYedegi)
        Sonuc.Bilgi.SureMs = std::max<std::int64_t>(-1, FSureYedegi(AYol));
    ++FOkunan;
    FOnbellek.Koy(AYol, *Kimlik, Sonuc.Bilgi);
    return Sonuc;
}

void TEtiketHavuzu::Calis()
{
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
            Sonuc = Isle(Yol);
        } catch (const std::exception&) {
            // Out of memory inside the tag library and the like: this file stays unknown.
            Sonuc = TEtiketSonucu{Yol, {}, false};
        }
        Kilit.lock();
        --FIslenen;
        FSonuclar.push_back(std::move(Sonuc));
        if (!FUyandirildi && FUyandir) {
            FUyandirildi = true;
            // Posting only; the lock is kept so that the flag and the call go together.
            FUyandir();
        }
    }
}
