#!/usr/bin/env bash
# The Debian package, its apt repository and the signed release of this tree, as scripts/package
# writes them with keys made here, checked as a player's system and the updater take them:
#   package_test.sh HARNESS
# HARNESS (vexora-harness) plays a writable copy of an older launcher that trusts the key: its
# update over the local manifest must make it the packaged launcher, and a tampered package or
# one announced under another version must be refused. Run by scripts/test after the other
# tests, in their scratch HOME.
#
# scripts/package signs only with the key the build trusts, so the optimised tree build/ is
# configured here with a test key (made once per tree, kept in build/package-test/) and set back
# to its own key at the end. The two builds take ccache's objects from the user's cache.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
harness=$1
here=$root/tools/harness/tests
source "$here/dispatch_kit.sh"

arch=$(dpkg --print-architecture)
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$root/build/CMakeCache.txt"; }
real_home=$(getent passwd "$(id -u)" | cut -d: -f6)
build_tree() {
  HOME=${real_home:-$HOME} env -u XDG_CACHE_HOME -u XDG_CONFIG_HOME "$root/scripts/build" >"$t/build.log" 2>&1 ||
    { cat "$t/build.log"; return 1; }
}
trust_key() { cmake -S "$root" -B "$root/build" "-DVEXORA_UPDATE_PUBKEY=$1" >/dev/null && build_tree; }
keys=$root/build/package-test
# The build's own key, kept until it is back: a run stopped halfway finds it here.
saved_key=$keys/trusted-before
restore_key() {
  [[ -f $saved_key ]] || return 0
  if [[ $(cache_value VEXORA_UPDATE_PUBKEY) != "$(cat "$saved_key")" ]]; then
    trust_key "$(cat "$saved_key")" || return 1
  fi
  rm -f "$saved_key"
}

mkdir -p "$t/www/launcher" "$t/keys" "$t/copy" "$data"
serve_folder "$t/www"
trap 'restore_key; kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$t"' EXIT

[[ -f $root/build/CMakeCache.txt ]] || build_tree || { echo "FAIL scripts/build"; exit 1; }
if [[ ! -f $keys/update.key ]]; then
  mkdir -p "$keys"
  minisign -G -W -p "$keys/update.pub" -s "$keys/update.key" >/dev/null
fi
[[ -f $saved_key ]] || cache_value VEXORA_UPDATE_PUBKEY >"$saved_key"
trust_key "$(base64 -w0 "$keys/update.pub")" || { echo "FAIL the build with the test key"; exit 1; }
# The key's id as the package script names it: all 16 hex digits, where minisign's own comment
# leaves out leading zeros.
key_id() { printf '%016X\n' "0x$(sed -n '1s/^untrusted comment: minisign public key //p' "$1")"; }

# The apt repository's OpenPGP key, without a passphrase, in a keyring of its own.
export GNUPGHOME=$t/gnupg
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Vexora test archive' ed25519 sign never 2>/dev/null
gpg --batch --armor --export-secret-keys >"$t/keys/apt.asc"
gpgconf --kill gpg-agent
unset GNUPGHOME

if ! VEXORA_SIGNING_KEY=$keys/update.key VEXORA_APT_KEY=$t/keys/apt.asc VEXORA_RELEASE_URL=$site/launcher \
  "$root/scripts/package" "$t/www/launcher" >"$t/package.log" 2>&1; then
  cat "$t/package.log"
  echo "FAIL scripts/package"
  exit 1
fi
# Once more without a key, at once, for the same bytes.
unsigned=$(env -u VEXORA_SIGNING_KEY "$root/scripts/package" "$t/unsigned" 2>&1)
deb=$(ls "$t/www/launcher"/vexora_*.deb)
version=$(dpkg-deb -f "$deb" Version)

# --- The package's control fields: what apt-get installs with it --------------------------
[[ $(dpkg-deb -f "$deb" Package) == vexora ]] && pass || fail "package name"
[[ $(dpkg-deb -f "$deb" Architecture) == "$arch" ]] && pass || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libwebkit2gtk-4.1-0* && $depends == *libcurl4* ]] && pass ||
  fail "Depends lacks the window or HTTP library: $depends"
# Opening folders and links starts xdg-open, which no linked library brings.
tr ',' '\n' <<<"$depends" | grep -qx ' *xdg-utils' && pass || fail "Depends lacks xdg-utils: $depends"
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
    echo ./usr/share/vexora/package-manager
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
# The mark beside the program that tells the launcher its copy is the package manager's.
[[ $(cat "$t/x/usr/share/vexora/package-manager") == dpkg ]] && pass ||
  fail "the package-manager mark holds '$(cat "$t/x/usr/share/vexora/package-manager")', not dpkg"
# Every member is dated by the last commit, none by the build.
epoch=$(git -C "$root" log -1 --format=%ct)
stamp=$(date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
late=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | grep -vF " $stamp ./" || true)
[[ -z $late ]] && pass || fail "members not dated by the last commit ($stamp): ${late:0:400}"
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

# The maker's settings this build lacks, each named.
for setting in "VEXORA_MSA_CLIENT_ID:Microsoft sign-in" "VEXORA_CURSEFORGE_API_KEY:CurseForge key" \
  "VEXORA_DISCORD_APP_ID:Discord presence"; do
  line="package: this build has no ${setting#*:} (${setting%%:*} is empty)"
  if [[ -z $(cache_value "${setting%%:*}") ]]; then
    grep -qxF "$line" "$t/package.log" && pass || fail "no '$line' in: $(cat "$t/package.log")"
  else
    grep -qxF "$line" "$t/package.log" && fail "'$line' though the build has it" || pass
  fi
done

# --- The release: the updater of an older writable copy takes it ----------------------------
release=$t/www/launcher
name=vexora-$version-$(python3 -c 'import json,sys; print(next(iter(json.load(open(sys.argv[1]))["platforms"])))' "$release/latest.json")
cmp -s "$t/x/usr/bin/vexora" "$release/$name" && pass || fail "the update package is not the packaged executable"
[[ -s $release/$name.minisig ]] && pass || fail "no .minisig beside the update package"
published=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pub_date"])' "$release/latest.json")
[[ $published == "$(date -u -d "@$epoch" '+%Y-%m-%dT%H:%M:%SZ')" ]] && pass ||
  fail "pub_date is $published, not the last commit's time"
printf '{"maker_site": "%s"}' "$site" >"$data/endpoints.json"
copy=$t/copy/vexora
cp "$harness" "$copy"
older=0.0.1
update() {
  printf '%s\n' '{"id":1,"cmd":"check_for_update"}' '{"id":2,"cmd":"install_update"}' |
    VEXORA_HARNESS_VERSION=$older VEXORA_HARNESS_UPDATE_PUBKEY=$(base64 -w0 "$keys/update.pub") \
      "$copy" dispatch 2>"$t/err"
}
out=$(update)
has "the release offered" "$out" "{\"id\":1,\"ok\":{\"available\":true,\"version\":\"$version\",\"current_version\":\"$older\""
has "installed" "$out" '{"id":2,"ok":null}'
cmp -s "$copy" "$release/$name" && pass || fail "the copy was not replaced by the release"
started=$("$copy" --version 2>&1)
[[ $started == *" $version" ]] && pass || fail "the updated copy starts as '$started', not $version"

# Refused, the copy untouched: a package announced under another version than the one it is
# signed for, and a package changed after signing.
cp "$harness" "$copy"
before=$(sha256sum <"$copy")
cp "$release/latest.json" "$t/latest.json"
python3 -c 'import json,sys; m = json.load(open(sys.argv[1])); m["version"] = "99.0.0"; json.dump(m, open(sys.argv[1], "w"))' \
  "$release/latest.json"
out=$(update)
has "another version refused" "$out" "{\"id\":2,\"err\":\"the update package is version $version, not the announced 99.0.0"
[[ $(sha256sum <"$copy") == "$before" ]] && pass || fail "the package of another version changed the copy"
cp "$t/latest.json" "$release/latest.json"
printf 'X' | dd of="$release/$name" bs=1 seek=4096 conv=notrunc 2>/dev/null
out=$(update)
has "tampered refused" "$out" "{\"id\":2,\"err\":\"the update package's signature does not verify"
[[ $(sha256sum <"$copy") == "$before" ]] && pass || fail "the tampered package changed the copy"

# --- The apt repository: apt-get takes it, and each newer version added to it ---------------
repo=$release/apt
client=$t/apt-client
mkdir -p "$client"/{apt.conf.d,preferences.d,sources.list.d,trusted.gpg.d,state/lists/partial} \
  "$client"/{cache/archives/partial,download}
: >"$client/status"
# apt reads this configuration alone: none of the machine's sources, keys, state or settings.
# Root keeps its rights for the downloads, as the scratch folders are root's alone.
cat >"$client/apt.conf" <<CONF
Dir::Etc::main "/dev/null";
Dir::Etc::parts "$client/apt.conf.d";
Dir::Etc::sourcelist "$client/sources.list";
Dir::Etc::sourceparts "$client/sources.list.d";
Dir::Etc::preferences "$client/preferences";
Dir::Etc::preferencesparts "$client/preferences.d";
Dir::Etc::trusted "$client/trusted.gpg";
Dir::Etc::trustedparts "$client/trusted.gpg.d";
Dir::State "$client/state";
Dir::State::status "$client/status";
Dir::Cache "$client/cache";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
APT::Sandbox::User "root";
CONF
# The line the README gives, with the keyring that the repository publishes.
cp "$repo/vexora-archive-keyring.gpg" "$client/keyring.gpg"
echo "deb [signed-by=$client/keyring.gpg] $site/launcher/apt stable main" >"$client/sources.list"
client_apt() { APT_CONFIG=$client/apt.conf "$@"; }
apt_update() {  # what: apt-get update succeeds without a warning or an error
  local out
  out=$(client_apt apt-get update 2>&1) && ! grep -qE '^(W|E):' <<<"$out" && pass ||
    fail "$1: apt-get update: $out"
}
candidate() { client_apt apt-cache policy vexora | sed -n 's/^ *Candidate: //p'; }

release_file=$repo/dists/stable/Release
for field in "Suite: stable" "Codename: stable" "Components: main" "Architectures: $arch" \
  "Date: $(LC_ALL=C date -u -d "@$epoch" '+%a, %d %b %Y %H:%M:%S UTC')"; do
  grep -qxF "$field" "$release_file" && pass || fail "Release lacks '$field': $(cat "$release_file")"
done
grep -qE "^ [0-9a-f]{64} +[0-9]+ main/binary-$arch/Packages.gz$" "$release_file" && pass ||
  fail "Release has no SHA256 of Packages.gz: $(cat "$release_file")"
apt_update "the first version"
[[ $(candidate) == "$version" ]] && pass || fail "apt's candidate is '$(candidate)', not $version"

# A newer version of the same package, added by the step scripts/package adds its own with.
newer=$version.1
dpkg-deb -R "$deb" "$t/newer"
sed -i "s/^Version: .*/Version: $newer/" "$t/newer/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz --build "$t/newer" "$t/newer.deb" >/dev/null
"$root/scripts/apt-repository" "$repo" "$t/keys/apt.asc" "$t/newer.deb" >"$t/repository.log" 2>&1 ||
  fail "apt-repository: $(cat "$t/repository.log")"
pool=$(cd "$repo/pool" && find . -name '*.deb' | LC_ALL=C sort)
[[ $pool == "$(printf './main/v/vexora/vexora_%s_%s.deb\n' "$version" "$arch" "$newer" "$arch" | LC_ALL=C sort)" ]] &&
  pass || fail "the pool holds $pool"
apt_update "the newer version"
[[ $(candidate) == "$newer" ]] && pass || fail "apt's candidate is '$(candidate)', not $newer"
(cd "$client/download" && client_apt apt-get download -q vexora >"$t/download.log" 2>&1) ||
  fail "apt-get download: $(cat "$t/download.log")"
cmp -s "$client/download/vexora_${newer}_$arch.deb" "$t/newer.deb" && pass ||
  fail "apt-get download did not fetch the newer package: $(ls "$client/download")"
# The same version again with other bytes is refused: apt would take them for a corruption.
sed -i 's/^Description: .*/Description: another build/' "$t/newer/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz --build "$t/newer" "$t/other.deb" >/dev/null
out=$("$root/scripts/apt-repository" "$repo" "$t/keys/apt.asc" "$t/other.deb" 2>&1) &&
  fail "apt-repository replaced a published version" || has "published version kept" "$out" "is never replaced"
cmp -s "$repo/pool/main/v/vexora/vexora_${newer}_$arch.deb" "$t/newer.deb" && pass ||
  fail "the published package was changed"

# --- The signing key must be the one the build trusts -----------------------------------------
minisign -G -W -p "$t/keys/other.pub" -s "$t/keys/other.key" >/dev/null
out=$(VEXORA_SIGNING_KEY=$t/keys/other.key "$root/scripts/package" "$t/mismatch" 2>&1) &&
  fail "scripts/package signed with a key the build does not trust" ||
  has "key mismatch" "$out" "package: VEXORA_SIGNING_KEY is key $(key_id "$t/keys/other.pub"), the build trusts key $(key_id "$keys/update.pub");"
[[ -z $(ls "$t/mismatch") ]] && pass || fail "with a key the build does not trust, it wrote $(ls "$t/mismatch")"

# --- Without a key: the .deb only, and it says so; the same bytes as the run with keys ----------
has "no key said" "$unsigned" "no VEXORA_SIGNING_KEY"
[[ $(ls "$t/unsigned") == "vexora_${version}_$arch.deb" ]] && pass || fail "without a key: $(ls "$t/unsigned")"
again=$t/unsigned/vexora_${version}_$arch.deb
cmp -s "$deb" "$again" && pass || fail "two runs gave different packages: $(diff <(dpkg-deb -I "$deb" control md5sums) \
  <(dpkg-deb -I "$again" control md5sums) | grep '^[<>]' | tr '\n' ' ')"

restore_key && pass || fail "the build's own update key was not set back"
echo "$passes passed, $failures failed"
[[ $failures -eq 0 ]]
