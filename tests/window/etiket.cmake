# Titles and durations from tags in the list's rows, in written lists and the session, the
# cache across two starts, and the cover art in the video area; offscreen, generated media.
zelvaro_test(etiket_pencere_testleri
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pencere_main.cpp
            ${CMAKE_CURRENT_LIST_DIR}/pencere_ortak.h
            ${CMAKE_CURRENT_LIST_DIR}/etiket_pencere_testleri.cpp
    LIBS zelvaro_pencere zelvaro_etiket zelvaro_motor_ff Qt6::Widgets Qt6::Test
    LABELS window)
target_compile_definitions(etiket_pencere_testleri PRIVATE
    ZELVARO_EKRAN_DIR="${CMAKE_BINARY_DIR}/ekran")
add_dependencies(etiket_pencere_testleri zelvaro_ff)
