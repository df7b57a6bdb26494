#!/usr/bin/env bash
# Builds the K-line figures' and the K-line page's benchmarks without the test build's traps
# (build/bench/) and runs them under Wine: chartlib/objects/bench/run.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target chart_bench kline_page_bench demodata
cd "$build/bin"
"$root/scripts/wine-run.sh" ./chart_bench.exe "$@"
exec "$root/scripts/wine-run.sh" ./kline_page_bench.exe
