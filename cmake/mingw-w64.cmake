# Cross-builds the Windows programs on Linux with MinGW-w64 (the -posix
# compilers: the -win32 thread model has no std::thread or std::mutex), each
# exe linked statically so that it imports only KERNEL32 and msvcrt. Programs
# built here run under wine through scripts/wine-run, which keeps the
# machine's own serial devices out of wine's reach.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

get_filename_component(_link_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
# One wine prefix for the whole build tree, made by the first program run.
set(CMAKE_CROSSCOMPILING_EMULATOR
  "${_link_source_dir}/scripts/wine-run;--prefix;${CMAKE_BINARY_DIR}/wine-prefix")
