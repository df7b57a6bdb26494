#!/usr/bin/env bash
# Builds the condition selection's benchmarks without the test build's traps (build/bench/) and
# runs it under Wine: formulaui/screening/bench/run.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target condition_selection_bench screening_road_bench
cd "$build/bin"
# (1) the dialog's side alone; (2) the whole road through the frame's calculation service.
"$root/scripts/wine-run.sh" ./condition_selection_bench.exe "$@"
exec "$root/scripts/wine-run.sh" ./screening_road_bench.exe "$@"
