#include "u_zelvaro_liste.h"

TListeDosyaHatasi::TListeDosyaHatasi(const QString& ADosya, const QString& AMesaj,
                                     const QString& ANeden)
    : std::runtime_error(AMesaj.toStdString()), FDosya(ADosya), FNeden(ANeden)
{
}

TListeOgesi TCalmaListesi::TOgeDizini::operator[](std::int32_t I) const { return FListe.GetOge(I); }

TCalmaListesi::TCalmaListesi() : FKendiUreteci(std::random_device{}()) {}
TCalmaListesi::~TCalmaListesi() = default;
bool TCalmaListesi::MedyaMi(const QString&) { return false; }
bool TCalmaListesi::ListeDosyasiMi(const QString&) { return false; }
QString TCalmaListesi::DosyaFiltresi() { return {}; }
std::int32_t TCalmaListesi::Ekle(const QString& AYol, const QString& ABaslik)
{
    FOgeler.push_back({AYol, ABaslik});
    FKarisikSira.clear();
    return Sayi() - 1;
}
std::int32_t TCalmaListesi::YolEkle(const QString&) { return 0; }
std::int32_t TCalmaListesi::KlasorEkle(const QString&) { return 0; }
void TCalmaListesi::Sil(std::int32_t) {}
void TCalmaListesi::Tasi(std::int32_t, std::int32_t) {}
void TCalmaListesi::Temizle() { FOgeler.clear(); FKarisikSira.clear(); }
std::int32_t TCalmaListesi::Bul(const QString& AYol) const { return BulAralik(AYol, 0); }
std::int32_t TCalmaListesi::BulAralik(const QString&, std::int32_t) const { return -1; }
TListeOgesi TCalmaListesi::GetOge(std::int32_t I) const { return FOgeler.at(static_cast<std::size_t>(I)); }
std::int32_t TCalmaListesi::M3uOku(const QString&, bool) { return 0; }
void TCalmaListesi::M3uYaz(const QString&) const {}
std::int32_t TCalmaListesi::M3uVeriOku(QByteArrayView, const QString&) { return 0; }
QByteArray TCalmaListesi::M3uVerisi(const QString&) const { return {}; }
QString TCalmaListesi::M3uKlasoru(const QString&) { return {}; }
bool TCalmaListesi::Utf8Mi(QByteArrayView) { return true; }
QString TCalmaListesi::M3uMetniCoz(QByteArrayView) { return {}; }
QString TCalmaListesi::GirdiCozumle(const QString& ASatir, const QString&) { return ASatir; }
QString TCalmaListesi::BaslikTuret(const QString&) { return {}; }
void TCalmaListesi::KarisikTazele() {}
std::int32_t TCalmaListesi::Siradaki(std::int32_t, bool, TTekrarKipi) { return -1; }
std::int32_t TCalmaListesi::Onceki(std::int32_t, bool, TTekrarKipi) { return -1; }
void TCalmaListesi::UreteciAyarla(std::mt19937* AUretec) noexcept { FUretec = AUretec; }
