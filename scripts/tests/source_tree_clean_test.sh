#!/usr/bin/env bash
# Whether the tests wrote into the source tree:
#   source_tree_clean_test.sh snapshot FILE   records what git sees now (before the tests)
#   source_tree_clean_test.sh check FILE      fails when git sees more or other than then
# Compared with the state before rather than with an empty status, so that a developer's own
# uncommitted edits do not fail it. Skipped (exit 77) outside a git checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
mode=$1
record=$2

status() {
  # Ignored files (build trees, node_modules) are no writes into the sources.
  git -C "$root" status --porcelain --untracked-files=all
}

if ! command -v git >/dev/null || ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "source_tree_clean_test: not a git checkout" >&2
  exit 77
fi
case $mode in
  snapshot) status >"$record" ;;
  check)
    [[ -f $record ]] || { echo "source_tree_clean_test: no snapshot in $record" >&2; exit 1; }
    if ! diff <(cat "$record") <(status) >"$record.diff"; then
      echo "source_tree_clean_test: the tests wrote into the source tree (< before, > after):" >&2
      cat "$record.diff" >&2
      exit 1
    fi
    ;;
  *) echo "usage: $0 snapshot|check FILE" >&2; exit 2 ;;
esac
