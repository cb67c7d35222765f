# Benchmark of receiving points from the HP-71 in the built programs.
add_executable(coord_receive ${CMAKE_CURRENT_LIST_DIR}/coord_receive.cc)
target_link_libraries(coord_receive PRIVATE testing)
add_dependencies(coord_receive linkfix linkcsv)
target_compile_definitions(coord_receive PRIVATE LINK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The same receive beside a minimal client of the dialogue (bench/run-vs-ref).
add_executable(coord_vs_ref ${CMAKE_CURRENT_LIST_DIR}/coord_vs_ref.cc)
target_link_libraries(coord_vs_ref PRIVATE testing)
add_dependencies(coord_vs_ref linkfix linkcsv)

# A stop signal or a kill during a full-speed receive (bench/run-stop).
add_executable(coord_stop ${CMAKE_CURRENT_LIST_DIR}/coord_stop.cc)
target_link_libraries(coord_stop PRIVATE testing)
add_dependencies(coord_stop linkfix linkcsv)
