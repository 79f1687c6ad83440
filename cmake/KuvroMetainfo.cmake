# kuvro_metainfo_links(<plist> <variable>)
# Sets <variable> to the AppStream <url> elements for the links the build's
# link configuration (an XML property list, resources/AppConfiguration.plist)
# gives, under the rules the program applies to them: a key's string, trimmed,
# counts only when it is an https address. WebsiteURL is the homepage;
# SupportURL, where a user takes a problem, is the bug tracker. A link the
# configuration does not give is left out (and so is every link of a
# property list that is not XML).
function(kuvro_metainfo_links plist variable)
  set(links "")
  if(EXISTS "${plist}")
    file(READ "${plist}" text)
    foreach(pair IN ITEMS "WebsiteURL=homepage" "SupportURL=bugtracker")
      string(REPLACE "=" ";" pair "${pair}")
      list(GET pair 0 key)
      list(GET pair 1 type)
      if(text MATCHES "<key>${key}</key>[ \t\r\n]*<string>([^<]*)</string>")
        string(STRIP "${CMAKE_MATCH_1}" address)
        if(address MATCHES "^https://[^ \t\r\n]+$")
          string(APPEND links "  <url type=\"${type}\">${address}</url>\n")
        endif()
      endif()
    endforeach()
  endif()
  set(${variable} "${links}" PARENT_SCOPE)
endfunction()
