#!/usr/bin/env bash
# Installs what is missing, builds Vexal in build/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
vexal_install_deps
vexal_build build
cd build
ctest --output-on-failure --timeout 300 -j "$(nproc)"
