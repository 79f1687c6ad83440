# Installs the build into a fresh folder, as `cmake --install` does, and checks
# what a packager, a desktop menu or a software centre sees: the program
# keeps its debug information (for a debug-symbol package) and
# `cmake --install --strip` takes it away; kuvro(1) is there; the desktop entry, the icon and the AppStream
# metainfo all carry the program's one id; desktop-file-validate and
# appstreamcli validate pass them without a word (errors, warnings, hints and
# pedantic notes alike); the newest release the metainfo names is the version
# the build says it is; the licence of the fonts embedded in the program and
# their notices are beside its documentation.
#
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -DID=... -DVERSION=... -DDEBUG_INFO=ON|OFF
#              -P InstallCheck.cmake
# DEBUG_INFO says whether the build type compiles with debug information.

# Installs into PREFIX, with `extra` arguments, and answers the installed
# program's section headers in `sections`.
function(install_and_read_sections sections)
  file(REMOVE_RECURSE "${PREFIX}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${ARGN}
                  RESULT_VARIABLE installed OUTPUT_QUIET)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install ${ARGN} failed: ${installed}")
  endif()
  set(program "${PREFIX}/bin/kuvro")
  if(NOT EXISTS "${program}")
    message(FATAL_ERROR "no program at ${program}")
  endif()
  execute_process(COMMAND readelf --section-headers --wide "${program}" OUTPUT_VARIABLE read_sections
                  RESULT_VARIABLE read)
  if(NOT read EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${program}")
  endif()
  set(${sections} "${read_sections}" PARENT_SCOPE)
endfunction()

install_and_read_sections(stripped --strip)
if(stripped MATCHES "\\.debug_info|\\.symtab")
  message(FATAL_ERROR "cmake --install --strip left the program's symbols in place")
endif()
install_and_read_sections(sections)
if(NOT sections MATCHES "\\.symtab")
  message(FATAL_ERROR "cmake --install stripped the program")
endif()
if(DEBUG_INFO AND NOT sections MATCHES "\\.debug_info")
  message(FATAL_ERROR "cmake --install left out the program's debug information")
endif()

set(manual "${PREFIX}/share/man/man1/kuvro.1")
if(NOT EXISTS "${manual}")
  message(FATAL_ERROR "no manual page at ${manual}")
endif()
file(READ "${manual}" manual_text)
if(NOT manual_text MATCHES "\"Kuvro ${VERSION}\"")
  message(FATAL_ERROR "the manual page does not name version ${VERSION}")
endif()

# Runs a validator and fails with what it said unless it passed without a word.
function(expect_silent)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE said ERROR_VARIABLE complained RESULT_VARIABLE valid)
  if(NOT valid EQUAL 0 OR NOT "${said}${complained}" STREQUAL "")
    message(FATAL_ERROR "${ARGN}:\n${said}${complained}")
  endif()
endfunction()

set(entry "${PREFIX}/share/applications/${ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${ID}.metainfo.xml")
foreach(file IN ITEMS "${entry}" "${metainfo}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
expect_silent("${DESKTOP_FILE_VALIDATE}" "${entry}")
# In the YAML report a pass without issues is empty, in any language.
find_program(APPSTREAMCLI appstreamcli REQUIRED)
expect_silent("${APPSTREAMCLI}" validate --no-net --strict --pedantic --format yaml "${metainfo}")
# The tree as a software centre reads it: the metainfo's launchable is there.
expect_silent("${APPSTREAMCLI}" validate-tree --no-net --strict --pedantic --format yaml "${PREFIX}")

# The icon the entry names is installed under the same id, where the icon
# theme looks for it.
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
if(NOT icon_line STREQUAL "Icon=${ID}")
  message(FATAL_ERROR "the desktop entry's icon is \"${icon_line}\", not Icon=${ID}")
endif()
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/${ID}.svg")
if(NOT EXISTS "${icon}")
  message(FATAL_ERROR "no icon at ${icon}")
endif()
# Beside it, PNG renderings of the sizes they are filed under.
foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
  set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${ID}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "no icon at ${png}")
  endif()
  # The signature, then the header chunk's width and height (4 bytes each).
  file(READ "${png}" header LIMIT 24 HEX)
  math(EXPR expected_side "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${expected_side}" 2 -1 side_digits)
  string(LENGTH "${side_digits}" digits)
  math(EXPR padding "8 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  set(side "${zeros}${side_digits}")
  if(NOT header STREQUAL "89504e470d0a1a0a0000000d49484452${side}${side}")
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG image (${header})")
  endif()
endforeach()

file(READ "${metainfo}" component)
string(REGEX MATCH "<id>[^<]*</id>" component_id "${component}")
if(NOT component_id STREQUAL "<id>${ID}</id>")
  message(FATAL_ERROR "the metainfo's id is ${component_id}, not ${ID}")
endif()
string(REGEX MATCH "<release version=\"[^\"]*\"" newest_release "${component}")
if(NOT newest_release STREQUAL "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the newest release in the metainfo (${newest_release}) is not version ${VERSION}")
endif()

# The embedded fonts' licence (Apache 2.0) and the notices it asks to pass on.
set(documentation "${PREFIX}/share/doc/kuvro")
foreach(file IN ITEMS FONTS Apache-2.0)
  if(NOT EXISTS "${documentation}/${file}")
    message(FATAL_ERROR "no ${file} in ${documentation}")
  endif()
endforeach()
file(READ "${documentation}/Apache-2.0" licence)
if(NOT licence MATCHES "Apache License[ \n]+Version 2.0, January 2004" OR NOT licence MATCHES "END OF TERMS AND CONDITIONS")
  message(FATAL_ERROR "${documentation}/Apache-2.0 is not the whole Apache License 2.0")
endif()
file(READ "${documentation}/FONTS" notices)
foreach(credit IN ITEMS "Open Sans" "Google Corporation" "Material Icons" "Material Design Authors" "Apache License, Version 2.0")
  string(FIND "${notices}" "${credit}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${documentation}/FONTS does not name ${credit}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
