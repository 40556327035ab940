// The program as a whole: the real kelmira_zelvaro, copied into a folder of its own (its log
// lies beside it), run offscreen and closed by a signal; and the start-up pieces in-process.
#include "pencere_ortak.h"
#include "u_zelvaro_ana_model.h"
#include "u_zelvaro_ana_uygulama.h"
#include "u_zelvaro_motor_ff.h"
#include "u_zelvaro_surum.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <csignal>
#include <stdexcept>

namespace {

// Checks start-up and shutdown from two sides: a child process judged by its log, exit code and
// the files it leaves, and a form built inside the test process and read through its state. For
// the child, Hazirla must come first. Calistir then starts the copy in the environment from Ortam,
// polls the log through Gunluk, sends the signal and returns a TCalisma, whose lines SiraIle can
// check for order. Program, log, home and data folder all sit under the fixture's temporary
// folder, so the tests can look up by path what a run wrote.
const QString Bin = QString::fromUtf8(ZELVARO_BIN_DIR);

// The defaults describe a failed run. Calistir returns them untouched when the program does not
// start or has to be killed, so Normal must be checked before the other fields mean anything.
struct TCalisma {
    QStringList Satirlar; // log lines without their time stamps
    int Cikis = -1;
    bool Normal = false;
};

class ProgramTesti : public ::testing::Test {
protected:
    QTemporaryDir FGecici;
    QString FCalismaKlasoru; // the program's current folder; empty = the test's own

    QString Yol(const QString& AAlt) const { return FGecici.path() + QLatin1Char('/') + AAlt; }

    // Copies the program (and the decoder library when AKutuphane) into program/.
    bool Hazirla(bool AKutuphane)
    {
        // appdata is not created here, so if it exists after a run the program made it.
        // VeriKlasoruKurali relies on that.
        QDir().mkpath(Yol("program"));
        QDir().mkpath(Yol("ev"));
        // QFile::copy refuses to overwrite, so a second Hazirla in the same test returns false.
        if (!QFile::copy(Bin + "/kelmira_zelvaro", Yol("program/kelmira_zelvaro")))
            return false;
        if (AKutuphane && !QFile::copy(Bin + "/libzelvaro_ff.so", Yol("program/libzelvaro_ff.so")))
            return false;
        return true;
    }

    QStringList Gunluk() const
    {
        // A log that does not exist yet gives an empty list, not an error, because Calistir starts
        // polling before the program may have written anything.
        QFile f(Yol("program/zelvaro_gunluk.txt"));
        QStringList satirlar;
        if (!f.open(QIODevice::ReadOnly))
            return satirlar;
        for (const QByteArray& s : f.readAll().split('\n')) {
            QString t = QString::fromUtf8(s);
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            // The first 25 characters are the time stamp: a line of 30 characters yields its last
            // 5. Shorter pieces are dropped, among them the empty one after the final line break.
            if (t.size() > 25)
                satirlar << t.mid(25);
        }
        return satirlar;
    }

    // Runs the program until its window is up, sends ASinyal, waits for the end (all bounded).
    TCalisma Calistir(const QStringList& AArgumanlar, QProcessEnvironment AOrtam,
                      int ASinyal = SIGTERM)
    {
        TCalisma c;
        // The offscreen platform and the dummy audio driver let the program run on a machine with
        // no display or sound device.
        AOrtam.insert("QT_QPA_PLATFORM", "offscreen");
        AOrtam.insert("SDL_AUDIODRIVER", "dummy");
        AOrtam.remove("DISPLAY");
        QProcess p;
        p.setProcessEnvironment(AOrtam);
        if (!FCalismaKlasoru.isEmpty())
            p.setWorkingDirectory(FCalismaKlasoru);
        // Forwarded output goes straight to the test's own streams, so whatever the child prints
        // shows up beside the test results.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(Yol("program/kelmira_zelvaro"), AArgumanlar);
        if (!p.waitForStarted(5000))
            return c;
        // The log is the only sign that the window is up. The comparison is with the whole line,
        // so a half-written one does not count. If 20 seconds pass without it, Normal stays false
        // even when the program later exits cleanly.
        const bool kuruldu =
            Bekle([&] { return Gunluk().contains("ana form kuruldu, Run"); }, 20000);
        ::kill(static_cast<pid_t>(p.processId()), ASinyal);
        if (!p.waitForFinished(15000)) {
            p.kill();
            p.waitForFinished(5000);
            return c;
        }
        c.Satirlar = Gunluk();
        c.Cikis = p.exitCode();
        // A process that dies of the signal reports CrashExit, so this holds only if the program
        // handled the signal and left by itself. The exit code is not part of it; tests that care
        // compare Cikis too.
        c.Normal = kuruldu && p.exitStatus() == QProcess::NormalExit;
        return c;
    }

    // Starts from the real environment and points the data and home folders into the temporary
    // folder, so a run does not touch the user's own settings. XDG_CONFIG_HOME is removed because
    // an inherited value would take precedence over HOME once a test empties APPDATA.
    QProcessEnvironment Ortam() const
    {
        QProcessEnvironment o = QProcessEnvironment::systemEnvironment();
        o.insert("APPDATA", Yol("appdata"));
        o.insert("HOME", Yol("ev"));
        o.remove("XDG_CONFIG_HOME");
        return o;
    }
};

// AAranan appear in ASatirlar in this order (other lines may lie between).
::testing::AssertionResult SiraIle(const QStringList& ASatirlar, const QStringList& AAranan)
{
    // i counts the entries found so far, and one log line can satisfy at most one entry. Looking
    // for A then B in a log of B, A stops with i = 1 and reports B as missing. Entries are
    // prefixes, so "motorlar: " matches whichever engine is named after it.
    qsizetype i = 0;
    for (const QString& s : ASatirlar)
        if (i < AAranan.size() && s.startsWith(AAranan[i]))
            ++i;
    if (i == AAranan.size())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "missing in order: " << AAranan[i].toStdString() << "\nlog:\n"
           << ASatirlar.join('\n').toStdString();
}

} // namespace

TEST_F(ProgramTesti, KutuphaneyleBaslangicVeKapanisSatirlari)
{
    if (!QFile::exists(Bin + "/libzelvaro_ff.so"))
        GTEST_SKIP() << "decoder library not built";
    ASSERT_TRUE(Hazirla(true));
    const TCalisma c = Calistir({Medya("av.mp4"), Medya("stereo.wav")}, Ortam());
    ASSERT_TRUE(c.Normal) << c.Satirlar.join('\n').toStdString();
    EXPECT_EQ(c.Cikis, 0);
    EXPECT_TRUE(SiraIle(c.Satirlar, {
                                        "birim: u_zelvaro_gunluk (ilk)",
                                        "--- Zelvaro basliyor: " + Yol("program/kelmira_zelvaro"),
                                        "TAnaForm.Create basladi, surum " ZELVARO_SURUM,
                                        "motorlar: Zelvaro ffmpeg motoru + DirectShow yedek",
                                        "TAnaForm.Create tamam; liste=2",
                                        "ana form kuruldu, Run",
                                        "Run bitti (normal cikis)",
                                    }));
    // first() and last() need a non-empty list. They are compared exactly because SiraIle accepts
    // other lines before, between and after the ones it looks for.
    ASSERT_FALSE(c.Satirlar.isEmpty());
    EXPECT_EQ(c.Satirlar.last(), "Run bitti (normal cikis)");
    EXPECT_EQ(c.Satirlar.first(), "birim: u_zelvaro_gunluk (ilk)");
    EXPECT_TRUE(QFileInfo(Yol("appdata/Zelvaro")).isDir());
}

// Paths typed in a terminal are relative to its folder: the list and the saved session must
// name the same files from anywhere.
TEST_F(ProgramTesti, GoreliKomutSatiriYollariTamYolOlur)
{
    // The decoder library is copied only if it was built; the paths must come out the same with
    // either engine.
    ASSERT_TRUE(Hazirla(QFile::exists(Bin + "/libzelvaro_ff.so")));
    FCalismaKlasoru = QString::fromUtf8(ZELVARO_MEDYA_DIR);
    const TCalisma c = Calistir({"av.mp4", "./alt/../stereo.wav"}, Ortam());
    ASSERT_TRUE(c.Normal) << c.Satirlar.join('\n').toStdString();
    // Read after the program has ended, when the session list is on disk. Lines starting with #
    // and blank lines are skipped, which leaves just the paths in order.
    QFile f(Yol("appdata/Zelvaro/son_liste.m3u8"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> satirlar = f.readAll().split('\n');
    QStringList yollar;
    for (const QByteArray& s : satirlar)
        if (!s.startsWith('#') && !s.trimmed().isEmpty())
            yollar << QString::fromUtf8(s.trimmed());
    EXPECT_EQ(yollar, QStringList({Medya("av.mp4"), Medya("stereo.wav")}));
}

TEST_F(ProgramTesti, KutuphanesizSistemMotoru)
{
    ASSERT_TRUE(Hazirla(false));
    const TCalisma c = Calistir({}, Ortam());
    ASSERT_TRUE(c.Normal) << c.Satirlar.join('\n').toStdString();
    const QStringList motor = c.Satirlar.filter(QRegularExpression("^motorlar: "));
    ASSERT_EQ(motor.size(), 1);
    EXPECT_TRUE(motor[0].startsWith("motorlar: DirectShow (sistem) (ffmpeg yok: "))
        << motor[0].toStdString();
    EXPECT_TRUE(motor[0].endsWith(")"));
    // The prefix and the closing bracket would also match an empty reason. Being longer than that
    // empty form proves that some reason text stands between them.
    EXPECT_GT(motor[0].size(), QString("motorlar: DirectShow (sistem) (ffmpeg yok: )").size());
    EXPECT_TRUE(SiraIle(c.Satirlar,
                        {"TAnaForm.Create basladi", "motorlar: ", "TAnaForm.Create tamam; liste=0",
                         "ana form kuruldu, Run", "Run bitti (normal cikis)"}));
    EXPECT_EQ(c.Satirlar.last(), "Run bitti (normal cikis)");
}

// Ctrl+C in a terminal and a logout close the window as SIGTERM does.
TEST_F(ProgramTesti, SinyallerPencereyiNormalKapatir)
{
    ASSERT_TRUE(Hazirla(false));
    for (int s : {SIGINT, SIGHUP}) {
        SCOPED_TRACE(s);
        // Without this the second run would find the first run's "ana form kuruldu, Run" line at
        // once, and the signal would go out before the new window is up.
        QFile::remove(Yol("program/zelvaro_gunluk.txt"));
        const TCalisma c = Calistir({}, Ortam(), s);
        ASSERT_TRUE(c.Normal) << c.Satirlar.join('\n').toStdString();
        EXPECT_EQ(c.Cikis, 0);
        ASSERT_FALSE(c.Satirlar.isEmpty());
        EXPECT_EQ(c.Satirlar.last(), "Run bitti (normal cikis)");
    }
}

TEST_F(ProgramTesti, VeriKlasoruKurali)
{
    ASSERT_TRUE(Hazirla(false));
    QProcessEnvironment o = Ortam();
    // APPDATA is set but empty, which must count as not set. With HOME gone as well, and
    // XDG_CONFIG_HOME already removed by Ortam, the data folder falls back to veri beside the
    // program.
    o.insert("APPDATA", "");
    o.remove("HOME");
    const TCalisma c = Calistir({}, o);
    ASSERT_TRUE(c.Normal);
    EXPECT_TRUE(QFileInfo(Yol("program/veri")).isDir());
    EXPECT_FALSE(QFileInfo(Yol("appdata")).exists());
}

TEST(VeriKlasoru, OrtamDegiskenlerineGore)
{
    // A null pointer means the variable is unset, an empty string that it is set to nothing; the
    // rows expect both to be passed over alike.
    struct Durum {
        const char* AppData;
        const char* Xdg;
        const char* Ev;
        const char* Beklenen;
    };
    // The rows fix the precedence: APPDATA, then XDG_CONFIG_HOME, then .config under HOME, then
    // veri in the program's folder. A trailing slash is not doubled, and a relative
    // XDG_CONFIG_HOME such as "goreli" is ignored in favour of HOME.
    const Durum durumlar[] = {
        {"/a/veri", "/x", "/ev", "/a/veri/Zelvaro"},
        {"/a/veri/", nullptr, nullptr, "/a/veri/Zelvaro"},
        {"", "/x/cfg", "/ev", "/x/cfg/Zelvaro"},
        {nullptr, nullptr, "/ev", "/ev/.config/Zelvaro"},
        {nullptr, "goreli", "/ev", "/ev/.config/Zelvaro"},
        {nullptr, nullptr, nullptr, "/opt/zelvaro/veri"},
        {"", "", "", "/opt/zelvaro/veri"},
    };
    const auto koy = [](const char* AAd, const char* ADeger) {
        if (ADeger)
            qputenv(AAd, ADeger);
        else
            qunsetenv(AAd);
    };
    // Each row sets or clears all three variables, so nothing carries over from the row before.
    for (const Durum& d : durumlar) {
        koy("APPDATA", d.AppData);
        koy("XDG_CONFIG_HOME", d.Xdg);
        koy("HOME", d.Ev);
        EXPECT_EQ(TAnaForm::VeriKlasoruBul("/opt/zelvaro"), QString::fromUtf8(d.Beklenen))
            << (d.AppData ? d.AppData : "-") << " " << (d.Xdg ? d.Xdg : "-") << " "
            << (d.Ev ? d.Ev : "-");
    }
}

TEST_F(PencereTesti, YollarVeAyarDosyalari)
{
    TAnaForm& f = FormKur();
    EXPECT_EQ(f.Durum().IniVarsayilan, Yol("program/kelmira_zelvaro.ini"));
    EXPECT_EQ(f.Durum().VeriKlasoru, Yol("appdata/Zelvaro"));
    EXPECT_EQ(f.Durum().IniKullanici, Yol("appdata/Zelvaro/zelvaro.ini"));
    EXPECT_TRUE(QFileInfo(f.Durum().VeriKlasoru).isDir());
    const TFormDurumu d = f.Durum();
    ASSERT_FALSE(d.DSAdi.isEmpty());
    EXPECT_EQ(d.DSAdi, "DirectShow (sistem)");
    ASSERT_TRUE(f.Motor());
    // Both outcomes are valid, depending on whether the decoder library could be loaded. Without
    // it the note ends in a reason that varies, so only its beginning is compared.
    if (d.FFVar) {
        EXPECT_TRUE(d.FFEtkin);
        EXPECT_TRUE(d.FFCiziciAyni) << "the FFmpeg engine draws its own frames";
        EXPECT_EQ(d.MotorNotu, "Zelvaro ffmpeg motoru + DirectShow yedek");
    } else {
        EXPECT_TRUE(d.FFCiziciAyni) << "no frame drawer without an FFmpeg engine";
        EXPECT_TRUE(d.DSEtkin);
        EXPECT_TRUE(d.MotorNotu.startsWith("DirectShow (sistem) (ffmpeg yok: "));
    }
}

TEST_F(PencereTesti, OynatilamayanArgumanHicbirSeyBaslatmaz)
{
    const QString metin = Yol("not.txt");
    QFile t(metin);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("x");
    t.close();
    // The two arguments fail for different reasons: not.txt exists but is not media, while yok.mp3
    // has a media name but does not exist.
    TAnaForm& f = FormKur({metin, Yol("yok.mp3")});
    EXPECT_EQ(f.Liste().Sayi(), 0);
    EXPECT_EQ(f.Durum().AcikIndeks, -1);
    EXPECT_EQ(f.Durum().DurumMetni, " Zelvaro " ZELVARO_SURUM "  |  eklenecek medya bulunamadı");
    // Having no engine at all is accepted as well as a closed one; the null test must stay first
    // because the second half dereferences the pointer.
    EXPECT_TRUE(!f.Motor() || f.Motor()->Durum() == odKapali);
}

TEST_F(PencereTesti, IkiArgumanEklenirIlkiCalar)
{
    TAnaForm& f = FormKur({Medya("stereo.wav"), Medya("mono.wav")});
    ASSERT_EQ(f.Liste().Sayi(), 2);
    EXPECT_EQ(f.Liste().GetOge(1).Yol, Medya("mono.wav"));
    EXPECT_EQ(f.Durum().AcikIndeks, 0);
    ASSERT_TRUE(f.Motor());
    EXPECT_EQ(f.Motor()->Durum(), odOynuyor) << f.Motor()->SonHata().toStdString();
    EXPECT_EQ(f.windowTitle(), "stereo  -  Zelvaro");
}

// An exception escaping an event handler is shown in the error box and the loop goes on.
TEST(Uygulama, KacanIstisnaKutudaGosterilirDonguSurer)
{
    QStringList kutular;
    // The hook collects the text instead of opening a box. It captures a local list by reference,
    // so it has to be cleared before the test returns; the checks in between are EXPECTs, which do
    // not leave the function early.
    TZelvaroUygulama::HataKutusu = [&](const QString& AMetin) { kutular << AMetin; };
    bool sonraki = false;
    QTimer::singleShot(0, [] { throw std::runtime_error("bozuk veri"); });
    // Due 20 ms after the throwing timer, so it can fire only if the event loop survived the
    // exception.
    QTimer::singleShot(20, [&] { sonraki = true; });
    EXPECT_TRUE(Bekle([&] { return sonraki; }, 3000));
    EXPECT_EQ(kutular, QStringList{"bozuk veri"});
    TZelvaroUygulama::HataKutusu = nullptr;
}

// An argument naming a list file that cannot be read (here: reading it fails with an I/O
// error) leaves the window up, with what came before it and the reason in the status line.
TEST_F(PencereTesti, OkunamayanListeArgumaniPencereyiAcikBirakir)
{
    const QString bozuk = Yol("bozuk.m3u8");
    // On Linux /proc/self/mem can be opened, but reading from its start fails because address 0 is
    // not mapped. The link gives it a playlist name.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), bozuk));
    TAnaForm& f = FormKur({Medya("stereo.wav"), bozuk, Medya("mono.wav")});
    // mono.wav comes after the unreadable list and is not added, so handling of the arguments
    // stops at the failure.
    ASSERT_EQ(f.Liste().Sayi(), 1);
    EXPECT_EQ(f.Liste().GetOge(0).Yol, Medya("stereo.wav"));
    EXPECT_TRUE(f.Durum().DurumMetni.startsWith(" Zelvaro " ZELVARO_SURUM "  |  HATA: "))
        << f.Durum().DurumMetni.toStdString();
    EXPECT_TRUE(f.Durum().DurumMetni.contains(bozuk)) << f.Durum().DurumMetni.toStdString();
    EXPECT_EQ(f.Parcalar().ListeModeli->rowCount(), 1);
}

// The application object installs Qt's Turkish translation: Qt's own buttons and dialogs
// (file and folder choosers) speak Turkish.
TEST(Uygulama, QtKendiKutulariTurkce)
{
    QDialogButtonBox kutu(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Open |
                          QDialogButtonBox::Save | QDialogButtonBox::Yes | QDialogButtonBox::No);
    const std::pair<QDialogButtonBox::StandardButton, const char*> dugmeler[] = {
        {QDialogButtonBox::Cancel, "İptal"}, {QDialogButtonBox::Open, "Aç"},
        {QDialogButtonBox::Save, "Kaydet"},  {QDialogButtonBox::Yes, "Evet"},
        {QDialogButtonBox::No, "Hayır"},
    };
    for (const auto& [d, metin] : dugmeler)
        EXPECT_EQ(kutu.button(d)->text().remove(u'&'), QString::fromUtf8(metin));
    QFileDialog secici(nullptr, QStringLiteral("Klasör seç"));
    // A native dialog has no Qt child widgets, so the label below can be found only in Qt's own
    // dialog.
    secici.setOption(QFileDialog::DontUseNativeDialog);
    // fileTypeLabel is an object name internal to Qt's dialog. If a Qt release renamed it, the
    // null check would fail here rather than the translation check.
    const auto* etiket = secici.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    ASSERT_NE(etiket, nullptr);
    EXPECT_EQ(etiket->text(), QStringLiteral("Dosyaların türü:"));
}
