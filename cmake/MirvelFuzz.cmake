# Fuzzing with libFuzzer (clang only), under AddressSanitizer and
# UndefinedBehaviorSanitizer: -DMIRVEL_FUZZ=ON builds every library of the
# project with the fuzzer's coverage and the sanitizers, and each fuzz folder
# (tests/fuzz, tests/<area>/fuzz) adds its targets with mirvel_add_fuzzer.
# scripts/test-fuzz builds them in build-fuzz and runs each for a minute.
option(MIRVEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(MIRVEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MIRVEL_FUZZ needs clang (CC=clang CXX=clang++), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  set(MIRVEL_FUZZ_SANITIZERS address,undefined)
  add_compile_options(-fsanitize=fuzzer-no-link,${MIRVEL_FUZZ_SANITIZERS}
                      -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  # The almanac's tables are built at compile time, past clang's default limit.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fconstexpr-steps=100000000>)
  add_link_options(-fsanitize=${MIRVEL_FUZZ_SANITIZERS})
  # The standard library's own checks too: a span cut past its page aborts,
  # though the bytes beyond may still lie within a buffer AddressSanitizer allows.
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

# mirvel_add_fuzzer(NAME SOURCES a.cpp ... [LIBS lib ...] SEEDS file ...):
# the libFuzzer executable ${PROJECT_BINARY_DIR}/fuzz/NAME, its function
# LLVMFuzzerTestOneInput in SOURCES, and its seed files copied to
# ${PROJECT_BINARY_DIR}/fuzz/NAME.seeds/. Nothing when MIRVEL_FUZZ is off.
function(mirvel_add_fuzzer name)
  if(NOT MIRVEL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  mirvel_warnings(${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  set(seeds_dir ${PROJECT_BINARY_DIR}/fuzz/${name}.seeds)
  set(copies)
  foreach(seed IN LISTS F_SEEDS)
    get_filename_component(seed_name ${seed} NAME)
    add_custom_command(OUTPUT ${seeds_dir}/${seed_name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds_dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${seed} ${seeds_dir}/${seed_name}
      DEPENDS ${seed} VERBATIM)
    list(APPEND copies ${seeds_dir}/${seed_name})
  endforeach()
  add_custom_target(${name}_seeds ALL DEPENDS ${copies})
  add_dependencies(${name} ${name}_seeds)
endfunction()

# Adds every fuzz folder: tests/fuzz and tests/<area>/fuzz.
function(mirvel_add_fuzz_folders)
  file(GLOB folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/fuzz
       ${PROJECT_SOURCE_DIR}/tests/*/fuzz)
  foreach(folder IN LISTS folders)
    if(EXISTS ${folder}/CMakeLists.txt)
      file(RELATIVE_PATH binary ${PROJECT_SOURCE_DIR} ${folder})
      add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/${binary})
    endif()
  endforeach()
endfunction()
