#!/usr/bin/env bash
# The version commands through vexora-harness dispatch, against fixture files served on
# 127.0.0.1 and named by an endpoints.json in the data folder.
set -uo pipefail
harness=$1
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CONFIG_HOME=$t/config XDG_CACHE_HOME=$t/cache
mkdir -p "$HOME"
data=$XDG_DATA_HOME/VexoraLauncher
passes=0
failures=0

python3 "$here/serve_fixtures.py" "$here/version_fixtures" "$t/port" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
[[ -s $t/port ]] || { echo "FAIL the fixture server did not start"; exit 1; }
base="http://127.0.0.1:$(cat "$t/port")"
mkdir -p "$data"
cat >"$data/endpoints.json" <<JSON
{"mojang_meta":"$base","fabric_meta":"$base","quilt_meta":"$base/no-quilt",
 "forge_maven":"$base/no-forge","neoforge_maven":"$base/releases"}
JSON

run() { "$harness" dispatch 2>"$t/err"; }
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
# is NAME TEXT WANT: the whole text
is() { if [[ $2 == "$3" ]]; then pass; else fail "$1: want ${3:0:400} got ${2:0:400}"; fi; }
# has NAME TEXT PATTERN: the fixed string is in the text
has() { if grep -qF -- "$3" <<<"$2"; then pass; else fail "$1: no '$3' in: ${2:0:400}"; fi; }

out=$(printf '%s\n' '{"id":1,"cmd":"minecraft_versions","args":{"includeSnapshots":false}}' | run)
is "releases in source order" "$out" \
    '{"id":1,"ok":[{"id":"1.21.4","kind":"release"},{"id":"1.20.1","kind":"release"},{"id":"1.0","kind":"release"}]}'
out=$(printf '%s\n' '{"id":1,"cmd":"minecraft_versions","args":{"includeSnapshots":true}}' | run)
has "every kind interleaved" "$out" \
    '[{"id":"25w14a","kind":"snapshot"},{"id":"1.21.4","kind":"release"},{"id":"1.21.4-rc1","kind":"snapshot"},{"id":"1.20.1","kind":"release"},{"id":"b1.7.3","kind":"old_beta"},'
out=$(printf '%s\n' '{"id":1,"cmd":"minecraft_versions","args":{}}' '{"id":2,"cmd":"minecraft_versions","args":{"includeSnapshots":"no"}}' | run)
has "missing flag" "$out" '{"id":1,"err":"invalid args `includeSnapshots` for command `minecraft_versions`: command minecraft_versions missing required key includeSnapshots"}'
has "flag of the wrong type" "$out" '{"id":2,"err":"invalid args `includeSnapshots` for command `minecraft_versions`: invalid type: string \"no\", expected a boolean"}'

out=$(printf '%s\n' \
    '{"id":1,"cmd":"loader_versions","args":{"loader":"fabric","minecraftVersion":"1.20.1"}}' \
    '{"id":2,"cmd":"loader_versions","args":{"loader":"FABRIC","minecraftVersion":"  "}}' \
    '{"id":3,"cmd":"loader_versions","args":{"loader":"NeoForge","minecraftVersion":"1.20.1"}}' \
    '{"id":4,"cmd":"loader_versions","args":{"loader":"neo_forge","minecraftVersion":"1.21"}}' \
    '{"id":5,"cmd":"loader_versions","args":{"loader":"forge","minecraftVersion":"1.20.1"}}' \
    '{"id":6,"cmd":"loader_versions","args":{"loader":"quilt","minecraftVersion":"1.20.1"}}' \
    '{"id":7,"cmd":"loader_versions","args":{"loader":"whatever","minecraftVersion":"1.20.1"}}' \
    '{"id":8,"cmd":"loader_versions","args":{"loader":"fabric"}}' | run)
has "fabric with stable flags" "$out" \
    '{"id":1,"ok":[{"version":"0.17.0-beta.1","stable":false},{"version":"0.16.9","stable":true},{"version":"0.16.8","stable":true}]}'
has "blank game version" "$out" '{"id":2,"ok":[]}'
has "neoforge for 1.20.1" "$out" '{"id":3,"ok":[{"version":"1.20.1-47.1.99","stable":true},{"version":"47.1.82","stable":true}]}'
has "neoforge for 1.21" "$out" '{"id":4,"ok":[{"version":"21.0.3","stable":true},{"version":"21.0.0-beta","stable":false}]}'
has "forge maven missing" "$out" '{"id":5,"err":"remote request failed: forge repo: Mojang(Base(Download { batch: BatchResult { errors: 1,'
has "quilt failure is empty" "$out" '{"id":6,"ok":[]}'
has "unknown loader" "$out" '{"id":7,"ok":[]}'
has "missing game version" "$out" '{"id":8,"err":"invalid args `minecraftVersion` for command `loader_versions`: command loader_versions missing required key minecraftVersion"}'

out=$(printf '%s\n' '{"id":1,"cmd":"supported_loaders","args":{"minecraftVersion":"1.20.1"}}' \
    '{"id":2,"cmd":"supported_loaders","args":{"minecraftVersion":"1.12.2"}}' | run)
has "supported for 1.20.1" "$out" '{"id":1,"ok":["vanilla","fabric","neoforge"]}'
has "only vanilla" "$out" '{"id":2,"ok":["vanilla"]}'

out=$(printf '%s\n' \
    '{"id":1,"cmd":"create_custom_instance","args":{"name":"  ","minecraftVersion":"1.20.1","loader":"fabric","loaderVersion":"Latest"}}' | run)
has "pinned to the first stable" "$out" \
    '{"id":1,"ok":{"id":"fabric-1-20-1","name":"Fabric 1.20.1","minecraft_version":"1.20.1","loader":"fabric","loader_version":{"channel":"exact","value":"0.16.9"}'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
