# The libraries of the Windows cross build, made from Debian's own sources
# rather than found on the (Linux) build machine:
#   SQLite      the amalgamation sqlite3.c made from Debian's sqlite3 source
#               package (MIRVEL_SQLITE_AMALGAMATION_DIR), the native version;
#   GoogleTest  Debian's googletest sources (MIRVEL_GOOGLETEST_SOURCE_DIR).
# Loaded by the top-level project() through
#   -DCMAKE_PROJECT_TOP_LEVEL_INCLUDES=<source>/cross/dependencies.cmake
# it answers the project's find_package(SQLite3) and find_package(GTest) with
# them, so the project's own CMakeLists stay the same for every platform.

set(MIRVEL_SQLITE_AMALGAMATION_DIR "" CACHE PATH
    "Folder holding sqlite3.c and sqlite3.h for the cross build")
set(MIRVEL_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources for the cross build")

if(NOT EXISTS "${MIRVEL_SQLITE_AMALGAMATION_DIR}/sqlite3.c")
  message(FATAL_ERROR "cross build: no sqlite3.c in "
    "MIRVEL_SQLITE_AMALGAMATION_DIR='${MIRVEL_SQLITE_AMALGAMATION_DIR}'")
endif()
if(NOT EXISTS "${MIRVEL_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "cross build: no GoogleTest sources in "
    "MIRVEL_GOOGLETEST_SOURCE_DIR='${MIRVEL_GOOGLETEST_SOURCE_DIR}'")
endif()

# Each library is made where the project first asks for it.
macro(mirvel_cross_find_package method package)
  if("${package}" STREQUAL "SQLite3")
    if(NOT TARGET SQLite::SQLite3)
      add_subdirectory(${MIRVEL_CROSS_DIR}/sqlite ${CMAKE_BINARY_DIR}/_deps/sqlite
                       EXCLUDE_FROM_ALL SYSTEM)
    endif()
    set(SQLite3_FOUND TRUE)
    set(SQLite3_VERSION "${MIRVEL_SQLITE_VERSION}")
    set(SQLite3_INCLUDE_DIRS "${MIRVEL_SQLITE_AMALGAMATION_DIR}")
    set(SQLite3_LIBRARIES SQLite::SQLite3)
  elseif("${package}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
      add_subdirectory(${MIRVEL_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest
                       EXCLUDE_FROM_ALL SYSTEM)
      foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
        if(NOT TARGET GTest::${lib})
          add_library(GTest::${lib} ALIAS ${lib})
        endif()
      endforeach()
    endif()
    set(GTest_FOUND TRUE)
    set(GTEST_FOUND TRUE)
    set(GTEST_LIBRARIES GTest::gtest)
    set(GTEST_MAIN_LIBRARIES GTest::gtest_main)
    set(GTEST_BOTH_LIBRARIES GTest::gtest GTest::gtest_main)
  endif()
endmacro()
set(MIRVEL_CROSS_DIR ${CMAKE_CURRENT_LIST_DIR})
cmake_language(SET_DEPENDENCY_PROVIDER mirvel_cross_find_package
               SUPPORTED_METHODS FIND_PACKAGE)
