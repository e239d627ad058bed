#!/usr/bin/env bash
# Builds the project in build/ (or BUILD_DIR) and runs every benchmark: each
# built bench program (bench/*_bench.cpp) with REPEAT repetitions, and each
# timing script bench/*.sh other than this one REPEAT times. Prints one
# table of medians. Not part of test.sh: timings depend on the machine and
# on what else runs on it.
#
#   bench/run.sh [FILTER]    FILTER: a regular expression of benchmark names
#
# A timing script is run without arguments; each line it prints as
# "label: number unit ..." is one figure, and its whole run is timed too.
# Environment: BUILD_DIR (default build), REPEAT (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
vexal_install_deps
dir=${BUILD_DIR:-build}
repeat=${REPEAT:-5}
filter=${1:-.}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
vexal_build "$dir" -DVEXAL_BUILD_BENCH=ON >"$results/build.log" 2>&1 ||
  { cat "$results/build.log"; exit 1; }
# A build folder made without the benchmarks gets them now.
cmake -S . -B "$dir" -DVEXAL_BUILD_BENCH=ON >>"$results/build.log" 2>&1 &&
  cmake --build "$dir" --parallel "$(nproc)" >>"$results/build.log" 2>&1 ||
  { cat "$results/build.log"; exit 1; }

for program in "$dir"/bin/*_bench; do
  [ -x "$program" ] || continue
  echo "running ${program##*/}" >&2
  err=$results/${program##*/}.err
  if ! "$program" --benchmark_filter="$filter" --benchmark_repetitions="$repeat" \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    >"$results/${program##*/}.json" 2>"$err"; then
    # A program none of whose benchmarks match the filter ends with an error too.
    grep -q 'Failed to match' "$err" || { echo "${program##*/} failed:" >&2; cat "$err" >&2; }
  fi
done

for script in bench/*.sh; do
  [ "$script" = bench/run.sh ] && continue
  [ -f "$script" ] || continue
  name=${script##*/}
  [[ $name =~ $filter ]] || continue
  echo "running $name" >&2
  for run in $(seq "$repeat"); do
    start=$(date +%s.%N)
    BUILD_DIR=$dir bash "$script" >"$results/$name.out.$run"
    end=$(date +%s.%N)
    echo "$start $end" >>"$results/$name.times"
  done
done

python3 - "$results" <<'PY'
import json, os, re, statistics, sys

# "10,000 lines:  0.25 s wall, ..." is the figure "10,000 lines" in s.
figure = re.compile(r"^\s*([^:]+):\s+([0-9][0-9,]*(?:\.[0-9]+)?)\s+(\S+)")

folder = sys.argv[1]
rows = []
for entry in sorted(os.listdir(folder)):
    path = os.path.join(folder, entry)
    if entry.endswith(".json"):
        try:
            with open(path) as f:
                report = json.load(f)
        except ValueError:  # the filter matched none of its benchmarks
            continue
        for b in report.get("benchmarks", []):
            if b.get("aggregate_name", "median") != "median":
                continue
            name = b.get("run_name", b["name"])
            rate = b.get("items_per_second")
            rows.append((entry[:-5], name, "%.3f" % b["real_time"], b.get("time_unit", "ns"),
                         "%.0f" % rate if rate else ""))
    elif entry.endswith(".times"):
        script = entry[:-6]
        with open(path) as f:
            times = [float(e) - float(s) for s, e in (line.split() for line in f)]
        rows.append((script, "(whole script)", "%.3f" % statistics.median(times), "s", ""))
        figures = {}
        for run in sorted(e for e in os.listdir(folder) if e.startswith(script + ".out.")):
            with open(os.path.join(folder, run)) as f:
                for line in f:
                    m = figure.match(line)
                    if m:
                        figures.setdefault((m.group(1).strip(), m.group(3)), []).append(
                            float(m.group(2).replace(",", "")))
        for (label, unit), values in figures.items():
            rows.append((script, label, "%.3f" % statistics.median(values), unit, ""))

if not rows:
    sys.exit("no benchmark matched")
header = ("program", "benchmark", "median", "unit", "items/s")
widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
for row in [header] + rows:
    print("  ".join(str(v).rjust(w) if i in (2, 4) else str(v).ljust(w)
                    for i, (v, w) in enumerate(zip(row, widths))).rstrip())
PY
