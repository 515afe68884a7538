#!/usr/bin/env bash
# Runs the library benchmarks and prints each orvane case against its standard counterpart, or
# against another orvane case: the ratio of the least CPU time over the repetitions (the least is
# the run with the least interference from the rest of the machine). Then the line copies: a file
# copied line by line with each form of Get_Line and Put_Line, against bench/copy_lines_c.c, the
# ratio of the instructions callgrind counts (the same on every run), on the files that
# bench/make_lines.py writes.
# Usage: bench/micro.sh [build-dir] [repetitions]   (defaults: build-bench, 10)
# Needs: python3, and valgrind for the line copies (skipped without it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
repetitions=${2:-10}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BENCH=ON >/dev/null
cmake --build "$build" --target discrete_set_bench enumeration_io_bench input_bench copy_lines_c \
  copy_lines_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in discrete_set_bench enumeration_io_bench input_bench; do
  "$build/bench/$program" --benchmark_repetitions="$repetitions" --benchmark_format=json \
    --benchmark_out="$work/$program.json" --benchmark_out_format=json >/dev/null
done

# The line copies, each checked to copy the file exactly: "copy FILE FORM" prints the instructions
# (FORM c is the C copy).
instructions() {
  local program=("$build/bench/copy_lines_bench" "$2")
  [[ $2 == c ]] && program=("$build/bench/copy_lines_c")
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind" "${program[@]}" "$work/$1" "$work/copy" \
    >/dev/null 2>"$work/valgrind"
  cmp -s "$work/$1" "$work/copy" || { echo "micro: the $2 copy of $1 differs" >&2; exit 1; }
  sed -nE 's/.*Collected : ([0-9]+).*/\1/p' "$work/valgrind"
}
if command -v valgrind >/dev/null; then
  python3 bench/make_lines.py "$work/lines" "$work/long-lines"
  for file in lines long-lines; do
    for form in c string reuse span; do
      count=$(instructions "$file" "$form")
      echo "$file $form $count" >>"$work/copies.txt"
    done
  done
else
  echo "micro: valgrind not found, line copies skipped" >&2
fi
touch "$work/copies.txt"

python3 - "$work/copies.txt" "$work"/*.json <<'PY'
import json, sys

best = {}
for path in sys.argv[2:]:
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
# Get of one character from a channel against getc.
pairs += [("Get_Character", "Get_getc", 1.0)]

print(f"{'case':24} {'orvane ns':>14} {'against ns':>14} {'ratio':>6} target")
failed = False
def report(name, ours, theirs, target):
    global failed
    ratio = ours / theirs
    failed |= ratio > target
    print(f"{name:24} {ours:14.0f} {theirs:14.0f} {ratio:6.2f} <= {target} {'ok' if ratio <= target else 'OVER'}")

for ours, theirs, target in pairs:
    if ours in best and theirs in best:
        report(ours, best[ours], best[theirs], target)

# The line copies: instructions against the C copy's on the same file.
copies = {}
for line in open(sys.argv[1]):
    file, form, count = line.split()
    copies[file, form] = int(count)
if copies:
    print(f"{'line copy':24} {'orvane instr':>14} {'C instr':>14} {'ratio':>6} target")
    for file, form, target in [("lines", "reuse", 1.25), ("lines", "span", 1.25), ("lines", "string", 1.6),
                               ("long-lines", "reuse", 1.25), ("long-lines", "span", 1.25)]:
        report(f"{file} {form}", copies[file, form], copies[file, "c"], target)
sys.exit(1 if failed else 0)
PY
