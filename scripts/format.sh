#!/usr/bin/env bash
# Formats every C++ source and header of the clone (tracked, or new and not ignored) with the
# project's .clang-format.
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; list what is not formatted and fail (status 1)
# Without git (a tree that is not a clone) there is nothing to list: status 77, as ctest skips.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=(-i)
case "${1:-}" in
  "") ;;
  --check) mode=(--dry-run -Werror) ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "$0: not a git clone: no list of tracked files to format" >&2
  exit 77
fi
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' | xargs -0 --no-run-if-empty clang-format --style=file "${mode[@]}"
