// TAnaForm: the command table and what is made from it (the actions with their keys, the
// button bindings, the main and pop-up menus, the "Kısayollar" text, the caption update).
#include "u_zelvaro_ana.h"
#include "u_zelvaro_oynatici.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QUrl>

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace {

// Takes the bytes from the lowest up as red, green and blue, so 0x0000FF gives pure red, not the
// blue that a 0xRRGGBB reading would give. Bits above the third byte are masked away and the
// colour is opaque.
QColor Renk(unsigned ATColor)
{
    // TColor is 0x00BBGGRR.
    return QColor(ATColor & 0xFF, (ATColor >> 8) & 0xFF, (ATColor >> 16) & 0xFF);
}

} // namespace

// Where a command's keys act.
enum TKapsam : std::uint8_t {
    // KomutlariKur adds only these actions to the window itself, and DegistiriciliTus tries only
    // these keys again when Shift or Alt is held.
    kpPencere, // anywhere in the window, full screen included
    // KomutlariKur adds such an action to no widget. Its key comes alive through the menu
    // MenuleriKur puts it in, so a new row of this kind needs a place in a menu for its key to
    // work.
    kpMenu,    // while the main menu is shown (not in full screen)
    // The key gets the widget context, so it stays silent until the action is also added to the
    // list box.
    kpListe    // while the list box has the focus
};

// One row of the table below. The rows use designated initialisers, which C++ requires in the
// order of these fields, so moving a field here means reordering the rows. What a row leaves out
// keeps the default given here.
struct TKomutTanimi {
    TKomut Komut;
    const char* Baslik = nullptr;       // menu caption, "&" before the access key; null: none
    const char* DugmeBasligi = nullptr; // button caption when it differs from the menu's
    // Up to two keys for one command, as with Return and Enter of kmSecileniOynat. Places left
    // empty are filtered out by Tanimli wherever the keys are read.
    std::array<QKeyCombination, 2> Tuslar{};
    // Kept apart from Tuslar because each becomes a QShortcut of its own with program-wide
    // context, while the keys in Tuslar belong to the QAction and follow Kapsam.
    std::array<Qt::Key, 1> MedyaTuslari{Qt::Key_unknown}; // act in the whole program
    TKapsam Kapsam = kpPencere;
    // Also null for the commands that carry a value, such as kmKonumaGit. They still get an
    // action, so the array has no holes, but KomutCalistir handles them before it would come to
    // trigger one.
    void (TAnaForm::*Isleyici)() = nullptr; // null: wired by KomutlariKur itself
    // KomutIpucu falls back to the menu caption when this is null, while KisayolMetni leaves the
    // row out.
    const char* Yardim = nullptr;           // the "Kısayollar" line; null: not listed
    // Qt flips the check by itself when the action is triggered. KomutlariGuncelle sets the checks
    // of shuffle, repeat and enlarging again from the player's state, so the player has the last
    // word there.
    bool Isaretli = false;                  // checkable
};

using K = QKeyCombination;
// Marks a row without a media key. KomutlariKur, KomutIpucu and KisayolMetni compare with it.
constexpr Qt::Key MYok = Qt::Key_unknown;

// The one table of the window's commands, one row per command, in the order of TKomut. A
// friend of the window: its rows name the window's own handlers.
const TKomutTanimi* KomutTablosu()
{
    // clang-format off
static const TKomutTanimi Tablo[] = {
    {.Komut = kmOnceki, .Baslik = "&Önceki", .DugmeBasligi = "|<", .Tuslar = {K(Qt::Key_P)}, .MedyaTuslari = {Qt::Key_MediaPrevious}, .Isleyici = &TAnaForm::OncekiKomutu, .Yardim = "Önceki parça"},
    {.Komut = kmOynatDuraklat, .Baslik = "Oynat / &Duraklat", .DugmeBasligi = "Oynat", .Tuslar = {K(Qt::Key_Space)}, .MedyaTuslari = {Qt::Key_MediaTogglePlayPause}, .Isleyici = &TAnaForm::OynatDuraklatKomutu, .Yardim = "Oynat / Duraklat"},
    {.Komut = kmOynat, .Baslik = "Oynat", .MedyaTuslari = {Qt::Key_MediaPlay}, .Isleyici = &TAnaForm::OynatKomutu},
    {.Komut = kmDuraklat, .Baslik = "Duraklat", .MedyaTuslari = {Qt::Key_MediaPause}, .Isleyici = &TAnaForm::DuraklatKomutu},
    {.Komut = kmDurdur, .Baslik = "Dur&dur", .DugmeBasligi = "Durdur", .MedyaTuslari = {Qt::Key_MediaStop}, .Isleyici = &TAnaForm::DurdurKomutu},
    {.Komut = kmSonraki, .Baslik = "&Sonraki", .DugmeBasligi = ">|", .Tuslar = {K(Qt::Key_N)}, .MedyaTuslari = {Qt::Key_MediaNext}, .Isleyici = &TAnaForm::SonrakiKomutu, .Yardim = "Sonraki parça"},
    {.Komut = kmGeri, .Baslik = "5 sn geri", .Tuslar = {K(Qt::Key_Left)}, .Isleyici = &TAnaForm::GeriKomutu, .Yardim = "5 sn geri"},
    {.Komut = kmIleri, .Baslik = "5 sn ileri", .Tuslar = {K(Qt::Key_Right)}, .Isleyici = &TAnaForm::IleriKomutu, .Yardim = "5 sn ileri"},
    {.Komut = kmSesArtir, .Baslik = "Sesi artır", .Tuslar = {K(Qt::Key_Up)}, .MedyaTuslari = {Qt::Key_VolumeUp}, .Isleyici = &TAnaForm::SesArtirKomutu, .Yardim = "Sesi artır"},
    {.Komut = kmSesAzalt, .Baslik = "Sesi azalt", .Tuslar = {K(Qt::Key_Down)}, .MedyaTuslari = {Qt::Key_VolumeDown}, .Isleyici = &TAnaForm::SesAzaltKomutu, .Yardim = "Sesi azalt"},
    {.Komut = kmSessiz, .Baslik = "Sesi kapat / aç", .Tuslar = {K(Qt::Key_M)}, .MedyaTuslari = {Qt::Key_VolumeMute}, .Isleyici = &TAnaForm::SessizKomutu, .Yardim = "Sesi kapat / aç"},
    {.Komut = kmTamEkran, .Baslik = "&Tam ekran", .DugmeBasligi = "Tam ekran", .Tuslar = {K(Qt::Key_F)}, .Isleyici = &TAnaForm::TamEkranKomutu, .Yardim = "Tam ekran (çift tık da)"},
    {.Komut = kmTamEkrandanCik, .Baslik = "Tam ekrandan çık", .Tuslar = {K(Qt::Key_Escape)}, .Isleyici = &TAnaForm::TamEkrandanCikKomutu, .Yardim = "Tam ekrandan çık"},
    {.Komut = kmKarisik, .Baslik = "&Karışık çal", .DugmeBasligi = "Karışık: Kapalı", .Isleyici = &TAnaForm::KarisikKomutu, .Isaretli = true},
    {.Komut = kmTekrarDegistir, .Baslik = "Tekrar", .DugmeBasligi = "Tekrar: Yok", .Isleyici = &TAnaForm::TekrarKomutu},
    {.Komut = kmTekrarYok, .Baslik = "Yok", .Kapsam = kpMenu, .Isaretli = true},
    {.Komut = kmTekrarHepsi, .Baslik = "Hepsi", .Kapsam = kpMenu, .Isaretli = true},
    {.Komut = kmTekrarTek, .Baslik = "Tek", .Kapsam = kpMenu, .Isaretli = true},
    {.Komut = kmSecileniOynat, .Baslik = "Oynat", .Tuslar = {K(Qt::Key_Return), K(Qt::Key_Enter)}, .Kapsam = kpListe, .Isleyici = &TAnaForm::SecileniOynat, .Yardim = "Listeden oynat"},
    {.Komut = kmDosyaEkle, .Baslik = "Dosya &ekle...", .DugmeBasligi = "Ekle...", .Tuslar = {K(Qt::CTRL | Qt::Key_O)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::DosyaEkleKomutu, .Yardim = "Dosya ekle"},
    {.Komut = kmKlasorEkle, .Baslik = "&Klasör ekle...", .Tuslar = {K(Qt::CTRL | Qt::Key_K)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::KlasorEkleKomutu, .Yardim = "Klasör ekle"},
    {.Komut = kmAdresAc, .Baslik = "A&dres aç...", .Tuslar = {K(Qt::CTRL | Qt::Key_U)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::AdresAcKomutu, .Yardim = "Adres aç (akış, internet radyosu)"},
    {.Komut = kmListeAc, .Baslik = "Liste &aç...", .Tuslar = {K(Qt::CTRL | Qt::Key_L)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::ListeAcKomutu, .Yardim = "Liste aç"},
    {.Komut = kmListeKaydet, .Baslik = "Listeyi &kaydet...", .Tuslar = {K(Qt::CTRL | Qt::Key_S)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::ListeKaydetKomutu, .Yardim = "Listeyi kaydet"},
    {.Komut = kmCikis, .Baslik = "Çı&kış", .Tuslar = {K(Qt::CTRL | Qt::Key_Q)}, .Isleyici = &TAnaForm::CikisKomutu, .Yardim = "Çıkış"},
    {.Komut = kmKaldir, .Baslik = "Seçileni &kaldır", .Tuslar = {K(Qt::Key_Delete)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::KaldirKomutu, .Yardim = "Seçileni listeden kaldır"},
    {.Komut = kmYukari, .Baslik = "Yukarı &taşı", .Tuslar = {K(Qt::CTRL | Qt::Key_Up)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::YukariKomutu, .Yardim = "Seçileni yukarı taşı"},
    {.Komut = kmAsagi, .Baslik = "Aşağı t&aşı", .Tuslar = {K(Qt::CTRL | Qt::Key_Down)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::AsagiKomutu, .Yardim = "Seçileni aşağı taşı"},
    {.Komut = kmTemizle, .Baslik = "Listeyi &temizle", .Kapsam = kpMenu, .Isleyici = &TAnaForm::TemizleKomutu},
    {.Komut = kmKitaplikTara, .Baslik = "Kitaplığı &yeniden tara", .Tuslar = {K(Qt::Key_F5)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::KitaplikTaraKomutu, .Yardim = "Kitaplığı yeniden tara"},
    {.Komut = kmKitaplikKlasorEkle, .Baslik = "Kitaplığa klasör ekle...", .Kapsam = kpMenu, .Isleyici = &TAnaForm::KitaplikKlasorEkleKomutu},
    {.Komut = kmKisayollar, .Baslik = "&Kısayollar", .Kapsam = kpMenu, .Isleyici = &TAnaForm::KisayollarKomutu},
    {.Komut = kmHakkinda, .Baslik = "&Hakkında", .Kapsam = kpMenu, .Isleyici = &TAnaForm::HakkindaKomutu},
    {.Komut = kmListedeAra, .Baslik = "Listede ara...", .Tuslar = {K(Qt::CTRL | Qt::Key_F)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::ListedeAraKomutu, .Yardim = "Listede ara"},
    {.Komut = kmSonAcilaniAc},
    {.Komut = kmHizArtir, .Baslik = "Daha hızlı", .Tuslar = {K(Qt::Key_BracketRight)}, .Isleyici = &TAnaForm::HizArtirKomutu, .Yardim = "Hız %10 artar"},
    {.Komut = kmHizAzalt, .Baslik = "Daha yavaş", .Tuslar = {K(Qt::Key_BracketLeft)}, .Isleyici = &TAnaForm::HizAzaltKomutu, .Yardim = "Hız %10 azalır"},
    {.Komut = kmHizSifirla, .Baslik = "Normal hız", .Tuslar = {K(Qt::Key_Backspace)}, .Isleyici = &TAnaForm::HizSifirlaKomutu, .Yardim = "Normal hız (1,0×)"},
    {.Komut = kmBuyut, .Baslik = "&Görüntüyü büyüt", .Tuslar = {K(Qt::Key_G)}, .Isleyici = &TAnaForm::BuyutKomutu, .Yardim = "Görüntüyü büyüt / kendi boyunda", .Isaretli = true},
    {.Komut = kmSonrakiSesIzi, .Baslik = "Sonraki ses izi", .Tuslar = {K(Qt::Key_B)}, .Isleyici = &TAnaForm::SonrakiSesIziKomutu, .Yardim = "Sonraki ses izi"},
    {.Komut = kmSonrakiAltyazi, .Baslik = "Sonraki altyazı", .Tuslar = {K(Qt::Key_V)}, .Isleyici = &TAnaForm::SonrakiAltyaziKomutu, .Yardim = "Sonraki altyazı (kapalı da)"},
    {.Komut = kmAltyaziGeri, .Baslik = "Altyazı 100 ms önce", .Tuslar = {K(Qt::Key_Z)}, .Isleyici = &TAnaForm::AltyaziGeriKomutu, .Yardim = "Altyazı 100 ms önce"},
    {.Komut = kmAltyaziIleri, .Baslik = "Altyazı 100 ms sonra", .Tuslar = {K(Qt::Key_X)}, .Isleyici = &TAnaForm::AltyaziIleriKomutu, .Yardim = "Altyazı 100 ms sonra"},
    {.Komut = kmAltyaziBuyut, .Baslik = "Altyazıyı büyüt", .Tuslar = {K(Qt::Key_Y)}, .Isleyici = &TAnaForm::AltyaziBuyutKomutu, .Yardim = "Altyazıyı %10 büyüt"},
    {.Komut = kmAltyaziKucult, .Baslik = "Altyazıyı küçült", .Tuslar = {K(Qt::Key_T)}, .Isleyici = &TAnaForm::AltyaziKucultKomutu, .Yardim = "Altyazıyı %10 küçült"},
    {.Komut = kmAltyaziDosyasi, .Baslik = "Altyazı dosyası ekle...", .Kapsam = kpMenu, .Isleyici = &TAnaForm::AltyaziDosyasiKomutu},
    {.Komut = kmOncekiBolum, .Baslik = "Önceki bölüm", .Tuslar = {K(Qt::Key_PageUp)}, .Isleyici = &TAnaForm::OncekiBolumKomutu, .Yardim = "Önceki bölüm"},
    {.Komut = kmSonrakiBolum, .Baslik = "Sonraki bölüm", .Tuslar = {K(Qt::Key_PageDown)}, .Isleyici = &TAnaForm::SonrakiBolumKomutu, .Yardim = "Sonraki bölüm"},
    {.Komut = kmAyarlar, .Baslik = "&Ayarlar...", .Tuslar = {K(Qt::CTRL | Qt::Key_Comma)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::AyarlarKomutu, .Yardim = "Ayarlar"},
    {.Komut = kmSiralaBaslik, .Baslik = "&Başlığa göre", .Kapsam = kpMenu, .Isleyici = &TAnaForm::SiralaBaslikKomutu},
    {.Komut = kmSiralaSanatci, .Baslik = "&Sanatçıya göre", .Kapsam = kpMenu, .Isleyici = &TAnaForm::SiralaSanatciKomutu},
    {.Komut = kmSiralaAlbum, .Baslik = "&Albüme göre", .Kapsam = kpMenu, .Isleyici = &TAnaForm::SiralaAlbumKomutu},
    {.Komut = kmSiralaSure, .Baslik = "Sü&reye göre", .Kapsam = kpMenu, .Isleyici = &TAnaForm::SiralaSureKomutu},
    {.Komut = kmSiralaYol, .Baslik = "&Dosya yoluna göre", .Kapsam = kpMenu, .Isleyici = &TAnaForm::SiralaYolKomutu},
    {.Komut = kmEsitleyici, .Baslik = "Ekolayzır...", .Kapsam = kpMenu, .Isleyici = &TAnaForm::EsitleyiciKomutu},
    {.Komut = kmKitaplik, .Baslik = "Ki&taplık", .Tuslar = {K(Qt::CTRL | Qt::Key_B)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::KitaplikKomutu, .Yardim = "Kitaplığı göster / gizle", .Isaretli = true},
    {.Komut = kmKitaplikGuncelle, .Baslik = "Kitaplığı &güncelle", .Tuslar = {K(Qt::SHIFT | Qt::Key_F5)}, .Kapsam = kpMenu, .Isleyici = &TAnaForm::KitaplikGuncelleKomutu, .Yardim = "Kitaplığı güncelle (arka planda)"},
    {.Komut = kmSesOnce, .Baslik = "Ses 50 ms önce", .Tuslar = {K(Qt::Key_J)}, .Isleyici = &TAnaForm::SesOnceKomutu, .Yardim = "Ses 50 ms önce (görüntüye göre)"},
    {.Komut = kmSesSonra, .Baslik = "Ses 50 ms sonra", .Tuslar = {K(Qt::Key_K)}, .Isleyici = &TAnaForm::SesSonraKomutu, .Yardim = "Ses 50 ms sonra (görüntüye göre)"},
    {.Komut = kmKareIleri, .Baslik = "Bir kare ileri", .Tuslar = {K(Qt::Key_Period)}, .Isleyici = &TAnaForm::KareIleriKomutu, .Yardim = "Bir kare ileri (duraklatır)"},
    {.Komut = kmKareGeri, .Baslik = "Bir kare geri", .Tuslar = {K(Qt::Key_Comma)}, .Isleyici = &TAnaForm::KareGeriKomutu, .Yardim = "Bir kare geri"},
    {.Komut = kmEkranGoruntusu, .Baslik = "&Ekran görüntüsü", .Tuslar = {K(Qt::Key_S)}, .Isleyici = &TAnaForm::EkranGoruntusuKomutu, .Yardim = "Ekran görüntüsü (PNG, Resimler/Zelvaro)"},
    {.Komut = kmAbDongusu, .Baslik = "A-B döngüsü", .Tuslar = {K(Qt::Key_L)}, .Isleyici = &TAnaForm::AbDongusuKomutu, .Yardim = "A-B döngüsü (A, B, kapalı)"},
    {.Komut = kmEnBoyOrani, .Baslik = "En-boy oranı", .Tuslar = {K(Qt::Key_A)}, .Isleyici = &TAnaForm::EnBoyOraniKomutu, .Yardim = "En-boy oranı (Otomatik, 16:9, 4:3, 2,35:1)"},
    {.Komut = kmGecmeli, .Baslik = "Geçmeli tarama düzeltme", .Tuslar = {K(Qt::Key_D)}, .Isleyici = &TAnaForm::GecmeliKomutu, .Yardim = "Geçmeli tarama düzeltme (Otomatik, Kapalı, Açık)"},
    // Commands with a value: run by KomutCalistir.
    {.Komut = kmKonumaGit},
    {.Komut = kmSesAyarla},
    {.Komut = kmKarisikAyarla},
    {.Komut = kmTekrarAyarla},
    {.Komut = kmTamEkranAyarla},
    {.Komut = kmHizAyarla},
    {.Komut = kmSesIziSec},
    {.Komut = kmAltyaziSec},
    {.Komut = kmYollarGeldi},
    {.Komut = kmSirala},
    {.Komut = kmSatirlariTasi},
    {.Komut = kmYollariYerlestir},
    {.Komut = kmOneGetir},
};
    // clang-format on
    static_assert(std::size(Tablo) == kmSayi, "one table row per command");
    // The table is static, so the pointer stays valid for the whole run. The assertion above
    // proves only the number of rows; their order is checked by KomutlariKur when the program
    // runs. Together they allow a command's value to be used directly as an index.
    return Tablo;
}

namespace {
// The rows, in the order of TKomut.
std::span<const TKomutTanimi> Satirlar()
{
    // The table comes back as a bare pointer, so its length is put back here from kmSayi, which
    // the assertion in KomutTablosu ties to the real number of rows.
    return {KomutTablosu(), static_cast<std::size_t>(kmSayi)};
}

// Indexed by the player's repeat mode in KomutlariGuncelle, so the order must be that of
// TTekrarKipi: 0 none, 1 all, 2 one. The menu actions from kmTekrarYok on follow the same order.
const char* const TekrarBasliklari[] = {"Tekrar: Yok", "Tekrar: Hepsi", "Tekrar: Tek"};

// Tells a real key from an empty place in Tuslar. Both forms of empty are refused: the unknown key
// and a combination whose value is zero.
bool Tanimli(QKeyCombination ATus)
{
    return ATus.key() != Qt::Key_unknown && ATus.toCombined() != 0;
}

// The key's name in the "Kısayollar" text.
QString TusAdi(QKeyCombination ATus)
{
    // Builds the name from the left, Ctrl before Shift, so Shift with F5 reads "Shift+F5". Only
    // these two modifiers are written; a row using Alt would need its own prefix here.
    QString ad;
    if (ATus.keyboardModifiers() & Qt::ControlModifier)
        ad = QStringLiteral("Ctrl+");
    if (ATus.keyboardModifiers() & Qt::ShiftModifier)
        ad += QStringLiteral("Shift+");
    switch (ATus.key()) {
    case Qt::Key_Space:
        return ad + QStringLiteral("Boşluk");
    case Qt::Key_Left:
        return ad + QStringLiteral("Sol");
    case Qt::Key_Right:
        return ad + QStringLiteral("Sağ");
    case Qt::Key_Up:
        return ad + QStringLiteral("Yukarı");
    case Qt::Key_Down:
        return ad + QStringLiteral("Aşağı");
    case Qt::Key_Delete:
        return ad + QStringLiteral("Del");
    // Both keys share one name on purpose of the callers' duplicate test: the two keys of
    // kmSecileniOynat then show as a single "Enter".
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ad + QStringLiteral("Enter");
    case Qt::Key_Escape:
        return ad + QStringLiteral("Esc");
    case Qt::Key_Backspace:
        return ad + QStringLiteral("Geri silme");
    case Qt::Key_PageUp:
        return ad + QStringLiteral("PgUp");
    case Qt::Key_PageDown:
        return ad + QStringLiteral("PgDn");
    default:
        // The remaining keys take Qt's portable name, which does not change with the platform or
        // language: F5 stays "F5" and the right bracket "]". The modifiers are already in the
        // prefix, so only the bare key is passed.
        return ad + QKeySequence(ATus.key()).toString(QKeySequence::PortableText);
    }
}

} // namespace

// Makes one action per table row and files it in FKomutlar. DugmeEkle, MenuleriKur,
// KomutlariGuncelle and KomutCalistir all read that array without a null test, so this has to run
// before them.
void TAnaForm::KomutlariKur()
{
    // Elsewhere a command's value is the index of its row and of its action. A row out of place
    // would silently give one command another's caption and keys, so the start is stopped here,
    // before an action exists.
    for (std::size_t i = 0; i < Satirlar().size(); ++i)
        if (Satirlar()[i].Komut != static_cast<TKomut>(i))
            throw std::logic_error("komut tablosu TKomut sirasinda degil");
    for (const TKomutTanimi& t : Satirlar()) {
        auto* a = new QAction(t.Baslik ? QString::fromUtf8(t.Baslik) : QString(), this);
        // The icon text serves as the caption of a button made by DugmeEkle. It is the row's own
        // button caption or else the menu's, and the "&" goes: "Seçileni &kaldır" becomes
        // "Seçileni kaldır". With neither caption it is left unset.
        const char* dugme = t.DugmeBasligi ? t.DugmeBasligi : t.Baslik;
        if (dugme)
            a->setIconText(QString::fromUtf8(dugme).remove(u'&'));
        a->setCheckable(t.Isaretli);
        // Only real keys are collected, so a row with one key does not give the action an empty
        // second shortcut.
        QList<QKeySequence> tuslar;
        for (QKeyCombination k : t.Tuslar)
            if (Tanimli(k))
                tuslar << QKeySequence(k);
        if (!tuslar.isEmpty()) {
            a->setShortcuts(tuslar);
            // The widget context makes a key act only while the widget holding the action has the
            // focus, which keeps Enter to the list. Menu and window commands both use the window
            // context and differ only in where the action is added.
            a->setShortcutContext(t.Kapsam == kpListe ? Qt::WidgetShortcut : Qt::WindowShortcut);
            // The window's own keys stay active while the main menu is detached in full screen.
            // The list box's own keys are given to it by ArayuzuKur.
            if (t.Kapsam == kpPencere)
                addAction(a);
        }
        // The keyboard's media keys, anywhere in the program: each is its command's own key
        // (the play key only plays, the pause key only pauses).
        for (Qt::Key m : t.MedyaTuslari)
            if (m != MYok)
                new QShortcut(
                    QKeySequence(m), this, [a] { a->trigger(); }, Qt::ApplicationShortcut);
        // Bound to triggered and not to toggled: setChecked, as called by KomutlariGuncelle, emits
        // toggled but not triggered, so showing the player's state in a menu does not run the
        // command again.
        if (t.Isleyici)
            connect(a, &QAction::triggered, this, [this, f = t.Isleyici] { (this->*f)(); });
        // Filed under the command's value, which the check at the top has proved equal to the
        // row's index.
        FKomutlar[t.Komut] = a;
    }
    // The group makes the three repeat items behave as radio buttons: choosing one unchecks the
    // other, and choosing the checked one leaves it checked.
    auto* grup = new QActionGroup(this);
    grup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 3; ++i) {
        // Relies on kmTekrarYok, kmTekrarHepsi and kmTekrarTek being neighbours in TKomut, in the
        // order of the repeat modes.
        QAction* a = FKomutlar[static_cast<std::size_t>(kmTekrarYok + i)];
        a->setData(i);
        grup->addAction(a);
        // These rows have no handler in the table, so this is their only connection. The action
        // itself is handed over, with its mode 0 to 2 in its data.
        connect(a, &QAction::triggered, this, [this, a] { TekrarMenuKomutu(a); });
        FMiTekrar[static_cast<std::size_t>(i)] = a;
    }
}

// The single entry for commands given by value. Those needing an argument unpack it from the
// QVariant, where a missing or unfitting one becomes 0, false or an empty text or list; the others
// go through their action, just as a menu click does.
void TAnaForm::KomutCalistir(TKomut AKomut, const QVariant& ADeger)
{
    switch (AKomut) {
    case kmKonumaGit:
        FOynatici->KonumaGit(ADeger.toLongLong());
        return;
    case kmSesAyarla:
        FOynatici->SesAyarla(ADeger.toInt());
        return;
    case kmKarisikAyarla:
        FOynatici->KarisikAyarla(ADeger.toBool());
        return;
    case kmTekrarAyarla:
        // Clamped before the cast: 7 becomes 2 and -1 becomes 0, so the player is not given a mode
        // outside its enum and TekrarBasliklari is not indexed past its end.
        FOynatici->TekrarAyarla(static_cast<TTekrarKipi>(std::clamp(ADeger.toInt(), 0, 2)));
        return;
    case kmTamEkranAyarla:
        TamEkranAyarla(ADeger.toBool());
        return;
    case kmHizAyarla:
        FOynatici->HizAyarla(ADeger.toDouble());
        return;
    case kmSesIziSec:
        FOynatici->IzSec(itSes, ADeger.toInt());
        return;
    case kmAltyaziSec:
        FOynatici->IzSec(itAltyazi, ADeger.toInt());
        return;
    case kmYollarGeldi: {
        const QVariantMap istek = ADeger.toMap();
        const QStringList yollar = istek.value(QStringLiteral("yollar")).toStringList();
        // A request that does not say whether to play is taken as one to play.
        const bool oynat = istek.value(QStringLiteral("oynat"), true).toBool();
        if (yollar.isEmpty())
            return;
        // One file already in the list: it plays where it is, not as a second copy.
        if (oynat && yollar.size() == 1) {
            // Bul gives the row of the path, or a negative number when it is not in the list. This
            // is asked only for a single path that is to play; several paths, or paths only to be
            // added, go straight to YollariEkle.
            const std::int32_t var = FOynatici->Liste().Bul(yollar.front());
            if (var >= 0) {
                FOynatici->ParcaOynat(var);
                return;
            }
        }
        YollariEkle(yollar, oynat);
        return;
    }
    case kmSonAcilaniAc:
        SonAcilaniAc(ADeger.toString());
        return;
    case kmSirala: {
        const QVariantMap istek = ADeger.toMap();
        // The number is compared with the first and last sort field before the cast, so one
        // outside them sorts nothing. A request without "azalan" passes false.
        const int alan = istek.value(QStringLiteral("alan"), -1).toInt();
        if (alan >= saBaslik && alan <= saYol)
            Sirala(static_cast<TSiralamaAlani>(alan),
                   istek.value(QStringLiteral("azalan")).toBool());
        return;
    }
    case kmSatirlariTasi: {
        const QVariantMap istek = ADeger.toMap();
        // The rows arrive as a list of variants and are turned into plain row numbers in the order
        // given. A missing target is passed on as -1.
        std::vector<std::int32_t> ogeler;
        for (const QVariant& v : istek.value(QStringLiteral("ogeler")).toList())
            ogeler.push_back(v.toInt());
        SatirlariTasi(ogeler, istek.value(QStringLiteral("hedef"), -1).toInt());
        return;
    }
    case kmYollariYerlestir: {
        const QVariantMap istek = ADeger.toMap();
        YollariYerlestir(istek.value(QStringLiteral("yollar")).toStringList(),
                         istek.value(QStringLiteral("hedef"), -1).toInt());
        return;
    }
    // Only the minimised bit is cleared, so a maximised or full-screen window comes back as it
    // was. The window is shown before it is raised and activated, since a hidden one cannot come
    // to the front.
    case kmOneGetir:
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
        return;
    default:
        // The bound is tested first because the value is about to index FKomutlar. A disabled
        // command is left alone, as it is in the menus; ADeger is not used on this path.
        if (AKomut < kmSayi && FKomutlar[AKomut]->isEnabled())
            FKomutlar[AKomut]->trigger();
        return;
    }
}

// Copies the player's state into the actions and changes nothing in the player. Menus show the
// actions themselves, and the buttons follow through the changed signal connected in DugmeEkle, so
// neither has to be updated here.
void TAnaForm::KomutlariGuncelle()
{
    const TOynatici& o = *FOynatici;
    FKomutlar[kmOynatDuraklat]->setIconText(o.DuraklatGoster() ? QStringLiteral("Duraklat")
                                                               : QStringLiteral("Oynat"));
    FKomutlar[kmKarisik]->setIconText(o.Karisik() ? QStringLiteral("Karışık: Açık")
                                                  : QStringLiteral("Karışık: Kapalı"));
    FKomutlar[kmKarisik]->setChecked(o.Karisik());
    FKomutlar[kmTekrarDegistir]->setIconText(QString::fromUtf8(TekrarBasliklari[o.Tekrar()]));
    // FMiTekrar is in the order of the modes, so the index is compared with the mode directly and
    // just the matching item ends up checked.
    for (std::size_t i = 0; i < FMiTekrar.size(); ++i)
        FMiTekrar[i]->setChecked(i == o.Tekrar());
    // A disabled action's shortcut does not fire, so outside full screen Escape is left to
    // whatever else wants it.
    FKomutlar[kmTamEkrandanCik]->setEnabled(FTamEkran);
    FKomutlar[kmBuyut]->setChecked(o.Buyut());
    // Comparing doubles exactly works because the menu's steps are multiples of a quarter, which
    // binary holds without rounding. At a speed between the steps, such as 1.1, no item is
    // checked. Before MenuleriKur has filled FMiHiz the loop does nothing.
    for (QAction* a : FMiHiz)
        a->setChecked(a->data().toDouble() == o.Hiz());
}

// Puts a button into the lower panel to the right of the one before, so the order of the calls is
// the order on screen. The button holds no logic: clicks go to the command's action, and the
// action's caption and enabled state come back to the button.
QPushButton* TAnaForm::DugmeEkle(TKomut AKomut, int AGenislik)
{
    QAction* a = FKomutlar[AKomut];
    auto* d = new QPushButton(a->iconText(), FAlt);
    d->setGeometry(FDugmeSol, 8, AGenislik, 30);
    // Never narrower than its place in the row (AltPaneliYerlestir keeps the row whole).
    d->setMinimumSize(AGenislik, 30);
    // A click moves the focus off the list (eventFilter); the button itself takes none.
    d->setFocusPolicy(Qt::NoFocus);
    // Each connection names the receiving object as its context, so it ends when either side is
    // destroyed and neither lambda is left with a dead pointer.
    connect(d, &QPushButton::clicked, a, [a] { a->trigger(); });
    connect(a, &QAction::changed, d, [d, a] {
        d->setText(a->iconText());
        d->setEnabled(a->isEnabled());
    });
    // Moves the left edge for the next button past this one and a gap of 4 pixels: a button 60
    // wide at 10 puts the next at 74.
    FDugmeSol += AGenislik + 4;
    return d;
}

// Lets a held Shift or Alt not spoil a one-key command: Shift+P still goes to the previous track.
// Keys with Ctrl and keys without a modifier are refused at once. True means that a command ran
// and the key is used up.
bool TAnaForm::DegistiriciliTus(QObject* AAlici, int ATus, Qt::KeyboardModifiers AKipler)
{
    // Reached only when no shortcut took the key: the window's keys also with Shift or Alt.
    if ((AKipler & Qt::ControlModifier) || !(AKipler & (Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    // With the focus in the list, Shift and an arrow belong to the list; without this they would
    // seek or change the volume instead.
    if (AAlici == FListe && ListeninTusu(ATus))
        return false;
    for (const TKomutTanimi& t : Satirlar()) {
        // Menu and list keys are passed over, so Shift+Delete, for instance, does not remove the
        // selected item by way of this method.
        if (t.Kapsam != kpPencere)
            continue;
        for (QKeyCombination k : t.Tuslar) {
            // Only keys the table gives without a modifier count, since the modifiers held are
            // ignored in the comparison. A disabled command does not use up the key, so
            // Shift+Escape outside full screen ends in false.
            if (Tanimli(k) && k.keyboardModifiers() == Qt::NoModifier && k.key() == ATus &&
                FKomutlar[t.Komut]->isEnabled()) {
                FKomutlar[t.Komut]->trigger();
                return true;
            }
        }
    }
    return false;
}

// The keys the list moves with, which elsewhere in the window seek and set the volume.
// DegistiriciliTus asks this before it looks for a command.
bool TAnaForm::ListeninTusu(int ATus)
{
    // Space is not among them: it plays and pauses wherever the focus is, a text field
    // excepted (the field takes its characters before any shortcut).
    switch (ATus) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Builds the tip from the help line, or else the menu caption, with the keys in brackets:
// kmDosyaEkle gives "Dosya ekle (Ctrl+O)". The media key is mentioned only when there is no
// ordinary one, so kmDurdur gets that note while kmOnceki shows just P.
QString TAnaForm::KomutIpucu(TKomut AKomut) const
{
    const TKomutTanimi& t = Satirlar()[AKomut];
    QString ipucu = QString::fromUtf8(t.Yardim ? t.Yardim : t.Baslik ? t.Baslik : "").remove(u'&');
    QStringList adlar;
    // Compared by name and not by key, so that Return and Enter, which TusAdi names alike, appear
    // once.
    for (QKeyCombination k : t.Tuslar)
        if (Tanimli(k) && !adlar.contains(TusAdi(k)))
            adlar << TusAdi(k);
    if (!adlar.isEmpty())
        ipucu += QStringLiteral(" (") + adlar.join(QStringLiteral(" / ")) + u')';
    else if (t.MedyaTuslari[0] != MYok)
        ipucu += QStringLiteral(" (klavyenin medya tuşu)");
    return ipucu;
}

// Made from the table each time it is asked for, so a new row with a help line and a key shows up
// without a change here. The key lines come first, then the media keys and the fixed hints.
QString TAnaForm::KisayolMetni() const
{
    QString metin;
    for (const TKomutTanimi& t : Satirlar()) {
        if (!t.Yardim)
            continue;
        QStringList adlar;
        for (QKeyCombination k : t.Tuslar)
            if (Tanimli(k) && !adlar.contains(TusAdi(k)))
                adlar << TusAdi(k);
        if (adlar.isEmpty())
            continue;
        // The key names are padded to 13 characters and followed by a space, so the descriptions
        // begin in one column: "Ctrl+O" gets seven spaces and then the separator. Longer names are
        // not cut and push their description to the right.
        metin += adlar.join(QStringLiteral(" / ")).leftJustified(13) + QLatin1Char(' ') +
                 QString::fromUtf8(t.Yardim) + QStringLiteral("\r\n");
    }
    // Media keys are named by their menu captions, stripped of "&" and put in lower case to fit in
    // a sentence: "Dur&dur" becomes "durdur". This also lists commands without a help line, such
    // as kmOynat.
    QStringList medya;
    for (const TKomutTanimi& t : Satirlar())
        if (t.MedyaTuslari[0] != MYok && t.Baslik)
            medya << QString::fromUtf8(t.Baslik).remove(u'&').toLower();
    metin += QStringLiteral("\r\nListe odaktayken oklar listede gezinir.\r\n") +
             QStringLiteral("Klavyenin medya tuşları her zaman çalışır: ") +
             medya.join(QStringLiteral(", ")) + QStringLiteral(".\r\n\r\n") +
             QStringLiteral("Dosya ve klasörleri pencereye sürükleyip bırakabilirsiniz.");
    return metin;
}

// Puts the actions made by KomutlariKur into the menu bar, which therefore has to run first. Items
// and submenus appear in the order of the calls, which is why some menus are filled in several
// steps around their submenus.
void TAnaForm::MenuleriKur()
{
    FAnaMenu = menuBar();
    {
        // Starts from a copy of the bar's palette, so the roles not set here keep their colours.
        // The three greys have equal bytes, so the byte order Renk expects makes no difference to
        // them.
        QPalette p = FAnaMenu->palette();
        p.setColor(QPalette::Window, Renk(0x202020));
        p.setColor(QPalette::WindowText, Renk(0xF0F0F0));
        p.setColor(QPalette::ButtonText, Renk(0xF0F0F0));
        FAnaMenu->setPalette(p);
    }
    // Stands among the commands in the lists below. It cannot be mistaken for one, since commands
    // are array indices counted from 0.
    constexpr int Ayrac = -1;
    // Adds the shared action itself, not a copy, so caption, check mark, enabled state and
    // shortcut stay the same wherever the command appears. This is also what makes the keys of
    // kpMenu commands work.
    const auto doldur = [this](QMenu* AMenu, std::initializer_list<int> AKomutlar) {
        for (int k : AKomutlar) {
            if (k == Ayrac)
                AMenu->addSeparator();
            else
                AMenu->addAction(FKomutlar[static_cast<std::size_t>(k)]);
        }
    };
    QMenu* dosya = FAnaMenu->addMenu(QStringLiteral("&Dosya"));
    doldur(dosya, {kmDosyaEkle, kmKlasorEkle, kmAdresAc, Ayrac, kmListeAc});
    // The list files opened last (u_zelvaro_ana_liste.cpp), newest first.
    FMiSonAcilanlar = dosya->addMenu(QStringLiteral("Son açılanlar"));
    SonAcilanlariGoster();
    // What is gone since is marked when the menu is shown.
    connect(FMiSonAcilanlar, &QMenu::aboutToShow, this, [this] { SonAcilanlariGoster(); });
    doldur(dosya, {kmListeKaydet, Ayrac, kmAyarlar, Ayrac, kmCikis});
    QMenu* liste = FAnaMenu->addMenu(QStringLiteral("&Liste"));
    doldur(liste, {kmKaldir, kmYukari, kmAsagi, kmTemizle, Ayrac});
    doldur(liste->addMenu(QStringLiteral("S&ırala")),
           {kmSiralaBaslik, kmSiralaSanatci, kmSiralaAlbum, kmSiralaSure, kmSiralaYol});
    doldur(liste, {Ayrac, kmKitaplik, kmKitaplikGuncelle, kmKitaplikTara, kmKitaplikKlasorEkle,
                   Ayrac, kmListedeAra});
    QMenu* oynatma = FAnaMenu->addMenu(QStringLiteral("&Oynatma"));
    doldur(oynatma, {kmOynatDuraklat, kmDurdur, kmOnceki, kmSonraki, Ayrac, kmKarisik});
    doldur(oynatma->addMenu(QStringLiteral("&Tekrar")), {kmTekrarYok, kmTekrarHepsi, kmTekrarTek});
    // The speed: the usual steps, checked on the one in use, and the keys' commands.
    QMenu* hiz = oynatma->addMenu(QStringLiteral("&Hız"));
    auto* hizGrubu = new QActionGroup(this);
    // KomutlariGuncelle finds the item to check by comparing these steps exactly with the player's
    // speed, so a new step should be a value binary can hold exactly, such as 1.125.
    for (const double adim : {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0}) {
        QAction* a = hiz->addAction(TOynatici::HizMetni(adim));
        a->setCheckable(true);
        // The data is what KomutlariGuncelle reads back; the lambda below keeps its own copy of
        // the step for the click.
        a->setData(adim);
        hizGrubu->addAction(a);
        connect(a, &QAction::triggered, this, [this, adim] { KomutCalistir(kmHizAyarla, adim); });
        FMiHiz.push_back(a);
    }
    hiz->addSeparator();
    doldur(hiz, {kmHizAzalt, kmHizArtir, kmHizSifirla});
    doldur(oynatma, {Ayrac, kmTamEkran, kmBuyut});
    doldur(oynatma, {Ayrac, kmKareIleri, kmKareGeri, kmAbDongusu});
    // The open medium's tracks: rebuilt whenever they change (IzMenuleriniKur).
    FSesMenusu = FAnaMenu->addMenu(QStringLiteral("&Ses"));
    // Both track menus have to exist before IzMenuleriniKur is called to fill them.
    FAltyaziMenusu = FAnaMenu->addMenu(QStringLiteral("&Altyazı"));
    IzMenuleriniKur();
    // The picture's tools.
    doldur(FAnaMenu->addMenu(QStringLiteral("&Görüntü")),
           {kmEkranGoruntusu, kmEnBoyOrani, kmGecmeli});
    doldur(FAnaMenu->addMenu(QStringLiteral("&Yardım")), {kmKisayollar, kmHakkinda});

    // The pop-up menu: items of their own (names, plain captions, no keys) for the commands.
    FMenu = new QMenu(FListe);
    // Makes an item that only passes its click on to the command's action, so the work stays in
    // one handler while the item keeps its own caption. For a separator the caption is ignored and
    // nothing is connected.
    const auto pm = [this](const char* AAd, const char* ABaslik, int AKomut) {
        QAction* a =
            AKomut == Ayrac ? FMenu->addSeparator() : FMenu->addAction(QString::fromUtf8(ABaslik));
        // Separators are actions too and get a name like the rest, so they can be found with
        // findChild.
        a->setObjectName(QLatin1String(AAd));
        if (AKomut != Ayrac) {
            QAction* komut = FKomutlar[static_cast<std::size_t>(AKomut)];
            connect(a, &QAction::triggered, komut, [komut] { komut->trigger(); });
        }
    };
    // Enter in the list runs the same command, so the pop-up menu and the key play the selected
    // item in one way.
    pm("pmOynat", "Oynat", kmSecileniOynat);
    pm("pmA1", "", Ayrac);
    pm("pmDosya", "Dosya ekle...", kmDosyaEkle);
    pm("pmKlasor", "Klasör ekle...", kmKlasorEkle);
    pm("pmSil", "Seçileni kaldır", kmKaldir);
    pm("pmYukari", "Yukarı taşı", kmYukari);
    pm("pmAsagi", "Aşağı taşı", kmAsagi);
    pm("pmA2", "", Ayrac);
    pm("pmKaydet", "Listeyi kaydet...", kmListeKaydet);
    pm("pmTemizle", "Listeyi temizle", kmTemizle);

    // Comes last because the speed items exist only now. It gives the checks, captions and enabled
    // states their first values from the player, which must already exist.
    KomutlariGuncelle();
}
