#!/usr/bin/env bash
# The launcher's own commands through vexora-harness dispatch: the featured reply and the
# featured instance of the set-up, the terminal shim in a scratch HOME, this start's pending
# values, and the open commands with a fake xdg-open that records what it is given.
set -uo pipefail
harness=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CONFIG_HOME=$t/config XDG_CACHE_HOME=$t/cache
mkdir -p "$HOME" "$t/bin"
export PATH=$t/bin:$PATH
data=$XDG_DATA_HOME/VexoraLauncher
passes=0
failures=0

run() { "$harness" dispatch 2>"$t/err"; }
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
same() { if [[ "$2" == "$3" ]]; then pass; else fail "$1"; diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | head -10; fi; }

# xdg-open is not waited for: it records its arguments, one per line, and the record appears whole.
cat >"$t/bin/xdg-open" <<SH
#!/bin/sh
printf '%s\n' "\$@" >"$t/opened.part" && mv "$t/opened.part" "$t/opened"
SH
chmod +x "$t/bin/xdg-open"
# opened NAME REQUEST WANT: the request answers null and xdg-open is given exactly WANT.
opened() {
    rm -f "$t/opened"
    local out
    out=$(printf '%s\n' "$2" | run)
    same "$1: answer" "$out" '{"id":1,"ok":null}'
    for _ in $(seq 1000); do [[ -e $t/opened ]] && break; sleep 0.02; done
    same "$1: opened" "$(cat "$t/opened" 2>/dev/null)" "$3"
}

out=$(printf '%s\n' '{"id":1,"cmd":"featured_packs"}' '{"id":2,"cmd":"cli_ready"}' '{"id":3,"cmd":"cli_ready"}' | run)
same "featured reply and pending values" "$out" '{"id":1,"ok":[{"id":"vexora","name":"VEXORANE","pack_url":"https://vexorane.net/pack/pack.toml","icon":"/vexora-logo.png","banner":"/vexora-banner.png","logo":"","server":{"name":"VEXORANE","ip":"play.vexorane.net"},"modrinth_server_id":null,"news_url":"https://vexorane.net/pack/news.json","playercount_url":"play.vexorane.net","locked_default":true,"mc_version":"1.21.1","loader":"neoforge","loader_version":"21.1.248","unsup":false,"unsup_public_key":null,"modrinth_ids":[],"curseforge_ids":[]}]}
{"id":2,"ok":{"open":null,"command":null}}
{"id":3,"ok":{"open":null,"command":null}}'

# The set-up seeded the featured instance; a later run refreshes it and takes stale marks.
mkdir -p "$data/instances/old"
printf '{"id":"old","name":"Old","minecraft_version":"1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z","featured":true}' \
    >"$data/instances/old/instance.json"
mkdir -p "$data/instances/broken" && printf '{' >"$data/instances/broken/instance.json"
out=$(printf '%s\n' '{"id":1,"cmd":"get_instance","args":{"id":"vexora"}}' '{"id":2,"cmd":"get_instance","args":{"id":"old"}}' | run)
case $out in *'{"id":1,"ok":{"id":"vexora","name":"VEXORANE","minecraft_version":"1.21.1","loader":"neo_forge","loader_version":{"channel":"exact","value":"21.1.248"}'*'"pack":{"kind":"packwiz","url":"https://vexorane.net/pack/pack.toml","unsup":false},"featured":true,'*) pass ;;
    *) fail "featured instance: $out" ;; esac
case $out in *'{"id":2,"ok":{"id":"old",'*'"featured":false,'*) pass ;; *) fail "stale mark kept: $out" ;; esac
same "broken record untouched" "$(cat "$data/instances/broken/instance.json")" '{'
rm -rf "$data/instances/old" "$data/instances/broken"

# A start on a data folder that it has nothing to change in writes nothing: every file and folder
# keeps its modification time and its inode (a rewrite renames a new file into place).
snapshot() { find "$data" -printf '%P %y %s %i %T@\n' | sort; }
before=$(snapshot)
run </dev/null >/dev/null
same "a start that changes nothing writes nothing" "$(snapshot)" "$before"

# The terminal shim.
shim=$HOME/.local/bin/vexora
out=$(printf '%s\n' '{"id":1,"cmd":"cli_status"}' '{"id":2,"cmd":"uninstall_cli"}' '{"id":3,"cmd":"install_cli"}' \
    '{"id":4,"cmd":"install_cli"}' '{"id":5,"cmd":"cli_status"}' | run)
same "install and status" "$out" "{\"id\":1,\"ok\":{\"installed\":false,\"path\":null}}
{\"id\":2,\"err\":\"the vexora command isn't installed\"}
{\"id\":3,\"ok\":\"$shim - open a new terminal, then run \`vexora <command>\`\"}
{\"id\":4,\"ok\":\"$shim - open a new terminal, then run \`vexora <command>\`\"}
{\"id\":5,\"ok\":{\"installed\":true,\"path\":\"$shim\"}}"
# The shim starts this very executable with its arguments.
same "shim runs the executable" "$("$shim" path jvm_dir 2>&1)" "$("$harness" path jvm_dir 2>&1)"
mkdir -p "$data/bin" && cp "$shim" "$data/bin/vexora"
out=$(printf '%s\n' '{"id":1,"cmd":"uninstall_cli"}' '{"id":2,"cmd":"cli_status"}' | run)
same "uninstall both" "$out" "{\"id\":1,\"ok\":\"$data/bin/vexora\"}
{\"id\":2,\"ok\":{\"installed\":false,\"path\":null}}"
[[ -e $shim || -e $data/bin/vexora ]] && fail "a shim is left" || pass
out=$(printf '%s\n' '{"id":1,"cmd":"install_cli"}' '{"id":2,"cmd":"cli_status"}' | env -u HOME "$harness" dispatch 2>/dev/null)
same "no HOME" "$out" '{"id":1,"err":"environment variable not found"}
{"id":2,"ok":{"installed":false,"path":null}}'

# An update replaces the executable while it runs (a new file renamed over it): the shim names
# the path the executable was started from, which now holds the new one.
mkdir -p "$t/app"
cp "$harness" "$t/app/vexora"
mkfifo "$t/requests"
"$t/app/vexora" dispatch <"$t/requests" >"$t/replies" 2>"$t/err" &
runner=$!
exec 7>"$t/requests"
printf '%s\n' '{"id":1,"cmd":"cli_status"}' >&7
for _ in $(seq 1000); do grep -qs '"id":1' "$t/replies" && break; sleep 0.02; done
printf '#!/bin/sh\necho updated "$@"\n' >"$t/app/vexora.new"
chmod +x "$t/app/vexora.new"
mv "$t/app/vexora.new" "$t/app/vexora"
printf '%s\n' '{"id":2,"cmd":"install_cli"}' >&7
exec 7>&-
wait "$runner"
same "install after the update" "$(sed -n 2p "$t/replies")" "{\"id\":2,\"ok\":\"$shim - open a new terminal, then run \`vexora <command>\`\"}"
same "the shim names the started path" "$(cat "$shim")" "#!/bin/sh
exec '$t/app/vexora' \"\$@\""
same "the shim runs the new executable" "$("$shim" a 'b c')" "updated a b c"

out=$(printf '%s\n' '{"id":1,"cmd":"set_menu_commands","args":{"items":[{"id":"a","label":"A"}]}}' \
    '{"id":2,"cmd":"set_menu_commands","args":{"items":[{"label":"A"}]}}' | run)
same "menu commands" "$out" '{"id":1,"ok":null}
{"id":2,"err":"invalid args `items` for command `set_menu_commands`: missing field `id`"}'

# Open and reveal.
odd="$t/a b & 'c' \"d\".txt"
printf 'x' >"$odd"
opened "open_file" '{"id":1,"cmd":"open_file","args":{"path":"'"$t"'/a b & '"'c'"' \"d\".txt"}}' "$odd"
opened "open_dir" '{"id":1,"cmd":"open_dir","args":{"instanceId":"vexora"}}' "$data/instances/vexora/minecraft"
opened "open_dir sub" '{"id":1,"cmd":"open_dir","args":{"instanceId":"vexora","sub":"saves"}}' "$data/instances/vexora/minecraft/saves"
[[ -d $data/instances/vexora/minecraft/saves ]] && pass || fail "saves not made"
opened "open_instance_dir" '{"id":1,"cmd":"open_instance_dir","args":{"instanceId":"new-one"}}' "$data/instances/new-one"
opened "reveal_path file" '{"id":1,"cmd":"reveal_path","args":{"path":"'"$t"'/a b & '"'c'"' \"d\".txt"}}' "$t"
opened "reveal_path missing" '{"id":1,"cmd":"reveal_path","args":{"path":"/no/such/file"}}' "/no/such"
rm -f "$t/opened"
out=$(printf '%s\n' '{"id":1,"cmd":"open_dir","args":{"instanceId":"vexora","sub":"../../x"}}' \
    '{"id":2,"cmd":"open_instance_dir","args":{"instanceId":".."}}' | run)
same "refused" "$out" "{\"id\":1,\"err\":\"refusing to open '../../x': it must be a folder inside the game folder\"}
{\"id\":2,\"err\":\"instance '..' was not found\"}"
[[ -e $t/opened || -e $data/x ]] && fail "a refused path was opened or made" || pass

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
