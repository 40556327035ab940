# Sound output: the null device and SDL2 through its dummy and disk drivers.
if(TARGET zelvaro_ses)
    zelvaro_test(ses_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ses_testleri.cpp
                 LIBS zelvaro_ses PkgConfig::ZELVARO_SDL2 LABELS platform)
endif()
