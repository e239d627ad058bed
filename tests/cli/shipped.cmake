# The content shipped in data/: every sample, snippet and declaration file
# must calculate without an error line, with units and currencies on, offline
# and against the data folder the build lays beside the programs (so a "use"
# resolves locally or shows !FND). Constants files are also used with units
# off, and each of their names is read, since the units are cut off then.
#
# This file registers one test per file (included by tests/CMakeLists.txt)
# and is the check they run (cmake -P).

if(CMAKE_SCRIPT_MODE_FILE)
  set(args --strict --offline --today 2026-12-16 --set misc.useCurrencies=1)
  if(FIRST_START)
    # The settings of a first start: an empty settings file.
    file(WRITE "${FIRST_START}/first-start.ini" "")
    set(args --strict --offline --today 2026-12-16 --ini "${FIRST_START}/first-start.ini")
    execute_process(COMMAND "${PROG}" ${args} "${INPUT}"
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  elseif(CONSTANTS)
    # Used as a library file with units off: the unit after each value goes,
    # the value stays.
    get_filename_component(name "${INPUT}" NAME_WLE)
    file(STRINGS "${INPUT}" lines ENCODING UTF-8)
    set(reads -e "use ${name}")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^(//|#|')" AND line MATCHES "^(.*: *)?([A-Za-z_][A-Za-z0-9_]*) = [^ ]")
        list(APPEND reads -e "${CMAKE_MATCH_2}")
      endif()
    endforeach()
    list(LENGTH reads count)
    if(count LESS 4)
      message(FATAL_ERROR "no constants read from ${INPUT}")
    endif()
    execute_process(COMMAND "${PROG}" ${args} --set misc.useUnits=0 ${reads}
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  else()
    execute_process(COMMAND "${PROG}" ${args} --set misc.useUnits=1 "${INPUT}"
      OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vexal-calc ended with ${rc} ${err}\n${out}")
  endif()
  return()
endif()

set(_shipped ${PROJECT_SOURCE_DIR}/data)
file(GLOB_RECURSE _content CONFIGURE_DEPENDS RELATIVE ${_shipped}
  ${_shipped}/docs/*.vxlx ${_shipped}/library/*.vxlx)
foreach(_f ${_content})
  string(REGEX REPLACE "\\.vxlx$" "" _n "${_f}")
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" _n "${_n}")
  add_test(NAME cli_shipped_${_n} COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
    -DINPUT=${_shipped}/${_f} -P ${CMAKE_CURRENT_LIST_FILE})
  if(_f MATCHES "^library/__constants/")
    add_test(NAME cli_shipped_${_n}_without_units COMMAND ${CMAKE_COMMAND}
      -DPROG=$<TARGET_FILE:vexal-calc> -DINPUT=${_shipped}/${_f} -DCONSTANTS=ON
      -P ${CMAKE_CURRENT_LIST_FILE})
  endif()
endforeach()

# The tour shown at the very first start, in each of its languages,
# calculates without an error line under the settings a new user has.
file(GLOB _tours CONFIGURE_DEPENDS RELATIVE ${_shipped}/docs/samples
  ${_shipped}/docs/samples/vexal.basic*.vxlx)
foreach(_tour ${_tours})
  string(REGEX REPLACE "^vexal\\.basic~?([a-z]*)~?\\.vxlx$" "\\1" _lang "${_tour}")
  set(_name cli_first_start_tour)
  if(_lang)
    set(_name ${_name}_${_lang})
  endif()
  add_test(NAME ${_name} COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
    -DINPUT=${_shipped}/docs/samples/${_tour} -DFIRST_START=${CMAKE_CURRENT_BINARY_DIR}/${_name}
    -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
