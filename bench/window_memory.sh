#!/usr/bin/env bash
# The window's memory: the real executable on a virtual display, a data folder of 50 instances
# whose news and player-count addresses point at fakes on 127.0.0.1, left on the play view.
# Prints the proportional set size (PSS, /proc/PID/smaps_rollup) of the launcher and of each
# WebKit process it started (with the anonymous part, which the page's own work makes), and
# their sum, at 25 s, at the fifth minute and at the end.
# Builds nothing: give it a Release build's bin folder.
#
# Usage: window_memory.sh BIN_DIR [SECONDS]   (default 600; 300 is enough for a first reading)
# With WINDOW_MEMORY_SCREENSHOT=FILE.png it also saves the screen at the end, to see that it
# measured the play view.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
duration=${2:-600}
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
mkdir -p "$t"/{home,data,cache,config,state,runtime,www}
chmod 700 "$t/runtime"
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CACHE_HOME=$t/cache XDG_CONFIG_HOME=$t/config
export XDG_STATE_HOME=$t/state XDG_RUNTIME_DIR=$t/runtime NO_AT_BRIDGE=1

printf '{"title":"Weekly news","body":"Server **maintenance** on Friday."}' >"$t/www/news.json"
printf '{"main":{"online":true,"players_online":42,"players_max":100},"queue":{},"timestamp":null}' >"$t/www/players.json"
python3 "$here/../tools/harness/tests/serve_fixtures.py" "$t/www" "$t/port" &
server=$!
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
site="http://127.0.0.1:$(cat "$t/port")"

data=$XDG_DATA_HOME/VexoraLauncher
for i in $(seq -w 1 50); do
    mkdir -p "$data/instances/pack-$i"
    printf '{"id":"pack-%s","name":"Pack %s","minecraft_version":"1.21.1","loader":"fabric","created_at":"2026-01-01T00:00:00Z","news_url":"%s/news.json","playercount_url":"%s/players.json"}' \
        "$i" "$i" "$site" "$site" >"$data/instances/pack-$i/instance.json"
done
# The first instance selected, so the play view shows and polls; and an offline account in the
# store, as a user who finished onboarding has, so that onboarding does not open over it.
printf '{"selected_instance":"pack-01","show_featured":false}' >"$data/settings.json"
printf '{"id":1,"cmd":"add_offline_account","args":{"username":"Bench"}}\n' |
    "$bin/vexora-harness" dispatch >"$t/account" 2>&1
grep -q '"ok"' "$t/account" || { echo "the offline account could not be added:" >&2; cat "$t/account" >&2; exit 1; }

"$bin/vexora" >"$t/out" 2>"$t/err" &
launcher=$!

pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
anon_kb() { awk '/^Pss_Anon:/ { print $2 }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
report() {  # label
    local total=0 line="" pid name kb
    kb=$(pss_kb "$launcher")
    total=$((total + kb))
    line="launcher $((kb / 1024)) MB ($(($(anon_kb "$launcher") / 1024)) anonymous)"
    for pid in $(pgrep -P "$launcher" || true); do
        name=$(tr -d '\0' <"/proc/$pid/comm" 2>/dev/null || echo "?")
        kb=$(pss_kb "$pid")
        total=$((total + kb))
        line+=", $name $((kb / 1024)) MB ($(($(anon_kb "$pid") / 1024)) anonymous)"
    done
    printf '%-8s %s; sum %d MB\n' "$1" "$line" $((total / 1024))
}

start=$SECONDS
last=0
for mark in 25 300 "$duration"; do
    ((mark <= duration && mark > last)) || continue
    last=$mark
    while ((SECONDS - start < mark)); do
        kill -0 "$launcher" 2>/dev/null || { echo "the launcher ended early"; tail -20 "$t/err"; exit 1; }
        sleep 1
    done
    report "${mark}s"
done
# What was measured, for a look: the screen at the end.
if [[ -n ${WINDOW_MEMORY_SCREENSHOT:-} ]]; then
    import -window root "$WINDOW_MEMORY_SCREENSHOT" && echo "screen at the end: $WINDOW_MEMORY_SCREENSHOT"
fi
