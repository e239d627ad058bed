#!/usr/bin/env bash
# Installs the Debian packages Vexal needs to build, test and run, when they
# are missing: clang and its runtime libraries (libFuzzer, the sanitizers)
# for the fuzz targets of fuzz/run.sh, Google Benchmark for bench/run.sh.
# Sourced by run.sh, test.sh, fuzz/run.sh and bench/run.sh.
vexal_packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  curl python3 units tzdata
  clang libclang-rt-14-dev   # the fuzz targets (fuzz/run.sh)
  clang-format-14            # tools/format_check.sh
  librsvg2-bin               # rsvg-convert: the PNG icons made from the SVG ones at build time
  xdg-utils                  # xdg-mime: the file association and its test
  shared-mime-info           # update-mime-database: the file association and its test
  desktop-file-utils         # update-desktop-database, desktop-file-validate
  libglib2.0-bin             # gio: the association test opens a document as a file manager does
)

vexal_install_deps() {
  local missing=()
  local p
  for p in "${vexal_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
  else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    return 1
  fi
}

vexal_build() {
  local dir=${1:-build}
  shift || true
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 1
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
