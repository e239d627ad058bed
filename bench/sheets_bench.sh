#!/usr/bin/env bash
# Times the document calculator on generated documents of 5,000 and 20,000
# small sheets (offline), start-up included: the work of a document grows
# with its sheets in a straight line.
#
#   bench/sheets_bench.sh [path/to/vexal-calc] [runs]
#
# Targets: 20,000 sheets within 2 s wall, and within 5 times the 5,000-sheet
# processor time. Each figure is the best of the runs (default 3).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=${1:-${BUILD_DIR:+$here/../$BUILD_DIR/bin/vexal-calc}}
prog=${prog:-$here/../build/bin/vexal-calc}
runs=${2:-3}
[ -x "$prog" ] || { echo "no program $prog; build vexal-calc first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/vexal.ini"

# A document of N sheets of a few lines each: a declaration, a reference to
# the sheet before's variable, a line reference and a total.
make_sheets() {
    python3 - "$1" <<'PY'
import sys
n = int(sys.argv[1])
out = ["[~]", "activeSheet=0", "refDate=", "showTotal=sum"]
for i in range(n):
    out += ["", "[Sheet %d]" % (i + 1), "a%d = %d" % (i, i % 97 + 1),
            "a%d * 2" % i if i == 0 else "a%d + a%d" % (i, i - 1), "~1 / 4", "sum"]
sys.stdout.write("\r\n".join(out) + "\r\n")
PY
}
make_sheets 5000 > "$work/5k.vxlx"
make_sheets 20000 > "$work/20k.vxlx"

# Prints "wall-seconds processor-seconds": the best of the runs.
best() {
    local best_s="" best_cpu="" s u sys cpu
    for _ in $(seq "$runs"); do
        read -r s u sys < <( { /usr/bin/time -f "%e %U %S" "$prog" --offline \
            --today 2026-03-10 --ini "$work/vexal.ini" "$1" > /dev/null; } 2>&1 | tail -n 1)
        cpu=$(awk "BEGIN{print $u + $sys}")
        if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s; fi
        if [ -z "$best_cpu" ] || awk "BEGIN{exit !($cpu < $best_cpu)}"; then best_cpu=$cpu; fi
    done
    echo "$best_s $best_cpu"
}

read -r s5 cpu5 < <(best "$work/5k.vxlx")
read -r s20 cpu20 < <(best "$work/20k.vxlx")
# The processor time shows what a busy machine hides in the wall time.
awk -v s5="$s5" -v s20="$s20" -v c5="$cpu5" -v c20="$cpu20" 'BEGIN {
    ratio = c20 / (c5 > 0 ? c5 : 0.01)
    printf "5,000 sheets:  %.2f s wall, %.2f s processor\n", s5, c5
    printf "20,000 sheets: %.2f s wall, %.2f s processor, %.1f times 5,000 (targets 2 s, 5 times)  %s\n", s20, c20, ratio, (s20 <= 2 && ratio <= 5 ? "ok" : "MISSED")
}'
