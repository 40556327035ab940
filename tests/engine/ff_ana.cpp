// Test entry of the engine tests: a QApplication (offscreen) receives the posted events.
#include "ff_yardimci.h"

#include "u_zelvaro_gunluk.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Supplies main and the helpers shared by the engine tests. Its TAlici answers each engine
// notification at once through OlayIsle and counts those that return true. GunlukBoyu and
// GunlukSonrasi belong together: take the log's size first, then read what was added.
// CocukCalistir runs one test in a fresh process.
QString Medya(const char* AAd)
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/") + QString::fromUtf8(AAd);
}

namespace {

const char* const UretilenKlasor = ZELVARO_MEDYA_DIR "/../ff_medya";
bool GUretildi = false;

// Runs ffmpeg on AArgumanlar and waits for it (a minute at most); before any thread exists,
// since a fork from a threaded process is not safe and the thread sanitizer loses track.
bool Ffmpeg(std::vector<std::string> AArgumanlar)
{
    std::vector<char*> argv;
    for (std::string& a : AArgumanlar)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t cocuk = fork();
    if (cocuk == 0) {
        execvp("ffmpeg", argv.data());
        _exit(127);
    }
    if (cocuk < 0)
        return false;
    int durum = 0;
    for (int i = 0; i < 600; ++i) {
        if (waitpid(cocuk, &durum, WNOHANG) == cocuk)
            return WIFEXITED(durum) && WEXITSTATUS(durum) == 0;
        usleep(100000);
    }
    kill(cocuk, SIGKILL);
    waitpid(cocuk, nullptr, 0);
    return false;
}

// Makes AAd once into the build tree, under a temporary name renamed at the end, so test
// processes running side by side never see half a file.
bool Uret(const char* AAd, std::vector<std::string> AKaynak)
{
    const std::string yol = std::string(UretilenKlasor) + "/" + AAd;
    if (access(yol.c_str(), R_OK) == 0)
        return true;
    mkdir(UretilenKlasor, 0755);
    const std::string gecici = yol + "." + std::to_string(getpid()) + ".wav";
    std::vector<std::string> arg{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"};
    arg.insert(arg.end(), AKaynak.begin(), AKaynak.end());
    arg.push_back(gecici);
    if (!Ffmpeg(arg))
        return false;
    return rename(gecici.c_str(), yol.c_str()) == 0 || access(yol.c_str(), R_OK) == 0;
}

// The gapless runs: piece <n> of one signal that never reaches 0 (so the padding an output
// adds around it stands out), each piece at a rate of its own, as FLAC to play and as WAV to
// compare: "dc_<hz>_<n>" in stereo (440 Hz on the left, 660 Hz on the right, each on an
// offset), 2 s long (longer than the sound the engine queues ahead), and "dc_mono_<hz>_<n>"
// in mono (the left signal), 1 s long (shorter than that).
bool SiraMedyasiUret()
{
    struct {
        int Hz;
        bool Mono;
        std::vector<int> Parcalar;
    } const tablo[] = {
        {44100, false, {0, 1, 2, 3}},
        {48000, false, {0, 1, 2, 3}},
        {44100, true, {0, 1, 2}},
        {22050, true, {0}},
    };
    for (const auto& t : tablo)
        for (int sn : t.Parcalar) {
            const int saniye = t.Mono ? 1 : 2;
            const std::string z = "(t+" + std::to_string(saniye * sn) + ")";
            const std::string sol = "0.25+0.2*sin(2*PI*440*" + z + ")";
            const std::string sag = "0.3-0.2*sin(2*PI*660*" + z + ")";
            const std::string kaynak = "aevalsrc=exprs=" + (t.Mono ? sol : sol + "|" + sag) +
                                       ":s=" + std::to_string(t.Hz) +
                                       ":d=" + std::to_string(saniye);
            const std::string ad = std::string(t.Mono ? "dc_mono_" : "dc_") + std::to_string(t.Hz) +
                                   "_" + std::to_string(sn);
            if (!Uret((ad + ".flac").c_str(), {"-f", "lavfi", "-i", kaynak, "-c:a", "flac",
                                               "-sample_fmt", "s16", "-f", "flac"}) ||
                !Uret((ad + ".wav").c_str(), {"-f", "lavfi", "-i", kaynak, "-c:a", "pcm_s16le"}))
                return false;
        }
    return true;
}

// The gapless pairs: a 440 Hz sine at 44.1 kHz mono, whole and cut at a sample into two FLAC
// files: 6 s cut at 3 s, and 2 s cut at 1 s, whose second half also comes resampled to 48 kHz.
bool GecisMedyasiUret()
{
    const auto sinus = [](const char* ASure) {
        return std::string("sine=frequency=440:sample_rate=44100:duration=") + ASure;
    };
    const auto parca = [&](const char* AAd, const char* ASure, const std::string& ASuzgec) {
        return Uret(AAd, {"-f", "lavfi", "-i", sinus(ASure), "-af", ASuzgec, "-ac", "1", "-c:a",
                          "flac", "-f", "flac"});
    };
    return Uret("gecis_tum.wav",
                {"-f", "lavfi", "-i", sinus("6"), "-ac", "1", "-c:a", "pcm_s16le"}) &&
           parca("gecis_a.flac", "6", "atrim=end_sample=132300") &&
           parca("gecis_b.flac", "6", "atrim=start_sample=132300,asetpts=N/SR/TB") &&
           Uret("kisa_tum.wav",
                {"-f", "lavfi", "-i", sinus("2"), "-ac", "1", "-c:a", "pcm_s16le"}) &&
           parca("kisa_a.flac", "2", "atrim=end_sample=44100") &&
           parca("kisa_b.flac", "2", "atrim=start_sample=44100,asetpts=N/SR/TB") &&
           parca("kisa_b48.flac", "2",
                 "atrim=start_sample=44100,asetpts=N/SR/TB,aresample=48000") &&
           Uret("kisa_b48.wav", {"-f", "lavfi", "-i", sinus("2"), "-af",
                                 "atrim=start_sample=44100,asetpts=N/SR/TB,aresample=48000", "-ac",
                                 "1", "-c:a", "pcm_s16le"}) &&
           SiraMedyasiUret();
}

bool MedyaUret()
{
    const std::string ton = "sine=frequency=440:sample_rate=48000:duration=";
    return Uret("ton.wav", {"-f", "lavfi", "-i", ton + "6", "-ac", "2", "-c:a", "pcm_s16le"}) &&
           Uret("ton_sessiz.wav", {"-f", "lavfi", "-i", ton + "3", "-af", "apad=whole_dur=6", "-ac",
                                   "2", "-c:a", "pcm_s16le"}) &&
           GecisMedyasiUret() &&
           // ReplayGain: an MP3 of a sine at 0.9 of full scale (lossy: its decoded peak is
           // near 0.9, not at it; the stereo of a mono source is 3 dB down, so the volume makes up
           // for it) and a FLAC of a sine at 1/8 (so 0.088 of full scale per channel).
           Uret("rg_09.mp3", {"-f", "lavfi", "-i", ton + "3", "-af", "volume=10.18", "-ac", "2",
                              "-c:a", "libmp3lame", "-b:a", "128k", "-f", "mp3"}) &&
           Uret("rg_kisik.flac", {"-f", "lavfi", "-i", ton + "3", "-ac", "2", "-c:a", "flac",
                                  "-sample_fmt", "s16", "-f", "flac"});
}

} // namespace

QString UretilenMedya(const char* AAd)
{
    if (!GUretildi)
        return QString();
    return QString::fromUtf8(UretilenKlasor) + QLatin1Char('/') + QString::fromUtf8(AAd);
}

bool TAlici::event(QEvent* AOlay)
{
    if (AOlay->type() == MotorOlayTuru) {
        ++Olay;
        if (Motor != nullptr && Motor->OlayIsle())
            ++Dogru;
        return true;
    }
    return QWidget::event(AOlay);
}

std::int64_t GunlukBoyu()
{
    return QFile(QString::fromStdString(GunlukDosyasi())).size();
}

std::string GunlukSonrasi(std::int64_t ABas)
{
    QFile f(QString::fromStdString(GunlukDosyasi()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // If the log has become shorter than ABas, it is read from the start.
    if (f.size() >= ABas)
        f.seek(ABas);
    return f.readAll().toStdString();
}

void CocukCalistir(const char* ATest, const QString& AKutuphane)
{
    QTemporaryDir klasor;
    ASSERT_TRUE(klasor.isValid());
    const QString program = klasor.filePath(QStringLiteral("ff_cocuk"));
    // Copied, not linked: the child resolves its own path to find the library beside it.
    ASSERT_TRUE(
        QFile::copy(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), program));
    if (!AKutuphane.isEmpty()) {
        ASSERT_TRUE(QFile::copy(AKutuphane, klasor.filePath(QStringLiteral("libzelvaro_ff.so"))));
    }
    QProcess cocuk;
    cocuk.setProcessChannelMode(QProcess::MergedChannels);
    cocuk.start(program, {QStringLiteral("--gtest_also_run_disabled_tests"),
                          QStringLiteral("--gtest_filter=") + QString::fromUtf8(ATest)});
    ASSERT_TRUE(cocuk.waitForFinished(30000));
    const QString cikti = QString::fromLocal8Bit(cocuk.readAll());
    EXPECT_EQ(cocuk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cocuk.exitCode(), 0) << cikti.toStdString();
    // A filter that matches nothing also exits with 0, so the single pass is checked as well.
    EXPECT_TRUE(cikti.contains(QStringLiteral("[  PASSED  ] 1 test"))) << cikti.toStdString();
}

int main(int argc, char** argv)
{
    bool liste = false;
    for (int i = 1; i < argc; ++i)
        liste |= std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (!liste)
        GUretildi = MedyaUret();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication uygulama(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
