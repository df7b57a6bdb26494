#!/usr/bin/env bash
# Installs what is missing, builds the program (without the test traps) and starts it.
# Without a display it runs under Xvfb inside Wine's desktop window and writes
# build/run/screenshot.png once the report has painted, then walks to the chart page of the
# report's second row and back (Down, Enter, Escape) for build/run/screenshot-chart.png and
# build/run/screenshot-back.png, then types 6000 on the report for the keyboard wizard's
# build/run/screenshot-wizard.png (ZQ_SHOT_WIZARD_TEXT=TEXT types another text), then walks the
# page keys on a typed code for build/run/screenshot-minute.png, screenshot-details.png and
# screenshot-kline.png (ZQ_SHOT_ROAD_CODE=CODE types another code), the right information
# bar's value and ex-rights panels there for screenshot-right-values.png and
# screenshot-right-rights.png. Each
# shot waits for the screen to paint (at most ZQ_SHOT_TIMEOUT seconds, 60); one that never
# paints is an error, and the run exits 1. Page
# files an earlier run saved in SelfDir are moved to build/run/SelfDir.last first, so the road
# starts from the built-in pages.
#   run.sh --quoteserver  also starts the loopback quote server (tools/quoteserver) on a free
#                         port, points the quotes site of Setting\Communication.ini at it and
#                         runs the program against it; its log is build/run/quoteserver.log.
#   run.sh --docs         (without a display) copies the report, minute and K-line shots to
#                         docs/report.png, docs/minute.png and docs/kline.png, the README's
#                         pictures.
#   ZQ_SHOT_CLICK=X,Y     (without a display) after the road, clicks that point of the
#                         desktop window (88,14 opens the menu 分析) and writes
#                         build/run/screenshot-click.png once the screen has changed. Several
#                         points, separated by blanks, are clicked in turn (a menu, then one of
#                         its items).
#   ZQ_SHOT_BUTTON=3      clicks those points with the right button instead (right of the page
#                         tabs, 418,117, opens the tab-group menu).
set -euo pipefail
quoteserver=0 docs=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quoteserver) quoteserver=1; shift ;;
    --docs) docs=1; shift ;;
    *) break ;;
  esac
done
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
# The waits poll the screen instead of sleeping a fixed time: each waits, at most
# ZQ_SHOT_TIMEOUT seconds (60), until the desktop window shows what it waits for and has
# stopped changing. The bottom of the window (status bar: clock and tickers) is left out.
limit=${ZQ_SHOT_TIMEOUT:-60}
failed=0
grab() { xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop 1024x728+0+0 +repage "$@"; }
screen_hash() { grab rgb:- | md5sum | cut -d' ' -f1; }
# The colours of the report's rows area: a few on an empty desktop, frame or grid; dozens once
# the rows show their codes, names and prices in their colours.
rows_colours() { grab -crop 980x520+20+160 +repage -format %k info:; }
# settled WHAT TEST...: polls twice a second until TEST holds and three polls in a row show
# the same screen; a screen that TEST accepts but that keeps moving (pushed quotes, a caret)
# counts after 5 s. Prints an error and fails when TEST never holds.
settled() {
  local what=$1 last="" same=0 since=0 now
  shift
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    now="$(screen_hash)"
    if "$@" "$now"; then
      [ $since -gt 0 ] || since=$SECONDS
      if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
      if [ $same -ge 2 ] || [ $((SECONDS - since)) -ge 5 ]; then return 0; fi
    fi
    last=$now
    sleep 0.5
  done
  echo "run.sh: $what did not paint within $limit s" >&2
  failed=1
  return 1
}
report_painted() { [ "$(rows_colours)" -ge 20 ]; }
changed_from() { [ "$2" != "$1" ]; }
# after WHAT COMMAND...: runs the command (a key, a click) and waits for the screen to change
# from what it showed before and settle.
after() {
  local what=$1 before
  shift
  before="$(screen_hash)"
  "$@"
  settled "$what" changed_from "$before" || true
}
shot() {
  xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop 1024x768+0+0 +repage "$build/$1"
  echo "screenshot: $build/$1"
}
if ! settled "the report" report_painted; then
  shot screenshot.png
  exit 1
fi
shot screenshot.png
# The road to a chart page and back: shotkeys.exe (tools/shotkeys), in the same Wine desktop,
# posts Down and Enter to the report's grid, then Escape to the chart page.
# A page that has just painted may not have its target window active yet (exit code 2):
# that is tried again, for at most 10 s.
keys() {
  local rc tries=0
  while :; do
    rc=0
    timeout 90 "$WINE" explorer /desktop=Peltomark,1024x768 shotkeys.exe "$@" || rc=$?
    [ $rc -eq 2 ] && [ $tries -lt 20 ] || break
    tries=$((tries + 1))
    sleep 0.5
  done
  [ $rc -eq 0 ] || echo "run.sh: shotkeys $* failed" >&2
}
after "the chart page" keys grid down return
shot screenshot-chart.png
after "the report again" keys page escape
shot screenshot-back.png
# The keyboard wizard: the first digits of a demo Shanghai A share typed on the report, the
# shot while the wizard shows its rows, then Escape closes the wizard again.
after "the keyboard wizard" keys grid type "${ZQ_SHOT_WIZARD_TEXT:-6000}"
shot screenshot-wizard.png
after "the report without the wizard" keys focus escape
# The page keys: a whole demo code typed on the report and Enter open its minute page, F1 its
# trade details (build/run/screenshot-details.png), Escape the chart again, F5 its day K-line
# (build/run/screenshot-kline.png), Escape the report.
after "the wizard with the code" keys grid type "${ZQ_SHOT_ROAD_CODE:-600000}"
after "the minute page" keys focus return
shot screenshot-minute.png
after "the trade details" keys page f1
shot screenshot-details.png
after "the minute page again" keys page escape
after "the K-line page" keys page f5
shot screenshot-kline.png
# The right information bar beside the K-line: a click on its 值 tab shows the value panel
# (build/run/screenshot-right-values.png), one on 配 the share's ex-rights events
# (screenshot-right-rights.png; 600000 has none, 600009 and 600048 are demo shares with some).
after "the value panel" xdotool mousemove --sync 785 383 click 1
shot screenshot-right-values.png
after "the ex-rights panel" xdotool mousemove --sync 785 329 click 1
shot screenshot-right-rights.png
after "the report from the K-line" keys page escape
if [ -n "${ZQ_SHOT_CLICK:-}" ]; then
  for point in $ZQ_SHOT_CLICK; do
    after "the click at $point" xdotool mousemove --sync "${point%,*}" "${point#*,}" click "${ZQ_SHOT_BUTTON:-1}"
  done
  shot screenshot-click.png
fi
# --docs: the README's pictures, refreshed from this run.
if [ $docs -eq 1 ] && [ $failed -eq 0 ]; then
  cp "$build/screenshot.png" "$root/docs/report.png"
  cp "$build/screenshot-minute.png" "$root/docs/minute.png"
  cp "$build/screenshot-kline.png" "$root/docs/kline.png"
  echo "run.sh: docs/report.png, docs/minute.png and docs/kline.png refreshed"
fi
exit $failed
