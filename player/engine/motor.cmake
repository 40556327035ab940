# The engine contract: declarations only.
add_library(zelvaro_motor INTERFACE)
target_include_directories(zelvaro_motor INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(zelvaro_motor INTERFACE Qt6::Core)
