#!/usr/bin/env bash
# The cache commands through vexora-harness dispatch, against a fixture server on 127.0.0.1.
set -uo pipefail
harness=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/dispatch_kit.sh"

mkdir -p "$t/www"
printf '\x89PNG icon' >"$t/www/Icon.PNG"
serve_folder "$t/www"
url="$site/Icon.PNG?v=1"
digest=$(printf '%s' "$url" | sha1sum | cut -d' ' -f1)
copy="$data/image-cache/$digest.png"

out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"cached_image\",\"args\":{\"value\":\"$url\"}}" \
    '{"id":2,"cmd":"cache_size"}' | run)
has "never cached" "$out" '{"id":1,"ok":null}'
has "no caches" "$out" '{"id":2,"ok":0}'

printf 'outside' >"$t/secret.png"
out=$(printf '%s\n' \
    "{\"id\":1,\"cmd\":\"cache_images\",\"args\":{\"values\":[\"\",\"  \",\"$url\",\"$url\",\"http://127.0.0.1:1/x.png\",\"$t/secret.png\"]}}" | run)
has "filled" "$out" '{"id":1,"ok":null}'
has "copy stored" "$(cat "$copy")" 'PNG icon'
[[ $(ls "$data/image-cache" | wc -l) -eq 1 ]] && pass || fail "only the address is stored: $(ls "$data/image-cache")"

out=$(printf '%s\n' "{\"id\":1,\"cmd\":\"cached_image\",\"args\":{\"value\":\"$url\"}}" \
    "{\"id\":2,\"cmd\":\"cached_image\",\"args\":{\"value\":\"$t/secret.png\"}}" \
    '{"id":3,"cmd":"cache_size"}' \
    '{"id":4,"cmd":"cached_image","args":{"value":3}}' | run)
has "answers the copy" "$out" "{\"id\":1,\"ok\":\"$copy\"}"
has "outside refused" "$out" '{"id":2,"ok":null}'
has "size" "$out" '{"id":3,"ok":9}'
has "mistyped" "$out" '{"id":4,"err":"invalid args `value` for command `cached_image`: '

out=$(printf '%s\n' '{"id":1,"cmd":"clear_cache"}' | run)
has "cleared" "$out" '{"id":1,"ok":0}'
[[ -e $data/image-cache ]] && fail "folder still there" || pass

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
