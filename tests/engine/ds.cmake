# The system-framework engine on real GStreamer pipelines, offscreen.
find_package(Qt6 REQUIRED COMPONENTS Network)
zelvaro_test(ds_motor_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ds_motor_testleri.cpp
             LIBS zelvaro_motor_ds Qt6::Widgets Qt6::Network PkgConfig::ZELVARO_DS_GST
             LABELS engine)
