#!/usr/bin/env bash
# Runs a test program on a virtual display with a session bus of its own, in a temporary
# HOME/XDG sandbox, as the window test runs the launcher. Usage: on_display.sh PROGRAM [ARGS...]
set -uo pipefail
if [[ -z ${VEXORA_E2E_SESSION:-} ]]; then
    exec env VEXORA_E2E_SESSION=1 dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1400x900x24 -nolisten tcp" bash "$0" "$@"
fi
t=$(mktemp -d "${TMPDIR:-/tmp}/vexora-display.XXXXXX")
trap 'rm -rf "$t"' EXIT
mkdir -p "$t"/{home,data,cache,config,state,runtime}
chmod 700 "$t/runtime"
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CACHE_HOME=$t/cache XDG_CONFIG_HOME=$t/config
export XDG_STATE_HOME=$t/state XDG_RUNTIME_DIR=$t/runtime
# GTK, fontconfig and WebKit keep what they allocate until exit; only our own tests check leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export NO_AT_BRIDGE=1
"$@"
