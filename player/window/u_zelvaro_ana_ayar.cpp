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
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

namespace {

const QString BolumAyar = QStringLiteral("zelvaro");
const QString BolumOturum = QStringLiteral("oturum");
const char* const TekrarMetinleri[] = {"yok", "hepsi", "tek"};
constexpr int VarsayilanGenislik = 1100;
constexpr int VarsayilanYukseklik = 700;
// The video area keeps at least this width beside a restored list.
constexpr int EnAzVideoGenisligi = 200;
// A session list beyond this is no list this program wrote: set aside, not read.
constexpr qint64 OturumListesiSiniri = 64 * 1024 * 1024;
// The autosave: its tick, the shortest gap between two saves, and the longest while playing.
constexpr int KayitTikiMs = 500;
constexpr std::int64_t KayitAraligiMs = 2000;
constexpr std::int64_t OynarkenKayitMs = 29000;
// A jump of the position beyond this (a seek while playing) counts as a change.
constexpr std::int64_t KonumSicramasiMs = 10000;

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

// Log texts are written without the Turkish letters (a reason may carry them).
std::string GunlukMetni(QString AMetin)
{
    static const char16_t Harfler[][2] = {{u'ç', u'c'}, {u'Ç', u'C'}, {u'ğ', u'g'}, {u'Ğ', u'G'},
                                          {u'ı', u'i'}, {u'İ', u'I'}, {u'ö', u'o'}, {u'Ö', u'O'},
                                          {u'ş', u's'}, {u'Ş', u'S'}, {u'ü', u'u'}, {u'Ü', u'U'}};
    for (const auto& h : Harfler)
        AMetin.replace(QChar(h[0]), QChar(h[1]));
    return AMetin.toStdString();
}

std::int64_t SimdiMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The room for the window: the available part of its screen; empty when unknown.
QSize EkranAlani(const QWidget& APencere)
{
    const QScreen* ekran = APencere.screen() ? APencere.screen() : QGuiApplication::primaryScreen();
    return ekran ? ekran->availableGeometry().size() : QSize();
}

// A path that an INI value keeps as it is: no line break, no blank at either end.
bool IniyeSigar(const QString& AYol)
{
    return !AYol.contains(u'\r') && !AYol.contains(u'\n') && AYol == AYol.trimmed();
}

} // namespace

TAnaForm::TKayitHatasi TAnaForm::KayitHatasi(const QString& ADosya)
{
    TKayitHatasi h{ADosya, {}, std::current_exception()};
    try {
        throw;
    } catch (const TListeDosyaHatasi& e) {
        h.Neden = e.Neden();
    } catch (const TIniHatasi& e) {
        h.Neden = e.Neden().isEmpty() ? QString::fromUtf8(e.what()) : e.Neden();
    } catch (const std::exception& e) {
        h.Neden = QString::fromUtf8(e.what());
    }
    return h;
}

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
            // Absolute and clean, so that neither the scan nor the session list depends on
            // the folder the program was started from.
            const QString k =
                TCalmaListesi::TamKlasorYolu(ini.MetinOku(BolumAyar, KlasorAnahtari(n), QString()));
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
    // A stored size never puts the window beyond its screen, and the list leaves the video
    // area its room: the values come from another screen, or from a hand-edited file.
    const QSize alan = EkranAlani(*this);
    if (alan.isValid()) {
        if (ini.AnahtarVar(BolumAyar, u"genislik"))
            FKayitliBoyut.setWidth(std::min(FKayitliBoyut.width(), alan.width()));
        if (ini.AnahtarVar(BolumAyar, u"yukseklik"))
            FKayitliBoyut.setHeight(std::min(FKayitliBoyut.height(), alan.height()));
    }
    if (FKayitliListeGenisligi > 0) {
        const int pencere = FKayitliBoyut.width() > 0 ? FKayitliBoyut.width() : VarsayilanGenislik;
        const int enGenis = pencere - EnAzVideoGenisligi - (FAyirici ? FAyirici->handleWidth() : 4);
        FKayitliListeGenisligi = enGenis > 0 ? std::min(FKayitliListeGenisligi, enGenis) : -1;
    }
}

void TAnaForm::AyarlariKaydet()
{
    for (const TKayitHatasi& h : DosyalariKaydet(false, true, false))
        std::rethrow_exception(h.Istisna);
}

std::vector<TAnaForm::TKayitHatasi> TAnaForm::DosyalariKaydet(bool AListe, bool AAyarlar,
                                                              bool AOturum)
{
    std::vector<TKayitHatasi> hatalar;
    // The unreadable list of the last run could not be moved aside: keep it and the keys
    // that point into it.
    if (FSonListeKorunuyor) {
        AListe = false;
        AOturum = false;
    }
    // The list first: a save cut off after it pairs the new list with the old keys, which
    // the resume item's path then matches up (OturumuYukle).
    if (AListe) {
        try {
            FCalma->M3uYaz(SonListeYolu());
            FKayitliListe = FCalma->DegisiklikSayaci();
        } catch (const std::exception&) {
            hatalar.push_back(KayitHatasi(SonListeYolu()));
        }
    }
    if (!AAyarlar && !AOturum)
        return hatalar;
    try {
        // One replacement of the file for everything: a failure leaves all of it as it was.
        TIniDosyasi ini(FIniKullanici);
        ini.DegisiklikBaslat();
        if (AAyarlar) {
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
                !FTamEkran &&
                !(durum & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
            if (normal) {
                ini.SayiYaz(BolumAyar, u"genislik", width());
                ini.SayiYaz(BolumAyar, u"yukseklik", height());
            }
            // Window position (desktop integration, u_zelvaro_masaustu.h): beside the size,
            // when it is.
            if (normal && PencereYeriSaklanir()) {
                ini.SayiYaz(BolumAyar, u"sol", x());
                ini.SayiYaz(BolumAyar, u"ust", y());
            }
            // Hidden in full screen the list keeps its last geometry; one never laid out (the
            // window was never shown) has no width of its own yet.
            const int listeGenisligi = FListe->testAttribute(Qt::WA_WState_Created)
                                           ? FListe->width()
                                       : FKayitliListeGenisligi > 0 ? FKayitliListeGenisligi
                                                                    : 300;
            ini.SayiYaz(BolumAyar, u"liste_genislik", listeGenisligi);
        }
        if (AOturum) {
            std::int64_t konum = 0;
            if (FMotor && (FMotor->Durum() == odOynuyor || FMotor->Durum() == odDuraklatti))
                konum = FMotor->KonumMs();
            else if (FAcikIndeks < 0 && DevamIndeksi() >= 0)
                konum = FDevamMs;
            const std::int32_t indeks = FAcikIndeks >= 0 ? FAcikIndeks : DevamIndeksi();
            ini.SayiYaz(BolumOturum, u"son_indeks", indeks);
            ini.SayiYaz(BolumOturum, u"son_konum_sn", static_cast<std::int32_t>(konum / 1000));
            // The item's path beside its index: a list saved without these keys (a save cut
            // off between the two files) is matched up by it.
            const QString yol =
                indeks >= 0 && indeks < FCalma->Sayi() ? FCalma->GetOge(indeks).Yol : QString();
            if (!yol.isEmpty() && IniyeSigar(yol))
                ini.MetinYaz(BolumOturum, u"son_yol", yol);
            else
                ini.AnahtarSil(BolumOturum, u"son_yol");
            FKayitKonumu = konum;
        }
        ini.DegisiklikleriYaz();
    } catch (const std::exception&) {
        hatalar.push_back(KayitHatasi(FIniKullanici));
    }
    return hatalar;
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
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    const std::vector<TKayitHatasi> hatalar = DosyalariKaydet(true, false, true);
    if (!hatalar.empty())
        std::rethrow_exception(hatalar.front().Istisna);
}

void TAnaForm::KapanisKaydi()
{
    if (FKayitSayaci)
        FKayitSayaci->stop();
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    for (const TKayitHatasi& h : DosyalariKaydet(true, true, true))
        IstisnaYaz("kapanis kaydi", h.Istisna);
}

std::int32_t TAnaForm::DevamIndeksi() const
{
    if (FDevamIndeks < 0)
        return -1;
    if (FDevamIndeks < FCalma->Sayi() && FCalma->GetOge(FDevamIndeks).Yol == FDevamYol)
        return FDevamIndeks;
    return FDevamYol.isEmpty() ? -1 : FCalma->Bul(FDevamYol);
}

std::int64_t TAnaForm::DevamKonumuAl(std::int32_t AIndeks)
{
    const bool bu = FDevamIndeks >= 0 && AIndeks >= 0 && AIndeks < FCalma->Sayi() &&
                    FCalma->GetOge(AIndeks).Yol == FDevamYol;
    const std::int64_t ms = bu && FDevamMs > 5000 ? FDevamMs : 0;
    FDevamIndeks = -1;
    FDevamMs = 0;
    FDevamYol.clear();
    return ms;
}

TAnaForm::TKayitOzeti TAnaForm::KayitOzeti()
{
    TKayitOzeti o;
    o.Liste = FCalma->DegisiklikSayaci();
    o.Acik = FAcikIndeks;
    const TOynatmaDurumu durum = FMotor ? FMotor->Durum() : odKapali;
    o.Durum = static_cast<int>(durum);
    if (durum == odDuraklatti)
        o.DurukKonumSn = FMotor->KonumMs() / 1000;
    o.Devam = DevamIndeksi();
    o.DevamMs = FDevamMs;
    o.Ses = FSesYuzde;
    o.Karisik = FKarisik;
    o.Tekrar = static_cast<int>(FTekrar);
    o.Klasorler = FKlasorler;
    const Qt::WindowStates pencere = windowState();
    if (!FTamEkran &&
        !(pencere & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        o.Boyut = size();
    o.ListeGenisligi = FListe->testAttribute(Qt::WA_WState_Created) ? FListe->width() : 0;
    return o;
}

void TAnaForm::OtomatikKayitTiki()
{
    const std::int64_t simdi = SimdiMs();
    const std::int64_t gecen = simdi - FKayitAni;
    if (gecen < KayitAraligiMs)
        return;
    TKayitOzeti ozet = KayitOzeti();
    bool gerek = !(ozet == FKayitOzeti);
    const bool oynuyor = FMotor && FMotor->Durum() == odOynuyor;
    if (!gerek && oynuyor) {
        const std::int64_t beklenen = FKayitKonumu >= 0 ? FKayitKonumu + gecen : -1;
        gerek = gecen >= OynarkenKayitMs ||
                (beklenen >= 0 && std::abs(FMotor->KonumMs() - beklenen) > KonumSicramasiMs);
    }
    // A failed save is tried again at the pace of the playing position.
    if (!gerek && !FKayitHatasi.isEmpty())
        gerek = gecen >= OynarkenKayitMs;
    if (!gerek)
        return;

    const bool liste = FCalma->DegisiklikSayaci() != FKayitliListe;
    const std::vector<TKayitHatasi> hatalar = DosyalariKaydet(liste, true, true);
    FKayitAni = simdi;
    FKayitOzeti = std::move(ozet);
    QString metin;
    for (const TKayitHatasi& h : hatalar) {
        if (!metin.isEmpty())
            metin += QStringLiteral("; ");
        metin += QFileInfo(h.Dosya).fileName() + QStringLiteral(": ") + h.Neden;
    }
    if (metin.isEmpty()) {
        if (!FKayitHatasi.isEmpty())
            GunlukYaz("oturum: otomatik kayit yeniden yapildi");
        FKayitHatasi.clear();
        return;
    }
    if (metin != FKayitHatasi)
        for (const TKayitHatasi& h : hatalar)
            GunlukYaz("oturum: otomatik kayit yapilamadi: " + GunlukMetni(h.Dosya) + " - " +
                      GunlukMetni(h.Neden));
    FKayitHatasi = metin;
    DurumYaz(QStringLiteral("HATA: oturum kaydedilemedi: ") + metin);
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
            // Not read at all beyond the limit: a file of that size (a broken disk, a sparse
            // file) would hold the window back for long and take memory in proportion.
            const qint64 boy = QFileInfo(yol).size();
            if (boy > OturumListesiSiniri)
                throw TListeDosyaHatasi(
                    yol,
                    QStringLiteral("\"%1\" okunmadı: %2 bayt, oturum listesi en çok %3 bayt olur")
                        .arg(yol)
                        .arg(boy)
                        .arg(OturumListesiSiniri),
                    QStringLiteral("çok büyük"));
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
        OtomatikKaydiBaslat();
        return;
    }

    const TIniDosyasi ini(FIniKullanici);
    const std::int32_t saklanan = ini.SayiOku(BolumOturum, u"son_indeks", -1);
    FDevamMs = static_cast<std::int64_t>(ini.SayiOku(BolumOturum, u"son_konum_sn", 0)) * 1000;
    FDevamIndeks = saklanan >= 0 && saklanan < FCalma->Sayi() ? saklanan : -1;
    // The path stored beside the index decides: a list saved without these keys (a save
    // cut off between the two files) may hold the item elsewhere, or not at all.
    const QString devamYol = ini.MetinOku(BolumOturum, u"son_yol", QString());
    if (saklanan >= 0 && !devamYol.isEmpty() &&
        (FDevamIndeks < 0 || FCalma->GetOge(FDevamIndeks).Yol != devamYol))
        FDevamIndeks = FCalma->Bul(devamYol);
    FDevamYol = FDevamIndeks >= 0 ? FCalma->GetOge(FDevamIndeks).Yol : QString();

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
    OtomatikKaydiBaslat();
}

void TAnaForm::OtomatikKaydiBaslat()
{
    // What was just loaded is on disk already; the first change is saved at once.
    FKayitOzeti = KayitOzeti();
    FKayitliListe = FCalma->DegisiklikSayaci();
    FKayitAni = SimdiMs() - KayitAraligiMs;
    if (!FKayitSayaci) {
        FKayitSayaci = new QTimer(this);
        FKayitSayaci->setInterval(KayitTikiMs);
        connect(FKayitSayaci, &QTimer::timeout, this, [this] { OtomatikKayitTiki(); });
    }
    FKayitSayaci->start();
}
