# A document, expression or file name holding terminal escape sequences
# (set the title, clear the screen, colours) reaches neither standard output
# nor standard error as such: the control characters are written as \xNN,
# in the text and CSV output, with --engine and in error messages.

if(CMAKE_SCRIPT_MODE_FILE)
  string(ASCII 27 esc)
  string(ASCII 7 bel)
  set(attack "${esc}[31mred${bel}${esc}[2J")
  file(MAKE_DIRECTORY "${WORK}")
  file(WRITE "${WORK}/escapes.vxlx" "x = 2 // ${attack}\n'${attack}'\n")
  # Each run is checked alone: the brackets of the sequences would keep a
  # list of runs from splitting.
  function(check_run)
    execute_process(COMMAND "${PROG}" ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err)
    foreach(stream out err)
      if("${${stream}}" MATCHES "[${esc}${bel}]")
        message(FATAL_ERROR "a control character reached std${stream}:\n${${stream}}")
      endif()
    endforeach()
    if(NOT "${out}${err}" MATCHES "\\\\x1b\\[31mred\\\\x07")
      message(FATAL_ERROR "the sequence is not shown escaped:\nout: ${out}\nerr: ${err}")
    endif()
  endfunction()
  check_run(--offline "${WORK}/escapes.vxlx")
  check_run(--offline --format csv "${WORK}/escapes.vxlx")
  check_run(--engine "'${attack}'")
  check_run(--offline "${WORK}/escapes.vxlx" --export "${WORK}/no-${attack}/out.txt")
  return()
endif()

add_test(NAME cli_terminal_escapes_shown COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
  -DWORK=${CMAKE_CURRENT_BINARY_DIR}/terminal_escapes -P ${CMAKE_CURRENT_LIST_FILE})
