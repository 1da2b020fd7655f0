#!/usr/bin/env bash
# The skin preset commands through vexora-harness dispatch: skins.json and its PNG files in a
# scratch data folder, textures served on 127.0.0.1, exports into $HOME/Downloads with a fake
# xdg-open that records the folder it is given.
set -uo pipefail
harness=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/dispatch_kit.sh"
skins=$data/shared/skins
downloads=$HOME/Downloads

mkdir -p "$t/www" "$t/bin"
printf '\x89PNG served' >"$t/www/tex.png"
serve_folder "$t/www"
base=$site

cat >"$t/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$t/opened.tmp" && mv "$t/opened.tmp" "$t/opened"
SH
chmod +x "$t/bin/xdg-open"
export PATH=$t/bin:$PATH

# is NAME TEXT WANT: the whole text
is() { if [[ $2 == "$3" ]]; then pass; else fail "$1: want '${3:0:400}' got '${2:0:400}'"; fi; }
# py JSON EXPR [ARGS...]: a Python expression over the parsed JSON `j` and the arguments `a`;
# a text prints as it is, anything else as compact JSON.
py() {
    python3 -c 'import json, sys
j, a = json.loads(sys.argv[1]), sys.argv[3:]
r = eval(sys.argv[2])
print(r if isinstance(r, str) else json.dumps(r, separators=(",", ":"), ensure_ascii=False))' "$@"
}
# lib EXPR [ARGS...]: the same over skins.json.
lib() { py "$(cat "$skins/skins.json")" "$@"; }
# edit STATEMENT [ARGS...]: changes skins.json through a Python statement over `j`.
edit() {
    python3 -c 'import json, sys
j, a = json.load(open(sys.argv[1])), sys.argv[3:]
exec(sys.argv[2])
json.dump(j, open(sys.argv[1], "w"))' "$skins/skins.json" "$@"
}
# one REQUEST...: the reply of the request with id 1, as compact JSON ({"ok":…} or {"err":…}).
one() {
    printf '%s\n' "$@" | run | python3 -c 'import json, sys
for line in sys.stdin:
    r = json.loads(line)
    if r.get("id") == 1:
        del r["id"]
        print(json.dumps(r, separators=(",", ":"), ensure_ascii=False))'
}
png_count() { find "$skins" -maxdepth 1 -name '*.png' | wc -l; }
hexdump_of() { od -An -tx1 "$1" | tr -d ' \n'; }

# --- list_skins and the store's reading (names, the older shared list)
is "unknown account, no file" "$(one '{"id":1,"cmd":"list_skins","args":{"accountId":"a"}}')" \
    '{"ok":{"skins":[],"selected":null}}'
[[ -e $skins/skins.json ]] && fail "listing wrote a file" || pass
has "account id must be text" "$(one '{"id":1,"cmd":"list_skins","args":{"accountId":1}}')" \
    '{"err":"invalid args `accountId` for command `list_skins`: invalid type: integer `1`, expected a string"}'

mkdir -p "$skins"
cat >"$skins/skins.json" <<'JSON'
{"accounts":{"a":{"skins":[
  {"id":"1","name":"  Steve  ","file":"/x/1.png","model":"classic"},
  {"id":"2","name":"","file":"/x/2.png","model":"slim"},
  {"id":"3","name":"STEVE","file":"/x/3.png","model":"classic","cape_id":"c"}],"selected":"9"}},
 "skins":[{"id":"4","name":"Skin","file":"/x/4.png","model":"classic"},
          {"id":"5","name":"skin 2","file":"/x/5.png","model":"classic"}]}
JSON
out=$(one '{"id":1,"cmd":"list_skins","args":{"accountId":"a"}}')
is "names tidied, older list appended, dangling selection cleared" \
    "$(py "$out" '["|".join(s["name"] for s in j["ok"]["skins"]), j["ok"]["selected"]]')" \
    '["Steve|Skin|STEVE 2|Skin 2|skin 2 2",null]'
is "the file holds the tidied names" "$(lib '["|".join(s["name"] for s in j["accounts"]["a"]["skins"]), j["skins"]]')" \
    '["Steve|Skin|STEVE 2|Skin 2|skin 2 2",[]]'
is "a second account gets none" "$(one '{"id":1,"cmd":"list_skins","args":{"accountId":"b"}}')" \
    '{"ok":{"skins":[],"selected":null}}'
rm -f "$skins/skins.json"

# --- create_preset
out=$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","name":" Mine ","model":"SLIM","data":[137,80,0,255]}}')
first=$(py "$out" 'j["ok"]["id"]')
is "created from data" "$(py "$out" '[j["ok"][k] for k in ("name", "model", "cape_id", "file")]')" \
    "[\"Mine\",\"classic\",null,\"$skins/$first.png\"]"
is "the key order of a preset" "$(py "$out" '",".join(j["ok"])')" "id,name,file,model,cape_id"
is "its bytes" "$(hexdump_of "$skins/$first.png")" "895000ff"
out=$(one "{\"id\":1,\"cmd\":\"create_preset\",\"args\":{\"accountId\":\"a\",\"name\":\"mine\",\"model\":\"slim\",\"capeId\":\"cape-1\",\"url\":\"$base/tex.png\"}}")
second=$(py "$out" 'j["ok"]["id"]')
is "created from a url" "$(py "$out" '[j["ok"][k] for k in ("name", "model", "cape_id")]')" '["mine 2","slim","cape-1"]'
is "the served bytes" "$(cat "$skins/$second.png")" "$(cat "$t/www/tex.png")"
out=$(one "{\"id\":1,\"cmd\":\"create_preset\",\"args\":{\"accountId\":\"a\",\"name\":\"x\",\"model\":\"\",\"data\":[],\"url\":\"$base/missing.png\"}}")
empty=$(py "$out" 'j["ok"]["id"]')
is "data wins over a url, an empty array is an empty file" "$(stat -c %s "$skins/$empty.png")" 0
is "a failed download" "$(one "{\"id\":1,\"cmd\":\"create_preset\",\"args\":{\"accountId\":\"a\",\"name\":\"x\",\"model\":\"slim\",\"url\":\"$base/missing.png\"}}")" \
    '{"err":"remote request failed: texture -> 404 Not Found"}'
is "no texture" "$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","name":"x","model":"slim","capeId":null,"data":null}}')" \
    '{"err":"modpack error: No texture provided"}'
before=$(png_count)
has "a byte above 255" "$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","name":"x","model":"slim","data":[1,256]}}')" \
    '{"err":"invalid args `data` for command `create_preset`: '
has "data not an array" "$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","name":"x","model":"slim","data":"abc"}}')" \
    '{"err":"invalid args `data` for command `create_preset`: '
has "a negative byte" "$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","name":"x","model":"slim","data":[-1]}}')" \
    '{"err":"invalid args `data` for command `create_preset`: '
has "no name" "$(one '{"id":1,"cmd":"create_preset","args":{"accountId":"a","model":"slim","data":[1]}}')" \
    '{"err":"invalid args `name` for command `create_preset`: command create_preset missing required key name"}'
is "argument failures write nothing" "$(png_count)" "$before"
is "newest first" "$(py "$(one '{"id":1,"cmd":"list_skins","args":{"accountId":"a"}}')" '" ".join(s["id"] for s in j["ok"]["skins"])')" \
    "$empty $second $first"

# --- update_preset
old_file=$skins/$first.png
out=$(one "{\"id\":1,\"cmd\":\"update_preset\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$first\",\"name\":\"MINE 2\",\"model\":\"slim\",\"capeId\":\"c9\",\"data\":[1,2,3]}}")
new_file=$(py "$out" 'j["ok"]["file"]')
is "updated with data" "$(py "$out" '[j["ok"][k] for k in ("id", "name", "model", "cape_id")]')" "[\"$first\",\"MINE 2 2\",\"slim\",\"c9\"]"
[[ $new_file == "$skins/"*.png && $new_file != "$old_file" && -f $new_file && ! -e $old_file ]] && pass || fail "the texture was not replaced: $new_file"
is "the new bytes" "$(hexdump_of "$new_file")" "010203"
out=$(one "{\"id\":1,\"cmd\":\"update_preset\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$first\",\"name\":\"   \",\"model\":\"SLIM\"}}")
is "updated without data" "$(py "$out" '[j["ok"][k] for k in ("name", "model", "cape_id", "file")]')" \
    "[\"Skin\",\"classic\",null,\"$new_file\"]"
is "its own name stays" "$(py "$(one "{\"id\":1,\"cmd\":\"update_preset\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$first\",\"name\":\"Skin\",\"model\":\"classic\"}}")" 'j["ok"]["name"]')" "Skin"
is "place in the list kept" "$(lib '" ".join(s["id"] for s in j["accounts"]["a"]["skins"])')" "$empty $second $first"
snapshot=$(cat "$skins/skins.json")
before=$(png_count)
is "update of an unknown skin" "$(one '{"id":1,"cmd":"update_preset","args":{"accountId":"a","skinId":"nope","name":"x","model":"slim","data":[7]}}')" \
    '{"err":"modpack error: Skin not found"}'
is "its new PNG was removed" "$(png_count)" "$before"
is "update of an unknown account" "$(one "{\"id\":1,\"cmd\":\"update_preset\",\"args\":{\"accountId\":\"zz\",\"skinId\":\"$first\",\"name\":\"x\",\"model\":\"slim\"}}")" \
    '{"err":"modpack error: Skin not found"}'
is "a failed update changes nothing" "$(cat "$skins/skins.json")" "$snapshot"

# --- duplicate_skin
out=$(one "{\"id\":1,\"cmd\":\"duplicate_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$second\",\"name\":\"MINE 2\"}}")
copy=$(py "$out" 'j["ok"]["id"]')
is "duplicated" "$(py "$out" '[j["ok"][k] for k in ("name", "model", "cape_id")]')" '["MINE 2 2","slim","cape-1"]'
[[ $copy != "$second" && $(py "$out" 'j["ok"]["file"]') == "$skins/$copy.png" ]] && pass || fail "the copy shares the source's id or file"
is "the same bytes" "$(cat "$skins/$copy.png")" "$(cat "$t/www/tex.png")"
is "the copy comes first" "$(lib 'j["accounts"]["a"]["skins"][0]["id"]')" "$copy"
is "duplicate of an unknown skin" "$(one '{"id":1,"cmd":"duplicate_skin","args":{"accountId":"a","skinId":"nope","name":"x"}}')" \
    '{"err":"modpack error: Skin not found"}'
is "duplicate in an account without an entry" "$(one "{\"id\":1,\"cmd\":\"duplicate_skin\",\"args\":{\"accountId\":\"zz\",\"skinId\":\"$second\",\"name\":\"x\"}}")" \
    '{"err":"modpack error: Skin not found"}'
is "duplicate made no entry" "$(lib '"zz" in j["accounts"]')" false
rm "$skins/$copy.png"
is "duplicate of a preset whose PNG is gone" "$(one "{\"id\":1,\"cmd\":\"duplicate_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$copy\",\"name\":\"x\"}}")" \
    "{\"err\":\"i/o error on $skins/$copy.png: No such file or directory (os error 2)\"}"

# --- delete_skin
edit 'j["accounts"]["a"]["selected"] = a[0]' "$second"
is "the selected preset is refused" "$(one "{\"id\":1,\"cmd\":\"delete_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$second\"}}")" \
    '{"err":"modpack error: Can'"'"'t delete the selected skin — apply another first"}'
[[ -f $skins/$second.png && $(lib 'any(s["id"] == a[0] for s in j["accounts"]["a"]["skins"])' "$second") == true ]] \
    && pass || fail "the selected preset was touched"
is "delete" "$(one "{\"id\":1,\"cmd\":\"delete_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$first\"}}")" '{"ok":null}'
[[ ! -e $new_file && $(lib 'any(s["id"] == a[0] for s in j["accounts"]["a"]["skins"])' "$first") == false ]] \
    && pass || fail "the preset or its PNG stayed"
is "delete of a preset whose PNG is gone" "$(one "{\"id\":1,\"cmd\":\"delete_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$copy\"}}")" '{"ok":null}'
is "delete of an unknown id" "$(one '{"id":1,"cmd":"delete_skin","args":{"accountId":"a","skinId":"nope"}}')" '{"ok":null}'
has "skinId is required" "$(one '{"id":1,"cmd":"delete_skin","args":{"accountId":"a"}}')" \
    '{"err":"invalid args `skinId` for command `delete_skin`: command delete_skin missing required key skinId"}'

# A file named outside the skins folder, or through a link, is never deleted or replaced.
printf 'keep' >"$t/outside.png"
ln -s "$t/outside.png" "$skins/link.png"
edit 'j["accounts"]["a"]["skins"] += [{"id": i, "name": i, "file": f, "model": "classic"} for i, f in zip(("out", "lnk", "dots"), a)]' \
    "$t/outside.png" "$skins/link.png" "$skins/../skins/../outside.png"
printf 'keep' >"$data/shared/outside.png"
out=$(one '{"id":1,"cmd":"update_preset","args":{"accountId":"a","skinId":"out","name":"Out","model":"classic","data":[1]}}')
[[ $(py "$out" 'j["ok"]["file"]') == "$skins/"*.png ]] && pass || fail "update with data: $out"
for id in out lnk dots; do
    is "delete $id" "$(one "{\"id\":1,\"cmd\":\"delete_skin\",\"args\":{\"accountId\":\"a\",\"skinId\":\"$id\"}}")" '{"ok":null}'
done
is "the outside file stays" "$(cat "$t/outside.png")" "keep"
is "the link stays" "$(readlink "$skins/link.png")" "$t/outside.png"
is "the file above the skins folder stays" "$(cat "$data/shared/outside.png")" "keep"
is "the presets went" "$(lib '[s["id"] for s in j["accounts"]["a"]["skins"] if s["id"] in ("out", "lnk", "dots")]')" '[]'

# An unreadable skins.json is kept aside by the next save.
printf '{"accounts":' >"$skins/skins.json"
is "a damaged file lists empty" "$(one '{"id":1,"cmd":"list_skins","args":{"accountId":"a"}}')" '{"ok":{"skins":[],"selected":null}}'
is "delete after damage" "$(one '{"id":1,"cmd":"delete_skin","args":{"accountId":"a","skinId":"x"}}')" '{"ok":null}'
is "the damaged file set aside" "$(cat "$skins"/skins.json.unreadable-*)" '{"accounts":'
is "a new library" "$(lib '"a" in j["accounts"]')" true

# --- export_skin
# export NAME SOURCE WANT_BASENAME: the answer is the written path, the folder was opened.
export_as() {
    rm -f "$t/opened"
    local out
    out=$(one "$(py '{}' 'json.dumps({"id": 1, "cmd": "export_skin", "args": {"source": a[0], "name": a[1]}})' "$2" "$1")")
    is "export '$1'" "$(py "$out" 'j["ok"]')" "$downloads/$3"
    for _ in $(seq 1000); do [[ -e $t/opened ]] && break; sleep 0.02; done
    is "export '$1' opened the folder" "$(cat "$t/opened" 2>/dev/null)" "$downloads"
}
printf 'local bytes' >"$t/local.png"
export_as "" "$t/local.png" "skin.png"
is "the local bytes" "$(cat "$downloads/skin.png")" "local bytes"
export_as "   " "$base/tex.png" "skin (2).png"
is "the served bytes" "$(cat "$downloads/skin (2).png")" "$(cat "$t/www/tex.png")"
export_as "skin" "$t/local.png" "skin (3).png"
rm "$downloads/skin.png" "$downloads/skin (3).png"
export_as "skin" "$t/local.png" "skin.png"
rm "$downloads"/*
export_as "***" "$t/local.png" "___.png"
export_as $'  a!b.c/d:e\tf  ' "$t/local.png" "a_b_c_d_e_f.png"
export_as " Jörg Ωmega-7_x ٣ " "$t/local.png" "Jörg Ωmega-7_x ٣.png"
rm -f "$t/opened"
is "a scheme in capitals is a local path" "$(one "{\"id\":1,\"cmd\":\"export_skin\",\"args\":{\"source\":\"HTTP://127.0.0.1/tex.png\",\"name\":\"s\"}}")" \
    '{"err":"No such file or directory (os error 2)"}'
is "a failed download" "$(one "{\"id\":1,\"cmd\":\"export_skin\",\"args\":{\"source\":\"$base/missing.png\",\"name\":\"s\"}}")" \
    '{"err":"remote request failed: texture -> 404 Not Found"}'
[[ -e $downloads/s.png || -e $t/opened ]] && fail "a failed export wrote or opened" || pass

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
