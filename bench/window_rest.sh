#!/usr/bin/env bash
# The window at rest, on a virtual display: the web process's CPU while nobody touches the
# window, on three screens in turn: the play view, the command palette open over it, and the
# skin screen. The real launcher runs in the window benchmark's sandbox (window_sandbox.sh: 50
# instances, news and player counts from a fake on 127.0.0.1), with a Microsoft account selected
# that has no saved session (so the skin screen shows, and asks the network for nothing) and one
# preset of the front end's own skins selected, so that its player viewer shows a player.
# Each run starts the launcher afresh, waits for the page and for the play view to settle, then
# for each screen: reaches it by keys (window_keys.c, built here), lets it settle (5 s; 20 s for
# the skin screen, whose preset previews render one after another first) and takes the web
# process's utime + stime (/proc/PID/stat) over SECONDS, printed as the share of one core. Last,
# per screen, every run's figure and their median. The first run also shows each screen's
# one-time introduction, which is as still as the rest.
# Builds the one small C program (needs cc and the X11 and XTest development files), nothing
# else: give it a Release build's bin folder.
#
# Usage: window_rest.sh BIN_DIR [SECONDS] [RUNS]   (default 20 s, 3 runs)
# With WINDOW_REST_SCREENSHOTS=DIR it also saves each screen at the end of its span, to see
# what it measured.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
seconds=${2:-20}
runs=${3:-3}
for tool in vexora vexora-harness; do
    [[ -x $bin/$tool ]] || { echo "missing $bin/$tool (build the Release tree first)" >&2; exit 2; }
done

if [[ -z ${VEXORA_BENCH_SESSION:-} ]]; then
    exec env VEXORA_BENCH_SESSION=1 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1400x900x24 -nolisten tcp" bash "$0" "$@"
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
t=$(mktemp -d "${TMPDIR:-/tmp}/vexora-window-rest.XXXXXX")
launcher=""
server=""
cleanup() {
    [[ -n $launcher ]] && kill "$launcher" 2>/dev/null && wait "$launcher" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null
    rm -rf "$t"
}
trap cleanup EXIT
mkdir -p "$t"/{home,data,cache,config,state,runtime,www,tools}
for tool in cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
cc -O2 -o "$t/tools/window_keys" "$here/window_keys.c" $(pkg-config --cflags --libs x11 xtst)
source "$here/window_sandbox.sh"

# The Microsoft account, selected, and its preset: a copy of one of the front end's own skins.
skins=$XDG_DATA_HOME/VexoraLauncher/shared/skins
mkdir -p "$skins"
cp "$here/../frontend/public/skins/steve.png" "$skins/bench.png"
printf '{"accounts":[{"id":"bench-msa","username":"BenchSkins","uuid":"00000000000040008000000000000001","kind":"microsoft"}],"selected":"bench-msa"}' \
    >"$XDG_DATA_HOME/VexoraLauncher/accounts.json"
printf '{"accounts":{"bench-msa":{"skins":[{"id":"00000000-0000-4000-8000-000000000002","name":"Bench","file":"%s","model":"classic","cape_id":null}],"selected":"00000000-0000-4000-8000-000000000002"}}}' \
    "$skins/bench.png" >"$skins/skins.json"

export VEXORA_SHELL_TRACE=$t/trace
title="Vexorane Launcher"
keys() { "$t/tools/window_keys" "$title" "$@"; }

web_process() {
    local pid
    for pid in $(pgrep -P "$launcher" || true); do
        [[ $(cat "/proc/$pid/comm" 2>/dev/null) == WebKitWebProces* ]] && { echo "$pid"; return; }
    done
}
# utime + stime in clock ticks; the command name, in parentheses, may hold spaces.
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
hz=$(getconf CLK_TCK)

declare -A figures=()
# span NAME SETTLE: the web process's share of one core over $seconds, after SETTLE seconds
span() {
    sleep "$2"
    local pid before after
    pid=$(web_process)
    [[ -n $pid ]] || { echo "no web process" >&2; exit 1; }
    before=$(ticks "$pid")
    sleep "$seconds"
    kill -0 "$launcher" 2>/dev/null || { echo "the launcher ended early:" >&2; tail -20 "$t/err" >&2; exit 1; }
    after=$(ticks "$pid")
    local share
    share=$(awk -v d=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.0f", 100 * d / hz / s }')
    figures[$1]+="$share "
    printf '  %-14s %4d %% of a core\n' "$1" "$share"
    if [[ -n ${WINDOW_REST_SCREENSHOTS:-} ]]; then
        mkdir -p "$WINDOW_REST_SCREENSHOTS"
        import -window root "$WINDOW_REST_SCREENSHOTS/run$run-$1.png" 2>/dev/null || true
    fi
}

for run in $(seq 1 "$runs"); do
    echo "run $run:"
    : >"$t/trace"
    "$bin/vexora" >"$t/out" 2>"$t/err" &
    launcher=$!
    for _ in $(seq 1 900); do
        grep -q '^loaded vexora-app://' "$t/trace" && break
        kill -0 "$launcher" 2>/dev/null || { echo "the launcher ended early:" >&2; tail -20 "$t/err" >&2; exit 1; }
        sleep 0.2
    done
    grep -q '^loaded vexora-app://' "$t/trace" || { echo "the page never loaded" >&2; exit 1; }
    # The first screen's fetches, fades and the skin script's early fetch are over by then.
    sleep 10
    span "play view" 5
    keys ctrl+k
    span "palette open" 5
    # The palette closes after its fade; only then does Ctrl+K open it again.
    keys Escape
    sleep 1
    keys ctrl+k slash g o space s k i n Return
    span "skin screen" 20
    kill "$launcher" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    launcher=""
    # Its WebKit processes end when their parent's channel closes.
    for _ in $(seq 1 100); do pgrep -f WebKit >/dev/null || break; sleep 0.05; done
done

echo "web process CPU at rest over ${seconds} s, share of one core (runs; median):"
for name in "play view" "palette open" "skin screen"; do
    read -r -a values <<<"${figures[$name]}"
    median=$(printf '%s\n' "${values[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
    printf '  %-14s %s; median %s %%\n' "$name" "${values[*]}" "$median"
done
