# The desktop integration end to end, each with its own X server and (where it needs one) its
# own session bus: MPRIS driven by playerctl, the single running player, the screensaver.
add_executable(ekran_koruyucu_durumu ${CMAKE_CURRENT_LIST_DIR}/ekran_koruyucu_durumu.c)
target_link_libraries(ekran_koruyucu_durumu PRIVATE PkgConfig::ZELVARO_X11)

foreach(ad mpris tek_ornek ekran_koruyucu)
    add_test(NAME ${ad}_e2e
             COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/${ad}_e2e.sh
                     ${ZELVARO_BIN_DIR} ${ZELVARO_MEDYA_DIR})
    set_tests_properties(${ad}_e2e PROPERTIES FIXTURES_REQUIRED medya LABELS e2e TIMEOUT 180
                         ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
endforeach()

# Installs into a temporary prefix and checks what landed there (validators, icon sizes, the
# installed program finding its library through the link in bin).
add_test(NAME kurulum_testi
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/kurulum_testi.sh
                 ${CMAKE_BINARY_DIR} ${ZELVARO_MEDYA_DIR})
set_tests_properties(kurulum_testi PROPERTIES FIXTURES_REQUIRED medya LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
