# The window's desktop integration: MPRIS on a private session bus (a dbus-daemon the test
# program starts), the desktop file's media types, the window position in the settings.
zelvaro_test(masaustu_testleri
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/masaustu_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/masaustu_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ayar_ortak.h
            ${CMAKE_CURRENT_LIST_DIR}/ayar_ortak.cpp
    LIBS zelvaro_pencere zelvaro_ini zelvaro_gunluk zelvaro_motor_ff Qt6::Widgets Qt6::DBus
    LABELS window)
target_compile_definitions(masaustu_testleri PRIVATE ZELVARO_KAYNAK_DIR="${PROJECT_SOURCE_DIR}")
target_include_directories(masaustu_testleri PRIVATE ${CMAKE_CURRENT_LIST_DIR})
