#!/usr/bin/env bash
# The pre-check as a shell sees it: exact bytes on standard output and the exit code.
# Usage: precheck_test.sh VEXORA "PRODUCT VERSION" [HELP_FIXTURE]
set -uo pipefail
vexora=$1
version="$2"$'\n'
fixture=${3:-}
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
failures=0
passes=0

run() {  # runs vexora with the given arguments; leaves $t/stdout, $t/stderr and $rc
    "$vexora" "$@" >"$t/stdout" 2>"$t/stderr"
    rc=$?
}

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

printf '%s' "$version" >"$t/version"
"$vexora" --help >"$t/help"
help_rc=$?

# The whole help text, byte for byte.
if [[ -n $fixture ]]; then
    echo "help digest:    $(sha256sum <"$t/help" | cut -d' ' -f1)"
    echo "fixture digest: $(sha256sum <"$fixture" | cut -d' ' -f1)"
    if [[ $help_rc == 0 ]] && cmp -s "$t/help" "$fixture"; then
        passes=$((passes + 1))
    else
        fail "--help: exit $help_rc, differs from $fixture:"
        diff "$fixture" "$t/help" | head -10
    fi
elif [[ $help_rc == 0 && -s $t/help ]]; then
    echo "no help fixture for this log-paste host: comparing the spellings with each other only"
    passes=$((passes + 1))
else
    fail "--help: exit $help_rc"
fi

check_answer() {  # name expected-file arguments...
    local name=$1 want=$2
    shift 2
    run "$@"
    if [[ $rc == 0 ]] && cmp -s "$t/stdout" "$want" && [[ ! -s $t/stderr ]]; then
        passes=$((passes + 1))
    else
        fail "$name: exit $rc, stdout:"
        head -3 "$t/stdout"
    fi
}

# Every spelling, and only the first argument counts.
check_answer "-h" "$t/help" -h
check_answer "help" "$t/help" help
check_answer "help world" "$t/help" help world
check_answer "--help --version" "$t/help" --help --version
check_answer "-V" "$t/version" -V
check_answer "version" "$t/version" version
check_answer "--version" "$t/version" --version
check_answer "--version x y" "$t/version" --version x y
check_answer "version --help" "$t/version" version --help

# Anything else starts the application. Without a display (and without a session bus, so no
# running copy can receive it) the start fails at the window: neither text is printed.
check_refused() {  # name arguments...
    local name=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS "$vexora" "$@" >"$t/stdout" 2>"$t/stderr"
    rc=$?
    if [[ $rc == 101 && ! -s $t/stdout ]] && grep -q "error while building Vexorane Launcher" "$t/stderr"; then
        passes=$((passes + 1))
    else
        fail "$name: exit $rc (want 101), stdout:"
        head -3 "$t/stdout"
        head -3 "$t/stderr"
    fi
}

check_refused "no argument"
check_refused "--Version" --Version
check_refused "-v" -v
check_refused "-help" -help
check_refused "VERSION" VERSION
check_refused "HELP" HELP
check_refused "--versions" --versions
check_refused "empty first" "" --version
check_refused "trailing blank" "--help "
check_refused "world help" world help
check_refused "invalid UTF-8" $'--version\xff'

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
