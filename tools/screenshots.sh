#!/usr/bin/env bash
# Photographs the window on a virtual display: the basic sample in the Dark
# and the Light skin (docs/screenshots/window-dark.png, window-light.png),
# the home page (home-page.png) and a document with several sheets
# (sheets.png), the function library panel in both skins
# (library-dark.png, library-light.png) and filtered by a search
# (library-search.png), the Standard and the Scientific
# toolbar (toolbar-standard.png, toolbar-scientific.png), the completion
# list open under a word (completion.png), the window in German with its
# library (window-german.png), and four chart pages (chart-*.png).
# Each shot starts the built program from a fresh copy of its data folder, so
# the user's own settings and last document are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vexal_install_deps xvfb xauth imagemagick fonts-dejavu-core xdotool
vexal_build build
out=docs/screenshots
mkdir -p "$out"

# shoot SKIN FILE [DOCUMENT [SETTINGS [KEYS]]]: the document (by default the
# basic sample) shown with the extra settings lines of [misc]; KEYS, when
# given, are typed into the editor (after a click on it) with xdotool's
# "type" for plain words, "key" for words that begin with "@", and a click
# at the window's point X,Y for a word "+X,Y". The
# interface language is SHOT_LANG (by default the display's, that is English).
shoot() {
  local skin=$1 file=$2 document=${3:-} settings=${4:-} keys=${5:-} dir
  dir=$(mktemp -d)
  cp -r build/bin/vexal build/bin/skins build/bin/docs build/bin/library build/bin/help \
    build/bin/Langs "$dir/"
  mkdir -p "$dir/temp"
  printf '[settings]\nskin=%s\nlang=%s\n[misc]\ncheckUpdates=0\n%s' "$skin" "${SHOT_LANG:-}" \
    "$settings" > "$dir/vexal.ini"
  # A first start shows the basic sample: the settings file must not exist
  # yet, so it is handed over as the last state instead.
  if [ -n "$document" ]; then
    cp "$document" "$dir/docs/__last.vxlx"
  else
    cp "$dir/docs/samples/vexal.basic.vxlx" "$dir/docs/__last.vxlx"
  fi
  # The window opens at its first size, centred on a 1366 x 768 screen; the
  # picture is the window.
  xvfb-run -a -s "-screen 0 1366x768x24" bash -c "
    '$dir/vexal' & pid=\$!
    sleep 3
    w=\$(xdotool search --sync --onlyvisible --class vexal | head -1)
    if [ -n '$keys' ]; then
      xdotool windowfocus \$w mousemove --window \$w 200 200 click 1
      for k in $keys; do
        case \$k in
          @*) xdotool key --delay 80 \${k:1} ;;
          +*) p=\${k:1}; xdotool mousemove --window \$w \${p%,*} \${p#*,} click 1 ;;
          *) xdotool type --delay 80 \$k ;;
        esac
        sleep 0.3
      done
      sleep 1
    fi
    eval \$(xdotool getwindowgeometry --shell \$w)
    import -window root -crop \${WIDTH}x\${HEIGHT}+\${X}+\${Y} +repage '$file'
    kill \$pid" || true
  rm -rf "$dir"
}

shoot Dark "$out/window-dark.png"
shoot Light "$out/window-light.png"

# The home page lists recent files: a few made up for the picture.
recent=$(mktemp -d)
mkdir -p "$recent/Documents/travel"
for f in "Documents/budget 2026.vxlx" "Documents/travel/costs.vxlx" "Documents/loan.vxlx"; do
  printf '[~]\nactiveSheet=0\n\n[Sheet 1]\n1+1\n' > "$recent/$f"
done
shoot Dark "$out/home-page.png" "$recent/Documents/loan.vxlx" \
  "homeOnStart=1
[recent]
file1=$recent/Documents/budget 2026.vxlx
file2=$recent/Documents/travel/costs.vxlx
file3=$recent/Documents/loan.vxlx
file4=$PWD/build/bin/docs/samples/vexal.basic.vxlx
"
rm -rf "$recent"

sheets=$(mktemp)
cat > "$sheets" <<'DOC'
[~]
activeSheet=1
showTotal=total

[Income]
salary = 3200 EUR
bonus = 400 EUR
sum

[Costs]
Home:
rent = 950 EUR
energy = 85 EUR
internet = 35 EUR
subtotal

Food and travel:
groceries = 320 EUR
transport = 59 EUR
subtotal

total

[Savings]
(salary + bonus) - 1449 EUR
~1 * 12

[Notes]
// ideas for next year
DOC
shoot Dark "$out/sheets.png" "$sheets"
rm -f "$sheets"
# The library panel beside the loan sample.
shoot Dark "$out/library-dark.png" build/bin/docs/samples/loan-and-mortgage.vxlx \
  "suggestPnlShow=1
suggestPnlSize=300"
shoot Light "$out/library-light.png" build/bin/docs/samples/loan-and-mortgage.vxlx \
  "suggestPnlShow=1
suggestPnlSize=300"
# The library panel filtered by a search: entries named so, then those
# whose help text says it.
shoot Dark "$out/library-search.png" build/bin/docs/samples/loan-and-mortgage.vxlx \
  "suggestPnlShow=1
suggestPnlSize=300" "@F11 sq"
# The Standard and the Scientific toolbar beside a sheet.
toolbar_sheet=$(mktemp)
printf '[~]\nactiveSheet=0\n\n[Sheet 1]\n12*3\n250 + 15%%\nsqrt(2)^2 + ln(10)\nsin(pi/6)\n' > "$toolbar_sheet"
shoot Dark "$out/toolbar-standard.png" "$toolbar_sheet" "btnsPnlShow=1"
# The Scientific toolbar after the keys √ 1 6 = below the sheet's lines.
shoot Dark "$out/toolbar-scientific.png" "$toolbar_sheet" "btnsPnlShow=1
btnsPnlCfg=__scient" "@ctrl+End @End @Return +850,119 +850,319 +976,289 +1039,379"
rm -f "$toolbar_sheet"

# The completion list opened under "sq" at the end of a small sheet.
completion=$(mktemp)
cat > "$completion" <<'DOC'
[~]
activeSheet=0

[Room]
width = 4.2 m
depth = 3.5 m
floor = width * depth
diagonal = sq
DOC
shoot Dark "$out/completion.png" "$completion" "" "@ctrl+End @End @ctrl+space"
rm -f "$completion"
# The same in German: library categories, status bar and results.
SHOT_LANG=de shoot Light "$out/window-german.png" build/bin/docs/samples/loan-and-mortgage.vxlx \
  "suggestPnlShow=1
suggestPnlSize=300"

# Four chart kinds, as headless Chromium draws the pages the browser tests
# write (chart-pie.png, chart-stacked-bar.png, chart-plot.png,
# chart-rates.png).
cmake --build build --target app_tests vexal_chart_library
VEXAL_CHART_SHOTS=$PWD/$out QT_QPA_PLATFORM=offscreen build/tests/app_tests \
  --gtest_filter='ChartBrowser.A*' >/dev/null
echo "Screenshots in $out"
