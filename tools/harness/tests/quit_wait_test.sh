#!/usr/bin/env bash
# A quit by SIGTERM waits a bounded time for the answers of commands that do not look at the
# quit: here a news read from a server on 127.0.0.1 that takes the connection and never
# answers. After the wait the harness exits and names the command on standard error.
# Argument: the harness.
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"

python3 -c '
import os, socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    held.append(server.accept()[0])
    open(sys.argv[1] + ".taken", "w").close()
' "$t/port" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
[[ -s $t/port ]] || { echo "FAIL the silent server did not start"; exit 1; }

mkdir -p "$data/instances/silent"
printf '{"id":"silent","name":"silent","minecraft_version":"1.21.1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z","news_url":"http://127.0.0.1:%s/news.json"}' \
  "$(cat "$t/port")" >"$data/instances/silent/instance.json"

mkfifo "$t/in"
VEXORA_HARNESS_QUIT_WAIT_MS=500 "$harness" dispatch <"$t/in" >"$t/out" 2>"$t/err" &
pid=$!
exec 3>"$t/in"
echo '{"id":1,"cmd":"get_news","args":{"instanceId":"silent"}}' >&3
# The quit comes once the request waits on the server.
for _ in $(seq 1 1000); do [[ -e $t/port.taken ]] && break; sleep 0.01; done
[[ -e $t/port.taken ]] && pass || fail "the news read never reached the server"
kill -TERM "$pid"
asked=$(date +%s%N)
# Ten seconds at most, so that a harness that waits without a bound fails here.
for _ in $(seq 1 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running 10 s after SIGTERM"
  kill -KILL "$pid"
fi
wait "$pid"
code=$?
took_ms=$((($(date +%s%N) - asked) / 1000000))
exec 3>&-
[[ $took_ms -lt 5000 ]] && pass || fail "the quit took $took_ms ms"
has "exit status" "$code" "0"
has "the command named" "$(cat "$t/err")" "vexora-harness: still running at the end: command get_news"
has "no answer" "$(grep -c '"id":1' "$t/out")" "0"

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
