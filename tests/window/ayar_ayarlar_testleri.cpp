// Settings: what the two INI files give at start, and what the shutdown writes back.
#include "ayar_ortak.h"
#include "dosya_boyu_siniri.h"

#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

#include "u_zelvaro_ini.h"

using namespace Qt::StringLiterals;

namespace {

// One row of the start-up table: what lies on disk before the form is built, followed by the state
// the form must show after it. A row passes only if the folder list, volume, shuffle, repeat and
// sizes all match.
struct TAyarDurumu {
    const char* Ad;
    // An empty optional leaves the file absent, while "" creates a file without content. The rows
    // DosyaYok and BosDosyalar differ only in this and must give the same state.
    std::optional<const char*> Varsayilan; // the default file beside the program
    std::optional<const char*> Kullanici;  // zelvaro.ini in the data folder
    bool MedyaVar;                         // <program>/Medya exists
    bool MuzikVar;                         // the user's music folder exists
    // The volume is kept as read, even out of the slider's range, so it needs a field apart from
    // the slider's: ses=150 gives 150 here and 100 on the slider, ses=-5 gives -5 and 0.
    // Hexadecimal is accepted as 0x20 (32) or $10 (16), and text that is no number falls back to
    // the default file's value.
    int Ses;
    int SesCubugu;
    // Expected order: the program's Medya first if it exists, then the folders of the user's file,
    // or those of the default file when the user's klasor1 is missing or empty. The music folder
    // comes in only when neither file names a folder. Reading stops at the first missing number,
    // so klasor1, klasor2 and klasor4 give "/a|/b", and a path differing only in letter case from
    // an earlier one is dropped.
    const char* Klasorler; // "|"-separated; "{M}" = program's Medya, "{U}" = music folder
    // Read from the user's file only: karisik=1 in the default file has no effect. A non-zero
    // number such as 5 means on, while a word such as "evet" means off.
    bool Karisik;
    // Letter case and surrounding blanks do not matter, so "HEPSI" and " Tek " are both
    // understood. An unknown word gives tkYok, and so does a value that stands only in the default
    // file.
    TTekrarKipi Tekrar;
    // Width and height count only from the user's file. A stored 0 or a non-number such as "abc"
    // is treated as not stored, which gives Std.
    QSize Boyut;
    int ListeGenisligi;
};

// GoogleTest finds this overload by argument type and prints the row's name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const TAyarDurumu& ADurum, std::ostream* AAkis)
{
    *AAkis << ADurum.Ad;
}

class AyarlarTablosu : public AyarTesti, public testing::WithParamInterface<TAyarDurumu> {};

TEST_P(AyarlarTablosu, IlkAcilis)
{
    const TAyarDurumu& d = GetParam();
    // Files and folders have to be in place before FormKur, because the checks expect the form to
    // have taken its state from them.
    if (d.Varsayilan)
        DosyaYaz(VarsayilanIni(), *d.Varsayilan);
    if (d.Kullanici)
        DosyaYaz(KullaniciIni(), *d.Kullanici);
    const QString medya = Yol(QStringLiteral("program/Medya"));
    const QString muzik = Yol(QStringLiteral("ev/Music"));
    if (d.MedyaVar)
        QDir().mkpath(medya);
    if (d.MuzikVar)
        QDir().mkpath(muzik);

    TDenemeFormu& f = FormKur();
    f.show();
    // The list's width is settled only once the shown window has been laid out, so the test waits
    // for it before comparing sizes. It stops here if that never happens.
    ASSERT_TRUE(Bekle([&] { return f.ListeKutusu()->width() > 0 && f.isVisible(); }, 2000));

    QStringList beklenen;
    // Skipping empty parts makes "" an empty list instead of a list with one empty path.
    // "{M}|/e/Muzik" becomes two entries, the first with the full path of Medya.
    for (const QString& k : QString::fromUtf8(d.Klasorler).split(u'|', Qt::SkipEmptyParts))
        beklenen << QString(k)
                        .replace(QStringLiteral("{M}"), medya)
                        .replace(QStringLiteral("{U}"), muzik);
    EXPECT_EQ(f.Durum().Klasorler, beklenen);
    EXPECT_EQ(f.Durum().SesYuzde, d.Ses);
    EXPECT_EQ(f.Durum().SesCubugu, d.SesCubugu);
    EXPECT_EQ(f.Durum().Karisik, d.Karisik);
    EXPECT_EQ(f.Durum().Tekrar, d.Tekrar);
    // Std and the sizes in the table hold only for this screen. An assertion stops the row on
    // another screen, before the window sizes are reported as wrong.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 800));
    EXPECT_EQ(f.size(), d.Boyut);
    EXPECT_EQ(f.ListeKutusu()->width(), d.ListeGenisligi);
    const QScreen* ekran = QGuiApplication::primaryScreen();
    ASSERT_NE(ekran, nullptr);
    // Centred; the frame (unknown before the first show) may add a few pixels.
    EXPECT_LE((f.frameGeometry().center() - ekran->availableGeometry().center()).manhattanLength(),
              8)
        << "the window opens centred";
    EXPECT_EQ(f.Durum().KarisikBasligi, d.Karisik ? u"Karışık: Açık"_s : u"Karışık: Kapalı"_s);
}

// The default 1100 × 700 fitted to the free area of the offscreen screen (800 × 800) with
// 20 px left on each side for the window's frame, as a first start on a small screen opens.
const QSize Std(760, 700);

// Each row changes few inputs, so its name tells which reading rule broke. Std follows from the
// screen: the width is 800 - 40 = 760 instead of 1100, while the height of 700 is below that limit
// and stays. The last argument turns the row's name into the test's name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tablo, AyarlarTablosu,
    testing::Values(
        TAyarDurumu{"DosyaYok", {}, {}, false, false, 80, 80, "", false, tkYok, Std, 300},
        TAyarDurumu{"BosDosyalar", "", "", false, false, 80, 80, "", false, tkYok, Std, 300},
        TAyarDurumu{
            "YerlesikVarsayilanlar", {}, {}, true, true, 80, 80, "{M}|{U}", false, tkYok, Std, 300},
        TAyarDurumu{"VarsayilanDosyaSesVeKlasor",
                    "[zelvaro]\r\nses=50\r\nklasor1=/e/Muzik\r\nkarisik=1\r\ntekrar=hepsi\r\n"
                    "genislik=900\r\nyukseklik=500\r\nliste_genislik=400\r\n",
                    {},
                    false,
                    true,
                    50,
                    50,
                    "/e/Muzik",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"VarsayilanDosyaMedyaOnde",
                    "[zelvaro]\nses=50\nklasor1=/e/Muzik\n",
                    {},
                    true,
                    false,
                    50,
                    50,
                    "{M}|/e/Muzik",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"KullaniciKlasorleriKazanir", "[zelvaro]\nklasor1=/varsayilan\n",
                    "[zelvaro]\nklasor1=/k1\nklasor2=/k2\n", false, true, 80, 80, "/k1|/k2", false,
                    tkYok, Std, 300},
        TAyarDurumu{"BosluktaDurur",
                    {},
                    "[zelvaro]\nklasor1=/a\nklasor2=/b\nklasor4=/d\n",
                    false,
                    false,
                    80,
                    80,
                    "/a|/b",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"BosKlasor1Dokunmaz", "[zelvaro]\nklasor1=/v\n", "[zelvaro]\nklasor1=\n", false,
                    false, 80, 80, "/v", false, tkYok, Std, 300},
        TAyarDurumu{"HarfFarkliKopyaAtlanir",
                    {},
                    "[zelvaro]\nklasor1=/a\nklasor2=/A\nklasor3=/b\n",
                    true,
                    false,
                    80,
                    80,
                    "{M}|/a|/b",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"TekrarBuyukHarf",
                    {},
                    "[zelvaro]\ntekrar=HEPSI\nkarisik=5\n",
                    false,
                    false,
                    80,
                    80,
                    "",
                    true,
                    tkHepsi,
                    Std,
                    300},
        TAyarDurumu{"TekrarTek",
                    {},
                    "[zelvaro]\ntekrar= Tek \nkarisik=evet\n",
                    false,
                    false,
                    80,
                    80,
                    "",
                    false,
                    tkTek,
                    Std,
                    300},
        TAyarDurumu{"TekrarBilinmeyen",
                    {},
                    "[zelvaro]\ntekrar=tum\n",
                    false,
                    false,
                    80,
                    80,
                    "",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"SesYuzElli",
                    {},
                    "[zelvaro]\nses=150\n",
                    false,
                    false,
                    150,
                    100,
                    "",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{
            "SesEksi", {}, "[zelvaro]\nses=-5\n", false, false, -5, 0, "", false, tkYok, Std, 300},
        TAyarDurumu{"SesOnaltilik", "[zelvaro]\nses=50\n", "[zelvaro]\nses=0x20\n", false, false,
                    32, 32, "", false, tkYok, Std, 300},
        TAyarDurumu{"SesDolarOnaltilik",
                    {},
                    "[zelvaro]\nses=$10\n",
                    false,
                    false,
                    16,
                    16,
                    "",
                    false,
                    tkYok,
                    Std,
                    300},
        TAyarDurumu{"SesBozukVarsayilanaDuser", "[zelvaro]\nses=50\n", "[zelvaro]\nses=yuksek\n",
                    false, false, 50, 50, "", false, tkYok, Std, 300},
        TAyarDurumu{"PencereVeListeBoyu",
                    {},
                    "[zelvaro]\ngenislik=760\nyukseklik=560\nliste_genislik=420\n",
                    false,
                    false,
                    80,
                    80,
                    "",
                    false,
                    tkYok,
                    QSize(760, 560),
                    420},
        TAyarDurumu{"BozukBoyutVarsayilan",
                    {},
                    "[zelvaro]\ngenislik=0\nyukseklik=abc\n",
                    false,
                    false,
                    80,
                    80,
                    "",
                    false,
                    tkYok,
                    Std,
                    300}),
    [](const auto& AInfo) { return std::string(AInfo.param.Ad); });

// Starts from a hand-edited file, changes volume, folders and shuffle, and checks that the save
// updates keys in place instead of writing the file anew.
TEST_F(AyarTesti, KapanisYabanciAnahtarVeYorumlariKorur)
{
    // The file holds a comment, an unknown key, a foreign section, a gap at klasor3 and an unknown
    // repeat word, each of which the save has to handle in its own way.
    DosyaYaz(KullaniciIni(), "; elle yazilan not\r\n[zelvaro]\r\nses=50\r\neklenti=evet\r\n"
                             "klasor1=/a\r\nklasor2=/b\r\nklasor4=/d\r\ntekrar=tum\r\n"
                             "[baska]\r\nx=1\r\n");
    TDenemeFormu& f = FormKur();
    // The form has read only /a and /b because of the gap, so /c becomes the third folder and is
    // saved as klasor3, right in front of the old klasor4.
    TAnaFormTestErisimi::Klasorler(f) << QStringLiteral("/c");
    f.KomutCalistir(kmSesAyarla, 65);
    Calistir(f, kmKarisik);
    FormuKapat();

    const QByteArray ini = DosyaOku(KullaniciIni());
    const TIniDosyasi oku(KullaniciIni());
    // The start of the file is compared byte for byte: only the number after ses= may differ, with
    // the order of the keys and the CRLF line ends kept.
    EXPECT_TRUE(ini.startsWith("; elle yazilan not\r\n[zelvaro]\r\nses=65\r\neklenti=evet\r\n"))
        << ini.toStdString();
    EXPECT_TRUE(ini.contains("[baska]\r\nx=1\r\n"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor1", {}), QStringLiteral("/a"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor2", {}), QStringLiteral("/b"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor3", {}), QStringLiteral("/c"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor4", {}), QStringLiteral("/d"))
        << "the key after the gap is not deleted";
    // The unknown word "tum" was read as no repeat, so the save replaces it with the proper word
    // for that state.
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"tekrar", {}), QStringLiteral("yok"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"karisik", {}), QStringLiteral("1"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"genislik", {}), QStringLiteral("760"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"yukseklik", {}), QStringLiteral("700"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"liste_genislik", {}), QStringLiteral("300"))
        << "a window never shown stores the default width";
    // The input had no [oturum] section, so the save must have added it.
    EXPECT_TRUE(oku.AnahtarVar(u"oturum", u"son_indeks"));

    // klasor4 is now the end of an unbroken run and is read again.
    TDenemeFormu& g = FormKur();
    EXPECT_EQ(g.Durum().Klasorler, (QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}));
}

// The program owns only the unbroken run of folder keys from klasor1 on. When the list shrinks
// from three folders to one, klasor2 and klasor3 must go, or the next start would read them again.
// klasor5 lies behind the gap at klasor4 and is left alone.
TEST_F(AyarTesti, KisalanKlasorListesiYalnizKendiDiziniSiler)
{
    DosyaYaz(KullaniciIni(), "[zelvaro]\nklasor1=/a\nklasor2=/b\nklasor3=/c\nklasor5=/e\n");
    TDenemeFormu& f = FormKur();
    // Makes sure that reading stopped at the gap. Had /e been loaded too, the later check on
    // klasor5 would prove nothing.
    ASSERT_EQ(f.Durum().Klasorler.size(), 3);
    TAnaFormTestErisimi::Klasorler(f) = QStringList{u"/x"_s};
    FormuKapat();
    const TIniDosyasi oku(KullaniciIni());
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor1", {}), QStringLiteral("/x"));
    EXPECT_FALSE(oku.AnahtarVar(u"zelvaro", u"klasor2"));
    EXPECT_FALSE(oku.AnahtarVar(u"zelvaro", u"klasor3"));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor5", {}), QStringLiteral("/e"));
}

// Only the size of a normal window is worth storing. In the other states the old keys must
// survive, or the next start would open with the size of a maximized, minimized or full-screen
// window.
TEST_F(AyarTesti, BuyukVeTamEkranPencereBoyutAnahtarlariniKorur)
{
    const struct {
        const char* Ad;
        Qt::WindowStates Durum;
        // The form's own full-screen flag, set apart from the window state. The row "tam ekran"
        // has a normal window state and only this flag, so the save has to look at both.
        bool TamEkran;
        bool Yazilir;
    } durumlar[] = {
        {"normal", Qt::WindowNoState, false, true},
        {"buyuk", Qt::WindowMaximized, false, false},
        {"simge", Qt::WindowMinimized, false, false},
        {"tam ekran", Qt::WindowNoState, true, false},
        {"sistem tam ekran", Qt::WindowFullScreen, false, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        // Written anew in each round, since the "normal" round leaves 1000 × 650 behind and the
        // others expect 900 × 600.
        DosyaYaz(KullaniciIni(), "[zelvaro]\ngenislik=900\nyukseklik=600\n");
        TDenemeFormu& f = FormKur();
        // The new size differs from the stored one, so the result tells whether the keys were
        // written. The stored width of 900 is more than the 800 px screen allows, so reading 900
        // back also shows that the key was not replaced by the fitted size. The -1 below would
        // expose a missing key.
        f.resize(1000, 650);
        f.setWindowState(d.Durum);
        TAnaFormTestErisimi::TamEkranBayragi(f, d.TamEkran);
        FormuKapat();
        const TIniDosyasi oku(KullaniciIni());
        EXPECT_EQ(oku.SayiOku(u"zelvaro", u"genislik", -1), d.Yazilir ? 1000 : 900);
        EXPECT_EQ(oku.SayiOku(u"zelvaro", u"yukseklik", -1), d.Yazilir ? 650 : 600);
    }
}

TEST_F(AyarTesti, ListeGenisligiHerDurumdaGeriGelir)
{
    // No session list: the list is rebuilt from the library, and the width still comes back.
    DosyaYaz(KullaniciIni(), "[zelvaro]\nliste_genislik=250\n");
    TDenemeFormu& f = FormKur();
    f.show();
    ASSERT_TRUE(Bekle([&] { return f.isVisible() && f.ListeKutusu()->width() == 250; }, 2000))
        << f.ListeKutusu()->width();
    // The sizes add up to 1100, more than the 760 px this window opens with. The next check
    // therefore makes sure that the list really got 360 before the save is tested.
    f.Parcalar().Ayirici->setSizes({360, 1100 - 360 - f.Parcalar().Ayirici->handleWidth()});
    ASSERT_EQ(f.ListeKutusu()->width(), 360);
    FormuKapat();
    EXPECT_EQ(TIniDosyasi(KullaniciIni()).SayiOku(u"zelvaro", u"liste_genislik", -1), 360);
}

TEST_F(AyarTesti, AyarlarUtf8KlasorYollariniKorur)
{
    const QString klasor = Yol(QStringLiteral("Müzik/Şarkılar ğüçö"));
    QDir().mkpath(klasor);
    TDenemeFormu& f = FormKur();
    // The answer for the folder chooser is queued first, because the command asks for a folder
    // while it runs.
    f.KlasorCevaplari.push_back(klasor);
    Calistir(f, kmKitaplikKlasorEkle);
    FormuKapat();
    // The raw bytes are checked, not a value decoded by the INI reader, so a wrong encoding cannot
    // be hidden by the same mistake in reading and writing. The second form then proves that the
    // path also comes back.
    EXPECT_TRUE(DosyaOku(KullaniciIni()).contains(("klasor1=" + klasor + "\r\n").toUtf8()));
    TDenemeFormu& g = FormKur();
    EXPECT_EQ(g.Durum().Klasorler, QStringList{klasor});
}

// Shutdown saves that fail must leave the previous session list and settings as they were.
class KapanisKaydiHatasi : public AyarTesti {
protected:
    // Contents of both files before the failing save. Comparing whole contents afterwards also
    // catches a file that was cut short or only partly replaced.
    QByteArray FEskiListe;
    QByteArray FEskiIni;

    // Lays down a finished session of two tracks with its settings. It must run before FormKur, so
    // that the form starts from it, and before Degistir, which builds on the loaded state.
    void OncekiOturum()
    {
        Kopya("audio.mp3", QStringLiteral("muzik/a.mp3"));
        Kopya("mono.wav", QStringLiteral("muzik/b.wav"));
        DosyaYaz(SonListe(), ("#EXTM3U\r\n#EXTINF:-1,a\r\n" + Yol(u"muzik/a.mp3"_s) +
                              "\r\n#EXTINF:-1,b\r\n" + Yol(u"muzik/b.wav"_s) + "\r\n")
                                 .toUtf8());
        DosyaYaz(KullaniciIni(), "[zelvaro]\r\nses=40\r\nklasor1=/eski\r\n[oturum]\r\n"
                                 "son_indeks=1\r\nson_konum_sn=33\r\n");
        FEskiListe = DosyaOku(SonListe());
        FEskiIni = DosyaOku(KullaniciIni());
    }
    // A bigger list, changed settings: everything the next save would write differently.
    void Degistir(TDenemeFormu& AForm)
    {
        // Together with the two old entries the list grows to 42, far beyond the small size limit
        // used in DiskDolunca. The new paths need no files, as only their names are saved.
        for (int i = 0; i < 40; ++i)
            AForm.ListeyeEkle(Yol(QStringLiteral("muzik/yeni_%1.mp3").arg(i)));
        AForm.KomutCalistir(kmSesAyarla, 90);
        TAnaFormTestErisimi::Klasorler(AForm) << QStringLiteral("/yeni");
    }
};

TEST_F(KapanisKaydiHatasi, DiskDolunca)
{
    OncekiOturum();
    TDenemeFormu& f = FormKur();
    // The old list has to be loaded, or the save would have nothing to lose.
    ASSERT_EQ(f.Liste().Sayi(), 2);
    Degistir(f);
    // Every file the process writes from now on is cut at 64 bytes, as on a full disk (this
    // works for root too). The log is beyond the limit already, so nothing is logged here.
    {
        // The limit object lives only inside these braces, so it covers the shutdown and is gone
        // before the checks. Both saves must hit it: the old settings alone take 75 bytes, and the
        // new ones are longer.
        const TDosyaBoyuSiniri sinir(64);
        // Without a working limit the save would succeed and the comparisons below would fail for
        // the wrong reason.
        ASSERT_TRUE(sinir.Kuruldu());
        FormuKapat();
    }

    EXPECT_EQ(DosyaOku(SonListe()), FEskiListe);
    EXPECT_EQ(DosyaOku(KullaniciIni()), FEskiIni);
    // The tag cache, written once its files were read, is no temporary file.
    QStringList kalanlar = QDir(VeriKlasoru()).entryList(QDir::Files | QDir::Hidden);
    kalanlar.removeAll(u"etiket_onbellegi.txt"_s);
    // The Hidden filter above also lists names that start with a dot, where a temporary file could
    // go unnoticed. QDir sorts by name unless told otherwise, so the expected order is fixed.
    EXPECT_EQ(kalanlar, (QStringList{u"son_liste.m3u8"_s, u"zelvaro.ini"_s}))
        << "no temporary file is left behind";
}

TEST_F(KapanisKaydiHatasi, VeriKlasoruGidince)
{
    OncekiOturum();
    TDenemeFormu& f = FormKur();
    Degistir(f);
    // The data folder is moved away while the program runs and a plain file takes its name.
    const QString tasinan = Yol(QStringLiteral("appdata/Zelvaro.tasindi"));
    ASSERT_TRUE(QDir().rename(VeriKlasoru(), tasinan));
    // With a plain file under the folder's name, the folder cannot simply be created again, so
    // both saves have to fail.
    DosyaYaz(VeriKlasoru(), "dosya");
    FormuKapat();

    EXPECT_EQ(DosyaOku(tasinan + QStringLiteral("/son_liste.m3u8")), FEskiListe);
    EXPECT_EQ(DosyaOku(tasinan + QStringLiteral("/zelvaro.ini")), FEskiIni);
    // The file that took the folder's name must not be deleted or overwritten to make room for the
    // save.
    EXPECT_EQ(DosyaOku(VeriKlasoru()), QByteArray("dosya"));
    const QString gunluk = YeniGunluk();
    EXPECT_TRUE(gunluk.contains(QStringLiteral("ISTISNA @kapanis kaydi")) &&
                gunluk.contains(SonListe()))
        << gunluk.toStdString();
}

// Each file is saved on its own: a session list that cannot be replaced (a folder, a FIFO in
// its place) leaves the settings and the session keys to be written all the same, and an
// unwritable settings file leaves the list to be written. Each failure is logged.
TEST_F(KapanisKaydiHatasi, BirDosyaYazilamazsaDigeriYineYazilir)
{
    for (const char* ad : {"liste klasor", "liste boru", "ini klasor"}) {
        SCOPED_TRACE(ad);
        // Each round begins with fresh copies of the tracks, without leftovers from the round
        // before.
        QDir(Yol(u"muzik"_s)).removeRecursively();
        OncekiOturum();
        TDenemeFormu& f = FormKur();
        Degistir(f);
        const bool liste = QByteArray(ad).startsWith("liste");
        const QString bozuk = liste ? SonListe() : KullaniciIni();
        // The name has to be free, as mkfifo fails on an existing path and a folder cannot replace
        // a file. This is done after FormKur, so the form has read good files and only the save
        // meets the obstacle.
        ASSERT_TRUE(QFile::remove(bozuk));
        // Opening a FIFO for writing can block until a reader comes, so a shutdown that simply
        // opened the path could hang here.
        if (QByteArray(ad).endsWith("boru"))
            ASSERT_EQ(::mkfifo(QFile::encodeName(bozuk).constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkpath(bozuk));
        FormuKapat();
        const QString gunluk = YeniGunluk();
        EXPECT_TRUE(gunluk.contains(u"ISTISNA @kapanis kaydi"_s) && gunluk.contains(bozuk))
            << gunluk.toStdString();
        if (liste) {
            const TIniDosyasi ini(KullaniciIni());
            EXPECT_EQ(ini.SayiOku(u"zelvaro", u"ses", -1), 90);
            EXPECT_EQ(ini.MetinOku(u"zelvaro", u"klasor2", {}), u"/yeni"_s);
            // The session keys point to b.wav, which has index 1 counted from zero. son_yol was
            // not in the old file, so its presence proves that the session part was written
            // although the list could not be.
            EXPECT_EQ(ini.SayiOku(u"oturum", u"son_indeks", -1), 1);
            EXPECT_EQ(ini.MetinOku(u"oturum", u"son_yol", {}), Yol(u"muzik/b.wav"_s));
            EXPECT_FALSE(QFileInfo(bozuk).isFile()) << "what stood there stays";
        } else {
            // yeni_39 is the last of the 40 added names (0 to 39), so the new list was written
            // down to its end.
            EXPECT_TRUE(DosyaOku(SonListe()).contains("yeni_39.mp3"));
            EXPECT_TRUE(QFileInfo(bozuk).isDir());
        }
        // The first call removes a FIFO and the second a folder; the one that does not fit has no
        // effect. The next round needs the name free to write its files.
        QFile::remove(bozuk);
        QDir(bozuk).removeRecursively();
    }
}

// A stored size from a bigger screen, or a hand-edited file, never puts the menu and the
// controls off the screen, and the list never takes the whole width: both are limited to the
// available screen when read (the video area keeps 200 px), and what is saved back is what
// was shown.
TEST_F(AyarTesti, KayitliBoyutEkranaSigdirilir)
{
    const QScreen* ekran = QGuiApplication::primaryScreen();
    ASSERT_NE(ekran, nullptr);
    const QSize alan = ekran->availableGeometry().size();
    // Keeps the "4K" row meaningful: its stored width has to be more than the screen offers.
    ASSERT_LT(alan.width(), 3840);
    const struct {
        const char* Ad;
        int Genislik, Yukseklik, Liste;
        QSize Beklenen;
        // The fixed values leave the video area enough room, as in 640 - 250 = 390 px less the
        // splitter handle. A list of 5000 px does not, so its expected width is worked out below
        // from the window's real size.
        int BeklenenListe; // -1: as wide as the window allows
    } durumlar[] = {
        {"4K", 3840, 2100, 300, alan, 300},
        {"dev", 100000, 100000, 5000, alan, -1},
        // No stored size: the layout's default, as on every first start.
        {"yalniz liste", -1, -1, 5000, QSize(1100, 700).boundedTo(alan - QSize(40, 40)), -1},
        {"sigar", 640, 480, 250, QSize(640, 480), 250},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.Ad);
        QByteArray ini = "[zelvaro]\r\nliste_genislik=" + QByteArray::number(d.Liste) + "\r\n";
        // A row with -1 writes no size keys at all, which is different from storing a bad number.
        if (d.Genislik > 0)
            ini += "genislik=" + QByteArray::number(d.Genislik) +
                   "\r\nyukseklik=" + QByteArray::number(d.Yukseklik) + "\r\n";
        DosyaYaz(KullaniciIni(), ini);
        TDenemeFormu& f = FormKur();
        f.show();
        ASSERT_TRUE(Bekle([&] { return f.isVisible() && f.ListeKutusu()->width() > 0; }, 2000));
        EXPECT_EQ(f.size(), d.Beklenen);
        if (d.Genislik > 0) {
            EXPECT_LE(f.width(), alan.width());
            EXPECT_LE(f.height(), alan.height());
        }
        const int video = f.VideoAlani()->width();
        EXPECT_GE(video, 200) << "liste " << f.ListeKutusu()->width();
        if (d.BeklenenListe > 0)
            EXPECT_EQ(f.ListeKutusu()->width(), d.BeklenenListe);
        else
            EXPECT_EQ(f.ListeKutusu()->width(),
                      f.width() - 200 - f.Parcalar().Ayirici->handleWidth());
        // The shown sizes are taken before the shutdown and then compared with the file. In the
        // "4K" row the stored 3840 is thus replaced by the width of the screen.
        const QSize gosterilen = f.size();
        const int liste = f.ListeKutusu()->width();
        FormuKapat();
        const TIniDosyasi oku(KullaniciIni());
        EXPECT_EQ(oku.SayiOku(u"zelvaro", u"genislik", -1), gosterilen.width());
        EXPECT_EQ(oku.SayiOku(u"zelvaro", u"yukseklik", -1), gosterilen.height());
        EXPECT_EQ(oku.SayiOku(u"zelvaro", u"liste_genislik", -1), liste);
    }
}

// Library folders are stored absolute and clean, whatever the file or the chooser gave: a
// folder written two ways is one folder, its files come once, and the session list names
// them so that another start folder finds the same files.
TEST_F(AyarTesti, KitaplikKlasorleriTamVeTemizSaklanir)
{
    Kopya("audio.mp3", u"kitap/a.mp3"_s);
    Kopya("mono.wav", u"kitap/alt/b.wav"_s);
    QDir().mkpath(Yol(u"calisma/ic"_s));
    // The first two keys name the same folder, once relative to calisma/ic and once by a detour
    // through x. The third is its subfolder with a trailing "/.".
    DosyaYaz(KullaniciIni(),
             ("[zelvaro]\r\nklasor1=../../kitap\r\nklasor2=" + Yol(u"x/../kitap/"_s) +
              "\r\nklasor3=" + Yol(u"kitap/alt/."_s) + "\r\n")
                 .toUtf8());
    const QString eski = QDir::currentPath();
    // The relative path has a meaning only while the form is built in this folder. The old folder
    // is restored at once, so a path resolved later would point elsewhere and fail the checks.
    ASSERT_TRUE(QDir::setCurrent(Yol(u"calisma/ic"_s)));
    TDenemeFormu& f = FormKur();
    QDir::setCurrent(eski);
    EXPECT_EQ(f.Durum().Klasorler, (QStringList{Yol(u"kitap"_s), Yol(u"kitap/alt"_s)}));
    // b.wav lies below both folders, as the scan of kitap covers alt too, yet it may appear only
    // once.
    ASSERT_EQ(f.Liste().Sayi(), 2) << "every file once";
    EXPECT_EQ(f.Liste().GetOge(0).Yol, Yol(u"kitap/a.mp3"_s));
    EXPECT_EQ(f.Liste().GetOge(1).Yol, Yol(u"kitap/alt/b.wav"_s));
    QDir().mkpath(Yol(u"diger"_s));
    f.KlasorCevaplari.push_back(Yol(u"diger/./../diger/"_s));
    Calistir(f, kmKitaplikKlasorEkle);
    EXPECT_EQ(f.Durum().Klasorler.back(), Yol(u"diger"_s));
    FormuKapat();
    const TIniDosyasi oku(KullaniciIni());
    // Three old keys became two folders, so the numbers move up: klasor2 now holds kitap/alt, and
    // klasor3 is reused for the folder added by the command.
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor1", {}), Yol(u"kitap"_s));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor2", {}), Yol(u"kitap/alt"_s));
    EXPECT_EQ(oku.MetinOku(u"zelvaro", u"klasor3", {}), Yol(u"diger"_s));
    // Read back from another folder: the same files.
    TDenemeFormu& g = FormKur();
    ASSERT_EQ(g.Liste().Sayi(), 2);
    EXPECT_EQ(g.Liste().GetOge(1).Yol, Yol(u"kitap/alt/b.wav"_s));
}

// Dropped files are added in the order of a folder scan, also under a C locale.
TEST_F(AyarTesti, BirakilanDosyalarTaramaSirasiylaEklenir)
{
    const QLocale eski;
    // Plain code point order would put "Çam" and "ılık" behind "zeytin", as Ç and ı lie outside
    // ASCII. The expected order shows that sorting does not rely on the default locale.
    QLocale::setDefault(QLocale::c());
    QList<QUrl> adresler;
    for (const char* ad : {"zeytin.mp3", "Çam.mp3", "ılık.mp3", "inci.mp3"})
        adresler << QUrl::fromLocalFile(Kopya("audio.mp3", u"b/"_s + QString::fromUtf8(ad)));
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    QMimeData veri;
    veri.setUrls(adresler);
    f.WMDropFiles(veri);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // later tests would run under the C locale.
    QLocale::setDefault(eski);
    ASSERT_EQ(f.Liste().Sayi(), 4);
    QStringList basliklar;
    for (int i = 0; i < 4; ++i)
        basliklar << f.Liste().GetOge(i).Baslik;
    EXPECT_EQ(basliklar, (QStringList{u"Çam"_s, u"ılık"_s, u"inci"_s, u"zeytin"_s}));
}

// Shuffle switched on while an item plays: with repeat off every item plays once, from the
// current one on, before "liste bitti".
TEST_F(AyarTesti, KarisikAcilincaHerParcaBirKezCalar)
{
    // The fake engines are set up before the form, so no real playback is needed. ff notes each
    // path it is asked to open, and that record is the result of the test.
    auto [ff, ds] = SahteMotorlar();
    TDenemeFormu& f = FormKur();
    QStringList yollar;
    for (int i = 0; i < 12; ++i)
        yollar << Yol(QStringLiteral("m/%1.mp3").arg(i));
    Ogeler(yollar);
    // Playback starts in the middle, at index 5, so the seven items up to the end of the list
    // would not be enough: the five before it must play too.
    ParcaOynat(f, 5);
    Calistir(f, kmKarisik);
    ASSERT_TRUE(f.Durum().Karisik);
    // Twelve items need eleven changes and one final end, so 20 steps are enough. The bound ends
    // the loop if playback never reports the end of the list.
    for (int adim = 0; adim < 20 && f.DurumMetni().indexOf(u"liste bitti"_s) < 0; ++adim) {
        // Plays the end of a track: the fake engine reports that it stopped and has an event
        // waiting, and MotorOlayi lets the player react by opening the next item or finishing.
        ff->D = odDurdu;
        ff->OlaySonucu = true;
        f.Oynatici().MotorOlayi();
        ASSERT_TRUE(AcilisiBekle(f));
    }
    QStringList calinan = ff->Acilanlar;
    // Both counts are needed. The first finds extra openings, while the second finds a repeat that
    // hides a skipped item: 12 openings with one path twice leave 11 after duplicates are removed.
    EXPECT_EQ(calinan.size(), 12) << calinan.join(u' ').toStdString();
    calinan.removeDuplicates();
    EXPECT_EQ(calinan.size(), 12);
    EXPECT_TRUE(f.DurumMetni().endsWith(u"liste bitti"_s));
}

} // namespace
