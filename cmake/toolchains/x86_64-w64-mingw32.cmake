# 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix). Used by
# scripts/test-windows to run the Windows tests on machines that cannot run
# 32-bit x86 code, where wine32 cannot start.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(mirvel_mingw x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
