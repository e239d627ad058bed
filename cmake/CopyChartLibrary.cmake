# cmake -DSOURCE=<web/node_modules> -DTARGET=<bin/extras/Chart.js> -P CopyChartLibrary.cmake
# Copies the files the chart pages load, and their licences, from the npm
# install of web/ beside the chart template. Without the install the build
# goes on: the program runs, and its chart pages say the library is missing.
set(_files
  "chart.js/dist/chart.umd.min.js|chart.umd.min.js"
  "chartjs-plugin-datalabels/dist/chartjs-plugin-datalabels.min.js|chartjs-plugin-datalabels.min.js"
  "chartjs-adapter-date-fns/dist/chartjs-adapter-date-fns.bundle.min.js|chartjs-adapter-date-fns.bundle.min.js"
  "chart.js/LICENSE.md|LICENSE.chart.js.md"
  "chartjs-plugin-datalabels/LICENSE.md|LICENSE.chartjs-plugin-datalabels.md"
  "chartjs-adapter-date-fns/LICENSE.md|LICENSE.chartjs-adapter-date-fns.md"
  "date-fns/LICENSE.md|LICENSE.date-fns.md")
file(MAKE_DIRECTORY "${TARGET}")
foreach(_entry IN LISTS _files)
  string(REPLACE "|" ";" _pair "${_entry}")
  list(GET _pair 0 _from)
  list(GET _pair 1 _to)
  if(NOT EXISTS "${SOURCE}/${_from}")
    message(WARNING "Chart library not installed (${SOURCE}/${_from} is missing): "
      "run 'npm ci' in web/ (tools/deps.sh does); chart pages will say the library is missing.")
    return()
  endif()
  file(COPY_FILE "${SOURCE}/${_from}" "${TARGET}/${_to}" ONLY_IF_DIFFERENT)
endforeach()
