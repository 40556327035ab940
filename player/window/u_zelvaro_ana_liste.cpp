// TAnaForm: library folders and list commands.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_gunluk.h"

#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QScrollBar>

void TAnaForm::KitapligiTara()
{
    if (FMotor)
        FMotor->Kapat();
    FAcikIndeks = -1;
    FCalma->Temizle();
    for (const QString& k : FKlasorler)
        if (QFileInfo(k).isDir())
            FCalma->KlasorEkle(k);
    ListeyiTazele();
    GunlukYaz(QStringLiteral("kitaplik: %1 parca (%2 klasor)")
                  .arg(FCalma->Sayi())
                  .arg(FKlasorler.size())
                  .toStdU16String());
}

void TAnaForm::ListeyiTazele()
{
    const int ust = FListe->indexAt(QPoint(0, 0)).row();
    FListeModeli->Tazele();
    if (ust >= 0 && ust < FCalma->Sayi())
        FListe->scrollTo(FListeModeli->index(ust), QAbstractItemView::PositionAtTop);
    OzetiGoster();
}

void TAnaForm::OzetiGoster()
{
    DurumYaz(QStringLiteral("%1 parça | kitaplık: %2 klasör | motor: %3")
                 .arg(FCalma->Sayi())
                 .arg(FKlasorler.size())
                 .arg(FMotorNotu));
}

void TAnaForm::YollariEkle(const QStringList& AYollar, bool ABaslat)
{
    const std::int32_t eski = FCalma->Sayi();
    std::int32_t toplam = 0;
    for (const QString& y : AYollar)
        toplam += FCalma->YolEkle(y);
    if (toplam == 0) {
        DurumYaz(QStringLiteral("eklenecek medya bulunamadı"));
        return;
    }
    FListeDegisti = true;
    ListeyiTazele();
    DurumYaz(QStringLiteral("%1 parça eklendi (liste: %2)").arg(toplam).arg(FCalma->Sayi()));
    GunlukYaz(QStringLiteral("eklendi: %1").arg(toplam).toStdU16String());
    if (ABaslat)
        ParcaOynat(eski);
}

void TAnaForm::SecilenleriKaldir() {}
void TAnaForm::SecileniTasi(std::int32_t AAdim) { (void)AAdim; }

bool TAnaForm::KlasorSec(QString& AKlasor)
{
    AKlasor.clear();
    return false;
}

void TAnaForm::DosyaEkleKomutu() {}
void TAnaForm::KlasorEkleKomutu() {}
void TAnaForm::ListeAcKomutu() {}
void TAnaForm::ListeKaydetKomutu() {}
void TAnaForm::CikisKomutu() { close(); }
void TAnaForm::KaldirKomutu() { SecilenleriKaldir(); }
void TAnaForm::TemizleKomutu() {}
void TAnaForm::YukariKomutu() { SecileniTasi(-1); }
void TAnaForm::AsagiKomutu() { SecileniTasi(+1); }
void TAnaForm::KitaplikTaraKomutu() {}
void TAnaForm::KitaplikKlasorEkleKomutu() {}
void TAnaForm::KisayollarKomutu() {}
void TAnaForm::HakkindaKomutu() {}
