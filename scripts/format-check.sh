#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as .clang-format says.
#   bash scripts/format-check.sh          report the files that differ, fail if any
#   bash scripts/format-check.sh --fix    format them in place
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${sources[@]}"
else
  clang-format --dry-run --Werror "${sources[@]}"
  echo "format: ${#sources[@]} files as .clang-format says"
fi
