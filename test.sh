#!/usr/bin/env bash
# Installs what is missing, builds Vexal in build/ (GCC, warnings as errors)
# and runs every test. Then the engine, core and command-line tests again in
# build-san/ (clang, address and undefined-behaviour sanitizers; without the
# slow stress tests, which ran once already), and each fuzz target of the
# same tree for a short while (fuzz/run.sh), two at a time. Any failure
# fails the whole run; each phase says how long it took.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
declare -a vexal_phase_times=()

# phase NAME COMMAND...: runs the command under a heading and reports its
# minutes when it ends.
phase() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  local minutes
  minutes=$(awk -v s=$((SECONDS - start)) 'BEGIN { printf "%.1f", s / 60 }')
  echo "== $name: $minutes min"
  vexal_phase_times+=("$(printf '%-40s %5s min' "$name" "$minutes")")
}

source tools/deps.sh
phase "Installing what is missing" vexal_install_deps
# Every C++ file is formatted as .clang-format says (VEXAL_FORMAT_CHECK=0
# skips the check).
if [ "${VEXAL_FORMAT_CHECK:-1}" = 1 ]; then
  phase "Format (clang-format 14)" tools/format_check.sh
fi

# The tests' build treats every compiler warning as an error.
phase "Build (build/, GCC)" vexal_build build -DVEXAL_WERROR=ON
# The window tests mostly wait for their windows' timers, so one more test
# than cores keeps the machine busy.
phase "Tests (build/)" bash -c "cd build && ctest --output-on-failure --timeout 300 -j $((jobs + 1))"

build_sanitized() {
  [ -f build-san/build.ninja ] || cmake --preset asan >/dev/null
  cmake --build build-san --parallel "$jobs" \
    --target tests_engine tests_core vexal-calc vexal_data vexal_fuzzers
}
phase "Build (build-san/, clang, sanitizers)" build_sanitized
phase "Tests under the sanitizers (build-san/)" bash -c \
  "cd build-san && ctest --output-on-failure --timeout 600 -j $jobs -L '^(engine|core|cli)\$' -LE '^slow\$'"

phase "Fuzzing (build-san/)" fuzz/run.sh "${VEXAL_FUZZ_SECONDS:-20}"

echo "== Minutes per phase"
printf '%s\n' "${vexal_phase_times[@]}"
echo "total: $(awk -v s=$SECONDS 'BEGIN { printf "%.1f", s / 60 }') min"
