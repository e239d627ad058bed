# Run after a test program is built (cmake -P): lists its tests and writes
# the CTest file OUT that registers them, one test per suite, so a suite's
# cases share one process. Stress tests (names with "Million") and tests
# that draw pages in a browser (names with "Browser") are registered one by
# one with the labels "slow" and "browser" instead, as before.
#
#   -D EXE=program -D OUT=file -D LABEL=folder -D WORKDIR=folder
#   [-D PER_CASE=ON]   one test per case for every test (the window tests)

execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${errors}\n${listing}")
endif()

# Bracket arguments keep names with any character as they are.
function(_vexal_quote out text)
  set(_eq "=")
  while(text MATCHES "\\]${_eq}\\]")
    string(APPEND _eq "=")
  endwhile()
  set(${out} "[${_eq}[${text}]${_eq}]" PARENT_SCOPE)
endfunction()

set(script "")
macro(_vexal_add name filter label)
  _vexal_quote(_name "${LABEL}/${name}")
  _vexal_quote(_filter "--gtest_filter=${filter}")
  _vexal_quote(_exe "${EXE}")
  _vexal_quote(_dir "${WORKDIR}")
  string(APPEND script "add_test(${_name} ${_exe} ${_filter})\n"
    "set_tests_properties(${_name} PROPERTIES WORKING_DIRECTORY ${_dir} "
    "LABELS ${label} ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
endmacro()

# A suite is flushed when the next one starts: its ordinary cases become one
# test (or one each with PER_CASE), its stress and browser cases one each.
set(suite "")
set(quick "")
macro(_vexal_flush)
  if(NOT suite STREQUAL "" AND NOT quick STREQUAL "")
    if(PER_CASE)
      foreach(_case IN LISTS quick)
        _vexal_add("${suite}.${_case}" "${suite}.${_case}" "${LABEL}")
      endforeach()
    else()
      _vexal_add("${suite}" "${suite}.*-*Million*:*Browser*" "${LABEL}")
    endif()
  endif()
  set(quick "")
endmacro()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  # Comments such as "# GetParam() = ..." follow two blanks.
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    _vexal_flush()
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  +([^ ]+)$" AND NOT suite STREQUAL "")
    set(case "${CMAKE_MATCH_1}")
    set(full "${suite}.${case}")
    math(EXPR count "${count} + 1")
    if(full MATCHES "Million")
      _vexal_add("${full}" "${full}" slow)
    elseif(full MATCHES "Browser")
      _vexal_add("${full}" "${full}" browser)
    else()
      list(APPEND quick "${case}")
    endif()
  endif()
endforeach()
_vexal_flush()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no tests:\n${listing}")
endif()
file(WRITE "${OUT}" "${script}")
