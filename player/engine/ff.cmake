# The FFmpeg engine. Sees the contract, the decoder's calling interface (never FFmpeg), the
# sound output and the log; the decoder library itself is loaded at run time.
add_library(zelvaro_motor_ff STATIC
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff.h
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff_ic.h
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff_coz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff_kare.cpp
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff_saat.h
    ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_motor_ff_saat.cpp)
target_include_directories(zelvaro_motor_ff PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_motor_ff
    PUBLIC zelvaro_motor Qt6::Gui Qt6::Widgets
    PRIVATE zelvaro_ff_arayuz zelvaro_uyarilar Threads::Threads ${CMAKE_DL_LIBS})
foreach(t zelvaro_ses zelvaro_gunluk zelvaro_ff_bagimlilik)
    if(TARGET ${t})
        target_link_libraries(zelvaro_motor_ff PRIVATE ${t})
    endif()
endforeach()
