#!/usr/bin/env bash
# The converter benchmark: the 12 ordered pairs of the four formats on a SIZE^3 fixture (256 by
# default), each conversion in its own process, printed as one table. Builds nothing: give it a
# Release build's bin folder.
#
# Usage: run.sh BIN_DIR [SIZE]
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-schematic-bench).
set -euo pipefail
if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
size=${2:-256}
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-schematic-bench}
for tool in "$bin/schematic-fixture" "$bin/schematic-convert-bench"; do
    [[ -x $tool ]] || { echo "missing $tool (build the Release tree first)" >&2; exit 2; }
done
mkdir -p "$work"
"$bin/schematic-fixture" "$size" "$work"
for from in nbt schem litematic schematic; do
    for to in nbt schem litematic schematic; do
        [[ $from == "$to" ]] && continue
        "$bin/schematic-convert-bench" "$work/fixture.$from" "$to"
    done
done
