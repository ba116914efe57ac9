# Qt Test executables for the window and its links, and their shared helpers:
# almanac fixtures made with SQLite, an error-box closer and a recording
# address opener. Included by tests/links and tests/window.
include_guard(GLOBAL)
if(NOT MIRVEL_BUILD_GUI OR WIN32)
  # A build without the window, or with the Win32 widget set, has no Qt to test here.
  function(mirvel_add_qt_test)
  endfunction()
  return()
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
find_package(SQLite3 REQUIRED)

add_library(mirvel_window_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp)
set_target_properties(mirvel_window_test_support PROPERTIES AUTOMOC ON)
target_include_directories(mirvel_window_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirvel_window_test_support PUBLIC mirvel::window mirvel::widgetset Qt6::Test
  PRIVATE SQLite::SQLite3)
mirvel_warnings(mirvel_window_test_support)

# mirvel_add_qt_test(name SOURCES a.cpp ... [LIBS lib ...] [LABELS l ...]): one
# Qt Test executable under the offscreen platform, registered with CTest. A
# modal box that a test forgets to close fails that test within 30 seconds.
function(mirvel_add_qt_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  mirvel_warnings(${name})
  target_link_libraries(${name} PRIVATE mirvel_window_test_support ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=30000")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
