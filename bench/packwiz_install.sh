#!/usr/bin/env bash
# packwiz install benchmark: `vexora-harness packwiz-install` at concurrency 16 against a
# fake pack host on 127.0.0.1 (packwiz_fixture) serving a generated pack of 300 metafiles (files of 20 KB to
# 2 MB, about 150 MB), measured against `curl --parallel --parallel-max 16` fetching the same
# 300 metafiles and then the same 300 files.
#
#   (a) an install into an empty instance
#   (b) the unchanged re-sync (two requests: pack.toml and index.toml)
#   (c) the re-sync of the same pack without `version` (every metafile again, no file)
#   (d) the yardstick: curl for the metafiles, then curl for the files
#   (e) the harness process alone (a bad call), which (a) to (c) include
#
# Prints the medians of (a) to (d), the ratios (a)/(d) and (c)/(d's metafiles), and the
# install's peak resident memory. Builds nothing: give it a Release build's bin folder.
#
# Usage: packwiz_install.sh BIN_DIR [RUNS]
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-packwiz-bench); it needs about
# 350 MB of disk; the fake host holds the pack in memory (about 160 MB).
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
runs=${2:-5}
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-packwiz-bench}
for tool in "$bin/vexora-harness" "$bin/packwiz_fixture"; do
    [[ -x $tool ]] || { echo "missing $tool (build the Release tree first)" >&2; exit 2; }
done
for tool in curl /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

rm -rf "$work"
mkdir -p "$work/served" "$work/home" "$work/data/VexoraLauncher" "$work/config" "$work/cache"
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
"$bin/packwiz_fixture" "$work/served" 300 >"$work/port" 2>"$work/server.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 1 3000); do [[ -s $work/port ]] && break; sleep 0.02; done
[[ -s $work/port ]] || { echo "the fake pack host did not start: $(cat "$work/server.log")" >&2; exit 1; }
base="http://127.0.0.1:$(head -n1 "$work/port")"
instance=$work/data/VexoraLauncher/instances/bench

now() { date +%s%N; }
ms() { echo $((($2 - $1) / 1000000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
install=("$bin/vexora-harness" packwiz-install --instance bench --concurrency 16)

: >"$work/a" && : >"$work/b" && : >"$work/c" && : >"$work/dm" && : >"$work/df" && : >"$work/rss" && : >"$work/e"
for run in $(seq 1 "$runs"); do
    rm -rf "$instance"
    t0=$(now)
    /usr/bin/time -f '%M' -o "$work/time.out" "${install[@]}" --pack "$base/p/pack.toml" >"$work/install.out"
    t1=$(now)
    tail -n1 "$work/install.out" | grep -q '"complete":true' || { echo "install $run incomplete" >&2; exit 1; }
    ms "$t0" "$t1" >>"$work/a"
    tail -n1 "$work/time.out" >>"$work/rss"

    t0=$(now)
    "${install[@]}" --pack "$base/p/pack.toml" --progress >"$work/resync.out"
    t1=$(now)
    ms "$t0" "$t1" >>"$work/b"
    # Only the two fetches are reported before "up to date": no metafile was read.
    [[ $(grep -c '"phase":[0-3]' "$work/resync.out") == 2 ]] || { echo "re-sync read more" >&2; exit 1; }

    t0=$(now)
    "${install[@]}" --pack "$base/nv/pack.toml" --progress >"$work/nv.out"
    t1=$(now)
    ms "$t0" "$t1" >>"$work/c"
    ! grep -q '"phase":2' "$work/nv.out" || { echo "the versionless re-sync downloaded" >&2; exit 1; }

    t0=$(now)
    curl --parallel --parallel-max 16 -s -f -K "$work/served/metafiles.curl" 2>/dev/null
    t1=$(now)
    curl --parallel --parallel-max 16 -s -f -K "$work/served/files.curl" 2>/dev/null
    t2=$(now)
    ms "$t0" "$t1" >>"$work/dm"
    ms "$t1" "$t2" >>"$work/df"

    t0=$(now)
    "$bin/vexora-harness" packwiz-install >/dev/null 2>&1 || true
    t1=$(now)
    ms "$t0" "$t1" >>"$work/e"
done

a=$(median <"$work/a") b=$(median <"$work/b") c=$(median <"$work/c") e=$(median <"$work/e")
dm=$(median <"$work/dm") df=$(median <"$work/df")
d=$((dm + df))
rss=$(sort -n "$work/rss" | tail -n1)
echo "runs: $runs (medians, ms)"
echo "(a) install:                 $a"
echo "(b) unchanged re-sync:       $b (whole process)"
echo "(c) versionless re-sync:     $c"
echo "(d) curl metafiles + files:  $d ($dm + $df)"
echo "(e) harness start and exit:  $e (unchanged re-sync without it: $((b - e)))"
awk -v a="$a" -v d="$d" -v c="$c" -v dm="$dm" \
    'BEGIN { printf "install / curl: %.2f (target 1.2)\nversionless / curl metafiles: %.2f (target 1.2)\n", a / d, c / (dm > 0 ? dm : 1) }'
echo "install peak resident memory: $((rss / 1024)) MiB"
