# The FFmpeg engine on the real decoder library and generated media.
if(TARGET zelvaro_motor_ff AND TARGET zelvaro_ff)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
    # A decoder library that lacks required exports, for the binding tests.
    add_library(ff_eksik_kutuphane SHARED ${CMAKE_CURRENT_LIST_DIR}/ff_eksik_kutuphane.c)
    set_target_properties(ff_eksik_kutuphane PROPERTIES
        C_VISIBILITY_PRESET hidden
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/eksik)
    target_link_libraries(ff_eksik_kutuphane PRIVATE zelvaro_uyarilar)

    # FFmpeg and Qt are not built with ThreadSanitizer: see ff_tsan.supp.
    set(ff_tsan_ortam "")
    if(ZELVARO_TSAN)
        set(ff_tsan_ortam "TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/ff_tsan.supp")
    endif()
    zelvaro_test(ff_motor_testleri
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/ff_ana.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ff_yardimci.h
                ${CMAKE_CURRENT_LIST_DIR}/ff_motor_testleri.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ff_baglama_testleri.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ff_kare_testleri.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ff_dayaniklilik_testleri.cpp
                ${CMAKE_CURRENT_LIST_DIR}/ff_oynatma_testleri.cpp
        LIBS zelvaro_motor_ff zelvaro_ses zelvaro_gunluk Qt6::Widgets
        LABELS engine
        ENV ${ff_tsan_ortam})
    target_compile_definitions(ff_motor_testleri PRIVATE
        ZELVARO_FF_EKSIK="$<TARGET_FILE:ff_eksik_kutuphane>")
    add_dependencies(ff_motor_testleri zelvaro_ff ff_eksik_kutuphane)

    # The clock's arithmetic, on its own.
    zelvaro_test(ff_saat_testleri
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/ff_saat_testleri.cpp
                ${PROJECT_SOURCE_DIR}/player/engine/u_zelvaro_motor_ff_saat.cpp
        LABELS engine)
    target_include_directories(ff_saat_testleri PRIVATE
        ${PROJECT_SOURCE_DIR}/player/engine)
endif()
