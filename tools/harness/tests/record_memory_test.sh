#!/usr/bin/env bash
# Deep values in launcher records, read by the whole program. What no variant reads is checked,
# not held, so 20 MB of nesting there reads within a 256 MiB address space; a deep value that must
# be held fails there as a reader error, never as a crash. The sanitizers reserve far more address
# space than such a limit allows: built with one, the reads run without the limit.
set -uo pipefail
harness=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export HOME=$t/home XDG_CONFIG_HOME=$t/config XDG_DATA_HOME=$t/data
passes=0
failures=0

limited=1
if grep -q -e __asan_init -e __tsan_init "$harness"; then
    limited=0
    echo "built with a sanitizer: reading without the 256 MiB address-space limit"
fi

# deep FILE HEAD TAIL: HEAD, 10 MiB of '[' and as many ']', then TAIL.
deep() {
    {
        printf '%s' "$2"
        head -c 10485760 /dev/zero | tr '\0' '['
        head -c 10485760 /dev/zero | tr '\0' ']'
        printf '%s' "$3"
    } >"$1"
}

read_record() {
    if [[ $limited == 1 ]]; then
        (ulimit -v 262144 && exec "$harness" record read "$1" "$2")
    else
        "$harness" record read "$1" "$2"
    fi
}

# check NAME TYPE FILE WANT_EXIT PATTERN: the whole output matches the extended regular expression.
check() {
    local out rc
    out=$(read_record "$2" "$3" 2>&1)
    rc=$?
    if [[ $rc != "$4" || ! $out =~ $5 ]]; then
        echo "FAIL $1: exit $rc (want $4): ${out:0:300}"
        failures=$((failures + 1))
    else
        passes=$((passes + 1))
    fi
}

deep "$t/quick_play.json" '{"kind":"server","ip":"a","junk":' '}'
check "quick play, unknown key" QuickPlay "$t/quick_play.json" 0 $'^\\{\n  "kind": "server",\n  "ip": "a"\n\\}$'

deep "$t/instance.json" \
    '{"id":"a","name":"A","minecraft_version":"1.20.1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z","pack":{"kind":"none","junk":' '}}'
check "instance, crafted pack" Instance "$t/instance.json" 0 $'\n  "pack": \\{\n    "kind": "none"\n  \\},\n'

deep "$t/pack_array.json" '["none",' ']'
check "pack source, elements past the variant" PackSource "$t/pack_array.json" 1 \
    '^invalid length 1, expected 0 elements in sequence at line 1 column 20971529$'

deep "$t/loader.json" '{"fabric":' '}'
check "loader kind, object form" LoaderKind "$t/loader.json" 1 \
    '^invalid type: sequence, expected unit at line 1 column 20971531$'

# Held whole, the nesting does not fit: the reader says so and where it stopped.
if [[ $limited == 1 ]]; then
    deep "$t/held.json" '{"kind":"server","ip":' '}'
    check "quick play, deep value held" QuickPlay "$t/held.json" 1 \
        '^(out of memory|invalid type: sequence, expected a string) at line 1 column [0-9]+$'
else
    echo "skipped the held value: it needs the address-space limit"
fi

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
