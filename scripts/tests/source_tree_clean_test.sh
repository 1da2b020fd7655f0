#!/usr/bin/env bash
# Whether the tests wrote new files into the source tree:
#   source_tree_clean_test.sh snapshot FILE   records the untracked files there now (before the tests)
#   source_tree_clean_test.sh check FILE      fails on an untracked file that was not there then
# Measured against the state before rather than an empty `git status`, and on new files only, so
# that a developer's own edits, before or during the run, do not fail it. Ignored files (build
# trees, node_modules) are no writes into the sources. Skipped (exit 77) outside a git checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mode=$1
record=$2

untracked() {
  git -C "$root" ls-files --others --exclude-standard | LC_ALL=C sort
}

if ! command -v git >/dev/null || ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "source_tree_clean_test: not a git checkout" >&2
  exit 77
fi
case $mode in
  snapshot) untracked >"$record" ;;
  check)
    [[ -f $record ]] || { echo "source_tree_clean_test: no snapshot in $record" >&2; exit 1; }
    added=$(LC_ALL=C comm -13 "$record" <(untracked))
    if [[ -n $added ]]; then
      echo "source_tree_clean_test: the tests wrote into the source tree:" >&2
      echo "$added" >&2
      exit 1
    fi
    ;;
  *) echo "usage: $0 snapshot|check FILE" >&2; exit 2 ;;
esac
