# cmake --install <build> [--prefix <folder>]: the programs to bin/, the data
# folder to share/vexal/, and for the desktop the entry, the MIME package and
# the icons to their standard places under share/. The installed program
# reads its data from share/vexal/ and writes only under the XDG folders.
install(TARGETS vexal vexal-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/
  DESTINATION ${VEXAL_INSTALL_DATADIR}
  USE_SOURCE_PERMISSIONS
  PATTERN "temp" EXCLUDE
  PATTERN "vexal" EXCLUDE
  PATTERN "vexal-calc" EXCLUDE
  PATTERN "vexal.ini" EXCLUDE
  PATTERN "__last.vxlx" EXCLUDE
  PATTERN "*.part" EXCLUDE
  # Benchmarks, when bench/run.sh built them into the same folder.
  PATTERN "*_bench" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/data/xdg/vexal.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The desktop entry, named by the program's id as the AppStream data is,
# names the installed program by its full path, known only once the prefix is
# (it may be given to cmake --install). The path is quoted and escaped as the
# entry's Exec key wants it.
set(_install_entry [[
  set(_program "${CMAKE_INSTALL_PREFIX}/@VEXAL_BINDIR@/vexal")
  if(DEFINED ENV{DESTDIR})
    set(_root "$ENV{DESTDIR}")
  else()
    set(_root "")
  endif()
  foreach(_c "\\" "\"" "`" "$")
    string(REPLACE "${_c}" "\\${_c}" _program "${_program}")
  endforeach()
  string(REPLACE "\\" "\\\\" _program "${_program}")
  string(REPLACE "%" "%%" _program "${_program}")
  file(READ "@VEXAL_DESKTOP_TEMPLATE@" _entry)
  string(REPLACE "@VEXAL_EXEC@" "\"${_program}\"" _entry "${_entry}")
  set(_target "${_root}${CMAKE_INSTALL_PREFIX}/@VEXAL_DATAROOT@/applications/@VEXAL_APP_ID@.desktop")
  message(STATUS "Installing: ${_target}")
  file(WRITE "${_target}" "${_entry}")
]])
set(VEXAL_EXEC "@VEXAL_EXEC@")
set(VEXAL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(VEXAL_DATAROOT ${CMAKE_INSTALL_DATAROOTDIR})
set(VEXAL_DESKTOP_TEMPLATE ${CMAKE_SOURCE_DIR}/data/xdg/vexal.desktop.in)
string(CONFIGURE "${_install_entry}" _install_entry @ONLY)
install(CODE "${_install_entry}")
