// TOynatici: settings (the default and the user INI file), the session (the last list, the
// open item and the position reached in it) and the autosave.
#include "u_zelvaro_oynatici.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
// A session list beyond this is no list this program wrote: set aside, not read.
constexpr qint64 OturumListesiSiniri = 64 * 1024 * 1024;
// The shortest gap between two saves, and the longest while playing.
constexpr std::int64_t KayitAraligiMs = 2000;
constexpr int OynarkenKayitMs = 29000;
// A jump of the position beyond this (a seek while playing) counts as a change.
constexpr std::int64_t KonumSicramasiMs = 10000;

QString KlasorAnahtari(qsizetype ASira)
{
    return QStringLiteral("klasor%1").arg(ASira);
}

// The list files opened last: at most this many, keys "son_acilan1".. in "zelvaro".
constexpr int SonAcilanSiniri = 10;

QString SonAcilanAnahtari(int ASira)
{
    return QStringLiteral("son_acilan%1").arg(ASira);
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

// A path that an INI value keeps as it is: no line break, no blank at either end.
bool IniyeSigar(const QString& AYol)
{
    return !AYol.contains(u'\r') && !AYol.contains(u'\n') && AYol == AYol.trimmed();
}

} // namespace

QString TOynatici::SureYazisi(std::int64_t AMs)
{
    const std::int64_t m = AMs / 60000;
    const std::int64_t s = AMs / 1000 - m * 60;
    if (AMs / 1000 < 3600)
        return QString::asprintf("%.2lld:%.2lld", static_cast<long long>(m),
                                 static_cast<long long>(s));
    const std::int64_t h = AMs / 3600000;
    return QString::asprintf("%lld:%.2lld:%.2lld", static_cast<long long>(h),
                             static_cast<long long>(m - h * 60), static_cast<long long>(s));
}

TOynatici::TKayitHatasi TOynatici::KayitHatasi(const QString& ADosya)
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

QString TOynatici::SonListeYolu() const
{
    return FVeriKlasoru + QStringLiteral("/son_liste.m3u8");
}

TOkunanAyarlar TOynatici::AyarlariYukle(const QString& AProgramYolu, const QString& AVeriKlasoru)
{
    FProgramYolu = AProgramYolu;
    const QFileInfo program(AProgramYolu);
    FIniVarsayilan = program.absolutePath() + QLatin1Char('/') + program.completeBaseName() +
                     QStringLiteral(".ini");
    FVeriKlasoru = AVeriKlasoru;
    QDir().mkpath(FVeriKlasoru);
    FIniKullanici = FVeriKlasoru + QStringLiteral("/zelvaro.ini");

    TOkunanAyarlar okunan;
    okunan.Boyut = QSize(VarsayilanGenislik, VarsayilanYukseklik);
    FKlasorler.clear();
    const QString medya = ProgramMedyaKlasoru(AProgramYolu);
    const bool medyaVar = QFileInfo(medya).isDir();
    if (medyaVar)
        FKlasorler << medya;
    const QString muzik = MuzikKlasoru();
    if (!muzik.isEmpty() && !FKlasorler.contains(muzik, Qt::CaseInsensitive))
        FKlasorler << muzik;
    IniOku(FIniVarsayilan, true, okunan);
    IniOku(FIniKullanici, false, okunan);
    if (medyaVar && !FKlasorler.contains(medya, Qt::CaseInsensitive))
        FKlasorler.prepend(medya);
    return okunan;
}

void TOynatici::IniOku(const QString& ADosya, bool ASadeceSesVeKlasor, TOkunanAyarlar& AOkunan)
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
    AOkunan.Boyut = QSize(ini.SayiOku(BolumAyar, u"genislik", VarsayilanGenislik),
                          ini.SayiOku(BolumAyar, u"yukseklik", VarsayilanYukseklik));
    AOkunan.GenislikVar = ini.AnahtarVar(BolumAyar, u"genislik");
    AOkunan.YukseklikVar = ini.AnahtarVar(BolumAyar, u"yukseklik");
    AOkunan.ListeGenisligi = ini.SayiOku(BolumAyar, u"liste_genislik", -1);
    AOkunan.Buyut = ini.MantiksalOku(BolumAyar, u"buyut", false);
    AOkunan.SonAcilanlar.clear();
    for (int n = 1; n <= SonAcilanSiniri; ++n) {
        const QString yol = ini.MetinOku(BolumAyar, SonAcilanAnahtari(n), QString());
        if (yol.isEmpty())
            break;
        if (!AOkunan.SonAcilanlar.contains(yol))
            AOkunan.SonAcilanlar << yol;
    }
}

void TOynatici::AyarlariKaydet()
{
    for (const TKayitHatasi& h : DosyalariKaydet(false, true, false))
        std::rethrow_exception(h.Istisna);
}

std::vector<TOynatici::TKayitHatasi> TOynatici::DosyalariKaydet(bool AListe, bool AAyarlar,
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
            if (FPencereAyari) {
                const TPencereAyari p = FPencereAyari();
                if (p.Boyut.isValid()) {
                    ini.SayiYaz(BolumAyar, u"genislik", p.Boyut.width());
                    ini.SayiYaz(BolumAyar, u"yukseklik", p.Boyut.height());
                    if (p.Yer) {
                        ini.SayiYaz(BolumAyar, u"sol", p.Yer->x());
                        ini.SayiYaz(BolumAyar, u"ust", p.Yer->y());
                    }
                }
                ini.SayiYaz(BolumAyar, u"liste_genislik", p.ListeGenisligi);
                ini.MantiksalYaz(BolumAyar, u"buyut", p.Buyut);
                for (int n = 1; n <= SonAcilanSiniri; ++n) {
                    if (n <= p.SonAcilanlar.size() && IniyeSigar(p.SonAcilanlar[n - 1]))
                        ini.MetinYaz(BolumAyar, SonAcilanAnahtari(n), p.SonAcilanlar[n - 1]);
                    else
                        ini.AnahtarSil(BolumAyar, SonAcilanAnahtari(n));
                }
            }
        }
        if (AOturum) {
            std::int64_t konum = 0;
            const TOynatmaDurumu d = Durum();
            if (!FBekleyen && (d == odOynuyor || d == odDuraklatti))
                konum = FMotor->KonumMs();
            else if (FAcikIndeks < 0 && DevamIndeksi() >= 0)
                konum = FDevamMs;
            FKayitKonumu = !FBekleyen && d == odOynuyor ? konum : -1;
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
        }
        ini.DegisiklikleriYaz();
    } catch (const std::exception&) {
        hatalar.push_back(KayitHatasi(FIniKullanici));
    }
    return hatalar;
}

void TOynatici::OturumuKaydet()
{
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    const std::vector<TKayitHatasi> hatalar = DosyalariKaydet(true, false, true);
    if (!hatalar.empty())
        std::rethrow_exception(hatalar.front().Istisna);
}

void TOynatici::KapanisKaydi()
{
    FOtomatikKayit = false;
    FKayitSayaci->stop();
    FOynarkenSayaci->stop();
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    for (const TKayitHatasi& h : DosyalariKaydet(true, true, true))
        IstisnaYaz("kapanis kaydi", h.Istisna);
}

std::int32_t TOynatici::DevamIndeksi() const
{
    if (FDevamIndeks < 0)
        return -1;
    if (FDevamIndeks < FCalma->Sayi() && FCalma->GetOge(FDevamIndeks).Yol == FDevamYol)
        return FDevamIndeks;
    return FDevamYol.isEmpty() ? -1 : FCalma->Bul(FDevamYol);
}

std::int64_t TOynatici::DevamKonumuAl(std::int32_t AIndeks)
{
    const bool bu = FDevamIndeks >= 0 && AIndeks >= 0 && AIndeks < FCalma->Sayi() &&
                    FCalma->GetOge(AIndeks).Yol == FDevamYol;
    const std::int64_t ms = bu && FDevamMs > 5000 ? FDevamMs : 0;
    FDevamIndeks = -1;
    FDevamMs = 0;
    FDevamYol.clear();
    return ms;
}

TOynatici::TKayitOzeti TOynatici::KayitOzeti() const
{
    TKayitOzeti o;
    o.Liste = FCalma->DegisiklikSayaci();
    o.Acik = FAcikIndeks;
    const TOynatmaDurumu durum = FBekleyen ? odKapali : Durum();
    o.Durum = static_cast<int>(durum);
    if (durum == odDuraklatti)
        o.DurukKonumSn = FMotor->KonumMs() / 1000;
    o.Devam = DevamIndeksi();
    o.DevamMs = FDevamMs;
    o.Ses = FSesYuzde;
    o.Karisik = FKarisik;
    o.Tekrar = static_cast<int>(FTekrar);
    o.Klasorler = FKlasorler;
    if (FPencereAyari)
        o.Pencere = FPencereAyari();
    return o;
}

void TOynatici::KayitAniniGeriAl(std::int64_t AMs)
{
    FKayitAni -= AMs;
    if (FKayitSayaci->isActive())
        KayitIste();
}

void TOynatici::KayitIste()
{
    if (!FOtomatikKayit)
        return;
    // At most one save per KayitAraligiMs: the next one is due then.
    const std::int64_t bekle = std::max<std::int64_t>(0, FKayitAni + KayitAraligiMs - SimdiMs());
    if (!FKayitSayaci->isActive() || FKayitSayaci->remainingTime() > bekle)
        FKayitSayaci->start(static_cast<int>(bekle));
}

void TOynatici::OtomatikKayitTiki()
{
    if (!FOtomatikKayit)
        return;
    const std::int64_t simdi = SimdiMs();
    const std::int64_t gecen = simdi - FKayitAni;
    if (gecen < KayitAraligiMs) {
        KayitIste();
        return;
    }
    TKayitOzeti ozet = KayitOzeti();
    const bool oynuyor = !FBekleyen && Durum() == odOynuyor;
    // A change of what is saved, the position while playing (every 29 s), or a failed save
    // tried again at the pace of the playing position.
    bool gerek = !(ozet == FKayitOzeti) || (oynuyor && gecen >= OynarkenKayitMs - 500) ||
                 (!FKayitHatasi.isEmpty() && gecen >= OynarkenKayitMs - 500) || FAramaOldu;
    // The position jumped (a seek the engine made, or one made here) while playing.
    if (!gerek && oynuyor && FKayitKonumu >= 0)
        gerek = std::abs(FMotor->KonumMs() - (FKayitKonumu + gecen)) > KonumSicramasiMs;
    FAramaOldu = false;
    if (oynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
    if (!gerek)
        return;

    const bool liste = FCalma->DegisiklikSayaci() != FKayitliListe;
    const std::vector<TKayitHatasi> hatalar = DosyalariKaydet(liste, true, true);
    FKayitAni = simdi;
    FKayitOzeti = std::move(ozet);
    if (oynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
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
    // Tried again after a while, playing or not.
    FOynarkenSayaci->start(OynarkenKayitMs);
    DurumYaz(QStringLiteral("HATA: oturum kaydedilemedi: ") + metin);
}

bool TOynatici::OturumuYukle()
{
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
    if (FCalma->Sayi() == 0)
        return false;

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
    emit ListeDegisti();
    if (FDevamIndeks >= 0 && FDevamMs > 5000)
        emit BilgiDegisti(FCalma->GetOge(FDevamIndeks).Baslik + QStringLiteral("\r\n") +
                          QStringLiteral("\r\n") + QStringLiteral("kaldığı yer: ") +
                          SureYazisi(FDevamMs) + QStringLiteral("  (Oynat ile devam)"));
    return true;
}

void TOynatici::OtomatikKaydiBaslat()
{
    // What was just loaded is on disk already; the first change is saved at once.
    FKayitOzeti = KayitOzeti();
    FKayitliListe = FCalma->DegisiklikSayaci();
    FKayitAni = SimdiMs() - KayitAraligiMs;
    FOtomatikKayit = true;
    if (Durum() == odOynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
}
