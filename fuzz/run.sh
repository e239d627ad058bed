#!/usr/bin/env bash
# Builds the fuzz targets in build-san/ (the sanitizer tree of the "asan"
# preset: clang, libFuzzer, address and undefined-behaviour sanitizers) and
# runs each for SECONDS, two at a time (VEXAL_FUZZ_JOBS). A target fails on
# a crash, a leak, a sanitizer report, a broken property or an input that
# takes over 2 s; the input is kept in build-san/artifacts/ and the run ends
# with status 1 after all targets.
#
#   fuzz/run.sh [SECONDS] [NAME...]     NAME: document, engine, ... (default all)
#   fuzz/run.sh 600                     a long run: ten minutes a target
#
# Seeds come from fuzz/corpus/NAME/ and the test and data files listed
# below; inputs found while fuzzing collect in fuzz/corpus-run/NAME/ and are
# reused by the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vexal_install_deps
seconds=${1:-20}
shift || true
dir=build-san
jobs=${VEXAL_FUZZ_JOBS:-2}

# Extra seed folders of each target, beside fuzz/corpus/NAME/.
seed_folders() {
  case $1 in
    document) echo tests/data data/docs ;;
    calculation) echo tests/golden data/docs ;;
    skin) echo data/skins ;;
    units) echo data/library/__units data/library/__currencies ;;
    rates_file) echo data/library/__currencies/exchange-rates ;;
    lang_file) echo data/Langs ;;
    toolbar) echo data/library/__toolbars ;;
  esac
}

# Extra libFuzzer options of each target. A rates file is read again for
# each rate it lacks, so long ones would slow that target to a crawl. A
# calculated document of 4 KB stays well under the 2 s an input may take
# (its work per input is bounded too, see fuzz_calculation.cpp).
target_options() {
  case $1 in
    rates_file) echo -max_len=2048 ;;
    calculation) echo -max_len=4096 ;;
  esac
}

if [ ! -f "$dir/build.ninja" ]; then
  cmake --preset asan >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  rm -f "$dir.configure.log"
fi
cmake --build "$dir" --target vexal_fuzzers --parallel "$(nproc)"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in "$dir"/fuzz/fuzz_*; do names+=("${program##*/fuzz_}"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$dir/artifacts" "$dir/logs"

# One target: its log in $dir/logs/NAME.log, its verdict in NAME.verdict.
fuzz_one() {
  local name=$1 program=$dir/fuzz/fuzz_$1
  local log=$dir/logs/$name.log
  rm -f "$dir/logs/$name.verdict"
  if [ ! -x "$program" ]; then
    echo "no fuzz target $name" >"$log"
    echo missing >"$dir/logs/$name.verdict"
    return
  fi
  local work=fuzz/corpus-run/$name
  mkdir -p "$work"
  local corpora=("$work") seeds
  for seeds in fuzz/corpus/$name $(seed_folders "$name"); do
    [ -d "$seeds" ] && corpora+=("$seeds")
  done
  local options=(-max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$dir/artifacts/$name-")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  options+=($(target_options "$name"))
  echo "fuzzing $name for ${seconds}s"
  if "$program" "${options[@]}" "${corpora[@]}" >"$log" 2>&1; then
    echo ok >"$dir/logs/$name.verdict"
  else
    echo FAILED >"$dir/logs/$name.verdict"
  fi
}

running=0
for name in "${names[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
wait

failed=0
rows=()
for name in "${names[@]}"; do
  log=$dir/logs/$name.log
  verdict=$(cat "$dir/logs/$name.verdict" 2>/dev/null || echo FAILED)
  if [ "$verdict" != ok ]; then
    failed=1
    echo "== $name: $verdict"
    tail -n 60 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  rows+=("$(printf '%-12s %10s %10s %8s' "$name" "${runs:--}" "${speed:--}" "$verdict")")
done

printf '%-12s %10s %10s %8s\n' target runs exec/s result
printf '%s\n' "${rows[@]}"
exit $failed
