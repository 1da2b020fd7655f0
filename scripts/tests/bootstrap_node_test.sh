#!/usr/bin/env bash
# scripts/bootstrap on a machine whose Node.js is Debian 12's 18: it provides one new enough in
# build-tools/node/ of the tree, the scripts' PATH (and the README's recipe in a plain shell)
# puts that one first with the system's certificate store, and the front end builds and runs its
# tests (a unit test, a browser test) with it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vexora-bootstrap-node.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "bootstrap_node_test: $*" >&2
  exit 1
}

# Debian 12's Node.js as far as a version check sees; everything else runs on the real one, as
# Debian's npm would on its own Node.js.
real_node=$(command -v node) || fail "no node on PATH to stand in for Debian's"
mkdir -p "$work/old"
cat >"$work/old/node" <<EOF
#!/bin/sh
if [ "\$1" = --version ]; then echo v18.20.4; exit 0; fi
exec "$real_node" "\$@"
EOF
chmod +x "$work/old/node"
export PATH=$work/old:$PATH
plain_path=$PATH
[[ $(node --version) == v18.20.4 ]] || fail "the stand-in does not answer v18.20.4"

cd "$root"
scripts/bootstrap >"$work/bootstrap.log" 2>&1 || { cat "$work/bootstrap.log" >&2; fail "bootstrap failed"; }
[[ -x build-tools/node/bin/node ]] || fail "bootstrap left no Node.js in build-tools/node"

source scripts/node-env
vexora_use_node
[[ $(command -v node) == "$root/build-tools/node/bin/node" ]] ||
  fail "PATH does not start with the tree's Node.js: $(command -v node)"
vexora_node_new_enough node || fail "the tree's Node.js is too old: $(node --version)"
[[ $(command -v npm) == "$root/build-tools/node/bin/npm" ]] || fail "npm is not the tree's: $(command -v npm)"
echo "node $(node --version), npm $(npm --version)"

# The README's recipe as a newcomer's shell runs it: from the checkout's root, with nothing of
# the scripts' variables set; and loudly failing in a checkout that has no Node.js to give.
newcomer() {
  env -i HOME="$work" PATH="$plain_path" bash --noprofile --norc -c \
    'cd "$1" && source scripts/node-env && vexora_use_node && command -v node' _ "$1"
}
found=$(newcomer "$root" 2>&1) || fail "the README's recipe failed in a plain shell: $found"
[[ $found == "$root/build-tools/node/bin/node" ]] ||
  fail "the README's recipe in a plain shell leaves another Node.js first: $found"
mkdir -p "$work/bare/scripts"
cp scripts/node-env "$work/bare/scripts/"
if found=$(newcomer "$work/bare" 2>&1); then
  fail "the README's recipe succeeded in a checkout without a Node.js: $found"
fi
[[ $found == *"scripts/bootstrap provides one"* ]] || fail "the recipe's failure does not say what to do: $found"
echo "the README's recipe works in a plain shell and fails loudly without a Node.js"

system_ca=/etc/ssl/certs/ca-certificates.crt
if [[ -r $system_ca ]]; then
  [[ ${NODE_EXTRA_CA_CERTS:-} == "$system_ca" ]] ||
    fail "NODE_EXTRA_CA_CERTS is '${NODE_EXTRA_CA_CERTS:-}', not the system's store"
  # Node.js says nothing when the file is unreadable as certificates: count what it added.
  extra=$(node -p "require('tls').getCACertificates?.('extra').length ?? -1")
  [[ $extra != 0 ]] || fail "the tree's Node.js loaded no certificate of the system's store"
fi

(cd frontend && npm run build -- --outDir "$work/dist" --emptyOutDir) >"$work/build.log" 2>&1 ||
  { tail -n 60 "$work/build.log" >&2; fail "the front end does not build with the tree's Node.js"; }
[[ -f $work/dist/index.html ]] || fail "the front-end build wrote no index.html"
echo "the front end builds with it"

(cd frontend && npm test -- tests/unit/play_rules.test.ts) >"$work/unit.log" 2>&1 ||
  { tail -n 60 "$work/unit.log" >&2; fail "a unit test does not run on the tree's Node.js"; }
(cd frontend && VEXORA_DIST_DIR=$work/dist node --test tests/browser/root.test.mjs) >"$work/browser.log" 2>&1 ||
  { tail -n 60 "$work/browser.log" >&2; fail "a browser test does not run on the tree's Node.js"; }
echo "a unit test and a browser test pass on it"
