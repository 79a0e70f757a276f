# qv_add_test_suites(<target> [TESTS_PER_PROCESS <n>] [WEIGHT <w>]
#                    [LABELS <label>...] [ENVIRONMENT <VAR=value>...]
#                    [ENVIRONMENT_MODIFICATION <VAR=op:value>...])
#
# Adds the GoogleTest program <target> to ctest with one test (one process)
# for some <n> tests, rather than one process for each test: the start of a
# sanitized process (relocating a large program) and its exit leak scan cost
# as much as a test. Whole suites that follow one another in the program go
# together while they hold at most <n> tests; a suite of more than <n> tests
# is run in shares of at most <n> tests (the program's own sharding), so
# that a long suite does not hold up the run. The ctest names are
# "<target>:<Suite>,<Suite>..." and "<target>:<Suite>:<k>of<m>"; a failing
# test is named in the program's output, which the presets print.
# The list of suites is taken from the program after each link, so adding a
# test needs no new configure. <w> is a rough cost of one test (processes
# that start other processes cost more), for ctest to start the long ones
# first when it has no times of its own yet.
#
# With QV_CTEST_EACH_TEST=ON every test is its own ctest test again
# (gtest_discover_tests), for picking single tests with ctest -R.
option(QV_CTEST_EACH_TEST "Run each GoogleTest test in a process of its own under ctest" OFF)

function(qv_add_test_suites target)
  cmake_parse_arguments(ARG "" "TESTS_PER_PROCESS;WEIGHT" "LABELS;ENVIRONMENT;ENVIRONMENT_MODIFICATION" ${ARGN})
  if(NOT ARG_TESTS_PER_PROCESS)
    set(ARG_TESTS_PER_PROCESS 1000000)
  endif()
  if(NOT ARG_WEIGHT)
    set(ARG_WEIGHT 1)
  endif()
  set(labels ${target} ${ARG_LABELS})

  if(QV_CTEST_EACH_TEST)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}"
                         ENVIRONMENT "${ARG_ENVIRONMENT}" ENVIRONMENT_MODIFICATION "${ARG_ENVIRONMENT_MODIFICATION}")
    return()
  endif()

  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_ctest.cmake)
  # Listing the tests loads the program as a test run does, without the
  # exit leak scan (nothing runs).
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${ARG_ENVIRONMENT}
            ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D OUTPUT=${list_file}
                             -D LIST_VARIABLE=qv_suites -P ${QV_CMAKE_DIR}/gtest_list_suites.cmake
    BYPRODUCTS ${list_file}
    VERBATIM)

  # What ctest reads: the suites the last link listed, each with the
  # program's environment and labels.
  # The program's environment after the sharing variables (if any).
  set(environment_words "")
  if(ARG_ENVIRONMENT)
    set(environment_words " [==[${ARG_ENVIRONMENT}]==]")
  endif()
  set(script "")
  string(APPEND script
    "set(qv_suites \"\")\n"
    "if(EXISTS [==[${list_file}]==])\n"
    "  include([==[${list_file}]==])\n"
    "else()\n"
    "  add_test([==[${target}:NOT_BUILT]==] [==[${target}_NOT_BUILT]==])\n"
    "endif()\n"
    "function(qv_run name filter count sharing)\n"
    "  math(EXPR cost \"\${count} * ${ARG_WEIGHT}\")\n"
    "  set(environment \${sharing}${environment_words})\n"
    "  add_test(\"\${name}\" [==[$<TARGET_FILE:${target}>]==] \"--gtest_filter=\${filter}\")\n"
    "  set_tests_properties(\"\${name}\" PROPERTIES\n"
    "    WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "    LABELS [==[${labels}]==]\n"
    "    COST \${cost}\n"
    "    ENVIRONMENT \"\${environment}\"\n"
    "    ENVIRONMENT_MODIFICATION [==[${ARG_ENVIRONMENT_MODIFICATION}]==]\n"
    "    SKIP_REGULAR_EXPRESSION [==[qv: every test of this run was skipped]==])\n"
    "endfunction()\n"
    "set(group_names \"\")\n"
    "set(group_filter \"\")\n"
    "set(group_count 0)\n"
    "macro(qv_close_group)\n"
    "  if(group_count GREATER 0)\n"
    "    qv_run(\"${target}:\${group_names}\" \"\${group_filter}\" \${group_count} \"\")\n"
    "  endif()\n"
    "  set(group_names \"\")\n"
    "  set(group_filter \"\")\n"
    "  set(group_count 0)\n"
    "endmacro()\n"
    "foreach(entry IN LISTS qv_suites)\n"
    "  string(REPLACE \"|\" \";\" entry \"\${entry}\")\n"
    "  list(GET entry 0 suite)\n"
    "  list(GET entry 1 count)\n"
    "  if(count GREATER ${ARG_TESTS_PER_PROCESS})\n"
    "    math(EXPR shares \"(\${count} + ${ARG_TESTS_PER_PROCESS} - 1) / ${ARG_TESTS_PER_PROCESS}\")\n"
    "    math(EXPR last \"\${shares} - 1\")\n"
    "    foreach(share RANGE \${last})\n"
    "      math(EXPR ordinal \"\${share} + 1\")\n"
    "      math(EXPR share_count \"(\${count} + \${share}) / \${shares}\")\n"
    "      qv_run(\"${target}:\${suite}:\${ordinal}of\${shares}\" \"\${suite}.*\" \${share_count}\n"
    "             \"GTEST_TOTAL_SHARDS=\${shares};GTEST_SHARD_INDEX=\${share}\")\n"
    "    endforeach()\n"
    "  else()\n"
    "    math(EXPR together \"\${group_count} + \${count}\")\n"
    "    if(together GREATER ${ARG_TESTS_PER_PROCESS})\n"
    "      qv_close_group()\n"
    "    endif()\n"
    "    if(group_count GREATER 0)\n"
    "      string(APPEND group_names \",\")\n"
    "      string(APPEND group_filter \":\")\n"
    "    endif()\n"
    "    string(APPEND group_names \"\${suite}\")\n"
    "    string(APPEND group_filter \"\${suite}.*\")\n"
    "    math(EXPR group_count \"\${group_count} + \${count}\")\n"
    "  endif()\n"
    "endforeach()\n"
    "qv_close_group()\n")
  file(GENERATE OUTPUT ${ctest_file} CONTENT "${script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_file})
endfunction()
