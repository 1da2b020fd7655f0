#!/usr/bin/env bash
# The schematic library commands through vexora-harness dispatch, on instances with no mods, with
# a WorldEdit jar and with a Create jar: the status, imports with their progress events, the
# listing, conversion keeping the source of a listed file, removal and its refusals, the scan of
# download folders, opening the folder with a fake xdg-open, and cancelling.
set -uo pipefail
harness=$1
fixture=$2
source "$(dirname "$0")/dispatch_kit.sh"
mkdir -p "$t/bin"
export PATH=$t/bin:$PATH

same() { if [[ "$2" == "$3" ]]; then pass; else fail "$1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -10; fi; }
# ask ARGS...: one request per run, so that dependent steps never race.
ask() { printf '%s\n' "$@" | run; }

"$fixture" 8 "$t/F" >/dev/null || { echo "FAIL schematic-fixture"; exit 1; }

for name in Builds WE Create; do
    out=$(ask '{"id":1,"cmd":"create_custom_instance","args":{"name":"'$name'","minecraftVersion":"1.20.1","loader":"vanilla","loaderVersion":""}}')
    has "create $name" "$out" '"ok":{"id":"'"${name,,}"'"'
done
builds=$data/instances/builds/minecraft
we=$data/instances/we/minecraft
mkdir -p "$we/mods" "$data/instances/create/minecraft/mods"
printf 'jar' >"$we/mods/worldedit-bukkit-7.2.15.jar"
printf 'jar' >"$data/instances/create/minecraft/mods/create-fabric-0.5.1.jar"

# --- schematics_status: the order of the sources, the formats and the recommended one.
providers() {  # ENABLED DETECTED RECOMMENDED [createmod first]
    local f='"formats":["nbt","litematic","schem","schematic"]' r=$3 e=$1 d=$2
    local a='{"id":"abfielder","label":"Abfielder","enabled":'$e',"detected":'$d','$f',"native_formats":["litematic","schem","mcstructure"],"recommended_format":'$r'}'
    local m='{"id":"minecraft-schematics","label":"Minecraft Schematics","enabled":'$e',"detected":'$d','$f',"native_formats":["schem","schematic"],"recommended_format":'$r'}'
    local c='{"id":"createmod","label":"CreateMod","enabled":'$e',"detected":'$d','$f',"native_formats":["nbt"],"recommended_format":'$r'}'
    if [[ ${4:-} == create ]]; then echo "[$c,$a,$m]"; else echo "[$a,$m,$c]"; fi
}
out=$(ask '{"id":1,"cmd":"schematics_status","args":{"instanceId":"builds"}}' \
    '{"id":2,"cmd":"schematics_status","args":{"instanceId":"nobody"}}' '{"id":3,"cmd":"schematics_status","args":{}}' | sort)
same "status without mods" "$out" '{"id":1,"ok":{"enabled":false,"create_detected":false,"litematica_detected":false,"worldedit_detected":false,"mode":"providers","providers":'"$(providers false false null)"'}}
{"id":2,"err":"instance '"'nobody'"' was not found"}
{"id":3,"err":"invalid args `instanceId` for command `schematics_status`: command schematics_status missing required key instanceId"}'
out=$(ask '{"id":1,"cmd":"schematics_status","args":{"instanceId":"we"}}')
same "status with WorldEdit" "$out" '{"id":1,"ok":{"enabled":true,"create_detected":false,"litematica_detected":false,"worldedit_detected":true,"mode":"providers","providers":'"$(providers true true null)"'}}'
out=$(ask '{"id":1,"cmd":"schematics_status","args":{"instanceId":"create"}}')
same "status with Create" "$out" '{"id":1,"ok":{"enabled":true,"create_detected":true,"litematica_detected":false,"worldedit_detected":false,"mode":"providers","providers":'"$(providers true true '"nbt"' create)"'}}'

# --- import_schematic: a copy sends no events; a conversion reports under the default id.
out=$(ask '{"id":1,"cmd":"import_schematic","args":{"instanceId":"builds","path":"'"$t"'/F/fixture.schem","targetFormat":null}}')
same "import as it is" "$out" '{"id":1,"ok":"'"$builds"'/schematics/fixture.schem"}'
cmp -s "$t/F/fixture.schem" "$builds/schematics/fixture.schem" && pass || fail "copy differs"
progress() { echo '{"event":"schematic://progress","payload":{"operation_id":"'$1'","phase":"converting","current":'$2',"total":100}}'; }
converting() { progress "$1" 0; progress "$1" 50; progress "$1" 90; progress "$1" 100; }
out=$(ask '{"id":1,"cmd":"import_schematic","args":{"instanceId":"builds","path":"'"$t"'/F/fixture.schem","targetFormat":"litematic"}}')
same "import converted" "$out" "$(converting schematic-import-builds)
{\"id\":1,\"ok\":\"$builds/schematics/fixture-converted-from-schem.litematic\"}"
cp "$t/F/fixture.nbt" "$t/F/castle.nbt"
out=$(ask '{"id":1,"cmd":"import_schematic","args":{"instanceId":"builds","path":"'"$t"'/F/castle.nbt","provider":"abfielder","projectId":"castle","operationId":""}}')
same "import with a source" "$out" '{"id":1,"ok":"'"$builds"'/schematics/castle.nbt"}'

# --- list_schematics, sorted by title, every key written.
entry() {  # FILE TITLE SOURCE PROJECT FORMAT ORIGINAL
    echo '{"filename":"'$1'","path":"'"$builds"'/schematics/'$1'","title":"'$2'","description":null,"image_url":null,"author":null,"source":'$3',"project_id":'$4',"web_url":null,"format":"'$5'","original_format":'$6'}'
}
listing="$(entry castle.nbt castle '"abfielder"' '"castle"' nbt null),$(entry fixture.schem fixture null null schem null),$(entry fixture-converted-from-schem.litematic 'fixture converted from schem' null null litematic '"schem"')"
out=$(ask '{"id":1,"cmd":"list_schematics","args":{"instanceId":"builds"}}' '{"id":2,"cmd":"list_schematics","args":{"instanceId":"we"}}' | sort)
same "listing" "$out" '{"id":1,"ok":['"$listing"']}
{"id":2,"ok":[]}'

# --- convert_schematic: the copy of a listed file keeps its source.
out=$(ask '{"id":1,"cmd":"convert_schematic","args":{"instanceId":"builds","path":"'"$builds"'/schematics/castle.nbt","format":"schem","operationId":"op"}}')
same "convert a listed file" "$out" "$(converting op)
{\"id\":1,\"ok\":\"$builds/schematics/castle-converted-from-nbt.schem\"}"
out=$(ask '{"id":1,"cmd":"convert_schematic","args":{"instanceId":"builds","path":"'"$builds"'/schematics/fixture-converted-from-schem.litematic","format":"schem","operationId":"op"}}')
same "convert a converted file" "$out" "$(converting op)
{\"id\":1,\"ok\":\"$builds/schematics/fixture-converted-from-litematic.schem\"}"
out=$(ask '{"id":1,"cmd":"list_schematics","args":{"instanceId":"builds"}}')
has "converted copy keeps the source" "$out" "$(entry castle-converted-from-nbt.schem 'castle converted from nbt' '"abfielder"' '"castle"' schem '"nbt"')"
out=$(ask '{"id":1,"cmd":"convert_schematic","args":{"instanceId":"builds","path":"x","format":"schem","operationId":null}}' \
    '{"id":2,"cmd":"convert_schematic","args":{"instanceId":"nobody","path":"x","format":"schem","operationId":"op"}}' | sort)
has "operationId null" "$out" '{"id":1,"err":"invalid args `operationId` for command `convert_schematic`: '
has "convert for nobody" "$out" '{"id":2,"err":"instance '"'nobody'"' was not found"}'

# --- download_schematic: the checks hold; no cache service is configured here.
out=$(ask '{"id":1,"cmd":"download_schematic","args":{"instanceId":"builds","provider":"abfielder","name":"x","format":"nbt"}}' \
    '{"id":2,"cmd":"download_schematic","args":{"instanceId":"we","provider":"abfielder","name":"x","format":"schem"}}' | sort)
same "download" "$out" '{"id":1,"err":"modpack error: abfielder is disabled for this instance"}
{"id":2,"err":"remote request failed: no address is configured for schematic_cache"}'
[[ -d $we/config/worldedit/schematics && -z $(ls -A "$we/config/worldedit/schematics") ]] && pass || fail "download folder"

# --- remove_schematic.
gone="$builds/schematics/fixture-converted-from-litematic.schem"
out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"builds","path":"'"$gone"'"}}')
same "remove" "$out" '{"id":1,"ok":null}'
[[ ! -e $gone ]] && pass || fail "removed file is still there"
grep -qF "fixture-converted-from-litematic.schem" "$data/instances/builds/schematics.json" && fail "records kept" || pass
out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"builds","path":"'"$gone"'"}}')
same "remove again" "$out" '{"id":1,"ok":null}'
mkdir -p "$builds/schematics/old" "$t/outside" "$builds/schematics/tower.nbt" "$we/config/worldedit/schematics"
printf 'x' >"$builds/schematics/old/House.NBT"
printf 'x' >"$builds/fixture.nbt"
printf 'x' >"$builds/schematics/notes.txt"
printf 'x' >"$t/outside/victim.nbt"
printf 'x' >"$we/config/worldedit/schematics/castle.schem"
mkdir -p "$we/schematics" && printf 'x' >"$we/schematics/castle.schem"
ln -s "$t/outside" "$builds/schematics/link"
out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"builds","path":"'"$builds"'/schematics/old/House.NBT"}}' \
    '{"id":2,"cmd":"remove_schematic","args":{"instanceId":"we","path":"'"$we"'/config/worldedit/schematics/castle.schem"}}' | sort)
same "remove in a sub-folder and in the WorldEdit folder" "$out" '{"id":1,"ok":null}
{"id":2,"ok":null}'
[[ ! -e $builds/schematics/old/House.NBT && ! -e $we/config/worldedit/schematics/castle.schem ]] && pass || fail "not removed"
refused='"err":"modpack error: invalid schematic path"'
for path in "$builds/schematics/../fixture.nbt" "$builds/fixture.nbt" "$t/outside/victim.nbt" \
    "$builds/schematics/link/victim.nbt" "$builds/schematics/notes.txt" "schematics/fixture.nbt"; do
    out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"builds","path":"'"$path"'"}}')
    has "refused $path" "$out" "$refused"
done
out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"we","path":"'"$we"'/schematics/castle.schem"}}')
has "schem outside the WorldEdit folder" "$out" "$refused"
[[ -e $builds/fixture.nbt && -e $t/outside/victim.nbt && -e $builds/schematics/notes.txt && -e $we/schematics/castle.schem ]] && pass || fail "a refused file was deleted"
out=$(ask '{"id":1,"cmd":"remove_schematic","args":{"instanceId":"builds","path":"'"$builds"'/schematics/tower.nbt"}}')
same "a folder is not deleted" "$out" '{"id":1,"err":"i/o error on '"$builds"'/schematics/tower.nbt: Is a directory (os error 21)"}'
[[ -d $builds/schematics/tower.nbt ]] && pass || fail "folder deleted"

# --- scan_schematic_downloads: [name, path, size, time], links and folders as themselves.
mkdir -p "$t/D1/sub" "$t/D2" "$t/D3/dir.schem"
printf '12345' >"$t/D1/Castle.SCHEM"
touch -d '1969-07-20 20:17:00 UTC' "$t/D1/Castle.SCHEM"
printf 'x' >"$t/D1/notes.txt"
printf 'x' >"$t/D1/.nbt"
printf 'x' >"$t/D1/sub/inner.nbt"
printf 'abc' >"$t/D2/house.nbt"
touch -d '@1700000000.1239' "$t/D2/house.nbt"
touch -d '@1600000000' "$t/D3/dir.schem"
dirsize=$(stat -c %s "$t/D3/dir.schem")
out=$(ask '{"id":1,"cmd":"scan_schematic_downloads","args":{"folders":["'"$t"'/missing","'"$t"'/D1","'"$t"'/D2/","'"$t"'/D3"]}}' \
    '{"id":2,"cmd":"scan_schematic_downloads","args":{"folders":[]}}' | sort)
same "scan" "$out" '{"id":1,"ok":[["Castle.SCHEM","'"$t"'/D1/Castle.SCHEM",5,0],["house.nbt","'"$t"'/D2/house.nbt",3,1700000000123],["dir.schem","'"$t"'/D3/dir.schem",'"$dirsize"',1600000000000]]}
{"id":2,"ok":[]}'

# --- open_schematic_folder with a fake xdg-open that records its argument.
cat >"$t/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$t/opened.part" && mv "$t/opened.part" "$t/opened"
SH
chmod +x "$t/bin/xdg-open"
opened() {  # NAME ARGS WANT
    rm -f "$t/opened"
    local out
    out=$(ask '{"id":1,"cmd":"open_schematic_folder","args":'"$2"'}')
    same "$1: answer" "$out" '{"id":1,"ok":null}'
    for _ in $(seq 1000); do [[ -e $t/opened ]] && break; sleep 0.02; done
    same "$1: opened" "$(cat "$t/opened" 2>/dev/null)" "$3"
    [[ -d $3 ]] && pass || fail "$1: folder not made"
}
rm -rf "$we/config/worldedit/schematics" "$we/schematics"
opened "no mods" '{"instanceId":"builds"}' "$builds/schematics"
opened "WorldEdit" '{"instanceId":"we","format":null}' "$we/config/worldedit/schematics"
opened "upper-case format" '{"instanceId":"we","format":"SCHEM"}' "$we/schematics"
out=$(ask '{"id":1,"cmd":"open_schematic_folder","args":{"instanceId":"nobody"}}')
same "open for nobody" "$out" '{"id":1,"err":"instance '"'nobody'"' was not found"}'
# A file where the folder should be: the I/O error's own text, without the path.
rm -rf "$builds/schematics" && printf 'x' >"$builds/schematics"
out=$(ask '{"id":1,"cmd":"open_schematic_folder","args":{"instanceId":"builds","format":"nbt"}}')
same "folder cannot be made" "$out" '{"id":1,"err":"Not a directory (os error 20)"}'

# --- cancel_schematic_operation.
out=$(ask '{"id":1,"cmd":"cancel_schematic_operation","args":{"operationId":"no-such-op"}}' \
    '{"id":2,"cmd":"cancel_schematic_operation","args":{}}')
same "cancel" "$out" '{"id":1,"ok":null}
{"id":2,"err":"invalid args `operationId` for command `cancel_schematic_operation`: command cancel_schematic_operation missing required key operationId"}'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
