# Installs the build into a fresh folder, as `cmake --install` does, and checks
# what a packager or a desktop menu sees: the program carries no debug
# information, and the desktop entry passes desktop-file-validate without a
# word (errors, warnings and hints alike).
#
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(program "${PREFIX}/bin/kuvro")
if(NOT EXISTS "${program}")
  message(FATAL_ERROR "no program at ${program}")
endif()
execute_process(COMMAND readelf --section-headers --wide "${program}" OUTPUT_VARIABLE sections RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${program}")
endif()
if(sections MATCHES "\\.debug_info|\\.symtab")
  message(FATAL_ERROR "the installed program is not stripped")
endif()

set(entry "${PREFIX}/share/applications/kuvro.desktop")
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${entry}" OUTPUT_VARIABLE said ERROR_VARIABLE complained RESULT_VARIABLE valid)
if(NOT valid EQUAL 0 OR NOT "${said}${complained}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${said}${complained}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
