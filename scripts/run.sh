#!/usr/bin/env bash
# Installs what is missing, builds the program (without the test traps) and starts it.
# Without a display it runs under Xvfb inside Wine's desktop window and writes
# build/run/screenshot.png after a few seconds, then walks to the chart page of the report's
# second row and back (Down, Enter, Escape) for build/run/screenshot-chart.png and
# build/run/screenshot-back.png, then types 6000 on the report for the keyboard wizard's
# build/run/screenshot-wizard.png (ZQ_SHOT_WIZARD_TEXT=TEXT types another text), then walks the
# page keys on a typed code for build/run/screenshot-details.png and screenshot-kline.png
# (ZQ_SHOT_ROAD_CODE=CODE types another code), and the right information bar's value and
# ex-rights panels there for screenshot-right-values.png and screenshot-right-rights.png, and
# the formula manager for screenshot-formula-manager.png. Page
# files an earlier run saved in SelfDir are moved to build/run/SelfDir.last first, so the road
# starts from the built-in pages.
#   run.sh --quoteserver  also starts the loopback quote server (tools/quoteserver) on a free
#                         port, points the quotes site of Setting\Communication.ini at it and
#                         runs the program against it; its log is build/run/quoteserver.log.
#   ZQ_SHOT_CLICK=X,Y     (without a display) after the screenshot, clicks that point of the
#                         desktop window (88,14 opens the menu 分析) and writes
#                         build/run/screenshot-click.png a moment later. Several points,
#                         separated by blanks, are clicked in turn a second apart (a menu,
#                         then one of its items).
#   ZQ_SHOT_BUTTON=3      clicks those points with the right button instead (right of the page
#                         tabs, 418,117, opens the tab-group menu); ZQ_SHOT_WAIT=N waits N
#                         seconds before the second screenshot.
set -euo pipefail
quoteserver=0
if [ "${1:-}" = "--quoteserver" ]; then quoteserver=1; shift; fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
source "$root/scripts/wine-env.sh"
build="$root/build/run"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
      -DZQ_CHECKED=OFF -DZQ_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
# On first start the program folder gets the demo market (nothing is overwritten later).
demo_data() { (cd "$build/bin" && "$WINE" demodata.exe --if-absent) || echo "run.sh: the demo market was not written" >&2; }
# The server writes its own copy of the demo market (quoteserver-data) on its first start.
server_pid=
start_quoteserver() {
  [ $quoteserver -eq 1 ] || return 0
  local log="$build/quoteserver.log"
  (cd "$build/bin" && exec "$WINE" quoteserver.exe --accept-any --port 0 --client-folder .) >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 240); do
    if grep -q "points at" "$log" 2>/dev/null; then
      echo "run.sh: quote server on 127.0.0.1:$(sed -n 's/^port //p' "$log" | head -1) (log: $log)"
      return 0
    fi
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.5
  done
  echo "run.sh: the quote server did not start (see $log)" >&2
  exit 1
}
stop_quoteserver() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi; }
if [ -n "${DISPLAY:-}" ]; then
  zq_init_prefix
  demo_data
  if [ $quoteserver -eq 0 ]; then
    cd "$build/bin" && exec "$WINE" Peltomark.exe "$@"
  fi
  trap stop_quoteserver EXIT
  start_quoteserver
  cd "$build/bin" && "$WINE" Peltomark.exe "$@"
  exit 0
fi
trap 'stop_quoteserver; "$WINESERVER" -k 2>/dev/null || true; zq_stop_xvfb' EXIT
zq_start_xvfb
zq_init_prefix
demo_data
# The road expects the built-in pages: the page files an earlier run saved in SelfDir (a
# minute page kept on another stock, say) are moved to build/run/SelfDir.last, not deleted.
keep_last_pages() {
  local own="$build/bin/SelfDir" last="$build/SelfDir.last" file
  local saved=()
  for file in "$own"/*.qte "$own/页面设置.cfg"; do
    [ -e "$file" ] && saved+=("$file")
  done
  # Nothing saved: the last run's pages already kept stay as they are.
  [ ${#saved[@]} -gt 0 ] || return 0
  rm -rf "$last"
  mkdir -p "$last"
  mv -f "${saved[@]}" "$last/"
}
keep_last_pages
start_quoteserver
cd "$build/bin"
"$WINE" explorer /desktop=Peltomark,1024x768 Peltomark.exe "$@" &
sleep "${ZQ_SHOT_DELAY:-8}"
xwd -root -display "$DISPLAY" -out "$build/screenshot.xwd"
convert "$build/screenshot.xwd" "$build/screenshot.png"
rm -f "$build/screenshot.xwd"
echo "screenshot: $build/screenshot.png"
# The road to a chart page and back: shotkeys.exe (tools/shotkeys), in the same Wine desktop,
# posts Down and Enter to the report's grid, then Escape to the chart page.
shot() {
  xwd -root -display "$DISPLAY" -out "$build/screenshot.xwd"
  convert "$build/screenshot.xwd" -crop 1024x768+0+0 +repage "$build/$1"
  rm -f "$build/screenshot.xwd"
  echo "screenshot: $build/$1"
}
keys() { timeout 90 "$WINE" explorer /desktop=Peltomark,1024x768 shotkeys.exe "$@" || echo "run.sh: shotkeys $* failed" >&2; }
keys grid down return
sleep "${ZQ_SHOT_CHART_DELAY:-4}"
shot screenshot-chart.png
keys page escape
sleep 2
shot screenshot-back.png
# The keyboard wizard: the first digits of a demo Shanghai A share typed on the report, the
# shot while the wizard shows its rows, then Escape closes the wizard again.
keys grid type "${ZQ_SHOT_WIZARD_TEXT:-6000}"
sleep 2
shot screenshot-wizard.png
keys focus escape
# The page keys: a whole demo code typed on the report and Enter open its minute page, F1 its
# trade details (build/run/screenshot-details.png), Escape the chart again, F5 its day K-line
# (build/run/screenshot-kline.png), Escape the report.
sleep 1
keys grid type "${ZQ_SHOT_ROAD_CODE:-600000}"
keys focus return
sleep 3
keys page f1
sleep 3
shot screenshot-details.png
keys page escape
sleep 2
keys page f5
sleep 3
shot screenshot-kline.png
# The right information bar beside the K-line: a click on its 值 tab shows the value panel
# (build/run/screenshot-right-values.png), one on 配 the share's ex-rights events
# (screenshot-right-rights.png; 600000 has none, 600009 and 600048 are demo shares with some).
xdotool mousemove --sync 785 383 click 1
sleep 2
shot screenshot-right-values.png
xdotool mousemove --sync 785 329 click 1
sleep 1
shot screenshot-right-rights.png
keys page escape
sleep 1
# The formula manager, opened as the tool bar's 公式管理 does (command 30216 to the page
# frame), for build/run/screenshot-formula-manager.png; Escape hides it again.
keys frame command 30216
sleep 2
shot screenshot-formula-manager.png
keys focus escape
sleep 1
if [ -n "${ZQ_SHOT_CLICK:-}" ]; then
  for point in $ZQ_SHOT_CLICK; do
    xdotool mousemove --sync "${point%,*}" "${point#*,}" click "${ZQ_SHOT_BUTTON:-1}"
    sleep 1
  done
  sleep "${ZQ_SHOT_WAIT:-1}"
  xwd -root -display "$DISPLAY" -out "$build/screenshot.xwd"
  convert "$build/screenshot.xwd" -crop 1024x768+0+0 +repage "$build/screenshot-click.png"
  rm -f "$build/screenshot.xwd"
  echo "screenshot: $build/screenshot-click.png"
fi
