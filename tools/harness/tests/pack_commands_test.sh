#!/usr/bin/env bash
# `vexora-harness pack-create`, `pack-install` and `pack-sync` against a fake file host and
# Modrinth API on 127.0.0.1: a pack file made into an instance with its progress and state, a
# corrupt file recorded, a reinstall that fetches nothing, hostile paths kept inside the game
# folder, a catalog pack reused from the cache, a packwiz sync, a cancel and bad calls.
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"
source "$here/platform_kit.sh"
printf '{"modrinth_api":"%s/modrinth","curseforge_cdn":"%s/cdn"}' "$base" "$base" >"$data/endpoints.json"

# demo.mrpack (one good mod, one whose served bytes are not the indexed ones, an override),
# hostile.mrpack (an index path and an override leaving the game folder), the catalog version
# v1 of project "proj" (demo.mrpack itself) and a small packwiz pack naming NeoForge.
python3 - "$www" "$base" "$t" <<'PY'
import hashlib, json, os, sys, zipfile
www, base, t = sys.argv[1], sys.argv[2], sys.argv[3]
def put(path, data):
    full = os.path.join(www, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data.encode() if isinstance(data, str) else data)
def sha(name, data):
    return hashlib.new(name, data if isinstance(data, bytes) else data.encode()).hexdigest()
def mrpack(path, files, overrides):
    index = {"formatVersion": 1, "game": "minecraft", "versionId": "1.0", "name": "Demo Pack",
             "files": [{"path": p, "hashes": {"sha1": sha("sha1", b), "sha512": sha("sha512", b)},
                        "downloads": [f"{base}/files/{url}"], "fileSize": len(b)} for p, b, url in files],
             "dependencies": {"minecraft": "1.20.1", "fabric-loader": "0.15.11"}}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("modrinth.index.json", json.dumps(index))
        for name, body in overrides:
            z.writestr(zipfile.ZipInfo(name), body)
put("files/mods/a.jar", "alpha")
put("files/mods/bad.jar", "these are not the indexed bytes")
mrpack(f"{t}/demo.mrpack", [("mods/a.jar", "alpha", "mods/a.jar"), ("mods/bad.jar", "bravo", "mods/bad.jar")],
       [("overrides/config/demo.txt", "x=1\n")])
put("files/x.jar", "escaped")
mrpack(f"{t}/hostile.mrpack", [("../x.jar", "escaped", "x.jar"), ("mods/a.jar", "alpha", "mods/a.jar")],
       [("overrides/../../evil.txt", "evil"), ("overrides/config/ok.txt", "ok")])
archive = open(f"{t}/demo.mrpack", "rb").read()
put("files/packs/v1.mrpack", archive)
put("modrinth/v2/version/v1", json.dumps({
    "id": "v1", "project_id": "proj", "version_number": "1.0", "game_versions": ["1.20.1"], "loaders": ["fabric"],
    "files": [{"url": f"{base}/files/packs/v1.mrpack", "filename": "v1.mrpack", "primary": True,
               "hashes": {"sha512": sha("sha512", archive), "sha1": sha("sha1", archive)}}], "dependencies": []}))
put("modrinth/v2/project/proj", json.dumps({"id": "proj", "slug": "proj", "title": "Demo Pack", "description": "",
                                            "body": "", "icon_url": None, "downloads": 1}))
pw = "packwiz\n"
put("p/config/pw.txt", pw)
index = f'hash-format = "sha256"\n\n[[files]]\nfile = "config/pw.txt"\nhash = "{sha("sha256", pw)}"\n'
put("p/index.toml", index)
put("p/pack.toml", 'name = "PW"\nversion = "1.0"\npack-format = "packwiz:1.1.0"\n\n[index]\n'
    f'file = "index.toml"\nhash-format = "sha256"\nhash = "{sha("sha256", index)}"\n\n'
    '[versions]\nminecraft = "1.20.4"\nneoforge = "20.4.200"\n')
PY

instances=$data/instances
game=$instances/demo/minecraft

# A pack file into a new instance.
out=$("$harness" pack-create --file "$t/demo.mrpack" --name Demo 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "pack-create: exit $rc: $(cat "$t/err")"
has "started comes first" "$(head -n1 <<<"$out")" '{"started":{"id":"demo","name":"Demo","minecraft_version":"1.21.1"'
progress=$(grep '^{"progress":' <<<"$out" | sed -E 's/.*"message":"([^"]*)".*/\1/')
[[ $(tail -n3 <<<"$progress") == $'Extracting overrides\nRemoving files that left the pack\nModpack ready' ]] && pass ||
    fail "the progress does not end as it should: $(tail -n3 <<<"$progress")"
last=$(tail -n1 <<<"$out")
has "ok is last" "$last" '{"ok":{"id":"demo","name":"Demo","minecraft_version":"1.20.1","loader":"fabric"'
has "the loader version is exact" "$last" '"loader_version":{"channel":"exact","value":"0.15.11"}'
[[ $(cat "$game/mods/a.jar") == alpha && $(cat "$game/config/demo.txt") == "x=1" ]] && pass ||
    fail "the pack's files are not in place: $(ls -R "$game")"
[[ ! -e $game/mods/bad.jar ]] && pass || fail "the corrupt file was written"
python3 - "$instances/demo/packwiz.json" >"$t/state" 2>&1 <<'PY'
import json, sys
state = json.load(open(sys.argv[1]))
assert state["files"], "no files recorded"
assert all(r["hash_format"] == "sha512" for r in state["files"].values()), state["files"]
assert "mods/a.jar" in state["files"], state["files"]
assert {"path": "mods/bad.jar", "reason": "hash mismatch (corrupt download)"} in state["failures"], state["failures"]
assert state["complete"] is False
PY
[[ $? == 0 ]] && pass || fail "packwiz.json: $(cat "$t/state")"

# The same file again into the instance: nothing is fetched that is in place.
: >"$t/requests.log"
out=$("$harness" pack-install demo --file "$t/demo.mrpack" 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "pack-install: exit $rc: $(cat "$t/err")"
[[ $(tail -n1 <<<"$out") == '{"ok":{"name":"Demo Pack","version":"manual","minecraft_version":"1.20.1","loader_version":"0.15.11","loader":"fabric"}}' ]] &&
    pass || fail "pack-install answer: $(tail -n1 <<<"$out")"
# Only the file that failed is asked for again.
[[ -z $(grep '^/files/' "$t/requests.log" | grep -v '^/files/mods/bad.jar ') ]] && pass ||
    fail "pack-install fetched a file in place: $(cat "$t/requests.log")"

# Hostile paths stay inside the game folder.
out=$("$harness" pack-create --file "$t/hostile.mrpack" --name Hostile 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "hostile pack: exit $rc: $(cat "$t/err")"
escaped=$(find "$t" -path "$www" -prune -o \( -name evil.txt -o -name x.jar \) -print)
[[ -z $escaped ]] && pass || fail "files landed outside the game folder: $escaped"
[[ $(cat "$instances/hostile/minecraft/config/ok.txt") == ok ]] && pass || fail "the safe override is missing"

# A catalog pack: created, then reinstalled from the modpack cache without a download.
out=$("$harness" pack-create --catalog modrinth proj v1 --name Cat 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "pack-create --catalog: exit $rc: $(cat "$t/err")"
has "catalog pack source" "$(tail -n1 <<<"$out")" '"pack":{"kind":"modrinth","project_id":"proj","version_id":"v1"}'
: >"$t/requests.log"
out=$("$harness" pack-install cat 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "pack-install cat: exit $rc: $(cat "$t/err")"
has "catalog reinstall answer" "$(tail -n1 <<<"$out")" '"version":"v1"'
! grep -q '^/files/packs/v1.mrpack' "$t/requests.log" && pass || fail "the cached archive was downloaded again"
! grep -qF '"Downloading modpack"' <<<"$out" && pass || fail "a cache hit reported a download"

# A packwiz sync: the locked instance takes the pack's game version and loader.
python3 - "$instances/cat/instance.json" "$base/p/pack.toml" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
record["pack"] = {"kind": "packwiz", "url": sys.argv[2], "unsup": False}
json.dump(record, open(sys.argv[1], "w"))
PY
out=$("$harness" pack-sync cat --force 2>"$t/err")
rc=$?
[[ $rc == 0 ]] && pass || fail "pack-sync: exit $rc: $(cat "$t/err")"
has "sync progress is InstanceProgress" "$(head -n1 <<<"$out")" '{"progress":{"instance_id":"cat","stage":"checking_updates"'
[[ $(tail -n1 <<<"$out") == '{"ok":null}' ]] && pass || fail "pack-sync answer: $(tail -n1 <<<"$out")"
record=$(cat "$instances/cat/instance.json")
has "synced game version" "$record" '"minecraft_version": "1.20.4"'
has "synced loader" "$record" '"loader": "neo_forge"'
[[ $(cat "$instances/cat/minecraft/config/pw.txt") == packwiz ]] && pass || fail "the packwiz file is missing"

# A cancel removes the new instance.
"$harness" pack-create --file "$t/demo.mrpack" --name Gone --cancel-after 0 >"$t/out" 2>"$t/err"
rc=$?
[[ $rc == 1 && $(cat "$t/err") == "the operation was cancelled" ]] && pass ||
    fail "cancel: exit $rc: $(cat "$t/err")"
has "a cancelled pack was announced" "$(cat "$t/out")" '{"started":{"id":"gone"'
[[ ! -e $instances/gone ]] && pass || fail "the cancelled instance stayed"

"$harness" pack-install nobody >/dev/null 2>"$t/err"
rc=$?
[[ $rc == 1 && $(cat "$t/err") == "instance 'nobody' was not found" ]] && pass || fail "unknown instance: exit $rc: $(cat "$t/err")"

while read -r sub call; do
    # shellcheck disable=SC2086
    "$harness" $sub $call >/dev/null 2>"$t/err"
    rc=$?
    [[ $rc == 2 ]] && pass || fail "bad call '$sub $call': exit $rc"
    has "bad call '$sub $call' prints the usage" "$(cat "$t/err")" "usage: vexora-harness $sub"
done <<EOF_CALLS
pack-create --name X
pack-create --file a --catalog modrinth p v
pack-create --catalog modrinth p
pack-create --file a --cancel-after x
pack-create --catalog modrinth p v --source curseforge
pack-install
pack-install demo --source curseforge
pack-install demo --force
pack-sync
pack-sync demo --bogus
EOF_CALLS

echo "pack commands: $passes passed, $failures failed"
[[ $failures == 0 ]]
