#!/usr/bin/env bash
# Installs what is missing, builds the program (without the test traps) and starts it.
# Without a display it runs under Xvfb inside Wine's desktop window and writes
# build/run/screenshot.png once the report has painted, then walks to the chart page of the
# report's second row and back (Down, Enter, Escape) for build/run/screenshot-chart.png and
# build/run/screenshot-back.png, then types 6 on the report for the keyboard wizard's
# build/run/screenshot-wizard.png (ZQ_SHOT_WIZARD_TEXT=TEXT types another text), then walks the
# page keys on a typed code for build/run/screenshot-minute.png, screenshot-details.png and
# screenshot-kline.png (ZQ_SHOT_ROAD_CODE=CODE types another code), the right information
# bar's value and ex-rights panels there for screenshot-right-values.png and
# screenshot-right-rights.png, the K-line's data maintenance window (screenshot-data-maintain.png)
# and the ex-rights and finance data manager (screenshot-exrights.png), on a fresh K-line
# 未来预测 with a 5 % bar applied (screenshot-forecast-dialog.png, screenshot-forecast.png),
# 更改图标 after 导出 (screenshot-change-icon.png, the icon as hqicon.png) and 用户反馈 with a text
# (screenshot-feedback.png, sent to the server with --quoteserver); with --quoteserver the open 资讯 menu for
# build/run/screenshot-info-menu.png and the information folder after its item was chosen for
# build/run/infodata.txt, the alarm road, and the information browser of a pushed commentary
# item for build/run/screenshot-commentary.png, its 加入收藏夹 and 查找 for
# screenshot-favorite-added.png and screenshot-info-search.png, the grade wizard's matrix for
# build/run/screenshot-service-grade.png; and at the end the formula manager for
# screenshot-formula-manager.png, its trees' menu over KDJ (screenshot-formula-menu.png) and KDJ
# deleted into 回收站 (screenshot-formula-bin.png), the editor of 新建 with a compile error
# (screenshot-formula-editor.png), 引入 of a formula file into its import dialog
# (screenshot-formula-import.png), then 交易优选 with its first trading system
# tested (screenshot-exch-optimize.png) and 系统测试... walked to ⑤ with 000001 and 600000
# (screenshot-backtest-wizard.png) and run into 评测结果 (screenshot-backtest-result.png), before it the indicator combinations page of
# 定义画面... for screenshot-indicator-combinations.png, and 加入到板块... making 我的板块 for
# screenshot-add-to-block.png and 所属板块... on a chart for screenshot-block-include.png; back on
# the report after the chart page the display fields dialog for screenshot-fields.png and the
# report with 振幅 added for screenshot-fields-report.png, then MA's lines added as formula columns
# for screenshot-formula-columns.png; at the end 综合选股 with 均线多头 chosen
# (screenshot-screening.png) and the report of block 条件选股 after its run
# (screenshot-screening-result.png); 板块分析 with its results (screenshot-block-analysis.png). Each
# shot waits for the screen to paint (at most ZQ_SHOT_TIMEOUT seconds, 60); one that never
# paints is an error, and the run exits 1. Page
# files an earlier run saved in SelfDir are moved to build/run/SelfDir.last first, so the road
# starts from the built-in pages.
#   run.sh --quoteserver  also starts the loopback quote server (tools/quoteserver) on a free
#                         port, points the quotes site of Setting\Communication.ini at it and
#                         runs the program against it; its log is build/run/quoteserver.log.
#   run.sh --login        as --quoteserver, but the server knows one user, demo with password
#                         demo, and automatic login is off: the program asks for the login
#                         at start in its login dialog. Without a display the road picks
#                         本机演示, types demo and demo (build/run/screenshot-login.png) and
#                         clicks 登录; the report then takes its quotes from the server as with
#                         automatic login. Then 全部重新连接... and the dialog's 优选服务器 rank
#                         本机演示, 本机备用 and 推送站点 (the same server; the last one its
#                         settings block adds at the login) and 本机停用 (nothing listens)
#                         (build/run/screenshot-server-test.png), and 本机演示 logs in again.
#   run.sh --docs         (without a display) copies the report, minute and K-line shots to
#                         docs/report.png, docs/minute.png and docs/kline.png, the README's
#                         pictures; with --quoteserver also the open 资讯 menu's shot to
#                         docs/info-menu.png and the commentary's browser to docs/commentary.png.
#   ZQ_SHOT_CLICK=X,Y     (without a display) after the road, clicks that point of the
#                         desktop window (88,14 opens the menu 分析) and writes
#                         build/run/screenshot-click.png once the screen has changed. Several
#                         points, separated by blanks, are clicked in turn (a menu, then one of
#                         its items).
#   ZQ_SHOT_BUTTON=3      clicks those points with the right button instead (right of the page
#                         tabs, 418,117, opens the tab-group menu).
set -euo pipefail
quoteserver=0 docs=0 login=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quoteserver) quoteserver=1; shift ;;
    --login) quoteserver=1; login=1; shift ;;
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
  local who=(--accept-any)
  if [ $login -eq 1 ]; then
    # The demo account, for the login dialog; the server refuses any other login.
    printf 'demo=demo\n' >"$build/bin/quoteserver-users.txt"
    who=(--users quoteserver-users.txt --manual-login --client-test-sites)
  fi
  (cd "$build/bin" && exec "$WINE" quoteserver.exe "${who[@]}" --port 0 --client-folder . --settings "quoteserver-data\\settings.ini") >"$log" 2>&1 &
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
# The loopback server points the quotes site of Setting\Communication.ini at its own port, where
# nothing listens once it has stopped: a --quoteserver run keeps the file as it was before in
# build/run/Communication.ini.plain, and a later run without the server puts it back, so that
# the program does not keep asking for a login at a dead port.
site_settings() {
  local ini="$build/bin/Setting/Communication.ini" kept="$build/Communication.ini.plain"
  if [ $quoteserver -eq 1 ]; then
    if [ -e "$ini" ] && [ ! -e "$kept" ]; then cp -f "$ini" "$kept"; fi
  elif [ -e "$kept" ]; then
    mv -f "$kept" "$ini"
  fi
}
stop_quoteserver() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi; }
if [ -n "${DISPLAY:-}" ]; then
  zq_init_prefix
  demo_data
  site_settings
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
site_settings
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
# The alarm road adds 600000 to the watched stocks: an earlier run's HqAlarm.Dat is moved to
# build/run/HqAlarm.Dat.last, so that the road starts from no watched stock.
if [ $quoteserver -eq 1 ] && [ -e "$build/bin/Setting/HqAlarm.Dat" ]; then
  mv -f "$build/bin/Setting/HqAlarm.Dat" "$build/HqAlarm.Dat.last"
fi
# The block road makes the block 我的板块: an earlier run's file is moved to
# build/run/我的板块.blk.last and its key leaves Block\UsrDefblock.def (a GBK file).
if [ -e "$build/bin/Block/我的板块.blk" ]; then
  mv -f "$build/bin/Block/我的板块.blk" "$build/我的板块.blk.last"
fi
if [ -e "$build/bin/Block/UsrDefblock.def" ]; then
  key=$(printf '我的板块' | iconv -f UTF-8 -t GBK)
  LC_ALL=C sed -i "/^${key}=/d" "$build/bin/Block/UsrDefblock.def"
fi
# The fields road makes the field group 演示字段: an earlier run's section leaves
# Setting\TableColGroup.cfg (a GBK file), so that the dialog offers the name afresh.
if [ -e "$build/bin/Setting/TableColGroup.cfg" ]; then
  group=$(printf '[演示字段]' | iconv -f UTF-8 -t GBK)
  LC_ALL=C awk -v g="$group" '{ line = $0; sub(/\r$/, "", line) }
    line == g { skip = 1; next } skip && line ~ /^\[/ { skip = 0 } !skip' \
    "$build/bin/Setting/TableColGroup.cfg" >"$build/bin/Setting/TableColGroup.cfg.new" &&
    mv -f "$build/bin/Setting/TableColGroup.cfg.new" "$build/bin/Setting/TableColGroup.cfg"
fi
# The outside-programs road adds 记事本: an earlier run's rows of that title leave the sections
# 外部程序 and 外部委托设置 of Setting\Peltomark.ini (a GBK file), so that the list holds one of
# them after the road (the page numbers its rows afresh when it saves); other rows stay.
if [ -e "$build/bin/Setting/Peltomark.ini" ]; then
  programs=$(printf '[外部程序]' | iconv -f UTF-8 -t GBK)
  trading=$(printf '[外部委托设置]' | iconv -f UTF-8 -t GBK)
  notepad=$(printf '记事本;' | iconv -f UTF-8 -t GBK)
  LC_ALL=C awk -v p="$programs" -v t="$trading" -v n="$notepad" '{ line = $0; sub(/\r$/, "", line) }
    line ~ /^\[/ { inside = line == p || line == t }
    inside && index(line, "=") && index(substr(line, index(line, "=") + 1), n) == 1 { next } 1' \
    "$build/bin/Setting/Peltomark.ini" >"$build/bin/Setting/Peltomark.ini.new" &&
    mv -f "$build/bin/Setting/Peltomark.ini.new" "$build/bin/Setting/Peltomark.ini"
fi
# The formula road deletes KDJ into 回收站: an earlier run's Setting\技术指标.exp is moved to
# build/run/技术指标.exp.last, and the program's start writes the default tree again.
if [ -e "$build/bin/Setting/技术指标.exp" ]; then
  mv -f "$build/bin/Setting/技术指标.exp" "$build/技术指标.exp.last"
fi
# The test wizard keeps its settings, its list of stocks among them, in Setting\exchsetting.cfg:
# an earlier run's file is moved to build/run/exchsetting.cfg.last, so that the wizard starts
# from its defaults (the list holds 000001 alone) and ④ adds what the road types.
if [ -e "$build/bin/Setting/exchsetting.cfg" ]; then
  mv -f "$build/bin/Setting/exchsetting.cfg" "$build/exchsetting.cfg.last"
fi
start_quoteserver
cd "$build/bin"
"$WINE" explorer /desktop=Peltomark,1024x768 Peltomark.exe "$@" &
# The program's launcher makes the Wine desktop; shotkeys' launcher started before it is up
# races it for the desktop, and then no desktop may come at all.
for _ in $(seq 1 240); do
  xwininfo -root -tree -display "$DISPLAY" 2>/dev/null | grep -q '"Peltomark - Wine desktop"' && break
  sleep 0.25
done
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
# find_pixel KIND X Y W H: the screen point of a pixel in the box, the rightmost found.
# body: the falling candles' fill (#00FFE6) two pixels to either side too, inside a body;
# line: a pixel of an indicator line or stick, neither the black ground nor the red grid.
find_pixel() {
  grab -crop "${4}x${5}+${2}+${3}" +repage txt:- | awk -v kind="$1" -v ox="$2" -v oy="$3" '
    function byte(h) { return (index("0123456789ABCDEF", substr(h, 1, 1)) - 1) * 16 + index("0123456789ABCDEF", substr(h, 2, 1)) - 1 }
    /^[0-9]+,[0-9]+:/ {
      split($1, xy, /[,:]/); x = xy[1] + 0; y = xy[2] + 0
      c = ""; for (i = 2; i <= NF; i++) if ($i ~ /^#/) { c = toupper(substr($i, 2, 6)); break }
      colour[x "," y] = c
    }
    END {
      best = ""; bx = -1
      for (p in colour) {
        split(p, xy, ","); x = xy[1] + 0; y = xy[2] + 0; c = colour[p]
        if (kind == "body") {
          ok = c == "00FFE6" && colour[(x - 2) "," y] == c && colour[(x + 2) "," y] == c
        } else {
          g = byte(substr(c, 3, 2)); b = byte(substr(c, 5, 2))
          ok = c != "" && c != "000000" && !(g < 80 && b < 80)
        }
        if (ok && x > bx) { bx = x; best = (x + ox) "," (y + oy) }
      }
      print best
    }'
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
# window_id NAME: the X window of the program's top-level window NAME, the topmost of that
# name. The whole quoted name is compared: a caption may hold blanks ("数据维护 （...）").
window_id() {
  # A name ending in "*" stands for every caption that begins with the rest.
  local n="\"$1\":"
  [ "${1%\*}" != "$1" ] && n="\"${1%\*}"
  xwininfo -root -tree -display "$DISPLAY" | awk -v n="$n" '
    $1 ~ /^0x/ { rest = $0; sub(/^ *0x[0-9a-f]+ /, "", rest); if (index(rest, n) == 1) { print $1; exit } }'
}
# shotkeys ARGS...: tools/shotkeys in the program's Wine desktop, answering shotkeys' own exit
# code. The desktop's launcher answers 0 whatever the program returns, and once the program's
# desktop is up it returns at once with shotkeys still running: shotkeys writes its code
# beside itself at its end, and that is waited for (at most 90 s; 1 when none comes).
shotkeys() {
  local code_file="$build/bin/shotkeys-rc.txt" code="" i
  rm -f "$code_file"
  timeout 90 "$WINE" explorer /desktop=Peltomark,1024x768 shotkeys.exe "$@" || true
  for i in $(seq 1 900); do
    [ -s "$code_file" ] && break
    sleep 0.1
  done
  [ -s "$code_file" ] && code=$(tr -dc 0-9 <"$code_file")
  return "${code:-1}"
}
# shot_window NAME FILE: as shot, with the program's shown top-level windows laid over the
# capture from the lowest to the topmost, the window NAME among them. Wine's desktop draws such
# a pop-up in an X window of its own, which the capture of the root leaves black (the README's
# note on pop-ups); their own pictures are what a person sees.
shot_window() {
  local name=$1 file=$2 rc deadline=$((SECONDS + limit))
  # Only a window that lies above the main window is what a person sees. shotkeys waits 10 s
  # for it; a loaded machine may take longer to open it, so that is asked again up to the limit.
  while :; do
    rc=0
    shotkeys above "$name" || rc=$?
    [ $rc -eq 3 ] && [ $SECONDS -lt $deadline ] || break
  done
  # A window just shown or just turned to another page may not have its picture (its caption,
  # say) on the screen yet: its picture is waited for to stay the same for two polls.
  [ $rc -ne 0 ] || window_steady "$name"
  shot "$file" >/dev/null
  if [ $rc -ne 0 ]; then
    echo "run.sh: \"$name\" is not shown above the main window for $file" >&2
    failed=1
    return 1
  fi
  [ -n "$(window_id "$name")" ] || { echo "run.sh: no window \"$name\" for $file" >&2; failed=1; return 1; }
  lay_popups "$file"
  echo "screenshot: $build/$file"
}
# window_steady NAME: until the picture of the program's window NAME is the same in two polls
# half a second apart, at most 10 s (a caret may keep it moving).
window_steady() {
  local last="" now i
  for i in $(seq 1 20); do
    now="$(window_hash "$1" || true)"
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
}
# lay_popups FILE: the picture of each shown top-level window of the program but its main
# window (dialogs, a box, the keyboard wizard, a menu) laid over FILE where it stands, the lowest
# first, so that one over another covers it.
lay_popups() {
  local file=$1 id at
  # xwininfo lists the desktop's windows from the topmost down.
  xwininfo -root -tree -display "$DISPLAY" | awk '
      /\("peltomark.exe" "peltomark.exe"\)/ && !/"Peltomark":/ && !/"Default IME":/ { print $1 }' |
    tac | while read -r id; do
      xwininfo -id "$id" -display "$DISPLAY" | grep -q 'Map State: IsViewable' || continue
      at=$(xwininfo -id "$id" -display "$DISPLAY" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print "+" x "+" y }')
      xwd -id "$id" -silent -display "$DISPLAY" | convert "$build/$file" xwd:- -geometry "$at" -composite "$build/$file"
    done
}
# lay_window NAME FILE: the picture of the program's top-level window NAME laid over FILE where
# it stands on the screen (a message box over the dialog shot_window took, say).
lay_window() {
  local name=$1 file=$2 id at
  id=$(window_id "$name")
  if [ -z "$id" ]; then
    echo "run.sh: no window \"$name\" for $file" >&2
    failed=1
    return 1
  fi
  at=$(xwininfo -id "$id" -display "$DISPLAY" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print "+" x "+" y }')
  xwd -id "$id" -silent -display "$DISPLAY" | convert "$build/$file" xwd:- -geometry "$at" -composite "$build/$file"
}
# wizard_window: the X window of the shown keyboard wizard, if any. It has no caption: it is the
# topmost shown pop-up of the program without a name that is large enough to hold its list.
wizard_window() {
  xwininfo -root -tree -display "$DISPLAY" | awk '/\(has no name\): \("peltomark.exe"/ {
      split($7, g, /[x+]/); if (g[1] >= 120 && g[2] >= 150) print $1 }' | while read -r w; do
    xwininfo -id "$w" -display "$DISPLAY" | grep -q 'Map State: IsViewable' && { echo "$w"; break; }
  done || true
}
# wizard_shot FILE: as shot once the keyboard wizard shows (at most ZQ_SHOT_TIMEOUT seconds),
# with its picture laid over the capture, which leaves its own X window black.
wizard_shot() {
  local file=$1 id="" at deadline=$((SECONDS + limit))
  while [ -z "$id" ] && [ $SECONDS -lt $deadline ]; do
    id=$(wizard_window)
    [ -n "$id" ] || sleep 0.5
  done
  shot "$file"
  if [ -z "$id" ]; then
    echo "run.sh: no keyboard wizard shown for $file" >&2
    failed=1
    return 1
  fi
  at=$(xwininfo -id "$id" -display "$DISPLAY" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print "+" x "+" y }')
  xwd -id "$id" -silent -display "$DISPLAY" | convert "$build/$file" xwd:- -geometry "$at" -composite "$build/$file"
}
window_hash() {
  local id
  id=$(window_id "$1")
  [ -n "$id" ] && xwd -id "$id" -silent -display "$DISPLAY" 2>/dev/null | md5sum | cut -c1-32
}
# after_window NAME WHAT COMMAND...: as after, for the program's pop-up NAME: its picture has
# changed and then stayed the same for three polls. A closing dialog over it changes its
# picture before the pop-up itself repaints, so the first change alone is not enough. As in
# settled, a changed picture that keeps moving (a caret, pushed quotes) counts after 5 s.
after_window() {
  local name=$1 what=$2 before now last="" same=0 since=0 deadline
  shift 2
  before="$(window_hash "$name" || true)"
  "$@"
  deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    now="$(window_hash "$name" || true)"
    if [ -n "$now" ] && [ "$now" != "$before" ]; then
      [ $since -gt 0 ] || since=$SECONDS
      if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
      [ $same -lt 2 ] && [ $((SECONDS - since)) -lt 5 ] || return 0
    fi
    last=$now
    sleep 0.5
  done
  echo "run.sh: $what did not paint within $limit s" >&2
  failed=1
}
# The road to a chart page and back: shotkeys.exe (tools/shotkeys), in the same Wine desktop,
# posts Down and Enter to the report's grid, then Escape to the chart page.
# A page that has just painted may not have its target window active yet (exit code 2):
# that is tried again, for at most 10 s.
keys() {
  local rc tries=0
  while :; do
    rc=0
    shotkeys "$@" || rc=$?
    [ $rc -eq 2 ] && [ $tries -lt 20 ] || break
    tries=$((tries + 1))
    sleep 0.5
  done
  [ $rc -eq 0 ] || echo "run.sh: shotkeys $* failed" >&2
}
# logins: how many logins of demo the quote server's log holds.
logins() {
  local n
  n=$(grep -c 'user "demo" logged in' "$build/quoteserver.log" 2>/dev/null) || true
  echo "${n:-0}"
}
# wait_window NAME: until the program shows its window NAME, at most ZQ_SHOT_TIMEOUT seconds.
wait_window() {
  local rc deadline=$((SECONDS + limit))
  while :; do
    rc=0
    shotkeys window "$1" shown || rc=$?
    [ $rc -ne 0 ] && [ $SECONDS -lt $deadline ] || break
    sleep 0.5
  done
  [ $rc -eq 0 ] || { echo "run.sh: no window \"$1\"" >&2; failed=1; }
  return $rc
}
# after_window_shown NAME: until the program shows its window NAME, at most 40 tries.
after_window_shown() {
  local name=$1 tries=0
  while ! shotkeys window "$name" shown; do
    tries=$((tries + 1))
    [ $tries -lt 40 ] || { echo "run.sh: no window \"$name\"" >&2; failed=1; return 1; }
    sleep 0.5
  done
}
# holds ID TEXT: whether the login dialog's control reads the text.
holds() { shotkeys window 登录 holds "$1" "$2" >/dev/null 2>&1; }
# type_login: demo/demo typed into the login dialog and read back, typed again while an
# earlier step (the site choice, which copies the saved login into the fields) still resets it.
type_login() {
  local tries
  for tries in $(seq 1 20); do
    if holds 1007 demo && holds 1008 demo; then
      return 0
    fi
    keys window 登录 settext 1007 demo
    keys window 登录 settext 1008 demo
    sleep 0.5
  done
  echo "run.sh: the login dialog does not keep the typed login" >&2
  failed=1
}
# --login: without automatic login the first shown page asks for the login (30256): the login
# dialog shows over the main window; 本机演示 picked and demo/demo typed
# (build/run/screenshot-login.png), 登录 logs in and the report fills from the server. Then
# 全部重新连接... (30256) again and its 优选服务器 button (11026): the server test ranks the
# site list, 本机演示, 本机备用 and 推送站点 (which the server's settings block adds at the
# login) on the server and 本机停用 where nothing listens
# (build/run/screenshot-server-test.png); its 登录 closes it, and 本机演示 chosen again logs in.
if [ $login -eq 1 ]; then
  if wait_window 登录; then
    keys window 登录 select 1068 本机演示
    type_login
    shot_window 登录 screenshot-login.png
    type_login
    keys window 登录 command 1
  fi
  for _ in $(seq 1 120); do
    [ "$(logins)" -gt 0 ] && break
    sleep 0.5
  done
  if [ "$(logins)" -eq 0 ]; then
    echo "run.sh: the login dialog's 登录 did not log in at the server" >&2
    failed=1
  fi
fi
if ! settled "the report" report_painted; then
  shot screenshot.png
  exit 1
fi
shot screenshot.png
if [ $login -eq 1 ]; then
  keys frame command 30256
  if wait_window 登录; then
    keys window 登录 command 11026
    if wait_window 优选服务器; then
      rc=0
      shotkeys window 优选服务器 ranked 11018 4 || rc=$?
      [ $rc -eq 0 ] || { echo "run.sh: 优选服务器 did not rank its four sites" >&2; failed=1; }
      shot_window 优选服务器 screenshot-server-test.png || true
      keys window 优选服务器 command 2
      for _ in $(seq 1 60); do
        rc=0
        shotkeys window 优选服务器 shown || rc=$?
        [ $rc -eq 0 ] || break
        sleep 0.5
      done
    fi
    before=$(logins)
    keys window 登录 select 1068 本机演示
    keys window 登录 command 1
    for _ in $(seq 1 120); do
      [ "$(logins)" -gt "$before" ] && break
      sleep 0.5
    done
    if [ "$(logins)" -le "$before" ]; then
      echo "run.sh: 登录 after the server test did not log in again" >&2
      failed=1
    fi
  fi
  settled "the report after the second login" report_painted || true
fi
after "the chart page" keys grid down return
shot screenshot-chart.png
after "the report again" keys page escape
shot screenshot-back.png
# The display fields: 27442 to the report's grid, as its menu's 设置显示字段... sends it, opens
# 显示字段 with the available fields and their marks (build/run/screenshot-fields.png); 代码,
# 名称 and 振幅 chosen under a new field group 演示字段 and 确定 put 振幅 into the report behind
# it (build/run/screenshot-fields-report.png).
after "the display fields dialog" keys grid command 27442
if shot_window 显示字段 screenshot-fields.png; then
  keys window 显示字段 settext 10013 演示字段
  for field in 代码 名称 振幅; do
    keys window 显示字段 select 10004 "$field"
    keys window 显示字段 command 10009
  done
  after "the report with 振幅" keys window 显示字段 command 1
  shot screenshot-fields-report.png
fi
# The formula columns: 27444 to the report's grid, as its heading menu's 添加指标列... sends it,
# opens 请选择技术指标; MA chosen there and 确定 put its lines behind the report's own columns
# (build/run/screenshot-formula-columns.png); 27445 (删除指标列) takes them away again.
keys grid command 27444
if after_window_shown 请选择技术指标; then
  shotkeys window 请选择技术指标 choose "MA-" || shotkeys window 请选择技术指标 choose "MA " ||
    keys window 请选择技术指标 choose MA
  after "the report with formula columns" keys window 请选择技术指标 command 1
  shot screenshot-formula-columns.png
  after "the report without formula columns" keys grid command 27445
fi
# The keyboard wizard: 6 typed on the report, the shot while the wizard shows its command,
# formula and security rows, then Escape closes the wizard again.
after "the keyboard wizard" keys grid type "${ZQ_SHOT_WIZARD_TEXT:-6}"
wizard_shot screenshot-wizard.png || true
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
# A click on a falling candle's filled body selects the candles: the shot shows their
# selection marks; a click on the lower figure's line moves them there
# (build/run/screenshot-kline-series.png).
click_found() {
  local what=$1 point=$2 first=${3:-}
  if [ -n "$point" ]; then
    # The chart page takes its first click as the one that activates it; made 40 pixels to
    # the left, the next one is no double click.
    if [ "$first" = first ]; then xdotool mousemove --sync "$((${point%,*} - 40))" "${point#*,}" click 1; fi
    after "$what" xdotool mousemove --sync "${point%,*}" "${point#*,}" click 1
  else
    echo "run.sh: nothing to click for $what" >&2
  fi
}
click_found "the candles' selection" "$(find_pixel body 85 140 475 350)" first
shot screenshot-kline.png
click_found "the line's selection" "$(find_pixel line 90 605 450 80)"
shot screenshot-kline-series.png
# MA typed on the K-line page: the wizard lists the formulas beginning with MA
# (build/run/screenshot-wizard-formula.png); Escape closes it again.
after "the keyboard wizard over the K-line" keys page type MA
wizard_shot screenshot-wizard-formula.png || true
after "the K-line without the wizard" keys focus escape
# The page menu's 修改数据 on the K-line: the data maintenance window on the cursor bar
# (build/run/screenshot-data-maintain.png), closed by its 退出; then 分析 -> 财务/除权数据(&F)...
# lists the share's ex-rights records (screenshot-exrights.png) until its 关闭.
maintain_caption="数据维护 （鼠标双击后面选中指定日期K线）"
keys page left
keys page command 28729
if shot_window "$maintain_caption" screenshot-data-maintain.png; then
  keys window "$maintain_caption" command 2
fi
keys frame command 30229
if shot_window "财务/除权数据" screenshot-exrights.png; then
  keys window "财务/除权数据" command 1
fi
# 工具 -> 历史播放器 (30280) over the K-line: 播放 steps the page's K-line figures bar by bar
# (build/run/screenshot-replay.png); 关闭 (Esc) ends the replay and the bars come back.
keys frame command 30280
if after_window_shown "历史播放器："; then
  keys window "历史播放器：" command 40053
  sleep 2  # a few of the timer's steps
  shot_window "历史播放器：" screenshot-replay.png || true
  keys window "历史播放器：" command 2
fi
# The right information bar beside the K-line: a click on its 值 tab shows the value panel
# (build/run/screenshot-right-values.png), one on 配 the share's ex-rights events
# (screenshot-right-rights.png; 600000 has none, 600009 and 600048 are demo shares with some).
after "the value panel" xdotool mousemove --sync 785 383 click 1
shot screenshot-right-values.png
after "the ex-rights panel" xdotool mousemove --sync 785 329 click 1
shot screenshot-right-rights.png
# 区间统计: a drag with the right button across the candles selects bars (its menu closed by
# Escape), the frame's 30275 opens the interval statistics of the selection, whose caption is
# the share's name before " 区间统计" (build/run/screenshot-interval-statistics.png); its
# 阶段排名 hands the dates to 阶段排序 (build/run/screenshot-stage-sort.png), closed by 取消.
xdotool mousemove --sync 220 300 mousedown 3 mousemove --sync 300 300 mousemove --sync 380 300 mouseup 3
sleep 0.5
xdotool key Escape
keys frame command 30275
if shot_window "演示*" screenshot-interval-statistics.png; then
  keys window "演示*" command 10070
  if shot_window 阶段排序 screenshot-stage-sort.png; then
    keys window 阶段排序 command 2
  fi
fi
# The drag also zoomed the chart into the selected bars, and the cursor's data box of 修改数据
# may still show: each Escape undoes one of them before one leaves the K-line, so Escape is
# pressed until the report's grid is the active page's (one on the report goes back to a chart).
back_to_report() {
  local tries
  for tries in 1 2 3 4; do
    shotkeys grid none && return 0
    after "the K-line after Escape $tries" keys page escape
  done
  shotkeys grid none && return 0
  echo "run.sh: Escape did not lead from the K-line back to the report" >&2
  failed=1
}
back_to_report
# 指标选股 (30076 to the active page frame, 分析 -> 指标选股) with its indicator tree and the
# combination list, MACD chosen there with its line DIF 上穿 DEA
# (build/run/screenshot-indicator-selection.png), closed by 关闭; 智能选股 (30077) runs the demo's
# IntelligentGroup.ini as a batch over the market and shows itself at the batch's end with the
# first formula's stocks in its table (screenshot-intelligent-selection.png), closed by 关闭.
screening_road() {
  keys frame command 30076
  if wait_window "指标选股*"; then
    keys window "指标选股*" choose MACD
    keys window "指标选股*" select 1351 DIF
    keys window "指标选股*" select 1465 上穿
    keys window "指标选股*" select 1258 DEA
  fi
  if shot_window "指标选股*" screenshot-indicator-selection.png; then
    keys window "指标选股*" command 2
  fi
  keys frame command 30077
  if shot_window 智能选股 screenshot-intelligent-selection.png; then
    keys window 智能选股 command 2
  fi
}
screening_road
# 板块分析 (30018 to the active page frame): the demo's categories as tabs and the item of the
# demo's Setting\blockanalyse.def (MA5均值, 算术平均); 开始分析 fills each block's mean of its
# stocks' last MA5 (build/run/screenshot-block-analysis.png); 关闭 closes it.
block_analysis_road() {
  # The caption ends in a blank, which the command line of shotkeys may lose.
  local dialog="板块分析*"
  local tries=0
  keys frame command 30018
  while ! shotkeys window "$dialog" shown; do
    tries=$((tries + 1))
    [ $tries -lt 40 ] || { echo "run.sh: no window \"$dialog\"" >&2; failed=1; return 0; }
    sleep 0.5
  done
  after_window "$dialog" "the block results" keys window "$dialog" command 7036
  # The progress window of the run gave the activation back to the main window: the request
  # again shows the one window in front.
  keys frame command 30018
  shot_window "$dialog" screenshot-block-analysis.png || true
  keys window "$dialog" command 7057
}
block_analysis_road
# 工具 -> 未来预测 on a fresh day K-line of the road's code (typed on the report, Enter, F5; 30281
# to the active page frame): "未来预测：" over its day bars;
# 下一天 twice steps past today (the demo's last bar is yesterday's, and the quotes the server
# pushes make today's bar their own), 5 in the close's percentage edit makes a 5 % rise and 应用
# adds the bar (build/run/screenshot-forecast-dialog.png); 取消 leaves the chart with the
# hypothetical bar drawn (build/run/screenshot-forecast.png).
forecast_road() {
  local dialog=未来预测：
  after "the wizard with the code" keys grid type "${ZQ_SHOT_ROAD_CODE:-600000}"
  after "the minute page" keys focus return
  after "the K-line page" keys page f5
  keys frame command 30281
  shot_window "$dialog" screenshot-forecast-dialog.png || return 0
  keys window "$dialog" command 11429
  keys window "$dialog" command 11429
  keys window "$dialog" settext 11436 5
  keys window "$dialog" command 11427
  shot_window "$dialog" screenshot-forecast-dialog.png || true
  after "the chart with the forecast bar" keys window "$dialog" command 2
  shot screenshot-forecast.png
}
forecast_road
# Ctrl+Alt+Shift+6 (30144 to the active page frame) opens 更改图标; 导出 writes the program's
# icon group to C:\hqicon.ico of the Wine prefix and says so (build/run/screenshot-change-icon.png:
# the dialog with the message over it); build/run/hqicon.png shows the exported images.
change_icon_road() {
  local exported="$WINEPREFIX/drive_c/hqicon.ico"
  rm -f "$exported"
  keys frame command 30144
  shot_window 更改图标 screenshot-change-icon.png || return 0
  keys window 更改图标 command 10070
  keys window 导出成功 shown
  shot_window 更改图标 screenshot-change-icon.png >/dev/null && lay_window 导出成功 screenshot-change-icon.png &&
    echo "screenshot: $build/screenshot-change-icon.png"
  if [ -s "$exported" ] && convert "$exported" +append "$build/hqicon.png" 2>/dev/null; then
    echo "icon: $build/hqicon.png"
    keys window 导出成功 command 1
  else
    echo "run.sh: 导出 wrote no icon file C:\\hqicon.ico" >&2
    failed=1
    keys window 失败 command 1
  fi
  keys window 更改图标 command 2
}
change_icon_road
# 帮助 -> 发送反馈意见(&S) (29003 to the active page frame) opens 用户反馈 with a typed text
# (build/run/screenshot-feedback.png); with --quoteserver 提交 sends it and the server's log
# records the request's length (never its text), else 取消 closes it. The K-line stays for the
# road's next steps, as the road's K-line did before these.
feedback_road() {
  local log="$build/quoteserver.log" before=0
  keys frame command 29003
  shot_window 用户反馈 screenshot-feedback.png || return 0
  keys window 用户反馈 settext 1004 "演示反馈：未来预测的日期跳过了周末。"
  shot_window 用户反馈 screenshot-feedback.png || true
  if [ $quoteserver -eq 1 ]; then
    before=$(grep -c " feedback: length " "$log" 2>/dev/null || true)
    keys window 用户反馈 command 1
    for _ in $(seq 1 $((limit * 2))); do
      [ "$(grep -c " feedback: length " "$log" 2>/dev/null || true)" -gt "$before" ] && break
      sleep 0.5
    done
    if [ "$(grep -c " feedback: length " "$log" 2>/dev/null || true)" -gt "$before" ]; then
      grep " feedback: length " "$log" | tail -n 1
    else
      echo "run.sh: 用户反馈's 提交 reached no server within $limit s" >&2
      failed=1
    fi
  fi
  keys window 用户反馈 command 2
}
feedback_road
# 工具 -> 联动分析 (30019) lists the demo companies of Setting\UniteAnalyseStock.ini with their
# names, circulating ratios and total shares (build/run/screenshot-unite-analysis.png); 关闭
# hides it for the next use. 工具 -> 港股期权 (30270) shows the T-shaped report with the
# titles of its 标准 sheet and the prompt of its empty list (build/run/screenshot-options-report.png).
cross_market_road() {
  keys frame command 30019
  shot_window 联动分析 screenshot-unite-analysis.png && keys window 联动分析 command 2
  keys frame command 30270
  shot_window 港股期权 screenshot-options-report.png && keys window 港股期权 command 2
}
cross_market_road
# With the quote server: the 资讯 menu (clicks on the menu bar and on the demo provider open its
# items, build/run/screenshot-info-menu.png), then a click chooses its news item; the
# server's log names the request and its path, and the three news items it answers are filed
# under InfoData\巨潮资讯\演示公司新闻\ (listed in build/run/infodata.txt).
info_news="InfoData/巨潮资讯/演示公司新闻/demonews.nws"
info_filed() { [ -s "$build/bin/$info_news" ]; }
if [ $quoteserver -eq 1 ]; then
  rm -f "$build/bin/$info_news"
  after "the 资讯 menu" xdotool mousemove --sync 140 14 click 1
  # The provider's row lies below 资讯树, 资讯检索, 资讯收藏夹, 实时解盘, 研报检索..., 预约功能申请,
  # 连接到资讯..., 发表地雷 (rows of 22 pixels from 38 on) and a separator (7 pixels); its pop-up's
  # first item 2 pixels lower.
  after "the demo provider's items" xdotool mousemove --sync 175 221 click 1
  shot screenshot-info-menu.png
  after "the chosen item" xdotool mousemove --sync 365 223 click 1
  for _ in $(seq 1 $((limit * 2))); do info_filed && break; sleep 0.5; done
  if info_filed; then
    (cd "$build/bin" && find InfoData -type f -printf '%s\t%p\n' | sort -k2) >"$build/infodata.txt"
    LC_ALL=C grep -a "information 0x0502 .*/${info_news##*/}" "$build/quoteserver.log" | iconv -f gbk -t utf-8 -c |
      tail -n 1 >>"$build/infodata.txt" || true
    echo "listing: $build/infodata.txt"
    # The choice also opened the page 信息树浏览 with the three titles: Escape leaves it, so
    # that the dialogs below open over the report.
    settled "the information list page" changed_from "" || true
    after "the report after the information list" keys page escape
  else
    echo "run.sh: the 资讯 item's news were not filed within $limit s" >&2
    failed=1
  fi
fi
# --quoteserver: the alarm road. 工具 -> 预警设置..., on 指定品种 增加 600000 through the keyboard
# wizard (build/run/screenshot-alarm-setup.png), 确定, 工具 -> 预警开关; the server's price line
# then moves 600000 past its upper break price and the alarm list pops up
# (build/run/screenshot-alarm.png). The lines go to the control port of the server's log.
control() {
  local port answer=""
  port=$(sed -n 's/^control //p' "$build/quoteserver.log" | head -1 | tr -d '\r')
  if [ -z "$port" ] || ! exec 3<>"/dev/tcp/127.0.0.1/$port"; then
    echo "run.sh: the quote server's control port is not open" >&2
    failed=1
    return 1
  fi
  printf '%s\n' "$*" >&3
  read -r -t 10 answer <&3 || true
  exec 3<&- 3>&-
  answer=${answer%$'\r'}
  # "ok", or "ok N" from the lines that reach N sessions (announce, notice).
  case "$answer" in
    ok | "ok "[0-9]*) ;;
    *) echo "run.sh: control '$*' answered '$answer'" >&2; failed=1; return 1 ;;
  esac
}
if [ $quoteserver -eq 1 ]; then
  after "the alarm settings" keys frame command 30023
  after "the alarm stock page" keys window 预警设置 tab 1
  after "the keyboard wizard over the stock page" keys window 预警设置 click 增加
  after "the wizard with 600000" keys focus type 600000
  after "the stock page with 600000" keys focus return
  shot_window 预警设置 screenshot-alarm-setup.png
  after "the report after the alarm settings" keys window 预警设置 click 确定
  control price 1101 600000 +0%
  keys frame command 30022
  control price 1101 600000 +6%
  keys window 预警列表 shown
  settled "the alarm list" changed_from "" || true
  shot_window 预警列表 screenshot-alarm.png
fi
# --quoteserver: the calculators. 工具 -> 股市计算器 with 100 shares bought at 10.00 and sold at
# 11.00 after 计算 (build/run/screenshot-invest-calc.png); 工具 -> 浮动盈亏计算器, 选择>> and
# 600000 through the keyboard wizard, 价格 10 and 数量 100, 加入, and after the server's price
# moves to 12.00 计算>> shows the floating profit (build/run/screenshot-float-profit.png).
if [ $quoteserver -eq 1 ]; then
  after "the stock calculator" keys frame command 30025
  keys window 股市计算器 settext 10231 100
  keys window 股市计算器 settext 10233 10
  keys window 股市计算器 settext 10234 11
  keys window 股市计算器 command 1
  # The dialog's picture is no sure sign of 计算: its 盈亏金额 field shows the result.
  if ! shotkeys window 股市计算器 wait 10045 80.000; then
    echo "run.sh: 股市计算器 did not show the profit 80.000" >&2
    failed=1
  fi
  shot_window 股市计算器 screenshot-invest-calc.png
  keys window 股市计算器 close
  control price 1101 600000 11000
  after "the floating profit calculator" keys frame command 30269
  # The wizard is a pop-up of its own, which the capture of the root leaves black: the caption
  # that names 600000 below is what shows it worked.
  keys window 浮动盈亏计算器 command 10003
  keys focus type 600000
  after_window "浮动盈亏计算器*" "the calculator with 600000" keys focus return
  keys window "浮动盈亏计算器*" settext 1027 10
  keys window "浮动盈亏计算器*" settext 1034 100
  after_window "浮动盈亏计算器*" "the bought row" keys window "浮动盈亏计算器*" command 10009
  control price 1101 600000 12000
  after_window "浮动盈亏计算器*" "the floating profit" keys window "浮动盈亏计算器*" command 1012
  shot_window "浮动盈亏计算器*" screenshot-float-profit.png
  keys window "浮动盈亏计算器*" command 10081
  # 资讯 → 发表地雷 with the right the server's settings block grants: the publishing dialog with
  # the editor, its tool bar and the server's columns (build/run/screenshot-info-send.png).
  # A data folder whose own settings.ini or publish\publishers.ini grants no right opens nothing.
  after "the publishing dialog" keys frame command 28694
  if [ -n "$(window_id "资讯录入*")" ]; then
    keys window "资讯录入*" settext 10405 演示报告
    shot_window "资讯录入*" screenshot-info-send.png
    keys window "资讯录入*" command 2
  else
    # Either the server's settings grant this login no maintenance right (a data folder with its
    # own settings.ini or publish\publishers.ini) or the window came without its caption.
    echo "run.sh: 发表地雷 showed no window captioned 资讯录入" >&2
    # A window without its caption holds the focus: Escape closes it before the steps below.
    after "the report after the publishing window" xdotool key Escape
  fi
fi
# --quoteserver: the news ticker in the status bar scrolls the server's dynnews.ini lines; after
# the control line `announce 3` it also shows the three current announcements: the bar alone
# (build/run/screenshot-ticker.png) and the whole screen (screenshot-ticker-whole.png).
if [ $quoteserver -eq 1 ]; then
  if control "announce 3"; then
    sleep 3
    xwd -root -silent -display "$DISPLAY" | convert xwd:- -crop 1024x40+0+728 +repage "$build/screenshot-ticker.png" &&
      echo "screenshot: $build/screenshot-ticker.png"
    shot screenshot-ticker-whole.png
  fi
fi
# --quoteserver: the commentary road. The server's control line `commentary` pushes one
# commentary item, filed under InfoData\实时解盘\演示解盘.fav (the name Setting\serversetting.ini
# gives the push's key 1); clicks on 资讯 and its 实时解盘(&R) then open the information browser
# titled 实时解盘 that lists it (build/run/screenshot-commentary.png) with the first row's
# text (screenshot-commentary-text.png), then 资讯树 shows the information tree bar
# (screenshot-info-tree.png).
commentary_fav="InfoData/实时解盘/演示解盘.fav"
commentary_filed() { [ -s "$build/bin/$commentary_fav" ]; }
if [ $quoteserver -eq 1 ]; then
  rm -f "$build/bin/$commentary_fav"
  control commentary
  for _ in $(seq 1 $((limit * 2))); do commentary_filed && break; sleep 0.5; done
  if commentary_filed; then
    after "the 资讯 menu again" xdotool mousemove --sync 140 14 click 1
    xdotool mousemove --sync 160 103 click 1
    keys window 实时解盘 shown
    settled "the information browser" changed_from "" || true
    if shot_window 实时解盘 screenshot-commentary.png; then
      # The first row is selected and its text shows in the content pane (the content request
      # answered from the stored commentary): build/run/screenshot-commentary-text.png.
      settled "the commentary's text" changed_from "" || true
      shot_window 实时解盘 screenshot-commentary-text.png || true
      # Closed again, so that the formula manager below opens over the report alone.
      keys window 实时解盘 close
    fi
    # 资讯(&I) → 资讯树 (28508): the information tree bar on the left with its 资讯 tree
    # (build/run/screenshot-info-tree.png); the same command hides it again.
    after "the information tree bar" keys frame command 28508
    shot screenshot-info-tree.png
    # With the tree bar shown, the commentary browser again: its tool bar's 加入收藏夹 (32881)
    # says "成功加入资讯收藏夹!" (确定 closes it) and the bar's 我的收藏 holds 最近收藏, opened and
    # selected (build/run/screenshot-favorite-added.png); its 查找 (32885) opens 资讯检索 with its
    # keyword and date modes (build/run/screenshot-info-search.png); then 资讯(&I) →
    # 资讯收藏夹(&S) (28510) lists 最近收藏.fav in the browser.
    after "the 资讯 menu for the favourite" xdotool mousemove --sync 140 14 click 1
    xdotool mousemove --sync 160 103 click 1
    keys window 实时解盘 shown
    settled "the information browser again" changed_from "" || true
    keys window 实时解盘 command 32881
    wait_window 提示 || true
    keys window 提示 command 1
    settled "the favourite in the tree bar" changed_from "" || true
    shot screenshot-favorite-added.png
    keys window 实时解盘 command 32885
    wait_window 资讯检索 || true
    settled "the information search" changed_from "" || true
    shot_window 资讯检索 screenshot-info-search.png || true
    keys window 资讯检索 command 2
    keys window 实时解盘 close
    after "the favourites list" keys frame command 28510
    if shotkeys window 最近收藏 shown; then
      keys window 最近收藏 close
    else
      echo "run.sh: 资讯收藏夹 did not list 最近收藏" >&2
      failed=1
    fi
    # The frame's 29461 hides the bar and shows it again on its first page, the indicator tree
    # the formula library made in it (build/run/screenshot-indicator-tree.png).
    after "the information tree bar toggled" keys frame command 29461
    after "the indicator tree" keys frame command 29461
    shot screenshot-indicator-tree.png
    after "the information tree bar hidden" keys frame command 28508
  else
    echo "run.sh: the commentary push was not filed within $limit s" >&2
    failed=1
  fi
fi
# --quoteserver: the grade wizard. 资讯 -> 连接到资讯... (30244 to the active page frame) opens
# 用户等级申请向导; once the loopback server's user, grade and service tables are in, its step 0
# shows the grade-by-column matrix with ※, △ and ● and the explanations
# (build/run/screenshot-service-grade.png). 退出 and 是 on its question close it again.
if [ $quoteserver -eq 1 ]; then
  after "the grade wizard" keys frame command 30244
  if shotkeys window 用户等级申请向导 wait 10404 等级对应服务明细表; then
    shot_window 用户等级申请向导 screenshot-service-grade.png || true
  else
    echo "run.sh: the grade wizard did not show its matrix" >&2
    failed=1
  fi
  for _ in 1 2 3; do
    shotkeys window 用户等级申请向导 shown || break
    keys window 用户等级申请向导 command 2
    sleep 1
    # The question box bears the wizard's caption and lies above it.
    keys window 用户等级申请向导 command 6
    sleep 1
  done
fi
if [ -n "${ZQ_SHOT_CLICK:-}" ]; then
  for point in $ZQ_SHOT_CLICK; do
    after "the click at $point" xdotool mousemove --sync "${point%,*}" "${point#*,}" click "${ZQ_SHOT_BUTTON:-1}"
  done
  shot screenshot-click.png
fi
# The indicator combinations page: 工具 -> 定义画面... (command 30093 to the active page frame)
# opens the sheet 系统设置 on 指标组合设置 with the 缺省 combination VOL and MACD listed
# (build/run/screenshot-indicator-combinations.png); 取消 closes it again.
after "the indicator combinations page" keys frame command 30093
shot_window 系统设置 screenshot-indicator-combinations.png || true
after "the report after the settings sheet" keys window 系统设置 click 取消
# The outside programs: 29111 (to the active page frame) opens 系统设置 on 外部程序; first its
# 基本参数设置 tab shows the options with their values (build/run/screenshot-basic-settings.png);
# back on 外部程序, 添加 with the title 记事本 and a command line lists the new row
# (build/run/screenshot-outside-programs.png), and 确定 saves it for the 工具 menu.
keys frame command 29111
if shot_window 系统设置 screenshot-outside-page.png; then
  keys window 系统设置 tab 2
  shot_window 系统设置 screenshot-basic-settings.png || true
  keys window 系统设置 tab 5
  keys window 系统设置 pagecommand 10009
  keys window 系统设置 settext 10141 记事本
  keys window 系统设置 settext 10142 'C:\windows\notepad.exe'
  shot_window 系统设置 screenshot-outside-programs.png || true
  keys window 系统设置 click 确定
fi
# 系统 -> 数据维护(&M)...: the sheet 数据管理 on its build page (command 30236 to the active page
# frame, as the menu item sends it; build/run/screenshot-datamanage.png), closed with 退出.
after "the data management sheet" keys frame command 30236
shot_window 数据管理 screenshot-datamanage.png || true
after "the report after the data management sheet" keys window 数据管理 click 退出
# The block road: 加入到板块... (command 30208 to the active page frame) opens 添加到板块...;
# 新建板块 asks the name, 我的板块 replaces the offered 板块 and 确认 makes the block; three
# codes typed over the dialog go through the keyboard wizard into it
# (build/run/screenshot-add-to-block.png: the new block, its stocks and the count line); 确定
# hands it over. Then 所属板块... (30255) on the chart of the report's row lists the blocks
# of its stock (build/run/screenshot-block-include.png), 关闭 hides it and Escape goes back.
# With --quoteserver, 系统 -> 数据下载(&L)... (command 30235 to the active page frame): the window
# "从 127.0.0.1:N 下载" on its own thread and connection lists the server's markets under
# 所有品种; the Shanghai market ticked, 日线 with 全部补充 and 开始 run the counter and the bar to
# "顺利完成" (build/run/screenshot-download.png); the window is closed again.
if [ $quoteserver -eq 1 ]; then
  download="从 127.0.0.1:*"
  keys frame command 30235
  if after_window_shown "$download"; then
    keys window "$download" treecheck 国内股票-上证
    keys window "$download" command 1006
    shotkeys window "$download" wait 1011 顺利完成 || { echo "run.sh: the download did not reach 顺利完成" >&2; failed=1; }
    shot_window "$download" screenshot-download.png || true
    keys window "$download" close
  fi
fi
# With --quoteserver, 工具 -> 系统选股 (command 27189 to the active page frame): the tab 演示选股
# with the conditions of the server's condition.ini; its first one, 今日涨幅大于3%, is asked of
# the server at once, whose answer lists the demo shares above 3 % with their moving prices
# (build/run/screenshot-server-screening.png); 关闭 closes it again.
if [ $quoteserver -eq 1 ]; then
  keys frame command 27189
  if after_window_shown 系统选股; then
    for _ in $(seq 1 40); do
      LC_ALL=C grep -aq " condition " "$build/quoteserver.log" && break
      sleep 0.5
    done
    sleep 2  # the quote answer after the condition's
    shot_window 系统选股 screenshot-server-screening.png || true
    keys window 系统选股 click 关闭
  fi
fi
keys frame command 30208
if after_window_shown 添加到板块...; then
  keys window 添加到板块... click 新建板块
  if after_window_shown 新建板块; then
    keys window 新建板块 settext 1177 我的板块
    after_window 添加到板块... "the new block" keys window 新建板块 click 确认
    for code in 600000 600009 000001; do
      keys window 添加到板块... type "$code"
      after_window 添加到板块... "the block with $code" keys focus return
    done
  fi
  shot_window 添加到板块... screenshot-add-to-block.png || true
  keys window 添加到板块... click 确定
fi
# The K-line of the forecast road is still the active page: back to the report first.
back_to_report
after "the chart of the report's row" keys grid return
keys frame command 30255
include=""
for _ in $(seq 1 40); do
  include=$(xwininfo -root -tree -display "$DISPLAY" | grep -o '"[^"]*所属板块"' | head -1 | tr -d '"' || true)
  [ -n "$include" ] && break
  sleep 0.5
done
if [ -n "$include" ]; then
  shot_window "$include" screenshot-block-include.png || true
  keys window "$include" click 关闭
else
  echo "run.sh: 所属板块... showed no window" >&2
  failed=1
fi
after "the report after the blocks of the stock" keys focus escape
# The formula manager, opened as the tool bar's 公式管理 does (command 30216 to the active page
# frame), for build/run/screenshot-formula-manager.png. Last: the main window keeps the focus,
# so the manager stays open over the page.
after "the formula manager" keys frame command 30216
shot_window "公式管理" screenshot-formula-manager.png || true
# The trees' context menu: a right click on KDJ shows EXPRESSMENU over the manager
# (build/run/screenshot-formula-menu.png); its 删除公式 asks and Yes moves KDJ into 回收站,
# opened for build/run/screenshot-formula-bin.png. The pop-ups are watched in their own
# X windows, which the root's capture leaves black.
rm -f "$build/bin/shotkeys-point.txt"
keys window 公式管理 point KDJ
# The desktop's launcher may return before the program it started has written its answer.
for _ in $(seq 1 40); do [ -s "$build/bin/shotkeys-point.txt" ] && break; sleep 0.25; done
if [ -s "$build/bin/shotkeys-point.txt" ]; then
  read -r kdj_x kdj_y <"$build/bin/shotkeys-point.txt"
  after_window "公式管理" "the formula menu" xdotool mousemove --sync "$kdj_x" "${kdj_y%$'\r'}" click 3
else
  echo "run.sh: no KDJ in the formula manager's tree" >&2
  failed=1
fi
shot_window "公式管理" screenshot-formula-menu.png || true
# 删除公式 is the menu's seventh line, 115 pixels below and 46 right of where it opened.
if [ -n "${kdj_x:-}" ]; then
  after_window "提示：" "the deletion question" xdotool mousemove --sync "$((kdj_x + 46))" "$((${kdj_y%$'\r'} + 115))" click 1
fi
after_window "公式管理" "KDJ in the bin" keys window 提示： command 6
after_window "公式管理" "the bin opened" keys window 公式管理 expand 回收站
shot_window "公式管理" screenshot-formula-bin.png || true
# 新建 opens the formula editor "技术指标-新建"; a name, a source with an error and 编译公式
# list the error under the source (build/run/screenshot-formula-editor.png); 取消 hides it.
keys window 公式管理 command 1069
keys window 技术指标-新建 shown
keys window 技术指标-新建 settext 1074 TESTMA
keys window 技术指标-新建 settext 1026 "M1:MA(C,;"
after_window "技术指标-新建" "the compile errors" keys window 技术指标-新建 command 1006
shot_window "技术指标-新建" screenshot-formula-editor.png || true
keys window 技术指标-新建 command 2
# 引入 (1083) of 公式管理: the file dialog "引入公式" takes the program's own Setting\技术指标.exp
# (an export file's format) and the import dialog "引入公式" lists its formulas with their tick
# boxes (build/run/screenshot-formula-import.png); 取消 leaves the manager as it was.
formula_import_shot() {
  local file
  file="Z:$(printf '%s' "$build/bin/Setting/技术指标.exp" | tr '/' '\\')"
  keys window 公式管理 command 1083
  after_window_shown 引入公式 || return 0
  keys window 引入公式 settext 1148 "$file"
  keys window 引入公式 command 1
  # The file dialog goes and the import dialog of the same caption comes.
  sleep 2
  after_window_shown 引入公式 || return 0
  shot_window 引入公式 screenshot-formula-import.png || true
  keys window 引入公式 command 2
}
formula_import_shot
# 分析 → 交易系统优选 (command 30083 to the active page frame): "交易优选" lists the demo's
# trading systems; 缺省测试策略 takes the page's security, the first row is checked and 开始
# tests it until "完成优选!" shows (build/run/screenshot-exch-optimize.png); 退出 closes it.
keys frame command 30083
keys window 交易优选 shown
keys window 交易优选 click 缺省测试策略
keys window 交易优选 check 0
keys window 交易优选 click 开始
# shotkeys waits 60 s for the text; a loaded machine may test longer, so up to three times.
for _ in 1 2 3; do
  rc=0
  shotkeys window 交易优选 wait 7116 "完成优选!" || rc=$?
  [ $rc -eq 1 ] || break
done
[ $rc -eq 0 ] || { echo "run.sh: 交易优选 did not show 完成优选!" >&2; failed=1; }
sleep 1
shot_window "交易优选" screenshot-exch-optimize.png || true
keys window 交易优选 command 2
# 分析 → 系统测试... (command 30086 to the active page frame): the test wizard "系统测试平台"
# with ① the demo tree's average-cross system chosen, ② the last year and ③ the default close
# rules kept, ④ 600000 typed through the keyboard wizard beside 000001, ⑤ with its settings report
# (build/run/screenshot-backtest-wizard.png); 执行 runs the test with the bar in the button row
# and "评测结果" opens on its summary (build/run/screenshot-backtest-result.png).
# ①'s caption names the formula an earlier run left in exchsetting.cfg.
keys frame command 30086
if after_window_shown "系统评测-*"; then
  keys window "系统评测-*" choose 均线交叉
  keys window "系统评测-*" command 12324
  keys window 系统评测-均线交叉-买入设置 command 12324
  keys window 系统评测-均线交叉-平仓设置 command 12324
  if after_window_shown 系统评测-均线交叉-市场模型设置; then
    # 加入股票 opens the keyboard wizard over the page, which takes the code: the wizard's own
    # answer tells whether it was taken. The list starts with 000001 (the wizard's default, the
    # earlier run's settings moved away above), so 600000 is added. A stock the list already
    # holds is refused with the box "已包含股票CODE." over the wizard, which it disables: the
    # road answers it with 确定, as a person must before going on (behind a box left open, the
    # wizard's next page never reaches the screen).
    for code in 600000; do
      keys window 系统评测-均线交叉-市场模型设置 pagecommand 1014
      shotkeys wizardcode "$code" || { echo "run.sh: the keyboard wizard did not take $code" >&2; failed=1; }
      sleep 1
      if shotkeys window 提示... shown; then
        echo "run.sh: the test wizard's list already held $code" >&2
        keys window 提示... command 1
      fi
    done
    keys window 系统评测-均线交叉-市场模型设置 command 12324
  fi
  if after_window_shown 系统评测-均线交叉-测试设置; then
    shot_window 系统评测-均线交叉-测试设置 screenshot-backtest-wizard.png || true
    keys window 系统评测-均线交叉-测试设置 command 12325
    if after_window_shown "交易系统-均线交叉(5,20)-评测结果"; then
      sleep 1
      shot_window "交易系统-均线交叉(5,20)-评测结果" screenshot-backtest-result.png || true
      keys window "交易系统-均线交叉(5,20)-评测结果" command 7087
    fi
    keys window 系统评测-均线交叉-测试设置 command 7047
  fi
fi
# 分析指标 of the tool bar (command 30072 to the active page frame) on the chart of the
# report's row: "请选择技术指标" with the formula tab (build/run/screenshot-formula-chooser.png);
# 取消 closes it.
after "the chart for the formula chooser" keys grid return
keys frame command 30072
if after_window_shown 请选择技术指标; then
  shot_window 请选择技术指标 screenshot-formula-chooser.png || true
  keys window 请选择技术指标 command 2
fi
# The main-menu page: command 30331 opens the menu HTML page with SelfMenu\webmenu.htm
# (build/run/screenshot-menu-page.png); a click on its minute-chart link opens that share's
# minute chart (build/run/screenshot-menu-link.png).
after "the menu page" keys frame command 30331
shot screenshot-menu-page.png
# The link is found on the screen (the topmost pixel of the link colour) and clicked with the
# mouse: shotkeys' own search of the control's pixels answers no link under Wine (exit code 2).
link_point() {
  grab -crop 1000x580+10+140 +repage txt:- | awk '/#0000EE/ { split($1, xy, /[,:]/); print xy[1] + 12 "," xy[2] + 143; exit }'
}
click_found "the menu page's minute-chart link" "$(link_point)" first
shot screenshot-menu-link.png
# 综合选股: the tool bar's 选股系统 (command 30074 to the active page frame) opens the dialog;
# 均线多头 under 条件选股 is clicked (build/run/screenshot-screening.png), 执行选股 runs it (the
# first run's 设置 confirmed as it stands), and the report page of block 条件选股 lists the
# selected stocks (build/run/screenshot-screening-result.png).
screening_shots() {
  local at_x at_y
  keys frame command 30074
  after_window_shown 综合选股 || return 0
  rm -f "$build/bin/shotkeys-point.txt"
  keys window 综合选股 point 均线多头
  for _ in $(seq 1 40); do [ -s "$build/bin/shotkeys-point.txt" ] && break; sleep 0.25; done
  if [ ! -s "$build/bin/shotkeys-point.txt" ]; then
    echo "run.sh: no 均线多头 in 综合选股's tree" >&2
    failed=1
    keys window 综合选股 command 2
    return 0
  fi
  read -r at_x at_y <"$build/bin/shotkeys-point.txt"
  after_window 综合选股 "均线多头 chosen" xdotool mousemove --sync "$at_x" "${at_y%$'\r'}" click 1
  shot_window 综合选股 screenshot-screening.png || true
  keys window 综合选股 command 1
  if after_window_shown 设置; then keys window 设置 command 2; fi
  # The dialog closes once the block is handed to the frame.
  for _ in $(seq 1 120); do [ -z "$(window_id 综合选股)" ] && break; sleep 0.5; done
  if [ -n "$(window_id 综合选股)" ]; then
    echo "run.sh: 综合选股 did not end its run" >&2
    failed=1
    keys window 综合选股 command 2
    return 0
  fi
  settled "the report of 条件选股" report_painted || true
  shot screenshot-screening-result.png
}
screening_shots
# 信息地雷 (command 30085 to the active page frame, as a chart's Shift+Enter sends it): the
# information tab bar at the bottom with its 信息地雷 and 分类资料 tabs over the current share
# (build/run/screenshot-info-tabs.png).
if [ $quoteserver -eq 1 ]; then
  after "the information tab bar" keys frame command 30085
  shot screenshot-info-tabs.png
fi
# --docs: the README's pictures, refreshed from this run.
if [ $docs -eq 1 ] && [ $failed -eq 0 ]; then
  cp "$build/screenshot.png" "$root/docs/report.png"
  cp "$build/screenshot-minute.png" "$root/docs/minute.png"
  cp "$build/screenshot-kline.png" "$root/docs/kline.png"
  echo "run.sh: docs/report.png, docs/minute.png and docs/kline.png refreshed"
  if [ $quoteserver -eq 1 ]; then
    cp "$build/screenshot-info-menu.png" "$root/docs/info-menu.png"
    cp "$build/screenshot-commentary.png" "$root/docs/commentary.png"
    echo "run.sh: docs/info-menu.png and docs/commentary.png refreshed"
  fi
fi
exit $failed
