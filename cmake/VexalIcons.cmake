# The icons are drawn as SVG in data/icons/hicolor/scalable; the sizes the
# desktop asks for are made from them at build time, into the same hicolor
# layout inside the data folder (bin/icons/hicolor/<n>x<n>/...).
set(VEXAL_ICON_SIZES 16 22 24 32 48 64 128 256)
find_program(VEXAL_RSVG_CONVERT rsvg-convert)
if(NOT VEXAL_RSVG_CONVERT)
  message(WARNING "rsvg-convert (Debian librsvg2-bin) is missing: no PNG icons are made")
  return()
endif()
set(_icon_outputs)
foreach(_icon apps/vexal mimetypes/application-x-vexal)
  set(_svg ${CMAKE_SOURCE_DIR}/data/icons/hicolor/scalable/${_icon}.svg)
  foreach(_size ${VEXAL_ICON_SIZES})
    set(_png ${CMAKE_BINARY_DIR}/bin/icons/hicolor/${_size}x${_size}/${_icon}.png)
    get_filename_component(_dir ${_png} DIRECTORY)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
      COMMAND ${VEXAL_RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${_svg}
      DEPENDS ${_svg}
      VERBATIM)
    list(APPEND _icon_outputs ${_png})
  endforeach()
endforeach()
add_custom_target(vexal_icons ALL DEPENDS ${_icon_outputs})
# The icons are part of the data folder: a build of the data alone (the
# sanitizer build's) makes them too.
add_dependencies(vexal_data vexal_icons)
