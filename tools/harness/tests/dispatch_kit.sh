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
