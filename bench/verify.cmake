# What --verify costs: the check's time over its cable bound, and memory.
add_executable(verify_bench ${CMAKE_CURRENT_LIST_DIR}/verify_bench.cc)
target_link_libraries(verify_bench PRIVATE testing)
add_dependencies(verify_bench linkfix linkcsv zebsim)
