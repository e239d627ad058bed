#!/usr/bin/env bash
# Photographs the window with the basic sample in the Dark and the Light skin
# on a virtual display: docs/screenshots/window-dark.png and window-light.png.
# Each shot starts the built program from a fresh copy of its data folder, so
# the user's own settings and last document are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vexal_install_deps xvfb xauth imagemagick fonts-dejavu-core
vexal_build build
out=docs/screenshots
mkdir -p "$out"

shoot() {
  local skin=$1 file=$2 dir
  dir=$(mktemp -d)
  cp -r build/bin/vexal build/bin/skins build/bin/docs build/bin/library "$dir/"
  mkdir -p "$dir/temp"
  printf '[settings]\nskin=%s\n[misc]\ncheckUpdates=0\n' "$skin" > "$dir/vexal.ini"
  # A first start shows the basic sample: the settings file must not exist
  # yet, so it is handed over as the last state instead.
  cp "$dir/docs/samples/vexal.basic.vxlx" "$dir/docs/__last.vxlx"
  xvfb-run -a -s "-screen 0 900x640x24" bash -c "
    '$dir/vexal' & pid=\$!
    sleep 3
    import -window root -crop 800x576+50+32 +repage '$file'
    kill \$pid" || true
  rm -rf "$dir"
}

shoot Dark "$out/window-dark.png"
shoot Light "$out/window-light.png"
echo "Screenshots in $out"
