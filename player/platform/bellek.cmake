# The process's memory allocator policy (glibc).
add_library(zelvaro_bellek STATIC ${CMAKE_CURRENT_LIST_DIR}/bellek.cpp)
target_include_directories(zelvaro_bellek PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zelvaro_bellek PRIVATE zelvaro_uyarilar)
