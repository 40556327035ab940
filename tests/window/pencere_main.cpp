// The window tests run inside the player's own application object.
#include "u_zelvaro_ana_uygulama.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Never a real display or sound card, also when the cases are only listed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    TZelvaroUygulama uygulama(argc, argv);
    OrtamiBaslat();
    const int sonuc = RUN_ALL_TESTS();
    OrtamiBitir();
    return sonuc;
}
