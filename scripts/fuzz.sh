#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang++, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, in build-fuzz/) and runs each for a while.
#   bash scripts/fuzz.sh [--werror] [seconds] [target...]
# --werror treats warnings as errors (KAVO_WERROR=ON), as CI does. seconds:
# time per target (default 60); targets: names as in fuzz/CMakeLists.txt (default
# all). FUZZ_PARALLEL=n runs n targets at once (default 1); FUZZ_ARGS adds
# libFuzzer options (for example "-runs=1000000"); FUZZ_INSTANCES=k runs k
# processes of each target on its one corpus (default 1), and the executions of
# all k are added up. Each target starts from the seed set its line in
# fuzz/CMakeLists.txt names and keeps what it finds in build-fuzz/corpus/<target>.
# Fails on any crash, leak, hang or sanitizer report; the input that caused it
# is left in build-fuzz/artifacts/ and the run's log in build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/werror.sh
. scripts/werror.sh
seconds="${1:-60}"
shift || true
parallel="${FUZZ_PARALLEL:-1}"
build=build-fuzz

bash scripts/install-deps.sh
cmake --preset fuzz "${configure[@]}" >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The targets and their seed sets, as fuzz/CMakeLists.txt declares them.
declare -A seed_set
all=()
while read -r name set; do
  seed_set[$name]=$set
  all+=("$name")
done <"$build/fuzz/targets.txt"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
for t in "${targets[@]}"; do
  if [ -z "${seed_set[$t]:-}" ]; then
    echo "fuzz: no target $t (targets: ${all[*]})" >&2
    exit 2
  fi
done

declarations=(examples/*.xml tools/tests/data/*.xml comp/gewst/tests/data/*.xml comp/kavooxa2/tests/data/*.xml)
seeds_of() {
  case "$1" in
    declarations) printf '%s\n' "${declarations[@]}" fuzz/seeds/result_document/* ;;
    result_documents) printf '%s\n' fuzz/seeds/result_document/* comp/kavooxa2/tests/data/ergebnis_*.xml ;;
    settings) printf '%s\n' tools/tests/data/*.settings ;;
    templates) printf '%s\n' resources/2018_20.xml ;;
    *) printf '%s\n' fuzz/seeds/"$1"/* ;;
  esac
}

mkdir -p "$build/logs" "$build/artifacts"
for t in "${targets[@]}"; do
  rm -rf "$build/seeds/$t"
  mkdir -p "$build/seeds/$t" "$build/corpus/$t"
  if [ "${seed_set[$t]}" = format_values ]; then
    "$build/fuzz/seed_format_check" comp/kavo_20_2018/tables/pruefwerte.tsv "${declarations[@]}" \
      "$build/seeds/$t" >/dev/null
  else
    seeds_of "${seed_set[$t]}" | while read -r f; do cp "$f" "$build/seeds/$t/"; done
  fi
  # A target's own seeds, where it has a folder of them, come on top of its set.
  if [ "${seed_set[$t]}" != "$t" ] && [ -d "fuzz/seeds/$t" ]; then cp fuzz/seeds/"$t"/* "$build/seeds/$t/"; fi
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

instances="${FUZZ_INSTANCES:-1}"

run_instance() {
  local t="$1" log="$2"
  # shellcheck disable=SC2086
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
    -dict=fuzz/envelope.dict -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 \
    ${FUZZ_ARGS:-} "$build/corpus/$t" "$build/seeds/$t" >"$log" 2>&1
}

run_one() {
  local t="$1" ok=1 i
  local logs=() ipids=()
  for ((i = 1; i <= instances; i++)); do
    if [ "$instances" -gt 1 ]; then logs+=("$build/logs/$t.$i.log"); else logs+=("$build/logs/$t.log"); fi
    run_instance "$t" "${logs[-1]}" &
    ipids+=($!)
  done
  for i in "${ipids[@]}"; do wait "$i" || ok=0; done
  if [ $ok -eq 1 ]; then
    echo "fuzz $t: $(grep -h -E '^stat::number_of_executed_units' "${logs[@]}" | awk '{s += $2} END {print s + 0}') executions, no finding"
  else
    echo "fuzz $t: FAILED (logs: ${logs[*]})"
    grep -h -E 'ERROR: |SUMMARY: |runtime error|Test unit written' "${logs[@]}" | head -20 || true
    return 1
  fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
