# Sound output: the contract, the SDL2 backend and the in-process null device.
pkg_check_modules(ZELVARO_SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
add_library(zelvaro_ses STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ses.h
    ${CMAKE_CURRENT_LIST_DIR}/ses_sdl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ses_bos.cpp)
target_include_directories(zelvaro_ses PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_ses PRIVATE PkgConfig::ZELVARO_SDL2 zelvaro_uyarilar zelvaro_gunluk
                      PUBLIC Threads::Threads)
