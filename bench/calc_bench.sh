#!/usr/bin/env bash
# Times the document calculator writing JSON (--format json) on generated
# budgets of 10,000 and 100,000 lines and on a 50,000-line sheet without
# empty or group lines (offline, units and currencies on, the default
# rates), start-up included, and reports its peak memory and the time of
# --version.
#
#   bench/calc_bench.sh [path/to/vexal-calc] [runs]
#
# Targets, in processor time: 10,000 lines within 0.06 s; 100,000 lines
# within 0.6 s and 100 MB; the 50,000-line flat sheet within 0.6 s;
# --version within 5 ms; 10,000 lines at a past reference date with the
# exchange rates kept in the document within 10 % of the same document
# without them. Each figure is the best of the runs (default 3), since
# other work on the machine only ever adds time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=${1:-$here/../build/bin/vexal-calc}
runs=${2:-3}
[ -x "$prog" ] || { echo "no program $prog; build vexal-calc first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/vexal.ini"
python3 "$here/make_document.py" 10000 > "$work/10k.vxlx"
python3 "$here/make_document.py" 100000 > "$work/100k.vxlx"
python3 "$here/make_document.py" 50000 --flat > "$work/50k-flat.vxlx"
rates="$(dirname "$prog")/library/__currencies/exchange-rates/2025-06-30.vxlr"
python3 "$here/make_document.py" 10000 --ref-date 2025-06-30 > "$work/10k-dated.vxlx"
python3 "$here/make_document.py" 10000 --ref-date 2025-06-30 --rates "$rates" \
    > "$work/10k-stored.vxlx"

# Prints "wall-seconds cpu-seconds kilobytes": the best wall and processor
# times of the runs and the largest peak memory.
measure() {
    local best_s="" best_cpu="" best_kb=0 line s u sys cpu kb
    for _ in $(seq "$runs"); do
        line=$( { /usr/bin/time -f "%e %U %S %M" "$prog" "$@" > /dev/null; } 2>&1 | tail -n 1)
        read -r s u sys kb <<< "$line"
        cpu=$(awk "BEGIN{print $u + $sys}")
        if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; fi
        if [ -z "$best_cpu" ] || awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
        [ "$kb" -gt "$best_kb" ] && best_kb=$kb
    done
    echo "$best_s $best_cpu $best_kb"
}

calc() {
    measure --offline --today 2026-03-10 --ini "$work/vexal.ini" --set misc.useUnits=1 \
        --set misc.useCurrencies=1 --set misc.calcTimeLimit=600 --format json "$1"
}

read -r s10 cpu10 kb10 < <(calc "$work/10k.vxlx")
read -r s100 cpu100 kb100 < <(calc "$work/100k.vxlx")
read -r sflat cpuflat _ < <(calc "$work/50k-flat.vxlx")
read -r sdated cpudated _ < <(calc "$work/10k-dated.vxlx")
read -r sstored cpustored _ < <(calc "$work/10k-stored.vxlx")
# --version is timed over 20 runs: one is below the resolution of time(1).
version_start=$(date +%s%N)
for _ in $(seq 20); do "$prog" --version > /dev/null; done
version_end=$(date +%s%N)
sversion=$(awk "BEGIN{print ($version_end - $version_start) / 20e9}")
# The processor time shows what a busy machine hides in the wall time.
awk -v s10="$s10" -v s100="$s100" -v c10="$cpu10" -v c100="$cpu100" -v sf="$sflat" \
    -v cf="$cpuflat" -v kb100="$kb100" -v sv="$sversion" \
    -v cd="$cpudated" -v cs="$cpustored" 'BEGIN {
    ok = "ok"; missed = "MISSED"
    printf "10,000 lines:  %.3f s processor, %.2f s wall (target 0.06 s)  %s\n", c10, s10, (c10 <= 0.06 ? ok : missed)
    printf "100,000 lines: %.3f s processor, %.2f s wall (target 0.6 s)  %s\n", c100, s100, (c100 <= 0.6 ? ok : missed)
    printf "peak memory:   %.0f MB at 100,000 lines (target 100 MB)  %s\n", kb100 / 1024, (kb100 / 1024 <= 100 ? ok : missed)
    printf "50,000 flat:   %.3f s processor, %.2f s wall (target 0.6 s)  %s\n", cf, sf, (cf <= 0.6 ? ok : missed)
    printf "version:       %.4f s wall (target 0.005 s)  %s\n", sv, (sv <= 0.005 ? ok : missed)
    stored = cs / (cd > 0 ? cd : 0.01)
    printf "stored rates:  %.2f s processor, %.2f without (%.0f %%, target within 10 %%)  %s\n", cs, cd, 100 * (stored - 1), (stored <= 1.10 ? ok : missed)
}'
