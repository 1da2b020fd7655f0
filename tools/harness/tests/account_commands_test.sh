#!/usr/bin/env bash
# The account commands through vexora-harness dispatch, in an empty data folder.
set -uo pipefail
harness=$1
source "$(dirname "${BASH_SOURCE[0]}")/dispatch_kit.sh"

abc=3d5cec06-bd15-31fa-982f-5dac8c06f1c7
out=$(printf '%s\n' \
    '{"id":1,"cmd":"get_accounts"}' \
    '{"id":2,"cmd":"select_account","args":{"id":"nobody"}}' | run)
has "empty store" "$out" '{"id":1,"ok":{"accounts":[],"selected":null}}'
has "unknown selection" "$out" '{"id":2,"ok":{"accounts":[],"selected":null}}'
[[ -e $data/accounts.json ]] && fail "reading wrote the file" || pass

out=$(printf '%s\n' \
    '{"id":1,"cmd":"add_offline_account","args":{"username":"abc"}}' \
    '{"id":2,"cmd":"add_offline_account","args":{"username":" Abc "}}' \
    "{\"id\":3,\"cmd\":\"select_account\",\"args\":{\"id\":\"$abc\"}}" \
    "{\"id\":4,\"cmd\":\"account_status\",\"args\":{\"id\":\"$abc\"}}" \
    '{"id":5,"cmd":"account_status","args":{"id":"gone"}}' \
    '{"id":6,"cmd":"add_offline_account","args":{"username":7}}' | run)
has "added" "$out" "{\"id\":1,\"ok\":{\"accounts\":[{\"id\":\"$abc\",\"username\":\"abc\",\"uuid\":\"$abc\",\"kind\":\"offline\"}],\"selected\":\"$abc\"}}"
has "name as typed" "$out" '"username":" Abc ","uuid":"'
has "selected back" "$out" "\"selected\":\"$abc\"}}"
has "offline status" "$out" '{"id":4,"ok":"offline"}'
has "missing status" "$out" '{"id":5,"ok":"needs_relogin"}'
has "not a string" "$out" '{"id":6,"err":"invalid args `username` for command `add_offline_account`: invalid type: integer `7`, expected a string"}'
has "file form" "$(cat "$data/accounts.json")" '      "kind": "offline"'

out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"remove_account\",\"args\":{\"id\":\"$abc\"}}" | run)
has "removed, next selected" "$out" '"kind":"offline"}],"selected":"'
if grep -qF "$abc" <<<"$out"; then fail "still listed"; else pass; fi

printf '{}' >"$data/accounts.json"
out=$(printf '%s\n' '{"id":1,"cmd":"get_accounts"}' | run)
has "bad file" "$out" '{"id":1,"err":"failed to (de)serialize accounts: '

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
