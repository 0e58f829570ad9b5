# Texts that the C++ programs and the page share stand in JSON files (a flat
# object of strings, in UTF-8), read here when the project is configured and
# by web/make_site.py when the page's site is put together.
#
#   tavrix_text_literals(JSON file HEADER path NAMESPACE ns [UTF16] [ASCII])
#
# writes HEADER: one `inline constexpr` string view kName for every member
# name ("greeting" gives kGreeting), std::u16string_view with u"" literals
# when UTF16 is given, std::string_view otherwise. ASCII refuses any other
# character, for texts that must read the same in every code page. The
# header is written only when it changes, and the project is configured again
# when the JSON file does. Each folder that uses it includes this file, so
# that it also works in a project of its own (fuzz/ builds stats/).
include_guard(GLOBAL)

function(tavrix_text_literals)
  cmake_parse_arguments(PARSE_ARGV 0 arg "UTF16;ASCII" "JSON;HEADER;NAMESPACE" "")
  file(READ "${arg_JSON}" json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arg_JSON}")
  if(arg_UTF16)
    set(view_type "std::u16string_view")
    set(literal_prefix "u")
  else()
    set(view_type "std::string_view")
    set(literal_prefix "")
  endif()

  string(JSON count LENGTH "${json}")
  set(lines "")
  foreach(index RANGE 1 ${count})
    math(EXPR index "${index} - 1")
    string(JSON name MEMBER "${json}" ${index})
    string(JSON type TYPE "${json}" "${name}")
    if(NOT type STREQUAL "STRING")
      message(FATAL_ERROR "${arg_JSON}: \"${name}\" is not a text")
    endif()
    string(JSON text GET "${json}" "${name}")
    if(arg_ASCII AND NOT text MATCHES "^[\t\n\r -~]*$")
      message(FATAL_ERROR "${arg_JSON}: \"${name}\" holds a character outside ASCII")
    endif()
    # As a C++ literal: backslashes, quotes and line ends escaped.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(SUBSTRING "${name}" 0 1 first)
    string(SUBSTRING "${name}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND lines "inline constexpr ${view_type} k${first}${rest} = ${literal_prefix}\"${text}\";\n")
  endforeach()

  file(RELATIVE_PATH source "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.." "${arg_JSON}")
  set(tavrix_text_literals_content
"// Made from ${source} when the project is configured: edit that file.
#pragma once

#include <string_view>

namespace ${arg_NAMESPACE} {

${lines}
}  // namespace ${arg_NAMESPACE}
")
  file(CONFIGURE OUTPUT "${arg_HEADER}" CONTENT "@tavrix_text_literals_content@" @ONLY)
endfunction()
