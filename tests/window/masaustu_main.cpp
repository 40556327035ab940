// The desktop integration tests run inside the player's own application object, on a private
// session bus started before anything connects to one.
#include "ozel_veriyolu.h"
#include "u_zelvaro_ana_uygulama.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bool listele = false;
    for (int i = 1; i < argc; ++i)
        listele = listele || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    std::unique_ptr<TOzelVeriyolu> veriyolu;
    if (!listele) {
        veriyolu = std::make_unique<TOzelVeriyolu>();
        if (veriyolu->Adres().isEmpty()) {
            std::fputs("dbus-daemon baslatilamadi\n", stderr);
            return 1;
        }
    }
    TZelvaroUygulama uygulama(argc, argv);
    TZelvaroUygulama::HataKutusu = [](const QString& AMetin) {
        ADD_FAILURE() << "hata kutusu: " << AMetin.toStdString();
    };
    OrtamiBaslat();
    const int sonuc = RUN_ALL_TESTS();
    OrtamiBitir();
    return sonuc;
}
