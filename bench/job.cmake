# Benchmark of linkjob: converting 1,000,000 points and plotting 100,000.
add_executable(job_bench ${CMAKE_CURRENT_LIST_DIR}/job_bench.cc)
target_link_libraries(job_bench PRIVATE testing)
target_compile_definitions(job_bench PRIVATE LINKJOB="$<TARGET_FILE:linkjob>")
add_dependencies(job_bench linkjob)
