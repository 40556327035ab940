// TAnaForm: what a film offers — the menus "Ses" and "Altyazı", the keys for tracks, subtitle
// delay and chapters, the chapter marks on the seek bar; its short notes go to the on-screen
// display.
#include "u_zelvaro_ana.h"
#include "u_zelvaro_oynatici.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

void TSurukTrackBar::IsaretleriAyarla(std::vector<int> ABinde)
{
    // An unchanged set costs no repaint, so callers may pass the marks again whenever they like.
    if (ABinde == FIsaretler)
        return;
    FIsaretler = std::move(ABinde);
    update();
}

void TSurukTrackBar::paintEvent(QPaintEvent* AOlay)
{
    // The slider is painted first, so that the marks drawn below lie on top of it.
    QSlider::paintEvent(AOlay);
    AbCiz();
    if (FIsaretler.empty())
        return;
    // A chapter's start: a short line across the groove, where the thumb would stand.
    const TOluk oluk = Oluk();
    QPainter p(this);
    p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 2));
    for (const int binde : FIsaretler) {
        const int x = OlukX(oluk, binde);
        p.drawLine(x, oluk.Alan.center().y() - 6, x, oluk.Alan.center().y() + 6);
    }
}

TSurukTrackBar::TOluk TSurukTrackBar::Oluk() const
{
    QStyleOptionSlider s;
    initStyleOption(&s);
    TOluk o;
    o.Alan = style()->subControlRect(QStyle::CC_Slider, &s, QStyle::SC_SliderGroove, this);
    // The thumb's centre cannot reach the groove's ends; it stops half a thumb short of each. For
    // a groove at x 0, 400 wide, with a thumb of 20, Bas is 10 and Uzunluk 380. The lower bound of
    // 1 keeps the length positive when the groove is no wider than the thumb.
    const QRect tutamak =
        style()->subControlRect(QStyle::CC_Slider, &s, QStyle::SC_SliderHandle, this);
    o.Bas = o.Alan.x() + tutamak.width() / 2;
    o.Uzunluk = std::max(1, o.Alan.width() - tutamak.width());
    return o;
}

int TSurukTrackBar::OlukX(const TOluk& AOluk, int ABinde) const
{
    // The value is placed on the slider's own range, so marks in thousandths fit only a range of 0
    // to 1000. With Bas 10 and Uzunluk 380, the mark 250 lands at 10 + 95 = 105.
    return AOluk.Bas + QStyle::sliderPositionFromValue(minimum(), maximum(), ABinde, AOluk.Uzunluk);
}

void TAnaForm::IzMenuleriniKur()
{
    // Rebuilds one menu from the player's present tracks. clear() deletes the entries the menu
    // made for itself, so no pointer to a track entry may be kept across calls.
    const auto doldur = [this](QMenu* AMenu, TIzTuru ATur) {
        AMenu->clear();
        auto* grup = new QActionGroup(AMenu);
        grup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        const std::vector<TIz> izler = FOynatici->Izler(ATur);
        const std::int32_t secili = FOynatici->SeciliIz(ATur);
        const TKomut komut = ATur == itSes ? kmSesIziSec : kmAltyaziSec;
        const auto ekle = [&](const QString& ABaslik, std::int32_t AKimlik) {
            QAction* a = AMenu->addAction(ABaslik);
            a->setCheckable(true);
            // setChecked does not emit triggered, so marking the selected track while the menu is
            // built runs no command.
            a->setChecked(AKimlik == secili);
            a->setData(AKimlik);
            grup->addAction(a);
            // The command and the track's id are captured by value, because the locals of this
            // builder are gone when the user picks an entry.
            connect(a, &QAction::triggered, this,
                    [this, komut, AKimlik] { KomutCalistir(komut, AKimlik); });
        };
        // The id -1 means no subtitle; the entry is checked when SeciliIz returns -1.
        if (ATur == itAltyazi)
            ekle(QStringLiteral("Altyazı kapalı"), -1);
        // The index only serves the displayed name. What the command receives is Kimlik, which
        // need not equal the position.
        for (std::size_t i = 0; i < izler.size(); ++i)
            ekle(TOynatici::IzAdi(izler[i], static_cast<std::int32_t>(i)), izler[i].Kimlik);
        // Only the audio menu needs this placeholder, since the subtitle menu has its "off" entry
        // even without tracks.
        if (izler.empty() && ATur == itSes) {
            QAction* yok = AMenu->addAction(QStringLiteral("Ses izi yok"));
            yok->setEnabled(false);
        }
        AMenu->addSeparator();
        if (ATur == itSes) {
            AMenu->addAction(FKomutlar[kmSonrakiSesIzi]);
            AMenu->addAction(FKomutlar[kmSesOnce]);
            AMenu->addAction(FKomutlar[kmSesSonra]);
            AMenu->addSeparator();
            AMenu->addAction(FKomutlar[kmEsitleyici]);
        } else {
            AMenu->addAction(FKomutlar[kmSonrakiAltyazi]);
            AMenu->addAction(FKomutlar[kmAltyaziGeri]);
            AMenu->addAction(FKomutlar[kmAltyaziIleri]);
            AMenu->addAction(FKomutlar[kmAltyaziBuyut]);
            AMenu->addAction(FKomutlar[kmAltyaziKucult]);
            AMenu->addSeparator();
            AMenu->addAction(FKomutlar[kmAltyaziDosyasi]);
        }
    };
    doldur(FSesMenusu, itSes);
    doldur(FAltyaziMenusu, itAltyazi);
    FKomutlar[kmAltyaziDosyasi]->setEnabled(FOynatici->VideoVar());
}

void TAnaForm::BolumIsaretleriniKur()
{
    // A chapter at 300000 ms in a film of 1200000 ms gives the mark 250. Chapters at 0 or at or
    // beyond the end get none. With no known duration the list stays empty, which also removes the
    // marks of the film before.
    std::vector<int> binde;
    const std::int64_t sure = FOynatici->SureMs();
    if (sure > 0)
        for (const TBolum& b : FOynatici->Bolumler())
            if (b.BaslangicMs > 0 && b.BaslangicMs < sure)
                binde.push_back(static_cast<int>(b.BaslangicMs * 1000 / sure));
    FKonum->IsaretleriAyarla(std::move(binde));
}

void TAnaForm::KisaBildirimGoster(const QString& AMetin)
{
    EkranYazisiGoster(AMetin);
}

void TAnaForm::SonrakiSesIziKomutu()
{
    FOynatici->SonrakiIz(itSes);
}

void TAnaForm::SonrakiAltyaziKomutu()
{
    FOynatici->SonrakiIz(itAltyazi);
}

void TAnaForm::AltyaziGeriKomutu()
{
    FOynatici->AltyaziGecikmesiDegistir(-100);
}

void TAnaForm::AltyaziIleriKomutu()
{
    FOynatici->AltyaziGecikmesiDegistir(+100);
}

void TAnaForm::AltyaziBuyutKomutu()
{
    FOynatici->AltyaziBoyutuDegistir(+10);
}

void TAnaForm::AltyaziKucultKomutu()
{
    FOynatici->AltyaziBoyutuDegistir(-10);
}

void TAnaForm::AltyaziDosyasiKomutu()
{
    TDosyaIstegi istek;
    istek.Baslik = QStringLiteral("Altyazı dosyası ekle");
    istek.Filtre = QtFiltresi(QStringLiteral(
        "Altyazı dosyaları (*.srt;*.ass;*.ssa;*.vtt;*.sub)|*.srt;*.ass;*.ssa;*.vtt;*.sub|"
        "Tüm dosyalar|*.*"));
    // oge is null when no valid item is open, otherwise it points at the copy in acik. That copy
    // is declared outside the block because oge is still used after it.
    const TListeOgesi* oge = nullptr;
    TListeOgesi acik;
    if (FOynatici->AcikIndeks() >= 0 && FOynatici->AcikIndeks() < FOynatici->Liste().Sayi()) {
        acik = FOynatici->Liste().GetOge(FOynatici->AcikIndeks());
        oge = &acik;
    }
    // The dialog starts beside the open media file. An address with a scheme has no local folder,
    // so Klasor is then left as it was.
    if (oge && !oge->Yol.contains(QLatin1String("://")))
        istek.Klasor = QFileInfo(oge->Yol).absolutePath();
    const QStringList secilen = DosyaDiyalogu(istek);
    // An empty list means the dialog was cancelled; of several files only the first is added.
    if (!secilen.isEmpty())
        FOynatici->AltyaziDosyasiEkle(secilen.front());
}

void TAnaForm::OncekiBolumKomutu()
{
    // The argument is a direction relative to the present chapter, not a chapter number.
    FOynatici->BolumeGit(-1);
}

void TAnaForm::SonrakiBolumKomutu()
{
    FOynatici->BolumeGit(+1);
}
