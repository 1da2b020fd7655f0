#!/usr/bin/env bash
# The Java commands through vexora-harness dispatch, with Adoptium faked on 127.0.0.1.
set -uo pipefail
harness=$1
here=$(cd "$(dirname "$0")" && pwd)
t=$(mktemp -d)
fake_pid=
trap '[[ -n $fake_pid ]] && kill "$fake_pid"; rm -rf "$t"' EXIT
export HOME=$t/home XDG_DATA_HOME=$t/data XDG_CONFIG_HOME=$t/config XDG_CACHE_HOME=$t/cache
mkdir -p "$HOME"
unset JAVA_HOME
data=$XDG_DATA_HOME/VexoraLauncher
jvm=$data/shared/jvm
passes=0
failures=0

run() { "$harness" dispatch 2>"$t/err"; }
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }
# has NAME TEXT PATTERN: the fixed string is in the text
has() { if grep -qF -- "$3" <<<"$2"; then pass; else fail "$1: no '$3' in: ${2:0:600}"; fi; }

python3 "$here/fake_adoptium.py" "$t/port" 19 stall:22 &
fake_pid=$!
for _ in $(seq 1 500); do [[ -s $t/port ]] && break; sleep 0.02; done
[[ -s $t/port ]] || { echo "FAIL the fake Adoptium did not start"; exit 1; }
adoptium="http://127.0.0.1:$(cat "$t/port")"
mkdir -p "$data"
printf '{"adoptium_api":"%s"}\n' "$adoptium" >"$data/endpoints.json"

out=$(printf '%s\n' '{"id":1,"cmd":"list_java_runtimes"}' \
    '{"id":2,"cmd":"download_java","args":{"major":17.5}}' \
    '{"id":3,"cmd":"download_java","args":{"major":-1}}' \
    '{"id":4,"cmd":"download_java","args":{}}' | run)
has "nothing managed yet" "$out" '{"id":1,"ok":[]}'
has "a fraction is refused" "$out" '{"id":2,"err":"invalid args `major` for command `download_java`: '
has "a negative major is refused" "$out" '{"id":3,"err":"invalid args `major` for command `download_java`: '
has "no major" "$out" '{"id":4,"err":"invalid args `major` for command `download_java`: command download_java missing required key major"}'
[[ -e $jvm ]] && fail "a refused download touched shared/jvm" || pass

out=$(printf '%s\n' '{"id":1,"cmd":"download_java","args":{"major":21}}' | run)
has "download answers null" "$out" '{"id":1,"ok":null}'
java21=$jvm/temurin-21/jdk-21.0.1+12-jre/bin/java
[[ -x $java21 ]] && pass || fail "no executable $java21"
# The package of 21 is of a real runtime's size, far above what a document may take in memory.
modules=$jvm/temurin-21/jdk-21.0.1+12-jre/lib/modules
[[ $(stat -c %s "$modules" 2>/dev/null) == 50331648 ]] && pass || fail "lib/modules of 21 is not 48 MiB: $(ls -l "$modules" 2>&1)"
[[ $(ls -A "$jvm") == temurin-21 ]] && pass || fail "the download left more than its runtime: $(ls -A "$jvm")"

out=$(printf '%s\n' '{"id":1,"cmd":"download_java","args":{"major":16}}' '{"id":2,"cmd":"download_java","args":{"major":19}}' | run)
has "16 answers null" "$out" '{"id":1,"ok":null}'
has "a missing release" "$out" "{\"id\":2,\"err\":\"modpack error: Adoptium $adoptium/v3/assets/latest/19/hotspot?architecture="
has "with its status" "$out" '&os=linux&vendor=eclipse -> 404 Not Found"}'
[[ -d $jvm/temurin-17 && ! -e $jvm/temurin-16 && ! -e $jvm/temurin-19 ]] && pass || fail "16 is not served by temurin-17: $(ls "$jvm")"

out=$(printf '%s\n' '{"id":1,"cmd":"list_java_runtimes"}' | run)
has "listed highest first" "$out" "{\"id\":1,\"ok\":[{\"path\":\"$java21\",\"major\":21,\"version\":\"21.0.1\",\"kind\":\"bundled\",\"label\":\"Bundled Java 21\"},{\"path\":\"$jvm/temurin-17/jdk-17.0.1+12-jre/bin/java\",\"major\":17,"

# The system Java comes from JAVA_HOME; the requirement from the instance's game version.
mkdir -p "$t/jdk/bin"
printf '#!/bin/sh\necho '"'"'openjdk version "17.0.9" 2023-10-17'"'"' >&2\n' >"$t/jdk/bin/java"
chmod 755 "$t/jdk/bin/java"
out=$(printf '%s\n' '{"id":1,"cmd":"create_custom_instance","args":{"name":"Old","minecraftVersion":"1.16.5","loader":"vanilla","loaderVersion":""}}' | run)
has "instance made" "$out" '"id":"old"'
out=$(printf '%s\n' '{"id":1,"cmd":"java_info","args":{"instanceId":"old"}}' '{"id":2,"cmd":"java_info","args":{"instanceId":"ghost"}}' \
    '{"id":3,"cmd":"java_info"}' | JAVA_HOME=$t/jdk run)
has "system Java through JAVA_HOME" "$out" "{\"id\":1,\"ok\":{\"system\":{\"path\":\"$t/jdk/bin/java\",\"major\":17,\"version\":\"17.0.9\",\"kind\":\"system\",\"label\":\"System Java 17\"},\"runtimes\":[{\"path\":\"$java21\","
has "requirement and settings" "$out" '"required_major":8,"policy":"auto","custom_path":null}}'
has "an unknown instance needs 21" "$out" '{"id":2,"ok":{"system":{"path":"'
has "an unknown instance needs 21 (major)" "$(grep '"id":2' <<<"$out")" '"required_major":21,'
has "no instance id" "$out" '{"id":3,"err":"invalid args `instanceId` for command `java_info`: command java_info missing required key instanceId"}'

out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"delete_java_runtime\",\"args\":{\"path\":\"$jvm\"}}" \
    "{\"id\":2,\"cmd\":\"delete_java_runtime\",\"args\":{\"path\":\"$jvm/temurin-21/../temurin-17/x\"}}" \
    "{\"id\":3,\"cmd\":\"delete_java_runtime\",\"args\":{\"path\":\"$jvm/temurin-8/bin/java\"}}" \
    "{\"id\":4,\"cmd\":\"delete_java_runtime\",\"args\":{\"path\":\"$java21\"}}" '{"id":5,"cmd":"list_java_runtimes"}' | run)
has "the folder itself is refused" "$out" '{"id":1,"err":"modpack error: not a managed runtime"}'
has "a climbing path is refused" "$out" '{"id":2,"err":"modpack error: not a managed runtime"}'
has "a missing runtime" "$out" '{"id":3,"err":"modpack error: No such file or directory (os error 2)"}'
has "deleted" "$out" '{"id":4,"ok":null}'
has "only 17 left" "$out" "{\"id\":5,\"ok\":[{\"path\":\"$jvm/temurin-17/"
[[ ! -e $jvm/temurin-21 && -d $jvm/temurin-17 ]] && pass || fail "delete removed the wrong folders: $(ls "$jvm")"

# A quit (SIGTERM, as a session's end quits the window) during a download that stalls halfway:
# the download stops at once and answers its cancel, its part file goes, and the harness ends.
mkfifo "$t/in"
"$harness" dispatch <"$t/in" >"$t/out" 2>"$t/err" &
harness_pid=$!
exec 3>"$t/in"
printf '%s\n' '{"id":1,"cmd":"download_java","args":{"major":22}}' >&3
for _ in $(seq 1 1000); do compgen -G "$jvm/.temurin-22.part-*.part*" >/dev/null && break; sleep 0.01; done
compgen -G "$jvm/.temurin-22.part-*.part*" >/dev/null && pass || fail "no part file of 22 began: $(ls -A "$jvm")"
asked=$(date +%s%N)
kill -TERM "$harness_pid"
wait "$harness_pid"
rc=$?
took_ms=$((($(date +%s%N) - asked) / 1000000))
exec 3>&-
echo "a quit during download_java ended in $took_ms ms"
out=$(cat "$t/out")
has "the stopped download answers its cancel" "$out" '{"id":1,"err":"modpack error: the download of Temurin 22 was cancelled"}'
[[ $rc == 0 ]] && pass || fail "the quit ended with $rc: $(tail -3 "$t/err")"
# Far from the stall's minute: the stop, not the stall, ended it.
((took_ms < 20000)) && pass || fail "the quit took $took_ms ms"
[[ $(ls -A "$jvm") == temurin-17 ]] && pass || fail "the stopped download left files: $(ls -A "$jvm")"

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
