# Run at build time, after a test program links: asks the program for its
# tests (--gtest_list_tests) and writes, for ctest, the list of its suites
# with the number of tests each runs (disabled tests left out).
#   -D TEST_EXECUTABLE=<program> -D OUTPUT=<file> -D LIST_VARIABLE=<name>
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
set(count 0)
macro(close_suite)
  if(NOT suite STREQUAL "" AND count GREATER 0)
    list(APPEND suites "${suite}|${count}")
  endif()
endmacro()
foreach(line IN LISTS lines)
  # Comments carry the type or value parameter: not part of the name.
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line MATCHES "^  ([^ ]+)$")
    if(NOT suite_disabled AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR count "${count} + 1")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.$")
    close_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(count 0)
    set(suite_disabled OFF)
    if(suite MATCHES "(^|/)DISABLED_")
      set(suite_disabled ON)
    endif()
  endif()
endforeach()
close_suite()

set(content "set(${LIST_VARIABLE} [==[${suites}]==])\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
