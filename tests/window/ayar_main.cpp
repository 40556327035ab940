// The settings, session and list-command tests run inside the player's own application
// object, with GStreamer and SDL's audio started as the program starts them.
#include <QWidget>

#include "u_zelvaro_ana_uygulama.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program without the tests' environment: never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TZelvaroUygulama uygulama(argc, argv);
    // An exception escaping a handler must fail the test, never wait in a modal box.
    TZelvaroUygulama::HataKutusu = [](const QString& AMetin) {
        ADD_FAILURE() << "hata kutusu: " << AMetin.toStdString();
    };
    OrtamiBaslat();
    const int sonuc = RUN_ALL_TESTS();
    OrtamiBitir();
    return sonuc;
}
