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

# Two processes on one data folder, each adding accounts and removing every third it added:
# none lost, none back.
rm -f "$data/accounts.json"
python3 - "$t" <<'PY'
import hashlib, json, sys, uuid
def offline(name):
    h = bytearray(hashlib.md5(b"OfflinePlayer:" + name.encode()).digest())
    h[6] = h[6] & 0x0F | 0x30
    h[8] = h[8] & 0x3F | 0x80
    return str(uuid.UUID(bytes=bytes(h)))
for side in "ab":
    lines, kept, gone = [], [], []
    for i in range(120):
        name = f"{side}{i}"
        lines.append({"id": len(lines), "cmd": "add_offline_account", "args": {"username": name}})
        if i % 3 == 2:
            lines.append({"id": len(lines), "cmd": "remove_account", "args": {"id": offline(name)}})
            gone.append(name)
        else:
            kept.append(name)
    open(f"{sys.argv[1]}/requests-{side}", "w").write("".join(json.dumps(l) + "\n" for l in lines))
    open(f"{sys.argv[1]}/kept-{side}", "w").write("\n".join(kept) + "\n")
    open(f"{sys.argv[1]}/gone-{side}", "w").write("\n".join(gone) + "\n")
PY
"$harness" dispatch <"$t/requests-a" >"$t/out-a" 2>"$t/err-a" &
first=$!
"$harness" dispatch <"$t/requests-b" >"$t/out-b" 2>"$t/err-b"
wait "$first"
if grep -q '"err"' "$t/out-a" "$t/out-b"; then fail "a change failed: $(grep -h '"err"' "$t/out-a" "$t/out-b" | head -3)"; else pass; fi
python3 - "$t" "$data/accounts.json" <<'PY' && pass || fail "two processes: accounts lost or back"
import json, sys
t, file = sys.argv[1], sys.argv[2]
names = {a["username"] for a in json.load(open(file))["accounts"]}
kept = set(open(f"{t}/kept-a").read().split()) | set(open(f"{t}/kept-b").read().split())
gone = set(open(f"{t}/gone-a").read().split()) | set(open(f"{t}/gone-b").read().split())
lost, back = sorted(kept - names), sorted(names & gone)
if lost or back:
    print(f"lost {len(lost)}: {lost[:5]}; back {len(back)}: {back[:5]}")
    sys.exit(1)
PY

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
