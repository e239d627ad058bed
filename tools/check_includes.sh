#!/usr/bin/env bash
# Compiles every source of the libraries and programs on its own, without
# unity batches or precompiled headers (build-includes/), so a file that
# uses what it does not include fails here, as it would once the batches
# are laid out differently. Run it before landing a change that adds or
# moves sources or includes; ./test.sh builds in batches and cannot tell.
#
#   tools/check_includes.sh [--tests]    --tests: the test programs too
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
dir=build-includes
targets=(vexal_engine vexal_core vexal_panels vexal_app vexal vexal-calc)
tests=OFF
if [ "${1:-}" = "--tests" ]; then
  tests=ON
  targets+=(engine_tests core_tests app_tests)
fi
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DVEXAL_UNITY=OFF -DVEXAL_PCH=OFF -DVEXAL_WERROR=ON >/dev/null
fi
cmake -S . -B "$dir" -DVEXAL_BUILD_TESTS=$tests >/dev/null
# Nothing built here is run, so it is built without optimisation.
cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
echo "Every source compiles on its own."
