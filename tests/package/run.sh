#!/usr/bin/env bash
# Builds and installs orvane into a scratch prefix, then builds the consumer project three ways:
# find_package(orvane CONFIG) on the installed package, add_subdirectory and FetchContent on the
# source tree; each program must write exactly the expected bytes.
# Usage: tests/package/run.sh   (ORVANE_PACKAGE_WORK=<dir> keeps the builds there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [[ -n ${ORVANE_PACKAGE_WORK:-} ]]; then
  work=$ORVANE_PACKAGE_WORK
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

quietly() {  # runs a step, showing its output only when it fails
  "$@" >"$work/step.log" 2>&1 || { cat "$work/step.log"; echo "package: failed: $*" >&2; exit 1; }
}

quietly cmake -S "$root" -B "$work/orvane" -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF
quietly cmake --build "$work/orvane" -j2
quietly cmake --install "$work/orvane" --prefix "$work/prefix"
for header in runtime/exceptions.hpp sets/discrete_set.hpp textio/enumeration_io.hpp; do
  [[ -f $work/prefix/include/orvane/$header ]] || { echo "package: $header not installed" >&2; exit 1; }
done

expected=$'red     green   \ndiscrete_set:22 invalid data\n'
for use in package subdirectory fetchcontent; do
  quietly cmake -S "$here/consumer" -B "$work/$use" -DORVANE_USE="$use" -DORVANE_SOURCE="$root" \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_TYPE=Release
  quietly cmake --build "$work/$use" -j2
  "$work/$use/consumer" >"$work/$use.out"
  if [[ $(cat "$work/$use.out"; echo .) != "$expected." ]]; then
    echo "package: the consumer built by $use wrote:" >&2
    od -c "$work/$use.out" >&2
    exit 1
  fi
  echo "package: consumer built with $use: ok"
done
