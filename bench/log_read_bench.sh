#!/usr/bin/env bash
# Whole-program log read benchmark: `vexora-harness dispatch` answering the log viewer's first
# read and its "Copy" (read_log) on a generated `latest.log` of each size, made of real log lines
# (levels, a stack trace, quotes, tabs, non-ASCII names) repeated. The viewer's first read is
# tail_log from offset 0 bounded to the 5,000 lines it keeps ("viewer"); the row "tail 0" is the
# same read without the bound, as other callers make it.
#
# For every size and command, one process per run; prints the medians of the wall time, of that
# time less the empty process's (the read's own cost), of the harness's peak resident memory and
# of the bytes it read (its read calls, less those of the empty process), and the size of the
# answer line (what the page receives). A row "empty" gives the command on an empty log.
# Builds nothing: give it a build's bin folder (a Release build for figures that count).
#
# Usage: log_read_bench.sh BIN_DIR [RUNS] [MEGABYTES...]   (default: 3 runs of 100 and 1000)
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-log-bench); it needs the largest
# size twice over while it runs and is removed at the end.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
runs=${2:-3}
shift $(($# >= 2 ? 2 : 1))
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(100 1000)
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-log-bench}

[[ -x $bin/vexora-harness ]] || { echo "missing $bin/vexora-harness" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time" >&2; exit 2; }

rm -rf "$work"
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
logs=$XDG_DATA_HOME/VexoraLauncher/instances/bench/minecraft/logs
mkdir -p "$logs"
log=$logs/latest.log

# One block of lines as a modded game writes them, then doubled up to 1 MiB or more.
block=$work/block.log
cat >"$block" <<'EOF'
[12:00:01] [main/INFO]: Loading Minecraft 1.20.1 with Fabric Loader 0.15.11
[12:00:01] [main/WARN]: Mod 'Café Décor' (cafe_decor) uses a deprecated entrypoint "client"
[12:00:02] [Render thread/INFO]: Backend library: LWJGL version 3.3.1 SNAPSHOT
[12:00:02] [Worker-Main-3/ERROR]: Failed to load model texture 'minecraft:block/ørsted_lamp'
java.lang.IllegalStateException: Missing texture sheet
	at net.minecraft.client.render.model.ModelLoader.bake(ModelLoader.java:412)
	at net.minecraft.client.render.model.ModelLoader.lambda$upload$7(ModelLoader.java:391)
	... 12 more
[12:00:03] [Server thread/INFO]: Preparing spawn area: 42%
[12:00:03] [Render thread/DEBUG]: Reloading ResourceManager: vanilla, fabric, Résumé Pack (東京)
EOF
while (($(stat -c %s "$block") < 1048576)); do cat "$block" "$block" >"$block.next" && mv "$block.next" "$block"; done

# make_log MEGABYTES: whole blocks up to at least that many million bytes.
make_log() {
    local want=$(($1 * 1000000)) have=0 chunk
    chunk=$(stat -c %s "$block")
    : >"$log"
    # Eight blocks per write keep the loop short for a gigabyte.
    cat "$block" "$block" "$block" "$block" "$block" "$block" "$block" "$block" >"$work/octet.log"
    while ((have + 8 * chunk <= want)); do cat "$work/octet.log" >>"$log"; have=$((have + 8 * chunk)); done
    while ((have < want)); do cat "$block" >>"$log"; have=$((have + chunk)); done
    rm -f "$work/octet.log"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# run_once REQUEST: one process answering REQUEST; prints its wall seconds, peak resident KiB and
# the bytes of its read calls, taken from the finished process before it is reaped.
run_once() {
    python3 - "$bin/vexora-harness" "$1" "$work/out" <<'PY'
import os, subprocess, sys, time
with open(sys.argv[3], "wb") as out:
    began = time.monotonic()
    child = subprocess.Popen([sys.argv[1], "dispatch"], stdin=subprocess.PIPE, stdout=out,
                             stderr=subprocess.DEVNULL)
    child.stdin.write(sys.argv[2].encode() + (b"\n" if sys.argv[2] else b""))
    child.stdin.close()
    os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)
    seconds = time.monotonic() - began
    rchar = next(int(l.split()[1]) for l in open(f"/proc/{child.pid}/io") if l.startswith("rchar:"))
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = 0
print(f"{seconds:.4f} {usage.ru_maxrss} {rchar}")
PY
}

# measure LABEL NAME REQUEST: the medians of RUNS processes and the answer line's size.
base_seconds=0 base_read=0
measure() {
    local label=$1 name=$2 request=$3 times=() peaks=() reads=() bytes=0 i seconds kib rchar
    for ((i = 0; i < runs; i++)); do
        read -r seconds kib rchar < <(run_once "$request")
        times+=("$seconds")
        peaks+=("$kib")
        reads+=("$rchar")
        bytes=$(head -n1 "$work/out" | wc -c)
    done
    seconds=$(printf '%s\n' "${times[@]}" | median)
    rchar=$(printf '%s\n' "${reads[@]}" | median)
    printf '%-8s %-7s %7.3f s %8.1f ms %8.1f MiB %12d read %12d answer\n' "$label" "$name" \
        "$seconds" "$(awk -v a="$seconds" -v b="$base_seconds" 'BEGIN { print (a - b) * 1000 }')" \
        "$(printf '%s\n' "${peaks[@]}" | median | awk '{ print $1 / 1024 }')" \
        "$((rchar - base_read))" "$((bytes > 0 ? bytes - 1 : 0))"
}

tail0='{"id":1,"cmd":"tail_log","args":{"instanceId":"bench","offset":0}}'
viewer='{"id":1,"cmd":"tail_log","args":{"instanceId":"bench","offset":0,"lines":5000}}'
whole='{"id":1,"cmd":"read_log","args":{"instanceId":"bench"}}'

# A first run sets the data folder up, so that the runs measured do only the read.
: >"$log"
"$bin/vexora-harness" dispatch </dev/null >/dev/null 2>&1
# The process itself: what the rows below subtract.
for ((i = 0; i < runs; i++)); do run_once ""; done >"$work/base"
base_seconds=$(awk '{ print $1 }' "$work/base" | median)
base_read=$(awk '{ print $3 }' "$work/base" | median)
printf '%-8s %-7s %7s   %8s    %8s     %12s      %12s\n' log command wall read peak "bytes read" "answer bytes"
measure empty viewer "$viewer"
measure empty read "$whole"
for mb in "${sizes[@]}"; do
    make_log "$mb"
    label="${mb} MB"
    measure "$label" viewer "$viewer"
    measure "$label" "tail 0" "$tail0"
    measure "$label" read "$whole"
    rm -f "$log"
done
