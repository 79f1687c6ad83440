# Checks the links the AppStream metainfo takes from the link configuration:
# which keys count (https addresses only, trimmed), and that the metainfo
# made with both links still validates without a word.
#
# Usage: cmake -DSOURCE_DIR=... -DWORK=... -P MetainfoLinksCheck.cmake
include(${SOURCE_DIR}/cmake/KuvroMetainfo.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Writes a property list whose dictionary holds `entries` and answers the
# links made from it.
function(links_of entries result)
  set(plist "${WORK}/AppConfiguration.plist")
  file(WRITE "${plist}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n${entries}</dict>\n</plist>\n")
  kuvro_metainfo_links("${plist}" made)
  set(${result} "${made}" PARENT_SCOPE)
endfunction()

set(website "<key>WebsiteURL</key>\n  <string>https://kuvro.example/</string>\n")
set(support "<key>SupportURL</key>\n  <string>\n    https://kuvro.example/support?topic=a&amp;b=c  </string>\n")
set(homepage_line "  <url type=\"homepage\">https://kuvro.example/</url>\n")
set(bugtracker_line "  <url type=\"bugtracker\">https://kuvro.example/support?topic=a&amp;b=c</url>\n")

function(expect_links entries expected)
  links_of("${entries}" made)
  if(NOT made STREQUAL expected)
    message(FATAL_ERROR "links of\n${entries}\nare\n${made}\nnot\n${expected}")
  endif()
endfunction()

expect_links("${website}${support}" "${homepage_line}${bugtracker_line}")
expect_links("${website}" "${homepage_line}")
expect_links("${support}" "${bugtracker_line}")
expect_links("" "")
expect_links("<key>WebsiteURL</key><string>http://kuvro.example/</string>\n" "")
expect_links("<key>WebsiteURL</key><string>HTTPS://kuvro.example/</string>\n" "")
expect_links("<key>WebsiteURL</key><string>   </string>\n" "")
expect_links("<key>WebsiteURL</key><integer>1</integer>\n" "")
expect_links("<key>PrivacyURL</key><string>https://kuvro.example/privacy</string>\n" "")

# No configuration at all: no links.
kuvro_metainfo_links("${WORK}/missing.plist" made)
if(NOT made STREQUAL "")
  message(FATAL_ERROR "links without a configuration: ${made}")
endif()

# The metainfo with both links validates as the installed one does.
links_of("${website}${support}" KUVRO_METAINFO_LINKS)
configure_file(${SOURCE_DIR}/resources/com.solvantrek.kuvro.metainfo.xml.in ${WORK}/com.solvantrek.kuvro.metainfo.xml @ONLY)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --strict --pedantic --format yaml
                        ${WORK}/com.solvantrek.kuvro.metainfo.xml
                OUTPUT_VARIABLE said ERROR_VARIABLE complained RESULT_VARIABLE valid)
if(NOT valid EQUAL 0 OR NOT "${said}${complained}" STREQUAL "")
  message(FATAL_ERROR "the metainfo with links does not validate:\n${said}${complained}")
endif()
file(READ ${WORK}/com.solvantrek.kuvro.metainfo.xml component)
if(NOT component MATCHES "<url type=\"homepage\">https://kuvro.example/</url>")
  message(FATAL_ERROR "the metainfo lacks its homepage:\n${component}")
endif()
file(REMOVE_RECURSE "${WORK}")
