#!/usr/bin/env bash
# The update commands through vexora-harness dispatch, against a fake maker's site on 127.0.0.1.
# The harness runs from a link of its own, which is the executable an install would replace.
# Arguments: the harness, the build's update signing key.
set -uo pipefail
harness=$1
build_key=$2
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"

mkdir -p "$t/www/launcher" "$t/bin" "$t/keys" "$data"
ln -f "$harness" "$t/bin/vexora-harness" 2>/dev/null || cp "$harness" "$t/bin/vexora-harness"
harness=$t/bin/vexora-harness
before=$(sha256sum <"$harness")

serve_folder "$t/www"
printf '{"maker_site": "%s"}' "$site" >"$data/endpoints.json"

# A package signed by a key of the test's, its signature then claiming the build's key id, and
# one byte of the package changed after signing.
head -c 300000 /dev/urandom >"$t/www/package"
minisign -G -W -p "$t/keys/pub" -s "$t/keys/sec" >/dev/null
minisign -S -s "$t/keys/sec" -m "$t/www/package" -x "$t/package.minisig" >/dev/null
printf 'X' | dd of="$t/www/package" bs=1 seek=1000 conv=notrunc 2>/dev/null
manifest() {
    python3 - "$1" "$build_key" "$t/package.minisig" "$site/package" >"$t/www/launcher/latest.json" <<'PY'
import base64, json, sys
version, build_key, sig_file, url = sys.argv[1:]
key_line = base64.b64decode(base64.b64decode(build_key).decode().splitlines()[1])
lines = open(sig_file).read().splitlines()
sig = bytearray(base64.b64decode(lines[1]))
sig[2:10] = key_line[2:10]
lines[1] = base64.b64encode(bytes(sig)).decode()
signature = base64.b64encode(("\n".join(lines) + "\n").encode()).decode()
print(json.dumps({"version": version, "notes": "Faster starts.", "pub_date": "2026-12-20T09:00:00Z",
                  "platforms": {"linux-x86_64": {"url": url, "signature": signature}}}))
PY
}

manifest 9.9.9
out=$(printf '%s\n' '{"id":1,"cmd":"check_for_update"}' | run)
has "newer" "$out" '{"id":1,"ok":{"available":true,"version":"9.9.9","current_version":"0.9.2","notes":"Faster starts."}}'

out=$(printf '%s\n' '{"id":1,"cmd":"install_update","args":{"operationId":"u"}}' | run)
has "tampered refused" "$out" "{\"id\":1,\"err\":\"the update package's signature does not verify: the signature does not match the package\"}"
has "progress reported" "$out" '{"event":"updater://progress","payload":{"operation_id":"u","downloaded":300000,"total":300000,"done":false,"installing":false}'
grep -qF '"installing":true' <<<"$out" && fail "the install began: $out" || pass
[[ $(sha256sum <"$harness") == "$before" ]] && pass || fail "the executable changed"
[[ $(ls "$t/bin") == vexora-harness ]] && pass || fail "left beside the executable: $(ls "$t/bin")"

manifest 0.9.2
out=$(printf '%s\n' '{"id":1,"cmd":"check_for_update"}' '{"id":2,"cmd":"install_update"}' | run)
has "same version" "$out" '{"id":1,"ok":{"available":false,"version":"0.9.2","current_version":"0.9.2","notes":null}}'
has "no update" "$out" '{"id":2,"err":"No update available"}'

rm "$t/www/launcher/latest.json"
out=$(printf '%s\n' '{"id":1,"cmd":"check_for_update"}' | run)
has "manifest missing" "$out" "{\"id\":1,\"err\":\"could not fetch the update manifest: $site/launcher/latest.json -> 404 Not Found\"}"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
