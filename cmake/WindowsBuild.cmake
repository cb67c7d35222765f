# The folders of the Windows build, in layer order. Left out for now, and
# why:
#   apps: the programs need the Windows console;
#   the simulator program zebsim, the test pseudo-terminals and tests/e2e:
#     they need pseudo-terminals, which Windows does not have (the Windows
#     programs are driven under wine by the Linux test build instead).
add_subdirectory(src/platform)
add_subdirectory(src/base)
add_subdirectory(src/link)
add_subdirectory(src/dialogue)
add_subdirectory(src/startup)
# The file-using folders reach the PC's files only through platform's File
# and paths (win32_file.cc, win32_paths.cc here); their own tests lean on
# POSIX test helpers (devices, permissions, file-size limits), so here they
# build without them: the programs' end-to-end tests under wine cover them.
set(link_tests_wanted ${LINK_TESTS})
set(LINK_TESTS OFF)
add_subdirectory(src/pcfiles)
add_subdirectory(src/textxfer)
add_subdirectory(src/coordxfer)
add_subdirectory(src/fixedfile)
add_subdirectory(src/csvfile)
set(LINK_TESTS ${link_tests_wanted})
add_subdirectory(src/sim)
if(LINK_TESTS)
  add_subdirectory(src/testing)
endif()
