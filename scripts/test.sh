#!/usr/bin/env bash
# Installs what is missing, builds the checked test build and runs every test under Wine.
# Extra arguments go to ctest (for example: -R classlib).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/wine-env.sh"
build="$root/build/test"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=ON -DCMAKE_BUILD_TYPE=Checked >/dev/null
start=$SECONDS
cmake --build "$build" -j "$jobs"
# Measured with taskset -c 0,1 from a fresh clone (CI allows 5,400 s): with an empty ccache the
# build took 1,509 s and the tests 473 s, about 2,000 s in all (main before: 4,303 s); after
# another clone had built the same commit, 799 s in all (build 275 s, tests 508 s).
echo "time: build $((SECONDS - start)) s on $jobs cores; on 2 cores: cold 1,509 s build + 473 s tests, after another clone built it 275 s + 508 s (the tests' time is CTest's total below)"

cleanup() { "$WINESERVER" -k 2>/dev/null || true; zq_stop_xvfb; }
trap cleanup EXIT
zq_start_xvfb
zq_init_prefix
"$WINESERVER" -p
# Wine's background services start with the first program; start them here, away from
# CTest's output pipes, which they would otherwise hold open.
"$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
# So does the desktop process (explorer.exe /desktop), which the first program that needs the
# desktop starts with that program's error output, and which ends soon after the last
# program using the desktop: started by a test, it would hold that test's pipe open until the
# last window program of the run ended, and CTest would wait for that test as if it hung at
# its end. A program that only waits (ping on the loopback, an echo a second) keeps the desktop
# in use for the whole run, and a window call starts the desktop and waits until it serves.
"$WINE" ping -n 1000000 127.0.0.1 </dev/null >/dev/null 2>&1 &
"$WINE" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
# CTest starts the tests it knows to be long first, so that none of them starts last and keeps
# one core busy alone. A fresh build folder has no history yet: it starts from
# scripts/test-costs.txt (each test's seconds in a run on 2 cores; a test it does not name starts
# last until it has a history; refresh the file from the CTestCostData.txt of such a run).
costs="$build/Testing/Temporary/CTestCostData.txt"
if [ ! -f "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  cp "$root/scripts/test-costs.txt" "$costs"
fi
# The tests mostly wait on windows, timers and other processes (two cores run at about a third
# of their time under -j2), so CTest runs three test programs a core, but no more than 16 at once:
# on a large machine more would only load the one wineserver and X display they share.
parallel=$((jobs * 3)); [ "$parallel" -gt 16 ] && parallel=16
ctest --test-dir "$build" --output-on-failure -j "$parallel" "$@"
