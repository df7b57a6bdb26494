#!/usr/bin/env bash
# Builds one windowed target, starts it inside Wine's desktop window under Xvfb and writes a
# screenshot, for a person to look at what a window shows.
#   scripts/screenshot.sh TARGET [seconds [arguments...]]   e.g. scripts/screenshot.sh skin_demo
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 TARGET [seconds]" >&2; exit 2; }
target=$1 delay=${2:-6}
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="$root/build/dev-shot"
export ZQ_WINEPREFIX="$build/wineprefix"
unset DISPLAY
source "$root/scripts/wine-env.sh"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${ZQ_JOBS:-$(nproc)}" --target "$target"
trap '"$WINESERVER" -k 2>/dev/null || true; zq_stop_xvfb' EXIT
zq_start_xvfb
zq_init_prefix
cd "$build/bin"
"$WINE" explorer /desktop=Shot,800x600 "$target.exe" "${@:3}" &
sleep "$delay"
shot="$target${3:+_$3}"
xwd -root -display "$DISPLAY" -out "$build/$shot.xwd"
convert "$build/$shot.xwd" "$build/$shot.png"
rm -f "$build/$shot.xwd"
echo "screenshot: $build/$shot.png"
