# The launcher's sandbox of the window benchmark, sourced by bench/window_memory.sh and
# scripts/startup-order: HOME and the XDG folders under $t (which must hold home, data, cache,
# config, state, runtime and www), news and player counts served by a fake on 127.0.0.1 (its pid
# in $server, for the caller to stop), 50 instances with the first one selected, and an offline
# account. Needs $t, $bin (a build's bin folder) and $here (this folder).
chmod 700 "$t/runtime"
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CACHE_HOME=$t/cache XDG_CONFIG_HOME=$t/config
export XDG_STATE_HOME=$t/state XDG_RUNTIME_DIR=$t/runtime NO_AT_BRIDGE=1

printf '{"title":"Weekly news","body":"Server **maintenance** on Friday."}' >"$t/www/news.json"
printf '{"main":{"online":true,"players_online":42,"players_max":100},"queue":{},"timestamp":null}' >"$t/www/players.json"
python3 "$here/../tools/harness/tests/serve_fixtures.py" "$t/www" "$t/port" &
server=$!
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
site="http://127.0.0.1:$(cat "$t/port")"

data=$XDG_DATA_HOME/VexoraLauncher
for i in $(seq -w 1 50); do
    mkdir -p "$data/instances/pack-$i"
    printf '{"id":"pack-%s","name":"Pack %s","minecraft_version":"1.21.1","loader":"fabric","created_at":"2026-01-01T00:00:00Z","news_url":"%s/news.json","playercount_url":"%s/players.json"}' \
        "$i" "$i" "$site" "$site" >"$data/instances/pack-$i/instance.json"
done
# The first instance selected, so the play view shows and polls; and an offline account in the
# store, as a user who finished onboarding has, so that onboarding does not open over it.
printf '{"selected_instance":"pack-01","show_featured":false}' >"$data/settings.json"
printf '{"id":1,"cmd":"add_offline_account","args":{"username":"Bench"}}\n' |
    "$bin/vexora-harness" dispatch >"$t/account" 2>&1
grep -q '"ok"' "$t/account" || { echo "the offline account could not be added:" >&2; cat "$t/account" >&2; exit 1; }
