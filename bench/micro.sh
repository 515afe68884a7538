#!/usr/bin/env bash
# Runs the library benchmarks and prints each orvane case against its standard counterpart, or
# against another orvane case: the ratio of the least CPU time over the repetitions (the least is
# the run with the least interference from the rest of the machine).
# Usage: bench/micro.sh [build-dir] [repetitions]   (defaults: build-bench, 10)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
repetitions=${2:-10}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON >/dev/null
cmake --build "$build" --target discrete_set_bench enumeration_io_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in discrete_set_bench enumeration_io_bench; do
  "$build/bench/$program" --benchmark_repetitions="$repetitions" --benchmark_format=json \
    --benchmark_out="$work/$program.json" --benchmark_out_format=json >/dev/null
done

python3 - "$work"/*.json <<'PY'
import json, sys

best = {}
for path in sys.argv[1:]:
    for run in json.load(open(path))["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        name, cpu = run["run_name"], run["cpu_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[run["time_unit"]]
        best[name] = min(best.get(name, cpu), cpu)

# Each orvane case, its counterpart, and the greatest ratio the project accepts.
pairs = [(f"{op}_FruitSet", f"{op}_Bitset", 1.5) for op in
         ("Union", "Intersection", "Difference", "Add", "Remove",
          "Subset", "Proper_Subset", "Superset", "Proper_Superset")]
pairs += [("Put_Fruit_IO", "Put_fprintf", 1.0),
          ("Get_Fruit_IO_String", "Get_strncasecmp", 1.2),
          ("Get_Fruit_IO_Channel", "Get_fscanf", 1.0)]
# Get from strings through a declared type's index: 100 and 1,000 literals against 7; and the
# index against the linear search over the same tables.
pairs += [("Get_Declared_100", "Get_Declared_7", 2.0),
          ("Get_Declared_1000", "Get_Declared_7", 2.0),
          ("Get_Declared_7", "Get_Searched_7", 1.5),
          ("Get_Declared_1000", "Get_Searched_1000", 1.0)]
# A loop over Values against the loop over the positions: the same instructions, so the same time
# give or take the machine's noise.
pairs += [("Loop_Values_1000", "Loop_Positions_1000", 1.1)]

print(f"{'case':24} {'orvane ns':>14} {'against ns':>14} {'ratio':>6} target")
failed = False
for ours, theirs, target in pairs:
    if ours not in best or theirs not in best:
        continue
    ratio = best[ours] / best[theirs]
    failed |= ratio > target
    print(f"{ours:24} {best[ours]:14.0f} {best[theirs]:14.0f} {ratio:6.2f} <= {target} "
          f"{'ok' if ratio <= target else 'OVER'}")
sys.exit(1 if failed else 0)
PY
