# Checks the links the AppStream metainfo takes from the link configuration:
# which keys count (https addresses only, trimmed, in the property list's
# top-level dictionary as the program reads it: comments are no part of it),
# and that the metainfo made with both links still validates without a word.
#
# Usage: cmake -DSOURCE_DIR=... -DTOOL=<kuvro_metainfo_links> -DWORK=... -P MetainfoLinksCheck.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(template "${WORK}/links.in")
file(WRITE "${template}" "@KUVRO_METAINFO_LINKS@")

# Makes `output` from `template` with the links of the property list `plist`.
function(write_metainfo plist template output)
  execute_process(COMMAND "${TOOL}" "${plist}" "${template}" "${output}" RESULT_VARIABLE written
                  ERROR_VARIABLE complained)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${plist} failed (${written}): ${complained}")
  endif()
endfunction()

# Answers the links made from the property list `document`.
function(links_of_document document result)
  set(plist "${WORK}/AppConfiguration.plist")
  file(WRITE "${plist}" "${document}")
  write_metainfo("${plist}" "${template}" "${WORK}/links")
  file(READ "${WORK}/links" made)
  set(${result} "${made}" PARENT_SCOPE)
endfunction()

# Answers the links made from a property list whose dictionary holds `entries`.
function(links_of entries result)
  links_of_document("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n${entries}</dict>\n</plist>\n" made)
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
# Read as a property list: a link in a comment is no link, and a comment
# between a key and its string changes nothing.
expect_links("<!-- ${website}-->\n${support}" "${bugtracker_line}")
expect_links("<!--\n  <key>WebsiteURL</key>\n  <string>https://kuvro.example/</string>\n-->\n" "")
expect_links("<key>WebsiteURL</key><!-- the home page --><string>https://kuvro.example/</string>\n" "${homepage_line}")
# Only the top-level dictionary's keys are the configuration.
expect_links("<key>Mirror</key><dict>${website}</dict>\n" "")
# A document that is not a property list gives no links.
links_of_document("<plist><dict>${website}" made)
if(NOT made STREQUAL "")
  message(FATAL_ERROR "links of a broken property list: ${made}")
endif()

# No configuration at all: no links.
write_metainfo("${WORK}/missing.plist" "${template}" "${WORK}/links")
file(READ "${WORK}/links" made)
if(NOT made STREQUAL "")
  message(FATAL_ERROR "links without a configuration: ${made}")
endif()

# The metainfo with both links validates as the installed one does.
links_of("${website}${support}" made)
write_metainfo("${WORK}/AppConfiguration.plist" "${SOURCE_DIR}/resources/com.solvantrek.kuvro.metainfo.xml.in"
               "${WORK}/com.solvantrek.kuvro.metainfo.xml")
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
