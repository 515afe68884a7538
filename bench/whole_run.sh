#!/usr/bin/env bash
# A whole run of orvane against bench/reference_report.c, the same 223 bytes in the same 90
# write(2) calls and nothing else. Measures instructions (callgrind), system calls (strace -c) and
# peak resident memory (GNU time, median of 5 runs), and checks the targets: instructions at most
# 1.25 times the reference's, at most 15 system calls and 1 MiB more.
# Usage: bench/whole_run.sh [build-dir]   (default: build-bench, a Release build)
# Needs: valgrind strace time (Debian packages of those names).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

for tool in valgrind strace /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "whole_run: $tool not found (apt-get install valgrind strace time)" >&2; exit 2; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON >/dev/null
cmake --build "$build" --target orvane reference_report >/dev/null
orvane=$build/orvane
reference=$build/bench/reference_report
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The two runs must be the same run, byte for byte and call for call.
"$orvane" >"$work/orvane.out"
"$reference" >"$work/reference.out"
cmp "$work/orvane.out" "$work/reference.out"
writes() {
  strace -f -e trace=write -o "$work/writes" "$1" >/dev/null
  grep -cE '^([0-9]+ +)?write\(1,' "$work/writes"
}
[[ $(writes "$orvane") == 90 && $(writes "$reference") == 90 ]] || { echo "whole_run: not 90 writes" >&2; exit 1; }

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "$1" >/dev/null 2>"$work/valgrind"
  sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$work/valgrind"
}
system_calls() {
  strace -f -c -o "$work/strace" "$1" >/dev/null
  awk '$NF == "total" { print $4 }' "$work/strace"
}
peak_kib() {
  for _ in 1 2 3 4 5; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null; done | sort -n | sed -n 3p
}

printf '%-22s %12s %12s %8s\n' measure orvane reference ratio/diff
failed=0
report() {  # name, orvane, reference, shown difference, whether within the target
  printf '%-22s %12s %12s %8s %s\n' "$1" "$2" "$3" "$4" "$([[ $5 == 1 ]] && echo ok || echo OVER)"
  [[ $5 == 1 ]] || failed=1
}
oi=$(instructions "$orvane"); ri=$(instructions "$reference")
report instructions "$oi" "$ri" "$(awk -v o="$oi" -v r="$ri" 'BEGIN { printf "%.3f", o / r }')" \
  "$(awk -v o="$oi" -v r="$ri" 'BEGIN { print (o <= 1.25 * r) }')"
os=$(system_calls "$orvane"); rs=$(system_calls "$reference")
report system-calls "$os" "$rs" "+$((os - rs))" "$((os <= rs + 15))"
om=$(peak_kib "$orvane"); rm=$(peak_kib "$reference")
report peak-rss-KiB "$om" "$rm" "+$((om - rm))" "$((om <= rm + 1024))"
exit "$failed"
