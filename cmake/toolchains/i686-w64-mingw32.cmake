# 32-bit Windows, the program's own platform, with Debian's MinGW-w64
# (g++-mingw-w64-i686-posix):
#   cmake -S . -B build-windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
# Add -DCMAKE_CROSSCOMPILING_EMULATOR=wine to run the tests and the generator
# under wine; scripts/test-windows does all of it.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(mirvel_mingw i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
