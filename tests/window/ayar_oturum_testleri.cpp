// The session: the list, the open item and its position kept at shutdown and offered again.
#include "ayar_ortak.h"

#include "u_zelvaro_ini.h"

#include <QLabel>
#include <QListView>

#include <optional>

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
    ASSERT_EQ(f.FCalma->Sayi(), 0);
    Ogeler(yollar);
    f.ParcaOynat(7);
    ASSERT_TRUE(f.FMotor);
    ASSERT_TRUE(Bekle([&] { return f.FMotor->Durum() == odOynuyor; }, 5000))
        << f.FMotor->SonHata().toStdString();
    f.FMotor->Duraklat();
    f.FMotor->KonumaGit(150900);
    ASSERT_TRUE(Bekle([&] { return f.FMotor->KonumMs() >= 150900; }, 5000)) << f.FMotor->KonumMs();
    ASSERT_LT(f.FMotor->KonumMs(), 151000);
    FormuKapat();

    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), 7);
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_konum_sn", -99), 150);
    EXPECT_TRUE(DosyaOku(SonListe()).startsWith("#EXTM3U\r\n#EXTINF:-1,p0\r\n"));

    TDenemeFormu& g = FormKur();
    ASSERT_EQ(g.FCalma->Sayi(), 8);
    EXPECT_EQ(g.GecerliSatir(), 7);
    EXPECT_EQ(SeciliSatirlar(), std::vector<int>{7});
    EXPECT_EQ(g.FBilgi->text(), u"uzun parça\r\n\r\nkaldığı yer: 02:30  (Oynat ile devam)"_s);
    EXPECT_FALSE(g.FListeDegisti);
    EXPECT_TRUE(YeniGunluk().contains(u"oturum: son liste yuklendi (8)"_s));

    g.OynatDuraklatKomutu();
    ASSERT_TRUE(g.FMotor);
    ASSERT_TRUE(Bekle(
        [&] { return g.FMotor->Durum() == odOynuyor && g.FMotor->KonumMs() >= 150000; }, 5000))
        << g.FMotor->KonumMs();
    EXPECT_LT(g.FMotor->KonumMs(), 153000);
    EXPECT_EQ(g.FAcikIndeks, 7);
    EXPECT_EQ(g.FDevamIndeks, -1);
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
    TDenemeFormu& f = FormKur();
    ASSERT_EQ(f.FCalma->Sayi(), 3);
    EXPECT_EQ(f.GecerliSatir(), d.Satir);
    EXPECT_EQ(SeciliSatirlar(), d.Satir >= 0 ? std::vector<int>{d.Satir} : std::vector<int>{});
    static const char* const basliklar[] = {"bir", "iki", "uc"};
    if (d.Yer)
        EXPECT_EQ(f.FBilgi->text(), QString::fromUtf8(basliklar[d.Satir]) +
                                        u"\r\n\r\nkaldığı yer: "_s + QString::fromUtf8(*d.Yer) +
                                        u"  (Oynat ile devam)"_s);
    else
        EXPECT_EQ(f.FBilgi->text(), IlkIpucu);

    auto [ff, ds] = SahteMotorlar();
    f.OynatDuraklatKomutu();
    ASSERT_EQ(ff->Acilanlar.size(), 1);
    EXPECT_EQ(ff->Acilanlar[0],
              Yol(u"m/"_s + QString::fromUtf8(basliklar[std::max(d.Satir, 0)]) + u".mp3"_s));
    EXPECT_EQ(ff->Gidilenler, d.Gidilen);
    EXPECT_EQ(f.FDevamIndeks, -1);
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
             f.ParcaOynat(2);
             EXPECT_TRUE(m.Gidilenler.empty());
             m.Konum = 42900;
         },
         2, 42},
        {"duraklatilmis: konumu saklanir",
         [](TDenemeFormu& f, TSahteMotor& m) {
             f.OynatDuraklatKomutu();
             f.OynatDuraklatKomutu();
             EXPECT_EQ(m.D, odDuraklatti);
             m.Konum = 101500;
         },
         1, 101},
        {"durdurulmus: sifir",
         [](TDenemeFormu& f, TSahteMotor&) {
             f.OynatDuraklatKomutu();
             f.DurdurKomutu();
         },
         1, 0},
        {"hatali: sifir",
         [](TDenemeFormu& f, TSahteMotor& m) {
             f.OynatDuraklatKomutu();
             m.D = odHata;
         },
         1, 0},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        Oturum("1", "100");
        TDenemeFormu& f = FormKur();
        auto [ff, ds] = SahteMotorlar();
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
        ASSERT_EQ(AForm.FCalma->Sayi(), 2);
        EXPECT_EQ(AForm.FCalma->GetOge(0).Yol, Yol(u"kitaplik/A.mp3"_s));
        EXPECT_EQ(AForm.GecerliSatir(), -1);
        EXPECT_EQ(AForm.FDevamIndeks, -1);
        EXPECT_FALSE(AForm.FListeDegisti);
        EXPECT_EQ(AForm.DurumMetni(),
                  u" Zelvaro 0.3.0+KV770  |  2 parça | kitaplık: 1 klasör | motor: "_s +
                      AForm.FMotorNotu);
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
    TDenemeFormu& f = FormKur({arguman});
    auto [ff, ds] = SahteMotorlar();
    ASSERT_EQ(f.FCalma->Sayi(), 4);
    EXPECT_EQ(f.FCalma->GetOge(1).Yol, Yol(u"bozuk/b.wav"_s));
    EXPECT_EQ(f.FCalma->GetOge(2).Yol, Yol(u"son/c.wav"_s));
    EXPECT_EQ(f.FCalma->GetOge(3).Yol, arguman);
    EXPECT_EQ(f.FListe->model()->rowCount(), 4);
    EXPECT_TRUE(YeniGunluk().contains(u"tarama: klasor listesi okunamadi, yok sayildi: "_s +
                                      Yol(u"bozuk/zelvaro.m3u8"_s)));
    EXPECT_FALSE(YeniGunluk().contains(u"ISTISNA"_s));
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
    EXPECT_TRUE(f.FSonListeKorunuyor);
    FormuKapat();
    EXPECT_TRUE(QFileInfo(SonListe()).isSymLink());
    const TIniDosyasi ini(KullaniciIni());
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -99), 1);
    EXPECT_EQ(ini.SayiOku(u"oturum", u"son_konum_sn", -99), 60);
    EXPECT_TRUE(ini.AnahtarVar(u"zelvaro", u"ses")) << "the settings are still saved";
}

} // namespace
