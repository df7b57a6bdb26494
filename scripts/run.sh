#!/usr/bin/env bash
# Installs what is missing, builds the program (without the test traps) and starts it.
# Without a display it runs under Xvfb inside Wine's desktop window and writes
# build/run/screenshot.png after a few seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/wine-env.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
# On first start the program folder gets the demo market (nothing is overwritten later).
demo_data() { (cd "$build/bin" && "$WINE" demodata.exe --if-absent) || echo "run.sh: the demo market was not written" >&2; }
if [ -n "${DISPLAY:-}" ]; then
  zq_init_prefix
  demo_data
  cd "$build/bin" && exec "$WINE" Peltomark.exe "$@"
fi
trap '"$WINESERVER" -k 2>/dev/null || true; zq_stop_xvfb' EXIT
zq_start_xvfb
zq_init_prefix
demo_data
cd "$build/bin"
"$WINE" explorer /desktop=Peltomark,1024x768 Peltomark.exe "$@" &
sleep "${ZQ_SHOT_DELAY:-8}"
xwd -root -display "$DISPLAY" -out "$build/screenshot.xwd"
convert "$build/screenshot.xwd" "$build/screenshot.png"
rm -f "$build/screenshot.xwd"
echo "screenshot: $build/screenshot.png"
