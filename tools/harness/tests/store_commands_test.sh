#!/usr/bin/env bash
# The settings and instance commands through vexora-harness dispatch, in an empty data folder.
set -uo pipefail
harness=$1
source "$(dirname "${BASH_SOURCE[0]}")/dispatch_kit.sh"

out=$(printf '%s\n' '{"id":1,"cmd":"default_settings"}' | run)
has "39 default keys" "$(sed 's/^{"id":1,"ok"://' <<<"$out" | grep -o '"[a-z_]*":' | wc -l)" "39"
has "default theme" "$out" '"theme":"vizad-grey"'

settings='{"default_max_memory_mb":8192,"theme":"vizad-ocean","accent_color":"#06b6d4","github_token":"ghp_x","show_featured_servers":false}'
out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"save_settings\",\"args\":{\"settings\":$settings}}" '{"id":2,"cmd":"get_settings"}' | run)
has "save answers null" "$out" '{"id":1,"ok":null}'
has "get after save" "$out" '"default_max_memory_mb":8192,'
has "token clear to the front end" "$out" '"github_token":"ghp_x"'
has "alias read" "$out" '"show_featured":false'
if grep -q ghp_x "$data/settings.json"; then fail "token stored in clear"; else pass; fi

out=$(printf '%s\n' '{"id":1,"cmd":"save_settings","args":{"settings":{"theme":null}}}' '{"id":2,"cmd":"save_settings"}' | run)
has "bad settings" "$out" '{"id":1,"err":"invalid args `settings` for command `save_settings`: invalid type: null, expected a string"}'
has "no settings key" "$out" '{"id":2,"err":"invalid args `settings` for command `save_settings`: command save_settings missing required key settings"}'

out=$(printf '%s\n' \
    '{"id":1,"cmd":"create_custom_instance","args":{"name":"  ","minecraftVersion":"1.20.1","loader":"FABRIC","loaderVersion":"1.2.3"}}' |
    run)
has "created" "$out" '{"id":1,"ok":{"id":"fabric-1-20-1","name":"Fabric 1.20.1","minecraft_version":"1.20.1","loader":"fabric","loader_version":{"channel":"exact","value":"1.2.3"}'
out=$(printf '%s\n' '{"id":1,"cmd":"create_custom_instance","args":{"name":"x","minecraftVersion":"1.20.1","loader":"forge"}}' | run)
has "missing loaderVersion" "$out" 'command create_custom_instance missing required key loaderVersion'

out=$(printf '%s\n' \
    '{"id":1,"cmd":"update_instance","args":{"instance":{"id":"fabric-1-20-1","minecraft_version":"1.20.1","loader":"fabric","created_at":"2024-01-01T00:00:00Z"}}}' \
    '{"id":2,"cmd":"update_instance","args":{"instance":{"id":"nope","name":"N","minecraft_version":"1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z"}}}' \
    '{"id":3,"cmd":"update_instance","args":{"instance":{"id":"fabric-1-20-1","name":"Renamed","minecraft_version":"1.20.1","loader":"fabric","created_at":"2024-01-01T00:00:00Z","notes":"n"}}}' \
    '{"id":4,"cmd":"get_instance","args":{"id":"fabric-1-20-1"}}' \
    '{"id":5,"cmd":"get_instances"}' \
    '{"id":6,"cmd":"delete_instance","args":{"instanceId":"ghost"}}' \
    '{"id":7,"cmd":"get_instance","args":{"id":".."}}' | run)
has "update without name" "$out" '{"id":1,"err":"invalid args `instance` for command `update_instance`: missing field `name`"}'
has "update unknown" "$out" '{"id":2,"err":"instance '"'"'nope'"'"' was not found"}'
has "update" "$out" '{"id":3,"ok":null}'
has "updated record" "$out" '{"id":4,"ok":{"id":"fabric-1-20-1","name":"Renamed"'
has "defaults after update" "$out" '"icon":null'
has "listed after the featured pack" "$out" '{"id":5,"ok":[{"id":"vexora",'
has "delete unknown" "$out" '{"id":6,"err":"instance '"'"'ghost'"'"' was not found"}'
has "refused id" "$out" '{"id":7,"err":"instance '"'"'..'"'"' was not found"}'
[[ -d $data/instances/nope ]] && fail "update made a folder" || pass

# Two switches of one instance set at once: both are kept.
out=$(printf '%s\n' \
    '{"id":1,"cmd":"set_integration","args":{"instanceId":"fabric-1-20-1","key":"createmod_schematics","value":true}}' \
    '{"id":2,"cmd":"set_integration","args":{"instanceId":"fabric-1-20-1","key":"abfielder_schematics","value":false}}' \
    '{"id":3,"cmd":"set_integration","args":{"instanceId":"fabric-1-20-1","key":"x","value":"true"}}' | run)
has "set one" "$out" '{"id":1,"ok":null}'
has "set two" "$out" '{"id":2,"ok":null}'
has "bad value" "$out" '{"id":3,"err":"invalid args `value` for command `set_integration`: invalid type: string \"true\", expected a boolean"}'
out=$(printf '%s\n' '{"id":1,"cmd":"get_instance","args":{"id":"fabric-1-20-1"}}' | run)
has "both switches" "$out" '"integrations":{"abfielder_schematics":false,"createmod_schematics":true}'

out=$(printf '%s\n' '{"id":1,"cmd":"delete_instance","args":{"instanceId":"vexora"}}' \
    '{"id":2,"cmd":"delete_instance","args":{"instanceId":"fabric-1-20-1"}}' '{"id":3,"cmd":"get_instances"}' | run)
has "featured kept" "$out" '{"id":1,"err":"modpack error: Featured packs can'"'"'t be deleted"}'
has "deleted" "$out" '{"id":2,"ok":null}'
has "only the featured one left" "$out" '{"id":3,"ok":[{"id":"vexora",'
[[ -d $data/instances/fabric-1-20-1 ]] && fail "deleted folder still there" || pass

out=$(printf '%s\n' '{"id":1,"cmd":"set_active_instance","args":{"instanceId":"whatever"}}' '{"id":2,"cmd":"get_settings"}' \
    '{"id":3,"cmd":"tail_log","args":{"instanceId":"vexora","offset":7}}' '{"id":4,"cmd":"read_log","args":{"instanceId":"vexora"}}' \
    '{"id":5,"cmd":"tail_log","args":{"instanceId":"vexora","offset":-1}}' | run)
has "selection stored" "$out" '"selected_instance":"whatever"'
has "other settings kept" "$out" '"default_max_memory_mb":8192'
has "tail of a missing log" "$out" '{"id":3,"ok":{"content":"","offset":0,"reset":true}}'
has "missing log" "$out" '{"id":4,"ok":""}'
has "bad offset" "$out" '{"id":5,"err":"invalid args `offset` for command `tail_log`: invalid value: integer `-1`, expected u64"}'

# Eight creations of one name at once: eight ids, eight folders.
requests=()
for n in 1 2 3 4 5 6 7 8; do
  requests+=("{\"id\":$n,\"cmd\":\"create_custom_instance\",\"args\":{\"name\":\"Twin\",\"minecraftVersion\":\"1.21\",\"loader\":\"vanilla\",\"loaderVersion\":\"\"}}")
done
out=$(printf '%s\n' "${requests[@]}" | run)
has "eight distinct ids" "$(grep -o '"ok":{"id":"twin[-0-9]*"' <<<"$out" | sort -u | wc -l)" "8"
has "eight folders" "$(find "$data/instances" -maxdepth 2 -path '*/twin*/instance.json' | wc -l)" "8"

# Eight first starts at once on an empty data folder, a few times over: every one comes up and
# lists the one featured instance that one of them made.
for round in 1 2 3 4 5; do
  fresh=$t/first-$round
  pids=()
  for n in 1 2 3 4 5 6 7 8; do
    (
      until [[ -e $fresh.go ]]; do sleep 0.005; done
      XDG_DATA_HOME=$fresh exec "$harness" dispatch <<<'{"id":1,"cmd":"get_instances"}' \
        >"$fresh.out-$n" 2>"$fresh.err-$n"
    ) &
    pids+=($!)
  done
  touch "$fresh.go"
  codes=()
  for pid in "${pids[@]}"; do
    wait "$pid"
    codes+=($?)
  done
  if [[ ${codes[*]} == "0 0 0 0 0 0 0 0" ]]; then pass; else
    fail "round $round: exits ${codes[*]}: $(cat "$fresh".err-* | sort -u | head -3)"
  fi
  listed=$(cat "$fresh".out-* | grep '^{"id":1,"ok":\[{"id":"vexora",.*"featured":true' |
    grep -vcF '},{"id":"')
  [[ $listed == 8 ]] && pass || fail "round $round: $listed of 8 list the featured instance alone"
  made=$(cat "$fresh".out-* | grep -o '"created_at":"[^"]*"' | sort -u | wc -l)
  [[ $made == 1 ]] && pass || fail "round $round: $made featured instances were made"
done

# Two processes on one data folder, each creating, listing and deleting instances of one name
# at once: every answer is an instance, a listing or "not found", and what stays is what was
# made and not deleted (an id taken twice would leave fewer).
shared=$t/shared
requests=()
for n in $(seq 1 100); do
  requests+=("{\"id\":$n,\"cmd\":\"create_custom_instance\",\"args\":{\"name\":\"Race\",\"minecraftVersion\":\"1.21\",\"loader\":\"vanilla\",\"loaderVersion\":\"\"}}")
  requests+=("{\"id\":\"l$n\",\"cmd\":\"get_instances\"}" "{\"id\":\"m$n\",\"cmd\":\"get_instances\"}" "{\"id\":\"n$n\",\"cmd\":\"get_instances\"}")
  requests+=("{\"id\":\"d$n\",\"cmd\":\"delete_instance\",\"args\":{\"instanceId\":\"race-$((n / 2 + 2))\"}}")
done
XDG_DATA_HOME=$shared "$harness" dispatch <<<'{"id":0,"cmd":"get_instances"}' >/dev/null 2>&1
for side in a b; do
  printf '%s\n' "${requests[@]}" | XDG_DATA_HOME=$shared "$harness" dispatch >"$t/race-$side" 2>&1 &
done
wait
answers=$(cat "$t/race-a" "$t/race-b")
has "every request answered" "$(grep -c '"id":' <<<"$answers")" "1000"
has "no failure but not found" "$(grep '"err"' <<<"$answers" | grep -vc "^{\"id\":\"d[0-9]*\",\"err\":\"instance 'race-[0-9]*' was not found\"}$")" "0"
grep '"err"' <<<"$answers" | grep -v "was not found" | head -3
made=$(grep -o '"ok":{"id":"race[-0-9]*"' <<<"$answers" | sort)
has "every creation made one" "$(wc -l <<<"$made")" "200"
deleted=$(grep -c '^{"id":"d[0-9]*","ok":null}$' <<<"$answers")
left=$(find "$shared/VexoraLauncher/instances" -mindepth 1 -maxdepth 1 -name 'race*' | wc -l)
has "what stays" "$left" "$(($(wc -l <<<"$made") - deleted))"
has "nothing half deleted" "$(find "$shared/VexoraLauncher/instances" -mindepth 1 -maxdepth 1 -name '.*' | wc -l)" "0"

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
