#!/usr/bin/env bash
# Whole-program export benchmark: `vexora-harness dispatch` running export_modpack_selected on a
# generated instance (300 mods of 64 KiB to 2 MiB of random bytes, 100 of them Modrinth items
# whose versions a fake on 127.0.0.1 answers after 20 ms each; a config tree of 8,000 text files,
# 200 MiB), measured against the yardstick `zip -r -q` (default level) of the same mods and config
# folders on the same disk.
#
#   (a) the .mrpack export, the Modrinth cache emptied first (100 lookups)
#   (b) the CurseForge zip export (no lookups; every mod carried)
#   (r) the yardstick: zip -r -q of mods and config
#
# Each run takes (a), (r), (b), (r) in turn; prints the medians, the ratios (a)/(r) and (b)/(r)
# pair by pair (medians), the harness's peak resident memory, each archive's size, and how long
# the 100 lookups of (a) took from the first one's arrival at the fake to the last one's answer
# (one after another they would take 100 x 20 ms). Builds nothing: give it a Release build's bin
# folder.
#
# Usage: export_bench.sh BIN_DIR [RUNS]
#        export_bench.sh --prepare BIN_DIR
#   --prepare sets everything up, leaves the fake running and prints the three commands (each one
#   plain program, so any outside timer can run them) and the fake's pid.
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-export-bench); it needs about
# 1.5 GB of disk.
set -euo pipefail

prepare_only=0
if [[ ${1:-} == --prepare ]]; then
    prepare_only=1
    shift
fi
if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
runs=${2:-5}
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-export-bench}

for tool in "$bin/vexora-harness" "$bin/export_fixture"; do
    [[ -x $tool ]] || { echo "missing $tool (build the Release tree first)" >&2; exit 2; }
done
for tool in zip /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/bootstrap installs it)" >&2; exit 2; }
done

server=""
stop_server() { [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; }
if [[ $prepare_only == 0 ]]; then trap stop_server EXIT; fi

rm -rf "$work"
data=$work/data/VexoraLauncher
mkdir -p "$work/served" "$work/home/Downloads" "$data" "$work/cache" "$work/config" "$work/state"
"$bin/export_fixture" serve "$work/served" 20 >"$work/port" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do
    [[ -s $work/port ]] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
port=$(head -n1 "$work/port")
[[ -n $port ]] || { echo "the fake did not start" >&2; exit 1; }

read -r _ mods _ mod_bytes _ configs _ config_bytes < <("$bin/export_fixture" make "$work" "http://127.0.0.1:$port")
game=$data/instances/bench/minecraft
downloads=$work/home/Downloads

sandbox="export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state"
# An export: the previous pack removed (so the name stays the same and the disk does not fill)
# and the Modrinth cache emptied.
for name in mrpack curseforge; do
    cat >"$work/$name.sh" <<EOF
#!/bin/sh
$sandbox
rm -f "$downloads"/*
rm -rf "$data/shared/modrinth-cache"
exec "$bin/vexora-harness" dispatch <"$work/$name.request" >"$work/$name.out"
EOF
    chmod +x "$work/$name.sh"
done
cat >"$work/reference.sh" <<EOF
#!/bin/sh
rm -f "$work/reference.zip"
cd "$game" && exec zip -r -q "$work/reference.zip" mods config
EOF
chmod +x "$work/reference.sh"

# Each command once, checked, before anything is timed; the archive sizes come from these runs.
answered() { grep -q '"ok":"' "$work/$1.out" || { echo "the $1 export failed: $(cat "$work/$1.out")" >&2; exit 1; }; }
"$work/reference.sh" || { echo "the yardstick failed" >&2; exit 1; }
size_r=$(stat -c %s "$work/reference.zip")
"$work/curseforge.sh" && answered curseforge
size_b=$(stat -c %s "$downloads"/*)
"$work/mrpack.sh" && answered mrpack
size_a=$(stat -c %s "$downloads"/*)
# The fake logs each request it answers: the emptied cache made the export ask for every version.
lookups=$(grep -c ' /v2/version/' "$work/server.log" || true)
[[ $lookups == 100 ]] || { echo "the .mrpack export made $lookups lookups, not 100" >&2; exit 1; }

if [[ $prepare_only == 1 ]]; then
    echo "fake pid $server on port $port; mods $mods ($mod_bytes bytes), config $configs files ($config_bytes bytes)"
    echo "(a) $work/mrpack.sh"
    echo "(b) $work/curseforge.sh"
    echo "(r) $work/reference.sh"
    trap - EXIT
    exit 0
fi

# One run of the command; $work/time then holds "wall_seconds max_rss_kib".
timed() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" || { echo "failed: $*" >&2; exit 1; }; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Milliseconds from the first lookup's arrival after line $1 of the fake's log to the last one's answer.
lookup_span() {
    tail -n +$(($1 + 1)) "$work/server.log" |
        awk '$2 ~ /^\/v2\/version\// { if (!n++ || $1 < lo) lo = $1; if ($1 > hi) hi = $1 } END { print hi - lo + 20 }'
}

for f in a b r ra rb rss_a rss_b span; do : >"$work/$f"; done
for _ in $(seq "$runs"); do
    logged=$(wc -l <"$work/server.log")
    timed "$work/mrpack.sh"; read -r ta ma <"$work/time"
    lookup_span "$logged" >>"$work/span"
    timed "$work/reference.sh"; read -r tr1 _ <"$work/time"
    timed "$work/curseforge.sh"; read -r tb mb <"$work/time"
    timed "$work/reference.sh"; read -r tr2 _ <"$work/time"
    echo "$ta" >>"$work/a"; echo "$tb" >>"$work/b"
    echo "$tr1" >>"$work/r"; echo "$tr2" >>"$work/r"
    echo "$ma" >>"$work/rss_a"; echo "$mb" >>"$work/rss_b"
    awk -v a="$ta" -v r="$tr1" 'BEGIN { print a / r }' >>"$work/ra"
    awk -v b="$tb" -v r="$tr2" 'BEGIN { print b / r }' >>"$work/rb"
done

awk -v runs="$runs" -v mods="$mods" -v mb="$mod_bytes" -v configs="$configs" -v cb="$config_bytes" \
    -v a="$(median <"$work/a")" -v b="$(median <"$work/b")" -v r="$(median <"$work/r")" \
    -v ra="$(median <"$work/ra")" -v rb="$(median <"$work/rb")" -v span="$(median <"$work/span")" \
    -v rss_a="$(sort -n "$work/rss_a" | tail -n1)" -v rss_b="$(sort -n "$work/rss_b" | tail -n1)" \
    -v sa="$size_a" -v sb="$size_b" -v sr="$size_r" 'BEGIN {
    printf "instance: %d mods (%.1f MiB), %d config files (%.1f MiB); medians of %d runs\n",
        mods, mb / 1048576, configs, cb / 1048576, runs
    row = "%-36s %6.2f s  %6.1f MiB archive  peak RSS %5.1f MiB\n"
    printf row, "(a) .mrpack export, cache emptied", a, sa / 1048576, rss_a / 1024
    printf row, "(b) CurseForge zip export", b, sb / 1048576, rss_b / 1024
    printf "%-36s %6.2f s  %6.1f MiB archive\n", "(r) zip -r -q mods config", r, sr / 1048576
    printf "ratio (a)/(r) %.2f, (b)/(r) %.2f (pair by pair; target 1.25)\n", ra, rb
    printf "the 100 lookups of (a): %.2f s from the first to the last answer (one by one: 2.00 s)\n", span / 1000
}'
