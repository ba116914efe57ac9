find_package(GTest REQUIRED)

# mirvel_add_test(name SOURCES a.cpp ... LIBS lib ... [LABELS l ...]):
# one GoogleTest executable, registered with CTest.
function(mirvel_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  mirvel_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    MIRVEL_TESTDATA_DIR="${MIRVEL_TESTDATA_DIR}"
    MIRVEL_UNPACKED_TESTDATA_DIR="${MIRVEL_UNPACKED_TESTDATA_DIR}"
    MIRVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
