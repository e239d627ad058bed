#!/usr/bin/env bash
# Installs what is missing, builds Vexal in build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
vexal_install_deps
vexal_build build
exec build/bin/vexal-calc "$@"
