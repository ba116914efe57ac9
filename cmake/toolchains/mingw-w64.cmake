# The part of the MinGW-w64 toolchain files that both Windows targets share;
# included by i686-w64-mingw32.cmake and x86_64-w64-mingw32.cmake after they
# set mirvel_mingw to the compiler's target triplet.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${mirvel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mirvel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mirvel_mingw}-windres)

# Libraries, headers and packages of the target only; programs of the build
# machine. Node.js and the like are Linux programs that a Windows test could
# not start, so the tests that need them are not built here.
set(CMAKE_FIND_ROOT_PATH /usr/${mirvel_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic: the 32-bit default, x87, keeps 80-bit intermediates, and
# the astronomy would then differ from the x86-64 builds in the last bits.
# A 64-bit time_t, so that dates after 2038 work on 32-bit Windows too.
set(mirvel_windows_flags "-msse2 -mfpmath=sse -D__MINGW_USE_VC2005_COMPAT")
set(CMAKE_C_FLAGS_INIT "${mirvel_windows_flags}")
set(CMAKE_CXX_FLAGS_INIT "${mirvel_windows_flags}")
# Static: the programs run without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
