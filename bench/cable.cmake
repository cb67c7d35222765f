# The six transfers of both programs through zebsim at the cable's speed.
find_package(Threads REQUIRED)
add_executable(cable_bench ${CMAKE_CURRENT_LIST_DIR}/cable_bench.cc
  ${CMAKE_SOURCE_DIR}/tests/e2e/pty_session.cc)
target_link_libraries(cable_bench PRIVATE Threads::Threads util)
target_include_directories(cable_bench PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(cable_bench linkfix linkcsv zebsim)
