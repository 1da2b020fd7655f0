# Sourced by the harness tests of pack and platform work after dispatch_kit.sh: a fake web host
# on 127.0.0.1 serving the files below $www by path and logging each request to
# $t/requests.log; $base is its address. Stopped at exit.
www=$t/www
mkdir -p "$www" "$data"
python3 "$here/serve_platform.py" "$www" "$t/port" "$t/requests.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
[[ -s $t/port ]] || { echo "FAIL the fake web host did not start"; exit 1; }
base="http://127.0.0.1:$(cat "$t/port")"
