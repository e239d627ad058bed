#!/usr/bin/env bash
# Installs what is missing, builds Vexal in build/ and runs every test. Then
# the engine, core and command-line tests again in build-asan/ under the
# address and undefined-behaviour sanitizers (without the slow stress tests,
# which ran once already), and each fuzz target for a short while
# (fuzz/run.sh, build-fuzz/). Any failure fails the whole run.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
vexal_install_deps
# Every C++ file is formatted as .clang-format says (VEXAL_FORMAT_CHECK=0
# skips the check).
if [ "${VEXAL_FORMAT_CHECK:-1}" = 1 ]; then
  echo "== Format (clang-format 14)"
  tools/format_check.sh
fi
# The tests' build treats every compiler warning as an error.
vexal_build build -DVEXAL_WERROR=ON
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)")

echo "== Tests under the sanitizers (build-asan/)"
cmake --preset asan >/dev/null
cmake --build build-asan --target tests_engine tests_core vexal-calc vexal_data --parallel "$(nproc)"
(cd build-asan && ctest --output-on-failure --timeout 600 -j "$(nproc)" -L '^(engine|core|cli)$' -LE '^slow$')

echo "== Fuzzing (build-fuzz/)"
fuzz/run.sh "${VEXAL_FUZZ_SECONDS:-20}"
