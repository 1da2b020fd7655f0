#!/usr/bin/env bash
# The Debian package and the signed release of this tree, as scripts/package writes them with a
# signing key made here, checked as a player's system and the updater take them:
#   package_test.sh HARNESS
# HARNESS (vexora-harness) plays a writable copy of an older launcher that trusts the key: its
# update over the local manifest must make it the packaged launcher, and a tampered package must
# be refused. Run by scripts/test after the other tests, in their scratch HOME.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
harness=$1
here=$root/tools/harness/tests
source "$here/dispatch_kit.sh"

mkdir -p "$t/www/launcher" "$t/keys" "$t/copy" "$data"
serve_folder "$t/www"

minisign -G -W -p "$t/keys/pub" -s "$t/keys/sec" >/dev/null
if ! VEXORA_SIGNING_KEY=$t/keys/sec VEXORA_RELEASE_URL=$site/launcher \
  "$root/scripts/package" "$t/www/launcher" >"$t/package.log" 2>&1; then
  cat "$t/package.log"
  echo "FAIL scripts/package"
  exit 1
fi
deb=$(ls "$t/www/launcher"/vexora_*.deb)
version=$(dpkg-deb -f "$deb" Version)

# --- The package's control fields: what apt-get installs with it --------------------------
[[ $(dpkg-deb -f "$deb" Package) == vexora ]] && pass || fail "package name"
[[ $(dpkg-deb -f "$deb" Architecture) == "$(dpkg --print-architecture)" ]] && pass || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libwebkit2gtk-4.1-0* && $depends == *libcurl4* ]] && pass ||
  fail "Depends lacks the window or HTTP library: $depends"
# Only runtime packages: no development package, compiler, Node.js or Java.
bad=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//' |
  grep -E -- '-dev$|^(gcc|g\+\+|cpp|clang|llvm|binutils|build-essential|make|cmake|nodejs|npm|default-j|openjdk)' || true)
[[ -z $bad ]] && pass || fail "Depends names build or runtime tools: $bad"

# --- Its files: the launcher and its desktop integration, nothing of the tests -------------
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)
expected=$(
  {
    echo ./usr/bin/vexora
    echo ./usr/share/applications/win.quorvant.vexora.desktop
    echo ./usr/share/metainfo/win.quorvant.vexora.metainfo.xml
    for size in 16 32 48 64 128 256 512; do
      echo "./usr/share/icons/hicolor/${size}x${size}/apps/win.quorvant.vexora.png"
    done
  } | LC_ALL=C sort
)
missing=$(LC_ALL=C comm -23 <(echo "$expected") <(echo "$files"))
[[ -z $missing ]] && pass || fail "files missing from the package: $missing"
extra=$(LC_ALL=C comm -13 <(echo "$expected") <(echo "$files") | grep -v '^\./usr/share/doc/vexora/' || true)
[[ -z $extra ]] && pass || fail "files in the package beyond the launcher's: $extra"
grep -qxF ./usr/share/doc/vexora/copyright <<<"$files" && pass || fail "no copyright file"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE '(^|/)(preinst|prerm)$' &&
  fail "the package has scripts beyond postinst and postrm" || pass

mkdir -p "$t/x" "$t/ctrl"
dpkg-deb -x "$deb" "$t/x"
dpkg-deb -e "$deb" "$t/ctrl"
for script in postinst postrm; do
  # Nothing but the two cache refreshes.
  other=$(grep -vE '^(#!/bin/sh|set -e|if command -v (update-desktop-database|gtk-update-icon-cache) .*then|[[:space:]]+(update-desktop-database|gtk-update-icon-cache) .*\|\| true|fi)$' \
    "$t/ctrl/$script" || true)
  [[ -z $other ]] && pass || fail "$script does more than refresh the caches: $other"
done
out=$(desktop-file-validate "$t/x/usr/share/applications/win.quorvant.vexora.desktop" 2>&1) &&
  [[ -z $out ]] && pass || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$t/x/usr/share/metainfo/win.quorvant.vexora.metainfo.xml" 2>&1) &&
  pass || fail "appstreamcli validate: $out"
out=$(lintian --fail-on error "$deb" 2>&1) && pass || fail "lintian: $out"
[[ -n $out ]] && echo "lintian: $out"

# --- The release: the updater of an older writable copy takes it ----------------------------
name=vexora-$version-$(python3 -c 'import json,sys; print(next(iter(json.load(open(sys.argv[1]))["platforms"])))' "$t/www/launcher/latest.json")
cmp -s "$t/x/usr/bin/vexora" "$t/www/launcher/$name" && pass || fail "the update package is not the packaged executable"
[[ -s $t/www/launcher/$name.minisig ]] && pass || fail "no .minisig beside the update package"
printf '{"maker_site": "%s"}' "$site" >"$data/endpoints.json"
copy=$t/copy/vexora
cp "$harness" "$copy"
older=0.0.1
update() {
  printf '%s\n' '{"id":1,"cmd":"check_for_update"}' '{"id":2,"cmd":"install_update"}' |
    VEXORA_HARNESS_VERSION=$older VEXORA_HARNESS_UPDATE_PUBKEY=$(base64 -w0 "$t/keys/pub") \
      "$copy" dispatch 2>"$t/err"
}
out=$(update)
has "the release offered" "$out" "{\"id\":1,\"ok\":{\"available\":true,\"version\":\"$version\",\"current_version\":\"$older\""
has "installed" "$out" '{"id":2,"ok":null}'
cmp -s "$copy" "$t/www/launcher/$name" && pass || fail "the copy was not replaced by the release"
started=$("$copy" --version 2>&1)
[[ $started == *" $version" ]] && pass || fail "the updated copy starts as '$started', not $version"

cp "$harness" "$copy"
before=$(sha256sum <"$copy")
printf 'X' | dd of="$t/www/launcher/$name" bs=1 seek=4096 conv=notrunc 2>/dev/null
out=$(update)
has "tampered refused" "$out" "{\"id\":2,\"err\":\"the update package's signature does not verify"
[[ $(sha256sum <"$copy") == "$before" ]] && pass || fail "the tampered package changed the copy"

# Without a key: the .deb only, and it says so.
out=$(env -u VEXORA_SIGNING_KEY "$root/scripts/package" "$t/unsigned" 2>&1)
has "no key said" "$out" "no VEXORA_SIGNING_KEY"
[[ $(ls "$t/unsigned") == "vexora_${version}_$(dpkg --print-architecture).deb" ]] && pass ||
  fail "without a key: $(ls "$t/unsigned")"

echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
