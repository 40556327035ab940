# The main window offscreen, with real and stand-in engines and the generated media.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
zelvaro_test(pencere_testleri
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pencere_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/pencere_ortak.h
            ${CMAKE_CURRENT_LIST_DIR}/pencere_yerlesim_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/pencere_oynatma_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/pencere_video_testleri.cpp
            ${CMAKE_CURRENT_LIST_DIR}/pencere_program_testleri.cpp
    LIBS zelvaro_pencere zelvaro_motor_ff Qt6::Widgets Qt6::Test
    LABELS window)
# The program and the decoder library are what the start-up cases copy and run.
add_dependencies(pencere_testleri kelmira_zelvaro)
if(TARGET zelvaro_ff)
    add_dependencies(pencere_testleri zelvaro_ff)
endif()
