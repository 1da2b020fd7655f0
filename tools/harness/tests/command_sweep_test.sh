#!/usr/bin/env bash
# Every command of the table through `vexora-harness dispatch` with empty arguments: each answers,
# and none says it is not available, except restart_app, which needs the window (the README says
# so). Every outside address points at a closed port on 127.0.0.1, so nothing leaves the machine.
set -uo pipefail
harness=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/dispatch_kit.sh"
mkdir -p "$data"

python3 - "$root/libs/platform/endpoints.hpp" "$data/endpoints.json" <<'PY'
import json, re, sys
names = re.findall(r"std::string (\w+);", open(sys.argv[1]).read())
json.dump({n: "http://127.0.0.1:1" for n in names if not n.endswith("_path")}, open(sys.argv[2], "w"))
PY

grep -oE '\.(inline_row|sync|async|cancellable)\("[a-z_]+"' "$root/app/commands/command_rows.hpp" |
    sed -E 's/.*"([a-z_]+)"/\1/' >"$t/commands"
count=$(sort -u "$t/commands" | wc -l)
[[ $count == 174 ]] && pass || fail "the table names $count commands, not 174"

awk '{ printf "{\"id\":%d,\"cmd\":\"%s\",\"args\":{}}\n", NR, $0 }' "$t/commands" | run >"$t/out"
answered=$(grep -c '^{"id":' "$t/out")
[[ $answered == "$count" ]] && pass || fail "$answered of $count commands answered"
unavailable=$(grep -E '"err":"command [a-z_]+ is not available in this build"' "$t/out" | grep -v '"command restart_app ' || true)
[[ -z $unavailable ]] && pass || fail "not available: $unavailable"
grep -q 'Command [a-z_]* not found' "$t/out" && fail "a listed command is unknown: $(grep 'not found' "$t/out")" || pass

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
