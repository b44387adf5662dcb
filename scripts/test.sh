#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the whole test suite.
#   bash scripts/test.sh              normal build in build/
#   bash scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   bash scripts/test.sh --tsan       ThreadSanitizer in build-tsan/: only the concurrency tests
#                                     (label concurrency) and what they load are built
# Further arguments are passed to ctest (for example -L util to run one area).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
cmake_args=()
targets=()
run=()
if [ "${1:-}" = "--tsan" ]; then
  shift
  build=build-tsan
  cmake_args+=(-DKAVO_TSAN=ON -DKAVO_BUILD_BENCHMARKS=OFF -DKAVO_HEADER_CHECK=OFF)
  targets+=(--target concurrency_tests)
  # Without address-space randomisation: the ThreadSanitizer of g++ 12 cannot
  # map its shadow memory when the kernel randomises with many bits.
  run+=(setarch "$(uname -m)" -R)
  export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
  set -- -L concurrency "$@"
elif [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-asan
  cmake_args+=(-DKAVO_SANITIZE=ON -DKAVO_BUILD_BENCHMARKS=OFF)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi

# CI builds treat warnings as errors.
if [ "${CI:-}" = "true" ]; then cmake_args+=(-DKAVO_WERROR=ON); fi

bash scripts/install-deps.sh
cmake -S . -B "$build" "${cmake_args[@]}"
cmake --build "$build" "${targets[@]}" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
"${run[@]}" ctest --test-dir "$build" --no-tests=error --output-on-failure -j "$(nproc)" "$@"
