# Desktop services: one running player per data folder (local socket) and the screensaver
# inhibitor (session bus, X screensaver).
add_library(zelvaro_tek_ornek STATIC
    ${CMAKE_CURRENT_LIST_DIR}/tek_ornek.h
    ${CMAKE_CURRENT_LIST_DIR}/tek_ornek.cpp)
target_include_directories(zelvaro_tek_ornek PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_tek_ornek PUBLIC Qt6::Core PRIVATE Qt6::Network zelvaro_uyarilar)

pkg_check_modules(ZELVARO_X11 REQUIRED IMPORTED_TARGET GLOBAL x11 xscrnsaver)
add_library(zelvaro_ekran_koruyucu STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ekran_koruyucu.h
    ${CMAKE_CURRENT_LIST_DIR}/ekran_koruyucu.cpp)
target_include_directories(zelvaro_ekran_koruyucu PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_ekran_koruyucu PUBLIC Qt6::Core
                      PRIVATE Qt6::DBus PkgConfig::ZELVARO_X11 zelvaro_uyarilar)

# Bringing the window up for a later start (X11).
add_library(zelvaro_x11_pencere STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x11_pencere.h
    ${CMAKE_CURRENT_LIST_DIR}/x11_pencere.cpp)
target_include_directories(zelvaro_x11_pencere PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_x11_pencere PRIVATE PkgConfig::ZELVARO_X11 zelvaro_uyarilar)
