#!/usr/bin/env bash
# A game log of 1 GiB, made of real log lines, read through vexora-harness dispatch as the log
# viewer reads it: its first read (tail_log from offset 0, bounded to the 5,000 lines it keeps)
# and "Copy" (read_log), and tail_log without the bound. The unbounded reads answer only the
# window of the last 8 MiB, from the first line that starts in it; the bounded one its last 5,000
# lines and the same start; the process holds under 64 MiB more than it does for a small log.
set -uo pipefail
harness=$1
source "$(dirname "${BASH_SOURCE[0]}")/dispatch_kit.sh"

run </dev/null >/dev/null  # the set-up of the data folder, out of the figures below
logs=$data/instances/big/minecraft/logs
mkdir -p "$logs"
log=$logs/latest.log

# Doubled to 1 MiB and more, then 1,024 times that, cut at 1 GiB inside a line.
cat >"$t/block" <<'EOF'
[12:00:01] [main/INFO]: Loading Minecraft 1.20.1 with Fabric Loader 0.15.11
[12:00:01] [main/WARN]: Mod 'Café Décor' (cafe_decor) uses a deprecated entrypoint "client"
[12:00:02] [Worker-Main-3/ERROR]: Failed to load model texture 'minecraft:block/ørsted_lamp'
java.lang.IllegalStateException: Missing texture sheet
	at net.minecraft.client.render.model.ModelLoader.bake(ModelLoader.java:412)
	... 12 more
[12:00:03] [Render thread/DEBUG]: Reloading ResourceManager: vanilla, fabric, Résumé Pack (東京)
EOF
while (($(stat -c %s "$t/block") < 1048576)); do cat "$t/block" "$t/block" >"$t/next" && mv "$t/next" "$t/block"; done
for _ in $(seq 1024); do cat "$t/block"; done >"$log"
truncate -s 1073741824 "$log"

requests='{"id":1,"cmd":"tail_log","args":{"instanceId":"big","offset":0}}
{"id":2,"cmd":"read_log","args":{"instanceId":"big"}}
{"id":3,"cmd":"tail_log","args":{"instanceId":"big","offset":0,"lines":5000}}'

# peak_kib OUT: the requests through one process, its lines to OUT; prints its peak resident
# memory in KiB.
peak_kib() {
    python3 - "$harness" "$1" "$requests" <<'PY'
import resource, subprocess, sys
with open(sys.argv[2], "wb") as out:
    subprocess.run([sys.argv[1], "dispatch"], input=sys.argv[3].encode(), stdout=out,
                   stderr=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}

big=$(peak_kib "$t/big.out")
# The answers against the file's bytes.
checked=$(python3 - "$t/big.out" "$log" <<'PY'
import json, sys
window = 8 << 20
answers = {a["id"]: a for a in map(json.loads, open(sys.argv[1], encoding="utf-8"))}
tail, whole = answers[1]["ok"], answers[2]["ok"]
with open(sys.argv[2], "rb") as f:
    size = f.seek(0, 2)
    start = tail["start"]
    f.seek(start - 1)
    before = f.read(1)
    held = f.read(tail["offset"] - start)
problems = []
text = tail["content"].encode()
if not size - window <= start < size - window + 1024: problems.append(f"start {start} of {size}")
if before != b"\n": problems.append(f"start after {before!r}, not a line break")
if text != held: problems.append("content is not the file's bytes from start to offset")
if len(text) > window: problems.append(f"{len(text)} bytes, more than the window")
if not 0 <= size - tail["offset"] <= 3: problems.append(f"offset {tail['offset']} of {size}")
if tail["reset"] or tail["path"] != sys.argv[2]: problems.append(f"reset {tail['reset']}, path {tail['path']}")
if whole != tail["content"]: problems.append("read_log answers another text than the tail")
shown = answers[3]["ok"]
with open(sys.argv[2], "rb") as f:
    f.seek(shown["offset"] - len(shown["content"].encode()) - 1)
    before = f.read(1)
if shown["content"].count("\n") != 5000 or not tail["content"].endswith(shown["content"]):
    problems.append(f"the bounded read holds {shown['content'].count(chr(10))} lines, not the last 5000")
if before != b"\n": problems.append(f"the bounded read starts after {before!r}")
if (shown["offset"], shown["reset"], shown["start"], shown["path"]) != (tail["offset"], False, start, tail["path"]):
    problems.append(f"the bounded read's offset, reset, start or path differ: {shown['offset']} {shown['reset']} {shown['start']}")
print("; ".join(problems) or "ok")
PY
)
if [[ $checked == ok ]]; then pass; else fail "the window of a 1 GiB log: $checked"; fi

printf '[12:00:01] [main/INFO]: Loading Minecraft 1.20.1\n' >"$log"
small=$(peak_kib "$t/small.out")
grep -qF '{"id":1,"ok":{"content":"[12:00:01] [main/INFO]: Loading Minecraft 1.20.1\n","offset":49,"reset":false}}' "$t/small.out" &&
    pass || fail "a small log is answered whole, as before: $(head -c 300 "$t/small.out")"
rm -f "$log"
extra=$(((big - small) / 1024))
echo "peak resident memory: $((small / 1024)) MiB for a small log, $((big / 1024)) MiB for 1 GiB"
if ((extra < 64)); then pass; else fail "1 GiB took $extra MiB more than a small log"; fi

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
