// TOynatici: settings (the default and the user INI file), the session (the last list, the
// open item and the position reached in it) and the autosave.
#include "u_zelvaro_oturum_yazicisi.h"
#include "u_zelvaro_oynatici.h"
#include "u_zelvaro_oynatici_ic.h"

#include "u_zelvaro_gunluk.h"
#include "u_zelvaro_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

const QString BolumAyar = QStringLiteral("zelvaro");
const QString BolumOturum = QStringLiteral("oturum");
// AnligiYaz takes the text by the numeric value of FTekrar, so the order must follow that enum.
// IniOku compares with the same words.
const char* const TekrarMetinleri[] = {"yok", "hepsi", "tek"};
// "replaygain", by TKazancKipi.
const char* const KazancMetinleri[] = {"parca", "album", "kapali"};
// Both the INI value and the one given to KullaniciAyarlariniUygula must lie within plus and minus
// this.
constexpr double EnCokOnKazancDb = 30.0;
constexpr int VarsayilanGenislik = 1100;
constexpr int VarsayilanYukseklik = 700;
// A session list beyond this is no list this program wrote: set aside, not read.
constexpr qint64 OturumListesiSiniri = 64 * 1024 * 1024;
// The shortest gap between two saves, and the longest while playing.
constexpr std::int64_t KayitAraligiMs = 2000;
// Also the pace at which a failed save is tried again.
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

// Lowers A to Z only and leaves all other letters alone, so "ALBUM" in the INI matches the plain
// ASCII word "album".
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

// From the steady clock, so setting the system time cannot stretch or skip a save interval. The
// value is good only for differences within one run, not as a date.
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

// Replaces just these twelve letters; other letters beyond ASCII stay and come out as UTF-8.
std::string GunlukMetni(QString AMetin)
{
    static const char16_t Harfler[][2] = {{u'ç', u'c'}, {u'Ç', u'C'}, {u'ğ', u'g'}, {u'Ğ', u'G'},
                                          {u'ı', u'i'}, {u'İ', u'I'}, {u'ö', u'o'}, {u'Ö', u'O'},
                                          {u'ş', u's'}, {u'Ş', u'S'}, {u'ü', u'u'}, {u'Ü', u'U'}};
    for (const auto& h : Harfler)
        AMetin.replace(QChar(h[0]), QChar(h[1]));
    return AMetin.toStdString();
}

// Minutes and seconds below an hour, with hours from 3600 s on. 125000 ms gives m = 2 and s = 125
// - 120 = 5, so "02:05". 3725000 ms gives m = 62, s = 5 and h = 1, so "1:02:05". Parts of a second
// are dropped.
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

// Call it only inside a catch block: it throws the current exception again to learn its type, and
// without one the program would end. The exception is also kept, so that a caller can rethrow it
// later, outside the catch.
TOynatici::TKayitHatasi TOynatici::KayitHatasi(const QString& ADosya)
{
    TKayitHatasi h{ADosya, {}, std::current_exception()};
    try {
        // The specific types are caught before std::exception because they carry a reason for the
        // user; what() is used only when there is none.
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

// Layers the settings: built-in values, then the INI beside the program, then the user's INI, each
// overriding the one before. The paths must be set first, as later saves use FIniKullanici and
// FVeriKlasoru.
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
    // From the program's own file only the volume and the folders are taken; the flag stops the
    // reading after them.
    IniOku(FIniVarsayilan, true, okunan);
    IniOku(FIniKullanici, false, okunan);
    // A folder list in an INI replaces the one built above, so an existing Medya folder that it
    // does not name is put back in front.
    if (medyaVar && !FKlasorler.contains(medya, Qt::CaseInsensitive))
        FKlasorler.prepend(medya);
    return okunan;
}

// Reads one layer over the present state; a file that does not exist changes nothing.
void TOynatici::IniOku(const QString& ADosya, bool ASadeceSesVeKlasor, TOkunanAyarlar& AOkunan)
{
    const TIniDosyasi ini(ADosya);
    if (!ini.Var())
        return;
    // The present volume is the default, so a user file without the key keeps the value of the
    // program's file.
    FSesYuzde = ini.SayiOku(BolumAyar, u"ses", FSesYuzde);

    // Without "klasor1" the folders of the layer before stay. With it they are replaced, not added
    // to, and reading stops at the first gap: klasor1, klasor2, klasor4 gives two folders. Folders
    // that differ only in case are taken once.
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
    // A word that is not known counts as no repeat.
    FTekrar = tekrar == QLatin1String("hepsi") ? tkHepsi
              : tekrar == QLatin1String("tek") ? tkTek
                                               : tkYok;
    // The size always gets a value, so the two flags below tell a stored size from the built-in
    // one.
    AOkunan.Boyut = QSize(ini.SayiOku(BolumAyar, u"genislik", VarsayilanGenislik),
                          ini.SayiOku(BolumAyar, u"yukseklik", VarsayilanYukseklik));
    AOkunan.GenislikVar = ini.AnahtarVar(BolumAyar, u"genislik");
    AOkunan.YukseklikVar = ini.AnahtarVar(BolumAyar, u"yukseklik");
    AOkunan.ListeGenisligi = ini.SayiOku(BolumAyar, u"liste_genislik", -1);
    AOkunan.Buyut = ini.MantiksalOku(BolumAyar, u"buyut", false);
    AOkunan.ListeSutunlari = ini.MetinOku(BolumAyar, u"liste_sutunlari", QString()).trimmed();
    // The languages a film's sound and subtitles are chosen by (ISO 639-2 codes).
    FSesDili = ini.MetinOku(BolumAyar, u"ses_dili", QString()).trimmed();
    FAltyaziDili = ini.MetinOku(BolumAyar, u"altyazi_dili", QStringLiteral("tur")).trimmed();
    FEkranGoruntusuKlasoru =
        ini.MetinOku(BolumAyar, u"ekran_goruntusu_klasoru", QString()).trimmed();
    FAltyaziBoyut =
        std::clamp<std::int32_t>(ini.SayiOku(BolumAyar, u"altyazi_boyut", 100), 25, 400);
    // ReplayGain: which gain of the tags, and the pre-amp in dB.
    const QString kip = AsciiKucuk(ini.MetinOku(BolumAyar, u"replaygain", QStringLiteral("parca")));
    FKazancKipi = kip == QLatin1String("album")    ? kkAlbum
                  : kip == QLatin1String("kapali") ? kkKapali
                                                   : kkParca;
    bool sayi = false;
    const double on = ini.MetinOku(BolumAyar, u"replaygain_on", QStringLiteral("0"))
                          .trimmed()
                          .replace(u',', u'.')
                          .toDouble(&sayi);
    // A value outside the range becomes 0 instead of being clamped: "-4,5" gives -4.5, but "40"
    // gives 0. NaN fails both comparisons and ends as 0 as well.
    FOnKazancDb = sayi && on >= -EnCokOnKazancDb && on <= EnCokOnKazancDb ? on : 0.0;
    EsitleyiciOku(ini);
    AOkunan.SonAcilanlar.clear();
    // Stops at the first missing number and drops repeated paths, keeping the first.
    for (int n = 1; n <= SonAcilanSiniri; ++n) {
        const QString yol = ini.MetinOku(BolumAyar, SonAcilanAnahtari(n), QString());
        if (yol.isEmpty())
            break;
        if (!AOkunan.SonAcilanlar.contains(yol))
            AOkunan.SonAcilanlar << yol;
    }
}

// Writes the settings alone, without the list and the session, and turns a failure back into the
// exception that caused it.
void TOynatici::AyarlariKaydet()
{
    for (const TKayitHatasi& h : DosyalariKaydet(false, true, false))
        std::rethrow_exception(h.Istisna);
}

// FKazancKipi is the index into KazancMetinleri, which KullaniciAyarlariniUygula reverses by
// looking the word up.
TKullaniciAyarlari TOynatici::KullaniciAyarlari() const
{
    TKullaniciAyarlari a;
    a.SesDili = FSesDili;
    a.AltyaziDili = FAltyaziDili;
    a.Buyut = FBuyut;
    a.KazancKipi = QString::fromLatin1(KazancMetinleri[FKazancKipi]);
    a.OnKazancDb = FOnKazancDb;
    a.Klasorler = FKlasorler;
    a.EkranGoruntusuKlasoru = FEkranGoruntusuKlasoru;
    return a;
}

// Both checks come before the first assignment, so a rejected set of values changes nothing. The
// save comes last and may throw as well; by then the new values are already in force for this run.
void TOynatici::KullaniciAyarlariniUygula(const TKullaniciAyarlari& AAyar)
{
    const auto kip =
        std::find_if(std::begin(KazancMetinleri), std::end(KazancMetinleri),
                     [&](const char* AK) { return AAyar.KazancKipi == QLatin1String(AK); });
    if (kip == std::end(KazancMetinleri))
        throw std::invalid_argument("replaygain kipi taninmiyor");
    // Written as a negated range test so that NaN, for which each comparison is false, is rejected
    // too.
    if (!(AAyar.OnKazancDb >= -EnCokOnKazancDb && AAyar.OnKazancDb <= EnCokOnKazancDb))
        throw std::invalid_argument("replaygain on kazanci -30..30 dB disinda");
    FSesDili = AAyar.SesDili.trimmed();
    FAltyaziDili = AAyar.AltyaziDili.trimmed();
    FKazancKipi = static_cast<TKazancKipi>(kip - std::begin(KazancMetinleri));
    FOnKazancDb = AAyar.OnKazancDb;
    FEkranGoruntusuKlasoru = AAyar.EkranGoruntusuKlasoru.trimmed();
    // From now on the snapshots carry the language, gain and screenshot folder keys; before this
    // the saves leave those keys in the file alone.
    FDilVeKazancYaz = true;
    FKlasorler.clear();
    for (const QString& k : AAyar.Klasorler) {
        const QString tam = TCalmaListesi::TamKlasorYolu(k);
        // Empty paths and repeats are dropped here, so the saved folder numbers run without gaps.
        if (!tam.isEmpty() && !FKlasorler.contains(tam, Qt::CaseInsensitive))
            FKlasorler << tam;
    }
    BuyutAyarla(AAyar.Buyut);
    GunlukYaz(
        GunlukMetni(QStringLiteral("ayarlar: ses_dili=%1 altyazi_dili=%2 replaygain=%3 "
                                   "replaygain_on=%4 klasor=%5 buyut=%6")
                        .arg(FSesDili, FAltyaziDili, AAyar.KazancKipi, QString::number(FOnKazancDb))
                        .arg(FKlasorler.size())
                        .arg(FBuyut ? 1 : 0)));
    AyarlariKaydet();
}

// Collects everything a save needs from the live object, so that AnligiYaz can work on another
// thread without touching it. Must therefore run on the object's own thread. The three flags
// choose the list, the settings and the session keys.
TOynatici::TKayitAnligi TOynatici::KayitAnligi(bool AListe, bool AAyarlar, bool AOturum)
{
    TKayitAnligi a;
    // Rises with each snapshot; AnligiYaz uses it to recognise one that comes too late.
    a.Sira = ++FKayitSirasi;
    a.SonListe = SonListeYolu();
    a.Ini = FIniKullanici;
    // The unreadable list of the last run could not be moved aside: keep it and the keys
    // that point into it.
    if (FSonListeKorunuyor) {
        AListe = false;
        AOturum = false;
    }
    if (AListe) {
        a.Liste = FCalma->OgeKopyasi();
        a.ListeSurumu = FCalma->DegisiklikSayaci();
    }
    a.Ayarlar = AAyarlar;
    a.Oturum = AOturum;
    a.Ses = FSesYuzde;
    a.Klasorler = FKlasorler;
    a.Karisik = FKarisik;
    a.Tekrar = static_cast<int>(FTekrar);
    a.DilVeKazanc = FDilVeKazancYaz;
    a.SesDili = FSesDili;
    a.AltyaziDili = FAltyaziDili;
    a.EkranGoruntusuKlasoru = FEkranGoruntusuKlasoru;
    a.KazancKipi = QString::fromLatin1(KazancMetinleri[FKazancKipi]);
    a.OnKazancDb = FOnKazancDb;
    // Otherwise the field keeps its default, and AnligiYaz writes the key only for a value above
    // 0.
    if (FAltyaziBoyutuDegisti)
        a.AltyaziBoyut = FAltyaziBoyut;
    a.Esitleyici = FEsitleyici;
    a.EsitleyiciHazir = FEsitleyiciHazir;
    // The window supplies its settings through a callback. Without one Pencere stays empty and the
    // window keys in the file are not touched.
    if (AAyarlar && FPencereAyari)
        a.Pencere = FPencereAyari();
    if (AOturum) {
        // The position comes from the engine while playing or paused. If nothing is open but a
        // resume item waits, its old position is written again, so that starting and closing the
        // program without playing does not lose it.
        std::int64_t konum = 0;
        const TOynatmaDurumu d = Durum();
        if (!FBekleyen && (d == odOynuyor || d == odDuraklatti))
            konum = FMotor->KonumMs();
        else if (FAcikIndeks < 0 && DevamIndeksi() >= 0)
            konum = FDevamMs;
        // The base for the jump test in OtomatikKayitTiki; -1 turns that test off when nothing was
        // playing at this save.
        FKayitKonumu = !FBekleyen && d == odOynuyor ? konum : -1;
        // The open item goes before the waiting resume item, and the track choices below follow
        // the same rule, so index and tracks belong together.
        a.Indeks = FAcikIndeks >= 0 ? FAcikIndeks : DevamIndeksi();
        a.KonumMs = konum;
        a.Yol =
            a.Indeks >= 0 && a.Indeks < FCalma->Sayi() ? FCalma->GetOge(a.Indeks).Yol : QString();
        a.Film = FAcikIndeks >= 0 ? FFilmSecimi : FDevamFilmSecimi;
    }
    return a;
}

// Uses nothing but the snapshot and AYazilan, and so can run on the writer's thread. Failures are
// returned per file and not thrown, so a list that cannot be written does not keep the INI from
// being saved.
std::vector<TOynatici::TKayitHatasi> TOynatici::AnligiYaz(const TKayitAnligi& AAnlik,
                                                          std::uint64_t& AYazilan)
{
    std::vector<TKayitHatasi> hatalar;
    // Under the writer's lock: a save taken before the last one written is out of date.
    if (AAnlik.Sira < AYazilan)
        return hatalar;
    // Set before the writing, so even a save that fails makes the older ones out of date.
    AYazilan = AAnlik.Sira;
    // The list first: a save cut off after it pairs the new list with the old keys, which
    // the resume item's path then matches up (OturumuYukle).
    if (AAnlik.Liste) {
        try {
            AAnlik.Liste->M3uYaz(AAnlik.SonListe);
        } catch (const std::exception&) {
            hatalar.push_back(KayitHatasi(AAnlik.SonListe));
        }
    }
    if (!AAnlik.Ayarlar && !AAnlik.Oturum)
        return hatalar;
    try {
        // One replacement of the file for everything: a failure leaves all of it as it was.
        TIniDosyasi ini(AAnlik.Ini);
        // The changes are gathered from here on, and DegisiklikleriYaz below puts them into the
        // file; an exception in between skips that call.
        ini.DegisiklikBaslat();
        if (AAnlik.Ayarlar) {
            ini.SayiYaz(BolumAyar, u"ses", AAnlik.Ses);
            // Only the run from klasor1 on: a stray klasor4 after a gap stays in the file.
            for (qsizetype n = 1; ini.AnahtarVar(BolumAyar, KlasorAnahtari(n)); ++n)
                ini.AnahtarSil(BolumAyar, KlasorAnahtari(n));
            // Numbered anew from 1 after the old run is gone: going from three folders to two
            // leaves no old klasor3 behind.
            for (qsizetype i = 0; i < AAnlik.Klasorler.size(); ++i)
                ini.MetinYaz(BolumAyar, KlasorAnahtari(i + 1), AAnlik.Klasorler[i]);
            ini.MantiksalYaz(BolumAyar, u"karisik", AAnlik.Karisik);
            if (AAnlik.AltyaziBoyut > 0)
                ini.SayiYaz(BolumAyar, u"altyazi_boyut", AAnlik.AltyaziBoyut);
            ini.MetinYaz(BolumAyar, u"tekrar", QString::fromLatin1(TekrarMetinleri[AAnlik.Tekrar]));
            if (AAnlik.DilVeKazanc) {
                ini.MetinYaz(BolumAyar, u"ses_dili", AAnlik.SesDili);
                ini.MetinYaz(BolumAyar, u"altyazi_dili", AAnlik.AltyaziDili);
                ini.MetinYaz(BolumAyar, u"replaygain", AAnlik.KazancKipi);
                ini.MetinYaz(BolumAyar, u"replaygain_on", QString::number(AAnlik.OnKazancDb));
                // An empty folder is stored as a missing key, which IniOku reads back as empty.
                if (!AAnlik.EkranGoruntusuKlasoru.isEmpty())
                    ini.MetinYaz(BolumAyar, u"ekran_goruntusu_klasoru",
                                 AAnlik.EkranGoruntusuKlasoru);
                else
                    ini.AnahtarSil(BolumAyar, u"ekran_goruntusu_klasoru");
            }
            EsitleyiciYaz(ini, AAnlik.Esitleyici, AAnlik.EsitleyiciHazir);
            if (const std::optional<TPencereAyari>& p = AAnlik.Pencere) {
                // The position is written only with a valid size, and only when the window gave
                // one.
                if (p->Boyut.isValid()) {
                    ini.SayiYaz(BolumAyar, u"genislik", p->Boyut.width());
                    ini.SayiYaz(BolumAyar, u"yukseklik", p->Boyut.height());
                    if (p->Yer) {
                        ini.SayiYaz(BolumAyar, u"sol", p->Yer->x());
                        ini.SayiYaz(BolumAyar, u"ust", p->Yer->y());
                    }
                }
                ini.SayiYaz(BolumAyar, u"liste_genislik", p->ListeGenisligi);
                ini.MantiksalYaz(BolumAyar, u"buyut", p->Buyut);
                if (!p->ListeSutunlari.isEmpty() && IniyeSigar(p->ListeSutunlari))
                    ini.MetinYaz(BolumAyar, u"liste_sutunlari", p->ListeSutunlari);
                // Goes through all ten numbers and not just the filled ones, so a list that got
                // shorter leaves no old entries.
                for (int n = 1; n <= SonAcilanSiniri; ++n) {
                    if (n <= p->SonAcilanlar.size() && IniyeSigar(p->SonAcilanlar[n - 1]))
                        ini.MetinYaz(BolumAyar, SonAcilanAnahtari(n), p->SonAcilanlar[n - 1]);
                    else
                        ini.AnahtarSil(BolumAyar, SonAcilanAnahtari(n));
                }
            }
        }
        if (AAnlik.Oturum) {
            ini.SayiYaz(BolumOturum, u"son_indeks", AAnlik.Indeks);
            // Whole seconds: 83500 ms is stored as 83, and OturumuYukle turns it into 83000 ms.
            ini.SayiYaz(BolumOturum, u"son_konum_sn",
                        static_cast<std::int32_t>(AAnlik.KonumMs / 1000));
            // The item's path beside its index: a list saved without these keys (a save cut
            // off between the two files) is matched up by it.
            if (!AAnlik.Yol.isEmpty() && IniyeSigar(AAnlik.Yol))
                ini.MetinYaz(BolumOturum, u"son_yol", AAnlik.Yol);
            else
                ini.AnahtarSil(BolumOturum, u"son_yol");
            // The tracks chosen for that item (none chosen: no key).
            if (AAnlik.Film.SesIzi >= 0)
                ini.SayiYaz(BolumOturum, u"son_ses_izi", AAnlik.Film.SesIzi);
            else
                ini.AnahtarSil(BolumOturum, u"son_ses_izi");
            // Here the presence of the key carries meaning: -1 is stored for subtitles the user
            // turned off, a missing key means no choice.
            if (AAnlik.Film.AltyaziVar)
                ini.SayiYaz(BolumOturum, u"son_altyazi_izi", AAnlik.Film.Altyazi);
            else
                ini.AnahtarSil(BolumOturum, u"son_altyazi_izi");
            if (AAnlik.Film.SesGecikmesiMs != 0)
                ini.SayiYaz(BolumOturum, u"son_ses_gecikmesi",
                            static_cast<std::int32_t>(AAnlik.Film.SesGecikmesiMs));
            else
                ini.AnahtarSil(BolumOturum, u"son_ses_gecikmesi");
        }
        ini.DegisiklikleriYaz();
    } catch (const std::exception&) {
        hatalar.push_back(KayitHatasi(AAnlik.Ini));
    }
    return hatalar;
}

// Saves at once and returns when the files are written. With saving closed (KayitKapali) it does
// nothing and reports no failure, so callers that must tell the two apart ask first, as
// KapanisKaydi does.
std::vector<TOynatici::TKayitHatasi> TOynatici::DosyalariKaydet(bool AListe, bool AAyarlar,
                                                                bool AOturum)
{
    if (KayitKapali())
        return {};
    // An autosave under way writes first: files are never written out of order.
    KayitlariBekle();
    // Taken after the wait, so it has the higher number and the state as it is now.
    const TKayitAnligi anlik = KayitAnligi(AListe, AAyarlar, AOturum);
    std::vector<TKayitHatasi> hatalar;
    Yazici().Simdi([&](std::uint64_t& AYazilan) { hatalar = AnligiYaz(anlik, AYazilan); });
    // The list counts as saved only if it was in the snapshot and its own file did not fail; an
    // INI failure does not matter here. Otherwise the next autosave writes the list again.
    if (anlik.Liste && std::none_of(hatalar.begin(), hatalar.end(), [&](const TKayitHatasi& h) {
            return h.Dosya == anlik.SonListe;
        }))
        FKayitliListe = anlik.ListeSurumu;
    return hatalar;
}

// Saves the list and the session keys, not the settings. If both files fail, only the first
// failure, that of the list, is thrown.
void TOynatici::OturumuKaydet()
{
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    const std::vector<TKayitHatasi> hatalar = DosyalariKaydet(true, false, true);
    if (!hatalar.empty())
        std::rethrow_exception(hatalar.front().Istisna);
}

// The last save. Autosave and both timers are stopped first, so that no new save starts behind it.
// Failures are logged and not thrown, and closing goes on.
void TOynatici::KapanisKaydi()
{
    FOtomatikKayit = false;
    FKayitSayaci->stop();
    FOynarkenSayaci->stop();
    if (KayitKapali()) {
        GunlukYaz("kapanis: oturum ve ayarlar kaydedilmedi (veri klasorunu baska bir oynatici "
                  "kullaniyor)");
        return;
    }
    if (FSonListeKorunuyor)
        GunlukYaz("oturum: okunamayan son liste korunuyor, oturum yazilmadi");
    for (const TKayitHatasi& h : DosyalariKaydet(true, true, true))
        IstisnaYaz("kapanis kaydi", h.Istisna);
}

// Waits until no autosave is under way. The count goes down in OtomatikKayitBitti, which arrives
// as a queued call on this very thread, so a plain wait would never end: the loop has to deliver
// those calls itself. Only this object's queued calls are delivered, not the user's input. Call it
// on the object's thread.
void TOynatici::KayitlariBekle()
{
    while (FSurenKayit > 0) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (FSurenKayit > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The row of the resume item in the list as it is now, or -1. The stored row is trusted only while
// it still holds the same path; after a sort or a removal the path is searched instead. Trying the
// row first keeps the right one when a path is in the list twice.
std::int32_t TOynatici::DevamIndeksi() const
{
    if (FDevamIndeks < 0)
        return -1;
    if (FDevamIndeks < FCalma->Sayi() && FCalma->GetOge(FDevamIndeks).Yol == FDevamYol)
        return FDevamIndeks;
    return FDevamYol.isEmpty() ? -1 : FCalma->Bul(FDevamYol);
}

// Hands out the resume point once, when an item opens. Whatever item that is, the point is
// cleared, so a different item opened first gives it up. The result is 0 for another item and for
// positions up to 5000 ms: 4 s starts from the beginning, 83 s continues there.
std::int64_t TOynatici::DevamKonumuAl(std::int32_t AIndeks)
{
    const bool bu = FDevamIndeks >= 0 && AIndeks >= 0 && AIndeks < FCalma->Sayi() &&
                    FCalma->GetOge(AIndeks).Yol == FDevamYol;
    const std::int64_t ms = bu && FDevamMs > 5000 ? FDevamMs : 0;
    // The tracks chosen for the item go with its resume point.
    FFilmSecimi = bu ? FDevamFilmSecimi : TFilmSecimi{};
    FDevamFilmSecimi = {};
    FDevamIndeks = -1;
    FDevamMs = 0;
    FDevamYol.clear();
    return ms;
}

// A short picture of what a save would hold, compared by OtomatikKayitTiki with that of the last
// save. The position while playing is left out on purpose, as it would make each comparison
// differ; a paused position counts in whole seconds.
TOynatici::TKayitOzeti TOynatici::KayitOzeti() const
{
    TKayitOzeti o;
    o.Liste = FCalma->DegisiklikSayaci();
    o.Acik = FAcikIndeks;
    // The engine's state is not asked for while FBekleyen is set; that time counts as closed.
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

// Makes the last save look AMs older. A timer already running is checked again, since the save may
// now be due sooner.
void TOynatici::KayitAniniGeriAl(std::int64_t AMs)
{
    FKayitAni -= AMs;
    if (FKayitSayaci->isActive())
        KayitIste();
}

// Asks for a save soon; calling it often is cheap, as many requests end in one save. Before
// OtomatikKaydiBaslat it does nothing, so loading causes no saves.
void TOynatici::KayitIste()
{
    if (!FOtomatikKayit || KayitKapali())
        return;
    // At most one save per KayitAraligiMs: the next one is due then.
    const std::int64_t bekle = std::max<std::int64_t>(0, FKayitAni + KayitAraligiMs - SimdiMs());
    // The timer is only ever moved to an earlier time. Restarting it at each request would let a
    // steady stream of changes put the save off without end.
    if (!FKayitSayaci->isActive() || FKayitSayaci->remainingTime() > bekle)
        FKayitSayaci->start(static_cast<int>(bekle));
}

// Decides whether a save is needed, takes the snapshot and gives it to the writer, whose result
// comes back through OtomatikKayitBitti.
void TOynatici::OtomatikKayitTiki()
{
    if (!FOtomatikKayit || KayitKapali())
        return;
    const std::int64_t simdi = SimdiMs();
    const std::int64_t gecen = simdi - FKayitAni;
    // Too early: the request is set again for the time that is left. FAramaOldu is not cleared on
    // this path, so a seek is not forgotten.
    if (gecen < KayitAraligiMs) {
        KayitIste();
        return;
    }
    TKayitOzeti ozet = KayitOzeti();
    // The 500 ms of slack below let a tick that comes a little early count: 28600 ms is enough, as
    // the limit is 28500.
    const bool oynuyor = !FBekleyen && Durum() == odOynuyor;
    // A change of what is saved, the position while playing (every 29 s), or a failed save
    // tried again at the pace of the playing position.
    bool gerek = !(ozet == FKayitOzeti) || (oynuyor && gecen >= OynarkenKayitMs - 500) ||
                 (!FKayitHatasi.isEmpty() && gecen >= OynarkenKayitMs - 500) || FAramaOldu;
    // The position jumped (a seek the engine made, or one made here) while playing.
    if (!gerek && oynuyor && FKayitKonumu >= 0)
        gerek = std::abs(FMotor->KonumMs() - (FKayitKonumu + gecen)) > KonumSicramasiMs;
    FAramaOldu = false;
    // Set again even when nothing needs saving, so the check goes on while playing.
    if (oynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
    if (!gerek)
        return;

    // The list file is rewritten only if the list has changed since the last successful write; a
    // new volume or position touches the INI alone.
    const bool liste = FCalma->DegisiklikSayaci() != FKayitliListe;
    FKayitAni = simdi;
    // Taken over before the result is known. A failed save therefore does not show up as a change
    // later; FKayitHatasi brings the new attempt.
    FKayitOzeti = std::move(ozet);
    if (oynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
    // The window thread only takes the snapshot (the list's items are shared, not copied
    // deep); the session's writer writes it, in the order of the saves.
    auto anlik = std::make_shared<TKayitAnligi>(KayitAnligi(liste, true, true));
    // Counted before the job is handed over, so that KayitlariBekle cannot miss it. Each job must
    // lead to one OtomatikKayitBitti, which counts it down.
    ++FSurenKayit;
    std::shared_ptr<TAlici> alici = FAlici;
    Yazici().Ver([anlik, alici](std::uint64_t& AYazilan) {
        const std::vector<TKayitHatasi> hatalar = AnligiYaz(*anlik, AYazilan);
        // 0 means that no list was written, either because it was not in the snapshot or because
        // its file failed; FKayitliListe then stays as it is.
        const std::uint64_t surum =
            anlik->Liste &&
                    std::none_of(hatalar.begin(), hatalar.end(),
                                 [&](const TKayitHatasi& h) { return h.Dosya == anlik->SonListe; })
                ? anlik->ListeSurumu
                : 0;
        // The list's copy goes with the writer, not on the window thread.
        anlik->Liste.reset();
        // Held until the call is posted and not only for the test, as the pointer could be cleared
        // in between. The queued call moves the result to the object's own thread; if the object
        // is gone, the result is dropped.
        const std::lock_guard<std::mutex> kilit(alici->Kilit);
        if (TOynatici* o = alici->Oynatici)
            QMetaObject::invokeMethod(
                o, [o, surum, hatalar] { o->OtomatikKayitBitti(surum, hatalar); },
                Qt::QueuedConnection);
    });
}

// Created at the first save. There is no lock around the creation, so ask for it on the object's
// thread only.
TOturumYazicisi& TOynatici::Yazici()
{
    if (!FYazici)
        FYazici = std::make_unique<TOturumYazicisi>();
    return *FYazici;
}

// Runs on the object's thread after each autosave. The count goes down first, before any return,
// as KayitlariBekle waits for it.
void TOynatici::OtomatikKayitBitti(std::uint64_t AListeSurumu,
                                   const std::vector<TKayitHatasi>& AHatalar)
{
    --FSurenKayit;
    if (AListeSurumu != 0)
        FKayitliListe = AListeSurumu;
    const std::vector<TKayitHatasi>& hatalar = AHatalar;
    QString metin;
    for (const TKayitHatasi& h : hatalar) {
        if (!metin.isEmpty())
            metin += QStringLiteral("; ");
        metin += QFileInfo(h.Dosya).fileName() + QStringLiteral(": ") + h.Neden;
    }
    // After a success the old error is cleared, which also ends the repeated attempts in
    // OtomatikKayitTiki.
    if (metin.isEmpty()) {
        if (!FKayitHatasi.isEmpty())
            GunlukYaz("oturum: otomatik kayit yeniden yapildi");
        FKayitHatasi.clear();
        return;
    }
    // The same failure is logged once and not at every attempt; a different text is logged anew.
    // The status line below is shown each time.
    if (metin != FKayitHatasi)
        for (const TKayitHatasi& h : hatalar)
            GunlukYaz("oturum: otomatik kayit yapilamadi: " + GunlukMetni(h.Dosya) + " - " +
                      GunlukMetni(h.Neden));
    FKayitHatasi = metin;
    // Tried again after a while, playing or not.
    FOynarkenSayaci->start(OynarkenKayitMs);
    DurumYaz(QStringLiteral("HATA: oturum kaydedilemedi: ") + metin);
}

// Loads the list and then finds the resume item in it. Returns false if the list ends up empty,
// because there is no file, it is empty or it could not be read; the resume fields are then not
// set.
bool TOynatici::OturumuYukle()
{
    const QString yol = SonListeYolu();
    if (QFileInfo(yol).isFile()) {
        try {
            // Not read at all beyond the limit: a file of that size (a broken disk, a sparse
            // file) would hold the window back for long and take memory in proportion.
            const qint64 boy = QFileInfo(yol).size();
            // Thrown inside the try on purpose, so a file that is too large is put aside just like
            // one that cannot be parsed. Exactly 64 MiB is still read.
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
            // Reading may have failed halfway, so the items taken in so far are dropped.
            FCalma->Temizle();
            const QFileInfo bilgi(yol);
            QString yeni;
            // Another player writes the folder: what lies there is its business.
            for (int n = 1; n < 1000 && yeni.isEmpty() && !KayitKapali(); ++n) {
                const QString aday =
                    bilgi.absolutePath() + QStringLiteral("/son_liste.okunamayan") +
                    (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".m3u8");
                // exists() follows links and is false for a link whose target is gone, so links
                // are tested separately.
                if (!QFileInfo::exists(aday) && !QFileInfo(aday).isSymLink() &&
                    QFile::rename(yol, aday))
                    yeni = aday;
            }
            if (!yeni.isEmpty()) {
                GunlukYaz("oturum: okunamayan son liste ayrildi: " + Utf8(yeni));
                DosyaSorunuBildir(
                    QStringLiteral("okunamayan oturum listesi kenara alındı: ") + yeni, false);
            } else {
                // From here on KayitAnligi leaves out the list and the session keys, as the next
                // save would overwrite the file; the settings are still saved.
                FSonListeKorunuyor = true;
                GunlukYaz("oturum: okunamayan son liste ayrilamadi, yerinde birakildi: " +
                          Utf8(yol));
                DosyaSorunuBildir(QStringLiteral("okunamayan oturum listesi yerinde bırakıldı, "
                                                 "oturum kaydedilmeyecek: ") +
                                      yol,
                                  false);
            }
        }
    }
    if (FCalma->Sayi() == 0)
        return false;

    const TIniDosyasi ini(FIniKullanici);
    const std::int32_t saklanan = ini.SayiOku(BolumOturum, u"son_indeks", -1);
    // Widened before the multiplication: in 32 bits the product would overflow above 2147483 s.
    FDevamMs = static_cast<std::int64_t>(ini.SayiOku(BolumOturum, u"son_konum_sn", 0)) * 1000;
    FDevamIndeks = saklanan >= 0 && saklanan < FCalma->Sayi() ? saklanan : -1;
    // The path stored beside the index decides: a list saved without these keys (a save
    // cut off between the two files) may hold the item elsewhere, or not at all.
    const QString devamYol = ini.MetinOku(BolumOturum, u"son_yol", QString());
    // If index 4 was stored but the stored path is now in row 6, the search gives 6. A file
    // without "son_yol" keeps the index alone.
    if (saklanan >= 0 && !devamYol.isEmpty() &&
        (FDevamIndeks < 0 || FCalma->GetOge(FDevamIndeks).Yol != devamYol))
        FDevamIndeks = FCalma->Bul(devamYol);
    // Kept so that DevamIndeksi and DevamKonumuAl can still recognise the item after the list
    // changes.
    FDevamYol = FDevamIndeks >= 0 ? FCalma->GetOge(FDevamIndeks).Yol : QString();
    FDevamFilmSecimi.SesIzi = ini.SayiOku(BolumOturum, u"son_ses_izi", -1);
    FDevamFilmSecimi.AltyaziVar = ini.AnahtarVar(BolumOturum, u"son_altyazi_izi");
    FDevamFilmSecimi.Altyazi = ini.SayiOku(BolumOturum, u"son_altyazi_izi", -1);
    // The value comes from a file that can be edited, so it is held to the engine's own limits.
    FDevamFilmSecimi.SesGecikmesiMs = std::clamp<std::int64_t>(
        ini.SayiOku(BolumOturum, u"son_ses_gecikmesi", 0), -IZelvaroMotor::SesGecikmesiSiniriMs,
        IZelvaroMotor::SesGecikmesiSiniriMs);
    emit ListeDegisti();
    // The same 5000 ms limit as in DevamKonumuAl, so a resume is announced only if it will happen.
    if (FDevamIndeks >= 0 && FDevamMs > 5000)
        emit BilgiDegisti(FCalma->GetOge(FDevamIndeks).Baslik + QStringLiteral("\r\n") +
                          QStringLiteral("\r\n") + QStringLiteral("kaldığı yer: ") +
                          SureYazisi(FDevamMs) + QStringLiteral("  (Oynat ile devam)"));
    return true;
}

// Call it after the settings and the session are loaded: the present state is taken as saved, and
// a later load would look like a change.
void TOynatici::OtomatikKaydiBaslat()
{
    // What was just loaded is on disk already; the first change is saved at once.
    FKayitOzeti = KayitOzeti();
    FKayitliListe = FCalma->DegisiklikSayaci();
    // Set one interval back, so KayitIste works out a wait of 0 for the first change.
    FKayitAni = SimdiMs() - KayitAraligiMs;
    FOtomatikKayit = true;
    if (Durum() == odOynuyor)
        FOynarkenSayaci->start(OynarkenKayitMs);
}
