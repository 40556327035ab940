# The real program under its own X server (Xvfb), with screenshots kept in the build tree.
add_test(NAME pencere_e2e
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/pencere_e2e.sh ${ZELVARO_BIN_DIR} ${ZELVARO_MEDYA_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/pencere_ekran)
set_tests_properties(pencere_e2e PROPERTIES FIXTURES_REQUIRED medya LABELS e2e TIMEOUT 120
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
