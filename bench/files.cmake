# Benchmarks of the coordinate files and the fixed-record gap filling.
foreach(name files_fill_gap files_read_point)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cc)
  target_link_libraries(${name} PRIVATE fixedfile testing)
endforeach()
add_executable(files_scan_range ${CMAKE_CURRENT_LIST_DIR}/files_scan_range.cc)
target_link_libraries(files_scan_range PRIVATE csvfile testing)
