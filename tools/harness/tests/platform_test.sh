#!/usr/bin/env bash
# `vexora-harness platform` against a fake Modrinth, CurseForge proxy and file host on
# 127.0.0.1: printed results, the answer caches it leaves, the requests it makes, exit codes.
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"
source "$here/platform_kit.sh"
mkdir -p "$www/v2/version" "$www/proxy/minecraft" "$www/files"
printf '%s' '{"id":"abc","version_number":"1.2.0","game_versions":["1.20.1"],"loaders":["fabric"],"files":[{"url":"https://cdn.example/a.jar","filename":"a.jar","primary":false,"hashes":{"sha1":"aa"}},{"url":"https://cdn.example/b.jar","filename":"b.jar","primary":true,"hashes":{"sha512":"bb","sha1":"cc"}}],"dependencies":[{"project_id":"P","dependency_type":"required"},{"version_id":"V","dependency_type":"optional"},{"dependency_type":"embedded"}],"changelog":"x"}' >"$www/v2/version/abc"
printf '%s' '{"data":[{"id":6,"name":"Adventure","iconUrl":"https://img/6.png"},{"id":12,"name":"Magic"}]}' >"$www/proxy/categories"
printf '%s' '{"data":[{"versionString":"1.19.4"},{"versionString":"1.20.1"},{"versionString":"Beta 1.7.3"},{"versionString":"1.20"}]}' >"$www/proxy/minecraft/version"
printf 'hello, file' >"$www/files/hello.bin"
printf '{"modrinth_api":"%s","curseforge_api":"%s/v1","curseforge_proxy":"%s/proxy","curseforge_cdn":"%s/cdn"}' \
    "$base" "$base" "$base" "$base" >"$data/endpoints.json"

# same NAME EXPECTED-EXIT EXPECTED-STDOUT OP [JSON]
same() {
    local name=$1 want_rc=$2 want=$3
    shift 3
    local out rc
    out=$("$harness" platform "$@" 2>"$t/err")
    rc=$?
    if [[ $rc == "$want_rc" && $out == "$want" ]]; then pass; else
        fail "$name: exit $rc (want $want_rc): $out $(head -c 300 "$t/err")"; fi
}
requests() { [[ -f $t/requests.log ]] && wc -l <"$t/requests.log" || echo 0; }

resolved='{"version_id":"abc","version_number":"1.2.0","filename":"b.jar","url":"https://cdn.example/b.jar","sha512":"bb","sha1":"cc","game_versions":["1.20.1"],"loaders":["fabric"],"dependencies":[{"project_id":"P","version_id":null,"required":true},{"project_id":null,"version_id":"V","required":false}],"manual_only":false}'
same "resolve a version" 0 "$resolved" modrinth_resolve_version '{"versionId":"abc"}'
[[ -f $data/shared/modrinth-cache/ver-abc.v2.json ]] && pass || fail "no cache entry ver-abc.v2.json"
before=$(requests)
same "resolve again from the cache" 0 "$resolved" modrinth_resolve_version '{"versionId":"abc"}'
[[ $(requests) == "$before" ]] && pass || fail "the cached resolution asked the fake again"
out=$("$harness" record read ResolvedVersion "$data/shared/modrinth-cache/ver-abc.v2.json")
[[ $out == "$resolved" ]] && pass || fail "record read ResolvedVersion: $out"

same "CDN address" 0 "\"$base/cdn/files/2/12/My%20Mod%201.2.jar\"" curseforge_cdn_url '{"fileId":2012,"fileName":"My Mod 1.2.jar"}'

: >"$t/requests.log"
same "keyless filter options" 0 '{"categories":[{"id":"6","name":"Adventure","icon":"https://img/6.png"},{"id":"12","name":"Magic","icon":null}],"gameVersions":["1.20.1","1.20","1.19.4"],"loaders":["Forge","NeoForge","Fabric","Quilt","LiteLoader"],"licenses":[],"sorts":["relevance","downloads","updated","newest"],"supportsEnvironment":false,"supportsAdvancedFacets":false}' \
    curseforge_filter_options '{"kind":"mod"}'
log=$(cat "$t/requests.log")
has "filter options went to the proxy" "$log" "/proxy/categories?gameId=432&classId=6 -"
has "versions went to the proxy" "$log" "/proxy/minecraft/version -"
grep -qv ' -$' "$t/requests.log" && fail "a keyless request carried x-api-key: $log" || pass
[[ -f $data/shared/curseforge-cache/filteropts-v2-mod.v1.json ]] && pass || fail "no filter options cache entry"

same "a 404 is a pack error" 1 "" modrinth_project_versions '{"projectId":"fabric-api","gameVersion":"1.20.1"}'
has "its text" "$(cat "$t/err")" "network error: versions -> 404 Not Found"
same "no project gives null" 0 "null" modrinth_project '{"id":"nope"}'

same "download with its hash" 0 '{"size":11,"sha1":"'"$(printf 'hello, file' | sha1sum | cut -c1-40)"'"}' \
    download "{\"url\":\"$base/files/hello.bin\",\"sha1\":\"$(printf 'hello, file' | sha1sum | cut -c1-40 | tr a-f A-F)\"}"
same "download with a wrong hash" 1 "" download "{\"url\":\"$base/files/hello.bin\",\"sha1\":\"00\"}"
has "mismatch text" "$(cat "$t/err")" "hash mismatch (corrupt download)"

same "unknown operation" 2 "" nope
same "missing argument" 2 "" modrinth_resolve_version '{}'
same "not an object" 2 "" modrinth_resolve_version '[1]'
same "bad filters" 2 "" modrinth_search '{"projectType":"mod","filters":{"sort":1}}'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
