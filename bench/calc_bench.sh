#!/usr/bin/env bash
# Times the document calculator on generated budgets of 10,000 and 100,000
# lines (offline, units and currencies on, the default rates), start-up
# included, and reports its peak memory.
#
#   bench/calc_bench.sh [path/to/vexal-calc] [runs]
#
# Targets: 10,000 lines within 0.3 s wall; 100,000 lines within 12 times
# that; peak memory under 150 MB; 10,000 lines at a past reference date
# with the exchange rates kept in the document within 10 % of the same
# document without them. Each figure is the best of the runs
# (default 3), since other work on the machine only ever adds time.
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
rates="$(dirname "$prog")/library/__currencies/exchange-rates/2025-06-30.vxlr"
python3 "$here/make_document.py" 10000 --ref-date 2025-06-30 > "$work/10k-dated.vxlx"
python3 "$here/make_document.py" 10000 --ref-date 2025-06-30 --rates "$rates" \
    > "$work/10k-stored.vxlx"

# Prints "wall-seconds cpu-seconds kilobytes": the best wall and processor
# times of the runs and the largest peak memory.
measure() {
    local best_s="" best_cpu="" best_kb=0 line s u sys cpu kb
    for _ in $(seq "$runs"); do
        line=$( { /usr/bin/time -f "%e %U %S %M" "$prog" --offline --today 2026-03-10 \
            --ini "$work/vexal.ini" --set misc.useUnits=1 --set misc.useCurrencies=1 \
            "$1" > /dev/null; } 2>&1 | tail -n 1)
        read -r s u sys kb <<< "$line"
        cpu=$(awk "BEGIN{print $u + $sys}")
        if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; fi
        if [ -z "$best_cpu" ] || awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
        [ "$kb" -gt "$best_kb" ] && best_kb=$kb
    done
    echo "$best_s $best_cpu $best_kb"
}

read -r s10 cpu10 kb10 < <(measure "$work/10k.vxlx")
read -r s100 cpu100 kb100 < <(measure "$work/100k.vxlx")
read -r sdated cpudated _ < <(measure "$work/10k-dated.vxlx")
read -r sstored cpustored _ < <(measure "$work/10k-stored.vxlx")
# The processor time shows what a busy machine hides in the wall time.
awk -v s10="$s10" -v s100="$s100" -v c10="$cpu10" -v c100="$cpu100" \
    -v kb10="$kb10" -v kb100="$kb100" -v sd="$sdated" -v ss="$sstored" \
    -v cd="$cpudated" -v cs="$cpustored" 'BEGIN {
    ratio = s100 / (s10 > 0 ? s10 : 0.01)
    peak = (kb10 > kb100 ? kb10 : kb100) / 1024
    printf "10,000 lines:  %.2f s wall, %.2f s processor (target 0.30 s)  %s\n", s10, c10, (s10 <= 0.30 ? "ok" : "MISSED")
    printf "100,000 lines: %.2f s wall, %.2f s processor, %.1f times 10,000 (target 12)  %s\n", s100, c100, ratio, (ratio <= 12 ? "ok" : "MISSED")
    printf "peak memory:   %.0f MB (target 150 MB)  %s\n", peak, (peak < 150 ? "ok" : "MISSED")
    stored = cs / (cd > 0 ? cd : 0.01)
    printf "stored rates:  %.2f s processor, %.2f without (%.0f %%, target within 10 %%)  %s\n", cs, cd, 100 * (stored - 1), (stored <= 1.10 ? "ok" : "MISSED")
}'
