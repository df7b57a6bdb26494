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
# Popups that Wine maps as override-redirect windows (tips) come out black in a capture of the
# root under Xvfb: each shown one is captured on its own and laid over the picture in its place,
# the lowest first (the tree lists the top one first).
xwininfo -root -tree -display "$DISPLAY" | awk '$1 ~ /^0x/ && $NF ~ /^\+-?[0-9]+\+-?[0-9]+$/ {print $1, $NF}' | tac |
while read -r id place; do
  info="$(xwininfo -id "$id" -display "$DISPLAY" 2>/dev/null)" || continue
  grep -q "Override Redirect State: yes" <<<"$info" && grep -q "Map State: IsViewable" <<<"$info" || continue
  [ "$(awk '/Width:/ {print $2}' <<<"$info")" -gt 1 ] || continue
  xwd -id "$id" -display "$DISPLAY" -out "$build/$shot.popup.xwd" 2>/dev/null || continue
  convert "$build/$shot.png" "$build/$shot.popup.xwd" -geometry "$place" -composite "$build/$shot.png"
  rm -f "$build/$shot.popup.xwd"
done
echo "screenshot: $build/$shot.png"
