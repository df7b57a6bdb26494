#!/usr/bin/env bash
# Builds the source view's and the keyboard wizard's benchmarks without the test build's traps (build/bench/) and runs it
# under Wine: formulaui/manager/bench/run.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
build="$root/build/bench"
bash "$root/scripts/install-deps.sh"
export ZQ_WINEPREFIX="$build/wineprefix"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-4}" --target source_view_bench keyboard_wizard_bench
cd "$build/bin"
"$root/scripts/wine-run.sh" ./source_view_bench.exe "$@"
exec "$root/scripts/wine-run.sh" ./keyboard_wizard_bench.exe
