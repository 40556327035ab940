# INI files with the private-profile semantics (QtCore only).
add_library(zelvaro_ini STATIC ${CMAKE_CURRENT_LIST_DIR}/u_zelvaro_ini.cpp)
target_include_directories(zelvaro_ini PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_ini PUBLIC Qt6::Core PRIVATE zelvaro_uyarilar)
