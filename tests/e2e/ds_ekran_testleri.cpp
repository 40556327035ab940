// The system-framework engine in a real window: the program starts its own X server (Xvfb),
// shows a top-level widget with a video area on Qt's xcb platform, plays generated media and
// reads the screen back with ImageMagick to see where the picture is.
#include "u_zelvaro_motor_ds.h"

#include <gtest/gtest.h>

#include "motor_yardim.h"
#include "qt_bekle.h"
#include "qt_yazdir.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <gst/gst.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Medya(const char* AAd)
{
    return QStringLiteral(ZELVARO_MEDYA_DIR "/") + AAd;
}

// The player's video area: painted black by itself, counting the double clicks it gets.
class TVideoAlani : public QWidget {
public:
    using QWidget::QWidget;
    int CiftTik = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++CiftTik; }
};

// A top-level window in a plain grey with the video area at a fixed place.
struct TPencere {
    QWidget Ust;
    // Owned by Ust as its child. A test may delete it earlier, because a QWidget takes itself out
    // of its parent.
    TVideoAlani* Alan;
    TPencere()
    {
        Ust.setAutoFillBackground(true);
        QPalette renkler = Ust.palette();
        renkler.setColor(QPalette::Window, QColor(128, 128, 128));
        Ust.setPalette(renkler);
        Ust.setGeometry(40, 30, 800, 600);
        Alan = new TVideoAlani(&Ust);
        Alan->setGeometry(120, 90, 480, 360);
        Ust.show();
        Bekle([this] { return Ust.windowHandle() && Ust.windowHandle()->isExposed(); }, 5000);
        Isle(200);
    }
    // In screen coordinates, to be compared directly with pixels of the root window's screenshot.
    QRect AlanEkranda() const { return QRect(Alan->mapToGlobal(QPoint(0, 0)), Alan->size()); }
};

// The whole screen, as the X server shows it.
QImage Ekran(const QString& AKayit)
{
    QProcess import;
    import.start(QStringLiteral("import"), {"-window", "root", AKayit});
    // Also false when the tool cannot start. Callers get a null image, which stays null through
    // convertToFormat, so one check after the conversion is enough.
    if (!import.waitForFinished(20000) || import.exitCode() != 0)
        return {};
    return QImage(AKayit);
}

// Tells picture from surroundings: grey, black and white have saturation 0 and do not count. The
// value limit drops near-black pixels, whose saturation means little: (10, 0, 0) is fully
// saturated but has value 10.
bool Renkli(QRgb APiksel)
{
    const QColor renk(APiksel);
    return renk.hsvSaturation() > 100 && renk.value() > 60;
}

// Coloured pixels inside and outside a rectangle. IcerdeToplam counts every pixel inside it,
// coloured or not, but only those that are also within the image.
struct TSayim {
    qint64 Icerde = 0;
    qint64 IcerdeToplam = 0;
    qint64 Disarda = 0;
};

TSayim RenkliSay(const QImage& AResim, const QRect& AIc)
{
    TSayim sayim;
    for (int y = 0; y < AResim.height(); ++y) {
        // The cast needs 32 bits per pixel, which is why callers convert to Format_RGB32 first.
        const auto* satir = reinterpret_cast<const QRgb*>(AResim.constScanLine(y));
        for (int x = 0; x < AResim.width(); ++x) {
            const bool icerde = AIc.contains(x, y);
            sayim.IcerdeToplam += icerde;
            if (Renkli(satir[x]))
                (icerde ? sayim.Icerde : sayim.Disarda)++;
        }
    }
    return sayim;
}

// Where the screenshots go: a folder of this run's own, removed at exit.
QString Kayit(const char* AAd)
{
    static QTemporaryDir klasor;
    return klasor.filePath(QString::fromLatin1(AAd));
}

} // namespace

TEST(DsEkran, ResimVideoAlanininIcindeDurur)
{
    TPencere pencere;
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 1200, pencere.Alan, &pencere.Ust));
    ASSERT_TRUE(motor.VideoVar());

    const QImage tam = Ekran(Kayit("ds_ekran_tam.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(tam.isNull()) << "the screen could not be read";
    const QRect alan = pencere.AlanEkranda();
    const TSayim tamSayim = RenkliSay(tam, alan);
    // A third leaves room for bars and dull parts of the picture: of 480 x 360 = 172800 pixels,
    // more than 57600 must be coloured.
    EXPECT_GT(tamSayim.Icerde, tamSayim.IcerdeToplam / 3) << "no picture in the video area";
    // Zero is a fair demand because the window is plain grey and the X server's root is black.
    EXPECT_EQ(tamSayim.Disarda, 0) << "picture outside the video area";

    // Placed in a part of the area: the picture moves there and the rest stays black.
    const QRect parca(40, 30, 240, 180);
    // QRect::right() is the last column inside, while TRect takes the edge after it: 40 + 240 - 1
    // is 279, so 280 is passed, and 210 for the bottom.
    motor.VideoYerlestir(TRect{parca.left(), parca.top(), parca.right() + 1, parca.bottom() + 1});
    Isle(800);
    const QImage kucuk = Ekran(Kayit("ds_ekran_parca.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(kucuk.isNull());
    // The part is relative to the area, so it is moved to screen coordinates. Everything else in
    // the area now counts as outside, and remains of the larger picture would fail the check
    // below.
    const TSayim parcaSayim = RenkliSay(kucuk, parca.translated(alan.topLeft()));
    EXPECT_GT(parcaSayim.Icerde, parcaSayim.IcerdeToplam / 3);
    EXPECT_EQ(parcaSayim.Disarda, 0);

    motor.Kapat();
    Isle(300);
    const QImage kapali = Ekran(Kayit("ds_ekran_kapali.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(kapali.isNull());
    const TSayim kapaliSayim = RenkliSay(kapali, alan);
    EXPECT_EQ(kapaliSayim.Icerde + kapaliSayim.Disarda, 0) << "picture left after Kapat";
}

TEST(DsEkran, ResimPenceresiYalnizVideodaVeKapatlaGider)
{
    TPencere pencere;
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    // One engine and one window go through all rows, so a row also shows whether the Kapat before
    // it cleaned up. The last row repeats a file with video but gives no area, and then no video
    // is expected.
    struct {
        const char* Ad;
        bool PencereVer;
        bool Video;
    } const tablo[] = {
        {"av.mp4", true, true},     {"video_only.mkv", true, true}, {"stereo.wav", true, false},
        {"cover.mp3", true, false}, {"av.mp4", false, false},
    };
    for (const auto& s : tablo) {
        SCOPED_TRACE(std::string(s.Ad) + (s.PencereVer ? " pencereli" : " penceresiz"));
        ASSERT_TRUE(motor.Ac(Medya(s.Ad), s.PencereVer ? pencere.Alan : nullptr, &pencere.Ust))
            << motor.SonHata().toStdString();
        EXPECT_EQ(motor.VideoVar(), s.Video);
        const auto cocuklar = pencere.Alan->findChildren<QWidget*>();
        // An assertion that ends the test, since front() below must not be called on an empty
        // list.
        ASSERT_EQ(cocuklar.size(), s.Video ? 1 : 0);
        if (s.Video) {
            QWidget* resim = cocuklar.front();
            EXPECT_TRUE(resim->testAttribute(Qt::WA_NativeWindow));
            // Lets mouse events pass to the video area underneath, which the double click test
            // relies on.
            EXPECT_TRUE(resim->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_EQ(resim->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(resim->isVisible());
            motor.Oynat();
            EXPECT_TRUE(resim->isVisible());
            motor.VideoYerlestir(TRect{10, 20, 110, 95});
            // The right and bottom edges are exclusive: 110 - 10 = 100 wide and 95 - 20 = 75 high.
            EXPECT_EQ(resim->geometry(), QRect(10, 20, 100, 75));
        } else {
            motor.Oynat();
        }
        EXPECT_EQ(motor.Durum(), odOynuyor);
        Isle(150);
        motor.Kapat();
        EXPECT_FALSE(motor.VideoVar());
        // Checked straight after Kapat, with no Isle between, so the picture widget must be gone
        // when Kapat returns.
        EXPECT_TRUE(pencere.Alan->findChildren<QWidget*>().isEmpty());
    }
}

TEST(DsEkran, CiftTikVideoAlaninaUlasir)
{
    TPencere pencere;
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 300, pencere.Alan, &pencere.Ust));

    const QPoint orta = pencere.AlanEkranda().center();
    QProcess xdotool;
    // Clicks through the X server instead of a posted Qt event, so the picture's own native window
    // takes part in deciding who gets them.
    xdotool.start(QStringLiteral("xdotool"),
                  {"mousemove", QString::number(orta.x()), QString::number(orta.y()), "click",
                   "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    // Waiting with waitForFinished would block the event loop while the clicks arrive.
    EXPECT_TRUE(Bekle([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
    EXPECT_TRUE(Bekle([&] { return pencere.Alan->CiftTik > 0; }, 2000));
    EXPECT_EQ(pencere.Alan->CiftTik, 1);
}

TEST(DsEkran, DuraklamisResimUstuAcilincaYenidenCizilir)
{
    TPencere pencere;
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 500, pencere.Alan, &pencere.Ust));
    // While paused, no following frame can hide a missing redraw.
    motor.Duraklat();
    Isle(300);

    // Another window covers the picture and goes away again.
    QWidget ortu;
    ortu.setAutoFillBackground(true);
    QPalette renkler = ortu.palette();
    // White has no saturation, so a cover still on the screen would lower the count and fail the
    // test.
    renkler.setColor(QPalette::Window, Qt::white);
    ortu.setPalette(renkler);
    ortu.setGeometry(pencere.AlanEkranda());
    ortu.show();
    // Without a cover that was really shown, the test could pass with nothing to redraw.
    ASSERT_TRUE(
        Bekle([&] { return ortu.windowHandle() && ortu.windowHandle()->isExposed(); }, 5000));
    Isle(300);
    ortu.hide();
    Isle(500);

    const QImage resim =
        Ekran(Kayit("ds_ekran_duraklamis.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(resim.isNull());
    const TSayim sayim = RenkliSay(resim, pencere.AlanEkranda());
    EXPECT_GT(sayim.Icerde, sayim.IcerdeToplam / 3) << "the paused picture was not redrawn";
    EXPECT_EQ(sayim.Disarda, 0);
}

TEST(DsEkran, VideoAlaniKapattanOnceSilinirseCokmez)
{
    TPencere pencere;
    TDirectShowMotor motor;
    motor.SesAyarla(0);
    ASSERT_TRUE(AcOynatKonumaKadar(motor, Medya("av_10s.mp4"), 300, pencere.Alan, &pencere.Ust));
    // Takes the engine's picture widget, a child of the area, with it while the medium is still
    // playing. The calls that follow must cope with that.
    delete pencere.Alan;
    pencere.Alan = nullptr;
    Isle(500);
    motor.VideoYerlestir(TRect{0, 0, 100, 100});
    motor.Oynat();
    motor.Kapat();
    EXPECT_EQ(motor.Durum(), odKapali);
    EXPECT_FALSE(motor.VideoVar());
    // The engine is still good for the next medium.
    TVideoAlani yeni(&pencere.Ust);
    // Declared after the window and the engine, so it is destroyed before both and leaves its
    // parent in time. The other way round, the parent would delete an object on the stack.
    yeni.setGeometry(120, 90, 480, 360);
    yeni.show();
    ASSERT_TRUE(motor.Ac(Medya("av.mp4"), &yeni, &pencere.Ust));
    EXPECT_TRUE(motor.VideoVar());
    motor.Oynat();
    Isle(300);
    EXPECT_EQ(motor.Durum(), odOynuyor);
}

namespace {

// Process id of Xvfb. Zero or less means there is nothing for XDurdur to stop.
pid_t XSunucusu = -1;

// Starts Xvfb on a free display and points DISPLAY at it; false when it does not come up
// within ten seconds.
bool XBaslat()
{
    int boru[2];
    if (pipe(boru) != 0)
        return false;
    XSunucusu = fork();
    if (XSunucusu == 0) {
        close(boru[0]);
        const std::string fd = std::to_string(boru[1]);
        // With -displayfd the server picks a free display itself and writes its number and a
        // newline to the pipe once it is ready.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-br", "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // With this end left open here, read would not see the end of the pipe if the child died.
    close(boru[1]);
    if (XSunucusu < 0) {
        close(boru[0]);
        return false;
    }
    std::string numara;
    pollfd bekleme{boru[0], POLLIN, 0};
    QElapsedTimer sure;
    sure.start();
    // The number may arrive in pieces, so reading goes on until the newline. Each poll waits at
    // most 200 ms, so that the time limit is looked at again.
    while (sure.elapsed() < 10000 && numara.find('\n') == std::string::npos) {
        if (poll(&bekleme, 1, 200) > 0) {
            char tampon[16];
            const ssize_t n = read(boru[0], tampon, sizeof tampon);
            if (n <= 0)
                break;
            numara.append(tampon, static_cast<size_t>(n));
        }
    }
    close(boru[0]);
    // The child may still be running here; main calls XDurdur after a false result.
    if (numara.find('\n') == std::string::npos)
        return false;
    // Drops the newline: "99\n" becomes display ":99".
    numara.pop_back();
    setenv("DISPLAY", (":" + numara).c_str(), 1);
    return true;
}

void XDurdur()
{
    if (XSunucusu <= 0)
        return;
    // Asks politely first and checks every 50 ms, 100 times, so about five seconds pass before
    // SIGKILL. waitpid also reaps the child, so no zombie stays.
    kill(XSunucusu, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(XSunucusu, nullptr, WNOHANG) == XSunucusu)
            return;
        usleep(50000);
    }
    kill(XSunucusu, SIGKILL);
    waitpid(XSunucusu, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, so it also works where Xvfb is not installed.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!XBaslat()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        XDurdur();
        return 1;
    }
    // Must be set before QApplication is constructed, which reads it to choose the platform.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    gst_init(&argc, &argv);
    int sonuc = 0;
    {
        // The block destroys the application before XDurdur, so that Qt closes its connection
        // while the X server still runs.
        QApplication uygulama(argc, argv);
        sonuc = RUN_ALL_TESTS();
    }
    XDurdur();
    return sonuc;
}
