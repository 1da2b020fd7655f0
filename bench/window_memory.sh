#!/usr/bin/env bash
# The window against its floor, on a virtual display: the real launcher, with a data folder of 50
# instances whose news and player-count addresses point at fakes on 127.0.0.1, an offline account
# (so the play view shows, not onboarding), left on the play view; and the floor, a bare GTK
# window with one web view showing a plain page (bare_window.c, built here).
# For each: the time to its first screen (the median of three starts, timed by screen_settle.c:
# from the start until the screen looks as it does when settled), then, on the third start, the
# proportional set size (PSS, /proc/PID/smaps_rollup) of the process and of each WebKit process
# it started (with the anonymous part), and their sum, at 25 s, 60 s, the fifth minute and the
# end. Last, ours against the floor: the start-up and the PSS at 60 s and at the fifth minute as
# ratios. Where the launcher has its web process paint on the CPU (as it does on software GL),
# the floor is then also timed (three starts) and measured at 25 and 60 s with that painting
# (and the script engine's settings ours runs with), for the like-for-like ratios.
# Builds the two small C programs (needs cc and the GTK 3 and WebKitGTK development files), and
# nothing else: give it a Release build's bin folder.
#
# Usage: window_memory.sh BIN_DIR [SECONDS]   (default 300, the fifth minute; each of the two
# programs runs that long)
# With WINDOW_MEMORY_SCREENSHOT=FILE.png it also saves the screen at the end of our run, to see
# that it measured the play view.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
duration=${2:-300}
for tool in vexora vexora-harness; do
    [[ -x $bin/$tool ]] || { echo "missing $bin/$tool (build the Release tree first)" >&2; exit 2; }
done

if [[ -z ${VEXORA_BENCH_SESSION:-} ]]; then
    exec env VEXORA_BENCH_SESSION=1 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1400x900x24 -nolisten tcp" bash "$0" "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
t=$(mktemp -d "${TMPDIR:-/tmp}/vexora-window-memory.XXXXXX")
launcher=""
server=""
cleanup() {
    [[ -n $launcher ]] && kill "$launcher" 2>/dev/null && wait "$launcher" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null
    rm -rf "$t"
}
trap cleanup EXIT
mkdir -p "$t"/{home,data,cache,config,state,runtime,www,tools}
for tool in cc pkg-config import; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
cc -O2 -o "$t/tools/screen_settle" "$here/screen_settle.c" $(pkg-config --cflags --libs x11)
cc -O2 -o "$t/tools/bare_window" "$here/bare_window.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)
source "$here/window_sandbox.sh"

pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
anon_kb() { awk '/^Pss_Anon:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
sum_kb=0
report() {  # label name
    local total=0 line="" pid name kb
    kb=$(pss_kb "$launcher")
    total=$((total + kb))
    line="$2 $((kb / 1024)) MB ($(($(anon_kb "$launcher") / 1024)) anonymous)"
    for pid in $(pgrep -P "$launcher" || true); do
        name=$(tr -d '\0' <"/proc/$pid/comm" 2>/dev/null || echo "?")
        kb=$(pss_kb "$pid")
        total=$((total + kb))
        line+=", $name $((kb / 1024)) MB ($(($(anon_kb "$pid") / 1024)) anonymous)"
    done
    sum_kb=$total
    printf '  %-6s %s; sum %d MB\n' "$1" "$line" $((total / 1024))
    # A library page mapped by other processes counts only in part here: figures taken while
    # other web engines run are too low, for either side.
    local others
    others=$({ pgrep -f 'WebKit(Web|Network)Process' || true; } |
        { grep -vxF -f <(pgrep -P "$launcher" || true) || true; } | wc -l)
    ((others == 0)) || echo "  (warning: $others web engine processes of other programs share its pages: not a figure to compare)"
}
stop() {
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    launcher=""
    # Its WebKit processes end when their parent's channel closes.
    for _ in $(seq 1 100); do pgrep -f WebKit >/dev/null || break; sleep 0.05; done
}
# measure NAME COMMAND...: sets $paint (seconds, median of three starts), $early, $minute and
# $fifth (KB at 25 s, 60 s and 300 s; each at the end when that is sooner)
measure() {
    local name=$1 times=() run mark last=0 begin
    shift
    echo "$name:"
    for run in 1 2 3; do
        "$t/tools/screen_settle" 15 >"$t/paint" &
        local watcher=$!
        "$@" >"$t/out" 2>"$t/err" &
        launcher=$!
        wait "$watcher"
        times+=("$(cat "$t/paint")")
        ((run < 3)) && stop
    done
    paint=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    echo "  first screen ${paint} s (starts: ${times[*]})"
    begin=$((SECONDS - 15))
    for mark in 25 60 300 "$duration"; do
        ((mark <= duration && mark > last)) || continue
        last=$mark
        while ((SECONDS - begin < mark)); do
            kill -0 "$launcher" 2>/dev/null || { echo "$name ended early"; tail -20 "$t/err"; exit 1; }
            sleep 1
        done
        report "${mark}s" "$name"
        ((mark <= 25)) && early=$sum_kb
        ((mark <= 60)) && minute=$sum_kb
        ((mark <= 300)) && fifth=$sum_kb
    done
}

measure floor "$t/tools/bare_window"
floor_paint=$paint floor_kb=$fifth floor_minute=$minute
stop
measure launcher "$bin/vexora"
ours_early=${early:-0} ours_minute=$minute
# What was measured, for a look: the screen at the end.
if [[ -n ${WINDOW_MEMORY_SCREENSHOT:-} ]]; then
    import -window root "$WINDOW_MEMORY_SCREENSHOT" && echo "screen at the end: $WINDOW_MEMORY_SCREENSHOT"
fi
cpu_painting=""
engine_settings=()
for pid in $(pgrep -P "$launcher" || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx 'WEBKIT_SKIA_ENABLE_CPU_RENDERING=1' && cpu_painting=1
    # The script engine's settings too (a bare page runs no script, so they cost it nothing).
    while read -r setting; do engine_settings+=("$setting"); done < <(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep '^JSC_' || true)
done
stop
at=$((duration < 300 ? duration : 300))
minute_at=$((duration < 60 ? duration : 60))
awk -v a="$paint" -v b="$floor_paint" -v c="$fifth" -v d="$floor_kb" -v at="$at" \
    -v e="$ours_minute" -v f="$floor_minute" -v m="$minute_at" 'BEGIN {
    printf "first screen: ours %.2f s, floor %.2f s, ratio %.2f\n", a, b, a / b
    printf "PSS at %d s: ours %d MB, floor %d MB, ratio %.2f\n", m, e / 1024, f / 1024, e / f
    if (at > m) printf "PSS at %d s: ours %d MB, floor %d MB, ratio %.2f\n", at, c / 1024, d / 1024, c / d
}'
if [[ -n $cpu_painting && $duration -ge 25 ]]; then
    ours_paint=$paint
    # A cache folder of its own, so that its first start is as cold as the others' were.
    mkdir -p "$t/cache-cpu"
    duration=$minute_at measure "floor, painting on the CPU as ours does" \
        env XDG_CACHE_HOME="$t/cache-cpu" WEBKIT_SKIA_ENABLE_CPU_RENDERING=1 "${engine_settings[@]}" "$t/tools/bare_window"
    stop
    awk -v a="$ours_paint" -v b="$paint" -v c="$ours_early" -v d="$early" -v e="$ours_minute" \
        -v f="$minute" -v m="$minute_at" 'BEGIN {
        printf "like for like: first screen ratio %.2f; PSS at 25 s ours %d MB, floor %d MB, ratio %.2f", a / b, c / 1024, d / 1024, c / d
        if (m > 25) printf "; at %d s ours %d MB, floor %d MB, ratio %.2f", m, e / 1024, f / 1024, e / f
        printf "\n"
    }'
fi
