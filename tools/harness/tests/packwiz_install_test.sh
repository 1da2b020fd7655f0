#!/usr/bin/env bash
# `vexora-harness packwiz-install` against a fake pack host on 127.0.0.1: a first install with
# progress, the unchanged re-sync that costs two requests, a signature made by another key,
# a cancel, and a bad call.
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"
source "$here/platform_kit.sh"
printf '{"curseforge_cdn":"%s/cdn"}' "$base" >"$data/endpoints.json"

# The pack: two plain files, a Modrinth-hosted mod and a CurseForge-only one.
python3 - "$www" "$base" <<'EOF'
import hashlib, os, sys
www, base = sys.argv[1], sys.argv[2]
def put(path, data):
    full = os.path.join(www, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
def sha(name, data):
    return hashlib.new(name, data.encode()).hexdigest()
files = []
for path, body in [("options.txt", "gamma:1.0\n"), ("config/settings.txt", "x=1\n")]:
    put("p/" + path, body)
    files.append((path, sha("sha256", body), False))
put("mr/sodium.jar", "sodium bytes")
meta = ('name = "Sodium"\nfilename = "sodium.jar"\nside = "client"\n\n[download]\n'
        f'url = "{base}/mr/sodium.jar"\nhash-format = "sha512"\nhash = "{sha("sha512", "sodium bytes")}"\n'
        '\n[update.modrinth]\nmod-id = "AANobbMI"\nversion = "v1"\n')
put("p/mods/sodium.pw.toml", meta)
files.append(("mods/sodium.pw.toml", sha("sha256", meta), True))
put("cdn/files/4712/345/jei.jar", "jei bytes")
meta = ('name = "JEI"\nfilename = "jei.jar"\n\n[download]\n'
        f'hash-format = "sha1"\nhash = "{sha("sha1", "jei bytes")}"\nmode = "metadata:curseforge"\n'
        '\n[update.curseforge]\nproject-id = 238222\nfile-id = 4712345\n')
put("p/mods/jei.pw.toml", meta)
files.append(("mods/jei.pw.toml", sha("sha256", meta), True))
index = 'hash-format = "sha256"\n'
for path, h, is_meta in files:
    index += f'\n[[files]]\nfile = "{path}"\nhash = "{h}"\n' + ("metafile = true\n" if is_meta else "")
put("p/index.toml", index)
put("p/pack.toml", 'name = "Demo"\nversion = "1.0"\npack-format = "packwiz:1.1.0"\n\n[index]\n'
    f'file = "index.toml"\nhash-format = "sha256"\nhash = "{sha("sha256", index)}"\n\n'
    '[versions]\nminecraft = "1.20.1"\n')
EOF

game=$data/instances/demo/minecraft
pack="$base/p/pack.toml"

out=$("$harness" packwiz-install --pack "$pack" --instance demo --progress 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "first install: exit $rc: $(cat "$t/err")"
[[ $(head -n1 <<<"$out") == '{"message":"Fetching pack.toml","current":0,"total":0,"phase":0}' ]] && pass ||
    fail "first progress line: $(head -n1 <<<"$out")"
has "metafiles are read" "$out" '{"message":"Reading 2 mods","current":0,"total":2,"phase":1}'
has "a download is reported" "$out" '"message":"Downloading jei.jar"'
has "the install ends up to date" "$out" '{"message":"Modpack up to date","current":4,"total":4,"phase":4}'
manifest=$(tail -n1 <<<"$out")
has "the state is complete" "$manifest" '"complete":true'
has "the state is in key order" "$manifest" '{"pack_version":"1.0","index_hash":"'
[[ $(cat "$game/options.txt") == "gamma:1.0" && $(cat "$game/mods/sodium.jar") == "sodium bytes" &&
    $(cat "$game/mods/jei.jar") == "jei bytes" && -f $game/config/settings.txt ]] && pass ||
    fail "the pack's files are not all in place: $(ls -R "$game")"
[[ -f $data/instances/demo/packwiz.json ]] && pass || fail "no packwiz.json"
grep -qF "/cdn/files/4712/345/jei.jar" "$t/requests.log" && pass || fail "the CDN was not asked"

: >"$t/requests.log"
out=$("$harness" packwiz-install --pack "$pack" --instance demo --progress 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "re-sync: exit $rc: $(cat "$t/err")"
[[ $(tail -n2 <<<"$out" | head -n1) == '{"message":"Modpack up to date","current":0,"total":0,"phase":4}' ]] &&
    pass || fail "re-sync progress: $out"
[[ $(tail -n1 <<<"$out") == "$manifest" ]] && pass || fail "re-sync state changed: $(tail -n1 <<<"$out")"
[[ $(cut -d' ' -f1 "$t/requests.log" | sort | tr '\n' ' ') == "/p/index.toml /p/pack.toml " ]] && pass ||
    fail "re-sync requests: $(cat "$t/requests.log")"

# An unsup.sig made by another key than the configured one.
openssl genpkey -algorithm ed25519 -out "$t/signer.pem" 2>/dev/null
openssl genpkey -algorithm ed25519 -out "$t/other.pem" 2>/dev/null
openssl pkeyutl -sign -rawin -inkey "$t/signer.pem" -in "$www/p/pack.toml" -out "$www/p/unsup.sig"
other_key=$(openssl pkey -in "$t/other.pem" -pubout -outform DER 2>/dev/null | tail -c 32 | base64 -w0)
"$harness" packwiz-install --pack "$pack" --instance demo --force --unsup \
    --public-key "ed25519 $other_key" >"$t/out" 2>"$t/err"
rc=$?
[[ $rc == 1 ]] && pass || fail "another key: exit $rc"
[[ $(cat "$t/err") == "unsup.sig does not match the configured public key — refusing to install" ]] &&
    pass || fail "another key: $(cat "$t/err")"
[[ ! -s $t/out ]] && pass || fail "another key printed: $(cat "$t/out")"
signer_key=$(openssl pkey -in "$t/signer.pem" -pubout -outform DER 2>/dev/null | tail -c 32 | base64 -w0)
"$harness" packwiz-install --pack "$pack" --instance demo --force --unsup \
    --public-key "ed25519 $signer_key" >"$t/out" 2>"$t/err"
rc=$?
[[ $rc == 0 ]] && pass || fail "the signer's key: exit $rc: $(cat "$t/err")"

"$harness" packwiz-install --pack "$pack" --instance fresh --cancel-after 0 >"$t/out" 2>"$t/err"
rc=$?
[[ $rc == 1 && $(cat "$t/err") == "the operation was cancelled" ]] && pass ||
    fail "cancel at once: exit $rc: $(cat "$t/err")"
[[ ! -e $data/instances/fresh/packwiz.json ]] && pass || fail "a cancel before the downloads wrote the state"

for call in "--instance demo" "--pack $pack" "--pack $pack --instance demo --concurrency x" \
    "--pack $pack --instance ../up" "--pack $pack --instance demo --bogus"; do
    # shellcheck disable=SC2086
    "$harness" packwiz-install $call >/dev/null 2>"$t/err"
    rc=$?
    [[ $rc == 2 ]] && pass || fail "bad call '$call': exit $rc"
    has "bad call '$call' prints the usage" "$(cat "$t/err")" "usage: vexora-harness packwiz-install"
done

echo "packwiz-install: $passes passed, $failures failed"
[[ $failures == 0 ]]
