# Benchmarks of the serial line exchange: waiting, reacting, pacing.
add_executable(link_latency ${CMAKE_CURRENT_LIST_DIR}/link_latency.cc)
target_link_libraries(link_latency PRIVATE testing)

add_executable(link_idle_cpu ${CMAKE_CURRENT_LIST_DIR}/link_idle_cpu.cc)
target_link_libraries(link_idle_cpu PRIVATE testing)
add_dependencies(link_idle_cpu linkfix zebsim)
