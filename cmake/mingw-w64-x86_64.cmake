# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# POSIX thread model, which std::thread and std::mutex need). Executables are linked statically,
# so that they run without the compiler's DLLs, under Wine or on Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HERONFARM_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HERONFARM_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HERONFARM_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${HERONFARM_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HERONFARM_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
