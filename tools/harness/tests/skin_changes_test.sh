#!/usr/bin/env bash
# The skin commands on the live profile through vexora-harness dispatch, against fake game
# services on 127.0.0.1 that record every request: skin_profile, seed_current_skin,
# apply_saved_skin and set_cape, and the single renewal after a refused token.
set -uo pipefail
harness=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/dispatch_kit.sh"
lacks() { if grep -qF -- "$3" <<<"$2"; then fail "$1: '$3' in: ${2:0:400}"; else pass; fi; }
is() { if [[ $2 == "$3" ]]; then pass; else fail "$1: want '${3:0:600}' got '${2:0:600}'"; fi; }

log=$t/requests.jsonl
script=$t/script.json
python3 "$here/fake_game_services.py" "$t/port" "$log" "$script" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
[[ -s $t/port ]] || { echo "FAIL the fake game services did not start"; exit 1; }
base="http://127.0.0.1:$(cat "$t/port")"

player=0f8fad5b-d9cb-469f-a165-70867728950e
offline=3d5cec06-bd15-31fa-982f-5dac8c06f1c7
mkdir -p "$data"
printf '{"game_services":"%s"}\n' "$base" >"$data/endpoints.json"
cat >"$data/accounts.json" <<JSON
{"accounts":[{"id":"$player","username":"Steve","uuid":"$player","kind":"microsoft"},
             {"id":"$offline","username":"abc","uuid":"$offline","kind":"offline"}],"selected":"$player"}
JSON
# A session saved by an earlier version, tokens in clear: they read as they are.
save_session() {
    printf '{"accounts":[{"app_id":"app","refresh_token":"%s","access_token":"%s","uuid":"%s","username":"Steve","xuid":"x"}]}' \
        "$1" "$2" "$player" >"$data/msa_accounts.json"
}
save_session refresh-1 access-1

# requests: "METHOD PATH TOKEN" per request since the log was last cleared.
requests() { [[ -f $log ]] && python3 -c 'import json,sys
for l in open(sys.argv[1]): r = json.loads(l); print(r["method"], r["path"], r["token"])' "$log"; }
# body N [FIELD]: the body (or another field) of request N (from 1) since the log was last
# cleared, byte for byte.
body() { python3 -c 'import json,sys
v = json.loads(open(sys.argv[1]).readlines()[int(sys.argv[2]) - 1])[sys.argv[3]]
sys.stdout.buffer.write(str(v).encode("latin-1"))' "$log" "$1" "${2:-body}"; }
clear() { rm -f "$log"; }
texture="HTTP://127.0.0.1:$(cat "$t/port")/textures/skin.png"

# --- skin_profile: the mapping of the services' reply, and the checks before any request
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" \
    "{\"id\":2,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$offline\"}}" \
    '{"id":3,"cmd":"skin_profile","args":{"accountId":"nobody"}}' \
    '{"id":4,"cmd":"skin_profile","args":{}}' | run)
has "the profile" "$out" "{\"id\":1,\"ok\":{\"id\":\"0f8fad5bd9cb469fa16570867728950e\",\"name\":\"Steve\",\"skin_url\":\"$texture\",\"model\":\"slim\",\"capes\":[{\"id\":\"c1\",\"name\":\"Migrator\",\"url\":\"https://textures.example/c1\",\"active\":false},{\"id\":\"c2\",\"name\":\"c2\",\"url\":\"https://textures.example/c2\",\"active\":true}]}}"
has "an offline account" "$out" '{"id":2,"err":"authentication failed: Skins require a Microsoft account"}'
has "an unknown account" "$out" '{"id":3,"err":"authentication failed: account not found"}'
has "no account id" "$out" '{"id":4,"err":"invalid args `accountId` for command `skin_profile`: command skin_profile missing required key accountId"}'
is "one request, with the saved token" "$(requests)" "GET /minecraft/profile access-1"
is "the client's agent" "$(body 1 agent)" "VexoraLauncher"
clear

printf '{"profile":{"id":"p","name":"N","skins":[{"state":"ACTIVE","url":"http://textures.example/x","variant":"classic"}]}}' >"$script"
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "forced to https, no capes" "$out" '{"id":1,"ok":{"id":"p","name":"N","skin_url":"https://textures.example/x","model":"classic","capes":[]}}'
printf '{"profile":{"id":"p","name":"N","skins":[]}}' >"$script"
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "no skin" "$out" '{"id":1,"ok":{"id":"p","name":"N","skin_url":null,"model":"classic","capes":[]}}'

# --- seed_current_skin: nothing for a profile without a skin, then "Current skin" once
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"seed_current_skin\",\"args\":{\"accountId\":\"$player\"}}" \
    "{\"id\":2,\"cmd\":\"seed_current_skin\",\"args\":{\"accountId\":\"$offline\"}}" | run)
has "no skin, no preset" "$out" '{"id":1,"ok":{"skins":[],"selected":null}}'
has "offline, no preset" "$out" '{"id":2,"ok":{"skins":[],"selected":null}}'
is "only the profile was asked for" "$(requests)" "GET /minecraft/profile access-1"
rm -f "$script"
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"seed_current_skin\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "seeded" "$out" '"name":"Current skin","file":"'
has "its model and active cape, selected" "$out" '"model":"slim","cape_id":"c2"}],"selected":"'
seeded=$(sed -n 's/.*"skins":\[{"id":"\([^"]*\)".*/\1/p' <<<"$out")
has "the selection is the preset" "$out" "\"selected\":\"$seeded\"}}"
is "profile, then texture without a token" "$(requests)" $'GET /minecraft/profile access-1\nGET /textures/skin.png None'
if cmp -s "$data/shared/skins/$seeded.png" <(printf '\x89PNG\r\n\x1a\nfake-skin-texture'); then pass; else fail "the texture was not stored"; fi
clear
again=$(printf '%s\n' "{\"id\":1,\"cmd\":\"seed_current_skin\",\"args\":{\"accountId\":\"$player\"}}" | run)
is "with a preset: the same list" "$again" "$out"
is "with a preset: no request" "$(requests)" ""

# --- apply_saved_skin: the multipart upload, then the preset's cape
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"apply_saved_skin\",\"args\":{\"accountId\":\"$player\",\"skinId\":\"$seeded\"}}" \
    "{\"id\":2,\"cmd\":\"apply_saved_skin\",\"args\":{\"accountId\":\"$player\",\"skinId\":\"gone\"}}" | run)
has "applied" "$out" '{"id":1,"ok":null}'
has "an unknown preset" "$out" '{"id":2,"err":"modpack error: Skin not found"}'
is "upload then cape" "$(requests)" $'POST /minecraft/profile/skins access-1\nPUT /minecraft/profile/capes/active access-1'
type=$(body 1 type)
has "a multipart form" "$type" "multipart/form-data; boundary="
boundary=${type#*boundary=}
want=$(printf -- '--%s\r\nContent-Disposition: form-data; name="variant"\r\n\r\nslim\r\n--%s\r\nContent-Disposition: form-data; name="file"; filename="skin.png"\r\nContent-Type: image/png\r\n\r\n\x89PNG\r\n\x1a\nfake-skin-texture\r\n--%s--\r\nX' "$boundary" "$boundary" "$boundary")
is "variant, then the file" "$(body 1; printf X)" "$want"
is "the cape body" "$(body 2)" '{"capeId":"c2"}'
is "the cape type" "$(body 2 type)" "application/json"

# --- set_cape: PUT to show, DELETE to hide; presets stay as they are
clear
before=$(cat "$data/shared/skins/skins.json")
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"set_cape\",\"args\":{\"accountId\":\"$player\",\"capeId\":\"c1\"}}" | run)
out+=$(printf '%s\n' "{\"id\":2,\"cmd\":\"set_cape\",\"args\":{\"accountId\":\"$player\",\"capeId\":null}}" | run)
out+=$(printf '%s\n' "{\"id\":3,\"cmd\":\"set_cape\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "shown" "$out" '{"id":1,"ok":null}'
has "hidden with null" "$out" '{"id":2,"ok":null}'
has "hidden when absent" "$out" '{"id":3,"ok":null}'
is "PUT then DELETE" "$(requests)" $'PUT /minecraft/profile/capes/active access-1\nDELETE /minecraft/profile/capes/active access-1\nDELETE /minecraft/profile/capes/active access-1'
is "the shown cape" "$(body 1)" '{"capeId":"c1"}'
is "no body to hide" "$(body 2)" ''
is "presets unchanged" "$(cat "$data/shared/skins/skins.json")" "$before"

# --- a refused token: one renewal through the sign-in services, stored protected, one retry
printf '{"microsoft_login":"%s","xbox_user_auth":"%s","xbox_xsts":"%s","game_services":"%s"}\n' \
    "$base" "$base" "$base" "$base" >"$data/endpoints.json"
renewal=$'POST /consumers/oauth2/v2.0/token None\nPOST /user/authenticate None\nPOST /xsts/authorize None\nPOST /authentication/login_with_xbox None\nGET /minecraft/profile renewed'
printf '{"refuse":{"/minecraft/profile":["access-1"]}}' >"$script"
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "renewed, then answered" "$out" '{"id":1,"ok":{"id":"0f8fad5bd9cb469fa16570867728950e","name":"Steve",'
is "refused, renewed once, retried once" "$(requests)" $'GET /minecraft/profile access-1\n'"$renewal"$'\nGET /minecraft/profile renewed'
is "renewed with the saved refresh token" "$(body 2)" 'grant_type=refresh_token&client_id=app&scope=XboxLive.signin+offline_access&refresh_token=refresh-1'
saved=$(cat "$data/msa_accounts.json")
lacks "no renewed token in clear" "$saved" 'refresh-2'
lacks "no game token in clear" "$saved" "$(python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import fake_game_services as f; print(f.RENEWED)' "$here")"
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"set_cape\",\"args\":{\"accountId\":\"$player\",\"capeId\":\"c1\"}}" | run)
has "the renewed session is the saved one" "$out" '{"id":1,"ok":null}'
is "no renewal with it" "$(requests)" "PUT /minecraft/profile/capes/active renewed"

# A second refusal after the renewal ends it; the skin is uploaded again before the cape.
save_session refresh-1 access-1
printf '{"refuse":{"/minecraft/profile/capes/active":["access-1"],"/minecraft/profile/skins":["renewed"]}}' >"$script"
clear
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"apply_saved_skin\",\"args\":{\"accountId\":\"$player\",\"skinId\":\"$seeded\"}}" | run)
has "refused twice" "$out" '{"id":1,"err":"session expired"}'
is "upload, cape refused, renewal, upload refused" "$(requests)" $'POST /minecraft/profile/skins access-1\nPUT /minecraft/profile/capes/active access-1\n'"$renewal"$'\nPOST /minecraft/profile/skins renewed'

# A refresh token that Microsoft refuses leaves the saved session as it was.
save_session refresh-1 access-1
before=$(cat "$data/msa_accounts.json")
printf '{"refuse":{"/minecraft/profile":["access-1"]},"reject_refresh":true}' >"$script"
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "a rejected renewal" "$out" '{"id":1,"err":"authentication failed: session expired, sign in again (RefreshRejected(\"AADSTS70000: expired\"))"}'
is "the session is kept" "$(cat "$data/msa_accounts.json")" "$before"
rm -f "$script"

# --- a saved session that does not read, or is gone
printf 'garbage' >"$data/msa_accounts.json"
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"set_cape\",\"args\":{\"accountId\":\"$player\",\"capeId\":\"c1\"}}" | run)
has "an unreadable database" "$out" '{"id":1,"err":"authentication failed: Corrupted"}'
rm -f "$data/msa_accounts.json"
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"skin_profile\",\"args\":{\"accountId\":\"$player\"}}" | run)
has "no saved session" "$out" '{"id":1,"err":"authentication failed: Sign in again"}'

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
