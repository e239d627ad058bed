# vexal-calc FILE --export OUT / --print OUT on the fixture of
# tests/golden/export: the bytes of TXT, CSV, HTML and the printed page are
# compared with the files beside it (tests/golden/regenerate.sh writes them
# again on purpose), RTF by its structure, PDF by its text (pdftotext), the
# CSV files also by their cells (read back with Python's csv reader) and the
# workbook by its cells (read back with openpyxl).

if(CMAKE_SCRIPT_MODE_FILE)
  set(dir "${SOURCE}/tests/golden/export")
  set(out "${WORK}/export-${CASE}")
  file(REMOVE_RECURSE "${out}")
  file(MAKE_DIRECTORY "${out}")
  set(args --offline --today 2025-01-15 --ini "${SOURCE}/tests/golden/golden.ini")
  macro(run_calc)
    execute_process(COMMAND "${PROG}" ${args} ${ARGN} WORKING_DIRECTORY "${out}"
      OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE rc)
  endmacro()
  macro(expect_rc want)
    if(NOT rc EQUAL ${want})
      message(FATAL_ERROR "${CASE}: vexal-calc ended with ${rc}, wanted ${want}: ${stderr}")
    endif()
  endmacro()
  macro(golden produced expected)
    if(REGENERATE)
      file(COPY_FILE "${produced}" "${dir}/${expected}")
      message(STATUS "wrote ${dir}/${expected}")
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${produced}" "${dir}/${expected}"
        RESULT_VARIABLE differs)
      if(differs)
        file(READ "${produced}" got)
        message(FATAL_ERROR "${CASE}: ${produced} differs from ${dir}/${expected}:\n${got}")
      endif()
    endif()
  endmacro()
  function(expect_in text)
    foreach(want IN LISTS ARGN)
      string(FIND "${text}" "${want}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${CASE}: no \"${want}\" in:\n${text}")
      endif()
    endforeach()
  endfunction()

  if(CASE MATCHES "^(txt|csv|html)$")
    run_calc("${dir}/budget.vxlx" --export "${out}/budget.${CASE}")
    expect_rc(0)
    golden("${out}/budget.${CASE}" "budget.${CASE}")
    run_calc("${dir}/budget.vxlx" --export "${out}/savings.${CASE}" --sheet Savings)
    expect_rc(0)
    golden("${out}/savings.${CASE}" "savings.${CASE}")
    if(CASE STREQUAL "csv" AND NOT REGENERATE)
      # Read back as a spreadsheet imports them, with a decimal point and
      # with a decimal comma in the settings.
      set(commas --set viewing.decimalSep=, --set viewing.thousandsSep=.)
      run_calc("${dir}/budget.vxlx" --export "${out}/comma.csv" ${commas})
      expect_rc(0)
      foreach(read "budget.csv;," "comma.csv;\;")
        list(GET read 0 file)
        list(GET read 1 separator)
        execute_process(COMMAND "${PYTHON}" "${SOURCE}/tests/cli/csv_check.py" "${out}/${file}"
          "${separator}" RESULT_VARIABLE prc OUTPUT_VARIABLE pout ERROR_VARIABLE perr)
        if(NOT prc EQUAL 0)
          message(FATAL_ERROR "csv: ${file}: ${pout}${perr}")
        endif()
      endforeach()
    endif()
  elseif(CASE STREQUAL "print")
    run_calc("${dir}/budget.vxlx" --print "${out}/page.html")
    expect_rc(0)
    golden("${out}/page.html" "print.html")
  elseif(CASE STREQUAL "rtf")
    run_calc("${dir}/budget.vxlx" --export "${out}/budget.rtf")
    expect_rc(0)
    file(READ "${out}/budget.rtf" rtf)
    string(REGEX MATCHALL "\\\\\\*\\\\generator" generators "${rtf}")
    list(LENGTH generators count)
    if(NOT rtf MATCHES "^{\\\\rtf1.*{\\\\fonttbl.*{\\\\colortbl.*}\n?$" OR NOT count EQUAL 1)
      message(FATAL_ERROR "rtf: not one complete document with one generator group:\n${rtf}")
    endif()
    # A tab stop lines the results up after the inputs.
    expect_in("${rtf}" "rent " "Car:" "period" "hidden" "\\b " "\\i " "\\u9552?" "\\pard\\fi120\\tx")
  elseif(CASE STREQUAL "pdf")
    foreach(kind export print)
      run_calc("${dir}/budget.vxlx" --${kind} "${out}/${kind}.pdf")
      expect_rc(0)
      execute_process(COMMAND pdftotext -layout "${out}/${kind}.pdf" - OUTPUT_VARIABLE text
        RESULT_VARIABLE prc)
      if(NOT prc EQUAL 0)
        message(FATAL_ERROR "pdf: pdftotext failed on ${kind}.pdf")
      endif()
      expect_in("${text}" "500.00" "1 242.09")
      file(GLOB leftovers "${out}/*.html")
      if(leftovers)
        message(FATAL_ERROR "pdf: the page was left behind: ${leftovers}")
      endif()
    endforeach()
    expect_in("${text}" "Monthly costs" "Food" "TOTAL" "phone & \"net\" <fast>")
  elseif(CASE STREQUAL "xlsx")
    run_calc("${dir}/budget.vxlx" --export "${out}/budget.xlsx")
    expect_rc(0)
    execute_process(COMMAND "${PYTHON}" "${SOURCE}/tests/cli/xlsx_check.py" "${out}/budget.xlsx"
      RESULT_VARIABLE prc OUTPUT_VARIABLE pout ERROR_VARIABLE perr)
    if(NOT prc EQUAL 0)
      message(FATAL_ERROR "xlsx: ${pout}${perr}")
    endif()
  elseif(CASE STREQUAL "chromium")
    # HTML and quotes in the document are text on the page a browser shows.
    run_calc("${dir}/budget.vxlx" --print "${out}/page.html")
    expect_rc(0)
    run_calc("${dir}/budget.vxlx" --export "${out}/export.html")
    expect_rc(0)
    foreach(page page export)
      # A profile of its own, and a proxy on a closed local port, so the
      # browser reaches nothing beyond the file.
      file(MAKE_DIRECTORY "${out}/profile-${page}")
      execute_process(COMMAND "${CHROMIUM}" --headless --no-sandbox --disable-gpu
        --user-data-dir=${out}/profile-${page} --no-first-run --disable-background-networking
        --disable-component-update --disable-sync --disable-extensions
        --proxy-server=127.0.0.1:9 --dump-dom "file://${out}/${page}.html"
        OUTPUT_VARIABLE dom ERROR_QUIET TIMEOUT 90 RESULT_VARIABLE crc)
      if(NOT crc EQUAL 0)
        message(FATAL_ERROR "chromium: ${crc} on ${page}.html")
      endif()
      # Entities end in ";", a list separator here: compared as "@".
      string(REPLACE ";" "@" dom "${dom}")
      expect_in("${dom}" "phone &amp@ \"net\" &lt@fast&gt@" "&lt@i&gt@\"quoted\"&lt@/i&gt@")
      if(dom MATCHES "<fast>|<i>")
        message(FATAL_ERROR "chromium: the document's text became markup in ${page}.html:\n${dom}")
      endif()
    endforeach()
  elseif(CASE STREQUAL "nopdf")
    # Without a converter on the path the page is written instead, and said so.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${out} "${PROG}" ${args}
      "${dir}/budget.vxlx" --export "${out}/budget.pdf" WORKING_DIRECTORY "${out}"
      ERROR_VARIABLE stderr RESULT_VARIABLE rc)
    expect_rc(0)
    if(EXISTS "${out}/budget.pdf" OR NOT EXISTS "${out}/budget.html" OR
        NOT stderr MATCHES "wrote .*budget.html instead")
      message(FATAL_ERROR "nopdf: no HTML in place of the PDF: ${stderr}")
    endif()
  elseif(CASE STREQUAL "sidefiles")
    # Links planted where files on the way used to be made are never written
    # through; without a converter an existing page is not overwritten; a
    # failing converter leaves the old PDF.
    foreach(side "budget.xlsx.partial" "budget.tmp.html" "page.tmp.html")
      file(CREATE_LINK "${out}/victim-${side}" "${out}/${side}" SYMBOLIC)
    endforeach()
    run_calc("${dir}/budget.vxlx" --export "${out}/budget.xlsx")
    expect_rc(0)
    run_calc("${dir}/budget.vxlx" --export "${out}/budget.pdf")
    expect_rc(0)
    run_calc("${dir}/budget.vxlx" --print "${out}/page.pdf")
    expect_rc(0)
    file(GLOB victims "${out}/victim-*")
    file(GLOB sides "${out}/.*")
    if(victims OR sides OR IS_SYMLINK "${out}/budget.xlsx")
      message(FATAL_ERROR "sidefiles: written through a link or left behind: ${victims} ${sides}")
    endif()

    file(WRITE "${out}/budget.html" "mine")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${out} "${PROG}" ${args}
      "${dir}/budget.vxlx" --export "${out}/budget.pdf" WORKING_DIRECTORY "${out}"
      ERROR_VARIABLE stderr RESULT_VARIABLE rc)
    expect_rc(0)
    file(READ "${out}/budget.html" kept)
    if(NOT kept STREQUAL "mine" OR NOT EXISTS "${out}/budget (2).html" OR
        NOT stderr MATCHES "wrote .*budget \\(2\\).html instead")
      message(FATAL_ERROR "sidefiles: the existing page was not kept: ${stderr}")
    endif()

    file(MAKE_DIRECTORY "${out}/failing")
    file(WRITE "${out}/failing/wkhtmltopdf" "#!/bin/sh\nexit 1\n")
    file(CHMOD "${out}/failing/wkhtmltopdf" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(READ "${out}/budget.pdf" before HEX)
    foreach(kind export print)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${out}/failing "${PROG}" ${args}
        "${dir}/budget.vxlx" --${kind} "${out}/budget.pdf" WORKING_DIRECTORY "${out}"
        ERROR_VARIABLE stderr RESULT_VARIABLE rc)
      expect_rc(2)
      file(READ "${out}/budget.pdf" after HEX)
      if(NOT after STREQUAL before)
        message(FATAL_ERROR "sidefiles: a failing converter changed the old PDF (${kind})")
      endif()
    endforeach()
  elseif(CASE STREQUAL "errors")
    foreach(bad "--export;${out}/budget.doc" "--print;${out}/page.txt"
        "--export;${out}/no/such/folder/budget.txt" "--export;${out}/b.txt;--sheet;Nope")
      run_calc("${dir}/budget.vxlx" ${bad})
      expect_rc(2)
      string(REGEX MATCHALL "\n" lines "${stderr}")
      list(LENGTH lines count)
      if(NOT count EQUAL 1 OR NOT stderr MATCHES "^vexal-calc: ")
        message(FATAL_ERROR "errors: not one clear line for ${bad}: ${stderr}")
      endif()
    endforeach()
  endif()
  return()
endif()

find_program(VEXAL_PDFTOTEXT pdftotext)
# openpyxl is the Debian package of the system's Python.
find_program(VEXAL_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(VEXAL_CHROMIUM NAMES chromium chromium-browser)
foreach(_case txt csv html print rtf pdf xlsx chromium nopdf sidefiles errors)
  add_test(NAME cli_export_${_case} COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:vexal-calc>
    -DSOURCE=${CMAKE_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR} -DCASE=${_case}
    -DPYTHON=${VEXAL_SYSTEM_PYTHON} -DCHROMIUM=${VEXAL_CHROMIUM} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
