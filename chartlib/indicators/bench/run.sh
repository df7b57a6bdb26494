#!/usr/bin/env bash
# Builds the indicator benchmarks without the test build's traps (build/bench/) and runs one
# under Wine: chartlib/indicators/bench/run.sh screening (the screening run over the demo
# market and 5,000 securities), chartlib/indicators/bench/run.sh sort (the technical sort of two
# statistic columns and MACD over the same), chartlib/indicators/bench/run.sh series (the indicator series
# over a demo stock's 2,500 day bars), chartlib/indicators/bench/run.sh minute (the minute trend
# and volume figures), chartlib/indicators/bench/run.sh painter (the figure painter's repaint of
# 5,000 day bars), or with no argument the chart painter's benchmark and then the series'.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
if [ "${1:-}" = screening ] || [ "${1:-}" = sort ]; then
  cmake --build "$build" -j "${ZQ_JOBS:-4}" --target screening_bench demodata
  cd "$build/bin"
  exec "$root/scripts/wine-run.sh" ./screening_bench.exe "$@"
fi
if [ "${1:-}" = minute ]; then
  cmake --build "$build" -j "${ZQ_JOBS:-4}" --target minute_bench
  cd "$build/bin"
  exec "$root/scripts/wine-run.sh" ./minute_bench.exe
fi
if [ "${1:-}" = painter ]; then
  cmake --build "$build" -j "${ZQ_JOBS:-4}" --target painter_bench
  cd "$build/bin"
  exec "$root/scripts/wine-run.sh" ./painter_bench.exe
fi
if [ "${1:-}" = series ]; then
  cmake --build "$build" -j "${ZQ_JOBS:-4}" --target series_bench demodata
  cd "$build/bin"
  exec "$root/scripts/wine-run.sh" ./series_bench.exe
fi
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target indicators_bench series_bench demodata
cd "$build/bin"
"$root/scripts/wine-run.sh" ./indicators_bench.exe "$@"
exec "$root/scripts/wine-run.sh" ./series_bench.exe
