# The folders of the Windows build, in layer order. Left out for now, and
# why:
#   textxfer, fixedfile, csvfile, coordxfer, apps: they open, read and sync
#     files with POSIX calls of their own;
#   the simulator program zebsim, the test pseudo-terminals and tests/e2e:
#     they need pseudo-terminals, which Windows does not have (the Windows
#     programs are driven under wine by the Linux test build instead).
add_subdirectory(src/platform)
add_subdirectory(src/base)
add_subdirectory(src/link)
add_subdirectory(src/dialogue)
add_subdirectory(src/startup)
add_subdirectory(src/sim)
if(LINK_TESTS)
  add_subdirectory(src/testing)
endif()
