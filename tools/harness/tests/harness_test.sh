#!/usr/bin/env bash
# The harness as outside checks drive it: exact output bytes and exit codes.
set -uo pipefail
harness=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
failures=0
passes=0

check() {  # name expected-exit expected-output command...
    local name=$1 want_rc=$2 want_out=$3
    shift 3
    local out rc
    "$@" >"$t/stdout" 2>"$t/stderr"
    rc=$?
    out=$(cat "$t/stdout"; printf x)
    out=${out%x}
    if [[ $rc != "$want_rc" || "$out" != "$want_out" ]]; then
        echo "FAIL $name: exit $rc (want $want_rc), output:"
        printf '%s\n' "$out" | head -5
        failures=$((failures + 1))
    else
        passes=$((passes + 1))
    fi
}

printf '{}' >"$t/empty.json"
check "missing id" 1 $'missing field `id` at line 1 column 2\n' "$harness" record read Instance "$t/empty.json"

printf '{"id":"a","name":"A","minecraft_version":"1.20.1","loader":"fabric","created_at":"2024-03-05T16:07:09.5+02:00","x":[1]}' >"$t/min.json"
"$harness" record read Instance "$t/min.json" >"$t/out.json"
rc=$?
if [[ $rc != 0 ]]; then echo "FAIL minimal record: exit $rc"; failures=$((failures + 1)); else passes=$((passes + 1)); fi
keys=$(grep -c '^  "' "$t/out.json")
[[ $keys == 43 ]] && passes=$((passes + 1)) || { echo "FAIL: $keys top-level keys"; failures=$((failures + 1)); }
grep -q '"created_at": "2024-03-05T14:07:09.500Z"' "$t/out.json" && passes=$((passes + 1)) || { echo "FAIL: created_at"; failures=$((failures + 1)); }
[[ $(tail -c 1 "$t/out.json") == "}" ]] && passes=$((passes + 1)) || { echo "FAIL: final line break"; failures=$((failures + 1)); }
"$harness" record read Instance "$t/out.json" >"$t/again.json"
cmp -s "$t/out.json" "$t/again.json" && passes=$((passes + 1)) || { echo "FAIL: second write differs"; failures=$((failures + 1)); }

printf '"Forge"' >"$t/kind.json"
check "loader name" 1 $'unknown variant `Forge`, expected one of `vanilla`, `neo_forge`, `forge`, `fabric`, `quilt` at line 1 column 7\n' \
    "$harness" record read LoaderKind "$t/kind.json"
printf 'null' >"$t/null.json"
check "no share" 0 'null' "$harness" record read PackShare "$t/null.json"
printf '{"value":"0.15","channel":"exact"}' >"$t/lv.json"
check "loader version" 0 $'{\n  "channel": "exact",\n  "value": "0.15"\n}' "$harness" record read LoaderVersion "$t/lv.json"

check "unknown type" 2 '' "$harness" record read Nope "$t/lv.json"
check "unreadable file" 2 '' "$harness" record read Instance "$t/missing.json"
check "usage" 2 '' "$harness" record

export XDG_DATA_HOME=$t/data
check "path" 0 "$t/data/VexoraLauncher/instances/my-pack/minecraft"$'\n' "$harness" path game_dir my-pack
check "cache file" 0 "$t/data/VexoraLauncher/shared/modpack-cache/curseforge-12345.zip"$'\n' \
    "$harness" path modpack_cache_file curseforge 12345
check "refused id" 1 $'instance \'..\' was not found\n' "$harness" path instance_dir ..
check "ensure" 0 "$t/data/VexoraLauncher"$'\n' "$harness" path ensure_data_dirs
[[ -d $t/data/VexoraLauncher/shared && -d $t/data/VexoraLauncher/instances ]] && passes=$((passes + 1)) || { echo "FAIL: folders"; failures=$((failures + 1)); }
check "no data dir" 1 $'could not resolve a data directory for the launcher\n' env -u XDG_DATA_HOME -u HOME "$harness" path jvm_dir

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
