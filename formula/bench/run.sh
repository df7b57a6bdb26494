#!/usr/bin/env bash
# Builds the formula benchmark without the test build's traps (build/bench/) and runs it under
# Wine: formula/bench/run.sh. With the tulind npm package's C sources (fetched with npm into
# build/tulip/ on first use; ZQ_TULIP=0 skips them) each row is run side by side with its C
# counterpart.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
tulip=""
if [ "${ZQ_TULIP:-1}" != 0 ]; then
  tulip="$root/build/tulip/package/external/tiamalgamation.c"
  if [ ! -f "$tulip" ]; then
    mkdir -p "$root/build/tulip"
    (cd "$root/build/tulip" && npm pack tulind >/dev/null && tar xzf tulind-*.tgz)
  fi
  [ -f "$tulip" ] || { echo "no $tulip: run with ZQ_TULIP=0 for the engine alone" >&2; exit 2; }
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release -DZQ_TULIP_SOURCE="$tulip" >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target formula_bench
cd "$build/bin"
exec "$root/scripts/wine-run.sh" ./formula_bench.exe "$@"
