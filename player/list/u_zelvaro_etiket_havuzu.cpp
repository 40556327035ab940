/*
 * Runs a fixed set of worker threads that turn queued paths into tag results. A path goes from Ver
 * into FKuyruk, a worker in Calis takes it and runs Isle without holding the lock, and the result
 * waits in FSonuclar for SonuclariAl. FKilit guards the queue, the results and the flags; the
 * cache locks itself and the counters are atomic. The cache file is read once, by whichever thread
 * needs it first, so OnbellegiKaydet may run while workers are busy.
 */
#include "u_zelvaro_etiket_havuzu.h"

#include <algorithm>
#include <exception>
#include <utility>

TEtiketHavuzu::TEtiketHavuzu(QString AOnbellekDosyasi, TUyandirici AUyandir, int AIsciSayisi,
                             std::size_t AKapasite, TSureYedegi ASureYedegi)
    : FOnbellekDosyasi(std::move(AOnbellekDosyasi)), FUyandir(std::move(AUyandir)),
      FKapasite(std::max<std::size_t>(1, AKapasite)), FSureYedegi(std::move(ASureYedegi))
{
    int N = AIsciSayisi;
    // hardware_concurrency may return 0 when the count is unknown, and the clamp then gives 2; 16
    // processors give 4.
    if (N <= 0)
        N = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 4);
    FIsciler.reserve(static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i)
        FIsciler.emplace_back([this] { Calis(); });
}

TEtiketHavuzu::~TEtiketHavuzu()
{
    Durdur();
}

void TEtiketHavuzu::Durdur()
{
    {
        std::lock_guard Kilit(FKilit);
        FDur = true;
        FKuyruk.clear();
    }
    // Workers already inside Isle still store their result and may call FUyandir, so whatever the
    // callback uses must live until the joins are over.
    FIsVar.notify_all();
    for (std::thread& I : FIsciler) {
        if (I.joinable())
            I.join();
    }
}

void TEtiketHavuzu::OnbellegiYukle()
{
    std::call_once(FYuklendi, [this] {
        if (!FOnbellekDosyasi.isEmpty())
            FOnbellek.Yukle(FOnbellekDosyasi);
    });
}

bool TEtiketHavuzu::Ver(const QString& AYol)
{
    {
        std::lock_guard Kilit(FKilit);
        if (FDur || FKuyruk.size() >= FKapasite)
            return false;
        FKuyruk.push_back(AYol);
    }
    FIsVar.notify_one();
    return true;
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
    // Never write over the file before its entries have been read.
    OnbellegiYukle();
    if (!FOnbellek.Degisti())
        return true;
    return FOnbellek.Kaydet(FOnbellekDosyasi);
}

TEtiketSonucu TEtiketHavuzu::Isle(const QString& AYol)
{
    TEtiketSonucu Sonuc;
    Sonuc.Yol = AYol;
    // Taken before the tags are read: if the file changes meanwhile, the entry holds the old
    // identity and the next lookup misses.
    const std::optional<TDosyaKimligi> Kimlik = DosyaKimligi(AYol);
    if (!Kimlik)
        return Sonuc;
    Sonuc.Var = true;
    if (std::optional<TEtiketBilgisi> Bilinen = FOnbellek.Bul(AYol, *Kimlik)) {
        Sonuc.Bilgi = std::move(*Bilinen);
        ++FIsabet;
        return Sonuc;
    }
    Sonuc.Bilgi = EtiketOku(AYol);
    // VeriOku refuses durations below -1, so a fallback's -5 becomes -1 and the entry survives a
    // reload.
    if (Sonuc.Bilgi.SureMs < 0 && FSureYedegi)
        Sonuc.Bilgi.SureMs = std::max<std::int64_t>(-1, FSureYedegi(AYol));
    ++FOkunan;
    FOnbellek.Koy(AYol, *Kimlik, Sonuc.Bilgi);
    return Sonuc;
}

void TEtiketHavuzu::Calis()
{
    OnbellegiYukle();
    std::unique_lock Kilit(FKilit);
    for (;;) {
        // Woken by Ver and by the destructor; FDur ends the wait.
        FIsVar.wait(Kilit, [this] { return FDur || !FKuyruk.empty(); });
        if (FDur)
            return;
        QString Yol = std::move(FKuyruk.front());
        FKuyruk.pop_front();
        // Counted under the lock that pops the path, or Bosta could report idle while the file is
        // being read.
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
            // The callback must not call SonuclariAl or another method that takes FKilit: this
            // thread already holds it.
            FUyandirildi = true;
            // Posting only; the lock is kept so that the flag and the call go together.
            FUyandir();
        }
    }
}
