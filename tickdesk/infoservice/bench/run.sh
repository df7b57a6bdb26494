#!/usr/bin/env bash
# Builds the ticker benchmark without the test build's traps (build/bench/) and runs it under
# Wine: tickdesk/infoservice/bench/run.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
target="${ZQ_BENCH_TARGET:-dynnews_bench}"
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target "$target"
cd "$build/bin"
exec "$root/scripts/wine-run.sh" "./$target.exe" "$@"
