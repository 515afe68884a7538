#!/usr/bin/env bash
# Builds and installs orvane into a scratch prefix, then builds the consumer project three ways:
# find_package(orvane CONFIG) on the installed package, add_subdirectory and FetchContent on the
# source tree; each program must write exactly the expected bytes. The installed include folder
# must hold the public headers alone, under orvane/; a subproject must build the library alone.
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
# The headers installed are exactly the public ones of the source tree.
installed=$(cd "$work/prefix/include" && find . -type f | sed 's|^\./||' | sort)
public=$(cd "$root/include" && find orvane -type f | sort)
if [[ $installed != "$public" ]]; then
  echo "package: the installed headers are not the public ones:" >&2
  diff <(echo "$public") <(echo "$installed") >&2 || true
  exit 1
fi
if grep -E '(^|/)(detail|posix|linux|windows|x86_64)/' <<<"$installed" >&2; then
  echo "package: private headers installed" >&2
  exit 1
fi

expected=$'red     green   \ndiscrete_set:22 invalid data\n'
for use in package subdirectory fetchcontent; do
  quietly cmake -S "$here/consumer" -B "$work/$use" -DORVANE_USE="$use" -DORVANE_SOURCE="$root" \
    -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_TYPE=Release
  quietly cmake --build "$work/$use" -j2
  # Beside the consumer, a subproject builds the library and nothing of orvane's own programs.
  if [[ $use != package ]]; then
    extra=$(cmake --build "$work/$use" --target help | sed -nE 's/^\.\.\. ([^ ]+).*/\1/p' |
      grep -vxE 'all|clean|depend|edit_cache|rebuild_cache|install|install/local|install/strip|list_install_components|consumer|orvane_lib|.*\.(o|obj|i|s)' || true)
    if [[ -n $extra ]]; then
      echo "package: the $use build has targets of orvane's own:" $extra >&2
      exit 1
    fi
  fi
  "$work/$use/consumer" >"$work/$use.out"
  if [[ $(cat "$work/$use.out"; echo .) != "$expected." ]]; then
    echo "package: the consumer built by $use wrote:" >&2
    od -c "$work/$use.out" >&2
    exit 1
  fi
  echo "package: consumer built with $use: ok"
done
