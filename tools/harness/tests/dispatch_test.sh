#!/usr/bin/env bash
# vexora-harness dispatch as outside checks drive it: exact protocol lines and exit codes.
set -uo pipefail
harness=$1
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export XDG_DATA_HOME=$t/data
# Without an OAuth client id, whatever the build has: the sign-in must end before any request.
export VEXORA_HARNESS_MSA_CLIENT_ID=
# Results are counted in files: `expect` runs at the end of pipelines, in subshells.
: >"$t/passes"
: >"$t/failures"

# expect NAME WANT_EXIT WANT_STDOUT  (requests on standard input)
expect() {
    local name=$1 want_rc=$2 want=$3
    "$harness" dispatch >"$t/out" 2>"$t/err"
    local rc=$?
    local got
    got=$(cat "$t/out")
    if [[ $rc != "$want_rc" || "$got" != "$want" ]]; then
        echo "FAIL $name: exit $rc (want $want_rc)"
        diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") | head -20
        echo x >>"$t/failures"
    else
        echo x >>"$t/passes"
    fi
}

# The same with the lines compared in any order: for answers and events that threads of their own
# write.
expect_any_order() {
    local name=$1 want_rc=$2 want=$3
    "$harness" dispatch >"$t/out" 2>"$t/err"
    local rc=$?
    if [[ $rc != "$want_rc" ]] || ! diff <(printf '%s\n' "$want" | sort) <(sort "$t/out") >"$t/diff"; then
        echo "FAIL $name: exit $rc (want $want_rc)"
        head -20 "$t/diff"
        echo x >>"$t/failures"
    else
        echo x >>"$t/passes"
    fi
}

printf '%s\n' '{"id":1,"cmd":"Stop","args":{}}' '{"id":2,"cmd":"stop","args":{}}' \
    '{"id":3,"cmd":"update_block_reason","args":{}}' '{"id":4,"cmd":"get_running","args":{}}' |
    expect "frame basics" 0 '{"id":1,"err":"Command Stop not found"}
{"id":2,"err":"invalid args `instanceId` for command `stop`: command stop missing required key instanceId"}
{"id":3,"ok":null}
{"id":4,"ok":[]}'

printf '%s\n' '{"id":1,"cmd":"stop "}' '{"id":"two","cmd":"cancel_op","args":{"instanceId":"none","extra":{"x":1}}}' \
    'not json' '{"cmd":"get_running"}' '' '{"id":3,"cmd":"get_running"}' |
    expect "names, extra keys, malformed lines" 0 '{"id":1,"err":"Command stop  not found"}
{"id":"two","ok":null}
{"id":3,"ok":[]}'
if [[ $(grep -c . "$t/err") == 2 ]]; then echo x >>"$t/passes"; else echo "FAIL: want two lines on standard error"; cat "$t/err"; echo x >>"$t/failures"; fi

# A repeated key at the top is refused before any work, with the readers' text; a repeated id
# leaves nobody to answer.
printf '%s\n' '{"id":6,"cmd":"get_running","cmd":"delete_instance","args":{"instanceId":"a"}}' \
    '{"id":7,"cmd":"get_running","args":{},"args":{"instanceId":"a"}}' '{"id":8,"id":9,"cmd":"get_running"}' \
    '{"id":10,"cmd":"get_running"}' |
    expect "repeated top-level keys" 0 '{"id":6,"err":"duplicate field `cmd`"}
{"id":7,"err":"duplicate field `args`"}
{"id":10,"ok":[]}'
if grep -q 'repeated key: duplicate field `id`' "$t/err"; then echo x >>"$t/passes"; else echo "FAIL: want the repeated id on standard error"; cat "$t/err"; echo x >>"$t/failures"; fi

printf '%s\n' '{"id":1,"cmd":"launch","args":{"instanceId":"nope"}}' \
    '{"wait_event":"launch://exited","timeout_ms":20000}' '{"id":2,"cmd":"get_running"}' |
    expect_any_order "launch reports in its exit event" 0 '{"id":1,"ok":null}
{"event":"launch://exited","payload":{"instance_id":"nope","code":null,"error":"instance '"'"'nope'"'"' was not found","needs_relogin":false,"cancelled":false,"started":false}}
{"id":2,"ok":[]}'

printf '%s\n' '{"id":1,"cmd":"start_microsoft_login"}' '{"wait_event":"auth://microsoft","timeout_ms":20000}' \
    '{"wait_event":"auth://microsoft","timeout_ms":300}' '{"id":2,"cmd":"get_running"}' |
    expect_any_order "a wait that times out ends the run" 1 '{"id":1,"ok":null}
{"event":"auth://microsoft","payload":{"phase":"error","message":"authentication failed: Microsoft sign-in is not configured in this build (no OAuth client id)"}}
{"wait_timeout":"auth://microsoft"}'

printf '%s\n' '{"id":1,"cmd":"launch","args":{"instanceId":"a","quickPlay":{"kind":"world"}}}' |
    expect "bad quick play" 0 '{"id":1,"err":"invalid args `quickPlay` for command `launch`: missing field `folder`"}'

passes=$(wc -l <"$t/passes")
failures=$(wc -l <"$t/failures")
echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
