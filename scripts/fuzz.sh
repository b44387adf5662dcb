#!/usr/bin/env bash
# Builds the fuzz targets (clang++, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz/) and runs each for a while.
#   bash scripts/fuzz.sh [seconds] [target...]
# seconds: time per target (default 60); targets: names as in fuzz/ (default
# all). FUZZ_PARALLEL=n runs n targets at once (default 1); FUZZ_ARGS adds
# libFuzzer options (for example "-runs=1000000"); FUZZ_INSTANCES=k runs k
# processes of each target on its one corpus (default 1), and the executions of
# all k are added up. Each target starts from
# its seeds (the sample declarations, the test fixtures, fuzz/seeds/) and keeps
# what it finds in build-fuzz/corpus/<target>. Fails on any crash, leak, hang
# or sanitizer report; the input that caused it is left in
# build-fuzz/artifacts/ and the run's log in build-fuzz/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
all=(zws_read nds_read result_document xml_query service_requests format_check settings_file print_template
  declaration_head module_file)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
parallel="${FUZZ_PARALLEL:-1}"
build=build-fuzz

bash scripts/install-deps.sh
werror=()
if [ "${CI:-}" = "true" ]; then werror=(-DKAVO_WERROR=ON); fi
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DKAVO_FUZZ=ON \
  -DKAVO_BUILD_TESTS=OFF -DKAVO_BUILD_BENCHMARKS=OFF -DKAVO_HEADER_CHECK=OFF "${werror[@]}" >/dev/null
cmake --build "$build" --target fuzz_targets -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

declarations=(examples/*.xml tools/tests/data/*.xml comp/gewst/tests/data/*.xml comp/kavooxa2/tests/data/*.xml)
seeds_of() {
  case "$1" in
    zws_read | nds_read | xml_query) printf '%s\n' "${declarations[@]}" fuzz/seeds/result_document/* ;;
    result_document) printf '%s\n' fuzz/seeds/result_document/* comp/kavooxa2/tests/data/ergebnis_*.xml ;;
    service_requests) printf '%s\n' fuzz/seeds/service_requests/* ;;
    settings_file) printf '%s\n' tools/tests/data/*.settings fuzz/seeds/settings_file/* ;;
    print_template) printf '%s\n' resources/2018_20.xml fuzz/seeds/print_template/* ;;
    declaration_head) printf '%s\n' "${declarations[@]}" fuzz/seeds/declaration_head/* ;;
    module_file) printf '%s\n' fuzz/seeds/module_file/* ;;
  esac
}

mkdir -p "$build/logs" "$build/artifacts"
for t in "${targets[@]}"; do
  rm -rf "$build/seeds/$t"
  mkdir -p "$build/seeds/$t" "$build/corpus/$t"
  if [ "$t" = format_check ]; then
    "$build/fuzz/seed_format_check" comp/kavo_20_2018/tables/pruefwerte.tsv "${declarations[@]}" \
      "$build/seeds/$t" >/dev/null
  else
    seeds_of "$t" | while read -r f; do cp "$f" "$build/seeds/$t/"; done
  fi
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
