# The session after SIGKILL, with the session files behind symbolic links.
add_test(NAME oturum_olum_e2e
         COMMAND ${ZELVARO_TEST_SARICI} ${CMAKE_CURRENT_LIST_DIR}/oturum_olum_e2e.sh ${ZELVARO_BIN_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/oturum_olum_ekran)
set_tests_properties(oturum_olum_e2e PROPERTIES LABELS e2e TIMEOUT 300
                     ENVIRONMENT "${ZELVARO_TEST_ORTAM}")
