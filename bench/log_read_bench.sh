#!/usr/bin/env bash
# Whole-program log read benchmark: `vexora-harness dispatch` answering the log viewer's first
# read (tail_log from offset 0) and its "Copy" (read_log) on a generated `latest.log` of each
# size, made of real log lines (levels, a stack trace, quotes, tabs, non-ASCII names) repeated.
#
# For every size and command, one process per run; prints the medians of the wall time and of
# the harness's peak resident memory, and the size of the answer line (what the page receives).
# A row "empty" gives the same command on an empty log, the cost of the process itself.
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

# measure LABEL REQUEST: the medians of RUNS processes and the answer line's size.
measure() {
    local label=$1 request=$2 times=() peaks=() bytes=0 i
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$bin/vexora-harness" dispatch \
            <<<"$request" >"$work/out" 2>"$work/err"
        read -r seconds kib <"$work/time"
        times+=("$seconds")
        peaks+=("$kib")
        bytes=$(head -n1 "$work/out" | wc -c)
    done
    printf '%-10s %-10s %8s s %9.1f MiB %12s bytes\n' "$label" "${request:15:8}" \
        "$(printf '%s\n' "${times[@]}" | median)" \
        "$(printf '%s\n' "${peaks[@]}" | median | awk '{ print $1 / 1024 }')" "$((bytes - 1))"
}

tail0='{"id":1,"cmd":"tail_log","args":{"instanceId":"bench","offset":0}}'
whole='{"id":1,"cmd":"read_log","args":{"instanceId":"bench"}}'

# A first run sets the data folder up, so that the runs measured do only the read.
: >"$log"
"$bin/vexora-harness" dispatch </dev/null >/dev/null 2>&1
measure empty "$tail0"
measure empty "$whole"
for mb in "${sizes[@]}"; do
    make_log "$mb"
    label="${mb} MB"
    measure "$label" "$tail0"
    measure "$label" "$whole"
    rm -f "$log"
done
