// The session: the list, the open item and its position kept at shutdown and offered again.
#include "ayar_ortak.h"
#include "u_zelvaro_surum.h"

#include "u_zelvaro_ini.h"

#include "dosya_boyu_siniri.h"

#include <QDateTime>
#include <QLabel>
#include <QListView>
#include <QSlider>
#include <QTimer>
#include <QTreeView>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const QString IlkIpucu =
    u"Zelvaro\r\n\r\nListeden bir parça seçin\r\nya da dosyaları buraya sürükleyin"_s;

// Play item 7 of a real list on the real engines, stop at 2 min 30.9 s, close; the next start
// selects it, announces the place and continues there.
TEST_F(AyarTesti, OturumGercekMotorlarlaGidisDonus)
{
    QStringList yollar;
    for (int i = 0; i < 7; ++i)
        yollar << Kopya("mono.wav", QStringLiteral("muzik/p%1.wav").arg(i));
    yollar << UzunSes(u"muzik/uzun parça.wav"_s, 200);

    TDenemeFormu& f = FormKur();
    ASSERT_EQ(f.Liste().Sayi(), 0);
    Ogeler(yollar);
    ParcaOynat(f, 7);
    ASSERT_TRUE(f.Motor());
    ASSERT_TRUE(Bekle([&] { return f.Motor()->Durum() == odOynuyor; }, 5000))
        << f.Motor()->SonHata().toStdString();
    f.Motor()->Duraklat();
    f.Motor()->KonumaGit(150900);
    ASSERT_TRUE(Bekle([&] { return f.Motor()->KonumMs() >= 150900; }, 5000))
        << f.Motor()->KonumMs();
    ASSERT_LT(f.Motor()->KonumMs(), 151000);
    FormuKapat();

    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), 7);
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_konum_sn", -99), 150);
    // The duration is there once the tags have been read (a second), else unknown.
    EXPECT_TRUE(QRegularExpression(u"^#EXTM3U\r\n#EXTINF:(-1|1),p0\r\n"_s)
                    .match(QString::fromUtf8(DosyaOku(SonListe())))
                    .hasMatch())
        << DosyaOku(SonListe()).left(200).toStdString();

    TDenemeFormu& g = FormKur();
    ASSERT_EQ(g.Liste().Sayi(), 8);
    EXPECT_EQ(g.GecerliSatir(), 7);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{7});
    EXPECT_EQ(g.Durum().BilgiMetni, u"uzun parça\r\n\r\nkaldığı yer: 02:30  (Oynat ile devam)"_s);
    EXPECT_FALSE(g.Durum().ListeDegisti);
    EXPECT_TRUE(YeniGunluk().contains(u"oturum: son liste yuklendi (8)"_s));

    Calistir(g, kmOynatDuraklat);
    ASSERT_TRUE(g.Motor());
    ASSERT_TRUE(Bekle(
        [&] { return g.Motor()->Durum() == odOynuyor && g.Motor()->KonumMs() >= 150000; }, 5000))
        << g.Motor()->KonumMs();
    EXPECT_LT(g.Motor()->KonumMs(), 153000);
    EXPECT_EQ(g.Durum().AcikIndeks, 7);
    EXPECT_EQ(g.Durum().DevamIndeksKaydi, -1);
}

struct TDevamDurumu {
    const char* Ad;
    const char* Indeks;
    const char* KonumSn;
    int Satir;                      // expected selection, -1 none
    std::optional<const char*> Yer; // expected time in the resume text
    std::vector<std::int64_t> Gidilen;
};

void PrintTo(const TDevamDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class DevamTablosu : public AyarTesti, public testing::WithParamInterface<TDevamDurumu> {
protected:
    // A session of three items with the given keys.
    void Oturum(const char* AIndeks, const char* AKonum)
    {
        QByteArray liste = "#EXTM3U\r\n";
        for (const char* ad : {"bir", "iki", "uc"})
            liste += "#EXTINF:-1," + QByteArray(ad) + "\r\n" +
                     Yol(u"m/"_s + QLatin1String(ad) + u".mp3"_s).toUtf8() + "\r\n";
        DosyaYaz(SonListe(), liste);
        DosyaYaz(KullaniciIni(), "[oturum]\r\nson_indeks=" + QByteArray(AIndeks) +
                                     "\r\nson_konum_sn=" + QByteArray(AKonum) + "\r\n");
    }
};

TEST_P(DevamTablosu, SecimYaziVeOynatma)
{
    const TDevamDurumu& d = GetParam();
    Oturum(d.Indeks, d.KonumSn);
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    ASSERT_EQ(f.Liste().Sayi(), 3);
    EXPECT_EQ(f.GecerliSatir(), d.Satir);
    EXPECT_EQ(SeciliSatirlar(), d.Satir >= 0 ? std::vector<int>{d.Satir} : std::vector<int>{});
    static const char* const basliklar[] = {"bir", "iki", "uc"};
    if (d.Yer)
        EXPECT_EQ(f.Durum().BilgiMetni, QString::fromUtf8(basliklar[d.Satir]) +
                                            u"\r\n\r\nkaldığı yer: "_s + QString::fromUtf8(*d.Yer) +
                                            u"  (Oynat ile devam)"_s);
    else
        EXPECT_EQ(f.Durum().BilgiMetni, IlkIpucu);

    Calistir(f, kmOynatDuraklat);
    ASSERT_EQ(ff->Acilanlar.size(), 1);
    EXPECT_EQ(ff->Acilanlar[0],
              Yol(u"m/"_s + QString::fromUtf8(basliklar[std::max(d.Satir, 0)]) + u".mp3"_s));
    EXPECT_EQ(ff->Gidilenler, d.Gidilen);
    EXPECT_EQ(f.Durum().DevamIndeksKaydi, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Tablo, DevamTablosu,
    testing::Values(TDevamDurumu{"BesSaniyeDevamYok", "1", "5", 1, {}, {}},
                    TDevamDurumu{"AltiSaniyeDevam", "1", "6", 1, "00:06", {6000}},
                    TDevamDurumu{"IkiBucukDakika", "2", "150", 2, "02:30", {150000}},
                    TDevamDurumu{"OnaltilikKonum", "1", "0x10", 1, "00:16", {16000}},
                    TDevamDurumu{"BozukKonum", "1", "zz", 1, {}, {}},
                    TDevamDurumu{"IndeksSayiyaEsit", "3", "100", -1, {}, {}},
                    TDevamDurumu{"IndeksBuyuk", "40", "100", -1, {}, {}},
                    TDevamDurumu{"IndeksEksiBir", "-1", "100", -1, {}, {}},
                    TDevamDurumu{"IndeksEksi", "-7", "100", -1, {}, {}},
                    TDevamDurumu{"IndeksBozuk", "iki", "100", -1, {}, {}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

// What the shutdown stores, by what happened to the restored resume point.
TEST_F(DevamTablosu, KapanistaSaklananKonum)
{
    const struct {
        const char* Ad;
        std::function<void(TDenemeFormu&, TSahteMotor&)> Yap;
        int Indeks;
        int KonumSn;
    } durumlar[] = {
        {"hic oynatilmadi: aynen geri yazilir", [](TDenemeFormu&, TSahteMotor&) {}, 1, 100},
        {"baska parca oynuyor: devam noktasi duser",
         [](TDenemeFormu& f, TSahteMotor& m) {
             ParcaOynat(f, 2);
             EXPECT_TRUE(m.Gidilenler.empty());
             m.Konum = 42900;
         },
         2, 42},
        {"duraklatilmis: konumu saklanir",
         [](TDenemeFormu& f, TSahteMotor& m) {
             Calistir(f, kmOynatDuraklat);
             Calistir(f, kmOynatDuraklat);
             EXPECT_EQ(m.D, odDuraklatti);
             m.Konum = 101500;
         },
         1, 101},
        {"durdurulmus: sifir",
         [](TDenemeFormu& f, TSahteMotor&) {
             Calistir(f, kmOynatDuraklat);
             Calistir(f, kmDurdur);
         },
         1, 0},
        {"hatali: sifir",
         [](TDenemeFormu& f, TSahteMotor& m) {
             Calistir(f, kmOynatDuraklat);
             m.D = odHata;
         },
         1, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Oturum("1", "100");
        auto [ff, ds] = SahteMotorlar();
        TDenemeFormu& f = FormKur();
        d.Yap(f, *ff);
        FormuKapat();
        const TIniDosyasi ini(KullaniciIni());
        EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), d.Indeks);
        EXPECT_EQ(ini.SayiOku(u"oturum", u"son_konum_sn", -99), d.KonumSn);
    }
}

class OturumListesi : public AyarTesti {
protected:
    // A library folder of two media files, named in the user's settings.
    void Kitaplik()
    {
        Kopya("audio.mp3", u"kitaplik/A.mp3"_s);
        Kopya("mono.wav", u"kitaplik/b.wav"_s);
        DosyaYaz(KullaniciIni(), ("[zelvaro]\r\nklasor1=" + Yol(u"kitaplik"_s) +
                                  "\r\n[oturum]\r\nson_indeks=1\r\n"
                                  "son_konum_sn=60\r\n")
                                     .toUtf8());
    }
    void KitapliktanKuruldu(TDenemeFormu& AForm)
    {
        ASSERT_EQ(AForm.Liste().Sayi(), 2);
        EXPECT_EQ(AForm.Liste().GetOge(0).Yol, Yol(u"kitaplik/A.mp3"_s));
        EXPECT_EQ(AForm.GecerliSatir(), -1);
        EXPECT_EQ(AForm.Durum().DevamIndeksKaydi, -1);
        EXPECT_FALSE(AForm.Durum().ListeDegisti);
        EXPECT_EQ(AForm.DurumMetni(), u" Zelvaro " ZELVARO_SURUM
                                      "  |  2 parça | kitaplık: 1 klasör | motor: "_s +
                                          AForm.Durum().MotorNotu);
        EXPECT_TRUE(YeniGunluk().contains(u"kitaplik: 2 parca (1 klasor)"_s));
    }
};

TEST_F(OturumListesi, EksikListeKitapligiTarar)
{
    Kitaplik();
    TDenemeFormu& f = FormKur();
    KitapliktanKuruldu(f);
}

TEST_F(OturumListesi, BosListeKitapligiTarar)
{
    Kitaplik();
    DosyaYaz(SonListe(), "#EXTM3U\r\n");
    TDenemeFormu& f = FormKur();
    KitapliktanKuruldu(f);
    EXPECT_TRUE(YeniGunluk().contains(u"oturum: son liste yuklendi (0)"_s));
}

// /proc/self/mem opens but fails to read at offset 0 (EIO), for root as well: a session list
// that exists and cannot be read.
TEST_F(OturumListesi, OkunamayanListeKenaraAlinirVeKitaplikTaranir)
{
    Kitaplik();
    QDir().mkpath(VeriKlasoru());
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, SonListe()));
    TDenemeFormu& f = FormKur();
    KitapliktanKuruldu(f);
    const QString kenar = VeriKlasoru() + u"/son_liste.okunamayan.m3u8"_s;
    EXPECT_TRUE(QFileInfo(kenar).isSymLink());
    EXPECT_EQ(QFileInfo(kenar).symLinkTarget(), u"/proc/self/mem"_s);
    const QString gunluk = YeniGunluk();
    EXPECT_TRUE(gunluk.contains(u"ISTISNA @oturum yukleme"_s)) << gunluk.toStdString();
    EXPECT_TRUE(gunluk.contains(u"oturum: okunamayan son liste ayrildi: "_s + kenar));
    FormuKapat();
    EXPECT_TRUE(DosyaOku(SonListe()).startsWith("#EXTM3U\r\n#EXTINF:-1,A\r\n"));
    EXPECT_TRUE(QFileInfo(kenar).isSymLink()) << "the unreadable file is kept";

    // A second unreadable list does not replace the first one kept aside.
    ASSERT_TRUE(QFile::remove(SonListe()));
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, SonListe()));
    FormKur();
    EXPECT_TRUE(QFileInfo(VeriKlasoru() + u"/son_liste.okunamayan-2.m3u8"_s).isSymLink());
    EXPECT_TRUE(QFileInfo(kenar).isSymLink());
}

// An unreadable folder list in one library folder is logged and that folder scanned as if it
// had none; the folders after it and the command-line item are not lost.
TEST_F(OturumListesi, KitapliktakiOkunamayanKlasorListesiAcilisiDurdurmaz)
{
    Kopya("audio.mp3", u"iyi/a.mp3"_s);
    Kopya("mono.wav", u"bozuk/b.wav"_s);
    Kopya("mono.wav", u"son/c.wav"_s);
    const QString arguman = Kopya("mono.wav", u"arguman/d.wav"_s);
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, Yol(u"bozuk/zelvaro.m3u8"_s)));
    DosyaYaz(KullaniciIni(), ("[zelvaro]\r\nklasor1=" + Yol(u"iyi"_s) + "\r\nklasor2=" +
                              Yol(u"bozuk"_s) + "\r\nklasor3=" + Yol(u"son"_s) + "\r\n")
                                 .toUtf8());
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur({arguman});
    ASSERT_EQ(f.Liste().Sayi(), 4);
    EXPECT_EQ(f.Liste().GetOge(1).Yol, Yol(u"bozuk/b.wav"_s));
    EXPECT_EQ(f.Liste().GetOge(2).Yol, Yol(u"son/c.wav"_s));
    EXPECT_EQ(f.Liste().GetOge(3).Yol, arguman);
    EXPECT_EQ(f.ListeKutusu()->model()->rowCount(), 4);
    EXPECT_TRUE(YeniGunluk().contains(u"tarama: klasor listesi okunamadi, yok sayildi: "_s +
                                      Yol(u"bozuk/zelvaro.m3u8"_s)));
    for (const QString& satir : YeniGunluk().split(u'\n'))
        EXPECT_FALSE(satir.contains(u"ISTISNA"_s) && satir.contains(Yol(u"bozuk/zelvaro.m3u8"_s)))
            << satir.toStdString();
}

TEST_F(OturumListesi, KenaraAlinamayanListeyeDokunulmaz)
{
    Kitaplik();
    QDir().mkpath(VeriKlasoru());
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_s, SonListe()));
    // Every name the file could be moved to is taken.
    for (int n = 1; n < 1000; ++n)
        DosyaYaz(VeriKlasoru() + u"/son_liste.okunamayan"_s +
                     (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + u".m3u8"_s,
                 "x");
    const QByteArray eskiIni = DosyaOku(KullaniciIni());
    TDenemeFormu& f = FormKur();
    KitapliktanKuruldu(f);
    EXPECT_TRUE(f.Durum().SonListeKorunuyor);
    FormuKapat();
    EXPECT_TRUE(QFileInfo(SonListe()).isSymLink());
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), 1);
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_konum_sn", -99), 60);
    EXPECT_TRUE(ini.AnahtarVar(u"zelvaro", u"ses")) << "the settings are still saved";
}

// --- the resume point follows its item ---

class DevamOgesi : public DevamTablosu {};

// Rows removed or moved above the resume item: it resumes wherever it now stands, and no
// other item takes its place; the item removed takes its resume point with it. The shutdown
// stores the index where the item stands now, with its path.
TEST_F(DevamOgesi, SatirlarDegisinceDevamNoktasiOgesindeKalir)
{
    const struct {
        const char* Ad;
        std::function<void(TDenemeFormu&, AyarTesti&)> Degistir;
        int Oynatilan;   // the row played afterwards
        int Beklenen;    // -1: no seek; else the seek in ms
        int KalanIndeks; // son_indeks stored when nothing is played
    } durumlar[] = {
        {"ustteki satir silindi",
         [](TDenemeFormu& f, AyarTesti&) {
             f.ListedenSil(0);
             f.ListeyiTazele();
         },
         1, 100000, 1},
        {"eski indeksteki baska oge",
         [](TDenemeFormu& f, AyarTesti&) {
             f.ListedenSil(0);
             f.ListeyiTazele();
         },
         2, -1, 1},
        {"yukari tasindi",
         [](TDenemeFormu& f, AyarTesti&) {
             f.ListedeTasi(2, 0);
             f.ListeyiTazele();
         },
         0, 100000, 0},
        {"ogenin kendisi silindi",
         [](TDenemeFormu& f, AyarTesti&) {
             f.ListedenSil(2);
             f.ListeyiTazele();
         },
         1, -1, -1},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Oturum("2", "100");
        {
            auto [ff, ds] = SahteMotorlar();
            TDenemeFormu& f = FormKur();
            if (std::string(d.Ad) == "eski indeksteki baska oge")
                f.ListeyeEkle(Yol(u"m/dort.mp3"_s));
            d.Degistir(f, *this);
            EXPECT_EQ(f.Oynatici().DevamIndeksi(), d.KalanIndeks);
            FormuKapat();
            const TIniDosyasi ini(KullaniciIni());
            EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), d.KalanIndeks);
            EXPECT_EQ(ini.MetinOku(u"oturum", u"son_yol", u"yok"_s),
                      d.KalanIndeks >= 0 ? Yol(u"m/uc.mp3"_s) : u"yok"_s);
        }
        Oturum("2", "100");
        auto [ff, ds] = SahteMotorlar();
        TDenemeFormu& f = FormKur();
        if (std::string(d.Ad) == "eski indeksteki baska oge")
            f.ListeyeEkle(Yol(u"m/dort.mp3"_s));
        d.Degistir(f, *this);
        ParcaOynat(f, d.Oynatilan);
        ASSERT_EQ(ff->Acilanlar.size(), 1);
        EXPECT_EQ(ff->Gidilenler, d.Beklenen < 0 ? std::vector<std::int64_t>{}
                                                 : std::vector<std::int64_t>{d.Beklenen})
            << ff->Acilanlar[0].toStdString();
        EXPECT_EQ(f.Oynatici().DevamIndeksi(), -1) << "used up by the start";
        FormuKapat();
    }
}

// A save cut off between the two files pairs a newer list with the older keys: the stored
// path finds the item wherever it stands in that list, or gives no resume when it is gone.
// Keys from before the path was stored still work by index.
TEST_F(DevamOgesi, KayitliYolIndeksUyusmazliginiCozer)
{
    const struct {
        const char* Ad;
        QByteArray Anahtarlar;
        int Satir;
        std::vector<std::int64_t> Gidilen;
    } durumlar[] = {
        {"yol baska satirda", "son_indeks=0\r\nson_yol=" + Yol(u"m/uc.mp3"_s).toUtf8(), 2, {40000}},
        {"yol indeksle uyar",
         "son_indeks=1\r\nson_yol=" + Yol(u"m/iki.mp3"_s).toUtf8(),
         1,
         {40000}},
        {"yol listede yok", "son_indeks=1\r\nson_yol=" + Yol(u"m/gitti.mp3"_s).toUtf8(), -1, {}},
        {"indeks disarda yol iceride",
         "son_indeks=9\r\nson_yol=" + Yol(u"m/bir.mp3"_s).toUtf8(),
         0,
         {40000}},
        {"eski bicim yalniz indeks", "son_indeks=1", 1, {40000}},
        {"devam yok", "son_indeks=-1\r\nson_yol=" + Yol(u"m/bir.mp3"_s).toUtf8(), -1, {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Oturum("0", "0");
        DosyaYaz(KullaniciIni(), "[oturum]\r\n" + d.Anahtarlar + "\r\nson_konum_sn=40\r\n");
        auto [ff, ds] = SahteMotorlar();
        TDenemeFormu& f = FormKur();
        EXPECT_EQ(f.GecerliSatir(), d.Satir);
        Calistir(f, kmOynatDuraklat);
        ASSERT_EQ(ff->Acilanlar.size(), 1);
        EXPECT_EQ(ff->Gidilenler, d.Gidilen);
        FormuKapat();
    }
}

// --- the autosave ---

class OtomatikKayit : public AyarTesti {
protected:
    // Ticks the autosave as the timer does, after pretending that ABekle ms went by.
    static void Tik(TDenemeFormu& AForm, std::int64_t AGecen = 2100)
    {
        TAnaFormTestErisimi::KayitAniniGeriAl(AForm, AGecen);
        AForm.Oynatici().OtomatikKayitTiki();
        AForm.Oynatici().KayitlariBekle();
    }
    QString Anahtar(const char* AAnahtar) const
    {
        return TIniDosyasi(KullaniciIni()).MetinOku(u"oturum", QString::fromUtf8(AAnahtar), u"-"_s);
    }
};

// Without a clean exit nothing else would save: every change of the list, the item, the
// state and the settings reaches the files, at most once per 2 s, and the position at least
// every 30 s while playing (or at once after a seek).
TEST_F(OtomatikKayit, DegisiklikleriVeKonumuKaydeder)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    EXPECT_TRUE(f.Durum().OtomatikKayitCalisiyor);
    EXPECT_FALSE(QFileInfo::exists(SonListe())) << "nothing changed yet";

    // The list changes: saved within a few ticks of the timer itself.
    Ogeler({Yol(u"m/a.mp3"_s), Yol(u"m/b.mp3"_s), Yol(u"m/c.mp3"_s)});
    // The writer thread writes the list first, then the user file: both are awaited.
    ASSERT_TRUE(Bekle([&] { return DosyaOku(SonListe()).contains("m/c.mp3"); }, 10000));
    f.Oynatici().KayitlariBekle();
    EXPECT_EQ(Anahtar("son_indeks"), u"-1"_s);

    // Within 2 s of that save another change waits; then it is written.
    ParcaOynat(f, 1);
    ff->Konum = 12000;
    f.Oynatici().OtomatikKayitTiki();
    f.Oynatici().KayitlariBekle();
    EXPECT_EQ(Anahtar("son_indeks"), u"-1"_s) << "at most one save per 2 s";
    Tik(f);
    EXPECT_EQ(Anahtar("son_indeks"), u"1"_s);
    EXPECT_EQ(Anahtar("son_yol"), Yol(u"m/b.mp3"_s));
    EXPECT_EQ(Anahtar("son_konum_sn"), u"12"_s);

    // Playing on: nothing new before 30 s, the position after.
    ff->Konum = 20000;
    Tik(f, 8000);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"12"_s);
    ff->Konum = 45000;
    Tik(f, 30000);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"45"_s);
    // A seek while playing is saved at once.
    ff->Konum = 200000;
    Tik(f);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"200"_s);

    // Pause, a seek while paused, stop: each saved.
    Calistir(f, kmOynatDuraklat);
    ASSERT_EQ(ff->D, odDuraklatti);
    ff->Konum = 201900;
    Tik(f);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"201"_s);
    ff->Konum = 90000;
    Tik(f);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"90"_s);
    Calistir(f, kmDurdur);
    Tik(f);
    EXPECT_EQ(Anahtar("son_konum_sn"), u"0"_s);

    // A setting: the volume.
    f.KomutCalistir(kmSesAyarla, 33);
    Tik(f);
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).SayiOku(u"zelvaro", u"ses", -1), 33);

    // Nothing changed: the files are not written again.
    const QDateTime liste = QFileInfo(SonListe()).lastModified();
    const QByteArray ini = DosyaOku(KullaniciIni());
    QFile::remove(KullaniciIni());
    Tik(f, 40000);
    EXPECT_FALSE(QFileInfo::exists(KullaniciIni()));
    EXPECT_EQ(QFileInfo(SonListe()).lastModified(), liste);
    DosyaYaz(KullaniciIni(), ini);
}

// A save that fails while the program runs is shown in the status line with the system's
// reason, and logged; the file keeps its previous copy, the other file is still saved, and
// the save is tried again.
TEST_F(OtomatikKayit, BasarisizKayitDurumSatirindaNedeniyle)
{
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    for (int i = 0; i < 300; ++i)
        f.ListeyeEkle(Yol(QStringLiteral("m/uzunca bir parça adı %1.mp3").arg(i)));
    f.ListeyiTazele();
    Tik(f);
    const QByteArray eski = DosyaOku(SonListe());
    ASSERT_TRUE(eski.contains("adı 299.mp3"));

    // A full disk (the file-size limit: the new list is much larger than 16 KiB, the INI and
    // the log lines are not).
    f.ListeyeEkle(Yol(u"m/yeni.mp3"_s));
    f.KomutCalistir(kmSesAyarla, 44);
    {
        const TDosyaBoyuSiniri sinir(QFileInfo(KullaniciIni()).size() + 4096);
        ASSERT_TRUE(sinir.Kuruldu());
        Tik(f);
    }
    const QString efbig = QString::fromLocal8Bit(std::strerror(EFBIG));
    EXPECT_EQ(f.DurumMetni(), u" Zelvaro " ZELVARO_SURUM
                              "  |  HATA: oturum kaydedilemedi: son_liste.m3u8: "_s +
                                  efbig);
    EXPECT_EQ(DosyaOku(SonListe()), eski);
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).SayiOku(u"zelvaro", u"ses", -1), 44)
        << "the settings are saved all the same";

    // A folder where the list should be: refused, with the reason in the log.
    ASSERT_TRUE(QFile::remove(SonListe()));
    ASSERT_TRUE(QDir().mkpath(SonListe()));
    Tik(f, 30000);
    EXPECT_EQ(f.DurumMetni(), u" Zelvaro " ZELVARO_SURUM
                              "  |  HATA: oturum kaydedilemedi: son_liste.m3u8: bir klasör"_s);
    EXPECT_TRUE(YeniGunluk().contains(u"oturum: otomatik kayit yapilamadi: "_s + SonListe() +
                                      u" - bir klasor"_s))
        << YeniGunluk().toStdString();
    EXPECT_FALSE(YeniGunluk().contains(u"Unknown error"_s));

    // Put right: the next try saves and says so in the log.
    ASSERT_TRUE(QDir(SonListe()).removeRecursively());
    Tik(f, 30000);
    EXPECT_TRUE(DosyaOku(SonListe()).contains("m/yeni.mp3"));
    EXPECT_TRUE(YeniGunluk().contains(u"oturum: otomatik kayit yeniden yapildi"_s));
}

// --- links and odd files in the data folder ---

// Session list and settings kept elsewhere through links (as dotfile managers do): every save
// writes the files at the ends of the links, and the links stay. A link to a FIFO is never
// replaced, and the other file is saved all the same.
TEST_F(AyarTesti, BaglantiliOturumDosyalariBaglantiKalir)
{
    QDir().mkpath(VeriKlasoru());
    QDir().mkpath(Yol(u"depo"_s));
    DosyaYaz(Yol(u"depo/liste.m3u8"_s), "#EXTM3U\r\n");
    DosyaYaz(Yol(u"depo/ayar.ini"_s), "[zelvaro]\r\nses=20\r\n");
    ASSERT_TRUE(QFile::link(u"../../depo/liste.m3u8"_s, SonListe()));
    ASSERT_TRUE(QFile::link(Yol(u"depo/ayar.ini"_s), KullaniciIni()));
    {
        TDenemeFormu& f = FormKur();
        EXPECT_EQ(f.Durum().SesYuzde, 20);
        Ogeler({Yol(u"m/a.mp3"_s)});
        f.KomutCalistir(kmSesAyarla, 30);
        f.Oynatici().OtomatikKayitTiki();
        f.Oynatici().KayitlariBekle();
        EXPECT_TRUE(DosyaOku(Yol(u"depo/liste.m3u8"_s)).contains("m/a.mp3"));
        FormuKapat();
    }
    EXPECT_TRUE(QFileInfo(SonListe()).isSymLink());
    EXPECT_TRUE(QFileInfo(KullaniciIni()).isSymLink());
    EXPECT_EQ(TIniDosyasi(Yol(u"depo/ayar.ini"_s)).SayiOku(u"zelvaro", u"ses", -1), 30);
    EXPECT_EQ(QDir(VeriKlasoru()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{u"son_liste.m3u8"_s, u"zelvaro.ini"_s}));

    ASSERT_TRUE(QFile::remove(SonListe()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Yol(u"depo/boru"_s)).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Yol(u"depo/boru"_s), SonListe()));
    {
        TDenemeFormu& f = FormKur();
        f.KomutCalistir(kmSesAyarla, 40);
        FormuKapat();
    }
    struct stat bilgi {};
    ASSERT_EQ(::stat(QFile::encodeName(SonListe()).constData(), &bilgi), 0);
    EXPECT_TRUE(S_ISFIFO(bilgi.st_mode));
    EXPECT_TRUE(QFileInfo(SonListe()).isSymLink());
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).SayiOku(u"zelvaro", u"ses", -1), 40);
    EXPECT_TRUE(YeniGunluk().contains(u"normal bir dosya değil"_s));
}

// A session list of unreasonable size is set aside like any unreadable one, unread; a list
// with one line longer than a path loads its other entries.
TEST_F(OturumListesi, DevBoyuttakiListeKenaraAlinir)
{
    Kitaplik();
    QDir().mkpath(VeriKlasoru());
    {
        QFile dev(SonListe());
        ASSERT_TRUE(dev.open(QIODevice::WriteOnly));
        dev.write("#EXTM3U\r\n/a.mp3\r\n");
        // Sparse: costs no disk, but reading it would take 1 GiB of memory and more.
        ASSERT_TRUE(dev.resize(qint64{1} << 30));
    }
    TDenemeFormu& f = FormKur();
    KitapliktanKuruldu(f);
    const QString kenar = VeriKlasoru() + u"/son_liste.okunamayan.m3u8"_s;
    EXPECT_EQ(QFileInfo(kenar).size(), qint64{1} << 30);
    const QString gunluk = YeniGunluk();
    EXPECT_TRUE(gunluk.contains(u"ISTISNA @oturum yukleme"_s) &&
                gunluk.contains(u"1073741824 bayt"_s))
        << gunluk.toStdString();
    EXPECT_TRUE(gunluk.contains(u"oturum: okunamayan son liste ayrildi: "_s + kenar));
    FormuKapat();

    DosyaYaz(SonListe(), "#EXTM3U\r\n/a.mp3\r\n/" + QByteArray(5000, 'x') + "\r\n/b.mp3\r\n");
    TDenemeFormu& g = FormKur();
    ASSERT_EQ(g.Liste().Sayi(), 2);
    EXPECT_EQ(g.Liste().GetOge(1).Yol, u"/b.mp3"_s);
}

} // namespace
