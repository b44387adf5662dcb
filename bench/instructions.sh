#!/usr/bin/env bash
# Instruction counts (callgrind) of one steady-state operation on the same
# bytes: the bare SAX2 parse, the declaration read and the full check, for
# the bundled sample and the scaled declarations; prints the ratios.
#   bash bench/instructions.sh [BUILD_DIR]        (default: build)
# Needs valgrind (not part of the build's packages: apt-get install valgrind).
# The largest declaration takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is not installed" >&2; exit 1; }
build=${1:-build}
bench="$build/bench/gewst_bench"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

count() {  # count OPERATION FILE -> instructions of one operation
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect=kavo_bench_gemessen \
    --callgrind-out-file="$tmp/cg.out" "$bench" "--zaehle=$1" "$2" >/dev/null 2>"$tmp/cg.log"
  grep -E '^(summary|totals):' "$tmp/cg.out" | head -1 | awk '{print $2}'
}

printf '%-26s %8s %14s %14s %14s %7s %7s %9s\n' declaration fields parse read check read/p check/p check/field
cp examples/gewst2018_zws.xml "$tmp/beispiel_zws.xml"
cp examples/gewst2018_nds.xml "$tmp/beispiel_nds.xml"
files=("$tmp/beispiel_zws.xml" "$tmp/beispiel_nds.xml")
for s in "1 10 10" "10 1000 500" "99 10000 500"; do
  set -- $s
  f="$tmp/beg$1_ohg$2_usb$3.xml"
  "$bench" --erzeuge "$1" "$2" "$3" "$f"
  files+=("$f")
done
for f in "${files[@]}"; do
  fields=$(grep -o -E '<(Feld|Kz) ' "$f" | wc -l)
  p=$(count parsen "$f")
  r=$(count lesen "$f")
  c=$(count pruefen "$f")
  awk -v n="$(basename "$f" .xml)" -v fl="$fields" -v p="$p" -v r="$r" -v c="$c" \
    'BEGIN { printf "%-26s %8d %14.0f %14.0f %14.0f %7.2f %7.2f %9.0f\n", n, fl, p, r, c, r / p, c / p, c / fl }'
done
