#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the tree's own sources
# (not the generated ones), with the compile commands of the normal build
# (preset normal, build/compile_commands.json), one process per core. The
# analyzer's checks, which take two thirds of the time, run over the
# libraries and tools; the tests get the others. Any finding fails the script.
#   bash scripts/tidy.sh [--werror] [regex]
# regex narrows the sources (for example 'comp/util/'); --werror builds with
# warnings as errors, as CI does. The build comes first: the sources include
# generated headers.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/werror.sh
. scripts/werror.sh
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

bash scripts/install-deps.sh
cmake --preset normal "${configure[@]}" >/dev/null
cmake --build --preset normal -j "$jobs" >/dev/null

# run-clang-tidy takes Python regular expressions of the file names.
tree="^$(pwd)/(?=.*${1:-})(comp|host|tools|testsupport|bench)/"
log=build/tidy.log
start=$(date +%s)
status=0
# The compiler's warnings are the build's (g++, -Werror in CI): -w keeps
# clang's own from turning into errors here.
run-clang-tidy -p build -j "$jobs" -quiet -extra-arg=-w "$tree(?!(.*/)?tests/)" >"$log" 2>&1 || status=1
run-clang-tidy -p build -j "$jobs" -quiet -extra-arg=-w -checks='-clang-analyzer-*' "$tree(.*/)?tests/" \
  >>"$log" 2>&1 || status=1
files=$(grep -c -E '^clang-tidy' "$log" || true)
if [ $status -ne 0 ]; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sort -u | head -50
  echo "tidy: findings in the sources (log: $log)"
  exit 1
fi
echo "tidy: no finding in $files sources, $(($(date +%s) - start)) s"
