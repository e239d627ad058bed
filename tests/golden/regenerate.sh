#!/usr/bin/env bash
# Rewrites the expected text of golden documents from what vexal-calc prints
# now. Run it on purpose, after a change meant to alter results, and read
# the diff (git diff tests/golden) before committing.
#
#   tests/golden/regenerate.sh [path/to/vexal-calc] [NAME.vxlx ...]
#
# Without names every document of the folder is regenerated.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prog=${1:-$here/../../build/bin/vexal-calc}
shift || true
[ -x "$prog" ] || { echo "no program $prog; build vexal-calc first" >&2; exit 2; }
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")
all=0
if [ $# -eq 0 ]; then set -- "$here"/*.vxlx; all=1; fi
for doc in "$@"; do
    cmake -DPROG="$prog" -DINPUT="$(cd "$(dirname "$doc")" && pwd)/$(basename "$doc")" \
        -DREGENERATE=ON -P "$here/../cli/golden.cmake"
done
# With every document, also the exported files of export/ (export.cmake).
if [ "$all" = 1 ]; then
    work=$(mktemp -d)
    for case in txt csv html print; do
        cmake -DPROG="$prog" -DSOURCE="$here/../.." -DWORK="$work" -DCASE=$case -DREGENERATE=ON \
            -P "$here/../cli/export.cmake"
    done
    rm -rf "$work"
fi
