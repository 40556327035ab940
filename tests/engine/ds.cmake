# The system-framework engine on real GStreamer pipelines, offscreen.
find_package(Qt6 REQUIRED COMPONENTS Network)
zelvaro_test(ds_motor_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ds_motor_testleri.cpp
             LIBS zelvaro_motor_ds Qt6::Widgets Qt6::Network PkgConfig::ZELVARO_DS_GST
             LABELS engine)
# Thread sanitizer builds take the suppressions built into the program, whatever the
# environment of the run.
set(ds_tsan_dosyasi ${CMAKE_CURRENT_LIST_DIR}/ds_tsan.supp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ds_tsan_dosyasi})
file(READ ${ds_tsan_dosyasi} ds_tsan_metni)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ds_tsan/ds_tsan_bastirma.h
     CONTENT "inline constexpr const char* DsTsanBastirma = R\"bastirma(@ds_tsan_metni@)bastirma\";\n"
     @ONLY)
target_include_directories(ds_motor_testleri PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/ds_tsan)
