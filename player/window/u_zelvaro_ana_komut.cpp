// TAnaForm: the command table and what is made from it (the actions with their keys, the
// button bindings, the main and pop-up menus, the "Kısayollar" text, the caption update).
#include "u_zelvaro_ana.h"

#include <QAction>
#include <QActionGroup>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <array>

namespace {

// The lowest byte is the red one: 0x0000FF gives pure red.
QColor Renk(unsigned ATColor)
{
    // TColor is 0x00BBGGRR.
    return QColor(ATColor & 0xFF, (ATColor >> 8) & 0xFF, (ATColor >> 16) & 0xFF);
}

// Where a command's keys act.
enum TKapsam : std::uint8_t {
    kpPencere, // anywhere in the window, full screen included
    kpMenu,    // while the main menu is shown (not in full screen)
    kpListe    // while the list box has the focus
};

// One row describes a command completely. KomutlariKur makes the action from it, DegistiriciliTus
// looks up keys in it and KisayolMetni prints its help line, so a key or caption is changed here
// and nowhere else.
struct TKomutTanimi {
    TKomut Komut;
    const char* Baslik;       // menu caption, "&" before the access key
    const char* DugmeBasligi; // button caption when it differs from the menu's (else null)
    // Both keys belong to the same action; an unused slot holds Yok.
    std::array<QKeyCombination, 2> Tuslar;
    std::array<Qt::Key, 3> MedyaTuslari; // act in the whole program; Qt::Key_unknown: none
    TKapsam Kapsam;
    // The three repeat choices are the rows with null here; KomutlariKur connects them to
    // TekrarMenuKomutu.
    void (TAnaForm::*Isleyici)(); // null: wired by KomutlariKur itself
    const char* Yardim;           // the "Kısayollar" line; null: not listed
    bool Isaretli;                // checkable
};

// A default-constructed combination holds Qt::Key_unknown, which is what Tanimli tests for.
constexpr QKeyCombination Yok{};
constexpr Qt::Key MYok = Qt::Key_unknown;

// The one table of the window's commands.
const TKomutTanimi KomutTablosu[] = {
    {kmOnceki,
     "&Önceki",
     "|<",
     {QKeyCombination(Qt::Key_P), Yok},
     {Qt::Key_MediaPrevious, MYok, MYok},
     kpPencere,
     &TAnaForm::OncekiKomutu,
     "Önceki parça",
     false},
    {kmOynatDuraklat,
     "Oynat / &Duraklat",
     "Oynat",
     {QKeyCombination(Qt::Key_Space), Yok},
     {Qt::Key_MediaTogglePlayPause, Qt::Key_MediaPlay, Qt::Key_MediaPause},
     kpPencere,
     &TAnaForm::OynatDuraklatKomutu,
     "Oynat / Duraklat",
     false},
    {kmDurdur,
     "Dur&dur",
     "Durdur",
     {Yok, Yok},
     {Qt::Key_MediaStop, MYok, MYok},
     kpPencere,
     &TAnaForm::DurdurKomutu,
     nullptr,
     false},
    {kmSonraki,
     "&Sonraki",
     ">|",
     {QKeyCombination(Qt::Key_N), Yok},
     {Qt::Key_MediaNext, MYok, MYok},
     kpPencere,
     &TAnaForm::SonrakiKomutu,
     "Sonraki parça",
     false},
    {kmGeri,
     "5 sn geri",
     nullptr,
     {QKeyCombination(Qt::Key_Left), Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::GeriKomutu,
     "5 sn geri",
     false},
    {kmIleri,
     "5 sn ileri",
     nullptr,
     {QKeyCombination(Qt::Key_Right), Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::IleriKomutu,
     "5 sn ileri",
     false},
    {kmSesArtir,
     "Sesi artır",
     nullptr,
     {QKeyCombination(Qt::Key_Up), Yok},
     {Qt::Key_VolumeUp, MYok, MYok},
     kpPencere,
     &TAnaForm::SesArtirKomutu,
     "Sesi artır",
     false},
    {kmSesAzalt,
     "Sesi azalt",
     nullptr,
     {QKeyCombination(Qt::Key_Down), Yok},
     {Qt::Key_VolumeDown, MYok, MYok},
     kpPencere,
     &TAnaForm::SesAzaltKomutu,
     "Sesi azalt",
     false},
    {kmSessiz,
     "Sesi kapat / aç",
     nullptr,
     {Yok, Yok},
     {Qt::Key_VolumeMute, MYok, MYok},
     kpPencere,
     &TAnaForm::SessizKomutu,
     nullptr,
     false},
    {kmTamEkran,
     "&Tam ekran",
     "Tam ekran",
     {QKeyCombination(Qt::Key_F), Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::TamEkranKomutu,
     "Tam ekran (çift tık da)",
     false},
    {kmTamEkrandanCik,
     "Tam ekrandan çık",
     nullptr,
     {QKeyCombination(Qt::Key_Escape), Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::TamEkrandanCikKomutu,
     "Tam ekrandan çık",
     false},
    {kmKarisik,
     "&Karışık çal",
     "Karışık: Kapalı",
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::KarisikKomutu,
     nullptr,
     true},
    {kmTekrarDegistir,
     "Tekrar",
     "Tekrar: Yok",
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpPencere,
     &TAnaForm::TekrarKomutu,
     nullptr,
     false},
    {kmTekrarYok, "Yok", nullptr, {Yok, Yok}, {MYok, MYok, MYok}, kpMenu, nullptr, nullptr, true},
    {kmTekrarHepsi,
     "Hepsi",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     nullptr,
     nullptr,
     true},
    {kmTekrarTek, "Tek", nullptr, {Yok, Yok}, {MYok, MYok, MYok}, kpMenu, nullptr, nullptr, true},
    {kmSecileniOynat,
     "Oynat",
     nullptr,
     {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)},
     {MYok, MYok, MYok},
     kpListe,
     &TAnaForm::SecileniOynat,
     "Listeden oynat",
     false},
    {kmDosyaEkle,
     "Dosya &ekle...",
     "Ekle...",
     {QKeyCombination(Qt::CTRL | Qt::Key_O), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::DosyaEkleKomutu,
     "Dosya ekle",
     false},
    {kmKlasorEkle,
     "&Klasör ekle...",
     nullptr,
     {QKeyCombination(Qt::CTRL | Qt::Key_K), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::KlasorEkleKomutu,
     "Klasör ekle",
     false},
    {kmListeAc,
     "Liste &aç...",
     nullptr,
     {QKeyCombination(Qt::CTRL | Qt::Key_L), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::ListeAcKomutu,
     "Liste aç",
     false},
    {kmListeKaydet,
     "Listeyi &kaydet...",
     nullptr,
     {QKeyCombination(Qt::CTRL | Qt::Key_S), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::ListeKaydetKomutu,
     "Listeyi kaydet",
     false},
    {kmCikis,
     "Çı&kış",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::CikisKomutu,
     nullptr,
     false},
    {kmKaldir,
     "Seçileni &kaldır",
     nullptr,
     {QKeyCombination(Qt::Key_Delete), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::KaldirKomutu,
     "Seçileni listeden kaldır",
     false},
    {kmYukari,
     "Yukarı &taşı",
     nullptr,
     {QKeyCombination(Qt::CTRL | Qt::Key_Up), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::YukariKomutu,
     "Seçileni yukarı taşı",
     false},
    {kmAsagi,
     "Aşağı t&aşı",
     nullptr,
     {QKeyCombination(Qt::CTRL | Qt::Key_Down), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::AsagiKomutu,
     "Seçileni aşağı taşı",
     false},
    {kmTemizle,
     "Listeyi &temizle",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::TemizleKomutu,
     nullptr,
     false},
    {kmKitaplikTara,
     "Kitaplığı &yeniden tara",
     nullptr,
     {QKeyCombination(Qt::Key_F5), Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::KitaplikTaraKomutu,
     "Kitaplığı yeniden tara",
     false},
    {kmKitaplikKlasorEkle,
     "Kitaplığa klasör ekle...",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::KitaplikKlasorEkleKomutu,
     nullptr,
     false},
    {kmKisayollar,
     "&Kısayollar",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::KisayollarKomutu,
     nullptr,
     false},
    {kmHakkinda,
     "&Hakkında",
     nullptr,
     {Yok, Yok},
     {MYok, MYok, MYok},
     kpMenu,
     &TAnaForm::HakkindaKomutu,
     nullptr,
     false},
};
// This checks the number of rows, not their contents: a command listed twice while another is left
// out would still pass. The order of the rows is free for KomutlariKur, which stores by Komut, but
// it sets the order of the lines in the help text.
static_assert(std::size(KomutTablosu) == kmSayi, "one table row per command");

// Indexed by FTekrar, so the order must be that of kmTekrarYok, kmTekrarHepsi and kmTekrarTek.
const char* const TekrarBasliklari[] = {"Tekrar: Yok", "Tekrar: Hepsi", "Tekrar: Tek"};

// Tells a real key from an empty slot. Code that walks Tuslar has to ask this first, or Yok would
// be handled as a key.
bool Tanimli(QKeyCombination ATus)
{
    return ATus.key() != Qt::Key_unknown && ATus.toCombined() != 0;
}

// The key's name in the "Kısayollar" text.
QString TusAdi(QKeyCombination ATus)
{
    QString ad;
    // Ctrl is the one modifier used in the table, so it is the one spelled out. A row with Shift
    // or Alt would need its prefix added here.
    if (ATus.keyboardModifiers() & Qt::ControlModifier)
        ad = QStringLiteral("Ctrl+");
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
    // Return and Enter get the same name on purpose: KisayolMetni drops repeated names, so the row
    // with both keys shows "Enter" once.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ad + QStringLiteral("Enter");
    case Qt::Key_Escape:
        return ad + QStringLiteral("Esc");
    default:
        // The modifier is already in ad, so the bare key is converted: Ctrl+O becomes "Ctrl+" and
        // "O".
        return ad + QKeySequence(ATus.key()).toString(QKeySequence::PortableText);
    }
}

} // namespace

// Fills FKomutlar, which DugmeEkle, MenuleriKur, KomutlariGuncelle and DegistiriciliTus read, so
// it has to run before them. The actions, shortcuts and group are children of the window and are
// deleted with it.
void TAnaForm::KomutlariKur()
{
    for (const TKomutTanimi& t : KomutTablosu) {
        auto* a = new QAction(QString::fromUtf8(t.Baslik), this);
        // The icon text serves as the button caption. A button would take "&" as an access key, so
        // it is removed: "Liste &aç..." becomes "Liste aç...".
        a->setIconText(QString::fromUtf8(t.DugmeBasligi ? t.DugmeBasligi : t.Baslik).remove(u'&'));
        a->setCheckable(t.Isaretli);
        QList<QKeySequence> tuslar;
        for (QKeyCombination k : t.Tuslar)
            if (Tanimli(k))
                tuslar << QKeySequence(k);
        if (!tuslar.isEmpty()) {
            a->setShortcuts(tuslar);
            // With the widget context the key works while a widget holding the action has the
            // focus, which leaves Return and Enter free elsewhere in the window.
            a->setShortcutContext(t.Kapsam == kpListe ? Qt::WidgetShortcut : Qt::WindowShortcut);
            // The window's own keys stay active while the main menu is detached in full screen.
            // The list box's own keys are given to it by ArayuzuKur.
            if (t.Kapsam == kpPencere)
                addAction(a);
        }
        // An action has one context for all its shortcuts, and the media keys need the
        // application-wide one. They therefore get shortcut objects of their own that trigger the
        // same action.
        for (Qt::Key m : t.MedyaTuslari) {
            if (m == MYok)
                continue;
            // A pause key only pauses; the others trigger the command.
            const bool yalnizDuraklat = m == Qt::Key_MediaPause;
            new QShortcut(
                QKeySequence(m), this,
                [this, a, yalnizDuraklat] {
                    // The pause key is ignored unless the engine is playing. Without this test,
                    // pressing it while paused would run the toggle command and could start
                    // playback again.
                    if (!yalnizDuraklat || (FMotor && FMotor->Durum() == odOynuyor))
                        a->trigger();
                },
                Qt::ApplicationShortcut);
        }
        // The handler is called through the action, so a key, a menu item and a button all end in
        // the same method.
        if (t.Isleyici)
            connect(a, &QAction::triggered, this, [this, f = t.Isleyici] { (this->*f)(); });
        // Stored by command and not by row number, so the rows may be moved around in the table.
        FKomutlar[t.Komut] = a;
    }
    // The group makes the three repeat choices behave as radio items: choosing one clears the
    // others, and choosing the checked one again leaves it checked.
    auto* grup = new QActionGroup(this);
    grup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int i = 0; i < 3; ++i) {
        // Relies on the three repeat commands having consecutive values in the order Yok, Hepsi,
        // Tek: i = 1 must give kmTekrarHepsi. The same number is stored as the action's data and
        // compared with FTekrar in KomutlariGuncelle.
        QAction* a = FKomutlar[static_cast<std::size_t>(kmTekrarYok + i)];
        a->setData(i);
        grup->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { TekrarMenuKomutu(a); });
        FMiTekrar[static_cast<std::size_t>(i)] = a;
    }
    FMiKarisik = FKomutlar[kmKarisik];
}

// Copies the window's state into the actions. Buttons made by DugmeEkle follow by themselves,
// since a changed action signals them. Call it after changing FDuraklatGoster, FKarisik, FTekrar
// or FTamEkran, or captions and check marks keep showing the old state.
void TAnaForm::KomutlariGuncelle()
{
    FKomutlar[kmOynatDuraklat]->setIconText(FDuraklatGoster ? QStringLiteral("Duraklat")
                                                            : QStringLiteral("Oynat"));
    FKomutlar[kmKarisik]->setIconText(FKarisik ? QStringLiteral("Karışık: Açık")
                                               : QStringLiteral("Karışık: Kapalı"));
    // setChecked does not emit triggered, so updating the mark here does not run the command's
    // handler again.
    FKomutlar[kmKarisik]->setChecked(FKarisik);
    FKomutlar[kmTekrarDegistir]->setIconText(QString::fromUtf8(TekrarBasliklari[FTekrar]));
    // With FTekrar at 2 the first two marks are cleared, "Tek" is checked and the button caption
    // reads "Tekrar: Tek".
    for (std::size_t i = 0; i < FMiTekrar.size(); ++i)
        FMiTekrar[i]->setChecked(i == FTekrar);
    // A disabled action does not take its shortcut, so Escape does nothing through this command
    // outside full screen. DegistiriciliTus makes the same check for Shift+Escape.
    FKomutlar[kmTamEkrandanCik]->setEnabled(FTamEkran);
}

// Adds the next button to the row on FAlt, so the order of the calls is the order from left to
// right. The command's action must exist already.
QPushButton* TAnaForm::DugmeEkle(TKomut AKomut, int AGenislik)
{
    QAction* a = FKomutlar[AKomut];
    auto* d = new QPushButton(a->iconText(), FAlt);
    d->setGeometry(FDugmeSol, 8, AGenislik, 30);
    // A click moves the focus off the list (eventFilter); the button itself takes none.
    d->setFocusPolicy(Qt::NoFocus);
    // The click goes through the action, so a disabled command stays without effect and the
    // handler is wired in one place.
    connect(d, &QPushButton::clicked, a, [a] { a->trigger(); });
    // Keeps the caption and the enabled state equal to the action's. The button is the
    // connection's context, so the link ends when the button is deleted.
    connect(a, &QAction::changed, d, [d, a] {
        d->setText(a->iconText());
        d->setEnabled(a->isEnabled());
    });
    // Leaves a gap of 4 pixels: after a button 60 wide the next one starts 64 further right.
    FDugmeSol += AGenislik + 4;
    return d;
}

// Runs a window command for its plain key pressed with Shift or Alt, and returns true when it did.
// Shift+N, for instance, triggers the same action as N. A combination with Ctrl is refused,
// because Ctrl keys have meanings of their own in the table, such as Ctrl+Up for moving an item.
bool TAnaForm::DegistiriciliTus(QObject* AAlici, int ATus, Qt::KeyboardModifiers AKipler)
{
    // Reached only when no shortcut took the key: the window's keys also with Shift or Alt.
    if ((AKipler & Qt::ControlModifier) || !(AKipler & (Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    // In the list these keys move through the items, so with Shift or Alt they are left to the
    // list too.
    if (AAlici == FListe && ListeninTusu(ATus))
        return false;
    for (const TKomutTanimi& t : KomutTablosu) {
        // Keys that belong to the menu or to the list box are not widened to Shift and Alt.
        if (t.Kapsam != kpPencere)
            continue;
        for (QKeyCombination k : t.Tuslar) {
            // Table entries that carry a modifier themselves are passed over. If the command is
            // disabled the search goes on and the key ends up unhandled.
            if (Tanimli(k) && k.keyboardModifiers() == Qt::NoModifier && k.key() == ATus &&
                FKomutlar[t.Komut]->isEnabled()) {
                FKomutlar[t.Komut]->trigger();
                return true;
            }
        }
    }
    return false;
}

// The keys that the list box uses itself and that are window commands elsewhere. Letters such as
// N, P and F are not among them, so DegistiriciliTus still accepts those while the list has the
// focus.
bool TAnaForm::ListeninTusu(int ATus)
{
    switch (ATus) {
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// Builds the help from the command table, so a new row with a Yardim text and a key appears
// without a change here. Lines end in "\r\n", which MesajGoster turns into plain line feeds.
QString TAnaForm::KisayolMetni() const
{
    QString metin;
    for (const TKomutTanimi& t : KomutTablosu) {
        if (!t.Yardim)
            continue;
        QStringList adlar;
        for (QKeyCombination k : t.Tuslar)
            if (Tanimli(k) && !adlar.contains(TusAdi(k)))
                adlar << TusAdi(k);
        // A help line is of no use here without a key to press, so such a row is left out.
        if (adlar.isEmpty())
            continue;
        // Names are padded to 13 characters and followed by a space, so "P" and "Ctrl+O" both have
        // their text starting in the 15th column. This lines up only in a fixed-pitch font, which
        // KisayollarKomutu asks for. A longer name is not cut.
        metin += adlar.join(QStringLiteral(" / ")).leftJustified(13) + QLatin1Char(' ') +
                 QString::fromUtf8(t.Yardim) + QStringLiteral("\r\n");
    }
    QStringList medya;
    // Looks at the first slot alone, so a row's media keys must be filled in from the front.
    for (const TKomutTanimi& t : KomutTablosu)
        if (t.MedyaTuslari[0] != MYok)
            medya << QString::fromUtf8(t.Baslik).remove(u'&').toLower();
    metin += QStringLiteral("\r\nListe odaktayken Boşluk ve oklar listede gezinir.\r\n") +
             QStringLiteral("Klavyenin medya tuşları her zaman çalışır: ") +
             medya.join(QStringLiteral(", ")) + QStringLiteral(".\r\n\r\n") +
             QStringLiteral("Dosya ve klasörleri pencereye sürükleyip bırakabilirsiniz.");
    return metin;
}

// Builds the menu bar and the list's pop-up menu from the existing actions. KomutlariKur must have
// run and FListe must have been created before.
void TAnaForm::MenuleriKur()
{
    FAnaMenu = menuBar();
    {
        QPalette p = FAnaMenu->palette();
        p.setColor(QPalette::Window, Renk(0x202020));
        p.setColor(QPalette::WindowText, Renk(0xF0F0F0));
        p.setColor(QPalette::ButtonText, Renk(0xF0F0F0));
        FAnaMenu->setPalette(p);
    }
    // Marks a separator in the lists below. It is negative so that it cannot be mistaken for a
    // command, which is used as an array index.
    constexpr int Ayrac = -1;
    // Puts the shared actions themselves into the menu, so keys, check marks and enabled states
    // come with them.
    const auto doldur = [this](QMenu* AMenu, std::initializer_list<int> AKomutlar) {
        for (int k : AKomutlar) {
            if (k == Ayrac)
                AMenu->addSeparator();
            else
                AMenu->addAction(FKomutlar[static_cast<std::size_t>(k)]);
        }
    };
    doldur(FAnaMenu->addMenu(QStringLiteral("&Dosya")),
           {kmDosyaEkle, kmKlasorEkle, Ayrac, kmListeAc, kmListeKaydet, Ayrac, kmCikis});
    doldur(FAnaMenu->addMenu(QStringLiteral("&Liste")),
           {kmKaldir, kmYukari, kmAsagi, kmTemizle, Ayrac, kmKitaplikTara, kmKitaplikKlasorEkle});
    QMenu* oynatma = FAnaMenu->addMenu(QStringLiteral("&Oynatma"));
    doldur(oynatma, {kmOynatDuraklat, kmDurdur, kmOnceki, kmSonraki, Ayrac, kmKarisik});
    doldur(oynatma->addMenu(QStringLiteral("&Tekrar")), {kmTekrarYok, kmTekrarHepsi, kmTekrarTek});
    // A second call on the same menu, because items are appended: the repeat submenu has to come
    // before this separator and the full screen item.
    doldur(oynatma, {Ayrac, kmTamEkran});
    doldur(FAnaMenu->addMenu(QStringLiteral("&Yardım")), {kmKisayollar, kmHakkinda});

    // The pop-up menu: items of their own (names, plain captions, no keys) for the commands.
    FMenu = new QMenu(FListe);
    // Each pop-up item only forwards to its command's action, so the work and the enabled check
    // stay with the command. Separators get an object name as well, so every entry can be found by
    // name.
    const auto pm = [this](const char* AAd, const char* ABaslik, int AKomut) {
        QAction* a =
            AKomut == Ayrac ? FMenu->addSeparator() : FMenu->addAction(QString::fromUtf8(ABaslik));
        a->setObjectName(QLatin1String(AAd));
        if (AKomut != Ayrac) {
            QAction* komut = FKomutlar[static_cast<std::size_t>(AKomut)];
            // The command's action is the receiver, so the connection goes away with it.
            connect(a, &QAction::triggered, komut, [komut] { komut->trigger(); });
        }
    };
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

    KipleriGoster();
}
