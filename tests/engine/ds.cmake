# The system-framework engine on real GStreamer pipelines, offscreen.
find_package(Qt6 REQUIRED COMPONENTS Network)
set(ds_test_ortam)
if(ZELVARO_TSAN)
    set(ds_test_ortam TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/ds_tsan.supp)
endif()
zelvaro_test(ds_motor_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ds_motor_testleri.cpp
             LIBS zelvaro_motor_ds Qt6::Widgets Qt6::Network PkgConfig::ZELVARO_DS_GST
             LABELS engine ENV ${ds_test_ortam})
