# Benchmark of receiving a text file from the HP-71.
add_executable(text_receive ${CMAKE_CURRENT_LIST_DIR}/text_receive.cc)
target_link_libraries(text_receive PRIVATE textxfer testing)
