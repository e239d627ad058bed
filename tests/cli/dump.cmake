# vexal-calc --dump FILE prints the loaded document as JSON.
#
# This file is both the registration of the tests (included by
# tests/CMakeLists.txt) and the check they run (cmake -P): with EXPECTED the
# output must equal that file; without it the program must refuse the input
# with exit status 2 and a one-line message, matching MESSAGE when given.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND "${PROG}" --dump ${INPUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(DEFINED EXPECTED)
    file(READ "${EXPECTED}" want)
    if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
      message(FATAL_ERROR "exit ${rc}, stderr: ${err}\ngot:\n${out}\nwanted:\n${want}")
    endif()
  else()
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks lines)
    if(NOT rc EQUAL 2 OR NOT lines EQUAL 1 OR NOT out STREQUAL "")
      message(FATAL_ERROR "wanted exit 2 and one line on stderr; got exit ${rc}, stderr:\n${err}")
    endif()
    if(MESSAGE AND NOT err MATCHES "${MESSAGE}")
      message(FATAL_ERROR "stderr does not match ${MESSAGE}:\n${err}")
    endif()
  endif()
  return()
endif()

add_test(NAME cli_dump_document COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/data/dump_sample.vxlx
  -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/data/dump_sample.json
  -P ${CMAKE_CURRENT_LIST_FILE})
# The total is the status-bar total of the active sheet, here the second.
add_test(NAME cli_dump_active_sheet_total COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/data/calc_sheets.vxlx
  -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/data/calc_sheets_dump.json
  -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_dump_missing_file COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -DINPUT=${CMAKE_CURRENT_BINARY_DIR}/no-such-document.vxlx
  "-DMESSAGE=^vexal-calc: cannot read [^\n]*/no-such-document.vxlx: No such file"
  -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_dump_folder COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/data "-DMESSAGE=: it is a folder\n$"
  -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME cli_dump_without_file COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -P ${CMAKE_CURRENT_LIST_FILE})
