// TAnaForm: settings (the default and the user INI file) and the session (the last list, the
// open item and the position reached in it).
#include "u_zelvaro_ana.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"
#include "u_zelvaro_masaustu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>

#include <algorithm>
#include <exception>

namespace {

const QString BolumAyar = QStringLiteral("zelvaro");
const QString BolumOturum = QStringLiteral("oturum");
const char* const TekrarMetinleri[] = {"yok", "hepsi", "tek"};
constexpr int VarsayilanGenislik = 1100;
constexpr int VarsayilanYukseklik = 700;

QString KlasorAnahtari(qsizetype ASira)
{
    return QStringLiteral("klasor%1").arg(ASira);
}

QString AsciiKucuk(QString AMetin)
{
    for (QChar& c : AMetin)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return AMetin;
}

QString ProgramMedyaKlasoru(const QString& AProgramYolu)
{
    return QFileInfo(AProgramYolu).absolutePath() + QStringLiteral("/Medya");
}

// The user's music folder when it exists; empty otherwise.
QString MuzikKlasoru()
{
    const QString yol = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return !yol.isEmpty() && QFileInfo(yol).isDir() ? yol : QString();
}

std::string Utf8(const QString& A)
{
    return A.toStdString();
}

} // namespace

QString TAnaForm::SonListeYolu() const
{
    return FVeriKlasoru + QStringLiteral("/son_liste.m3u8");
}

void TAnaForm::AyarlariYukle()
{
    FKlasorler.clear();
    const QString medya = ProgramMedyaKlasoru(ProgramYolu());
    const bool medyaVar = QFileInfo(medya).isDir();
    if (medyaVar)
        FKlasorler << medya;
    const QString muzik = MuzikKlasoru();
    if (!muzik.isEmpty() && !FKlasorler.contains(muzik, Qt::CaseInsensitive))
        FKlasorler << muzik;
    IniOku(FIniVarsayilan, true);
    IniOku(FIniKullanici, false);
    if (medyaVar && !FKlasorler.contains(medya, Qt::CaseInsensitive))
        FKlasorler.prepend(medya);
}

void TAnaForm::IniOku(const QString& ADosya, bool ASadeceSesVeKlasor)
{
    const TIniDosyasi ini(ADosya);
    if (!ini.Var())
        return;
    FSesYuzde = ini.SayiOku(BolumAyar, u"ses", FSesYuzde);

    if (!ini.MetinOku(BolumAyar, KlasorAnahtari(1), QString()).isEmpty()) {
        FKlasorler.clear();
        for (qsizetype n = 1;; ++n) {
            const QString k = ini.MetinOku(BolumAyar, KlasorAnahtari(n), QString());
            if (k.isEmpty())
                break;
            if (!FKlasorler.contains(k, Qt::CaseInsensitive))
                FKlasorler << k;
        }
    }
    if (ASadeceSesVeKlasor)
        return;

    FKarisik = ini.MantiksalOku(BolumAyar, u"karisik", false);
    const QString tekrar = AsciiKucuk(ini.MetinOku(BolumAyar, u"tekrar", QStringLiteral("yok")));
    FTekrar = tekrar == QLatin1String("hepsi") ? tkHepsi
              : tekrar == QLatin1String("tek") ? tkTek
                                               : tkYok;
    FKayitliBoyut = QSize(ini.SayiOku(BolumAyar, u"genislik", VarsayilanGenislik),
                          ini.SayiOku(BolumAyar, u"yukseklik", VarsayilanYukseklik));
    FKayitliListeGenisligi = ini.SayiOku(BolumAyar, u"liste_genislik", -1);
}

void TAnaForm::AyarlariKaydet()
{
    // One replacement of the file for the whole section: a failure leaves all of it as it was.
    TIniDosyasi ini(FIniKullanici);
    ini.DegisiklikBaslat();
    ini.SayiYaz(BolumAyar, u"ses", FSesYuzde);
    // Only the run from klasor1 on: a stray klasor4 after a gap stays in the file.
    for (qsizetype n = 1; ini.AnahtarVar(BolumAyar, KlasorAnahtari(n)); ++n)
        ini.AnahtarSil(BolumAyar, KlasorAnahtari(n));
    for (qsizetype i = 0; i < FKlasorler.size(); ++i)
        ini.MetinYaz(BolumAyar, KlasorAnahtari(i + 1), FKlasorler[i]);
    ini.MantiksalYaz(BolumAyar, u"karisik", FKarisik);
    ini.MetinYaz(BolumAyar, u"tekrar", QString::fromLatin1(TekrarMetinleri[FTekrar]));
    const Qt::WindowStates durum = windowState();
    const bool normal =
        !FTamEkran && !(durum & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    if (normal) {
        ini.SayiYaz(BolumAyar, u"genislik", width());
        ini.SayiYaz(BolumAyar, u"yukseklik", height());
    }
    // Window position (desktop integration, u_zelvaro_masaustu.h): beside the size, when it is.
    if (normal && PencereYeriSaklanir()) {
        ini.SayiYaz(BolumAyar, u"sol", x());
        ini.SayiYaz(BolumAyar, u"ust", y());
    }
    // Hidden in full screen the list keeps its last geometry; one never laid out (the window
    // was never shown) has no width of its own yet.
    const int listeGenisligi = FListe->testAttribute(Qt::WA_WState_Created) ? FListe->width()
                               : FKayitliListeGenisligi > 0                 ? FKayitliListeGenisligi
                                                                            : 300;
    ini.SayiYaz(BolumAyar, u"liste_genislik", listeGenisligi);
    ini.DegisiklikleriYaz();
}

void TAnaForm::PencereBoyutunuUygula()
{
    QSize boyut = FKayitliBoyut;
    if (!boyut.isValid() || boyut.width() <= 0 || boyut.height() <= 0)
        boyut = QSize(VarsayilanGenislik, VarsayilanYukseklik);
    resize(boyut);
    if (const QScreen* ekran = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
    // Window position (desktop integration, u_zelvaro_masaustu.h): the stored place instead
    // of the centre, kept on the screens there are now.
    if (const std::optional<QPoint> yer = KayitliPencereYeri(FIniKullanici, size()))
        move(*yer);
}

void TAnaForm::OturumuKaydet()
{
    if (FSonListeKorunuyor) {
        // The unreadable list of the last run could not be moved aside: keep it and the keys
        // that point into it.
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
        return;
    }
    FCalma->M3uYaz(SonListeYolu());
    std::int64_t konum = 0;
    if (FMotor && (FMotor->Durum() == odOynuyor || FMotor->Durum() == odDuraklatti))
        konum = FMotor->KonumMs();
    else if (FAcikIndeks < 0 && FDevamIndeks >= 0)
        konum = FDevamMs;
    TIniDosyasi ini(FIniKullanici);
    ini.DegisiklikBaslat();
    ini.SayiYaz(BolumOturum, u"son_indeks", FAcikIndeks >= 0 ? FAcikIndeks : FDevamIndeks);
    ini.SayiYaz(BolumOturum, u"son_konum_sn", static_cast<std::int32_t>(konum / 1000));
    ini.DegisiklikleriYaz();
}

void TAnaForm::OturumuYukle()
{
    PencereBoyutunuUygula();
    if (FKayitliListeGenisligi > 0 && FAyirici && FAyirici->count() >= 2) {
        const int toplam = std::max(FAyirici->width(), width());
        FAyirici->setSizes({FKayitliListeGenisligi, std::max(1, toplam - FKayitliListeGenisligi -
                                                                    FAyirici->handleWidth())});
    }

    const QString yol = SonListeYolu();
    if (QFileInfo(yol).isFile()) {
        try {
            FCalma->M3uOku(yol, false);
            GunlukYaz(QStringLiteral("oturum: son liste yuklendi (%1)")
                          .arg(FCalma->Sayi())
                          .toStdU16String());
        } catch (const std::exception&) {
            // Not fatal: start from the library, and keep the file for the user.
            IstisnaYaz("oturum yukleme");
            FCalma->Temizle();
            const QFileInfo bilgi(yol);
            QString yeni;
            for (int n = 1; n < 1000 && yeni.isEmpty(); ++n) {
                const QString aday =
                    bilgi.absolutePath() + QStringLiteral("/son_liste.okunamayan") +
                    (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".m3u8");
                if (!QFileInfo::exists(aday) && !QFileInfo(aday).isSymLink() &&
                    QFile::rename(yol, aday))
                    yeni = aday;
            }
            if (!yeni.isEmpty()) {
                GunlukYaz("oturum: okunamayan son liste ayrildi: " + Utf8(yeni));
            } else {
                FSonListeKorunuyor = true;
                GunlukYaz("oturum: okunamayan son liste ayrilamadi, yerinde birakildi: " +
                          Utf8(yol));
            }
        }
    }

    if (FCalma->Sayi() == 0) {
        try {
            KitapligiTara();
        } catch (const std::exception&) {
            // A folder list file in the library that cannot be read: keep what was found.
            IstisnaYaz("oturum yukleme");
            ListeyiTazele();
        }
        FListeDegisti = false;
        return;
    }

    const TIniDosyasi ini(FIniKullanici);
    FDevamIndeks = ini.SayiOku(BolumOturum, u"son_indeks", -1);
    FDevamMs = static_cast<std::int64_t>(ini.SayiOku(BolumOturum, u"son_konum_sn", 0)) * 1000;
    if (FDevamIndeks < 0 || FDevamIndeks >= FCalma->Sayi())
        FDevamIndeks = -1;

    ListeyiTazele();
    if (FDevamIndeks >= 0) {
        const QModelIndex satir = FListe->model()->index(FDevamIndeks, 0);
        FListe->selectionModel()->setCurrentIndex(satir, QItemSelectionModel::ClearAndSelect);
        FListe->scrollTo(satir);
        if (FDevamMs > 5000)
            FBilgi->setText(FCalma->GetOge(FDevamIndeks).Baslik + QStringLiteral("\r\n") +
                            QStringLiteral("\r\n") + QStringLiteral("kaldığı yer: ") +
                            SureYazisi(FDevamMs) + QStringLiteral("  (Oynat ile devam)"));
    }
    FListeDegisti = false;
}
