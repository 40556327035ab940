# Real key presses on the real program under Xvfb: pause, seek, full screen.
add_test(NAME pencere_tus_e2e
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/pencere_tus_e2e.sh ${ZELVARO_BIN_DIR} ${ZELVARO_MEDYA_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/pencere_tus_ekran)
set_tests_properties(pencere_tus_e2e PROPERTIES FIXTURES_REQUIRED medya LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
# A folder whose first file is broken plays its second; signals close despite queued input.
add_test(NAME pencere_liste_e2e
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/pencere_liste_e2e.sh ${ZELVARO_BIN_DIR} ${ZELVARO_MEDYA_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/pencere_liste_ekran)
set_tests_properties(pencere_liste_e2e PROPERTIES FIXTURES_REQUIRED medya LABELS e2e TIMEOUT 180
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
