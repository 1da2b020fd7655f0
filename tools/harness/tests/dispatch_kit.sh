# Sourced by the dispatch tests after `harness=$1`: a scratch HOME and XDG folders in $t (removed
# at exit unless the test sets its own trap), and the checks they count.
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CONFIG_HOME=$t/config XDG_CACHE_HOME=$t/cache
mkdir -p "$HOME"
data=$XDG_DATA_HOME/VexoraLauncher
passes=0
failures=0

run() { "$harness" dispatch 2>"$t/err"; }
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
# has NAME TEXT PATTERN: the fixed string is in the text
has() { if grep -qF -- "$3" <<<"$2"; then pass; else fail "$1: no '$3' in: ${2:0:400}"; fi; }
# serve_folder FOLDER: serves the folder's files on 127.0.0.1 until the test ends (the trap
# stops the server and removes $t) and sets $site to its address.
serve_folder() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/serve_fixtures.py" "$1" "$t/port" &
  server=$!
  trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT
  for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
  [[ -s $t/port ]] || { echo "FAIL the fixture server did not start"; exit 1; }
  site="http://127.0.0.1:$(cat "$t/port")"
}
