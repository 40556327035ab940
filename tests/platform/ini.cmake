# The INI module: parser tables and the file wrapper on real files.
zelvaro_test(ini_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_testleri.cpp
             LIBS zelvaro_ini LABELS platform)
