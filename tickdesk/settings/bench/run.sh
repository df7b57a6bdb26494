#!/usr/bin/env bash
# Builds the download window's benchmark without the test build's traps (build/bench/) and runs
# it under Wine: tickdesk/settings/bench/run.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target download_bench
cd "$build/bin"
exec "$root/scripts/wine-run.sh" ./download_bench.exe
