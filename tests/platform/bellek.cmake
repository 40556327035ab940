# The allocator policy: picture-sized blocks stay mapped on their own after the first is freed.
zelvaro_test(bellek_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/bellek_testleri.cpp
             LIBS zelvaro_bellek LABELS platform)
