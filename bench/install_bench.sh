#!/usr/bin/env bash
# Whole-install benchmark: `vexora-harness install-version` against a static server on
# 127.0.0.1 serving a generated version (4,000 assets of realistic sizes, 40 libraries, a
# 20 MiB client jar), measured against the yardstick of fetching the same files with
# `curl --parallel --parallel-max 40` followed by `sha1sum -c` spread over every core. With
# SHAPE=small the assets are those of a recent index: most of a few KB, about 95 MiB in all.
#
#   (a) a fresh install (the data folder's shared/ and the download cache wiped each run)
#   (b) the yardstick: curl for every file, then sha1sum -c over them, one process a core
#   (c) a verify-only install of the version already in place
#
# Prints every run of (a) and (b) side by side, files per second for both, their ratio (pair by
# pair, median), the slowest (a) against the median (b), (c)'s time and the installer's peak
# resident memory. Builds nothing: give it a Release build's bin folder.
#
# Usage: install_bench.sh BIN_DIR [RUNS]
#        install_bench.sh --prepare BIN_DIR
#   --prepare sets everything up, leaves the server running and prints the three commands (each
#   one plain program, so any outside timer can run them) and the server's pid.
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-install-bench); it needs about
# 750 MB of disk.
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
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-install-bench}
java=/usr/bin/java

for tool in "$bin/vexora-harness" "$bin/install_fixture" "$bin/static_server"; do
    [[ -x $tool ]] || { echo "missing $tool (build the Release tree first)" >&2; exit 2; }
done
for tool in curl sha1sum /usr/bin/time "$java"; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

server=""
stop_server() { [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; }
if [[ $prepare_only == 0 ]]; then trap stop_server EXIT; fi

rm -rf "$work"
mkdir -p "$work/served" "$work/home" "$work/data/VexoraLauncher" "$work/cache" "$work/config" \
    "$work/state"
"$bin/static_server" "$work/served" >"$work/port" 2>"$work/server.log" &
server=$!
for _ in $(seq 100); do
    [[ -s $work/port ]] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/server.log" >&2; exit 1; }
    sleep 0.1
done
port=$(head -n1 "$work/port")
[[ -n $port ]] || { echo "the server did not start" >&2; exit 1; }

shape=()
[[ ${SHAPE:-} == small ]] && shape=(--small)
read -r _ files _ bytes < <("$bin/install_fixture" "$work" "http://127.0.0.1:$port" "${shape[@]}")
cp "$work/endpoints.json" "$work/data/VexoraLauncher/endpoints.json"

# The installer runs `java -version` once; for the memory figure a stand-in gives the same
# answer, so that the peak is the installer's own and not Java's.
"$java" -version 2>"$work/java-version"
printf '#!/bin/sh\ncat %q >&2\n' "$work/java-version" >"$work/java-stand-in"
chmod +x "$work/java-stand-in"

sandbox="export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state"
install="$bin/vexora-harness install-version bench-1.0 --java \"\${JAVA:-$java}\" >/dev/null"
cat >"$work/fresh.sh" <<EOF
#!/bin/sh
$sandbox
rm -rf "$work/data/VexoraLauncher/shared" "$work/cache/VexoraLauncher"
exec $install
EOF
cat >"$work/verify.sh" <<EOF
#!/bin/sh
$sandbox
exec $install
EOF
# As a user's fastest tool would hash: the list split in one share a core, checked at once.
cores=$(nproc)
split --number="l/$cores" --numeric-suffixes "$work/sha1sums" "$work/sha1sums.share-"
cat >"$work/reference.sh" <<EOF
#!/bin/sh
rm -rf "$work/reference"
curl --silent --no-progress-meter --show-error --fail --parallel --parallel-max 40 --create-dirs \
    --output-dir "$work/reference" --config "$work/curl.cfg" || exit 1
cd "$work/reference" && ls "$work"/sha1sums.share-* |
    exec xargs --max-procs="$cores" --max-args=1 sha1sum --check --quiet
EOF
chmod +x "$work/fresh.sh" "$work/verify.sh" "$work/reference.sh"

# Each command once, checked, before anything is timed.
"$work/reference.sh" || { echo "the yardstick failed" >&2; exit 1; }
"$work/fresh.sh" || { echo "the install failed" >&2; exit 1; }
"$work/verify.sh" || { echo "the verify-only install failed" >&2; exit 1; }

if [[ $prepare_only == 1 ]]; then
    echo "server pid $server on port $port; $files files, $bytes bytes"
    echo "(a) $work/fresh.sh"
    echo "(b) $work/reference.sh"
    echo "(c) $work/verify.sh"
    echo "JAVA=$work/java-stand-in before (a) or (c) leaves Java's own memory out"
    trap - EXIT
    exit 0
fi

# One run of the command; $work/time then holds "wall_seconds max_rss_kib".
timed() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" || { echo "failed: $*" >&2; exit 1; }; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/a"; : >"$work/b"; : >"$work/c"; : >"$work/ratio"
for run in $(seq "$runs"); do
    timed "$work/fresh.sh"; read -r ta _ <"$work/time"
    timed "$work/reference.sh"; read -r tb _ <"$work/time"
    echo "$ta" >>"$work/a"
    echo "$tb" >>"$work/b"
    awk -v a="$ta" -v b="$tb" 'BEGIN { print a / b }' >>"$work/ratio"
    awk -v n="$run" -v a="$ta" -v b="$tb" \
        'BEGIN { printf "run %2d: (a) %6.3f s  (b) %6.3f s  ratio %5.2f\n", n, a, b, a / b }'
done
for _ in $(seq "$runs"); do
    timed "$work/verify.sh"; read -r tc _ <"$work/time"
    echo "$tc" >>"$work/c"
done
JAVA=$work/java-stand-in timed "$work/fresh.sh"; read -r _ rss_fresh <"$work/time"
JAVA=$work/java-stand-in timed "$work/verify.sh"; read -r _ rss_verify <"$work/time"

a=$(median <"$work/a")
b=$(median <"$work/b")
c=$(median <"$work/c")
ratio=$(median <"$work/ratio")
slowest=$(sort -g "$work/a" | tail -n1)
awk -v files="$files" -v bytes="$bytes" -v a="$a" -v b="$b" -v c="$c" -v ratio="$ratio" \
    -v runs="$runs" -v rf="$rss_fresh" -v rv="$rss_verify" -v slowest="$slowest" 'BEGIN {
    printf "version: %d files, %.1f MiB; medians of %d runs\n", files, bytes / 1048576, runs
    row = "%-32s %6.3f s  %5.0f files/s  %5.1f MiB/s\n"
    printf row, "(a) fresh install", a, files / a, bytes / 1048576 / a
    printf row, "(b) curl --parallel + sha1sum", b, files / b, bytes / 1048576 / b
    printf "%-32s %6.2f\n", "ratio (a)/(b), pair by pair", ratio
    printf "%-32s %6.2f (%.3f s)\n", "slowest (a) / median (b)", slowest / b, slowest
    printf "%-32s %6.3f s\n", "(c) verify-only install", c
    printf "installer peak RSS: fresh %.1f MiB, verify-only %.1f MiB\n", rf / 1024, rv / 1024
}'
