#!/usr/bin/env bash
# get_news, get_playercount and release_changelog through vexora-harness dispatch, against a
# fixture server on 127.0.0.1 standing in for a pack's site and for the GitHub REST API.
# Arguments: the harness, the build's release repository ("owner/name").
set -uo pipefail
harness=$1
repository=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"

releases=$t/www/repos/$repository/releases
mkdir -p "$t/www/pack" "$releases/tags" "$data"
printf '{"title":"Season 2","body":"Now open","author":"ignored"}' >"$t/www/pack/news.json"
printf '{"main":{"online":true,"players_online":12,"players_max":100},"timestamp":"soon"}' >"$t/www/pack/Count.JSON"
printf '{"main":{"players_online":-1}}' >"$t/www/pack/negative.json"
printf '{"tag_name":"v0.9.2","name":"Quiet Fox","body":"\\n  Faster starts.\\n"}' >"$releases/tags/v0.9.2"
printf '{"tag_name":"v1.0.0","name":"","body":"Newest."}' >"$releases/latest"
printf '{"tag_name":"v0.9.1","body":null}' >"$releases/tags/v0.9.1"

serve_folder "$t/www"
printf '{"github_api": "%s"}' "$site" >"$data/endpoints.json"

# instance ID NEWS_URL PLAYERCOUNT_URL (JSON values)
instance() {
    mkdir -p "$data/instances/$1"
    printf '{"id":"%s","name":"%s","minecraft_version":"1.21.1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z","news_url":%s,"playercount_url":%s}' \
        "$1" "$1" "$2" "$3" >"$data/instances/$1/instance.json"
}
instance web "\"$site/pack/news.json\"" "\"  HTTP://127.0.0.1:$(cat "$t/port")/pack/Count.JSON\""
instance blank '"   "' null
instance gone "\"$site/pack/gone.json\"" "\"$site/pack/negative.json\""
instance offline null '"127.0.0.1:1"'

out=$(printf '%s\n' \
    '{"id":1,"cmd":"get_news","args":{"instanceId":"web"}}' \
    '{"id":2,"cmd":"get_playercount","args":{"instanceId":"web"}}' \
    '{"id":3,"cmd":"get_news","args":{"instanceId":"blank"}}' \
    '{"id":4,"cmd":"get_playercount","args":{"instanceId":"blank"}}' \
    '{"id":5,"cmd":"get_news","args":{"instanceId":"gone"}}' \
    '{"id":6,"cmd":"get_playercount","args":{"instanceId":"gone"}}' \
    '{"id":7,"cmd":"get_news","args":{"instanceId":"ghost"}}' \
    '{"id":8,"cmd":"get_playercount"}' \
    '{"id":9,"cmd":"get_playercount","args":{"instanceId":"offline"}}' | run)
has "news" "$out" '{"id":1,"ok":{"title":"Season 2","body":"Now open"}}'
has "count over the web" "$out" '{"id":2,"ok":{"main":{"online":true,"players_online":12,"players_max":100},"queue":{"online":false,"players_online":0,"players_max":0},"timestamp":"soon"}}'
has "no news feed" "$out" '{"id":3,"err":"This instance has no news feed"}'
has "no player count" "$out" '{"id":4,"err":"This instance has no player count"}'
has "news 404" "$out" "{\"id\":5,\"err\":\"remote request failed: $site/pack/gone.json -> 404 Not Found\"}"
has "negative count" "$out" "{\"id\":6,\"err\":\"remote request failed: decode $site/pack/negative.json: invalid value: integer \`-1\`, expected u32 at line 1 column 28\"}"
has "unknown instance" "$out" "{\"id\":7,\"err\":\"instance 'ghost' was not found\"}"
has "no instanceId" "$out" '{"id":8,"err":"invalid args `instanceId` for command `get_playercount`: command get_playercount missing required key instanceId"}'
has "game server offline" "$out" '{"id":9,"err":"remote request failed: '
grep -qF '{"id":9,"ok"' <<<"$out" && fail "an offline server answered: $out" || pass

out=$(printf '%s\n' \
    '{"id":1,"cmd":"release_changelog","args":{"version":"0.9.2"}}' \
    '{"id":2,"cmd":"release_changelog","args":{"version":null}}' \
    '{"id":3,"cmd":"release_changelog"}' \
    '{"id":4,"cmd":"release_changelog","args":{"version":"0.9.1"}}' \
    '{"id":5,"cmd":"release_changelog","args":{"version":"V0.9.2"}}' \
    '{"id":6,"cmd":"release_changelog","args":{"version":7}}' | run)
has "notes of a version" "$out" '{"id":1,"ok":"# Quiet Fox\n\nFaster starts."}'
has "null: the newest" "$out" '{"id":2,"ok":"# v1.0.0\n\nNewest."}'
has "absent: the newest" "$out" '{"id":3,"ok":"# v1.0.0\n\nNewest."}'
has "null body" "$out" '{"id":4,"err":"remote request failed: decode release: invalid type: null, expected a string at line 1 column 32"}'
has "capital V is no tag prefix" "$out" "{\"id\":5,\"err\":\"remote request failed: $site/repos/$repository/releases/tags/vV0.9.2 -> 404 Not Found\"}"
has "mistyped version" "$out" '{"id":6,"err":"invalid args `version` for command `release_changelog`: invalid type: integer `7`, expected a string"}'

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
