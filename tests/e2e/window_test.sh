#!/usr/bin/env bash
# The launcher's window as a user gets it: the real executable on a virtual display with a
# session bus of its own, in a temporary HOME/XDG sandbox. The shell records page loads, calls
# and delivered events in the file that VEXORA_SHELL_TRACE names.
# Usage: window_test.sh VEXORA ARTIFACT_DIR [HARNESS LAUNCH_SERVICES GAME_JAR]
#   The screenshots are kept in ARTIFACT_DIR. With the last three, an instance made through the
#   harness is launched by a later start against the launch tests' fake services.
set -uo pipefail
vexora=$1
artifacts=$2
harness=${3:-}
launch_services=${4:-}
game_jar=${5:-}

if [[ -z ${VEXORA_E2E_SESSION:-} ]]; then
    exec env VEXORA_E2E_SESSION=1 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1400x900x24 -nolisten tcp" bash "$0" "$@"
fi

t=$(mktemp -d "${TMPDIR:-/tmp}/vexora-window.XXXXXX")
first=""
frames=""
services=""
cleanup() {
    [[ -n $frames ]] && kill "$frames" 2>/dev/null
    [[ -n $first ]] && kill -KILL "$first" 2>/dev/null
    [[ -n $services ]] && kill "$services" 2>/dev/null && wait "$services" 2>/dev/null
    rm -rf "$t"
}
trap cleanup EXIT
mkdir -p "$t"/{home,data,cache,config,state,runtime}
chmod 700 "$t/runtime"
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CACHE_HOME=$t/cache XDG_CONFIG_HOME=$t/config
export XDG_STATE_HOME=$t/state XDG_RUNTIME_DIR=$t/runtime
export VEXORA_SHELL_TRACE=$t/trace
# GTK, fontconfig and WebKit keep what they allocate until exit; only our own tests check leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/ubsan_webkit.supp
export NO_AT_BRIDGE=1  # no accessibility bus to start for each copy
touch "$t/trace"

failures=0
passes=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }
check() {  # description command...
    local what=$1
    shift
    if "$@"; then pass; else fail "$what"; fi
}

# Waits until the trace holds the exact line.
wait_line() {  # line timeout_seconds
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        grep -qxF -- "$1" "$t/trace" && return 0
        if [[ -n $first ]] && ! kill -0 "$first" 2>/dev/null; then return 1; fi
        sleep 0.2
    done
    return 1
}

# A later start: it must hand over its arguments and end by itself, with exit code 0.
later_start() {
    timeout 60 "$vexora" "$@" >"$t/later.out" 2>"$t/later.err"
    local rc=$?
    [[ $rc == 0 ]] || { echo "later start $*: exit $rc"; tail -5 "$t/later.err"; }
    [[ $rc == 0 ]]
}

# Waits until a trace line begins with the text.
wait_prefix() {  # text timeout_seconds
    local deadline=$((SECONDS + $2))
    while ((SECONDS < deadline)); do
        awk -v p="$1" 'index($0, p) == 1 { found = 1 } END { exit !found }' "$t/trace" && return 0
        if [[ -n $first ]] && ! kill -0 "$first" 2>/dev/null; then return 1; fi
        sleep 0.2
    done
    return 1
}

# The instance to launch: an offline account and a vanilla instance of the fake version on the
# JDK's java, whose game stays 20 s so that the window can be seen while it runs, then crashes
# with exit code 7; its post-exit command counts the runs that ended.
game_name="Window Game"
if [[ -n $launch_services ]]; then
    "$launch_services" "$game_jar" "$XDG_DATA_HOME/VexoraLauncher" "$t/services-ready" 2>"$t/services.err" &
    services=$!
    for _ in $(seq 1 500); do [[ -s $t/services-ready ]] && break; sleep 0.02; done
    if [[ ! -s $t/services-ready ]]; then
        fail "the fake services did not start: $(cat "$t/services.err")"
        exit 1
    fi
    python3 - "$harness" "$(cat "$t/services-ready")" "$game_name" "$(command -v java)" "$t/post" <<'PY' >"$t/created" 2>&1
import json, subprocess, sys
harness, version, name, java, post = sys.argv[1:]
def dispatch(*requests):
    lines = "".join(json.dumps({"id": i, "cmd": c, "args": a}) + "\n" for i, (c, a) in enumerate(requests, 1))
    out = subprocess.run([harness, "dispatch"], input=lines, capture_output=True, text=True, timeout=120).stdout
    replies = {}
    for line in out.splitlines():
        reply = json.loads(line)
        if "id" in reply:
            replies[reply["id"]] = reply
    return [replies.get(i, {}) for i in range(1, len(requests) + 1)]
account, created = dispatch(("add_offline_account", {"username": "Player"}),
                            ("create_custom_instance", {"name": name, "minecraftVersion": version,
                                                        "loader": "vanilla", "loaderVersion": ""}))
instance = created["ok"]
instance["java_path"] = java
instance["extra_jvm_args"] = ["-Dfixture.sleep_ms=20000", "-Dfixture.exit=7"]
instance["post_exit_command"] = f"echo post >> '{post}'"
saved, = dispatch(("update_instance", {"instance": instance}))
print(json.dumps([account, saved]))
assert "ok" in account and "ok" in saved
PY
    check "an instance to launch ($(tail -c 300 "$t/created"))" test $? == 0
fi

# The first frames as the window maps, every 70 ms: read by the X11 helper that waits for it.
if [[ -n ${VEXORA_X11_POINTER:-} ]]; then
    "$VEXORA_X11_POINTER" frames "Vexorane Launcher" 15 70 >"$t/frames" 2>"$t/frames.err" &
    frames=$!
fi
"$vexora" >"$t/first.out" 2>"$t/first.err" &
first=$!
if ! wait_line "loaded vexora-app://localhost/index.html" 180; then
    fail "the page never loaded"
    tail -20 "$t/first.err"
    exit 1
fi
pass

# From its first frame the window has the page's background #0d0d0d, never the toolkit's light
# one, and no later frame before the page is light either.
if [[ -n ${VEXORA_X11_POINTER:-} ]]; then
    wait "$frames"
    frames=""
    read -r _ colour share <"$t/frames"
    if [[ $colour == 0d0d0d ]] && awk -v s="${share:-0}" 'BEGIN { exit !(s >= 0.99) }'; then
        pass
    else
        fail "the first frame after the window maps is not #0d0d0d: $(head -1 "$t/frames") $(cat "$t/frames.err")"
    fi
    light=""
    while read -r elapsed rgb frame_share; do
        # The page's own light look is no fault: until the settings arrive it shows "system",
        # which a display that prefers light (this one) resolves to light; a slow start shows it.
        [[ $rgb == faf9f7 ]] && continue
        ((16#${rgb:0:2} + 16#${rgb:2:2} + 16#${rgb:4:2} > 3 * 16#40)) && light+="$elapsed ms: #$rgb ($frame_share)"$'\n'
    done <"$t/frames"
    if [[ -z $light ]]; then pass; else fail "light frames after the window maps:"$'\n'"$light"; fi
fi

data=$XDG_DATA_HOME/VexoraLauncher
check "data folder with shared and instances" test -d "$data/shared" -a -d "$data/instances"
check "a featured instance" grep -lqs '"featured": true' "$data"/instances/*/instance.json
# Registered beside the start, not before the page: it may come a moment after the load.
desktop_file() {
    local deadline=$((SECONDS + 30))
    until grep -qs 'x-scheme-handler/vexora' "$XDG_DATA_HOME/applications/vexora.desktop"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}
check "the link scheme's desktop file" desktop_file

# Later starts: a link, a command line, and starts that only bring the window forward. Each
# hands over before it ends, so the events arrive in the order of the starts.
check "later start with a link" later_start 'vexora://open?x=1'
check "packwiz://open delivered" wait_line 'event packwiz://open "vexora://open?x=1"' 60
check "later start with a command line" later_start -x --flag instance launch "My World"
check "cli://command delivered" wait_line 'event cli://command "instance launch My World"' 60
check "later start without arguments" later_start
check "later start with only options" later_start --minimized
# An argument that is not UTF-8 is skipped, never a reason to fail.
check "later start with a link and more words" later_start $'caf\xe9' 'VEXORA://open?x=2' instance list
"$vexora" --help >"$t/help" 2>&1
check "--help answers while the window runs" grep -qx 'Vexorane Launcher - command-line interface' "$t/help"
check "last later start" later_start 'vexora://open?x=3'
check "its event" wait_line 'event packwiz://open "vexora://open?x=3"' 60
events=$(grep -E '^(dropped-)?event ' "$t/trace")
expected='event packwiz://open "vexora://open?x=1"
event cli://command "instance launch My World"
event packwiz://open "VEXORA://open?x=2"
event packwiz://open "vexora://open?x=3"'
if [[ $events == "$expected" ]]; then pass; else fail "events in order, none for window-only starts:"$'\n'"$events"; fi

# The window as it is on screen: the page has painted more than flat colour. A start whose loads
# all succeed shows only the page's frame (title bar, sidebar, content and their border, four
# colours) until its screens have content; a page that never painted is one or two.
sleep 2
mkdir -p "$artifacts"
if import -window root "$artifacts/window.png" 2>"$t/import.err"; then
    colours=$(identify -format '%k' "$artifacts/window.png" 2>/dev/null || echo 0)
    if ((colours >= 4)); then pass; else fail "the screenshot is blank ($colours colours): $artifacts/window.png"; fi
else
    fail "no screenshot: $(cat "$t/import.err")"
fi

# The window has no system frame: its own borders resize it with the mouse, on an edge one way
# and on a corner both ways.
if [[ -n ${VEXORA_X11_POINTER:-} ]]; then
    geometry() { "$VEXORA_X11_POINTER" geometry "Vexorane Launcher"; }
    resized() {  # width height timeout_seconds: the window reaches that size
        local deadline=$((SECONDS + $3)) size
        while ((SECONDS < deadline)); do
            read -r _ _ w h <<<"$(geometry)"
            size="$w $h"
            [[ $size == "$1 $2" ]] && return 0
            sleep 0.2
        done
        echo "the window is $size, not $1 $2"
        return 1
    }
    if read -r x y w h <<<"$(geometry)" && [[ -n ${h:-} ]]; then
        pass
        "$VEXORA_X11_POINTER" drag $((x + w - 2)) $((y + h / 2)) $((x + w + 78)) $((y + h / 2))
        check "a drag on the right edge widens the window" resized $((w + 80)) "$h" 20
        read -r x y w h <<<"$(geometry)"
        "$VEXORA_X11_POINTER" drag $((x + w - 2)) $((y + h - 2)) $((x + w - 102)) $((y + h - 62))
        check "a drag on the bottom-right corner resizes both ways" resized $((w - 100)) $((h - 60)) 20
    else
        fail "the window's geometry: $(geometry 2>&1)"
    fi

    # A later start from the desktop's launcher hands over its launch id: the window it brings
    # forward answers that launch, so that the window manager raises it.
    answered_launch() {  # id timeout_seconds
        local deadline=$((SECONDS + $2)) seen=""
        while ((SECONDS < deadline)); do
            seen=$("$VEXORA_X11_POINTER" startup-id "Vexorane Launcher")
            [[ $seen == "$1" ]] && return 0
            sleep 0.2
        done
        echo "the window answered the launch \"$seen\", not \"$1\""
        return 1
    }
    start_with_launch_id() { DESKTOP_STARTUP_ID=$1 later_start; }
    check "later start with a launch id" start_with_launch_id vexora-window-test_TIME4242
    check "the window answers that launch" answered_launch vexora-window-test_TIME4242 20
fi

# Command lines of later starts run in the page as lines of its command language, which saves
# through the back end: a value its rule refuses changes nothing.
setting() {  # key: its value in settings.json, as JSON
    python3 -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1])).get(sys.argv[2])))' \
        "$data/settings.json" "$1" 2>/dev/null
}
wait_setting() {  # key json timeout_seconds
    local deadline=$((SECONDS + $3))
    while ((SECONDS < deadline)); do
        [[ $(setting "$1") == "$2" ]] && return 0
        sleep 0.2
    done
    return 1
}
check "later start settings set max-memory 6144" later_start settings set max-memory 6144
check "the setting saved" wait_setting default_max_memory_mb 6144 60
check "later start settings set max-memory 100" later_start settings set max-memory 100
sleep 2
check "a refused value changes nothing ($(setting default_max_memory_mb))" test "$(setting default_max_memory_mb)" == 6144
check "later start theme vizad-light" later_start theme vizad-light
check "the theme saved" wait_setting theme '"vizad-light"' 60
check "with no accent" test "$(setting accent_color)" == null
sleep 2
if import -window root "$artifacts/window-light.png" 2>"$t/import.err"; then
    mean=$(convert "$artifacts/window-light.png" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 0)
    if awk -v m="$mean" 'BEGIN { exit !(m > 0.6) }'; then pass; else fail "the light look is not mostly light (mean $mean): $artifacts/window-light.png"; fi
else
    fail "no screenshot: $(cat "$t/import.err")"
fi

# A later start's command line launches the instance; the window shows it while the game runs.
if [[ -n $launch_services ]]; then
    check "later start instance launch" later_start instance launch "$game_name"
    check "call launch" wait_line "call launch" 120
    check "launch://started" wait_prefix "event launch://started " 300
    sleep 3
    if import -window root "$artifacts/window-game.png" 2>"$t/import.err"; then
        colours=$(identify -format '%k' "$artifacts/window-game.png" 2>/dev/null || echo 0)
        if ((colours >= 4)); then pass; else fail "the screenshot while the game runs is blank: $artifacts/window-game.png"; fi
    else
        fail "no screenshot: $(cat "$t/import.err")"
    fi
    check "launch://exited" wait_prefix "event launch://exited " 300
    check "the exit code in the event" grep -qF '"code":7,' "$t/trace"
    # The crash opens the log viewer (console_on_crash is on by default, console_on_launch off),
    # which reads the run once its script has arrived; only the start orders the lines.
    read_after_start() {
        local deadline=$((SECONDS + 30))
        until awk '/^event launch:\/\/started / { started = 1 } started && /^call tail_log/ { found = 1 } END { exit !found }' "$t/trace"; do
            ((SECONDS < deadline)) || return 1
            sleep 0.2
        done
    }
    check "the log viewer reads after the crash" read_after_start
    sleep 1
    if import -window root "$artifacts/window-crash.png" 2>"$t/import.err"; then pass; else fail "no screenshot: $(cat "$t/import.err")"; fi

    # A game the player stops ends with code 1, and that is no crash: the page opens no log
    # viewer for it (console_on_crash is still on).
    count_lines() { grep -c -- "$1" "$t/trace"; }
    wait_count() {  # prefix count timeout_seconds: the trace holds that many lines beginning so
        local deadline=$((SECONDS + $3))
        until (($(count_lines "^$1") >= $2)); do
            ((SECONDS < deadline)) || return 1
            sleep 0.2
        done
    }
    check "later start instance launch, again" later_start instance launch "$game_name"
    check "the second launch://started" wait_count "event launch://started " 2 300
    reads=$(count_lines '^call tail_log')
    check "later start instance stop" later_start instance stop "$game_name"
    check "call stop" wait_line "call stop" 60
    check "the second launch://exited" wait_count "event launch://exited " 2 120
    check "the stopped game's code 1 in the event" bash -c "grep '^event launch://exited ' '$t/trace' | tail -1 | grep -qF '\"code\":1,'"
    sleep 3
    check "no log viewer reads after the stop ($(count_lines '^call tail_log') reads, $reads before)" test "$(count_lines '^call tail_log')" == "$reads"
    if import -window root "$artifacts/window-stopped.png" 2>"$t/import.err"; then pass; else fail "no screenshot: $(cat "$t/import.err")"; fi

    # The third game is still running when the session ends: it is the player's, so the quit
    # does not stop it.
    check "later start instance launch, a third time" later_start instance launch "$game_name"
    check "the third launch://started" wait_count "event launch://started " 3 300
fi

# The games run in their instance's game folder.
running_games() {
    local p
    for p in /proc/[0-9]*; do
        [[ $(readlink "$p/cwd" 2>/dev/null) == "$XDG_DATA_HOME"/VexoraLauncher/instances/*/minecraft ]] && echo "${p#/proc/}"
    done
}
games=$(running_games)
# The instance's play time so far, in whole seconds.
played() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["playtime_seconds"])' \
        "$XDG_DATA_HOME/VexoraLauncher/instances/window-game/instance.json"
}
# Whether the process holds a well-known name on the session bus (the single-instance name).
holds_bus_name() {  # pid
    local name
    for name in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.ListNames | tr -d "()[]'," | tr ' ' '\n' | grep -v '^:'); do
        gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null |
            grep -qx "(uint32 $1,)" && return 0
    done
    return 1
}
# Whether one of the launcher's windows (the main window, the tray's) is shown.
window_viewable() {
    local id
    for id in $(xwininfo -root -tree | awk '/"Vexorane Launcher": / { print $1 }'); do
        xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
    done
    return 1
}
if [[ -n $launch_services ]]; then
    before=$(played)
    check "the window is shown and holds its name before the quit" bash -c "$(declare -f window_viewable holds_bus_name); window_viewable && holds_bus_name $first"
fi

# A session that ends quits the application as the tray's Quit does. With a game running, the
# window, the tray and the name go at once, and the process stays until the game has ended.
kill -TERM "$first"
if [[ -n $launch_services ]]; then
    sleep 3
    check "the quit closes the window at once" bash -c "$(declare -f window_viewable); ! window_viewable"
    check "the quit gives up the name at once" bash -c "$(declare -f holds_bus_name); ! holds_bus_name $first"
    check "the launcher stays while its game runs (games: '$games')" bash -c "kill -0 $first && test -n '$games' -a '$(running_games)' == '$games'"
fi
wait "$first"
rc=$?
first=""
check "exit code 0 after SIGTERM (got $rc)" test "$rc" == 0
if [[ -n $launch_services ]]; then
    check "the game had ended when the launcher did (games: '$(running_games)')" test -z "$(running_games)"
    # The whole run of at least 20 s, not up to the quit.
    check "the third run's whole play time ($before s, then $(played) s)" test "$(played)" -ge $((before + 20))
    check "the post-exit command ran for every run ($(wc -l <"$t/post") times)" test "$(wc -l <"$t/post")" == 3
    [[ -n $games ]] && kill -KILL $games 2>/dev/null
fi
check "no toolkit assertion on the way out" bash -c "! grep -F CRITICAL '$t/first.err'"

# A data folder that cannot be made fails the set-up step.
blocked=$t/plain-file
echo x >"$blocked"
XDG_DATA_HOME=$blocked timeout 120 "$vexora" >"$t/fatal.out" 2>"$t/fatal.err"
rc=$?
check "exit code 101 when the data folder cannot be made (got $rc)" test "$rc" == 101
check "the set-up failure's text" grep -qF "Failed to setup app: init launcher: i/o error on $blocked" "$t/fatal.err"

echo "$passes passed, $failures failed"
((failures == 0)) || { echo "--- trace"; cat "$t/trace"; echo "--- first start's errors"; tail -20 "$t/first.err"; }
[[ $failures == 0 ]]
