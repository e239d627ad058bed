# vexal-calc [options] FILE / -e LINE: the document calculator.
#
# This file registers the tests (included by tests/CMakeLists.txt) and is the
# check they run (cmake -P). ARGS are the arguments separated by "|"; STDIN a
# file given as standard input. With EXPECTED the output must equal that
# file and the exit status be RC (default 0); with MATCH it must match the
# regular expression; with REFUSED the program must end with status 2, print
# nothing and give one line on standard error, matching MESSAGE when given.
# With PRISTINE (a folder) the
# run gets an empty data folder there and a copy of the input, and neither
# may change.

if(CMAKE_SCRIPT_MODE_FILE)
  string(REPLACE "|" ";" args "${ARGS}")
  if(PRISTINE)
    file(REMOVE_RECURSE "${PRISTINE}")
    file(MAKE_DIRECTORY "${PRISTINE}/data")
    file(COPY "${INPUT}" DESTINATION "${PRISTINE}")
    get_filename_component(doc "${INPUT}" NAME)
    set(INPUT "${PRISTINE}/${doc}")
    list(APPEND args --data "${PRISTINE}/data")
  endif()
  if(INPUT)
    list(APPEND args "${INPUT}")
  endif()
  if(STDIN)
    set(stdin INPUT_FILE "${STDIN}")
  endif()
  execute_process(COMMAND "${PROG}" ${args} ${stdin}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT DEFINED RC)
    set(RC 0)
  endif()
  if(REFUSED)
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks lines)
    if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
      message(FATAL_ERROR "wanted exit 2 and one line on stderr; got exit ${rc}, stderr:\n${err}")
    endif()
    if(MESSAGE AND NOT err MATCHES "${MESSAGE}")
      message(FATAL_ERROR "stderr does not match ${MESSAGE}:\n${err}")
    endif()
    return()
  endif()
  if(NOT rc EQUAL RC)
    message(FATAL_ERROR "wanted exit ${RC}, got ${rc}; stderr:\n${err}\nstdout:\n${out}")
  endif()
  if(EXPECTED)
    file(READ "${EXPECTED}" want)
    if(NOT out STREQUAL want)
      message(FATAL_ERROR "got:\n${out}\nwanted:\n${want}")
    endif()
  endif()
  if(MATCH AND NOT out MATCHES "${MATCH}")
    message(FATAL_ERROR "output does not match ${MATCH}:\n${out}")
  endif()
  if(PRISTINE)
    file(GLOB_RECURSE left RELATIVE "${PRISTINE}" "${PRISTINE}/*")
    file(READ "${INPUT}" after)
    file(READ "${SOURCE}" before)
    if(NOT left STREQUAL doc OR NOT after STREQUAL before)
      message(FATAL_ERROR "the run changed its folders: ${left}")
    endif()
  endif()
  return()
endif()

set(_data ${CMAKE_CURRENT_SOURCE_DIR}/data)
set(_fixed "--offline|--today|2024-03-06|--ini|${CMAKE_CURRENT_SOURCE_DIR}/golden/golden.ini")

add_test(NAME cli_calc_lines COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--set|misc.resultTabAlignRight=0|-e|x = 2|-e|x * 3 // six|-e|&y = 4|-e|y + 1|-e|20%|-e|nope + 1|-e|1/0"
  -DEXPECTED=${_data}/calc_lines.txt -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_standard_input COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|-" -DSTDIN=${_data}/calc_sheets.vxlx
  -DEXPECTED=${_data}/calc_sheets.txt -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_json COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--format|json" -DINPUT=${_data}/calc_sheets.vxlx
  -DEXPECTED=${_data}/calc_sheets.json -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_csv COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--format=csv" -DINPUT=${_data}/calc_sheets.vxlx
  -DEXPECTED=${_data}/calc_sheets.csv -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_settings COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--set|misc.roundingKind=0|--set|viewing.thousandsSep=|--set|misc.resultInd=->_|-e|1234.5 + 0.25"
  "-DMATCH=^1234.5 \\+ 0.25\t-> +1234.75    \n$" -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_strict_error COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--strict|-e|1|-e|nope + 1" -DRC=1 -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_strict_clean COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--strict|-e|1|-e|y = 2" -DRC=0 -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_calc_writes_nothing COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=--offline|--today|2024-03-06" -DINPUT=${_data}/calc_sheets.vxlx
  -DSOURCE=${_data}/calc_sheets.vxlx -DPRISTINE=${CMAKE_CURRENT_BINARY_DIR}/calc_pristine
  -P ${CMAKE_CURRENT_LIST_FILE})

# A line with the lines it uses (a variable, a reference, a block) and
# those that use it.
add_test(NAME cli_calc_explain COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--set|misc.resultTabAlignRight=0|--explain|3|-e|rent = 950 EUR|-e|food = 300 EUR|-e|rent + food|-e|~3 / 2|-e|subtotal|-e|# next|-e|f(rent) = rent * 2|-e|f(food)"
  -DEXPECTED=${_data}/calc_explain.txt -P ${CMAKE_CURRENT_LIST_FILE})

# A reference whose line was deleted is an error naming that line.
add_test(NAME cli_calc_deleted_reference COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  "-DARGS=${_fixed}|--set|misc.resultTabAlignRight=0|-e|5|-e|~!1 * 2 + ~1"
  "-DMATCH=\n~!1 \\* 2 \\+ ~1\t= !ERR: Line 1 was deleted\n$" -P ${CMAKE_CURRENT_LIST_FILE})

# Refused: a one-line message and status 2.
set(_refusals
  "bad_option=--frobnicate|x.vxlx"
  "missing_file=${CMAKE_CURRENT_BINARY_DIR}/no-such-document.vxlx"
  "folder=${_data}"
  "no_input=--offline"
  "file_and_lines=x.vxlx|-e|1"
  "two_files=a.vxlx|b.vxlx"
  "bad_format=--format|xml|-e|1"
  "bad_today=--today|2024-02-30|-e|1"
  "bad_setting=--set|useUnits=1|-e|1"
  "missing_value=-e"
  "missing_ini=--ini|${CMAKE_CURRENT_BINARY_DIR}/no-such.ini|-e|1"
  "missing_data=--data|${CMAKE_CURRENT_BINARY_DIR}/no-such-folder|-e|1"
  "explain_no_line=--explain|3|-e|1"
  "explain_bad_line=--explain|0|-e|1"
  "explain_as_json=--explain|1|--format|json|-e|1")
# A document that cannot be read is named, with the reason.
set(_message_missing_file "^vexal-calc: cannot read [^\n]*/no-such-document.vxlx: No such file")
set(_message_folder "^vexal-calc: cannot read [^\n]*/data: it is a folder\n$")
foreach(_r ${_refusals})
  string(REGEX REPLACE "=.*" "" _name "${_r}")
  string(REGEX REPLACE "^[^=]*=" "" _args "${_r}")
  add_test(NAME cli_calc_refuses_${_name} COMMAND ${CMAKE_COMMAND}
    -DPROG=$<TARGET_FILE:vexal-calc> "-DARGS=${_args}" -DREFUSED=ON
    "-DMESSAGE=${_message_${_name}}" -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
