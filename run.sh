#!/usr/bin/env bash
# Installs what is missing, builds Vexal in build/ and starts its window.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
vexal_install_deps
vexal_build build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No screen to show the window on: run it on a virtual one so the program
  # still starts (and can be driven or photographed), and say so.
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); starting Vexal" \
       "on a virtual X display, where its window cannot be seen." >&2
  vexal_install_deps xvfb xauth
  exec xvfb-run -a build/bin/vexal "$@"
fi
exec build/bin/vexal "$@"
