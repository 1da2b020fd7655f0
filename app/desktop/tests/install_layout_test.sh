#!/usr/bin/env bash
# The installed launcher as a package holds it: `cmake --install --strip` of the build tree into
# a temporary prefix gives exactly the program and its desktop files, nothing of the tests, and
# the desktop's own validators accept the entry and the metainfo.
# Usage: install_layout_test.sh BUILD_TREE APP_ID "PRODUCT VERSION" PAGE_BUNDLED(ON|OFF)
set -uo pipefail
tree=$1
app_id=$2
product_version=$3
page_bundled=$4
version=${product_version##* }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
prefix=$t/prefix
failures=0
passes=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
check() {  # description command...
    local what=$1
    shift
    if "$@"; then passes=$((passes + 1)); else fail "$what"; fi
}

if ! cmake --install "$tree" --prefix "$prefix" --strip >"$t/install.log" 2>&1; then
    cat "$t/install.log"
    fail "cmake --install"
    echo "$passes passed, $failures failed"
    exit 1
fi

# Every file, exactly: the program, the entry, the metainfo, the icons and the documents.
sizes=(16 32 48 64 128 256 512)
{
    echo bin/vexora
    echo "share/applications/$app_id.desktop"
    echo share/doc/vexora/changelog.gz
    echo share/doc/vexora/copyright
    for size in "${sizes[@]}"; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
    echo "share/metainfo/$app_id.metainfo.xml"
} | LC_ALL=C sort >"$t/expected"
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$t/installed"
check "the installed files differ from the expected ones: $(diff "$t/expected" "$t/installed" | grep '^[<>]' | tr '\n' ' ')" \
    cmp -s "$t/expected" "$t/installed"

# The stripped program still runs, and it is this build's.
check "bin/vexora --version" test "$("$prefix/bin/vexora" --version 2>&1)" == "$product_version"

# The validators pass without a single remark: desktop-file-validate prints only what it finds,
# appstreamcli's --strict fails on anything above a pedantic hint.
desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$t/desktop.out" 2>&1
check "desktop-file-validate: exit $?, $(cat "$t/desktop.out")" test ! -s "$t/desktop.out"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app_id.metainfo.xml" >"$t/metainfo.out" 2>&1
rc=$?
check "appstreamcli validate: exit $rc, $(cat "$t/metainfo.out")" test $rc == 0
check "the entry starts the program on PATH with the link" grep -qx 'Exec=vexora %u' "$desktop"
check "the entry takes the link scheme" grep -qx 'MimeType=x-scheme-handler/vexora;' "$desktop"

# Each icon is a PNG of its stated size: the signature, then IHDR with width and height.
png_size() {  # file -> "WIDTHxHEIGHT", or nothing for a file that is not a PNG
    local head
    head=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
    [[ ${head:0:16} == 89504e470d0a1a0a && ${head:24:8} == 49484452 ]] || return 0
    echo "$((16#${head:32:8}))x$((16#${head:40:8}))"
}
for size in "${sizes[@]}"; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    got=$(png_size "$icon")
    check "icon ${size}x$size is a PNG of ${got:-no} size" test "$got" == "${size}x$size"
done

# The changelog of the release, compressed without a name or time (gzip -n).
doc=$prefix/share/doc/vexora
check "changelog.gz names the release" \
    bash -c "gzip -dc '$doc/changelog.gz' | head -1 | grep -q '^vexora ($version) '"
check "changelog.gz carries no time" test "$(od -An -tx1 -j4 -N4 "$doc/changelog.gz" | tr -d ' ')" == 00000000

# The notices: an entry with a licence and its text for each bundled package and library.
notice() {  # name -> succeeds when the copyright file has that entry, its licence and a text
    awk -v name="Name: $1" '
        $0 == name { found = 1; next }
        found && /^License: ./ { licensed = 1 }
        found && licensed && /^$/ { getline; texted = length($0) > 0; exit }
        END { exit !(found && licensed && texted) }' "$doc/copyright"
}
compiled=(asio nlohmann-json stb)
page=(react react-dom lucide-react skinview3d three @fontsource/inter @fontsource/vt323)
for name in "${compiled[@]}"; do check "the notice of $name" notice "$name"; done
if [[ $page_bundled == ON ]]; then
    for name in "${page[@]}"; do check "the notice of $name" notice "$name"; done
    check "the fonts' licence" grep -q 'SIL Open Font License' "$doc/copyright"
    # The page's build tools bundle nothing of their own.
    for tool in typescript vitest jsdom playwright-core @vitejs/plugin-react; do
        check "no notice of $tool" bash -c "! grep -qx 'Name: $tool' '$doc/copyright'"
    done
else
    check "no page notices without the page" bash -c "! grep -qx 'Name: react' '$doc/copyright'"
fi

echo "$passes passed, $failures failed"
[[ $failures == 0 ]]
