# What a Linux installation carries beside the programs and the data: the
# AppStream data, the manual pages, the shell completion and the package
# documentation; and the Debian package made from all of it by CPack
# (cpack -G DEB in the build folder, or the "package" target).
set(VEXAL_DIST ${CMAKE_SOURCE_DIR}/dist)
set(VEXAL_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
set(VEXAL_MAINTAINER "The Vexal developers <maintainers@vexal.invalid>")

configure_file(${VEXAL_DIST}/metainfo.xml.in
  ${VEXAL_DIST_OUT}/${VEXAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${VEXAL_DIST_OUT}/${VEXAL_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The shell completion of vexal-calc, in bash and zsh. --set offers the
# keys the settings reader knows: every "(sSection, "key"" of
# settings_file.cpp, the section named by its variable.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/core/settings/settings_file.cpp _setting_lines
  REGEX "\\(s(Settings|Viewing|Misc|Charts), \"[A-Za-z]+\"")
set(_keys)
foreach(_line IN LISTS _setting_lines)
  string(REGEX MATCH "\\(s(Settings|Viewing|Misc|Charts), \"([A-Za-z]+)\"" _ "${_line}")
  string(TOLOWER "${CMAKE_MATCH_1}" _section)
  list(APPEND _keys "${_section}.${CMAKE_MATCH_2}")
endforeach()
list(REMOVE_DUPLICATES _keys)
list(LENGTH _keys _count)
if(_count LESS 20)
  message(FATAL_ERROR "Only ${_count} settings keys found in src/core/settings/settings_file.cpp")
endif()
list(JOIN _keys " " VEXAL_SETTING_KEYS)
configure_file(${VEXAL_DIST}/completion/vexal-calc.bash.in
  ${VEXAL_DIST_OUT}/completion/vexal-calc @ONLY)
install(FILES ${VEXAL_DIST_OUT}/completion/vexal-calc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
configure_file(${VEXAL_DIST}/completion/_vexal-calc.in
  ${VEXAL_DIST_OUT}/completion/_vexal-calc @ONLY)
# Debian's zsh reads the completions of packages from
# /usr/share/zsh/vendor-completions; other systems' zsh, and Debian's for
# /usr/local, from share/zsh/site-functions. The prefix may be given to
# cmake --install, so the folder is chosen when installing.
set(_install_zsh [[
  set(_zsh "${CMAKE_INSTALL_PREFIX}/@VEXAL_DATAROOT@/zsh/site-functions")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS /etc/debian_version)
    set(_zsh "/usr/@VEXAL_DATAROOT@/zsh/vendor-completions")
  endif()
  file(INSTALL "@VEXAL_DIST_OUT@/completion/_vexal-calc" DESTINATION "${_zsh}")
]])
string(CONFIGURE "${_install_zsh}" _install_zsh @ONLY)
install(CODE "${_install_zsh}")

# The manual pages and the changelog are installed compressed, without a
# time stamp in the compressed file, so a build gives the same bytes again.
find_program(VEXAL_GZIP gzip REQUIRED)
function(vexal_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND ${VEXAL_GZIP} -9 -n -c ${source} > ${target}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(_dist_outputs)
foreach(_page vexal vexal-calc)
  configure_file(${VEXAL_DIST}/man/${_page}.1.in ${VEXAL_DIST_OUT}/man/${_page}.1 @ONLY)
  vexal_gzip(${VEXAL_DIST_OUT}/man/${_page}.1 ${VEXAL_DIST_OUT}/man/${_page}.1.gz)
  list(APPEND _dist_outputs ${VEXAL_DIST_OUT}/man/${_page}.1.gz)
  install(FILES ${VEXAL_DIST_OUT}/man/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The changelog's date in the form Debian's changelog wants, from the
# release date (the weekday by Sakamoto's method).
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${VEXAL_RELEASE_DATE}")
math(EXPR _y "${CMAKE_MATCH_1}")
math(EXPR _m "${CMAKE_MATCH_2}")
math(EXPR _d "${CMAKE_MATCH_3}")
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
math(EXPR _m0 "${_m} - 1")
list(GET _offsets ${_m0} _offset)
set(_yw ${_y})
if(_m LESS 3)
  math(EXPR _yw "${_y} - 1")
endif()
math(EXPR _weekday "(${_yw} + ${_yw} / 4 - ${_yw} / 100 + ${_yw} / 400 + ${_offset} + ${_d}) % 7")
set(_weekdays Sun Mon Tue Wed Thu Fri Sat)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _weekdays ${_weekday} _wd)
list(GET _months ${_m0} _mon)
set(VEXAL_RELEASE_DATE_RFC2822 "${_wd}, ${_d} ${_mon} ${_y} 00:00:00 +0000")
configure_file(${VEXAL_DIST}/changelog.in ${VEXAL_DIST_OUT}/changelog @ONLY)
vexal_gzip(${VEXAL_DIST_OUT}/changelog ${VEXAL_DIST_OUT}/changelog.gz)
list(APPEND _dist_outputs ${VEXAL_DIST_OUT}/changelog.gz)

# The copyright file quotes the licence, each line indented and an empty
# line written as " .", as the machine-readable format wants.
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE _license)
set(VEXAL_LICENSE_TEXT)
set(_started OFF)
foreach(_line IN LISTS _license)
  if(_line MATCHES "^Permission")
    set(_started ON)
  endif()
  if(NOT _started)
    continue()
  endif()
  if(_line STREQUAL "")
    string(APPEND VEXAL_LICENSE_TEXT " .\n")
  else()
    string(APPEND VEXAL_LICENSE_TEXT " ${_line}\n")
  endif()
endforeach()
string(STRIP "${VEXAL_LICENSE_TEXT}" VEXAL_LICENSE_TEXT)
string(PREPEND VEXAL_LICENSE_TEXT " ")
configure_file(${VEXAL_DIST}/copyright.in ${VEXAL_DIST_OUT}/copyright @ONLY)
install(FILES ${VEXAL_DIST_OUT}/copyright ${VEXAL_DIST_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vexal)
add_custom_target(vexal_dist ALL DEPENDS ${_dist_outputs})

# The Debian package: the installation under /usr, with the libraries'
# packages found by dpkg-shlibdeps from the programs and the programs Vexal
# starts. No maintainer scripts: the triggers of shared-mime-info,
# desktop-file-utils, the icon theme and man-db update their databases.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexal)
set(CPACK_PACKAGE_VENDOR "The Vexal developers")
set(CPACK_PACKAGE_CONTACT "${VEXAL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tape calculator with units, currencies and totals")
set(CPACK_PACKAGE_DESCRIPTION
  "Vexal is a tape calculator: you type calculations line by line in a
plain-text editor and each line's result appears at the end of the same line
while you type. Values carry units and currencies with dated exchange rates;
lines declare variables and functions, total the lines above and refer to
earlier lines. A document holds named sheets.

The package holds the window (vexal) and the command-line calculator
(vexal-calc), which calculates, exports and prints documents from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vexal.invalid/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# curl fetches rates and used files; wkhtmltopdf makes PDF files, printed
# pages and charts open in the desktop's browser, and Qt's own texts (key
# names, dialog buttons) come in the interface's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "curl")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "wkhtmltopdf, xdg-utils, qt6-translations-l10n, chromium | firefox-esr | www-browser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
