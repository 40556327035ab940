# The system-framework engine in a real window under its own Xvfb: where the picture is,
# which media get a picture window, and that mouse input reaches the video area.
zelvaro_test(ds_ekran_testleri SOURCES ${CMAKE_CURRENT_LIST_DIR}/ds_ekran_testleri.cpp
             LIBS zelvaro_motor_ds Qt6::Widgets PkgConfig::ZELVARO_DS_GST LABELS e2e)
