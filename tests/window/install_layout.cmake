# Installs the program's own files into a fresh prefix and checks the layout:
# the program folder with the executable and its almanac file, a launcher
# that reaches it, the generator, the desktop entry, the icon in the hicolor
# sizes, the man pages and the AppStream metainfo.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAM_DIR=... -DBINDIR=... -DDATADIR=... -P install_layout.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component program --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_file path)
  if(NOT EXISTS ${PREFIX}/${path} OR IS_DIRECTORY ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()
expect_file(${PROGRAM_DIR}/mirvel)
expect_file(${BINDIR}/mirvel)
expect_file(${DATADIR}/applications/mirvel.desktop)
expect_file(${DATADIR}/icons/hicolor/32x32/apps/mirvel.png)
expect_file(${PROGRAM_DIR}/data/mirvel.dat)
expect_file(${BINDIR}/mirvel-almanac)
foreach(size 16 24 48 64 128 256)
  expect_file(${DATADIR}/icons/hicolor/${size}x${size}/apps/mirvel.png)
endforeach()
expect_file(${DATADIR}/man/man1/mirvel.1.gz)
expect_file(${DATADIR}/man/man1/mirvel-almanac.1.gz)
expect_file(${DATADIR}/metainfo/com.example.mirvel.metainfo.xml)

# The launcher execs the program in the program folder, found from its own place.
file(READ ${PREFIX}/${BINDIR}/mirvel launcher)
if(NOT launcher MATCHES "exec \"\\$\\(dirname \"\\$\\(readlink -f \"\\$0\"\\)\"\\)/([^\"]+)\"")
  message(FATAL_ERROR "the launcher does not exec a program beside itself:\n${launcher}")
endif()
get_filename_component(target ${PREFIX}/${BINDIR}/${CMAKE_MATCH_1} ABSOLUTE)
get_filename_component(program ${PREFIX}/${PROGRAM_DIR}/mirvel ABSOLUTE)
if(NOT target STREQUAL program)
  message(FATAL_ERROR "the launcher runs ${target}, not the installed ${program}")
endif()
execute_process(COMMAND test -x ${PREFIX}/${BINDIR}/mirvel RESULT_VARIABLE notExecutable)
if(notExecutable)
  message(FATAL_ERROR "the launcher is not executable")
endif()

file(READ ${PREFIX}/${DATADIR}/applications/mirvel.desktop entry)
foreach(line "Type=Application" "Name=Mirvel" "Exec=mirvel" "Icon=mirvel")
  if(NOT entry MATCHES "(^|\n)${line}\n")
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
