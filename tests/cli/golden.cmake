# Golden documents: vexal-calc must print, for every tests/golden/NAME.vxlx,
# the text of tests/golden/NAME.txt beside it. The calculation is offline,
# with a fixed today and the settings of tests/golden/golden.ini; a file
# NAME.args adds options, one per line.
#
# This file registers one test per document (included by
# tests/CMakeLists.txt) and is the check they run (cmake -P). With
# -DREGENERATE=ON it writes the expected text instead of comparing: that is
# what tests/golden/regenerate.sh does, on purpose only.

if(CMAKE_SCRIPT_MODE_FILE)
  get_filename_component(dir "${INPUT}" DIRECTORY)
  get_filename_component(name "${INPUT}" NAME_WLE)
  set(args --offline --today 2025-01-15 --ini "${dir}/golden.ini")
  if(EXISTS "${dir}/${name}.args")
    file(STRINGS "${dir}/${name}.args" extra)
    list(APPEND args ${extra})
  endif()
  execute_process(COMMAND "${PROG}" ${args} "${INPUT}" WORKING_DIRECTORY "${dir}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vexal-calc ended with ${rc}: ${err}")
  endif()
  set(expected "${dir}/${name}.txt")
  if(REGENERATE)
    file(WRITE "${expected}" "${out}")
    message(STATUS "wrote ${expected}")
  else()
    file(READ "${expected}" want)
    if(NOT out STREQUAL want)
      message(FATAL_ERROR "${name}: output differs from ${expected}\ngot:\n${out}\nwanted:\n${want}")
    endif()
  endif()
  return()
endif()

file(GLOB _golden CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/golden/*.vxlx)
foreach(_g ${_golden})
  get_filename_component(_n ${_g} NAME_WLE)
  add_test(NAME cli_golden_${_n} COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
    -DINPUT=${_g} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
