#!/usr/bin/env bash
# Builds the back-test benchmark without the test build's traps (build/bench/) and runs it under
# Wine: the two-average trading system over the demo market in both capital models and its 5 x 5
# optimisation (see tools/README.md); "run.sh report" times the result dialog over the
# whole-market result instead, "run.sh wizard" the test wizard on ⑤ from 执行 to 评测结果 shown.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target backtestbench demodata
cd "$build/bin"
exec "$root/scripts/wine-run.sh" ./backtestbench.exe "$@"
