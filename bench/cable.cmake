# The six transfers of both programs through zebsim at the cable's speed.
find_package(Threads REQUIRED)
add_executable(cable_bench ${CMAKE_CURRENT_LIST_DIR}/cable_bench.cc)
target_link_libraries(cable_bench PRIVATE testing Threads::Threads)
add_dependencies(cable_bench linkfix linkcsv zebsim)
target_compile_definitions(cable_bench PRIVATE LINK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
