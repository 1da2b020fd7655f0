#!/usr/bin/env bash
# The game's formats through `vexora-harness record read`: each with its own reader kind.
set -uo pipefail
harness=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export HOME=$t/home XDG_CONFIG_HOME=$t/config XDG_DATA_HOME=$t/data
passes=0
failures=0

# check NAME TYPE CONTENT WANT_EXIT WANT_OUTPUT
check() {
    printf '%s' "$3" >"$t/in.json"
    local out rc
    out=$("$harness" record read "$2" "$t/in.json"; printf x)
    rc=$("$harness" record read "$2" "$t/in.json" >/dev/null 2>&1; echo $?)
    out=${out%x}
    if [[ $rc != "$4" || "$out" != "$5" ]]; then
        echo "FAIL $1: exit $rc (want $4): $out"
        failures=$((failures + 1))
    else
        passes=$((passes + 1))
    fi
}

check "version, minimal" VersionMetadata '{"id":"1.20.1"} trailing text is not read' 0 '{"id":"1.20.1"}'
check "version, path of the fault" VersionMetadata '{"id":"a","javaVersion":{"majorVersion":-1}}' 1 \
    $'javaVersion.majorVersion: invalid value: integer `-1`, expected u32 at line 1 column 42\n'
check "version, library rule" VersionMetadata '{"id":"a","libraries":[{"name":"g:a:1"},{"name":"g:b:1","rules":[{"action":"Allow"}]}]}' 1 \
    $'libraries[1].rules[0].action: unknown variant `Allow`, expected `allow` or `disallow` at line 1 column 82\n'
check "version, missing id" VersionMetadata '{"type":"release"}' 1 $'missing field `id` at line 1 column 18\n'
check "download" Download '{"url":"u","size":1}' 0 '{"url":"u","size":1,"sha1":null}'
check "loader list body" LoaderVersions '[] x' 1 $'trailing characters at line 1 column 4\n'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
