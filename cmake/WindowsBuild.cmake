# The folders of the Windows build, in layer order. The simulator program
# zebsim, the test pseudo-terminals and tests/e2e are left out: they need
# pseudo-terminals, which Windows does not have (the Windows programs are
# driven under wine by the Linux test build instead, tests/e2e/wine_e2e_test.cc).
# The tests that make files fail with Linux means (file-size limits, devices,
# sockets, permissions) build only for Linux; each folder lists them.
add_subdirectory(src/platform)
add_subdirectory(src/base)
add_subdirectory(src/link)
add_subdirectory(src/dialogue)
add_subdirectory(src/startup)
add_subdirectory(src/pcfiles)
add_subdirectory(src/textxfer)
add_subdirectory(src/coordxfer)
add_subdirectory(src/fixedfile)
add_subdirectory(src/csvfile)
add_subdirectory(src/sim)
add_subdirectory(src/apps)
if(LINK_TESTS)
  add_subdirectory(src/testing)
endif()
