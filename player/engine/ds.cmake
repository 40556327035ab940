# The system-framework engine on GStreamer playbin.
pkg_check_modules(ZELVARO_DS_GST REQUIRED IMPORTED_TARGET GLOBAL gstreamer-1.0 gstreamer-video-1.0)
add_library(zelvaro_motor_ds STATIC
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ds.h)
target_include_directories(zelvaro_motor_ds PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_motor_ds PUBLIC zelvaro_motor Qt6::Widgets
                      PRIVATE zelvaro_gunluk PkgConfig::ZELVARO_DS_GST zelvaro_uyarilar)
