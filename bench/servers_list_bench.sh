#!/usr/bin/env bash
# Server list benchmark: `vexora-harness dispatch` answering the servers screen's `list_servers`
# for an instance whose servers.dat holds SERVERS servers, each with a 64 x 64 icon as the game
# stores it (base64 PNG text), and, where the build has it, `server_icon` for one of them (what
# each row that shows asks for).
#
# One process per run; prints the medians of the wall time and of the harness's peak resident
# memory, and the size of the answer line (what the page receives). A row "empty" gives the
# same command for an instance without servers.dat, the cost of the process itself.
# Builds nothing: give it a build's bin folder (a Release build for figures that count).
#
# Usage: servers_list_bench.sh BIN_DIR [RUNS] [SERVERS]   (default: 3 runs of 1000 servers)
# The work folder is $BENCH_DIR (default ${TMPDIR:-/tmp}/vexora-servers-bench), removed at the end.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 2
fi
bin=$(cd "$1" && pwd)
runs=${2:-3}
servers=${3:-1000}
work=${BENCH_DIR:-${TMPDIR:-/tmp}/vexora-servers-bench}

[[ -x $bin/vexora-harness ]] || { echo "missing $bin/vexora-harness" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "missing /usr/bin/time" >&2; exit 2; }
command -v python3 >/dev/null || { echo "missing python3" >&2; exit 2; }

rm -rf "$work"
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
game=$XDG_DATA_HOME/VexoraLauncher/instances/bench/minecraft
mkdir -p "$game" "$XDG_DATA_HOME/VexoraLauncher/instances/none/minecraft"

# servers.dat as the game writes it: uncompressed NBT, each entry name, ip, icon and
# acceptTextures. Each icon is a real PNG of noisy pixels (so that it does not shrink below what
# a game icon takes), a different one per server.
python3 - "$game/servers.dat" "$servers" <<'EOF'
import base64, random, struct, sys, zlib

def png(seed):
    rng = random.Random(seed)
    rows = b"".join(b"\0" + bytes(rng.randrange(0, 64) for _ in range(64 * 4)) for _ in range(64))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    head = struct.pack(">IIBBBBB", 64, 64, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")

def text(key, value):
    k, v = key.encode(), value.encode()
    return b"\x08" + struct.pack(">H", len(k)) + k + struct.pack(">H", len(v)) + v

path, count = sys.argv[1], int(sys.argv[2])
out = bytearray(b"\x0a\x00\x00\x09\x00\x07servers\x0a" + struct.pack(">i", count))
for n in range(count):
    out += text("name", f"Server {n}") + text("ip", f"mc{n}.example.org")
    out += text("icon", base64.b64encode(png(n)).decode())
    out += b"\x01\x00\x0eacceptTextures\x01" + b"\x00"
out += b"\x00"
open(path, "wb").write(out)
EOF

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure LABEL REQUEST: the medians of RUNS processes and the answer line's size.
measure() {
    local label=$1 request=$2 times=() peaks=() bytes=0 i cmd
    cmd=$(sed 's/.*"cmd":"\([a-z_]*\)".*/\1/' <<<"$request")
    for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$bin/vexora-harness" dispatch \
            <<<"$request" >"$work/out" 2>"$work/err"
        read -r seconds kib <"$work/time"
        times+=("$seconds")
        peaks+=("$kib")
        bytes=$(head -n1 "$work/out" | wc -c)
    done
    if ! head -n1 "$work/out" | grep -q '"ok"'; then
        printf '%-12s %-12s %s\n' "$label" "$cmd" "$(head -c 200 "$work/out")"
        return
    fi
    printf '%-12s %-12s %8s s %9.1f MiB %12s bytes\n' "$label" "$cmd" \
        "$(printf '%s\n' "${times[@]}" | median)" \
        "$(printf '%s\n' "${peaks[@]}" | median | awk '{ print $1 / 1024 }')" "$((bytes - 1))"
}

# A first run sets the data folder up, so that the runs measured do only the command.
"$bin/vexora-harness" dispatch </dev/null >/dev/null 2>&1
printf 'servers.dat: %s bytes\n' "$(stat -c %s "$game/servers.dat")"
measure empty '{"id":1,"cmd":"list_servers","args":{"instanceId":"none"}}'
measure "$servers servers" '{"id":1,"cmd":"list_servers","args":{"instanceId":"bench"}}'
if "$bin/vexora-harness" dispatch <<<'{"id":1,"cmd":"server_icon","args":{}}' 2>/dev/null |
    grep -q 'invalid args'; then
    last=$((servers - 1))
    measure "$servers servers" "{\"id\":1,\"cmd\":\"server_icon\",\"args\":{\"instanceId\":\"bench\",\"name\":\"Server $last\",\"ip\":\"mc$last.example.org\"}}"
fi
