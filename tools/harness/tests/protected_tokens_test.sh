#!/usr/bin/env bash
# Saved tokens through vexora-harness dispatch: a save made while the protection key is away
# keeps them as stored, and they read again when the key is back.
set -uo pipefail
harness=$1
source "$(dirname "${BASH_SOURCE[0]}")/dispatch_kit.sh"
file=$data/settings.json
key=$XDG_CONFIG_HOME/VexoraLauncher/protection.key
lacks() { if grep -qF -- "$3" <<<"$2"; then fail "$1: '$3' in: ${2:0:400}"; else pass; fi; }
same() { if [[ $2 == "$3" ]]; then pass; else fail "$1: '$2' is not '$3'"; fi; }
# The token lines of settings.json (pretty layout: one member a line).
token_lines() { grep -E '^ *"(github_token|github|gitlab)": ' "$file"; }
get() { printf '%s\n' '{"id":1,"cmd":"get_settings"}' | run; }

settings='{"github_token":"ghp_legacy","forge_tokens":{"github":"ghp_forge","gitlab":"glpat_forge"}}'
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"save_settings\",\"args\":{\"settings\":$settings}}" | run)
has "saved" "$out" '{"id":1,"ok":null}'
before=$(token_lines)
same "three tokens stored protected" "$(grep -c '"vexora-protected:v1:' <<<"$before")" "3"
lacks "no token in clear" "$(cat "$file")" 'ghp_'

mv "$key" "$t/key-aside"
out=$(get)
has "no value shown" "$out" '"github_token":null,"forge_tokens":{},'
lacks "stored text never shown" "$out" 'vexora-protected'

# The page sends back the whole record it was given, with another setting changed.
record=$(sed -e 's/^{"id":1,"ok":\(.*\)}$/\1/' -e 's/"theme":"vizad-grey"/"theme":"vizad-ocean"/' <<<"$out")
has "theme changed in the record" "$record" '"theme":"vizad-ocean"'
out=$(printf '%s\n' "{\"id\":2,\"cmd\":\"save_settings\",\"args\":{\"settings\":$record}}" | run)
has "unrelated save" "$out" '{"id":2,"ok":null}'
same "tokens kept as stored" "$(token_lines)" "$before"
has "the change was stored" "$(cat "$file")" '"theme": "vizad-ocean"'
if [[ -f $key ]] && ! cmp -s "$key" "$t/key-aside"; then pass; else fail "a fresh key is made"; fi

mv "$t/key-aside" "$key"
out=$(get)
has "github_token read again" "$out" '"github_token":"ghp_legacy"'
has "forge_tokens read again" "$out" '"forge_tokens":{"github":"ghp_forge","gitlab":"glpat_forge"}'
has "the change kept" "$out" '"theme":"vizad-ocean"'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
