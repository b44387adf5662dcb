#!/usr/bin/env bash
# Installs what the build needs, builds everything and runs the whole test suite,
# through the CMake presets of CMakePresets.json.
#   bash scripts/test.sh              preset normal: build/
#   bash scripts/test.sh --sanitize   preset sanitize: AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   bash scripts/test.sh --tsan       preset tsan: ThreadSanitizer in build-tsan/; only the concurrency tests
#                                     (label concurrency) and what they load are built
#   --werror (before or after the build choice) treats warnings as errors (KAVO_WERROR=ON), as CI does.
# Further arguments are passed to ctest (for example -L util to run one area).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=normal
configure=()
run=()
while [ $# -gt 0 ]; do
  case "$1" in
    --tsan)
      preset=tsan
      # Without address-space randomisation: the ThreadSanitizer of g++ 12 cannot
      # map its shadow memory when the kernel randomises with many bits.
      run=(setarch "$(uname -m)" -R)
      ;;
    --sanitize) preset=sanitize ;;
    --werror) configure+=(-DKAVO_WERROR=ON) ;;
    *) break ;;
  esac
  shift
done

bash scripts/install-deps.sh
cmake --preset "$preset" "${configure[@]}"
cmake --build --preset "$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
"${run[@]}" ctest --preset "$preset" -j "$(nproc)" "$@"
