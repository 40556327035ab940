# Settings, session, library folders and list commands of the main window, offscreen, with
# real engines (and stand-ins where a test needs a given engine state).
zelvaro_test(ayar_testleri
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ayar_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ayar_ortak.h
            ${CMAKE_CURRENT_LIST_DIR}/ayar_ortak.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ayar_ayarlar_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ayar_oturum_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/liste_komut_testleri.cpp
    LIBS zelvaro_pencere zelvaro_ini zelvaro_gunluk zelvaro_motor_ff Qt6::Widgets
    LABELS window)
# The FFmpeg engine loads the decoder library from the test program's folder.
if(TARGET zelvaro_ff)
    add_dependencies(ayar_testleri zelvaro_ff)
endif()
