# The session end to end: the real program under Xvfb, closed with SIGTERM and started again.
add_test(NAME oturum_e2e
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/oturum_e2e.sh ${ZELVARO_BIN_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/oturum_ekran)
set_tests_properties(oturum_e2e PROPERTIES LABELS e2e TIMEOUT 120
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
