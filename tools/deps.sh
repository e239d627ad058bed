#!/usr/bin/env bash
# Installs the Debian packages Vexal needs to build, test and run, when they
# are missing: clang and its runtime libraries (libFuzzer, the sanitizers)
# for the fuzz targets of fuzz/run.sh, Google Benchmark for bench/run.sh;
# then the chart library of web/ (npm ci), which the build copies into
# extras/Chart.js. Sourced by run.sh, test.sh, fuzz/run.sh and bench/run.sh.
vexal_packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl-dev
  qt6-translations-l10n      # Qt's own texts (key names, dialog buttons) in German and Czech
  libgtest-dev libgmock-dev libbenchmark-dev
  curl python3 units tzdata
  clang libclang-rt-14-dev   # the fuzz targets (fuzz/run.sh)
  clang-format-14            # tools/format_check.sh
  libxlsxwriter-dev          # the spreadsheet export
  wkhtmltopdf                # PDF export and printing to PDF
  poppler-utils              # pdftotext in the PDF tests, pdftoppm for the README picture
  python3-openpyxl           # the spreadsheet tests read the exported workbook back
  chromium                   # the export and chart tests open pages in headless Chromium
  librsvg2-bin               # rsvg-convert: the PNG icons made from the SVG ones at build time
  xdg-utils                  # xdg-mime: the file association and its test
  shared-mime-info           # update-mime-database: the file association and its test
  desktop-file-utils         # update-desktop-database, desktop-file-validate
  libglib2.0-bin             # gio: the association test opens a document as a file manager does
  dpkg-dev                   # dpkg-shlibdeps: the Debian package's library dependencies (cpack -G DEB)
  lintian                    # the package test checks the Debian package
  appstream                  # appstreamcli validate: the package test checks the AppStream data
  groff-base                 # groff -ww: the package test renders the manual pages
  bash-completion            # the package test asks the completion of vexal-calc
  zsh                        # the package test asks the zsh completion of vexal-calc
)

vexal_deps_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

vexal_install_deps() {
  local missing=()
  local p
  for p in "${vexal_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  # Node.js brings npm with it from some sources and not from Debian's, whose
  # npm package would conflict with the former: both only when npm is missing.
  command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
  if [ ${#missing[@]} -eq 0 ]; then
    vexal_install_chart_library
    return
  fi
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
    vexal_install_chart_library
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# Chart.js with its plugins, as web/package-lock.json pins them: npm ci when
# web/node_modules is missing or was installed from another lock file. A
# failure (no registry) only warns: the program runs without charts, and the
# chart tests say what is missing.
vexal_install_chart_library() {
  local web=$vexal_deps_root/web
  [ -f "$web/package-lock.json" ] || return 0
  if cmp -s "$web/package-lock.json" "$web/node_modules/.vexal-installed-lock" 2>/dev/null; then
    return 0
  fi
  echo "Installing the chart library (npm ci in web/)"
  if (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error); then
    cp "$web/package-lock.json" "$web/node_modules/.vexal-installed-lock"
  else
    echo "Warning: npm ci failed in $web; chart pages will say the chart library is missing." >&2
  fi
  return 0
}

vexal_build() {
  local dir=${1:-build}
  shift || true
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
